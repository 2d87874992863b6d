/*
 * Converts schedules between the server's record, whose times are text, and ScheduleData, whose
 * times are QDateTime, and turns opening hours into fractions of an hour and back. Reading goes
 * through scheduleTimeFromText() and writing through scheduleTimeText(), so a change to the text
 * format has to be made in both.
 */
#include "scheduledata.h"

#include <QStringList>

namespace kalvora {

namespace {

// 08:30 becomes 8.5; seconds are dropped, and an unreadable time counts as 0.
float hourOf(const QTime& time)
{
    return time.isValid() ? float(time.hour()) + float(time.minute()) / 60.0f : 0.0f;
}

QTime timeOfHour(float hour)
{
    // QTime has no 24:00, so the end of the day becomes its last second.
    if (hour >= 24.0f)
        return QTime(23, 59, 59);
    const int whole = int(hour);
    // Rounding recovers minutes a float can't hold exactly, such as 20 in 8.3333. The bound keeps
    // 9.995, which rounds to 60, at 59, because QTime rejects minute 60.
    const int minutes = qBound(0, int(qRound((hour - float(whole)) * 60.0f)), 59);
    return QTime(whole, minutes, 0);
}

} // namespace

// Members are initialised in the order they are declared, so start and end must stay declared
// before seriesStart and seriesEnd, which copy them.
ScheduleData::ScheduleData(const kpquellarclient::zezedor::SScheduleInfo& info)
    : type(info.type)
    , start(scheduleTimeFromText(info.startTimestamp))
    , end(scheduleTimeFromText(info.endTimestamp))
    , description(info.description)
    , docName(info.docName)
    , patFirstName(info.patFirstName)
    , patLastName(info.patLastName)
    , chartNo(info.chartNo)
    , chairName(info.chairName)
    , id(info.id)
    , recurrenceType(info.recurrenceType)
    , recurrenceStart(scheduleTimeFromText(info.recurrenceStartTime))
    , recurrenceEnd(scheduleTimeFromText(info.recurrenceEndTime))
    , seriesStart(start)
    , seriesEnd(end)
{
}

// The colour, visibility and column fields have no place in the record and are dropped. Called on
// an occurrence, this gives the occurrence's own day together with the id of the whole series.
kpquellarclient::zezedor::SScheduleInfo ScheduleData::toScheduleInfo() const
{
    kpquellarclient::zezedor::SScheduleInfo info;
    info.id = id;
    info.type = type;
    info.startTimestamp = scheduleTimeText(start);
    info.endTimestamp = scheduleTimeText(end);
    info.description = description;
    info.docName = docName;
    info.patFirstName = patFirstName;
    info.patLastName = patLastName;
    info.chartNo = chartNo;
    info.chairName = chairName;
    info.recurrenceType = recurrenceType;
    info.recurrenceStartTime = scheduleTimeText(recurrenceStart);
    info.recurrenceEndTime = scheduleTimeText(recurrenceEnd);
    return info;
}

// Starts from the plain record and replaces each time only where the series' own one has a date,
// so a schedule without them keeps its start and end.
kpquellarclient::zezedor::SScheduleInfo ScheduleData::toSeriesInfo() const
{
    kpquellarclient::zezedor::SScheduleInfo info = toScheduleInfo();
    if (seriesStart.date().isValid())
        info.startTimestamp = scheduleTimeText(seriesStart);
    if (seriesEnd.date().isValid())
        info.endTimestamp = scheduleTimeText(seriesEnd);
    return info;
}

// A local time in the hour a clock change skips is an invalid QDateTime that
// still holds its date and time: write those, never a shifted time.
QString scheduleTimeText(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    if (!date.isValid())
        return QString();
    return date.toString(Qt::ISODate) + QLatin1Char('T') + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime scheduleTimeFromText(const QString& text)
{
    // The date part "yyyy-MM-dd" is ten characters, so a text with a date alone, or with a space
    // as separator, is refused here.
    const int t = text.indexOf(QLatin1Char('T'));
    if (t != 10)
        return QDateTime();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    QString clock = text.mid(11);
    // Only the part after the T is searched, because the hyphens of the date would otherwise pass
    // for a negative offset.
    if (clock.endsWith(QLatin1Char('Z')) || clock.lastIndexOf(QLatin1Char('+')) > 0 || clock.lastIndexOf(QLatin1Char('-')) > 0)
        return QDateTime::fromString(text, Qt::ISODate).toLocalTime(); // a zone: the same instant, here
    const int fraction = clock.indexOf(QLatin1Char('.'));
    // The formats below take no fraction, so "09:30:00.250" is read as 09:30:00.
    if (fraction >= 0)
        clock.truncate(fraction);
    QTime time = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("HH:mm"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::LocalTime);
}

SPracticeTime::SPracticeTime(const QString& dayCode, const QString& startText, const QString& endText)
    : dayOfWeek(dayIndex(dayCode))
{
    const QTime start = QTime::fromString(startText, QStringLiteral("HH:mm:ss"));
    const QTime end = QTime::fromString(endText, QStringLiteral("HH:mm:ss"));
    startHour = hourOf(start);
    endHour = hourOf(end);
    // An end at midnight would otherwise be hour 0, before the start. Seconds are ignored, so
    // 23:59:59 counts as 24 too, while an end that does not parse stays 0.
    if (end.isValid() && ((end.hour() == 0 && end.minute() == 0) || (end.hour() == 23 && end.minute() == 59)))
        endHour = 24.0f;
}

QTime SPracticeTime::startTime() const
{
    return timeOfHour(startHour);
}

QTime SPracticeTime::endTime() const
{
    return timeOfHour(endHour);
}

int SPracticeTime::dayIndex(const QString& dayCode)
{
    // The position in this list is the weekday number, so the order must stay. The match is exact,
    // including case.
    static const QStringList codes = {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"),
                                      QStringLiteral("We"), QStringLiteral("Th"), QStringLiteral("Fr"),
                                      QStringLiteral("Sa")};
    return codes.indexOf(dayCode);
}

} // namespace kalvora
