#include "simageeditresult.h"

#include "analysis/imagetypes.h"
#include "cstorequestion.h"
#include "appfolders.h"
#include "cdurablefile.h"
#include "ctagbridge.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"
#include "thumbnail/cthumbnailmanager.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "translation.h"
#include "vtosto/crecordsetvtostolist.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <cmath>
#include <utility>

using kalvora::COutbox;
using kalvora::CRecordsetImage;
using kalvora::CTagFileManager;
using kalvora::SRecordsetKey;

namespace {

const char* const kLogComponent = "CommonModule";

QString backupPath(const SRecordsetKey& key, const QString& fileName)
{
    return kalvora::getImagesFolder() + QLatin1Char('/') + CRecordsetImage::getKVATagBackupFileName(key, fileName);
}

bool isLateralOrPaCeph(const QString& modality)
{
    return modality == QLatin1String("Cephalo_Lateral") || modality == QLatin1String("Cephalo_PA");
}

CRecordsetImage firstOfModality(const QString& modality, const SRecordsetKey& key)
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data || modality.isEmpty())
        return CRecordsetImage();
    const QVector<CRecordsetImage> images = data->getRecordsetImagesByModality(key, modality);
    return images.isEmpty() ? CRecordsetImage() : images.first();
}

// The last Rotate is the one the picture is shown with.
float shownRotation(const kalvora::CTagImageInitial& initial)
{
    float angle = 0.0f;
    for (const kalvora::CTagTransform& transform : initial.getTransforms()) {
        if (transform.getType() == QLatin1String("Rotate"))
            angle = transform.getAngle();
    }
    angle = std::remainder(angle, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

// The steps of an edit's store, in their order, as its kept item names them.
enum EEditStep { ePlansStep, eThumbnailStep, eCalibrationStep, eTracingStep, eRecordStep, eRegistrationStep };
const char* const kStepNames[] = {"plans", "thumbnail", "calibration", "tracing", "record", "registration"};
constexpr int kStepCount = int(sizeof(kStepNames) / sizeof(kStepNames[0]));

QString stepName(int step) { return QLatin1String(kStepNames[step]); }

// An edit's item name: bare, one per patient, recordset and image.
QString editName(const QString& chartNo, const SRecordsetKey& key, const QString& fileName)
{
    const QByteArray who = (chartNo + QLatin1Char('\n') + fileName).toUtf8();
    return key.createdDate.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + QString::number(key.number)
           + QLatin1Char('_') + QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex());
}

// The files an edit sends, kept beside its mark.
QString editFiles(const QString& name)
{
    return COutbox::markPath(COutbox::eImageEdit, name).chopped(5) + QStringLiteral(".files");
}

SRecordsetKey keyOf(const COutbox::SItem& item)
{
    return SRecordsetKey(QDate::fromString(item.details.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate),
                         item.details.value(QStringLiteral("recordsetNumber")).toInt());
}

// An edit kept for an image the Save uploads whose import item ended
// without a server name (refused, or discarded).
bool uploadLost(const COutbox::SItem& item)
{
    return item.details.value(QStringLiteral("awaitsUpload")).toBool()
           && item.details.value(QStringLiteral("uploadedAs")).toString().isEmpty()
           && !COutbox::holds(COutbox::eImport, item.image);
}

QString describeEdit(const COutbox::SItem& item)
{
    // An image the Save uploads is named as its import names it: by the user's file.
    const QString source = item.details.value(QStringLiteral("sourceName")).toString();
    const QString uploadedAs = item.details.value(QStringLiteral("uploadedAs")).toString();
    const QString image = !source.isEmpty() ? source : !uploadedAs.isEmpty() ? uploadedAs : item.image;
    if (uploadLost(item))
        return kalvora::msg("Edit of image %1 of patient %2: not stored, as the image did not reach the server; "
                            "import it and edit it again")
            .arg(image, item.chartNo);
    return kalvora::msg("Edit of image %1 of patient %2").arg(image, item.chartNo);
}

void noteDone(const QString& name, int step)
{
    COutbox::noteHeld(COutbox::eImageEdit, name, [step](QJsonObject& details) {
        QJsonArray done = details.value(QStringLiteral("done")).toArray();
        if (!done.contains(stepName(step)))
            done.append(stepName(step));
        details.insert(QStringLiteral("done"), done);
    });
}

// A side file of the edit (thumbnail, calibration tag, tracing tag) sent
// from the copy kept with the edit: written as the local copy, kept as an
// item of its own kind and sent as the outbox sends that kind (by name, so a
// second send replaces the first). Without a kept copy, an item of its own
// that waits is sent; none: nothing to send.
int sendSideFile(const COutbox::SItem& edit, COutbox::EKind kind, const QString& name, int fileType,
                 const QByteArray& base)
{
    const QString local = kalvora::getImagesFolder() + QLatin1Char('/') + name;
    QFile kept(editFiles(edit.name) + QLatin1Char('/') + name);
    COutbox::SItem item;
    if (kept.open(QIODevice::ReadOnly)) {
        QString error;
        QDir().mkpath(kalvora::getImagesFolder());
        if (!kalvora::CDurableFile::writeWhole(local, kept.readAll(), &error)) {
            Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                       QStringLiteral("Cannot write %1 of a kept edit: %2").arg(local, error));
            return -1;
        }
        if (kind == COutbox::eTag) {
            CTagFileManager::setUnsent(name, true, base);
        } else {
            item.kind = kind;
            item.name = name;
            item.path = local;
            item.image = edit.image;
            item.fileType = fileType;
            if (!COutbox::put(item, nullptr))
                return -1;
        }
    }
    if (!COutbox::find(kind, name, &item))
        return 0;
    // Refused by the server for good, it is ended and told by its own words: settled here.
    const int result = COutbox::send(item);
    return result == COutbox::kRefused ? 0 : result;
}

