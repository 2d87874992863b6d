/*
 * Declares the practice calendar as a chain of widgets: an abstract base, a day view on top of it,
 * a week view derived from the day view and a month view derived from the week view. Each view
 * overrides createCanvas(), so the painted grid varies with the view while the schedule lists,
 * groups and signals stay in the base. Week and month inherit rebuildSchedules(),
 * layoutSchedules() and isScheduleShown() from the day view, so a change to those reaches all
 * three.
 */
#pragma once
// The practice tab's calendar views: a row of header cells above a scrolling
// canvas on which every schedule is an item widget, overlapping ones collected
// in groups. The views only show and signal; the tab acts on the signals.

#include "cwidgetcalendarcanvas.h"
#include "ecalendartype.h"
#include "icalendarcontext.h"
#include "scheduledata.h"

#include <QDateTime>
#include <QList>
#include <QVector>
#include <QWidget>

class QLabel;
class QScrollArea;
class CWidgetScheduleGroup;
class CWidgetScheduleItem;
class CWidgetScheduleItemDetail;

// The ICalendarContext side is the interface a canvas holds as m_pCalendar, and through which it
// asks for the date and the scroll area's height without knowing the view's class.
class CWidgetCalendar : public QWidget, public ICalendarContext
{
    Q_OBJECT
public:
    explicit CWidgetCalendar(QWidget* parent = nullptr);

    // Work that depends on createCanvas() or another override belongs here and not in the
    // constructor, where virtual calls do not yet reach the derived class.
    virtual void initialize();
    virtual bool setDate(const QDateTime& dateTime, bool select);
    // Look at the result before using start and end: the base canvas method of this name returns
    // false and leaves both untouched.
    virtual bool getNewScheduleTime(QDateTime& start, QDateTime& end);
    QDate date() const override;
    virtual int headerHeight() const { return 94; }
    virtual void placeHeaders() {}
    virtual CWidgetCalendarCanvas* createCanvas() = 0;
    virtual void rebuildSchedules() {}
    virtual void layoutSchedules() {}
    virtual QRect headerRect(const QDate& date) const;
    QRect scheduleRect(const kalvora::ScheduleData& schedule) const override;
    // The canvas method of this name returns 100 for the hour grids and 0 for the month grid,
    // which has no column of hour labels.
    virtual int timeColumnWidth() const;
    virtual bool isScheduleShown(const kalvora::ScheduleData& schedule) const = 0;
    virtual bool isOverlapping(const kalvora::ScheduleData& p, const kalvora::ScheduleData& q) const = 0;

    void setSchedules(ECalendarType currentType, const QVector<kalvora::ScheduleData*>& schedules);
    void setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours);
    void setAnonymizeName(bool anonymize) { m_anonymizeName = anonymize; }
    bool isAnonymizeName() const { return m_anonymizeName; }
    void setScrollBarVisible(bool visible);
    void refresh();
    int scrollBarAllowance() const;
    // The day and week canvases use this as their minimum height: 8 hour rows of 64 pixels need
    // 512, but in an area of 700 the canvas becomes 700 high.
    int scrollAreaHeight() const override;

    ECalendarType calendarType() const { return m_calendarType; }
    CWidgetCalendarCanvas* canvas() const { return m_pCanvas; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }
    QWidget* header() const { return m_pHeader; }
    const QList<CWidgetScheduleGroup*>& groups() const { return m_groups; }
    CWidgetScheduleItemDetail* detail() const { return m_pDetail; }
    QDateTime dateTime() const { return m_dateTime; }

    // Shows the detail pop-up beside the item, or hides it.
    void showScheduleDetail(bool show, CWidgetScheduleItem* item, const QPoint& pos);

signals:
    void signalDblClickDate(QDate& date);
    void signalScheduleSelectChange(CWidgetScheduleItem* item);
    void signalClickEditSchedule(CWidgetScheduleItem* item);
    void signalClickDeleteSchedule(CWidgetScheduleItem* item);
    void signalClickAddSchedule();

