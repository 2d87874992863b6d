#pragma once
// The clinic's opening hours and treatment chairs as the server keeps them.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct SPracticeChair
{
    int seqNo = 0;
    QString name;

    QJsonObject toJson() const { return {{QStringLiteral("seqNo"), seqNo}, {QStringLiteral("name"), name}}; }
    static SPracticeChair fromJson(const QJsonObject& o)
    {
        return {o.value(QStringLiteral("seqNo")).toInt(), o.value(QStringLiteral("name")).toString()};
    }
};

// One opening-hours entry; days are "Mo|We"-style codes, times "HH:mm:ss".
struct SPracticeTime
{
    int seqNo = 0;
    QString days;
    QString startTime;
    QString endTime;

    QJsonObject toJson() const
    {
        return {{QStringLiteral("seqNo"), seqNo}, {QStringLiteral("days"), days},
                {QStringLiteral("startTime"), startTime}, {QStringLiteral("endTime"), endTime}};
    }
    static SPracticeTime fromJson(const QJsonObject& o)
    {
        return {o.value(QStringLiteral("seqNo")).toInt(), o.value(QStringLiteral("days")).toString(),
                o.value(QStringLiteral("startTime")).toString(), o.value(QStringLiteral("endTime")).toString()};
    }
};

// Clock type 0 is the 12-hour clock, 1 the 24-hour clock.
struct SPracticeHour
{
    int clockType = 0;
    QVector<SPracticeTime> practiceTimes;

    QJsonArray timesJson() const
    {
        QJsonArray out;
        for (const SPracticeTime& time : practiceTimes)
            out.append(time.toJson());
        return out;
    }
    static SPracticeHour fromJson(const QJsonObject& o)
    {
        SPracticeHour hour;
        hour.clockType = o.value(QStringLiteral("clockType")).toInt();
        for (const QJsonValue& value : o.value(QStringLiteral("practiceTimes")).toArray())
            hour.practiceTimes.append(SPracticeTime::fromJson(value.toObject()));
        return hour;
    }
};

// The names the schedule and settings code use for the same records.
using SPracticeHours = SPracticeHour;
using SPracticeTimeInfo = SPracticeTime;

} // namespace zezedor
} // namespace kpquellarclient
