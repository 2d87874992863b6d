/*
 * Runs the analysis editor's main window from start-up to exit. The constructor lays out an empty
 * frame, sets the server address and starts a session; the log-in signal then loads the analysis
 * data and fills the frame with control panel, top bar and four workspaces. From there the window
 * is a router: panel and top bar signals go to whichever workspace is on show, and the current
 * analysis type is kept here for the others. Starting an edit locks panel and top bar until the
 * workspace reports that it is finished. Import, export and the adding of whole analyses are
 * handled here, and stored changes lead to a restart message on exit.
 */
#include "cformularymainwindow.h"

#include "analysisexchange.h"
#include "analysisimport.h"
#include "appfolders.h"
#include "canalysisdata.h"
#include "ccontrolitemseditor.h"
#include "ccreatebase.h"
#include "ceditornamedialog.h"
#include "cimportanalysisdialog.h"
#include "ceditortopbar.h"
#include "ceditorworkspaceanalysis.h"
#include "ceditorworkspaceguideline.h"
#include "ceditorworkspacelandmark.h"
#include "ceditorworkspacemeasurement.h"
#include "ceditorworktabmeasure.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "dimscreen/clogoutdimwidget.h"
#include "editorsettings.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "locale/localesetup.h"
#include "login/cuserauthorize.h"
#include "keptsaves.h"
#include "logsink.h"
#include "partner/cthirdpartyintegration.h"
#include "programfolders.h"
#include "serveraddress/webserveraddress.h"
#include "splash/csplashscreen.h"
#include "transfer/crequestgroup.h"
#include "translation.h"
#include "zezedor/cgetorthodataversion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QResource>
#include "cdurablefile.h"
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolTip>

namespace {

using kalvora::msg;

void logEditor(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Formulary", level, text);
}

} // namespace

// Runs start-up as far as the log-in request; the rest waits for onLogin. The steps that fail here
// set m_bStartupEnded and return instead of calling QCoreApplication::exit, which has no effect
// while the event loop is not yet running.
CFormularyMainWindow::CFormularyMainWindow(QWidget* parent)
    : QWidget(parent)
    , m_accountInfo(&m_httpClient)
    , m_settingData(&m_httpClient)
{
    setupUiSkeleton();
    // Created before the session starts, because onLogin and onSessionEnded both work with it.
    m_pDimWidget = new CLogoutDimWidget(this);
    m_pDimWidget->setProductName(QStringLiteral("Analysis Editor"));
    connect(m_pDimWidget, &CLogoutDimWidget::signalRequestLogin, this, &CFormularyMainWindow::slotRequestLogin);
    applySkin();
    fillDataHub();
    kalvora::loadEditorSettingFiles();
    // The client needs its base URL before the session's requests, so the address comes first.
    // Without an address, or with a server version that is turned down, no session is started and
    // the window stays an empty frame.
    if (!setupServerAddress()) {
        m_bStartupEnded = true;
        return;
    }
    if (!kalvora::checkServerVersion(this)) {
        m_bStartupEnded = true;
        return;
    }
    startSession();
}

// Takes things down in order of dependence: settings are saved while everything still exists, then
// the log-in object, the hub's pointers, the widgets that use the analysis data, and last the data
// itself.
CFormularyMainWindow::~CFormularyMainWindow()
{
    kalvora::saveEditorLocalSettings(&m_settingData);
    // Must be asked before the stack is deleted below, since the workspace is a child of it. The
    // pointer is null when no log-in ever succeeded.
    if (m_pWorkspaceAnalysis && m_pWorkspaceAnalysis->isChanged())
        kalvora::showMessageBox(msg("WARNING"),
                                msg("Analysis data has been updated. Restart the program to apply the changes."), 2,
                                this);
    // The filter sits on the application object, which outlives this window in the usual case; the
    // test covers the case where it is already gone. Removing a filter that was never installed is
    // ignored by Qt.
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_pAuthorize;
    m_pAuthorize = nullptr;
    // The hub holds plain pointers to members of this window, which vanish once this body ends.
    // They are cleared here so that nobody fetches a dangling one from the hub.
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    hub.setAccountInfo(nullptr);
    hub.setSettingData(nullptr);
    hub.setHttpClient(nullptr);
    hub.setAnalysisData(nullptr);
    // The workspaces point into the analysis data: they go first.
    delete m_pStack;
    // Deleting a child by hand also takes it out of its parent, so the base class does not delete
    // it a second time. With the pointer null, workspaceOnShow finds no current page.
    m_pStack = nullptr;
    // The top bar was constructed with the analysis data as well, so it also has to go before
    // them.
    delete m_pTopbar;
    m_pTopbar = nullptr;
    delete m_pAnalysisData;
}

// --- start-up ---------------------------------------------------------------

