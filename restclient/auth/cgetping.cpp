/*
 * Sends a GET for which only the path is set, and takes a code and a message from the JSON reply.
 */
#include "cgetping.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace auth {

CGetPing::CGetPing(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetPing::~CGetPing() = default;

void CGetPing::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/auth/ping"));
}

void CGetPing::parseReply()
{
    // Without a JSON object in the reply, errorCode becomes 0 and message empty.
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    message = reply.value(QStringLiteral("message")).toString();
}

} // namespace auth
} // namespace kpquellarclient
