#include "cdeletecategoriesbyid.h"

namespace kpquellarclient {
namespace consultds {

CDeleteCategoriesByID::CDeleteCategoriesByID(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

void CDeleteCategoriesByID::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/categoriesbyid/id/") + encodeValue(QString::number(nCategoryId)));
}

void CDeleteCategoriesByID::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
