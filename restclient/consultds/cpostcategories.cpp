/*
 * Posts a new category and gives the create base what it needs to recognise one that an earlier
 * attempt already made. attemptContent() describes the create as JSON, newLookup() asks for a
 * category by name, and listedIds() and findOwn() read that lookup's single record. ownerKey() and
 * ownerOf() build their keys from parent, type and the name asked for.
 */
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
    lookup->name = sought().value(QStringLiteral("strCategoryName")).toString();
    return lookup;
}

QStringList CPostCategories::listedIds(CApiBase* lookup) const
{
    // The static_cast checks nothing, so lookup must be the CGetCategoriesByName that newLookup()
    // makes.
    const SConsultCategory& listed = static_cast<CGetCategoriesByName*>(lookup)->vecCategoryPassInfo;
    // An id of 0 or less stands for no category and gives an empty list; id 42 gives {"42"}.
    return listed.nCategoryId > 0 ? QStringList {QString::number(listed.nCategoryId)} : QStringList();
}

QJsonObject CPostCategories::attemptContent() const
{
    // The lookup is by this press's name: an earlier press is found only under the same one.
    return QJsonObject {{QStringLiteral("strCategoryName"), category.strCategoryName},
                        {QStringLiteral("nParentsId"), category.nParentsId},
                        {QStringLiteral("nCategoryType"), category.nCategoryType},
                        {QStringLiteral("askedName"), askedName.isEmpty() ? category.strCategoryName : askedName}};
}

// Needs the same name in any letter case, the same parent, the same type and an id absent from
// known. With known {"42"}, a matching record of id 42 is turned down and one of id 57 is taken.
bool CPostCategories::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    const SConsultCategory& listed = static_cast<CGetCategoriesByName*>(lookup)->vecCategoryPassInfo;
    if (listed.strCategoryName.compare(attempt.value(QStringLiteral("strCategoryName")).toString(), Qt::CaseInsensitive) != 0
        || listed.nParentsId != attempt.value(QStringLiteral("nParentsId")).toInt()
        || listed.nCategoryType != attempt.value(QStringLiteral("nCategoryType")).toInt()
        || known.contains(QString::number(listed.nCategoryId)))
        return false;
    foundId = listed.nCategoryId;
    return true;
}

// Case folding gives "Knee" and "KNEE" one key under the same parent and type. The parts and their
// order must stay those of ownerKey(), or the two would name different owners.
QString CPostCategories::ownerOf(const SConsultCategory& category, const QString& askedName)
{
    return CCreateOwner::keyOf(
        {QString::number(category.nParentsId), QString::number(category.nCategoryType), askedName.toCaseFolded()});
}

CCreateOwner CPostCategories::ownerKey() const
{
    // Without the name asked for, the name sent is the one the user typed.
    return CCreateOwner::of({QString::number(category.nParentsId), QString::number(category.nCategoryType),
                             (askedName.isEmpty() ? category.strCategoryName : askedName).toCaseFolded()});
}

} // namespace consultds
} // namespace kpquellarclient
