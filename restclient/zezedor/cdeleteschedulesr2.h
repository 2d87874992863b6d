#pragma once
// Removes one appointment.

#include "czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CDeleteSchedulesR2 : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CDeleteSchedulesR2(kprestclient::IHttpClient* client);

    // inputs
    int scheduleId = -1;

protected:
    QString urlPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
