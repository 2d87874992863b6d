#pragma once
// The treatment simulation tab's UI core: the tab page, activation with the
// patient checks and the partner request, the preparation of the four image
// layers of the simulation view from the recordset's lateral cephalogram and
// lateral photo, the movement model's data, the jobs of the other tabs and
// the tracing retry when landmarks are missing.

#include "canalysisresultwidget.h"
#include "ccontrolitemhistoryvto.h"
#include "ccontrolitemsimulationfunction.h"
#include "ccontrolitemvtodata.h"
#include "ccontrolitemvtomovement.h"
#include "ccontrolitemvtoresult.h"
#include "cmeasurementtablemodel.h"
#include "csimulationuicore.h"
#include "cwarpinghistorytablemodel.h"
#include "cvtostomovement.h"
#include "scontrolpointmovement.h"
#include "swarpinghistoryitem.h"
#include "vtosto/srecordsetvtosto.h"
#include "cvtostooverlay.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "vtosto/crecordsetvtosto.h"

#include <QImage>
#include <QKeySequence>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QVector2D>
#include <QSize>
#include <QString>
#include <QVector>

class CControlitemAnalysisChart;
class CUIFXControlPanel;
class CUIFXControlPanelitemContainer;

namespace viewdeck {
class CView2D;
}

namespace kalvora {

class CVTOSTOUICore : public CSimulationUICore
{
    Q_OBJECT
public:
    // Image kinds of the fixed kind list: 0 lateral photo, 1 frontal photo, 11 lateral cephalogram.
    enum EImageKind { eKindPhotoLateral = 0, eKindPhotoPA = 1, eKindCephaloLateral = 11 };

    explicit CVTOSTOUICore(QObject* plugin);
    ~CVTOSTOUICore() override;

    CUIFXTabPage* createTabPage() override;

    void activate();
    void deactivate();
    bool prepareVtoSto();
    void setupVtoStoMovement();
    void leaveSimulation();
    // Movements of the plain recordset are kept only as a data set: asks
    // whether to save them before they are dropped.
    void askToKeepUnsavedSimulation();
    // Leaves the shown simulation and prepares the current recordset's again.
    bool reloadSimulation();

    CRecordset getCurrentRecordset();
    CRecordsetImage getRecordsetImageByType(int kind);
    CRecordsetImage getImageOfRecordset(CRecordset recordset, const QString& kindName);
    bool hasCephalogramAndPhoto();
    bool hasFrontalAndLateralPhotos();
    double getImagePixelSpacing(CRecordsetImage image) const;
    QString getLandmarkLabel(const QString& name) const;
    QImage decodeImage(CRecordsetImage image);
    bool loadTagOverlays(viewdeck::CView* view);
    bool hasRequiredLandmarks();
    void loadWarpingHistory();
    // The current plan's rows and movements as the stored tag holds them
    // (after a save merged onto another workstation's tag, which may keep
    // the other's plan).
    void showStoredPlan();
    void doRecordsetVTOSTOAction(const SRecordsetKey& key, const QString& name);

    // Movements and the history that replays them.
    void recordStartPositions(const QString& name);
    void addMovementToPanel(const QString& name, const SControlPointMovement& movement);
    void replayWarpingHistory();
    void updateSimulation();
    void updateVtoStoOverlayOnView(bool bUpdateWarp, bool bUpdateOutlines);
    void undoMovement();
    void redoMovement();
    // True when the image had a tag and its upload succeeded.
    bool saveImageTag(CRecordsetImage image);
    void setControlPanelEnabled(bool bEnabled);
    void readImageCalibration(viewdeck::CView2D* view);

    // Data sets in the cephalogram's tag and on the server.
    bool writeWarpingHistory(const QString& name);
    bool saveAsDataSet(const QString& name);
    bool resaveCurrentDataSet();
    void setCurrentVtoData(const SRecordsetVTOSTO& data);
    void savePatientInfoOverlay();
    bool removeWarpingHistoryEntry(const SRecordsetVTOSTO& data);
    bool renameWarpingHistoryEntry(const SRecordsetVTOSTO& oldData, const SRecordsetVTOSTO& newData);

