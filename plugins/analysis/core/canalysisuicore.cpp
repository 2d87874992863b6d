/*
 * Builds the page for tracing cephalometric images and measuring model photos, and reacts to what
 * happens on it. createTabPage() makes the toolbar, the two panels and the view once, and
 * wireCore() then connects the base class and the view widget to the slots that do the work. Two
 * pieces of state decide what a slot does: the modality, which selects landmarks or model
 * measurements, and the tracing flag, which changes what the keys and deletions mean. A landmark
 * is removed together with the overlays that depend on it, and the list is then set back to it so
 * it can be placed again.
 */
#include "canalysisuicore.h"

#include "aplugin.h"
#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemanalysischart.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemlandmarkguide.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemmeasurementguide.h"
#include "ccontrolitemmeasurementlist.h"
#include "ccontrolitemrecordset.h"
#include "ccontrolitemtracing.h"
#include "cshortcut.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"
#include "view/cview.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>

namespace kalvora {

namespace {

// The box is made without a parent and handed to a panel by the caller. An empty title hides the
// title bar. The callers pass kind 1 for boxes of the left panel and 2 for those of the right one.
CUIFXControlPanelitemContainer* makeBox(const QString& title, int kind, QWidget* item, const char* objectName)
{
    auto* box = new CUIFXControlPanelitemContainer(title, kind, nullptr);
    box->setObjectName(QLatin1String(objectName));
    if (title.isEmpty())
        box->setTitleVisible(false);
    box->addItem(item);
    return box;
}

} // namespace

// Serves as the filter of the record set item, so images of other modalities are not offered on
// this page.
const QStringList& CAnalysisUICore::analysisModalities()
{
    static const QStringList list {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Cephalo_PA"),
                                   QStringLiteral("Cephalo_SMV"), QStringLiteral("ModelPhoto")};
    return list;
}

// Each row pairs a tooth's root with a second point of the same tooth. deleteStep() and
// slotRemarkLandmark() look names up here, with exact case, to decide whether the tooth figures
// must be rebuilt; a name spelled differently would leave an old figure standing.
const QStringList& CAnalysisUICore::toothAxisLandmarks()
{
    static const QStringList list {
        QStringLiteral("Maxilla 1 root"),           QStringLiteral("Maxilla 1 crown"),
        QStringLiteral("Mandible 1 root"),          QStringLiteral("Mandible 1 crown"),
        QStringLiteral("Maxilla 6 root"),           QStringLiteral("Maxilla 6 distal"),
        QStringLiteral("Mandible 6 root"),          QStringLiteral("Mandible 6 distal"),
        QStringLiteral("Right Maxillary 1 Root"),   QStringLiteral("Right Maxillary 1 Crown"),
        QStringLiteral("Right Maxillary 6 Root"),   QStringLiteral("Right Maxillary 6 Buccal"),
        QStringLiteral("Right Mandibular 1 Root"),  QStringLiteral("Right Mandibular 1 Crown"),
        QStringLiteral("Right Mandibular 6 Root"),  QStringLiteral("Right Mandibular 6 Buccal"),
        QStringLiteral("Left Maxillary 1 Root"),    QStringLiteral("Left Maxillary 1 Crown"),
        QStringLiteral("Left Maxillary 6 Root"),    QStringLiteral("Left Maxillary 6 Buccal"),
        QStringLiteral("Left Mandibular 1 Root"),   QStringLiteral("Left Mandibular 1 Crown"),
        QStringLiteral("Left Mandibular 6 Root"),   QStringLiteral("Left Mandibular 6 Buccal")};
    return list;
}

bool CAnalysisUICore::isModelPhoto(const QString& modality)
{
    // Ignores case, so "modelphoto" selects the model branch as well.
    return modality.compare(QLatin1String("ModelPhoto"), Qt::CaseInsensitive) == 0;
}

CAnalysisUICore::CAnalysisUICore(QObject* parent)
    : CViewerAnalysisUICore(parent)
{
    m_toothPreview.style = makeDefaultOverlayStyle();
    m_pszLogComponent = "Analysis";
    m_bAnalysisMode = true;
}

CAnalysisUICore::~CAnalysisUICore()
{
    // This object owns the store. Deleting null does nothing, so it need not have been created.
    delete m_pDeletedLandmarks;
    m_pDeletedLandmarks = nullptr;
}

viewdeck::CView2D* CAnalysisUICore::currentView2D() const
{
    // Null both without a current view and for a view that is not 2D, so callers need a single
    // test.
    return qobject_cast<viewdeck::CView2D*>(m_pCurrentView);
}

// For a model photo the model analysis decides; otherwise the type alone does. Lengths and angles
// are not in the list, which is why slotResetAll() removes them from a cephalometric image but
// leaves the tracing.
bool CAnalysisUICore::isAnalysisOverlay(const viewdeck::SOverlayInfo& overlay) const
{
    if (isModelPhoto(currentModality()))
        return CModelAnalyzing::isModelItem(overlay);
    switch (overlay.type) {
    case viewdeck::OverlayLandmark:
    case viewdeck::OverlaySimpleLine:
    case viewdeck::OverlaySimpleArc:
    case viewdeck::OverlaySpline:
    case viewdeck::OverlaySimpleText:
    case viewdeck::OverlayPolygon:
        return true;
    default:
        return false;
    }
}

// False as well when there is no analysis data or the name is unknown for this modality.
bool CAnalysisUICore::isOutlineDefinition(const QString& name) const
{
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(currentModality(), name) : nullptr;
    return landmark && landmark->getType() == CLandmark::eSoftTissueOutline;
}

// ---- tab page ----

CUIFXTabPage* CAnalysisUICore::createTabPage()
{
    // Later calls return the same page, so the widgets and the connections are made only once.
    if (m_pTabPage)
        return m_pTabPage;
    // Has to come first: the workspace and wireCore() both use m_widget further down.
    createViewWidget();
    m_pTabPage = new CUIFXTabPage(nullptr);
    m_pTabPage->setObjectName(QStringLiteral("AnalysisTabPage"));

    m_pLeftPanel = new CUIFXControlPanel(nullptr);
    m_pLeftPanel->setObjectName(QStringLiteral("AnalysisLeftPanel"));
    m_pTabPage->setControlPanel(m_pLeftPanel);

    m_pTracingItem = new CControlitemTracing(nullptr);
    m_pTracingContainer = makeBox(msg("TRACING"), 1, m_pTracingItem, "TracingItemContainer");
    m_pLeftPanel->addItem(m_pTracingContainer);
    m_pTracingItem->setStartTracingEnabled(true);
    m_pTracingItem->setEndTracingEnabled(false);
    // Automatic tracing is not part of this build: its button stays off.
    m_pTracingItem->setTracingWithNIMBRELEnabled(false);
    connect(m_pTracingItem, &CControlitemTracing::signalTracingWithNIMBREL, this,
            &CAnalysisUICore::slotTracingWithNIMBREL);
    connect(m_pTracingItem, &CControlitemTracing::signalStartTracing, this, &CAnalysisUICore::slotStartTracing);
    // This object's own signal leads to the same slot as the button, so tracing can also be
    // started from code.
    connect(this, &CAnalysisUICore::signalStartTracing, this, &CAnalysisUICore::slotStartTracing);
    connect(m_pTracingItem, &CControlitemTracing::signalEndTracing, this, &CAnalysisUICore::slotEndTracing);

    m_pLeftPanel->addItem(createRecordsetItem());

    m_pMainAnalysisItem = new CControlitemAnalysis(nullptr);
    m_pMainAnalysisItem->setObjectName(QStringLiteral("MainAnalysisItem"));
    m_pMainAnalysisContainer = makeBox(msg("ANALYSIS"), 1, m_pMainAnalysisItem, "MainAnalysisItemContainer");
    m_pLeftPanel->addItem(m_pMainAnalysisContainer);
    connect(m_pMainAnalysisItem, &CControlitemAnalysis::signalChangedAnalysis, this,
            &CAnalysisUICore::slotChangedAnalysisMain);

    m_pLeftPanel->addItem(createImageItem());

    m_pAnalysisChartItem = new CControlitemAnalysisChart(nullptr);
    m_pAnalysisChartContainer = makeBox(QString(), 1, m_pAnalysisChartItem, "AnalysisChartItemContainer");
    m_pLeftPanel->addItem(m_pAnalysisChartContainer);
    connect(m_pAnalysisChartItem, &CControlitemAnalysisChart::signalAnalysisChart, this,
            &CAnalysisUICore::slotAnalysisChart);

    // Possible only now, because the record set item and the image item are made by the two create
    // calls above.
    m_pRecordsetItem->setModalityFilter(analysisModalities());
    m_pLeftPanel->addStretch();
    m_pImageItem->hideXRayOpacity();
    createPointerTool();

    m_pToolBar = new CViewAnalysisToolBar(this, m_pTabPage, 0x0FFFFFFF);
    selectFavoriteToolbarGroup();
    m_pToolBar->initialize(this, 0x0FFFFFFF);
    m_pTabPage->setToolBar(m_pToolBar);
    // Comes after initialize(), when the buttons exist; the single settings below then adjust
    // individual buttons on top of it.
    disableUnavailableTools();
    m_pToolBar->setButtonEnabled(eBtnCaptureSelected, false);
    m_pToolBar->setButtonVisible(eBtnReferenceLine, false);
    // The overlays start shown: what a tag stores is drawn with its image.
    m_pToolBar->checkButton(eBtnOverlay);

    m_pWorkspace = new CUIFXWorkspace(nullptr);
    m_pWorkspace->setWidget(m_widget);

    m_pRightPanel = new CUIFXControlPanel(nullptr);
    m_pRightPanel->setObjectName(QStringLiteral("AnalysisRightPanel"));
    // 240 px at the least; wider where its items need it.
    m_pRightPanel->setMinimumWidth(240);
    m_pRightPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pWorkspace->setControlPanel(m_pRightPanel);

    m_pLandmarkGuideItem = new CControlitemLandmarkGuide(nullptr);
    m_pLandmarkGuideContainer = makeBox(QString(), 2, m_pLandmarkGuideItem, "LandmarkGuideItemContainer");
    m_pRightPanel->addItem(m_pLandmarkGuideContainer);

    m_pMeasurementGuideItem = new CControlitemMeasurementGuide(nullptr);
    m_pMeasurementGuideContainer = makeBox(QString(), 2, m_pMeasurementGuideItem, "MeasurementGuideItemContainer");
    m_pRightPanel->addItem(m_pMeasurementGuideContainer);
    connect(m_pMeasurementGuideItem, &CControlitemMeasurementGuide::signalMeasurementNext, this,
            &CAnalysisUICore::slotMeasurementNext);
    connect(m_pMeasurementGuideItem, &CControlitemMeasurementGuide::signalMeasurementPrev, this,
            &CAnalysisUICore::slotMeasurementPrev);
    connect(m_pMeasurementGuideItem, &CControlitemMeasurementGuide::signalMeasurementUpdateCalibration, this,
            &CAnalysisUICore::slotMeasurementUpdateCalibration);
    connect(m_pMeasurementGuideItem, &CControlitemMeasurementGuide::signalMeasurementValueChanged, this,
            &CAnalysisUICore::slotMeasurementValueChanged);

    m_pSubAnalysisItem = new CControlitemAnalysis(nullptr);
    m_pSubAnalysisItem->setObjectName(QStringLiteral("SubAnalysisItem"));
    m_pSubAnalysisContainer = makeBox(msg("ANALYSIS"), 2, m_pSubAnalysisItem, "SubAnalysisItemContainer");
    m_pRightPanel->addItem(m_pSubAnalysisContainer);
    connect(m_pSubAnalysisItem, &CControlitemAnalysis::signalChangedAnalysis, this,
            &CAnalysisUICore::slotChangedAnalysisSub);

    m_pLandmarkListItem = new CControlitemLandmarkList(nullptr);
    m_pLandmarkListContainer = makeBox(msg("LANDMARK LIST"), 2, m_pLandmarkListItem, "LandmarkListItemContainer");
    m_pRightPanel->addItem(m_pLandmarkListContainer);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalLandmarkAll, this, &CAnalysisUICore::slotLandmarkAll);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalSimpleLandmark, this,
            &CAnalysisUICore::slotSimpleLandmark);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalCheckedSimpleLandmarkSimulation, this,
            &CAnalysisUICore::slotCheckedSimpleLandmarkSimulation);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalDeleteAllLandmark, this,
            &CAnalysisUICore::slotDeleteAllLandmark);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalSelectLandmark, this,
            &CAnalysisUICore::slotSelectLandmark);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalSelectSkeletonOutlineLandmark, this,
            &CAnalysisUICore::slotSelectSkeletonOutlineLandmark);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalSelectSoftTissueOutlineLandmark, this,
            &CAnalysisUICore::slotSelectSoftTissueOutlineLandmark);
    connect(m_pLandmarkListItem, &CControlitemLandmarkList::signalRemarkLandmark, this,
            &CAnalysisUICore::slotRemarkLandmark);

    m_pMeasurementListItem = new CControlitemMeasurementList(nullptr);
    m_pMeasurementListContainer =
        makeBox(msg("MEASUREMENT LIST"), 2, m_pMeasurementListItem, "MeasurementListItemContainer");
    m_pRightPanel->addItem(m_pMeasurementListContainer);
    connect(m_pMeasurementListItem, &CControlitemMeasurementList::signalDeleteAllMeasurement, this,
            &CAnalysisUICore::slotDeleteAllMeasurement);
    connect(m_pMeasurementListItem, &CControlitemMeasurementList::signalSelectMeasurement, this,
            &CAnalysisUICore::slotSelectMeasurement);
    connect(m_pMeasurementListItem, &CControlitemMeasurementList::signalMeasurementInfo, this,
            &CAnalysisUICore::slotUpdateMeasurementGuideInfo);
    connect(m_pMeasurementListItem, &CControlitemMeasurementList::signalMeasurementAgain, this,
            &CAnalysisUICore::slotMeasurementAgain);

    // The right panel is complete but starts hidden. Its width equals the minimum width set above,
    // so change both together.
    m_pWorkspace->setControlPanelVisible(false);
    m_pWorkspace->setControlPanelWidth(240);
    m_pTabPage->setWorkspace(m_pWorkspace);

    // A single cell of 1.0 by 1.0 fills the whole area, so the page shows one view.
    CLayoutInfo layout;
    layout.setName(QStringLiteral("Default"));
    SLayoutItem item;
    item.setWidth(1.0f);
    item.setHeight(1.0f);
    layout.appendItem(item);
    setLayoutInfo(layout);
    updateLayout(false);

    // Needs the tab page, the image item and the view widget. Connecting from a null object would
    // only print a warning at run time and leave the slot dead.
    wireCore();

    m_pShortcut = new CShortcut(m_pTabPage);
    connect(m_pShortcut, &CShortcut::signalShotcutActivated, this, &CAnalysisUICore::slotHandleShortCut);
    return m_pTabPage;
}

