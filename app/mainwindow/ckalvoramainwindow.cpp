/*
 * Builds the main window, hosts the plug-in pages and ties jobs, log-in, settings and shutdown
 * together. The constructor lays out the menu button, tab area and page stack and gives the job
 * router the plug-in map. User input passes through eventFilter, which reports it to the log-in
 * session; menu slots act themselves or hand over to a plug-in. Shutdown has two stages:
 * closeEvent saves settings and uninitialises the plug-ins while their libraries are loaded, and
 * the destructor then detaches the pages before it unloads the libraries.
 */
#include "mainwindow/ckalvoramainwindow.h"

#include "pluginhost/cpluginpreloader.h"
#include "mainwindow/coutboxsign.h"

#include "about/caboutkalvora.h"
#include "settings/csettingdata.h"
#include "settings/csettingdialog.h"

#include "data/adata.h"
#include "appfolders.h"
#include "cmailcourier.h"
#include "hub/ccommonstore.h"
#include "cserverconfigwatcher.h"
#include "cuifxmessagedialog.h"
#include "cplugin.h"
#include "cuifxtabpage.h"
#include "dimscreen/clogoutdimwidget.h"
#include "iplugin.h"
#include "kpserverconfig.h"
#include "login/cuserauthorize.h"
#include "logsink.h"
#include "programfolders.h"
#include "settingfiles/settingfiles.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/srecordsetkey.h"
#include "servercheck/ckalvoraservercheckdlg.h"
#include "tabbar/ctabbar.h"
#include "translation.h"
#include "update/cupdatenotifier.h"


#include <QInputEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMetaType>
#include <QPluginLoader>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>

// The router keeps a pointer to m_mapPlugins, not a copy, so plug-ins registered later are found
// without telling it. The four data members are given the address of the same HTTP client.
CKalvoraMainWindow::CKalvoraMainWindow(QWidget* parent)
    : QWidget(parent)
    , m_jobs(&m_mapPlugins, [this](const SJobItem& job) { return runHostCommand(job); })
    , m_accountInfo(&m_httpClient)
    , m_settingData(&m_httpClient)
    , m_patientData(&m_httpClient)
    , m_analysisData(&m_httpClient)
{
    m_pForm = new SForm;
    // A job reaches a plug-in whose page is built, as when it is shown.
    m_jobs.setBeforeJob([this](kalvora::IPlugin* plugin) { tabPageOf(plugin); });
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CKalvoraMainWindow"));
    resize(1200, 760);
    setMinimumSize(QSize(1200, 760));
    m_pForm->gridLayout = new QGridLayout(this);
    m_pForm->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pForm->gridLayout->setSpacing(0);
    m_pForm->gridLayout->setContentsMargins(0, 0, 0, 0);
    m_pForm->btnMainMenu = new QPushButton(this);
    m_pForm->btnMainMenu->setObjectName(QStringLiteral("btnMainMenu"));
    m_pForm->btnMainMenu->setMinimumSize(QSize(300, 28));
    m_pForm->btnMainMenu->setMaximumSize(QSize(300, 28));
    m_pForm->gridLayout->addWidget(m_pForm->btnMainMenu, 0, 0);
    m_pForm->wdgMainTabBar = new QWidget(this);
    m_pForm->wdgMainTabBar->setObjectName(QStringLiteral("wdgMainTabBar"));
    m_pForm->grlMainTabBar = new QGridLayout(m_pForm->wdgMainTabBar);
    m_pForm->grlMainTabBar->setObjectName(QStringLiteral("grlMainTabBar"));
    m_pForm->grlMainTabBar->setSpacing(0);
    m_pForm->grlMainTabBar->setContentsMargins(0, 0, 0, 0);
    m_pForm->gridLayout->addWidget(m_pForm->wdgMainTabBar, 0, 1);
    // Beside the tabs while work waits for the server.
    m_pOutboxSign = new COutboxSign(this);
    m_pOutboxSign->setFixedHeight(28);
    m_pForm->gridLayout->addWidget(m_pOutboxSign, 0, 2);
    m_pForm->stwTabPage = new QStackedWidget(this);
    m_pForm->stwTabPage->setObjectName(QStringLiteral("stwTabPage"));
    // Row 0 holds the menu button, the tabs and the outbox sign; the page stack fills row 1 across
    // all three columns.
    m_pForm->gridLayout->addWidget(m_pForm->stwTabPage, 1, 0, 1, 3);
    setWindowTitle(kalvora::msg("Form"));
    m_pForm->btnMainMenu->setText(kalvora::msg("Main Menu"));
    QMetaObject::connectSlotsByName(this);

    setWindowTitle(QStringLiteral("Kalvora"));
    // Queued signals can carry these types only once they are registered.
    qRegisterMetaType<SJobItem>("SJobItem");
    qRegisterMetaType<kalvora::AData::ESTATE>("AData::ESTATE");
    qRegisterMetaType<kalvora::SRecordsetKey>("SRecordsetKey");
    qRegisterMetaType<SServerConf>("SServerConf");
}

