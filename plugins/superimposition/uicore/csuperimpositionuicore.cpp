/*
 * Loads the checked simulation data sets into one 2D view, draws their cephalogram tracings over
 * each other and lines them up by landmarks. slotSelectionChanged adds the pictures and fills
 * m_dataSets; slotTypeCurrentItemChanged then draws either an analysis or a superimposition
 * definition, fetching the definition over HTTP if it is not yet held. Both drawing paths get
 * their tracings from builtTracing, which keeps them in m_tracings until an input changes.
 * Position in m_dataSets decides a data set's colour, in the legend and in the drawing alike.
 * updateSimulationData empties this state and starts a new load, whose completion signal refills
 * the list.
 */
#include "csuperimpositionuicore.h"

#include "analysis/canalysisdata.h"
#include "analysis/cguideline.h"
#include "analysis/clandmark.h"
#include "appfolders.h"
#include "ccontrolitemimage.h"
#include "chttpclient.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "ccontrolitemsimulationdata.h"
#include "ccontrolitemsimulationfunction.h"
#include "ccontrolitemsimulationtype.h"
#include "ccontrolitemsuperimpositionsetting.h"
#include "cshortcut.h"
#include "csuperimpositionsettingdialog.h"
#include "ctagbridge.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "cvtostomovement.h"
#include "simulationwarp.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "overlaystyles.h"
#include "patient/cpatientdata.h"
#include "recordsetinfo.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "superimpositionfitting.h"
#include "superimpositionoverlays.h"
#include "superimpositionstyles.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "tagoverlays.h"
#include "translation.h"
#include "view/cview2d.h"
#include "vtostoimagefunctions.h"
#include "warpinghistorytag.h"
#include "widget/cwidget.h"
#include "zezedor/cgetsuperimpositions.h"

#include <QApplication>
#include <QLineF>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

// The first two strings are modality names, used to query record sets and to find images on the
// view; the third is the name of an overlay.
const QString kCephalo = QStringLiteral("Cephalo_Lateral");
const QString kPhoto = QStringLiteral("Photo_Lateral");
const QString kPatientInfo = QStringLiteral("PatientInfoOverlay");
// 25.4 / 96: millimetres per pixel at 96 dpi, for an image without calibration.
constexpr float kUncalibrated = 0.26458332f;
// Every X-ray lies beneath every photo, and both beneath every cephalogram,
// which carries the tracing: a later data set's pictures never dim an earlier
// one's tracing.
constexpr int kXrayLevel = -2;
constexpr int kPhotoLevel = -1;
constexpr char kLegendTextColour[] = "#ffffff";

// Gives millimetres per pixel. A calibrated tag with a spacing of 0.1 yields 0.1; a missing tag,
// an uncalibrated one, or a spacing of 0, below 0, infinite or not a number yields kUncalibrated,
// so the result is always above zero.
float imageSpacing(CRecordsetImage image)
{
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (tag && tag->isCalibrated()) {
        const double spacing = tag->getPixelSpacing().first;
        // A calibration of 0 or one that is not a number would scale the image away.
        if (std::isfinite(spacing) && spacing > 0.0)
            return float(spacing);
    }
    return kUncalibrated;
}

} // namespace

CSuperimpositionUICore::CSuperimpositionUICore(QObject* plugin)
    : CSimulationUICore(plugin)
{
    m_pszLogComponent = "Superimposition";
}

CSuperimpositionUICore::~CSuperimpositionUICore() = default;

// Null when no view is selected or the selected one is not a 2D view, since qobject_cast passes
// null through. Callers have to test the result before use.
viewdeck::CView2D* CSuperimpositionUICore::selectedView2D() const
{
    return qobject_cast<viewdeck::CView2D*>(selectedView());
}

// Key of the second copy of a cephalogram, the one the user sees as the X-ray. An image key of abc
// gives background_abc. Opacity changes for the X-ray go to this key, overlays to the plain image
// key.
QString CSuperimpositionUICore::backgroundKey(const QString& imageKey)
{
    return QStringLiteral("background_") + imageKey;
}

// ---- the tab page ----

CUIFXControlPanelitemContainer* CSuperimpositionUICore::createSimulationDataContainer()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("SIMULATION DATA"), 1, nullptr);
    m_pSimulationDataItem = new CControlitemSimulationData(nullptr);
    container->addItem(m_pSimulationDataItem);
    // The signal comes from this object's own base class: when a load of the simulation data ends,
    // slotVTODataListLoadingCompleted refills the list made here.
    connect(this, &CSimulationUICore::signalVTODataListLoadingCompleted, this, &CSuperimpositionUICore::slotVTODataListLoadingCompleted);
    connect(m_pSimulationDataItem, &CControlitemSimulationData::signalSelectionChanged, this, &CSuperimpositionUICore::slotSelectionChanged);
    connect(m_pSimulationDataItem, &CControlitemSimulationData::signalCurrentSimulationDataChanged, this,
            &CSuperimpositionUICore::slotCurrentSimulationDataChanged);
    return container;
}

CUIFXControlPanelitemContainer* CSuperimpositionUICore::createSimulationTypeContainer()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("SIMULATION TYPE"), 1, nullptr);
    m_pSimulationTypeItem = new CControlitemSimulationType(nullptr);
    container->addItem(m_pSimulationTypeItem);
    connect(m_pSimulationTypeItem, &CControlitemSimulationType::signalTypeGuideline, this, &CSuperimpositionUICore::slotTypeGuideline);
    connect(m_pSimulationTypeItem, &CControlitemSimulationType::signalTypeAnalysis, this, &CSuperimpositionUICore::slotTypeAnalysis);
    connect(m_pSimulationTypeItem, &CControlitemSimulationType::signalTypeCurrentItemChanged, this,
            &CSuperimpositionUICore::slotTypeCurrentItemChanged);
    connect(m_pSimulationTypeItem, &CControlitemSimulationType::signalPanRotateClicked, this, &CSuperimpositionUICore::slotPanRotateClicked);
    connect(m_pSimulationTypeItem, &CControlitemSimulationType::signalResetClicked, this, &CSuperimpositionUICore::slotManipulatorResetClicked);
    return container;
}

CUIFXControlPanelitemContainer* CSuperimpositionUICore::createSimulationFunctionContainer()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("SIMULATION"), 1, nullptr);
    m_pSimulationFunctionItem = new CControlitemSimulationFunction(nullptr);
    container->addItem(m_pSimulationFunctionItem);
    // This tab offers no 3D photo.
    if (auto* button = m_pSimulationFunctionItem->findChild<QPushButton*>(QStringLiteral("btnControlCreate3DPhoto")))
        button->hide();
    connect(m_pSimulationFunctionItem, &CControlitemSimulationFunction::signalMorphing, this, &CSuperimpositionUICore::slotMorphing);
    connect(m_pSimulationFunctionItem, &CControlitemSimulationFunction::signalComparing, this, &CSuperimpositionUICore::slotComparing);
    return container;
}

CUIFXControlPanelitemContainer* CSuperimpositionUICore::createImageContainer()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("IMAGE"), 1, nullptr);
    m_pImageItemSI = new CControlitemImage(nullptr);
    m_pImageItemSI->showPhotoOpacityOnly();
    container->addItem(m_pImageItemSI);
    setImageItem(m_pImageItemSI);
    connect(m_pImageItemSI, &CControlitemImage::signalClickedAnlaysis, this, &CSuperimpositionUICore::slotClickedAnalysis);
    connect(m_pImageItemSI, &CControlitemImage::signalClickedPhoto, this, &CSuperimpositionUICore::slotClickedPhoto);
    connect(m_pImageItemSI, &CControlitemImage::signalClickedXray, this, &CSuperimpositionUICore::slotClickedXray);
    connect(m_pImageItemSI, &CControlitemImage::signalChangedPhotoOpacity, this, &CSuperimpositionUICore::slotChangedPhotoOpacity);
    connect(m_pImageItemSI, &CControlitemImage::signalChangedXRayOpacity, this, &CSuperimpositionUICore::slotChangedXRayOpacity);
    // These run while the workspace is still empty.
    m_pImageItemSI->setXrayChecked(true);
    m_pImageItemSI->setAnalysisChecked(true);
    m_pImageItemSI->setPhotoEnabled(false);
    // While m_xrayKeys is empty this returns before it changes any opacity, so it is harmless
    // ahead of the first load.
    slotClickedPhoto(false);
    return container;
}

