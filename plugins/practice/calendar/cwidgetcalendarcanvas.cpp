/*
 * Converts mouse positions to dates and times, converts those back to rectangles, and paints the
 * grid, the closed hours and the selection. timeAt() maps a pixel to a time while rangeRect() and
 * cellRect() map the other way, so a change to the geometry has to be made in both directions. The
 * week canvas extends the day canvas by a column per weekday; the month canvas replaces the hour
 * geometry with one cell per day. In the hour grids a selection is stored as the starts of its
 * first and last half-hour slot, so its length is the difference plus 30 minutes. None of the
 * paint handlers draws before setPracticeHours() has filled the weekday hours.
 */
#include "cwidgetcalendarcanvas.h"

#include "icalendarcontext.h"
#include "datetimetext.h"
#include "translation.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using kalvora::SPracticeTime;

namespace {

const QColor kGridColor(0xBF, 0xBF, 0xBF);
const QColor kShadeColor(0xCC, 0xCC, 0xCC);
const QColor kSelectionColor(0x08, 0xA8, 0x76);
const QColor kTodayColor(0xD7, 0xE0, 0xDE);
const QColor kTodayBandColor(0xB3, 0xC7, 0xC1);

// The entry of weekday `day` (Sunday 0), or an unset one.
SPracticeTime entryOf(const QVector<SPracticeTime>& hours, int day)
{
    // The bounds test also covers the empty vector that exists until practice hours arrive.
    return day >= 0 && day < hours.size() ? hours.at(day) : SPracticeTime();
}

int weekdayIndex(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the other days
    // as they are, which matches the order of m_weekdayHours.
    return date.dayOfWeek() % 7;
}

} // namespace

CWidgetCalendarCanvas::CWidgetCalendarCanvas(QWidget* parent)
    : QWidget(parent)
{
    // Move events now arrive without a pressed button too, so the move handlers have to test
    // m_dragging themselves.
    setMouseTracking(true);
}

QDateTime CWidgetCalendarCanvas::unsetTime()
{
    // Fixed to UTC so that the marker is the same instant in every time zone.
    return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

bool CWidgetCalendarCanvas::isUnset(const QDateTime& time)
{
    // QDateTime compares instants, so a local time that denotes the same moment counts as unset as
    // well.
    return !time.isValid() || time == unsetTime();
}

bool CWidgetCalendarCanvas::isUnset(const QDate& date)
{
    return !date.isValid() || date == unsetTime().date();
}

QDateTime CWidgetCalendarCanvas::nextScheduleStart(const QDateTime& now)
{
    const QTime time = now.time();
    const QDateTime hour(now.date(), QTime(time.hour(), 0), Qt::LocalTime);
    // 14:10 gives 14:30, while 14:00 and 14:45 both give 15:00, because minute 0 is not in this
    // range.
    if (time.minute() >= 1 && time.minute() <= 29)
        return QDateTime(now.date(), QTime(time.hour(), 30), Qt::LocalTime);
    // Date-time arithmetic: from 23:00 or 23:30 on this is 00:00 of the next day.
    return QDateTime(hour.date().addDays(time.hour() == 23 ? 1 : 0), QTime((time.hour() + 1) % 24, 0), Qt::LocalTime);
}

QDateTime CWidgetCalendarCanvas::newScheduleEnd(const QDateTime& start, int seconds)
{
    // A start of 23:30 with 3600 seconds would end at 00:30; the minimum cuts it to 00:00 of the
    // next day.
    return qMin(start.addSecs(seconds), QDateTime(start.date().addDays(1), QTime(0, 0), Qt::LocalTime));
}

void CWidgetCalendarCanvas::setDate(const QDateTime& dateTime, bool)
{
    // Repainting is skipped when the date stays the same.
    if (dateTime.date() == m_shownDate)
        return;
    m_shownDate = dateTime.date();
    update();
}

bool CWidgetCalendarCanvas::getNewScheduleTime(QDateTime&, QDateTime&)
{
    return false;
}

// Entries 0 to 6 are Sunday to Saturday, entry 7 the overall range. A weekday
// named twice gets one entry (earliest start, latest end); unknown codes are left out.
void CWidgetCalendarCanvas::setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours)
{
    m_clockType = hours.clockType;
    m_weekdayHours.clear();
    QVector<SPracticeTime> days(7);
    QVector<bool> named(7, false);
    // The limits start inverted so that the first entry replaces both. If no entry is usable they
    // stay at 24 and 0, which the day canvas recognises by a row count below 1.
    float earliest = 24;
    float latest = 0;
    for (const kpquellarclient::zezedor::SPracticeTimeInfo& time : hours.practiceTimes) {
        for (const QString& part : time.days.split(QLatin1Char('|'))) {
            const SPracticeTime entry(part, time.startTime, time.endTime);
            if (entry.dayOfWeek < 0)
                continue;
            SPracticeTime& day = days[entry.dayOfWeek];
            if (!named.at(entry.dayOfWeek)) {
                day = entry;
                named[entry.dayOfWeek] = true;
            } else {
                // Two ranges of one weekday merge into their hull: 9 to 12 and 14 to 18 become 9
                // to 18, and the gap between them is not kept.
                day.startHour = qMin(day.startHour, entry.startHour);
                day.endHour = qMax(day.endHour, entry.endHour);
            }
            earliest = qMin(earliest, entry.startHour);
            latest = qMax(latest, entry.endHour);
        }
    }
    for (int i = 0; i < 7; ++i) {
        if (!named.at(i)) {
            days[i].dayOfWeek = i;
            days[i].startHour = 12; // a day without hours has both ends at noon
            days[i].endHour = 12;
        }
    }
    m_weekdayHours = days;
    SPracticeTime overall;
    overall.dayOfWeek = 7;
    overall.startHour = earliest;
    overall.endHour = latest;
    // Has to land at index 7, directly after the seven weekdays, because the day canvas reads the
    // overall range from there.
    m_weekdayHours.append(overall);
}