void CFormularyMainWindow::setupUiSkeleton()
{
    // Lays out a grid of three columns: control panel, dividing line, and the top bar above the
    // scrolled workspace. Everything is still empty; buildEditorUi fills the two inner grids and
    // the stack after log-in. The object names are what "#name" selectors in a style sheet match,
    // so renaming one can lose its styling.
    setObjectName(QStringLiteral("CFormularyMainWindow"));
    resize(1242, 760);
    setMinimumSize(1000, 760);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    auto* panelHost = new QWidget(this);
    panelHost->setObjectName(QStringLiteral("wdgEditorControlPanel"));
    panelHost->setFixedWidth(240);
    m_pGridControlPanel = new QGridLayout(panelHost);
    m_pGridControlPanel->setObjectName(QStringLiteral("grlEditorControlPanel"));
    m_pGridControlPanel->setContentsMargins(0, 0, 0, 0);
    m_pGridControlPanel->setSpacing(0);
    grid->addWidget(panelHost, 0, 0, 3, 1);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("lineFrameVertical_1"));
    line->setFixedWidth(1);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 0, 1, 3, 1);

    auto* topbarHost = new QWidget(this);
    topbarHost->setObjectName(QStringLiteral("wdgEditorTopbar"));
    topbarHost->setFixedHeight(42);
    m_pGridTopbar = new QGridLayout(topbarHost);
    m_pGridTopbar->setObjectName(QStringLiteral("gridEditorTopbar"));
    m_pGridTopbar->setContentsMargins(0, 0, 0, 0);
    m_pGridTopbar->setSpacing(0);
    grid->addWidget(topbarHost, 0, 2);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the size of the viewport; otherwise they would keep their own size
    // when the window grows.
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsGrid = new QGridLayout(contents);
    contentsGrid->setObjectName(QStringLiteral("gridLayout_2"));
    contentsGrid->setContentsMargins(0, 0, 0, 0);
    contentsGrid->setSpacing(0);
    m_pStack = new QStackedWidget(contents);
    m_pStack->setObjectName(QStringLiteral("stwEditorWorkspace"));
    // Four blank pages take the indexes 0 to 3. The real workspaces are appended behind them as 4
    // to 7, in a different order, so pages have to be selected by pointer and not by index.
    for (const char* name : {"wdgEditorAnalysis", "wdgEditorLandmark", "wdgEditorGuideline", "wdgEditorMeasurement"}) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(name));
        m_pStack->addWidget(page);
    }
    contentsGrid->addWidget(m_pStack, 0, 0);
    // The contents were created without a parent and belong to the scroll area from here on. Their
    // layout must be in place before this call, or they would not become visible.
    scroll->setWidget(contents);
    grid->addWidget(scroll, 1, 2, 2, 1);
}

// The resource file is registered before the style sheet is set, so that paths into it can be
// resolved. If the style sheet cannot be opened, the window silently keeps the default look.
void CFormularyMainWindow::applySkin()
{
    const QString skin = QStringLiteral("natural");
    const QString themeFolder = kalvora::getThemeFolder();
    QResource::registerResource(QStringLiteral("%1/%2/skin.rcc").arg(themeFolder, skin));
    QFile qss(QStringLiteral("%1/%2/skin.qss").arg(themeFolder, skin));
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
}

// Publishes the window's own objects for code that reaches them through the hub. The analysis data
// are not there yet; initializeAfterLogin adds them.
void CFormularyMainWindow::fillDataHub()
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    hub.setAccountInfo(&m_accountInfo);
    hub.setSettingData(&m_settingData);
    hub.setHttpClient(&m_httpClient);
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    hub.setAppDataLocation(appData);
    // Creates left unsettled (an earlier run's too) are kept in the editor's
    // own folder and settled by the next create of their owner.
    kpquellarclient::CCreateBase::keepUnsettledIn(appData + QStringLiteral("/Outbox/creates/unsettled.json"));
}

// Zero from the settings reader means success. On any other value the client's base URL is left as
// it was, and the constructor ends start-up.
bool CFormularyMainWindow::setupServerAddress()
{
    SServerConf conf;
    if (kalvora::readWebServerSettings(conf) != 0)
        return false;
    m_httpClient.setBaseUrl(kalvora::webServerBaseUrl(conf));
    return true;
}

// Creates the log-in object at most once. After a failure m_pAuthorize is still null, so callers
// have to test it, and the next call reads the integration settings anew.
void CFormularyMainWindow::createAuthorize()
{
    if (m_pAuthorize)
        return;
    bool allRead = false;
    const kalvora::SThirdPartyInfo info = CThirdPartyIntegration::getThirdPartyInfo(&allRead);
    if (!allRead) {
        // Without the server's integration settings no log-in is offered.
        kalvora::showMessageBox(msg("WARNING"), msg("The integration settings of the server cannot be read."), 2,
                                this);
        return;
    }
    kalvora::SAuthClientSections sections;
    sections.own = QLatin1String(kalvora::kEditorClientSection);
    sections.partner = QLatin1String(kalvora::kEditorPartnerClientSection);
    // Created without a parent; it lives as long as the window.
    m_pAuthorize = new kalvora::CUserAuthorize(info, this, sections);
    // Connected before any caller starts a log-in, so an early answer is not lost. Log-out,
    // timeout and a dropped socket share one slot because the window treats all three alike.
    connect(m_pAuthorize, &kalvora::CUserAuthorize::signalLogin, this, &CFormularyMainWindow::onLogin);
    connect(m_pAuthorize, &kalvora::CUserAuthorize::signalLogout, this, &CFormularyMainWindow::onSessionEnded);
    connect(m_pAuthorize, &kalvora::CUserAuthorize::signalTimeout, this, &CFormularyMainWindow::onSessionEnded);
    connect(m_pAuthorize, &kalvora::CUserAuthorize::signalDisconnectSocket, this,
            &CFormularyMainWindow::onSessionEnded);
}

// Asks the server whether users log in at all and starts the matching kind of session. Success
// here only means that the attempt is under way; the interface is built when signalLogin reaches
// onLogin. Each failing branch marks start-up as ended.
void CFormularyMainWindow::startSession()
{
    createAuthorize();
    if (!m_pAuthorize) {
        m_bStartupEnded = true;
        return;
    }
    bool useLogin = false;
    if (kalvora::requestLoginOption(useLogin) != 0) {
        kalvora::showMessageBox(msg("WARNING"), msg("The log-in setting of the server cannot be read."), 2, this);
        m_bStartupEnded = true;
        return;
    }
    // Kept for eventFilter: in a session without users there is no activity to report.
    m_bLogInEnabled = useLogin;
    m_accountInfo.setUseLogin(useLogin);
    const int started = useLogin ? m_pAuthorize->authorize() : m_pAuthorize->loginWithoutUser(true);
    // No log-in can follow: the warning was shown, the program ends.
    if (started != 0)
        m_bStartupEnded = true;
}

