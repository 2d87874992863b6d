#pragma once
// The superimposition tab's UI core: the tab page with its column, the loading
// of the checked data sets (cephalogram carrying the tracing, the X-ray under
// it, the lateral photo, a simulation's photo warped by its simulation) into
// one 2D view with their legend, the definitions fetched once and kept, the
// drawing and alignment of the tracings, the manual adjustment kept in the
// cephalogram's tag, the calibration fitting and the tab's commands.

#include "csimulationuicore.h"
#include "ccephanalyzing.h"
#include "cvtostooverlay.h"
#include "superimpositionadjustment.h"
#include "superimpositionalignment.h"
#include "tag/ctagitem.h"
#include "vtosto/ssimulationdataitem.h"

#include <QHash>
#include <QKeySequence>
#include <QMap>
#include <QMutex>
#include <QPointF>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QVariantMap>
#include <QVector2D>
#include <QVector>

class CControlitemImage;
class CControlitemSimulationData;
class CControlitemSimulationFunction;
class CControlitemSimulationType;
class CControlitemSuperimpositionSetting;
class CUIFXControlPanelitemContainer;
class QResizeEvent;

namespace kpquellarclient {
namespace zezedor {
class CGetSuperimpositions;
struct SSuperimpositionInfo;
}
}

namespace kalvora {

class CGuideline;
class CLandmark;
class CTagInfo;

// A definition resolved against the "Cephalo_Lateral" analysis definitions;
// names that are not known stay as null entries.
struct SSuperimpositionLandmarks
{
    CLandmark* origin = nullptr;
    CLandmark* pointA = nullptr;
    CLandmark* pointB = nullptr;
    QVector<CGuideline*> guidelines;
    QVector<CLandmark*> landmarks;
};

// A data set's tracing as last built, with what it was built from. The tag's
// containers are held as copies: Qt's implicit sharing makes any change to the
// tag's own ones detach them, so "still shared" means "unchanged".
struct SBuiltTracing
{
    QWeakPointer<CTagInfo> tag;
    QVector<CTagLandmarkList> landmarks;
    QVector<CTagLandmark> realignedLandmarks;
    QVector<CTagWarpingHistoryList> histories;
    CTagAnnotations annotations;
    QVariantMap patientInfo;
    QVector<SVTOSTOControlPoint> controlPoints;
    QVector<SVTOSTOSetting> settings;
    const void* definitions = nullptr;
    float calibration = 0.0f;
    QSize imageSize;
    QString analysisName;
    QString simulationName;
    QString className;
    // As built: the analysis and the alignment read it.
    CVtoStoOverlay tracing;
    // The same with both soft-tissue profiles rebuilt from its landmarks: drawn.
    CVtoStoOverlay drawn;
    // Each landmark's first point, for the alignment.
    QHash<QString, QPointF> landmarkPoints;
};

class CSuperimpositionUICore : public CSimulationUICore
{
    Q_OBJECT
public:
    explicit CSuperimpositionUICore(QObject* plugin);
    ~CSuperimpositionUICore() override;

    CUIFXTabPage* createTabPage() override;
    int fitViewImage(viewdeck::CView2D* view) override;

    // ---- images and tracings ----
    void addRecordsetImageToView(viewdeck::CView* view, CRecordset recordset, CRecordsetImage image,
                                 const QString& key);
    void addBackgroundImage(viewdeck::CView2D* view, const QString& fileName, const QString& key);
    SSuperimpositionLandmarks showSuperimpositionDataOnView(const kpquellarclient::zezedor::SSuperimpositionInfo& definition);
    void onDefinitionReply(kpquellarclient::zezedor::CGetSuperimpositions* request, bool success);
    CVtoStoOverlay buildDataSetTracing(const SSimulationDataEntry& dataSet, const QSharedPointer<CTagInfo>& tag,
                                       const QString& imageKey);
    // How often a tracing was actually built (for the tests).
    int tracingBuildCount() const { return m_tracingBuilds; }
    void drawAnalysisOverlays();
    QVector<viewdeck::SOverlayInfo> guidelineOverlays(const CGuideline* guideline);
    void removeStoredAdjustment(viewdeck::CView* view, const QString& imageKey);
    bool findPatientInfoOverlayPosition(CRecordsetImage image, QVector2D& out);
    QString earliestDataSetKey() const;
    int indexOfDataSet(const QString& name) const;
    void removeDataSetOverlays();
    static QString backgroundKey(const QString& imageKey);
    CRecordsetImage findViewImage(viewdeck::CView* view, const QString& modality, const QString& key) const;
    void refreshImageInfo(QVector2D oldPos, bool bForceUseOldPos);

