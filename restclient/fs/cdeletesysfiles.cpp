#include "cdeletesysfiles.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kpquellarclient {
namespace fs {

CDeleteSysFiles::CDeleteSysFiles(kprestclient::IHttpClient* client)
    : CApiBase(client, eDelete)
{
}

CDeleteSysFiles::~CDeleteSysFiles() = default;

void CDeleteSysFiles::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/sysfiles"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {
        {QStringLiteral("type"), type}, {QStringLiteral("name"), name}, {QStringLiteral("contentId"), contentId}}));
}

void CDeleteSysFiles::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace fs
} // namespace kpquellarclient