CUIFXControlPanelitemContainer* CSuperimpositionUICore::createSettingContainer()
{
    auto* container = new CUIFXControlPanelitemContainer(QString(), 1, nullptr);
    m_pSettingItem = new CControlitemSuperimpositionSetting(nullptr);
    container->addItem(m_pSettingItem);
    connect(m_pSettingItem, &CControlitemSuperimpositionSetting::signalSuperimpositionSettings, this,
            &CSuperimpositionUICore::slotSuperimpositionSettings);
    return container;
}

// Builds the page from the inside out. The view widget has to exist first because the workspace
// takes it as its content and the signal connections below are made to it; the panel's containers
// create the control items that the slots use later.
CUIFXTabPage* CSuperimpositionUICore::createTabPage()
{
    createViewWidget();
    m_pTabPage = new CUIFXTabPage(nullptr);
    auto* panel = new CUIFXControlPanel(m_pTabPage);
    m_pTabPage->setControlPanel(panel);
    panel->addItem(createSimulationDataContainer());
    panel->addItem(createSimulationTypeContainer());
    panel->addItem(createSimulationFunctionContainer());
    panel->addItem(createImageContainer());
    panel->addStretch();
    panel->addItem(createSettingContainer());

    m_pToolBar = new CSimulationToolBar(this, m_pTabPage, 0x0FFFFFFF);
    m_pToolBar->initialize(this, 0x0FFFFFFF);
    m_pToolBar->hideToolBar();
    m_pTabPage->setToolBar(m_pToolBar);

    m_pWorkspace = new CUIFXWorkspace(nullptr);
    m_pWorkspace->setWidget(m_pViewWidget);
    // No side panel: the view takes the whole workspace.
    m_pWorkspace->setControlPanelVisible(false);
    m_pTabPage->setWorkspace(m_pWorkspace);

    setDefaultLayout();
    // value(0) gives null for an empty list, so a layout without views leaves no tile selected
    // instead of reading past the end.
    if (viewdeck::CView* view = m_pViewWidget->views().value(0))
        if (Layout::Tile* tile = view->layoutTile())
            tile->setSelected(true);

    connect(m_pTabPage, &CUIFXTabPage::signalResizeTabPage, this, &CSuperimpositionUICore::slotResizeTabpage);
    // The view widget reports the selected view's own pans and zooms.
    connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedImageMoved, this,
            [this](viewdeck::CView2D*, QVector2D delta) { slotSelectedImageMoved(delta); });
    connect(m_pViewWidget, &viewdeck::CWidget::signalSelectedImageZoomed, this,
            [this](viewdeck::CView2D*, float delta) { slotSelectedImageZoomed(delta); });
    // Covers the views whose controller already exists. The others are connected by
    // slotAddImageToView, once an image reaches them.
    for (viewdeck::CView* view : m_pViewWidget->views())
        connectViewController(view);
    connect(m_pViewWidget, &viewdeck::CWidget::signalMouseEventOnView, this,
            &CSuperimpositionUICore::slotMouseEventOnView);
    connect(m_pViewWidget, &viewdeck::CWidget::signalRequestOverlayContextMenu, this,
            &CSimulationUICore::slotRequestOverlayContextMenu);
    loadControlPoints();
    loadVtoStoSettings();
    auto* shortcut = new CShortcut(m_pTabPage);
    connect(shortcut, &CShortcut::signalShotcutActivated, this, &CSuperimpositionUICore::slotHandleShortCut);
    connect(this, &CSimulationUICore::signalAddImageToView, this, &CSuperimpositionUICore::slotAddImageToView);
    connect(this, &CSimulationUICore::signalResetViewCompleted, this, &CSuperimpositionUICore::slotResetViewCompleted);
    return m_pTabPage;
}

// Turns off the controller's brightness and contrast shortcuts and listens for its manipulator
// being switched. Does nothing for a view that is not 2D, has no tile or has no controller yet, so
// it can be called early and again later.
void CSuperimpositionUICore::connectViewController(viewdeck::CView* view)
{
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    Layout::Tile* tile = view2D ? view2D->layoutTile() : nullptr;
    // The tile makes its controller once it is shown.
    auto* controller = tile ? qobject_cast<viewdeck::CViewController2D*>(tile->controller()) : nullptr;
    if (!controller)
        return;
    controller->setShortcutBrightnessEnabled(false);
    controller->setShortcutContrastEnabled(false);
    // This method runs again for every image added to a view. Without the unique connection the
    // slot would be called once per added image for a single change.
    connect(controller, &viewdeck::CViewController2D::manipulatorEnabledChanged, this,
            &CSuperimpositionUICore::slotManipulatorEnabledChanged, Qt::UniqueConnection);
}

// Runs after an image is added: the controller may exist by now, so the connection is tried again,
// and the top centre and bottom left texts get their styles. These corners hold the
// superimposition's name and the legend.
void CSuperimpositionUICore::slotAddImageToView(viewdeck::CView* pView, QString strFileName)
{
    Q_UNUSED(strFileName)
    if (!pView)
        return;
    connectViewController(pView);
    makeOverlayTextStyle(pView, viewdeck::CView::InfoTopCenter);
    setSuperimpositionInfoTextStyle(pView, viewdeck::CView::InfoBottomLeft);
}

// ---- images on the view ----

void CSuperimpositionUICore::addRecordsetImageToView(viewdeck::CView* view, CRecordset recordset,
                                                     CRecordsetImage image, const QString& key)
{
    // Decodes the image, adds it under the given key and records what later steps look up: its
    // pixel size, its calibration and its tag. The picture starts fully transparent, and the
    // caller decides what becomes visible.
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D)
        return;
    // An image that cannot be decoded is logged and left out before the current record set key or
    // any size is changed.
    const QImage pixels = image.getImage(false);
    if (pixels.isNull()) {
        log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(image.getLocalFileName()));
        return;
    }
    setCurrentRecordsetKey(recordset.getRecordsetKey());
    const viewdeck::SImageFileInfo info {image.getModality(), key, image.getLocalFileName()};
    m_strReserved1 = info.strModality;
    m_strReserved2 = info.strFileName;
    m_strReserved3 = info.strFilePath;
    view2D->addImage(info, pixels, viewdeck::CView2D::FitToTile);
    if (m_pToolBar && !m_pToolBar->isFullSet())
        setViewRecordsetInfo(view2D, currentRecordsetKey());
    // Added at opacity 0. slotSelectionChanged later raises a photo to its own opacity, while a
    // cephalogram stays at 0 and is shown through its background copy.
    view2D->setOpacity(0.0f, key);
    view2D->setCalValue(imageSpacing(image), QString());
    image.getKVATag(recordset.getRecordsetKey(), false);
    // From here on the view key stands in for the file name. findViewImage compares getFileName
    // with the key, so it could not find the image under its stored name.
    image.setFileName(key);
    // The size of the decoded picture in pixels; building a tracing and warping a photo both read
    // it from here by key.
    m_mapImageSize.insert(key, pixels.size());
    getImageTag(view2D, recordset, image);
    emit signalAddImageToView(view2D, info.strModality);
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    const QString chartNo = patients ? patients->getPatientInfo().getChartNo() : QString();
    // The patient is marked as recently viewed when the chart number differs from the last one
    // marked. Loading a cephalogram and a photo for three data sets of one patient thus makes one
    // call, not six.
    if (patients && !chartNo.isEmpty() && chartNo != m_lastMarkedChartNo) {
        m_lastMarkedChartNo = chartNo;
        patients->addPatientToRecentlyViewedList(chartNo);
    }
    makeInfoTextStyle(view2D, viewdeck::CView::InfoTopLeft);
}

