#pragma once
// The one window of the main program: owner of the shared data objects, the
// HTTP client, the plug-in loaders and registry and the job queue; job
// manager of every plug-in; runs the start-up and tears everything down.

#include "account/caccountinfo.h"
#include "analysis/canalysisdata.h"
#include "chttpclient.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "help/chelpviewercontroller.h"
#include "ijobmanager.h"
#include "instance/ckalvoraduplicationchecker.h"
#include "jobs/cjobrouter.h"
#include "sjobitem.h"
#include "sserverconf.h"

#include <QEvent>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>

class CKalvoraServerCheckDlg;
class CPluginPreloader;
class CLogoutDimWidget;
class COutboxSign;
class CServerConfigWatcher;
class CTabBar;
class QGridLayout;
class QPluginLoader;
class QPushButton;
class QStackedWidget;

namespace kalvora {
class CPlugin;
class CRecordsetData;
class CUserAuthorize;
class IPlugin;
}

class CKalvoraMainWindow : public QWidget, public kalvora::IJobManager
{
    Q_OBJECT
public:
    explicit CKalvoraMainWindow(QWidget* parent = nullptr);
    ~CKalvoraMainWindow() override;

    // 0 when the chain reached the log-in and the log-in succeeded or started.
    int startup();
    void onLogin(bool ok);
    void initializeModules();
    void showMainWindow();

    // Plug-ins
    // The plug-in files in tab order; `defaultOrder` gets the order used
    // when the local settings hold none.
    QStringList pluginPaths(QString* defaultOrder = nullptr);
    void preloadPlugins();
    void loadPlugins();
    void setActivePlugin(kalvora::IPlugin* plugin);
    kalvora::IPlugin* findPlugin(const QString& name) const { return m_mapPlugins.value(name); }
    // The plug-in's page in the stacked page widget, built first when it is
    // not yet; null for a plug-in without a page.
    QWidget* tabPageOf(kalvora::IPlugin* plugin);
    // From now on the pages not built yet are built, one per idle pass of
    // the event loop. Once per run.
    void buildPagesWhenIdle();

    // Jobs
    void executeJobs();
    void answerBrightmoorInfo(const QString& target);

    // Patients named on the command line or handed over
    void handleCommandLine();
    void openPatientByArgument(const QString& argument);
    void openPatient(const QString& chartNo);

    // Server
    QString setupWebServerAddress();
    bool createServerCheckDialog();
    bool checkServerVersion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void slotJobAction(const QString& strJobAction, SJobItem* pItem) override;
    void slotSetTabBarEnable(bool bEnable) override;
    void slotMenuClicked();
    void slotMenuExportPatientClicked();
    void slotMenuImportPatientClicked();
    void slotMenuExportImageClicked();
    void slotMenuFileInformationClicked();
    void slotMenuFormularyClicked();
    void slotMenuSettingsClicked();
    void slotMenuAboutClicked();
    void slotMenuHelpClicked();
    void slotMenuLogoutClicked();
    void slotTabChanged(const QString& name);
    void slotRequestLogin();
    void slotChangedServerConfig(SServerConf oldConf, SServerConf newConf);
    void slotSelectDefaultPatient();
    void slotGmailAuthorized();

private:
    struct SForm
    {
        QGridLayout* gridLayout = nullptr;
        QPushButton* btnMainMenu = nullptr;
        QWidget* wdgMainTabBar = nullptr;
        QGridLayout* grlMainTabBar = nullptr;
        QStackedWidget* stwTabPage = nullptr;
    };

    // Start-up steps
    bool checkSingleInstance();
    void initializeSkin();
    void initializeTempLocation();
    void registerSharedData();
    void initializeEmailSender();
    bool initializeSettings();
    int login();
    // The log-in flow with its four signals connected, once per run.
    void createUserAuthorize();
    void onLoggedOut();
    // Sends the work the server has not taken yet; what still waits after a
    // log-in is told once a run.
    void sendOutbox();
    void initializeSharingSetting();
    void initializeFont();
    void initializeLocale();
    void initializeAnalysisData();
    void initializeUI();
    void connectDataNotifications();
    void startServerConfigWatcher();
    bool showQuickSettings();
    int pingServer(int timeoutMs);

    // The patient tab's plug-in, which carries out patient export and import
    // for every tab; null (and the user told) without one.
    kalvora::CPlugin* patientTabPlugin();
    QString runHostCommand(const SJobItem& job);
    void sendPatientJobs(const QString& command, const QString& parameter);
    void clearDataHub();

    SForm* m_pForm = nullptr;
    CTabBar* m_pTabBar = nullptr;
    COutboxSign* m_pOutboxSign = nullptr;
    kalvora::CKalvoraDuplicationChecker m_duplicationChecker;
    int m_nHandOverTimerId = 0;
    QMap<QString, kalvora::IPlugin*> m_mapPlugins;
    QList<QPluginLoader*> m_listPluginLoaders;
    // The registered names in tab order, for the pages built when idle.
    QStringList m_listPluginNames;
    QStringList m_listPagelessPlugins;
    bool m_bIdleBuildStarted = false;
    std::unique_ptr<CPluginPreloader> m_pPluginPreloader;
    kalvora::CJobRouter m_jobs;
    kprestclient::CHttpClient m_httpClient;
    // Keeps the start-up's shared replies while the idle pages are built (after the client, so it goes first).
    std::unique_ptr<kprestclient::CReplyShare::CHold> m_pIdleBatchHold;
    kalvora::CAccountInfo m_accountInfo;
    kalvora::CSettingData m_settingData;
    kalvora::CPatientData m_patientData;
    std::unique_ptr<kalvora::CRecordsetData> m_pRecordsetData;
    kalvora::CAnalysisData m_analysisData;
    CKalvoraServerCheckDlg* m_pServerCheckDialog = nullptr;
    CServerConfigWatcher* m_pServerConfigWatcher = nullptr;
    kalvora::CHelpDocumentLauncher m_helpLauncher;
    kalvora::CUserAuthorize* m_pUserAuthorize = nullptr;
    CLogoutDimWidget* m_pLogoutDimWidget = nullptr;
    bool m_bUseLogin = false;
    bool m_bLoggedIn = false;
    bool m_bOutboxTold = false;
    bool m_bInputBlocked = false;
    // The last user input seen: the filter sees one input once per receiver on its way.
    QEvent::Type m_lastInputType = QEvent::None;
    ulong m_lastInputTimestamp = 0;
    bool m_bStartupCompleted = false;
    QString m_strUpdateLanguage;
    bool m_bFirstShowPending = true;
};
