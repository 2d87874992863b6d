// The analysis chart window: construction, the control panel and tool bar,
// the choices, paging and zoom, the output flows and closing.

#include "canalysischartdialog.h"

#include "canalysischartview.h"
#include "canonymizepatientinfo.h"
#include "freedmemory.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemanalysisimage.h"
#include "ccontrolitemanalysistype.h"
#include "ccontrolitemchartdata.h"
#include "ccontrolitemchartpage.h"
#include "ccontrolitemcharttemplate.h"
#include "cfeaturesecurity.h"
#include "cprintchartwithimagedialog.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxgroupedtoolbar.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settingshare.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "zezedor/cgetvtostocontrolpoints.h"
#include "zezedor/cgetvtostosettings.h"

#include "controller/cviewcontroller2d.h"
#include "layout/clayout.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kalvora {

namespace {

const char* const kComponent = "CommonModule";

void logLine(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kComponent, level, text);
}

// Returns null while the store has no settings, so callers test the result and fall back to their
// defaults.
CSharingSettingData* sharingSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

// The function-local static is built on first use, whatever the order in which other statics are
// initialized. Returning a reference lets the setter replace the question and askAnonymize() test
// and call it. While it is empty, the built-in window is used.
CAnalysisChartDialog::FAnonymizeQuestion& anonymizeQuestion()
{
    static CAnalysisChartDialog::FAnonymizeQuestion question;
    return question;
}

CAnalysisChartDialog::FPrintOptions& printOptionsQuestion()
{
    static CAnalysisChartDialog::FPrintOptions question;
    return question;
}

// Makes an empty widget with a gapless grid and returns both. The grid is installed on the widget
// and the widget belongs to `parent`, so neither has to be deleted by the caller.
QWidget* makeArea(const QString& name, QGridLayout** grid, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    *grid = new QGridLayout(widget);
    (*grid)->setSpacing(0);
    (*grid)->setContentsMargins(0, 0, 0, 0);
    return widget;
}

} // namespace

// Holds plain pointers to widgets and layouts that belong to the Qt object tree. Deleting the
// struct frees the pointers' storage and leaves the widgets to their parents.
struct CAnalysisChartDialog::SUi
{
    QGridLayout* gridLayout = nullptr;
    QWidget* wdgControlPanel = nullptr;
    QGridLayout* grlControlPanel = nullptr;
    QWidget* wdgDialogToolbar = nullptr;
    QGridLayout* grlDialogToolbar = nullptr;
    QWidget* wdgDialogWorkspace = nullptr;
    QHBoxLayout* hblDialogWorkspace = nullptr;
    QVBoxLayout* vblChart = nullptr;
    QWidget* wdgPageNavigation = nullptr;
    QGridLayout* grlPageNavigation = nullptr;
    QWidget* wdgChart = nullptr;
    QGridLayout* grlChart = nullptr;
    QWidget* wdgImage = nullptr;
    QGridLayout* grlImage = nullptr;
};

// The question is kept in one static shared by all dialogs, so it applies to those already open as
// well. Setting an empty one brings back the built-in window.
void CAnalysisChartDialog::setAnonymizeQuestion(FAnonymizeQuestion question)
{
    anonymizeQuestion() = std::move(question);
}

void CAnalysisChartDialog::setPrintOptionsQuestion(FPrintOptions question)
{
    printOptionsQuestion() = std::move(question);
}

CAnalysisChartDialog::CAnalysisChartDialog(int analysisType, const QString& initialAnalysisName,
                                           const QString& recordsetTitle, const QString& vtostoTitle,
                                           bool patientInfoVisible, bool pmsUpload, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_analysisType(analysisType)
    , m_initialAnalysisName(initialAnalysisName)
    , m_recordsetTitle(recordsetTitle)
    , m_vtostoTitle(vtostoTitle)
    , m_chartManager(this)
    , m_bPatientInfoVisible(patientInfoVisible)
    , m_bPmsUpload(pmsUpload)
{
    setOwner(kComponent);
    // The areas must exist before buildControlPanel() fills them, and connectSignals() in turn
    // needs the tool bar and image widget which that call creates.
    setupUi();
    // Read before the control panel is built, because the two image check boxes take their first
    // state from these members. Without settings the members keep their initial values.
    if (CSharingSettingData* sharing = sharingSettings()) {
        m_bShowAnalysis = sharing->getAnalysis()->getAnalysisChartImageShowAnalysis();
        m_bShowXray = sharing->getAnalysis()->getAnalysisChartImageShowXray();
    }
    buildControlPanel();
    connectSignals();
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint);
    // This and the next call just send requests. The answers come through the event loop after the
    // constructor has returned, so code that uses the tables has to cope with their not being
    // there yet.
    loadVtostoControlPoints();
    loadVtostoSettings();
    updateImageVisibleOption();
}

CAnalysisChartDialog::~CAnalysisChartDialog()
{
    // Catches a dialog destroyed without passing through done(). After a normal close the saved
    // flag makes this call return at once. The parent is null because a message window must not
    // hang on a dialog that is being destroyed.
    saveChartOptions(nullptr);
    // The progress window is a child and would be deleted by the base class later; it is closed
    // and deleted here while the dialog's own members still exist.
    if (m_pProgressDialog) {
        m_pProgressDialog->close();
        delete m_pProgressDialog;
        m_pProgressDialog = nullptr;
    }
    // The chart pages may still show the last chart image; drop them first.
    removeChartImages(true);
    delete m_pUi;
    // Each chart update renders the analysis image for paper at four times
    // its size (the render target, its image, the written and re-read chart image).
    returnFreedMemoryLater();
}

