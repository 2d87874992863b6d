/*
 * Passes the host's plug-in calls on to the UI core, which builds the page and is refreshed on
 * each activation. Leaving the tab ends the manual adjustment and unchecks the tool bars, so that
 * neither is still on at the next visit.
 */
#include "coverlayer.h"

#include "ccontrolitemsimulationtype.h"
#include "cuifxtabpage.h"
#include "layout/clayout.h"
#include "translation.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

namespace kalvora {

COverlayer::COverlayer()
    : m_uiCore(this)
{
    setName(QStringLiteral("Superimposition"));
    setTitle(msg("Superimposition"));
}

COverlayer::~COverlayer() = default;

void COverlayer::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    // A deferred page is not built here but on a later getTabPage().
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* COverlayer::createTabPage()
{
    return m_uiCore.createTabPage();
}

void COverlayer::activate()
{
    // The tab bar stays disabled until the refresh for the patient is done.
    emit signalSetTabBarEnable(false);
    CPlugin::activate();
    m_uiCore.refreshForPatient();
    emit signalSetTabBarEnable(true);
    requestBackgroundProcessing();
}

void COverlayer::deactivate()
{
    CPlugin::deactivate();
    // Goes through the item's setter because that also emits signalPanRotateClicked(false), which
    // tells its receivers that the mode has ended.
    if (m_uiCore.isManipulating())
        if (CControlitemSimulationType* type = m_uiCore.simulationTypeItem())
            type->setPanRotateChecked(false);
    if (CSimulationToolBar* toolBar = m_uiCore.toolBar())
        toolBar->uncheckAllToolBars();
}

bool COverlayer::showMainMenu(QWidget* anchor)
{
    return showMainMenuWithoutImageItems(anchor);
}

void COverlayer::slotPatientChanged(QString strChartNo)
{
    CPlugin::slotPatientChanged(strChartNo);
    if (viewdeck::CWidget* widget = m_uiCore.viewWidget())
        if (auto* view = qobject_cast<viewdeck::CView2D*>(widget->selectedView()))
            view->setInfoVisible(viewdeck::CView::InfoTopLeft, false);
}

} // namespace kalvora
