/*
 * Turns a dropped file into a local import and supplies the helpers around it: names and paths,
 * the chart number, tags for a placed server image and the storing of a smart recordset.
 * copyLocalFile is the main path: it decodes a small preview, copies the file into the images
 * folder, makes the thumbnails and tags, and starts encoding the upload thumbnail on a worker.
 * writeUploadThumbnail later collects that worker's bytes and puts them into a temporary file. The
 * functions keep no state between calls; the current patient, recordsets and settings come from
 * the CCommonstore singleton, whose parts may be null and are tested before use.
 */
#include "importfiles.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "boundedpicture.h"
#include "ccreatebase.h"
#include "cdurablefile.h"
#include "ctagbridge.h"
#include "data/recordset/cnewrecordsetsave.h"
#include "data/recordset/crecordsetdata.h"
#include "dicom/dicomimagefile.h"
#include "dicomtext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "tag/ctaginfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cdurablegroup.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "userfolders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QtConcurrent>

using kalvora::CRecordsetImage;

namespace importfiles {

namespace {

// The side a slot's preview is decoded to: twice its thumbnail's, for the
// smooth scaling of the upload thumbnail.
constexpr int kPreviewSide = 360;

// The image's own thumbnail for its upload as JPEG bytes, made from the
// decode of the drop; empty when it cannot be encoded. Runs beside the drop.
QByteArray encodeUploadThumbnail(const QImage& picture)
{
    // Both sides are a bound, not the result: a 360 x 240 preview becomes 180 x 120. A null
    // picture fails in save() and so also ends as empty bytes.
    constexpr int kThumbnailSize = 180;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)
        || !picture.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(&buffer, "JPG"))
        return QByteArray();
    return bytes;
}

} // namespace

// The 7th at 14:05:09.042 with "jpg" gives "07_140509_042_042.jpg"; the milliseconds appear twice.
// Month and year are not in the name, so it can come up again later and the caller has to look
// whether the file exists. The C locale keeps the digits the same on every system.
QString localFileName(const QDateTime& when, const QString& suffix)
{
    return QStringLiteral("%1.%2").arg(QLocale::c().toString(when, QStringLiteral("dd_HHmmss_zzz_zzz")), suffix);
}

QString imagesPath(const QString& name) { return kalvora::getImagesFolder() + QLatin1Char('/') + name; }

// Looks at the last suffix only and in any case: "a.b.jpeg" passes, a file without a suffix does
// not. The content is tested later, in decodePreview.
bool isAcceptedSuffix(const QString& path)
{
    static const QStringList suffixes = {QStringLiteral("DCM"), QStringLiteral("PNG"),  QStringLiteral("TIF"),
                                         QStringLiteral("TIFF"), QStringLiteral("JPG"), QStringLiteral("JPEG"),
                                         QStringLiteral("BMP"), QStringLiteral("STL")};
    return suffixes.contains(QFileInfo(path).suffix().toUpper());
}

// The patient's number goes first, the loaded recordsets' number stands in when that is empty, and
// the result is empty when neither has one.
QString chartNumber()
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    QString chartNo = hub.getPatientData() ? hub.getPatientData()->getPatientInfo().getChartNo() : QString();
    if (chartNo.isEmpty() && hub.getRecordsetData())
        chartNo = hub.getRecordsetData()->getChartNo();
    return chartNo;
}

QStringList slotModalities()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (!settings)
        return QStringList();
    // A copy, so the compatibility correction below does not change the settings themselves.
    QList<QString> box = settings->getSharingSettingData()->getView()->getImageModalityBox();
    kalvora::CSharingSettingData::CView::correctImageModalityBoxForCompatibility(box);
    QStringList modalities;
    for (const QString& modality : qAsConst(box))
        modalities << (modality == QLatin1String("3D_Photo") ? QStringLiteral("Photo_3D") : modality);
    return modalities;
}

// The result tells only whether the tag info was made and set on the image. It can be true while
// *notSent names files the server did not take, so a caller has to look at both.
bool tagPlacedServerImage(CRecordsetImage& image, const kalvora::SRecordsetKey& key, QString* notSent)
{
    using kalvora::COutbox;
    // What the server did not take: each named with the outbox's words for it.
    QList<COutbox::SItem> unsent;
    const auto note = [&unsent, &image](COutbox::EKind kind, const QString& name) {
        COutbox::SItem item;
        // An item the outbox does not hold is put together by hand, so that describe() can still
        // name it in the message.
        if (!COutbox::find(kind, name, &item)) {
            item.kind = kind;
            item.name = name;
            item.image = image.getFileName();
        }
        unsent.append(item);
    };
    if (const QSharedPointer<CTagbridge> tag = image.getX9Tag(true)) {
        image.getImage(false);
        readSpacingInto(tag.data(), image.getLocalFileName());
        // Kept before it goes, and left in the outbox when the server does not take it.
        image.uploadX9Tag(kalvora::SRecordsetKey());
        const QString name = CRecordsetImage::getX9TagFileName(image.getFileName());
        // The upload's own result is not looked at: an item still in the outbox afterwards is the
        // sign that the server did not take the tag.
        if (COutbox::holds(COutbox::eCalibrationTag, name))
            note(COutbox::eCalibrationTag, name);
    }
    QStringList sides;
    QSharedPointer<kalvora::CTagInfo> tagInfo = image.createKVATag(key, &sides);
    // The suffix alone tells the kinds apart: names ending in ".jpg" are thumbnails, the others
    // tags.
    for (const QString& name : qAsConst(sides))
        note(name.endsWith(QLatin1String(".jpg")) ? COutbox::eThumbnail : COutbox::eTag, name);
    if (notSent) {
        notSent->clear();
        if (!unsent.isEmpty()) {
            QStringList words;
            bool kept = true;
            for (const COutbox::SItem& item : qAsConst(unsent)) {
                words << COutbox::describe(item);
                // One item missing from the outbox makes it false for the whole message, so the
                // message claims "kept" only when all of them are.
                kept = kept && COutbox::holds(item.kind, item.name);
            }
            *notSent = COutbox::keptMessage(words.join(QStringLiteral(", ")), kept);
        }
    }
    if (!tagInfo)
        return false;
    image.setKVATag(key, tagInfo);
    return true;
}

