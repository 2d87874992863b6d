/*
 * Builds the simulation page, stacks the lateral cephalogram and photo of the selected recordset
 * as four layers in one view, and connects user input to the simulation slots. The page must be
 * built before a simulation is loaded or left, since those steps use its view unchecked. A reload
 * empties the old state, then decodes images and overlays and checks landmarks; only when that
 * succeeds is the panel enabled and the stored history replayed. The current recordset, its key
 * and the current entry are shared state and are replaced together. Leaving the tab first stores
 * or offers to save the moves, then empties the view.
 */
#include "cvtostouicore.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "aplugin.h"
#include "canalysisresultwidget.h"
#include "ccontrolitemhistoryvto.h"
#include "ccontrolitemsimulationfunction.h"
#include "ccontrolitemvtocontrol.h"
#include "ccontrolitemvtodata.h"
#include "ccontrolitemvtomovement.h"
#include "ccontrolitemvtoresult.h"
#include "ccontrolitemvtosettings.h"
#include "cmeasurementtablemodel.h"
#include "cwarpinghistorytablemodel.h"
#include "ccontrolitemanalysischart.h"
#include "ccontrolitemimage.h"
#include "cshortcut.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitem.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "spatientdisplayinfo.h"
#include "tag/ctaginfo.h"
#include "tagoverlays.h"
#include "translation.h"
#include "view/cview2d.h"
#include "vtostoimagefunctions.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace kalvora {

namespace {

const QString kModality = QStringLiteral("Cephalo_Lateral");
// The layer names double as lookup keys: addLayer registers an image under one of them, and the
// later position, scale and opacity calls find it by the same string. A name must therefore be
// unique within the view.
const QString kBackground = QStringLiteral("LAYER_CEPHALO_BACKGROUND");
const QString kWarpTarget = QStringLiteral("LAYER_WAPPING_TARGET");
const QString kOriginalPhoto = QStringLiteral("LAYER_ORIGINAL_PHOTO");
const QString kForeground = QStringLiteral("LAYER_CEPHALO_FOREGROUND");

// Gives the modality string by which the images of a recordset are looked up. An unknown kind
// gives a null string, which callers pass on to the lookup unchecked.
QString imageKindName(int kind)
{
    switch (kind) {
    case CVTOSTOUICore::eKindPhotoLateral: return QStringLiteral("Photo_Lateral");
    case CVTOSTOUICore::eKindPhotoPA: return QStringLiteral("Photo_PA");
    case CVTOSTOUICore::eKindCephaloLateral: return QStringLiteral("Cephalo_Lateral");
    default: return QString();
    }
}

} // namespace

CVTOSTOUICore::CVTOSTOUICore(QObject* plugin)
    : CSimulationUICore(plugin)
{
    m_pszLogComponent = "VTOSTO";
    m_pHistoryModel = new CWarpingHistoryTableModel(this);
    // Rows added while no named entry is current count as unsaved moves. With a named entry the
    // flag is not needed, because leaveSimulation then stores the data set without asking.
    connect(m_pHistoryModel, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_currentEntry.getName().isEmpty())
            m_bUnsavedMoves = true;
    });
    m_pMeasurementModel = new CMeasurementTableModel(this);
}

CVTOSTOUICore::~CVTOSTOUICore() = default;

// Built once on the first call and returned by reference. The order is the one in which
// prepareVtoSto adds the layers, from the background to the foreground.
const QStringList& CVTOSTOUICore::layerOrder()
{
    static const QStringList order = {kBackground, kWarpTarget, kOriginalPhoto, kForeground};
    return order;
}

// ---- the tab page ----

CUIFXTabPage* CVTOSTOUICore::createTabPage()
{
    // The view has to exist before createWorkspace embeds it and connectViewWidget connects it. In
    // the same way the tab page comes before the panel, toolbar and workspace that are attached to
    // it.
    createViewWidget();
    m_pTabPage = new CUIFXTabPage(nullptr);
    m_pTabPage->setControlPanel(createControlPanel());

    m_pToolBar = new CSimulationToolBar(this, m_pTabPage, 0x0FFFFFFF);
    m_pToolBar->setFullSet(true);
    m_pToolBar->initialize(this, 0x0FFFFFFF);
    m_pToolBar->hideToolBar();
    m_pTabPage->setToolBar(m_pToolBar);

    createWorkspace();

    log(Logsink::Info, QStringLiteral("LandmarkMovement"));
    // Both containers sit in the side panel made by createWorkspace. The page opens with the
    // movement items visible and the results hidden.
    m_pResultContainer->hide();
    m_pMovementContainer->show();
    setDefaultLayout();
    // The one simulation view is the selected one.
    if (viewdeck::CView* view = m_pViewWidget->views().value(0))
        if (Layout::Tile* tile = view->layoutTile())
            tile->setSelected(true);

    connectViewWidget();
    // Queued, so the slot runs later from the event loop and not inside the code that emits the
    // resize signal.
    connect(m_pTabPage, &CUIFXTabPage::signalResizeTabPage, this, &CVTOSTOUICore::slotResizeTabpage, Qt::QueuedConnection);
    // prepareVtoSto emits this signal from a timer when landmarks are missing.
    connect(this, &CVTOSTOUICore::signalRetryTracing, this, &CVTOSTOUICore::slotRetryTracing);
    connect(this, &CSimulationUICore::signalVTODataListLoadingCompleted, this,
            &CVTOSTOUICore::slotVTODataListLoadingCompleted);
    // Fills the control points and settings whose addresses setupVtoStoMovement later passes to
    // the movement object.
    loadControlPoints();
    loadVtoStoSettings();
    auto* shortcut = new CShortcut(m_pTabPage);
    connect(shortcut, &CShortcut::signalShotcutActivated, this, &CVTOSTOUICore::slotHandleShortCut);
    return m_pTabPage;
}