// One row of the server's recordset images, changed by `change` and stored
// unless it holds the change already; a row that is gone counts as done.
int putRow(kprestclient::CHttpClient* client, const QString& chartNo, const SRecordsetKey& key, const QString& fileName,
           const std::function<bool(CRecordsetImage&)>& change)
{
    kalvora::CRecordsetData data(client);
    if (data.setChartNo(chartNo) != 0 || data.loadRecordsetImagesFromServer(key) != 0)
        return -1;
    CRecordsetImage row = data.getRecordsetImageByFileName(key, fileName);
    if (row.getFileName().isEmpty() || !change(row))
        return 0;
    return data.updateRecordsetImageOnServer(key, row, false);
}

int runKeptStep(const COutbox::SItem& item, int step, kprestclient::CHttpClient* client)
{
    const SRecordsetKey key = keyOf(item);
    const QJsonObject& details = item.details;
    switch (EEditStep(step)) {
    case ePlansStep: {
        // Rows already gone count as removed.
        kalvora::CRecordsetVTOSTOList list(client);
        list.setChartNo(item.chartNo);
        if (list.loadDataFromServer(key) != 0 || list.getState() != kalvora::CRecordsetVTOSTOList::eLoaded)
            return -1;
        for (const QJsonValue& plan : details.value(QStringLiteral("plans")).toArray()) {
            if (list.getRecordsetVTOSTODataByName(plan.toString()).getName().isEmpty())
                continue;
            if (list.removeRecordsetVTOSTODataByNameOnServer(key, plan.toString()) != 0)
                return -1;
        }
        return 0;
    }
    case eThumbnailStep:
        return sendSideFile(item, COutbox::eThumbnail, kalvora::thumbnailnames::ofRecordset(item.image, key), 1, {});
    case eCalibrationStep:
        return sendSideFile(item, COutbox::eCalibrationTag, CRecordsetImage::getX9TagFileName(item.image),
                            CTagFileManager::kX9TagFileType, {});
    case eTracingStep:
        return sendSideFile(item, COutbox::eTag, CRecordsetImage::getKVATagFileName(key, item.image),
                            CTagFileManager::kTagFileType,
                            details.value(QStringLiteral("tagBase")).toString().toLatin1());
    case eRecordStep: {
        const bool traced = details.value(QStringLiteral("traced")).toBool();
        const QString registered = details.value(QStringLiteral("registeredFileName")).toString();
        return putRow(client, item.chartNo, key, item.image, [&](CRecordsetImage& row) {
            if (row.isTraced() == traced && row.getRegisteredFileName() == registered)
                return false;
            row.setTraced(traced);
            row.setRegisteredFileName(registered);
            return true;
        });
    }
    case eRegistrationStep:
        return putRow(client, item.chartNo, key, details.value(QStringLiteral("film")).toString(),
                      [&](CRecordsetImage& row) {
                          if (row.getRegisteredFileName() == item.image)
                              return false;
                          row.setRegisteredFileName(item.image);
                          return true;
                      });
    }
    return -1;
}

