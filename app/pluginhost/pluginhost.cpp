// Plug-in loading, tab switching and job routing of the main window.
#include "mainwindow/ckalvoramainwindow.h"

#include "pluginhost/cpluginpreloader.h"

#include "aplugin.h"
#include "cplugin.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "instance/patientargument.h"
#include "login/cuserauthorize.h"
#include "logsink.h"
#include "programfolders.h"
#include "tabbar/ctabbar.h"
#include "translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <memory>
#include <utility>

namespace {

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

// The plug-in's main-menu entries the window carries out.
const std::pair<void (kalvora::CPlugin::*)(), void (CKalvoraMainWindow::*)()> kMenu[] = {
    {&kalvora::CPlugin::signalMenuSettings, &CKalvoraMainWindow::slotMenuSettingsClicked},
    {&kalvora::CPlugin::signalMenuAbout, &CKalvoraMainWindow::slotMenuAboutClicked},
    {&kalvora::CPlugin::signalMenuHelp, &CKalvoraMainWindow::slotMenuHelpClicked},
    {&kalvora::CPlugin::signalMenuExportPatient, &CKalvoraMainWindow::slotMenuExportPatientClicked},
    {&kalvora::CPlugin::signalMenuImportPatient, &CKalvoraMainWindow::slotMenuImportPatientClicked},
    {&kalvora::CPlugin::signalMenuExportImage, &CKalvoraMainWindow::slotMenuExportImageClicked},
    {&kalvora::CPlugin::signalMenuFormulary, &CKalvoraMainWindow::slotMenuFormularyClicked},
    {&kalvora::CPlugin::signalMenuLogout, &CKalvoraMainWindow::slotMenuLogoutClicked},
};

} // namespace

QStringList CKalvoraMainWindow::pluginPaths(QString* defaultOrder)
{
    QString tabOrder;
    if (kalvora::CLocalSettingData* local = m_settingData.getLocalSettingData())
        tabOrder = local->getTabOrder();
    if (tabOrder.isEmpty()) {
        // A local file without an order: the order of a new installation,
        // not the folder's.
        kalvora::CSettingData defaults(nullptr);
        defaults.setDefaultLocalSettings();
        tabOrder = defaults.getLocalSettingData()->getTabOrder();
        if (defaultOrder)
            *defaultOrder = tabOrder;
    }
    QDir folder(kalvora::getPluginFolder());
    // Plug-in files are "lib<Name>Plugin.so" here.
    const QStringList files = folder.entryList(QStringList {QStringLiteral("*Plugin.so")}, QDir::Files, QDir::Unsorted);
    QStringList paths;
    for (const QString& entry : tabOrder.split(QLatin1Char('|'))) {
        for (const QString& file : files) {
            const QString path = folder.absoluteFilePath(file);
            if (file.contains(entry) && !paths.contains(path))
                paths << path;
        }
    }
    return paths;
}

void CKalvoraMainWindow::preloadPlugins()
{
    if (!m_pPluginPreloader)
        m_pPluginPreloader = std::make_unique<CPluginPreloader>();
    m_pPluginPreloader->start(pluginPaths());
}

