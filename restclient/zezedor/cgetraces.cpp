#include "cgetraces.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetRaces::CGetRaces(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetRaces::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/races"));
}

void CGetRaces::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the list is no clinic without races: they could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("raceList")), QStringLiteral("races"))) {
        errorCode = getErrorCode();
        return;
    }
    const QJsonArray list = reply.value(QStringLiteral("raceList")).toArray();
    for (const QJsonValue& item : list)
        races.append(SRaceInfo::fromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
