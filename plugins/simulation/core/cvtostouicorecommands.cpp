// Commands of the simulation tab that are not movements: tool-bar events,
// shortcuts, the right press on the view and its context menu, the image
// item's layer switches, fitting, and the checks before the dialogs.

#include "cvtostouicore.h"
#include "cdurablefile.h"

#include "c3dphotocreatedialog.h"
#include "ccontrolitemimage.h"
#include "cfeaturesecurity.h"
#include "cuifxmessagedialog.h"
#include "cviewdeckhelperobj.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "appfolders.h"
#include "userfolders.h"
#include "translation.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace kalvora {

namespace {

// The slots below address the view's layers by these names. kWarpTarget is the photo that the
// photo switch and opacity slider act on, and kBackground the picture behind the X-ray switch.
// kOriginalPhoto appears only while m_bFusionToOriginal is set. kForeground is used here only for
// fitting. A name must match the one the layer was added under, or the calls do not reach it.
const QString kBackground = QStringLiteral("LAYER_CEPHALO_BACKGROUND");
const QString kWarpTarget = QStringLiteral("LAYER_WAPPING_TARGET");
const QString kOriginalPhoto = QStringLiteral("LAYER_ORIGINAL_PHOTO");
const QString kForeground = QStringLiteral("LAYER_CEPHALO_FOREGROUND");

} // namespace

// Handles the two soft tissue buttons itself and leaves every other id to the base class.
void CVTOSTOUICore::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked)
{
    if (nItemId == eBtnRealignSoftTissue || nItemId == eBtnResetSoftTissue) {
        // Other tool bars are cleared only when a button goes on; switching one off leaves them as
        // they are.
        if (bChecked && m_pToolBar)
            m_pToolBar->uncheckOtherToolBars(pToolBar, {nItemId});
        if (nItemId == eBtnRealignSoftTissue) {
            log(Logsink::Info, QStringLiteral("Realign Soft Tissue"));
            slotRealignSoftTissue(bChecked);
        } else {
            log(Logsink::Info, QStringLiteral("Reset Soft Tissue"));
            slotResetSoftTissue(bChecked);
        }
        // Returning here keeps the base class from handling the same click a second time.
        return;
    }
    CSimulationUICore::onToolBarItemChanged(pToolBar, nActionGroupId, nItemId, bChecked);
}

// Looks for the first checked button among four view tools. The mouse slot uses the result to
// decide whether the press still opens the context menu.
bool CVTOSTOUICore::cancelActiveTool()
{
    if (!m_pToolBar || !qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView()))
        return false;
    // The int casts give the braced list a single element type, whichever enum an id comes from.
    for (int id : {int(eBtnPanning), int(eBtnZoom), int(eBtnCaptureRegion), int(eBtnRealignSoftTissue)}) {
        if (m_pToolBar->isButtonChecked(id)) {
            // This clears every tool bar, not just the button that was found, so the loop can stop
            // at the first hit.
            m_pToolBar->uncheckAllToolBars();
            m_pToolBar->setCheckedButton(-1);
            return true;
        }
    }
    return false;
}

// Key sequences are compared as a whole, so Ctrl+Shift+Z does not count as Ctrl+Z. Escape clears
// the tool bars whatever view is selected, unlike cancelActiveTool(), which needs a 2D view.
void CVTOSTOUICore::slotHandleShortCut(const QKeySequence& key)
{
    log(Logsink::Info, QStringLiteral("slotHandleShortCut: %1").arg(key.toString(QKeySequence::PortableText)));
    if (key == QKeySequence(Qt::Key_Escape)) {
        if (m_pToolBar)
            m_pToolBar->uncheckAllToolBars();
    } else if (key == QKeySequence(Qt::Key_Space)) {
        if (auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView())) {
            // The new state is derived from the info text alone and then applied to both text and
            // overlay, so they cannot drift apart: with the text visible, shown becomes false and
            // both are hidden.
            const bool shown = !view->getInfoTextVisible(viewdeck::CView::InfoTopCenter);
            view->setInfoVisible(viewdeck::CView::InfoTopCenter, shown);
            view->setOverlayVisible(QStringLiteral("PatientInfoOverlay"), shown);
        }
    } else if (key == QKeySequence(Qt::CTRL | Qt::Key_Z)) {
        undoMovement();
    } else if (key == QKeySequence(Qt::CTRL | Qt::Key_Y)) {
        redoMovement();
    }
}

void CVTOSTOUICore::slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse)
{
    log(Logsink::Debug, QStringLiteral("Viewdeck mouse event: %1 (%2,%3) %4")
                            .arg(mouse.button)
                            .arg(double(mouse.x))
                            .arg(double(mouse.y))
                            .arg(mouse.eventType));
    // cancelActiveTool() changes the tool bars, so it must stay last in the condition; placed
    // first, any mouse event would end the active tool. With zoom on, the first press ends zoom
    // and shows no menu, and the second press opens it.
    if (mouse.eventType == 2 && mouse.button == 2 && !cancelActiveTool())
        showViewContextMenu(view, mouse);
}

