#include "cgetpatientsbychartnor2.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CGetPatientsByChartNoR2::CGetPatientsByChartNoR2(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    // A patient switch reads it once for every part that asks.
    setShareable(true);
}

CGetPatientsByChartNoR2::~CGetPatientsByChartNoR2() = default;

void CGetPatientsByChartNoR2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/") + encodeValue(chartNo));
}

void CGetPatientsByChartNoR2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // The server's "no such patient" is its 404; a reply without the record is unread.
    const QJsonValue record = reply.value(QStringLiteral("patientInfo"));
    if (refuseUnreadable(record.isObject(), QStringLiteral("patient record"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    patientInfo = SPatientInfo::fromJson(reply.value(QStringLiteral("patientInfo")).toObject());
}

} // namespace x9ds
} // namespace kpquellarclient
