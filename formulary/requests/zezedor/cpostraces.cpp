/*
 * Creates a race by POST from its name, label and userAdded flag.
 */
#include "cpostraces.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CPostRaces::CPostRaces(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePost)
{
}

QString CPostRaces::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/races");
}

bool CPostRaces::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("label"), label);
    body.insert(QStringLiteral("userAdded"), userAdded);
    return true;
}

// Same address as the create itself: the lookup reads the whole race list instead of one record
// addressed by name.
QString CPostRaces::lookupPath() const
{
    return QStringLiteral("/api/v1/zezedor/races");
}

} // namespace zezedor
} // namespace kpquellarclient
