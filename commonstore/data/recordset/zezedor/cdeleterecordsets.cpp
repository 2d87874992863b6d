/*
 * Builds the DELETE address of one recordset from its chart number, date and number, and takes the
 * error fields from the reply.
 */
#include "cdeleterecordsets.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CDeleteRecordsets::CDeleteRecordsets(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

CDeleteRecordsets::~CDeleteRecordsets() = default;

void CDeleteRecordsets::buildRequest()
{
    // Chart 17, 2024-03-05 and number 2 end the path with
    // chartno/17/createddate/2024-03-05/seqno/2.
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsets/chartno/") + encodeValue(chartNo)
               + QStringLiteral("/createddate/") + encodeValue(createdDate)
               + QStringLiteral("/seqno/") + QString::number(seqNo));
}

void CDeleteRecordsets::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
