
#include "boundedpicture.h"
#include "dicom/dicomimagefile.h"
#include "cdurablefile.h"
#include "cziphelper.h"
#include "kpdicombounds.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "picturewalk.h"
#include "wallrun.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace kalvora {

namespace {

static_assert(kMaxPictureBytes == KpDICOMBounds::kMaxDecodedBytes, "a picture and a DICOM image have one bound");

bool isDicomPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("dcm"), Qt::CaseInsensitive) == 0;
}

// Window of the shared view settings: the chosen one for type 1, else none.
void dicomWindow(int* center, int* width)
{
    *center = 0;
    *width = 0;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    const CSharingSettingData::CView* view = settings->getSharingSettingData()->getView();
    if (view->getWindowingType() == 1) {
        *center = view->getWindowingCenter();
        *width = view->getWindowingWidth();
    }
}

// The first frame of a DICOM file, decoded by the toolkit in the helper
// behind the wall: its rows, columns and samples, read here from the data
// set without its pixels decoded, set the helper's limits. Its size and
// spacing, read in the same run, are kept for the view's calibration.
QImage readDicomBehindWall(const QString& path, int center, int width)
{
    QString failure;
    SWallJob job;
    QImage image;
    SWallDicomInfo info;
    if (dicomWallJob(path, QByteArrayLiteral("dicom ") + QByteArray::number(center) + ' ' + QByteArray::number(width),
                     &job, &failure))
        image = decodeFileBehindWall(job, &failure, &info);
    if (!image.isNull())
        keepDicomInfo(path, info);
    if (image.isNull())
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Cannot read %1: %2.").arg(path, failure));
    return image;
}

} // namespace

namespace {

// The picture decoded behind the wall, its refusal logged.
QImage readBehindWall(const QString& path, int maxSide)
{
    QString failure;
    const QImage image = decodePictureFileBehindWall(path, maxSide, &failure);
    if (image.isNull())
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Cannot read %1: %2.").arg(path, failure));
    return image;
}

} // namespace

QImage readPictureFile(const QString& path)
{
    // A few bytes may claim a picture of gigabytes: the walker refuses what
    // its header claims past the bound before a pixel is decoded; the
    // decoder then runs in the helper, under the wall's limits.
    return decodeAwayFromUiThread([path]() { return readBehindWall(path, 0); });
}

QImage readPicturePreview(const QString& path, int maxSide)
{
    return decodeAwayFromUiThread([path, maxSide]() { return readBehindWall(path, std::max(maxSide, 1)); });
}

QImage readDicomPreview(const QString& path, int maxSide)
{
    const int side = std::max(maxSide, 1);
    return decodeAwayFromUiThread([path, side]() {
        const QImage image = readDicomBehindWall(path, 0, 0);
        if (image.isNull() || (image.width() <= side && image.height() <= side))
            return image;
        return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    });
}

QSize readPictureFileSize(const QString& path)
{
    // The header gives the stored size; a quarter turn swaps its sides.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    CWalkedPicture walked(&file);
    return walked.walk().refusal.isEmpty() ? walked.orientedSize() : QSize();
}

QImage imagefile::decodeImageFile(const QString& path) { return decodeAwayFromUiThread(imageFileDecoder(path)); }

std::function<QImage()> imagefile::imageFileDecoder(const QString& path)
{
    if (!isDicomPath(path))
        return [path]() { return readPictureFile(path); };
    int center = 0;
    int width = 0;
    dicomWindow(&center, &width);
    return [path, center, width]() { return readDicomBehindWall(path, center, width); };
}

QImage loadImageFile(const QString& path) { return imagefile::decodeImageFile(path); }

