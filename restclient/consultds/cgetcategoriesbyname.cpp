#include "cgetcategoriesbyname.h"

namespace kpquellarclient {
namespace consultds {

CGetCategoriesByName::CGetCategoriesByName(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetCategoriesByName::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/categoriesbyname/name/") + encodeValue(name));
}

void CGetCategoriesByName::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    vecCategoryPassInfo = readCategory(reply.value(QStringLiteral("vecCategoryPassInfo")).toObject());
}

} // namespace consultds
} // namespace kpquellarclient
