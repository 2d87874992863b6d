/*
 * Declares a request without inputs that collects measurement definitions from all modalities
 * together with their modality text.
 */
#pragma once
// Every measurement definition of every modality.

#include "capibase.h"
#include "commonstore_global.h"
#include "slandmarkinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetMeasurementsByAllModalities : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetMeasurementsByAllModalities(kprestclient::IHttpClient* client);
    ~CGetMeasurementsByAllModalities() override;

    // outputs
    qint32 errorCode = 0;
    // Left unchanged when the reply is refused, so errorCode must be read to tell that from an
    // empty result.
    QVector<QPair<QString, SMeasurementInfo>> measurements;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
