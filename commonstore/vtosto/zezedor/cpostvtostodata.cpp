#include "cpostvtostodata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CPostVTOSTOData::CPostVTOSTOData(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

CPostVTOSTOData::~CPostVTOSTOData() = default;

void CPostVTOSTOData::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/vtostodata"));
    setBodyType(eJsonBody);
    QJsonObject body;
    body.insert(QStringLiteral("chartNo"), chartNo);
    body.insert(QStringLiteral("createdDate"), createdDate);
    body.insert(QStringLiteral("seqNo"), seqNo);
    body.insert(QStringLiteral("dataName"), dataName);
    if (!createdDateTime.isEmpty())
        body.insert(QStringLiteral("createdDateTime"), createdDateTime);
    if (!updatedDateTime.isEmpty())
        body.insert(QStringLiteral("updatedDateTime"), updatedDateTime);
    setRequestJson(QJsonDocument(body));
}

void CPostVTOSTOData::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace zezedor
} // namespace kpquellarclient