// To be run once per page: these connections are not unique ones, so a second run would call each
// slot twice per signal.
void CAnalysisUICore::wireCore()
{
    connect(this, &CViewerAnalysisUICore::signalAddImageToView, this, &CAnalysisUICore::slotAddImageToView);
    connect(this, &CViewerAnalysisUICore::signalSaveTagFile, this, &CAnalysisUICore::slotSaveTagFile);
    connect(this, &CViewerAnalysisUICore::signalOverlayVisible, this, &CAnalysisUICore::slotOverlayVisible);
    connect(this, &CViewerAnalysisUICore::signalControlsEnable, this, &CAnalysisUICore::slotControlsEnable);
    connect(this, &CViewerAnalysisUICore::signalResetView, this, &CAnalysisUICore::slotResetView);
    connect(this, &CViewerAnalysisUICore::signalUpdateRecordsetImageComplete, this,
            &CAnalysisUICore::slotUpdateRecordsetImageComplete);
    connect(this, &CViewerAnalysisUICore::signalResetAll, this, &CAnalysisUICore::slotResetAll);
    // Queued, so the images are fitted from the event loop after the resize has been handled, not
    // in the middle of it.
    connect(m_pTabPage, &CUIFXTabPage::signalResizeTabPage, this, &CAnalysisUICore::slotResizeTabpage,
            Qt::QueuedConnection);
    connect(m_pImageItem, &CControlitemImage::signalChangedPhotoOpacity, this,
            &CAnalysisUICore::slotChangedPhotoOpacity);
    connect(m_pImageItem, &CControlitemImage::signalClickedAnlaysis, this, &CAnalysisUICore::slotClickedAnalysis);
    connect(m_pImageItem, &CControlitemImage::signalClickedPhoto, this, &CAnalysisUICore::slotClickedPhoto);
    connect(m_pImageItem, &CControlitemImage::signalClickedXray, this, &CAnalysisUICore::slotClickedXray);

    viewdeck::CWidget* w = m_widget;
    connect(w, &viewdeck::CWidget::signalOverlayCreated, this, &CAnalysisUICore::slotCreateOverlay);
    connect(w, &viewdeck::CWidget::signalSplineKeypointAdded, this, &CAnalysisUICore::slotSplineKeypointAdded);
    connect(w, &viewdeck::CWidget::signalSplineKeypointSelected, this, &CAnalysisUICore::slotSplineKeypointSelected);
    connect(w, &viewdeck::CWidget::signalSplineKeypointDragged, this, &CAnalysisUICore::slotSplineKeypointDragged);
    connect(w, &viewdeck::CWidget::signalSplineKeypointMoved, this, &CAnalysisUICore::slotSplineKeypointMoved);
    connect(w, &viewdeck::CWidget::signalMouseEventOnView, this, &CAnalysisUICore::slotMouseEventOnView);
    connect(w, &viewdeck::CWidget::signalOverlayCreatingCanceled, this, &CAnalysisUICore::slotOverlayCreatingCanceled);
    connect(w, &viewdeck::CWidget::signalSelectedOverlayChanged, this, &CAnalysisUICore::slotSelectedOverlayChanged);
    connect(w, &viewdeck::CWidget::signalLandmarkDragged, this, &CAnalysisUICore::slotLandmarkDragged);
    connect(w, &viewdeck::CWidget::signalLandmarkDraggingFinished, this, &CAnalysisUICore::slotLandmarkTranslated);
    connect(w, &viewdeck::CWidget::signalRequestOverlayContextMenu, this,
            &CAnalysisUICore::slotRequestOverlayContextMenu);
    connect(w, &viewdeck::CWidget::signalHoveredOverlayChanged, this, &CAnalysisUICore::slotHoveredOverlayChanged);
    connect(w, &viewdeck::CWidget::signalSelectedImageMoved, this, &CAnalysisUICore::selectedImageMoved);
    connect(w, &viewdeck::CWidget::signalSelectedImageZoomed, this, &CAnalysisUICore::selectedImageZoomed);
    // A change made in the view is first shown in the image item and then passed to the slot with
    // the same value, so the control and the image agree. Contrast below works the same way.
    connect(w, &viewdeck::CWidget::signalImageBrightnessChanged, this, [this](viewdeck::CView2D*, float value) {
        if (m_pImageItem)
            m_pImageItem->setBrightness(value);
        slotChangedBrightness(value);
    });
    connect(w, &viewdeck::CWidget::signalImageContrastChanged, this, [this](viewdeck::CView2D*, float value) {
        if (m_pImageItem)
            m_pImageItem->setContrast(value);
        slotChangedContrast(value);
    });
    connect(w, &viewdeck::CWidget::signalLandmarksUnderCursor, this, &CAnalysisUICore::slotLandmarksUnderCursor);
    connect(w, &viewdeck::CWidget::signalCreatingLandmarkMoving, this, &CAnalysisUICore::slotCreatingLandmarkMoving);
}

