#include "simageeditresult.h"

#include "analysis/imagetypes.h"
#include "cstorequestion.h"
#include "appfolders.h"
#include "ctagbridge.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "tag/ctaginfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"

#include <QDir>
#include <QFile>

#include <cmath>

using kalvora::CRecordsetImage;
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

bool SImageEditResult::clearSimulationsAndTracing(CRecordsetImage& image, const SRecordsetKey& key)
{
    if (!bOverlaysRemoved || !isLateralOrPaCeph(image.getModality()))
        return true;
    bool ok = true;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const QSharedPointer<kalvora::CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (data) {
        const QVector<kalvora::CRecordsetVTOSTO> entries = data->getRecordsetVTOSTODataList(key);
        for (const kalvora::CRecordsetVTOSTO& entry : entries) {
            if (data->removeRecordsetVTOSTODataByNameFromServer(key, entry.getName()) != 0)
                ok = false;
            if (tagInfo)
                tagInfo->removeSimulationByName(entry.getName());
        }
    }
    if (image.isTraced()) {
        image.setTraced(false);
        bTracingRemoved = true;
    }
    return ok;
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

bool SImageEditResult::apply(CRecordsetImage& image, const SRecordsetKey& key, QStringList* failedSteps)
{
    QStringList failed;
    auto step = [&failed](bool ok, const char* name) {
        if (!ok)
            failed << QString::fromLatin1(name);
    };

    // The thumbnail shows the picture as turned, flipped and cropped: it is
    // made and sent again only when one of those changed.
    const bool newPicture = pictureChanged(image, key);
    QFile::remove(backupPath(key, image.getFileName()));
    step(clearSimulationsAndTracing(image, key), "simulation data");
    if (newPicture)
        step(image.uploadThumbnailImage(), "thumbnail");
    if (bCalibrationChanged) {
        rescaleMeasurements(image);
        step(image.uploadX9Tag(key), "calibration tag");
    }
    const kalvora::EStoreResult tagStored = kalvora::storeTagAsking(image, false, nullptr);
    step(tagStored == kalvora::EStoreResult::eStored || tagStored == kalvora::EStoreResult::eMerged, "tag info");
    image.getKVATag(key, true);

    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    // The record is sent only when a field of it differs from what the server holds.
    const CRecordsetImage held = data ? data->getRecordsetImageByFileName(key, image.getFileName()) : CRecordsetImage();
    const bool recordChanged = held.getFileName().isEmpty() || held.isTraced() != image.isTraced()
        || held.getRegisteredFileName() != image.getRegisteredFileName();
    if (recordChanged) {
        step(data && data->updateRecordsetImageOnServer(key, image, true) == 0, "image record");
    } else if (newPicture || bCalibrationChanged || bOverlaysRemoved) {
        // Nothing to send; the tabs showing the image take its new tags and thumbnail.
        data->updateLoadedRecordsetImage(key, image, true);
    }
    if (data) {
        kalvora::CRecordset recordset = data->getRecordset(key);
        step(kalvora::CThumbnailManager::downloadRecordsetThumbnails(recordset) == 0, "thumbnails");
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
    showMessageBox(msg("WARNING"),
                   msg("The edited image could not be stored on the server (%1).")
                       .arg(failed.join(QStringLiteral(", "))),
                   2, parent);
    return false;
}

} // namespace kalvora