    // ---- alignment and drawing ----
    void applySuperimposition(const SSuperimpositionLandmarks& definition);
    void alignDataSets(viewdeck::CView2D* view, const SSuperimpositionLandmarks& definition);
    void showSuperimpositionName(const QString& label);

    // ---- adjustment ----
    void saveAdjustmentToTag();
    void restoreAdjustmentsFromTags();
    void undoAdjustment(const QString& imageKey, const QString& photoKey);

    // ---- commands ----
    bool checkTwoDataSets(bool showMessage);
    bool checkLateralPhotos(bool showMessage);
    void refreshForPatient();

    void updateSimulationData();
    void setDataSetPhotoOpacity(const QString& name, float value);
    void setDataSetXRayOpacity(const QString& name, float value);

    // Read by the plug-in object and the tests.
    bool isManipulating() const { return m_manipulating; }
    const QVector<SSimulationDataEntry>& dataSets() const { return m_dataSets; }
    const QStringList& xrayKeys() const { return m_xrayKeys; }
    const QMap<QString, QString>& photoKeys() const { return m_photoKeys; }
    const QMap<QString, SImageAdjustment>& adjustments() const { return m_adjustments; }
    bool hasDefinition(const QString& name) const { return m_definitions.contains(name); }
    SSuperimpositionLandmarks cachedDefinition(const QString& name) const { return m_definitions.value(name); }
    QVector2D panOffset() const { return m_panOffset; }
    float zoomDelta() const { return m_zoomDelta; }
    QString lastUploadedFile() const { return m_lastUploadedFile; }
    QString analysisName() const { return m_analysisName; }
    CControlitemImage* imageItem() const { return m_pImageItemSI; }
    CControlitemSimulationData* simulationDataItem() const { return m_pSimulationDataItem; }
    CControlitemSimulationType* simulationTypeItem() const { return m_pSimulationTypeItem; }
    CControlitemSimulationFunction* simulationFunctionItem() const { return m_pSimulationFunctionItem; }
    CControlitemSuperimpositionSetting* settingItem() const { return m_pSettingItem; }
    // The zoom guard, for a caller that processes a zoom step itself.
    QMutex& zoomMutex() { return m_zoomMutex; }

public slots:
    void slotRecordsetListUpdated(QString strChartNo) override;
    void slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key) override;
    void slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename) override;
    void slotResetView(VBOOL bChecked) override;
    void slotClickedAnalysis(bool bChecked) override;
    void slotClickedPhoto(bool bChecked);
    void slotClickedXray(bool bChecked);
    void slotChangedPhotoOpacity(float fValue);
    void slotChangedXRayOpacity(float fValue);
    void slotMorphing();
    void slotComparing();
    void slotSuperimpositionSettings();
    void slotSelectionChanged();
    void slotTypeGuideline();
    void slotTypeAnalysis();
    void slotTypeCurrentItemChanged();
    void slotVTODataListLoadingCompleted();
    void slotAddImageToView(viewdeck::CView* pView, QString strFileName);
    void slotSelectedImageMoved(QVector2D delta);
    void slotSelectedImageZoomed(float delta);
    void slotPanRotateClicked(bool bOn);
    void slotManipulatorResetClicked();
    void slotHandleShortCut(const QKeySequence& key);
    void slotManipulatorEnabledChanged(bool bEnabled);
    void slotCurrentSimulationDataChanged(QString strName);
    void slotResetViewCompleted(VBOOL bKeep);
    void slotManipulatorImageMoved(viewdeck::CView2D* view, QVector2D delta);
    void slotManipulatorImageZoomed(viewdeck::CView2D* view, float delta);
    void slotManipulatorImageRotated(viewdeck::CView2D* view, float angle);
    void slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse) override;
    void slotResizeTabpage(QResizeEvent* event);

