#pragma once
// The analysis chart window: evaluates the chosen analysis on the tracings of
// up to three recordsets or treatment-simulation entries, looks up the
// patient's standard values, shows the chart pages beside the analysed image
// and prints, exports, captures or sends the chart to the practice-management
// server.

#include "canalysischartmanager.h"
#include "canalysischarttoolbar.h"
#include "ccephanalyzing.h"
#include "cmodelanalyzing.h"
#include "cuifxdialogbase.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "svtostorecords.h"
#include "vtosto/crecordsetvtosto.h"

#include "simagefileinfo.h"
#include "smouseeventdata.h"
#include "soverlayinfo.h"

#include <QMap>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class CAnalysisChartView;
class CControlitemAnalysis;
class CControlitemAnalysisImage;
class CControlitemAnalysisType;
class CControlitemChartData;
class CControlitemChartPage;
class CControlitemChartTemplate;
class CUIProgressDialog;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace viewdeck {
class CLayout;
class CView;
class CView2D;
class CWidget;
} // namespace viewdeck

namespace kalvora {

class CTagInfo;

class CAnalysisChartDialog : public CUIFXDialogBase, public CAnalysisChartToolBar::IEventHandler
{
    Q_OBJECT
public:
    // Modal questions of the output flows, answerable by tests: the anonymise
    // choice (false: cancelled; *anonymize the answer) and the print options
    // (false: cancelled). Empty: the real dialogs.
    using FAnonymizeQuestion = std::function<bool(QWidget* parent, bool* anonymize)>;
    using FPrintOptions = std::function<bool(int mode, QWidget* parent, bool* withChart, bool* withImage,
                                             bool* actualSize)>;
    static void setAnonymizeQuestion(FAnonymizeQuestion question);
    static void setPrintOptionsQuestion(FPrintOptions question);

    CAnalysisChartDialog(int analysisType, const QString& initialAnalysisName, const QString& recordsetTitle,
                         const QString& vtostoTitle, bool patientInfoVisible, bool pmsUpload,
                         QWidget* parent = nullptr);
    ~CAnalysisChartDialog() override;

    int exec() override;
    // Steps of exec before the modal loop; tests run the dialog shown but modeless.
    void prepare();

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;
    void onToolBarEvent(int eventId, int argument);

    // State, for the opener and the tests.
    int analysisType() const { return m_analysisType; }
    QString modality() const { return m_modality; }
    QString analysisName() const { return m_analysisName; }
    QString templateName() const { return m_templateName; }
    const QList<QVariant>& chartDataList() const { return m_chartDataList; }
    const QList<SMeasurementValueList>& chartValues() const { return m_chartValues; }
    const QStringList& chartDates() const { return m_chartDates; }
    QString ageText() const { return m_ageText; }
    bool isExporting() const { return m_bExporting; }
    bool isShowAnalysis() const { return m_bShowAnalysis; }
    bool isShowXray() const { return m_bShowXray; }
    bool isShowOtherOverlays() const { return m_bShowOtherOverlays; }
    // Chart image files this dialog wrote and still keeps.
    QStringList chartImageFiles() const { return m_chartImageFiles; }
    const QVector<SVtoStoControlPoint>& controlPoints() const { return m_controlPoints; }
    const QVector<SVtoStoSetting>& vtostoSettings() const { return m_vtostoSettings; }
    CAnalysisChartManager* chartManager() { return &m_chartManager; }
    CAnalysisChartToolBar* toolBar() const { return m_pToolBar; }
    CControlitemChartData* chartDataItem() const { return m_pChartDataItem; }
    CControlitemAnalysisImage* analysisImageItem() const { return m_pAnalysisImageItem; }
    CControlitemAnalysisType* analysisTypeItem() const { return m_pAnalysisTypeItem; }
    CControlitemAnalysis* analysisItem() const { return m_pAnalysisItem; }
    CControlitemChartTemplate* templateItem() const { return m_pTemplateItem; }
    viewdeck::CView2D* view2D() const { return m_pView2D; }
    QWidget* imageArea() const;
    CUIProgressDialog* progressDialog() const { return m_pProgressDialog; }

