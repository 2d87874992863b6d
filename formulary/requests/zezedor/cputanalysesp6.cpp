/*
 * Sends the disused flag of one analysis by PUT, through a path of its own; name and modality in
 * the body pick the analysis.
 */
#include "cputanalysesp6.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CPutAnalysesP6::CPutAnalysesP6(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePut)
{
}

QString CPutAnalysesP6::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/analysesp6");
}

bool CPutAnalysesP6::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("disused"), disused);
    putModality(body, modalityIndex);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