// Adds the visible copy of a cephalogram, beneath the photos. With the X-ray in a separate
// picture, its opacity can change without touching the image that carries the tracing. A file that
// does not decode adds nothing.
void CSuperimpositionUICore::addBackgroundImage(viewdeck::CView2D* view, const QString& fileName, const QString& key)
{
    if (!view)
        return;
    const QString path = getImagesFolder() + QLatin1Char('/') + fileName;
    CRecordsetImage file;
    file.setFileName(fileName);
    const QImage pixels = file.getImage(false);
    if (pixels.isNull())
        return;
    // Read before the add and written back after it, so that adding the copy leaves the view with
    // the calibration it had.
    const float calibration = view->calValue(QString());
    view->addImage(viewdeck::SImageFileInfo {kCephalo, key, path}, pixels, viewdeck::CView2D::FitToTile);
    view->setOpacity(0.0f, key);
    view->setStackLevel(kXrayLevel, key);
    view->setCalValue(calibration, QString());
}

// Looks up an image of the view by modality and view key. With no match it returns a default
// image, which callers recognise by its empty file name.
CRecordsetImage CSuperimpositionUICore::findViewImage(viewdeck::CView* view, const QString& modality,
                                                      const QString& key) const
{
    // Qt returns the values of one key with the newest first. Reversing them searches in the order
    // of adding, so of two images with the same modality and key the earlier one wins.
    QList<CRecordsetImage> images = m_mapViewImages.values(view);
    std::reverse(images.begin(), images.end());
    for (const CRecordsetImage& image : qAsConst(images)) {
        if (image.getModality() == modality && image.getFileName() == key)
            return image;
    }
    return CRecordsetImage();
}

void CSuperimpositionUICore::refreshImageInfo(QVector2D oldPos, bool bForceUseOldPos)
{
    if (selectedView2D())
        slotImageInfo(oldPos, bForceUseOldPos);
}

// Fetches the tag of a data set's cephalogram. It returns false if the image is not on the view,
// leaving the output as it was, or if the image has no tag, leaving the output null.
bool CSuperimpositionUICore::dataSetTag(viewdeck::CView2D* view, const SSimulationDataEntry& dataSet,
                                        QSharedPointer<CTagInfo>* tag)
{
    CRecordsetImage ceph = findViewImage(view, kCephalo, dataSet.imageKey);
    if (ceph.getFileName().isEmpty())
        return false;
    *tag = ceph.getKVATag(SRecordsetKey(), false);
    return !tag->isNull();
}

// Reads the stored position of the patient information from an image's tag. The overlay counts
// only if it has the expected type and name, a first text that is not empty and at least one
// point; otherwise the output is left unchanged.
bool CSuperimpositionUICore::findPatientInfoOverlayPosition(CRecordsetImage image, QVector2D& out)
{
    const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
    if (!tag)
        return false;
    const viewdeck::SOverlayInfo info = patientInfoOverlay(tag->getAnnotations()->getPatientInfo());
    if (info.type != viewdeck::OverlayTextInfo || info.strName != kPatientInfo || info.texts.isEmpty()
        || info.texts.first().isEmpty() || info.points.isEmpty())
        return false;
    out = info.points.first();
    return true;
}

// The full qualification is needed: inside the class the plain name means this method, which hides
// the free function.
QString CSuperimpositionUICore::earliestDataSetKey() const { return ::kalvora::earliestDataSetKey(m_dataSets); }

// Position of the data set with this name, or -1. If two share a name, the first is found.
int CSuperimpositionUICore::indexOfDataSet(const QString& name) const
{
    for (int i = 0; i < m_dataSets.size(); ++i) {
        if (m_dataSets.at(i).name == name)
            return i;
    }
    return -1;
}

// Removes the tracings but keeps the pictures. Overlays are stored under the cephalogram's key, so
// that key is enough to reach them.
void CSuperimpositionUICore::removeDataSetOverlays()
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    for (const SSimulationDataEntry& dataSet : qAsConst(m_dataSets))
        view->deleteOverlays(viewdeck::OverlayAll, dataSet.imageKey);
}

// ---- tracings ----

CVtoStoOverlay CSuperimpositionUICore::buildDataSetTracing(const SSimulationDataEntry& dataSet,
                                                           const QSharedPointer<CTagInfo>& tag, const QString& imageKey)
{
    // Works in two stages: first the tracing as the tag records it, then, for a data set with a
    // named simulation, the same tracing with the simulation's movements replayed on it. A null
    // view or tag gives an empty tracing, which callers detect by its empty overlays.
    CVtoStoOverlay tracing;
    viewdeck::CView2D* view = selectedView2D();
    if (!view || !tag)
        return tracing;
    // Counts the builds that are really done; a tracing taken from m_tracings does not pass here.
    ++m_tracingBuilds;
    const float calibration = view->calValue(imageKey);
    tracing.setImageSize(m_mapImageSize.value(imageKey));
    // One value serves both directions, so pixels are taken as square.
    tracing.setPixelSpacing(calibration, calibration);
    // The tag's own overlays go in first and the outlines from its simulation part are applied on
    // top. The landmark extraction that follows needs both in place.
    tracing.setOverlays(overlaysFromTagInfo(tag, kCephalo), m_analysisName);
    tracing.applyOverlays(outlineOverlays(*tag->getSimulation(), kCephalo));
    // The soft-tissue landmarks are the profiles' key points.
    tracing.extractProfileLandmarks();
    if (tracing.hasAllLandmarks())
        tracing.buildOverlays();
    // A plain record set has no movements to replay, so its recorded tracing is the result.
    if (dataSet.vtosto.getName().isEmpty())
        return tracing;
    // The class name, control points, settings and starting tracing are all set before the first
    // history row is applied, because the rows act on that state.
    CVtoStoMovement movement;
    movement.setModality(kCephalo);
    movement.setClassName(dataSet.recordset.getClassification());
    movement.setControlPoints(&m_vecControlPoints);
    movement.setSettings(&m_vecVTOSTOSettings);
    movement.setOverlay(tracing);
    // The simulation's recorded movements are applied one after another in the order of the rows.
    // The lambda returns names unchanged, so they are used as stored.
    const CTagWarpingHistoryList record = tag->getSimulation()->getWarpingHistoryList(dataSet.vtosto.getName());
    for (const SWarpingHistoryItem& row : warpingHistoryRows(record, [](const QString& name) { return name; }))
        applyWarpingHistoryRow(movement, row);
    // This refers to the tracing inside the local movement object. Returning it by value copies it
    // out before that object is destroyed.
    CVtoStoOverlay& moved = movement.getMovedOverlay();
    moved.setAnalysisName(m_analysisName);
    moved.analyze();
    return moved;
}

// Tells whether a kept tracing still matches everything it was built from. Qt's containers share
// data until one side is written to, so isSharedWith compares pointers instead of contents. A
// rewritten list with equal contents also counts as changed, which costs one rebuild and never
// shows an old tracing. The tag must not be null.
bool CSuperimpositionUICore::isTracingCurrent(const SBuiltTracing& built, const SSimulationDataEntry& dataSet,
                                              const QSharedPointer<CTagInfo>& tag, float calibration) const
{
    // A weak reference whose tag has been destroyed gives null here, as does a blank entry, so
    // neither can equal the live tag.
    if (built.tag.toStrongRef() != tag)
        return false;
    const CTagAnnotations& a = *tag->getAnnotations();
    const CTagAnnotations& b = built.annotations;
    const CTagSimulation& simulation = *tag->getSimulation();
    // Each getter hands out a shared copy of the tag's own container.
    return built.landmarks.isSharedWith(tag->getLandmarksList())
           && built.realignedLandmarks.isSharedWith(simulation.getRealignedLandmarks())
           && built.histories.isSharedWith(simulation.getWarpingHistoryLists())
           && a.getLengths().isSharedWith(b.getLengths()) && a.getMultiLengths().isSharedWith(b.getMultiLengths())
           && a.getAngles().isSharedWith(b.getAngles()) && a.getMemos().isSharedWith(b.getMemos())
           && a.getFreeDraws().isSharedWith(b.getFreeDraws()) && a.getLines().isSharedWith(b.getLines())
           && a.getRectangles().isSharedWith(b.getRectangles()) && a.getEllipses().isSharedWith(b.getEllipses())
           && built.patientInfo.isSharedWith(a.getPatientInfo().properties())
           && built.controlPoints.isSharedWith(m_vecControlPoints) && built.settings.isSharedWith(m_vecVTOSTOSettings)
           && built.definitions == CCommonstore::getInstance().getAnalysisData() && built.calibration == calibration
           && built.imageSize == m_mapImageSize.value(dataSet.imageKey) && built.analysisName == m_analysisName
           && built.simulationName == dataSet.vtosto.getName()
           && built.className == dataSet.recordset.getClassification();
}

