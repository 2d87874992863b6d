/*
 * Shows a patient's profile before and after a simulated treatment side by side, as photographs in
 * 2D and as face models in 3D. The first show builds the two-tile layouts and queues the 2D
 * comparison, which loads the pictures, rebuilds the movement from the warping history and warps
 * the right-hand photograph. A switch to 3D starts a photo modifier, whose finish signal brings
 * the changed mesh into the right view. Recordset, overlay and history have to be set before the
 * first show, since the tile names and the warp come from them.
 */
#include "cvtostocomparingdialog.h"

#include "c3dphotomodifier.h"
#include "cdialogviewtools.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "cvtostorenderer.h"
#include "folders/appfolders.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "logsink.h"
#include "translation/translation.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "view/ctile.h"
#include "vtostodialogsupport.h"
#include "widget/cwidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

using kalvora::CVtoStoRenderer;
namespace support = kalvora::vtostodialog;

namespace {

using kalvora::msg;

void setViewTitle(viewdeck::CView* view, const QString& text)
{
    if (view && view->title())
        view->title()->setText(text);
}

} // namespace

// Makes the widgets but no views: the 2D tiles are named by the titles from setRecordsetData, so
// the layouts wait for showEvent. That handler prepares them only while the 2D button is checked.
CVtoStoComparingDialog::CVtoStoComparingDialog(int nToolBarFlag, QWidget* parent)
    : CUIFXDialogBase(parent)
{
    const support::SFrame frame = support::buildFrame(this, QStringLiteral("CComparingDialog"), msg("COMPARING"),
                                                      QStringLiteral("Comparing"), 2);
    m_pRadio2D = frame.dimension.radio2D;
    m_pRadio3D = frame.dimension.radio3D;
    m_pToolBar = support::addToolBar<CComparingToolBar>(this, frame.toolBarArea, nToolBarFlag);

    m_pWidget2D = new viewdeck::CWidget();
    m_pWidget3D = new viewdeck::CWidget();
    m_pViewTools = support::addViewTools(this, m_pWidget2D, m_pToolBar);

    m_pRadio2D->setChecked(true);
    support::buildPages(frame.viewArea, m_pWidget2D, m_pWidget3D, m_pPage2D, m_pPage3D);
}

// The pointer mode ends first, while the view widgets still exist. The modifier was given the
// address of m_movement, so it is deleted in the body, before the members are destroyed.
CVtoStoComparingDialog::~CVtoStoComparingDialog()
{
    m_pViewTools->endPointer();
    delete m_pModifier; // cancels and waits for a running export
}

void CVtoStoComparingDialog::log(int level, const QString& text) const
{
    Logsink::GetInstance().Log(m_pComponent, Logsink::Level(level), text);
}

// Keeps the pointer and not a copy of the text, so the string has to outlive the dialog, as a
// literal does. Null falls back to "VTOSTO".
void CVtoStoComparingDialog::setComponentName(const char* component)
{
    m_pComponent = component ? component : "VTOSTO";
    setOwner(m_pComponent);
    m_pViewTools->setOwner(m_pComponent);
}

// The titles do more than label the views: showEvent uses them as modality names of the 2D tiles,
// and leftView and rightView search by them. New titles after the first show would no longer match
// the tiles already built.
void CVtoStoComparingDialog::setRecordsetData(const kalvora::CRecordset& recordset,
                                              const kalvora::CRecordsetVTOSTO& entry)
{
    m_recordset = recordset;
    m_entry = entry;
    m_leftTitle = recordset.toString(0);
    m_rightTitle = support::entryTitle(entry, msg("AFTER"));
    m_pViewTools->setRecordsetKey(recordset.getRecordsetKey());
}

void CVtoStoComparingDialog::setWarpingHistory(const QVector<SWarpingHistoryItem>& history)
{
    if (!m_history.isSharedWith(history))
        m_history = history;
}

viewdeck::CView2D* CVtoStoComparingDialog::leftView() const
{
    return qobject_cast<viewdeck::CView2D*>(m_pWidget2D->viewByDedicatedModality(m_leftTitle));
}

