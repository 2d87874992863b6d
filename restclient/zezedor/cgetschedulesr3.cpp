#include "cgetschedulesr3.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetSchedulesR3::CGetSchedulesR3(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
}

void CGetSchedulesR3::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/schedulesr3/starttimestamp/") + encodeValue(startTimestamp)
               + QStringLiteral("/endtimestamp/") + encodeValue(endTimestamp));
}

void CGetSchedulesR3::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the list is no empty day: the appointments could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("schedules")), QStringLiteral("schedules"))) {
        errorCode = -1;
        return;
    }
    for (const QJsonValue& value : reply.value(QStringLiteral("schedules")).toArray()) {
        const QJsonObject o = value.toObject();
        auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
        // Read here, not by SSchedule::fromJson: "type" arrives as a text.
        SScheduleInfo info;
        info.id = o.value(QStringLiteral("id")).toInt();
        info.startTimestamp = text("startTimestamp");
        info.endTimestamp = text("endTimestamp");
        // The type travels as a text; a JSON number reads as no text, so 0.
        info.type = text("type").toInt(nullptr, 10);
        info.docName = text("docName");
        info.chartNo = text("chartNo");
        info.patLastName = text("patLastName");
        info.patFirstName = text("patFirstName");
        info.chairName = text("chairName");
        info.description = text("description");
        info.recurrenceType = recurrenceTypeFromName(text("recurrenceType"));
        info.recurrenceStartTime = text("recurrenceStartTime");
        info.recurrenceEndTime = text("recurrenceEndTime");
        schedules.append(info);
    }
}

} // namespace zezedor
} // namespace kpquellarclient