int storeSmartRecordset(const kalvora::CRecordset& recordset, const QString& race, const char* owner, int* outcome)
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    kalvora::CRecordsetData* data = hub.getRecordsetData();
    kalvora::CNewRecordsetSave::SSave save;
    save.chartNo = chartNumber();
    save.recordset = recordset;
    // An empty race and "None" in any case both mean that no race is stored; save.race is then
    // left empty too.
    save.storesRace = race.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0 && !race.isEmpty();
    save.race = save.storesRace ? race : QString();
    save.attemptId = kpquellarclient::CCreateBase::newAttemptId();
    if (data) {
        // The list from before counts as known only when it belongs to this chart and could be
        // read; an unreadable list would otherwise look like a patient without recordsets.
        save.beforeKnown = data->getChartNo() == save.chartNo && !data->isRecordsetListUnreadable();
        for (const kalvora::CRecordset& listed : data->getRecordsets())
            save.before.append(listed.getRecordsetKey());
    }
    const int result = kalvora::CNewRecordsetSave::save(save, data, hub.getPatientData(), outcome);
    if (result != 0) {
        Logsink::GetInstance().Log(owner, Logsink::Warning,
                                   QStringLiteral("Failed to add the smart recordset: %1").arg(result));
        return result;
    }
    // Only after a success, so that the new recordset appears in the list; a failure has returned
    // above and leaves the loaded list as it was.
    if (data)
        data->loadRecordsetsFromServer();
    return result;
}

// Refreshes the contents of the recordsets already listed; the list itself is not fetched again
// here.
void reloadRecordsetData()
{
    if (kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData()) {
        for (const kalvora::CRecordset& each : data->getRecordsets()) {
            data->loadRecordsetImagesFromServer(each.getRecordsetKey());
            data->loadRecordsetVTOSTODataListFromServer(each.getRecordsetKey());
        }
    }
}

// An image slot takes a picture or a DICOM image; the preview when the file
// decodes, at preview size: no full-size picture is made or kept, and what a
// viewer could not open (past the bound of its kind) is refused.
QImage decodePreview(const QString& path, bool* dicom)
{
    *dicom = false;
    // The content decides, not the suffix: a DICOM file named ".jpg" is still read as DICOM.
    if (!kalvora::isDicomFileContent(path))
        return kalvora::readPicturePreview(path, kPreviewSide);
    const QImage picture = kalvora::readDicomPreview(path, kPreviewSide);
    if (!picture.isNull()) {
        *dicom = true;
        return picture;
    }
    // A file that looked like DICOM but gave no picture gets a second try as an ordinary one.
    // *dicom stays false then, so copyLocalFile will not read a DICOM date from it.
    return kalvora::readPicturePreview(path, kPreviewSide);
}

QString writeUploadThumbnail(const QString& imagePath, QFuture<QByteArray> made)
{
    // Blocks until the worker is done. A future without a result, such as a default-constructed
    // one, gives empty bytes and so an empty path.
    made.waitForFinished();
    const QByteArray jpeg = made.resultCount() > 0 ? made.result() : QByteArray();
    if (jpeg.isEmpty())
        return QString();
    QDir().mkpath(kalvora::getTempFolder());
    // "07_140509_042_042.jpg" becomes "07_140509_042_042_import_t.jpg": unique as long as the
    // image's own name is.
    const QString path =
        kalvora::getTempFolder() + QLatin1Char('/') + QFileInfo(imagePath).completeBaseName() + QStringLiteral("_import_t.jpg");
    QString error;
    if (!kalvora::CDurableFile::writeWhole(path, jpeg, &error)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Failed to save thumbnail: %1: %2").arg(path, error));
        return QString();
    }
    return path;
}