viewdeck::CView2D* CVtoStoComparingDialog::rightView() const
{
    return qobject_cast<viewdeck::CView2D*>(m_pWidget2D->viewByDedicatedModality(m_rightTitle));
}

viewdeck::CWidget* CVtoStoComparingDialog::currentWidget() const
{
    return m_pRadio3D->isChecked() ? m_pWidget3D : m_pWidget2D;
}

void CVtoStoComparingDialog::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId,
                                                  bool bChecked)
{
    Q_UNUSED(pToolBar)
    Q_UNUSED(nActionGroupId)
    switch (nItemId) {
    case eBtnCaptureViewFrame: slotCaptureViewFrame(bChecked); break;
    case eBtnPointer: slotPointer(bChecked); break;
    default: break; // Panning and Zoom are hidden
    }
}

void CVtoStoComparingDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    // A dialog can be shown repeatedly, but the layouts and connections are made once; a second
    // connect would run the radio slots twice per click.
    if (m_bPrepared || !m_pRadio2D->isChecked())
        return;
    m_bPrepared = true;
    m_layout2D.reset(new viewdeck::CLayout());
    m_layout2D->createLayoutModel({viewdeck::STileInfo {m_leftTitle, QRectF(0, 0, 0.5, 1)},
                                   viewdeck::STileInfo {m_rightTitle, QRectF(0.5, 0, 0.5, 1)}});
    m_pWidget2D->setLayout(m_layout2D.get());
    m_pWidget2D->createViewsByLayout();
    m_layout3D.reset(new viewdeck::CLayout());
    m_layout3D->createLayoutModel({viewdeck::STileInfo {QStringLiteral("Photo_3D"), QRectF(0, 0, 0.5, 1)},
                                   viewdeck::STileInfo {QStringLiteral("Photo_3D"), QRectF(0.5, 0, 0.5, 1)}});
    m_pWidget3D->setLayout(m_layout3D.get());
    m_pWidget3D->createViewsByLayout();
    for (viewdeck::CView* view : m_pWidget2D->views()) {
        if (view->layoutTile())
            if (auto* controller = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller())) {
                controller->setShortcutBrightnessEnabled(false);
                controller->setShortcutContrastEnabled(false);
            }
    }
    connect(m_pRadio2D, &QRadioButton::clicked, this, &CVtoStoComparingDialog::slotRadio2DClicked);
    connect(m_pRadio3D, &QRadioButton::clicked, this, &CVtoStoComparingDialog::slotRadio3DClicked);
    // Queued, so the pictures are loaded from the event loop after this handler has returned. With
    // the dialog as context the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { show2DComparison(); });
}

// Resize events can arrive before the pictures are loaded, hence the test for a selected image. A
// resize during 3D is skipped here and made up for by slotRadio2DClicked, which fits again on each
// return.
void CVtoStoComparingDialog::resizeEvent(QResizeEvent* event)
{
    CUIFXDialogBase::resizeEvent(event);
    log(Logsink::Debug, QStringLiteral("resizeEvent"));
    viewdeck::CView2D* view = qobject_cast<viewdeck::CView2D*>(m_pWidget2D->selectedView());
    if (m_pRadio2D->isChecked() && view && !view->getSelectedImage().isEmpty())
        fitImages();
}

