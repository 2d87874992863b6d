/*
 * Sends a category's cart state as a PUT and reads back the error code and message.
 */
#include "cputcartedcategoriesbyidandiscarted.h"

namespace kpquellarclient {
namespace consultds {

CPutCartedCategoriesByIDAndIsCarted::CPutCartedCategoriesByIDAndIsCarted(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutCartedCategoriesByIDAndIsCarted::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/cartedcategoriesbyidandiscarted"));
    setBodyType(eJsonBody);
    // bIsCarted is the wanted state, not a toggle: true asks for the cart, false for removal, and
    // it goes out as false unless the caller sets it.
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("nCategoryId"), nCategoryId}, {QStringLiteral("bIsCarted"), bIsCarted}}));
}

void CPutCartedCategoriesByIDAndIsCarted::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