void CAnalysisChartDialog::setupUi()
{
    m_pUi = new SUi;
    setObjectName(QStringLiteral("CAnalysisChartDialog"));
    resize(1000, 680);
    setMinimumSize(1000, 680);
    m_pUi->gridLayout = new QGridLayout(this);
    m_pUi->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pUi->gridLayout->setSpacing(0);
    m_pUi->gridLayout->setContentsMargins(0, 0, 0, 0);

    m_pUi->wdgControlPanel = makeArea(QStringLiteral("wdgControlPanel"), &m_pUi->grlControlPanel, this);
    m_pUi->grlControlPanel->setObjectName(QStringLiteral("grlControlPanel"));
    m_pUi->wdgControlPanel->setFixedWidth(282);
    // Column 0 spans rows 0 to 3. In column 1 the tool bar takes row 0 and the workspace rows 1 to
    // 3, so the panel runs the full height beside both.
    m_pUi->gridLayout->addWidget(m_pUi->wdgControlPanel, 0, 0, 4, 1);

    m_pUi->wdgDialogToolbar = makeArea(QStringLiteral("wdgDialogToolbar"), &m_pUi->grlDialogToolbar, this);
    m_pUi->grlDialogToolbar->setObjectName(QStringLiteral("grlDialogToolbar"));
    m_pUi->wdgDialogToolbar->setFixedHeight(48);
    m_pUi->gridLayout->addWidget(m_pUi->wdgDialogToolbar, 0, 1);

    m_pUi->wdgDialogWorkspace = new QWidget(this);
    m_pUi->wdgDialogWorkspace->setObjectName(QStringLiteral("wdgDialogWorkspace"));
    m_pUi->hblDialogWorkspace = new QHBoxLayout(m_pUi->wdgDialogWorkspace);
    m_pUi->hblDialogWorkspace->setObjectName(QStringLiteral("hblDialogWorkspace"));
    m_pUi->hblDialogWorkspace->setSpacing(0);
    m_pUi->hblDialogWorkspace->setContentsMargins(0, 0, 0, 0);
    m_pUi->gridLayout->addWidget(m_pUi->wdgDialogWorkspace, 1, 1, 3, 1);

    // Created without a parent; addLayout() further down attaches it to the workspace layout. The
    // widgets put into it before that already have the workspace as their parent.
    m_pUi->vblChart = new QVBoxLayout();
    m_pUi->vblChart->setObjectName(QStringLiteral("vblChart"));
    m_pUi->vblChart->setSpacing(0);
    m_pUi->vblChart->setContentsMargins(0, 0, 0, 0);
    m_pUi->wdgPageNavigation =
        makeArea(QStringLiteral("wdgPageNavigation"), &m_pUi->grlPageNavigation, m_pUi->wdgDialogWorkspace);
    m_pUi->grlPageNavigation->setObjectName(QStringLiteral("grlPageNavigation"));
    m_pUi->wdgPageNavigation->setMinimumWidth(48);
    m_pUi->wdgPageNavigation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pUi->vblChart->addWidget(m_pUi->wdgPageNavigation);
    m_pUi->wdgChart = makeArea(QStringLiteral("wdgChart"), &m_pUi->grlChart, m_pUi->wdgDialogWorkspace);
    m_pUi->grlChart->setObjectName(QStringLiteral("grlChart"));
    m_pUi->vblChart->addWidget(m_pUi->wdgChart);
    m_pUi->hblDialogWorkspace->addLayout(m_pUi->vblChart, 1);

    m_pUi->wdgImage = makeArea(QStringLiteral("wdgImage"), &m_pUi->grlImage, m_pUi->wdgDialogWorkspace);
    m_pUi->grlImage->setObjectName(QStringLiteral("grlImage"));
    // Chart and image have the same stretch of 1 and share the width equally. While the image area
    // is hidden the layout gives it no room and the chart gets the full width.
    m_pUi->hblDialogWorkspace->addWidget(m_pUi->wdgImage, 1);
}

