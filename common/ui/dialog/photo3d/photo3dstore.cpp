#include "photo3dstore.h"
#include "cdurablefile.h"

#include "creadresult.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "folders/appfolders.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "photo3dpackage.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "xmlnesting.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>

// The resources of a static library are registered by name, outside any namespace.
static void initPhoto3DResources()
{
    Q_INIT_RESOURCE(photo3d);
}

namespace kalvora {
namespace photo3d {

namespace {

constexpr int kModelFileType = 4;
constexpr int kStoredPointsFileType = 5;
constexpr int kImageFileType = 0;
constexpr int k3DPhotoImageKind = 4;

const QString kPhoto3DModality = QStringLiteral("Photo_3D");
const QString kStoredPointsExtension = QStringLiteral("bpt.xml");
const QString kThumbnailResource = QStringLiteral(":/images/3dphoto/3dphoto_thumbnail.png");

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("CommonModule", level, text); }

kprestclient::CHttpClient* httpClient() { return CCommonstore::getInstance().getHttpClient(); }

QString imagesPath(const QString& name) { return getImagesFolder() + QLatin1Char('/') + name; }

QVector<CRecordsetImage> recordsetImages(const CRecordset& recordset)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    return data ? data->getRecordsetImages(recordset.getRecordsetKey()) : QVector<CRecordsetImage>();
}

int intText(const QDomElement& element)
{
    bool ok = false;
    const int value = element.text().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

QString storedPointFileName(const QString& imageFileName)
{
    return QStringLiteral("%1_%2.%3").arg(QFileInfo(imageFileName).baseName(), baseName(), kStoredPointsExtension);
}

QString sideFileServerName(const SRecordsetKey& key, const QString& imageFileName, const QString& extension)
{
    return QStringLiteral("%1_%2_rs%3_%4.%5")
        .arg(QFileInfo(imageFileName).baseName(), baseName(),
             QLocale::c().toString(key.createdDate, QStringLiteral("yyyyMMdd")), QString::number(key.number),
             extension);
}

int readStoredPoints(const QString& path, QVector<QPoint>* points)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(Logsink::Debug, QStringLiteral("3D Photo image bpt file loading error :%1").arg(path));
        return -1;
    }
    QByteArray content;
    QDomDocument document;
    if (!readBoundedDocument(&file, &content, "CommonModule", path) || !checkXmlNesting(content, "CommonModule", path)
        || !document.setContent(content))
        return -1;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("boost_serialization"))
        return -1;
    const QDomElement val = root.firstChildElement(QStringLiteral("val"));
    if (val.isNull())
        return -1;
    int count = 0;
    QVector<QPoint> read;
    for (QDomElement child = val.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("count")) {
            count = intText(child);
        } else if (child.tagName() == QLatin1String("item")) {
            read.append(QPoint(intText(child.firstChildElement(QStringLiteral("column"))),
                               intText(child.firstChildElement(QStringLiteral("row")))));
        }
    }
    if (count < 1 || count != read.size())
        return -1;
    if (points)
        *points = read;
    return 0;
}

int reorderStoredPoints(QVector<QPoint>* points, bool frontal)
{
    static const int frontalTable[] = {8, 7, 4, 3, 6, 5, 11, 10, 9, 2, 1};
    static const int profileTable[] = {7, 1, 6, 3, 2, 9, 8, 4, 5};
    const int* table = frontal ? frontalTable : profileTable;
    const int length = frontal ? int(sizeof(frontalTable) / sizeof(int)) : int(sizeof(profileTable) / sizeof(int));
    if (!points || points->size() != length)
        return -1;
    QVector<QPoint> ordered(length);
    for (int j = 0; j < length; ++j)
        ordered[j] = points->at(table[j] - 1);
    *points = ordered;
    return 0;
}

int loadStoredPoints(const CRecordset& recordset, const QString& imageFileName, bool frontal,
                     QVector<QPoint>* points, kprestclient::CReadState* read)
{
    if (read)
        *read = kprestclient::CReadState();
    const QString name = sideFileServerName(recordset.getRecordsetKey(), imageFileName, kStoredPointsExtension);
    // A copy of an earlier download never stands in for the server's file;
    // only the server's word that it has none removes it.
    kprestclient::CReadState downloaded;
    if (CFileTransferHelper::downloadPatientFileFromServer(httpClient(), kStoredPointsFileType, name,
                                                           getImagesFolder(), &downloaded)
        != 0) {
        if (downloaded.isNone())
            QFile::remove(imagesPath(name));
        if (read)
            *read = downloaded;
        return -1;
    }
    QVector<QPoint> stored;
    if (readStoredPoints(imagesPath(name), &stored) != 0 || reorderStoredPoints(&stored, frontal) != 0)
        return -1;
    if (points)
        *points = stored;
    return 0;
}

