/*
 * Sends a patient's chart entry as a JSON body with a PUT and reads back only the error code and
 * message. The inputs must be set before the request is built.
 */
#include "cputpatientcharts.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutPatientCharts::CPutPatientCharts(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutPatientCharts::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/patientcharts"));
    setBodyType(eJsonBody);
    QJsonObject body;
    // An input left unset still travels, as an empty text, not as a missing member.
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("updatedDateTime"), updatedDateTime);
    body.insert(QStringLiteral("chartFileName"), chartFileName);
    setRequestJson(QJsonDocument(body));
}

void CPutPatientCharts::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    // A reply without a numeric code reads as 0.
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
