#include "cpostcategories.h"

namespace kpquellarclient {
namespace consultds {

CPostCategories::CPostCategories(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostCategories::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/categories"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(categoryJson(category)));
}

void CPostCategories::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