// Three outcomes: a positive spacing is stored and marked as coming from DICOM, a spacing that was
// read but is zero or negative leaves the tag as it is, and a file without a readable spacing
// clears the calibration.
void readSpacingInto(CTagbridge* tag, const QString& path)
{
    QSizeF spacing;
    if (kalvora::readPixelSpacing(path, &spacing)) {
        if (spacing.width() > 0 && spacing.height() > 0) {
            tag->setPixelSpacing(qMakePair(spacing.width(), spacing.height()));
            tag->setCalibarationSate(DICOMTag);
        }
    } else {
        tag->setCalibrated(false);
        tag->setCalibarationSate(None);
    }
}

// Nothing is written before the preview has decoded, so a cancelled or unreadable file leaves no
// trace in the images folder. `copied` is set at the very end; a failed thumbnail is only logged
// and does not stop the import.
SLocalImport copyLocalFile(const QString& path, const QString& modality, const kalvora::SRecordsetKey& key,
                           const char* owner, const DecodeWait& wait)
{
    SLocalImport import;
    bool dicom = false;
    // Holds references to this call's path and flag, so a `wait` passed in must not return while
    // the decode is still running, even when it was cancelled.
    const std::function<QImage()> decode = [&path, &dicom]() { return decodePreview(path, &dicom); };
    QImage preview = wait ? wait(decode, &import.cancelled) : kalvora::decodeAwayFromUiThread(decode);
    if (import.cancelled) {
        Logsink::GetInstance().Log(owner, Logsink::Info, QStringLiteral("The import of %1 was cancelled").arg(path));
        return import;
    }
    if (preview.isNull()) {
        Logsink::GetInstance().Log(owner, Logsink::Warning, QStringLiteral("Not a picture or DICOM image: %1").arg(path));
        return import;
    }
    QDir().mkpath(kalvora::getImagesFolder());
    QDateTime now = QDateTime::currentDateTime();
    QString newName = localFileName(now, QFileInfo(path).suffix());
    while (QFileInfo::exists(imagesPath(newName))) { // two imports in one millisecond
        QThread::msleep(1);
        now = QDateTime::currentDateTime();
        newName = localFileName(now, QFileInfo(path).suffix());
    }
    const QString copy = imagesPath(newName);
    // No sync for each file: the Save makes them durable at once.
    import.written = std::make_shared<kalvora::CDurableGroup>();
    kalvora::CDurableGroup& dropped = *import.written;
    // Open until the function returns, so this group is also the current one while the thumbnails
    // and tags below are made.
    const kalvora::CDurableGroup::CScope droppedScope(&dropped);
    if (!dropped.copy(path, copy)) {
        Logsink::GetInstance().Log(owner, Logsink::Warning, QStringLiteral("Failed to copy %1 to %2").arg(path, copy));
        // Takes away what a broken copy may have left, so that no partial image stays under a
        // valid name.
        QFile::remove(copy);
        return import;
    }

    const int index = kalvora::imageTypeFromString(modality);
    import.server.strImgFileName = newName;
    kalvora::CFileTransferHelper::getPhotoTypeName(index, &import.server.modality, &import.server.strAcqMode);
    import.server.dtAcqTime = now.toString(Qt::ISODate);
    // The picture's own date replaces the time of the import, which the image still keeps as its
    // imported date.
    if (dicom)
        import.server.dtAcqTime = kalvora::readDicomDateTime(copy).toString(Qt::ISODateWithMs);

    // Fast scaling for the thumbnail shown and stored locally; the one for the server is scaled
    // smoothly on the worker.
    const QImage thumbnail = preview.scaled(180, 180, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Save sends this one; the worker holds the full decode until it is made.
    import.uploadThumbnail = QtConcurrent::run(encodeUploadThumbnail, preview);
    // QImage shares its data, so this gives up only this function's hold; the worker's copy stays
    // valid.
    preview = QImage();
    const QString plainThumbnail = imagesPath(CThumbnailManager::getThumbnailFileName(newName, kalvora::SRecordsetKey()));
    const QString keyedThumbnail = imagesPath(CThumbnailManager::getThumbnailFileName(newName, key));
    // The picture is encoded once under the name without a recordset, then copied to the
    // recordset's name. Equal names need no copy, and without the first file there is nothing to
    // copy.
    if (!kalvora::CDurableFile::savePicture(thumbnail, plainThumbnail))
        Logsink::GetInstance().Log(owner, Logsink::Warning,
                                   QStringLiteral("Failed to save thumbnail: %1").arg(plainThumbnail));
    else if (keyedThumbnail != plainThumbnail)
        dropped.copy(plainThumbnail, keyedThumbnail);

    import.image.setModality(modality);
    import.image.setFileName(newName);
    import.image.setRecordsetKey(key);
    import.image.setImportedDateTime(now);
    import.image.setThumbnailImage(thumbnail);
    // The tags come after the file name and recordset key are set on the image. The spacing is
    // read from the copy, the file the import works with from here on.
    if (const QSharedPointer<CTagbridge> tag = import.image.createX9Tag())
        readSpacingInto(tag.data(), copy);
    import.image.createEmptyKVATag(key);
    import.localName = newName;
    import.copied = true;
    return import;
}

} // namespace importfiles
