/*
 * Looks up one patient with a GET whose URL path ends in chartNo, then turns the reply into
 * patientInfo.
 */
#include "cgetpatientsbychartno.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CGetPatientsByChartNo::CGetPatientsByChartNo(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetPatientsByChartNo::~CGetPatientsByChartNo() = default;

void CGetPatientsByChartNo::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsbychartno/chartno/") + encodeValue(chartNo));
}

void CGetPatientsByChartNo::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the object gives a record of defaults, so an empty strChartNo marks a record
    // that was not filled.
    patientInfo = SPatientInfo::fromJson(reply.value(QStringLiteral("patientInfo")).toObject());
    // This look-up reads neither of these.
    patientInfo.strJob.clear();
    patientInfo.strClassification.clear();
    patientInfo.strRace.clear();
}

} // namespace x9ds
} // namespace kpquellarclient
