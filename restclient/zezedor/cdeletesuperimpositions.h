#pragma once
// Deletes one superimposition definition by name.

#include "czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CDeleteSuperimpositions : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CDeleteSuperimpositions(kprestclient::IHttpClient* client);

    // inputs
    QString name;

protected:
    QString urlPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