// ---- shortcuts ----

void CAnalysisUICore::slotHandleShortCut(const QKeySequence& sequence)
{
    log(Logsink::Info, QStringLiteral("slotHandleShortCut: %1").arg(sequence.toString(QKeySequence::NativeText)));
    if (sequence == QKeySequence(Qt::Key_Escape)) {
        // Escape does nothing while tracing or while the pointer window is showing. isWidgetType()
        // has to be tested before the static_cast, since only a widget has a visible state.
        if (m_bTracingMode || (m_pPointerHelper && m_pPointerHelper->isWidgetType()
                               && static_cast<QWidget*>(m_pPointerHelper)->isVisible()))
            return;
        if (m_pToolBar)
            m_pToolBar->uncheckAllToolBars();
        cancelOverlayCreation(selectedView());
        // Override cursors form a stack and one restore takes off only the top one, so this goes
        // on until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    } else if (sequence == QKeySequence(Qt::Key_Space)) {
        auto* view = qobject_cast<viewdeck::CView2D*>(selectedView());
        if (!view)
            return;
        // While tracing, Space flips a flag of its own; otherwise it inverts the overlay button.
        // With the button checked the info is hidden and the button unchecked, and without a
        // toolbar the info is shown.
        bool visible = false;
        if (m_bTracingMode) {
            m_bTracingInfoVisible = !m_bTracingInfoVisible;
            visible = m_bTracingInfoVisible;
        } else {
            visible = !(m_pToolBar && m_pToolBar->isButtonChecked(eBtnOverlay));
        }
        view->setInfoVisible(viewdeck::CView::InfoTopLeft, visible);
        if (m_bTracingMode)
            view->setInfoVisible(viewdeck::CView::InfoTopCenter, visible);
        if (m_pToolBar)
            m_pToolBar->setButtonChecked(eBtnOverlay, visible);
    } else if (sequence == QKeySequence(Qt::Key_Z)) {
        if (!m_bTracingMode)
            return;
        // The flag keeps the state between key presses, so each press turns the magnifier to the
        // opposite of the last one.
        m_bTracingMagnifier = !m_bTracingMagnifier;
        slotMagnifier(m_bTracingMagnifier);
    } else if (sequence == QKeySequence(Qt::CTRL + Qt::Key_Z)) {
        if (!m_bTracingMode)
            return;
        auto* view = currentView2D();
        if (!view)
            return;
        // As a right click: the placement under way is given up first, which
        // takes the list back to the landmark placed last and selects it;
        // that landmark is then undone.
        bool cancelled = false;
        // A selected landmark that is already marked can be undone directly. Anything else means a
        // placement may be under way, and that has to be cancelled first.
        if (!m_pLandmarkListItem || !m_pLandmarkListItem->isLandmarkMarked(view->getSelectedOverlay().strName)) {
            // A temporary connection records whether the cancel call really ended a placement. The
            // lambda writes to a local variable by reference, so it must be disconnected before
            // this function returns.
            const QMetaObject::Connection watch =
                connect(m_widget, &viewdeck::CWidget::signalOverlayCreatingCanceled, this, [&cancelled] { cancelled = true; });
            view->cancelCreatingOverlay();
            disconnect(watch);
        }
        // Read again, because cancelling can have changed the selection.
        const viewdeck::SOverlayInfo selected = view->getSelectedOverlay();
        if (m_pLandmarkListItem && m_pLandmarkListItem->isLandmarkMarked(selected.strName)) {
            // A made-up mouse event sends the undo through the same slot as real mouse input, so
            // there is one undo path to maintain.
            viewdeck::SMouseEventData mouse;
            mouse.eventType = 2;
            mouse.button = 2;
            slotMouseEventOnView(view, mouse);
            slotSelectedOverlayChanged(view, selected);
        } else if (!cancelled) {
            // No placement was cancelled, so the widget sent no signal and the slot is called by
            // hand. After a real cancel wireCore()'s connection has already run it, and calling it
            // here too would step back twice.
            slotSelectedOverlayChanged(view, selected);
            slotOverlayCreatingCanceled(view);
        }
    } else if (sequence == QKeySequence(Qt::CTRL + Qt::Key_Y)) {
        redoTracingStep();
    } else if (sequence == QKeySequence(Qt::Key_Delete)) {
        if (auto* view = currentView2D())
            deleteStep(view);
    }
}

