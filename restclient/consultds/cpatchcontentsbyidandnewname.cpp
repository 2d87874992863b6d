/*
 * Sends a content's new name as a PATCH and reads back the server's answer; the caller fills the
 * inputs before sending, because buildRequest() copies them into the body.
 */
#include "cpatchcontentsbyidandnewname.h"

namespace kpquellarclient {
namespace consultds {

CPatchContentsByIDAndNewName::CPatchContentsByIDAndNewName(kprestclient::IHttpClient* client)
    : CApiBase(client, ePatch)
{
}

void CPatchContentsByIDAndNewName::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/contentsbyidandnewname"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("nContentId"), nContentId}, {QStringLiteral("strNewContentName"), strNewContentName}}));
}

void CPatchContentsByIDAndNewName::parseReply()
{
    // An absent key, or one of another type, reads as 0 or an empty string.
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