// The tab page's control panel: history, simulation, data, image, chart and settings.
CUIFXControlPanel* CVTOSTOUICore::createControlPanel()
{
    auto* panel = new CUIFXControlPanel(m_pTabPage);

    m_pHistoryContainer = new CUIFXControlPanelitemContainer(msg("HISTORY LIST"), 1, nullptr);
    m_pHistoryItem = new CControlitemHistoryVTO(nullptr);
    // The model was created in the constructor, so it is there before any page is built and can be
    // shared by the item and the slots below.
    m_pHistoryItem->setModel(m_pHistoryModel);
    m_pHistoryContainer->addItem(m_pHistoryItem);
    connect(m_pHistoryItem, &CControlitemHistoryVTO::signalSaveVTO, this, &CVTOSTOUICore::slotSaveVTO);
    connect(m_pHistoryItem, &CControlitemHistoryVTO::signalEditVTO, this, &CVTOSTOUICore::slotEditVTO);
    connect(m_pHistoryItem, &CControlitemHistoryVTO::signalCustomContextMenuRequest, this,
            &CVTOSTOUICore::slotWarpingHistoryContextMenu);
    connect(m_pHistoryItem, &CControlitemHistoryVTO::signalItemClicked, this,
            &CVTOSTOUICore::slotWarpingHistorySelected);
    // Edits, additions and removals of history rows all end in the same slot, so code that changes
    // rows through the model does not have to call it.
    connect(m_pHistoryModel, &QAbstractItemModel::dataChanged, this, &CVTOSTOUICore::slotWarpingHistoryChanged);
    connect(m_pHistoryModel, &QAbstractItemModel::rowsInserted, this, &CVTOSTOUICore::slotWarpingHistoryChanged);
    connect(m_pHistoryModel, &QAbstractItemModel::rowsRemoved, this, &CVTOSTOUICore::slotWarpingHistoryChanged);
    panel->addItem(m_pHistoryContainer);

    m_pSimulationContainer = new CUIFXControlPanelitemContainer(msg("SIMULATION"), 1, nullptr);
    m_pSimulationFunctionItem = new CControlitemSimulationFunction(nullptr);
    m_pSimulationContainer->addItem(m_pSimulationFunctionItem);
    connect(m_pSimulationFunctionItem, &CControlitemSimulationFunction::signalCreate3DPhoto, this,
            &CVTOSTOUICore::slotCreate3DPhoto);
    connect(m_pSimulationFunctionItem, &CControlitemSimulationFunction::signalMorphing, this,
            &CVTOSTOUICore::slotMorphing);
    connect(m_pSimulationFunctionItem, &CControlitemSimulationFunction::signalComparing, this,
            &CVTOSTOUICore::slotComparing);
    panel->addItem(m_pSimulationContainer);

    m_pVtoDataContainer = new CUIFXControlPanelitemContainer(msg("SIMULATION DATA"), 1, nullptr);
    m_pVtoDataItem = new CControlItemVTOData(nullptr);
    m_pVtoDataContainer->addItem(m_pVtoDataItem);
    connect(m_pVtoDataItem, &CControlItemVTOData::signalCurrentIndexChanged, this,
            &CVTOSTOUICore::slotVTODataSelected);
    panel->addItem(m_pVtoDataContainer);

    m_pImageContainer = new CUIFXControlPanelitemContainer(msg("IMAGE"), 1, nullptr);
    m_pImageContainer->setObjectName(QStringLiteral("ImageItemContainer"));
    auto* imageItem = new CControlitemImage(nullptr);
    // These start values agree with the opacities set in prepareVtoSto: the warped photo is
    // visible and the cephalogram layers are transparent. reloadSimulation reads the X-ray and
    // photo checks again for each newly prepared data set.
    imageItem->setAnalysisChecked(true);
    imageItem->setPhotoChecked(true);
    imageItem->setXrayChecked(false);
    imageItem->setOpacity(1.0f);
    m_pImageContainer->addItem(imageItem);
    setImageItem(imageItem);
    connect(imageItem, &CControlitemImage::signalClickedAnlaysis, this, &CVTOSTOUICore::slotClickedAnalysis);
    connect(imageItem, &CControlitemImage::signalClickedPhoto, this, &CVTOSTOUICore::slotClickedPhoto);
    connect(imageItem, &CControlitemImage::signalClickedXray, this, &CVTOSTOUICore::slotClickedXray);
    connect(imageItem, &CControlitemImage::signalChangedPhotoOpacity, this, &CVTOSTOUICore::slotChangedPhotoOpacity);
    // The slot takes no argument, so the new state must be in the member before the slot is
    // called.
    connect(imageItem, &CControlitemImage::signalCheckedFusionToOriginal, this, [this](bool bChecked) {
        m_bFusionToOriginal = bChecked;
        slotFusionToOriginal();
    });
    panel->addItem(m_pImageContainer);

    m_pAnalysisChartContainer = new CUIFXControlPanelitemContainer(QString(), 1, nullptr);
    m_pAnalysisChartItem = new CControlitemAnalysisChart(nullptr);
    m_pAnalysisChartContainer->addItem(m_pAnalysisChartItem);
    connect(m_pAnalysisChartItem, &CControlitemAnalysisChart::signalAnalysisChart, this,
            &CVTOSTOUICore::slotAnalysisChart);
    panel->addItem(m_pAnalysisChartContainer);
    // The stretch takes the spare height, which pushes the settings container added after it to
    // the bottom of the panel.
    panel->addStretch();
    m_pSettingsContainer = new CUIFXControlPanelitemContainer(QString(), 1, nullptr);
    auto* settingsItem = new CControlitemVTOSettings(nullptr);
    m_pSettingsContainer->addItem(settingsItem);
    connect(settingsItem, &CControlitemVTOSettings::signalVTOSettings, this, &CVTOSTOUICore::slotVTOSettings);
    panel->addItem(m_pSettingsContainer);
    return panel;
}