// Returns the kept tracing of a data set, building it first if it is new or out of date. The
// result refers to the entry in m_tracings and must not be used after that entry is erased or the
// container cleared.
SBuiltTracing& CSuperimpositionUICore::builtTracing(const SSimulationDataEntry& dataSet,
                                                    const QSharedPointer<CTagInfo>& tag)
{
    viewdeck::CView2D* view = selectedView2D();
    const float calibration = view ? view->calValue(dataSet.imageKey) : 0.0f;
    // The index operator inserts a blank entry for an unknown key. Its tag is null, so
    // isTracingCurrent rejects it and the build below runs.
    SBuiltTracing& built = m_tracings[dataSet.imageKey];
    if (view && tag && isTracingCurrent(built, dataSet, tag, calibration))
        return built;
    // Starts from a blank entry, so that no landmark points of the previous build remain. Without
    // a view or tag the caller gets this blank entry, with no overlays.
    built = SBuiltTracing();
    if (!view || !tag)
        return built;
    // The fields up to className are the inputs that isTracingCurrent compares. If
    // buildDataSetTracing comes to depend on something more, it has to be stored here and compared
    // there, or a stale tracing would be reused.
    built.tag = tag;
    built.landmarks = tag->getLandmarksList();
    built.realignedLandmarks = tag->getSimulation()->getRealignedLandmarks();
    built.histories = tag->getSimulation()->getWarpingHistoryLists();
    built.annotations = *tag->getAnnotations();
    built.patientInfo = tag->getAnnotations()->getPatientInfo().properties();
    built.controlPoints = m_vecControlPoints;
    built.settings = m_vecVTOSTOSettings;
    built.definitions = CCommonstore::getInstance().getAnalysisData();
    built.calibration = calibration;
    built.imageSize = m_mapImageSize.value(dataSet.imageKey);
    built.analysisName = m_analysisName;
    built.simulationName = dataSet.vtosto.getName();
    built.className = dataSet.recordset.getClassification();
    built.tracing = buildDataSetTracing(dataSet, tag, dataSet.imageKey);
    // Drawing rebuilds the profiles from the landmarks, the same each time:
    // done once here, on a copy, so the built tracing stays as it was.
    built.drawn = built.tracing;
    built.drawn.getSoftTissueOutline(QStringLiteral("Upper profile"));
    built.drawn.getSoftTissueOutline(QStringLiteral("Lower profile"));
    // Indexes the landmarks by name for alignmentTargets. Records without points are passed over,
    // and of several with one name the first is kept.
    for (const OverlayInfoPtr& record : built.tracing.landmarkOverlays()) {
        if (!record->points.isEmpty() && !built.landmarkPoints.contains(record->strName))
            built.landmarkPoints.insert(record->strName, record->points.first().toPointF());
    }
    return built;
}

// Turns a guideline into at most one line or arc, measured on the tracing now in m_analysis. That
// member must therefore hold the right data set's tracing before the call. A null guideline, fewer
// than two parameters or an unavailable point gives an empty result.
QVector<viewdeck::SOverlayInfo> CSuperimpositionUICore::guidelineOverlays(const CGuideline* guideline)
{
    if (!guideline)
        return {};
    const QVector<SFormulaParam> params = guideline->getParams();
    if (params.size() < 2)
        return {};
    const QString modality = kCephalo;
    // The engine answers in millimetres; the overlays are in the selected
    // tracing's image pixels.
    viewdeck::CView2D* view = selectedView2D();
    const float spacing = view ? view->calValue(QString()) : 0.0f;
    // With a spacing of 0.1 mm per pixel, 50 mm becomes 500 pixels. A spacing of 0 leaves the
    // value unconverted instead of dividing by zero.
    auto pixels = [spacing](const QVector2D& mm) { return spacing > 0.0f ? mm / spacing : mm; };
    viewdeck::SOverlayInfo record;
    record.strName = guideline->getName();
    if (guideline->getType() == CGuideline::eLine) {
        if (!m_analysis.isParamAvailable(modality, params[0].kind, params[0].value)
            || !m_analysis.isParamAvailable(modality, params[1].kind, params[1].value))
            return {};
        QVector2D p = m_analysis.calcPosByMeasurement(modality, params[0]);
        QVector2D q = m_analysis.calcPosByMeasurement(modality, params[1]);
        // For p at (0, 0), q at (10, 0), a starting value of 1 and an ending value of 2, the line
        // runs from (-25, 0) to (60, 0). If both points coincide, Qt's normalized gives a zero
        // vector and the line is not extended. The extension is in millimetres, so it comes before
        // the conversion to pixels.
        const QVector2D direction = (q - p).normalized();
        // Extended beyond each end by 25 times the guideline's starting and ending values.
        p -= direction * (25.0f * guideline->getStarting());
        q += direction * (25.0f * guideline->getEnding());
        record.type = viewdeck::OverlaySimpleLine;
        record.points = {pixels(p), pixels(q)};
        return {record};
    }
    if (guideline->getType() == CGuideline::eArc) {
        if (!m_analysis.isParamAvailable(modality, params[0].kind, params[0].value))
            return {};
        // The first parameter gives the centre of the arc, the second its radius.
        const QVector2D centre = m_analysis.calcPosByMeasurement(modality, params[0]);
        const float radius = m_analysis.paramValue(modality, params[1]);
        const float a = guideline->getStarting();
        const float b = guideline->getEnding();
        // The ending value is a sweep added to the start, and both angles are mirrored. Starting
        // at 30 with a sweep of 60 gives 150 and 90; starting at 200 with a sweep of 40 uses 540
        // and gives 340 and 300. The larger base keeps the first angle from going negative for
        // starts between 180 and 360.
        const QVector2D arc = a <= 180.0f ? QVector2D(180.0f - a, 180.0f - (a + b)) : QVector2D(540.0f - a, 540.0f - (a + b));
        record.type = viewdeck::OverlaySimpleArc;
        // The centre and radius are lengths and are converted to pixels; the third entry holds two
        // angles and is passed as it is.
        record.points = {pixels(centre), pixels(QVector2D(radius, radius)), arc};
        return {record};
    }
    return {};
}

// Draws one data set's share of a definition: its guidelines, then the regions belonging to its
// landmarks. The guidelines are measured on m_analysis, which the caller sets to the same data set
// first. Guidelines and landmarks that were not found are null and draw nothing.
void CSuperimpositionUICore::drawDefinition(viewdeck::CView2D* view, SBuiltTracing& built,
                                            const SSuperimpositionLandmarks& definition,
                                            const viewdeck::SOverlayStyleInfo& style)
{
    for (const CGuideline* guideline : definition.guidelines) {
        for (const viewdeck::SOverlayInfo& overlay : guidelineOverlays(guideline))
            addDataSetOverlay(view, overlay, style);
    }
    QVector<QString> names;
    for (const CLandmark* landmark : definition.landmarks) {
        if (landmark)
            names.append(landmark->getName());
    }
    // Passes the drawing copy, because drawing can rebuild profiles and the kept tracing also
    // serves alignment.
    drawDefinitionRegions(view, built.drawn, names, style, false);
}