// Handles four cases. The first success builds the interface and shows the window; a later success
// only closes the dim screen and leaves the editor as it was. A failure while the dim screen is up
// changes nothing, so the user can try again there; a failure without it ends the program, as
// there is nothing to go back to.
void CFormularyMainWindow::onLogin(bool ok)
{
    // Taken before anything else, because the work below runs for long and shows windows of its
    // own.
    const bool dimShown = m_pDimWidget && m_pDimWidget->isVisible();
    if (ok) {
        if (!m_bUiBuilt) {
            initializeAfterLogin();
            activateWindow();
            raise();
            show();
            if (dimShown)
                m_pDimWidget->accept();
            tellKeptSaves();
        } else if (m_pDimWidget) {
            m_pDimWidget->accept();
        }
        // Set only after the interface stands and the kept saves were told; until then eventFilter
        // reports no user activity.
        m_bInitialised = true;
        logEditor(Logsink::Info, QStringLiteral("Logged in."));
        return;
    }
    if (!dimShown)
        endProgram();
}

// The text was gathered by initializeAfterLogin and is empty when there was nothing to finish.
// Only the first successful log-in comes here, so the message appears once per run.
void CFormularyMainWindow::tellKeptSaves()
{
    if (m_strKeptSaves.isEmpty())
        return;
    logEditor(Logsink::Info, QStringLiteral("Kept saves at start-up: %1").arg(m_strKeptSaves));
    kalvora::showMessageBox(msg("INFORMATION"), m_strKeptSaves, 1, this);
}

// Covers the editor but discards nothing: interface, data and an edit in progress stay as they are
// for the next log-in. Clearing m_bInitialised stops the activity reports until onLogin sets it
// again.
void CFormularyMainWindow::onSessionEnded()
{
    m_bInitialised = false;
    logEditor(Logsink::Info, QStringLiteral("The session has ended."));
    if (m_pDimWidget) {
        // Application-wide modality blocks input to the other windows of the editor, not just to
        // this one.
        m_pDimWidget->setWindowModality(Qt::ApplicationModal);
        m_pDimWidget->showDim();
    }
}

// Tries to create the log-in object again, because an earlier attempt may have failed on the
// integration settings. If it fails once more, the warning has been shown and the dim screen
// stays.
void CFormularyMainWindow::slotRequestLogin()
{
    createAuthorize();
    if (m_pAuthorize)
        m_pAuthorize->authorize();
}

// Needs both steps: a failed log-in may be reported while the constructor is still running, when
// exit has no effect and only the flag remains to tell of it.
void CFormularyMainWindow::endProgram()
{
    m_bStartupEnded = true;
    QCoreApplication::exit(0);
}

// Installed on the application, so it sees the events of every object in the GUI thread and has to
// stay cheap. Presses and key strokes count as user activity; mouse moves and wheel turns do not.
// Events are only watched and always travel on.
bool CFormularyMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_bLogInEnabled && m_bInitialised && m_pAuthorize) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
            m_pAuthorize->detectUserAction();
    }
    return QWidget::eventFilter(watched, event);
}

// Builds everything that needs a session. The order matters: translations before any text is
// fetched, kept saves before the data are loaded, and data before the widgets that are constructed
// with them.
void CFormularyMainWindow::initializeAfterLogin()
{
    if (m_bUiBuilt)
        return;
    // Set at the start and not at the end, so that a second log-in signal arriving during the long
    // work below cannot build the interface twice.
    m_bUiBuilt = true;
    CSplashScreen splash(QStringLiteral(":/images/splash_formulary.png"));
    splash.show();
    splash.setMessage(QStringLiteral("Initializing locale..."));
    kalvora::CSharingSettingData::CEnvironment* environment = m_settingData.getSharingSettingData()->getEnvironment();
    // Made absolute now, so a later change of the current folder does not affect where the
    // catalogues are looked up.
    const QString localeFolder = QDir(kalvora::getLocaleFolder()).absolutePath();
    kalvora::initTranslation(QStringLiteral("messages"), environment->getLanguage(), localeFolder);
    kalvora::initTranslation(QStringLiteral("messages2"), environment->getLanguage(), localeFolder);

    splash.setMessage(QStringLiteral("Initializing font..."));
    const QString family = environment->getFont();
    // An empty family keeps the system font. Tooltips have a font of their own in Qt and need a
    // separate call; they get a fixed size of 10 points.
    if (!family.isEmpty()) {
        QApplication::setFont(QFont(family));
        QToolTip::setFont(QFont(family, 10));
    }

    // Saves of several steps an earlier run left undone, finished before
    // the data are read; told once the window shows.
    m_strKeptSaves = formulary::keptSavesText(formulary::finishKeptSaves());

    splash.setMessage(QStringLiteral("Initializing analysis data..."));
    // Has no parent and is deleted by the destructor, after the widgets that use it.
    if (!m_pAnalysisData)
        m_pAnalysisData = new kalvora::CAnalysisData(&m_httpClient);
    kalvora::CCommonstore::getInstance().setAnalysisData(m_pAnalysisData);
    m_pAnalysisData->loadAllAnalysisDataFromServer(false);

    splash.setMessage(QStringLiteral("Initializing UI..."));
    buildEditorUi();

    splash.setMessage(QStringLiteral("Finish."));
    splash.close();
    // Installed last, so input during the build does not pass through the filter.
    qApp->installEventFilter(this);
    logEditor(Logsink::Info, QStringLiteral("Formulary Start finished."));
}

