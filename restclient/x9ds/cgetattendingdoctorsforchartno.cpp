#include "cgetattendingdoctorsforchartno.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CGetAttendingDoctorsForChartNo::CGetAttendingDoctorsForChartNo(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    // A patient switch reads it once for every part that asks.
    setShareable(true);
}

void CGetAttendingDoctorsForChartNo::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/attendingdoctorsforchartno/chartno/") + encodeValue(chartNo));
}

void CGetAttendingDoctorsForChartNo::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("doctorNameList")).toArray();
    for (const QJsonValue& item : list)
        doctorNameList.append(item.toString());
}

} // namespace x9ds
} // namespace kpquellarclient
