#include "cgetpatientcharts.h"

#include "creplyshape.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPatientCharts::CGetPatientCharts(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    // A patient switch reads it once for every part that asks.
    setShareable(true);
}

void CGetPatientCharts::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/patientcharts/chartno/") + encodeValue(chartNo));
}

void CGetPatientCharts::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonValue list = reply.value(QStringLiteral("patientCharts"));
    // A reply without the list is no empty list: the patient's charts could not be read.
    if (refuseUnreadable(kprestclient::isListOf(list, {{"createdDateTime", QJsonValue::String},
                                                       {"updatedDateTime", QJsonValue::String},
                                                       {"chartType", QJsonValue::Double},
                                                       {"chartFileName", QJsonValue::String}}),
                         QStringLiteral("patient charts"))) {
        errorCode = getErrorCode();
        return;
    }
    setReadState(kprestclient::ERead::eFound);
    for (const QJsonValue& value : list.toArray()) {
        const QJsonObject o = value.toObject();
        SPatientChartInfo info;
        info.createdDateTime = o.value(QStringLiteral("createdDateTime")).toString();
        info.updatedDateTime = o.value(QStringLiteral("updatedDateTime")).toString();
        info.chartType = o.value(QStringLiteral("chartType")).toInt();
        info.chartFileName = o.value(QStringLiteral("chartFileName")).toString();
        patientCharts.append(info);
    }
}

} // namespace zezedor
} // namespace kpquellarclient
