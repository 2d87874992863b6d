/*
 * Converts an appointment to and from JSON, keeping the recurrence as a number in memory and as a
 * word on the wire. One table, recurrenceNames, serves both directions, so the two cannot drift
 * apart.
 */
#include "sschedule.h"

#include <QStringList>

namespace kpquellarclient {
namespace zezedor {

namespace {

const QStringList& recurrenceNames()
{
    // Position is the value, so the order must follow ERecurrenceType: a word inserted before
    // "Weekly" would move it from 2 to 3. The static list is split once, on the first call.
    static const QStringList names = QStringLiteral("NoRecurrence, Daily, Weekly, Monthly, Yearly").split(QStringLiteral(", "));
    return names;
}

} // namespace

QString recurrenceTypeName(int type)
{
    // The range check must come first, as at() requires a valid index: 2 gives "Weekly", while -1
    // and 5 give an empty string.
    return type >= 0 && type < recurrenceNames().size() ? recurrenceNames().at(type) : QString();
}

int recurrenceTypeFromName(const QString& name)
{
    // The match is on the whole word and its case: "Weekly" gives 2, "weekly" gives -1.
    return recurrenceNames().indexOf(name);
}

QJsonObject SSchedule::toJson() const
{
    // A recurrenceType of -1 goes out as an empty string; the key itself is still sent.
    return {{QStringLiteral("startTimestamp"), startTimestamp},
            {QStringLiteral("endTimestamp"), endTimestamp},
            {QStringLiteral("type"), type},
            {QStringLiteral("docName"), docName},
            {QStringLiteral("chartNo"), chartNo},
            {QStringLiteral("patLastName"), patLastName},
            {QStringLiteral("patFirstName"), patFirstName},
            {QStringLiteral("chairName"), chairName},
            {QStringLiteral("description"), description},
            {QStringLiteral("recurrenceType"), recurrenceTypeName(recurrenceType)},
            {QStringLiteral("recurrenceStartTime"), recurrenceStartTime},
            {QStringLiteral("recurrenceEndTime"), recurrenceEndTime}};
}

SSchedule SSchedule::fromJson(const QJsonObject& o)
{
    SSchedule s;
    // toInt alone would read a missing id as 0, so absence is tested first and mapped to -1, the
    // field's default.
    s.id = o.contains(QStringLiteral("id")) ? o.value(QStringLiteral("id")).toInt() : -1;
    s.startTimestamp = o.value(QStringLiteral("startTimestamp")).toString();
    s.endTimestamp = o.value(QStringLiteral("endTimestamp")).toString();
    s.type = o.value(QStringLiteral("type")).toInt();
    s.docName = o.value(QStringLiteral("docName")).toString();
    s.chartNo = o.value(QStringLiteral("chartNo")).toString();
    s.patLastName = o.value(QStringLiteral("patLastName")).toString();
    s.patFirstName = o.value(QStringLiteral("patFirstName")).toString();
    s.chairName = o.value(QStringLiteral("chairName")).toString();
    s.description = o.value(QStringLiteral("description")).toString();
    // A missing or unknown word gives -1, not the NoRecurrence a fresh SSchedule starts with.
    // Written back, -1 becomes an empty string, which reads as -1 again.
    s.recurrenceType = recurrenceTypeFromName(o.value(QStringLiteral("recurrenceType")).toString());
    s.recurrenceStartTime = o.value(QStringLiteral("recurrenceStartTime")).toString();
    s.recurrenceEndTime = o.value(QStringLiteral("recurrenceEndTime")).toString();
    return s;
}

} // namespace zezedor
} // namespace kpquellarclient
