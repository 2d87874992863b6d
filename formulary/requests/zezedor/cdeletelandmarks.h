#pragma once
// Deletes one landmark definition of a modality by name.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CDeleteLandmarks : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CDeleteLandmarks(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    int modalityIndex = -1;

protected:
    QString urlPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
