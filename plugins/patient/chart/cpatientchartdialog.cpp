/*
 * Runs the patient chart window: two tabs, treatment (kind 0) and history (kind 1), share one
 * chart manager, one thumbnail list and the entries in m_chartInfos, while each has its own view,
 * toolbar and font and paragraph controls. Toolbar, control and shortcut signals are passed on to
 * the manager, whose own signals bring the buttons and controls back in line. m_chartKind picks
 * the tab's widgets and must be right before any of them is used. Charts are opened through
 * openRequestedChart(), which takes the name left in m_requestedChartName; an empty name asks for
 * a new chart. Leaving a chart for another one, for the other tab or by closing the window first
 * asks about unsaved changes.
 */
#include "cpatientchartdialog.h"

#include "cchartitemtextbox.h"
#include "cchartthumbnailwidget.h"
#include "chartcontrolitems.h"
#include "cpatientchartmaker.h"

#include "cfeaturesecurity.h"
#include "chttpclient.h"
#include "cshortcut.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "spatientdisplayinfo.h"
#include "transfer/cfiletransferhelper.h"
#include "patient/cunsentcharts.h"
#include "translation.h"
#include "zezedor/cgetpatientcharts.h"
#include "imagefile/imagefileloading.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace kalvora;

namespace {

// 240 px of items and room for the skin's 10 px scroll bar, which shows at small window heights.
constexpr int kControlPanelWidth = 250;
// File type the server is asked for when a thumbnail picture is downloaded; the chart files
// themselves go by 7 (treatment) and 8 (history) in deleteChart().
constexpr int kChartThumbnailFileType = 9; // "CTH"

// Giving the host to the constructor also installs the grid as its layout, which is why the
// window's constructor can add widgets through host->layout() later. Spacing and margins are zero
// so that the nested hosts leave no gaps.
QGridLayout* bareGrid(QWidget* host, const char* name)
{
    auto* grid = new QGridLayout(host);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

QWidget* namedWidget(const char* name, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// loadChartList() fills this folder with thumbnails, and deleteChart() removes a chart's picture
// from it under the same name rule.
QString chartsFolder()
{
    return CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/Charts");
}

} // namespace

// The order matters: setupUi() makes the hosts that the thumbnail list, panels, toolbars and views
// are put into, and the signals are connected only after the first tab and view are set, so that
// setting them starts no list rebuild or save question. The chart itself is opened later, from the
// timer near the end.
CPatientChartDialog::CPatientChartDialog(const QString& chartFileName, int chartKind, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_chartManager(this)
{
    // Registering the types by name lets them travel as arguments of queued signal connections.
    qRegisterMetaType<SChartInfo>("SChartInfo");
    qRegisterMetaType<SChartTextAttribute>("SChartTextAttribute");
    qRegisterMetaType<SChartParaAttribute>("SChartParaAttribute");
    qRegisterMetaType<SChartBoxAttribute>("SChartBoxAttribute");
    setupUi();
    m_requestedChartName = chartFileName;
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Any kind other than 0 becomes 1, so 5 opens the history tab. The value indexes the
    // two-element widget arrays and the tabs alike and must stay 0 or 1.
    m_chartKind = chartKind != 0 ? 1 : 0;

    setWindowTitle(msg("PATIENT CHART"));
    m_tabWidget->setTabText(0, msg("TREATMENT"));
    m_tabWidget->setTabText(1, msg("HISTORY"));
    m_tabWidget->setCurrentIndex(m_chartKind);

    m_thumbnailWidget = new CChartThumbnailWidget(this);
    // The layout is found by the object name that setupUi() gave it; renaming it there would make
    // this lookup return null.
    findChild<QGridLayout*>(QStringLiteral("grlChartThumbnail"))->addWidget(m_thumbnailWidget);

    for (int kind = 0; kind < 2; ++kind)
        m_controlHost[kind]->layout()->addWidget(buildControlPanel(kind));

    m_treatmentToolBar = new CPatientChartToolBar(this, this, 0x0fffffff);
    m_historyToolBar = new CPatientChartToolBar(this, this, 0x0fffffff);
    for (int kind = 0; kind < 2; ++kind) {
        CPatientChartToolBar* bar = toolBar(kind);
        bar->reinitialize();
        bar->hideToolBar();
        m_toolBarHost[kind]->layout()->addWidget(bar);
    }
    // Only treatment charts can be started from the toolbar. slotChartModified() later switches
    // the treatment bar's button alone, so this one stays disabled.
    m_historyToolBar->setButtonEnabled(CPatientChartToolBar::eNewChart, false);

    m_treatmentView = new CPatientChartView(&m_chartManager, this);
    m_historyView = new CPatientChartView(&m_chartManager, this);
    m_chartHost[0]->layout()->addWidget(m_treatmentView);
    m_chartHost[1]->layout()->addWidget(m_historyView);
    m_chartManager.setView(chartView(m_chartKind));
    // Nothing is selected yet; slotSelectionChanged() enables these controls once a single item
    // is.
    m_boxProperty->setEnabled(false);
    m_chartFont[m_chartKind]->setEnabled(false);
    m_paragraph[m_chartKind]->setEnabled(false);

    if (CPatientData* patient = CCommonstore::getInstance().getPatientData()) {
        if (patient->getPatientInfo().getRace().isEmpty())
            showMessageBox(msg("WARNING"),
                           msg("No race has been set for the selected patient. Race-related function may not work "
                               "properly."),
                           2, this, true, false);
    }

    connect(m_tabWidget, &QTabWidget::currentChanged, this, &CPatientChartDialog::slotTabIndexChanged);
    connect(m_thumbnailWidget, &QTreeWidget::itemSelectionChanged, this,
            &CPatientChartDialog::slotChartThumbnailSelectionChanged);
    connect(m_thumbnailWidget, &QWidget::customContextMenuRequested, this,
            &CPatientChartDialog::slotChartThumbnailContextMenuRequested);
    connect(&m_chartManager, &CChartManager::signalModeChanged, this, &CPatientChartDialog::slotManagerModeChanged);
    connect(&m_chartManager, &CChartManager::signalZoomChanged, this, &CPatientChartDialog::slotViewZoomChanged);
    connect(&m_chartManager, &CChartManager::signalTextAttrChanged, this, &CPatientChartDialog::slotTextAttrChanged);
    connect(&m_chartManager, &CChartManager::signalParaAttrChanged, this, &CPatientChartDialog::slotParaAttrChanged);
    connect(&m_chartManager, &CChartManager::signalBoxAttrChanged, this, &CPatientChartDialog::slotBoxAttrChanged);
    connect(&m_chartManager, &CChartManager::signalChartSaved, this, &CPatientChartDialog::slotChartSaved);
    connect(&m_chartManager, &CChartManager::signalModified, this, &CPatientChartDialog::slotChartModified);
    for (CPatientChartView* view : {m_treatmentView, m_historyView}) {
        connect(view, &CChartView::signalSelectionChanged, this, &CPatientChartDialog::slotSelectionChanged);
        // A double click starts text editing, which the font controls follow.
        view->viewport()->installEventFilter(this);
    }
    // Both toolbars drive the same manager, and its zoom comes back through slotViewZoomChanged()
    // to both, so their zoom lists agree after a tab change.
    for (CPatientChartToolBar* bar : {m_treatmentToolBar, m_historyToolBar})
        connect(bar, &CPatientChartToolBar::signalZoomChanged, this, &CPatientChartDialog::slotToolbarZoomChanged);
    for (int kind = 0; kind < 2; ++kind) {
        CControlitemChartFont* font = m_chartFont[kind];
        connect(font, &CControlitemChartFont::signalTextFontFamily, this, &CPatientChartDialog::slotTextFontFamily);
        connect(font, &CControlitemChartFont::signalTextFontSize, this, &CPatientChartDialog::slotTextFontSize);
        connect(font, &CControlitemChartFont::signalTextBold, this, &CPatientChartDialog::slotTextBold);
        connect(font, &CControlitemChartFont::signalTextItalic, this, &CPatientChartDialog::slotTextItalic);
        connect(font, &CControlitemChartFont::signalTextUnderline, this, &CPatientChartDialog::slotTextUnderline);
        connect(font, &CControlitemChartFont::signalTextStrikeOut, this, &CPatientChartDialog::slotTextStrikeOut);
        connect(font, &CControlitemChartFont::signalTextForegroundColor, this,
                &CPatientChartDialog::slotTextForegroundColor);
        connect(font, &CControlitemChartFont::signalTextBackgroundColor, this,
                &CPatientChartDialog::slotTextBackgroundColor);
        CControlitemParagraph* para = m_paragraph[kind];
        connect(para, &CControlitemParagraph::signalControlLineSpacing, this,
                &CPatientChartDialog::slotControlLineSpacing);
        connect(para, &CControlitemParagraph::signalControlLineStyle, this,
                [this](int style, QString prefix, QString suffix) { slotTextListFormat(style, prefix, suffix); });
        connect(para, &CControlitemParagraph::signalControlDecrease, this, &CPatientChartDialog::slotControlDecrease);
        connect(para, &CControlitemParagraph::signalControlIncrease, this, &CPatientChartDialog::slotControlIncrease);
        connect(para, &CControlitemParagraph::signalTextAlignment, this, &CPatientChartDialog::slotTextAlignment);
    }
    connect(m_boxProperty, &CControlitemBoxProperty::signalBoxBackground, this, &CPatientChartDialog::slotBoxBackground);
    connect(m_boxProperty, &CControlitemBoxProperty::signalBoxLineColor, this, &CPatientChartDialog::slotBoxLineColor);
    connect(m_boxProperty, &CControlitemBoxProperty::signalBoxLineThickness, this,
            &CPatientChartDialog::slotBoxLineThickness);
    connect(m_boxProperty, &CControlitemBoxProperty::signalBoxLineType, this, &CPatientChartDialog::slotBoxLineType);
    // The insert controls are not held in members. Each exists once, on the treatment panel made
    // by buildControlPanel(0), so a search by type finds the right one; a second instance would
    // make the result depend on the order of children.
    auto* chartItem = findChild<CControlitemChartItem*>();
    connect(chartItem, &CControlitemChartItem::signalLabel, this, &CPatientChartDialog::slotLabel);
    connect(chartItem, &CControlitemChartItem::signalTextBox, this, &CPatientChartDialog::slotTextBox);
    connect(chartItem, &CControlitemChartItem::signalImageBox, this, &CPatientChartDialog::slotImageBox);
    auto* treatmentItem = findChild<CControlitemTreatmentItem*>();
    connect(treatmentItem, &CControlitemTreatmentItem::signalToothCode, this, &CPatientChartDialog::slotToothCode);
    connect(treatmentItem, &CControlitemTreatmentItem::signalTreatmentCategory, this,
            &CPatientChartDialog::slotTreatmentCategory);

    // Charts the server did not take go with the window's opening, as far as it takes them now.
    sendKeptCharts();
    // Both kinds' templates are had now, so that either kind can be started while the server is away.
    for (int kind : {eTreatmentChart, eHistoryChart})
        CPatientChartMaker::fetchTemplate(kind);
    rebuildChartList();
    // Runs once the event loop turns, after construction has ended. Despite the slot's name this
    // opens the chart named in chartFileName, since m_requestedChartName still holds it; with an
    // empty name it starts a new chart.
    QTimer::singleShot(1, this, &CPatientChartDialog::slotAddNewChart);

    m_shortcut = new CShortcut(this);
    connect(m_shortcut, &CShortcut::signalShotcutActivated, this, &CPatientChartDialog::slotHandleShortCut);
}

// The entries are plain pointers owned by this list. Widgets need no delete here, as their Qt
// parents own them.
CPatientChartDialog::~CPatientChartDialog()
{
    qDeleteAll(m_chartInfos);
    m_chartInfos.clear();
}

// Builds the bare frame only: hosts with empty grids, which the constructor fills. The tab texts
// and the title set here are replaced there by translated ones.
void CPatientChartDialog::setupUi()
{
    setObjectName(QStringLiteral("CPatientChartDialog"));
    resize(1000, 680);
    setMinimumSize(1000, 680);
    setModal(true);
    QGridLayout* grid = bareGrid(this, "gridLayout");
    QWidget* panel = namedWidget("wdgDlgControlPanel", this);
    panel->setFixedWidth(240);
    QGridLayout* panelGrid = bareGrid(panel, "gridLayout_2");
    QWidget* thumbnails = namedWidget("wdgChartThumbnail", panel);
    bareGrid(thumbnails, "grlChartThumbnail");
    panelGrid->addWidget(thumbnails, 0, 0);
    grid->addWidget(panel, 0, 0);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabPatientChart"));
    grid->addWidget(m_tabWidget, 0, 1);
    struct SNames
    {
        const char* tab = nullptr;
        const char* tabGrid = nullptr;
        const char* toolBar = nullptr;
        const char* toolBarGrid = nullptr;
        const char* chart = nullptr;
        const char* chartGrid = nullptr;
        const char* control = nullptr;
        const char* controlGrid = nullptr;
        const char* text = nullptr;
    };
    // The rows are in kind order, treatment first, because the loop index is used as kind for the
    // host arrays and also becomes the tab index.
    static const SNames names[2] = {
        {"tabChartTreatment", "gridLayout_4", "wdgTreatmentToolbar", "grlTreatmentToolbar", "wdgTreatmentChart",
         "grlTreatmentChart", "wdgTreatmentControl", "grlTreatmentControl", "TREATMENT"},
        {"tabChartHistory", "gridLayout_3", "wdgHistoryToolbar", "grlHistoryToolbar", "wdgHistoryChart",
         "grlHistoryChart", "wdgHistoryControl", "grlHistoryControl", "HISTORY"}};
    for (int kind = 0; kind < 2; ++kind) {
        const SNames& n = names[kind];
        QWidget* tab = namedWidget(n.tab, m_tabWidget);
        QGridLayout* tabGrid = bareGrid(tab, n.tabGrid);
        m_toolBarHost[kind] = namedWidget(n.toolBar, tab);
        m_toolBarHost[kind]->setFixedHeight(44);
        bareGrid(m_toolBarHost[kind], n.toolBarGrid);
        m_chartHost[kind] = namedWidget(n.chart, tab);
        bareGrid(m_chartHost[kind], n.chartGrid);
        m_controlHost[kind] = namedWidget(n.control, tab);
        m_controlHost[kind]->setFixedWidth(kControlPanelWidth);
        bareGrid(m_controlHost[kind], n.controlGrid);
        // The toolbar spans both columns; below it the chart takes the width that the fixed
        // control panel leaves.
        tabGrid->addWidget(m_toolBarHost[kind], 0, 0, 1, 2);
        tabGrid->addWidget(m_chartHost[kind], 1, 0);
        tabGrid->addWidget(m_controlHost[kind], 1, 1);
        m_tabWidget->addTab(tab, QString::fromLatin1(n.text));
    }
    setWindowTitle(QStringLiteral("Dialog"));
}

// Called once for each kind. Both panels get font and paragraph controls; kind 0 also gets the
// box, insert and setting controls. m_boxProperty is therefore a single widget on the treatment
// panel, and this must have run for kind 0 before the constructor or a slot touches it.
QWidget* CPatientChartDialog::buildControlPanel(int kind)
{
    auto* panel = new CUIFXControlPanel(this);
    panel->setFixedWidth(kControlPanelWidth);
    // At the window's smallest size the lower items are reached by scrolling.
    panel->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The title goes through msg(), so the literals passed below are translation keys as well as
    // English text.
    auto add = [panel](const char* title, QWidget* item) {
        auto* container = new CUIFXControlPanelitemContainer(msg(title), 2, panel);
        container->addItem(item);
        panel->addItem(container);
    };
    m_chartFont[kind] = new CControlitemChartFont(panel);
    m_paragraph[kind] = new CControlitemParagraph(panel);
    add("Font", m_chartFont[kind]);
    add("Paragraph", m_paragraph[kind]);
    if (kind == 0) {
        m_boxProperty = new CControlitemBoxProperty(panel);
        add("Box Property", m_boxProperty);
        add("Insert Item", new CControlitemChartItem(panel));
        add("Insert Treatment Item", new CControlitemTreatmentItem(panel));
        // The stretch takes the spare height, which pushes the untitled setting container to the
        // bottom of the panel.
        panel->addStretch();
        auto* container = new CUIFXControlPanelitemContainer(QString(), 1, panel);
        container->setTitleVisible(false);
        container->addItem(new CControlitemTreatmentSetting(panel));
        panel->addItem(container);
    } else {
        panel->addStretch();
    }
    return panel;
}

// ---------------------------------------------------------------- charts

SChartInfo* CPatientChartDialog::findOrAddChartInfo(const QString& name)
{
    for (SChartInfo* info : qAsConst(m_chartInfos)) {
        if (info->name.isEmpty())
            info->name = name;
        if (info->name == name)
            return info;
    }
    auto* info = new SChartInfo;
    info->kind = m_chartKind;
    info->name = name;
    m_chartInfos.append(info);
    return info;
}

// Opens the chart named in m_requestedChartName, or a new one when that is empty, and brings the
// thumbnails, their selection and the New button in line with it. The result is the manager's
// answer from newChart().
bool CPatientChartDialog::openRequestedChart()
{
    m_thumbnailWidget->setNumbered(m_chartKind == 1);
    const SChartInfo* entry = findOrAddChartInfo(m_requestedChartName);
    // The times are handed over before newChart(), so that the manager has them while it makes the
    // chart.
    m_chartManager.setChartTimes(entry ? entry->created : currentDateTime(),
                                 entry ? entry->updated : currentDateTime());
    const bool open = m_chartManager.newChart(m_chartKind, m_requestedChartName);
    // Used up here: the next call without a fresh request starts a new chart, and
    // selectChartEntry() takes an empty name as leave to rebuild the list.
    m_requestedChartName.clear();
    if (open) {
        m_chartManager.setGridVisible(false);
        uncheckGridButtons();
    }
    // Uses the manager's chart name, not the requested one, so the list shows what is in hand even
    // when the opening failed.
    refreshCurrentChartEntries();
    m_thumbnailWidget->selectChart(m_chartManager.chartName(), m_chartManager.currentPageIndex());
    slotChartModified();
    return open;
}

// Fills m_chartInfos for the current patient, both kinds, newest first. All earlier entries are
// deleted first, so pointers from findOrAddChartInfo() do not survive this call. The server's
// answer is awaited here, then missing thumbnails are fetched one by one. With no patient or no
// chart number the list stays empty.
void CPatientChartDialog::loadChartList()
{
    qDeleteAll(m_chartInfos);
    m_chartInfos.clear();
    CCommonstore& hub = CCommonstore::getInstance();
    CPatientData* patient = hub.getPatientData();
    const QString chartNo = patient ? patient->getPatientInfo().getChartNo() : QString();
    if (chartNo.isEmpty())
        return;
    auto* request = new kpquellarclient::zezedor::CGetPatientCharts(hub.getHttpClient());
    request->chartNo = chartNo;
    bool read = false;
    QVector<kpquellarclient::zezedor::SPatientChartInfo> charts;
    // The charts are copied out inside the callback, so nothing after the wait has to touch the
    // request. `read` stays false after an error or a time-out, and that, not an empty answer, is
    // what brings up the older list below: a patient without charts gives read = true and an empty
    // list.
    const SServerWait wait = CBlockingCall::wait(request, CWaits::transfer(), [] {}, [&](bool ok, int networkError, int errorCode) {
        if (ok) {
            charts = request->patientCharts;
            read = true;
        } else {
            Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                       QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                           .arg(networkError)
                                           .arg(errorCode));
        }
    });
    if (!wait.sent) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Critical, QStringLiteral("Failed to fetch Patient chart file"));
        return;
    }
    if (wait.timedOut())
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CGetPatientCharts : Not responding"));
    // The patient whose charts the window lists may have changed meanwhile.
    CPatientData* current = hub.getPatientData();
    // The patient is looked up anew and compared by chart number, because the earlier pointer may
    // be stale after the wait. Returning here also keeps one patient's charts from being filed
    // under another's number.
    if (!current || current->getPatientInfo().getChartNo() != chartNo) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("The patient changed while the chart list of %1 was read").arg(chartNo));
        return;
    }
    if (read) {
        const QString folder = chartsFolder();
        QDir().mkpath(folder);
        for (const auto& chart : qAsConst(charts)) {
            // Only bare names become local files.
            if (!CPatientChartMaker::isBareFileName(chart.chartFileName))
                continue;
            // Only the last extension is replaced: "a.b.xml" gives "a.b.jpg". deleteChart() builds
            // the same name to remove the picture.
            const QString thumbName = QFileInfo(chart.chartFileName).completeBaseName() + QStringLiteral(".jpg");
            const QString local = folder + QLatin1Char('/') + thumbName;
            QImage thumbnail;
            // A picture already in the folder is used without asking the server, so each thumbnail
            // is downloaded at most once as long as it stays there.
            if (!QFile::exists(local)) {
                const int result =
                    CFileTransferHelper::downloadPatientFileFromServer(hub.getHttpClient(), kChartThumbnailFileType, thumbName, folder);
                if (result != 0)
                    Logsink::GetInstance().Log(getOwner(), Logsink::Critical,
                                               QStringLiteral("Failed to fetch Patient chart thumbnail file %1 : %2")
                                                   .arg(thumbName)
                                                   .arg(result));
            }
            // Tested again because the download may have failed; the picture then stays null and
            // the placeholder takes its place.
            if (QFile::exists(local))
                thumbnail = kalvora::readPictureFile(local);
            // A chart without a thumbnail is still listed.
            if (thumbnail.isNull())
                thumbnail = placeholderThumbnail();
            auto* info = new SChartInfo;
            info->thumbnail = thumbnail;
            info->name = chart.chartFileName;
            // Brought to 0 or 1, because the entries are compared with m_chartKind, which has no
            // other values.
            info->kind = chart.chartType != 0 ? 1 : 0;
            if (!chart.updatedDateTime.isEmpty())
                info->updated = QDateTime::fromString(chart.updatedDateTime, Qt::ISODate);
            if (!chart.createdDateTime.isEmpty())
                info->created = QDateTime::fromString(chart.createdDateTime, Qt::ISODate);
            m_chartInfos.append(info);
        }
    }
    // Unread now (the server away or refusing): the list as last read this run stays.
    QHash<QString, QVector<SChartInfo>>& lastRead = lastChartLists();
    if (read) {
        // The entries are copied by value, since those in m_chartInfos are deleted at the next
        // load while this store outlives the window.
        QVector<SChartInfo> listed;
        for (const SChartInfo* info : qAsConst(m_chartInfos))
            listed << *info;
        lastRead.insert(chartNo, listed);
    } else if (m_chartInfos.isEmpty()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("The chart list of %1 could not be read: the one read before is shown").arg(chartNo));
        for (const SChartInfo& info : lastRead.value(chartNo))
            m_chartInfos.append(new SChartInfo(info));
    }
    // Newest first; charts created at the same time keep the order in which they came.
    std::stable_sort(m_chartInfos.begin(), m_chartInfos.end(),
                     [](const SChartInfo* a, const SChartInfo* b) { return a->created > b->created; });
}

