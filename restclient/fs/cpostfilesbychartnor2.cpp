#include "cpostfilesbychartnor2.h"

#include <QJsonArray>
#include <QJsonObject>
#include "chttpmultipartbuilder.h"

#include <QHttpMultiPart>
#include "wordlists.h"

namespace kpquellarclient {
namespace fs {

CPostFilesByChartNoR2::CPostFilesByChartNoR2(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostFilesByChartNoR2::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/fs/filesbychartnor2"));
    setBodyType(eMultiPartBody);
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    CHttpMultiPartBuilder builder(multi);
    auto addText = [&builder](const char* name, const QString& value) {
        if (!value.isEmpty())
            builder.addFormField(QLatin1String(name), value);
    };
    auto addFile = [&builder](const char* name, QIODevice* device) {
        if (device)
            builder.addFilePart(QLatin1String(name), CHttpMultiPartBuilder::detectContentType(device), device);
    };
    builder.addFormField(QStringLiteral("chartNo"), chartNo);
    builder.addFilePart(QStringLiteral("attachedFile"), CHttpMultiPartBuilder::detectContentType(attachedFile),
                        attachedFile);
    builder.addFormField(QStringLiteral("attachedFileName"), attachedFileName);
    builder.addFormField(QStringLiteral("fileType"), fileType);
    if (eGroupingMode != -1)
        builder.addFormField(QStringLiteral("eGroupingMode"), groupingModeName(eGroupingMode));
    if (eSourceType != -1)
        builder.addFormField(QStringLiteral("eSourceType"), sourceTypeName(eSourceType));
    addText("acqTime", acqTime);
    addText("studyInstanceUID", studyInstanceUID);
    addFile("tagFile", tagFile);
    addFile("thmFile", thmFile);
    addFile("rawFile", rawFile);
    if (modality != -1)
        builder.addFormField(QStringLiteral("modality"), imageTypeName(modality));
    addText("acqMode", acqMode);
    addText("fileExt", fileExt);
    builder.addFormField(QStringLiteral("isImported"), isImported ? QStringLiteral("true") : QStringLiteral("false"));
    addText("comment", comment);
    addText("deviceInfo", deviceInfo);
    addText("modelName", modelName);
    setMultiPart(multi);
}

void CPostFilesByChartNoR2::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    updatedFileType = reply.value(QStringLiteral("updatedFileType")).toString();
    updatedFileName = reply.value(QStringLiteral("updatedFileName")).toString();
}

} // namespace fs
} // namespace kpquellarclient
