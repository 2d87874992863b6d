/*
 * Posts just a source and a target race name; no standard data passes through this request. Both
 * names go out unchecked, so empty or identical ones are sent as given.
 */
#include "cpoststandarddatacopybyrace.h"

#include "editorbodies.h"

namespace kpquellarclient {
namespace zezedor {

CPostStandardDataCopyByRace::CPostStandardDataCopyByRace(kprestclient::IHttpClient* client)
    : CZezedorWriteBase(client, ePost)
{
}

QString CPostStandardDataCopyByRace::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/standarddatacopybyrace");
}

bool CPostStandardDataCopyByRace::writeBody(QJsonObject& body) const
{
    body.insert(QStringLiteral("sourceRaceName"), sourceRaceName);
    body.insert(QStringLiteral("targetRaceName"), targetRaceName);
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
