// The view tool bar's tools of the shared UI core: exclusion, the drawing and
// measuring tools, the overlay switch, the pointer and the context menus.

#include "cvieweranalysisuicore.h"

#include "cpointertooldialog.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemrecordset.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"
#include "cuifxtabpage.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QAction>
#include <QMenu>

namespace kalvora {

namespace {

// The fallback is a default-built object with static lifetime, so callers always get a pointer
// they can dereference without a check, even while the store holds no setting data.
const CSharingSettingData::CTools* toolSettings()
{
    static const CSharingSettingData::CTools fallback;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData()->getTools() : &fallback;
}

// Returns an empty list when presets are switched off in the settings. Memo mode then gets no
// presets, and the preset menu in showQuickViewContextMenu has no entries and is not opened.
QStringList memoPresets()
{
    QStringList presets;
    if (toolSettings()->isMemoUsePreset()) {
        for (const CSharingSettingData::CPreset& preset : toolSettings()->getMemoPresetWording())
            presets.append(preset.getPreset());
    }
    return presets;
}

// Button ids written as plain numbers, so they must stay in step with the button enum. The list is
// used in both directions: these tools stay checked when the overlay button goes on, and are
// unchecked when it goes off.
const QVector<int> kDrawingTools = {3, 2, 8, 9, 10, 11, 12, 13, 14};

} // namespace

// Both ends of the range count as available. A button id added to the enum after eBtnPointer is
// reported as unavailable until this bound moves.
bool CViewerAnalysisUICore::isToolAvailable(int nButtonId)
{
    return nButtonId >= eBtnPanning && nButtonId <= eBtnPointer;
}

void CViewerAnalysisUICore::disableUnavailableTools()
{
    if (!m_pToolBar)
        return;
    // The loop ends at the same id as the range in isToolAvailable, so only ids below eBtnPanning
    // can end up disabled here. Higher ids are never visited.
    for (int id = 0; id <= eBtnPointer; ++id) {
        if (!isToolAvailable(id)) {
            m_pToolBar->setButtonEnabled(id, false);
            log(Logsink::Info, QStringLiteral("tool %1 is not available in this build").arg(id));
        }
    }
}

// Works in two stages: first the buttons are brought into agreement with each other, then the
// tool's own slot runs. The second stage does not depend on the first, so the slot is still called
// when there is no tool bar.
void CViewerAnalysisUICore::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId,
                                                 bool bChecked)
{
    Q_UNUSED(nActionGroupId)
    if (bChecked && m_pToolBar) {
        // These are the ids that survive the unchecking below. A normal tool keeps only itself,
        // while the overlay button also keeps the drawing tools, because they work together with
        // it: the list then becomes eBtnOverlay followed by 3, 2, 8 and so on up to 14.
        QVector<int> keep {nItemId};
        if (nItemId == eBtnOverlay)
            keep = QVector<int> {eBtnOverlay} + kDrawingTools;
        m_pToolBar->uncheckOtherToolBars(pToolBar, keep);
        // Buttons with these ids do not become the remembered tool. Clicking one leaves the id
        // that exitCurrentTool later reads through getCheckedButton as it was.
        static const QVector<int> unremembered = {4, 5, 7, 19, 20, 21};
        if (!unremembered.contains(nItemId))
            m_pToolBar->setCheckedButton(nItemId);
        // Drawing on hidden overlays would show nothing, so starting one of these tools also
        // switches the overlay button on. The range test relies on the enum keeping the ids from
        // eBtnAngle to eBtnMemo together.
        if ((nItemId == eBtnFreeDraw || (nItemId >= eBtnAngle && nItemId <= eBtnMemo))
            && !m_pToolBar->isButtonChecked(eBtnOverlay))
            m_pToolBar->checkButton(eBtnOverlay);
    } else if (!bChecked && nItemId == eBtnOverlay && m_pToolBar) {
        // Switching the overlay off ends the drawing tools too. Only buttons that are checked are
        // touched.
        for (int id : kDrawingTools) {
            if (m_pToolBar->isButtonChecked(id))
                m_pToolBar->uncheckButton(id);
        }
    }
    // The slots run for unchecking as well as checking, so each one has to handle false as the
    // request to switch its tool off. Ids without a case are ignored.
    switch (nItemId) {
    case eBtnPanning: slotPanning(bChecked); break;
    case eBtnZoom: slotZooming(bChecked); break;
    case eBtnLength: slotLength(bChecked); break;
    case eBtnFreeDraw: slotFreeDraw(bChecked); break;
    case eBtnResetView: resetViewTool(); break;
    case eBtnGrid: slotGrid(bChecked); break;
    case eBtnMagnifier: slotMagnifierViewer(bChecked); break;
    case eBtnReferenceLine: slotReferenceLine(bChecked); break;
    case eBtnMultiLength: slotMultiLength(bChecked); break;
    case eBtnAngle: slotAngle(bChecked); break;
    case eBtnLine: slotLine(bChecked); break;
    case eBtnRectangle: slotRectangle(bChecked); break;
    case eBtnEllipse: slotEllipse(bChecked); break;
    case eBtnEraser: slotEraser(bChecked); break;
    case eBtnMemo: slotMemo(bChecked); break;
    case eBtnImageInfo:
        if (m_pToolBar && !m_pToolBar->isButtonChecked(eBtnOverlay))
            m_pToolBar->checkButton(eBtnOverlay);
        slotImageInfo(bChecked);
        break;
    case eBtnCaptureRegion: slotCaptureRegion(bChecked); break;
    case eBtnCaptureSelected: slotCaptureSelectedWindow(bChecked); break;
    case eBtnCaptureViewFrame: slotCaptureViewFrame(bChecked); break;
    case eBtnOverlay: slotOverlay(bChecked); break;
    case eBtnResetAll: resetAll(bChecked); break;
    case eBtnPointer: slotPointer(bChecked); break;
    default: break;
    }
}

