/*
 * Sends a PUT that names one content and keeps the error code and message of the reply.
 */
#include "cputcontentsbyidforlastaccess.h"

namespace kpquellarclient {
namespace consultds {

CPutContentsByIDForLastAccess::CPutContentsByIDForLastAccess(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutContentsByIDForLastAccess::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/contentsbyidforlastaccess"));
    setBodyType(eJsonBody);
    // Only the id travels; no time is sent from here. An id the caller leaves unset goes out as 0.
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("nContentId"), nContentId}}));
}

void CPutContentsByIDForLastAccess::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