// Asks the server and blocks until the answer is there or the wait runs out. Only a successful
// answer with at least one migrated version gives true; a request that is not sent, fails or times
// out counts as not migrated.
bool CFormularyMainWindow::isOrthoDataMigrated()
{
    auto* request = new kpquellarclient::zezedor::CGetOrthoDataVersion(&m_httpClient);
    bool migrated = false;
    kalvora::CRequestGroup group;
    // The group serves as context object, so this connection ends with the group when the function
    // returns.
    connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        logEditor(Logsink::Info, QStringLiteral("Failed to fetch Cephalo Lateral: %1").arg(int(error)));
    });
    // The callback writes to a local variable by reference. That variable is declared before the
    // group and therefore outlives it.
    const int member = group.add(request, QStringLiteral("CGetOrthoDataVersion"),
                                 [&migrated, request](bool ok, int networkError, int errorCode) {
                                     if (!ok) {
                                         logEditor(Logsink::Info,
                                                   QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                                       .arg(networkError)
                                                       .arg(errorCode));
                                         return;
                                     }
                                     // One migrated version is enough: with the flags false, true,
                                     // false the loop stops at the second.
                                     for (const auto& version : qAsConst(request->orthoDataVersions)) {
                                         if (version.migrated) {
                                             migrated = true;
                                             break;
                                         }
                                     }
                                 });
    // Checked before the wait, since a request that never left has no answer to wait for.
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent) {
        Logsink::GetInstance().Log("Formulary", Logsink::Critical, "Failed to get ortho data version");
        return false;
    }
    const kalvora::CRequestGroup::EState state =
        group.wait(kalvora::CWaits::get("BLOCKINGCALL", 90000)).outcomes.value(0).state;
    return state == kalvora::CRequestGroup::eSucceeded && migrated;
}

// Creates the panel items, the top bar and the workspaces and wires them to this window. It relies
// on loaded analysis data and translations, and asks for the migration state first because buttons
// and workspaces both depend on it.
void CFormularyMainWindow::buildEditorUi()
{
    m_bMigrated = isOrthoDataMigrated();

    m_pControlPanel = new CUIFXControlPanel(this);
    m_pControlPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGridControlPanel->addWidget(m_pControlPanel, 0, 0);
    // Takes the untranslated title and looks it up itself, so callers pass the message key.
    const auto addContainer = [this](const char* title, QWidget* item) {
        auto* container = new CUIFXControlPanelitemContainer(msg(title), 2, m_pControlPanel);
        container->addItem(item);
        m_pControlPanel->addItem(container);
    };
    m_pItemAnalysisType = new CControlitemEditorAnalysisType;
    m_pItemCategory = new CControlitemEditorCategory;
    m_pItemFunction = new CControlitemEditorFunction;
    m_pItemExit = new CControlitemEditorExit;
    addContainer("ANALYSIS TYPE", m_pItemAnalysisType);
    addContainer("CATEGORY", m_pItemCategory);
    addContainer("ANALYSIS DATA", m_pItemFunction);
    // An empty item that takes all spare height, which pushes the exit item to the bottom of the
    // panel.
    auto* spacer = new QWidget(m_pControlPanel);
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pControlPanel->addItem(spacer);
    addContainer("EXIT", m_pItemExit);

    connect(m_pItemAnalysisType, &CControlitemEditorAnalysisType::signalChangeAnalysisType, this,
            &CFormularyMainWindow::slotChangeAnalysisType);
    connect(m_pItemCategory, &CControlitemEditorCategory::signalAnalysis, this, &CFormularyMainWindow::slotAnalysis);
    connect(m_pItemCategory, &CControlitemEditorCategory::signalLandmark, this, &CFormularyMainWindow::slotLandmark);
    connect(m_pItemCategory, &CControlitemEditorCategory::signalGuideline, this, &CFormularyMainWindow::slotGuideline);
    connect(m_pItemCategory, &CControlitemEditorCategory::signalMeasurement, this,
            &CFormularyMainWindow::slotMeasurement);
    // A migrated server takes no exchange files.
    m_pItemFunction->setButtonsEnabled(!m_bMigrated);
    // On a migrated server the two buttons are disabled and also have no slot behind them.
    if (!m_bMigrated) {
        connect(m_pItemFunction, &CControlitemEditorFunction::signalImport, this, &CFormularyMainWindow::slotImport);
        connect(m_pItemFunction, &CControlitemEditorFunction::signalExport, this, &CFormularyMainWindow::slotExport);
    }
    connect(m_pItemExit, &CControlitemEditorExit::signalExit, this, &CFormularyMainWindow::slotExit);

    // Created without a parent; adding it to the layout hands it to the widget that carries the
    // layout.
    m_pTopbar = new CEditorTopbar(m_pAnalysisData);
    m_pGridTopbar->addWidget(m_pTopbar, 0, 0);
    connect(m_pTopbar, &CEditorTopbar::signalTopbarAdd, this, &CFormularyMainWindow::slotTopbarAdd);
    connect(m_pTopbar, &CEditorTopbar::signalTopbarCopyAdd, this, &CFormularyMainWindow::slotTopbarCopyAdd);
    connect(m_pTopbar, &CEditorTopbar::signalTopbarDelete, this, &CFormularyMainWindow::slotTopbarDelete);
    connect(m_pTopbar, &CEditorTopbar::signalTopbarModify, this, &CFormularyMainWindow::slotTopbarModify);

    // All four workspaces receive the migration state as 1 or 0, and all report the end of an edit
    // to the same slot. Only this one has a second signal, with which it can start an edit by
    // itself.
    m_pWorkspaceAnalysis = new CEditorWorkspaceAnalysis(m_bMigrated ? 1 : 0, m_pAnalysisData, m_pStack);
    m_pStack->addWidget(m_pWorkspaceAnalysis);
    connect(m_pWorkspaceAnalysis, &CEditorWorkspaceAnalysis::signalFinishEdit, this,
            &CFormularyMainWindow::slotEditorFinishEdit);
    connect(m_pWorkspaceAnalysis, &CEditorWorkspaceAnalysis::signalSpecificEdit, this,
            &CFormularyMainWindow::slotSpecificEdit);
    m_pWorkspaceLandmark = new CEditorWorkspaceLandmark(m_bMigrated ? 1 : 0, m_pAnalysisData, m_pStack);
    m_pStack->addWidget(m_pWorkspaceLandmark);
    connect(m_pWorkspaceLandmark, &CEditorWorkspaceLandmark::signalFinishEdit, this,
            &CFormularyMainWindow::slotEditorFinishEdit);
    m_pWorkspaceMeasurement = new CEditorWorkspaceMeasurement(m_bMigrated ? 1 : 0, m_pAnalysisData, m_pStack);
    m_pStack->addWidget(m_pWorkspaceMeasurement);
    connect(m_pWorkspaceMeasurement, &CEditorWorkspaceMeasurement::signalFinishEdit, this,
            &CFormularyMainWindow::slotEditorFinishEdit);
    m_pWorkspaceGuideline = new CEditorWorkspaceGuideline(m_bMigrated ? 1 : 0, m_pAnalysisData, m_pStack);
    m_pStack->addWidget(m_pWorkspaceGuideline);
    connect(m_pWorkspaceGuideline, &CEditorWorkspaceGuideline::signalFinishEdit, this,
            &CFormularyMainWindow::slotEditorFinishEdit);
    m_pStack->setCurrentWidget(m_pWorkspaceAnalysis);

    // Comes after the connections and the choice of the first page: a type change announced while
    // the list is filled then reaches slotChangeAnalysisType and finds a workspace to pass it to.
    m_pItemAnalysisType->setAnalysisTypes(m_pAnalysisData->getAnalysisModalities());
    setWindowTitle(msg("Analysis Editor"));
}