CKalvoraMainWindow::~CKalvoraMainWindow()
{
    m_pPluginPreloader.reset(); // a start-up that ended early: the loading thread is joined first
    Logsink::GetInstance().Log("Main", Logsink::Info, "Delete server check dialog.");
    delete m_pServerCheckDialog;
    m_pServerCheckDialog = nullptr;
    if (m_nHandOverTimerId != 0) {
        killTimer(m_nHandOverTimerId);
        m_nHandOverTimerId = 0;
    }
    // Pages belong to their plug-ins: the window must not delete them after
    // their code has been unloaded.
    while (m_pForm->stwTabPage->count() > 0) {
        QWidget* page = m_pForm->stwTabPage->widget(0);
        m_pForm->stwTabPage->removeWidget(page);
        // removeWidget leaves the page's parent as it was; without a null parent the window's
        // destructor would still delete the page.
        page->setParent(nullptr);
    }
    // Libraries go in reverse of their list order, so one that relies on an earlier one is
    // unloaded first.
    for (int i = m_listPluginLoaders.size() - 1; i >= 0; --i) {
        QPluginLoader* loader = m_listPluginLoaders.at(i);
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("Unload plugin %1").arg(QFileInfo(loader->fileName()).fileName()));
        loader->unload();
        delete loader;
    }
    // Unloading can destroy the plug-in objects, so the pointers in the map may be stale by now
    // and nothing may use them before this clear.
    m_mapPlugins.clear();
    m_listPluginLoaders.clear();
    delete m_pServerConfigWatcher;
    m_pServerConfigWatcher = nullptr;
    delete m_pLogoutDimWidget;
    m_pLogoutDimWidget = nullptr;
    delete m_pTabBar;
    m_pTabBar = nullptr;
    CUpdateNotifier::uninitializeUpdateNotification();
    // Only the struct of pointers goes here; the widgets are children of the window and Qt deletes
    // them with it. The page loop above still needs the struct, so it cannot go earlier.
    delete m_pForm;
    m_pForm = nullptr;
    clearDataHub();
    Logsink::GetInstance().Log("Main", Logsink::Info, "Kalvora End.");
}

// The hub is a singleton and outlives the window, so its pointers are set to null before the data
// they refer to can go away. Both closeEvent and the destructor call this; a second run just sets
// the same empty values again.
void CKalvoraMainWindow::clearDataHub()
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    hub.setAccountInfo(nullptr);
    hub.setSettingData(nullptr);
    hub.setPatientData(nullptr);
    hub.setRecordsetData(nullptr);
    hub.setAnalysisData(nullptr);
    hub.setHttpClient(nullptr);
    hub.setAppDataLocation(QString());
}

// --- events -----------------------------------------------------------------

bool CKalvoraMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool userInput = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                           || type == QEvent::KeyPress;
    if (userInput) {
        if (m_bInputBlocked) {
            event->ignore();
            return false;
        }
        // A user's action asks the server afresh.
        m_httpClient.replyShare()->close();
        // One press reaches its window, its widget and the parents that pass it
        // on: the session is checked once per input, not once per receiver.
        const ulong stamp = static_cast<QInputEvent*>(event)->timestamp();
        // The first receiver of a press stamped 5000 triggers the check; the next receiver sees
        // the same stamp and type and skips it. An event stamped 0 never counts as seen, so it is
        // checked at each receiver.
        const bool seen = stamp != 0 && stamp == m_lastInputTimestamp && type == m_lastInputType;
        m_lastInputType = type;
        m_lastInputTimestamp = stamp;
        if (!seen && m_bUseLogin && m_bLoggedIn && m_pUserAuthorize)
            m_pUserAuthorize->detectUserAction();
    }
    return QWidget::eventFilter(watched, event);
}

void CKalvoraMainWindow::moveEvent(QMoveEvent* event)
{
    // The dialog is placed in screen coordinates, so it has to follow the window by hand. With the
    // window's centre at (700, 400) and a dialog of 300 by 200, whose rect centre is (149, 99), it
    // moves to (551, 301).
    if (m_pServerCheckDialog)
        m_pServerCheckDialog->move(mapToGlobal(rect().center()) - m_pServerCheckDialog->rect().center());
    QWidget::moveEvent(event);
}

