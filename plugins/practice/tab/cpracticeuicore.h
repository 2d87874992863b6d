#pragma once
// Builds and drives the practice tab: the patient search and list on the
// left, the tool bar, the calendar in the middle, the two small month
// calendars (the months before and after the shown date) and the doctor list
// on the right. It loads the schedules of the shown range, colours them by
// doctor, shows series as their occurrences, hides those of unchecked doctors
// and runs adding, editing, deleting and printing. It owns every schedule and
// doctor record the tab shows.

#include "ccontrolitemcalendar.h"
#include "ccontrolitemdoctorlist.h"
#include "cpatientpracticetoolbar.h"
#include "cpatientpracticeuicore.h"
#include "cpracticetabframe.h"
#include "cwidgetschedulegroup.h"
#include "scheduledata.h"
#include "zezedor/spracticehour.h"

#include <QDate>
#include <QPointer>
#include <QVector>

namespace kalvora {

class CPracticeUICore : public CPatientPracticeUICore
{
    Q_OBJECT
public:
    explicit CPracticeUICore(QObject* plugin);
    ~CPracticeUICore() override;

    CUIFXTabPage* createTabPage() override;
    void updatePatientInformation() override;
    void updatePatientList(const PatientList& entries) override;
    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    void loadPracticeSetup();
    void fetchDoctors();
    void loadSchedules(const QDate& first, const QDate& last);
    void addSchedule();
    void addClinicSchedule();
    void editSchedule();
    void removeSchedule();
    bool printSchedules();
    void updateScheduleButtons();
    // Forgets the selected schedule item and updates the tool bar.
    void clearSelection();

    CPracticeTabFrame* getTabFrame() const { return m_pTabFrame; }
    CPatientPracticeToolBar* getToolBar() const { return m_pToolBar; }
    CControlitemDoctorList* getDoctorList() const { return m_pDoctorList; }
    // The side panel's month calendar of that mode (CControlitemCalendar::EMode).
    CControlitemCalendar* getMonthCalendar(int mode) const;
    const QVector<ScheduleData*>& schedules() const { return m_schedules; }
    const QVector<DoctorSchVisible*>& doctors() const { return m_doctors; }
    CWidgetScheduleItem* selectedItem() const { return m_pSelectedItem; }
    const kpquellarclient::zezedor::SPracticeHours& practiceHours() const { return m_practiceHours; }
    QDate firstShownDate() const { return m_first; }
    QDate lastShownDate() const { return m_last; }

public slots:
    void slotSetDate(QDate& current, QDate& first, QDate& last);
    void slotScheduleSelectChange(CWidgetScheduleItem* item);
    void slotClickEditSchedule(CWidgetScheduleItem* pItem);
    void slotClickDeleteSchedule(CWidgetScheduleItem* pItem);
    void slotClickAddSchedule();
    void slotClickAddClinicSchedule();
    void slotCheckedDoctor(DoctorSchVisible* pDoctor);

private:
    void removeRecurringSchedule(const ScheduleData& occurrence);
    void proposeTimes(QDateTime& start, QDateTime& end) const;
    void reload();
    ScheduleData* selectedSchedule() const;

    QPointer<CPracticeTabFrame> m_pTabFrame;
    QPointer<CPatientPracticeToolBar> m_pToolBar;
    QPointer<CControlitemCalendar> m_pCalendarBefore;
    QPointer<CControlitemCalendar> m_pCalendarAfter;
    QPointer<CControlitemDoctorList> m_pDoctorList;
    QVector<DoctorSchVisible*> m_doctors;
    QVector<ScheduleData*> m_schedules;
    // Items are rebuilt with every list the views get: guarded.
    QPointer<CWidgetScheduleItem> m_pSelectedItem;
    kpquellarclient::zezedor::SPracticeHours m_practiceHours;
    QDate m_first;
    QDate m_last;
    // The current patient when the shown schedules were loaded.
    QString m_loadedChartNo;
};

} // namespace kalvora