// An edit kept before its image's upload, under the image's local name,
// kept again under the name the server gave the upload (its files renamed
// with it): the new item in *moved; false when it could not be kept, the
// old one then stays.
bool keptUnderServerName(const COutbox::SItem& item, const QString& serverName, COutbox::SItem* moved)
{
    const SRecordsetKey key = keyOf(item);
    COutbox::SItem next = item;
    next.name = editName(item.chartNo, key, serverName);
    next.path = COutbox::markPath(COutbox::eImageEdit, next.name);
    next.image = serverName;
    next.details.remove(QStringLiteral("uploadedAs"));
    next.details.remove(QStringLiteral("awaitsUpload"));
    const QString from = editFiles(item.name);
    const QString to = editFiles(next.name);
    const std::pair<QString, QString> files[] = {
        {kalvora::thumbnailnames::ofRecordset(item.image, key), kalvora::thumbnailnames::ofRecordset(serverName, key)},
        {CRecordsetImage::getX9TagFileName(item.image), CRecordsetImage::getX9TagFileName(serverName)},
        {CRecordsetImage::getKVATagFileName(key, item.image), CRecordsetImage::getKVATagFileName(key, serverName)}};
    if (!QDir().mkpath(to))
        return false;
    for (const auto& [old, renamed] : files) {
        QFile kept(from + QLatin1Char('/') + old);
        if (!kept.exists())
            continue;
        QString error;
        if (!kept.open(QIODevice::ReadOnly)
            || !kalvora::CDurableFile::writeWhole(to + QLatin1Char('/') + renamed, kept.readAll(), &error)) {
            Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                       QStringLiteral("Cannot move the kept edit of %1 to %2: %3")
                                           .arg(item.image, serverName, error));
            return false;
        }
    }
    if (!COutbox::put(next, nullptr))
        return false;
    COutbox::take(COutbox::eImageEdit, item.name);
    QDir(from).removeRecursively();
    *moved = next;
    return true;
}

