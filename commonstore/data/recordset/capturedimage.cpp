#include "data/recordset/capturedimage.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "ccreatebase.h"
#include "chttpclient.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/crecordsetimagelist.h"
#include "fs/cdeletefilesbytypeandpath.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "x9ds/cdeleteimagesbyfileandchartno.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "cdurablefile.h"

namespace kalvora {

namespace {

constexpr int kCapturedKind = 40;
constexpr int kThumbnailFileType = 1;

// The steps of a store, in their order; its item counts those done.
enum EStep { eUpload, eThumbnail, eRow, eCalibrationTag, eTag, eStepCount };

// One store, as its outbox item keeps it.
struct SCapture
{
    QString name;       // the outbox item; empty when not kept
    QString chartNo;
    SRecordsetKey key;
    QString source;     // the caller's picture file, as the log names it
    QString imagePath;  // the picture file sent
    QString thumbPath;  // its thumbnail's file; empty without one
    QImage thumbnail;
    QString acqTime;    // the upload's identity on the server
    QDateTime imported;
    QString serverName; // once uploaded
    int done = 0;
    bool refused = false; // the recordset refused the row: what was uploaded goes again
    bool removed = false; // and it is gone from the server
};

QString filesOf(const QString& name)
{
    return COutbox::markPath(COutbox::eCapturedImage, name).chopped(5) + QStringLiteral(".files");
}

QString itemName(const QString& chartNo, const QString& acqTime)
{
    return QStringLiteral("capture_")
           + QString::fromLatin1(
               QCryptographicHash::hash((chartNo + QLatin1Char('\n') + acqTime).toUtf8(), QCryptographicHash::Sha1)
                   .toHex());
}

// Whether a create of `path` for the owner named by `parts` is left
// unsettled (its answer lost and the server's list not read since).
bool inDoubt(const QString& path, const QStringList& parts)
{
    return !kpquellarclient::CCreateBase::unsettledOf(kpquellarclient::CApiBase::ePost, path,
                                                      kpquellarclient::CCreateOwner::keyOf(parts))
                .isEmpty();
}

const QString kUploadPath = QStringLiteral("/api/v1/fs/filesbychartnor2");

bool uploadInDoubt(const SCapture& c) { return inDoubt(kUploadPath, {c.chartNo, c.acqTime}); }

// The upload's create, kept until its server name is noted in the item, is forgotten.
void uploadNoted(const SCapture& c)
{
    CFileTransferHelper::imageUploadNoted(c.chartNo, c.acqTime);
}

bool rowInDoubt(const SCapture& c)
{
    return inDoubt(QStringLiteral("/api/v1/zezedor/recordsetimages"),
                   {c.chartNo, c.key.createdDate.toString(QStringLiteral("yyyy-MM-dd")), QString::number(c.key.number),
                    c.serverName.toLower()});
}

// Kept and held before the first step, with copies of both files (the
// caller removes its own): false when it could not be kept.
bool keep(SCapture* c)
{
    c->name = itemName(c->chartNo, c->acqTime);
    const QString files = filesOf(c->name);
    QDir(files).removeRecursively();
    const QString image = files + QLatin1Char('/') + QFileInfo(c->imagePath).fileName();
    const QString thumb = c->thumbPath.isEmpty() ? QString() : files + QLatin1Char('/') + QFileInfo(c->thumbPath).fileName();
    QString error;
    bool kept = QDir().mkpath(files) && CDurableFile::copy(c->imagePath, image, &error)
                && (thumb.isEmpty() || CDurableFile::copy(c->thumbPath, thumb, &error));
    if (kept) {
        COutbox::SItem item;
        item.kind = COutbox::eCapturedImage;
        item.name = c->name;
        item.path = image;
        item.chartNo = c->chartNo;
        item.details = QJsonObject {{QStringLiteral("sourceName"), QFileInfo(c->source).fileName()},
                                    {QStringLiteral("thumbnail"), thumb},
                                    {QStringLiteral("acqTime"), c->acqTime},
                                    {QStringLiteral("imported"), c->imported.toString(Qt::ISODateWithMs)},
                                    {QStringLiteral("recordsetDate"), c->key.createdDate.toString(Qt::ISODate)},
                                    {QStringLiteral("recordsetNumber"), c->key.number},
                                    {QStringLiteral("done"), 0}};
        kept = COutbox::keepHeld(item);
        if (!kept)
            COutbox::releaseHeld(item.kind, item.name);
    }
    if (!kept) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("The captured image %1 is not kept on this computer %2")
                                       .arg(c->source, error));
        QDir(files).removeRecursively();
        c->name.clear();
        return false;
    }
    c->imagePath = image;
    c->thumbPath = thumb;
    return true;
}

