/*
 * Builds the practice tab and owns the doctor and schedule records that its views only point to. A
 * date report from the calendar frame reaches slotSetDate, which remembers the range and has
 * loadSchedules fetch the records, expand the recurring ones, sort them and hand the pointers back
 * to the frame. Adding, editing and deleting go through dialogs and end in a reload of the same
 * range, so the views show what the server returns. The doctors arrive separately in an
 * asynchronous reply and set the colour and visibility of the schedules. When records are
 * replaced, the views must let go of the old ones before these are deleted.
 */
#include "cpracticeuicore.h"

#include "ccontrolitemcalendar.h"
#include "ccontrolitemdoctorlist.h"
#include "ccreatebase.h"
#include "cfeaturesecurity.h"
#include "cpatientpracticetoolbar.h"
#include "cpracticeclinicscheduledialog.h"
#include "cpracticescheduledialog.h"
#include "cpracticetabframe.h"
#include "cschedulechange.h"
#include "cuifxcontrolpanel.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "chttpclient.h"
#include "cwidgetschedulegroup.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "recurrence.h"
#include "practice/cpracticeshelper.h"
#include "translation.h"
#include "x9ds/cgetdoctors.h"

#include <QTimer>

#include <algorithm>

namespace kalvora {

namespace {

constexpr int kWarningIcon = 2;
constexpr int kQuestionIcon = 4;

// An empty result stands for no patient, whether the store has no patient data or the chart number
// itself is empty. addSchedule and updatePatientInformation rely on that.
QString currentChartNo()
{
    CPatientData* data = CCommonstore::getInstance().getPatientData();
    return data ? data->getPatientInfo().getChartNo() : QString();
}

// Expects the untranslated text, since msg() looks up the translation here.
void warn(QWidget* parent, const char* text)
{
    showMessageBox(msg("WARNING"), msg(text), kWarningIcon, parent);
}

} // namespace

CPracticeUICore::CPracticeUICore(QObject* plugin)
    : CPatientPracticeUICore(plugin)
{
    setObjectName(QStringLiteral("Practice"));
}

CPracticeUICore::~CPracticeUICore()
{
    // The views point to the schedules: they go first when the page is ours to delete.
    if (m_pTabFrame)
        m_pTabFrame->setSchedules({});
    // The doctor list points to the records in m_doctors just as the views point to the schedules,
    // so it is emptied before they are deleted.
    if (m_pDoctorList)
        m_pDoctorList->setDoctors({});
    qDeleteAll(m_doctors);
    m_doctors.clear();
    qDeleteAll(m_schedules);
    m_schedules.clear();
}

// Builds the left panel, the tool bar, the calendar frame and the side panel with the months and
// doctors. No schedules are loaded here; that starts with the frame's first date report, so the
// frame is connected before the page is returned.
CUIFXTabPage* CPracticeUICore::createTabPage()
{
    m_pTabPage = new CUIFXTabPage(nullptr);
    m_pTabPage->setObjectName(QStringLiteral("PracticeTabPage"));
    auto* panel = new CUIFXControlPanel(m_pTabPage);
    panel->addItem(createSearchItem());
    panel->addItem(createRecentItem());
    panel->addItem(createDoctorItem());
    panel->addItem(createPatientListItem());
    panel->addStretch();
    m_pTabPage->setControlPanel(panel);

    m_pToolBar = new CPatientPracticeToolBar(this, m_pTabPage, 0x0fffffff);
    m_pToolBar->setPracticeMode(true);
    m_pToolBar->initialize(this, 0x0fffffff);
    m_pToolBar->hideToolBar();
    m_pTabPage->setToolBar(m_pToolBar);

    m_pWorkspace = new CUIFXWorkspace(m_pTabPage);
    m_pTabFrame = new CPracticeTabFrame(this);
    m_pWorkspace->setWidget(m_pTabFrame);
    m_pTabPage->setWorkspace(m_pWorkspace);
    // The connection is direct within one thread, so slotSetDate runs inside the frame's setDate,
    // and the new schedules are in place when setDate goes on to rebuild its strip.
    connect(m_pTabFrame, &CPracticeTabFrame::signalSetDate, this, &CPracticeUICore::slotSetDate);
    connect(m_pTabFrame, &CPracticeTabFrame::signalScheduleSelectChange, this,
            &CPracticeUICore::slotScheduleSelectChange);
    connect(m_pTabFrame, &CPracticeTabFrame::signalClickEditSchedule, this, &CPracticeUICore::slotClickEditSchedule);
    connect(m_pTabFrame, &CPracticeTabFrame::signalClickDeleteSchedule, this,
            &CPracticeUICore::slotClickDeleteSchedule);
    connect(m_pTabFrame, &CPracticeTabFrame::signalClickAddSchedule, this, &CPracticeUICore::slotClickAddSchedule);

    auto* side = new CUIFXControlPanel(m_pWorkspace);
    side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Two months and the doctors outgrow a low screen: the panel scrolls then.
    side->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The months before and after the shown date, for information.
    m_pCalendarBefore = new CControlitemCalendar(CControlitemCalendar::eMonthBefore, side);
    m_pCalendarAfter = new CControlitemCalendar(CControlitemCalendar::eMonthAfter, side);
    m_pDoctorList = new CControlitemDoctorList(side);
    side->addItem(m_pCalendarBefore);
    side->addItem(m_pCalendarAfter);
    side->addItem(m_pDoctorList);
    auto* filler = new QWidget(side);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    side->addItem(filler);
    m_pWorkspace->setControlPanel(side);
    m_pWorkspace->setControlPanelVisible(true);
    connect(m_pDoctorList, &CControlitemDoctorList::signalCheckedDoctor, this, &CPracticeUICore::slotCheckedDoctor);
    connect(m_pDoctorList, &CControlitemDoctorList::signalAddClinicSchedule, this,
            &CPracticeUICore::slotClickAddClinicSchedule);

    // Nothing is selected yet, so this disables Edit and Delete.
    updateScheduleButtons();
    // Comes last because the hours and the doctors are pushed into the frame and the list built
    // above.
    loadPracticeSetup();
    return m_pTabPage;
}

CControlitemCalendar* CPracticeUICore::getMonthCalendar(int mode) const
{
    switch (mode) {
    case CControlitemCalendar::eMonthBefore:
        return m_pCalendarBefore;
    case CControlitemCalendar::eMonthAfter:
        return m_pCalendarAfter;
    default:
        return nullptr;
    }
}

// Does nothing while there is no tool bar. Edit and Delete follow the selection; Add and Print are
// left alone.
void CPracticeUICore::updateScheduleButtons()
{
    if (!m_pToolBar)
        return;
    const bool selected = !m_pSelectedItem.isNull();
    m_pToolBar->setButtonEnabled(CPatientPracticeToolBar::eScheduleEdit, selected);
    m_pToolBar->setButtonEnabled(CPatientPracticeToolBar::eScheduleDelete, selected);
}

// Needed whenever the views rebuild their items, because the selected item belongs to a view and
// leads to a schedule record that may be about to go.
void CPracticeUICore::clearSelection()
{
    m_pSelectedItem = nullptr;
    updateScheduleButtons();
}

void CPracticeUICore::loadPracticeSetup()
{
    // This only starts the request. The doctors come in with the reply, so the steps below cannot
    // count on them.
    fetchDoctors();
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    // Defaults only where the server holds none; a reply that could not be
    // read writes nothing, and the tab shows no hours of its own making.
    bool unreadable = false;
    // Runs before the hours are read, so that defaults it stores are there for the read to find.
    CPracticesHelper::checkPracticesValidity(client, &unreadable);
    const CPracticesHelper::CRead<kpquellarclient::zezedor::SPracticeHours> hours =
        CPracticesHelper::readPracticeHours(client);
    // Three results are kept apart: hours that are found are used, an unreadable reply is logged
    // and shown to the user, and anything else leaves m_practiceHours as it was.
    if (hours.isFound()) {
        m_practiceHours = hours.value();
        if (m_pTabFrame)
            m_pTabFrame->setPracticeHours(m_practiceHours);
    }
    if (unreadable || hours.isUnreadable()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("The clinic's records could not be read."));
        warn(m_pTabPage, "The clinic's records could not be read from the server. Nothing was changed.");
    }
}

