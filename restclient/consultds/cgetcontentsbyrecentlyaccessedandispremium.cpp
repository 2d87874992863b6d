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
    // A reply without the list is no empty list: the contents could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("vecRecentContents")), QStringLiteral("recent contents"))) {
        errorCode = getErrorCode();
        return;
    }
    vecRecentContents = readContents(reply.value(QStringLiteral("vecRecentContents")));
    bIsPremiumReply = reply.value(QStringLiteral("bIsPremium")).toBool();
}

} // namespace consultds
} // namespace kpquellarclient