// Returns false, before adding a layer, when the left view is missing or the pictures cannot be
// decoded. A warped photograph that could not be saved is only logged, and the comparison still
// counts as made.
bool CVtoStoComparingDialog::show2DComparison()
{
    viewdeck::CView2D* left = leftView();
    viewdeck::CView2D* right = rightView();
    kalvora::CRecordsetImage ceph = support::recordsetImage(m_recordset, support::eKindCephaloLateral);
    kalvora::CRecordsetImage photo = support::recordsetImage(m_recordset, support::eKindPhotoLateral);
    QImage cephPixels;
    QImage photoPixels;
    if (!left || !support::decodeImages(right, ceph, photo, cephPixels, photoPixels, this, m_pComponent))
        return false;
    const kalvora::SRecordsetKey key = m_recordset.getRecordsetKey();
    support::addLayer(left, CVtoStoRenderer::kOriginalPhotoImage, m_leftTitle, photo, photoPixels, key);
    support::addLayer(right, CVtoStoRenderer::kWarpTargetImage, QStringLiteral("Photo_Lateral"), photo, photoPixels,
                      key);
    support::addLayer(right, CVtoStoRenderer::kForegroundImage, m_rightTitle, ceph, cephPixels, key);
    // The cephalogram is needed for its position, from which the key points are mapped, but its
    // picture must not cover the photograph, so it is fully transparent.
    right->setOpacity(0.0f, CVtoStoRenderer::kForegroundImage);
    // Its tracing stays above the warped photograph, which is selected from the warp on.
    right->setStackLevel(1, CVtoStoRenderer::kForegroundImage);

    // The warp key points are mapped from the cephalogram to the photograph as they lie now.
    fitImages();
    // The renderer sets the warp key points from the original to the moved profiles.
    support::rebuildMovement(m_movement, m_original, m_history);
    m_warpedPhoto = support::warpAndSavePhoto(right, m_movement, photo);
    if (m_warpedPhoto.isEmpty())
        log(Logsink::Warning, QStringLiteral("Failed to save the warped photo: %1").arg(support::warpedPhotoPath(photo)));
    setViewTitle(left, m_leftTitle);
    setViewTitle(right, m_rightTitle);
    for (viewdeck::CView2D* view : {left, right}) {
        view->setShortcutPanEnabled(false);
        view->setShortcutZoomEnabled(false);
    }
    m_bCompared = true;
    return true;
}

void CVtoStoComparingDialog::fitImages()
{
    if (viewdeck::CView2D* left = leftView()) {
        left->fillModeChanged(true);
        left->transformImageToFit(CVtoStoRenderer::kOriginalPhotoImage);
    }
    // The tracing stays where the warp was computed, on the photograph, whatever the tile's shape.
    if (viewdeck::CView2D* right = rightView())
        support::fitCephalogramToPhoto(right, CVtoStoRenderer::kWarpTargetImage, CVtoStoRenderer::kForegroundImage,
                                       m_cephalogramScale);
}

void CVtoStoComparingDialog::slotRadio2DClicked(bool bChecked)
{
    if (!bChecked)
        return;
    m_pPage3D->hide();
    m_pPage2D->show();
    fitImages();
}

void CVtoStoComparingDialog::slotRadio3DClicked(bool bChecked)
{
    if (!bChecked)
        return;
    if (!support::switchTo3D(m_b3DPhotoPrepared, m_pModifier, m_recordset, m_pPage2D, m_pPage3D, m_pRadio2D, this))
        return;
    if (!show3DComparison())
        drop3DPreparation();
}

// Also runs as a slot of the modifier's own error signal, so the sender must not be deleted on the
// spot; deleteLater leaves that to the event loop. The pointer is cleared at once so that nothing
// here uses the old object.
void CVtoStoComparingDialog::drop3DPreparation()
{
    if (m_pModifier) {
        m_pModifier->deleteLater();
        m_pModifier = nullptr;
    }
    // setChecked does not emit clicked, so the slot that swaps the pages is called directly.
    m_pRadio2D->setChecked(true);
    slotRadio2DClicked(true);
}

// Both 3D tiles have the modality "Photo_3D", so position tells them apart. For the left title the
// tile at 0 matches (true == true); for the right title that tile fails (true == false) and the
// one at 0.5 matches (false == false).
viewdeck::CView3D* CVtoStoComparingDialog::view3D(const QString& title) const
{
    const bool left = title == m_leftTitle;
    for (viewdeck::CView* view : m_pWidget3D->views()) {
        Layout::Tile* tile = view->layoutTile();
        if (!tile)
            continue;
        if ((tile->leftNorm() == 0.0f) == left)
            return qobject_cast<viewdeck::CView3D*>(view);
    }
    return nullptr;
}

// baseName ends at the first dot, so a 3D photo named "face.3dp" gives "<images
// folder>/face_compare". The export and slotFinished3DPhotoCreateThread both take the path from
// here and so agree on the files.
QString CVtoStoComparingDialog::compareBasePath() const
{
    const kalvora::CRecordsetImage photo3D = support::recordsetImage(m_recordset, support::eKind3DPhoto);
    return kalvora::getImagesFolder() + QLatin1Char('/') + QFileInfo(photo3D.getFileName()).baseName()
           + QStringLiteral("_compare");
}

