#pragma once
// The part of a UI core that every simulation-type tab shares (treatment
// simulation, superimposition, profilogram): the view host, the simulation
// tool bar's view tools (panning, zoom, reset, captures into the recordset,
// print preview, patient information box), the loading of every recordset's
// simulation entries, and the control points and soft-tissue ratios of the
// server.

#include "ccaptureoverlaywidget.h"
#include "clayoutinfo.h"
#include "csimulationtoolbar.h"
#include "cuifxpluginuicore.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"
#include "logsink.h"
#include "smouseeventdata.h"
#include "soverlayinfo.h"
#include "svtostorecords.h"
#include "uifxtypes.h"

#include <QImage>
#include <QMap>
#include <QMultiMap>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QTimer>
#include <QVector2D>
#include <QVector>

class CControlitemImage;
class QPagedPaintDevice;
class QPaintDevice;

namespace viewdeck {
class CView;
class CView2D;
class CWidget;
}

namespace kalvora {

class CTagInfo;

class CSimulationUICore : public CUIFXPluginUICore, public CSimulationToolBar::IEventHandler
{
    Q_OBJECT
public:
    // Simulation tool-bar buttons; 5 and 6 belong to the treatment simulation.
    enum EToolButton {
        eBtnPanning = 0,
        eBtnZoom = 1,
        eBtnResetView = 2,
        eBtnCaptureRegion = 3,
        eBtnCaptureViewFrame = 4,
        eBtnRealignSoftTissue = 5,
        eBtnResetSoftTissue = 6,
        eBtnPrint = 7,
        eBtnImageInfo = 8
    };

    explicit CSimulationUICore(QObject* plugin);
    ~CSimulationUICore() override;

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    viewdeck::CWidget* viewWidget() const { return m_pViewWidget; }
    CSimulationToolBar* toolBar() const { return m_pToolBar; }
    viewdeck::CView* selectedView() const;
    CRecordsetImage findRecordsetImage(viewdeck::CView* view, const QString& modality) const;
    QSharedPointer<CTagInfo> getImageTag(viewdeck::CView* view, CRecordset recordset, CRecordsetImage image);
    void loadImageToView(viewdeck::CView* view, CRecordsetImage image);
    void clearView();
    void loadVtoData();
    bool isLoadingVtoData() const { return !m_vecPendingRecordsets.isEmpty(); }
    void setDefaultLayout();
    void applyLayout();
    void cancelViewTool();
    void saveCaptureImage(const QImage& image, viewdeck::CView2D* view);
    void loadControlPoints();
    void loadVtoStoSettings();

    const QVector<SVTOSTOControlPoint>& controlPoints() const { return m_vecControlPoints; }
    const QVector<SVTOSTOSetting>& vtoStoSettings() const { return m_vecVTOSTOSettings; }
    const CLayoutInfo& layoutInfo() const { return m_layoutInfo; }
    QList<CRecordsetImage> imagesOfView(viewdeck::CView* view) const { return m_mapViewImages.values(view); }
    QString patientInfoImage() const { return m_strPatientInfoImage; }
    void setCurrentRecordsetKey(const SRecordsetKey& key) { m_currentRecordsetKey = key; }
    SRecordsetKey currentRecordsetKey() const { return m_currentRecordsetKey; }
    void setImageItem(CControlitemImage* item) { m_pImageItem = item; }
    const char* logComponent() const { return m_pszLogComponent; }
    QWidget* mainWidget() const;
    CCaptureOverlayWidget* captureOverlay() const { return m_pCaptureOverlay; }

    // Draws the image into the device's viewport, keeping its aspect ratio, at the viewport's top left.
    static QRect paintPrintPreview(QPaintDevice* device, const QImage& image);
    // The print picture of the last slotPrint before the preview ran (tests read it).
    QImage lastPrintImage() const { return m_printImage; }

    virtual int fitViewImage(viewdeck::CView2D* view);

signals:
    void signalAddImageToView(viewdeck::CView* pView, QString strFileName);
    void signalVTODataListLoadingCompleted();
    void signalResetViewCompleted(VBOOL bChecked);

public slots:
    void slotRubberbandRegionSelected(viewdeck::CView2D* pView2D, QRect rect);
    void slotDoCaptureSelectedWindow(viewdeck::CView2D* pView, QRect cropRect, VBOOL bIsCaptureOverlay);
    void slotDoCaptureViewFrame();
    void slotPanning(VBOOL bChecked);
    void slotZooming(VBOOL bChecked);
    virtual void slotResetView(VBOOL bChecked);
    void slotCaptureRegion(VBOOL bChecked);
    void slotDoCaptureRegion(QRect cropRect, VBOOL bIsCaptureOverlay);
    void slotCaptureViewFrame(VBOOL bChecked);
    void slotPrint(VBOOL bChecked);
    void slotImageInfo(QVector2D oldPos, VBOOL bForceUseOldPos);
    void slotImageInfo(QVector2D oldPos);
    void slotImageInfo();
    virtual void slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse);
    void slotRequestOverlayContextMenu(viewdeck::CView2D* pView2D, viewdeck::SOverlayInfo overlayInfo, QVector2D pos);
    void slotRecordsetListUpdated(QString strChartNo) override;
    void slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey rsKey) override;
    virtual void slotClickedAnalysis(bool bChecked);

protected:
    // The views widget, made with the tab page: once, by createTabPage.
    void createViewWidget();
    void log(Logsink::Level level, const QString& text) const;
    CCaptureOverlayWidget* prepareCaptureOverlay();
    void finishVtoDataLoading();

    const char* m_pszLogComponent = "VTOSTO";
    CSimulationToolBar* m_pToolBar = nullptr;

    QString m_strPatientInfoImage;
    // Owned here until the workspace takes it as its child.
    viewdeck::CWidget* m_pViewWidget = nullptr;
    QPointer<viewdeck::CWidget> m_viewWidgetGuard;
    CLayoutInfo m_layoutInfo;
    QVector<CRecordset> m_vecPendingRecordsets;
    QMultiMap<viewdeck::CView*, CRecordsetImage> m_mapViewImages;
    QString m_strReserved1;
    QString m_strReserved2;
    QString m_strReserved3;
    QMap<QString, QSize> m_mapImageSize;
    QPointer<CCaptureOverlayWidget> m_pCaptureOverlay;
    SRecordsetKey m_currentRecordsetKey;
    QVector<SVTOSTOControlPoint> m_vecControlPoints;
    QVector<SVTOSTOSetting> m_vecVTOSTOSettings;
    QString m_strReserved4;
    QMutex m_loadingLock;
    CControlitemImage* m_pImageItem = nullptr;

private:
    QTimer m_loadingTimer;
    QImage m_printImage;
};

} // namespace kalvora
