#pragma once
// Creates a race.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostRaces : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPostRaces(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    QString label;
    bool userAdded = true;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
    // The race list holds its first attempt under its name.
    QString lookupPath() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