// One store for all windows of this run, by chart number. It lives in a static local, so a window
// opened later can still show a list that was read by an earlier one.
QHash<QString, QVector<SChartInfo>>& CPatientChartDialog::lastChartLists()
{
    static QHash<QString, QVector<SChartInfo>> lists;
    return lists;
}

// Adds the charts still waiting on this computer to what loadChartList() found, so it has to run
// after it. Both kinds are added; rebuildChartList() picks out the current one.
void CPatientChartDialog::addKeptCharts()
{
    CPatientData* patient = CCommonstore::getInstance().getPatientData();
    const QString chartNo = patient ? patient->getPatientInfo().getChartNo() : QString();
    if (chartNo.isEmpty())
        return;
    // What the server did not take yet is listed as this computer keeps it.
    for (const CUnsentCharts::SKept& kept : CUnsentCharts::kept(chartNo)) {
        // The server's entry wins when a chart is both listed and waiting: the name appears once,
        // with the server's times and thumbnail.
        if (std::any_of(m_chartInfos.cbegin(), m_chartInfos.cend(),
                        [&](const SChartInfo* info) { return info->name == kept.name; }))
            continue;
        auto* info = new SChartInfo;
        info->thumbnail = kalvora::readPictureFile(CUnsentCharts::thumbnailPath(kept.name));
        if (info->thumbnail.isNull())
            info->thumbnail = placeholderThumbnail();
        info->name = kept.name;
        // File type 8 is a history chart, the same mapping deleteChart() uses the other way round.
        info->kind = kept.fileType == 8 ? 1 : 0;
        // Without a valid creation time the chart counts as made now, which sorts it to the top
        // instead of leaving its place to an invalid date.
        info->created = kept.created.isValid() ? kept.created : currentDateTime();
        info->updated = info->created;
        m_chartInfos.append(info);
    }
    // Sorted again, as the added entries stand at the end of a list that was in order.
    std::stable_sort(m_chartInfos.begin(), m_chartInfos.end(),
                     [](const SChartInfo* a, const SChartInfo* b) { return a->created > b->created; });
}

