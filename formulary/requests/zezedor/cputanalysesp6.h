#pragma once
// Stores whether an analysis is out of use.

#include "zezedor/czezedorwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPutAnalysesP6 : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPutAnalysesP6(kprestclient::IHttpClient* client);

    // inputs
    QString name;
    int modalityIndex = -1;
    bool disused = false;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