    CWarpingHistoryTableModel* historyModel() const { return m_pHistoryModel; }
    CMeasurementTableModel* measurementModel() const { return m_pMeasurementModel; }
    CControlitemHistoryVTO* historyItem() const { return m_pHistoryItem; }
    CControlItemVTOData* vtoDataItem() const { return m_pVtoDataItem; }
    CControlitemVTOMovement* movementItem() const { return m_pMovementItem; }
    CControlitemVTOResult* resultItem() const { return m_pResultItem; }
    CAnalysisResultWidget* resultWidget() const { return m_pResultWidget; }
    const QVector<SWarpingHistoryItem>& redoList() const { return m_vecRedo; }
    bool simulationExists() const { return m_bSimulationExists; }
    const QVector<viewdeck::SOverlayInfo>& realignedOverlays() const { return m_vecRealignedOverlays; }

    bool isVtoStoEnabled() const { return m_bVtoStoEnabled; }
    bool isPartnerIntegrated() const { return m_bPartnerIntegrated; }
    bool isTracingRetried() const { return m_bTracingRetried; }
    const CVtoStoOverlay& originalOverlay() const { return m_originalOverlay; }
    CVtoStoMovement& movement() { return m_movement; }
    QSize foregroundImageSize() const { return m_imageSize; }
    // The cephalogram's scale per the photograph's as the view shows them; 0 before they are shown.
    double cephalogramScale() const;
    QPair<double, double> calibration() const { return m_calibration; }
    CRecordsetVTOSTO currentEntry() const { return m_currentEntry; }

    static const QStringList& layerOrder();

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;
    // True when a view tool was on and the press only ended it.
    bool cancelActiveTool();
    void showViewContextMenu(viewdeck::CView* view, const viewdeck::SMouseEventData& mouse);
    // Refused access, a missing cephalogram or render and a cancelled dialog write nothing; a failed write is told.
    bool exportImageWithOverlay(viewdeck::CView* view, const QString& chosenFile = QString());
    void copyImageToClipboard(viewdeck::CView* view);

signals:
    void signalRetryTracing();
    void signalVtoDataSelected(SRecordsetVTOSTO data);
    void signalVtoDataSaved(SRecordsetVTOSTO data);

public slots:
    void slotJobRequested(SJobItem jobItem) override;
    void slotRetryTracing();
    void slotVTODataListLoadingCompleted();
    void slotPatientChanged(QString strChartNo) override;
    void slotHandleShortCut(const QKeySequence& key);
    void slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse) override;
    void slotHoveredOverlayChanged(viewdeck::CView* view, viewdeck::SOverlayInfo overlay, QVector2D pos);
    void slotSelectedOverlayChanged(viewdeck::CView* view, viewdeck::SOverlayInfo overlay);
    void slotClickedAnalysis(bool bChecked) override;
    void slotClickedPhoto(bool bChecked);
    void slotClickedXray(bool bChecked);
    void slotChangedPhotoOpacity(float fValue);
    void slotFusionToOriginal();
    void slotResizeTabpage();
    void slotMorphing();
    void slotComparing();
    void slotCreate3DPhoto();
    void slotImportRecordset();
    void slotVTOSettings();

    void slotLandmarkDragged(viewdeck::CView2D* view, Qt::MouseButton button, QVector2D pos, QString strName,
                             QSizeF size);
    void slotLandmarkDraggingFinished(viewdeck::CView2D* view, Qt::MouseButton button, QVector2D pos, QString strName,
                                      QSizeF size);
    void slotLandmarkDraggedNotChangePos(viewdeck::CView2D* view, Qt::MouseButton button, QVector2D pos,
                                         QString strName);
    void slotControlPointMoved(QString strName, SControlPointMovement movement);

    void slotRealignSoftTissue(bool bChecked);
    void slotResetSoftTissue(bool bChecked);
    void slotWarpingHistorySelected(QModelIndex index);
    void slotWarpingHistoryChanged();
    void slotWarpingHistoryContextMenu(QPoint pos);
    void slotDeleteLastWarpingHistory();
    void slotResetWarpingHistory();

    void slotAnalysisChanged(QString strName);
    void slotLandmarkMovement();
    void slotAnalysisResult();
    void slotEnterMeasurement(QModelIndex index, QPoint pos, int nHeight);
    void slotLeaveMeasurement();
    void slotAnalysisChart();