// Tries each waiting chart once, in the order kept() gives. The answers are not looked at here,
// because addKeptCharts() afterwards asks what is still waiting.
void CPatientChartDialog::sendKeptCharts()
{
    CPatientData* patient = CCommonstore::getInstance().getPatientData();
    const QString chartNo = patient ? patient->getPatientInfo().getChartNo() : QString();
    if (chartNo.isEmpty())
        return;
    for (const CUnsentCharts::SKept& kept : CUnsentCharts::kept(chartNo))
        CUnsentCharts::send(kept.name);
}

// A white sheet with a grey frame and a cross. It is never null, which is what its callers need.
QImage CPatientChartDialog::placeholderThumbnail()
{
    QImage image(113, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(QStringLiteral("#a0a0a0")));
    // QPainter draws the right and bottom edge of a rectangle one pixel beyond its size, so the
    // full 113 x 160 would lose both; one less each way puts them on column 112 and row 159.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(0, 0, image.width() - 1, image.height() - 1);
    painter.drawLine(image.width() - 1, 0, 0, image.height() - 1);
    return image;
}

// Reads the list again and fills the thumbnail widget with the charts of the current kind. The
// other kind's entries stay in m_chartInfos unseen. Nothing is selected here; the callers do that,
// and m_chartKind must already name the new tab.
void CPatientChartDialog::rebuildChartList()
{
    loadChartList();
    addKeptCharts();
    m_thumbnailWidget->clear();
    m_thumbnailWidget->setNumbered(m_chartKind == 1);
    for (const SChartInfo* info : qAsConst(m_chartInfos)) {
        if (info->kind != m_chartKind || info->thumbnail.isNull())
            continue;
        m_thumbnailWidget->addThumbnail(dateToString(info->created.date(), getDateFormat()),
                                        QPixmap::fromImage(info->thumbnail), *info, true);
    }
}