void CKalvoraMainWindow::resizeEvent(QResizeEvent* event)
{
    if (m_pServerCheckDialog)
        m_pServerCheckDialog->move(mapToGlobal(rect().center()) - m_pServerCheckDialog->rect().center());
    QWidget::resizeEvent(event);
}

void CKalvoraMainWindow::showEvent(QShowEvent* event)
{
    Logsink::GetInstance().Log("Main", Logsink::Trace, QStringLiteral("%1 - Start. (params: %2)")
                                                           .arg(QStringLiteral("CKalvoraMainWindow::showEvent"),
                                                                QStringLiteral("None")));
    // A window can be shown again after it was hidden, so the flag keeps the notifier from being
    // initialised twice. m_strUpdateLanguage is read at this moment and must be set before the
    // first show.
    if (m_bFirstShowPending) {
        m_bFirstShowPending = false;
        CUpdateNotifier::initializeUpdateNotification(m_strUpdateLanguage, this);
    }
    QWidget::showEvent(event);
}

void CKalvoraMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_pServerCheckDialog && m_pServerCheckDialog->isVisible()) {
        m_pServerCheckDialog->close();
        delete m_pServerCheckDialog;
        // Set to null because the destructor deletes the same pointer again and the move and
        // resize events test it.
        m_pServerCheckDialog = nullptr;
    }
    // When this process already holds the instance lock the call returns type 0 without locking
    // again, so the first instance saves the settings file and a second one, type 2, leaves it
    // alone.
    if (m_duplicationChecker.checkDuplication().nType != 2) {
        if (!kalvora::reloadFormularyPath())
            Logsink::GetInstance().Log("Main", Logsink::Debug,
                                       "Can not load analysis editor export/import from local setting.");
        kalvora::saveLocalSettingFile();
    }
    // Only the program's own scratch folder goes; the image cache and the
    // local tag backups beside it stay.
    if (kalvora::CCommonstore::getInstance().getAppDataLocation().isEmpty())
        Logsink::GetInstance().Log("Main", Logsink::Critical, "The App data location cannot be determined.");
    else
        QDir(kalvora::getTempFolder()).removeRecursively();
    // Plug-ins are told to finish while the hub still holds its data and their libraries are
    // loaded; the unloading waits for the destructor.
    for (kalvora::IPlugin* plugin : qAsConst(m_mapPlugins)) {
        if (plugin)
            plugin->uninitialize();
    }
    // Comes after the scratch folder step because it also empties the app data location, which the
    // check above reads.
    clearDataHub();
    QWidget::closeEvent(event);
}

// --- menu slots -------------------------------------------------------------

void CKalvoraMainWindow::slotMenuClicked()
{
    // With no page, or a widget that is not a CUIFXTabPage, the cast gives null and the click does
    // nothing.
    auto* page = qobject_cast<CUIFXTabPage*>(m_pForm->stwTabPage->currentWidget());
    if (page && page->getPlugin())
        page->getPlugin()->showMainMenu(m_pForm->btnMainMenu);
}

kalvora::CPlugin* CKalvoraMainWindow::patientTabPlugin()
{
    // qobject_cast needs a QObject, which the dynamic_cast reaches from the plug-in pointer. A
    // missing plug-in or one of another class ends as null.
    auto* plugin = qobject_cast<kalvora::CPlugin*>(dynamic_cast<QObject*>(findPlugin(QStringLiteral("Patient"))));
    // The patient tab carries out its own menu; a signal back from it would loop.
    if (plugin && sender() == plugin)
        plugin = nullptr;
    if (!plugin) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, "No patient tab to export or import patients.");
        kalvora::showMessageBox(kalvora::msg("WARNING"),
                                kalvora::msg("Patients cannot be exported or imported: the Patient "
                                             "tab is not installed."),
                                2, this);
    }
    return plugin;
}

