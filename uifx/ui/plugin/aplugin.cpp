#include "aplugin.h"

#include "cuifxtabpage.h"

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
    if (manager == m_pJobManager)
        return;
    disconnectJobManager();
    m_pJobManager = manager;
    if (manager) {
        connect(this, SIGNAL(signalJobAction(QString,SJobItem*)), manager,
                SLOT(slotJobAction(const QString &,SJobItem *)));
        connect(this, SIGNAL(signalSetTabBarEnable(bool)), manager, SLOT(slotSetTabBarEnable(bool)));
    }
}

void APlugin::setTabPage(QWidget* page)
{
    m_pTabPage = page;
    if (auto* tabPage = qobject_cast<CUIFXTabPage*>(page))
        tabPage->setPlugin(this);
}

void APlugin::disconnectJobManager()
{
    if (m_pJobManager) {
        disconnect(this, SIGNAL(signalJobAction(QString,SJobItem*)), m_pJobManager, nullptr);
        disconnect(this, SIGNAL(signalSetTabBarEnable(bool)), m_pJobManager, nullptr);
    }
}

} // namespace kalvora
