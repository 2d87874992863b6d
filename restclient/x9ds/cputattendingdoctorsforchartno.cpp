#include "cputattendingdoctorsforchartno.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CPutAttendingDoctorsForChartNo::CPutAttendingDoctorsForChartNo(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

void CPutAttendingDoctorsForChartNo::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/attendingdoctorsforchartno"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("strChartNo"), chartNo);
    body.insert(QStringLiteral("strlDoctorList"), QJsonArray::fromStringList(doctorList));
    setRequestJson(QJsonDocument(body));
}

void CPutAttendingDoctorsForChartNo::parseReply()
{
    errorCode = m_replyJson.object().value(QStringLiteral("errorCode")).toInt();
}

} // namespace x9ds
} // namespace kpquellarclient