void CKalvoraMainWindow::loadPlugins()
{
    logMain(Logsink::Info, QStringLiteral("loading plugins"));
    QString defaultOrder;
    const QStringList paths = pluginPaths(&defaultOrder);
    if (!defaultOrder.isEmpty())
        logMain(Logsink::Warning, QStringLiteral("  no tab order set; using %1").arg(defaultOrder));

    for (const QString& path : paths) {
        bool loaded = false;
        for (QPluginLoader* other : qAsConst(m_listPluginLoaders))
            loaded = loaded || QFileInfo(other->fileName()) == QFileInfo(path);
        if (loaded)
            continue; // one registry entry per file
        if (m_pPluginPreloader)
            m_pPluginPreloader->waitFor(path);
        logMain(Logsink::Info, QStringLiteral("  %1").arg(QFileInfo(path).fileName()));
        auto* loader = new QPluginLoader(path);
        // load() first: instance() alone takes no hold of its own on a
        // library the preloader has loaded, and unload() would then not
        // release the plug-in.
        QObject* instance = loader->load() ? loader->instance() : nullptr;
        if (!instance) {
            logMain(Logsink::Warning, QStringLiteral("    Failed : not valid qplugin."));
            // The first load's reason: a second load of a failed library knows none.
            const QString first = m_pPluginPreloader ? m_pPluginPreloader->failure(path) : QString();
            logMain(Logsink::Debug, QStringLiteral("    %1").arg(first.isEmpty() ? loader->errorString() : first));
            delete loader;
            continue;
        }
        auto* plugin = qobject_cast<kalvora::APlugin*>(instance);
        if (!plugin) {
            logMain(Logsink::Warning, QStringLiteral("    Failed : not valid kalvora plugin."));
            loader->unload();
            delete loader;
            continue;
        }
        plugin->setJobManager(this);
        plugin->setTabPageDeferred(true);
        plugin->initialize();
        const QString name = plugin->getName();
        if (name.isEmpty()) {
            logMain(Logsink::Warning, QStringLiteral("    Failed : plugin name is empty after initializing plugin."));
            plugin->uninitialize();
            loader->unload();
            delete loader;
            continue;
        }
        logMain(Logsink::Info, QStringLiteral("    [%1] Initialized.").arg(name));
        m_mapPlugins.insert(name, plugin);
        m_listPluginLoaders.append(loader);
        if (m_pTabBar)
            m_pTabBar->addTab(plugin->getTitle(), name);
        m_listPluginNames.removeAll(name);
        m_listPluginNames.append(name);
        // The page is built on the tab's first visit, or when the program is
        // idle after the first tab has shown what it was asked for.
        plugin->setPageSettledHandler([window = QPointer<CKalvoraMainWindow>(this)] {
            if (window)
                window->buildPagesWhenIdle();
        });
        if (auto* menus = qobject_cast<kalvora::CPlugin*>(instance)) {
            for (const auto& [signal, slot] : kMenu)
                connect(menus, signal, this, slot);
        }
    }
    if (m_pPluginPreloader)
        m_pPluginPreloader->release();
}

QWidget* CKalvoraMainWindow::tabPageOf(kalvora::IPlugin* plugin)
{
    auto* base = dynamic_cast<kalvora::APlugin*>(plugin);
    if (!base)
        return nullptr;
    QWidget* page = base->builtTabPage();
    if (!page) {
        // The page's blocking reads run the event loop, where the first
        // patient's load may begin and end: the start-up's shared replies
        // stay until the page has read what it asks for.
        kprestclient::CReplyShare::CHold hold(m_httpClient.replyShare());
        page = base->getTabPage();
    }
    if (!page && base->isBuildingTabPage())
        return nullptr; // asked again from inside its own build; added when that ends
    if (!page) {
        if (!m_listPagelessPlugins.contains(base->getName())) {
            m_listPagelessPlugins << base->getName();
            logMain(Logsink::Warning, QStringLiteral("    Warning: No tab page defined for [%1].").arg(base->getName()));
        }
        return nullptr;
    }
    if (m_pForm->stwTabPage->indexOf(page) < 0)
        m_pForm->stwTabPage->addWidget(page);
    return page;
}

void CKalvoraMainWindow::buildPagesWhenIdle()
{
    if (m_bIdleBuildStarted)
        return;
    m_bIdleBuildStarted = true;
    // The pages are built at passes of the main event loop with nothing else
    // running (no nested loop of a load or a dialog), one page a pass: input
    // and painting go on between them.
    auto* timer = new QTimer(this);
    timer->setInterval(0);
    auto tried = std::make_shared<QSet<QString>>();
    // The start-up's shared replies stay for the whole batch, as for one page.
    m_pIdleBatchHold = std::make_unique<kprestclient::CReplyShare::CHold>(m_httpClient.replyShare());
    connect(timer, &QTimer::timeout, this, [this, timer, tried] {
        if (QThread::currentThread()->loopLevel() > 1) {
            timer->setInterval(20);
            return;
        }
        timer->setInterval(0);
        for (const QString& name : qAsConst(m_listPluginNames)) {
            auto* plugin = dynamic_cast<kalvora::APlugin*>(m_mapPlugins.value(name));
            QWidget* built = plugin ? plugin->builtTabPage() : nullptr;
            if (!plugin || m_listPagelessPlugins.contains(name) || tried->contains(name)
                || (built && m_pForm->stwTabPage->indexOf(built) >= 0))
                continue;
            tried->insert(name);
            QElapsedTimer clock;
            clock.start();
            tabPageOf(plugin);
            logMain(Logsink::Info, QStringLiteral("idle page built: [%1] %2 ms").arg(name).arg(clock.elapsed()));
            return;
        }
        timer->stop();
        timer->deleteLater();
        m_pIdleBatchHold.reset();
        logMain(Logsink::Info, QStringLiteral("idle pages built"));
    });
    timer->start();
}