QRect CWidgetCalendarCanvas::rangeRect(const QDateTime&, const QDateTime&) const
{
    return QRect();
}

QRect CWidgetCalendarCanvas::cellRect(const QDate&, int&, int&) const
{
    return QRect();
}

bool CWidgetCalendarCanvas::isWorkingTime(const QDateTime&) const
{
    return false;
}

// --- day ----------------------------------------------------------------------------

CWidgetCalendarCanvasDay::CWidgetCalendarCanvasDay(QWidget* parent)
    : CWidgetCalendarCanvas(parent)
    , m_selectionStart(unsetTime())
    , m_selectionEnd(unsetTime())
{
}

void CWidgetCalendarCanvasDay::setDate(const QDateTime& dateTime, bool select)
{
    CWidgetCalendarCanvas::setDate(dateTime, select);
    m_selectionStart = unsetTime();
    m_selectionEnd = unsetTime();
}

void CWidgetCalendarCanvasDay::setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours)
{
    CWidgetCalendarCanvas::setPracticeHours(hours);
    const SPracticeTime& overall = m_weekdayHours.at(7);
    // Rounds outwards to full hours so that half hours at the edges stay visible: 8.5 to 17.5
    // becomes 8 to 18 and gives 10 rows.
    m_firstWorkHour = int(std::floor(overall.startHour));
    m_lastWorkHour = int(std::ceil(overall.endHour));
    m_hourRows = m_lastWorkHour - m_firstWorkHour;
    m_firstShownHour = m_firstWorkHour;
    // Without usable hours the count is 0 - 24 = -24, so the grid falls back to 16 rows from
    // 08:00. The work hours keep their inverted values, and shadeDay() then shades nothing, since
    // neither of its tests holds for a day set to noon.
    if (m_hourRows < 1) {
        m_hourRows = 16;
        m_firstShownHour = 8;
    }
    applyHeight();
    update();
}

void CWidgetCalendarCanvasDay::applyHeight()
{
    const int areaHeight = m_pCalendar ? m_pCalendar->scrollAreaHeight() : 0;
    // Filling the scroll area avoids an empty strip below a short grid; without a calendar the
    // rows alone decide.
    setFixedHeight(qMax(m_hourRows * kRowHeight, areaHeight));
}

void CWidgetCalendarCanvasDay::showEvent(QShowEvent* event)
{
    CWidgetCalendarCanvas::showEvent(event);
    // The height depends on the scroll area, so it is worked out again each time the canvas is
    // shown.
    applyHeight();
}

