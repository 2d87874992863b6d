/*
 * Sends the whole chair list in one PUT: the base's buildRequest asks urlPath for the address and
 * writeBody for the JSON, so chairs must be filled before the request is built.
 */
#include "cputpracticechairs.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutPracticeChairs::CPutPracticeChairs(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePut)
{
}

QString CPutPracticeChairs::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/practicechairs");
}

bool CPutPracticeChairs::writeBody(QJsonObject& body) const
{
    QJsonArray list;
    for (const SPracticeChair& chair : chairs)
        list.append(chair.toJson());
    // With no chairs the key still goes out, holding an empty array.
    body.insert(QStringLiteral("chairs"), list);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