void CAnalysisUICore::deleteStep(viewdeck::CView2D* view)
{
    if (!m_bTracingMode) {
        view->deleteSelectedOverlay();
        return;
    }
    // The name is read before the deletion, because afterwards the selection no longer tells which
    // overlay it was. Outside tracing no list has to follow, so the plain delete above is enough.
    const QString name = view->getSelectedOverlay().strName;
    view->deleteSelectedOverlay();
    // An overlay without a name has no entry in the lists, so there is nothing more to take back.
    if (name.isEmpty())
        return;
    if (!isModelPhoto(currentModality())) {
        // The landmark's dependants go with it, as undo does.
        removeDependants(view, name);
        if (m_pLandmarkListItem) {
            // The entry loses its traced state before it is selected, so the list ends on a
            // landmark that counts as not yet placed.
            m_pLandmarkListItem->removeTracedLandmark(name);
            m_pLandmarkListItem->unmarkCurrentLandmark();
            m_pLandmarkListItem->selectLandmark(name);
        }
        // Done after the removal, so the figures are rebuilt without the deleted point.
        if (toothAxisLandmarks().contains(name))
            rebuildToothFigures();
    } else if (m_pMeasurementListItem) {
        // On a model photo the name belongs to a measurement; the list goes through the same three
        // steps as for a landmark, but nothing depends on it.
        m_pMeasurementListItem->removeMeasuredMeasurement(name);
        m_pMeasurementListItem->unmarkCurrentMeasurement();
        m_pMeasurementListItem->selectMeasurement(name);
    }
}

