/*
 * Connects the host's plug-in calls to CPatientUICore, which does the work of the patient tab. The
 * core is made in the constructor and lives until the destructor, so the other methods use it
 * without a check. Menu clicks are handed straight on, while jobs arrive as a command name with
 * JSON text and are unpacked here first.
 */
#include "cchartroom.h"

#include "ccontrolitemdoctor.h"
#include "ccontrolitempatientlist.h"
#include "cpatientuicore.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "patienthelpers.h"
#include "translation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kalvora {

// The core is built before the name and title are set, so its constructor cannot rely on either.
CChartroom::CChartroom()
    : m_pUICore(new CPatientUICore(this)) // the plug-in is its Qt parent
{
    setName(QStringLiteral("Patient"));
    setTitle(msg("Patient"));
}

// Deleting the core here, not leaving it to the QObject parent, ends it while this object is still
// a whole CChartroom.
CChartroom::~CChartroom()
{
    delete m_pUICore;
    m_pUICore = nullptr;
}

void CChartroom::initialize()
{
    CPlugin::initialize();
    // Set before the page is built, so code running during getTabPage already finds the plug-in
    // initialized.
    setInitialized(true);
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CChartroom::createTabPage()
{
    return m_pUICore->createTabPage();
}

void CChartroom::activate()
{
    // The two signals belong together: a return added between them would leave the tab bar
    // disabled.
    emit signalSetTabBarEnable(false);
    CPlugin::activate();
    m_pUICore->refreshPatientInfoFrame();
    emit signalSetTabBarEnable(true);
    requestBackgroundProcessing();
}

bool CChartroom::showMainMenu(QWidget* anchor)
{
    if (!CPlugin::showMainMenu(anchor))
        return false;
    CUIFXMainMenu* menu = getMainMenu(anchor);
    const int selected = m_pUICore->getSelectedImageCount();
    const bool userGeneratedOnly = m_pUICore->isOnlyUserGeneratedSelected();
    // Export takes one or more images, file information exactly one. With 3 images selected that
    // are not all user generated, export is on and file information off.
    menu->setItemEnabled(CUIFXMainMenu::eExportImage, selected >= 1 && !userGeneratedOnly);
    menu->setItemEnabled(CUIFXMainMenu::eFileInformation, selected == 1 && !userGeneratedOnly);
    menu->setItemEnabled(CUIFXMainMenu::eExportPatient, hasCurrentPatient());
    menu->show();
    return true;
}

void CChartroom::reloadData()
{
    // The flag is set before the request so that it already holds when the list is filled.
    if (CControlitemDoctor* doctor = m_pUICore->getDoctorItem()) {
        doctor->setSelectDefaultOnFill(true);
        doctor->requestDoctorList();
    }
}

void CChartroom::slotMenuExportPatientClicked()
{
    // The export of the patient tab's current patient, with its right check.
    if (hasCurrentPatient())
        m_pUICore->slotExportPatient();
}

void CChartroom::slotMenuImportPatientClicked()
{
    m_pUICore->slotImportPatient();
}

void CChartroom::slotMenuExportImageClicked()
{
    m_pUICore->exportSelectedImages();
}

void CChartroom::slotMenuFileInformationClicked()
{
    m_pUICore->showSelectedImageInformation();
}

void CChartroom::slotJobRequested(SJobItem jobItem)
{
    // Text that is not a JSON object makes the search and the list refresh do nothing; selecting
    // the default patient does not look at it.
    const QJsonDocument document = QJsonDocument::fromJson(jobItem.strParameter.toUtf8());
    if (jobItem.strCommand == QLatin1String("search_patient")) {
        if (document.isObject())
            m_pUICore->searchPatientByChartNo(document.object().value(QStringLiteral("chart_no")).toString());
    } else if (jobItem.strCommand == QLatin1String("select_default_patient")) {
        // A patient who is already open is kept.
        if (!hasCurrentPatient())
            m_pUICore->selectDefaultPatient();
    } else if (jobItem.strCommand == QLatin1String("refresh_doctor_and_patient_list")) {
        if (!document.isObject())
            return;
        const QJsonObject o = document.object();
        CPatientPracticeUICore::SReceivedPatientList received;
        // A missing patient_list reads as an empty array, so the list is then set without entries.
        // A field missing in a row becomes an empty string.
        for (const QJsonValue& value : o.value(QStringLiteral("patient_list")).toArray()) {
            const QJsonObject row = value.toObject();
            received.entries.append({row.value(QStringLiteral("chart_no")).toString(),
                                     row.value(QStringLiteral("last_name")).toString(),
                                     row.value(QStringLiteral("first_name")).toString(),
                                     row.value(QStringLiteral("dob")).toString()});
        }
        received.doctorName = o.value(QStringLiteral("doctor_name")).toString();
        received.doctorType = o.value(QStringLiteral("doctor_type")).toString();
        m_pUICore->setDoctorFilter(received);
        m_pUICore->setPatientListWithoutSelection(received);
    }
}

} // namespace kalvora
