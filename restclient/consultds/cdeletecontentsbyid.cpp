#include "cdeletecontentsbyid.h"

namespace kpquellarclient {
namespace consultds {

CDeleteContentsByID::CDeleteContentsByID(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

void CDeleteContentsByID::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/contentsbyid/id/") + encodeValue(QString::number(nContentId)));
}

void CDeleteContentsByID::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace consultds
} // namespace kpquellarclient
