/*
 * Plugs the consultation core into the host's life cycle: the core builds the page and hears of
 * activation and deactivation after the base class has done its own step.
 */
#include "cbriefing.h"

#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "translation.h"

namespace kalvora {

CBriefing::CBriefing()
    : m_uiCore(this)
{
    setName(QStringLiteral("Consult"));
    setTitle(msg("Consult"));
}

CBriefing::~CBriefing() = default;

void CBriefing::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CBriefing::createTabPage()
{
    return m_uiCore.createTabPage();
}

void CBriefing::activate()
{
    // The tab bar stays disabled until the core has finished its activation, so no other tab is
    // chosen halfway.
    emit signalSetTabBarEnable(false);
    CPlugin::activate();
    m_uiCore.onActivated();
    emit signalSetTabBarEnable(true);
    requestBackgroundProcessing();
}

void CBriefing::deactivate()
{
    CPlugin::deactivate();
    m_uiCore.onDeactivated();
}

bool CBriefing::showMainMenu(QWidget* anchor)
{
    if (!CPlugin::showMainMenu(anchor))
        return false;
    CUIFXMainMenu* menu = getMainMenu(anchor);
    menu->setItemEnabled(CUIFXMainMenu::eExportImage, false);
    menu->setItemEnabled(CUIFXMainMenu::eFileInformation, false);
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    // Patient export needs a patient with a chart number; without patient data the entry is off
    // too.
    menu->setItemEnabled(CUIFXMainMenu::eExportPatient, patients && !patients->getPatientInfo().getChartNo().isEmpty());
    menu->show();
    return true;
}

} // namespace kalvora
