#pragma once
// Stores the clinic's opening hours.

#include "czezedorwritebase.h"
#include "spracticehour.h"

namespace kpquellarclient {
namespace zezedor {

class CPutPracticeHours : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPutPracticeHours(kprestclient::IHttpClient* client);

    // inputs
    SPracticeHour practiceHour;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