void CViewerAnalysisUICore::resetViewTool()
{
    // Taken once, so the edit reset and the fit below act on the same view. It may be null when
    // nothing is selected.
    CView* view = selectedView();
    if (m_bAnalysisMode) {
        emit signalResetView();
    } else if (view) {
        resetImageEdits(view);
    }
    // Fitting comes last and applies in both modes, so the view ends up fitted after its edits
    // have been reset or the signal has been sent.
    if (view)
        fitToPage(view);
}

void CViewerAnalysisUICore::applyMeasurementDisplay(CView2D* view) const
{
    applyMeasurementSettings(view);
}

void CViewerAnalysisUICore::slotPanning(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotPanning(%1)").arg(bChecked ? 1 : 0));
    // Goes to every hosted view whatever its type, unlike the measuring tools, which filter for 2D
    // views.
    for (CView* view : m_widget->views())
        view->setPanningEnabled(bChecked);
}

void CViewerAnalysisUICore::slotZooming(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotZooming(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_widget->views())
        view->setZoomingEnabled(bChecked);
}

namespace {

// Length and multi length: after the views, the selected image's calibration.
template <class Core>
void checkLengthCalibration(Core* core, CViewAnalysisToolBar* toolBar)
{
    auto* view = qobject_cast<viewdeck::CView2D*>(core->selectedView());
    if (!view)
        return;
    // Starts as false, so the overlay button stays as it is unless the calibration check reports
    // success through the pointer.
    bool calibrated = false;
    core->checkImageCalibration(view, &calibrated, false);
    if (calibrated && toolBar && !toolBar->isButtonChecked(CViewerAnalysisUICore::eBtnOverlay))
        toolBar->checkButton(CViewerAnalysisUICore::eBtnOverlay);
}

} // namespace

void CViewerAnalysisUICore::slotLength(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotLength(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_widget->views()) {
        auto* view2D = qobject_cast<CView2D*>(view);
        // Both the class and the reported view type must be 2D, and the view must hold a selected
        // image. Views that fail any of these are skipped and keep their current state.
        if (!view2D || view->viewType() != viewdeck::ViewType2D || view2D->getSelectedImage().isEmpty())
            continue;
        // Display settings and default style are set before the tool is enabled, so the first line
        // drawn already uses them.
        applyMeasurementDisplay(view2D);
        view2D->setDefaultLengthStyle(makeMeasurementLengthStyle());
        view2D->setLengthEnabled(bChecked);
    }
    // Runs once after the loop and only when switching on. It looks at the selected view alone,
    // however many views were changed above.
    if (bChecked)
        checkLengthCalibration(this, m_pToolBar);
}