// --- routing ----------------------------------------------------------------

QWidget* CFormularyMainWindow::workspaceOnShow() const
{
    // Returns null for a blank page and before the interface exists. At that time the workspace
    // pointers may be null as well and would compare equal to the result, which is why callers
    // also test the pointer itself.
    QWidget* current = m_pStack ? m_pStack->currentWidget() : nullptr;
    return current == m_pWorkspaceAnalysis || current == m_pWorkspaceGuideline || current == m_pWorkspaceLandmark
                   || current == m_pWorkspaceMeasurement
               ? current
               : nullptr;
}

// Brings the page to the front and hands it the current type. The type has to be passed at each
// switch because slotChangeAnalysisType tells only the page on show: after a change made on the
// landmark page, this one still has the old type. The three slots below work the same way.
void CFormularyMainWindow::slotAnalysis()
{
    if (!m_pWorkspaceAnalysis)
        return;
    m_pStack->setCurrentWidget(m_pWorkspaceAnalysis);
    m_pWorkspaceAnalysis->setAnalysisType(m_strAnalysisType);
}

void CFormularyMainWindow::slotLandmark()
{
    if (!m_pWorkspaceLandmark)
        return;
    m_pStack->setCurrentWidget(m_pWorkspaceLandmark);
    m_pWorkspaceLandmark->setAnalysisType(m_strAnalysisType);
}

void CFormularyMainWindow::slotGuideline()
{
    if (!m_pWorkspaceGuideline)
        return;
    m_pStack->setCurrentWidget(m_pWorkspaceGuideline);
    m_pWorkspaceGuideline->setAnalysisType(m_strAnalysisType);
}

void CFormularyMainWindow::slotMeasurement()
{
    if (!m_pWorkspaceMeasurement)
        return;
    m_pStack->setCurrentWidget(m_pWorkspaceMeasurement);
    m_pWorkspaceMeasurement->setAnalysisType(m_strAnalysisType);
}

// Lets the user pick a file, runs importAnalysisFile and turns its result into a message. The
// codes are 0 for refused or failed, 1 for stored, 2 for cancelled and 3 for a file from a version
// that is too old.
void CFormularyMainWindow::slotImport()
{
    kalvora::CLocalSettingData::CLocalSelectedPath* paths =
        m_settingData.getLocalSettingData()->getLocalSelectedPath();
    QString folder = paths->getLastAnalysisEditExImPath();
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    const QString path =
        QFileDialog::getOpenFileName(this, msg("Import Analysis"), folder, QStringLiteral("Xml files (*.xml)"));
    if (path.isEmpty())
        return;
    // Remembered as soon as a file is chosen, whatever becomes of the import.
    paths->setLastAnalysisEditExImPath(QFileInfo(path).absolutePath());
    // Keeps input away from the editor while the import runs. Dialogs are windows of their own and
    // stay usable, although this window is their parent.
    setEnabled(false);
    // Otherwise the reason of an earlier refusal could be appended to this import's message.
    m_strImportRefusal.clear();
    const int result = importAnalysisFile(path);
    setEnabled(true);
    switch (result) {
    case 0: {
        // The reason follows the message, so the user need not look in the log.
        QString text = msg("Cannot import analysis.");
        if (!m_strImportRefusal.isEmpty())
            text += QLatin1Char('\n') + m_strImportRefusal;
        kalvora::showMessageBox(msg("WARNING"), text, 2, this);
        break;
    }
    case 3:
        kalvora::showMessageBox(msg("WARNING"),
                                msg("Analysis exported from versions below Kalvora V1.2.0 cannot be imported."), 2, this);
        break;
    case 1:
        // Makes storedChanges true for the rest of the run, so leaving the program also asks for
        // the restart.
        m_bImported = true;
        m_pItemCategory->button(0)->setChecked(true);
        kalvora::showMessageBox(msg("INFORMATION"), msg("Restart the Analysis Editor to apply the analysis imported."),
                                1, this);
        break;
    default:
        m_pItemCategory->button(0)->setChecked(true);
        break;
    }
}

