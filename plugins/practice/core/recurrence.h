#pragma once
// The occurrences of a recurring clinic schedule. Both functions walk the
// same candidates: each is computed from the series' pattern (its first day,
// and its start's weekday, day of month or month and day, clamped to the
// month's length), never from the candidate before, and gets the series'
// wall-clock start and end times.

#include "scheduledata.h"

#include <QDate>
#include <QVector>

namespace kalvora {

// The occurrences dated from … to and not before the series' first day, in
// date order; full copies of the series with their own start and end.
// The caller owns them.
QVector<ScheduleData*> expandRecurrence(const QDate& from, const QDate& to, const ScheduleData& series);
// The number of candidates dated from … to.
int countRecurrence(const QDate& from, const QDate& to, const ScheduleData& series);

} // namespace kalvora
