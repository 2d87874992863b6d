// Captures, grid, magnifier and reference lines of the shared UI core.

#include "cvieweranalysisuicore.h"

#include "ccaptureoverlaywidget.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemrecordset.h"
#include "cmagnifierwidget.h"
#include "creferencetooldialog.h"
#include "gridlines/reflineitem.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "hub/ccommonstore.h"
#include "layout/tile.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QQuickItem>
#include <QSignalBlocker>

#include <cmath>

namespace kalvora {

namespace {

// Runs the capture, grid, magnifier and reference line tools on the view host and its views. A
// capture slot shows the shared overlay, whose signal leads to a slotDoCapture method that takes
// the picture, crops it and passes it to uploadCaptureImageToServer. Grid and magnifier read their
// look from the tool settings at each switching on, or from default settings when there is no
// settings object. The reference line tool freezes the 3D views and disables the controls until
// its dialog's Exit undoes both. Overlay, magnifier window and dialog are made on first use and
// then kept, so their connections need care.
const CSharingSettingData::CTools* tools()
{
    static const CSharingSettingData::CTools fallback;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData()->getTools() : &fallback;
}

// These numbers are written as they are into the interactionMode property of the reference lines
// item, so they must stay in step with that item. Move is the resting mode while the tool is open,
// None the mode after Exit.
enum EInteractionMode { InteractionNone = 0, InteractionAddHorizontal = 1, InteractionAddVertical = 2,
                        InteractionMove = 3, InteractionRemove = 4 };

// Picks the host's 3D views in the host's order. The host must not be null.
QList<viewdeck::CView3D*> views3D(const viewdeck::CWidget* host)
{
    QList<viewdeck::CView3D*> list;
    for (CView* view : host->views()) {
        if (auto* view3D = qobject_cast<viewdeck::CView3D*>(view))
            list.append(view3D);
    }
    return list;
}

} // namespace

// Gives the tile in the coordinates of the host's parent, because geometry() includes the host's
// own position. Left and top are fractions of the host, while width and height are already pixels.
// With the host at (10, 20) sized 1000 x 800, a tile at 0.5 and 0.25 starts at (510, 220). No view
// or no tile gives a null rectangle.
QRect CViewerAnalysisUICore::tileRect(CView* view) const
{
    Layout::Tile* tile = view ? view->layoutTile() : nullptr;
    if (!tile)
        return QRect();
    const QRect host = m_widget->geometry();
    const float x = static_cast<float>(host.x()) + tile->leftNorm() * static_cast<float>(host.width());
    const float y = static_cast<float>(host.y()) + tile->topNorm() * static_cast<float>(host.height());
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(static_cast<float>(tile->width())),
                 static_cast<int>(static_cast<float>(tile->height())));
}

// ---- capture ----

QWidget* CViewerAnalysisUICore::prepareCaptureOverlay(bool bTwoButtons)
{
    auto* overlay = qobject_cast<CCaptureOverlayWidget*>(m_pCaptureOverlay);
    if (!overlay) {
        overlay = new CCaptureOverlayWidget(workspaceWidget()); // its parent owns it
        m_pCaptureOverlay = overlay;
    }
    // The workspace widget can be another one than at the last use; the overlay has to sit in the
    // current one to be seen there.
    overlay->setParent(workspaceWidget());
    overlay->setWithOverlay(bTwoButtons);
    // The overlay is shared by all capture tools. Without this, the signalCapture handler of an
    // earlier tool would run again beside the new one and upload a second picture. It cuts
    // everything connected to the overlay's signals, so callers must connect signalCapture after
    // this call, and the cancel handler is connected anew each time.
    disconnect(overlay, nullptr, nullptr, nullptr);
    connect(overlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] { exitCurrentTool(); });
    return overlay;
}

