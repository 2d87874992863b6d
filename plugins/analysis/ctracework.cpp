/*
 * Ties the host's plug-in calls to one CAnalysisUICore, which builds the tab page and holds the
 * tracing state. Where initialize, activate, deactivate and showMainMenu extend the CPlugin step,
 * that step runs first and the core or menu work follows. Leaving the tab makes the core save its
 * modified tag files.
 */
#include "ctracework.h"

#include "canalysisuicore.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "translation.h"

#include <QTimer>

namespace kalvora {

CTracework::CTracework(QObject* parent)
    : CPlugin(parent)
    , m_pUICore(new CAnalysisUICore(this))
{
    setName(QStringLiteral("Analysis"));
    setTitle(msg("Analysis"));
    // Jobs reach the core at once, inside doJob, by the connection its base
    // makes; a second one here had each job done twice.
}

CTracework::~CTracework()
{
    // Deleted here, the core is gone before the CPlugin part is torn down; isBusy tests the
    // pointer and answers false from then on.
    delete m_pUICore;
    m_pUICore = nullptr;
}

bool CTracework::isBusy()
{
    return m_pUICore && m_pUICore->isTracingMode();
}

void CTracework::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CTracework::createTabPage()
{
    return m_pUICore->createTabPage();
}

void CTracework::activate()
{
    CPlugin::activate();
    m_pUICore->onActivated();
    // The signal waits for the event loop, so activate has returned before listeners react; with
    // this as context it is dropped if the plug-in dies first.
    QTimer::singleShot(1, this, [this]() { emit signalProcessBackgroundChange(); });
}

void CTracework::deactivate()
{
    CPlugin::deactivate();
    m_pUICore->saveModifiedTagFiles();
}

bool CTracework::showMainMenu(QWidget* anchor)
{
    if (!CPlugin::showMainMenu(anchor))
        return false;
    CUIFXMainMenu* menu = getMainMenu(anchor);
    // Stays false without patient data or with an empty chart number, which greys out the patient
    // export.
    bool patient = false;
    if (CPatientData* data = CCommonstore::getInstance().getPatientData())
        patient = !data->getPatientInfo().getChartNo().isEmpty();
    menu->setItemEnabled(CUIFXMainMenu::eExportImage, false);
    menu->setItemEnabled(CUIFXMainMenu::eFileInformation, false);
    menu->setItemEnabled(CUIFXMainMenu::eExportPatient, patient);
    menu->show();
    return true;
}

} // namespace kalvora
