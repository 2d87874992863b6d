/*
 * Sends the code in the JSON body rather than in the path, and takes the server's verdict from the
 * reply's errorCode alone; unlike the setting reads, it sets no read state.
 */
#include "cpostsecuritycode.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace settings {

CPostSecurityCode::CPostSecurityCode(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostSecurityCode::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/settings/securitycodes"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("securityCode"), securityCode}}));
}

void CPostSecurityCode::parseReply()
{
    errorCode = m_replyJson.object().value(QStringLiteral("errorCode")).toInt();
}

} // namespace settings
} // namespace kpquellarclient
