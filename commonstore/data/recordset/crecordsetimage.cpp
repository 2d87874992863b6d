/*
 * Loads one recordset image on demand and sends its side files, the thumbnail and the tag info, to
 * the server. Picture and thumbnail are looked for in memory, then in the local images folder,
 * then on the server; fetching gives back a decode function, so decoding can run apart from the
 * object that later takes the result. A side file is sent in three steps that must keep their
 * order: begin writes the local file and prepares the send, start may launch it in a request
 * group, end judges the result once the group has been waited for. A thumbnail or calibration tag
 * not yet stored is marked in the outbox, which can send it later through sendOutboxItem.
 */
#include "data/recordset/crecordsetimage.h"
#include "cdurablefile.h"

#include "analysis/zezedor/canalysiscodes.h"
#include "appfolders.h"
#include "boundedpicture.h"
#include "ctagbridge.h"
#include "data/recordset/irecordsetimagehome.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/crequestgroup.h"
#include "cwaits.h"
#include "vtosto/crecordsetvtosto.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kalvora {

namespace {

constexpr int kImageFileType = 0;
constexpr int kThumbnailFileType = 1;
// Also the lowest type uploadSideFile accepts, where it picks the first extension.
constexpr int kTagInfoFileType = 3;
// Longest side in pixels of a thumbnail made from the full picture.
constexpr int kThumbnailSize = 180;

void logWarning(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Warning, text); }

kprestclient::CHttpClient* httpClient() { return CCommonstore::getInstance().getHttpClient(); }

QString localPath(const QString& name) { return getImagesFolder() + QLatin1Char('/') + name; }

int downloadToImages(int fileType, const QString& name)
{
    return CFileTransferHelper::downloadPatientFileFromServer(httpClient(), fileType, name, getImagesFolder());
}

int uploadThumbnail(const QString& path, const QString& serverName)
{
    return CFileTransferHelper::uploadPatientFile(httpClient(), kThumbnailFileType, path, serverName, QString());
}

QImage readPicture(const QString& path) { return readPictureFile(path); }

// The stored thumbnail replaced, else added.
int sendThumbnail(const QString& path, const QString& serverName)
{
    // Any nonzero result leads to the upload below, so this works whether or not the server
    // already holds the thumbnail.
    if (CFileTransferHelper::overwritePatientFile(httpClient(), kThumbnailFileType, serverName, path) == 0)
        return 0;
    return uploadThumbnail(path, serverName);
}


} // namespace

CRecordsetImage::CRecordsetImage() = default;

CRecordsetImage::CRecordsetImage(const QString& modality, const QDateTime& importedDateTime, const QString& fileName,
                                 bool traced, const QDateTime& tracedDateTime, const QString& registeredFileName)
    : m_modality(modality)
    , m_importedDateTime(importedDateTime)
    , m_fileName(fileName)
    , m_traced(traced)
    , m_tracedDateTime(tracedDateTime)
    , m_registeredFileName(registeredFileName)
{
}

void CRecordsetImage::clear()
{
    m_modality.clear();
    m_fileName.clear();
    m_traced = false;
    m_importedDateTime = QDateTime();
    m_tracedDateTime = QDateTime();
    m_image = QImage();
    m_thumbnail = QImage();
    m_x9TagNotUploaded = false;
    m_kvaTagNotUploaded = false;
    m_thumbnailNotUploaded = false;
}

// Side file names on the server derive from the image's file name, so a new name marks all three
// as not yet uploaded, even when the same value is set again.
void CRecordsetImage::setFileName(const QString& value)
{
    m_fileName = value;
    m_x9TagNotUploaded = true;
    m_kvaTagNotUploaded = true;
    m_thumbnailNotUploaded = true;
}

void CRecordsetImage::setThumbnailImage(const QImage& image)
{
    // Only the step from no thumbnail to one counts as a first upload. Replacing a thumbnail
    // leaves the flag as it was, so one the server already has is overwritten rather than added.
    if (m_thumbnail.isNull() && !image.isNull())
        m_thumbnailNotUploaded = true;
    m_thumbnail = image;
}