void CAnalysisChartDialog::buildControlPanel()
{
    setWindowTitle(msg("ANALYSIS CHART"));
    auto* panel = new CUIFXControlPanel(m_pUi->wdgControlPanel);
    panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wraps an item in a titled box and appends it to the panel, so the order of the calls is the
    // order on screen. The title goes through msg(), and the literals passed in are therefore
    // message keys as well as English text.
    auto addBox = [panel](const char* title, QWidget* item) {
        auto* box = new CUIFXControlPanelitemContainer(msg(title), 2, panel);
        box->addItem(item);
        panel->addItem(box);
    };
    m_pChartDataItem = new CControlitemChartData();
    addBox("CHART DATA", m_pChartDataItem);
    m_pAnalysisImageItem = new CControlitemAnalysisImage();
    // The check boxes are set before their signals are connected below, so giving them their
    // stored state does not run the slots while the chart view is still missing.
    m_pAnalysisImageItem->setTracingChecked(m_bShowAnalysis, true);
    m_pAnalysisImageItem->setXrayChecked(m_bShowXray, true);
    addBox("ANALYSIS IMAGE", m_pAnalysisImageItem);
    m_pAnalysisTypeItem = new CControlitemAnalysisType();
    addBox("ANALYSIS TYPE", m_pAnalysisTypeItem);
    m_pAnalysisItem = new CControlitemAnalysis();
    addBox("ANALYSIS", m_pAnalysisItem);
    m_pTemplateItem = new CControlitemChartTemplate();
    addBox("TEMPLATE", m_pTemplateItem);
    panel->addStretch();
    m_pUi->grlControlPanel->addWidget(panel, 0, 0);

    connect(m_pChartDataItem, &CControlitemChartData::signalChartDataSelectionChanged, this,
            &CAnalysisChartDialog::slotChartDataChanged);
    connect(m_pAnalysisImageItem, &CControlitemAnalysisImage::signalAnalysisImageSelectionChanged, this,
            &CAnalysisChartDialog::slotAnalysisImageSelectionChanged);
    connect(m_pAnalysisImageItem, &CControlitemAnalysisImage::signalCheckedAnalysis, this,
            &CAnalysisChartDialog::slotImageAnalysis);
    connect(m_pAnalysisImageItem, &CControlitemAnalysisImage::signalCheckedXray, this,
            &CAnalysisChartDialog::slotImageXray);
    connect(m_pAnalysisTypeItem, &CControlitemAnalysisType::signalAnalysisTypeChanged, this,
            &CAnalysisChartDialog::slotAnalysisTypeChanged);
    connect(m_pAnalysisItem, &CControlitemAnalysis::signalChangedAnalysis, this,
            &CAnalysisChartDialog::slotAnalysisChanged);
    connect(m_pTemplateItem, &CControlitemChartTemplate::signalChartTemplateChanged, this,
            &CAnalysisChartDialog::slotChartTemplateChanged);

    m_pToolBar = new CAnalysisChartToolBar(this, m_pUi->wdgDialogToolbar, 1);
    m_pToolBar->setPmsButtonVisible(m_bPmsUpload);
    m_pToolBar->reinitialize();
    if (CUIFXGroupedToolBar* grouped = m_pToolBar->getGroupedToolBar())
        grouped->hide();
    m_pUi->grlDialogToolbar->addWidget(m_pToolBar, 0, 0);

    m_imageWidget = new viewdeck::CWidget();
    m_pUi->grlImage->addWidget(m_imageWidget, 0, 0); // the layout parents it
    // The widget receives a raw pointer and the dialog keeps the ownership, so the layout has to
    // stay alive as long as the widget uses it.
    m_imageLayout = std::make_unique<viewdeck::CLayout>();
    // A single tile over the unit square, from 0 to 1 in both directions, so one view fills the
    // whole image area. The model and the layout must be set before createViewsByLayout(), which
    // makes its views from them.
    m_imageLayout->createLayoutModel({viewdeck::STileInfo {QString(), QRectF(0, 0, 1, 1)}});
    m_imageWidget->setLayout(m_imageLayout.get());
    m_imageWidget->createViewsByLayout();
    // The visibility of this area also steers other code: askPrintOptions() offers the image
    // choices just when it is visible, and the space key and the refit on resize depend on it too.
    m_pUi->wdgImage->hide();
    for (viewdeck::CView* view : m_imageWidget->views()) {
        auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
        if (!view2D)
            continue;
        // The view's own shortcuts are turned off; keyPressEvent() of the dialog handles the keys
        // it needs, and zooming by shortcut would change the image that is captured for output.
        view2D->setShortcutZoomEnabled(false);
        view2D->setShortcutRotateEnabled(false);
        view2D->setShortcutPanEnabled(false);
        if (auto* controller = qobject_cast<viewdeck::CViewController2D*>(view2D->layoutTile()->controller())) {
            controller->setShortcutBrightnessEnabled(false);
            controller->setShortcutContrastEnabled(false);
        }
    }

    m_pChartView = new CAnalysisChartView(&m_chartManager, m_pUi->wdgChart);
    m_pUi->grlChart->addWidget(m_pChartView, 0, 0);
    m_pChartPageItem = new CControlitemChartPage(m_pUi->wdgPageNavigation);
    m_pUi->grlPageNavigation->addWidget(m_pChartPageItem, 0, 0);
    connect(m_pChartPageItem, &CControlitemChartPage::signalChangePage, this, &CAnalysisChartDialog::slotChangePage);
    // Completes the link in both directions: the view got the manager in its constructor, and the
    // manager gets the view here, before the first chart is requested.
    m_chartManager.setView(m_pChartView);
}

void CAnalysisChartDialog::connectSignals()
{
    // Zoom runs both ways. The tool bar's factor goes to the manager, and the manager's
    // signalZoomChanged returns the factor in force to the tool bar through slotViewZoomChanged().
    connect(m_pToolBar, &CAnalysisChartToolBar::signalZoomChanged, this,
            [this](VDOUBLE factor) { slotToolbarZoomChanged(static_cast<double>(factor)); });
    connect(&m_chartManager, &CChartManager::signalZoomChanged, this, &CAnalysisChartDialog::slotViewZoomChanged);
    connect(&m_chartManager, &CChartManager::signalModeChanged, this, &CAnalysisChartDialog::slotManagerModeChanged);
    connect(&m_chartManager, &CChartManager::signalCurrentPageChanged, this,
            &CAnalysisChartDialog::slotCurrentPageChanged);
    connect(&m_chartManager, &CChartManager::signalExportingToPDF, this, &CAnalysisChartDialog::slotExportingToPDF);
    connect(m_imageWidget, &viewdeck::CWidget::signalMouseEventOnView, this,
            &CAnalysisChartDialog::slotMouseEventOnView);
    connect(this, &CAnalysisChartDialog::signalAddImageToView, this, &CAnalysisChartDialog::slotAddImageToView);
    connect(this, &CAnalysisChartDialog::signalAddVTOSTOImageToView, this,
            &CAnalysisChartDialog::slotAddVTOSTOImageToView);
}

