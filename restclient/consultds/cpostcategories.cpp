#include "cpostcategories.h"

#include "cgetcategoriesbyname.h"

namespace kpquellarclient {
namespace consultds {

CPostCategories::CPostCategories(kprestclient::IHttpClient* client)
    : CCreateBase(client, ePost)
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

CApiBase* CPostCategories::newLookup()
{
    auto* lookup = new CGetCategoriesByName(m_client); // the create base takes it over
    lookup->name = category.strCategoryName;
    return lookup;
}

bool CPostCategories::findOwn(CApiBase* lookup, const QStringList& known)
{
    const SConsultCategory& listed = static_cast<CGetCategoriesByName*>(lookup)->vecCategoryPassInfo;
    if (listed.strCategoryName.compare(category.strCategoryName, Qt::CaseInsensitive) != 0
        || listed.nParentsId != category.nParentsId || listed.nCategoryType != category.nCategoryType
        || known.contains(QString::number(listed.nCategoryId)))
        return false;
    foundId = listed.nCategoryId;
    return true;
}

} // namespace consultds
} // namespace kpquellarclient