// Works in three stages: read and check the file, ask the user, send to the server. Leaving in the
// first two stages means nothing was stored. For results of 0 the reason is put in
// m_strImportRefusal, which slotImport shows.
int CFormularyMainWindow::importAnalysisFile(const QString& path)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        logEditor(Logsink::Warning, QStringLiteral("Import: cannot open %1: %2").arg(path, input.errorString()));
        m_strImportRefusal = msg("The file cannot be opened: %1.").arg(input.errorString());
        return 0;
    }
    // The whole file is read and checked before anything is asked or sent;
    // its contents are kept with the import until it ends.
    const QByteArray contents = input.readAll();
    // The check reads from the same bytes that are later handed to storeKept, so a file that
    // changes on disk in the meantime makes no difference.
    QBuffer buffer;
    buffer.setData(contents);
    buffer.open(QIODevice::ReadOnly);
    formulary::exchange::SExchangeFile file;
    QString reason;
    const formulary::exchange::EReadResult read =
        formulary::exchange::readAnalysisFile(&buffer, &m_httpClient, &file, &reason);
    if (read != formulary::exchange::eReadDone) {
        logEditor(Logsink::Warning, QStringLiteral("Import: %1 is refused: %2").arg(path, reason));
        m_strImportRefusal = msg("The file is refused: %1.").arg(reason);
        return read == formulary::exchange::eReadOldVersion ? 3 : 0;
    }
    CImportAnalysisDialog dialog(file.label, this);
    dialog.setAnalysisData(m_pAnalysisData);
    // Cancelling is not an error: code 2 leads to no message.
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    formulary::CAnalysisImport::SChoice choice;
    choice.typedName = dialog.getTypedName();
    choice.overwrite = dialog.isOverwrite();
    choice.withStandardData = dialog.isWithStandardData();
    formulary::CAnalysisImport import(m_pAnalysisData, &m_httpClient);
    QString failure;
    if (!import.storeKept(contents, file, choice, &failure)) {
        logEditor(Logsink::Warning, QStringLiteral("Import of %1 stopped at %2; its steps were undone").arg(path, failure));
        m_strImportRefusal = msg("The server did not take the %1; nothing of the import was kept.").arg(failure);
        return 0;
    }
    // The reload has to come before selectItem below, or the list could not contain the new
    // analysis yet.
    m_pAnalysisData->reloadAnalyses();
    if (m_pWorkspaceAnalysis) {
        m_pStack->setCurrentWidget(m_pWorkspaceAnalysis);
        // The match is exact, including case. A modality that the box does not list gives -1,
        // which clears the selection; slotChangeAnalysisType ignores an empty type.
        const int index = m_pItemAnalysisType->comboBox()->findText(file.modality, Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_pItemAnalysisType->comboBox()->setCurrentIndex(index);
        // m_strAnalysisType is read only now, because the change of the combo box can come back
        // through slotChangeAnalysisType and update it.
        m_pWorkspaceAnalysis->setAnalysisType(m_strAnalysisType);
        m_pWorkspaceAnalysis->selectItem(choice.typedName);
    }
    return 1;
}

// Exports the current analysis under the current type. With no name there is nothing to export and
// it returns silently; a name unknown under this type brings a warning.
void CFormularyMainWindow::slotExport()
{
    const QString name = m_pAnalysisData ? m_pAnalysisData->getCurrentAnalysisName() : QString();
    if (!m_pAnalysisData || name.isEmpty())
        return;
    if (!m_pAnalysisData->getAnalysisByModalityAndName(m_strAnalysisType, name)) {
        kalvora::showMessageBox(msg("WARNING"), msg("Select an analysis to export."), 2, this);
        return;
    }
    kalvora::CLocalSettingData::CLocalSelectedPath* paths =
        m_settingData.getLocalSettingData()->getLocalSelectedPath();
    QString folder = paths->getLastAnalysisEditExImPath();
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    // Proposes the analysis name inside the last used folder: "Study A" in "/data" gives
    // "/data/Study A". The fallback "." becomes the absolute path of the current folder.
    const QString proposal = QFileInfo(QDir(folder), name).absoluteFilePath();
    const QString path =
        QFileDialog::getSaveFileName(this, msg("Export Analysis"), proposal, QStringLiteral("Xml files (*.xml)"));
    if (path.isEmpty())
        return;
    paths->setLastAnalysisEditExImPath(QFileInfo(path).absolutePath());

    // Written whole or not at all: a failure leaves no partial file.
    kalvora::CDurableFile file(path);
    // The commit is reached only when opening and writing both succeeded; the first failing step
    // skips the rest.
    bool written = file.open(QIODevice::WriteOnly)
                   && formulary::exchange::writeAnalysis(*m_pAnalysisData, m_strAnalysisType, name, &file);
    written = written && file.commit();
    if (!written) {
        file.cancelWriting();
        logEditor(Logsink::Warning, QStringLiteral("The analysis could not be exported to %1: %2")
                                        .arg(path, file.errorString()));
        kalvora::showMessageBox(msg("WARNING"), msg("The analysis could not be exported."), 2, this);
        return;
    }
    logEditor(Logsink::Info, QStringLiteral("Analysis %1 exported to %2").arg(name, path));
}

