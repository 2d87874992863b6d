#include "cgetpracticechairs.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPracticeChairs::CGetPracticeChairs(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetPracticeChairs::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/practicechairs"));
}

void CGetPracticeChairs::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    for (const QJsonValue& value : reply.value(QStringLiteral("chairs")).toArray())
        chairs.append(SPracticeChair::fromJson(value.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
