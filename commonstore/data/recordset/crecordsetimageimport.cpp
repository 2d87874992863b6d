// An image import kept in the outbox from before its upload until its steps
// are done: the upload, its registration into the recordset, its imaging
// tag, its tag info and its recordset thumbnail.
#include "data/recordset/crecordsetimage.h"

#include "appfolders.h"
#include "ctagbridge.h"
#include "data/recordset/crecordsetimagelist.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "x9ds/simageinfo.h"

#include <QFile>
#include <QJsonArray>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace kalvora {

namespace {

constexpr int kImageFileType = 0;

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

QString localPath(const QString& name) { return getImagesFolder() + QLatin1Char('/') + name; }

// A thumbnail of the images folder, walked before it is decoded; null when there is none.
QImage readThumbnail(const QString& path) { return QFileInfo::exists(path) ? readPictureFile(path) : QImage(); }

// The imports a Save of this run finishes itself.
QSet<QString>& heldImports()
{
    static QSet<QString> names;
    return names;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The patient's image that an earlier upload of this import made: of its
// acquisition time and modality, with a file equal to the local copy
// (*found empty when there is none). 0, or the code of the read that failed.
int findUploaded(kprestclient::CHttpClient* client, const COutbox::SItem& item, int imageKind, const QString& acqTime,
                 QString* found)
{
    found->clear();
    QVector<kpquellarclient::x9ds::SImageInfo> images;
    const int listed = CFileTransferHelper::getPatientImageList(client, item.chartNo, &images);
    if (listed != 0)
        return listed;
    int modality = -1;
    CFileTransferHelper::getPhotoTypeName(imageKind, &modality, nullptr);
    const QByteArray own = fileBytes(item.path);
    if (own.isEmpty())
        return CFileTransferHelper::kFailed;
    const QTemporaryDir into;
    if (!into.isValid())
        return CFileTransferHelper::kFailed;
    for (const kpquellarclient::x9ds::SImageInfo& image : images) {
        if (image.dtAcqTime != acqTime || image.modality != modality || image.strImgFileName.isEmpty()
            || image.strImgFileName.contains(QLatin1Char('/')))
            continue;
        const int read =
            CFileTransferHelper::downloadPatientFileFromServer(client, kImageFileType, image.strImgFileName, into.path());
        if (read != 0)
            return read;
        const bool same = fileBytes(into.filePath(image.strImgFileName)) == own;
        QFile::remove(into.filePath(image.strImgFileName));
        if (same) {
            *found = image.strImgFileName;
            return 0;
        }
    }
    return 0;
}

// The import's upload, kept in the create base until the item notes its
// server name, is forgotten: the name is noted, or the item is gone.
void uploadNoted(const COutbox::SItem& item)
{
    CFileTransferHelper::imageUploadNoted(item.chartNo, item.details.value(QStringLiteral("acqTime")).toString());
}

QString describeImport(const COutbox::SItem& item)
{
    const QString source = item.details.value(QStringLiteral("sourceName")).toString();
    return msg("Image %1 of patient %2").arg(source.isEmpty() ? item.name : source, item.chartNo);
}

// The outbox finishes imports through this.
[[maybe_unused]] const bool kSendsImports =
    COutbox::setSender(COutbox::eImport, {&CRecordsetImage::sendImportItem, &describeImport, {}, {}, {}});

} // namespace

bool CRecordsetImage::keepImport(const SImportKeep& import, CDurableGroup* group)
{
    COutbox::SItem item;
    item.kind = COutbox::eImport;
    item.name = import.localName;
    item.path = localPath(import.localName);
    item.chartNo = import.chartNo;
    item.fileType = kImageFileType;
    QJsonObject details;
    details.insert(QStringLiteral("modality"), import.modality);
    details.insert(QStringLiteral("imageKind"), import.imageKind);
    details.insert(QStringLiteral("acqTime"), import.acqTime);
    details.insert(QStringLiteral("imported"), import.imported.toString(Qt::ISODateWithMs));
    if (import.key.isValid()) {
        details.insert(QStringLiteral("recordsetDate"), import.key.createdDate.toString(Qt::ISODate));
        details.insert(QStringLiteral("recordsetNumber"), import.key.number);
    }
    details.insert(QStringLiteral("sourceName"), import.sourceName);
    item.details = details;
    return COutbox::put(item, group);
}

void CRecordsetImage::keepImportUploaded(const QString& localName, const QString& serverName)
{
    if (serverName.isEmpty())
        return;
    // An edit of the image kept before its upload, under its local name,
    // learns the server's name first (its sender moves it there): a note of
    // the import's that reached the disk alone would leave it nameless.
    for (COutbox::SItem edit : COutbox::items(COutbox::eImageEdit)) {
        if (edit.image.compare(localName, Qt::CaseInsensitive) != 0
            || edit.details.value(QStringLiteral("uploadedAs")).toString() == serverName)
            continue;
        edit.details.insert(QStringLiteral("uploadedAs"), serverName);
        COutbox::put(edit, nullptr);
    }
    COutbox::SItem item;
    if (!COutbox::find(COutbox::eImport, localName, &item))
        return;
    item.details.insert(QStringLiteral("serverName"), serverName);
    // Durable by itself before the upload is forgotten, not with a Save's group.
    if (COutbox::put(item, nullptr))
        uploadNoted(item);
}

void CRecordsetImage::noteImportSideSent(const QString& localName, const char* side)
{
    COutbox::SItem item;
    if (!COutbox::find(COutbox::eImport, localName, &item))
        return;
    QJsonArray sent = item.details.value(QStringLiteral("sidesSent")).toArray();
    if (sent.contains(QLatin1String(side)))
        return;
    sent.append(QLatin1String(side));
    item.details.insert(QStringLiteral("sidesSent"), sent);
    COutbox::put(item, nullptr);
}

void CRecordsetImage::holdImport(const QString& localName, bool held)
{
    if (held)
        heldImports().insert(localName);
    else
        heldImports().remove(localName);
}

void CRecordsetImage::takeImport(const QString& localName)
{
    heldImports().remove(localName);
    COutbox::SItem item;
    const bool found = COutbox::find(COutbox::eImport, localName, &item);
    COutbox::take(COutbox::eImport, localName);
    if (found)
        uploadNoted(item);
}

int CRecordsetImage::sendImportItem(const COutbox::SItem& item)
{
    if (heldImports().contains(item.name))
        return COutbox::kUnderWay;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    const QJsonObject& details = item.details;
    const QString modality = details.value(QStringLiteral("modality")).toString();
    const int imageKind = details.value(QStringLiteral("imageKind")).toInt();
    const QString acqTime = details.value(QStringLiteral("acqTime")).toString();
    if (!client || item.chartNo.isEmpty() || modality.isEmpty() || acqTime.isEmpty())
        return CFileTransferHelper::kFailed;
    QString serverName = details.value(QStringLiteral("serverName")).toString();
    if (serverName.isEmpty()) {
        // The upload may have been taken before the program ended.
        const int found = findUploaded(client, item, imageKind, acqTime, &serverName);
        if (found != 0)
            return found;
        if (serverName.isEmpty()) {
            const QString thumbnail =
                localPath(CThumbnailManager::getThumbnailFileName(item.name, SRecordsetKey()));
            const int uploaded = CFileTransferHelper::uploadImageFileToServer(
                client, item.chartNo, imageKind, QString(), item.path, &serverName, QString(),
                QFileInfo::exists(thumbnail) ? thumbnail : QString(), acqTime,
                CFileTransferHelper::EUploadForgotten::eOnCallersNote);
            if (uploaded != 0 || serverName.isEmpty())
                return uploaded != 0 ? uploaded : CFileTransferHelper::kFailed;
            log(Logsink::Info, QStringLiteral("Import %1 uploaded again as %2").arg(item.name, serverName));
        } else {
            log(Logsink::Info, QStringLiteral("Import %1 found on the server as %2").arg(item.name, serverName));
            // Its acquisition mode may not have been set before the program ended.
            QString acqMode;
            if (CFileTransferHelper::acqModeToSet(imageKind, item.path, &acqMode))
                CFileTransferHelper::setImageAcqModeOnServer(client, serverName, acqMode);
        }
        keepImportUploaded(item.name, serverName);
    }
    const SRecordsetKey key(QDate::fromString(details.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate),
                            details.value(QStringLiteral("recordsetNumber")).toInt());
    CRecordsetImage image(modality,
                          QDateTime::fromString(details.value(QStringLiteral("imported")).toString(), Qt::ISODateWithMs),
                          serverName, false, QDateTime(), QString());
    if (key.isValid()) {
        // Into the recordset once: the server's list is asked first.
        CRecordsetImageList list(client);
        list.setChartNo(item.chartNo);
        if (list.loadDataFromServer(key) != 0)
            return CFileTransferHelper::kFailed;
        if (list.getRecordsetImageByFilename(serverName).getFileName().isEmpty()) {
            if (list.addRecordsetImageToServer(key, image) != 0)
                return CFileTransferHelper::kFailed;
            log(Logsink::Info, QStringLiteral("Import %1 placed into its recordset as %2").arg(item.name, serverName));
        }
    }
    // The side files, each kept in the outbox until the server has it; one
    // the Save sent is not sent again (an edit may have stored it since).
    const QJsonArray sent = details.value(QStringLiteral("sidesSent")).toArray();
    const bool imagingTagSent = sent.contains(QLatin1String("imagingTag"));
    const bool tagInfoSent = sent.contains(QLatin1String("tagInfo"));
    const bool thumbnailWasSent = sent.contains(QLatin1String("thumbnail"));
    bool kept = true;
    const QSharedPointer<CTagbridge> tag =
        imagingTagSent ? QSharedPointer<CTagbridge>() : CTagFileManager::readX9TagFile(getX9TagFileName(item.name));
    if (tag) {
        image.setX9Tag(tag);
        image.m_x9TagNotUploaded = true;
        kept = image.uploadX9Tag(key) || COutbox::holds(COutbox::eCalibrationTag, getX9TagFileName(serverName));
    }
    if (key.isValid() && !(tagInfoSent && thumbnailWasSent)) {
        QSharedPointer<CTagInfo> tagInfo = CTagFileManager::readTagFile(getKVATagFileName(key, item.name));
        if (tagInfo)
            image.setKVATag(key, tagInfo);
        else
            image.createEmptyKVATag(key);
        image.m_kvaTagNotUploaded = true;
        const QImage thumbnail = readThumbnail(localPath(CThumbnailManager::getThumbnailFileName(item.name, key)));
        image.setThumbnailImage(thumbnail.isNull()
                                    ? readThumbnail(localPath(CThumbnailManager::getThumbnailFileName(item.name, SRecordsetKey())))
                                    : thumbnail);
        bool tagged = tagInfoSent;
        bool thumbnailSent = thumbnailWasSent;
        if (!tagInfoSent && !thumbnailWasSent) {
            image.uploadKVATagAndThumbnail(false, &tagged, &thumbnailSent);
        } else if (!tagInfoSent) {
            const EStoreResult stored = image.storeKVATag(false);
            tagged = stored == EStoreResult::eStored || stored == EStoreResult::eMerged;
        } else {
            thumbnailSent = image.uploadThumbnailImage();
        }
        kept = kept && (tagged || COutbox::holds(COutbox::eTag, getKVATagFileName(key, serverName)))
               && (thumbnailSent
                   || COutbox::holds(COutbox::eThumbnail, CThumbnailManager::getThumbnailFileName(serverName, key)));
    }
    // A side file neither sent nor kept: the import stays, its steps are
    // done again on the next pass (each finds what it did before).
    return kept ? 0 : CFileTransferHelper::kFailed;
}

} // namespace kalvora
