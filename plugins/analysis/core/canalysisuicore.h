#pragma once
// The analysis tab's UI core: the tab page with its tracing, recordset,
// analysis, image and chart items, the tracing panel, the view tool bar and
// one view; the jobs of other tabs; the analysis of the shown image with its
// constructed landmarks, guide lines and measurement values; the image's tag
// file and traced state; the tooth figures.

#include "ccephanalyzing.h"
#include "cmodelanalyzing.h"
#include "ctracingwithnimbrel.h"
#include "cvieweranalysisuicore.h"
#include "smouseeventdata.h"
#include "tag/ctaginfo.h"
#include "view/cview.h"

#include <QHash>
#include <QKeySequence>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class CControlitemAnalysis;
class CControlitemAnalysisChart;
class CControlitemLandmarkGuide;
class CControlitemLandmarkList;
class CControlitemMeasurementGuide;
class CControlitemMeasurementList;
class CControlitemTracing;
class CUIFXControlPanel;
class QMenu;

namespace kalvora {
class CAnalysisChartDialog;

class CShortcut;

class CAnalysisUICore : public CViewerAnalysisUICore
{
    Q_OBJECT
public:
    explicit CAnalysisUICore(QObject* parent);
    ~CAnalysisUICore() override;

    // Runs the analysis chart dialog the chart button built; empty: its modal exec.
    // Tests drive the dialog through it.
    using FAnalysisChartHook = std::function<void(CAnalysisChartDialog* dialog)>;
    static FAnalysisChartHook& analysisChartHook();

    // The analysis modalities, in the recordset item's filter order.
    static const QStringList& analysisModalities();
    // The 24 tooth-axis landmarks.
    static const QStringList& toothAxisLandmarks();
    static bool isModelPhoto(const QString& modality);

    CUIFXTabPage* createTabPage() override;
    void onActivated();

    bool isAnalysisOverlay(const viewdeck::SOverlayInfo& overlay) const;
    void setControlsEnabled(bool bEnabled);
    void setModelPhotoMode(bool bOn);
    void setOverlayVisibility(viewdeck::CView* view, bool bVisible, bool bAnalysisOnly);
    void setTracingOverlaysEnabled(bool bOn);

    // Jobs and opening images.
    bool doRecordsetImageAction(const SRecordsetKey& key, CRecordsetImage image);
    bool doStartTracingAction(const SRecordsetKey& key, const QString& modality);
    // Shows the selected recordset's first analysable image; when its images
    // are not there yet, once they come.
    void setInitialImage();
    void showImageForAnalysis(viewdeck::CView* view, const QString& modality);
    void loadFusedPhoto(viewdeck::CView* view);
    void checkCalibrationWarning();
    void selectRememberedAnalysis();
    void applyAnalysis(const QString& analysisName);
    // Evaluates the measurements from the engine's landmarks as they are and
    // replaces their texts, with norm marks; with bShownOnly only the values
    // the view shows already (a drag updates what shows, adds nothing).
    void refreshMeasurementTexts(bool bShownOnly = false);
    // Names on the view the landmarks of the analysis that the image's
    // tracing lacks; clears the notice when none lacks (or nothing is traced).
    void showMissingLandmarks(viewdeck::CView2D* view, const QString& analysisName);

