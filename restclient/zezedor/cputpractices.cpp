/*
 * Sends the clinic record as a PUT, nested under "practice". The base calls writeBody while
 * building the request, so the public field must be filled before then.
 */
#include "cputpractices.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutPractices::CPutPractices(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePut)
{
}

QString CPutPractices::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/practices");
}

bool CPutPractices::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("practice"), practice.toJson());
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
