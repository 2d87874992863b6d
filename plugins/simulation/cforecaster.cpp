/*
 * Passes the host's plug-in calls on to one UI core object, which builds the tab page and does the
 * work.
 */
#include "cforecaster.h"

#include "cuifxtabpage.h"
#include "cvtostouicore.h"
#include "translation.h"

namespace kalvora {

CForecaster::CForecaster()
    : m_pUICore(new CVTOSTOUICore(this)) // the plug-in is its Qt parent
{
    setName(QStringLiteral("VTOSTO"));
    setTitle(msg("VTOSTO"));
}

CForecaster::~CForecaster()
{
    // The core is deleted before the QObject base destroys its children; a deleted child leaves
    // its parent's list, so it is not freed twice.
    delete m_pUICore;
    m_pUICore = nullptr;
}

void CForecaster::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CForecaster::createTabPage()
{
    return m_pUICore->createTabPage();
}

void CForecaster::activate()
{
    // The tab bar stays off until the core has activated.
    emit signalSetTabBarEnable(false);
    CPlugin::activate();
    m_pUICore->activate();
    emit signalSetTabBarEnable(true);
    requestBackgroundProcessing();
}

void CForecaster::deactivate()
{
    CPlugin::deactivate();
    m_pUICore->deactivate();
}

bool CForecaster::showMainMenu(QWidget* anchor)
{
    return showMainMenuWithoutImageItems(anchor);
}

} // namespace kalvora
