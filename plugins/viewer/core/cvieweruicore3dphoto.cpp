// The viewer's "3D PHOTO" item: creating a 3D photo of the selected recordset
// and showing it in the selected tile.
#include "cvieweruicore.h"

#include "c3dphotocreatedialog.h"
#include "ccontrolitemrecordset.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "translation.h"
#include "view/cview3d.h"
#include "widget/cwidget.h"

namespace kalvora {

// Checks the two source photos, asks for the mode, then runs the dialog modally. The tile is
// prepared when the dialog signals acceptance, and the finished photo is fetched by its file name
// after exec() returns.
void CViewerUICore::slotCreate3DImage()
{
    log(Logsink::Info, QStringLiteral("create 3D image"));
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    const SRecordsetKey key = currentRecordsetKey();
    // One missing photo is enough to stop: with a Photo_PA and no Photo_Lateral the second test is
    // true and the message shows.
    if (data->getRecordsetImagesByModality(key, QStringLiteral("Photo_PA")).isEmpty() ||
        data->getRecordsetImagesByModality(key, QStringLiteral("Photo_Lateral")).isEmpty()) {
        showMessageBox(msg("Message"), msg("Creating a 3D Photo requires PA photo and lateral photo."), 1,
                       workspaceWidget());
        return;
    }
    int mode = 0;
    if (photo3d::askModifyOrCreate(data->getRecordsetImagesByModality(key, QStringLiteral("Photo_3D")), &mode,
                                   workspaceWidget()) != 0)
        return;
    CRecordset recordset = data->getRecordset(key);
    C3DPhotoCreateDialog dialog(&recordset, mode, workspaceWidget());
    // The result will show in one 3D tile.
    connect(&dialog, &C3DPhotoCreateDialog::signal3DPhotoCreateDialogAccept, this, [this] {
        // The layout goes first because it rebuilds the tiles; the selected view can be tested,
        // and replaced if it is not 3D, only after that.
        changeLayout(kSingleLayout);
        if (!qobject_cast<viewdeck::CView3D*>(selectedView()))
            m_widget->replaceSelectedView(viewdeck::ViewType3D);
    });
    dialog.exec();
    const QString created = dialog.createdFileName();
    if (created.isEmpty())
        return;
    if (m_pRecordsetItem)
        m_pRecordsetItem->updateRecordsetList();
    CRecordsetImage image = data->getRecordsetImageByFileName(key, created);
    // Read after the dialog, since the layout change may have replaced the earlier tile. Without a
    // 3D tile the created photo just stays unshown.
    CView* view = selectedView();
    if (image.getFileName().isEmpty() || !qobject_cast<viewdeck::CView3D*>(view))
        return;
    image.setRecordsetKey(key);
    add3DPhotoToView(view, image);
}

} // namespace kalvora
