// The analysed image's context menu outside tracing, and its export with the
// overlays drawn in.

#include "canalysisuicore.h"

#include "analyticsevents.h"
#include "cfeaturesecurity.h"
#include "cuifxmessagedialog.h"
#include "cuifxworkspace.h"
#include "cviewdeckhelperobj.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "layout/clayout.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"
#include "view/cview2d.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <functional>

namespace kalvora {

void CAnalysisUICore::showViewContextMenu(viewdeck::CView* view, const QPoint& pos)
{
    if (!view)
        return;
    // The menu lives on the stack and exec() blocks, so its entries, its submenu and their
    // connections are gone when the method returns. Nothing may keep a pointer to them beyond
    // that.
    QMenu menu(workspaceWidget());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.setToolTipsVisible(true);
    // One text serves as translation key, as label through msg() and, untranslated, as log line.
    // The lambda keeps only the pointer, so the text must be a literal or something else that
    // outlives the menu.
    auto add = [this](QMenu* into, const char* text, std::function<void()> action) {
        QAction* entry = into->addAction(msg(text));
        entry->setShortcut(QKeySequence());
        connect(entry, &QAction::triggered, this, [this, text, action]() {
            log(Logsink::Debug, QLatin1String(text));
            action();
        });
        return entry;
    };
    add(&menu, "Edit Image", [this, view]() {
        bool calibrated = false;
        editImageForCalibration(view, &calibrated);
    });
    add(&menu, "Export Image", [this, view]() { exportImage(view); });
    add(&menu, "Export Image with Overlay", [this, view]() { exportOverlayImage(view); });
    add(&menu, "Copy to Clipboard", [this, view]() { copyImageToClipboard(view); });
    add(&menu, "Send E-mail", [this, view]() { sendImageByEmail(view); });
    add(&menu, "File Information", [this, view]() { showFileInformation(view); });
    QMenu* deletion = menu.addMenu(msg("Delete Overlay"));
    deletion->setObjectName(QStringLiteral("ContextMenu"));
    deletion->setToolTipsVisible(true);
    add(deletion, "Delete Free Draw Overlay", [this, view]() { deleteFreeDrawOverlays(view); });
    add(deletion, "Delete Annotation Overlay", [this, view]() { deleteAnnotationOverlays(view); });
    add(deletion, "Delete Measurement Overlay", [this, view]() { deleteMeasurementOverlays(view); });
    add(deletion, "Delete All Overlay", [this, view]() {
        deleteFreeDrawOverlays(view);
        deleteAnnotationOverlays(view);
        deleteMeasurementOverlays(view);
    });
    QFont font = menu.font();
    // Without settings, or with no font family set, the menu keeps its own font.
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData()) {
        const QString family = settings->getSharingSettingData()->getEnvironment()->getFont();
        if (!family.isEmpty())
            font.setFamily(family);
    }
    // The entries read whole: they elide only past a third of the screen's width.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // On a screen 1920 wide an entry may take 640. Without a screen under the cursor 1280 is
    // assumed, which gives 426, and the floor of 190 takes over on screens narrower than 570.
    const int room = qMax(190, (screen ? screen->availableGeometry().width() : 1280) / 3);
    // The submenu is a widget of its own, so it is elided separately from its parent.
    elideText(&menu, font, room);
    elideText(deletion, font, room);
    // Points to a local object, so it is valid only while exec() runs and has to be reset right
    // after it.
    m_pContextMenu = &menu;
    menu.exec(pos);
    m_pContextMenu = nullptr;
}

bool CAnalysisUICore::exportOverlayImage(viewdeck::CView* view)
{
    // False covers every way of ending without a picture: no 2D view, no image in it, no export
    // right, or nothing rendered. In each case nothing has been saved.
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    const CRecordsetImage image = viewImage(view);
    if (!view2D || image.getFileName().isEmpty())
        return false;
    CFeatureSecurity security(workspaceWidget());
    // The right to export is checked before rendering, so a user without it is not asked about
    // anonymisation first.
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return false;
    // The rendering object asks for the anonymisation options when the
    // privacy policy wants anonymised exports; refused, it gives no picture.
    CViewdeckHelperObj helper(workspaceWidget());
    const QImage picture = helper.captureImage(view2D, viewdeck::CView2D::CaptureWithOverlays, CViewdeckHelperObj::kPaperScale);
    if (picture.isNull())
        return false;
    // The last argument is the file name without its final suffix: scan.01.jpg gives scan.01.
    return saveExportedPicture(picture, image.getFileName(), QFileInfo(image.getFileName()).completeBaseName());
}

} // namespace kalvora
