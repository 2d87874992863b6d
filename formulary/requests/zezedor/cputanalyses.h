#pragma once
// Sends what changed in an analysis: its measurements and guidelines added, moved or removed.

#include "zezedor/czezedorwritebase.h"
#include "seditorrecords.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CPutAnalyses : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPutAnalyses(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    QString label;
    bool userAdded = false;
    int modalityIndex = -1;
    QVector<SGroupMeasurement> deletedMeasurements;
    QVector<SGroupMeasurementInfo> addedMeasurements;
    QVector<SGroupMeasurementInfo> changedMeasurements;
    QVector<QString> deletedGuidelineNames;
    QVector<QString> addedGuidelineNames;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
