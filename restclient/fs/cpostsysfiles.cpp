#include "cpostsysfiles.h"

#include <QJsonArray>
#include <QJsonObject>
#include "chttpmultipartbuilder.h"

#include <QHttpMultiPart>

namespace kpquellarclient {
namespace fs {

CPostSysFiles::CPostSysFiles(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostSysFiles::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/sysfiles"));
    setBodyType(eMultiPartBody);
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    CHttpMultiPartBuilder builder(multi);
    builder.addFormField(QStringLiteral("type"), fileType);
    builder.addFormField(QStringLiteral("attachedFileName"), attachedFileName);
    builder.addFilePart(QStringLiteral("attachedFile"), CHttpMultiPartBuilder::detectContentType(attachedFile),
                        attachedFile);
    builder.addFormField(QStringLiteral("contentId"), QString::number(contentId));
    builder.addFormField(QStringLiteral("categoryId"), QString::number(categoryId));
    if (!contentFilePath.isEmpty())
        builder.addFormField(QStringLiteral("contentFilePath"), contentFilePath);
    if (!contentExt.isEmpty())
        builder.addFormField(QStringLiteral("contentExt"), contentExt);
    builder.addFormField(QStringLiteral("contentType"), QString::number(contentType));
    builder.addFormField(QStringLiteral("favorite"), favorite ? QStringLiteral("true") : QStringLiteral("false"));
    setMultiPart(multi);
}

void CPostSysFiles::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    updatedFileType = reply.value(QStringLiteral("updatedFileType")).toString();
    updatedFileName = reply.value(QStringLiteral("updatedFileName")).toString();
}

} // namespace fs
} // namespace kpquellarclient