void CPracticeUICore::fetchDoctors()
{
    // The old records stay until the reply replaces them: the doctor list
    // item and the shown schedules still point to them meanwhile.
    auto* request = new kpquellarclient::x9ds::CGetDoctors(CCommonstore::getInstance().getHttpClient());
    // deleteLater waits for the event loop, so the handler connected next can still read from the
    // request although this connection fires first.
    connect(request, &kpquellarclient::CApiBase::signalFinished, request, &QObject::deleteLater);
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, request](bool bNoError) {
        // Stays empty when the reply reports an error, and the empty list still replaces the old
        // doctors. The schedules remain on screen then, because a doctor that is not found counts
        // as visible.
        QVector<DoctorSchVisible*> fresh;
        if (bNoError) {
            for (const QString& name : request->doctorNameList)
                fresh.append(new DoctorSchVisible{name, true});
        } else {
            Logsink::GetInstance().Log(
                "Main", Logsink::Debug,
                QStringLiteral("CGetDoctors : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                    .arg(request->getNetworkError())
                    .arg(request->getErrorCode()));
        }
        // The old records are set aside until the list and the views have moved to the new ones,
        // and are deleted as the last step.
        const QVector<DoctorSchVisible*> old = m_doctors;
        m_doctors = fresh;
        if (m_pDoctorList)
            m_pDoctorList->setDoctors(m_doctors);
        // The shown schedules take the new doctors' colours and checks.
        if (!m_schedules.isEmpty()) {
            for (ScheduleData* schedule : qAsConst(m_schedules)) {
                // The index is the doctor's place in the list and picks the colour. With A, B and
                // C listed, a schedule of C gets 2; if B leaves the list, it gets 1. Without a
                // matching name it stays -1.
                int index = -1;
                for (int i = 0; i < m_doctors.size() && index < 0; ++i) {
                    if (m_doctors.at(i)->name == schedule->docName)
                        index = i;
                }
                schedule->color = doctorColor(index);
                schedule->visible = index < 0 || m_doctors.at(index)->visible;
            }
            // The views are about to get the list again, so the selection is dropped first.
            clearSelection();
            if (m_pTabFrame)
                m_pTabFrame->setSchedules(m_schedules);
        }
        qDeleteAll(old);
    });
    // When sending fails, the request is deleted here at once and does not wait for
    // signalFinished.
    if (request->send() != 0)
        delete request;
}

