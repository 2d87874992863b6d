#include "cpostrecordsets.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPostRecordsets::CPostRecordsets(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

CPostRecordsets::~CPostRecordsets() = default;

void CPostRecordsets::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/recordsets"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("recordsetStage"), recordsetStage);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("classification"), classification);
    body.insert(QStringLiteral("dentalAge"), dentalAge);
    body.insert(QStringLiteral("description"), description);
    setRequestJson(QJsonDocument(body));
}

void CPostRecordsets::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
    seqNo = reply.value(QStringLiteral("seqNo")).toInt();
}

} // namespace zezedor
} // namespace kpquellarclient