QWidget* CAnalysisChartDialog::imageArea() const { return m_pUi ? m_pUi->wdgImage : nullptr; }

// Looks the view up once and keeps it. The image is fitted on that first success alone, so later
// calls do not disturb a zoom. Returns false when there is no image widget, when it has no views,
// or when the first view is not a CView2D.
bool CAnalysisChartDialog::findView2D()
{
    if (m_pView2D)
        return true;
    const QList<viewdeck::CView*> views = m_imageWidget ? m_imageWidget->views() : QList<viewdeck::CView*>();
    m_pView2D = views.isEmpty() ? nullptr : qobject_cast<viewdeck::CView2D*>(views.first());
    if (m_pView2D)
        m_pView2D->transformImageToFit();
    return m_pView2D != nullptr;
}

// The order matters: the window gets its full size first, so that fitPage() works with the final
// chart area. The analysis type comes before the chart data because its slot refills the template,
// chart data and analysis items, and the chart data can then be chosen from the list for that
// type.
void CAnalysisChartDialog::prepare()
{
    findView2D();
    showMaximized();
    m_chartManager.fitPage();
    m_pAnalysisTypeItem->selectAnalysisType(m_analysisType);
    m_pChartDataItem->selectFirstChartData(m_recordsetTitle, m_vtostoTitle);
}

int CAnalysisChartDialog::exec()
{
    // prepare() shows the window; exec() would not make a shown window modal.
    setWindowModality(Qt::ApplicationModal);
    // Loading can process events, so the user may close the window before this returns. Calling
    // QDialog::exec() after that would show the closed window again, hence the visibility test
    // below.
    prepare();
    // Closed while it loaded (Esc, the close button): that answer stands.
    if (!isVisible())
        return result();
    return QDialog::exec();
}

// ---- tool bar ----

void CAnalysisChartDialog::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId,
                                                bool bChecked)
{
    // The group id is ignored, so the item id alone selects the action. The check state travels as
    // 1 or 0 and matters to the two toggles, zoom and analysis image; for plain buttons
    // onToolBarEvent() does not look at it.
    Q_UNUSED(pToolBar)
    Q_UNUSED(nActionGroupId)
    onToolBarEvent(nItemId, bChecked ? 1 : 0);
}

void CAnalysisChartDialog::onToolBarEvent(int eventId, int argument)
{
    switch (eventId) {
    case CAnalysisChartToolBar::eCapture:
        slotCapture();
        break;
    case CAnalysisChartToolBar::ePrint:
        slotPrint();
        break;
    case CAnalysisChartToolBar::eExportFile:
        slotExportToPDF();
        break;
    case CAnalysisChartToolBar::eExportCsv:
        slotExportToCSV();
        break;
    case CAnalysisChartToolBar::eSendToPms:
        slotSendPDFToHubrix();
        break;
    case CAnalysisChartToolBar::eFitVertical:
        slotFitVertical();
        break;
    case CAnalysisChartToolBar::eFitHorizontal:
        slotFitHorizontal();
        break;
    case CAnalysisChartToolBar::eZoom:
        slotZoomMode(argument != 0);
        break;
    case CAnalysisChartToolBar::eAnalysisImage:
        slotWithAnalysisImage(argument != 0);
        break;
    default:
        break;
    }
}

void CAnalysisChartDialog::slotCapture() { m_chartManager.captureChart(); }
void CAnalysisChartDialog::slotFitPage() { m_chartManager.fitPage(); }
void CAnalysisChartDialog::slotFitVertical() { m_chartManager.fitHeight(); }
void CAnalysisChartDialog::slotFitHorizontal() { m_chartManager.fitWidth(); }
void CAnalysisChartDialog::slotZoomMode(bool on) { m_chartManager.setZoomMode(on); }
void CAnalysisChartDialog::slotToolbarZoomChanged(double factor) { m_chartManager.setZoom(factor); }
void CAnalysisChartDialog::slotChangePage(int index) { m_chartManager.setCurrentPage(index); }

void CAnalysisChartDialog::slotCurrentPageChanged(int index, int count)
{
    if (m_pChartPageItem)
        m_pChartPageItem->setPageInfo(index, count);
}

// The manager works with a factor and the tool bar shows a percentage, so 0.75 is shown as 75.
void CAnalysisChartDialog::slotViewZoomChanged(double factor)
{
    if (m_pToolBar)
        m_pToolBar->setZoom(factor * 100.0);
}

// Brings the zoom button in line when the manager changes mode by itself. The button is touched
// just when it disagrees, which keeps the tool bar and the manager from setting each other in
// turn.
void CAnalysisChartDialog::slotManagerModeChanged()
{
    const bool zoom = m_chartManager.mode() == CChartManager::EMode::eZoom;
    if (m_pToolBar && m_pToolBar->isButtonChecked(CAnalysisChartToolBar::eZoom) != zoom)
        m_pToolBar->setButtonChecked(CAnalysisChartToolBar::eZoom, zoom);
}

