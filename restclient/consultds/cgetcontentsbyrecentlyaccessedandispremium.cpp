#include "cgetcontentsbyrecentlyaccessedandispremium.h"

namespace kpquellarclient {
namespace consultds {

CGetContentsByRecentlyAccessedAndIsPremium::CGetContentsByRecentlyAccessedAndIsPremium(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetContentsByRecentlyAccessedAndIsPremium::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/contentsbyrecentlyaccessedandispremium/bIsPremium/") + encodeValue(bIsPremium ? QStringLiteral("true") : QStringLiteral("false")));
}

void CGetContentsByRecentlyAccessedAndIsPremium::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    vecRecentContents = readContents(reply.value(QStringLiteral("vecRecentContents")));
    bIsPremiumReply = reply.value(QStringLiteral("bIsPremium")).toBool();
}

} // namespace consultds
} // namespace kpquellarclient