// Draws the chosen analysis for the loaded data sets, one colour per data set. It needs
// m_analysisName to be set, and it selects each cephalogram on the view in turn while drawing.
void CSuperimpositionUICore::drawAnalysisOverlays()
{
    viewdeck::CView2D* view = selectedView2D();
    if (m_analysisName.isEmpty() || !view)
        return;
    // Remembered because the loop changes the selected image; it is put back at the end.
    const QString selected = view->getSelectedImage();
    const bool analysis = m_pImageItemSI && m_pImageItemSI->isAnalysisChecked();
    for (int i = 0; i < m_dataSets.size(); ++i) {
        const SSimulationDataEntry& dataSet = m_dataSets.at(i);
        view->setSelectedImage(dataSet.imageKey);
        CRecordsetImage ceph = findViewImage(view, kCephalo, dataSet.imageKey);
        if (ceph.getFileName().isEmpty())
            break;
        const QSharedPointer<CTagInfo> tag = ceph.getKVATag(SRecordsetKey(), false);
        if (!tag)
            break;
        SBuiltTracing& built = builtTracing(dataSet, tag);
        if (built.tracing.getOverlays().isEmpty())
            continue;
        // A working copy: calculate and analyze below act on m_analysis and leave the kept tracing
        // alone.
        m_analysis = built.tracing;
        m_analysis.setAnalysisName(m_analysisName);
        // The colour of the data set's legend line: its place in the loaded list.
        const viewdeck::SOverlayStyleInfo style = makeSuperimpositionOverlayStyle(i);
        // Collects the landmarks, then what calculate returns, then the measurements. The
        // measurements are read after analyze has run on the same object.
        OverlayInfoList records = m_analysis.landmarkOverlays();
        records += m_analysis.calculate();
        m_analysis.analyze();
        records += m_analysis.measurementOverlays();
        for (const OverlayInfoPtr& record : qAsConst(records))
            addDataSetOverlay(view, *record, style);
        drawToothFigures(view, built.tracing.getOverlays(), style);
        for (const viewdeck::SOverlayInfo& overlay : qAsConst(built.tracing.getOverlays())) {
            if (overlay.type != viewdeck::OverlaySpline)
                continue;
            // The two soft-tissue profiles are drawn as outlines from the drawing copy. The
            // Maxilla, Mandible and Symphysis splines are left out, and the remaining splines are
            // drawn unchanged.
            if (overlay.strName == QLatin1String("Upper profile") || overlay.strName == QLatin1String("Lower profile"))
                drawProfileOutline(view, built.drawn, overlay.strName, style, false);
            else if (overlay.strName != QLatin1String("Maxilla") && overlay.strName != QLatin1String("Mandible")
                     && overlay.strName != QLatin1String("Symphysis"))
                addDataSetOverlay(view, overlay, style);
        }
    }
    view->setSelectedImage(selected);
    // The overlays just added take on the state of the Analysis button, so a tracing drawn while
    // the button is off stays hidden.
    slotClickedAnalysis(analysis);
}

// ---- definitions and alignment ----

SSuperimpositionLandmarks
CSuperimpositionUICore::showSuperimpositionDataOnView(const kpquellarclient::zezedor::SSuperimpositionInfo& definition)
{
    // Resolves the landmark and guideline names of a definition to objects of the analysis data
    // and keeps the result under the definition's name, so choosing it again needs no request. The
    // pointers are borrowed, not owned. Guideline and landmark lists may contain null for a name
    // that is not found.
    log(Logsink::Info, QStringLiteral("showSuperimpositionDataOnView:") + definition.name);
    SSuperimpositionLandmarks resolved;
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    if (data) {
        resolved.origin = data->getLandmarkByModalityAndName(kCephalo, definition.origin);
        resolved.pointA = data->getLandmarkByModalityAndName(kCephalo, definition.pointA);
        resolved.pointB = data->getLandmarkByModalityAndName(kCephalo, definition.pointB);
        for (const QString& name : definition.guidelines)
            resolved.guidelines.append(data->getGuidelineByModalityAndName(kCephalo, name));
        for (const QString& name : definition.interestingLandmarks)
            resolved.landmarks.append(data->getLandmarkByModalityAndName(kCephalo, name));
    }
    m_definitions.insert(definition.name, resolved);
    return resolved;
}

// Finishes a request started by slotTypeCurrentItemChanged. After a failed reply nothing is
// stored, so choosing the same entry again sends a new request.
void CSuperimpositionUICore::onDefinitionReply(kpquellarclient::zezedor::CGetSuperimpositions* request, bool success)
{
    if (success && request)
        applySuperimposition(showSuperimpositionDataOnView(request->superimposition));
    // This runs inside the request's own signal. deleteLater puts the deletion off until control
    // is back in the event loop, where a direct delete would destroy the sender while it is still
    // emitting.
    if (request)
        request->deleteLater();
}

QVector<SAlignmentTarget> CSuperimpositionUICore::alignmentTargets(viewdeck::CView2D* view,
                                                                  const SSuperimpositionLandmarks& definition)
{
    // Makes one target per loaded data set, in the order of m_dataSets, including those that
    // cannot be fitted. A target is marked complete when the origin and both points were all found
    // in the tracing.
    QVector<SAlignmentTarget> targets;
    for (const SSimulationDataEntry& dataSet : qAsConst(m_dataSets)) {
        SAlignmentTarget target;
        target.imageKey = dataSet.imageKey;
        target.photoKey = dataSet.photoKey;
        target.backgroundKey = backgroundKey(dataSet.imageKey);
        QSharedPointer<CTagInfo> tag;
        // The three landmarks are tested before anything else because the lambda below reads their
        // names without a check of its own.
        if (definition.origin && definition.pointA && definition.pointB && dataSetTag(view, dataSet, &tag)) {
            const SBuiltTracing& built = builtTracing(dataSet, tag);
            if (!built.tracing.getOverlays().isEmpty()) {
                const QHash<QString, QPointF>& points = built.landmarkPoints;
                auto point = [&points](const CLandmark* landmark, QPointF* out) {
                    // Searching instead of taking a default value keeps a missing landmark apart
                    // from one that lies at (0, 0).
                    const auto found = points.constFind(landmark->getName());
                    if (found == points.cend())
                        return false;
                    *out = found.value();
                    return true;
                };
                target.complete = point(definition.origin, &target.origin) && point(definition.pointA, &target.pointA)
                                  && point(definition.pointB, &target.pointB);
            }
        }
        targets.append(target);
    }
    return targets;
}

// Moves the data sets into line without redrawing their tracings.
void CSuperimpositionUICore::alignDataSets(viewdeck::CView2D* view, const SSuperimpositionLandmarks& definition)
{
    if (!view)
        return;
    alignTracings(view, alignmentTargets(view, definition));
}

// Draws a definition on each data set that has a usable tracing, then aligns the data sets by its
// landmarks. Data sets without a tag or with an empty tracing are skipped and the loop goes on.
void CSuperimpositionUICore::applySuperimposition(const SSuperimpositionLandmarks& definition)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    const QString selected = view->getSelectedImage();
    const bool analysis = m_pImageItemSI && m_pImageItemSI->isAnalysisChecked();
    // Each tracing is built once and kept until what it was built from
    // changes: drawing and aligning here, and the next apply (zoom step,
    // resize, another choice), take the kept one.
    for (int i = 0; i < m_dataSets.size(); ++i) {
        const SSimulationDataEntry& dataSet = m_dataSets.at(i);
        view->setSelectedImage(dataSet.imageKey);
        QSharedPointer<CTagInfo> tag;
        if (!dataSetTag(view, dataSet, &tag))
            continue;
        SBuiltTracing& built = builtTracing(dataSet, tag);
        if (built.tracing.getOverlays().isEmpty())
            continue;
        // guidelineOverlays measures on m_analysis, so it has to hold this data set's tracing
        // before drawDefinition is called.
        m_analysis = built.tracing;
        // The style is the data set's place in the loaded list, so the tracing
        // has the colour its legend line shows even when an earlier data set
        // was skipped.
        drawDefinition(view, built, definition, makeSuperimpositionOverlayStyle(i));
    }
    // Aligning takes at least two data sets, as a single one has nothing to be fitted to. It also
    // needs the origin landmark to be known.
    if (m_dataSets.size() > 1 && definition.origin)
        alignTracings(view, alignmentTargets(view, definition));
    view->setSelectedImage(selected);
    slotClickedAnalysis(analysis);
}

