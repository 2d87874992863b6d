#pragma once
// Stores the clinic record.

#include "czezedorwritebase.h"
#include "spracticeinfo.h"

namespace kpquellarclient {
namespace zezedor {

class CPutPractices : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPutPractices(kprestclient::IHttpClient* client);

    // inputs
    SPracticeInfo practice;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
