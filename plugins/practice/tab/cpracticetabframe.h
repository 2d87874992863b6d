#pragma once
// The practice tab's workspace: "Today", back and forward, the shown period
// and the Day, Week and Month switch above the three calendar views. It keeps
// the views on one date, reports the month grid's range to load, passes the
// views' schedule signals on and prints the current view.

#include "cwidgetcalendar.h"
#include "zezedor/spracticehour.h"
#include "zezedor/sschedule.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class CUnsettledStrip;
class QLabel;
class QPrinter;
class QPushButton;
class QStackedWidget;

namespace kalvora {

class CPracticeUICore;

class CPracticeTabFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CPracticeTabFrame(CPracticeUICore* core);
    ~CPracticeTabFrame() override;

    void setActive(bool active);
    void setCalendarType(int type);
    void setDate(const QDateTime& date, bool select);
    CWidgetCalendar* currentCalendar() const;
    bool getNewScheduleTime(QDateTime& start, QDateTime& end);
    void setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours);
    void setSchedules(const QVector<ScheduleData*>& schedules);
    void refresh();
    bool print();

    int calendarType() const { return m_calendarType; }
    QDateTime currentDate() const { return m_currentDate; }
    bool isActive() const { return m_active; }
    CWidgetCalendarDay* dayView() const { return m_pDay; }
    CWidgetCalendarWeek* weekView() const { return m_pWeek; }
    CWidgetCalendarMonth* monthView() const { return m_pMonth; }

    // Runs the print dialog on the printer; QPrintDialog unless replaced.
    using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);

signals:
    void signalSetDate(QDate& current, QDate& first, QDate& last);
    void signalScheduleSelectChange(CWidgetScheduleItem* item);
    void signalClickEditSchedule(CWidgetScheduleItem* item);
    void signalClickDeleteSchedule(CWidgetScheduleItem* item);
    void signalClickAddSchedule();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slotSelectDateToday();
    void slotSelectDateBefore();
    void slotSelectDateNext();
    void slotSelectCalendarDay();
    void slotSelectCalendarWeek();
    void slotSelectCalendarMonth();
    void slotDblClickDate(QDate& date);
    void slotScheduleSelectChange(CWidgetScheduleItem* item);

private:
    void storeCalendarType(const QString& word);
    void connectView(CWidgetCalendar* view, bool doubleClick);
    QPushButton* viewButton(int type) const;
    // The shown period's appointments whose create may have been stored,
    // each with its "Check again", above the calendar.
    void showUnsettledSchedules();
    void checkUnsettledSchedule(const kpquellarclient::zezedor::SSchedule& sent);

    CPracticeUICore* m_pCore = nullptr;
    QPushButton* m_pBtnToday = nullptr;
    QPushButton* m_pBtnBefore = nullptr;
    QPushButton* m_pBtnNext = nullptr;
    QLabel* m_pLblCurrent = nullptr;
    QPushButton* m_pBtnDay = nullptr;
    QPushButton* m_pBtnWeek = nullptr;
    QPushButton* m_pBtnMonth = nullptr;
    QStackedWidget* m_pStack = nullptr;
    CUnsettledStrip* m_pUnsettled = nullptr;
    CWidgetCalendarDay* m_pDay = nullptr;
    CWidgetCalendarWeek* m_pWeek = nullptr;
    CWidgetCalendarMonth* m_pMonth = nullptr;
    int m_calendarType = -1;
    QDateTime m_currentDate;
    bool m_active = false;
};

} // namespace kalvora
