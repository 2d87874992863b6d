// The start-up sequence of the main window: from a bare process to a
// logged-in user with loaded plug-ins and the patient tab.
#include "mainwindow/ckalvoramainwindow.h"
#include "mainwindow/coutboxsign.h"

#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "cplugin.h"
#include "cserverconfigwatcher.h"
#include "cuifxmessagedialog.h"
#include "ctagbridge.h"
#include "cwaits.h"
#include "dimscreen/clogoutdimwidget.h"
#include "kpserverconfig.h"
#include "locale/localesetup.h"
#include "login/cuserauthorize.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "programfolders.h"
#include "settingfiles/brandingconfig.h"
#include "tag/ctagfilemanager.h"
#include "serveraddress/webserveraddress.h"
#include "settingfiles/settingfiles.h"
#include "splash/csplashscreen.h"
#include "tabbar/ctabbar.h"
#include "thumbnail/cthumbnailmanager.h"
#include "translation.h"
#include "update/cupdatenotifier.h"
#include "version/installedcomponents.h"

#include "quicksettings/cquicksetting.h"
#include "servercheck/ckalvoraservercheckdlg.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetimage.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "clayoutfilemanager.h"
#include "cmailcourier.h"
#include "ccreatebase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

namespace {

// Gives the messages of this start-up code the same source name, Main, in the log.
void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

// A style sheet's text colour is also its placeholders' colour, so an empty
// field would look filled in. Every text field's placeholder takes the skin's
// muted colour instead, after each palette the style sheet gives it (a
// disabled field keeps the disabled colour).
class CPlaceholderHint : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of every widget, including ones created
    // later. It returns false on every path, so the event still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::PaletteChange && event->type() != QEvent::Polish)
            return false;
        // The three classes are tried in turn because none of them derives from another; any other
        // object is left alone.
        QWidget* field = qobject_cast<QLineEdit*>(watched);
        if (!field)
            field = qobject_cast<QPlainTextEdit*>(watched);
        if (!field)
            field = qobject_cast<QTextEdit*>(watched);
        if (!field)
            return false;
        static const QColor hint(0x5b, 0x6b, 0x73);
        QPalette palette = field->palette();
        // setPalette below sends a new PaletteChange that comes back to this filter. The colour is
        // then already in place, and this test ends the round; without it the filter would keep
        // calling itself.
        if (palette.color(QPalette::Active, QPalette::PlaceholderText) == hint)
            return false;
        // The roles the style sheet set stay set; only the placeholder's is added.
        const uint resolved = palette.resolve();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::PlaceholderText, hint);
        palette.resolve(resolved | (1u << QPalette::PlaceholderText));
        field->setPalette(palette);
        return false;
    }
};

} // namespace

// Runs the steps that need no session and ends with the log-in; any failure gives -1. The tabs and
// the visible window are not made here but in onLogin. The instance check comes first, so a copy
// that is refused ends before initializeTempLocation empties the temp folder.
int CKalvoraMainWindow::startup()
{
    logMain(Logsink::Info, QStringLiteral("Kalvora Start."));
    if (!checkSingleInstance()) {
        logMain(Logsink::Warning, QStringLiteral("Kalvora Start failed : duplication check"));
        return -1;
    }
    initializeSkin();
    initializeTempLocation();
    registerSharedData();
    initializeEmailSender();
    if (!initializeSettings()) {
        logMain(Logsink::Warning, QStringLiteral("Kalvora Start failed : initialize settings"));
        return -1;
    }
    // The tab order is known: the plug-in files load while the server is
    // checked and the user logs in.
    preloadPlugins();
    if (!createServerCheckDialog()) {
        logMain(Logsink::Warning, QStringLiteral("Kalvora Start failed : create server check dialog"));
        return -1;
    }
    if (!checkServerVersion())
        return -1;
    return login() == 0 ? 0 : -1;
}

