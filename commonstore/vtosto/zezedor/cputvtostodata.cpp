/*
 * Renames an entry by sending the recordset's key with the old and the new name in one JSON body;
 * the reply only fills the error outputs.
 */
#include "cputvtostodata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutVTOSTOData::CPutVTOSTOData(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

CPutVTOSTOData::~CPutVTOSTOData() = default;

void CPutVTOSTOData::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostodata"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("seqNo"), seqNo);
    body.insert(QStringLiteral("oldName"), oldName);
    body.insert(QStringLiteral("newName"), newName);
    setRequestJson(QJsonDocument(body));
}

void CPutVTOSTOData::parseReply()
{
    // A reply that is no object gives an empty one here, and absent or mistyped fields then read
    // as 0 and empty text.
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