// The workspace of the view, with the VTO/STO control, movement and result items beside it.
void CVTOSTOUICore::createWorkspace()
{
    m_pWorkspace = new CUIFXWorkspace(nullptr);
    m_pWorkspace->setWidget(m_pViewWidget);
    auto* side = new CUIFXControlPanel(nullptr);
    m_pVtoControlContainer = new CUIFXControlPanelitemContainer(msg("VTO/STO CONTROL"), 0, nullptr);
    auto* control = new CControlitemVTOControl(nullptr);
    m_pVtoControlContainer->addItem(control);
    connect(control, &CControlitemVTOControl::signalLandmarkMovement, this, &CVTOSTOUICore::slotLandmarkMovement);
    connect(control, &CControlitemVTOControl::signalAnalysisResult, this, &CVTOSTOUICore::slotAnalysisResult);
    side->addItem(m_pVtoControlContainer);
    m_pMovementContainer = new CUIFXControlPanelitemContainer(QString(), 0, nullptr);
    m_pMovementItem = new CControlitemVTOMovement(nullptr);
    m_pMovementContainer->addItem(m_pMovementItem);
    // This empty expanding item takes the spare height below the movement item. Its minimum height
    // of 0 lets it shrink away when the panel is low.
    auto* filler = new CUIFXControlPanelitem(nullptr);
    filler->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    filler->setMinimumHeight(0);
    m_pMovementContainer->addItem(filler);
    connect(m_pMovementItem, &CControlitemVTOMovement::signalControlPointMoved, this,
            &CVTOSTOUICore::slotControlPointMoved);
    side->addItem(m_pMovementContainer);
    m_pResultContainer = new CUIFXControlPanelitemContainer(QString(), 0, nullptr);
    m_pResultItem = new CControlitemVTOResult(nullptr);
    // The result item shows the rows of the shared measurement model, so clearing that model in
    // reloadSimulation also empties this list.
    m_pResultItem->setModel(m_pMeasurementModel);
    m_pResultContainer->addItem(m_pResultItem);
    connect(m_pResultItem, &CControlitemVTOResult::signalAnalysisChanged, this, &CVTOSTOUICore::slotAnalysisChanged);
    connect(m_pResultItem, &CControlitemVTOResult::signalEnterMeasurement, this,
            &CVTOSTOUICore::slotEnterMeasurement);
    connect(m_pResultItem, &CControlitemVTOResult::signalLeaveMeasurement, this,
            &CVTOSTOUICore::slotLeaveMeasurement);
    side->addItem(m_pResultContainer);
    m_pWorkspace->setControlPanel(side);
    m_pWorkspace->setControlPanelVisible(true);
    m_pTabPage->setWorkspace(m_pWorkspace);
    // As a child of the workspace, the widget is destroyed with it. It is hidden explicitly
    // because a child widget otherwise appears together with its parent.
    m_pResultWidget = new CAnalysisResultWidget(m_pWorkspace);
    m_pResultWidget->hide();
}

