/*
 * Turns the inputs into a DELETE address that names one image by chart number, date, number and
 * file name, then reads the error fields from the reply.
 */
#include "cdeleterecordsetimages.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CDeleteRecordsetImages::CDeleteRecordsetImages(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

CDeleteRecordsetImages::~CDeleteRecordsetImages() = default;

void CDeleteRecordsetImages::buildRequest()
{
    // The text inputs pass through encodeValue before joining the path.
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/") + encodeValue(chartNo)
               + QStringLiteral("/createddate/") + encodeValue(createdDate)
               + QStringLiteral("/seqno/") + QString::number(seqNo)
               + QStringLiteral("/filename/") + encodeValue(fileName));
}

void CDeleteRecordsetImages::parseReply()
{
    // A field missing from the reply reads as 0 or an empty string.
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