void CSuperimpositionUICore::showSuperimpositionName(const QString& label)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    view->setInfoText(viewdeck::CView::InfoTopCenter, label);
    view->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
    view->setInfoColor(viewdeck::CView::InfoTopCenter, QStringLiteral("#ffffff"));
    log(Logsink::Info, QStringLiteral("showSuperImpositioNname :") + label);
}

// Shows or hides the tracings without deleting them, so switching back needs no new drawing. The
// pictures keep their opacity.
void CSuperimpositionUICore::slotClickedAnalysis(bool bChecked)
{
    viewdeck::CView2D* view = selectedView2D();
    if (m_dataSets.isEmpty() || !view)
        return;
    for (const SSimulationDataEntry& dataSet : qAsConst(m_dataSets))
        view->setOverlaysVisible(viewdeck::OverlayAll, bChecked, dataSet.imageKey);
}

// Redraws the view for the entry chosen in the type list. An analysis is drawn at once; a
// superimposition is applied at once if its definition is held, and otherwise when the server's
// reply arrives, after this method has returned.
void CSuperimpositionUICore::slotTypeCurrentItemChanged()
{
    if (viewdeck::CView2D* view = selectedView2D())
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    // The name goes into each tracing and is compared in isTracingCurrent. A superimposition is
    // drawn with an empty name, so changing from an analysis to a superimposition rebuilds the
    // tracings once.
    m_analysisName.clear();
    removeDataSetOverlays();
    if (m_pTabPage)
        m_pTabPage->setCursor(Qt::WaitCursor);
    if (m_pSimulationDataItem)
        m_pSimulationDataItem->setEnabled(false);
    if (m_pSimulationTypeItem && m_pSimulationTypeItem->getCurrentListItem()) {
        if (m_pSimulationTypeItem->isAnalysisType()) {
            m_analysisName = m_pSimulationTypeItem->getCurrentItemName();
            drawAnalysisOverlays();
        } else {
            slotPanRotateClicked(false);
            showSuperimpositionName(m_pSimulationTypeItem->getCurrentItemLabel());
            const QString name = m_pSimulationTypeItem->getCurrentItemName();
            if (m_definitions.contains(name)) {
                applySuperimposition(m_definitions.value(name));
            } else {
                auto* request = new kpquellarclient::zezedor::CGetSuperimpositions(
                    CCommonstore::getInstance().getHttpClient());
                request->name = name;
                // A result other than 0 means that the request was not started, so it is deleted
                // here. After a successful start onDefinitionReply takes over its deletion.
                if (request->send() != 0) {
                    delete request;
                } else {
                    // Passing this object as the context lets Qt drop the connection if the object
                    // is destroyed before the reply arrives.
                    connect(request, &kpquellarclient::CApiBase::signalFinished, this,
                            [this, request](bool bNoError) { onDefinitionReply(request, bNoError); });
                }
            }
        }
    }
    // The data set current in the list is made current on the view again, which also selects its
    // cephalogram and puts its opacities on the sliders.
    const QString current = m_pSimulationDataItem ? m_pSimulationDataItem->getCurrentSimulationDataName() : QString();
    if (!current.isEmpty())
        slotCurrentSimulationDataChanged(current);
    else if (viewdeck::CView2D* view = selectedView2D())
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    if (m_pSimulationDataItem)
        m_pSimulationDataItem->setEnabled(true);
    if (m_pTabPage)
        m_pTabPage->unsetCursor();
}

// Reloads the checked data sets before drawing. If none can be loaded, slotSelectionChanged draws
// nothing itself, and the second call still clears the previous name and overlays.
void CSuperimpositionUICore::slotTypeAnalysis()
{
    log(Logsink::Info, QStringLiteral("Analysis"));
    slotSelectionChanged();
    slotTypeCurrentItemChanged();
}

void CSuperimpositionUICore::slotTypeGuideline()
{
    log(Logsink::Info, QStringLiteral("show guide line"));
    slotSelectionChanged();
    slotTypeCurrentItemChanged();
}

void CSuperimpositionUICore::slotSuperimpositionSettings()
{
    log(Logsink::Info, QStringLiteral("Superimposition Settings"));
    CSuperimpositionSettingDialog dialog(m_pTabPage);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Accepted settings may have changed any definition, so the held ones are dropped along with
    // the tracings and fetched or built again when next needed. After a cancelled dialog both are
    // kept.
    m_definitions.clear();
    m_tracings.clear();
    if (m_pSimulationTypeItem)
        m_pSimulationTypeItem->loadGuidelineList();
}

// ---- data sets ----

QString CSuperimpositionUICore::legendLine(const SSimulationDataEntry& dataSet, int index) const
{
    // Builds one legend line as rich text: a coloured square, then the simulation's name with the
    // date, or for a plain record set the date with its classification and dental age. The index
    // must be the data set's position in m_dataSets, so that the square matches the tracing's
    // colour.
    const viewdeck::SOverlayStyleInfo style = makeSuperimpositionOverlayStyle(index);
    // The tracing's colour marks its key; the text is white, which reads on
    // the view's dark ground where a dark tracing colour would not.
    const QString key = QStringLiteral("<font color=\"%1\">\u25a0</font> ").arg(style.lineStyles.value(1).strColor);
    const QString date = dataSet.recordset.getCreatedDate().toString(getDateFormat());
    QString text;
    if (!dataSet.vtosto.getName().isEmpty()) {
        text = QStringLiteral("%1 (%2)").arg(dataSet.vtosto.getName(), date);
    } else {
        // The chronological age is used unless the sharing settings ask for the Hellman age, and
        // also when there are no settings.
        bool hellman = false;
        if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
            hellman = settings->getSharingSettingData()->getEnvironment()->getDentalAge() == eHellmanAge;
        text = QStringLiteral("%1 (%2/%3)").arg(date, dataSet.recordset.getClassification(),
                                                dataSet.recordset.getDentalAgeByType(hellman ? eHellmanAge : eChronologicAge));
    }
    // The view reads this text as markup, so the name and date are escaped. A simulation called
    // A&B then appears as typed.
    return key + QStringLiteral("<font color=\"%1\">%2</font>").arg(QLatin1String(kLegendTextColour), text.toHtmlEscaped());
}

void CSuperimpositionUICore::warpSimulationPhoto(viewdeck::CView2D* view, const SSimulationDataEntry& dataSet,
                                                 const QSharedPointer<CTagInfo>& tag, const QString& imageKey,
                                                 const QString& photoKey)
{
    // The profiles before and after the simulation's movements, mapped from
    // the cephalogram into the photo, are its warp source and target key points.
    SSimulationWarp warp;
    // The warp description holds plain pointers to the tag and to the two member vectors. The
    // caller's shared pointer keeps the tag alive for the length of this call.
    warp.tagInfo = tag.data();
    // The size is the photo's but the spacing is the cephalogram's, because the profiles are
    // measured there before they are mapped into the photo.
    warp.imageSize = m_mapImageSize.value(photoKey);
    warp.pixelSpacing = view->calValue(imageKey);
    warp.photoKey = photoKey;
    warp.cephalogramKey = imageKey;
    warp.analysisName = m_analysisName;
    warp.classification = dataSet.recordset.getClassification();
    warp.simulationName = dataSet.vtosto.getName();
    warp.controlPoints = &m_vecControlPoints;
    warp.settings = &m_vecVTOSTOSettings;
    applySimulationWarp(view, warp);
}