void CViewerAnalysisUICore::slotCaptureRegion(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureRegion(%1)").arg(bChecked ? 1 : 0));
    if (!bChecked) {
        if (m_pCaptureOverlay)
            m_pCaptureOverlay->hide();
        return;
    }
    // The cast holds because prepareCaptureOverlay returns nothing but a CCaptureOverlayWidget.
    auto* overlay = static_cast<CCaptureOverlayWidget*>(prepareCaptureOverlay(true));
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this, overlay](bool bIsCaptureOverlay) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureRegion);
        // The rectangle is read when the user captures, not when the overlay opens, so it is the
        // one last drawn.
        slotDoCaptureRegion(overlay->getCaptureRect(), bIsCaptureOverlay);
    });
    overlay->showForRegion(m_widget->geometry());
}

void CViewerAnalysisUICore::slotCaptureSelectedWindow(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureSelectedWindow(%1)").arg(bChecked ? 1 : 0));
    CView* view = selectedView();
    if (!view)
        return;
    if (!bChecked) {
        if (m_pCaptureOverlay)
            m_pCaptureOverlay->hide();
        return;
    }
    // Two coordinate systems are in play: frame places the overlay in the workspace, while crop
    // cuts the picture grabbed from the host and so leaves out the host's position.
    const QRect frame = tileRect(view);
    QRect crop;
    // A 3D view is captured by grabbing the whole host, so its tile must be cut out. With a host
    // of 1000 x 800, a tile at 0.5 and 0.25 is cropped from (500, 200). A 2D view renders its own
    // picture and keeps the empty crop, which means no cutting.
    if (view->viewType() == viewdeck::ViewType3D) {
        Layout::Tile* tile = view->layoutTile();
        const QRect host = m_widget->geometry();
        if (tile)
            crop = QRect(static_cast<int>(tile->leftNorm() * static_cast<float>(host.width())),
                         static_cast<int>(tile->topNorm() * static_cast<float>(host.height())),
                         static_cast<int>(tile->width()), static_cast<int>(tile->height()));
    }
    auto* overlay = static_cast<CCaptureOverlayWidget*>(prepareCaptureOverlay(false));
    // The view can be deleted while the overlay waits for the user. The guarded pointer then turns
    // null and slotDoCaptureSelectedWindow returns without a picture.
    QPointer<CView> target(view);
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this, target, crop](bool bIsCaptureOverlay) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureSelected);
        slotDoCaptureSelectedWindow(target, crop, bIsCaptureOverlay);
    });
    overlay->showCentered(frame);
}

void CViewerAnalysisUICore::slotCaptureViewFrame(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotCaptureViewFrame(%1)").arg(bChecked ? 1 : 0));
    if (!bChecked) {
        if (m_pCaptureOverlay)
            m_pCaptureOverlay->hide();
        return;
    }
    auto* overlay = static_cast<CCaptureOverlayWidget*>(prepareCaptureOverlay(false));
    // The overlay's choice about drawings is ignored here: the frame is taken as it stands on the
    // screen.
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this](bool) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureViewFrame);
        slotDoCaptureViewFrame();
    });
    overlay->showCentered(m_widget->geometry());
}

void CViewerAnalysisUICore::slotDoCaptureViewFrame()
{
    log(Logsink::Info, QStringLiteral("slotDoCaptureViewFrame"));
    const QImage image = m_widget->grabFramebuffer();
    // Keeps the recordset item from emitting signals while the capture is uploaded.
    const QSignalBlocker blocker(m_pRecordsetItem);
    uploadCaptureImageToServer(image, nullptr);
}

void CViewerAnalysisUICore::slotDoCaptureRegion(QRect cropRect, bool bIsCaptureOverlay)
{
    log(Logsink::Info, QStringLiteral("slotDoCaptureViewFrame"));
    const bool overlayOn = m_pToolBar && m_pToolBar->isButtonChecked(eBtnOverlay);
    // Drawings come into the picture only when the user asked for them and the Overlay button is
    // on.
    const bool withOverlays = bIsCaptureOverlay && overlayOn;
    QImage image;
    // In analysis mode the region is cut from the selected 2D view's own picture at scale 1.
    // Otherwise it may span several views and is cut from a grab of the whole host.
    if (m_bAnalysisMode) {
        if (auto* view = qobject_cast<CView2D*>(selectedView())) {
            image = view->captureImage(withOverlays ? CView2D::CaptureWithOverlays : CView2D::CaptureImageOnly, 1.0f);
            image = image.copy(cropRect);
        }
    } else {
        QList<QPair<CView*, bool>> remembered;
        for (CView* view : m_widget->views()) {
            // What is remembered is the state to restore, not just the state found: a view gets
            // its drawings back only if they were visible and the Overlay button is on.
            remembered.append({view, view->getAllOverlayVisibleState() && overlayOn});
            view->setAllOverllayVisible(withOverlays);
        }
        // The grab has to happen between setting and restoring the visibility, or the picture
        // would not follow the user's choice.
        image = m_widget->grabFramebuffer().copy(cropRect);
        for (const auto& entry : remembered)
            entry.first->setAllOverllayVisible(entry.second);
    }
    uploadCaptureImageToServer(image, nullptr);
}