// Stores the type and passes it to the page on show; the others get it when they are switched to.
// An empty type, as from a box without a selection, is ignored, so the last valid one stays in
// force.
void CFormularyMainWindow::slotChangeAnalysisType(const QString& type)
{
    if (type.isEmpty())
        return;
    m_strAnalysisType = type;
    if (workspaceOnShow() == m_pWorkspaceAnalysis && m_pWorkspaceAnalysis)
        m_pWorkspaceAnalysis->setAnalysisType(type);
    else if (workspaceOnShow() == m_pWorkspaceGuideline && m_pWorkspaceGuideline)
        m_pWorkspaceGuideline->setAnalysisType(type);
    else if (workspaceOnShow() == m_pWorkspaceLandmark && m_pWorkspaceLandmark)
        m_pWorkspaceLandmark->setAnalysisType(type);
    else if (workspaceOnShow() == m_pWorkspaceMeasurement && m_pWorkspaceMeasurement)
        m_pWorkspaceMeasurement->setAnalysisType(type);
}

// Locks or frees panel and top bar, so that neither the page nor the analysis type can change
// under an unfinished edit. Only slotEditorFinishEdit frees them, so every way out of an edit has
// to end in a signalFinishEdit.
void CFormularyMainWindow::setEditing(bool editing)
{
    if (m_pControlPanel)
        m_pControlPanel->setEnabled(!editing);
    if (m_pTopbar)
        m_pTopbar->setEnabled(!editing);
}

// An analysis is added through a modal dialog and needs no lock. The other three kinds are edited
// in the page itself, so panel and top bar are locked meanwhile.
void CFormularyMainWindow::slotTopbarAdd()
{
    if (workspaceOnShow() == m_pWorkspaceAnalysis && m_pWorkspaceAnalysis) {
        addAnalysis();
    } else if (workspaceOnShow() == m_pWorkspaceGuideline && m_pWorkspaceGuideline) {
        m_pWorkspaceGuideline->addItem();
        setEditing(true);
    } else if (workspaceOnShow() == m_pWorkspaceLandmark && m_pWorkspaceLandmark) {
        setEditing(true);
        m_pWorkspaceLandmark->addItem();
    } else if (workspaceOnShow() == m_pWorkspaceMeasurement && m_pWorkspaceMeasurement) {
        setEditing(true);
        m_pWorkspaceMeasurement->addItem();
    }
}

// The lock follows only when the page reports that an edit has begun. After a false there is no
// edit whose end could free the controls again.
void CFormularyMainWindow::slotTopbarCopyAdd()
{
    if (workspaceOnShow() == m_pWorkspaceAnalysis && m_pWorkspaceAnalysis)
        copyAddAnalysis();
    else if (workspaceOnShow() == m_pWorkspaceGuideline && m_pWorkspaceGuideline && m_pWorkspaceGuideline->copyAddItem())
        setEditing(true);
    else if (workspaceOnShow() == m_pWorkspaceLandmark && m_pWorkspaceLandmark && m_pWorkspaceLandmark->copyAddItem())
        setEditing(true);
    else if (workspaceOnShow() == m_pWorkspaceMeasurement && m_pWorkspaceMeasurement
             && m_pWorkspaceMeasurement->copyAddItem())
        setEditing(true);
}

// Deleting opens no edit here, so the controls are not locked.
void CFormularyMainWindow::slotTopbarDelete()
{
    if (workspaceOnShow() == m_pWorkspaceAnalysis && m_pWorkspaceAnalysis)
        m_pWorkspaceAnalysis->deleteItem();
    else if (workspaceOnShow() == m_pWorkspaceGuideline && m_pWorkspaceGuideline)
        m_pWorkspaceGuideline->deleteItem();
    else if (workspaceOnShow() == m_pWorkspaceLandmark && m_pWorkspaceLandmark)
        m_pWorkspaceLandmark->deleteItem();
    else if (workspaceOnShow() == m_pWorkspaceMeasurement && m_pWorkspaceMeasurement)
        m_pWorkspaceMeasurement->deleteItem();
}

// Same rule as for copying: a page that returns false, leaves the controls usable.
void CFormularyMainWindow::slotTopbarModify()
{
    if (workspaceOnShow() == m_pWorkspaceAnalysis && m_pWorkspaceAnalysis && m_pWorkspaceAnalysis->modifyItem())
        setEditing(true);
    else if (workspaceOnShow() == m_pWorkspaceGuideline && m_pWorkspaceGuideline && m_pWorkspaceGuideline->modifyItem())
        setEditing(true);
    else if (workspaceOnShow() == m_pWorkspaceLandmark && m_pWorkspaceLandmark && m_pWorkspaceLandmark->modifyItem())
        setEditing(true);
    else if (workspaceOnShow() == m_pWorkspaceMeasurement && m_pWorkspaceMeasurement
             && m_pWorkspaceMeasurement->modifyItem())
        setEditing(true);
}

void CFormularyMainWindow::slotEditorFinishEdit()
{
    setEditing(false);
}

// For edits that the analysis workspace starts itself, without a click on the top bar; they end
// through slotEditorFinishEdit like the others.
void CFormularyMainWindow::slotSpecificEdit()
{
    setEditing(true);
}