QString CRecordsetImage::getLocalFileName() const { return localPath(m_fileName); }

QImage CRecordsetImage::getImage(bool reload)
{
    // An empty function means there is nothing to decode: the picture is already held, the name is
    // empty or the download failed. The held picture is then returned as it is, possibly null.
    if (const std::function<QImage()> decode = fetchImage(reload))
        takeDecodedImage(decodeAwayFromUiThread(decode));
    return m_image;
}

std::function<QImage()> CRecordsetImage::fetchImage(bool reload)
{
    if (m_fileName.isEmpty())
        return {};
    if (!m_image.isNull() && !reload)
        return {};
    const QString path = getLocalFileName();
    if (reload || !QFileInfo(path).exists()) {
        // Dropped before the download, so after a failed reload getImage returns a null picture
        // and not the outdated one.
        m_image = QImage();
        if (downloadToImages(kImageFileType, m_fileName) != 0)
            return {};
    }
    return imagefile::imageFileDecoder(path);
}

void CRecordsetImage::takeDecodedImage(const QImage& decoded)
{
    // A null result leaves m_image alone; after fetchImage that means it stays null, and the next
    // getImage tries again.
    if (decoded.isNull())
        logWarning(QStringLiteral("Failed to decode image file: %1").arg(getLocalFileName()));
    else
        m_image = decoded;
}

QImage CRecordsetImage::getThumbnailImage()
{
    bool own = false;
    if (const std::function<QImage()> decode = fetchThumbnail(&own))
        takeDecodedThumbnail(decodeAwayFromUiThread(decode), own);
    return m_thumbnail;
}

// Tries the recordset's own thumbnail first, then the plain one of the image, each locally before
// the server. *own becomes true only for the former, and takeDecodedThumbnail needs it to set the
// upload flag.
std::function<QImage()> CRecordsetImage::fetchThumbnail(bool* own)
{
    *own = false;
    if (!m_thumbnail.isNull())
        return {};
    const QString recordsetName = thumbnailnames::ofRecordset(m_fileName, m_tagKey);
    const QString recordsetPath = localPath(recordsetName);
    // A package on its way brings it; the panes show it when it has come.
    if (!QFileInfo(recordsetPath).exists() && thumbnailnames::coming().contains(recordsetName))
        return {};
    // The recordset's own thumbnail, as the server gave it: a change is sent
    // to replace it, not as a new file.
    if (QFileInfo(recordsetPath).exists() || downloadToImages(kThumbnailFileType, recordsetName) == 0) {
        *own = true;
        // The path is captured by value, so the function can run on another thread without
        // touching this object.
        return [recordsetPath]() { return readPicture(recordsetPath); };
    }
    // Clears whatever a failed download may have left; otherwise the next call would find the file
    // and take it for a finished thumbnail.
    QFile::remove(recordsetPath);

    const QString plainName = thumbnailnames::fromImage(m_fileName);
    const QString plainPath = localPath(plainName);
    // Shown only: the recordset's own thumbnail is stored with the first edit.
    if (QFileInfo(plainPath).exists() || downloadToImages(kThumbnailFileType, plainName) == 0)
        return [plainPath]() { return readPicture(plainPath); };
    QFile::remove(plainPath);
    return {};
}

void CRecordsetImage::takeDecodedThumbnail(const QImage& decoded, bool own)
{
    // Must come first: setThumbnailImage raises the not-uploaded flag for a first thumbnail, and
    // the lines after it lower the flag again when the server already has this one. A plain
    // thumbnail keeps the flag, so its first send is an upload.
    setThumbnailImage(decoded);
    if (own && !m_thumbnail.isNull())
        m_thumbnailNotUploaded = false;
}

bool CRecordsetImage::uploadThumbnailImage()
{
    bool answer = false;
    SSideFileSend send;
    if (!beginThumbnailSend(&answer, &send))
        return answer;
    return endThumbnailSend(send);
}

