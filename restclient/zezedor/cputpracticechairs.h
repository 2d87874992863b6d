#pragma once
// Stores the clinic's treatment chairs.

#include "czezedorwritebase.h"
#include "spracticehour.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CPutPracticeChairs : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPutPracticeChairs(kprestclient::IHttpClient* client);

    // inputs
    QVector<SPracticeChair> chairs;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
};

} // namespace zezedor
} // namespace kpquellarclient