// Asks for a name and adds an empty analysis of the type shown in the workspace. Surrounding
// blanks are cut off first, so " A " becomes "A" and a name of blanks alone is turned down.
void CFormularyMainWindow::addAnalysis()
{
    CEditorNameDialog dialog(msg("ADD ANALYSIS"), msg("Name"), m_pWorkspaceAnalysis);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.getText().trimmed();
    if (name.isEmpty()) {
        kalvora::showMessageBox(msg("WARNING"), msg("Please enter the name."), 2, m_pWorkspaceAnalysis);
        return;
    }
    if (!m_pWorkspaceAnalysis->checkName(name, false))
        return;
    kalvora::CAnalysis analysis(m_pAnalysisData->getHttpClient(), m_pWorkspaceAnalysis->analysisType(), name, name,
                                true, false);
    // The new analysis starts without groups and guidelines.
    analysis.clearGroupsAndGuidelines();
    if (!m_pAnalysisData->addAnalysis(&analysis)) {
        // One whose answer was lost is shown as such.
        m_pWorkspaceAnalysis->refreshList();
        editorworkspace::tellAdd(false, kalvora::EDefinitionKind::eAnalysis, name, "The analysis could not be added.",
                                 m_pWorkspaceAnalysis);
        return;
    }
    // Refreshed first, as the new row must exist before it can be selected.
    m_pWorkspaceAnalysis->refreshList();
    m_pWorkspaceAnalysis->selectItem(name);
    editorworkspace::tellAdd(true, kalvora::EDefinitionKind::eAnalysis, name, nullptr, m_pWorkspaceAnalysis);
}

// Copies the selected analysis under a new name. Without a selected row, a cell in column 1 or a
// current analysis it returns without a message.
void CFormularyMainWindow::copyAddAnalysis()
{
    QTableWidget* table = m_pWorkspaceAnalysis->table();
    const QTableWidgetItem* item = table->currentRow() >= 0 ? table->item(table->currentRow(), 1) : nullptr;
    kalvora::CAnalysis* selected = m_pWorkspaceAnalysis->currentAnalysis();
    if (!item || !selected)
        return;
    QString proposal = item->text();
    // Appends " copy" until the text is taken neither as a label nor as a name, since the copy
    // uses it for both. If "Study" and "Study copy" exist, the proposal is "Study copy copy". The
    // user may still change it, so checkName decides on the final text.
    while (!m_pAnalysisData->getAnalysisNameByLabel(proposal).isEmpty()
           || !m_pAnalysisData->getAnalysisLabelByName(proposal).isEmpty())
        proposal += QStringLiteral(" copy");
    CEditorNameDialog dialog(msg("COPY&ADD ANALYSIS"), msg("Name"), m_pWorkspaceAnalysis);
    dialog.setText(proposal);
    if (dialog.exec() == QDialog::Accepted) {
        const QString name = dialog.getText().trimmed();
        if (!m_pWorkspaceAnalysis->checkName(name, false))
            return;
        // The changes below go to a separate object, so the selected analysis keeps its own name
        // and label.
        kalvora::CAnalysis copy(m_pAnalysisData->getHttpClient());
        copy = *selected;
        copy.setName(name);
        copy.setLabel(name);
        copy.setUserAdded(true);
        // Builds the measurement groups anew from the edited groups, which supply only names. Each
        // measurement is labelled with its own name, and the order starts at 1 in each group:
        // groups (A, B) and (C) give A 1, B 2 and C 1.
        QVector<kalvora::SMeasurementsGroup> groups;
        for (const kalvora::SEditedMeasurementsGroup& edited : copy.getEditedMeasurementGroups()) {
            kalvora::SMeasurementsGroup group;
            group.name = edited.name;
            int order = 1;
            for (const QString& measurement : edited.measurementNames) {
                kalvora::SMeasurementsGroupItem entry;
                entry.name = measurement;
                entry.label = measurement;
                entry.display = 0;
                entry.displayedOrder = order++;
                group.measurements.append(entry);
            }
            groups.append(group);
        }
        // A copy that had no measurement groups stays without them, and the list built above is
        // dropped.
        if (!copy.getMeasurementGroups().isEmpty())
            copy.setMeasurementGroups(groups);
        if (m_pAnalysisData->addAnalysis(&copy)) {
            m_pWorkspaceAnalysis->refreshList();
            m_pWorkspaceAnalysis->selectItem(name);
            m_pAnalysisData->reloadGuidelines();
            m_pAnalysisData->reloadMeasurements();
            // Read again by the destructor through isChanged, which then shows the restart
            // warning.
            m_pWorkspaceAnalysis->setChanged();
            editorworkspace::tellAdd(true, kalvora::EDefinitionKind::eAnalysis, name, nullptr, m_pWorkspaceAnalysis);
        } else {
            m_pWorkspaceAnalysis->refreshList();
            editorworkspace::tellAdd(false, kalvora::EDefinitionKind::eAnalysis, name,
                                     "The analysis could not be added.", m_pWorkspaceAnalysis);
        }
    }
    // Also reached after a cancelled dialog or a failed add.
    m_pWorkspaceAnalysis->measureTab()->updateLists();
}

// --- ending -----------------------------------------------------------------

bool CFormularyMainWindow::storedChanges() const
{
    // True once an import succeeded or the analysis data count at least one stored change. Before
    // log-in there are no data and only the import flag counts.
    return m_bImported || (m_pAnalysisData && m_pAnalysisData->storedChanges() > 0);
}

// Leaves without asking for confirmation. Ending the event loop directly sends no close event, so
// closeEvent does not run and the restart message has to be shown here as well.
void CFormularyMainWindow::slotExit()
{
    // Only what the server took needs a restart to be seen.
    if (storedChanges())
        kalvora::showMessageBox(msg("Information"), msg("Please restart Kalvora to apply the changes."), 1, this);
    QCoreApplication::exit(0);
}

// The way out through the window frame, which asks first. Anything but acceptance ignores the
// event and keeps the window open.
void CFormularyMainWindow::closeEvent(QCloseEvent* event)
{
    if (kalvora::showMessageBox(msg("WARNING"), msg("Are you sure you want to exit?"), 2, this, true, true)
        != QDialog::Accepted) {
        event->ignore();
        return;
    }
    if (storedChanges())
        kalvora::showMessageBox(msg("Information"), msg("Please restart Kalvora to apply the changes."), 1, this);
    event->accept();
}