public slots:
    // The month canvas emits its double-click signal with a reference to a local variable, so a
    // receiver has to copy the date if it needs it after returning.
    void slotDblClickDate(QDate& date);
    void slotChangeSelection();

protected slots:
    void slotClickSchedule(CWidgetScheduleItem* item);

protected:
    bool m_anonymizeName = false;
    ECalendarType m_calendarType = eCalendarDay;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pHeader = nullptr;
    CWidgetCalendarCanvas* m_pCanvas = nullptr;
    bool m_schedulesReady = false;
    QDateTime m_dateTime;
    // The vector itself neither copies nor deletes the schedules it points to, so an entry is
    // usable only as long as its schedule lives.
    QVector<kalvora::ScheduleData*> m_schedules;
    QList<CWidgetScheduleGroup*> m_groups;
    CWidgetScheduleItemDetail* m_pDetail = nullptr;
};

// One header cell: the weekday name over the day of the month.
class CWidgetCalendarHeaderDay : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetCalendarHeaderDay(QWidget* parent = nullptr);

    void setDate(const QDateTime& dateTime);
    void hideDayNumber();
    QDate headerDate() const { return m_headerDate; }

signals:
    void signalDblClickHeader(QDate& date);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Starts as a null QDate, so headerDate() is invalid until a date has been stored.
    QDate m_headerDate;
    QWidget* m_pWdgTop = nullptr;
    QWidget* m_pWdgBottom = nullptr;
    QLabel* m_pLblWeek = nullptr;
    QLabel* m_pLblDay = nullptr;
};

class CWidgetCalendarDay : public CWidgetCalendar
{
    Q_OBJECT
public:
    explicit CWidgetCalendarDay(QWidget* parent = nullptr);

    void initialize() override;
    bool setDate(const QDateTime& dateTime, bool select) override;
    void placeHeaders() override;
    CWidgetCalendarCanvas* createCanvas() override;
    void rebuildSchedules() override;
    void layoutSchedules() override;
    QRect headerRect(const QDate& date) const override;
    QRect scheduleRect(const kalvora::ScheduleData& schedule) const override;
    bool isScheduleShown(const kalvora::ScheduleData& schedule) const override;
    bool isOverlapping(const kalvora::ScheduleData& p, const kalvora::ScheduleData& q) const override;

    const QList<CWidgetCalendarHeaderDay*>& headerDays() const { return m_headerDays; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The rectangle of a schedule in the column `column` of the header.
    QRect hourRect(const kalvora::ScheduleData& schedule, const QRect& column) const;
    void addHeaderCells(int count, bool connectCells);

    QList<CWidgetCalendarHeaderDay*> m_headerDays;
};

class CWidgetCalendarWeek : public CWidgetCalendarDay
{
    Q_OBJECT
public:
    explicit CWidgetCalendarWeek(QWidget* parent = nullptr);

    void initialize() override;
    bool setDate(const QDateTime& dateTime, bool select) override;
    // The week canvas counts its columns from this date, so it has to be the first day of the week
    // and not whichever day was picked.
    QDate date() const override;
    void placeHeaders() override;
    CWidgetCalendarCanvas* createCanvas() override;
    QRect headerRect(const QDate& date) const override;
    QRect scheduleRect(const kalvora::ScheduleData& schedule) const override;
};

// Overlap has its own rule here, whereas the week view keeps the one of the day view.
class CWidgetCalendarMonth : public CWidgetCalendarWeek
{
    Q_OBJECT
public:
    explicit CWidgetCalendarMonth(QWidget* parent = nullptr);

    int headerHeight() const override { return 30; }
    void placeHeaders() override;
    CWidgetCalendarCanvas* createCanvas() override;
    QRect headerRect(const QDate& date) const override;
    QRect scheduleRect(const kalvora::ScheduleData& schedule) const override;
    bool isOverlapping(const kalvora::ScheduleData& p, const kalvora::ScheduleData& q) const override;

    // The month canvas counts its range in whole weeks, so the first and last date can belong to
    // the neighbouring months.
    bool getDateRange(QDate& first, QDate& last) const;
};