// Draws the pages of the open chart into the thumbnail list. A history list is emptied first and
// so shows only the open chart's pages; in the treatment list the other charts stay.
void CPatientChartDialog::refreshCurrentChartEntries()
{
    // Changing the tree can change its selection, and that signal would lead back into
    // selectChartEntry() and open a chart in the middle of the update.
    const QSignalBlocker block(m_thumbnailWidget);
    SChartInfo* entry = findOrAddChartInfo(m_chartManager.chartName());
    if (m_chartKind == 1)
        m_thumbnailWidget->clear();
    const QString today = dateToString(currentDate(), getDateFormat());
    for (int index = 0; index < m_chartManager.pageCount(); ++index) {
        const QPixmap picture = m_chartManager.renderPage(index, QSize(160, 160), false);
        // One entry serves all pages in turn: it is given each page's picture and index before it
        // is passed on, and after the loop it holds those of the last page.
        entry->thumbnail = picture.toImage();
        entry->page = index;
        m_thumbnailWidget->updateThumbnail(today, picture, *entry);
    }
}

// Goes to the page when the entry belongs to the open chart, without a save question; otherwise it
// asks and then opens the other chart. `entry` must not refer into m_chartInfos, as the rebuild
// below deletes those objects; the callers pass a copy taken from the tree item.
void CPatientChartDialog::selectChartEntry(const SChartInfo& entry)
{
    if (entry.name == m_chartManager.chartName()) {
        m_chartManager.setCurrentPage(entry.page);
        return;
    }
    // Covers the rebuild and both selection changes, so that none of them calls this method again
    // through the selection slot.
    const QSignalBlocker block(m_thumbnailWidget);
    if (m_chartManager.askSaveChanges()) {
        // The list is read again because answering the question may have saved a chart. A name
        // still waiting means that the first opening has not run yet, and the list from the
        // constructor is then kept.
        if (m_requestedChartName.isEmpty())
            rebuildChartList();
        m_requestedChartName = entry.name;
        openRequestedChart();
    } else {
        // The click has already moved the selection; put it back on the page that stays open.
        m_thumbnailWidget->selectChart(m_chartManager.chartName(), m_chartManager.currentPageIndex());
    }
}

