#include "cgetsysfilesforthumbnailbytypeandname.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace fs {

CGetSysfilesForThumbnailByTypeAndName::CGetSysfilesForThumbnailByTypeAndName(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetSysfilesForThumbnailByTypeAndName::~CGetSysfilesForThumbnailByTypeAndName() = default;

void CGetSysfilesForThumbnailByTypeAndName::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/sysfilesforthumbnailbytypeandname/type/") + encodeValue(fileType)
               + QStringLiteral("/name/") + encodeValue(fileName));
}

void CGetSysfilesForThumbnailByTypeAndName::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace fs
} // namespace kpquellarclient