SCapture captureOf(const COutbox::SItem& item)
{
    const QJsonObject& d = item.details;
    SCapture c;
    c.name = item.name;
    c.chartNo = item.chartNo;
    c.key = SRecordsetKey(QDate::fromString(d.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate),
                          d.value(QStringLiteral("recordsetNumber")).toInt());
    c.source = item.path;
    c.imagePath = item.path;
    c.thumbPath = d.value(QStringLiteral("thumbnail")).toString();
    if (!c.thumbPath.isEmpty())
        c.thumbnail = readPictureFile(c.thumbPath);
    c.acqTime = d.value(QStringLiteral("acqTime")).toString();
    c.imported = QDateTime::fromString(d.value(QStringLiteral("imported")).toString(), Qt::ISODateWithMs);
    c.serverName = d.value(QStringLiteral("serverName")).toString();
    c.done = d.value(QStringLiteral("done")).toInt();
    c.refused = d.value(QStringLiteral("refused")).toBool();
    return c;
}

// False when the note did not reach the disk.
bool noteDone(const SCapture& c)
{
    if (c.name.isEmpty())
        return false;
    return COutbox::noteHeld(COutbox::eCapturedImage, c.name, [&c](QJsonObject& details) {
        details.insert(QStringLiteral("done"), c.done);
        if (c.refused)
            details.insert(QStringLiteral("refused"), true);
        if (!c.serverName.isEmpty())
            details.insert(QStringLiteral("serverName"), c.serverName);
    });
}

void drop(const SCapture& c)
{
    if (c.name.isEmpty())
        return;
    COutbox::takeHeld(COutbox::eCapturedImage, c.name);
    QDir(filesOf(c.name)).removeRecursively();
    // Nothing is left to repeat the upload.
    uploadNoted(c);
}

// The upload; a repeat of it (the same acquisition time) settles the one
// whose answer was lost before it sends. A kept item's upload stays so
// until its server name is noted in the item (runSteps): one whose
// program ended before the note is found after the restart, not made again.
ECapturedStore upload(SCapture* c, const char* component)
{
    Logsink& log = Logsink::GetInstance();
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    QString serverFileName;
    // Without a client (no server connection set up) the upload fails like a lost connection.
    const int uploaded = client ? CFileTransferHelper::uploadImageFileToServer(client, c->chartNo, kCapturedKind,
                                                                               QString(), c->imagePath, &serverFileName,
                                                                               QString(), c->thumbPath, c->acqTime,
                                                                               c->name.isEmpty()
                                                                                   ? CFileTransferHelper::EUploadForgotten::eOnAnswer
                                                                                   : CFileTransferHelper::EUploadForgotten::eOnCallersNote)
                                : -1;
    if (uploaded != 0 || serverFileName.isEmpty()) {
        log.Log(component, Logsink::Warning, QStringLiteral("Failed to upload image file: %1").arg(c->source));
        return !c->name.isEmpty() && uploadInDoubt(*c) ? ECapturedStore::eKeptUnsent : ECapturedStore::eNotUploaded;
    }
    c->serverName = serverFileName;
    log.Log(component, Logsink::Warning,
            QStringLiteral("Success to upload image file: %1 - serverFileName: %2 - chart no: %3")
                .arg(c->source, serverFileName, c->chartNo));
    if (!c->thumbPath.isEmpty()) {
        // The image's own thumbnail, as the server keeps it, so nothing asks the server for it.
        // A cache: one not kept is asked of the server when it is shown.
        const QString plainThumb = CThumbnailManager::getThumbnailFileNameFromImage(serverFileName);
        QDir().mkpath(getImagesFolder());
        QString error;
        if (!CDurableFile::copy(c->thumbPath, getImagesFolder() + QDir::separator() + plainThumb, &error))
            log.Log(component, Logsink::Warning, QStringLiteral("Cannot keep the thumbnail %1: %2").arg(plainThumb, error));
    }
    return ECapturedStore::eStored;
}

