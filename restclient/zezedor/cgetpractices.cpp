#include "cgetpractices.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPractices::CGetPractices(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
}

void CGetPractices::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/practices"));
}

void CGetPractices::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    practiceFound = reply.value(QStringLiteral("practice")).isObject();
    practice = SPracticeInfo::fromJson(reply.value(QStringLiteral("practice")).toObject());
}

} // namespace zezedor
} // namespace kpquellarclient
