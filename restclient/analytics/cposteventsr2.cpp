/*
 * Sends the four input texts as a JSON body by POST and takes the error code and message from the
 * JSON reply.
 */
#include "cposteventsr2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace analytics {

CPostEventsR2::CPostEventsR2(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostEventsR2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/analytics/eventsr2"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("eventType"), eventType);
    body.insert(QStringLiteral("appName"), appName);
    body.insert(QStringLiteral("userName"), userName);
    body.insert(QStringLiteral("message"), message);
    setRequestJson(QJsonDocument(body));
}

void CPostEventsR2::parseReply()
{
    // A missing field, or one of another type, reads as 0 or as an empty text, so a reply without
    // errorCode gives 0.
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace analytics
} // namespace kpquellarclient