// True means the local file is written and endThumbnailSend has to follow; false means nothing is
// sent and *answer is the final result.
bool CRecordsetImage::beginThumbnailSend(bool* answer, SSideFileSend* send)
{
    *answer = false;
    if (m_thumbnail.isNull())
        getThumbnailImage();
    if (m_thumbnail.isNull()) {
        const QImage picture = readPicture(getLocalFileName());
        // The aspect ratio is kept inside a square box: an 1800 x 1200 picture becomes 180 x 120.
        if (!picture.isNull())
            setThumbnailImage(picture.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    if (m_thumbnail.isNull())
        return false;

    const QString name = thumbnailnames::ofRecordset(m_fileName, m_tagKey);
    const QString path = localPath(name);
    QDir().mkpath(getImagesFolder());
    // Nothing to send when the file could not be written.
    if (!kalvora::CDurableFile::savePicture(m_thumbnail, path) || !QFileInfo(path).exists())
        return false;
    // Marked before anything is sent, so a send that is cut off or fails stays in the outbox;
    // endThumbnailSend removes the mark only after a success.
    setFileUnsent(name, true, m_fileName);
    send->name = name;
    send->path = path;
    send->firstUpload = m_thumbnailNotUploaded;
    // Lowered before the outcome is known, since send->firstUpload already holds the choice.
    // Should this upload fail, the next send overwrites first and uploads if that fails, which
    // fits either state of the server.
    m_thumbnailNotUploaded = false;
    return true;
}

void CRecordsetImage::startThumbnailUpload(SSideFileSend* send, CRequestGroup* group)
{
    kprestclient::CHttpClient* client = httpClient();
    // Replacements are not started here; endThumbnailSend sends them itself.
    if (!send->firstUpload || !client)
        return;
    // The callback writes through the send pointer, so the struct must stay at the same address
    // until the group has finished.
    send->member = CFileTransferHelper::startPatientFileUpload(client, kThumbnailFileType, QString(), send->path,
                                                               send->name, group,
                                                               [send](int result) { send->result = result; });
    // A negative member number means the upload did not start, and endThumbnailSend then does it
    // on its own.
    send->started = send->member >= 0;
}

bool CRecordsetImage::endThumbnailSend(const SSideFileSend& send)
{
    // Starting at -1 takes a replacement straight to sendThumbnail below. A first upload that ends
    // in -1 gets there too, while any other error code is kept and not tried again.
    int result = -1;
    if (send.firstUpload)
        result = send.started ? send.result : uploadThumbnail(send.path, send.name);
    if (result == -1)
        result = sendThumbnail(send.path, send.name);
    if (result == 0)
        setFileUnsent(send.name, false);
    return result == 0;
}

void CRecordsetImage::uploadKVATagAndThumbnail(bool notify, bool* tagged, bool* thumbnail)
{
    // Declared outside the group's scope because the upload callbacks write into it until the
    // group is gone.
    SSideSends sends;
    {
        // None outlives this scope: the group aborts what its wait cut.
        CRequestGroup group;
        group.setReason(QStringLiteral("sending the tag info and thumbnail"));
        prepareKVATagAndThumbnailSend(&sends);
        sendPreparedKVATagAndThumbnail(&sends, &group);
        group.wait(CWaits::transfer());
    }
    finishKVATagAndThumbnailSend(notify, sends, tagged, thumbnail);
}

void CRecordsetImage::prepareKVATagAndThumbnailSend(SSideSends* sends)
{
    // When beginKVATagSend finds nothing to send, its answer is already final; it is kept as
    // answerFirst for the finish step to report.
    EStoreResult answer = EStoreResult::eFailed;
    sends->sendFirst = beginKVATagSend(eAskFirst, &answer, &sends->first);
    sends->answerFirst = answer == EStoreResult::eStored;
    sends->sendSecond = beginThumbnailSend(&sends->answerSecond, &sends->second);
}

// The group keeps pointers into *sends, so the caller must neither move nor destroy it before the
// wait is over.
void CRecordsetImage::sendPreparedKVATagAndThumbnail(SSideSends* sends, CRequestGroup* group)
{
    if (sends->sendFirst)
        startKVATagUpload(&sends->first, group);
    if (sends->sendSecond)
        startThumbnailUpload(&sends->second, group);
}

QVector<int> CRecordsetImage::SSideSends::members() const
{
    QVector<int> started;
    for (const SSideFileSend* send : {&first, &second})
        if (send->started)
            started.append(send->member);
    return started;
}

// Call after the group's wait. A part that was never begun reports the answer from its
// preparation; notify concerns the tag alone.
void CRecordsetImage::finishKVATagAndThumbnailSend(bool notify, const SSideSends& sends, bool* tagged, bool* thumbnail)
{
    *tagged = sends.sendFirst ? endKVATagSend(notify, sends.first) == EStoreResult::eStored : sends.answerFirst;
    *thumbnail = sends.sendSecond ? endThumbnailSend(sends.second) : sends.answerSecond;
}

bool CRecordsetImage::isKVATagKeptUnsent() const
{
    return m_tagKey.isValid() && !m_fileName.isEmpty()
        && CTagFileManager::isUnsent(getKVATagFileName(m_tagKey, m_fileName));
}

namespace {

COutbox::EKind sideFileKind(const QString& name)
{
    // The kind is read from the name's ending, case-sensitively: "a.jpg" is a thumbnail, and every
    // other name counts as a calibration tag.
    return name.endsWith(QLatin1String(".jpg")) ? COutbox::eThumbnail : COutbox::eCalibrationTag;
}

} // namespace

void CRecordsetImage::setFileUnsent(const QString& name, bool unsent, const QString& imageFileName)
{
    if (!unsent) {
        COutbox::take(sideFileKind(name), name);
        return;
    }
    COutbox::SItem item;
    item.kind = sideFileKind(name);
    item.name = name;
    item.path = localPath(name);
    item.image = imageFileName;
    item.fileType = item.kind == COutbox::eThumbnail ? kThumbnailFileType : CTagFileManager::kX9TagFileType;
    // A failed mark is only logged; the caller goes on with its send.
    if (!COutbox::put(item))
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Cannot mark the file unsent: %1").arg(name));
}

namespace {
// The outbox sends waiting thumbnails and calibration tags through this.
[[maybe_unused]] const bool kSendsThumbnails =
    COutbox::setSender(COutbox::eThumbnail, {&CRecordsetImage::sendOutboxItem, {}, {}, {}, {}});
// One function serves both kinds and tells them apart by item.kind. The constant exists so that
// its initializer registers the sender during static initialization.
[[maybe_unused]] const bool kSendsCalibrationTags =
    COutbox::setSender(COutbox::eCalibrationTag, {&CRecordsetImage::sendOutboxItem, {}, {}, {}, {}});
} // namespace

int CRecordsetImage::sendOutboxItem(const COutbox::SItem& item)
{
    if (item.kind == COutbox::eThumbnail)
        return sendThumbnail(item.path, item.name);
    int result = CTagFileManager::overwriteX9TagFile(item.name);
    // The upload is given the image's name, not the tag's, so it is tried only when that image's
    // tag name is exactly the waiting item's name. Without an image name, the failed overwrite is
    // the result.
    if (result != 0 && !item.image.isEmpty() && CTagFileManager::getX9TagFileName(item.image) == item.name)
        result = CTagFileManager::uploadX9TagFile(item.image);
    return result;
}

S3DPhotoFile CRecordsetImage::get3DPFile(bool reload)
{
    // The unpacked photo is not kept in the object, so each call unpacks the file again; a failed
    // download gives an empty S3DPhotoFile.
    const QString path = getLocalFileName();
    if (reload || !QFileInfo(path).exists()) {
        if (downloadToImages(kImageFileType, m_fileName) != 0)
            return S3DPhotoFile();
    }
    return unpack3DPhotoFile(path);
}

bool CRecordsetImage::isRegisteredImageToServer(const SRecordsetKey& key) const
{
    if (m_fileName.isEmpty())
        return false;
    // An image without a file name stands for "not found" in the lookup. False is also the answer
    // when there is no home or its image list cannot be made ready.
    IRecordsetImageHome* data = IRecordsetImageHome::current();
    return data && data->readyRecordsetImages(key)
           && !data->getRecordsetImageByFileName(key, m_fileName).getFileName().isEmpty();
}

int CRecordsetImage::addToRecordset(SRecordsetKey key)
{
    if (!key.isValid()) {
        logWarning(QStringLiteral("addToRecordset : invalid Recordset key"));
        return -1;
    }
    if (isRegisteredImageToServer(key)) {
        logWarning(QStringLiteral("addToRecordset : same filename already exist"));
        return -1;
    }
    IRecordsetImageHome* data = IRecordsetImageHome::current();
    // The image is passed by value, so the home works on a copy and this object stays as it is.
    return data ? data->addRecordsetImageToServer(key, *this) : -1;
}

// removeFromRecordset() is defined with the removal's kept steps
// (crecordsetimagesteps.cpp), which read the visit's lists.

int CRecordsetImage::removeImageRelatedFilesFromRecordset(SRecordsetKey key)
{
    // An invalid key is the only failure reported; the results of the two server deletions go to
    // the log and the method returns 0.
    if (!key.isValid()) {
        logWarning(QStringLiteral("removeImageRelatedFilesFromRecordset : invalid Recordset key"));
        return -1;
    }
    const QString thumbnail = thumbnailnames::ofRecordset(m_fileName, key);
    const int thumbnailResult =
        CFileTransferHelper::deletePatientFileFromServer(httpClient(), kThumbnailFileType, thumbnail);
    if (QFileInfo(localPath(thumbnail)).exists())
        QFile::remove(localPath(thumbnail));
    logWarning(QStringLiteral("removeFromRecordset : remove recordset thumbnail:%1(%2)").arg(thumbnail).arg(thumbnailResult));

    const QString tag = getKVATagFileName(key, m_fileName);
    const int tagResult = CFileTransferHelper::deletePatientFileFromServer(httpClient(), kTagInfoFileType, tag);
    logWarning(QStringLiteral("removeFromRecordset : remove recordset kalvora tag file:%1(%2)").arg(tag, QString::number(tagResult)));
    if (QFileInfo(localPath(tag)).exists())
        QFile::remove(localPath(tag));
    // Takes the mark off the deleted tag, so isKVATagKeptUnsent no longer reports it as waiting.
    CTagFileManager::setUnsent(tag, false);
    return 0;
}

QString CRecordsetImage::getX9TagFileName(const QString& fileName) { return CTagFileManager::getX9TagFileName(fileName); }

QString CRecordsetImage::getKVATagFileName(const SRecordsetKey& key, const QString& fileName)
{
    // Created date and number are part of the name, so the same image in two recordsets has a tag
    // file for each.
    return CTagFileManager::getKVATagFileName(key.createdDate, key.number, fileName);
}

QString CRecordsetImage::getKVATagBackupFileName(const SRecordsetKey& key, const QString& fileName)
{
    return CTagFileManager::getKVATagBackupFileName(key.createdDate, key.number, fileName);
}

int CRecordsetImage::uploadSideFile(kprestclient::CHttpClient* client, int fileType, const QString& localFile,
                                    const QString& imageFileName, const SRecordsetKey& key)
{
    static const char* const extensions[] = {"kavrtag", "fg", "bpt.xml"};
    // Types 3 to 5 index the extensions above after subtracting 3; anything else is refused before
    // a name is built.
    if (fileType < 3 || fileType > 5)
        return CFileTransferHelper::kRefused;
    // Image "img01.png" in recordset 2 created on 5 March 2024 gives "img01_rs20240305_2.fg" for
    // type 4. baseName() stops at the first dot, and the C locale keeps the date's digits
    // independent of the user's settings.
    const QString serverName = QStringLiteral("%1_rs%2_%3.%4")
                                   .arg(QFileInfo(imageFileName).baseName(),
                                        QLocale::c().toString(key.createdDate, QStringLiteral("yyyyMMdd")),
                                        QString::number(key.number), QLatin1String(extensions[fileType - 3]));
    return CFileTransferHelper::uploadPatientFile(client, fileType, QString(), localFile, serverName, nullptr);
}

} // namespace kalvora