// Type 2 refuses the start. Type 0 starts the hand-over timer and lets the start go on; any other
// type goes on without a timer.
bool CKalvoraMainWindow::checkSingleInstance()
{
    const kalvora::SDuplicationMessage message = m_duplicationChecker.checkDuplication();
    if (message.nType == 2)
        return false;
    if (message.nType == 0) {
        // An earlier timer is stopped first, so repeated checks leave only one running.
        if (m_nHandOverTimerId != 0)
            killTimer(m_nHandOverTimerId);
        m_nHandOverTimerId = startTimer(kalvora::CWaits::get("HANDOVER", 1000), Qt::CoarseTimer);
    }
    return true;
}

void CKalvoraMainWindow::initializeSkin()
{
    const QString theme = QStringLiteral("natural");
    const QString themeFolder = kalvora::getThemeFolder();
    // Registered before the style sheet is applied, so that paths into the resource can be
    // resolved when the sheet is read.
    QResource::registerResource(QStringLiteral("%1/%2/skin.rcc").arg(themeFolder, theme));
    QFile qss(QStringLiteral("%1/%2/skin.qss").arg(themeFolder, theme));
    QString styleSheet;
    // A sheet that cannot be opened does not stop the start: the text stays empty, and the window
    // gets an empty style sheet.
    if (qss.open(QIODevice::ReadOnly))
        styleSheet = QString::fromUtf8(qss.readAll());
    setStyleSheet(styleSheet);
    // Static, so the application gets one filter even when the skin is set up again; the log-out
    // widget below is likewise made only once.
    static CPlaceholderHint* hint = nullptr;
    if (!hint) {
        hint = new CPlaceholderHint(QCoreApplication::instance()); // the application owns it
        QCoreApplication::instance()->installEventFilter(hint);
    }
    if (!m_pLogoutDimWidget) {
        m_pLogoutDimWidget = new CLogoutDimWidget(this);
        m_pLogoutDimWidget->setProductName(QStringLiteral("Kalvora"));
        connect(m_pLogoutDimWidget, &CLogoutDimWidget::signalRequestLogin, this, &CKalvoraMainWindow::slotRequestLogin);
    }
}

// Empties the scratch folder by deleting it and creating it again. If no application data location
// is known, it logs this, touches nothing and the start goes on.
void CKalvoraMainWindow::initializeTempLocation()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (appData.isEmpty()) {
        logMain(Logsink::Critical, kalvora::msg("The temporary storage location cannot be determined."));
        return;
    }
    // Only the program's own scratch folder starts empty; the rest of the
    // application data folder (image cache, local tag backups) is kept.
    const QString temp = kalvora::getTempFolder();
    QDir(temp).removeRecursively();
    QDir().mkpath(QFileInfo(temp).absoluteFilePath());
}