// Follows the same steps as slotLength, but with the multi length style and switch. Both tools
// share one style factory, so a change there affects both.
void CViewerAnalysisUICore::slotMultiLength(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotMultiLength(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_widget->views()) {
        auto* view2D = qobject_cast<CView2D*>(view);
        if (!view2D || view->viewType() != viewdeck::ViewType2D || view2D->getSelectedImage().isEmpty())
            continue;
        applyMeasurementDisplay(view2D);
        view2D->setDefaultMultiLengthStyle(makeMeasurementLengthStyle());
        view2D->setMultiLengthEnabled(bChecked);
    }
    if (bChecked)
        checkLengthCalibration(this, m_pToolBar);
}

// Unlike the two length tools, this one also reaches 2D views without an image, and no calibration
// check follows.
void CViewerAnalysisUICore::slotAngle(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotAngle(%1)").arg(bChecked ? 1 : 0));
    for (CView* view : m_widget->views()) {
        auto* view2D = qobject_cast<CView2D*>(view);
        if (!view2D || view->viewType() != viewdeck::ViewType2D)
            continue;
        applyMeasurementDisplay(view2D);
        view2D->setDefaultAngleStyle(makeMeasurementAngleStyle());
        view2D->setAngleEnabled(bChecked);
    }
}

namespace {

using StyleSetter = void (viewdeck::CView2D::*)(viewdeck::SOverlayStyleInfo);
using Switch = void (viewdeck::CView2D::*)(bool);

// Shared by line, rectangle, ellipse and free draw, which differ only in the two member functions
// passed in. The style is set before the switch, and it is refreshed even when the tool is being
// turned off.
void annotationTool(const QList<viewdeck::CView*>& views, StyleSetter style, Switch enable, bool on)
{
    for (viewdeck::CView* view : views) {
        auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
        if (!view2D || view->viewType() != viewdeck::ViewType2D)
            continue;
        (view2D->*style)(makeAnnotationStyle());
        (view2D->*enable)(on);
    }
}

} // namespace

void CViewerAnalysisUICore::slotLine(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotLine(%1)").arg(bChecked ? 1 : 0));
    annotationTool(m_widget->views(), &CView2D::setDefaultLineStyle, &CView2D::setLineEnabled, bChecked);
}

void CViewerAnalysisUICore::slotRectangle(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotRectangle(%1)").arg(bChecked ? 1 : 0));
    annotationTool(m_widget->views(), &CView2D::setDefaultRectangleStyle, &CView2D::setRectangleEnabled, bChecked);
}

void CViewerAnalysisUICore::slotEllipse(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotEllipse(%1)").arg(bChecked ? 1 : 0));
    annotationTool(m_widget->views(), &CView2D::setDefaultEllipseStyle, &CView2D::setEllipseEnabled, bChecked);
}

void CViewerAnalysisUICore::slotFreeDraw(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotFreeDraw(%1)").arg(bChecked ? 1 : 0));
    annotationTool(m_widget->views(), &CView2D::setDefaultFreeDrawStyle, &CView2D::setFreeDrawEnabled, bChecked);
}

void CViewerAnalysisUICore::slotEraser(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotEraser(%1)").arg(bChecked ? 1 : 0));
    // The eraser has no style to set and does not test the view type, so each view that casts to
    // CView2D gets the switch.
    for (CView* view : m_widget->views()) {
        if (auto* view2D = qobject_cast<CView2D*>(view))
            view2D->setEraserOverlayEnabled(bChecked);
    }
}

void CViewerAnalysisUICore::slotMemo(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotMemo(%1)").arg(bChecked ? 1 : 0));
    // The selected view decides whether anything happens. The cast also gives null when no view is
    // selected, so that case returns here too.
    if (!qobject_cast<CView2D*>(selectedView()))
        return;
    for (CView* view : m_widget->views()) {
        auto* view2D = qobject_cast<CView2D*>(view);
        if (view2D && view->viewType() == viewdeck::ViewType2D)
            applyMemoSettings(view2D, bChecked);
    }
}