int uploadStoredPointFiles(const CRecordset& recordset, const QStringList& modalities)
{
    // A 3D photo is made of the first photo of each modality; later ones have no points.
    QStringList done;
    for (const CRecordsetImage& image : recordsetImages(recordset)) {
        if (!modalities.contains(image.getModality()) || done.contains(image.getModality()))
            continue;
        done << image.getModality();
        const QString name = storedPointFileName(image.getFileName());
        const QString local = imagesPath(name);
        if (!QFileInfo::exists(local))
            return -1;
        if (CRecordsetImage::uploadSideFile(httpClient(), kStoredPointsFileType, local, name,
                                            recordset.getRecordsetKey())
            != 0)
            return -1;
    }
    return 0;
}

bool makeThumbnailFile(QString* path)
{
    initPhoto3DResources();
    const QString target = imagesPath(QFileInfo(kThumbnailResource).fileName());
    if (path)
        *path = target;
    if (QFileInfo::exists(target))
        return true;
    const QImage picture(kThumbnailResource);
    // Written in the format its name says.
    return !picture.isNull() && kalvora::CDurableFile::savePicture(picture, target, "PNG");
}

namespace {

// The new photo's thumbnail under the recordset's own name, here and on the
// server: every view finds it at once instead of asking for a file that
// nobody made. Without it the views still fall back to the plain thumbnail.
void storeRecordsetThumbnail(const SRecordsetKey& key, const QString& fileName, const QString& thumbnail)
{
    const QString name = CThumbnailManager::getThumbnailFileName(fileName, key);
    const QString path = imagesPath(name);
    const QImage picture(thumbnail);
    QFile::remove(path);
    if (picture.isNull() || !kalvora::CDurableFile::savePicture(picture, path, "JPG")) {
        log(Logsink::Warning, QStringLiteral("Failed to save thumbnail: %1").arg(path));
        return;
    }
    if (CFileTransferHelper::uploadPatientFile(httpClient(), CThumbnailManager::kThumbnailFileType, path, name, QString())
        != 0)
        log(Logsink::Warning, QStringLiteral("Failed to upload thumbnail: %1").arg(name));
}

} // namespace

int addPhoto3DImage(CRecordset& recordset, const QString& fileName)
{
    CRecordsetImage image(kPhoto3DModality, QDateTime::currentDateTime(), fileName, false, QDateTime(), QString());
    return image.addToRecordset(recordset.getRecordsetKey());
}

int savePackage(CRecordset& recordset, int mode, QString* resultFileName, const QString& acqTime)
{
    if (mode < 0 || mode > 2)
        return -1;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return -1;
    const QString package = QStringLiteral("%1/%2.3dp").arg(getImagesFolder(), baseName());
    if (createPackageFile(package, getImagesFolder()) != 0)
        return -1;

    if (mode == 0) {
        QString thumbnail;
        if (!makeThumbnailFile(&thumbnail))
            return -1;
        QString stored;
        if (CFileTransferHelper::uploadImageFileToServer(httpClient(), data->getChartNo(), k3DPhotoImageKind,
                                                         QString(), package, &stored, QString(), thumbnail, acqTime)
                != 0
            || stored.isEmpty())
            return -1;
        if (resultFileName)
            *resultFileName = stored;
        if (addPhoto3DImage(recordset, stored) != 0)
            return -1;
        storeRecordsetThumbnail(recordset.getRecordsetKey(), stored, thumbnail);
        return 0;
    }

    const SRecordsetKey key = recordset.getRecordsetKey();
    const QVector<CRecordsetImage> photos = data->getRecordsetImagesByModality(key, kPhoto3DModality);
    const QString name = photos.isEmpty() ? QString() : photos.first().getFileName();
    if (name.isEmpty())
        return -1;
    if (CFileTransferHelper::overwritePatientFile(httpClient(), kImageFileType, name, package) != 0)
        return -1;
    if (resultFileName)
        *resultFileName = name;
    QFile::remove(imagesPath(name));
    data->loadRecordsetImagesFromServer(key);
    return 0;
}

int uploadModelFile(const CRecordset& recordset, const QString& modelPath, const QString& resultFileName)
{
    if (resultFileName.isEmpty() || !QFileInfo::exists(modelPath))
        return -1;
    const QString name = QFileInfo(resultFileName).baseName() + QStringLiteral(".fg");
    return CRecordsetImage::uploadSideFile(httpClient(), kModelFileType, modelPath, name,
                                           recordset.getRecordsetKey())
                   == 0
               ? 0
               : -1;
}

} // namespace photo3d
} // namespace kalvora
