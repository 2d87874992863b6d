/*
 * Ties the host's plug-in calls to m_uiCore, which owns the page and hands out its doctor item,
 * patient list and tab frame. The page may be built late, so the getters' results are tested for
 * null before use, and a call that comes too early skips that part. Patient and settings changes
 * go to CPlugin first and then refresh the core, so the page is redrawn from the base class's
 * updated state. A job from the host takes another path: its JSON is turned into a patient list
 * that replaces the one shown.
 */
#include "crosterly.h"

#include "ccontrolitemdoctor.h"
#include "ccontrolitemdoctorlist.h"
#include "ccontrolitempatientlist.h"
#include "cpracticetabframe.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "patienthelpers.h"
#include "translation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalBlocker>
#include <QTableWidget>

namespace kalvora {

CRosterly::CRosterly()
    : m_uiCore(this)
{
    setName(QStringLiteral("Practice"));
    setTitle(msg("Practice"));
}

CRosterly::~CRosterly() = default;

void CRosterly::reloadData()
{
    if (CControlitemDoctor* doctor = m_uiCore.getDoctorItem()) {
        // Set before the request, so the flag is in place by the time the answer fills the list.
        doctor->setSelectDefaultOnFill(true);
        doctor->requestDoctorList();
    }
}

void CRosterly::initialize()
{
    CPlugin::initialize();
    setInitialized(true);
    // The page is asked for at once unless it is deferred; the returned pointer isn't needed here.
    if (!isTabPageDeferred())
        getTabPage();
}

QWidget* CRosterly::createTabPage()
{
    return m_uiCore.createTabPage();
}

void CRosterly::activate()
{
    // The tab bar stays disabled while the page is switched. An early return added between the two
    // signals would leave it disabled.
    emit signalSetTabBarEnable(false);
    CPlugin::activate();
    if (CPracticeTabFrame* frame = m_uiCore.getTabFrame())
        frame->setActive(true);
    emit signalSetTabBarEnable(true);
    requestBackgroundProcessing();
}

void CRosterly::deactivate()
{
    CPlugin::deactivate();
    if (CPracticeTabFrame* frame = m_uiCore.getTabFrame())
        frame->setActive(false);
}

bool CRosterly::showMainMenu(QWidget* anchor)
{
    if (!CPlugin::showMainMenu(anchor))
        return false;
    CUIFXMainMenu* menu = getMainMenu(anchor);
    menu->setItemEnabled(CUIFXMainMenu::eExportImage, false);
    menu->setItemEnabled(CUIFXMainMenu::eFileInformation, false);
    // Read anew on each opening, so the entry follows the patient selected at that moment.
    menu->setItemEnabled(CUIFXMainMenu::eExportPatient, hasCurrentPatient());
    menu->show();
    return true;
}

void CRosterly::slotJobRequested(SJobItem jobItem)
{
    if (jobItem.strCommand != QLatin1String("refresh_doctor_and_patient_list"))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(jobItem.strParameter.toUtf8());
    // Text that can't be parsed gives a null document, which isn't an object either, so the lists
    // stay as they are.
    if (!document.isObject())
        return;
    const QJsonObject o = document.object();
    CPatientPracticeUICore::SReceivedPatientList received;
    // A missing or non-array "patient_list" reads as an empty array, and the list is then set to
    // empty. toString() doesn't convert numbers: a row with "chart_no": 12 gets an empty chart
    // number.
    for (const QJsonValue& value : o.value(QStringLiteral("patient_list")).toArray()) {
        const QJsonObject row = value.toObject();
        received.entries.append({row.value(QStringLiteral("chart_no")).toString(),
                                 row.value(QStringLiteral("last_name")).toString(),
                                 row.value(QStringLiteral("first_name")).toString(),
                                 row.value(QStringLiteral("dob")).toString()});
    }
    received.doctorName = o.value(QStringLiteral("doctor_name")).toString();
    received.doctorType = o.value(QStringLiteral("doctor_type")).toString();
    m_uiCore.setDoctorFilter(received);
    m_uiCore.setPatientListWithoutSelection(received);
}

void CRosterly::refreshPatientListItem()
{
    if (!m_uiCore.getPatientList().isEmpty())
        m_uiCore.refreshPatientNames();
}

void CRosterly::slotPatientChanged(QString strChartNo)
{
    CPlugin::slotPatientChanged(strChartNo);
    m_uiCore.updatePatientInformation();
    refreshPatientListItem();
    // An empty chart number means that no patient is selected any more, so the table must not keep
    // a marked row.
    if (strChartNo.isEmpty()) {
        if (CControlitemPatientList* list = m_uiCore.getPatientListItem()) {
            // Blocks the table's signals, so that clearing it isn't taken for a selection by the
            // user. The current item is reset too, because clearSelection() leaves it in place.
            const QSignalBlocker blocker(list->getTable());
            list->getTable()->clearSelection();
            list->getTable()->setCurrentItem(nullptr);
        }
        if (CPracticeTabFrame* frame = m_uiCore.getTabFrame())
            frame->refresh();
    }
}

void CRosterly::slotSettingChanged()
{
    CPlugin::slotSettingChanged();
    m_uiCore.updatePatientInformation();
    refreshPatientListItem();
    m_uiCore.refreshListForLimit();
    m_uiCore.loadPracticeSetup();
    if (CPracticeTabFrame* frame = m_uiCore.getTabFrame())
        frame->refresh();
    m_uiCore.clearSelection();
    if (CControlitemDoctorList* doctors = m_uiCore.getDoctorList())
        doctors->slotCheckedDoctorAll(true);
}

} // namespace kalvora
