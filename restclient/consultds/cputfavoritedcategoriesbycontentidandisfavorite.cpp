/*
 * Tells the server by PUT whether a content is a favourite and keeps the reply's error code and
 * message.
 */
#include "cputfavoritedcategoriesbycontentidandisfavorite.h"

namespace kpquellarclient {
namespace consultds {

CPutFavoritedCategoriesByContentIDAndIsFavorite::CPutFavoritedCategoriesByContentIDAndIsFavorite(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutFavoritedCategoriesByContentIDAndIsFavorite::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/favoritedcategoriesbycontentidandisfavorite"));
    setBodyType(eJsonBody);
    // The wanted state travels beside the id. Its default, false, asks for removal from the
    // favourites, so the caller must set both fields before sending.
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("nContentId"), nContentId}, {QStringLiteral("bIsFavorite"), bIsFavorite}}));
}

void CPutFavoritedCategoriesByContentIDAndIsFavorite::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
