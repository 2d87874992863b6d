#include "cdeletesuperimpositions.h"

namespace kpquellarclient {
namespace zezedor {

CDeleteSuperimpositions::CDeleteSuperimpositions(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, eDelete)
{
}

QString CDeleteSuperimpositions::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/superimpositions/name/") + encodeValue(name);
}

} // namespace zezedor
} // namespace kpquellarclient