// Common path for slotMemo and reapplyTools. The presets are read from the settings on each call,
// so changed wording reaches a view the next time the tool is applied to it. Style and presets go
// in before memo mode is switched.
void CViewerAnalysisUICore::applyMemoSettings(CView2D* view, bool bOn)
{
    view->setDefaultMemoStyle(makeMemoStyle());
    view->setMemoPreset(memoPresets());
    view->setMemoEnabled(bOn);
}

void CViewerAnalysisUICore::slotOverlay(bool bChecked)
{
    log(Logsink::Info, QStringLiteral("slotOverlay(%1)").arg(bChecked ? 1 : 0));
    // No view is touched here. Showing or hiding the overlays is left to whatever is connected to
    // this signal.
    emit signalOverlayVisible(bChecked);
}

void CViewerAnalysisUICore::slotPointer(bool bChecked)
{
    Q_UNUSED(bChecked) // the pointer button is not checkable
    auto* helper = qobject_cast<CPointerToolDialogHelper*>(m_pPointerHelper);
    // The helper exists only after createPointerTool has run. Returning before the controls are
    // disabled matters, because without a helper there would be no pointer exit signal to end the
    // mode.
    if (!helper)
        return;
    if (m_pToolBar)
        m_pToolBar->clearCheckedButton();
    setControlsEnabled(false);
    emit signalControlsEnable(false);
    // The helper is given the current view host first, since the next call applies the pointer to
    // its views.
    helper->setWidget(m_widget);
    helper->applyPointerToViews();
}

void CViewerAnalysisUICore::createPointerTool()
{
    // Makes repeated calls harmless. A second pass would create another dialog and helper and
    // connect the signals again.
    if (m_pPointerHelper)
        return;
    auto* dialog = new CPointerToolDialog(m_widget); // the view host owns it
    auto* helper = new CPointerToolDialogHelper(m_widget, dialog);
    // Makes this object the owner, so the helper is destroyed together with the core.
    helper->setParent(this);
    m_pPointerHelper = helper;
    // The lambda drops the signal's bool argument. Passing this as the context object ends the
    // connection when the core is destroyed.
    connect(helper, &CPointerToolDialogHelper::signalPointerCaptureViewFrame, this,
            [this](bool) { slotDoCaptureViewFrame(); });
    connect(helper, &CPointerToolDialogHelper::signalPointerExit, this, &CViewerAnalysisUICore::slotPointerExit);
}

bool CViewerAnalysisUICore::isPointerDialogVisible() const
{
    auto* helper = qobject_cast<CPointerToolDialogHelper*>(m_pPointerHelper);
    return helper && helper->isDialogVisible();
}

void CViewerAnalysisUICore::selectFavoriteToolbarGroup()
{
    if (!m_pToolBar)
        return;
    int bar = 0;
    // Translates the stored setting into a tool bar id, for example 3 gives the annotation bar.
    // Values outside 1 to 5 return early and leave the current main bar in place.
    switch (toolSettings()->getFavoriteToolbarGroup()) {
    case 1: bar = CViewAnalysisToolBar::eView; break;
    case 2: bar = CViewAnalysisToolBar::eMeasurement; break;
    case 3: bar = CViewAnalysisToolBar::eAnnotation; break;
    case 4: bar = CViewAnalysisToolBar::eCapture; break;
    case 5: bar = CViewAnalysisToolBar::eEtc; break;
    default: return;
    }
    m_pToolBar->setMainToolBarId(bar);
}