void CVTOSTOUICore::slotHoveredOverlayChanged(viewdeck::CView* view, viewdeck::SOverlayInfo overlay, QVector2D pos)
{
    Q_UNUSED(view)
    log(Logsink::Debug, QStringLiteral("Hovored overlay changed: %1 (%2,%3)")
                            .arg(overlay.strName, QString::number(double(pos.x())), QString::number(double(pos.y()))));
}

void CVTOSTOUICore::slotSelectedOverlayChanged(viewdeck::CView* view, viewdeck::SOverlayInfo overlay)
{
    Q_UNUSED(view)
    log(Logsink::Debug, QStringLiteral("Selected overlay changed: %1)").arg(overlay.strName));
}

// ---- context menu ----

void CVTOSTOUICore::showViewContextMenu(viewdeck::CView* view, const viewdeck::SMouseEventData& mouse)
{
    // The menu lives on the stack: exec() blocks until it closes, the chosen action runs within
    // that call, and the actions and their connections go with the menu.
    QMenu menu(mainWidget());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.setToolTipsVisible(true);
    QAction* exportAction = menu.addAction(msg("Export Image with Overlay"));
    exportAction->setShortcut(QKeySequence());
    QAction* copyAction = menu.addAction(msg("Copy to Clipboard"));
    copyAction->setShortcut(QKeySequence());
    // The guarded pointer turns null if the view is destroyed while the menu is open; the export
    // then stops at its first check.
    QPointer<viewdeck::CView> target(view);
    connect(exportAction, &QAction::triggered, this, [this, target] {
        log(Logsink::Debug, QStringLiteral("Export Image with Overlay"));
        exportImageWithOverlay(target);
    });
    connect(copyAction, &QAction::triggered, this, [this, target] {
        log(Logsink::Debug, QStringLiteral("Copy to Clipboard"));
        copyImageToClipboard(target);
    });
    // The view reports the click in screen coordinates already.
    menu.exec(QPoint(qRound(mouse.x), qRound(mouse.y)));
}

// Exports the rendered view with its overlays. All checks and the capture come before the file
// dialog, so nobody is asked for a name when there is nothing to write. A non-empty chosenFile
// skips the dialog. True is returned only after savePicture() reports success.
bool CVTOSTOUICore::exportImageWithOverlay(viewdeck::CView* view, const QString& chosenFile)
{
    // The cast yields null both for a null view and for a view of another kind.
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D)
        return false;
    const CRecordsetImage ceph = findRecordsetImage(view, QStringLiteral("Cephalo_Lateral"));
    if (ceph.getFileName().isEmpty())
        return false;
    CFeatureSecurity security(mainWidget());
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return false;
    log(Logsink::Info, QStringLiteral("Export with overlay: %1").arg(view2D->getAllOverlayVisibleState() ? 1 : 0));
    CViewdeckHelperObj helper(mainWidget());
    // Rendering before the dialog fixes the picture as the view stood when the command was given.
    const QImage image = helper.captureImage(view2D, viewdeck::CView2D::CaptureWithOverlays, CViewdeckHelperObj::kPaperScale);
    if (image.isNull())
        return false;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    // local stays null without settings; the dialog then gets an empty last path and no folder is
    // remembered afterwards.
    CLocalSettingData* local = settings ? settings->getLocalSettingData() : nullptr;
    const QString folder = getFileDialogStartFolder(local ? local->getLastImageImportdPath() : QString());
    // completeBaseName() drops only the last suffix, so "a.01.dcm" is suggested as "a.01.jpg".
    const QString suggestion =
        QDir::toNativeSeparators(folder) + QDir::separator() + QFileInfo(ceph.getFileName()).completeBaseName() + ".jpg";
    const QString file = chosenFile.isEmpty()
                             ? QFileDialog::getSaveFileName(mainWidget(), msg("Export File"), suggestion,
                                                            QStringLiteral("JPEG (*.jpg);;PNG (*.png);;BMP (*.bmp)"))
                             : chosenFile;
    // The dialog returns an empty name when it is cancelled.
    if (file.isEmpty())
        return false;
    // The folder is stored before the write, so it is remembered even if writing fails.
    if (local)
        local->setLastImageImportdPath(QFileInfo(file).absolutePath());
    if (!kalvora::CDurableFile::savePicture(image, file)) {
        // A write that fails is reported, not passed over.
        log(Logsink::Warning, QStringLiteral("Export with overlay failed: %1").arg(file));
        showMessageBox(msg("WARNING"), msg("The image could not be written to the chosen file."), 2, mainWidget());
        return false;
    }
    return true;
}