S3DPhotoFile unpack3DPhotoFile(const QString& path)
{
    S3DPhotoFile result;
    const QFileInfo package(path);
    const QString base = package.absolutePath() + QLatin1Char('/') + package.baseName();

    unzFile handle = nullptr;
    if (CZipHelper::openZip(QFile::encodeName(path).constData(), &handle) != CZipHelper::eOk)
        return result;
    // Checked before the entries are listed, so a listing never outgrows the bound.
    const int checked = CZipHelper::checkEntries(handle, QFile::encodeName(package.absolutePath()).constData(),
                                                 k3DPhotoZipBound);
    std::vector<SZipEntry> entries;
    if (checked != CZipHelper::eOk || CZipHelper::listEntries(handle, &entries) != CZipHelper::eOk || entries.empty()) {
        if (checked != CZipHelper::eOk)
            Logsink::GetInstance().Log("Main", Logsink::Warning,
                                       QStringLiteral("unpack3DPhotoFile : %1 is refused (%2)").arg(path).arg(checked));
        unzClose(handle);
        result.refused = checked;
        return result;
    }
    QStringList written;
    for (const SZipEntry& entry : entries) {
        const QString suffix = QFileInfo(QString::fromLocal8Bit(entry.name.c_str())).suffix();
        // The suffix becomes part of a file name beside the package.
        if (suffix.contains(QLatin1Char('\\')) || suffix.contains(QLatin1Char(':'))) {
            Logsink::GetInstance().Log("Main", Logsink::Warning,
                                       QStringLiteral("unpack3DPhotoFile : entry skipped (%1)")
                                           .arg(QString::fromLocal8Bit(entry.name.c_str())));
            continue;
        }
        const QString target = base + QLatin1Char('.') + suffix;
        const bool there = QFileInfo::exists(target);
        const int extracted = CZipHelper::extractEntry(handle, entry, QFile::encodeName(target).constData(), nullptr,
                                                       k3DPhotoZipBound);
        if (extracted == CZipHelper::eBadArgument)
            break;
        if (extracted != CZipHelper::eOk) {
            // Damaged or cut: no part of the model is left to be taken for it.
            for (const QString& file : qAsConst(written))
                QFile::remove(file);
            Logsink::GetInstance().Log("Main", Logsink::Warning,
                                       QStringLiteral("unpack3DPhotoFile : %1 is not unpacked (%2); the %3 files written are removed")
                                           .arg(path).arg(extracted).arg(written.size()));
            unzClose(handle);
            S3DPhotoFile refused;
            refused.refused = extracted;
            return refused;
        }
        if (!there)
            written << target;
        if (suffix.compare(QLatin1String("obj"), Qt::CaseInsensitive) == 0) {
            result.objFilePath = target;
        } else if (suffix.compare(QLatin1String("mtl"), Qt::CaseInsensitive) == 0) {
            result.mtlFilePath = target;
        } else {
            for (const char* texture : {"png", "jpg", "jpeg", "bmp"}) {
                if (suffix.compare(QLatin1String(texture), Qt::CaseInsensitive) == 0)
                    result.texFilePath = target;
            }
        }
    }
    unzClose(handle);
    // The 3D view decodes the texture behind the wall; it is walked here
    // first, so one the walker refuses is not handed on and the view says so.
    if (!result.texFilePath.isEmpty()) {
        QFile texture(result.texFilePath);
        SPictureWalk walk;
        if (texture.open(QIODevice::ReadOnly))
            walk = walkPicture(&texture);
        else
            walk.refusal = QStringLiteral("it cannot be opened");
        if (walk.refusal.isEmpty() && walk.format.isEmpty())
            walk.refusal = QStringLiteral("it is no picture the walker knows");
        if (walk.refusal.isEmpty())
            walk.refusal = pictureSizeRefusal(walk.size, walk.wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
        // The loader is handed the texture as a decoder of ours is: without
        // its text chunks or its many comments.
        if (leavesOutDropped(walk)) {
            const QByteArray bytes = withoutDropped(&texture, walk);
            texture.close();
            if (!CDurableFile::writeWhole(result.texFilePath, bytes))
                walk.refusal = QStringLiteral("it cannot be written without its text");
        }
        if (!walk.refusal.isEmpty()) {
            Logsink::GetInstance().Log("Main", Logsink::Warning,
                                       QStringLiteral("unpack3DPhotoFile : the texture of %1 is refused (%2)")
                                           .arg(path, walk.refusal));
            result.textureRefusal = walk.refusal;
            result.texFilePath.clear();
        }
    }
    return result;
}

} // namespace kalvora