void CKalvoraMainWindow::setActivePlugin(kalvora::IPlugin* plugin)
{
    logMain(Logsink::Info, QStringLiteral("setting active plugin"));
    auto* next = dynamic_cast<kalvora::APlugin*>(plugin);
    if (!next) {
        logMain(Logsink::Warning, QStringLiteral("- FAILED: given plugin is not valid"));
        return;
    }
    QWidget* newPage = tabPageOf(next);
    auto* currentPage = qobject_cast<CUIFXTabPage*>(m_pForm->stwTabPage->currentWidget());
    if (newPage == currentPage) {
        // Loading shows a plug-in's page before the plug-in was ever activated.
        if (!next->isActivated())
            next->activate();
        return;
    }

    kalvora::IPlugin* current = currentPage ? currentPage->getPlugin() : nullptr;
    if (!current) {
        logMain(Logsink::Info, QStringLiteral("- deactivate (null)"));
    } else {
        auto* currentBase = dynamic_cast<kalvora::APlugin*>(current);
        static const QStringList simulationTabs {QStringLiteral("Simulation"), QStringLiteral("VTOSTO"),
                                                 QStringLiteral("Superimposition"), QStringLiteral("Profilogram")};
        const bool busy = currentBase && currentBase->isBusy();
        if (busy && current->getName().compare(QLatin1String("Analysis"), Qt::CaseInsensitive) == 0
            && simulationTabs.contains(next->getName(), Qt::CaseInsensitive)) {
            logMain(Logsink::Info, QStringLiteral("Check Tracing Mode(%1), Clicked Simulation Tab").arg(int(busy)));
            SJobItem job(QStringLiteral("PluginManager"), QStringLiteral("change_tab"), QStringLiteral("Analysis"));
            current->requestJobAction(QStringLiteral("clear"), nullptr);
            current->requestJobAction(QStringLiteral("add"), &job);
            current->requestJobAction(QStringLiteral("execute"), nullptr);
            current->requestJobAction(QStringLiteral("clear"), nullptr);
            QTimer::singleShot(100, this, [this] {
                if (m_pTabBar)
                    m_pTabBar->selectTab(QStringLiteral("Analysis"), true);
            });
            kalvora::showMessageBox(
                kalvora::msg("INFORMATION"),
                kalvora::msg("The tracing operation has not been completed. Please use it after the tracing is finished."),
                1, this);
            return;
        }
        current->deactivate();
    }

    if (newPage) {
        m_pForm->stwTabPage->setCurrentWidget(newPage);
        next->activate();
        return;
    }
    logMain(Logsink::Info, QStringLiteral("- activate (empty) - no tab page for [%1]").arg(next->getName()));
}

void CKalvoraMainWindow::slotTabChanged(const QString& name)
{
    if (name.isNull())
        return;
    if (m_mapPlugins.contains(name))
        setActivePlugin(m_mapPlugins.value(name));
}

// --- jobs -------------------------------------------------------------------

void CKalvoraMainWindow::slotJobAction(const QString& strJobAction, SJobItem* pItem)
{
    m_jobs.jobAction(strJobAction, pItem);
}

void CKalvoraMainWindow::executeJobs()
{
    m_jobs.executeJobs();
}