// Brings a single view into line with the buttons that are checked now. Each tool is switched off
// and on again rather than just on, so it starts afresh with current settings even if the view
// already had it enabled.
void CViewerAnalysisUICore::reapplyTools(CView* view)
{
    if (!view || !m_pToolBar)
        return;
    auto checked = [this](int id) { return m_pToolBar->isButtonChecked(id); };
    if (checked(eBtnGrid)) {
        view->setGridLineEnabled(false);
        applyGridSettings(view, true);
    }
    if (checked(eBtnPanning)) {
        view->setPanningEnabled(false);
        view->setPanningEnabled(true);
    }
    if (checked(eBtnZoom)) {
        view->setZoomingEnabled(false);
        view->setZoomingEnabled(true);
    }
    // Grid, panning and zoom above apply to any view, while the tools below need a 2D one. The
    // shared magnifier is hidden because it cannot serve a 3D view here.
    if (view->viewType() == viewdeck::ViewType3D) {
        if (checked(eBtnMagnifier) && m_pMagnifier)
            m_pMagnifier->hide();
        return;
    }
    auto* view2D = qobject_cast<CView2D*>(view);
    if (!view2D)
        return;
    if (checked(eBtnLength)) {
        view2D->setLengthEnabled(false);
        applyMeasurementDisplay(view2D);
        view2D->setDefaultLengthStyle(makeMeasurementLengthStyle());
        view2D->setLengthEnabled(true);
    }
    if (checked(eBtnFreeDraw)) {
        view2D->setFreeDrawEnabled(false);
        view2D->setDefaultFreeDrawStyle(makeAnnotationStyle());
        view2D->setFreeDrawEnabled(true);
    }
    if (checked(eBtnMagnifier)) {
        // The magnifier is one shared object, so it is hidden before being shown again for this
        // view.
        if (m_pMagnifier)
            m_pMagnifier->hide();
        showMagnifierViewer(view2D, true);
    }
    if (checked(eBtnMultiLength)) {
        view2D->setMultiLengthEnabled(false);
        applyMeasurementDisplay(view2D);
        view2D->setDefaultMultiLengthStyle(makeMeasurementLengthStyle());
        view2D->setMultiLengthEnabled(true);
    }
    if (checked(eBtnAngle)) {
        view2D->setAngleEnabled(false);
        applyMeasurementDisplay(view2D);
        view2D->setDefaultAngleStyle(makeMeasurementAngleStyle());
        view2D->setAngleEnabled(true);
    }
    // Line, rectangle and ellipse need identical steps, so the table holds only what differs: the
    // button to test and the two member functions to call. Another tool using the annotation style
    // can be added as a row.
    const struct {
        int id = 0;
        StyleSetter style {};
        Switch enable {};
    } annotations[] = {{eBtnLine, &CView2D::setDefaultLineStyle, &CView2D::setLineEnabled},
                       {eBtnRectangle, &CView2D::setDefaultRectangleStyle, &CView2D::setRectangleEnabled},
                       {eBtnEllipse, &CView2D::setDefaultEllipseStyle, &CView2D::setEllipseEnabled}};
    for (const auto& a : annotations) {
        if (!checked(a.id))
            continue;
        (view2D->*a.enable)(false);
        (view2D->*a.style)(makeAnnotationStyle());
        (view2D->*a.enable)(true);
    }
    if (checked(eBtnMemo)) {
        view2D->setMemoEnabled(false);
        applyMemoSettings(view2D, true);
    }
}

// Returns true only if a tool was ended, so a caller can tell whether the request was used up.
// Panning, zoom, magnifier, eraser and the capture tools are handled. Other remembered tools match
// no branch and stay active.
bool CViewerAnalysisUICore::exitCurrentTool()
{
    if (!m_pToolBar)
        return false;
    bool ended = false;
    for (CView* view : m_widget->views()) {
        const int id = m_pToolBar->getCheckedButton();
        const bool is2D = qobject_cast<CView2D*>(view) != nullptr;
        // The id is captured by value, so the right button is unchecked before the remembered tool
        // is cleared.
        auto forget = [this, id] {
            m_pToolBar->uncheckButton(id);
            m_pToolBar->clearCheckedButton();
        };
        if (id == eBtnPanning || id == eBtnZoom) {
            forget();
            view->setPanningEnabled(false);
            ended = true;
        } else if (id == eBtnMagnifier && is2D) {
            forget();
            if (m_pMagnifier)
                m_pMagnifier->hide();
            ended = true;
        } else if (id == eBtnEraser && is2D) {
            forget();
            ended = true;
        } else if (id >= eBtnCaptureRegion && id <= eBtnCaptureViewFrame) {
            forget();
            if (m_pCaptureOverlay)
                m_pCaptureOverlay->hide();
            ended = true;
        }
    }
    return ended;
}