// An event of type 2 on the analysis image leaves the chart's zoom mode; other event types and
// other modes are ignored.
void CAnalysisChartDialog::slotMouseEventOnView(viewdeck::CView* pView, viewdeck::SMouseEventData mouse)
{
    Q_UNUSED(pView)
    if (mouse.eventType == 2 && m_chartManager.mode() == CChartManager::EMode::eZoom)
        m_chartManager.setZoomMode(false);
}

// ---- choices ----

void CAnalysisChartDialog::slotAnalysisTypeChanged(int type)
{
    // Stays empty for a type outside 0 to 3. The analysis list is then empty as well, and the
    // chart is updated without an analysis.
    QString modality;
    switch (type) {
    case 0:
        modality = QStringLiteral("Cephalo_Lateral");
        break;
    case 1:
        modality = QStringLiteral("Cephalo_PA");
        break;
    case 2:
        modality = QStringLiteral("Cephalo_SMV");
        break;
    case 3:
        modality = QStringLiteral("ModelPhoto");
        break;
    default:
        break;
    }
    // CSV export is switched off for type 3, the model analysis, and on again as soon as another
    // type is chosen.
    if (m_pToolBar)
        m_pToolBar->setButtonEnabled(CAnalysisChartToolBar::eExportCsv, type != 3);
    m_modality = modality;
    // Cleared so that slotAnalysisChanged() at the end does not return early when the new type
    // offers an analysis of the same name as the old one.
    m_analysisName.clear();
    m_analysisType = type;
    // Covers the refilling of the items below, whose change signals are connected to this dialog.
    // It is cleared before the final update, which must run with the complete new choice.
    m_bChangingAnalysisType = true;
    m_pTemplateItem->setAnalysisType(type);
    m_pChartDataItem->setAnalysisType(type);
    QStringList labels;
    QStringList names;
    if (type == 3) {
        labels = names = QStringList {msg("Model Analysis")};
    } else if (!modality.isEmpty()) {
        if (CAnalysisData* data = CCommonstore::getInstance().getAnalysisData()) {
            for (const CAnalysis* analysis : data->getAnalysesByModality(modality)) {
                labels << analysis->getLabel();
                names << analysis->getName();
            }
        }
    }
    // blockComboSignals() returns the former state, which is put back afterwards, so an outer
    // block would survive. As the combo box is silent meanwhile, its selection is read and passed
    // on by hand below.
    const bool blocked = m_pAnalysisItem->blockComboSignals(true);
    m_pAnalysisItem->setAnalysisList(labels, names, m_initialAnalysisName);
    m_pAnalysisItem->blockComboSignals(blocked);
    // The name given to the constructor counts for the first filling alone; later changes of type
    // pass an empty name.
    m_initialAnalysisName.clear();
    m_bChangingAnalysisType = false;
    const QString selected = m_pAnalysisItem->getSelectedAnalysis();
    // Without a selection slotAnalysisChanged() would see an empty name equal to the one just
    // cleared and return, leaving the old chart on screen. The update is therefore called
    // directly.
    if (selected.isEmpty())
        updateChart(true);
    else
        slotAnalysisChanged(selected);
}

// The comparison drops repeated signals for the analysis already shown, sparing a rebuild of the
// chart.
void CAnalysisChartDialog::slotAnalysisChanged(QString name)
{
    if (name == m_analysisName)
        return;
    m_analysisName = name;
    updateChart(true);
}

void CAnalysisChartDialog::slotChartTemplateChanged(QString name)
{
    if (name == m_templateName)
        return;
    m_templateName = name;
    updateChart(false);
}

// Gives the text by which slotChartDataChanged() compares two choices. userType() demands the
// exact type, since canConvert() alone may accept a type that is merely convertible. Any other
// content gives an empty string.
QString CAnalysisChartDialog::chartDataTitle(const QVariant& data)
{
    if (data.canConvert<CRecordsetVTOSTO>() && data.userType() == qMetaTypeId<CRecordsetVTOSTO>())
        return data.value<CRecordsetVTOSTO>().toString();
    if (data.userType() == qMetaTypeId<CRecordset>())
        return data.value<CRecordset>().toString(CRecordset::eDetailFormat);
    return QString();
}

// Compares the three choices with the held list and updates the chart when they differ. The list
// keeps the choices up to the first empty one: A, empty, C is held as A alone, and the next call
// with the same choices finds no change, because an empty choice past the end of the list stops
// the comparison.
void CAnalysisChartDialog::slotChartDataChanged()
{
    QString text;
    const QList<QVariant> choices {m_pChartDataItem->getFirstChartData(text),
                                   m_pChartDataItem->getSecondChartData(text),
                                   m_pChartDataItem->getThirdChartData(text)};
    bool changed = false;
    for (int i = 0; i < choices.size() && !changed; ++i) {
        const QVariant& choice = choices.at(i);
        const bool empty = !choice.isValid() || choice.isNull();
        if (i >= m_chartDataList.size()) {
            if (empty)
                break;
            changed = true;
        } else if (empty) {
            // The held list has an entry at this place and the choice has been emptied, so the
            // chart has to lose a column.
            changed = true;
        } else {
            // Titles alone would not do: a recordset and a simulation with the same title are
            // different data, so the types are compared first.
            const QVariant& held = m_chartDataList.at(i);
            changed = held.userType() != choice.userType() || chartDataTitle(held) != chartDataTitle(choice);
        }
    }
    if (!changed)
        return;
    // The list is rebuilt before updateChart() runs, so that the update sees the new choices.
    m_chartDataList.clear();
    for (const QVariant& choice : choices) {
        if (!choice.isValid() || choice.isNull())
            break;
        m_chartDataList.append(choice);
    }
    updateChart(true);
}