// The outbox finishes an edit the program did not live to store: the
// steps not done, in their order.
int sendKeptEdit(const COutbox::SItem& kept)
{
    if (COutbox::heldBySave(kept))
        return COutbox::kUnderWay;
    // Kept to go after another item (what places its image): while that
    // waits, its sender sends this one when its turn comes.
    const QJsonObject after = kept.details.value(QStringLiteral("after")).toObject();
    if (!after.isEmpty()
        && COutbox::holds(COutbox::EKind(after.value(QStringLiteral("kind")).toInt()),
                          after.value(QStringLiteral("name")).toString()))
        return COutbox::kUnderWay;
    // An edit of an image the Save uploads goes once the import's item is
    // done (its side files go before the edit's), under the server name it
    // noted here.
    if (COutbox::holds(COutbox::eImport, kept.image))
        return -1;
    COutbox::SItem item = kept;
    const QString uploadedAs = kept.details.value(QStringLiteral("uploadedAs")).toString();
    // The import ended without reaching the server: nothing to store the edit on.
    if (uploadLost(kept)) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                   QStringLiteral("Kept edit of %1 of %2 ended: its import never reached the server")
                                       .arg(kept.image, kept.chartNo));
        QDir(editFiles(kept.name)).removeRecursively();
        return COutbox::kRefused;
    }
    if (!uploadedAs.isEmpty() && !keptUnderServerName(kept, uploadedAs, &item))
        return -1;
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    if (!client || item.chartNo.isEmpty() || item.image.isEmpty() || !keyOf(item).isValid())
        return -1;
    const QJsonArray steps = item.details.value(QStringLiteral("steps")).toArray();
    const QJsonArray done = item.details.value(QStringLiteral("done")).toArray();
    for (int step = 0; step < kStepCount; ++step) {
        if (!steps.contains(stepName(step)) || done.contains(stepName(step)))
            continue;
        const int result = runKeptStep(item, step, client);
        if (result != 0) {
            Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                       QStringLiteral("Kept edit of %1: step %2 not stored (%3)")
                                           .arg(item.image, stepName(step), QString::number(result)));
            return result;
        }
        noteDone(item.name, step);
    }
    Logsink::GetInstance().Log(kLogComponent, Logsink::Info,
                               QStringLiteral("Edit of %1 of %2 stored after a restart").arg(item.image, item.chartNo));
    QDir(editFiles(item.name)).removeRecursively();
    // Moved under the server's name: the outbox takes the item it sent, this one is taken here.
    if (item.name != kept.name)
        COutbox::take(COutbox::eImageEdit, item.name);
    return 0;
}

[[maybe_unused]] const bool kSendsImageEdits =
    COutbox::setSender(COutbox::eImageEdit, {&sendKeptEdit, &describeEdit, {}, {}, {}});

} // namespace

bool SImageEditResult::backup(CRecordsetImage& image, const SRecordsetKey& key)
{
    bTracingRemoved = false;
    bTraced = image.isTraced();
    bCalibrationChanged = false;
    bCalibrated = false;

    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (!tag)
        return false;
    const QSharedPointer<kalvora::CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (!tagInfo)
        return false;

    eCalibrationState = int(tag->getCalibrationState());
    bCalibrated = tag->isCalibrated();
    if (bCalibrated) {
        const QPair<double, double> spacing = tag->getPixelSpacing();
        dPixelSpacingX = spacing.first;
        dPixelSpacingY = spacing.second;
    }

    const QString name = CRecordsetImage::getKVATagBackupFileName(key, image.getFileName());
    if (!QFile::exists(backupPath(key, image.getFileName())) && !CRecordsetImage::saveKVATag(tagInfo, name)) {
        // Without a backup Cancel could not put the tag info back.
        Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write the tag info backup %1").arg(name));
        return false;
    }
    return true;
}

void SImageEditResult::restore(CRecordsetImage& image, const SRecordsetKey& key)
{
    const QString path = backupPath(key, image.getFileName());
    if (QFile::exists(path)) {
        image.setKVATag(key, CRecordsetImage::loadKVATag(CRecordsetImage::getKVATagBackupFileName(key, image.getFileName())));
        QFile::remove(path);
    } else {
        // A second restore of the same run (dialog and opener) must not wipe the restored tag info.
        Logsink::GetInstance().Log(kLogComponent, Logsink::Info,
                                   QStringLiteral("ImageEdit - no tag info backup to restore: %1").arg(path));
    }

    if (bCalibrationChanged) {
        if (const QSharedPointer<CTagbridge> tag = image.getX9Tag(false)) {
            tag->setCalibrated(bCalibrated);
            if (bCalibrated)
                tag->setPixelSpacing(qMakePair(dPixelSpacingX, dPixelSpacingY));
            tag->setCalibarationSate(ECalibrationState(eCalibrationState));
        }
    }
    image.setTraced(bTraced);
}