// The export and import dialogs, their rights and security code are the
// patient tab's: every tab's menu carries out the same.
void CKalvoraMainWindow::slotMenuExportPatientClicked()
{
    // On null the user has already been told, so nothing is left to do here.
    if (kalvora::CPlugin* patient = patientTabPlugin())
        patient->slotMenuExportPatientClicked();
}
void CKalvoraMainWindow::slotMenuImportPatientClicked()
{
    if (kalvora::CPlugin* patient = patientTabPlugin())
        patient->slotMenuImportPatientClicked();
}
// Only tabs that carry these out themselves enable them.
void CKalvoraMainWindow::slotMenuExportImageClicked() {}
void CKalvoraMainWindow::slotMenuFileInformationClicked() {}
void CKalvoraMainWindow::slotMenuSettingsClicked()
{
    // Without setting data in the hub, as after clearDataHub, the dialog is not opened.
    if (!kalvora::CCommonstore::getInstance().getSettingData())
        return;
    if (m_pServerConfigWatcher)
        m_pServerConfigWatcher->stop();
    bool exitRequested = false;
    CSettingDialog::editSettings(this, &exitRequested);
    // exit only asks the event loop to end and then returns, so the watcher stopped above is still
    // started again below.
    if (exitRequested)
        QCoreApplication::exit(0);
    if (m_pServerConfigWatcher)
        m_pServerConfigWatcher->start();
}
void CKalvoraMainWindow::slotMenuAboutClicked()
{
    CAboutKalvora dialog(this);
    dialog.exec();
}

void CKalvoraMainWindow::slotMenuFormularyClicked()
{
    const QString program = kalvora::getAppDir() + QStringLiteral("/formulary");
    // A missing file is not executable either, so absence and a failed start end in the same
    // message. The detached editor keeps running when this program ends.
    if (QFileInfo(program).isExecutable() && QProcess::startDetached(program, QStringList()))
        return;
    Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Cannot start the analysis editor %1").arg(program));
    kalvora::showMessageBox(kalvora::msg("WARNING"),
                            kalvora::msg("The Analysis Editor cannot be started."), 2, this);
}

void CKalvoraMainWindow::slotMenuHelpClicked()
{
    const QString manual = kalvora::getHelpManualPath();
    if (m_helpLauncher.show(manual) == 0)
        return;
    Logsink::GetInstance().Log("Main", Logsink::Info, "Failed to show help document.");
    // show gives -1 both for a missing manual and for a viewer that does not start; this test
    // tells them apart, so a missing manual is only an information and a failed viewer a warning.
    const bool installed = QFileInfo::exists(manual);
    kalvora::showMessageBox(installed ? kalvora::msg("WARNING")
                                      : kalvora::msg("INFORMATION"),
                            installed ? kalvora::msg("The help document cannot be shown.")
                                      : kalvora::msg("No help document is installed."),
                            installed ? 2 : 1, this);
}

void CKalvoraMainWindow::slotMenuLogoutClicked()
{
    // The log-in flow shows the helper's error itself.
    if (m_pUserAuthorize && m_pUserAuthorize->getHelper())
        m_pUserAuthorize->logout();
}

void CKalvoraMainWindow::slotRequestLogin()
{
    // Has to leave m_pUserAuthorize set, since the next statement uses it without a test.
    createUserAuthorize();
    // With log-in off the session is a client token: a new one ends the dimmed screen.
    const int result = m_bUseLogin ? m_pUserAuthorize->authorize() : m_pUserAuthorize->loginWithoutUser(true);
    if (result != 0)
        QCoreApplication::exit(0);
}

void CKalvoraMainWindow::slotChangedServerConfig(SServerConf oldConf, SServerConf newConf)
{
    // Each .arg binds to its own piece before the pieces are joined, so %1 and %2 start afresh on
    // every line.
    const QString line = QStringLiteral("%1:ServerConfig is changed : ")
                             .arg(QStringLiteral("CKalvoraMainWindow::slotChangedServerConfig"))
                         + QStringLiteral("\nip_address  : '%1' -> '%2'").arg(oldConf.strIPAddress, newConf.strIPAddress)
                         + QStringLiteral("\nport        : '%1' -> '%2'").arg(oldConf.nPort).arg(newConf.nPort)
                         + QStringLiteral("\nprotocol    : '%1' -> '%2'")
                               .arg(kalvora::protocolToText(oldConf.nProtocol), kalvora::protocolToText(newConf.nProtocol));
    Logsink::GetInstance().Log("Main", Logsink::Info, line);
    kalvora::showMessageBox(kalvora::msg("WARNING"),
                            kalvora::msg("Information related to server is changed. You need to restart the program."),
                            2, this);
}

void CKalvoraMainWindow::slotGmailAuthorized()
{
    Logsink::GetInstance().Log("Main", Logsink::Info, "Start Token Refresh Timer.");
    CMailcourier::GetInstance().StartTokenRefreshTimer();
}

void CKalvoraMainWindow::slotSetTabBarEnable(bool bEnable)
{
    // eventFilter reads this flag. setEnabled covers the window and its children, and the tab bar,
    // which may be null, is switched by itself.
    m_bInputBlocked = !bEnable;
    setEnabled(bEnable);
    if (m_pTabBar)
        m_pTabBar->setEnabled(bEnable);
}