void CPatientChartDialog::slotChartThumbnailSelectionChanged()
{
    const QVariant data = CChartThumbnailWidget::chartInfoOf(m_thumbnailWidget->currentItem());
    // Group rows and an empty selection carry no chart data and are passed over.
    if (!data.canConvert<SChartInfo>())
        return;
    selectChartEntry(data.value<SChartInfo>());
}

void CPatientChartDialog::slotChartThumbnailContextMenuRequested(QPoint pt)
{
    QTreeWidgetItem* item = m_thumbnailWidget->itemAt(pt);
    const QVariant data = CChartThumbnailWidget::chartInfoOf(item);
    if (!data.canConvert<SChartInfo>())
        return;
    // This may rebuild the list and delete `item`, so it is not used after this call; the item to
    // act on is fetched again below.
    selectChartEntry(data.value<SChartInfo>());
    // Only the treatment list offers deletion.
    if (m_chartKind != 0)
        return;
    QTreeWidgetItem* current = m_thumbnailWidget->currentItem();
    const QVariant currentData = CChartThumbnailWidget::chartInfoOf(current);
    // An entry without a name is a chart not saved yet, with no file to delete.
    if (!current || !current->isSelected() || currentData.value<SChartInfo>().name.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* remove = menu.addAction(msg("Delete Chart"));
    if (menu.exec(m_thumbnailWidget->viewport()->mapToGlobal(pt)) == remove)
        deleteChart(current);
}

// Deletes in this order: access check, question, server, local picture, entries, tree rows.
// Nothing local is touched until the server has answered 0, so a refusal leaves the list as it
// was. `entry` is a copy because `item` itself is deleted among the rows below.
void CPatientChartDialog::deleteChart(QTreeWidgetItem* item)
{
    const QVariant data = CChartThumbnailWidget::chartInfoOf(item);
    const SChartInfo entry = data.value<SChartInfo>();
    if (!data.canConvert<SChartInfo>() || entry.name.isEmpty())
        return;
    CFeatureSecurity security(this);
    if (!security.checkAccess(CFeatureSecurity::eDeleteData))
        return;
    if (showMessageBox(msg("WARNING"), msg("Are you sure you want to delete it?"), 2, this, true, true)
        != QDialog::Accepted)
        return;
    const int result = CFileTransferHelper::deletePatientFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                        entry.kind == 1 ? 8 : 7, entry.name);
    if (result != 0) {
        // The chart is still on the server: it stays in the list.
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Failed to delete Patient chart file %1 : %2").arg(entry.name, QString::number(result)));
        showMessageBox(msg("WARNING"), msg("The chart could not be deleted."), 2, this, true, false);
        return;
    }
    QFile::remove(chartsFolder() + QLatin1Char('/') + QFileInfo(entry.name).completeBaseName() + QStringLiteral(".jpg"));
    // Runs from the end, so that taking an entry out does not shift those still to be looked at.
    for (int i = m_chartInfos.size() - 1; i >= 0; --i) {
        if (m_chartInfos.at(i)->name == entry.name)
            delete m_chartInfos.takeAt(i);
    }
    {
        const QSignalBlocker block(m_thumbnailWidget);
        // With no current item, deleting the rows does not make the tree move on from one doomed
        // row to the next.
        m_thumbnailWidget->setCurrentItem(nullptr);
        // Every page entry of the chart goes.
        while (QTreeWidgetItem* page = m_thumbnailWidget->findChartItem(entry.name, 0))
            delete page;
        // Page 0 is cleared above and the rest in order until one is missing: with pages 0, 1 and
        // 2 this deletes 1 and 2 and stops at 3. Deleting a tree item also takes it out of the
        // tree.
        for (int index = 1; QTreeWidgetItem* page = m_thumbnailWidget->findChartItem(entry.name, index); ++index)
            delete page;
    }
    removeEmptyGroupsAndSelectFirst();
}

