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
    const QJsonValue value = reply.value(QStringLiteral("fileList"));
    const QJsonArray list = value.toArray();
    // The list must be there, each a name: a file missing from a list that
    // could not be read is not missing on the server, and is not sent as new.
    bool read = value.isArray();
    for (const QJsonValue& item : list)
        read = read && item.isString();
    if (refuseUnreadable(read, QStringLiteral("file list"))) {
        errorCode = getErrorCode();
        return;
    }
    for (const QJsonValue& item : list)
        fileList.append(item.toString());
    const bool none = !soughtName.isEmpty() && !fileList.contains(soughtName);
    setReadState(none ? kprestclient::ERead::eNone : kprestclient::ERead::eFound);
}

} // namespace fs
} // namespace kpquellarclient
