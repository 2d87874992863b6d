#include "cpostfilesforupdate.h"

#include <QJsonArray>
#include <QJsonObject>
#include "chttpmultipartbuilder.h"

#include <QHttpMultiPart>

namespace kpquellarclient {
namespace fs {

CPostFilesForUpdate::CPostFilesForUpdate(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostFilesForUpdate::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/filesforupdate"));
    setBodyType(eMultiPartBody);
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    CHttpMultiPartBuilder builder(multi);
    builder.addFormField(QStringLiteral("fileType"), fileType);
    builder.addFilePart(QStringLiteral("attachedFile"), CHttpMultiPartBuilder::detectContentType(attachedFile),
                        attachedFile);
    builder.addFormField(QStringLiteral("attachedFileName"), attachedFileName);
    if (thumbnailFile)
        builder.addFilePart(QStringLiteral("thumbnailFile"), CHttpMultiPartBuilder::detectContentType(thumbnailFile),
                            thumbnailFile);
    if (!thumbnailFileName.isEmpty())
        builder.addFormField(QStringLiteral("thumbnailFileName"), thumbnailFileName);
    setMultiPart(multi);
}

void CPostFilesForUpdate::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace fs
} // namespace kpquellarclient
