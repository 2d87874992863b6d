/*
 * Builds a minimal plug-in whose page and signals let a test watch what the framework calls. The
 * plug-in creates its core in the constructor, and the core builds the page when the plug-in's
 * createTabPage runs. Jobs are answered with signals that carry the command.
 */
#include "cuifxprobeplugin.h"

#include "cpatientinformationwidget.h"
#include "cuifxcontrolpanel.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"

#include <QLabel>
#include <QVariant>

namespace kalvora {

CUifxProbeUICore::CUifxProbeUICore(QObject* plugin)
    : CUIFXPluginUICore(plugin)
{
    setObjectName(QStringLiteral("probeCore"));
}

CUIFXTabPage* CUifxProbeUICore::createTabPage()
{
    m_pTabPage = new CUIFXTabPage(nullptr);
    auto* panel = new CUIFXControlPanel(m_pTabPage);
    m_pTabPage->setControlPanel(panel);
    panel->addItem(new QLabel(QStringLiteral("item")));
    panel->addStretch();
    m_pWorkspace = new CUIFXWorkspace(m_pTabPage);
    m_pWorkspace->setWidget(new QLabel(QStringLiteral("main")));
    m_pWorkspace->setControlPanelVisible(false);
    m_pTabPage->setWorkspace(m_pWorkspace);
    return m_pTabPage;
}

void CUifxProbeUICore::slotJobRequested(SJobItem jobItem)
{
    emit signalProbeCoreJob(jobItem.strCommand);
}

CUifxProbePlugin::CUifxProbePlugin()
{
    setName(QStringLiteral("Probe"));
    setTitle(QStringLiteral("Probe"));
    m_pUICore = new CUifxProbeUICore(this);
}

void CUifxProbePlugin::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    // Unless the page is deferred, it is requested here at once, after the plug-in is marked
    // initialized.
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CUifxProbePlugin::createTabPage()
{
    ++m_nPagesBuilt;
    // A dynamic property lets a test read the build count without knowing this class.
    setProperty("pagesBuilt", m_nPagesBuilt);
    return m_pUICore->createTabPage();
}

void CUifxProbePlugin::activate()
{
    CPlugin::activate();
    requestBackgroundProcessing();
}

void CUifxProbePlugin::slotJobRequested(SJobItem jobItem)
{
    QString line;
    // The line stays empty if the page is not a CUIFXTabPage; qobject_cast then gives null.
    if (auto* page = qobject_cast<CUIFXTabPage*>(getTabPage()))
        line = page->getPatientInformationWidget()->getFirstText();
    emit signalProbeJob(jobItem.strCommand, line);
}

} // namespace kalvora