bool CVtoStoComparingDialog::show3DComparison()
{
    setViewTitle(view3D(m_rightTitle), m_rightTitle);
    viewdeck::CView3D* left = view3D(m_leftTitle);
    if (!left) {
        log(Logsink::Warning, QStringLiteral("No 3D view for the comparison"));
        return false;
    }
    kalvora::CRecordsetImage photo3D = support::recordsetImage(m_recordset, support::eKind3DPhoto);
    const kalvora::S3DPhotoFile file = photo3D.get3DPFile(false);
    if (!file.objFilePath.isEmpty() && !file.texFilePath.isEmpty()) {
        left->setMesh(file.objFilePath, file.texFilePath, QString());
        setViewTitle(left, m_leftTitle);
    } else {
        log(Logsink::Warning, QStringLiteral("Failed to unzip 3dp file: %1").arg(photo3D.getLocalFileName()));
    }
    // An earlier modifier would write to the same base path, so its export is cancelled and waited
    // for before a new one starts.
    delete m_pModifier;
    m_pModifier = support::create3DPhotoModifier(this, m_pComponent, m_recordset, &m_movement, compareBasePath(),
                                                 msg("Creating a 3D Photo for Comparing..."));
    connect(m_pModifier, &C3DPhotoModifier::signalFinished3DPhotoCreateThread, this,
            &CVtoStoComparingDialog::slotFinished3DPhotoCreateThread);
    connect(m_pModifier, &C3DPhotoModifier::signalError3DPhotoCreateThread, this,
            &CVtoStoComparingDialog::drop3DPreparation);
    if (!m_pModifier->start())
        drop3DPreparation();
    // True even after a failed start, because the return to 2D has been made by then; false is
    // kept for a missing left view.
    return true;
}

void CVtoStoComparingDialog::slotFinished3DPhotoCreateThread()
{
    m_b3DPhotoPrepared = true;
    viewdeck::CView3D* right = view3D(m_rightTitle);
    if (!right)
        return;
    const QString base = compareBasePath();
    // For the base "face_compare" the mesh is "face_compare.obj" and its texture
    // "face_compare1.png".
    right->setMesh(QStringLiteral("%1.obj").arg(base), base + QStringLiteral("1.png"), QString());
    setViewTitle(right, m_rightTitle);
}

// The tool bar and both radio buttons stay disabled until slotPointerExit, so the user cannot
// switch pages under the widget the pointer was started on.
void CVtoStoComparingDialog::slotPointer(bool bChecked)
{
    Q_UNUSED(bChecked)
    m_pToolBar->setEnabled(false);
    m_pRadio2D->setEnabled(false);
    m_pRadio3D->setEnabled(false);
    m_pViewTools->startPointer(currentWidget());
}

void CVtoStoComparingDialog::slotPointerExit()
{
    m_pToolBar->setEnabled(true);
    m_pRadio2D->setEnabled(true);
    m_pRadio3D->setEnabled(true);
}

void CVtoStoComparingDialog::slotPointerCaptureViewFrame(bool bChecked)
{
    Q_UNUSED(bChecked)
    m_pViewTools->captureNow(currentWidget());
}

void CVtoStoComparingDialog::slotCaptureViewFrame(bool bChecked)
{
    if (!bChecked) {
        m_pViewTools->hideCapture();
        return;
    }
    m_pViewTools->startCapture(currentWidget());
}

void CVtoStoComparingDialog::slotCaptureComplete()
{
    m_pToolBar->uncheckAllToolBars();
}

void CVtoStoComparingDialog::slotCaptureCancelled()
{
    m_pToolBar->uncheckAllToolBars();
}

// The view tools see the key first; the dialog closes only when handleEscape returns true.
void CVtoStoComparingDialog::slotHandleShortCut(const QKeySequence& key)
{
    if (m_pViewTools->handleEscape(key))
        reject();
}
