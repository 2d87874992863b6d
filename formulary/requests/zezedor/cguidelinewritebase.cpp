/*
 * Supplies the path and JSON body shared by guideline create and change, which differ here only in
 * the HTTP method the subclass passes in. The input fields are read when writeBody() runs, so they
 * must be set before that.
 */
#include "cguidelinewritebase.h"

#include "editorbodies.h"
#include "zezedor/canalysiscodes.h"

namespace kpquellarclient {
namespace zezedor {

CGuidelineWriteBase::CGuidelineWriteBase(kprestclient::IHttpClient* client, EMethod method)
    : CZezedorWriteBase(client, method)
{
}

QString CGuidelineWriteBase::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/guidelines");
}

bool CGuidelineWriteBase::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("label"), label);
    body.insert(QStringLiteral("description"), description);
    body.insert(QStringLiteral("descriptionImage"), imageText(descriptionImage));
    // With typeIndex still at -1, or past the word list, the "type" key is left out altogether.
    putWord(body, QStringLiteral("type"), CAnalysisCodes::guidelineTypes(), typeIndex);
    body.insert(QStringLiteral("starting"), starting);
    body.insert(QStringLiteral("ending"), ending);
    body.insert(QStringLiteral("params"), paramsArray(params));
    body.insert(QStringLiteral("userAdded"), userAdded);
    putModality(body, modalityIndex);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
