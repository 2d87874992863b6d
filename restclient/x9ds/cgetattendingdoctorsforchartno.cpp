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
    const QJsonValue value = reply.value(QStringLiteral("doctorNameList"));
    const QJsonArray list = value.toArray();
    // The names must be there, each a text: otherwise the doctors could not be read.
    bool read = value.isArray();
    for (const QJsonValue& item : list)
        read = read && item.isString();
    if (refuseUnreadable(read, QStringLiteral("attending doctors"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    for (const QJsonValue& item : list)
        doctorNameList.append(item.toString());
}

} // namespace x9ds
} // namespace kpquellarclient
