/*
 * Posts an analysis's group names as a JSON array whose sequence is the order to store. The
 * analysis is identified by its name and modality in the body, not in the path.
 */
#include "cpostanalysesformeasurementgroupsorder.h"

#include "editorbodies.h"

#include <QJsonArray>

namespace kpquellarclient {
namespace zezedor {

CPostAnalysesForMeasurementGroupsOrder::CPostAnalysesForMeasurementGroupsOrder(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePost)
{
}

QString CPostAnalysesForMeasurementGroupsOrder::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/analysesformeasurementgroupsorder");
}

bool CPostAnalysesForMeasurementGroupsOrder::writeBody(QJsonObject& body) const
{
    // The vector's sequence is kept as it stands, with no sorting or removal of duplicates.
    body.insert(QStringLiteral("analysisMeasurementGroupNames"), QJsonArray::fromStringList(QStringList(groupNames.toList())));
    body.insert(QStringLiteral("analysisName"), analysisName);
    putModality(body, modalityIndex);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
