/*
 * Fetches the recordset modalities with a GET and converts each entry of the reply's list with
 * SRecordsetModality::fromJson, keeping the order.
 */
#include "cgetrecordsetmodalities.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetRecordsetModalities::CGetRecordsetModalities(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetRecordsetModalities::~CGetRecordsetModalities() = default;

void CGetRecordsetModalities::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsetmodalities"));
}

void CGetRecordsetModalities::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A missing or mistyped list becomes an empty array: nothing is appended, and only errorCode
    // can tell it from a truly empty one.
    const QJsonArray list = reply.value(QStringLiteral("modalities")).toArray();
    for (const QJsonValue& item : list)
        modalities.append(SRecordsetModality::fromJson(item.toObject()));
}

} // namespace zezedor
} // namespace kpquellarclient
