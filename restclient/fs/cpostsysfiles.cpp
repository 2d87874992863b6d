/*
 * Posts a file and its describing fields as one multipart form, and gives the create base what it
 * needs to recognise a content that an earlier attempt already made. For a positive category,
 * newLookup() lists the category, listedIds() turns that list into the ids known before the first
 * send, and findOwn() looks for a new id under the same name. newContentCheck() then downloads
 * that candidate and contentIsOwn() compares it with the size and digest recorded by
 * attemptContent(). The output fields are shared between these steps: findOwn() fills them
 * provisionally and contentIsOwn() clears them on a mismatch.
 */
#include "cpostsysfiles.h"

#include "consultds/cpostcontentsbycategoryid.h"
#include "fs/cgetsysfilesnoconversionbytypeandpath.h"

#include <QBuffer>
#include <QCryptographicHash>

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
    // The path and the extension are left out of the form when empty, while numbers go out even at
    // their defaults, so an unset contentId is sent as "0".
    if (!contentFilePath.isEmpty())
        builder.addFormField(QStringLiteral("contentFilePath"), contentFilePath);
    if (!contentExt.isEmpty())
        builder.addFormField(QStringLiteral("contentExt"), contentExt);
    builder.addFormField(QStringLiteral("contentType"), QString::number(contentType));
    builder.addFormField(QStringLiteral("favorite"), favorite ? QStringLiteral("true") : QStringLiteral("false"));
    setMultiPart(multi);
}

// Keys absent from the reply read as 0 or an empty string, so a missing field overwrites what an
// earlier step left in the outputs.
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

// Without a positive category there is no list to search, and nullptr tells the caller so;
// ownerKey() draws the line at the same value. Otherwise page 0 is asked for with room for 1000
// contents.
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

// The cast relies on the lookup being the object newLookup() made. Ids are turned into text
// because findOwn() searches the known list by string.
QStringList CPostSysFiles::listedIds(CApiBase* lookup) const
{
    QStringList ids;
    for (const consultds::SConsultContent& content : static_cast<consultds::CPostContentsByCategoryId*>(lookup)->contentList)
        ids << QString::number(content.nContentId);
    return ids;
}

// Describes the file well enough to recognise it later. A missing, sequential or unseekable device
// yields just the name, category and extension, and newContentCheck() then has nothing to compare.
QJsonObject CPostSysFiles::attemptContent() const
{
    QJsonObject content {{QStringLiteral("name"), attachedFileName},
                         {QStringLiteral("categoryId"), categoryId},
                         {QStringLiteral("ext"), contentExt}};
    if (!attachedFile || attachedFile->isSequential() || !attachedFile->seek(0))
        return content;
    // Hashing reads the device to its end, so the position afterwards is the size; it must be
    // taken before the rewind. The rewind lets the next reader, such as the upload or another
    // digest, start at the first byte.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const bool read = digest.addData(attachedFile);
    const qint64 size = attachedFile->pos();
    attachedFile->seek(0);
    if (read) {
        // Kept as text, the form in which contentIsOwn() compares it.
        content.insert(QStringLiteral("size"), QString::number(size));
        content.insert(QStringLiteral("sha256"), QString::fromLatin1(digest.result().toHex()));
    }
    return content;
}

// Takes the first content whose name matches exactly and whose id is not among the known ones.
// With known ids {4} and two contents of the sent name, 4 and 9, the loop skips 4 and takes 9. The
// outputs set here stay provisional until contentIsOwn() agrees.
bool CPostSysFiles::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt)
{
    // A content of that name not there before the first send; its file is compared next.
    const QString name = attempt.value(QStringLiteral("name")).toString();
    for (const consultds::SConsultContent& content : static_cast<consultds::CPostContentsByCategoryId*>(lookup)->contentList) {
        if (content.strContentName != name || known.contains(QString::number(content.nContentId)))
            continue;
        updatedFileType = fileType;
        updatedFileName = content.strContentFilePath;
        return true;
    }
    return false;
}

CApiBase* CPostSysFiles::newContentCheck(const QJsonObject& attempt)
{
    if (!attempt.contains(QStringLiteral("sha256")) || updatedFileName.isEmpty())
        return nullptr; // no file to compare: findOwn() did not take one
    auto* check = new CGetSysFilesNoConversionByTypeAndPath(m_client); // the create base takes it over
    check->fileType = fileType;
    check->filePath = updatedFileName;
    // Being a child of the check, the buffer is deleted with it and can be found again by
    // contentIsOwn() through findChild().
    auto* bytes = new QBuffer(check);
    bytes->open(QIODevice::WriteOnly);
    check->setOutputDevice(bytes);
    const qint64 size = attempt.value(QStringLiteral("size")).toString().toLongLong();
    // The bound leaves room above the expected size, and an empty file still gets a bound above
    // zero: a size of 500 gives 1000, a size of 0 gives 2.
    check->setDownloadBound(qMax<qint64>(size, 1) * 2);
    return check;
}

// Size and digest must both match. On a mismatch the type and path that findOwn() stored are
// cleared, so that another content's path is not reported as this upload's result.
bool CPostSysFiles::contentIsOwn(CApiBase* check, const QJsonObject& attempt)
{
    const auto* bytes = check->findChild<QBuffer*>();
    const bool own = bytes && QString::number(bytes->data().size()) == attempt.value(QStringLiteral("size")).toString()
                     && QString::fromLatin1(QCryptographicHash::hash(bytes->data(), QCryptographicHash::Sha256).toHex())
                            == attempt.value(QStringLiteral("sha256")).toString();
    if (!own) {
        updatedFileType.clear();
        updatedFileName.clear();
    }
    return own;
}

// Name and extension are case-folded, so "Scan" and "scan" in one category share an owner,
// although findOwn() compares names exactly.
CCreateOwner CPostSysFiles::ownerKey() const
{
    if (categoryId <= 0)
        return CCreateOwner::namesItsRecord();
    return CCreateOwner::of({QString::number(categoryId), attachedFileName.toCaseFolded(), contentExt.toCaseFolded()});
}

// Two sends share a key when type, name, category, extension, content type and digest all agree.
// Getting the digest rereads the whole file on each call and leaves it rewound; a file that cannot
// be read contributes an empty last part.
QString CPostSysFiles::attemptKey() const
{
    // Another file under the same name is a content of its own.
    return QStringList {fileType, attachedFileName, QString::number(categoryId), contentExt,
                        QString::number(contentType), attemptContent().value(QStringLiteral("sha256")).toString()}
        .join(QLatin1Char('\n'));
}

} // namespace fs
} // namespace kpquellarclient
