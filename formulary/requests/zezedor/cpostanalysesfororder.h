#pragma once
// Stores the order of the analyses of a modality.

#include "zezedor/czezedorwritebase.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CPostAnalysesForOrder : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPostAnalysesForOrder(kprestclient::IHttpClient* client);

    // inputs
    QVector<QString> analysisNames;
    int modalityIndex = -1;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
