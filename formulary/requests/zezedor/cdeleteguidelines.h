#pragma once
// Deletes one guideline definition of a modality by name.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CDeleteGuidelines : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CDeleteGuidelines(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    int modalityIndex = -1;

protected:
    QString urlPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
