#include "cpostsysfiles.h"

#include "consultds/cpostcontentsbycategoryid.h"

#include <QJsonArray>
#include <QJsonObject>
#include "chttpmultipartbuilder.h"

#include <QHttpMultiPart>

namespace kpquellarclient {
namespace fs {

CPostSysFiles::CPostSysFiles(kprestclient::IHttpClient* client)
    : CCreateBase(client, ePost)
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

namespace {

// The most contents of one category the lookup reads.
constexpr int kLookupContents = 1000;

} // namespace

CApiBase* CPostSysFiles::newLookup()
{
    if (categoryId <= 0)
        return nullptr;
    auto* lookup = new consultds::CPostContentsByCategoryId(m_client); // the create base takes it over
    lookup->nCategoryId = categoryId;
    lookup->pageNum = 0;
    lookup->numItems = kLookupContents;
    return lookup;
}

bool CPostSysFiles::findOwn(CApiBase* lookup, const QStringList& known)
{
    for (const consultds::SConsultContent& content : static_cast<consultds::CPostContentsByCategoryId*>(lookup)->contentList) {
        if (content.strContentName != attachedFileName || known.contains(QString::number(content.nContentId)))
            continue;
        updatedFileType = fileType;
        updatedFileName = content.strContentFilePath;
        return true;
    }
    return false;
}

QString CPostSysFiles::attemptKey() const
{
    return QStringList {fileType, attachedFileName, QString::number(categoryId), contentExt,
                        QString::number(contentType)}
        .join(QLatin1Char('\n'));
}

} // namespace fs
} // namespace kpquellarclient
