#include "cgetdoctors.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CGetDoctors::CGetDoctors(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
}

void CGetDoctors::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/doctors"));
}

void CGetDoctors::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    for (const QJsonValue& name : reply.value(QStringLiteral("doctorNameList")).toArray())
        doctorNameList.append(name.toString());
}

} // namespace x9ds
} // namespace kpquellarclient
