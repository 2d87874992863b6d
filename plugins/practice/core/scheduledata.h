#pragma once
// The practice tab's records: one schedule with its calendar working fields,
// one doctor of the doctor list, and one opening-hours entry for drawing.
// Date-times are local wall-clock times; they travel as ISO 8601 text
// without a zone designator.

#include "zezedor/sschedule.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace kalvora {

using kpquellarclient::zezedor::ERecurrenceType;

struct ScheduleData
{
    ScheduleData() = default;
    explicit ScheduleData(const kpquellarclient::zezedor::SScheduleInfo& info);

    int type = 0; // 0 written by this program, 1 a private schedule
    QDateTime start;
    QDateTime end;
    QString description;
    QString docName;
    QString patFirstName;
    QString patLastName;
    QString chartNo;
    QString chairName;
    int id = -1; // the series' id for every occurrence of a series
    int recurrenceType = 0; // an ERecurrenceType, -1 for a word the program does not know
    QDateTime recurrenceStart;
    QDateTime recurrenceEnd;
    QColor color;
    bool visible = true;

    // Calendar working fields: the column among the schedules it overlaps.
    int column = 0;
    int columnCount = 0;

    // The series' own start and end (its pattern); an occurrence keeps them
    // beside its dated start and end.
    QDateTime seriesStart;
    QDateTime seriesEnd;

    // The record with this schedule's start and end.
    kpquellarclient::zezedor::SScheduleInfo toScheduleInfo() const;
    // The record with the series' own start and end, for parts split off a series.
    kpquellarclient::zezedor::SScheduleInfo toSeriesInfo() const;
    bool isClinicSchedule() const { return patFirstName.isEmpty() && patLastName.isEmpty(); }
    bool isSeries() const { return recurrenceType != 0; }
};

// "yyyy-MM-ddTHH:mm:ss" of the wall-clock date and time; also of a local time
// that the day's clock change skips. Empty for a date-time without a date.
QString scheduleTimeText(const QDateTime& dateTime);
// Reads that text (seconds and fractions optional); invalid when it does not parse.
QDateTime scheduleTimeFromText(const QString& text);

struct DoctorSchVisible
{
    QString name;
    bool visible = true;
};

// One opening-hours entry for drawing: one weekday, hours as fractions.
struct SPracticeTime
{
    SPracticeTime() = default;
    // `dayCode` "Su" … "Sa" (-1 for any other), times "HH:mm:ss".
    SPracticeTime(const QString& dayCode, const QString& startText, const QString& endText);

    int dayOfWeek = -1; // 0 Sunday … 6 Saturday
    float startHour = 0;
    float endHour = 0; // 24 for an end at 00:00 or 23:59

    QTime startTime() const;
    QTime endTime() const; // 23:59:59 for 24

    // 0 for "Su" … 6 for "Sa", -1 for any other text.
    static int dayIndex(const QString& dayCode);
};

} // namespace kalvora
