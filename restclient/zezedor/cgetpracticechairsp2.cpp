/*
 * Fetches the names of the chairs for one period with a GET; both time stamps go into the path, so
 * they must be set before the request is built.
 */
#include "cgetpracticechairsp2.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPracticeChairsP2::CGetPracticeChairsP2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetPracticeChairsP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/practicechairsp2/starttimestamp/") + encodeValue(startTimestamp)
               + QStringLiteral("/endtimestamp/") + encodeValue(endTimestamp));
}

void CGetPracticeChairsP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the array adds no names, and an entry that is no string adds an empty one.
    for (const QJsonValue& value : reply.value(QStringLiteral("chairNames")).toArray())
        chairNames.append(value.toString());
}

} // namespace zezedor
} // namespace kpquellarclient