// Replaces m_schedules with the records of first to last, both days included. An invalid date or a
// failed fetch gives an empty list, so the views go blank and do not keep the former period.
void CPracticeUICore::loadSchedules(const QDate& first, const QDate& last)
{
    QVector<kpquellarclient::zezedor::SScheduleInfo> records;
    // Noted before the fetch and whatever its result, so updatePatientInformation can tell a
    // change of patient from a repeated report of the same one.
    m_loadedChartNo = currentChartNo();
    if (first.isValid() && last.isValid()) {
        const QDateTime from(first, QTime(0, 0, 0));
        // 86399 seconds is one second short of a day, so the range ends at 23:59:59 of the last
        // day. If first and last are the same day, it runs from 00:00:00 to 23:59:59.
        const QDateTime to = QDateTime(last, QTime(0, 0, 0)).addSecs(86399);
        if (CPracticesHelper::getSchedules(CCommonstore::getInstance().getHttpClient(), from, to, &records) != 0)
            records.clear();
    }
    QVector<ScheduleData*> loaded;
    loaded.reserve(records.size());
    for (const auto& record : qAsConst(records)) {
        auto* schedule = new ScheduleData(record);
        int index = -1;
        for (int i = 0; i < m_doctors.size() && index < 0; ++i) {
            if (m_doctors.at(i)->name == schedule->docName)
                index = i;
        }
        // Set before the expansion below, which works from this record.
        schedule->color = doctorColor(index);
        loaded.append(schedule);
    }
    // The views drop their items before the records they point to go.
    if (m_pTabFrame)
        m_pTabFrame->setSchedules({});
    qDeleteAll(m_schedules);
    m_schedules.clear();
    clearSelection();
    // Keeps m_schedules ordered by start. upper_bound puts an equal start behind those already
    // there: with A at 09:00 and B at 10:00 in the list, C at 09:00 goes between them.
    auto insertSorted = [this](ScheduleData* schedule) {
        auto at = std::upper_bound(m_schedules.begin(), m_schedules.end(), schedule,
                                   [](const ScheduleData* a, const ScheduleData* b) { return a->start < b->start; });
        m_schedules.insert(at, schedule);
    };
    for (ScheduleData* schedule : qAsConst(loaded)) {
        if (schedule->recurrenceType == 0) {
            insertSorted(schedule);
            continue;
        }
        // A recurring record is not shown itself: its occurrences in the range take its place and
        // belong to m_schedules from here on. The record is then deleted, and with no occurrence
        // in the range it leaves nothing behind.
        for (ScheduleData* occurrence : expandRecurrence(first, last, *schedule))
            insertSorted(occurrence);
        delete schedule;
    }
    // The doctor list's own entries come first, as they hold the visibility set there; m_doctors
    // is used only when there is no list.
    const QVector<DoctorSchVisible*> entries =
        m_pDoctorList ? m_pDoctorList->visibilityEntries() : QVector<DoctorSchVisible*>(m_doctors);
    for (ScheduleData* schedule : qAsConst(m_schedules)) {
        // Visible unless an entry says otherwise: a schedule whose doctor is not listed stays
        // shown, and the first entry with the same name decides.
        schedule->visible = true;
        for (const DoctorSchVisible* entry : entries) {
            if (entry && entry->name == schedule->docName) {
                schedule->visible = entry->visible;
                break;
            }
        }
    }
    if (m_pTabFrame)
        m_pTabFrame->setSchedules(m_schedules);
}