void CViewerAnalysisUICore::slotDoCaptureSelectedWindow(CView* pView, QRect cropRect, bool bIsCaptureOverlay)
{
    // Hidden before the view is checked, so the overlay also goes away when its view was deleted.
    if (m_pCaptureOverlay)
        m_pCaptureOverlay->hide();
    if (!pView)
        return;
    QImage image;
    if (auto* view2D = qobject_cast<CView2D*>(pView)) {
        image = view2D->captureImage(bIsCaptureOverlay ? CView2D::CaptureWithOverlays : CView2D::CaptureImageOnly,
                                     2.0f);
        // The picture is rendered at twice the view's size, so the crop doubles with it: (10, 20)
        // sized 100 x 50 becomes (20, 40) sized 200 x 100. An empty crop keeps the whole picture.
        if (!cropRect.isEmpty())
            image = image.copy(QRect(cropRect.topLeft() * 2, cropRect.size() * 2));
    } else {
        image = m_widget->grabFramebuffer();
        if (!cropRect.isEmpty())
            image = image.copy(cropRect);
    }
    uploadCaptureImageToServer(image, pView);
}

void CViewerAnalysisUICore::slotRubberbandRegionSelected(CView2D* pView2D, QRect rect)
{
    if (!pView2D)
        return;
    const float s = pView2D->scale(QString());
    QRect region(static_cast<int>(std::lround(rect.x() * s)), static_cast<int>(std::lround(rect.y() * s)),
                 static_cast<int>(std::lround(rect.width() * s)), static_cast<int>(std::lround(rect.height() * s)));
    const QRect tile = tileRect(pView2D);
    const QSize image = pView2D->imageSize(QString());
    if (!pView2D->getSelectedImage().isEmpty() && image.isValid()) {
        // The picture is centred in its tile.
        const double width = std::lround(image.width() * s);
        const double height = std::lround(image.height() * s);
        // Half of the space left around the picture is its offset in the tile. An image of 1000 x
        // 800 at scale 0.5 takes 500 x 400, so in a tile of 700 x 500 the offset is (100, 50) and
        // the region above moves to (150, 75). A picture larger than its tile gives a negative
        // offset.
        const double dx = (tile.width() - width) * 0.5;
        const double dy = (tile.height() - height) * 0.5;
        region.moveTo(static_cast<int>(region.x() + dx), static_cast<int>(region.y() + dy));
    }
    const float b = pView2D->borderThickness();
    auto* overlay = static_cast<CCaptureOverlayWidget*>(prepareCaptureOverlay(true));
    overlay->hide();
    QPointer<CView> target(pView2D);
    // The captured region stays relative to the view, since that is what the 2D capture is cropped
    // by; slotDoCaptureSelectedWindow does the doubling.
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this, target, region](bool bIsCaptureOverlay) {
        if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureRegion);
        slotDoCaptureSelectedWindow(target, region, bIsCaptureOverlay);
    });
    // Only the overlay's place on the screen needs the tile's position and the border. With the
    // tile at (510, 220) and a border of 2, the region at (150, 75) is shown at (662, 297).
    overlay->showCentered(QRect(static_cast<int>(static_cast<float>(region.x() + tile.x()) + b),
                                static_cast<int>(static_cast<float>(region.y() + tile.y()) + b), region.width(),
                                region.height()));
}

