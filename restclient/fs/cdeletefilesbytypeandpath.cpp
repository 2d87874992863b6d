#include "cdeletefilesbytypeandpath.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace fs {

CDeleteFilesByTypeAndPath::CDeleteFilesByTypeAndPath(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

void CDeleteFilesByTypeAndPath::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/filesbytypeandpath/type/") + encodeValue(type) + QStringLiteral("/path/")
               + encodeValue(path));
}

void CDeleteFilesByTypeAndPath::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace fs
} // namespace kpquellarclient
