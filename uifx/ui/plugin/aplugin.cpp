/*
 * Keeps the job manager and the tab page for the plug-ins built on it. Job requests leave as
 * signals, which setJobManager links to the manager currently set, so a plug-in without one can
 * still emit them. The tab page is built lazily: getTabPage asks createTabPage at most once, and
 * only while the initialized flag is set.
 */
#include "aplugin.h"

#include "cuifxtabpage.h"
#include "ijobmanager.h"
#include "logsink.h"

namespace kalvora {

APlugin::APlugin(QObject* parent)
    : QObject(parent)
{
}

APlugin::~APlugin()
{
    disconnectJobManager();
}

void APlugin::initialize()
{
}

void APlugin::uninitialize()
{
    disconnectJobManager();
    m_pJobManager = nullptr;
}

void APlugin::requestJobAction(const QString& action, SJobItem* item)
{
    emit signalJobAction(action, item);
}

bool APlugin::doJob(const SJobItem& job)
{
    Q_UNUSED(job);
    return false;
}

void APlugin::setJobManager(QObject* manager)
{
    // Setting the same manager again returns early and keeps the existing connections. A null
    // manager only drops the old ones.
    if (manager == m_pJobManager)
        return;
    disconnectJobManager();
    m_pJobManager = manager;
    auto* jobs = dynamic_cast<IJobManager*>(manager);
    if (manager && !jobs)
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   QStringLiteral("job manager %1 takes no job actions")
                                       .arg(QString::fromLatin1(manager->metaObject()->className())));
    if (jobs) {
        // The manager is the context: its connections end with it.
        m_listJobConnections
            << connect(this, &APlugin::signalJobAction, manager,
                       [jobs](const QString& action, SJobItem* item) { jobs->slotJobAction(action, item); })
            << connect(this, &APlugin::signalSetTabBarEnable, manager,
                       [jobs](bool enable) { jobs->slotSetTabBarEnable(enable); });
    }
}

void APlugin::setTabPage(QWidget* page)
{
    m_pTabPage = page;
    if (auto* tabPage = qobject_cast<CUIFXTabPage*>(page))
        tabPage->setPlugin(this);
}

QWidget* APlugin::getTabPage()
{
    if (!m_pTabPage && !m_bTabPageAsked && m_bInitialized) {
        // Set before building: createTabPage may run the event loop, and a nested getTabPage call
        // then returns null instead of building a second page. A null result is not retried
        // either.
        m_bTabPageAsked = true;
        m_bTabPageBuilding = true;
        QWidget* page = createTabPage();
        m_bTabPageBuilding = false;
        if (page)
            setTabPage(page);
    }
    return m_pTabPage;
}

void APlugin::disconnectJobManager()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_listJobConnections))
        disconnect(connection);
    m_listJobConnections.clear();
}

} // namespace kalvora
