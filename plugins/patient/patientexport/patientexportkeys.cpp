/*
 * Holds the name tables of the patient export index as function-local statics: each list is built
 * on the first call to its function and handed out by reference afterwards. The order inside a
 * list matters, because it is the order of the elements in the file. The two type tests compare a
 * key with fixed names, so a new number or boolean key has to be added there as well as to its
 * list.
 */
#include "patientexportkeys.h"

namespace kalvora {
namespace patientexport {

const QStringList& patientKeys()
{
    static const QStringList keys = {
        QStringLiteral("ChartNo"), QStringLiteral("PhotoId"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
        QStringLiteral("Gender"),  QStringLiteral("DOB"),     QStringLiteral("Race"),     QStringLiteral("Job"),
        QStringLiteral("SocialID"), QStringLiteral("Phone"),  QStringLiteral("Mobile"),   QStringLiteral("Email"),
        QStringLiteral("Zip"),     QStringLiteral("Address")};
    return keys;
}

const QStringList& patientAttributeKeys()
{
    static const QStringList keys = {QStringLiteral("MiddleName"), QStringLiteral("Classification"),
                                     QStringLiteral("RegisteredDateTime"), QStringLiteral("Withheld")};
    return keys;
}

const QStringList& chartKeys()
{
    static const QStringList keys = {QStringLiteral("CreatedDatetime"), QStringLiteral("UpdatedDatetime"),
                                     QStringLiteral("ChartType"), QStringLiteral("FileName")};
    return keys;
}

// "Classification" is also a patient attribute, so a key alone does not tell which record it
// belongs to.
const QStringList& recordSetKeys()
{
    static const QStringList keys = {QStringLiteral("Stage"),     QStringLiteral("CreatedDate"),
                                     QStringLiteral("SeqNo"),     QStringLiteral("Classification"),
                                     QStringLiteral("DentalAge"), QStringLiteral("Description")};
    return keys;
}

const QStringList& imageKeys()
{
    static const QStringList keys = {QStringLiteral("FileName"), QStringLiteral("RegisteredImageFileName"),
                                     QStringLiteral("ImportedDatetime"), QStringLiteral("IsAnalyzed"),
                                     QStringLiteral("AnalyzedDateTime")};
    return keys;
}

const QStringList& vtostoKeys()
{
    static const QStringList keys = {QStringLiteral("Name"), QStringLiteral("CreatedDatetime"),
                                     QStringLiteral("UpdatedDatetime")};
    return keys;
}

// The match is exact and case-sensitive: "SeqNo" is a number, "seqno" is not.
bool isIntKey(const QString& key)
{
    return key == QLatin1String("ChartType") || key == QLatin1String("SeqNo") || key == QLatin1String("DentalAge");
}

bool isBoolKey(const QString& key)
{
    return key == QLatin1String("IsAnalyzed");
}

} // namespace patientexport
} // namespace kalvora