void CAnalysisUICore::removeDependants(viewdeck::CView2D* view, const QString& landmarkName)
{
    // Returns before the analysis is touched, so without a view the analysis and the drawing do
    // not drift apart.
    if (!view)
        return;
    // The analysis forgets the landmark and hands back the overlays that go with it. The
    // landmark's own overlay may be among them and is skipped below; deleteStep() has already
    // deleted it by then.
    const OverlayInfoList removed = m_cephAnalyzing.removeLandmark(landmarkName);
    for (const OverlayInfoPtr& overlay : removed) {
        if (overlay && overlay->strName != landmarkName)
            view->deleteOverlaysInType(overlay->type, overlay->strName, currentFileName());
    }
}

// ---- enabling and switches ----

void CAnalysisUICore::setControlsEnabled(bool bEnabled)
{
    // The casts give the list one common element type. Null entries are skipped, so this can run
    // before the page has been built.
    for (QWidget* w : {static_cast<QWidget*>(m_pTracingItem), static_cast<QWidget*>(m_pMainAnalysisItem),
                       static_cast<QWidget*>(m_pImageItem)}) {
        if (w)
            w->setEnabled(bEnabled);
    }
    if (m_pAnalysisChartItem)
        m_pAnalysisChartItem->setEnabled(bEnabled);
    if (!m_pToolBar)
        return;
    for (int group : {1, 2, 4, 8, 16, 32})
        m_pToolBar->setToolBarEnabled(group, bEnabled);
    // Enabling is limited to tools that are available, so a general switch-on does not bring back
    // a button that was turned off for good.
    for (int button : {int(eBtnPointer), int(eBtnOverlay), int(eBtnResetAll)})
        m_pToolBar->setButtonEnabled(button, bEnabled && isToolAvailable(button));
    // Set last and off in both cases, so enabling the groups above cannot switch it on.
    m_pToolBar->setButtonEnabled(eBtnCaptureSelected, false);
}