QDateTime CWidgetCalendarCanvasDay::timeAt(int x, int y) const
{
    // The first 100 pixels hold the hour labels and belong to no time.
    if (x < 100 || !m_pCalendar)
        return unsetTime();
    // Each half-hour slot is 32 pixels, half of kRowHeight. With 08:00 as first hour, y = 100
    // gives (3 + 16) * 30 = 570 minutes, which is 09:30.
    const int minutes = (y / 32 + 2 * m_firstShownHour) * 30;
    const QTime time(minutes / 60, minutes % 60);
    // A position below 24:00 yields an hour that QTime rejects, so it is reported as unset.
    if (!time.isValid())
        return unsetTime();
    return QDateTime(m_pCalendar->date(), time, Qt::LocalTime);
}

QRect CWidgetCalendarCanvasDay::rangeRect(const QDateTime& from, const QDateTime& to) const
{
    if (isUnset(from))
        return QRect();
    // Only the times are ordered, so a selection dragged upwards gets the same rectangle as one
    // dragged downwards.
    const QTime t1 = qMin(from.time(), to.time());
    const QTime t2 = qMax(from.time(), to.time());
    const int m1 = (t1.hour() - m_firstShownHour) * 60 + t1.minute();
    const int m2 = (t2.hour() - m_firstShownHour) * 60 + t2.minute();
    // The extra 30 minutes include the slot that starts at the later time. With 08:00 on top,
    // 09:00 to 10:30 gives m1 = 60 and m2 = 150, hence a top of 64 and a height of 128, which
    // reaches down to 11:00.
    return QRect(100, (m1 * kRowHeight) / 60, width() - 100, ((m2 - m1 + 30) * kRowHeight) / 60);
}

bool CWidgetCalendarCanvasDay::isWorkingTime(const QDateTime& time) const
{
    if (!m_pCalendar || isUnset(time))
        return false;
    const QDate date = m_pCalendar->date();
    const SPracticeTime entry = entryOf(m_weekdayHours, weekdayIndex(date));
    // The end is exclusive, so the slot starting at closing time cannot be picked. A weekday
    // without hours starts and ends at noon and therefore accepts no time at all.
    return time.date() == date && entry.startTime() <= time.time() && time.time() < entry.endTime();
}

QDateTime CWidgetCalendarCanvasDay::onDate(const QDateTime& time, const QDate& date) const
{
    // An unset time has to stay unset; giving it a date would turn the marker into an ordinary
    // time that the callers' checks let through.
    return isUnset(time) ? time : QDateTime(date, time.time(), Qt::LocalTime);
}

bool CWidgetCalendarCanvasDay::getNewScheduleTime(QDateTime& start, QDateTime& end)
{
    if (isUnset(m_selectionStart)) {
        // With nothing selected the proposal follows the current date and time, not the date on
        // show.
        start = nextScheduleStart(kalvora::currentDateTime());
        end = newScheduleEnd(start, 3600);
    } else {
        start = m_selectionStart;
        // The stored end is the start of the last slot, so 09:00 and 10:30 make a schedule that
        // ends at 11:00.
        end = newScheduleEnd(start, int(start.secsTo(m_selectionEnd)) + 30 * 60);
    }
    return true;
}

void CWidgetCalendarCanvasDay::clearSelection()
{
    m_selectionStart = unsetTime();
    m_selectionEnd = unsetTime();
    m_selected = false;
    update();
}

void CWidgetCalendarCanvasDay::mousePressEvent(QMouseEvent* event)
{
    // The right button acts on release, where it opens the menu, and must not begin a drag here.
    if (event->button() == Qt::RightButton)
        return;
    const QDateTime time = timeAt(event->pos().x(), event->pos().y());
    if (isWorkingTime(time)) {
        m_dragging = true;
        m_selectionStart = time;
    }
}

void CWidgetCalendarCanvasDay::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    // The time under the pointer is moved to the day where the drag began, so in the week view a
    // drag into another column still changes only the time of day.
    const QDateTime time = onDate(timeAt(event->pos().x(), event->pos().y()), m_selectionStart.date());
    if (isWorkingTime(time)) {
        m_selectionEnd = time;
        update();
    }
}