// ---- grid ----

void CViewerAnalysisUICore::slotGrid(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotGrid(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_widget->views())
        applyGridSettings(view, bChecked);
}

// Sets the look before switching the grid on, so the lines appear with the current settings.
// Switching off touches nothing but the switch. Spacing is in millimetres and applies to 2D views
// only; a fractional thickness is cut to whole pixels, 1.5 to 1.
void CViewerAnalysisUICore::applyGridSettings(CView* view, bool bOn)
{
    if (!view)
        return;
    if (bOn) {
        const CSharingSettingData::CGraphicProps* grid = tools()->getGrid();
        view->setGridLineColor(grid->getStroke());
        view->setGridLineThickness(static_cast<int>(grid->getStrokeThickness()));
        view->setGridLineOpacity(grid->getStrokeOpacity());
        if (auto* view2D = qobject_cast<CView2D*>(view))
            view2D->setGridSizeInMillimeter(static_cast<float>(grid->getSpacing()));
    }
    view->setGridLineEnabled(bOn);
}

// ---- magnifier ----

float CViewerAnalysisUICore::magnifierRadius(int nToolSize)
{
    // Size 1 gives 300 and size 2 gives 400; 0 and any unknown setting fall back to 200.
    switch (nToolSize) {
    case 1: return 300.0f;
    case 2: return 400.0f;
    default: return 200.0f;
    }
}

void CViewerAnalysisUICore::slotMagnifier(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotMagnifier(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_widget->views()) {
        auto* view2D = qobject_cast<CView2D*>(view);
        // The type is checked besides the cast, because a class derived from CView2D may report
        // another view type and is then left out.
        if (!view2D || view->viewType() != viewdeck::ViewType2D)
            continue;
        if (bChecked)
            view2D->setMagnifierRadius(magnifierRadius(tools()->getMagnifyEnhancementToolSize()));
        view2D->setMagnifierEnabled(bChecked);
    }
}

void CViewerAnalysisUICore::slotMagnifierViewer(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotMagnifier widget(%1)").arg(bChecked ? 1 : 0));
    if (auto* view2D = qobject_cast<CView2D*>(selectedView()))
        showMagnifierViewer(view2D, bChecked);
}

void CViewerAnalysisUICore::showMagnifierViewer(CView2D* view, bool bOn)
{
    if (!view)
        return;
    // The radius is read from the settings at each opening, so a changed tool size takes effect
    // the next time the viewer is shown.
    if (bOn)
        view->setMagnifierRadius(magnifierRadius(tools()->getMagnifyEnhancementToolSize()));
    slotMagnifierViewShow(view, bOn);
}

void CViewerAnalysisUICore::slotMagnifierViewShow(CView2D* pView2D, bool bShown)
{
    if (!bShown) {
        if (m_pMagnifier)
            m_pMagnifier->hide(); // switches the attached view's viewer off
        // The view passed in need not be the one attached to the window, and the window may never
        // have been made, so this view is switched off as well.
        if (pView2D)
            pView2D->setMagnifierViewerEnabled(false);
        return;
    }
    auto* magnifier = qobject_cast<CMagnifierWidget*>(m_pMagnifier);
    if (!magnifier) {
        magnifier = new CMagnifierWidget(m_widget); // the view host owns it
        m_pMagnifier = magnifier;
        // Connected once, together with making the window. Closing the window by its own button
        // must also release the tool bar button.
        connect(magnifier, &CMagnifierWidget::closeBtnClicked, this, [this] {
            if (m_pToolBar)
                m_pToolBar->uncheckButton(eBtnMagnifier);
        });
    }
    if (!pView2D)
        return;
    // The view is attached before its viewer is enabled, because hiding the window later switches
    // off the attached view.
    magnifier->setView(pView2D);
    pView2D->setMagnifierViewerEnabled(true);
    magnifier->show();
}