// Must run once for each view widget: a second call would connect the lambdas again, and each drag
// or zoom step would then be added twice to the other layers.
void CVTOSTOUICore::connectViewWidget()
{
    connect(m_pViewWidget, &viewdeck::CWidget::signalMouseEventOnView, this, &CSimulationUICore::slotMouseEventOnView);
    connect(m_pViewWidget, &viewdeck::CWidget::signalRequestOverlayContextMenu, this,
            &CSimulationUICore::slotRequestOverlayContextMenu);
    // The user's changes to the foreground follow on the other three layers.
    const QStringList followers = {kOriginalPhoto, kWarpTarget, kBackground};
    // The offset is added to each layer's own position, so layers placed differently keep their
    // distances from one another. The list is captured by value because the lambda outlives this
    // function.
    connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedImageMoved, this,
            [followers](viewdeck::CView2D* view, QVector2D offset) {
                if (!view)
                    return;
                for (const QString& layer : followers)
                    view->setPos(view->pos(layer) + offset, layer);
            });
    connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedImageZoomed, this,
            [](viewdeck::CView2D* view, float step) {
                if (!view)
                    return;
                // Both scales are read before a layer is changed. The photo step is proportional,
                // so the ratio of photo to background stays the same: with target 0.25, background
                // 0.5 and step 0.1 the photo step is 0.05, and 0.30 / 0.60 is still 0.5. A
                // background scale of 0 would divide by zero, so the plain step is used then.
                const float target = view->scale(kWarpTarget);
                const float background = view->scale(kBackground);
                const float photoStep = background != 0.0f ? target * step / background : step;
                view->setScale(view->scale(kOriginalPhoto) + photoStep, kOriginalPhoto);
                view->setScale(view->scale(kWarpTarget) + photoStep, kWarpTarget);
                view->setScale(view->scale(kBackground) + step, kBackground);
            });
    connect(m_pViewWidget, &viewdeck::CWidget::signalImageBrightnessChanged, this,
            [followers](viewdeck::CView2D* view, float value) {
                // Unlike position and scale, brightness arrives as a final value and not as a
                // step. It is set as it is, so the three layers end up equal whatever they had
                // before.
                if (view)
                    for (const QString& layer : followers)
                        view->setBrightness(value, layer);
            });
    connect(m_pViewWidget, &viewdeck::CWidget::signalImageContrastChanged, this,
            [followers](viewdeck::CView2D* view, float value) {
                if (view)
                    for (const QString& layer : followers)
                        view->setContrast(value, layer);
            });
    connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedOverlayChanged, this,
            [this](viewdeck::CView* view, viewdeck::SOverlayInfo overlay) { slotSelectedOverlayChanged(view, overlay); });
    connect(m_pViewWidget, &viewdeck::CWidget::signalHoveredOverlayChanged, this,
            [this](viewdeck::CView* view, viewdeck::SOverlayInfo overlay, QVector2D pos) {
                slotHoveredOverlayChanged(view, overlay, pos);
            });
    connect(m_pViewWidget, &viewdeck::CWidget::signalLandmarkDragged, this, &CVTOSTOUICore::slotLandmarkDragged);
    connect(m_pViewWidget, &viewdeck::CWidget::signalLandmarkDraggingFinished, this,
            &CVTOSTOUICore::slotLandmarkDraggingFinished);
    connect(m_pViewWidget, &viewdeck::CWidget::signalLandmarkDraggedNotChangePos, this,
            &CVTOSTOUICore::slotLandmarkDraggedNotChangePos);
}

// ---- activation ----

void CVTOSTOUICore::setControlPanelEnabled(bool bEnabled)
{
    // The data-set item is part of the list below, so a caller that disables the panel but wants
    // another data set to be chosen must enable that item again afterwards, as reloadSimulation
    // does. The settings and VTO/STO control containers are not in the list and keep their state.
    if (m_pToolBar)
        m_pToolBar->setEnabled(bEnabled);
    const QList<QWidget*> widgets = {m_pHistoryItem.data(),          m_pImageItem,
                                     m_pAnalysisChartContainer.data(), m_pVtoDataItem.data(),
                                     m_pSimulationFunctionItem.data(), m_pMovementContainer.data(),
                                     m_pResultContainer.data(),        m_pImageContainer.data()};
    for (QWidget* widget : widgets) {
        // An entry can be null, for example when the page has not been built yet.
        if (widget)
            widget->setEnabled(bEnabled);
    }
}

// Passes jobs to the host through the plug-in that is this object's parent, in the order clear
// (optional), add, execute, clear. With a parent of another type nothing is sent and the caller is
// not told.
void CVTOSTOUICore::sendJobs(const QList<SJobItem>& jobs, bool clearFirst)
{
    auto* plugin = qobject_cast<APlugin*>(parent());
    if (!plugin)
        return;
    if (clearFirst)
        plugin->requestJobAction(QStringLiteral("clear"), nullptr);
    // The host gets pointers to these local copies, so the caller's list stays untouched. The
    // pointers are valid only until this method returns.
    QList<SJobItem> copies = jobs;
    for (SJobItem& job : copies)
        plugin->requestJobAction(QStringLiteral("add"), &job);
    plugin->requestJobAction(QStringLiteral("execute"), nullptr);
    // The list is emptied after execution too, because slotRetryTracing passes clearFirst as false
    // and must not find the jobs of an earlier call.
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
}

void CVTOSTOUICore::activate()
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    // Missing patient data gives an empty patient info, which is handled like no patient at all:
    // the page is disabled and the recordset data is cleared.
    const CPatientInfo patient = patients ? patients->getPatientInfo() : CPatientInfo();
    const bool hasPatient = !patient.getChartNo().isEmpty();
    if (m_pTabPage)
        m_pTabPage->setEnabled(hasPatient);
    m_bViewStable = true;
    // Resetting the flag allows one landmark warning for this activation. The key and chart number
    // of an earlier tracing request are kept, so prepareVtoSto can still tell that the data set
    // was sent before.
    m_bTracingRetried = false;
    if (hasPatient) {
        if (patient.getRace().isEmpty())
            showMessageBox(msg("WARNING"),
                           msg("No race has been set for the selected patient. Race-related function may not work "
                               "properly."),
                           2, mainWidget());
        // The panel stays disabled until reloadSimulation has prepared a data set. A missing race
        // only leads to a warning and does not stop the loading.
        m_bVtoStoEnabled = false;
        setControlPanelEnabled(false);
        loadVtoData();
    } else if (CRecordsetData* data = CCommonstore::getInstance().getRecordsetData()) {
        data->clear();
    }
    // slotJobRequested handles a job with the same command and takes the integration state from
    // its parameter.
    sendJobs({SJobItem(QStringLiteral("PluginManager"), QStringLiteral("get_brightmoor_info"), QStringLiteral("VTOSTO"))},
             true);
}

void CVTOSTOUICore::deactivate()
{
    if (m_pToolBar)
        m_pToolBar->uncheckAllToolBars();
    // The patient overlay has to be saved first, because leaveSimulation empties the view.
    savePatientInfoOverlay();
    leaveSimulation();
}