void CWidgetCalendarCanvasDay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QDateTime time = timeAt(event->pos().x(), event->pos().y());
        if (isUnset(time) || !isWorkingTime(time))
            return;
        // A right click inside the selection keeps it, so the menu applies to the whole range; a
        // click elsewhere first selects the single slot under the pointer.
        if (isUnset(m_selectionStart) || isUnset(m_selectionEnd) || time < m_selectionStart || time > m_selectionEnd) {
            m_selectionStart = time;
            m_selectionEnd = time;
            m_selected = true;
            update();
            // Emitted before the menu opens, because exec() blocks until the menu is closed.
            emit signalChangeSelection();
        }
        openAddMenu(event->globalPos());
        return;
    }
    if (!m_dragging)
        return;
    const QDateTime time = onDate(timeAt(event->pos().x(), event->pos().y()), m_selectionStart.date());
    m_selected = true;
    m_dragging = false;
    update();
    if (isWorkingTime(time)) {
        m_selectionEnd = time;
        emit signalChangeSelection();
    }
}

void CWidgetCalendarCanvasDay::openAddMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* add = menu.addAction(kalvora::msg("Add Schedule"));
    // exec() returns null when the menu is dismissed, so nothing is emitted then.
    if (menu.exec(globalPos) == add)
        emit signalClickAddSchedule();
}