    void slotSaveVTO();
    void slotEditVTO();
    void slotVTODataSelected(int nIndex);
    void slotVTODataAdded(SRecordsetVTOSTO data);
    void slotVTODataRemoved(SRecordsetVTOSTO data);
    void slotVTODataUpdated(SRecordsetVTOSTO oldData, SRecordsetVTOSTO newData);

private:
    CUIFXControlPanel* createControlPanel();
    void createWorkspace();
    void connectViewWidget();
    static QString currentChartNo();
    bool addLayer(viewdeck::CView2D* view, const QString& layer, const QString& kind, CRecordsetImage image,
                  const QImage& pixels, double spacing, float opacity);
    void restorePatientInfoOverlay(viewdeck::CView2D* view, CRecordsetImage ceph);
    void setRealignMode(bool bEnter);
    void saveRealignedSoftTissues();
    void setSplinesVisible(bool bVisible);
    CRecordsetImage lateralImageOf(const SRecordsetVTOSTO& data);
    SWarpingHistoryItem historyItem(const QString& name, const SControlPointMovement& movement) const;
    void sendJobs(const QList<SJobItem>& jobs, bool clearFirst);

    QPointer<CControlItemVTOData> m_pVtoDataItem;
    QPointer<CUIFXControlPanelitemContainer> m_pVtoControlContainer;
    QPointer<CUIFXControlPanelitemContainer> m_pMovementContainer;
    QPointer<CControlitemVTOMovement> m_pMovementItem;
    QPointer<CUIFXControlPanelitemContainer> m_pResultContainer;
    QPointer<CControlitemVTOResult> m_pResultItem;
    QPointer<CControlitemHistoryVTO> m_pHistoryItem;
    QPointer<CControlitemSimulationFunction> m_pSimulationFunctionItem;
    QPointer<CUIFXControlPanelitemContainer> m_pSettingsContainer;
    QPointer<CUIFXControlPanelitemContainer> m_pHistoryContainer;
    QPointer<CUIFXControlPanelitemContainer> m_pSimulationContainer;
    QPointer<CUIFXControlPanelitemContainer> m_pVtoDataContainer;
    QPointer<CAnalysisResultWidget> m_pResultWidget;
    CWarpingHistoryTableModel* m_pHistoryModel = nullptr;
    CMeasurementTableModel* m_pMeasurementModel = nullptr;
    QPointer<CUIFXControlPanelitemContainer> m_pImageContainer;
    QPointer<CUIFXControlPanelitemContainer> m_pAnalysisChartContainer;
    CControlitemAnalysisChart* m_pAnalysisChartItem = nullptr;

    CRecordset m_currentRecordset;
    CRecordsetVTOSTO m_currentEntry;
    QVector<viewdeck::SOverlayInfo> m_vecTagOverlays;
    QVector<viewdeck::SOverlayInfo> m_vecRealignedOverlays;
    // The profiles the view showed when realign mode began; empty outside the mode.
    QVector<viewdeck::SOverlayInfo> m_vecProfilesAtRealign;
    QPair<double, double> m_calibration {0.0, 0.0};
    QSize m_imageSize;
    CVtoStoOverlay m_originalOverlay;
    CVtoStoMovement m_movement;
    QMap<QString, QVector2D> m_mapStartPositions;
    QVector<SWarpingHistoryItem> m_vecRedo;
    QString m_strDraggedLandmark;
    bool m_bVtoStoEnabled = false;
    bool m_bAskingToKeep = false;
    // Movements made on the plain recordset since it was shown, kept nowhere yet.
    bool m_bUnsavedMoves = false;
    bool m_bStoredOntoOther = false; // the last tag save merged onto another workstation's
    bool m_bSimulationExists = false;
    bool m_bViewStable = true;
    bool m_bTracingRetried = false;
    // The recordset last sent to the analysis tab for tracing, and its patient.
    SRecordsetKey m_tracingAskedKey {};
    QString m_tracingAskedChartNo;
    bool m_bPartnerIntegrated = false;
    bool m_bFusionToOriginal = false;
};

} // namespace kalvora