// Copies the cephalogram's own picture, not the rendered view: overlays, zoom and the other layers
// are not in it. The view only serves to find the image.
void CVTOSTOUICore::copyImageToClipboard(viewdeck::CView* view)
{
    CRecordsetImage ceph = findRecordsetImage(view, QStringLiteral("Cephalo_Lateral"));
    if (ceph.getFileName().isEmpty())
        return;
    QImage picture = readPictureFile(ceph.getLocalFileName());
    // A DICOM file is no Qt image: its decoded picture goes instead.
    if (picture.isNull())
        picture = ceph.getImage(false);
    if (picture.isNull())
        return;
    // The clipboard takes ownership of this object in setMimeData(), so it is not deleted here. It
    // is created after the last early return, so none of them can leak it.
    auto* data = new QMimeData;
    data->setImageData(picture);
    // The file is offered beside the pixels, so a target can paste either. The URL names the
    // stored file even when the pixels came from the decoded fallback.
    data->setUrls({QUrl::fromLocalFile(ceph.getLocalFileName())});
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// ---- layers ----

void CVTOSTOUICore::slotClickedAnalysis(bool bChecked)
{
    auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
    if (!view)
        return;
    const QString image = view->getSelectedImage();
    // Only overlays of the selected image are switched, and only these six types; other overlay
    // types keep their state.
    for (viewdeck::EOverlayType type : {viewdeck::OverlayLandmark, viewdeck::OverlaySimpleLine,
                                        viewdeck::OverlaySimpleArc, viewdeck::OverlaySpline,
                                        viewdeck::OverlaySimpleText, viewdeck::OverlayPolygon})
        view->setOverlaysVisible(type, bChecked, image);
    // The original photo's splines and polygons follow their own rule, so they are set again last.
    // That slot reads the image item's check state, not bChecked, so the item must already hold
    // the new state.
    slotFusionToOriginal();
}

void CVTOSTOUICore::slotClickedPhoto(bool bChecked)
{
    auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
    if (!view)
        return;
    // Switching the photo on restores the item's opacity instead of full strength: at 0.7 it
    // returns to 0.7. Without an image item it stays at 0.
    view->setOpacity(bChecked && m_pImageItem ? m_pImageItem->getOpacity() : 0.0f, kWarpTarget);
    slotFusionToOriginal();
}

void CVTOSTOUICore::slotClickedXray(bool bChecked)
{
    if (auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView()))
        view->setOpacity(bChecked ? 1.0f : 0.0f, kBackground);
}

// Changes the warp target only; the original photo keeps the fixed opacity set in
// slotFusionToOriginal().
void CVTOSTOUICore::slotChangedPhotoOpacity(float fValue)
{
    if (auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView()))
        view->setOpacity(fValue, kWarpTarget);
}

// Recomputes the original photo's display from the fusion flag and the two switches. It changes
// none of them, so it can be called again after any of them changes.
void CVTOSTOUICore::slotFusionToOriginal()
{
    log(Logsink::Info, QStringLiteral("Overlay Original Image"));
    auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
    if (!view)
        return;
    const bool photo = m_pImageItem && m_pImageItem->isPhotoChecked();
    const bool analysis = m_pImageItem && m_pImageItem->isAnalysisChecked();
    // The original photo shows at half opacity only if fusion and the photo switch are both on.
    // Fusion on with the photo off gives 0, as does fusion off with the photo on.
    view->setOpacity(m_bFusionToOriginal && photo ? 0.5f : 0.0f, kOriginalPhoto);
    // Outlines depend on the analysis switch, not the photo switch, so they can show while the
    // photo itself is at opacity 0.
    for (viewdeck::EOverlayType type : {viewdeck::OverlaySpline, viewdeck::OverlayPolygon})
        view->setOverlaysVisible(type, m_bFusionToOriginal && analysis, kOriginalPhoto);
}

void CVTOSTOUICore::slotResizeTabpage()
{
    auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
    if (!view)
        return;
    // The fit call takes one layer name, so each of the four layers has to be passed in turn.
    for (const QString& layer : {kBackground, kOriginalPhoto, kWarpTarget, kForeground}) {
        log(Logsink::Info, QStringLiteral("fit to page"));
        view->fillModeChanged(true);
        view->transformImageToFit(layer);
    }
}

// ---- dialogs ----

void CVTOSTOUICore::slotCreate3DPhoto()
{
    log(Logsink::Info, QStringLiteral("Create 3D Photo"));
    if (!hasFrontalAndLateralPhotos()) {
        showMessageBox(msg("Message"), msg("Creating a 3D Photo requires PA photo and lateral photo."), 1,
                       mainWidget());
        return;
    }
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    // Without a data store the list is empty, and the question below is still asked with no
    // existing 3D photos.
    const QVector<CRecordsetImage> photos3D =
        data ? data->getRecordsetImagesByModality(m_currentRecordset.getRecordsetKey(), QStringLiteral("Photo_3D"))
             : QVector<CRecordsetImage>();
    int mode = 0;
    // mode is filled in by the question; any result other than 0 ends the command before the
    // dialog is built.
    if (photo3d::askModifyOrCreate(photos3D, &mode, mainWidget()) != 0)
        return;
    // The dialog is given a pointer to this local copy instead of the member. Declared before the
    // dialog, the copy outlives it.
    CRecordset recordset = m_currentRecordset;
    C3DPhotoCreateDialog dialog(&recordset, mode, mainWidget());
    dialog.exec();
}

void CVTOSTOUICore::slotImportRecordset() { log(Logsink::Info, QStringLiteral("Import Recordset")); }

} // namespace kalvora
