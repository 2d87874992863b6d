#pragma once
// The painted area of a calendar view: an hour grid shaded outside the
// practice's hours (day and week) or a grid of week rows (month). It keeps
// the hours of each weekday, lets the user select a time range or a date and
// answers where a time range or a date lies.

#include "scheduledata.h"
#include "zezedor/spracticehour.h"

#include <QDateTime>
#include <QVector>
#include <QWidget>

class ICalendarContext;

class CWidgetCalendarCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetCalendarCanvas(QWidget* parent = nullptr);

    void setCalendar(ICalendarContext* calendar) { m_pCalendar = calendar; }

    virtual void setDate(const QDateTime& dateTime, bool select);
    virtual int timeColumnWidth() const { return 100; }
    virtual bool getNewScheduleTime(QDateTime& start, QDateTime& end);
    virtual void clearSelection() {}
    virtual void setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours);
    virtual int firstHour() const { return 0; }
    virtual int contentHeight() const { return -1; }
    virtual QRect rangeRect(const QDateTime& from, const QDateTime& to) const;
    virtual QRect cellRect(const QDate& date, int& column, int& row) const;
    virtual bool isWorkingTime(const QDateTime& time) const;
    virtual QDateTime timeAt(int x, int y) const = 0;

    int clockType() const { return m_clockType; }
    QDate shownDate() const { return m_shownDate; }
    // Sunday to Saturday, then the overall range (dayOfWeek 7); empty until hours arrive.
    const QVector<kalvora::SPracticeTime>& weekdayHours() const { return m_weekdayHours; }

    // The unset marker: 0 ms after 1970-01-01 00:00 UTC.
    static QDateTime unsetTime();
    static bool isUnset(const QDateTime& time);
    static bool isUnset(const QDate& date);
    // The default start of a new schedule at `now`: hh:30 for minutes 1 to 29,
    // else the next full hour (00:00 of the next day after 23:00 or 23:30).
    static QDateTime nextScheduleStart(const QDateTime& now);
    // The end of a new schedule that starts at start and lasts seconds, at
    // midnight at the latest: a schedule keeps to its day, as its dialog asks.
    static QDateTime newScheduleEnd(const QDateTime& start, int seconds);

signals:
    void signalDblClickDate(QDate& date);
    void signalChangeSelection();
    void signalClickAddSchedule();

protected:
    ICalendarContext* m_pCalendar = nullptr;
    QDate m_shownDate;
    int m_clockType = 0;
    QVector<kalvora::SPracticeTime> m_weekdayHours;
};

class CWidgetCalendarCanvasDay : public CWidgetCalendarCanvas
{
    Q_OBJECT
public:
    explicit CWidgetCalendarCanvasDay(QWidget* parent = nullptr);

    void setDate(const QDateTime& dateTime, bool select) override;
    bool getNewScheduleTime(QDateTime& start, QDateTime& end) override;
    void clearSelection() override;
    void setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours) override;
    int firstHour() const override { return m_firstShownHour; }
    int contentHeight() const override { return m_hourRows * kRowHeight; }
    QRect rangeRect(const QDateTime& from, const QDateTime& to) const override;
    bool isWorkingTime(const QDateTime& time) const override;
    QDateTime timeAt(int x, int y) const override;

    bool isSelected() const { return m_selected; }
    QDateTime selectionStart() const { return m_selectionStart; }
    QDateTime selectionEnd() const { return m_selectionEnd; }
    int hourRows() const { return m_hourRows; }
    int firstWorkHour() const { return m_firstWorkHour; }
    int lastWorkHour() const { return m_lastWorkHour; }
    // The hour label of row hour `hour`, as the clock type writes it.
    QString hourLabel(int hour) const;

    static constexpr int kRowHeight = 64;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void applyHeight();
    // Shading, selection, lines and labels of the grid; `labelOffset` is the labels' top inset.
    void paintGrid(QPainter& painter, int labelOffset);
    void shadeDay(QPainter& painter, const kalvora::SPracticeTime& hours, const QDate& date);
    QDateTime onDate(const QDateTime& time, const QDate& date) const;
    void openAddMenu(const QPoint& globalPos);

    bool m_selected = false;
    bool m_dragging = false;
    QDateTime m_selectionStart;
    QDateTime m_selectionEnd;
    // Until practice hours arrive: 08:00 to 24:00.
    int m_firstWorkHour = 8;
    int m_lastWorkHour = 24;
    int m_hourRows = 16;
    int m_firstShownHour = 8;
};

class CWidgetCalendarCanvasWeek : public CWidgetCalendarCanvasDay
{
    Q_OBJECT
public:
    explicit CWidgetCalendarCanvasWeek(QWidget* parent = nullptr);

    QRect rangeRect(const QDateTime& from, const QDateTime& to) const override;
    bool isWorkingTime(const QDateTime& time) const override;
    QDateTime timeAt(int x, int y) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    double dayWidth() const { return double(width() - 100) / 7.0; }
};

class CWidgetCalendarCanvasMonth : public CWidgetCalendarCanvasWeek
{
    Q_OBJECT
public:
    explicit CWidgetCalendarCanvasMonth(QWidget* parent = nullptr);

    void setDate(const QDateTime& dateTime, bool select) override;
    int timeColumnWidth() const override { return 0; }
    bool getNewScheduleTime(QDateTime& start, QDateTime& end) override;
    void clearSelection() override;
    QRect rangeRect(const QDateTime& from, const QDateTime& to) const override;
    QRect cellRect(const QDate& date, int& column, int& row) const override;
    QDateTime timeAt(int x, int y) const override;

    // Four to six rows of the month of `date`.
    static int weekRows(const QDate& date);
    // The grid's first and last date.
    void getDateRange(QDate& first, QDate& last) const;
    QDate firstDate() const;
    QDate selectedDate() const { return m_selectedDate; }
    QDate monthDate() const { return m_monthDate; }

    static constexpr int kCellHeight = 120;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyMonthHeight();
    void drawDayNumber(QPainter& painter, const QDate& date, int column, int row, double cellWidth);

    QDate m_monthDate;
    QDate m_selectedDate;
};
