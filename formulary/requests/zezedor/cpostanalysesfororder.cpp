/*
 * Posts the analysis names of one modality as a JSON array; the sequence of the vector is the
 * order to store, so callers must arrange it beforehand.
 */
#include "cpostanalysesfororder.h"

#include "editorbodies.h"

#include <QJsonArray>

namespace kpquellarclient {
namespace zezedor {

CPostAnalysesForOrder::CPostAnalysesForOrder(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePost)
{
}

QString CPostAnalysesForOrder::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/analysesfororder");
}

bool CPostAnalysesForOrder::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("analysesNames"), QJsonArray::fromStringList(QStringList(analysisNames.toList())));
    putModality(body, modalityIndex);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
