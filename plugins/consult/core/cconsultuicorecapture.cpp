// The consultation tab's captures: a region, the selected view or the whole
// frame, stored as new images of the selected recordset.
#include "cconsultuicore.h"

#include "ccapturehelper.h"
#include "ccaptureoverlaywidget.h"
#include "ccontrolitemrecordset.h"
#include "cuifxworkspace.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "logsink.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <cmath>

namespace kalvora {

namespace {

// The cast drops the fraction toward zero and does not round: 540.9 becomes 540.
int truncated(float value) { return static_cast<int>(value); }

} // namespace

// The tile's rectangle in the workspace frame (inFrame) or in the views widget.
QRect CConsultUICore::tileRect(viewdeck::CView* view, bool inFrame) const
{
    // Without a view, a tile or the views widget there is no place to report, and the callers get
    // a null rectangle.
    Layout::Tile* tile = view ? view->layoutTile() : nullptr;
    if (!tile || !m_widget)
        return QRect();
    const QRect host = m_widget->geometry();
    // The corner comes from the tile's normalised position, while the size below is the tile's
    // own. With the views widget at x 40 and 1000 wide, a tile whose leftNorm is 0.5 starts at 540
    // in the frame and at 500 inside the widget.
    const float x = (inFrame ? static_cast<float>(host.x()) : 0.0f) + static_cast<float>(host.width()) * tile->leftNorm();
    const float y = (inFrame ? static_cast<float>(host.y()) : 0.0f) + static_cast<float>(host.height()) * tile->topNorm();
    return QRect(truncated(x), truncated(y), truncated(static_cast<float>(tile->width())),
                 truncated(static_cast<float>(tile->height())));
}

// One overlay is reused from capture to capture. The caller connects its own handlers after this
// call and then shows the overlay; handlers connected earlier would be removed here.
CCaptureOverlayWidget* CConsultUICore::prepareCaptureOverlay(bool bWithOverlay)
{
    // The member is a guarded pointer, so an overlay that was deleted with its parent reads as
    // null and is created again.
    if (!m_pCaptureOverlay)
        m_pCaptureOverlay = new CCaptureOverlayWidget(dialogParent()); // its parent owns it
    // The parent is asked for again because the overlay may have been created under another
    // window. A change of parent hides a widget, so the caller has to show it afterwards.
    m_pCaptureOverlay->setParent(dialogParent());
    m_pCaptureOverlay->setWithOverlay(bWithOverlay);
    // Without this, one capture click would also run the handlers left from earlier captures.
    disconnect(m_pCaptureOverlay, nullptr, nullptr, nullptr);
    return m_pCaptureOverlay;
}

void CConsultUICore::hideCaptureOverlay()
{
    if (m_pCaptureOverlay)
        m_pCaptureOverlay->hide();
}

// Checking the tool opens the overlay over the whole views area; unchecking it hides the overlay.
// The picture is taken later, when the overlay sends its capture signal.
void CConsultUICore::slotCaptureRegion(VBOOL bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureRegion(%1)").arg(bChecked ? 1 : 0));
    if (!bChecked || !m_widget) {
        hideCaptureOverlay();
        return;
    }
    CCaptureOverlayWidget* overlay = prepareCaptureOverlay(true);
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this, overlay](bool bIsCaptureOverlay) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(CConsultToolBar::eCaptureRegion);
        // The rectangle is read when the capture signal arrives, so it is the one the overlay
        // holds at that moment and not the one it opened with.
        slotDoCaptureRegion(overlay->getCaptureRect(), bIsCaptureOverlay);
    });
    connect(overlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] { stopViewTool(); });
    overlay->showForRegion(m_widget->geometry());
}

