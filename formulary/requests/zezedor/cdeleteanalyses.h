#pragma once
// Deletes one analysis definition of a modality by name.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CDeleteAnalyses : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CDeleteAnalyses(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    int modalityIndex = -1;

protected:
    QString urlPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
