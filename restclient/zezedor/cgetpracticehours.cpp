#include "cgetpracticehours.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPracticeHours::CGetPracticeHours(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
}

void CGetPracticeHours::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/practicehours"));
}

void CGetPracticeHours::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const SPracticeHour hour = SPracticeHour::fromJson(reply.value(QStringLiteral("practiceHour")).toObject());
    clockType = hour.clockType;
    practiceTimes = hour.practiceTimes;
}

} // namespace zezedor
} // namespace kpquellarclient