// Serves both the tool bar and the presentation, whose signalCaptureViewFrame is connected here.
// The crop is fixed when the overlay opens and travels with the handler to
// slotDoCaptureSelectedWindow.
void CConsultUICore::slotCaptureSelectedWindow(VBOOL bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureSelectedWindow(%1)").arg(bChecked ? 1 : 0));
    viewdeck::CView* view = m_widget ? m_widget->selectedView() : nullptr;
    if (!view) {
        log(Logsink::Debug, QStringLiteral("No selected view"));
        return;
    }
    if (!bChecked) {
        hideCaptureOverlay();
        return;
    }
    // For a 2D view the crop stays empty, which slotDoCaptureSelectedWindow takes as the whole
    // captured picture. The 3D and video crops are cut from the widget's framebuffer, so they are
    // relative to the widget and not to the frame.
    QRect crop;
    if (view->viewType() == viewdeck::ViewType3D) {
        crop = tileRect(view, false);
    } else if (view->viewType() == viewdeck::ViewTypeVideo) {
        // A video keeps the tile's corner but takes the view's own size.
        const QRect inWidget = tileRect(view, false);
        crop = QRect(inWidget.topLeft(), QSize(truncated(static_cast<float>(view->size().width())),
                                               truncated(static_cast<float>(view->size().height()))));
    }
    CCaptureOverlayWidget* overlay = prepareCaptureOverlay(false);
    // The view can be deleted while the overlay is open; the guarded pointer then hands null to
    // the capture, which stores nothing.
    QPointer<viewdeck::CView> target(view);
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this, target, crop](bool bIsCaptureOverlay) {
        // The tool is released where it was started: in the presentation while that is visible,
        // otherwise in the tab's tool bar.
        if (isPresentationVisible())
            m_pPresentationView->cancelActiveTool();
        else if (m_pToolBar)
            m_pToolBar->uncheckButton(CConsultToolBar::eCaptureSelected);
        slotDoCaptureSelectedWindow(target, crop, bIsCaptureOverlay);
    });
    connect(overlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] {
        if (isPresentationVisible())
            m_pPresentationView->cancelActiveTool();
        else
            stopViewTool();
    });
    overlay->showCentered(tileRect(view, true));
}

// Captures all views in one picture. The overlay's choice about overlays is ignored, so the
// picture shows the views as they are drawn at that moment.
void CConsultUICore::slotCaptureViewFrame(VBOOL bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureViewFrame(%1)").arg(bChecked ? 1 : 0));
    if (!bChecked || !m_widget) {
        hideCaptureOverlay();
        return;
    }
    CCaptureOverlayWidget* overlay = prepareCaptureOverlay(false);
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this](bool) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(CConsultToolBar::eCaptureViewFrame);
        slotDoCaptureViewFrame();
    });
    connect(overlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] { stopViewTool(); });
    overlay->showCentered(m_widget->geometry());
}

// Turns a rubber band in a 2D view into a crop relative to its tile, then opens the overlay over
// it. The rectangle and the image size are both multiplied by the view's scale first.
void CConsultUICore::slotRubberbandRegionSelected(viewdeck::CView2D* pView2D, QRect rect)
{
    if (!pView2D)
        return;
    const float s = pView2D->scale(QString());
    QRect region(qRound(rect.x() * s), qRound(rect.y() * s), qRound(rect.width() * s), qRound(rect.height() * s));
    const QRect tile = tileRect(pView2D, true);
    const QSize image = pView2D->imageSize(QString());
    if (!pView2D->getSelectedImage().isEmpty() && image.isValid()) {
        // The picture is centred in its tile.
        const int width = qRound(image.width() * s);
        const int height = qRound(image.height() * s);
        // Half of the free space around the picture is added. With scale 0.5, a band at x 100
        // gives 50; an image 1000 wide is shown 500 wide, so in a tile 800 wide the region moves
        // by 150 to x 200.
        region.moveTo(static_cast<int>(region.x() + (tile.width() - width) * 0.5),
                      static_cast<int>(region.y() + (tile.height() - height) * 0.5));
    }
    if (!m_pCaptureOverlay)
        m_pCaptureOverlay = new CCaptureOverlayWidget(dialogParent());
    m_pCaptureOverlay->setParent(dialogParent());
    m_pCaptureOverlay->hide();
    disconnect(m_pCaptureOverlay, nullptr, nullptr, nullptr);
    QPointer<viewdeck::CView> target(pView2D);
    connect(m_pCaptureOverlay, &CCaptureOverlayWidget::signalCapture, this,
            [this, target, region](bool bIsCaptureOverlay) {
                if (m_pToolBar)
                    m_pToolBar->uncheckButton(CConsultToolBar::eCaptureRegion);
                slotDoCaptureSelectedWindow(target, region, bIsCaptureOverlay);
            });
    m_pCaptureOverlay->setWithOverlay(true);
    const float border = pView2D->borderThickness();
    // The tile's position and the border are added for placing the overlay on screen; the crop
    // passed to the capture stays without them.
    m_pCaptureOverlay->showCentered(QRect(static_cast<int>(static_cast<float>(region.x() + tile.x()) + border),
                                          static_cast<int>(static_cast<float>(region.y() + tile.y()) + border),
                                          region.width(), region.height()));
}

void CConsultUICore::slotSelectedViewChanged(viewdeck::CView*)
{
    if (m_pCaptureOverlay && m_pCaptureOverlay->isVisible())
        m_pCaptureOverlay->hide();
    // A selected-view capture follows the selection: its overlay is prepared again for the newly
    // selected view, with a new crop and target. The overlay of another capture is just hidden.
    if (m_pToolBar && m_pToolBar->isButtonChecked(CConsultToolBar::eCaptureSelected))
        slotCaptureSelectedWindow(true);
}

