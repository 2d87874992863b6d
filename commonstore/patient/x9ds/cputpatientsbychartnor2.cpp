/*
 * Sends a patient's whole record by PUT under the chart number the server already has, and keeps
 * the error code and message of the reply.
 */
#include "cputpatientsbychartnor2.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPutPatientsByChartNoR2::CPutPatientsByChartNoR2(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

CPutPatientsByChartNoR2::~CPutPatientsByChartNoR2() = default;

void CPutPatientsByChartNoR2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsbychartnor2"));
    setBodyType(eJsonBody);
    QJsonObject body;
    // This names the record to replace; the new record carries its own strChartNo, so the two can
    // differ.
    body.insert(QStringLiteral("strChartNo"), chartNo);
    body.insert(QStringLiteral("sPatientInfo"), patientInfo.toJson());
    setRequestJson(QJsonDocument(body));
}

void CPutPatientsByChartNoR2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace x9ds
} // namespace kpquellarclient
