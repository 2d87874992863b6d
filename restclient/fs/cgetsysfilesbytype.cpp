#include "cgetsysfilesbytype.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace fs {

CGetSysFilesByType::CGetSysFilesByType(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

void CGetSysFilesByType::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/sysfilesbytype/type/") + encodeValue(fileType));
}

void CGetSysFilesByType::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("fileList")).toArray();
    for (const QJsonValue& item : list)
        fileList.append(item.toString());
}

} // namespace fs
} // namespace kpquellarclient
