/*
 * Posts one appointment and supplies the steps by which an earlier attempt can be recognised in
 * the server's list. The lookup reads the schedules around the attempt's period, listedIds gives
 * their ids, and findOwn picks an equal one with an id not yet known. Either the parsed reply or
 * that match sets id.
 */
#include "cpostschedulesr3.h"

#include "cgetschedulesr3.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

namespace {

// The period's bound a minute wider, so that an appointment of no length is listed too.
QString widened(const QString& stamp, int seconds)
{
    // With -60 a start of 09:00:00 becomes 08:59:00; a stamp that is no ISO date-time goes out
    // unchanged.
    const QDateTime time = QDateTime::fromString(stamp, Qt::ISODate);
    return time.isValid() ? time.addSecs(seconds).toString(Qt::ISODate) : stamp;
}

bool sameAppointment(const SSchedule& a, const SSchedule& b)
{
    // The recurrence is compared by its name, the form in which the list sends it.
    return a.startTimestamp == b.startTimestamp && a.endTimestamp == b.endTimestamp && a.docName == b.docName
           && a.chartNo == b.chartNo && a.patLastName == b.patLastName && a.patFirstName == b.patFirstName
           && a.chairName == b.chairName && a.description == b.description
           && recurrenceTypeName(a.recurrenceType) == recurrenceTypeName(b.recurrenceType)
           && a.recurrenceStartTime == b.recurrenceStartTime && a.recurrenceEndTime == b.recurrenceEndTime;
}

} // namespace

CPostSchedulesR3::CPostSchedulesR3(kprestclient::IHttpClient* client)
    : CCreateBase(client, ePost)
{
}

void CPostSchedulesR3::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/schedulesr3"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("schedule"), schedule.toJson()}}));
}

void CPostSchedulesR3::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
    id = reply.value(QStringLiteral("id")).toInt();
}

CApiBase* CPostSchedulesR3::newLookup()
{
    // The period of the appointment sought: an earlier press's may have been another.
    const SSchedule sent = SSchedule::fromJson(sought().value(QStringLiteral("schedule")).toObject());
    // Start and end must be set here, since the lookup builds its path from them.
    auto* lookup = new CGetSchedulesR3(m_client); // the create base takes it over
    lookup->startTimestamp = widened(sent.startTimestamp, -60);
    lookup->endTimestamp = widened(sent.endTimestamp, 60);
    return lookup;
}

QStringList CPostSchedulesR3::listedIds(CApiBase* lookup) const
{
    QStringList ids;
    // The cast relies on the lookup being the one newLookup made. Ids become texts to match the
    // known list.
    for (const SScheduleInfo& listed : static_cast<CGetSchedulesR3*>(lookup)->schedules)
        ids << QString::number(listed.id);
    return ids;
}

bool CPostSchedulesR3::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    const SSchedule sent = SSchedule::fromJson(attempt.value(QStringLiteral("schedule")).toObject());
    for (const SScheduleInfo& listed : static_cast<CGetSchedulesR3*>(lookup)->schedules) {
        // Equal content is not enough: an identical appointment whose id was already known is
        // another one, and taking it would report the wrong id.
        if (sameAppointment(listed, sent) && !known.contains(QString::number(listed.id))) {
            id = listed.id;
            return true;
        }
    }
    return false;
}

CCreateOwner CPostSchedulesR3::ownerKey() const
{
    // The first ten characters of an ISO stamp are its yyyy-MM-dd part, so the time of day does
    // not enter the key.
    return CCreateOwner::of({schedule.startTimestamp.left(10), schedule.chartNo});
}

} // namespace zezedor
} // namespace kpquellarclient
