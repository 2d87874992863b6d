/*
 * Converts the service's JSON into category and content records, and a category back into JSON.
 * Reading is lenient: a key that is absent or of another type gives false, 0 or an empty string,
 * not an error, so a caller that must tell a bad reply from an empty one has to check its shape
 * first. The list readers apply the single-record readers to each element.
 */
#include "consultds/sconsultcategory.h"

#include <QJsonArray>

namespace kpquellarclient {
namespace consultds {

SConsultCategory readCategory(const QJsonObject& object)
{
    SConsultCategory c;
    c.bIsCarted = object.value(QStringLiteral("bIsCarted")).toBool();
    c.bIsLocked = object.value(QStringLiteral("bIsLocked")).toBool();
    c.nCategoryId = object.value(QStringLiteral("nCategoryId")).toInt();
    c.nCategoryOrderNumber = object.value(QStringLiteral("nCategoryOrderNumber")).toInt();
    c.nCategoryType = object.value(QStringLiteral("nCategoryType")).toInt();
    c.nParentsId = object.value(QStringLiteral("nParentsId")).toInt();
    c.strCategoryName = object.value(QStringLiteral("strCategoryName")).toString();
    return c;
}

// Writes the same seven keys that readCategory() reads, so the two must change together;
// strStoredName has no key in either.
QJsonObject categoryJson(const SConsultCategory& c)
{
    return QJsonObject {{QStringLiteral("bIsCarted"), c.bIsCarted},
                        {QStringLiteral("bIsLocked"), c.bIsLocked},
                        {QStringLiteral("nCategoryId"), c.nCategoryId},
                        {QStringLiteral("nCategoryOrderNumber"), c.nCategoryOrderNumber},
                        {QStringLiteral("nCategoryType"), c.nCategoryType},
                        {QStringLiteral("nParentsId"), c.nParentsId},
                        {QStringLiteral("strCategoryName"), c.strCategoryName}};
}

SConsultContent readContent(const QJsonObject& object)
{
    SConsultContent c;
    c.bFavorite = object.value(QStringLiteral("bFavorite")).toBool();
    // Times stay the text the server sent; they are not parsed as dates here.
    c.dtLastAccessTime = object.value(QStringLiteral("dtLastAccessTime")).toString();
    c.dtRegisteredTime = object.value(QStringLiteral("dtRegisteredTime")).toString();
    c.nCategoryId = object.value(QStringLiteral("nCategoryId")).toInt();
    c.nCategoryType = object.value(QStringLiteral("nCategoryType")).toInt();
    c.nContentId = object.value(QStringLiteral("nContentId")).toInt();
    c.nContentType = object.value(QStringLiteral("nContentType")).toInt();
    c.strContentFilePath = object.value(QStringLiteral("strContentFilePath")).toString();
    c.strContentName = object.value(QStringLiteral("strContentName")).toString();
    return c;
}

// An element that is no object still gives a record, one of default values, so an array of one
// category and the number 5 yields two records.
QVector<SConsultCategory> readCategories(const QJsonValue& value)
{
    QVector<SConsultCategory> list;
    for (const QJsonValue& element : value.toArray())
        list.append(readCategory(element.toObject()));
    return list;
}

// Since each element counts, the size equals the number of entries sent, which the paged read
// compares with numItems to recognise a full page.
QVector<SConsultContent> readContents(const QJsonValue& value)
{
    QVector<SConsultContent> list;
    for (const QJsonValue& element : value.toArray())
        list.append(readContent(element.toObject()));
    return list;
}

} // namespace consultds
} // namespace kpquellarclient