// Repeats the range of the last date report. Before the first report both dates are null and the
// list ends up empty.
void CPracticeUICore::reload()
{
    loadSchedules(m_first, m_last);
}

void CPracticeUICore::slotSetDate(QDate& current, QDate& first, QDate& last)
{
    // A report before the first show has no date: nothing to load yet.
    if (current.isNull())
        return;
    Logsink::GetInstance().Log("Practice", Logsink::Info, current.toString(Qt::TextDate));
    for (CControlitemCalendar* calendar : {m_pCalendarBefore.data(), m_pCalendarAfter.data()}) {
        if (calendar)
            calendar->setDate(current);
    }
    clearSelection();
    // Kept for reload, which the dialogs and a change of patient use without a new date report.
    m_first = first;
    m_last = last;
    loadSchedules(first, last);
}

// A null item means that nothing is selected and disables Edit and Delete.
void CPracticeUICore::slotScheduleSelectChange(CWidgetScheduleItem* item)
{
    m_pSelectedItem = item;
    updateScheduleButtons();
}

// Changes the flags of the records already loaded and asks the server nothing. The whole list goes
// to the views again so that they take up the flags, and the selection made among the former items
// is cleared.
void CPracticeUICore::slotCheckedDoctor(DoctorSchVisible* pDoctor)
{
    if (!pDoctor)
        return;
    for (ScheduleData* schedule : qAsConst(m_schedules)) {
        if (schedule->docName == pDoctor->name)
            schedule->visible = pDoctor->visible;
    }
    if (m_pTabFrame)
        m_pTabFrame->setSchedules(m_schedules);
    clearSelection();
}

// Waits for the event loop before the dialog opens. The click comes from a view, and the reload
// after the dialog makes the views drop their items; inside the signal that could remove the
// sender while it is still running.
void CPracticeUICore::slotClickAddSchedule()
{
    QTimer::singleShot(0, this, &CPracticeUICore::addSchedule);
}

void CPracticeUICore::slotClickAddClinicSchedule()
{
    QTimer::singleShot(0, this, &CPracticeUICore::addClinicSchedule);
}

// The item is ignored: editSchedule reads the selection when the timer fires and does nothing if
// it has been cleared by then.
void CPracticeUICore::slotClickEditSchedule(CWidgetScheduleItem*)
{
    QTimer::singleShot(0, this, &CPracticeUICore::editSchedule);
}

