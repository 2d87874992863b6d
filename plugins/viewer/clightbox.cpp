/*
 * Connects the viewer tab to its host: the plug-in owns one UI core for its whole life and passes
 * page building, patient checks, tag saving and the image menu actions on to it. The core exists
 * from construction, but the page comes from createTabPage(), at initialization or later.
 * Activation checks the patient, and deactivation saves the modified tags.
 */
#include "clightbox.h"

#include "cfileinformationdialog.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "cvieweruicore.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "translation.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

namespace kalvora {

CLightbox::CLightbox()
    : m_pUICore(new CViewerUICore(this)) // the plug-in is its Qt parent
{
    setName(QStringLiteral("Viewer"));
    setTitle(msg("Viewer"));
}

CLightbox::~CLightbox()
{
    // Deleting the child here takes it off the plug-in's Qt child list, so the QObject destructor
    // does not delete it again.
    delete m_pUICore;
    m_pUICore = nullptr;
}

void CLightbox::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CLightbox::createTabPage()
{
    return m_pUICore->createTabPage();
}

void CLightbox::activate()
{
    CPlugin::activate();
    m_pUICore->checkCurrentPatient();
    requestBackgroundProcessing();
}

void CLightbox::deactivate()
{
    CPlugin::deactivate();
    m_pUICore->saveModifiedTagFiles();
}

bool CLightbox::showMainMenu(QWidget* anchor)
{
    if (!CPlugin::showMainMenu(anchor))
        return false;
    CUIFXMainMenu* menu = getMainMenu(anchor);
    CView* view = m_pUICore->viewWidget()->selectedView();
    // The entries follow the current selection: no selected view, or one whose image has no file
    // name, disables both.
    const bool hasImage = view && !m_pUICore->viewImage(view).getFileName().isEmpty();
    menu->setItemEnabled(CUIFXMainMenu::eExportImage, hasImage);
    menu->setItemEnabled(CUIFXMainMenu::eFileInformation, hasImage);
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    menu->setItemEnabled(CUIFXMainMenu::eExportPatient,
                         patients && !patients->getPatientInfo().getChartNo().isEmpty());
    menu->show();
    return true;
}

void CLightbox::slotMenuExportImageClicked()
{
    m_pUICore->exportImage(m_pUICore->selectedView());
}

void CLightbox::slotMenuFileInformationClicked()
{
    CView* view = m_pUICore->selectedView();
    const CRecordsetImage image = m_pUICore->viewImage(view);
    if (image.getFileName().isEmpty())
        return;
    CFileInformationDialog dialog(image, getTabPage());
    dialog.exec();
}

} // namespace kalvora