void CVTOSTOUICore::askToKeepUnsavedSimulation()
{
    // The question is put only for an enabled simulation of a real recordset that has no named
    // entry and has new moves. A history of one row or none counts as unchanged. m_bAskingToKeep
    // blocks a second question while the first box is still open.
    if (m_bAskingToKeep || !m_bUnsavedMoves || !m_bVtoStoEnabled || m_currentRecordset.isEmpty()
        || !m_currentEntry.getName().isEmpty() || !m_pHistoryModel || m_pHistoryModel->rowCount() <= 1)
        return;
    m_bAskingToKeep = true;
    const MessageButtons buttons {{msg("Yes"), QDialogButtonBox::YesRole}, {msg("No"), QDialogButtonBox::ActionRole}};
    // Only the result 1, the Yes answer, stores the simulation. With another result the moves are
    // not saved here, and m_bUnsavedMoves is left as it is.
    if (showMessageBoxEx(msg("MESSAGE"),
                         msg("The simulation has not been saved. Do you want to save it as VTO/STO data?"), 1,
                         buttons, mainWidget(), false)
        == 1)
        slotSaveVTO();
    m_bAskingToKeep = false;
}

void CVTOSTOUICore::leaveSimulation()
{
    // Storing or asking has to come before clearView and before m_bVtoStoEnabled is reset, since
    // askToKeepUnsavedSimulation returns at once when that flag is false. A named entry is stored
    // again without a question.
    if (!m_currentEntry.getName().isEmpty())
        resaveCurrentDataSet();
    else
        askToKeepUnsavedSimulation();
    // The cast also gives null when no view is selected, so that case needs no check of its own.
    if (auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView()))
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    if (m_pToolBar)
        m_pToolBar->uncheckAllToolBars();
    clearView();
    m_bVtoStoEnabled = false;
}

void CVTOSTOUICore::slotPatientChanged(QString strChartNo)
{
    // getCurrentRecordset compares only date and number, which visits of two patients can have in
    // common. Emptying the recordset, entry and key here keeps it from returning the previous
    // patient's data for such a pair.
    m_currentRecordset = CRecordset();
    m_currentEntry = CRecordsetVTOSTO();
    setCurrentRecordsetKey(SRecordsetKey());
    // Another patient chosen: their visit is sent to tracing afresh.
    if (strChartNo != m_tracingAskedChartNo) {
        // When the same patient is chosen again this memory stays, so a data set already sent to
        // tracing gets the warning without another tab change.
        m_tracingAskedKey = SRecordsetKey();
        m_tracingAskedChartNo.clear();
    }
}

// Rebuilds the simulation for the selected recordset from an empty state. It returns false when
// the data set cannot be prepared; the panel is then disabled except for the choice of data set.
bool CVTOSTOUICore::reloadSimulation()
{
    // The view is emptied here without storing: the current data set may already be another one.
    if (m_pToolBar)
        m_pToolBar->uncheckAllToolBars();
    // The old layers must go first, because prepareVtoSto adds the new ones under the same fixed
    // names.
    clearView();
    m_bVtoStoEnabled = false;
    // Nothing of the data set shown before stays, also when this one (another
    // patient's, one without tracing) cannot be prepared.
    m_bSimulationExists = false;
    m_pHistoryModel->resetWarpingHistory();
    // Cleared after the history reset, so a row inserted by the reset itself does not count as an
    // unsaved move.
    m_bUnsavedMoves = false;
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    if (m_pMovementItem)
        m_pMovementItem->resetControlPointMovements();
    m_pMeasurementModel->clearRows();
    // Called for its effect: it refreshes the cached recordset and key, which prepareVtoSto and
    // the image lookups read.
    getCurrentRecordset();
    if (!prepareVtoSto()) {
        setControlPanelEnabled(false);
        // The data-set box stays open: another data set may be ready.
        if (m_pVtoDataItem)
            m_pVtoDataItem->setEnabled(true);
        return false;
    }
    m_bVtoStoEnabled = true;
    setControlPanelEnabled(true);
    if (m_pImageItem) {
        // The layers were just added with fixed opacities, so the slots are called directly to
        // apply what the user has checked at the moment.
        slotClickedXray(m_pImageItem->isXrayChecked());
        slotClickedPhoto(m_pImageItem->isPhotoChecked());
    }
    // Qt keeps override cursors on a stack, so each one set needs one restore. An early return
    // added between here and the restore would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The order matters: the movement needs its calibration, control points and settings before
    // the history is loaded and replayed, and the simulation is updated last, from the replayed
    // state.
    setupVtoStoMovement();
    loadWarpingHistory();
    replayWarpingHistory();
    updateSimulation();
    QApplication::restoreOverrideCursor();
    return true;
}

// ---- recordset and images ----

CRecordset CVTOSTOUICore::getCurrentRecordset()
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return m_currentRecordset;
    const QVector<CRecordset> recordsets = data->getRecordsets();
    const int index = data->getSelectedRecordsetIdx();
    // An index out of range, such as -1, leaves the cached recordset in place and returns it.
    if (index >= 0 && index < recordsets.size()) {
        const SRecordsetKey key = recordsets.at(index).getRecordsetKey();
        const SRecordsetKey cached = currentRecordsetKey();
        // An unchanged key keeps both the cached copy and the current entry. With a new key the
        // entry is dropped as well, since it belonged to the recordset shown before.
        if (key.createdDate != cached.createdDate || key.number != cached.number) {
            m_currentRecordset = CRecordset();
            m_currentEntry = CRecordsetVTOSTO();
            m_currentRecordset = recordsets.at(index);
            setCurrentRecordsetKey(key);
        }
    }
    return m_currentRecordset;
}