void CAnalysisUICore::sendPluginJob(const QString& command, const QString& parameter)
{
    // Works only when the parent object is the plugin; with any other parent the request is
    // dropped silently.
    auto* plugin = qobject_cast<APlugin*>(parent());
    if (!plugin)
        return;
    SJobItem item(QStringLiteral("PluginManager"), command, parameter);
    // The first clear removes jobs left in the list, so execute runs just this one, and the last
    // clear leaves the list empty. The item lives on the stack and is valid only during these
    // calls.
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
    plugin->requestJobAction(QStringLiteral("add"), &item);
    plugin->requestJobAction(QStringLiteral("execute"), nullptr);
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
}

// Narrower than setControlsEnabled(): the image item and the toolbar keep their state, but the
// program's main tab bar is switched along with the panel items.
void CAnalysisUICore::slotControlsEnable(VBOOL bEnable)
{
    for (QWidget* w : {static_cast<QWidget*>(m_pTracingItem), static_cast<QWidget*>(m_pMainAnalysisItem),
                       static_cast<QWidget*>(m_pAnalysisChartItem)}) {
        if (w)
            w->setEnabled(bEnable);
    }
    sendPluginJob(QStringLiteral("enable_main_tab_bar"), bEnable ? QStringLiteral("1") : QStringLiteral("0"));
}

// Swaps the contents of the right panel. Landmark guide, landmark list and sub analysis show for
// cephalometric images, measurement guide and measurement list for model photos, so one of the two
// sets is visible at a time.
void CAnalysisUICore::setModelPhotoMode(bool bOn)
{
    // Model photos never offer automatic tracing.
    if (bOn && m_pTracingItem)
        m_pTracingItem->setTracingWithNIMBRELEnabled(false);
    else if (!bOn)
        updateAutoTracingButton();
    if (m_pImageItem) {
        m_pImageItem->setXrayEnabled(!bOn);
        m_pImageItem->setXrayAdjustEnabled(!bOn);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pLandmarkGuideContainer), static_cast<QWidget*>(m_pLandmarkListContainer),
                       static_cast<QWidget*>(m_pSubAnalysisContainer)}) {
        if (w)
            w->setVisible(!bOn);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pMeasurementGuideContainer),
                       static_cast<QWidget*>(m_pMeasurementListContainer)}) {
        if (w)
            w->setVisible(bOn);
    }
}

void CAnalysisUICore::slotClickedAnalysis(bool bOn)
{
    log(Logsink::Info, QStringLiteral("visible analysis : %1").arg(bOn ? 1 : 0));
    if (!currentView2D())
        return;
    // The last argument limits the switch to analysis overlays, so on a cephalometric image
    // lengths and angles stay as they are.
    setOverlayVisibility(m_pCurrentView, bOn, true);
}

void CAnalysisUICore::slotClickedPhoto(bool bOn)
{
    log(Logsink::Info, QStringLiteral("visible photo : %1").arg(bOn ? 1 : 0));
    auto* view = currentView2D();
    if (!view)
        return;
    // Hiding sets the opacity to 0 and keeps the image loaded. Showing takes the value from the
    // image item, so the user's setting comes back; without that item the photo stays hidden.
    view->setOpacity(bOn && m_pImageItem ? m_pImageItem->getOpacity() : 0.0f, m_fusedPhoto.strFileName);
}

void CAnalysisUICore::slotClickedXray(bool bOn)
{
    log(Logsink::Info, QStringLiteral("visible xray : %1").arg(bOn ? 1 : 0));
    auto* view = currentView2D();
    if (!view)
        return;
    // The X-ray has no opacity control on this page, so it is either full or gone.
    view->setOpacity(bOn ? 1.0f : 0.0f, m_strBackgroundFileName);
}