    // Tag files.
    // An unchanged tracing keeps its automatic mark. With bDropSimulation the
    // tag's simulation goes with the save; simulation entries on the server
    // (also a broken warping history's) are deleted only once the tag is
    // there, and with bWithTracedState the image's traced state then follows
    // the tag: both kept with the tag's save, so that a program that ends
    // meanwhile finishes them after its restart (CRecordsetImageSteps).
    void saveTagFile(bool bFromNimbrel, bool bClearBrokenWarpingHistory, bool bDropSimulation = false,
                     bool bWithTracedState = false);
    // True when saving now would store something other than the tag holds.
    bool viewDiffersFromTag();
    // True when the tag reached the server (or nothing needed uploading).
    bool lastTagUploadSucceeded() const { return m_bLastUploadOk; }
    // The image lists show the traced state the last saveTagFile stored
    // (sent now where that save did not keep it with its tag).
    void updateTracedState();
    // Whether the tag holds a tracing of the current image's kind.
    bool isTracedTag(const CTagInfo& tag);
    void refreshTracedLandmarks();
    void loadModelAnalysisValues();
    // False when the tag could not be read (the server away and no copy on
    // this computer): the view then shows none of it, and saveTagFile stores
    // nothing of that view.
    bool loadTagOverlays();
    // The view's image shows the server's tag again: read anew (a tag with
    // changes not yet sent stays), its overlays replaced when another
    // workstation stored another tag since it was read.
    void showServersNewerTag();
    // The tag as the server holds it now, in place of what the view shows.
    void showServersTag(viewdeck::CView2D* view, CRecordsetImage image);
    // `tag` becomes what the view changed (`shown`, made on `drawn`) merged
    // onto the server's copy; asks only where both changed one element.
    // False when it could not be merged (told).
    bool mergeOntoServersTag(CTagInfo& tag, const CTagInfo& drawn, const CTagInfo& shown, const CTagInfo& server,
                             const QString& imageFileName);
    void updateImageGeometry();
    // The tag's warping history lists; the server's entries stay.
    void clearWarpingHistory(QSharedPointer<CTagInfo> tag);
    // Empties the simulation part of the analysed image's tag, in memory.
    void clearTagSimulationData();
    bool hasWarpingHistory();
    bool hasRequiredVtoStoLandmark(const QVector<viewdeck::SOverlayInfo>& overlays);
    void setOverlaysFromTagInfo(const QVector<viewdeck::SOverlayInfo>& overlays);

    // Manual tracing.
    int askTracingMode();
    void clearTracing();
    void applyTracingMode();
    void undoTracingStep();
    void redoTracingStep();
    void placeKeypointFromExisting(viewdeck::CView2D* view, const QString& spline, const QString& keypoint);
    bool finishTracing(bool bWithCancel);
    // Two key point texts name one point when their parts before "|" agree.
    static bool sameKeypointName(const QString& a, const QString& b);
    // The tooltip text of a hovered measurement value; empty for other overlays.
    QString measurementTooltip(const viewdeck::SOverlayInfo& overlay);
    // The image's context menu outside tracing.
    void showViewContextMenu(viewdeck::CView* view, const QPoint& pos = QPoint());
    // "Export Image with Overlay"; true when the file was written.
    bool exportOverlayImage(viewdeck::CView* view);
    const QVector<viewdeck::SOverlayInfo>* deletedLandmarks() const { return m_pDeletedLandmarks; }

    // Model-photo measurements.
    // A length label's value in millimetres: its first number over the image
    // scale; the current value when the label holds no digits.
    static float modelValueFromLabel(const QString& label, float current);
    // A length label's text for a value in millimetres, with the display
    // settings; empty for a missing value.
    static QString modelLengthText(float value);
    void showModelLengthValue(const QString& name, float value);
    void finishModelMeasurement(viewdeck::CView2D* view, const viewdeck::SOverlayInfo& overlay);
    // Scales every measured item and the calibration by length over the
    // item's measured length; refused (told, nothing changed) without a ratio.
    bool recalibrateFromLength(const QString& name, float length);
    bool pixelSpacingChanged() const { return m_bPixelSpacingChanged; }

    // Automatic tracing.
    // True when the tracing toolkit is installed, of major version 2 (or of
    // an unreadable one) and its engine runs; tells the user otherwise.
    bool checkTracingEngine();
    // The file the engine traces: a DICOM image's checked BMP copy beside it,
    // any other file itself; empty when the copy could not be written.
    QString setDicomBmpCopy(const QString& imagePath);
    CTracingWithNIMBREL* tracingWithNIMBREL() const { return m_pTracingWithNIMBREL.data(); }
    bool isAutoTracing() const { return m_bAutoTracing; }