QStringList SImageEditResult::clearSimulationsAndTracing(CRecordsetImage& image, const SRecordsetKey& key)
{
    if (!bOverlaysRemoved || !isLateralOrPaCeph(image.getModality()))
        return {};
    QStringList plans;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const QSharedPointer<kalvora::CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (data) {
        for (const kalvora::CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(key)) {
            plans << entry.getName();
            if (tagInfo)
                tagInfo->removeSimulationByName(entry.getName());
        }
    }
    if (image.isTraced()) {
        image.setTraced(false);
        bTracingRemoved = true;
    }
    return plans;
}

void SImageEditResult::rescaleMeasurements(CRecordsetImage& image) const
{
    float oldValue = float(dPixelSpacingX);
    if (oldValue == 0.0f)
        oldValue = kalvora::kUncalibratedPixelSpacing;
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    const QSharedPointer<kalvora::CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (!tag || !tagInfo)
        return;
    const float newValue = float(tag->getPixelSpacing().first);
    if (std::fabs(newValue - oldValue) * 100000.0f <= std::min(std::fabs(oldValue), std::fabs(newValue)))
        return;
    const float factor = newValue / oldValue;
    const QVector<kalvora::CTagMeasurement> measurements = tagInfo->getMeasurements();
    tagInfo->clearMeasurements();
    for (kalvora::CTagMeasurement measurement : measurements) {
        measurement.setValue(measurement.getValue() * factor);
        tagInfo->addMeasurement(measurement);
    }
}

bool SImageEditResult::pictureChanged(CRecordsetImage& image, const SRecordsetKey& key) const
{
    const QSharedPointer<kalvora::CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (!tagInfo || !QFile::exists(backupPath(key, image.getFileName())))
        return true;
    const QSharedPointer<kalvora::CTagInfo> before =
        CRecordsetImage::loadKVATag(CRecordsetImage::getKVATagBackupFileName(key, image.getFileName()));
    return !before || !kalvora::showsPictureAlike(before->getImageInitial(), tagInfo->getImageInitial());
}

