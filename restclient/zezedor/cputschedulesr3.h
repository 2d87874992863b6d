/*
 * Declares a PUT whose two inputs, an id and a replacement record, are read when the base builds
 * the request; the reply lands in the base's errorCode and errorMessage.
 */
#pragma once
// Replaces one appointment.

#include "czezedorwritebase.h"
#include "sschedule.h"

namespace kpquellarclient {
namespace zezedor {

class CPutSchedulesR3 : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPutSchedulesR3(kprestclient::IHttpClient* client);

    // inputs
    int oldScheduleId = -1;
    SSchedule newSchedule;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
