#include "cdeleteimagesbyfileandchartno.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace x9ds {

CDeleteImagesByFileAndChartNo::CDeleteImagesByFileAndChartNo(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

void CDeleteImagesByFileAndChartNo::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/x9ds/imagesbyfileandchartno/file/") + encodeValue(fileName)
               + QStringLiteral("/chartno/") + encodeValue(chartNo));
}

void CDeleteImagesByFileAndChartNo::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace x9ds
} // namespace kpquellarclient
