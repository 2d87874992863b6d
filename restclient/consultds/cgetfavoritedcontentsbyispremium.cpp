#include "cgetfavoritedcontentsbyispremium.h"

namespace kpquellarclient {
namespace consultds {

CGetFavoritedContentsByIsPremium::CGetFavoritedContentsByIsPremium(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetFavoritedContentsByIsPremium::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/favoritedcontentsbyispremium/ispremium/") + encodeValue(bIsPremium ? QStringLiteral("true") : QStringLiteral("false")));
}

void CGetFavoritedContentsByIsPremium::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the list is no empty list: the contents could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("vecFavoritedContents")), QStringLiteral("favorite contents"))) {
        errorCode = getErrorCode();
        return;
    }
    vecFavoritedContents = readContents(reply.value(QStringLiteral("vecFavoritedContents")));
    bIsPremiumReply = reply.value(QStringLiteral("bIsPremium")).toBool();
}

} // namespace consultds
} // namespace kpquellarclient
