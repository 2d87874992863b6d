/*
 * Supplies the path and JSON body shared by landmark create and change; the subclass chooses the
 * HTTP method. The input fields are read when writeBody() runs, so they must be filled before
 * that.
 */
#include "clandmarkwritebase.h"

#include "editorbodies.h"
#include "zezedor/canalysiscodes.h"

namespace kpquellarclient {
namespace zezedor {

CLandmarkWriteBase::CLandmarkWriteBase(kprestclient::IHttpClient* client, EMethod method)
    : CZezedorWriteBase(client, method)
{
}

QString CLandmarkWriteBase::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/landmarks");
}

bool CLandmarkWriteBase::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("label"), label);
    body.insert(QStringLiteral("shortName"), shortName);
    body.insert(QStringLiteral("description"), description);
    body.insert(QStringLiteral("descriptionImage"), imageText(descriptionImage));
    // An index outside the word list sends no "type" key, so the default of -1 means the type is
    // absent, not empty.
    putWord(body, QStringLiteral("type"), CAnalysisCodes::landmarkTypes(), typeIndex);
    body.insert(QStringLiteral("formulaName"), formulaName);
    body.insert(QStringLiteral("params"), paramsArray(params));
    body.insert(QStringLiteral("userAdded"), userAdded);
    putModality(body, modalityIndex);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
