/*
 * Addresses a DELETE at one race by its encoded name alone, since a race here carries no modality.
 */
#include "cdeleteraces.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CDeleteRaces::CDeleteRaces(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, eDelete)
{
}

QString CDeleteRaces::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/races/name/") + encodeValue(name);
}

} // namespace zezedor
} // namespace kpquellarclient