    static QString chartImageFileName(const QDateTime& when);

    void updateChart(bool reloadImages);
    QString captureAnalysisImage(bool applyOtherOverlays);

signals:
    void signalAddImageToView(viewdeck::CView* pView, kalvora::CRecordset recordset, kalvora::CRecordsetImage image);
    void signalAddVTOSTOImageToView(viewdeck::CView* pView, kalvora::CRecordsetVTOSTO entry,
                                    kalvora::CRecordsetImage image);

public slots:
    void slotCapture();
    void slotPrint();
    void slotExportToPDF();
    void slotExportToCSV();
    void slotFitPage();
    void slotFitVertical();
    void slotFitHorizontal();
    void slotZoomMode(bool on);
    void slotToolbarZoomChanged(double factor);
    void slotWithAnalysisImage(bool on);
    void slotImageAnalysis(bool on);
    void slotImageXray(bool on);
    void slotChangePage(int index);
    void slotCurrentPageChanged(int index, int count);
    void slotChartDataChanged();
    void slotAnalysisImageSelectionChanged(QString title);
    void slotAnalysisTypeChanged(int type);
    void slotAnalysisChanged(QString name);
    void slotChartTemplateChanged(QString name);
    void slotViewZoomChanged(double factor);
    void slotManagerModeChanged();
    void slotAddImageToView(viewdeck::CView* pView, kalvora::CRecordset recordset, kalvora::CRecordsetImage image);
    void slotAddVTOSTOImageToView(viewdeck::CView* pView, kalvora::CRecordsetVTOSTO entry,
                                  kalvora::CRecordsetImage image);
    void slotMouseEventOnView(viewdeck::CView* pView, viewdeck::SMouseEventData mouse);
    void slotExportingToPDF(bool on);
    void slotSendPDFToHubrix();

protected:
    // Closing stores the image options first, so a refused store is shown over the dialog.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Resizes the view's widget at once, also while it is hidden.
    void resizeImageWidget(const QSize& size);
    struct SUi;

    void setupUi();
    void buildControlPanel();
    void connectSignals();
    void loadVtostoControlPoints();
    void loadVtostoSettings();
    // Once per dialog; a refused store puts the stored options back and tells
    // the user over `messageParent`.
    void saveChartOptions(QWidget* messageParent);
    bool findView2D();

    // Output flows.
    bool checkExportRight();
    bool askAnonymize(bool forPrint);
    bool askPrintOptions(int mode, bool* withChart, bool* withImage, bool* actualSize, QString* imageFile);
    bool exportToPDFByDefaultPath(QString* filePath);
    void endOutput();

    // Chart data.
    void computeCephChartData();
    void computeModelChartData();
    void appendGroupMeasurements(const CRecordset& recordset, SMeasurementValueList& column);
    SMeasurementValue measurementRow(const QString& name, float value, const CRecordset& recordset) const;
    QString getAgeText(const CRecordset& recordset) const;
    bool findRecordsetImage(const CRecordset& recordset, const QString& modality, CRecordsetImage& out) const;
    bool findVtostoRecordset(const CRecordsetVTOSTO& entry, CRecordset& out) const;
    bool findVtostoImage(const CRecordsetVTOSTO& entry, const QString& modality, CRecordsetImage& out) const;
    static QString chartDataTitle(const QVariant& data);
    void prepareEngine(const QString& modality, const QString& filePath, const CRecordsetImage& image);

