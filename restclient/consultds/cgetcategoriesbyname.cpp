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
    // The server's "no category of that name" is an empty object; a reply
    // without the object is unread, never a name found free.
    const QJsonValue category = reply.value(QStringLiteral("vecCategoryPassInfo"));
    if (refuseUnreadable(category.isObject(), QStringLiteral("category"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(category.toObject().isEmpty() ? kprestclient::ERead::eNone : kprestclient::ERead::eFound);
    vecCategoryPassInfo = readCategory(category.toObject());
}

} // namespace consultds
} // namespace kpquellarclient