// Searches by the current key, so getCurrentRecordset must have refreshed it. Of several images of
// one kind the first is used; without a match the result is an empty image, which callers
// recognise by its empty file name.
CRecordsetImage CVTOSTOUICore::getRecordsetImageByType(int kind)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return CRecordsetImage();
    const QVector<CRecordsetImage> images = data->getRecordsetImagesByModality(currentRecordsetKey(), imageKindName(kind));
    return images.isEmpty() ? CRecordsetImage() : images.first();
}

// Works on the recordset passed in, which need not be the current one, and leaves the cached key
// alone. As above, the first match counts and an empty image means none.
CRecordsetImage CVTOSTOUICore::getImageOfRecordset(CRecordset recordset, const QString& kindName)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return CRecordsetImage();
    const QVector<CRecordsetImage> images = data->getRecordsetImagesByModality(recordset.getRecordsetKey(), kindName);
    if (images.isEmpty())
        return CRecordsetImage();
    CRecordsetImage image = images.first();
    image.getKVATag(recordset.getRecordsetKey(), true);
    return image;
}

bool CVTOSTOUICore::hasCephalogramAndPhoto()
{
    return !getRecordsetImageByType(eKindCephaloLateral).getFileName().isEmpty()
           && !getRecordsetImageByType(eKindPhotoLateral).getFileName().isEmpty();
}

bool CVTOSTOUICore::hasFrontalAndLateralPhotos()
{
    // A null creation date means that no recordset is chosen, so no image is looked up.
    if (m_currentRecordset.getRecordsetKey().createdDate.isNull())
        return false;
    if (getRecordsetImageByType(eKindPhotoPA).getFileName().isEmpty())
        return false;
    return !getRecordsetImageByType(eKindPhotoLateral).getFileName().isEmpty();
}

// The namespace qualifier is needed: without it the name would resolve to this method, which would
// call itself without end.
double CVTOSTOUICore::getImagePixelSpacing(CRecordsetImage image) const { return kalvora::getImagePixelSpacing(image); }

// Only landmarks defined for the lateral cephalogram are searched. Without a definition or a short
// name the full name is returned, so the label is empty only if the name passed in is.
QString CVTOSTOUICore::getLandmarkLabel(const QString& name) const
{
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(kModality, name) : nullptr;
    if (landmark && !landmark->getShortName().isEmpty())
        return landmark->getShortName();
    return name;
}

// A null result means that the file could not be decoded; prepareVtoSto then stops. The tag is
// requested with m_currentRecordset, which therefore has to be up to date before the call.
QImage CVTOSTOUICore::decodeImage(CRecordsetImage image)
{
    const QImage pixels = image.getImage(false);
    if (pixels.isNull()) {
        log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(image.getLocalFileName()));
        return QImage();
    }
    getImageTag(m_pViewWidget->selectedView(), m_currentRecordset, image);
    return pixels;
}

bool CVTOSTOUICore::loadTagOverlays(viewdeck::CView* view)
{
    CRecordsetImage ceph = findRecordsetImage(view, kModality);
    if (ceph.getFileName().isEmpty())
        return false;
    const QSharedPointer<CTagInfo> tag = ceph.getKVATag(currentRecordsetKey(), false);
    if (!tag)
        return false;
    // Both lists come from the same tag: the first is checked by hasRequiredLandmarks, the second
    // holds the outlines of its simulation part. On the false returns above they keep their former
    // content, so a caller must not go on with them then.
    m_vecTagOverlays = overlaysFromTagInfo(tag, kModality);
    m_vecRealignedOverlays = outlineOverlays(*tag->getSimulation(), kModality);
    return true;
}

bool CVTOSTOUICore::hasRequiredLandmarks()
{
    CVtoStoOverlay set;
    // Without the definitions nothing can be checked, nor moved.
    if (set.simulationLandmarkNames().isEmpty())
        return false;
    // The overlays must be set before the profile landmarks are extracted from them, and the check
    // comes last so that it sees the result of both steps.
    set.setSimulationOverlays(m_vecTagOverlays);
    set.extractProfileLandmarks();
    if (set.hasAllLandmarks())
        return true;
    // The result is already known to be false here; the names are collected only for the log.
    // findOverlay reports a landmark it does not have by an overlay with an empty name.
    QStringList missing;
    for (const QString& name : set.simulationLandmarkNames()) {
        if (set.findOverlay(name).strName.isEmpty())
            missing << name;
    }
    log(Logsink::Debug, QStringLiteral("Missing landmarks for simulation: %1 (of %2 overlays)")
                            .arg(missing.join(QStringLiteral(", ")), QString::number(m_vecTagOverlays.size())));
    return false;
}

// ---- preparation ----

bool CVTOSTOUICore::addLayer(viewdeck::CView2D* view, const QString& layer, const QString& kind, CRecordsetImage image,
                             const QImage& pixels, double spacing, float opacity)
{
    // The pixels are already decoded, so no real path is needed: the layer name stands in for both
    // file name and path, and only the modality tells what is shown.
    viewdeck::SImageFileInfo info;
    info.strModality = kind;
    info.strFileName = layer;
    info.strFilePath = layer;
    view->addImage(info, pixels, viewdeck::CView2D::FitToTile);
    view->setCalValue(float(spacing), QString());
    // The parameter is passed by value and takes the layer name here, because the view knows the
    // image under that name and not under its file name.
    image.setFileName(layer);
    getImageTag(view, m_currentRecordset, image);
    loadImageToView(view, image);
    view->setOpacity(opacity, layer);
    return true;
}

