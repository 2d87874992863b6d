#pragma once
// Stores the order of an analysis's measurement groups.

#include "zezedor/czezedorwritebase.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CPostAnalysesForMeasurementGroupsOrder : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPostAnalysesForMeasurementGroupsOrder(kprestclient::IHttpClient* client);

    // inputs
    QVector<QString> groupNames;
    QString analysisName;
    int modalityIndex = -1;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