// A removal of the clean-up: done when the server removed it or holds none
// (an earlier try's answer was lost).
bool removed(kpquellarclient::CApiBase* request, const QString& requestName, const QString& name, const char* component)
{
    if (COutbox::removeOnServer(request, requestName) == 0)
        return true;
    Logsink::GetInstance().Log(component, Logsink::Warning,
                               QStringLiteral("Failed to remove the unregistered %1 from the server").arg(name));
    return false;
}

// What a refused registration leaves: the image in no recordset is shown
// nowhere, so it goes again with its thumbnails. A step of the kept item,
// safe to repeat: true once all of it is gone from the server.
bool removeUnregistered(SCapture* c, const char* component)
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client)
        return false;
    auto* image = new kpquellarclient::x9ds::CDeleteImagesByFileAndChartNo(client);
    image->fileName = c->serverName;
    image->chartNo = c->chartNo;
    bool gone = removed(image, QStringLiteral("CDeleteImagesByFileAndChartNo"), c->serverName, component);
    for (const QString& name : {CThumbnailManager::getThumbnailFileName(c->serverName, c->key),
                                CThumbnailManager::getThumbnailFileNameFromImage(c->serverName)}) {
        // Nor is a thumbnail of it sent later.
        COutbox::take(COutbox::eThumbnail, name);
        QFile::remove(getImagesFolder() + QDir::separator() + name);
        if (c->thumbPath.isEmpty())
            continue;
        auto* thumbnail = new kpquellarclient::fs::CDeleteFilesByTypeAndPath(client);
        thumbnail->type = CFileTransferHelper::fileTypeCode(kThumbnailFileType);
        thumbnail->path = name;
        gone = removed(thumbnail, QStringLiteral("CDeleteFilesByTypeAndPath"), name, component) && gone;
    }
    c->removed = gone;
    return gone;
}

// The image's row: through the hub's list in the save (which then shows
// it); after a restart on a list of its own, asked first.
int addRow(const SCapture& c, CRecordsetImage& image, bool restart)
{
    if (!c.key.isValid())
        return -1;
    if (!restart)
        return image.addToRecordset(c.key);
    CRecordsetImageList list(CCommonstore::getInstance().getHttpClient());
    list.setChartNo(c.chartNo);
    if (list.loadDataFromServer(c.key) != 0 || list.getState() != AData::eLoaded)
        return -1;
    if (!list.getRecordsetImageByFilename(c.serverName).getFileName().isEmpty())
        return 0;
    return list.addRecordsetImageToServer(c.key, image);
}

// Runs the steps not done yet, each noted as done.
ECapturedStore runSteps(SCapture* c, bool restart, CRecordsetImage* captured, const char* component)
{
    Logsink& log = Logsink::GetInstance();
    CRecordsetImage image;
    image.setModality(imageTypeToString(kCapturedKind));
    image.setImportedDateTime(c->imported);
    image.setRecordsetKey(c->key);
    image.setFileName(c->serverName);
    for (int step = c->done; step < eStepCount; ++step) {
        switch (EStep(step)) {
        case eUpload: {
            const ECapturedStore uploaded = upload(c, component);
            if (uploaded != ECapturedStore::eStored)
                return uploaded;
            image.setFileName(c->serverName);
            break;
        }
        case eThumbnail:
            // The recordset's thumbnail is on the server before the image is registered:
            // whoever the registration tells finds it there. One not sent waits as its own item.
            if (!c->thumbnail.isNull()) {
                image.setThumbnailImage(c->thumbnail);
                if (!image.uploadThumbnailImage())
                    log.Log(component, Logsink::Warning,
                            QStringLiteral("Failed to upload the recordset thumbnail of %1").arg(c->serverName));
            }
            break;
        case eRow:
            if (addRow(*c, image, restart) != 0) {
                log.Log(component, Logsink::Warning,
                        QStringLiteral("Failed to register image to recordset: %1").arg(c->serverName));
                if (restart || (!c->name.isEmpty() && rowInDoubt(*c)))
                    return ECapturedStore::eKeptUnsent;
                // Noted before the clean-up starts: a restart finishes it.
                c->refused = true;
                noteDone(*c);
                removeUnregistered(c, component);
                return ECapturedStore::eNotRegistered;
            }
            if (captured)
                *captured = image;
            break;
        case eCalibrationTag:
            // Sent, or kept as an item of its own.
            if (!image.createX9Tag()
                || !(image.uploadX9Tag(c->key)
                     || COutbox::holds(COutbox::eCalibrationTag, CRecordsetImage::getX9TagFileName(c->serverName)))) {
                log.Log(component, Logsink::Warning,
                        QStringLiteral("Failed to create the calibration tag of the captured image: %1").arg(c->serverName));
                return ECapturedStore::eNotTagged;
            }
            break;
        case eTag:
            // One whose upload failed waits as an item of its own.
            if (image.createKVATag(c->key).isNull()) {
                log.Log(component, Logsink::Warning,
                        QStringLiteral("Failed to create the tag info of the captured image: %1").arg(c->serverName));
                return ECapturedStore::eNotTagged;
            }
            break;
        case eStepCount: break;
        }
        c->done = step + 1;
        if (noteDone(*c) && step == eUpload)
            uploadNoted(*c);
    }
    if (captured)
        *captured = image;
    return ECapturedStore::eStored;
}

