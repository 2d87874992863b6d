#include "cpatchcategoriesbyidandnewname.h"

namespace kpquellarclient {
namespace consultds {

CPatchCategoriesByIDAndNewName::CPatchCategoriesByIDAndNewName(kprestclient::IHttpClient* client)
    : CApiBase(client, ePatch)
{
}

void CPatchCategoriesByIDAndNewName::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/categoriesbyidandnewname/id/%1/name/%2").arg(encodeValue(QString::number(nCategoryId))).arg(encodeValue(strNewCategoryName)));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("nCategoryId"), nCategoryId}, {QStringLiteral("strNewCategoryName"), strNewCategoryName}}));
}

void CPatchCategoriesByIDAndNewName::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
