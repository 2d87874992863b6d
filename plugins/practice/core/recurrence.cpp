/*
 * Both public functions run through walk(), which asks candidate() for the date at each index and
 * hands those inside the window to a callback. One callback builds copies of the series, the other
 * just adds up. The loop stops at the first date past the window or the series' limit, so it
 * depends on candidate() giving later dates for higher indexes.
 */
#include "recurrence.h"

#include <functional>

namespace kalvora {

namespace {

// Day 31 in April gives 30 April, and 29 February gives 28 February in a common year. An
// impossible month gives an invalid date, which ends the walk.
QDate clampedDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, qMin(day, first.daysInMonth())) : QDate();
}

// The n-th candidate date of the series (n from 0), invalid past the calendar.
QDate candidate(const ScheduleData& series, const QDate& firstDay, const QDate& pattern, qint64 n)
{
    switch (series.recurrenceType) {
    case kpquellarclient::zezedor::Daily:
        return firstDay.addDays(n);
    case kpquellarclient::zezedor::Weekly: {
        // The 7 keeps the difference from going negative: a Monday pattern (1) with a first day on
        // Thursday (4) gives 4 days ahead.
        const int ahead = (pattern.dayOfWeek() - firstDay.dayOfWeek() + 7) % 7;
        return firstDay.addDays(ahead + 7 * n);
    }
    case kpquellarclient::zezedor::Monthly: {
        // Counting in whole months carries the year: November 2024 with n = 3 is 24301, so year
        // 2025, remainder 1, February.
        const qint64 months = qint64(firstDay.year()) * 12 + (firstDay.month() - 1) + n;
        return clampedDate(int(months / 12), int(months % 12) + 1, pattern.day());
    }
    case kpquellarclient::zezedor::Yearly:
        return clampedDate(firstDay.year() + int(n), pattern.month(), pattern.day());
    default:
        return QDate();
    }
}

// Calls `take` for each candidate dated from … to; `take` gets the date.
void walk(const QDate& from, const QDate& to, const ScheduleData& series, const std::function<void(const QDate&)>& take)
{
    if (from > to || series.recurrenceType < kpquellarclient::zezedor::Daily
        || series.recurrenceType > kpquellarclient::zezedor::Yearly)
        return;
    const QDate firstDay = series.recurrenceStart.date();
    const QDate lastDay = series.recurrenceEnd.date();
    // An occurrence's start is its own day, so the series' start is preferred.
    const QDate pattern = (series.seriesStart.date().isValid() ? series.seriesStart : series.start).date();
    const QTime startTime = series.start.time();
    const QTime endTime = series.end.time();
    if (!firstDay.isValid() || !lastDay.isValid() || !pattern.isValid() || !from.isValid() || !to.isValid())
        return;
    // The limit is the last day at the end time, a candidate its day at the start time.
    auto pastLimit = [&](const QDate& date) {
        return date > lastDay || (date == lastDay && startTime > endTime);
    };
    for (qint64 n = 0;; ++n) {
        const QDate date = candidate(series, firstDay, pattern, n);
        if (!date.isValid() || date > to || pastLimit(date))
            return;
        if (date >= from)
            take(date);
    }
}

} // namespace

QVector<ScheduleData*> expandRecurrence(const QDate& from, const QDate& to, const ScheduleData& series)
{
    QVector<ScheduleData*> occurrences;
    const QDate firstDay = series.recurrenceStart.date();
    const QDateTime ownStart = series.seriesStart.date().isValid() ? series.seriesStart : series.start;
    const QDateTime ownEnd = series.seriesEnd.date().isValid() ? series.seriesEnd : series.end;
    walk(from, to, series, [&](const QDate& date) {
        // A monthly candidate can precede the first day: first day 20 March with pattern day 5
        // gives 5 March at n = 0.
        if (date < firstDay)
            return;
        auto* occurrence = new ScheduleData(series); // the caller owns it
        occurrence->start = QDateTime(date, series.start.time(), Qt::LocalTime);
        occurrence->end = QDateTime(date, series.end.time(), Qt::LocalTime);
        occurrence->seriesStart = ownStart;
        occurrence->seriesEnd = ownEnd;
        occurrences.append(occurrence);
    });
    return occurrences;
}

int countRecurrence(const QDate& from, const QDate& to, const ScheduleData& series)
{
    int count = 0;
    walk(from, to, series, [&](const QDate&) { ++count; });
    return count;
}

} // namespace kalvora