QString CWidgetCalendarCanvasDay::hourLabel(int hour) const
{
    // Clock type 0 writes 12-hour labels with a prefix, such as PM 01:00 for 13; other values
    // write 13:00.
    if (m_clockType != 0)
        return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
    // Noon needs its own case: subtracting 12 would print 00, and the last line would label it AM.
    if (hour == 12)
        return QStringLiteral("PM 12:00");
    if (hour > 12)
        return QStringLiteral("PM %1:00").arg(hour - 12, 2, 10, QLatin1Char('0'));
    return QStringLiteral("AM %1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

void CWidgetCalendarCanvasDay::shadeDay(QPainter& painter, const SPracticeTime& hours, const QDate& date)
{
    if (hours.startHour > float(m_firstWorkHour)) {
        const QDateTime from(date, QTime(m_firstWorkHour, 0), Qt::LocalTime);
        // rangeRect() adds a slot to its end, so the last shaded slot has to start half an hour
        // before opening. For a grid from 08:00 and opening at 10:00 the range is 08:00 to 09:30,
        // and the shade stops at 10:00.
        const QDateTime to = QDateTime(date, hours.startTime(), Qt::LocalTime).addSecs(-30 * 60);
        painter.fillRect(rangeRect(from, to), kShadeColor);
    }
    if (float(m_lastWorkHour) > hours.endHour) {
        const QDateTime from(date, hours.endTime(), Qt::LocalTime);
        // QTime cannot hold 24:00, so the last slot of a grid that runs to midnight is given
        // directly.
        const QTime last = m_lastWorkHour >= 24 ? QTime(23, 30) : QTime(m_lastWorkHour, 0).addSecs(-30 * 60);
        painter.fillRect(rangeRect(from, QDateTime(date, last, Qt::LocalTime)), kShadeColor);
    }
}

void CWidgetCalendarCanvasDay::paintGrid(QPainter& painter, int labelOffset)
{
    const int w = width();
    const int rows = m_hourRows;
    painter.setPen(kGridColor);
    for (int i = 0; i <= rows; ++i)
        painter.drawLine(0, kRowHeight * i, w, kRowHeight * i);
    painter.setPen(QColor(0, 0, 0, 255));
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    for (int i = 0; i < rows; ++i)
        painter.drawText(QRect(0, kRowHeight * i + labelOffset, 100, 32), Qt::AlignCenter, hourLabel(m_firstShownHour + i));
    // The dotted lines mark the half hours, 32 pixels below each full-hour line.
    QPen dotted(QBrush(kGridColor), 1.0, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(dotted);
    for (int i = 1; i <= rows; ++i)
        painter.drawLine(100, 32 + kRowHeight * (i - 1), w, 32 + kRowHeight * (i - 1));
}

void CWidgetCalendarCanvasDay::paintEvent(QPaintEvent*)
{
    if (m_weekdayHours.isEmpty())
        return;
    QPainter painter(this);
    const int w = width();
    painter.setPen(kGridColor);
    painter.drawLine(0, 0, 0, m_hourRows * kRowHeight);
    painter.drawLine(100, 0, 100, m_hourRows * kRowHeight);
    painter.drawLine(w - 1, 0, w - 1, m_hourRows * kRowHeight);
    shadeDay(painter, entryOf(m_weekdayHours, weekdayIndex(m_shownDate)), m_shownDate);
    if (m_selected && !isUnset(m_selectionStart) && !isUnset(m_selectionEnd))
        painter.fillRect(rangeRect(m_selectionStart, m_selectionEnd), kSelectionColor);
    // Comes after the shading and the selection so that their fills do not cover the lines and
    // labels.
    paintGrid(painter, 5);
}

// --- week ---------------------------------------------------------------------------

CWidgetCalendarCanvasWeek::CWidgetCalendarCanvasWeek(QWidget* parent)
    : CWidgetCalendarCanvasDay(parent)
{
}

QDateTime CWidgetCalendarCanvasWeek::timeAt(int x, int y) const
{
    const QDateTime time = CWidgetCalendarCanvasDay::timeAt(x, y);
    const int column = (width() - 100) / 7;
    if (isUnset(time) || column <= 0)
        return time;
    // The day version supplies the time and the date of the leftmost column; the column index is
    // then added in days. At a width of 800 a column is 100 pixels, so x = 350 lies two days after
    // the first.
    return QDateTime(time.date().addDays((x - 100) / column), time.time(), Qt::LocalTime);
}

QRect CWidgetCalendarCanvasWeek::rangeRect(const QDateTime& from, const QDateTime& to) const
{
    QRect rect = CWidgetCalendarCanvasDay::rangeRect(from, to);
    if (rect.isEmpty() || !m_pCalendar)
        return rect;
    // The day version has set top and height, and only the horizontal extent is replaced here. The
    // column follows from the start alone, so a range is drawn within one day. At a width of 800,
    // a start two days after the first gives 300 to 400.
    const qint64 d = m_pCalendar->date().daysTo(from.date());
    const double c = dayWidth();
    rect.setLeft(100 + qRound(double(d) * c));
    rect.setRight(qRound(double(d + 1) * c) + 100);
    return rect;
}

bool CWidgetCalendarCanvasWeek::isWorkingTime(const QDateTime& time) const
{
    if (isUnset(time))
        return false;
    const SPracticeTime entry = entryOf(m_weekdayHours, weekdayIndex(time.date()));
    // Unlike the day version this does not compare with the calendar's date, since times of the
    // whole week are valid; each is checked against the hours of its own weekday.
    return entry.startTime() <= time.time() && time.time() < entry.endTime();
}

void CWidgetCalendarCanvasWeek::paintEvent(QPaintEvent*)
{
    if (m_weekdayHours.isEmpty() || !m_pCalendar)
        return;
    QPainter painter(this);
    const int w = width();
    painter.setPen(kGridColor);
    painter.drawLine(0, 0, 0, m_hourRows * kRowHeight);
    painter.drawLine(100, 0, 100, m_hourRows * kRowHeight);
    painter.drawLine(w - 1, 0, w - 1, m_hourRows * kRowHeight);
    const QDate sunday = m_pCalendar->date();
    for (int i = 0; i < 7; ++i) {
        const QDate day = sunday.addDays(i);
        shadeDay(painter, entryOf(m_weekdayHours, weekdayIndex(day)), day);
    }
    // An unset start needs no test here, as rangeRect() returns an empty rectangle for it and
    // nothing is filled.
    if (m_selected)
        painter.fillRect(rangeRect(m_selectionStart, m_selectionEnd), kSelectionColor);
    paintGrid(painter, 10);
    painter.setPen(kGridColor);
    const double c = dayWidth();
    for (int i = 0; i < 7; ++i) {
        // Rounds the same product as rangeRect(), so the column lines meet the edges of the fills.
        const int x = qRound(100 + double(i) * c);
        painter.drawLine(x, 0, x, m_hourRows * kRowHeight);
    }
}

// --- month --------------------------------------------------------------------------

CWidgetCalendarCanvasMonth::CWidgetCalendarCanvasMonth(QWidget* parent)
    : CWidgetCalendarCanvasWeek(parent)
    , m_selectedDate(unsetTime().date())
{
}

int CWidgetCalendarCanvasMonth::weekRows(const QDate& date)
{
    if (!date.isValid())
        return 0;
    const QDate first(date.year(), date.month(), 1);
    // Counts the leading days of the previous month too: 31 days starting on a Friday give 36 / 7,
    // rounded up to 6 rows, while 28 days starting on a Sunday fit in 4.
    return int(std::ceil(double(date.daysInMonth() + weekdayIndex(first)) / 7.0));
}

QDate CWidgetCalendarCanvasMonth::firstDate() const
{
    if (!m_monthDate.isValid())
        return QDate();
    const QDate first(m_monthDate.year(), m_monthDate.month(), 1);
    // Goes back to the Sunday on or before the 1st; if the 1st is a Wednesday, the grid starts
    // three days earlier.
    return first.addDays(-weekdayIndex(first));
}

void CWidgetCalendarCanvasMonth::getDateRange(QDate& first, QDate& last) const
{
    first = firstDate();
    // Both dates are inclusive, hence the minus one: five rows end 34 days after the first date.
    // Without a month both come back invalid.
    last = first.addDays(7 * weekRows(m_monthDate) - 1);
}

void CWidgetCalendarCanvasMonth::applyMonthHeight()
{
    setFixedHeight(weekRows(m_monthDate) * kCellHeight + 17);
}

void CWidgetCalendarCanvasMonth::showEvent(QShowEvent* event)
{
    // Calls QWidget directly, as the day version would set the height of the hour grid.
    QWidget::showEvent(event);
    applyMonthHeight();
}

void CWidgetCalendarCanvasMonth::setDate(const QDateTime& dateTime, bool select)
{
    m_shownDate = dateTime.date();
    // Paging to another month without select leaves the earlier selection in place, and it is
    // painted again once its date is back in the grid.
    if (select) {
        m_selectedDate = dateTime.date();
        m_selected = true;
        update();
    }
    // m_monthDate keeps the given day and not the 1st; firstDate() and weekRows() use only its
    // year and month.
    if (dateTime.date() != m_monthDate) {
        m_monthDate = dateTime.date();
        applyMonthHeight();
        update();
    }
}

QRect CWidgetCalendarCanvasMonth::cellRect(const QDate& date, int& column, int& row) const
{
    const QDate first = firstDate();
    // For a date before the grid, column and row are left as the caller set them, so they may be
    // used only if the rectangle is not empty.
    if (!first.isValid() || !date.isValid() || date < first)
        return QRect();
    // The 17th date of the grid has n = 16, so column 2 and row 2; at a width of 700 its cell
    // starts at x = 200 and y = 240.
    const qint64 n = first.daysTo(date);
    column = int(n % 7);
    row = int(n / 7);
    const double w = width();
    return QRect(qRound(column * w / 7.0), row * kCellHeight, qRound(w / 7.0), kCellHeight);
}

QRect CWidgetCalendarCanvasMonth::rangeRect(const QDateTime&, const QDateTime&) const
{
    return QRect();
}

QDateTime CWidgetCalendarCanvasMonth::timeAt(int x, int y) const
{
    // The lower bounds of 1 prevent divisions by zero: weekRows() is 0 before a date is set, and a
    // very narrow widget has a column width of 0.
    const int rows = qMax(1, weekRows(m_monthDate));
    const int columnWidth = qMax(1, width() / 7);
    const int rowHeight = qMax(1, height() / rows);
    const QDate date = firstDate().addDays(7 * (y / rowHeight) + x / columnWidth);
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

bool CWidgetCalendarCanvasMonth::getNewScheduleTime(QDateTime& start, QDateTime& end)
{
    const QDateTime now = kalvora::currentDateTime();
    const QDateTime moved = nextScheduleStart(now);
    const QDate date = isUnset(m_selectedDate) ? now.date() : m_selectedDate;
    // The time comes from the clock and the day from the selection, moved on by a day if the
    // proposal passes midnight. With the 12th selected, 14:10 gives the 12th at 14:30, and 23:40
    // gives the 13th at 00:00.
    start = QDateTime(date.addDays(now.date().daysTo(moved.date())), moved.time(), Qt::LocalTime);
    end = newScheduleEnd(start, 3600);
    return true;
}

void CWidgetCalendarCanvasMonth::clearSelection()
{
    // With the marker date stored, getNewScheduleTime() goes back to the current date.
    m_selectedDate = unsetTime().date();
    update();
}

void CWidgetCalendarCanvasMonth::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_selectedDate = timeAt(event->pos().x(), event->pos().y()).date();
}

void CWidgetCalendarCanvasMonth::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (timeAt(event->pos().x(), event->pos().y()).date() == m_selectedDate) {
        m_selected = true;
        update();
    }
    emit signalChangeSelection();
}

void CWidgetCalendarCanvasMonth::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The signal takes a non-const reference, so it needs a named variable, which exists only
    // until this handler returns.
    QDate date = timeAt(event->pos().x(), event->pos().y()).date();
    emit signalDblClickDate(date);
}

// Left empty on purpose of the grid: the inherited handler would extend a time range while
// m_dragging is set, and the month selects whole days only.
void CWidgetCalendarCanvasMonth::mouseMoveEvent(QMouseEvent*)
{
}

void CWidgetCalendarCanvasMonth::drawDayNumber(QPainter& painter, const QDate& date, int column, int row,
                                               double cellWidth)
{
    const QDate today = kalvora::currentDate();
    // The first cell and every 1st also name the month, as in 3.1, so the change of month can be
    // seen; today shows just its day, in the heavier weight. The pen is the caller's, black in the
    // grid and white on the selection.
    const bool first = date == firstDate() || date.day() == 1;
    QFont font(QStringLiteral("Arial"), 10);
    if (first || date == today)
        font.setWeight(75);
    painter.setFont(font);
    const QString text = first && date != today ? QString::asprintf("%d.%d", date.month(), date.day())
                                                : QString::asprintf("%d", date.day());
    const QRect box(qRound(column * cellWidth + 10), row * kCellHeight + 10, qRound(cellWidth), 60);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

void CWidgetCalendarCanvasMonth::paintEvent(QPaintEvent*)
{
    if (m_weekdayHours.isEmpty() || !m_monthDate.isValid())
        return;
    QPainter painter(this);
    const int w = width();
    const int rows = weekRows(m_monthDate);
    // Based on w - 1 so that the eighth line falls on the last visible pixel column and not just
    // outside the widget.
    const double cw = double(w - 1) / 7.0;
    const QDate today = kalvora::currentDate();
    painter.setPen(kGridColor);
    for (int i = 0; i <= rows; ++i)
        painter.drawLine(0, kCellHeight * i, w, kCellHeight * i);
    for (int i = 0; i <= 7; ++i)
        painter.drawLine(qRound(i * cw), 0, qRound(i * cw), kCellHeight * rows);
    const QDate first = firstDate();
    auto band = [](const QRect& cell) { return QRect(cell.left(), cell.top(), cell.width(), 6); };
    for (int n = 0; n < rows * 7; ++n) {
        const QDate date = first.addDays(n);
        int column = 0;
        int row = 0;
        const QRect cell = cellRect(date, column, row);
        // The fill has to precede the number and the band, or it would cover them.
        if (date == today)
            painter.fillRect(cell, kTodayColor);
        painter.setPen(Qt::black);
        drawDayNumber(painter, date, column, row, cw);
        if (date == today)
            painter.fillRect(band(cell), kTodayBandColor);
    }
    QDate last;
    QDate firstShown;
    getDateRange(firstShown, last);
    // The selected cell is painted over the finished grid, so its fill hides the black number and,
    // on today, the band; both are drawn again below.
    if (m_selected && m_selectedDate >= firstShown && m_selectedDate <= last) {
        int column = 0;
        int row = 0;
        const QRect cell = cellRect(m_selectedDate, column, row);
        painter.fillRect(cell, kSelectionColor);
        painter.setPen(Qt::white);
        if (m_selectedDate == today)
            painter.fillRect(band(cell), kTodayBandColor);
        drawDayNumber(painter, m_selectedDate, column, row, cw);
    }
}
