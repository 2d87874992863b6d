#pragma once
// The treatment simulation tab's UI core: the tab page, activation with the
// patient checks and the partner request, the preparation of the four image
// layers of the simulation view from the recordset's lateral cephalogram and
// lateral photo, the movement model's data, the jobs of the other tabs and
// the tracing retry when landmarks are missing.

#include "csimulationuicore.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "vtosto/crecordsetvtosto.h"

#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVector>

class CControlitemAnalysisChart;
class CUIFXControlPanelitemContainer;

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

    bool isVtoStoEnabled() const { return m_bVtoStoEnabled; }
    bool isPartnerIntegrated() const { return m_bPartnerIntegrated; }
    bool isTracingRetried() const { return m_bTracingRetried; }
    const CVtoStoOverlay& originalOverlay() const { return m_originalOverlay; }
    CVtoStoMovement& movement() { return m_movement; }
    QSize foregroundImageSize() const { return m_imageSize; }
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

private:
    bool addLayer(viewdeck::CView2D* view, const QString& layer, const QString& kind, CRecordsetImage image,
                  const QImage& pixels, double spacing, float opacity);
    void restorePatientInfoOverlay(viewdeck::CView2D* view, CRecordsetImage ceph);
    void readImageCalibration(viewdeck::CView2D* view);
    void setControlPanelEnabled(bool bEnabled);
    void sendJobs(const QList<SJobItem>& jobs, bool clearFirst);

    QPointer<CUIFXControlPanelitemContainer> m_pImageContainer;
    QPointer<CUIFXControlPanelitemContainer> m_pAnalysisChartContainer;
    CControlitemAnalysisChart* m_pAnalysisChartItem = nullptr;

    CRecordset m_currentRecordset;
    CRecordsetVTOSTO m_currentEntry;
    QVector<viewdeck::SOverlayInfo> m_vecTagOverlays;
    QVector<viewdeck::SOverlayInfo> m_vecRealignedOverlays;
    QPair<double, double> m_calibration {0.0, 0.0};
    QSize m_imageSize;
    CVtoStoOverlay m_originalOverlay;
    CVtoStoMovement m_movement;
    bool m_bVtoStoEnabled = false;
    bool m_bSimulationExists = false;
    bool m_bViewStable = true;
    bool m_bTracingRetried = false;
    bool m_bPartnerIntegrated = false;
    bool m_bFusionToOriginal = false;
};

} // namespace kalvora
