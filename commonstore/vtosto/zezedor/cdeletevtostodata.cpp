/*
 * Removes one simulation entry through a request whose whole key lies in the URL path, with no
 * body; the reply's error code and message become the outputs.
 */
#include "cdeletevtostodata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CDeleteVTOSTOData::CDeleteVTOSTOData(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

CDeleteVTOSTOData::~CDeleteVTOSTOData() = default;

void CDeleteVTOSTOData::buildRequest()
{
    // A raw slash in a text would read as a path separator, so the texts pass through encodeValue
    // first.
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostodata/chartno/") + encodeValue(chartNo)
               + QStringLiteral("/createddate/") + encodeValue(createdDate)
               + QStringLiteral("/seqno/") + QString::number(seqNo)
               + QStringLiteral("/dataname/") + encodeValue(dataName));
}

void CDeleteVTOSTOData::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