QString CKalvoraMainWindow::runHostCommand(const SJobItem& job)
{
    const QString& command = job.strCommand;
    if (command == QLatin1String("change_tab")) {
        if (m_pTabBar)
            m_pTabBar->selectTab(job.strParameter, false);
        return QString();
    }
    if (command == QLatin1String("refresh_auth")) {
        if (m_bUseLogin && m_bLoggedIn && m_pUserAuthorize)
            m_pUserAuthorize->detectUserAction();
        return QString();
    }
    if (command == QLatin1String("enable_main_tab_bar")) {
        const bool enable = job.strParameter.trimmed().toInt() != 0;
        if (m_pTabBar)
            m_pTabBar->setEnabled(enable);
        m_pForm->btnMainMenu->setEnabled(enable);
        return QString();
    }
    if (command == QLatin1String("get_brightmoor_info")) {
        m_jobs.clear();
        if (job.strParameter.compare(QLatin1String("Analysis"), Qt::CaseInsensitive) == 0)
            answerBrightmoorInfo(QStringLiteral("Analysis"));
        else if (job.strParameter.compare(QLatin1String("VTOSTO"), Qt::CaseInsensitive) == 0)
            answerBrightmoorInfo(QStringLiteral("VTOSTO"));
        return QString();
    }
    return QStringLiteral("unknown command");
}

void CKalvoraMainWindow::answerBrightmoorInfo(const QString& target)
{
    if (m_mapPlugins.isEmpty())
        return;
    // The partner integration settings are not read yet: an empty, not integrated record.
    QJsonObject info;
    info.insert(QStringLiteral("thirdparty_name"), QString());
    info.insert(QStringLiteral("integrate_mode"), QString());
    info.insert(QStringLiteral("integrate_url"), QString());
    info.insert(QStringLiteral("is_integrated"), false);
    info.insert(QStringLiteral("pms_name"), QString());
    m_jobs.append(SJobItem(target, QStringLiteral("get_brightmoor_info"),
                           QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))));
    m_jobs.executeJobs();
    m_jobs.clear();
}

// --- patients from the command line and from a second instance -------------

void CKalvoraMainWindow::sendPatientJobs(const QString& command, const QString& parameter)
{
    m_jobs.clear();
    m_jobs.append(SJobItem(QStringLiteral("PluginManager"), QStringLiteral("change_tab"), QStringLiteral("Patient")));
    m_jobs.append(SJobItem(QStringLiteral("Patient"), command, parameter));
    m_jobs.executeJobs();
    m_jobs.clear();
}

void CKalvoraMainWindow::openPatient(const QString& chartNo)
{
    QJsonObject payload;
    payload.insert(QStringLiteral("chart_no"), chartNo);
    sendPatientJobs(QStringLiteral("search_patient"),
                    QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
}

void CKalvoraMainWindow::openPatientByArgument(const QString& argument)
{
    openPatient(kalvora::chartNoFromPatientArgument(argument));
}

void CKalvoraMainWindow::handleCommandLine()
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        openPatientByArgument(kalvora::toPatientArgument(arguments.at(1)));
    QTimer::singleShot(1000, this, &CKalvoraMainWindow::slotSelectDefaultPatient);
}

void CKalvoraMainWindow::slotSelectDefaultPatient()
{
    if (QCoreApplication::arguments().size() > 1)
        return;
    kalvora::CPatientData* patients = kalvora::CCommonstore::getInstance().getPatientData();
    if (patients && patients->getPatientInfo().getChartNo().isEmpty())
        sendPatientJobs(QStringLiteral("select_default_patient"), QString());
}

void CKalvoraMainWindow::timerEvent(QTimerEvent* event)
{
    if (m_nHandOverTimerId == 0 || event->timerId() != m_nHandOverTimerId) {
        QWidget::timerEvent(event);
        return;
    }
    const kalvora::SDuplicationMessage message = m_duplicationChecker.takeMessage();
    if (message.nType != 1)
        return;
    if (!m_bStartupCompleted) {
        logMain(Logsink::Info, QStringLiteral("Request of another instance dropped: start-up not completed."));
        return;
    }
    logMain(Logsink::Info, QStringLiteral("Request of another instance received."));
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activateWindow();
    raise();
    show();
    if (message.listArgu.size() >= 2)
        openPatientByArgument(kalvora::toPatientArgument(message.listArgu.at(1)));
}