void CAnalysisUICore::slotChangedPhotoOpacity(float fValue)
{
    // Applied whether or not the photo is switched on, so changing the value also brings a hidden
    // photo back into view.
    if (auto* view = currentView2D())
        view->setOpacity(fValue, m_fusedPhoto.strFileName);
}

void CAnalysisUICore::setOverlayVisibility(viewdeck::CView* view, bool bVisible, bool bAnalysisOnly)
{
    log(Logsink::Info, QStringLiteral("set overlay visibility:visible(%1):visibleAnalysis(%2)")
                           .arg(bVisible ? 1 : 0)
                           .arg(bAnalysisOnly ? 1 : 0));
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D)
        return;
    // The analysis-only path goes overlay by overlay and returns early, so the corner info at the
    // end is left alone.
    if (bAnalysisOnly) {
        for (const viewdeck::SOverlayInfo& overlay : view2D->getOverlays(currentFileName())) {
            if (isAnalysisOverlay(overlay))
                view2D->setOverlayVisible(overlay.strName, bVisible);
        }
        return;
    }
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 14})
        view2D->setOverlaysVisible(static_cast<viewdeck::EOverlayType>(type), bVisible, currentFileName());
    // The switch by type above also catches the model analysis items. They are turned on again
    // here whatever bVisible says, so hiding the overlays of a model photo leaves its analysis
    // visible.
    if (isModelPhoto(currentModality())) {
        for (const viewdeck::SOverlayInfo& overlay : view2D->getOverlays(currentFileName())) {
            if (CModelAnalyzing::isModelItem(overlay))
                view2D->setOverlayVisible(overlay.strName, true);
        }
    }
    view2D->setInfoVisible(viewdeck::CView::InfoTopRight, bVisible);
}

// Works in opposite directions: with bOn true the analysis overlays react and the others are
// locked, with false it is the other way round. This keeps a click during tracing from catching an
// ordinary measurement.
void CAnalysisUICore::setTracingOverlaysEnabled(bool bOn)
{
    auto* view = currentView2D();
    if (!view)
        return;
    const QVector<viewdeck::SOverlayInfo> overlays = view->getOverlays(currentFileName());
    for (const viewdeck::SOverlayInfo& overlay : overlays) {
        // Text keeps its state in both directions.
        if (overlay.type == viewdeck::OverlaySimpleText)
            continue;
        if (isAnalysisOverlay(overlay)) {
            // Polygons are left out when tracing is switched on, but they are disabled with the
            // rest when it is switched off.
            if (bOn && overlay.type == viewdeck::OverlayPolygon)
                continue;
            view->setOverlayInTypeEnabled(overlay.type, overlay.strName, bOn, currentFileName(), true);
        } else {
            view->setOverlayInTypeEnabled(overlay.type, overlay.strName, !bOn, currentFileName(), true);
        }
    }
    // One repaint after the loop covers the changes to all overlays, and an image without overlays
    // needs none.
    if (!overlays.isEmpty())
        view->repaintOverlay();
}

void CAnalysisUICore::slotOverlayVisible(VBOOL bVisible)
{
    setOverlayVisibility(m_pCurrentView, bVisible, false);
}

void CAnalysisUICore::slotUpdateRecordsetImageComplete(VBOOL bExists)
{
    // Without an image the page shows its empty state and locks the controls, so no tool can act
    // on a missing view.
    if (bExists) {
        setInitialImage();
    } else {
        showNoAnalysisImage();
        setControlsEnabled(false);
    }
}

void CAnalysisUICore::slotResetView()
{
    auto* view = currentView2D();
    // Only the pair of photo and X-ray is fitted here; without a background image the call changes
    // nothing.
    if (view && m_bBackgroundImage) {
        view->fillModeChanged(true);
        view->transformImageToFit(m_fusedPhoto.strFileName);
        view->transformImageToFit(m_strBackgroundFileName);
    }
    // A 3D view has no camera reset in the view library yet.
}

void CAnalysisUICore::slotResetAll()
{
    auto* view = currentView2D();
    if (!view)
        return;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(currentFileName())) {
        // Removes what the user measured and keeps the tracing. Type, name and file are all given,
        // so an overlay of the same name on another image is not touched.
        if (!isAnalysisOverlay(overlay))
            view->deleteOverlaysInType(overlay.type, overlay.strName, currentFileName());
    }
}

void CAnalysisUICore::slotResizeTabpage()
{
    auto* view = currentView2D();
    if (!view)
        return;
    // The calibration is read before the fitting and written back at the end, so a resize cannot
    // alter measured lengths.
    const float spacing = view->calValue(QString());
    view->setSelectedImage(m_strBackgroundFileName);
    fitToPage(view);
    if (m_bBackgroundImage) {
        view->setSelectedImage(m_fusedPhoto.strFileName);
        fitToPage(view);
        // The current image is selected last, so it is the selected one when the slot ends, not
        // the photo or the X-ray.
        view->setSelectedImage(currentFileName());
        fitToPage(view);
    }
    view->setCalValue(spacing, QString());
}

