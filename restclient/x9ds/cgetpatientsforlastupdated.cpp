#include "cgetpatientsforlastupdated.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CGetPatientsForLastUpdated::CGetPatientsForLastUpdated(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetPatientsForLastUpdated::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsforlastupdated/chartno/") + encodeValue(chartNo));
}

void CGetPatientsForLastUpdated::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    lastUpdated = reply.value(QStringLiteral("lastUpdated")).toString();
}

} // namespace x9ds
} // namespace kpquellarclient