// ---- output flows ----

bool CAnalysisChartDialog::checkExportRight()
{
    CFeatureSecurity security(this);
    return security.checkAccess(CFeatureSecurity::eExportData);
}

// Returns false when the user cancels, which ends the output. Declining to anonymize is a true
// return with the manager's flag set to false. `forPrint` picks which of the two policy switches
// decides whether the question is asked.
bool CAnalysisChartDialog::askAnonymize(bool forPrint)
{
    CSharingSettingData* sharing = sharingSettings();
    const CSharingSettingData::CPrivacyPolicy* policy = sharing ? sharing->getPrivacyPolicy() : nullptr;
    const bool ask = policy && policy->isUsePrivacyPolicySetting()
        && (forPrint ? policy->isUseAnonymizePrint() : policy->isUseAnonymizeExportChart());
    if (!ask) {
        // Set even though nothing was asked, so that the answer given for an earlier output does
        // not carry over to this one.
        m_chartManager.setAnonymize(false);
        return true;
    }
    bool anonymize = false;
    // An installed question replaces the window. Its return value means "go on", and the answer
    // itself comes back through the pointer.
    if (anonymizeQuestion()) {
        if (!anonymizeQuestion()(m_pChartView, &anonymize))
            return false;
    } else {
        CAnonymizePatientInfo question(m_pChartView);
        if (question.exec() != QDialog::Accepted)
            return false;
        anonymize = question.isAnonymized();
    }
    m_chartManager.setAnonymize(anonymize);
    return true;
}

bool CAnalysisChartDialog::askPrintOptions(int mode, bool* withChart, bool* withImage, bool* actualSize,
                                           QString* imageFile)
{
    *withChart = true;
    *withImage = true;
    *actualSize = false;
    // An empty name means that no image was captured. It stays empty when the image area is hidden
    // and when the user leaves the image out.
    imageFile->clear();
    if (!m_pUi->wdgImage->isVisible()) {
        // Not asked, so no choice to remember: the image choice stays as stored.
        if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
            *withImage = settings->getLocalSettingData()->getPrintAnalysisWithImage();
        return true;
    }
    // Both ways of asking fill the same three choices, and a cancel in either returns false. The
    // callers then leave without producing output.
    if (printOptionsQuestion()) {
        if (!printOptionsQuestion()(mode, m_pChartView, withChart, withImage, actualSize))
            return false;
    } else {
        CPrintChartWithImageDialog options(mode, m_pChartView);
        if (options.exec() != QDialog::Accepted)
            return false;
        *withChart = options.isWithChart();
        *withImage = options.isWithImage();
        *actualSize = options.isActualSize();
    }
    if (*withImage) {
        *imageFile = captureAnalysisImage(false);
        // Remembers the captured file for as long as the output runs; endOutput() clears the name.
        m_outputImageFile = *imageFile;
    }
    return true;
}

// Called after the manager has finished, because it reads the captured image during output. The
// name is cleared before the removal, so the captured file no longer counts as in use when the
// chart images are removed.
void CAnalysisChartDialog::endOutput()
{
    m_outputImageFile.clear();
    removeChartImages();
}

void CAnalysisChartDialog::slotPrint()
{
    // The right is checked first, so a user without it is not asked about anonymizing.
    if (!checkExportRight() || !askAnonymize(true))
        return;
    m_bExporting = true;
    bool withChart = true;
    bool withImage = true;
    bool actualSize = false;
    QString imageFile;
    if (!askPrintOptions(CPrintChartWithImageDialog::ePrint, &withChart, &withImage, &actualSize, &imageFile))
        return;
    SImagePrintSize size;
    size.realSize = actualSize;
    // Works out the real size of what the tile shows. The original width times the calibration is
    // the width of the whole image, divided by its width on screen gives the length per screen
    // pixel, and times the tile width gives the printed width. With 2000 pixels, 0.1, 800 on
    // screen and a tile of 1000 this is 2000 * 0.1 / 800 * 1000 = 250 mm.
    if (m_pView2D) {
        const QSize original = m_pView2D->getOriginalAnalysisImageSize();
        const QSize scaled = m_pView2D->getScaledAnalysisImageSize();
        const float cal = m_pView2D->calValue();
        const QSizeF tile = m_pView2D->size();
        // Guards the division: before an image is scaled the width can be 0, and the size then
        // keeps its initial value. The height is guarded separately.
        if (scaled.width() > 0)
            size.widthMm = double(original.width()) * cal / scaled.width() * tile.width();
        if (scaled.height() > 0)
            size.heightMm = double(original.height()) * cal / scaled.height() * tile.height();
    }
    updateChart(false);
    m_chartManager.printChart(withChart, withImage, size, imageFile);
    endOutput();
}

