/*
 * Binds the profilogram UI core to the plug-in interface. One core object, made in the
 * constructor, serves the plug-in for its whole life, and where an override calls both, the
 * CPlugin base runs before the core.
 */
#include "ccontourer.h"

#include "cprofilogramuicore.h"
#include "cuifxtabpage.h"
#include "translation.h"

namespace kalvora {

CContourer::CContourer()
    : m_pUICore(new CProfilogramUICore(this)) // the plug-in is its Qt parent
{
    setName(QStringLiteral("Profilogram"));
    setTitle(msg("Profilogram"));
}

CContourer::~CContourer()
{
    // Deleting the core here takes it off the plug-in's child list, so the QObject destructor does
    // not delete it a second time.
    delete m_pUICore;
    m_pUICore = nullptr;
}

void CContourer::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CContourer::createTabPage()
{
    return m_pUICore->createTabPage();
}

void CContourer::activate()
{
    // onActivate can put up a message box, and the tab bar stays signalled as disabled until it
    // returns.
    emit signalSetTabBarEnable(false);
    CPlugin::activate();
    m_pUICore->onActivate();
    emit signalSetTabBarEnable(true);
    requestBackgroundProcessing();
}

void CContourer::deactivate()
{
    CPlugin::deactivate();
    m_pUICore->onDeactivate();
}

bool CContourer::showMainMenu(QWidget* anchor)
{
    return showMainMenuWithoutImageItems(anchor);
}

void CContourer::slotSettingChanged()
{
    CPlugin::slotSettingChanged();
    m_pUICore->updateGenderFromPatient();
}

void CContourer::slotPatientChanged(QString strChartNo)
{
    CPlugin::slotPatientChanged(strChartNo);
    m_pUICore->updateGenderFromPatient();
}

} // namespace kalvora
