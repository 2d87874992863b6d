#include "cgetsuperimpositions.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetSuperimpositions::CGetSuperimpositions(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetSuperimpositions::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/superimpositions/name/") + encodeValue(name));
}

void CGetSuperimpositions::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    superimposition = SSuperimpositionInfo::fromJson(reply.value(QStringLiteral("superimposition")).toObject());
}

} // namespace zezedor
} // namespace kpquellarclient