void CAnalysisChartDialog::slotExportToPDF()
{
    if (!checkExportRight() || !askAnonymize(false))
        return;
    m_bExporting = true;
    bool withChart = true;
    bool withImage = true;
    bool actualSize = false;
    QString imageFile;
    if (!askPrintOptions(CPrintChartWithImageDialog::eExport, &withChart, &withImage, &actualSize, &imageFile))
        return;
    m_chartManager.exportChart(withChart, withImage, imageFile);
    endOutput();
}

// A CSV carries no image, so there are no print options to ask for and no captured file to clear
// up.
void CAnalysisChartDialog::slotExportToCSV()
{
    if (!checkExportRight() || !askAnonymize(false))
        return;
    m_chartManager.exportToCSV();
}

// Does the PDF export without a file dialog: the manager chooses the path and stores it in
// `filePath`. False covers a missing right, a cancelled question and a failed write alike; in the
// last case the path may already be filled.
bool CAnalysisChartDialog::exportToPDFByDefaultPath(QString* filePath)
{
    if (!checkExportRight() || !askAnonymize(false))
        return false;
    m_bExporting = true;
    bool withChart = true;
    bool withImage = true;
    bool actualSize = false;
    QString imageFile;
    if (!askPrintOptions(CPrintChartWithImageDialog::eExport, &withChart, &withImage, &actualSize, &imageFile))
        return false;
    const bool written = m_chartManager.exportChartToDefaultFile(withChart, withImage, *filePath, imageFile);
    endOutput();
    return written;
}

void CAnalysisChartDialog::slotSendPDFToHubrix()
{
    QString pdf;
    if (!exportToPDFByDefaultPath(&pdf)) {
        // A PDF that could not be written is not uploaded; the chart manager has told the user.
        logLine(Logsink::Warning, QStringLiteral("Canceled by User or System : ExportToPDFByDefaultPath"));
        // A failed export can leave a partial file behind; an empty path means that the manager
        // never got as far as naming one.
        if (!pdf.isEmpty() && QFile::exists(pdf))
            QFile::remove(pdf);
        return;
    }
    // The window is made once and reused for later uploads, where just its text is set anew. The
    // dialog is its parent, and the destructor deletes it early.
    if (!m_pProgressDialog) {
        m_pProgressDialog = new CUIProgressDialog(msg("Saving to server"), 0, 100, true, this);
        m_pProgressDialog->setWindowTitle(msg("Progress"));
    } else {
        m_pProgressDialog->setText(msg("Saving to server"));
    }
    m_pProgressDialog->show();
    CCommonstore& hub = CCommonstore::getInstance();
    const QString chartNo = hub.getPatientData() ? hub.getPatientData()->getPatientInfo().getChartNo() : QString();
    m_pProgressDialog->setValue(10);
    // A result of 0 means that the upload succeeded; any other value leads to the warning. The
    // value 30 is shown after the call has returned, so the bar does not follow the transfer
    // itself.
    const int result = CFileTransferHelper::uploadPDFFileToServer(hub.getHttpClient(), chartNo, pdf);
    m_pProgressDialog->setValue(30);
    if (result != 0) {
        m_pProgressDialog->setValue(0);
        m_pProgressDialog->setText(msg("Failed to save"));
        logLine(Logsink::Warning, QStringLiteral("Failed to save PDF [File: %1, ChartNo: %2]").arg(pdf, chartNo));
        showMessageBox(msg("WARNING"),
                       msg("Failed to send image(%1) to the PMS Server.\nPlease check the integration status and "
                           "retry.")
                           .arg(QFileInfo(pdf).fileName()),
                       2, nullptr);
    } else {
        m_pProgressDialog->setValue(80);
        m_pProgressDialog->setText(msg("Completed"));
        logLine(Logsink::Warning, QStringLiteral("PDF Save Successful [File: %1, ChartNo: %2]").arg(pdf, chartNo));
        m_pProgressDialog->setValue(100);
        showMessageBox(msg("INFORMATION"), msg("Data upload to PMS Server completed"), 1, nullptr);
    }
    // The PDF was made for the upload, so it is deleted after success and failure alike. After a
    // failure the user has to send again, which writes a new one.
    if (QFile::exists(pdf))
        QFile::remove(pdf);
    m_pProgressDialog->hide();
}

// The manager announces an export through this signal. The flag has to change before
// updateChart(), so that the chart is rebuilt for the state it is entering.
void CAnalysisChartDialog::slotExportingToPDF(bool on)
{
    m_bExporting = on;
    updateChart(false);
}

// ---- keys, size, closing ----

void CAnalysisChartDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // The other overlays belong to the analysis image, so the space key does nothing while
        // that image is not on screen.
        if (m_pView2D && m_pUi->wdgImage->isVisible()) {
            m_bShowOtherOverlays = !m_bShowOtherOverlays;
            updateImageVisibleOption();
        }
    } else if (event->key() == Qt::Key_Escape) {
        // Escape works in two steps: with zoom mode on it just leaves that mode, and the next
        // press closes the dialog through reject(). The manager is told explicitly, without
        // relying on the button to report its change.
        if (m_pToolBar && m_pToolBar->isButtonChecked(CAnalysisChartToolBar::eZoom)) {
            m_pToolBar->setButtonChecked(CAnalysisChartToolBar::eZoom, false);
            slotZoomMode(false);
        } else {
            reject();
        }
    }
    // The base class is not called, so QDialog's own handling of Enter and Escape does not run,
    // and unhandled keys do not travel to a parent widget.
    event->accept();
}