void CPracticeUICore::slotClickDeleteSchedule(CWidgetScheduleItem*)
{
    QTimer::singleShot(0, this, &CPracticeUICore::removeSchedule);
}

void CPracticeUICore::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool)
{
    // The names stand in the order of the item ids 0 to 3, because nItemId indexes them directly.
    // The range check has to come before that.
    static const char* const names[] = {"Add Schedule", "Edit Schedule", "Delete Schedule", "Print"};
    if (nItemId < 0 || nItemId > 3)
        return;
    Logsink::GetInstance().Log("Practice", Logsink::Info, QLatin1String(names[nItemId]));
    switch (nItemId) {
    case CPatientPracticeToolBar::eScheduleAdd:
        addSchedule();
        break;
    case CPatientPracticeToolBar::eScheduleEdit:
        editSchedule();
        break;
    case CPatientPracticeToolBar::eScheduleDelete:
        removeSchedule();
        break;
    case CPatientPracticeToolBar::ePrint:
        printSchedules();
        break;
    default:
        break;
    }
}

// The record belongs to m_schedules and goes with the next load, so a caller that opens a dialog
// has to copy it first.
ScheduleData* CPracticeUICore::selectedSchedule() const
{
    return m_pSelectedItem ? m_pSelectedItem->schedule() : nullptr;
}

// A selected schedule lends its own times; otherwise the current view proposes them. With neither,
// start and end stay as the caller passed them.
void CPracticeUICore::proposeTimes(QDateTime& start, QDateTime& end) const
{
    if (const ScheduleData* selected = selectedSchedule()) {
        start = selected->start;
        end = selected->end;
    } else if (m_pTabFrame) {
        m_pTabFrame->getNewScheduleTime(start, end);
    }
}

void CPracticeUICore::addSchedule()
{
    // This check also covers the getPatientData() call below, since a chart number that is not
    // empty can only come from existing patient data.
    if (currentChartNo().isEmpty()) {
        warn(getWorkspace(), "Select a patient to add a schedule.");
        return;
    }
    CPracticeScheduleDialog dialog(0, &m_practiceHours, getWorkspace());
    QDateTime start;
    QDateTime end;
    proposeTimes(start, end);
    dialog.setDoctorList(m_doctors, 0);
    dialog.setPatient(CCommonstore::getInstance().getPatientData()->getPatientInfo());
    dialog.setScheduleTime(start, end);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Comes before the reload because loadSchedules takes the visibility of the schedules from the
    // doctor list.
    if (m_pDoctorList)
        m_pDoctorList->showDoctor(dialog.getDoctorName());
    reload();
}

