/*
 * Posts a file with its type and name as a multipart form to the update address and reads back the
 * type and name the server reports. It derives from the plain request base, not the create base,
 * so it has none of the lookup and comparison steps that CPostSysFiles adds.
 */
#include "cpostsysfilesforupdate.h"

#include <QJsonArray>
#include <QJsonObject>
#include "chttpmultipartbuilder.h"

#include <QHttpMultiPart>

namespace kpquellarclient {
namespace fs {

CPostSysFilesForUpdate::CPostSysFilesForUpdate(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

// The inputs are read here, so they must be set before the request is built. The builder fills the
// multipart object through its pointer, and the finished body is then handed to the base.
void CPostSysFilesForUpdate::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/sysfilesforupdate"));
    setBodyType(eMultiPartBody);
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    CHttpMultiPartBuilder builder(multi);
    builder.addFormField(QStringLiteral("type"), fileType);
    builder.addFormField(QStringLiteral("attachedFileName"), attachedFileName);
    builder.addFilePart(QStringLiteral("attachedFile"), CHttpMultiPartBuilder::detectContentType(attachedFile),
                        attachedFile);
    setMultiPart(multi);
}

void CPostSysFilesForUpdate::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    updatedFileType = reply.value(QStringLiteral("updatedFileType")).toString();
    updatedFileName = reply.value(QStringLiteral("updatedFileName")).toString();
}

} // namespace fs
} // namespace kpquellarclient
