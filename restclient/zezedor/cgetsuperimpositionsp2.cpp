/*
 * Fetches the superimposition list with a GET and converts each entry with
 * SSuperimpositionItemInfo::fromJson, in the reply's order.
 */
#include "cgetsuperimpositionsp2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetSuperimpositionsP2::CGetSuperimpositionsP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetSuperimpositionsP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/superimpositionsp2"));
}

void CGetSuperimpositionsP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // Without an array here the loop does not run and superimpositions keeps what it held before
    // the parse.
    const QJsonArray list = reply.value(QStringLiteral("superimpositions")).toArray();
    for (const QJsonValue& item : list)
        superimpositions.append(SSuperimpositionItemInfo::fromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