void CViewerAnalysisUICore::slotMagnifierViewerMoved(CView* view, QRect rect)
{
    auto* magnifier = qobject_cast<CMagnifierWidget*>(m_pMagnifier);
    if (!qobject_cast<CView2D*>(view) || !magnifier)
        return;
    // The window is a child of the view host: the tile's place inside it.
    const QRect tile = tileRect(view).translated(-m_widget->pos());
    // With the host at (10, 20), a tile at (510, 220) in the workspace lies at (500, 200) in the
    // host. A square at (30, 40) with a border of 2 then puts the window at (532, 242).
    const float b = view->borderThickness();
    // The window takes the magnified square and its control bar below it.
    magnifier->placeOver(QRect(static_cast<int>(static_cast<float>(tile.x() + rect.x()) + b),
                               static_cast<int>(static_cast<float>(tile.y() + rect.y()) + b), rect.width(),
                               rect.height()));
}

// ---- reference lines ----

QQuickItem* CViewerAnalysisUICore::findRefLinesItem() const
{
    // Looked up by object name at each call and not kept. Callers must expect null, which comes
    // back when there is no root object or no item of that name.
    QQuickItem* root = m_widget->rootObject();
    return root ? root->findChild<QQuickItem*>(QStringLiteral("refLinesItem")) : nullptr;
}

void CViewerAnalysisUICore::slotReferenceLine(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotReferenceLine(%1)").arg(bChecked ? 1 : 0));
    // The 3D views hold still, without camera buttons, until Exit.
    for (viewdeck::CView3D* view : views3D(m_widget)) {
        log(Logsink::Info, QStringLiteral("Disable 3d view camera buttons"));
        view->setFreeze(true);
        view->setMeshCamButtonsEnabled(false);
        view->setMeshCamButtonsVisible(false);
    }
    QQuickItem* item = findRefLinesItem();
    if (!item)
        return;
    // An enabled item takes mouse input; what the input does is decided by interactionMode, which
    // the dialog's buttons set.
    item->setEnabled(bChecked);
    auto* dialog = qobject_cast<CReferenceToolDialog*>(m_pReferenceDialog);
    // All connections are made only along with the dialog; making them at each opening would run
    // every slot several times for one click.
    if (!dialog) {
        dialog = new CReferenceToolDialog(workspaceWidget()); // its parent owns it
        m_pReferenceDialog = dialog;
        connect(dialog, &CReferenceToolDialog::signalHorizontalLineClicked, this,
                &CViewerAnalysisUICore::slotRefLineHorizontalLineClicked);
        connect(dialog, &CReferenceToolDialog::signalVerticalLineClicked, this,
                &CViewerAnalysisUICore::slotRefLineVerticalLineClicked);
        connect(dialog, &CReferenceToolDialog::signalHideLineClicked, this,
                &CViewerAnalysisUICore::slotRefLineHideLineClicked);
        connect(dialog, &CReferenceToolDialog::signalItemEraserClicked, this,
                &CViewerAnalysisUICore::slotRefLineItemEraserClicked);
        connect(dialog, &CReferenceToolDialog::signalResetAllClicked, this,
                &CViewerAnalysisUICore::slotRefLineResetAllClicked);
        connect(dialog, &CReferenceToolDialog::signalExitClicked, this, &CViewerAnalysisUICore::slotRefLineExitClicked);
        if (auto* refLines = qobject_cast<GridLines::RefLineItem*>(item))
            connect(refLines, &GridLines::RefLineItem::lineCountChanged, this,
                    &CViewerAnalysisUICore::slotRefLineCountChanged);
        // Visibility is changed from several places, such as the line buttons and
        // slotRefLineToogleShowHide. Following the item's own signal keeps the dialog's Hide box
        // right for all of them. With the dialog as context, the connection ends when the dialog
        // is deleted.
        connect(item, &QQuickItem::visibleChanged, dialog,
                [dialog, item] { dialog->setHideLineChecked(!item->isVisible()); });
    }
    // Set after the connections, so that a change of visibility already reaches the dialog.
    item->setVisible(bChecked);
    // The other controls stay off while the lines are edited; slotRefLineExitClicked switches them
    // on again.
    setControlsEnabled(false);
    emit signalControlsEnable(false);
    m_pReferenceDialog->show();
}