void CViewerAnalysisUICore::cancelOverlayCreation(CView* view)
{
    // The pointer is looked up among the hosted views before anything is called on it, so a view
    // that has already left the host is ignored.
    if (!view || !m_widget->views().contains(view))
        return;
    auto* view2D = qobject_cast<CView2D*>(view);
    if (!view2D)
        return;
    const SOverlayInfo selected = view2D->getSelectedOverlay();
    // An empty name means nothing is selected. Any selection is dropped first, then the unfinished
    // overlay is cancelled.
    if (!selected.strName.isEmpty())
        view2D->setOverlaySelected(selected.strName, false);
    view2D->cancelCreatingOverlay();
}

void CViewerAnalysisUICore::slotMemoPropertyEditDone(CView2D* pView, SOverlayStyleInfo overlayInfo)
{
    if (!pView) {
        Logsink::GetInstance().Assert("pView", nullptr, Q_FUNC_INFO, __FILE__, __LINE__, QString());
        return;
    }
    log(Logsink::Info, QStringLiteral("slotMemo edit property done"));
    pView->changeStyle(overlayInfo);
}

void CViewerAnalysisUICore::requestOverlayContextMenu(CView2D* view, SOverlayInfo overlayInfo, QVector2D pos)
{
    if (!view) {
        Logsink::GetInstance().Assert("pView", nullptr, Q_FUNC_INFO, __FILE__, __LINE__, QString());
        return;
    }
    log(Logsink::Info, QStringLiteral("Request Overlay Context Menu from QuickView"));
    // In analysis mode, simple text and polygon overlays get no context menu at all.
    if (m_bAnalysisMode && (overlayInfo.type == viewdeck::OverlaySimpleText || overlayInfo.type == viewdeck::OverlayPolygon))
        return;
    QMenu menu(workspaceWidget());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* property = nullptr;
    if (overlayInfo.type == viewdeck::OverlayMemo) {
        property = menu.addAction(msg("Property"));
        // The memo property dialog is not part of this build yet.
        property->setEnabled(false);
    }
    QAction* remove = menu.addAction(msg("Delete"));
    // The menu blocks here until it closes. The position is used as screen coordinates and its
    // fractions are cut off, so 120.7 becomes 120. Dismissing the menu gives null, which does not
    // match the delete action.
    QAction* chosen = menu.exec(QPoint(static_cast<int>(pos.x()), static_cast<int>(pos.y())));
    if (chosen == remove) {
        log(Logsink::Info, QStringLiteral("deleteSelectedOverlay"));
        // Acts on the view's own selection. The overlay info passed in only decides which menu
        // entries appear, so the overlay must already be selected in the view.
        view->deleteSelectedOverlay();
    }
}

void CViewerAnalysisUICore::showQuickViewContextMenu(CView2D* view, QString strName, QString strEvent, QPoint globalPos)
{
    if (!view || strName.isEmpty() || strEvent.isEmpty())
        return;
    QMenu menu(m_pTabPage ? static_cast<QWidget*>(m_pTabPage) : workspaceWidget());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    // Kept in a variable because the translated text is both the menu label and the value compared
    // at the end to tell adding from deleting.
    const QString addPoint = msg("Add Point");
    if (strEvent == QLatin1String("requestMemoPreset")) {
        for (const QString& preset : memoPresets())
            menu.addAction(preset);
    } else if (strEvent == QLatin1String("addSplinePoint")) {
        menu.addAction(addPoint);
    } else if (strEvent == QLatin1String("deleteSplinePoint")) {
        menu.addAction(msg("Delete Point"));
    }
    // Reached with no entries when the event name is unknown, or when memo presets are switched
    // off or empty. No empty menu is shown then.
    if (menu.actions().isEmpty())
        return;
    QAction* chosen = menu.exec(globalPos + QPoint(1, 1));
    if (!chosen)
        return;
    // For presets the label itself is the text put into the memo being edited. The two point
    // events share one call, whose flag is true for adding and false for deleting.
    if (strEvent == QLatin1String("requestMemoPreset"))
        view->setCurrentEditingMemoText(chosen->text());
    else
        view->editCurrentSkeletonPoint(strName, chosen->text() == addPoint);
}

} // namespace kalvora
