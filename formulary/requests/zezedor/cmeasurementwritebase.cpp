/*
 * Supplies the path and JSON body shared by measurement create and change, with the subclass
 * choosing the HTTP method. The definition's own fields go in first, then its standard data as a
 * nested array.
 */
#include "cmeasurementwritebase.h"

#include "editorbodies.h"
#include "zezedor/canalysiscodes.h"

#include <QJsonArray>

namespace kpquellarclient {
namespace zezedor {

CMeasurementWriteBase::CMeasurementWriteBase(kprestclient::IHttpClient* client, EMethod method)
    : CZezedorWriteBase(client, method)
{
}

QString CMeasurementWriteBase::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/measurements");
}

bool CMeasurementWriteBase::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("label"), label);
    body.insert(QStringLiteral("shortName"), shortName);
    body.insert(QStringLiteral("description"), description);
    body.insert(QStringLiteral("descriptionImage"), imageText(descriptionImage));
    body.insert(QStringLiteral("formulaName"), formulaName);
    body.insert(QStringLiteral("params"), paramsArray(params));
    body.insert(QStringLiteral("userAdded"), userAdded);
    putModality(body, modalityIndex);
    QJsonArray entries;
    // Entries are sent in vector order and are not merged or checked, so duplicates go out as they
    // are.
    for (const auto& entry : standardData) {
        QJsonObject object;
        object.insert(QStringLiteral("race"), entry.race);
        object.insert(QStringLiteral("dentalAgeType"), entry.dentalAgeType);
        // The gender index becomes its word; an index outside the list drops the key from this
        // entry only.
        putWord(object, QStringLiteral("gender"), CAnalysisCodes::genders(), entry.gender);
        object.insert(QStringLiteral("userUpdated"), entry.userUpdated);
        object.insert(QStringLiteral("mean"), entry.mean);
        object.insert(QStringLiteral("SD"), entry.SD);
        object.insert(QStringLiteral("analysisName"), entry.analysisName);
        entries.append(object);
    }
    // Inserted even when there are no entries, so the key is present with an empty array.
    body.insert(QStringLiteral("standardData"), entries);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
