#pragma once
// Deletes a race by name.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CDeleteRaces : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CDeleteRaces(kprestclient::IHttpClient* client);

    // inputs
    QString name;

protected:
    QString urlPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