// Needs no patient, unlike addSchedule.
void CPracticeUICore::addClinicSchedule()
{
    CPracticeClinicScheduleDialog dialog(0, &m_practiceHours, getWorkspace());
    QDateTime start;
    QDateTime end;
    proposeTimes(start, end);
    dialog.setDoctorList(m_doctors, 0);
    // The clock is read once, so the two limits passed on lie exactly one year apart.
    const QDateTime now = QDateTime::currentDateTime();
    dialog.setScheduleTime(start, end, 0, now, now.addYears(1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (m_pDoctorList)
        m_pDoctorList->showDoctor(dialog.getDoctorName());
    reload();
}

void CPracticeUICore::editSchedule()
{
    const ScheduleData* selected = selectedSchedule();
    if (!selected)
        return;
    // The dialog works on a copy: the shown records are rebuilt by any reload.
    ScheduleData schedule = *selected;
    QString doctor;
    // The two kinds of schedule have separate dialogs. Both paths fill in doctor, so the steps
    // after them are shared, and cancelling either one leaves without a reload.
    if (schedule.isClinicSchedule()) {
        CPracticeClinicScheduleDialog dialog(1, &m_practiceHours, getWorkspace());
        dialog.setDoctorList(m_doctors, 0);
        dialog.setSchedule(&schedule);
        if (dialog.exec() != QDialog::Accepted)
            return;
        doctor = dialog.getDoctorName();
    } else {
        CPracticeScheduleDialog dialog(1, &m_practiceHours, getWorkspace());
        dialog.setDoctorList(m_doctors, 0);
        dialog.setSchedule(&schedule);
        if (dialog.exec() != QDialog::Accepted)
            return;
        doctor = dialog.getDoctorName();
    }
    if (m_pDoctorList)
        m_pDoctorList->showDoctor(doctor);
    reload();
}

void CPracticeUICore::removeSchedule()
{
    const ScheduleData* selected = selectedSchedule();
    if (!selected)
        return;
    // Copied because the dialogs below let events run, and a load during that time would delete
    // the record.
    const ScheduleData schedule = *selected;
    // A recurring schedule leaves here before the plain question, as its own dialog asks whether
    // only the current occurrence is meant.
    if (schedule.recurrenceType != 0) {
        removeRecurringSchedule(schedule);
        return;
    }
    if (showMessageBox(msg("NOTICE"),
                       msg("Are you sure you want to delete the selected schedule?"), kQuestionIcon,
                       getWorkspace(), true, true)
        != QDialog::Accepted)
        return;
    if (CPracticesHelper::deleteSchedule(CCommonstore::getInstance().getHttpClient(), schedule.id) != 0)
        warn(getWorkspace(), "Failed to delete schedule.");
    // Reloads after a failure as well, so the views show what the server holds and not what was
    // attempted.
    reload();
    clearSelection();
}

void CPracticeUICore::removeRecurringSchedule(const ScheduleData& occurrence)
{
    CDeleteClinicScheduleDialog dialog(getWorkspace());
    if (dialog.exec() != QDialog::Accepted) {
        updateScheduleButtons();
        return;
    }
    // The whole occurrence is passed on, not just its id as for a single schedule, together with
    // the choice made in the dialog.
    const int result = CScheduleChange::removeOccurrence(occurrence, dialog.isDeleteOnlyCurrent(), getWorkspace());
    if (result != 0)
        warn(getWorkspace(), "Failed to delete schedule.");
    reload();
    clearSelection();
}

// The access check comes before any print dialog opens. A refusal, a missing frame and a failed
// print all return false.
bool CPracticeUICore::printSchedules()
{
    CFeatureSecurity security(getWorkspace());
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return false;
    return m_pTabFrame && m_pTabFrame->print();
}

// Fetches what a new patient needs and reloads the schedules only for a changed chart number. If
// the tab loaded with chart A, another report of A asks for no schedules, while B reloads them and
// becomes the number compared next time.
void CPracticeUICore::updatePatientInformation()
{
    CPatientPracticeUICore::updatePatientInformation();
    const QString chartNo = currentChartNo();
    CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData();
    if (!chartNo.isEmpty()) {
        if (recordsets) {
            for (const CRecordset& recordset : recordsets->getRecordsets()) {
                // Recordsets whose images are ready are skipped, so a repeated report does not
                // fetch those again.
                if (!recordsets->readyRecordsetImages(recordset.getRecordsetKey()))
                    recordsets->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
            }
            // A patient change that reaches the tab after it loaded with that
            // patient (its first opening) asks nothing again.
            if (m_first.isValid() && m_last.isValid() && chartNo != m_loadedChartNo)
                reload();
        } else {
            Logsink::GetInstance().Log("Patient", Logsink::Warning, QStringLiteral("Failed to fetch RecordsetData."));
        }
    } else if (recordsets) {
        // Without a patient only the recordsets are cleared. The schedules and m_loadedChartNo
        // stay, so the same patient coming back does not by itself cause a reload.
        recordsets->clear();
    }
}

// The base class takes the entries first, then the job goes out for the chosen doctor. The name
// stays empty and kind stays -1 unless getDoctorSelection sets them.
void CPracticeUICore::updatePatientList(const PatientList& entries)
{
    CPatientPracticeUICore::updatePatientList(entries);
    QString name;
    int kind = -1;
    getDoctorSelection(name, kind);
    sendPatientListJob(name, kind, m_patientList, QStringLiteral("Patient"));
}

} // namespace kalvora