    // The analysis image.
    void reloadChartImages();
    void addImageToView(viewdeck::CView* pView, const CRecordset& recordset, CRecordsetImage image);
    void addVtostoImageToView(viewdeck::CView* pView, const CRecordsetVTOSTO& entry, CRecordsetImage image);
    bool placeImage(viewdeck::CView* pView, const QString& title, CRecordsetImage& image);
    void showRecordsetTracing(const CRecordset& recordset, CRecordsetImage image);
    QVector<viewdeck::SOverlayInfo> buildTracingOverlays(const CRecordset& recordset, CRecordsetImage image);
    void showVtostoTracing(const QSharedPointer<CTagInfo>& tagInfo, const QSize& imageSize, const QSizeF& spacing,
                           const CRecordsetVTOSTO& entry, const QString& classification);
    void showEnginePreviewOverlays(const CRecordset& recordset, const QString& title);
    void addEnginePreviews(const OverlayInfoList& overlays);
    void showToothFigures(const QString& title);
    void setOverlaysEnabled(const QString& title, bool enabled);
    void setOverlayGroupVisible(viewdeck::CView* pView, bool visible, int group);
    void selectAnalysisImage(const QString& title);
    void applyImageVisibility();
    void applyOptionsToSelected();
    void updateImageVisibleOption();
    void showInfoBoxes();
    void showPatientInfoOverlay(bool show);
    void placePatientInfoOverlay();
    // The image's title for the top right of the view, broken before its
    // classification and then between words where it would not fit beside
    // the patient box.
    QString imageTitleText(const QString& title) const;
    // The patient box's text, its lines no wider than the title leaves room for.
    QString patientBoxText(bool anonymize) const;
    void fitAnalysisImage();
    bool prepareChartImage(CRecordsetImage& out);
    void applyViewSettings(viewdeck::CView2D* view);
    void styleEngineOverlay(viewdeck::SOverlayInfo& overlay) const;
    bool isAnalysisOverlay(const viewdeck::SOverlayInfo& overlay) const;
    void rememberChartImage(const QString& fileName);
    // Removes the chart images written here except the chart's current one and
    // the capture of a running output; with all, every one.
    void removeChartImages(bool all = false);

    CControlitemChartData* m_pChartDataItem = nullptr;
    CControlitemAnalysisImage* m_pAnalysisImageItem = nullptr;
    CControlitemAnalysisType* m_pAnalysisTypeItem = nullptr;
    CControlitemAnalysis* m_pAnalysisItem = nullptr;
    CControlitemChartTemplate* m_pTemplateItem = nullptr;
    CControlitemChartPage* m_pChartPageItem = nullptr;
    int m_analysisType = 0;
    QString m_modality;
    QString m_analysisName;
    QString m_initialAnalysisName;
    QString m_recordsetTitle;
    QString m_vtostoTitle;
    QList<QVariant> m_chartDataList;
    QList<SMeasurementValueList> m_chartValues;
    QStringList m_chartDates;
    QString m_templateName;
    QString m_ageText;
    viewdeck::CWidget* m_imageWidget = nullptr;
    std::unique_ptr<viewdeck::CLayout> m_imageLayout;
    viewdeck::CView2D* m_pView2D = nullptr;
    QMap<QString, viewdeck::SImageFileInfo> m_imageFiles;
    CCephAnalyzing m_cephAnalyzing;
    CModelAnalyzing m_modelAnalyzing;
    QVector<SVtoStoSetting> m_vtostoSettings;
    QVector<SVtoStoControlPoint> m_controlPoints;
    CAnalysisChartManager m_chartManager;
    CAnalysisChartView* m_pChartView = nullptr;
    bool m_bExporting = false;
    bool m_bShowAnalysis = true;
    bool m_bShowXray = true;
    bool m_bShowOtherOverlays = true;
    bool m_bChartOptionsSaved = false;
    bool m_bPatientInfoVisible = false;
    bool m_bPmsUpload = false;
    CAnalysisChartToolBar* m_pToolBar = nullptr;
    CUIProgressDialog* m_pProgressDialog = nullptr;
    SUi* m_pUi = nullptr;
    // Chart image files written by this dialog; removed when replaced and on close.
    QStringList m_chartImageFiles;
    // The capture a running print or export writes; kept until the output is done.
    QString m_outputImageFile;
    // The chart image the chart shows now.
    QString m_currentChartImage;
    // Set while updateChart runs: it captures the chart image once at its end.
    bool m_bUpdatingChart = false;
    // Set while an analysis type change refills the lists: the chart waits
    // for the type's analysis.
    bool m_bChangingAnalysisType = false;
};

} // namespace kalvora