// Runs with the list's signals on, so selecting the first chart goes through the normal selection
// slot and opens it. When no chart is left, the requested name is normally empty and
// openRequestedChart() starts a new one.
void CPatientChartDialog::removeEmptyGroupsAndSelectFirst()
{
    m_thumbnailWidget->removeEmptyGroups();
    if (m_thumbnailWidget->topLevelItemCount() == 0) {
        // The chart in hand is gone: a new one takes its place without a save question.
        m_chartManager.clearModified();
        openRequestedChart();
    }
    m_thumbnailWidget->selectFirstChart(true);
}

// ---------------------------------------------------------------- commands

void CPatientChartDialog::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked)
{
    switch (nItemId) {
    case CPatientChartToolBar::eNewChart: slotAddNewChart(); break;
    case CPatientChartToolBar::eSaveChart: slotSaveChart(); break;
    case CPatientChartToolBar::eCapture: slotCapture(); break;
    case CPatientChartToolBar::ePrint: slotPrint(); break;
    case CPatientChartToolBar::eExportPdf: slotExportToPDF(); break;
    case CPatientChartToolBar::eFitVertical: slotFitVertical(); break;
    case CPatientChartToolBar::eFitHorizontal: slotFitHorizontal(); break;
    case CPatientChartToolBar::eZoom: slotZoomMode(bChecked); break;
    case CPatientChartToolBar::eFreeDraw: slotFreeDraw(bChecked); break;
    case CPatientChartToolBar::eLine: slotLineDraw(bChecked); break;
    case CPatientChartToolBar::eEllipse: slotEllipseDraw(bChecked); break;
    case CPatientChartToolBar::eRectangle: slotRectDraw(bChecked); break;
    case CPatientChartToolBar::eGrid: slotShowGrid(bChecked); break;
    default: break;
    }
}

void CPatientChartDialog::slotAddNewChart() { openRequestedChart(); }
void CPatientChartDialog::slotSaveChart() { m_chartManager.saveChart(); }
void CPatientChartDialog::slotCapture() { m_chartManager.captureChart(); }

void CPatientChartDialog::slotPrint()
{
    // The flag is taken before and put back after, so that printing neither makes a saved chart
    // look changed nor hides unsaved changes. It is one flag for the chart and is given to all
    // pages.
    const bool modified = m_chartManager.isModified();
    m_chartManager.printChart();
    m_chartManager.setAllPagesModified(modified);
}

