#pragma once
// One measurement definition by name and modality.

#include "capibase.h"
#include "commonstore_global.h"
#include "slandmarkinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetMeasurements : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetMeasurements(kprestclient::IHttpClient* client);
    ~CGetMeasurements() override;

    // inputs
    QString name;
    qint32 modalityIndex = -1;

    // outputs
    qint32 errorCode = 0;
    SMeasurementInfo measurementInfo;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
