/*
 * Sends one DELETE for a chart number and unpacks the server's counts; chartNo must be set before
 * the request is built, since it becomes the last part of the URL path.
 */
#include "cdeletepatientfilesbychartno.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace fs {

CDeletePatientFilesByChartNo::CDeletePatientFilesByChartNo(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

CDeletePatientFilesByChartNo::~CDeletePatientFilesByChartNo() = default;

void CDeletePatientFilesByChartNo::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/patientfilesbychartno/chartno/") + encodeValue(chartNo));
}

void CDeletePatientFilesByChartNo::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    // A key that is missing or not a number reads as 0, as do the counts below.
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonObject result = reply.value(QStringLiteral("result")).toObject();
    deletedFiles = result.value(QStringLiteral("deletedFiles")).toInt();
    undeletedFiles = result.value(QStringLiteral("undeletedFiles")).toInt();
    deletedDbRows = result.value(QStringLiteral("deletedDbRows")).toInt();
}

} // namespace fs
} // namespace kpquellarclient
