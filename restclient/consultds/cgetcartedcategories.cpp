#include "cgetcartedcategories.h"

namespace kpquellarclient {
namespace consultds {

CGetCartedCategories::CGetCartedCategories(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetCartedCategories::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/cartedcategories"));
}

void CGetCartedCategories::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    vecCategoryList = readCategories(reply.value(QStringLiteral("vecCategoryList")));
}

} // namespace consultds
} // namespace kpquellarclient