namespace {

// The edit kept as one item of the outbox, with the files its steps send
// written beside its mark first: the item's name, empty when it could not
// be kept (the steps then go as before, each file kept by its own send).
QString keepEdit(CRecordsetImage& image, const SRecordsetKey& key, QStringList steps, QStringList plans, QString film,
                 const QJsonObject& after)
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const QString chartNo = data ? data->getChartNo() : QString();
    if (chartNo.isEmpty() || image.getFileName().isEmpty() || !key.isValid())
        return {};
    COutbox::SItem item;
    item.kind = COutbox::eImageEdit;
    item.name = editName(chartNo, key, image.getFileName());
    const QString files = editFiles(item.name);
    // An earlier edit of the image still waiting: its steps not done stay
    // with this one, with their kept files where this edit writes none.
    COutbox::SItem before;
    if (COutbox::find(COutbox::eImageEdit, item.name, &before)) {
        const QJsonArray done = before.details.value(QStringLiteral("done")).toArray();
        for (const QJsonValue& step : before.details.value(QStringLiteral("steps")).toArray())
            if (!done.contains(step) && !steps.contains(step.toString()))
                steps << step.toString();
        for (const QJsonValue& plan : before.details.value(QStringLiteral("plans")).toArray())
            if (!plans.contains(plan.toString()))
                plans << plan.toString();
        if (film.isEmpty())
            film = before.details.value(QStringLiteral("film")).toString();
    } else {
        QDir(files).removeRecursively();
    }
    bool written = QDir().mkpath(files);
    QString error;
    if (written && steps.contains(stepName(eThumbnailStep)) && !image.cachedThumbnailImage().isNull())
        written = kalvora::CDurableFile::savePicture(image.cachedThumbnailImage(),
                                                     files + QLatin1Char('/') + kalvora::thumbnailnames::ofRecordset(image.getFileName(), key),
                                                     "JPG");
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (written && steps.contains(stepName(eCalibrationStep)) && tag) {
        const QString name = CRecordsetImage::getX9TagFileName(image.getFileName());
        QByteArray bytes;
        written = tag->tagBytes(&bytes, name) == 0
                  && kalvora::CDurableFile::writeWhole(files + QLatin1Char('/') + name, bytes, &error);
    }
    const QSharedPointer<kalvora::CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (written && tagInfo) {
        const QByteArray bytes = kalvora::patchedTagText(*tagInfo);
        written = !bytes.isEmpty()
                  && kalvora::CDurableFile::writeWhole(
                      files + QLatin1Char('/') + CRecordsetImage::getKVATagFileName(key, image.getFileName()), bytes, &error);
    }
    if (!written) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                   QStringLiteral("Cannot keep the edit of %1: %2").arg(image.getFileName(), error));
        QDir(files).removeRecursively();
        return {};
    }
    item.path = COutbox::markPath(COutbox::eImageEdit, item.name);
    item.image = image.getFileName();
    item.chartNo = chartNo;
    item.details = QJsonObject {{QStringLiteral("recordsetDate"), key.createdDate.toString(Qt::ISODate)},
                                {QStringLiteral("recordsetNumber"), key.number},
                                {QStringLiteral("steps"), QJsonArray::fromStringList(steps)},
                                {QStringLiteral("plans"), QJsonArray::fromStringList(plans)},
                                {QStringLiteral("tagBase"), QString::fromLatin1(image.tagBase())},
                                {QStringLiteral("traced"), image.isTraced()},
                                {QStringLiteral("registeredFileName"), image.getRegisteredFileName()},
                                {QStringLiteral("film"), film}};
    if (!after.isEmpty())
        item.details.insert(QStringLiteral("after"), after);
    if (!COutbox::keepHeld(item)) {
        COutbox::releaseHeld(item.kind, item.name);
        QDir(files).removeRecursively();
        return {};
    }
    return item.name;
}

// Whether a kept edit has steps not done (also those of an earlier edit it took over).
bool stepsLeft(const QString& name)
{
    COutbox::SItem item;
    if (!COutbox::find(COutbox::eImageEdit, name, &item))
        return false;
    const QJsonArray done = item.details.value(QStringLiteral("done")).toArray();
    for (const QJsonValue& step : item.details.value(QStringLiteral("steps")).toArray())
        if (!done.contains(step))
            return true;
    return false;
}

} // namespace

namespace {

// Whether the image record differs from the row the hub holds (none: it does).
bool recordDiffers(const CRecordsetImage& image, const SRecordsetKey& key)
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const CRecordsetImage held = data ? data->getRecordsetImageByFileName(key, image.getFileName()) : CRecordsetImage();
    return held.getFileName().isEmpty() || held.isTraced() != image.isTraced()
           || held.getRegisteredFileName() != image.getRegisteredFileName();
}

} // namespace

