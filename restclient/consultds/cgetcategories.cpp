#include "cgetcategories.h"

namespace kpquellarclient {
namespace consultds {

CGetCategories::CGetCategories(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetCategories::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/categories"));
}

void CGetCategories::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    vecCategoryList = readCategories(reply.value(QStringLiteral("vecCategoryList")));
}

} // namespace consultds
} // namespace kpquellarclient