// Reloads the view from the checked items: clears it, adds the pictures of each item, rebuilds
// m_dataSets and the legend, then draws the chosen type. The controls are disabled while this goes
// on and enabled according to what was loaded.
void CSuperimpositionUICore::slotSelectionChanged()
{
    const CTagFileManager::CReadRound round;
    // tryLock(0) does not wait, so a call that arrives during a running reload is dropped instead
    // of blocking the user interface or mixing two loads. Each return after this point has to
    // unlock the mutex first.
    if (!m_selectionMutex.tryLock(0))
        return;
    viewdeck::CView2D* view = selectedView2D();
    QVector2D patientInfo;
    bool patientInfoKnown = false;
    // The position of the patient information is noted before clearView empties the view, so that
    // it stays where the user last saw it. If none is shown, the first loaded cephalogram whose
    // tag has a position supplies it.
    if (view) {
        const viewdeck::SOverlayInfo shown = view->getOverlay(kPatientInfo);
        if (shown.points.size() == 1 && shown.texts.size() == 1 && !shown.texts.first().isEmpty()) {
            patientInfo = shown.points.first();
            patientInfoKnown = true;
        }
    }
    slotPanRotateClicked(false);
    clearView();
    // The sums of panning and zooming belong to the pictures just removed, so they start again
    // from zero.
    m_panOffset = QVector2D(0.0f, 0.0f);
    m_zoomDelta = 0.0f;
    if (view)
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    // With these empty, the photo and X-ray slots return early until the new pictures are
    // registered.
    m_xrayKeys.clear();
    m_photoKeys.clear();
    if (m_pImageItemSI) {
        m_pImageItemSI->setXrayEnabled(false);
        m_pImageItemSI->setAnalysisEnabled(false);
        m_pImageItemSI->setPhotoEnabled(false);
    }
    if (!view || !m_pSimulationDataItem) {
        m_selectionMutex.unlock();
        return;
    }
    if (m_pTabPage)
        m_pTabPage->setCursor(Qt::WaitCursor);
    m_pSimulationDataItem->setEnabled(false);
    const QVector<SSimulationDataItem> selected = m_pSimulationDataItem->getCheckedSimulationDataList(false);
    QVector<SSimulationDataEntry> loaded;
    QString legend;
    int i = 0;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    for (const SSimulationDataItem& item : selected) {
        const SRecordsetKey key = item.recordset.getRecordsetKey();
        const QVector<CRecordsetImage> cephs = data ? data->getRecordsetImagesByModality(key, kCephalo)
                                                    : QVector<CRecordsetImage>();
        // An item without a cephalogram is skipped and does not advance i. If the second of three
        // items is skipped, the third gets index 1, which is also its place in m_dataSets, and
        // legend and tracing keep the same colour.
        if (cephs.isEmpty())
            continue;
        CRecordsetImage ceph = cephs.first();
        // The key is made from the record set together with the simulation, since the same
        // cephalogram may be loaded for several simulations and needs a picture of its own for
        // each.
        const SRecordsetVTOSTO source(item.recordset, item.vtosto);
        const QString imageKey = makeSimulationImageKey(source, ceph);
        const QVector<CRecordsetImage> photos = data->getRecordsetImagesByModality(key, kPhoto);
        CRecordsetImage photo = photos.isEmpty() ? CRecordsetImage() : photos.first();
        const QString photoKey = photos.isEmpty() ? QString() : makeSimulationImageKey(source, photo);

        // m_dataSets still holds the previous load here; it is replaced after the loop. A data set
        // that was already shown keeps its opacities this way, and a new one starts at 0.5.
        const int previous = indexOfDataSet(item.name);
        const float xrayOpacity = previous >= 0 ? m_dataSets.at(previous).vtosto.getXRayOpacity() : 0.5f;
        const float photoOpacity = previous >= 0 ? m_dataSets.at(previous).vtosto.getPhotoOpacity() : 0.5f;

        ceph.getKVATag(key, true);
        // Taken before the image is added, because the add puts the view key in the place of the
        // file name, and the background copy is read from the stored file.
        const QString cephFile = ceph.getFileName();
        addRecordsetImageToView(view, item.recordset, ceph, imageKey);
        m_xrayKeys.append(imageKey);
        CRecordsetImage shownCeph = findViewImage(view, kCephalo, imageKey);
        loadImageToView(view, shownCeph);
        // Transparent again after loading: this picture carries the tracing, and the X-ray itself
        // is seen through the background copy.
        view->setOpacity(0.0f, imageKey);
        if (!patientInfoKnown)
            patientInfoKnown = findPatientInfoOverlayPosition(ceph, patientInfo);

        const QString background = backgroundKey(imageKey);
        addBackgroundImage(view, cephFile, background);
        // The stored image edit is applied to the background copy too, as that is the one on
        // display.
        if (const QSharedPointer<CTagInfo> tag = shownCeph.getKVATag(SRecordsetKey(), false))
            applyImageEdit(view, tag->getImageInitial(), background, false);
        m_pImageItemSI->setXRayOpacity(xrayOpacity);
        // The opacity is remembered in the entry even when the X-ray is switched off and shown at
        // 0, so switching it on later can bring it back.
        view->setOpacity(m_pImageItemSI->isXrayChecked() ? xrayOpacity : 0.0f, background);

        SSimulationDataEntry entry = item;
        entry.imageKey = imageKey;
        entry.vtosto.setXRayOpacity(xrayOpacity);
        if (!photoKey.isEmpty()) {
            // Adding the photo can replace the text at the top right, so the cephalogram's text is
            // saved and put back.
            const QString title = view->getInfoText(viewdeck::CView::InfoTopRight);
            photo.getKVATag(key, true);
            addRecordsetImageToView(view, item.recordset, photo, photoKey);
            view->setStackLevel(kPhotoLevel, photoKey);
            if (!title.isEmpty())
                view->setInfoText(viewdeck::CView::InfoTopRight, title);
            loadImageToView(view, findViewImage(view, kPhoto, photoKey));
            m_pImageItemSI->setOpacity(photoOpacity);
            view->setOpacity(m_pImageItemSI->isPhotoChecked() ? photoOpacity : 0.0f, photoKey);
            // A photo is warped for a named simulation; for a plain record set it stays as taken.
            if (!item.vtosto.getName().isEmpty())
                if (const QSharedPointer<CTagInfo> tag = shownCeph.getKVATag(SRecordsetKey(), false))
                    warpSimulationPhoto(view, item, tag, imageKey, photoKey);
            m_photoKeys.insert(imageKey, photoKey);
            entry.photoKey = photoKey;
            entry.vtosto.setPhotoOpacity(photoOpacity);
        }
        loaded.append(entry);
        if (i > 0)
            legend += QStringLiteral("<br>");
        legend += legendLine(entry, i);
        ++i;
    }
    m_dataSets = loaded;
    // Tracings of data sets no longer loaded are dropped.
    for (auto it = m_tracings.begin(); it != m_tracings.end();) {
        // erase returns the next entry, so the loop advances by itself only when it keeps one.
        // Kept tracings are still checked by isTracingCurrent before they are used.
        if (std::none_of(m_dataSets.cbegin(), m_dataSets.cend(),
                         [&it](const SSimulationDataEntry& dataSet) { return dataSet.imageKey == it.key(); }))
            it = m_tracings.erase(it);
        else
            ++it;
    }
    // An empty key marks that there is no current data set, and the opacity slots then ignore the
    // sliders.
    if (m_dataSets.isEmpty())
        m_currentDataSet.imageKey.clear();
    // Each image added retitles the tile after its own modality; the tile
    // shows the data sets' cephalograms, their photos laid over them.
    if (view->title())
        view->title()->setText(m_xrayKeys.isEmpty() ? QString() : kCephalo);
    view->setInfoText(viewdeck::CView::InfoBottomLeft, legend);
    view->setInfoVisible(viewdeck::CView::InfoBottomLeft, true);
    // The legend is empty exactly when no data set was loaded. The view is reset before the type
    // is drawn, so that the alignment made there is not undone by the reset.
    if (!legend.isEmpty()) {
        view->setAllOverllayVisible(true);
        slotResetView(true);
        slotTypeCurrentItemChanged();
        if (patientInfoKnown)
            refreshImageInfo(patientInfo, true);
    }
    m_pImageItemSI->setXrayEnabled(!m_xrayKeys.isEmpty());
    m_pImageItemSI->setAnalysisEnabled(!m_xrayKeys.isEmpty());
    m_pImageItemSI->setPhotoEnabled(!m_photoKeys.isEmpty());
    m_pImageItemSI->setOpacitySlidersEnabled(!selected.isEmpty());
    m_pSimulationDataItem->setEnabled(true);
    if (m_pTabPage)
        m_pTabPage->unsetCursor();
    // Released last, after drawing and enabling the controls, so that signals raised on the way
    // cannot start a second reload.
    m_selectionMutex.unlock();
}

