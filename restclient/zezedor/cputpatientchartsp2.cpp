/*
 * Sends a chart's number, file name, two times and type as one JSON body with a PUT, then takes
 * the error code and message from the reply.
 */
#include "cputpatientchartsp2.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutPatientChartsP2::CPutPatientChartsP2(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutPatientChartsP2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/patientchartsp2"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("updatedDateTime"), updatedDateTime);
    body.insert(QStringLiteral("chartFileName"), chartFileName);
    body.insert(QStringLiteral("createdDateTime"), createdDateTime);
    // Goes out as a JSON number, 0 when the caller never set it; the other members are texts.
    body.insert(QStringLiteral("chartType"), chartType);
    setRequestJson(QJsonDocument(body));
}

void CPutPatientChartsP2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // Empty when the reply holds no message text.
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
