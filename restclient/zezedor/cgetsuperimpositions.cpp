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
    const QJsonValue definition = reply.value(QStringLiteral("superimposition"));
    // The server's "none of that name" is an empty object; a reply without one
    // is no definition, never an empty one to compare an edit with.
    if (refuseUnreadable(definition.isObject(), QStringLiteral("superimposition"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    superimposition = SSuperimpositionInfo::fromJson(definition.toObject());
}

} // namespace zezedor
} // namespace kpquellarclient