// Checks the data step by step and returns false at the first one that fails. Layers added up to
// then stay in the view until the next clearView, so the caller must not treat a false result as
// an empty view.
bool CVTOSTOUICore::prepareVtoSto()
{
    if (!hasCephalogramAndPhoto()) {
        log(Logsink::Debug, QStringLiteral("prepareVtoSto : no lateral cephalogram and photo"));
        return false;
    }
    CRecordsetImage ceph = getRecordsetImageByType(eKindCephaloLateral);
    ceph.getKVATag(currentRecordsetKey(), true);
    const QImage cephPixels = decodeImage(ceph);
    if (cephPixels.isNull())
        return false;
    // Reads the overlays that hasRequiredLandmarks tests further down, so it has to come before
    // that check.
    if (!loadTagOverlays(m_pViewWidget->selectedView())) {
        log(Logsink::Debug, QStringLiteral("prepareVtoSto : no tag of the cephalogram"));
        return false;
    }
    CRecordsetImage photo = getRecordsetImageByType(eKindPhotoLateral);
    photo.getKVATag(currentRecordsetKey(), true);
    const QImage photoPixels = decodeImage(photo);
    if (photoPixels.isNull())
        return false;
    auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
    if (!view) {
        Logsink::GetInstance().Assert("view2D != nullptr", nullptr, "kalvora::CVTOSTOUICore::prepareVtoSto",
                                      "cvtostouicore", __LINE__, static_cast<const char*>(nullptr));
        return false;
    }
    // The two images have spacings of their own. The history and movement items get that of the
    // cephalogram, the same value that readImageCalibration later reads back for the movement
    // calculation.
    const double cephSpacing = getImagePixelSpacing(ceph);
    const double photoSpacing = getImagePixelSpacing(photo);
    m_pHistoryModel->setPixelSpacing(cephSpacing);
    if (m_pMovementItem)
        m_pMovementItem->setPixelSpacing(cephSpacing);
    // These two layers are added before the landmark check. When landmarks are missing, the user
    // therefore still sees the photo, which has opacity 1, but no simulation.
    addLayer(view, kBackground, QStringLiteral("Cephalo_Lateral"), ceph, cephPixels, cephSpacing, 0.0f);
    addLayer(view, kWarpTarget, QStringLiteral("Photo_Lateral"), photo, photoPixels, photoSpacing, 1.0f);
    if (!hasRequiredLandmarks()) {
        // The first failure warns and jumps to tracing, and slotRetryTracing notes key and chart
        // number. If the user returns without the landmarks, activate has cleared the flag but key
        // and chart number match, so this branch warns and stays. Further reloads in the same
        // activation find the flag set and return false silently.
        if (!m_bTracingRetried && m_tracingAskedKey.isValid() && m_tracingAskedKey == currentRecordsetKey()
            && m_tracingAskedChartNo == currentChartNo()) {
            // Sent to tracing once already: the user stays here and may choose another data set.
            m_bTracingRetried = true;
            showMessageBox(msg("WARNING"),
                           msg("Required landmarks for simulation are missing. Choose another data set, or "
                               "complete the tracing in the Analysis tab."),
                           2, mainWidget());
        } else if (!m_bTracingRetried) {
            showMessageBox(msg("WARNING"),
                           msg("Required landmarks for simulation are missing. Please try again after applying "
                               "Tracing in Analysis Tab."),
                           2, mainWidget());
            // The signal is sent from the event loop, so prepareVtoSto and its caller have
            // returned before the tab is changed. With this as context object, the timer does not
            // fire after the core has been destroyed.
            QTimer::singleShot(1, this, [this] { emit signalRetryTracing(); });
        }
        return false;
    }
    // Both layers start transparent. They are added only now because they serve the simulation,
    // which needs the landmarks checked above.
    addLayer(view, kOriginalPhoto, QStringLiteral("Photo_Lateral"), photo, photoPixels, photoSpacing, 0.0f);
    addLayer(view, kForeground, QStringLiteral("Cephalo_Lateral"), ceph, cephPixels, cephSpacing, 0.0f);
    restorePatientInfoOverlay(view, ceph);
    // Has to follow the adding of the foreground layer, from which size and spacing are read.
    readImageCalibration(view);
    return true;
}

void CVTOSTOUICore::restorePatientInfoOverlay(viewdeck::CView2D* view, CRecordsetImage ceph)
{
    const QSharedPointer<CTagInfo> tag = ceph.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return;
    viewdeck::SOverlayInfo info = patientInfoOverlay(tag->getAnnotations()->getPatientInfo());
    const QString name = QStringLiteral("PatientInfoOverlay");
    // The overlay is used only if it has the expected name, a text and a point to place it at;
    // otherwise the view keeps what it shows.
    if (info.strName != name || info.texts.isEmpty() || info.texts.first().isEmpty() || info.points.isEmpty())
        return;
    // The stored overlay supplies the placing, but its text is made anew, so it reflects the
    // patient data of now and not of the time it was saved.
    info.texts = {getPatientInfoText(false, false)};
    // An overlay of that name already in the view is removed first, otherwise the text would
    // appear twice.
    view->deleteOverlaysInType(viewdeck::OverlayTextInfo, name, QString());
    view->addOverlay(info, QString());
}

