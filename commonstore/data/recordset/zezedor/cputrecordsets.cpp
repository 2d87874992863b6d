/*
 * Changes a recordset with a PUT whose JSON body holds both the key it is stored under and its new
 * values; parseReply then takes over the error code and message.
 */
#include "cputrecordsets.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPutRecordsets::CPutRecordsets(kprestclient::IHttpClient* client)
    : CApiBase(client, ePut)
{
}

CPutRecordsets::~CPutRecordsets() = default;

void CPutRecordsets::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsets"));
    setBodyType(eJsonBody);
    QJsonObject body;
    // These three name the recordset as it is stored now. A new date belongs in newCreatedDate, or
    // the wrong recordset would be named.
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("seqNo"), seqNo);
    // The new values are not tested for being set: one the caller leaves alone goes out as empty
    // text or 0.
    body.insert(QStringLiteral("newRecordsetStage"), newRecordsetStage);
    body.insert(QStringLiteral("newCreatedDate"), newCreatedDate);
    body.insert(QStringLiteral("newClassification"), newClassification);
    body.insert(QStringLiteral("newDentalAge"), newDentalAge);
    body.insert(QStringLiteral("newDescription"), newDescription);
    setRequestJson(QJsonDocument(body));
}

void CPutRecordsets::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