QString SImageEditResult::keep(CRecordsetImage& image, const SRecordsetKey& key, COutbox::EKind afterKind,
                               const QString& after)
{
    // Kept and held already (a save's keep before its apply): nothing changes.
    if (!m_kept.isEmpty()) {
        COutbox::SItem held;
        held.kind = COutbox::eImageEdit;
        held.name = m_kept;
        if (COutbox::heldBySave(held) && COutbox::holds(COutbox::eImageEdit, m_kept))
            return m_kept;
    }
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!m_prepared) {
        // What the steps store is made once, in memory.
        m_prepared = true;
        // The thumbnail shows the picture as turned, flipped and cropped: it is
        // made and sent again only when one of those changed.
        m_newPicture = pictureChanged(image, key);
        QFile::remove(backupPath(key, image.getFileName()));
        m_plans = clearSimulationsAndTracing(image, key);
        if (bCalibrationChanged)
            rescaleMeasurements(image);
    }
    const CRecordsetImage film = data && !strFilmToRegister.isEmpty()
                                     ? data->getRecordsetImageByFileName(key, strFilmToRegister)
                                     : CRecordsetImage();
    const bool registers = !film.getFileName().isEmpty() && film.getRegisteredFileName() != image.getFileName();
    QStringList steps {stepName(eTracingStep)};
    if (!m_plans.isEmpty())
        steps << stepName(ePlansStep);
    if (m_newPicture)
        steps << stepName(eThumbnailStep);
    if (bCalibrationChanged)
        steps << stepName(eCalibrationStep);
    if (recordDiffers(image, key))
        steps << stepName(eRecordStep);
    if (registers)
        steps << stepName(eRegistrationStep);
    QJsonObject follows;
    if (!after.isEmpty())
        follows = QJsonObject {{QStringLiteral("kind"), int(afterKind)}, {QStringLiteral("name"), after}};
    m_kept = keepEdit(image, key, steps, m_plans, registers ? film.getFileName() : QString(), follows);
    return m_kept;
}

void SImageEditResult::dropKept()
{
    if (m_kept.isEmpty())
        return;
    COutbox::takeHeld(COutbox::eImageEdit, m_kept);
    QDir(editFiles(m_kept)).removeRecursively();
    m_kept.clear();
}

bool SImageEditResult::apply(CRecordsetImage& image, const SRecordsetKey& key, QStringList* failedSteps)
{
    QStringList failed;
    bool keptAll = true;
    // What the steps store made and kept, unless a save's keep did it before.
    const QString kept = keep(image, key);
    // A step is done when the server took it or an item of its own keeps it.
    auto step = [&](bool ok, int which, const char* name, bool settled) {
        if (!ok)
            failed << QString::fromLatin1(name);
        if (kept.isEmpty())
            return;
        if (ok || settled)
            noteDone(kept, which);
        else
            keptAll = false;
    };
    const bool newPicture = m_newPicture;
    const QStringList plans = m_plans;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    // The record is sent only when a field of it differs from what the server holds.
    const bool recordChanged = recordDiffers(image, key);
    CRecordsetImage film = data && !strFilmToRegister.isEmpty()
                               ? data->getRecordsetImageByFileName(key, strFilmToRegister)
                               : CRecordsetImage();
    const bool registers = !film.getFileName().isEmpty() && film.getRegisteredFileName() != image.getFileName();
    // Kept as due and found done since (the hub's rows read again): settled.
    if (!kept.isEmpty() && !recordChanged)
        noteDone(kept, eRecordStep);
    if (!kept.isEmpty() && !registers)
        noteDone(kept, eRegistrationStep);
    bKeptUnsent = false;

    if (!plans.isEmpty()) {
        bool removed = data != nullptr;
        for (const QString& plan : plans)
            removed = data && data->removeRecordsetVTOSTODataByNameFromServer(key, plan) == 0 && removed;
        step(removed, ePlansStep, "simulation data", false);
    }
    if (newPicture) {
        const bool sent = image.uploadThumbnailImage();
        step(sent, eThumbnailStep, "thumbnail",
             COutbox::holds(COutbox::eThumbnail, kalvora::thumbnailnames::ofRecordset(image.getFileName(), key)));
    }
    if (bCalibrationChanged) {
        const bool sent = image.uploadX9Tag(key);
        step(sent, eCalibrationStep, "calibration tag",
             COutbox::holds(COutbox::eCalibrationTag, CRecordsetImage::getX9TagFileName(image.getFileName())));
    }
    const kalvora::EStoreResult tagStored = kalvora::storeTagAsking(image, false, nullptr);
    // Kept unsent, or the other workstation's copy kept at the user's word: settled here.
    step(tagStored == kalvora::EStoreResult::eStored || tagStored == kalvora::EStoreResult::eMerged, eTracingStep,
         "tag info", tagStored != kalvora::EStoreResult::eFailed);
    image.getKVATag(key, true);

    if (recordChanged) {
        step(data && data->updateRecordsetImageOnServer(key, image, true) == 0, eRecordStep, "image record", false);
    } else if (data && (newPicture || bCalibrationChanged || bOverlaysRemoved)) {
        // Nothing to send; the tabs showing the image take its new tags and thumbnail.
        data->updateLoadedRecordsetImage(key, image, true);
    }
    if (registers) {
        film.setRegisteredFileName(image.getFileName());
        step(data && data->updateRecordsetImageOnServer(key, film, true) == 0, eRegistrationStep, "registration",
             false);
    }
    if (!kept.isEmpty() && keptAll && !stepsLeft(kept)) {
        COutbox::takeHeld(COutbox::eImageEdit, kept);
        QDir(editFiles(kept)).removeRecursively();
    } else if (!kept.isEmpty()) {
        // The steps not done are the outbox's.
        COutbox::releaseHeld(COutbox::eImageEdit, kept);
        bKeptUnsent = true;
    }
    if (data) {
        kalvora::CRecordset recordset = data->getRecordset(key);
        if (kalvora::CThumbnailManager::downloadRecordsetThumbnails(recordset) != 0)
            failed << QStringLiteral("thumbnails");
    }

    if (!failed.isEmpty()) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                   QStringLiteral("ImageEdit - storing the edit of %1 failed: %2")
                                       .arg(image.getFileName(), failed.join(QStringLiteral(", "))));
    }
    if (failedSteps)
        *failedSteps = failed;
    return failed.isEmpty();
}