// Hands the hub plain pointers to objects this window owns, so they are valid only as long as the
// window lives. The recordset data is created at the first call and kept, so a second call
// registers the same object. connectDataNotifications needs it to exist.
void CKalvoraMainWindow::registerSharedData()
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    hub.setAccountInfo(&m_accountInfo);
    hub.setSettingData(&m_settingData);
    hub.setPatientData(&m_patientData);
    if (!m_pRecordsetData)
        m_pRecordsetData = std::make_unique<kalvora::CRecordsetData>(&m_httpClient);
    hub.setRecordsetData(m_pRecordsetData.get());
    hub.setAnalysisData(&m_analysisData);
    hub.setHttpClient(&m_httpClient);
    hub.setAppDataLocation(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Sets the texts and the product name on the one shared sender. Call it once: a second call would
// connect the signal again and run slotGmailAuthorized twice for each authorization.
void CKalvoraMainWindow::initializeEmailSender()
{
    logMain(Logsink::Info, QStringLiteral("Initialize Email Sender"));
    CMailcourier& sender = CMailcourier::GetInstance();
    sender.SetOAuthSuccessMessage(
        kalvora::msg("Authentication was successful. Please close the web browser and return to %1.")
            .arg(QStringLiteral("Kalvora")));
    sender.SetOAuthFailMessage(kalvora::msg("Authentication failed. Please log in and allow access to Gmail."));
    sender.SetProductName(QStringLiteral("Kalvora"));
    connect(&sender, &CMailcourier::SignalSMTPAuthorized, this, &CKalvoraMainWindow::slotGmailAuthorized);
}

bool CKalvoraMainWindow::showQuickSettings()
{
    CQuickSetting dialog(this);
    return dialog.exec() == QDialog::Accepted;
}

// Returns false only when the user does not accept the quick settings, which ends the start. They
// are shown when the sharing file was missing or when no server address came out of the loaded
// settings.
bool CKalvoraMainWindow::initializeSettings()
{
    // Asked before the files are loaded, so the answer tells what was on disk when the program
    // started.
    const bool sharingFileExisted = kalvora::sharingSettingFileExists();
    kalvora::loadSettingFiles();
    if (sharingFileExisted && !setupWebServerAddress().isEmpty())
        return true;
    if (!showQuickSettings())
        return false;
    // Run again because the dialog may have changed the address, and the server check that follows
    // uses the HTTP client set up here.
    setupWebServerAddress();
    logMain(Logsink::Info, QStringLiteral("Accepted Quick Settings"));
    return true;
}

QString CKalvoraMainWindow::setupWebServerAddress()
{
    // The kalvora:: prefix is needed: within the class the bare name would find this method
    // instead of the free function. The same holds for checkServerVersion.
    return kalvora::setupWebServerAddress(m_httpClient, m_settingData.getLocalSettingData(),
                                          [] { return kalvora::saveLocalSettingFile(); });
}

// Gives -1 as long as the server check dialog does not exist.
int CKalvoraMainWindow::pingServer(int timeoutMs)
{
    return m_pServerCheckDialog ? m_pServerCheckDialog->ping(&m_httpClient, timeoutMs) : -1;
}

// Creates the dialog and also runs the first check of the server; the result is that of the check.
// The signals are connected only when the dialog is made, so another call repeats the check
// without doubling the connections.
bool CKalvoraMainWindow::createServerCheckDialog()
{
    if (!m_pServerCheckDialog) {
        logMain(Logsink::Info, QStringLiteral("Create server check dialog."));
        m_pServerCheckDialog = new CKalvoraServerCheckDlg(this, 10);
        // Work saved while the server could not be reached goes out once it is back.
        connect(m_pServerCheckDialog, &CKalvoraServerCheckDlg::signalServerDisconnected, this,
                [] { kalvora::COutbox::instance().setServerReachable(false); });
        connect(m_pServerCheckDialog, &CKalvoraServerCheckDlg::signalServerReconnected, this,
                [] { kalvora::COutbox::instance().setServerReachable(true); });
    }
    // The hooks let the check ping, read the last refusal and open the quick settings without
    // knowing this window. They look up the dialog at each call instead of keeping its pointer.
    kalvora::SServerCheckHooks hooks;
    hooks.ping = [this](int timeoutMs) { return pingServer(timeoutMs); };
    hooks.refusal = [this] { return m_pServerCheckDialog ? m_pServerCheckDialog->lastRefusal() : QString(); };
    hooks.showQuickSettings = [this] { return showQuickSettings(); };
    return kalvora::checkWebServerReachable(m_httpClient, this, hooks);
}

bool CKalvoraMainWindow::checkServerVersion()
{
    return kalvora::checkServerVersion(this);
}

// Makes the log-in object once and connects it before login uses it, so the first signalLogin
// already reaches onLogin. Log-out, time-out and a disconnected socket all end in onLoggedOut.
void CKalvoraMainWindow::createUserAuthorize()
{
    if (m_pUserAuthorize)
        return;
    // Created without a parent; it lives until the program ends.
    m_pUserAuthorize = new kalvora::CUserAuthorize(this);
    m_pUserAuthorize->setTagFileKeyReceiver([](quint64 key) { CTagbridge::setClinicKey(key); });
    m_pUserAuthorize->setTagFileKeyCheckReceiver(&CTagbridge::setClinicKeyCheck);
    connect(m_pUserAuthorize, &kalvora::CUserAuthorize::signalLogin, this, &CKalvoraMainWindow::onLogin);
    connect(m_pUserAuthorize, &kalvora::CUserAuthorize::signalLogout, this, &CKalvoraMainWindow::onLoggedOut);
    connect(m_pUserAuthorize, &kalvora::CUserAuthorize::signalTimeout, this, &CKalvoraMainWindow::onLoggedOut);
    connect(m_pUserAuthorize, &kalvora::CUserAuthorize::signalDisconnectSocket, this, &CKalvoraMainWindow::onLoggedOut);
}

// Asks the server whether users log in at all and takes the matching way; 0 means success to
// startup. The answer is stored in the window and in the account data before either way starts, so
// code run during the log-in already finds it.
int CKalvoraMainWindow::login()
{
    createUserAuthorize();
    bool useLogin = false;
    if (kalvora::requestLoginOption(useLogin) != 0) {
        // Without the server's answer no session is granted.
        kalvora::showMessageBox(kalvora::msg("WARNING"),
                                kalvora::msg("The log-in setting of the server cannot be read."), 2,
                                this);
        logMain(Logsink::Warning, QStringLiteral("Kalvora Start failed : login option"));
        return -1;
    }
    m_bUseLogin = useLogin;
    m_accountInfo.setUseLogin(useLogin);
    if (useLogin)
        return m_pUserAuthorize->authorize();
    return m_pUserAuthorize->loginWithoutUser(true);
}

// Ends the session without unloading anything: tabs and data stay behind the dim screen. Clearing
// m_bLoggedIn makes sendOutbox stop before it sends, and the next successful log-in finds the dim
// screen shown.
void CKalvoraMainWindow::onLoggedOut()
{
    m_bLoggedIn = false;
    if (m_pLogoutDimWidget)
        m_pLogoutDimWidget->showDim();
}

void CKalvoraMainWindow::onLogin(bool ok)
{
    // Read before accept() is called on the dim screen. isHidden looks only at the widget's own
    // state, whereas isVisible would also be false while the main window is not yet shown.
    const bool dimShown = m_pLogoutDimWidget && !m_pLogoutDimWidget->isHidden();
    if (ok) {
        if (dimShown)
            m_pLogoutDimWidget->accept();
        // m_bStartupCompleted, not the dim screen, decides between building everything and
        // refreshing. A failed first log-in can leave the dim screen up while no tab exists yet.
        if (!m_bStartupCompleted) {
            // The first log-in of this run, also when an earlier attempt
            // ended on the dimmed screen.
            initializeModules();
            showMainWindow();
            m_bStartupCompleted = true;
        } else {
            for (const QString& name : {QStringLiteral("Patient"), QStringLiteral("Practice")}) {
                // A missing plug-in, or one that is no CPlugin, gives a null pointer here and is
                // skipped.
                if (auto* plugin = dynamic_cast<kalvora::CPlugin*>(findPlugin(name)))
                    plugin->reloadData();
            }
            // The patient on screen was read in the session that ended (the
            // log-out screen covered it meanwhile): this session reads it again.
            const kalvora::CPatientData* patients = kalvora::CCommonstore::getInstance().getPatientData();
            const QString chartNo = patients ? patients->getPatientInfo().getChartNo() : QString();
            if (!chartNo.isEmpty())
                openPatient(chartNo);
        }
        m_bLoggedIn = true;
        // Sent from the event loop once this handler has returned. m_bLoggedIn is set before that,
        // since sendOutbox sends nothing without it.
        QTimer::singleShot(0, this, &CKalvoraMainWindow::sendOutbox);
        return;
    }
    // Cancelled before anybody logged in in this run: the program ends.
    if (!dimShown)
        QCoreApplication::exit(0);
}

// Collects what waits, sends it if a session is open, and tells the user the result. The steps
// before the log-in test also run without a session, so that the sign can show what is kept. They
// come before the count because marking unsent edits can add to it.
void CKalvoraMainWindow::sendOutbox()
{
    kalvora::COutbox& outbox = kalvora::COutbox::instance();
    kalvora::CLayoutFileManager::joinOutbox();
    // Creates an earlier run left unsettled are settled by the next create of their owner.
    kpquellarclient::CCreateBase::keepUnsettledIn(kalvora::COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
    // Edits whose marks were lost (a full disk, a kill mid-send) wait as well.
    kalvora::COutbox::markUnsentEdits();
    // The sign counts what waits, down while it goes now.
    if (m_pOutboxSign)
        m_pOutboxSign->refresh();
    if (!m_bLoggedIn)
        return;
    if (kalvora::COutbox::count() == 0) {
        // Nothing kept from before: a later pass of this run tells nothing as such.
        if (m_pOutboxSign)
            m_pOutboxSign->showFinished({}, {});
        return;
    }
    logMain(Logsink::Info, QStringLiteral("Unsent work waiting: %1").arg(kalvora::COutbox::count()));
    // Example: a pass that finishes three and leaves two writes three log lines, gives the sign
    // both lists and shows one message for two. A later pass in the same run that leaves one only
    // updates the sign, as m_bOutboxTold is then set.
    const kalvora::COutbox::SPass pass = outbox.sendKeptFromBefore();
    const int left = pass.waiting.size();
    for (const QString& one : pass.finished)
        logMain(Logsink::Info, QStringLiteral("Unsent work sent: %1").arg(one));
    // The first pass of a run finishes what an earlier run left: the user is told what.
    if (m_pOutboxSign)
        m_pOutboxSign->showFinished(pass.finished, pass.waiting);
    // Told once a run: what is still waiting goes with the next tries.
    if (left == 0 || m_bOutboxTold || !m_bLoggedIn)
        return;
    m_bOutboxTold = true;
    kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::COutbox::waitingMessage(left), 2, this);
}

// Must come before font and locale, which read their values from the sharing setting. The server
// is asked only when the local setting names Server as the location; otherwise the state is eNone,
// and the local file is read without a warning.
void CKalvoraMainWindow::initializeSharingSetting()
{
    using kalvora::EServerSharing;
    const EServerSharing taken = m_settingData.getLocalSettingData()->getSettingLocation() == QLatin1String("Server")
                                     ? kalvora::takeSharingSettingsFromServer()
                                     : EServerSharing::eNone;
    if (taken == EServerSharing::eTaken) {
        logMain(Logsink::Info, QStringLiteral("Success to load sharing setting from server."));
        return;
    }
    // Read again now that the session holds the clinic's key of their passwords.
    kalvora::loadSharingSettings();
    // Neither state is a failure to report: nothing was asked of the server, or the local settings
    // were kept as unsent. What remains is a failed read, which is logged and shown to the user.
    if (taken == EServerSharing::eNone || taken == EServerSharing::eKeptUnsent)
        return;
    logMain(Logsink::Warning, QStringLiteral("Failed to load sharing setting from server. use local sharing setting."));
    kalvora::showMessageBox(kalvora::msg("WARNING"),
                            kalvora::msg("The clinic's shared settings on the server (%1) could not be read. This "
                                         "workstation uses its local settings.")
                                .arg(QLatin1String(kalvora::kSharingSettingFileName)),
                            2, this);
}

// An empty family keeps the current fonts. Tool tips have a font of their own in Qt, so they are
// set separately, at 10 points.
void CKalvoraMainWindow::initializeFont()
{
    const QString family = m_settingData.getSharingSettingData()->getEnvironment()->getFont();
    if (family.isEmpty())
        return;
    QApplication::setFont(QFont(family));
    QToolTip::setFont(QFont(family, 10));
}

// Loads both catalogues for the language of the sharing setting. It has to run before
// initializeUI, because a text passed through msg is translated at that moment and does not change
// when a catalogue is loaded later.
void CKalvoraMainWindow::initializeLocale()
{
    const QString language = m_settingData.getSharingSettingData()->getEnvironment()->getLanguage();
    const QString folder = QDir(kalvora::getLocaleFolder()).absolutePath();
    kalvora::initTranslation(QStringLiteral("messages"), language, folder);
    kalvora::initTranslation(QStringLiteral("messages2"), language, folder);
    m_strUpdateLanguage = CUpdateNotifier::chooseUpdateLanguage(language);
}

void CKalvoraMainWindow::initializeAnalysisData()
{
    kalvora::CAnalysisData* analyses = kalvora::CCommonstore::getInstance().getAnalysisData();
    if (!analyses)
        return;
    // Connected before loading starts, so that the loaded state is not missed if it is reported at
    // once.
    connect(analyses, &kalvora::AData::signalNotify, this, [](kalvora::AData::ESTATE state) {
        if (state == kalvora::AData::eLoaded)
            logMain(Logsink::Debug, QStringLiteral("All analysis data have been loaded."));
    });
    analyses->clear();
    analyses->loadAllAnalysisDataFromServer(false);
}

// Creates the tab bar, which loadPlugins and checkFirstTab come after. It makes a new bar at each
// call, so it belongs to the one run of initializeModules.
void CKalvoraMainWindow::initializeUI()
{
    m_pTabBar = new CTabBar(this);
    m_pForm->grlMainTabBar->addWidget(m_pTabBar);
    m_pForm->btnMainMenu->setText(kalvora::msg("Main Menu"));
    connect(m_pForm->btnMainMenu, &QPushButton::clicked, this, &CKalvoraMainWindow::slotMenuClicked);
    connect(m_pTabBar, &CTabBar::signalSelectedTab, this, &CKalvoraMainWindow::slotTabChanged);
    connectDataNotifications();
}

// Links the loading steps into a chain: a loaded patient asks for the recordset list, the updated
// list asks for the images of each recordset, and each updated image list asks for thumbnails. The
// connections are queued, so each step runs from the event loop after the sender has returned and
// can change the data without disturbing it.
void CKalvoraMainWindow::connectDataNotifications()
{
    kalvora::CRecordsetData* recordsets = m_pRecordsetData.get();
    if (!recordsets)
        return;
    connect(&m_patientData, &kalvora::AData::signalNotify, this, [this, recordsets](kalvora::AData::ESTATE state) {
        // Read when the queued call arrives, not when the signal was sent: if a second patient was
        // loaded meanwhile, its chart number is used. Without a chart number nothing is loaded.
        const QString chartNo = m_patientData.getPatientInfo().getChartNo();
        if (state != kalvora::AData::eLoaded || chartNo.isEmpty())
            return;
        logMain(Logsink::Info, QStringLiteral("loadRecordsetsFromServer(%1)").arg(chartNo));
        // The old recordsets go before the new chart number is set, so those of the previous
        // patient do not remain under it.
        recordsets->clear();
        recordsets->setChartNo(chartNo);
        recordsets->loadRecordsetsFromServer();
    }, Qt::QueuedConnection);
    connect(recordsets, &kalvora::CRecordsetData::signalRecordsetListUpdated, this,
            [recordsets](const QString& chartNo) {
                for (const kalvora::CRecordset& recordset : recordsets->getRecordsets()) {
                    logMain(Logsink::Info, QStringLiteral("loadRecordsetImagesFromServer(%1-%2)")
                                               .arg(chartNo, recordset.toString(1)));
                    // Recordsets whose images are ready are skipped, so a repeated list update
                    // does not load them again.
                    if (!recordsets->readyRecordsetImages(recordset.getRecordsetKey()))
                        recordsets->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
                }
            }, Qt::QueuedConnection);
    connect(recordsets, &kalvora::CRecordsetData::signalRecordsetImageListUpdated, this,
            [](const QString&, const kalvora::SRecordsetKey& key) {
                // Only the key is filled in; this recordset serves to name the images to the
                // thumbnail manager and is not the one held by the recordset data.
                kalvora::CRecordset recordset;
                recordset.setRecordsetKey(key);
                logMain(Logsink::Info, QStringLiteral("loadRecordsetImagesThumbnail(%1)")
                                           .arg(key.createdDate.toString(Qt::TextDate)));
                kalvora::CThumbnailManager::downloadRecordsetThumbnails(recordset);
            }, Qt::QueuedConnection);
}

// Starts one watcher at most. The signal is connected before start(), so a change found right away
// is not lost.
void CKalvoraMainWindow::startServerConfigWatcher()
{
    if (m_pServerConfigWatcher)
        return;
    m_pServerConfigWatcher = new CServerConfigWatcher();
    connect(m_pServerConfigWatcher, &CServerConfigWatcher::SignalServerConfigChanged, this,
            &CKalvoraMainWindow::slotChangedServerConfig);
    m_pServerConfigWatcher->start();
}

// Runs once, at the first successful log-in, and builds all that needs a session. The order
// carries the dependencies: sharing setting, then font and locale, then the UI with its translated
// texts, then the plug-ins, and the first active tab last.
void CKalvoraMainWindow::initializeModules()
{
    // The tabs ask for the same lists while they start and show the first
    // patient: each is asked once up to then (or to the first user input).
    m_httpClient.replyShare()->open();
    CSplashScreen splash(QStringLiteral(":/images/splash.png"));
    splash.show();
    // Once, for the window system to show the splash before the first step;
    // a click or key waits for the main window's loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    initializeSharingSetting();
    splash.setMessage(kalvora::msg("Initializing font..."));
    initializeFont();
    splash.setMessage(kalvora::msg("Initializing locale..."));
    initializeLocale();
    splash.setMessage(kalvora::msg("Initializing analysis data..."));
    initializeAnalysisData();
    splash.setMessage(kalvora::msg("Initializing UI..."));
    initializeUI();
    splash.setMessage(kalvora::msg("Initializing plugins..."));
    loadPlugins();
    if (!m_mapPlugins.isEmpty()) {
        setActivePlugin(m_mapPlugins.value(QStringLiteral("Patient")));
        m_pTabBar->checkFirstTab();
    }
    // The other pages wait for the patient list (buildPagesWhenIdle); without
    // a patient tab, or when its list never comes, for the start-up's end.
    if (!m_mapPlugins.contains(QStringLiteral("Patient")))
        QTimer::singleShot(0, this, &CKalvoraMainWindow::buildPagesWhenIdle);
    else
        QTimer::singleShot(kalvora::CWaits::get("IDLE_PAGES", 10000), this, &CKalvoraMainWindow::buildPagesWhenIdle);
    splash.setMessage(kalvora::msg("Finish."));
    splash.close();
    handleCommandLine();
    // Installed only now, so the events handled during the steps above do not pass through this
    // window's filter. The periodic server check also begins only after the modules are in place.
    QCoreApplication::instance()->installEventFilter(this);
    if (CKalvoraServerCheckDlg* dialog = m_pServerCheckDialog)
        dialog->startPeriodicCheck();
    startServerConfigWatcher();
    logMain(Logsink::Info, QStringLiteral("Kalvora Start finished: Ver. %1").arg(kalvora::getProductVersion()));
}

// The window is shown fully transparent and made opaque by a timer once the event loop runs, so
// the changes of size and state before that are not seen. Without that timer the window would stay
// invisible.
void CKalvoraMainWindow::showMainWindow()
{
    setWindowOpacity(0);
    showMaximized();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activateWindow();
    raise();
    show();
    // Comes after the window is shown, so a message held back by the server check appears over it.
    if (CKalvoraServerCheckDlg* dialog = m_pServerCheckDialog)
        dialog->showPendingMessage();
    QTimer::singleShot(1, this, [this] { setWindowOpacity(1); });
}

#include "startup.moc"