    // Tooth figures.
    void initToothPairs();
    void previewToothFigure(const QString& name, const QVector2D& pos);
    void rebuildToothFigures();
    void deleteToothPreview();
    // The figure overlay name of a tooth landmark's tooth, empty for other names.
    static QString toothFigureName(const QString& landmarkName);
    const QHash<QString, QString>& toothLandmarkPairs() const { return m_toothLandmarkPairs; }
    const viewdeck::SOverlayInfo& toothPreview() const { return m_toothPreview; }

    // State.
    bool isTracingMode() const { return m_bTracingMode; }
    viewdeck::CView* currentView() const { return m_pCurrentView; }
    viewdeck::CView2D* currentView2D() const;
    QString currentModality() const { return m_imageFileInfo.strModality; }
    QString currentFileName() const { return m_imageFileInfo.strFileName; }
    const CCephAnalyzing& engine() const { return m_cephAnalyzing; }
    CModelAnalyzing& modelAnalysis() { return m_modelAnalyzing; }
    bool isPartnerTightlyIntegrated() const { return m_bPartnerTightlyIntegrated; }
    bool isTracingInfoVisible() const { return m_bTracingInfoVisible; }
    SImageFileInfo fusedPhoto() const { return m_fusedPhoto; }

    CControlitemTracing* tracingItem() const { return m_pTracingItem; }
    CControlitemAnalysis* mainAnalysisItem() const { return m_pMainAnalysisItem; }
    CControlitemAnalysis* subAnalysisItem() const { return m_pSubAnalysisItem; }
    CControlitemLandmarkGuide* landmarkGuideItem() const { return m_pLandmarkGuideItem; }
    CControlitemLandmarkList* landmarkListItem() const { return m_pLandmarkListItem; }
    CControlitemAnalysisChart* analysisChartItem() const { return m_pAnalysisChartItem; }
    CControlitemMeasurementGuide* measurementGuideItem() const { return m_pMeasurementGuideItem; }
    CControlitemMeasurementList* measurementListItem() const { return m_pMeasurementListItem; }
    CUIFXControlPanel* rightPanel() const { return m_pRightPanel; }
    CShortcut* shortcut() const { return m_pShortcut; }
    QMenu* contextMenu() const { return m_pContextMenu; }

signals:
    void signalStartTracing();

public slots:
    void slotResizeTabpage();
    void slotSaveTagFile(viewdeck::CView* pView, kalvora::CRecordsetImage rsImage);
    void slotOverlayVisible(VBOOL bVisible);
    void slotControlsEnable(VBOOL bEnable);
    void slotUpdateRecordsetImageComplete(VBOOL bExists);
    void slotResetView();
    void slotResetAll();
    void slotTracingWithNIMBREL();
    void slotStartTracing();
    void slotEndTracing();
    void slotChangedPhotoOpacity(float fValue);
    void slotClickedAnalysis(bool bOn);
    void slotClickedPhoto(bool bOn);
    void slotClickedXray(bool bOn);
    void slotChangedAnalysisMain(const QString& strAnalysis);
    void slotChangedAnalysisSub(const QString& strAnalysis);
    void slotAnalysisChart();
    void slotMeasurementPrev();
    void slotMeasurementNext();
    void slotMeasurementUpdateCalibration(QString strMeasurement, VFLOAT fValue);
    void slotMeasurementValueChanged(VFLOAT fValue);
    void slotLandmarkAll();
    void slotSimpleLandmark();
    void slotCheckedSimpleLandmarkSimulation();
    void slotDeleteAllLandmark();
    void slotSelectLandmark(const QString& strName, const QString& strShortName);
    void slotSelectSkeletonOutlineLandmark(const QString& strName);
    void slotSelectSoftTissueOutlineLandmark(const QString& strName);
    void slotRemarkLandmark(const QString& strName);
    void slotDeleteAllMeasurement();
    void slotSelectMeasurement(const QString& strName, int nType);
    void slotUpdateMeasurementGuideInfo(const QString& strName, bool bFirst, bool bLast);
    void slotMeasurementAgain(QString strName);
    void slotAddImageToView(viewdeck::CView* pView, QString strModality);
    void slotCreateOverlay(viewdeck::CView2D* pView, viewdeck::SOverlayInfo overlayInfo);
    void slotSplineKeypointAdded(viewdeck::CView* pView, QVector2D pos, QString strName);
    void slotSplineKeypointSelected(viewdeck::CView* pView, QString strLandmark, QString strPtName, bool bDeleted);
    void slotSplineKeypointDragged(viewdeck::CView* pView, QString strLandmark);
    void slotSplineKeypointMoved(viewdeck::CView* pView, QVector2D pos, QString strName);
    void slotMouseEventOnView(viewdeck::CView* pView, viewdeck::SMouseEventData mouse);
    void slotOverlayCreatingCanceled(viewdeck::CView* pView);
    void slotSelectedOverlayChanged(viewdeck::CView* pView, viewdeck::SOverlayInfo overlayInfo);
    void slotLandmarkDragged(viewdeck::CView2D* pView, Qt::MouseButton btn, QVector2D pos, QString strName,
                             QSizeF size);
    void slotLandmarkTranslated(viewdeck::CView2D* pView, Qt::MouseButton btn, QVector2D pos, QString strName,
                                QSizeF size);
    void slotRequestOverlayContextMenu(viewdeck::CView2D* pView, viewdeck::SOverlayInfo overlayInfo, QVector2D pos);
    void slotHoveredOverlayChanged(viewdeck::CView* pView, viewdeck::SOverlayInfo overlayInfo, QVector2D globalPos);
    void slotLandmarksUnderCursor(viewdeck::CView2D* pView, QStringList strlNames, QPoint globalPos);
    void slotCreatingLandmarkMoving(viewdeck::CView2D* pView, QVector2D pos, QString strName);
    void slotHandleShortCut(const QKeySequence& sequence);
    void slotJobRequested(SJobItem jobItem) override;
    void slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename) override;

public:
    void saveModifiedTagFiles() override;
    void deleteMeasurementOverlays(viewdeck::CView* view) override;

protected:
    void wireCore();
    void showInitialImage(const SRecordsetKey& key);
    // An initial image still waiting for its recordset's images is not shown.
    void dropInitialImageWait();
    // The view's tracing, annotations, display adjustments and model values into the tag.
    void fillTagFromView(CTagInfo& tag, viewdeck::CView2D* view, bool bFromNimbrel);
    // Without an image (another patient, a recordset without analysis images)
    // the analysis boxes offer nothing, as before the first image.
    void showNoAnalysisImage();
    void deleteStep(viewdeck::CView2D* view);
    void selectedImageMoved(viewdeck::CView2D* view, QVector2D delta);
    void selectedImageZoomed(viewdeck::CView2D* view, float delta);
    // Removes the engine's dependants of a landmark from the view.
    void removeDependants(viewdeck::CView2D* view, const QString& landmarkName);
    // Constructed overlays of the engine as previews; inert when placed.
    void showEnginePreviews(viewdeck::CView2D* view, const OverlayInfoList& overlays, bool inert);
    // Stores a placed landmark in the engine and shows what it constructs.
    void placeInEngine(viewdeck::CView2D* view, const QString& name, const QVector2D& point);
    bool isOutlineDefinition(const QString& name) const;
    void sendPluginJob(const QString& command, const QString& parameter);
    // Tells the user once why a tag file did not reach the server.
    void reportTagUploadFailure(const CRecordsetImage& image);
    // Notes a tag that loadTagOverlays read from this computer's copy, the
    // server not answering, so that the user is told once; a tag read from
    // the server again may be told again later.
    void noteTagReadWithoutServer(const CRecordsetImage& image);
    // Tells the user of the noted tag, if any.
    void tellTagReadWithoutServer();
    // The automatic-tracing button: on for a shown lateral cephalogram outside
    // tracing mode while no automatic tracing runs.
    void updateAutoTracingButton();
    // Ends the running automatic tracing; true when the image it was started
    // for is still shown.
    bool finishAutoTracing();
    // The result replaces the shown tracing; the old one stays until it has arrived.
    void completeAutoTracing(const QVector<viewdeck::SOverlayInfo>& overlays);
    void failAutoTracing(EAutoTracingResult result);
    void reportAutoTracingFailure(EAutoTracingResult result);