namespace kalvora {

bool showsPictureAlike(const CTagImageInitial& a, const CTagImageInitial& b)
{
    const auto same = [](float x, float y) { return std::fabs(x - y) <= 1e-3f; };
    return a.getHorizontal() == b.getHorizontal() && a.getVertical() == b.getVertical()
        && same(shownRotation(a), shownRotation(b)) && same(a.getX(), b.getX()) && same(a.getY(), b.getY())
        && same(a.getWidth(), b.getWidth()) && same(a.getHeight(), b.getHeight())
        && same(a.getCropAngle(), b.getCropAngle());
}

bool isImageCalibrated(CRecordsetImage& image)
{
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    return tag && tag->isCalibrated();
}

bool needsCalibration(int imageKind) { return imageKind >= 11 && imageKind <= 16; }

CRecordsetImage partnerPhotoOfCeph(const QString& modality, const SRecordsetKey& key)
{
    if (modality == QLatin1String("Cephalo_Lateral"))
        return firstOfModality(QStringLiteral("Photo_Lateral"), key);
    if (modality == QLatin1String("Cephalo_PA"))
        return firstOfModality(QStringLiteral("Photo_PA"), key);
    return CRecordsetImage();
}

CRecordsetImage partnerCephOfPhoto(const QString& modality, const SRecordsetKey& key)
{
    if (modality == QLatin1String("Photo_Lateral"))
        return firstOfModality(QStringLiteral("Cephalo_Lateral"), key);
    if (modality == QLatin1String("Photo_PA"))
        return firstOfModality(QStringLiteral("Cephalo_PA"), key);
    return CRecordsetImage();
}

bool applyImageEdit(SImageEditResult& result, CRecordsetImage& image, const SRecordsetKey& key, QWidget* parent)
{
    QStringList failed;
    if (result.apply(image, key, &failed))
        return true;
    QString text = msg("The edited image could not be stored on the server (%1).").arg(failed.join(QStringLiteral(", ")));
    if (result.bKeptUnsent)
        text += QLatin1Char(' ') + msg("The edit is kept on this computer and its steps not stored are sent again "
                                       "shortly and after a restart.");
    showMessageBox(msg("WARNING"), text, 2, parent);
    return false;
}

} // namespace kalvora