void CPatientChartDialog::slotExportToPDF()
{
    const bool modified = m_chartManager.isModified();
    m_chartManager.exportChartToPdf();
    m_chartManager.setAllPagesModified(modified);
}

void CPatientChartDialog::slotFitPage() { m_chartManager.fitPage(); }
void CPatientChartDialog::slotFitVertical() { m_chartManager.fitHeight(); }
void CPatientChartDialog::slotFitHorizontal() { m_chartManager.fitWidth(); }
void CPatientChartDialog::slotZoomMode(bool bChecked) { m_chartManager.setZoomMode(bChecked); }
void CPatientChartDialog::slotToolbarZoomChanged(double dScale) { m_chartManager.setZoom(dScale); }
void CPatientChartDialog::slotNormal() { m_chartManager.resetMode(); }
void CPatientChartDialog::slotOrderUp() { m_chartManager.orderUp(); }
void CPatientChartDialog::slotOrderDown() { m_chartManager.orderDown(); }
void CPatientChartDialog::slotLabel() { m_chartManager.insertLabel(); }
void CPatientChartDialog::slotTextBox() { m_chartManager.insertTextBox(); }
void CPatientChartDialog::slotImageBox() { m_chartManager.insertImageBox(); }
void CPatientChartDialog::slotToothCode() { m_chartManager.insertToothCode(); }
void CPatientChartDialog::slotTreatmentCategory() { m_chartManager.insertTreatmentCategory(); }
void CPatientChartDialog::slotFreeDraw(bool bEnable) { m_chartManager.setFreeDrawMode(bEnable); }
void CPatientChartDialog::slotLineDraw(bool bEnable) { m_chartManager.setLineDrawMode(bEnable); }
void CPatientChartDialog::slotEllipseDraw(bool bEnable) { m_chartManager.setEllipseDrawMode(bEnable); }
void CPatientChartDialog::slotRectDraw(bool bEnable) { m_chartManager.setRectDrawMode(bEnable); }

// Switching off also releases the button on the other tab's toolbar, as both stand for one grid
// setting of the shared manager.
void CPatientChartDialog::slotShowGrid(bool bEnable)
{
    m_chartManager.setGridVisible(bEnable);
    if (!bEnable)
        uncheckGridButtons();
}

void CPatientChartDialog::uncheckGridButtons()
{
    for (CPatientChartToolBar* bar : {m_treatmentToolBar, m_historyToolBar}) {
        // Only a checked button is changed, so if a bar reports the change back to slotShowGrid(),
        // that call finds nothing left to do and the loop ends.
        if (bar->isButtonChecked(CPatientChartToolBar::eGrid))
            bar->setButtonChecked(CPatientChartToolBar::eGrid, false);
    }
}

void CPatientChartDialog::slotBoxBackground(QColor clrItem) { m_chartManager.setSelectedBoxBackground(clrItem); }
void CPatientChartDialog::slotBoxLineColor(QColor clrItem) { m_chartManager.setSelectedBoxLineColor(clrItem); }
void CPatientChartDialog::slotBoxLineThickness(double dThick) { m_chartManager.setSelectedBoxLineThickness(dThick); }
void CPatientChartDialog::slotBoxLineType(int nType) { m_chartManager.setSelectedBoxLineType(nType); }
void CPatientChartDialog::slotTextFontFamily(QString strFontFamily) { m_chartManager.setTextFontFamily(strFontFamily); }
void CPatientChartDialog::slotTextFontSize(double dSize) { m_chartManager.setTextFontSize(dSize); }
void CPatientChartDialog::slotTextBold(bool bSet) { m_chartManager.setTextBold(bSet); }
void CPatientChartDialog::slotTextItalic(bool bSet) { m_chartManager.setTextItalic(bSet); }
void CPatientChartDialog::slotTextUnderline(bool bSet) { m_chartManager.setTextUnderline(bSet); }
void CPatientChartDialog::slotTextStrikeOut(bool bSet) { m_chartManager.setTextStrikeOut(bSet); }
void CPatientChartDialog::slotTextForegroundColor(QColor color) { m_chartManager.setTextForegroundColor(color); }
void CPatientChartDialog::slotTextBackgroundColor(QColor color) { m_chartManager.setTextBackgroundColor(color); }
void CPatientChartDialog::slotTextAlignment(Qt::Alignment align) { m_chartManager.setTextAlignment(int(align)); }

void CPatientChartDialog::slotTextListFormat(int style, QString strNumberPrefix, QString strNumberSuffix)
{
    m_chartManager.setTextListFormat(style, strNumberPrefix, strNumberSuffix);
}

void CPatientChartDialog::slotControlLineSpacing(double spacing) { m_chartManager.setTextLineSpacing(spacing); }
void CPatientChartDialog::slotControlDecrease() { m_chartManager.changeTextIndent(false); }
void CPatientChartDialog::slotControlIncrease() { m_chartManager.changeTextIndent(true); }

// Acts on the current tab only, so after a tab change m_chartKind must be set before this is
// called.
void CPatientChartDialog::setKindControlsEnabled(bool enabled)
{
    m_chartFont[m_chartKind]->setEnabled(enabled);
    m_paragraph[m_chartKind]->setEnabled(enabled);
}

// The tab widget has already switched when this runs, while m_chartKind still names the tab being
// left. That lets the save question concern the old chart and gives the index to go back to.
void CPatientChartDialog::slotTabIndexChanged(int nIndex)
{
    m_chartManager.resetMode();
    if (!m_chartManager.askSaveChanges()) {
        // Without the block, going back would call this slot again and ask a second time.
        const QSignalBlocker block(m_tabWidget);
        m_tabWidget->setCurrentIndex(m_chartKind);
        return;
    }
    m_chartKind = nIndex != 0 ? 1 : 0;
    // From here on the new kind is in force: the view, the list and the controls below all depend
    // on the m_chartKind set above.
    m_chartManager.setView(chartView(m_chartKind));
    rebuildChartList();
    // Signals are on here, so the selection opens the chart through
    // slotChartThumbnailSelectionChanged().
    m_thumbnailWidget->selectFirstChart(true);
    const bool selected = m_thumbnailWidget->currentItem() != nullptr;
    m_boxProperty->setEnabled(false);
    setKindControlsEnabled(false);
    m_chartManager.resetMode();
    // The new tab has no chart to show, so a new one is started once this signal has been dealt
    // with.
    if (!selected)
        QTimer::singleShot(1, this, &CPatientChartDialog::slotAddNewChart);
}