void CConsultUICore::slotDoCaptureRegion(QRect cropRect, bool bIsCaptureOverlay)
{
    log(Logsink::Info, QStringLiteral("slotDoCaptureRegion"));
    if (!m_widget)
        return;
    // Each view's overlay state is remembered, because the views can differ and are all switched
    // to the requested state for the grab.
    QList<QPair<viewdeck::CView*, bool>> remembered;
    for (viewdeck::CView* view : m_widget->views()) {
        remembered.append({view, view->getAllOverlayVisibleState()});
        view->setAllOverllayVisible(bIsCaptureOverlay);
    }
    const QImage image = m_widget->grabFramebuffer().copy(cropRect);
    // The states are put back before the upload, so the views already look as before while the
    // picture is being stored.
    for (const auto& entry : remembered)
        entry.first->setAllOverllayVisible(entry.second);
    uploadCaptureImageToServer(image, nullptr);
}

void CConsultUICore::slotDoCaptureSelectedWindow(viewdeck::CView* pView, QRect cropRect, bool bIsCaptureOverlay)
{
    // Hidden before the checks, so the overlay also goes away when its view no longer exists.
    hideCaptureOverlay();
    if (!pView || m_bCapturing || !m_widget)
        return;
    // A second capture that arrives while this one is being stored is dropped. Every way out below
    // this line has to clear the flag, or later captures of a view or the frame would be refused.
    m_bCapturing = true;
    QImage image;
    if (pView->viewType() == viewdeck::ViewType3D || pView->viewType() == viewdeck::ViewTypeVideo) {
        image = m_widget->grabFramebuffer().copy(cropRect);
    } else if (auto* view2D = qobject_cast<viewdeck::CView2D*>(pView)) {
        constexpr float kScale = 4.0f;
        image = view2D->captureImage(bIsCaptureOverlay ? viewdeck::CView2D::CaptureWithOverlays
                                                       : viewdeck::CView2D::CaptureImageOnly,
                                     kScale);
        // The picture was rendered at four times the view's size, so the crop is enlarged alike: x
        // 200 and width 300 become 800 and 1200.
        if (!cropRect.isEmpty())
            image = image.copy(QRect(qRound(cropRect.x() * kScale), qRound(cropRect.y() * kScale),
                                     qRound(cropRect.width() * kScale), qRound(cropRect.height() * kScale)));
    } else {
        m_bCapturing = false;
        return;
    }
    uploadCaptureImageToServer(image, pView);
    m_bCapturing = false;
}

void CConsultUICore::slotDoCaptureViewFrame()
{
    if (m_bCapturing || !m_widget)
        return;
    m_bCapturing = true;
    log(Logsink::Info, QStringLiteral("slotDoCaptureViewFrame"));
    uploadCaptureImageToServer(m_widget->grabFramebuffer(), nullptr);
    m_bCapturing = false;
}

void CConsultUICore::uploadCaptureImageToServer(const QImage& image, viewdeck::CView* view)
{
    Q_UNUSED(view) // the helper stores the picture alone
    const CRecordset recordset = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
    // A capture is stored under a recordset's key. When the selected recordset has no stage, the
    // picture is dropped with a log entry alone.
    if (recordset.getStage().isEmpty()) {
        log(Logsink::Warning, QStringLiteral("uploadCaptureImageToServer : recordset stage is empty"));
        return;
    }
    CCaptureHelper helper(m_pWorkspace);
    helper.setOwner("Consult");
    helper.setMessageParent(m_pWorkspace);
    helper.setRecordsetKey(recordset.getRecordsetKey());
    helper.saveCapture(image);
}

// The result tells the caller whether something was ended: onViewMouseEvent uses up the right
// click on true and opens no menu.
bool CConsultUICore::stopViewTool()
{
    if (!m_widget || m_widget->views().isEmpty() || !m_pToolBar)
        return false;
    switch (m_pToolBar->getCheckedButton()) {
    case CConsultToolBar::ePanning:
    case CConsultToolBar::eZoom:
        m_pToolBar->clearCheckedButton();
        m_widget->views().first()->setPanningEnabled(false);
        return true;
    case CConsultToolBar::eCaptureRegion:
    case CConsultToolBar::eCaptureSelected:
    case CConsultToolBar::eCaptureViewFrame:
        m_pToolBar->clearCheckedButton();
        hideCaptureOverlay();
        return true;
    default:
        return false;
    }
}

} // namespace kalvora
