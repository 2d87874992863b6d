#pragma once
// Copies the standard data of every measurement from one race to another.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostStandardDataCopyByRace : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPostStandardDataCopyByRace(kprestclient::IHttpClient* client);

    // inputs
    QString sourceRaceName;
    QString targetRaceName;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