void CAnalysisChartDialog::resizeEvent(QResizeEvent* event)
{
    CUIFXDialogBase::resizeEvent(event);
    // Resize events also arrive before the view has been looked up, hence the tests. A hidden
    // image area is left alone.
    if (m_pView2D && m_pUi && m_pUi->wdgImage->isVisible())
        m_pView2D->transformImageToFit();
}

// accept() and reject() both end here, so the options are saved for either answer, while the
// dialog can still be the parent of a warning.
void CAnalysisChartDialog::done(int result)
{
    saveChartOptions(this);
    CUIFXDialogBase::done(result);
}

void CAnalysisChartDialog::saveChartOptions(QWidget* messageParent)
{
    CSharingSettingData* sharing = sharingSettings();
    if (!sharing || m_bChartOptionsSaved)
        return;
    // Set before the attempt, so a failed save is not tried and reported a second time from the
    // destructor.
    m_bChartOptionsSaved = true;
    auto* analysis = sharing->getAnalysis();
    // A copy, not a reference: it must keep the old values while the setters below change the live
    // settings, so that they can be put back.
    const CSharingSettingData::CAnalysis former = *analysis;
    bool written = false;
    if (analysis->getAnalysisChartImageShowAnalysis() != m_bShowAnalysis) {
        analysis->setAnalysisChartImageShowAnalysis(m_bShowAnalysis);
        written = true;
    }
    if (analysis->getAnalysisChartImageShowXray() != m_bShowXray) {
        analysis->setAnalysisChartImageShowXray(m_bShowXray);
        written = true;
    }
    if (analysis->getAnalysisChartImageShowOtherOverlay() != m_bShowOtherOverlays) {
        analysis->setAnalysisChartImageShowOtherOverlay(m_bShowOtherOverlays);
        written = true;
    }
    // Without a changed option nothing is published. Publishing comes second in the test, so its
    // failure is the one case that goes on to the rollback below.
    if (!written || publishSharingSettings(messageParent))
        return;
    // The file and the server keep the former options: so do the settings in force.
    *analysis = former;
    logLine(Logsink::Warning, QStringLiteral("Failed to save the analysis chart image options"));
    showMessageBox(msg("WARNING"), msg("The analysis chart image options could not be saved."), 2, messageParent);
}

// ---- treatment-simulation tables ----

void CAnalysisChartDialog::loadVtostoControlPoints()
{
    // The request has no parent. It is freed by deleteLater when it finishes, or by the direct
    // delete below when it could not be sent.
    auto* request = new kpquellarclient::zezedor::CGetVTOSTOControlPoints(CCommonstore::getInstance().getHttpClient());
    connect(request, &kpquellarclient::CApiBase::signalError, this, [](QNetworkReply::NetworkError error) {
        logLine(Logsink::Critical, QStringLiteral("CGetVTOSTOControlPoints OnError : %1").arg(int(error)));
    });
    // With the dialog as context Qt drops this connection when the dialog is destroyed, so the
    // lambda does not run on a dead object. On failure the reason is logged and the table keeps
    // what it had.
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, request](bool ok) {
        if (ok)
            m_controlPoints = request->controlPoints;
        else
            logLine(Logsink::Warning, QStringLiteral("CGetVTOSTOControlPoints : QNetworkReply::NetworkError (%1), "
                                                     "Quellar Response Error Code (%2)")
                                          .arg(request->getNetworkError())
                                          .arg(request->getErrorCode()));
    });
    // An answer after the dialog closed finds no connection; the request then frees itself.
    connect(request, &kpquellarclient::CApiBase::signalFinished, request, &QObject::deleteLater);
    // A non-zero result means that the request was not started, so there will be no finish signal
    // to free it and it is deleted here.
    if (request->send() != 0) {
        logLine(Logsink::Critical, QStringLiteral("Failed to load control points."));
        delete request;
    }
}

// Works like loadVtostoControlPoints(), with the same ownership of the request, but fills the
// settings table. The two requests are independent: one may fail while the other is answered.
void CAnalysisChartDialog::loadVtostoSettings()
{
    auto* request = new kpquellarclient::zezedor::CGetVTOSTOSettings(CCommonstore::getInstance().getHttpClient());
    connect(request, &kpquellarclient::CApiBase::signalError, this, [](QNetworkReply::NetworkError error) {
        logLine(Logsink::Critical, QStringLiteral("CGetVTOSTOSettings OnError : %1").arg(int(error)));
    });
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, request](bool ok) {
        if (ok)
            m_vtostoSettings = request->settings;
        else
            logLine(Logsink::Warning, QStringLiteral("CGetVTOSTOSettings : QNetworkReply::NetworkError (%1), "
                                                     "Quellar Response Error Code (%2)")
                                          .arg(request->getNetworkError())
                                          .arg(request->getErrorCode()));
    });
    // The request itself is the context here, so this connection survives the dialog. deleteLater
    // waits for the event loop, so the lambda above can still read the request during the same
    // signal.
    connect(request, &kpquellarclient::CApiBase::signalFinished, request, &QObject::deleteLater);
    if (request->send() != 0) {
        logLine(Logsink::Critical, QStringLiteral("Failed to load VTOSTO settings."));
        delete request;
    }
}

} // namespace kalvora