// Makes the buttons on both toolbars follow the manager's mode. In a mode that is not in the table
// all five are released, which is how ending a drawing frees its button.
void CPatientChartDialog::slotManagerModeChanged()
{
    using EMode = CChartManager::EMode;
    // Each mode button with the mode it stands for.
    static const std::pair<int, EMode> kButtons[] = {
        {CPatientChartToolBar::eZoom, EMode::eZoom},         {CPatientChartToolBar::eFreeDraw, EMode::eFreeDraw},
        {CPatientChartToolBar::eLine, EMode::eFigure1},      {CPatientChartToolBar::eEllipse, EMode::eFigure2},
        {CPatientChartToolBar::eRectangle, EMode::eFigure3},
    };
    const EMode mode = m_chartManager.mode();
    for (CPatientChartToolBar* bar : {m_treatmentToolBar, m_historyToolBar}) {
        for (const auto& button : kButtons) {
            const bool checked = mode == button.second;
            // Buttons already right are left alone. A button sets the mode and the mode sets the
            // button, and this test is what ends that circle.
            if (bar->isButtonChecked(button.first) != checked)
                bar->setButtonChecked(button.first, checked);
        }
    }
}

void CPatientChartDialog::slotViewZoomChanged(double dScale)
{
    for (CPatientChartToolBar* bar : {m_treatmentToolBar, m_historyToolBar})
        bar->updateZoomList(dScale * 100);
    // The focus goes back to the chart, so that keys typed after choosing a zoom act on the chart
    // and not on the zoom box.
    if (CChartView* view = m_chartManager.view())
        view->setFocus(Qt::OtherFocusReason);
}

void CPatientChartDialog::slotTextAttrChanged(SChartTextAttribute sAttr, bool isLabel)
{
    m_chartFont[m_chartKind]->setTextAttribute(sAttr, isLabel);
}

void CPatientChartDialog::slotParaAttrChanged(SChartParaAttribute sAttr, bool isLabel)
{
    m_paragraph[m_chartKind]->setParagraphAttribute(sAttr, isLabel);
}

void CPatientChartDialog::slotBoxAttrChanged(SChartBoxAttribute sAttr)
{
    m_boxProperty->setBoxAttribute(sAttr);
}

// The box controls need exactly one selected item. The font and paragraph controls need that item
// to be a text box in editing as well; for other items the cast gives null and they stay disabled.
void CPatientChartDialog::slotSelectionChanged(QList<CChartItem*> lstSelectedItems)
{
    if (lstSelectedItems.size() != 1) {
        m_boxProperty->setEnabled(false);
        setKindControlsEnabled(false);
        return;
    }
    m_boxProperty->setEnabled(true);
    auto* text = dynamic_cast<CChartItemTextBox*>(lstSelectedItems.first());
    setKindControlsEnabled(text && text->isEditing());
}

// A new chart has its name from here on. The refresh looks it up by that name, and the unnamed
// entry in m_chartInfos takes it over.
void CPatientChartDialog::slotChartSaved(QString strFilename)
{
    m_savedChartName = strFilename;
    refreshCurrentChartEntries();
    slotChartModified();
}

void CPatientChartDialog::slotHandleShortCut(const QKeySequence& keyseq)
{
    // The keypad's Enter is Enter.
    const int key = keyseq.isEmpty() ? 0 : int(keyseq[0]) & ~int(Qt::KeypadModifier);
    if (key == Qt::Key_Enter || key == Qt::Key_Return) {
        m_treatmentToolBar->applyZoomText();
        m_historyToolBar->applyZoomText();
    } else if (key == Qt::Key_Delete) {
        m_chartManager.deleteSelectedItem();
    } else if (key == Qt::Key_Escape) {
        // Escape works in two steps: in a drawing or zoom mode it only leaves the mode, and the
        // next press closes the window. With the left button down a figure is still being drawn,
        // so it is dropped before the mode ends.
        if (m_chartManager.mode() != CChartManager::EMode::eNone) {
            if (QApplication::mouseButtons() & Qt::LeftButton)
                m_chartManager.cancelDrawing();
            m_chartManager.resetMode();
        } else if (m_chartManager.askSaveChanges()) {
            // The question has been answered, so the changes no longer count when the window goes.
            m_chartManager.clearModified();
            reject();
        }
    }
}

// New is offered when there is something to leave behind: changes, a named chart or one that could
// not be read. An untouched, unnamed chart is already a new one, and the button is disabled.
void CPatientChartDialog::slotChartModified()
{
    // A chart that could not be read leaves room for a new one.
    const bool enable = m_chartManager.isModified() || !m_chartManager.chartName().isEmpty()
                        || !m_chartManager.unreadChartName().isEmpty();
    if (m_treatmentToolBar->isButtonEnabled(CPatientChartToolBar::eNewChart) != enable)
        m_treatmentToolBar->setButtonEnabled(CPatientChartToolBar::eNewChart, enable);
}

// Watches the viewports of both views and never swallows an event; the base class decides the
// result.
bool CPatientChartDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // After the view has handled it: a text box may now be in text editing.
        QTimer::singleShot(0, this, [this] {
            if (CChartView* view = m_chartManager.view())
                slotSelectionChanged(view->selectedChartItems());
        });
    }
    return CUIFXDialogBase::eventFilter(watched, event);
}

// Covers closing by the window frame, with the same question as Escape. Refusing it ignores the
// event, and the window stays open with the chart unchanged.
void CPatientChartDialog::closeEvent(QCloseEvent* event)
{
    if (m_chartManager.askSaveChanges()) {
        m_chartManager.clearModified();
        event->accept();
    } else {
        event->ignore();
    }
}
