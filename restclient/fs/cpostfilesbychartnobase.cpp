#include "cpostfilesbychartnobase.h"

#include "chttpmultipartbuilder.h"
#include "wordlists.h"
#include "x9ds/cpostimagesbychartno.h"

#include <QHttpMultiPart>
#include <QJsonObject>

namespace kpquellarclient {
namespace fs {

CPostFilesByChartNoBase::CPostFilesByChartNoBase(kprestclient::IHttpClient* client, QString urlPath)
    : CCreateBase(client, ePost)
    , m_urlPath(std::move(urlPath))
{
}

void CPostFilesByChartNoBase::buildRequest()
{
    setUrlPath(m_urlPath);
    setBodyType(eMultiPartBody);
    // setMultiPart() takes it over.
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    CHttpMultiPartBuilder builder(multi);
    auto addText = [&builder](const char* name, const QString& value) {
        if (!value.isEmpty())
            builder.addFormField(QLatin1String(name), value);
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
    addCompanionFiles(builder);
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

void CPostFilesByChartNoBase::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    updatedFileType = reply.value(QStringLiteral("updatedFileType")).toString();
    updatedFileName = reply.value(QStringLiteral("updatedFileName")).toString();
}

namespace {

// The most images of one patient the lookup reads.
constexpr int kLookupImages = 5000;

} // namespace

CApiBase* CPostFilesByChartNoBase::newLookup()
{
    if (fileType != QLatin1String("IMG") || acqTime.isEmpty())
        return nullptr;
    auto* lookup = new x9ds::CPostImagesByChartNo(m_client); // the create base takes it over
    lookup->chartNo = chartNo;
    lookup->pageNum = 0;
    lookup->numItems = kLookupImages;
    return lookup;
}

QStringList CPostFilesByChartNoBase::listedIds(CApiBase* lookup) const
{
    QStringList ids;
    for (const x9ds::SImageInfo& image : static_cast<x9ds::CPostImagesByChartNo*>(lookup)->imageList)
        ids << image.strImgFileName;
    return ids;
}

// The key is this upload's identity: every attempt of it carries the same acquisition time.
bool CPostFilesByChartNoBase::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject&)
{
    for (const x9ds::SImageInfo& image : static_cast<x9ds::CPostImagesByChartNo*>(lookup)->imageList) {
        if (image.dtAcqTime != acqTime || (modality != -1 && image.modality != modality)
            || known.contains(image.strImgFileName, Qt::CaseInsensitive))
            continue;
        updatedFileType = fileType;
        updatedFileName = image.strImgFileName;
        return true;
    }
    return false;
}

CCreateOwner CPostFilesByChartNoBase::ownerKey() const
{
    if (fileType != QLatin1String("IMG") || acqTime.isEmpty())
        return CCreateOwner::namesItsRecord();
    return CCreateOwner::of({chartNo, acqTime, QString::number(modality)});
}

QString CPostFilesByChartNoBase::attemptKey() const
{
    return QStringList {m_urlPath, chartNo, fileType, attachedFileName, acqTime, QString::number(modality)}.join(
        QLatin1Char('\n'));
}

} // namespace fs
} // namespace kpquellarclient