QString describeCapture(const COutbox::SItem& item)
{
    const QString source = item.details.value(QStringLiteral("sourceName")).toString();
    const QString words = msg("Captured image %1 of patient %2").arg(source.isEmpty() ? item.name : source, item.chartNo);
    if (item.details.value(QStringLiteral("refused")).toBool())
        return words + msg(" (not stored: its recordset refused it; capture it again)");
    return words;
}

// The outbox finishes captured images' stores through this.
[[maybe_unused]] const bool kSendsCapturedImages =
    COutbox::setSender(COutbox::eCapturedImage, {&sendCapturedImage, &describeCapture, {}, {}, {}});

} // namespace

bool writeJpegFile(const QImage& image, const QString& path)
{
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "JPG", 100)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

ECapturedStore storeCapturedImage(const QString& imageFile, const QImage& thumbnail, const SRecordsetKey& key,
                                  CRecordsetImage* captured, const char* owner)
{
    const char* component = owner ? owner : "";
    const QString folder = getTempFolder();
    QDir().mkpath(folder);
    SCapture c;
    c.source = imageFile;
    c.imagePath = imageFile;
    c.thumbnail = thumbnail;
    if (!thumbnail.isNull()) {
        c.thumbPath = folder + QDir::separator() + QFileInfo(imageFile).completeBaseName() + QStringLiteral("_thumb.jpg");
        if (!writeJpegFile(thumbnail, c.thumbPath))
            return ECapturedStore::eNotWritten;
    }
    const QString tempThumb = c.thumbPath;
    CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData();
    c.chartNo = recordsets ? recordsets->getChartNo() : QString();
    c.key = key;
    c.imported = QDateTime::currentDateTime();
    // The upload's identity: a repeat of it finds the first.
    c.acqTime = c.imported.toString(Qt::ISODateWithMs);
    // Not kept (a full disk, no patient): the steps go all the same, unkept.
    if (!c.chartNo.isEmpty() && key.isValid())
        keep(&c);
    const ECapturedStore stored = runSteps(&c, false, captured, component);
    // A clean-up not finished is the outbox's too.
    if (stored == ECapturedStore::eKeptUnsent || (c.refused && !c.removed && !c.name.isEmpty()))
        COutbox::releaseHeld(COutbox::eCapturedImage, c.name);
    else
        drop(c);
    if (!tempThumb.isEmpty())
        QFile::remove(tempThumb);
    return stored;
}

int sendCapturedImage(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    SCapture c = captureOf(item);
    if (c.chartNo.isEmpty() || !c.key.isValid() || c.acqTime.isEmpty() || !CCommonstore::getInstance().getHttpClient())
        return CFileTransferHelper::kFailed;
    if (c.refused) {
        // Refused by its recordset: only the clean-up is left.
        if (!removeUnregistered(&c, "Main"))
            return CFileTransferHelper::kFailed;
        QDir(filesOf(item.name)).removeRecursively();
        uploadNoted(c);
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("The captured image %1 of %2, refused by its recordset, is removed "
                                                  "from the server after a restart: %3")
                                       .arg(item.details.value(QStringLiteral("sourceName")).toString(), c.chartNo,
                                            c.serverName));
        return 0;
    }
    if (runSteps(&c, true, nullptr, "Main") != ECapturedStore::eStored)
        return CFileTransferHelper::kFailed;
    QDir(filesOf(item.name)).removeRecursively();
    uploadNoted(c);
    Logsink::GetInstance().Log("Main", Logsink::Info,
                               QStringLiteral("The captured image %1 of %2 finished after a restart as %3")
                                   .arg(item.details.value(QStringLiteral("sourceName")).toString(), c.chartNo,
                                        c.serverName));
    return 0;
}

} // namespace kalvora