// Makes a loaded data set the one that the opacity sliders act on. A name that is not loaded, for
// example that of an item skipped for lack of a cephalogram, changes nothing.
void CSuperimpositionUICore::slotCurrentSimulationDataChanged(QString strName)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view)
        return;
    const int index = indexOfDataSet(strName);
    if (index < 0 || m_dataSets.at(index).imageKey.isEmpty())
        return;
    // This is a copy, not a reference into m_dataSets. A later change has to be written to both,
    // as the two opacity setters below do.
    m_currentDataSet = m_dataSets.at(index);
    view->setSelectedImage(backgroundKey(m_currentDataSet.imageKey));
    if (m_pImageItemSI && m_pImageItemSI->isPhotoChecked() && !m_currentDataSet.photoKey.isEmpty())
        view->setSelectedImage(m_currentDataSet.photoKey);
    // Chosen last, so the cephalogram is the image left selected whether or not a photo was
    // selected before it.
    view->setSelectedImage(m_currentDataSet.imageKey);
    if (m_pImageItemSI) {
        m_pImageItemSI->setXRayOpacity(m_currentDataSet.vtosto.getXRayOpacity());
        m_pImageItemSI->setOpacity(m_currentDataSet.vtosto.getPhotoOpacity());
        if (!m_currentDataSet.photoKey.isEmpty())
            m_pImageItemSI->setPhotoEnabled(true);
    }
}

// Applies to the photos of all data sets at once and gives them the slider's present value,
// whereas the slider itself moves the current data set's photo alone.
void CSuperimpositionUICore::slotClickedPhoto(bool bChecked)
{
    viewdeck::CView2D* view = selectedView2D();
    if (m_xrayKeys.isEmpty() || !view || !m_pImageItemSI)
        return;
    for (const QString& photoKey : qAsConst(m_photoKeys))
        view->setOpacity(bChecked ? m_pImageItemSI->getOpacity() : 0.0f, photoKey);
}

// Works on the background copies of all data sets. The cephalograms that carry the tracings stay
// at opacity 0.
void CSuperimpositionUICore::slotClickedXray(bool bChecked)
{
    viewdeck::CView2D* view = selectedView2D();
    if (m_xrayKeys.isEmpty() || !view || !m_pImageItemSI)
        return;
    for (const QString& key : qAsConst(m_xrayKeys))
        view->setOpacity(bChecked ? m_pImageItemSI->getXRayOpacity() : 0.0f, backgroundKey(key));
}

// Ignored when there is no current data set or when it has no photo.
void CSuperimpositionUICore::slotChangedPhotoOpacity(float fValue)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view || m_currentDataSet.imageKey.isEmpty() || !m_photoKeys.contains(m_currentDataSet.imageKey))
        return;
    view->setOpacity(fValue, m_photoKeys.value(m_currentDataSet.imageKey));
    setDataSetPhotoOpacity(m_currentDataSet.name, fValue);
}

void CSuperimpositionUICore::slotChangedXRayOpacity(float fValue)
{
    viewdeck::CView2D* view = selectedView2D();
    if (!view || m_currentDataSet.imageKey.isEmpty())
        return;
    view->setOpacity(fValue, backgroundKey(m_currentDataSet.imageKey));
    setDataSetXRayOpacity(m_currentDataSet.name, fValue);
}

// Stores the value in the loaded entry, where the next reload finds it by name, in the copy of the
// current data set, and in the list item, which is addressed by its record set key. The picture on
// the view is changed by the caller.
void CSuperimpositionUICore::setDataSetPhotoOpacity(const QString& name, float value)
{
    const int index = indexOfDataSet(name);
    if (index < 0)
        return;
    m_dataSets[index].vtosto.setPhotoOpacity(value);
    m_currentDataSet.vtosto.setPhotoOpacity(value);
    if (m_pSimulationDataItem)
        m_pSimulationDataItem->setPhotoOpacity(m_dataSets.at(index).recordset.getRecordsetKey(), value);
}

void CSuperimpositionUICore::setDataSetXRayOpacity(const QString& name, float value)
{
    const int index = indexOfDataSet(name);
    if (index < 0)
        return;
    m_dataSets[index].vtosto.setXRayOpacity(value);
    m_currentDataSet.vtosto.setXRayOpacity(value);
    if (m_pSimulationDataItem)
        m_pSimulationDataItem->setXRayOpacity(m_dataSets.at(index).recordset.getRecordsetKey(), value);
}

// Drops everything loaded and asks for the simulation data again. It returns before the list is
// refilled; that follows when slotVTODataListLoadingCompleted is called.
void CSuperimpositionUICore::updateSimulationData()
{
    log(Logsink::Info, QStringLiteral("updateSimulationData"));
    m_dataSets.clear();
    m_tracings.clear();
    m_xrayKeys.clear();
    m_photoKeys.clear();
    if (m_pSimulationTypeItem)
        m_pSimulationTypeItem->resetSelection();
    if (m_pSimulationDataItem) {
        // Clearing the list would otherwise report a changed selection and start
        // slotSelectionChanged in the middle of this reset. The signals are released at the end of
        // the block.
        const QSignalBlocker blocker(m_pSimulationDataItem);
        m_pSimulationDataItem->clearSimulationDataList();
    }
    clearView();
    if (viewdeck::CView2D* view = selectedView2D())
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    loadVtoData();
}

void CSuperimpositionUICore::slotVTODataListLoadingCompleted()
{
    log(Logsink::Info, QStringLiteral("VTODataListLoadingCompleted"));
    if (m_pSimulationDataItem)
        m_pSimulationDataItem->updateSimulationDataList();
}

void CSuperimpositionUICore::slotRecordsetListUpdated(QString strChartNo)
{
    Q_UNUSED(strChartNo)
    updateSimulationData();
}

// Any change to the list of images leads to a full reload, whichever record set it belongs to.
void CSuperimpositionUICore::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    Q_UNUSED(strChartNo)
    Q_UNUSED(key)
    updateSimulationData();
}

void CSuperimpositionUICore::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key,
                                                       QString strImageFilename)
{
    Q_UNUSED(strChartNo)
    Q_UNUSED(key)
    // The tab's own tag upload does not reload the view.
    if (strImageFilename == m_lastUploadedFile)
        return;
    // A changed image matters only if a loaded data set shows it. The keys carry more than the
    // file name, so the name is taken out of each key before comparing.
    for (const SSimulationDataEntry& dataSet : qAsConst(m_dataSets)) {
        if (getImageKeyFileName(dataSet.imageKey) == strImageFilename
            || (!dataSet.photoKey.isEmpty() && getImageKeyFileName(dataSet.photoKey) == strImageFilename)) {
            // updateSimulationData clears m_dataSets, the very list this loop walks through, so
            // the method has to return at once. One reload also covers any further data set that
            // uses the same file.
            updateSimulationData();
            return;
        }
    }
}

} // namespace kalvora