void CViewerAnalysisUICore::slotRefLineHorizontalLineClicked(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("Reference Line Horizontal Line Clicked : %1").arg(bChecked ? 1 : 0));
    if (QQuickItem* item = findRefLinesItem()) {
        // Lines may be hidden when the user starts to add one, so the item is shown and enabled
        // first. Unchecking returns to moving lines and leaves the visibility alone.
        if (bChecked) {
            item->setEnabled(true);
            item->setVisible(true);
        }
        item->setProperty("interactionMode", bChecked ? InteractionAddHorizontal : InteractionMove);
    }
}

void CViewerAnalysisUICore::slotRefLineVerticalLineClicked(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("Reference Line Vertical Line Clicked : %1").arg(bChecked ? 1 : 0));
    if (QQuickItem* item = findRefLinesItem()) {
        if (bChecked) {
            item->setEnabled(true);
            item->setVisible(true);
        }
        // The mode is a single property shared by the horizontal, vertical and eraser buttons, so
        // the signal that arrives last decides it.
        item->setProperty("interactionMode", bChecked ? InteractionAddVertical : InteractionMove);
    }
}

void CViewerAnalysisUICore::slotRefLineItemEraserClicked(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("Reference Line Itemn Eraser Clicked : %1").arg(bChecked ? 1 : 0));
    if (QQuickItem* item = findRefLinesItem()) {
        // Lines have to be visible to be picked for removal.
        if (bChecked) {
            item->setEnabled(true);
            item->setVisible(true);
        }
        item->setProperty("interactionMode", bChecked ? InteractionRemove : InteractionMove);
    }
}

void CViewerAnalysisUICore::slotRefLineHideLineClicked(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("Reference Line Show Hide Line Clicked : %1").arg(bChecked ? 1 : 0));
    if (QQuickItem* item = findRefLinesItem()) {
        item->setVisible(!bChecked);
        // Hiding ends adding and erasing, but only while the dialog is open. After Exit the mode
        // is None, and setting Move here would let the lines be edited again.
        if (bChecked && m_pReferenceDialog && m_pReferenceDialog->isVisible())
            item->setProperty("interactionMode", InteractionMove);
    }
}

void CViewerAnalysisUICore::slotRefLineToogleShowHide()
{
    log(Logsink::Info, QStringLiteral("Reference Line Toogle Show Hide Line"));
    if (QQuickItem* item = findRefLinesItem())
        item->setVisible(!item->isVisible());
}

void CViewerAnalysisUICore::slotRefLineResetAllClicked()
{
    log(Logsink::Info, QStringLiteral("Reference Line Reset all Clicked"));
    // The method is found by name at run time, so renaming clearGridLines in the item would not
    // break the build but would leave this button without effect. The direct call has cleared the
    // lines by the time it returns.
    if (QQuickItem* item = findRefLinesItem())
        QMetaObject::invokeMethod(item, "clearGridLines", Qt::DirectConnection);
}

// Undoes slotReferenceLine: the 3D views move again with their camera buttons, and the controls
// come back.
void CViewerAnalysisUICore::slotRefLineExitClicked()
{
    log(Logsink::Info, QStringLiteral("Reference Line Exit Clicked"));
    for (viewdeck::CView3D* view : views3D(m_widget)) {
        view->setFreeze(false);
        view->setMeshCamButtonsEnabled(true);
        view->setMeshCamButtonsVisible(true);
    }
    setControlsEnabled(true);
    emit signalControlsEnable(true);
    if (QQuickItem* item = findRefLinesItem()) {
        // Visibility is not touched, so lines already placed stay on the views but no longer react
        // to the mouse.
        item->setEnabled(false);
        item->setProperty("interactionMode", InteractionNone);
        if (m_pReferenceDialog)
            m_pReferenceDialog->hide();
    }
}

void CViewerAnalysisUICore::slotRefLineCountChanged(int nCount)
{
    // Does nothing until the dialog has been made.
    if (auto* dialog = qobject_cast<CReferenceToolDialog*>(m_pReferenceDialog))
        dialog->setReferenceLineCount(nCount);
}

} // namespace kalvora