    CControlitemTracing* m_pTracingItem = nullptr;
    CControlitemAnalysis* m_pMainAnalysisItem = nullptr;
    CControlitemAnalysis* m_pSubAnalysisItem = nullptr;
    CControlitemLandmarkGuide* m_pLandmarkGuideItem = nullptr;
    CControlitemLandmarkList* m_pLandmarkListItem = nullptr;
    CControlitemAnalysisChart* m_pAnalysisChartItem = nullptr;
    CControlitemMeasurementGuide* m_pMeasurementGuideItem = nullptr;
    CControlitemMeasurementList* m_pMeasurementListItem = nullptr;
    CUIFXControlPanelitemContainer* m_pLandmarkGuideContainer = nullptr;
    CUIFXControlPanelitemContainer* m_pMeasurementGuideContainer = nullptr;
    CUIFXControlPanelitemContainer* m_pSubAnalysisContainer = nullptr;
    CUIFXControlPanelitemContainer* m_pLandmarkListContainer = nullptr;
    CUIFXControlPanelitemContainer* m_pMeasurementListContainer = nullptr;
    CUIFXControlPanelitemContainer* m_pTracingContainer = nullptr;
    CUIFXControlPanelitemContainer* m_pMainAnalysisContainer = nullptr;
    CUIFXControlPanelitemContainer* m_pAnalysisChartContainer = nullptr;
    CUIFXControlPanel* m_pLeftPanel = nullptr;
    CUIFXControlPanel* m_pRightPanel = nullptr;
    CShortcut* m_pShortcut = nullptr;
    CCephAnalyzing m_cephAnalyzing;
    QVector<QString> m_outlineNames;
    // Guarded: a layout rebuild replaces the views.
    QPointer<viewdeck::CView> m_pCurrentView;
    bool m_bTracingMode = false;
    bool m_bOutlineInserting = false;
    bool m_bTracingInfoVisible = true;
    bool m_bTracingMagnifier = false;
    SImageFileInfo m_fusedPhoto;
    QVector<viewdeck::SOverlayInfo>* m_pDeletedLandmarks = nullptr;
    CModelAnalyzing m_modelAnalyzing;
    QHash<QString, QString> m_toothLandmarkPairs;
    viewdeck::SOverlayInfo m_toothPreview;
    bool m_bPixelSpacingChanged = false;
    QPair<double, double> m_pixelSpacing {0.0, 0.0};
    bool m_bInitialImageEnabled = true;
    // Counts the initial-image runs: a continuation of an older one does nothing.
    int m_nInitialImageRun = 0;
    QMetaObject::Connection m_initialImageWait;
    bool m_bPartnerTightlyIntegrated = false;
    bool m_bLastUploadOk = true;
    // The last saveTagFile stored the image's traced state with its tag.
    bool m_bTracedStateStored = false;
    // The view whose tag could not be read: what it shows is not the tag.
    QPointer<viewdeck::CView> m_pViewWithoutTag;
    // The tag each view was drawn from (or last stored from it): what the user
    // changed is told against it, not against a copy read since.
    QHash<const viewdeck::CView*, CTagInfo> m_drawnTags;
    // The tags shown from this computer's copy the user was told of, and the
    // image whose telling is still due.
    QSet<QString> m_toldReadWithoutServer;
    QString m_strUntoldReadWithoutServer;
    // The context menu while it is open.
    QMenu* m_pContextMenu = nullptr;
    // Automatic tracing: the tracing object (a child of the workspace), and
    // the image a running tracing was started for.
    QPointer<CTracingWithNIMBREL> m_pTracingWithNIMBREL;
    bool m_bAutoTracing = false;
    // The user agreed to replace the tracing and its simulation.
    bool m_bAutoTracingReplaces = false;
    SRecordsetKey m_autoTracingKey;
    QString m_strAutoTracingFile;
};

} // namespace kalvora