private:
    viewdeck::CView2D* selectedView2D() const;
    // Runs the morphing or comparing dialog on the checked data sets.
    template <class Dialog>
    void runDataSetDialog(const QString& name);
    void connectViewController(viewdeck::CView* view);
    CUIFXControlPanelitemContainer* createSimulationDataContainer();
    CUIFXControlPanelitemContainer* createSimulationTypeContainer();
    CUIFXControlPanelitemContainer* createSimulationFunctionContainer();
    CUIFXControlPanelitemContainer* createImageContainer();
    CUIFXControlPanelitemContainer* createSettingContainer();
    // The data set's cephalogram with its tag in the view, or false.
    bool dataSetTag(viewdeck::CView2D* view, const SSimulationDataEntry& dataSet, QSharedPointer<CTagInfo>* tag);
    QVector<SAlignmentTarget> alignmentTargets(viewdeck::CView2D* view, const SSuperimpositionLandmarks& definition);
    // The data set's tracing, built again only when its tag, calibration,
    // analysis or simulation changed since the last build.
    SBuiltTracing& builtTracing(const SSimulationDataEntry& dataSet, const QSharedPointer<CTagInfo>& tag);
    bool isTracingCurrent(const SBuiltTracing& built, const SSimulationDataEntry& dataSet,
                          const QSharedPointer<CTagInfo>& tag, float calibration) const;
    void warpSimulationPhoto(viewdeck::CView2D* view, const SSimulationDataEntry& dataSet,
                             const QSharedPointer<CTagInfo>& tag, const QString& imageKey, const QString& photoKey);
    void drawDefinition(viewdeck::CView2D* view, SBuiltTracing& built, const SSuperimpositionLandmarks& definition,
                        const viewdeck::SOverlayStyleInfo& style);
    QString legendLine(const SSimulationDataEntry& dataSet, int index) const;
    void setManipulationConnections(bool connected);
    // The tag upload at the end of a manipulation; a failure is told to the user.
    bool uploadOwnTag(CRecordsetImage image, const QString& imageKey);

    CCephAnalyzing m_analysis;
    QVector<SSimulationDataEntry> m_dataSets;
    SSimulationDataEntry m_currentDataSet;
    QStringList m_xrayKeys;
    QMap<QString, QString> m_photoKeys;
    QMap<QString, SImageAdjustment> m_adjustments;
    QMap<QString, SSuperimpositionLandmarks> m_definitions;
    // By image key.
    QMap<QString, SBuiltTracing> m_tracings;
    int m_tracingBuilds = 0;
    QVector2D m_panOffset;
    float m_zoomDelta = 0.0f;
    bool m_manipulating = false;
    QString m_lastUploadedFile;
    QString m_analysisName;
    QString m_lastMarkedChartNo;
    QMutex m_zoomMutex;
    QMutex m_selectionMutex;
    QList<QMetaObject::Connection> m_manipulationConnections;

    CControlitemImage* m_pImageItemSI = nullptr;
    CControlitemSimulationData* m_pSimulationDataItem = nullptr;
    CControlitemSimulationType* m_pSimulationTypeItem = nullptr;
    CControlitemSimulationFunction* m_pSimulationFunctionItem = nullptr;
    CControlitemSuperimpositionSetting* m_pSettingItem = nullptr;
};

} // namespace kalvora
