#pragma once
// Deletes one measurement definition of a modality by name.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CDeleteMeasurements : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CDeleteMeasurements(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    int modalityIndex = -1;

protected:
    QString urlPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