void CAnalysisUICore::selectedImageMoved(viewdeck::CView2D* view, QVector2D delta)
{
    if (!view || !m_bBackgroundImage)
        return;
    // Both images shift by the same amount, which keeps the photo and the X-ray in register.
    for (const QString& key : {m_fusedPhoto.strFileName, m_strBackgroundFileName})
        view->setPos(view->pos(key) + delta, key);
}

void CAnalysisUICore::selectedImageZoomed(viewdeck::CView2D* view, float delta)
{
    if (!view || !m_bBackgroundImage)
        return;
    // Both scales are read before either is changed; the ratio below would be wrong with a scale
    // already updated.
    const float photo = view->scale(m_fusedPhoto.strFileName);
    const float xray = view->scale(m_strBackgroundFileName);
    // The photo grows in proportion, so the ratio between the two images stays the same. With
    // photo 0.5, X-ray 2.0 and delta 0.2 the photo gets 0.5 + 0.2 * 0.5 / 2.0 = 0.55 and the X-ray
    // 2.2, still 1 to 4. A zero X-ray scale would divide by zero, so the photo then keeps its
    // scale.
    if (xray != 0.0f)
        view->setScale(photo + delta * photo / xray, m_fusedPhoto.strFileName);
    view->setScale(xray + delta, m_strBackgroundFileName);
}

void CAnalysisUICore::deleteMeasurementOverlays(viewdeck::CView* view)
{
    log(Logsink::Info, QStringLiteral("delete measurement overlay - analysis"));
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D)
        return;
    // Multi-point lengths and angles go as whole types. Single lengths are tested one by one
    // below, because on a model photo some of them belong to the analysis and must stay.
    view2D->deleteOverlays(viewdeck::OverlayMultiLength, QString());
    view2D->deleteOverlays(viewdeck::OverlayAngle, QString());
    const bool model = isModelPhoto(currentModality());
    for (const viewdeck::SOverlayInfo& overlay : view2D->getOverlays(QString())) {
        if (overlay.type != viewdeck::OverlaySingleLength)
            continue;
        if (model && CModelAnalyzing::isModelItem(overlay))
            continue;
        view2D->deleteOverlaysInType(viewdeck::OverlaySingleLength, overlay.strName, QString());
    }
}

void CAnalysisUICore::slotRequestOverlayContextMenu(viewdeck::CView2D* pView, viewdeck::SOverlayInfo overlayInfo,
                                                    QVector2D pos)
{
    // No menu opens while tracing, where a right click takes back a step instead, as the Ctrl+Z
    // branch does.
    if (m_bTracingMode)
        return;
    requestOverlayContextMenu(pView, overlayInfo, pos);
}

void CAnalysisUICore::slotCheckedSimpleLandmarkSimulation()
{
    log(Logsink::Info, QStringLiteral("toggled simple landmark type"));
    if (!m_pLandmarkListItem)
        return;
    // Locked while its contents change, so no entry can be picked from a half-filled list. The
    // traced landmarks are refreshed before the list is set up again; without a sub analysis item
    // it gets an empty analysis name.
    m_pLandmarkListItem->setEnabled(false);
    refreshTracedLandmarks();
    m_pLandmarkListItem->setSimpleLandmarkList(currentModality(),
                                               m_pSubAnalysisItem ? m_pSubAnalysisItem->getSelectedAnalysis() : QString());
    m_pLandmarkListItem->setEnabled(true);
}

// Takes a placed landmark back and makes it the next one to place. The list, the dependent
// overlays and the landmark's own overlay are handled in turn, and the selection comes last.
void CAnalysisUICore::slotRemarkLandmark(const QString& strName)
{
    auto* view = currentView2D();
    if (!view)
        return;
    // Fetched before anything is deleted, because its type and its texts decide what else has to
    // go.
    const viewdeck::SOverlayInfo overlay = view->getOverlay(strName, currentFileName());
    if (isOutlineDefinition(strName)) {
        // The texts of a soft tissue outline name the landmarks that came with it, so each of them
        // is taken back too.
        for (const QString& text : overlay.texts) {
            if (m_pLandmarkListItem)
                m_pLandmarkListItem->removeTracedLandmark(text);
            // A text can have two parts, such as "A|B". The list is asked for the whole "A|B",
            // while the analysis gets only "A". A text with no bar, or with more than one, is
            // passed on unchanged.
            const QStringList parts = text.split(QLatin1Char('|'));
            removeDependants(view, parts.size() == 2 ? parts.first() : text);
        }
    } else if (overlay.type != viewdeck::OverlaySpline) {
        removeDependants(view, strName);
    }
    if (m_pLandmarkListItem)
        m_pLandmarkListItem->removeTracedLandmark(strName);
    view->deleteOverlay(strName);
    // Follows the deletion, so the rebuilt figures no longer use the removed point.
    if (toothAxisLandmarks().contains(strName))
        rebuildToothFigures();
    if (m_pLandmarkListItem)
        m_pLandmarkListItem->selectLandmark(strName);
}

void CAnalysisUICore::saveModifiedTagFiles()
{
    // The checked tool is released first, so no drawing tool is still active when the files are
    // written.
    if (m_pToolBar)
        m_pToolBar->clearCheckedButton();
    // Tracing is ended before the base class saves, so the saving does not start in the middle of
    // a placement.
    if (m_bTracingMode)
        finishTracing(false);
    CViewerAnalysisUICore::saveModifiedTagFiles();
}

} // namespace kalvora