void CVTOSTOUICore::readImageCalibration(viewdeck::CView2D* view)
{
    if (!view)
        return;
    // calValue takes no layer name, so the foreground is selected before it is read. The selection
    // is kept, which makes the foreground the layer that the user moves and that the others
    // follow.
    view->setSelectedImage(kForeground);
    m_imageSize = view->imageSize(kForeground);
    const double spacing = double(view->calValue());
    // The view gives a single spacing, which is used for both directions.
    m_calibration = qMakePair(spacing, spacing);
}

// Gives the cephalogram's scale relative to the warped photo: a foreground at 0.6 over a photo at
// 0.3 gives 2.0. The result is 0.0 when the view or one of the two layers is missing or the photo
// scale is not positive, so test it before dividing by it.
double CVTOSTOUICore::cephalogramScale() const
{
    auto* view = qobject_cast<viewdeck::CView2D*>(m_pViewWidget->selectedView());
    if (!view || !view->getImages().contains(kForeground) || !view->getImages().contains(kWarpTarget))
        return 0.0;
    const float photo = view->scale(kWarpTarget);
    return photo > 0.0f ? double(view->scale(kForeground)) / double(photo) : 0.0;
}

void CVTOSTOUICore::setupVtoStoMovement()
{
    // Calibration and image size are those stored by readImageCalibration, so prepareVtoSto must
    // have succeeded before this method runs.
    m_originalOverlay.setPixelSpacing(float(m_calibration.first), float(m_calibration.second));
    m_originalOverlay.setImageSize(m_imageSize);
    m_movement.setClassName(m_currentRecordset.getClassification());
    // Control points and settings are passed by address, so the two members must stay alive and in
    // place for as long as the movement uses them.
    m_movement.setControlPoints(&m_vecControlPoints);
    m_movement.setSettings(&m_vecVTOSTOSettings);
    m_movement.setModality(kModality);
}

// ---- jobs ----

void CVTOSTOUICore::slotJobRequested(SJobItem jobItem)
{
    // Text that is not valid JSON gives a null document. Its object is empty, so the values read
    // below become false or empty and the integration counts as off.
    const QJsonDocument document = QJsonDocument::fromJson(jobItem.strParameter.toUtf8());
    if (jobItem.strCommand == QLatin1String("get_brightmoor_info")) {
        const QJsonObject answer = document.object();
        const bool integrated = answer.value(QStringLiteral("is_integrated")).toBool(false);
        const QString mode = answer.value(QStringLiteral("integrate_mode")).toString();
        const QString pms = answer.value(QStringLiteral("pms_name")).toString();
        // All three conditions must hold; the two names are compared without regard to case.
        m_bPartnerIntegrated = integrated && mode.compare(QLatin1String("tightlyIntegrated"), Qt::CaseInsensitive) == 0
                               && pms.compare(QLatin1String("Brightmoor Dental"), Qt::CaseInsensitive) == 0;
        return;
    }
    if (jobItem.strCommand == QLatin1String("open_recordset_item")) {
        // Jobs for other item types, or without a JSON object, are ignored.
        if (!document.isObject()
            || document.object().value(QStringLiteral("item_type")).toString() != QLatin1String("vto_sto"))
            return;
        const QJsonObject parameter = document.object();
        const QJsonObject key = parameter.value(QStringLiteral("recordset_key")).toObject();
        const QDate created = QDate::fromString(key.value(QStringLiteral("created_date")).toString(), Qt::ISODate);
        // The number is expected as a JSON string, the form slotRetryTracing also writes. A JSON
        // number would give an empty string here and so end as 0.
        const int number = key.value(QStringLiteral("seq_no")).toString().toInt();
        doRecordsetVTOSTOAction(SRecordsetKey(created, number),
                                parameter.value(QStringLiteral("item_info")).toObject().value(QStringLiteral("vtosto_name")).toString());
    }
}

// An empty result means no patient data or no chart number.
QString CVTOSTOUICore::currentChartNo()
{
    const CPatientData* patients = CCommonstore::getInstance().getPatientData();
    return patients ? patients->getPatientInfo().getChartNo() : QString();
}

void CVTOSTOUICore::slotRetryTracing()
{
    // Runs at most once until activate clears the flag, even if the signal was queued more than
    // once. The flag is set before the jobs are sent, so a call that comes back during sending
    // also ends here.
    if (m_bTracingRetried)
        return;
    m_bTracingRetried = true;
    const SRecordsetKey key = currentRecordsetKey();
    // Key and chart number are kept as a pair, since the key alone does not tell two patients
    // apart. prepareVtoSto compares both before it decides to stay in this tab.
    m_tracingAskedKey = key;
    m_tracingAskedChartNo = currentChartNo();
    const QJsonObject recordsetKey {{QStringLiteral("created_date"), key.createdDate.toString(Qt::ISODate)},
                                    {QStringLiteral("seq_no"), QString::number(key.number)}};
    const QJsonObject parameter {{QStringLiteral("recordset_key"), recordsetKey},
                                 {QStringLiteral("modality"), kModality}};
    // The tab change is added before the tracing request, so the Analysis tab is asked for first.
    // The key is sent along so that tracing works on the data set that was found incomplete.
    sendJobs({SJobItem(QStringLiteral("PluginManager"), QStringLiteral("change_tab"), QStringLiteral("Analysis")),
              SJobItem(QStringLiteral("Analysis"), QStringLiteral("start_tracing"),
                       QString::fromUtf8(QJsonDocument(parameter).toJson(QJsonDocument::Compact)))},
             false);
}

} // namespace kalvora
