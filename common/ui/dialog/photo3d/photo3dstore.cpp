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
#include "ccreatebase.h"
#include "data/recordset/crecordsetimagelist.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "xmlnesting.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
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

namespace {

// The steps of a store, in their order; its item counts those done. The
// row and the recordset thumbnail are a new package's only.
enum EStep { ePoints, ePackage, eRow, eThumbnail, eModel, eStepCount };

// One store, as its outbox item keeps it.
struct SStore
{
    QString name; // the outbox item; empty when not kept
    QString chartNo;
    SRecordsetKey key;
    int mode = 0;
    QList<QPair<QString, QString>> points; // a point file and the name it is sent as
    QString package;
    QString thumbnail; // a new package's
    QString model;     // empty: none to send
    QString acqTime;   // a new package's identity on the server
    QString target;    // the package's server file: the one overwritten, or once uploaded
    int done = 0;
};

QString filesOf(const QString& name) { return COutbox::markPath(COutbox::e3DPhoto, name).chopped(5) + QStringLiteral(".files"); }

// Whether a create of `path` for the owner named by `parts` is left
// unsettled (its answer lost and the server's list not read since).
bool inDoubt(const QString& path, const QStringList& parts)
{
    return !kpquellarclient::CCreateBase::unsettledOf(kpquellarclient::CApiBase::ePost, path,
                                                      kpquellarclient::CCreateOwner::keyOf(parts))
                .isEmpty();
}

const QString kUploadPath = QStringLiteral("/api/v1/fs/filesbychartnor2");

// The package's upload, kept in the create base until its name is noted in
// the kept item (or the item is gone), is forgotten.
void packageNoted(const SStore& s)
{
    CFileTransferHelper::imageUploadNoted(s.chartNo, s.acqTime);
}

QJsonObject detailsOf(const SStore& s)
{
    QJsonArray points;
    for (const auto& point : s.points)
        points.append(QJsonObject {{QStringLiteral("file"), point.first}, {QStringLiteral("name"), point.second}});
    return QJsonObject {{QStringLiteral("mode"), s.mode},
                        {QStringLiteral("recordsetDate"), s.key.createdDate.toString(Qt::ISODate)},
                        {QStringLiteral("recordsetNumber"), s.key.number},
                        {QStringLiteral("points"), points},
                        {QStringLiteral("thumbnail"), s.thumbnail},
                        {QStringLiteral("model"), s.model},
                        {QStringLiteral("acqTime"), s.acqTime},
                        {QStringLiteral("target"), s.target},
                        {QStringLiteral("done"), s.done}};
}

SStore storeOf(const COutbox::SItem& item)
{
    const QJsonObject& d = item.details;
    SStore s;
    s.name = item.name;
    s.chartNo = item.chartNo;
    s.key = SRecordsetKey(QDate::fromString(d.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate),
                          d.value(QStringLiteral("recordsetNumber")).toInt());
    s.mode = d.value(QStringLiteral("mode")).toInt();
    for (const QJsonValue& value : d.value(QStringLiteral("points")).toArray())
        s.points.append({value.toObject().value(QStringLiteral("file")).toString(),
                         value.toObject().value(QStringLiteral("name")).toString()});
    s.package = item.path;
    s.thumbnail = d.value(QStringLiteral("thumbnail")).toString();
    s.model = d.value(QStringLiteral("model")).toString();
    s.acqTime = d.value(QStringLiteral("acqTime")).toString();
    s.target = d.value(QStringLiteral("target")).toString();
    s.done = d.value(QStringLiteral("done")).toInt();
    return s;
}

// Kept and held before the first step, with copies of its files: false when
// it could not be kept (the steps then go on the files as they are).
bool keep(SStore* s)
{
    const QByteArray who = (s->chartNo + QLatin1Char('\n') + s->key.createdDate.toString(Qt::ISODate) + QLatin1Char('\n')
                            + QString::number(s->key.number) + QLatin1Char('\n') + s->acqTime)
                               .toUtf8();
    SStore kept = *s;
    kept.name = QStringLiteral("photo3d_") + QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex());
    const QString files = filesOf(kept.name);
    QDir(files).removeRecursively();
    QString error;
    bool written = QDir().mkpath(files);
    auto copy = [&](QString* path) {
        if (!written || path->isEmpty())
            return;
        const QString to = files + QLatin1Char('/') + QFileInfo(*path).fileName();
        written = CDurableFile::copy(*path, to, &error);
        *path = to;
    };
    for (auto& point : kept.points)
        copy(&point.first);
    copy(&kept.package);
    copy(&kept.thumbnail);
    copy(&kept.model);
    if (written) {
        COutbox::SItem item;
        item.kind = COutbox::e3DPhoto;
        item.name = kept.name;
        item.path = kept.package;
        item.chartNo = kept.chartNo;
        item.details = detailsOf(kept);
        written = COutbox::keepHeld(item);
        if (!written)
            COutbox::releaseHeld(item.kind, item.name);
    }
    if (!written) {
        log(Logsink::Warning, QStringLiteral("The 3D photo's store is not kept on this computer %1").arg(error));
        QDir(files).removeRecursively();
        return false;
    }
    *s = kept;
    return true;
}

// False when the note did not reach the disk.
bool noteDone(const SStore& s)
{
    return !s.name.isEmpty() && COutbox::noteHeld(COutbox::e3DPhoto, s.name, [&s](QJsonObject& details) {
        details.insert(QStringLiteral("done"), s.done);
        details.insert(QStringLiteral("target"), s.target);
    });
}

// The new package's row: through the hub's list in the save (which then
// shows it); after a restart on a list of its own, asked first.
int addRow(const SStore& s, bool restart)
{
    CRecordsetImage image(kPhoto3DModality, QDateTime::currentDateTime(), s.target, false, QDateTime(), QString());
    if (!restart)
        return image.addToRecordset(s.key);
    CRecordsetImageList list(httpClient());
    list.setChartNo(s.chartNo);
    if (list.loadDataFromServer(s.key) != 0 || list.getState() != AData::eLoaded)
        return -1;
    if (!list.getRecordsetImageByFilename(s.target).getFileName().isEmpty())
        return 0;
    return list.addRecordsetImageToServer(s.key, image);
}

// Runs the steps not done yet, each noted as done: eStepCount when all are
// done (those before `end`), else the step that failed (*doubt: its
// create's answer was lost).
int runSteps(SStore* s, bool restart, bool* doubt, int end = eStepCount)
{
    *doubt = false;
    for (int step = s->done; step < end; ++step) {
        bool ok = true;
        switch (EStep(step)) {
        case ePoints:
            for (const auto& point : s->points)
                ok = ok && CRecordsetImage::uploadSideFile(httpClient(), kStoredPointsFileType, point.first, point.second, s->key) == 0;
            break;
        case ePackage:
            if (s->mode != 0) {
                ok = CFileTransferHelper::overwritePatientFile(httpClient(), kImageFileType, s->target, s->package) == 0;
                break;
            }
            {
                QString stored;
                ok = CFileTransferHelper::uploadImageFileToServer(httpClient(), s->chartNo, k3DPhotoImageKind, QString(),
                                                                  s->package, &stored, QString(), s->thumbnail, s->acqTime,
                                                                  // A kept item's upload is found after a restart
                                                                  // until its name is noted.
                                                                  s->name.isEmpty()
                                                                      ? CFileTransferHelper::EUploadForgotten::eOnAnswer
                                                                      : CFileTransferHelper::EUploadForgotten::eOnCallersNote)
                         == 0
                     && !stored.isEmpty();
                if (ok)
                    s->target = stored;
                else
                    *doubt = inDoubt(kUploadPath, {s->chartNo, s->acqTime});
            }
            break;
        case eRow:
            if (s->mode == 0 && addRow(*s, restart) != 0) {
                ok = false;
                *doubt = restart
                         || inDoubt(QStringLiteral("/api/v1/zezedor/recordsetimages"),
                                    {s->chartNo, s->key.createdDate.toString(QStringLiteral("yyyy-MM-dd")),
                                     QString::number(s->key.number), s->target.toLower()});
            }
            break;
        case eThumbnail:
            if (s->mode == 0)
                storeRecordsetThumbnail(s->key, s->target, s->thumbnail);
            break;
        case eModel:
            ok = s->model.isEmpty()
                 || CRecordsetImage::uploadSideFile(httpClient(), kModelFileType, s->model,
                                                    QFileInfo(s->target).baseName() + QStringLiteral(".fg"), s->key)
                        == 0;
            break;
        case eStepCount: break;
        }
        if (!ok) {
            log(Logsink::Warning, QStringLiteral("Step %1 of the 3D photo's store not done").arg(step));
            return step;
        }
        s->done = step + 1;
        if (noteDone(*s) && step == ePackage)
            packageNoted(*s);
    }
    return end;
}

// The point files of the recordset's first photo of each of `modalities`
// (the one the 3D photo is made of): false when one is missing.
bool gatherPoints(const CRecordset& recordset, const QStringList& modalities, SStore* s)
{
    QStringList done;
    for (const CRecordsetImage& image : recordsetImages(recordset)) {
        if (!modalities.contains(image.getModality()) || done.contains(image.getModality()))
            continue;
        done << image.getModality();
        const QString name = storedPointFileName(image.getFileName());
        if (!QFileInfo::exists(imagesPath(name)))
            return false;
        s->points.append({imagesPath(name), name});
    }
    return true;
}

// The package packed from the exported mesh, with a new one's thumbnail or
// the first 3D photo it goes over: false when it cannot be.
bool gatherPackage(CRecordsetData* data, SStore* s)
{
    if (s->mode < 0 || s->mode > 2 || !data)
        return false;
    s->package = QStringLiteral("%1/%2.3dp").arg(getImagesFolder(), baseName());
    if (createPackageFile(s->package, getImagesFolder()) != 0)
        return false;
    if (s->mode == 0)
        return makeThumbnailFile(&s->thumbnail);
    const QVector<CRecordsetImage> photos = data->getRecordsetImagesByModality(s->key, kPhoto3DModality);
    s->target = photos.isEmpty() ? QString() : photos.first().getFileName();
    return !s->target.isEmpty();
}

// After the package went over the first 3D photo: its cached copy goes, the
// hub's list shows the new one.
void afterOverwrite(CRecordsetData* data, const SStore& s)
{
    if (s.mode == 0 || s.done <= ePackage)
        return;
    QFile::remove(imagesPath(s.target));
    data->loadRecordsetImagesFromServer(s.key);
}

SStore storeFor(const CRecordset& recordset, int mode)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    SStore s;
    s.chartNo = data ? data->getChartNo() : QString();
    s.key = recordset.getRecordsetKey();
    s.mode = mode;
    return s;
}

const char* failureOf(int step)
{
    switch (step) {
    case ePoints: return "Failed to upload the landmark files of the 3D Photo.";
    case eModel: return "Failed to upload the face model of the 3D Photo.";
    default: return "Failed to save the 3D Photo.";
    }
}

QString describeStore(const COutbox::SItem& item)
{
    const QJsonObject& d = item.details;
    if (d.value(QStringLiteral("mode")).toInt() != 0)
        return msg("3D photo %1 of patient %2").arg(d.value(QStringLiteral("target")).toString(), item.chartNo);
    const QDate date = QDate::fromString(d.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate);
    return msg("New 3D photo of the visit of %1 of patient %2")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")), item.chartNo);
}

// The outbox finishes 3D photos' stores through this.
[[maybe_unused]] const bool kSends3DPhotos =
    COutbox::setSender(COutbox::e3DPhoto, {&sendKeptStore, &describeStore, {}, {}, {}});

} // namespace

int uploadStoredPointFiles(const CRecordset& recordset, const QStringList& modalities)
{
    SStore s = storeFor(recordset, 0);
    bool doubt = false;
    if (!gatherPoints(recordset, modalities, &s))
        return -1;
    return runSteps(&s, false, &doubt, ePackage) == ePackage ? 0 : -1;
}

int savePackage(CRecordset& recordset, int mode, QString* resultFileName, const QString& acqTime)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    SStore s = storeFor(recordset, mode);
    s.acqTime = acqTime;
    s.done = ePackage;
    if (!gatherPackage(data, &s))
        return -1;
    bool doubt = false;
    const int ended = runSteps(&s, false, &doubt, eModel);
    if (s.done > ePackage && resultFileName)
        *resultFileName = s.target;
    afterOverwrite(data, s);
    return ended == eModel ? 0 : -1;
}

int uploadModelFile(const CRecordset& recordset, const QString& modelPath, const QString& resultFileName)
{
    if (resultFileName.isEmpty() || !QFileInfo::exists(modelPath))
        return -1;
    SStore s = storeFor(recordset, 0);
    s.target = resultFileName;
    s.model = modelPath;
    s.done = eModel;
    bool doubt = false;
    return runSteps(&s, false, &doubt) == eStepCount ? 0 : -1;
}

SStoreResult storeCreated(CRecordset& recordset, int mode, const QString& modelPath, const QString& acqTime)
{
    SStoreResult result;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    SStore s = storeFor(recordset, mode);
    s.acqTime = acqTime.isEmpty() ? QDateTime::currentDateTime().toString(Qt::ISODateWithMs) : acqTime;
    // What the steps send, made before the first: a file missing stores nothing.
    result.failure = failureOf(ePoints);
    if (!gatherPoints(recordset, {QStringLiteral("Photo_PA"), QStringLiteral("Photo_Lateral")}, &s))
        return result;
    result.failure = failureOf(ePackage);
    if (!gatherPackage(data, &s))
        return result;
    const bool modelMissing = !QFileInfo::exists(modelPath);
    if (!modelMissing)
        s.model = modelPath;
    const bool kept = !s.chartNo.isEmpty() && s.key.isValid() && keep(&s);

    bool doubt = false;
    const int failed = runSteps(&s, false, &doubt);
    if (s.done > ePackage)
        result.resultFileName = s.target;
    afterOverwrite(data, s);
    if (failed == eStepCount) {
        if (kept) {
            COutbox::takeHeld(COutbox::e3DPhoto, s.name);
            QDir(filesOf(s.name)).removeRecursively();
            packageNoted(s);
        }
        result.state = modelMissing ? SStoreResult::eFailed : SStoreResult::eStored;
        result.failure = modelMissing ? failureOf(eModel) : nullptr;
        return result;
    }
    // Refused at its first step: nothing waits. Else the outbox finishes it.
    if (kept && (s.done > 0 || doubt)) {
        COutbox::releaseHeld(COutbox::e3DPhoto, s.name);
        result.state = SStoreResult::eKeptUnsent;
        result.failure = failureOf(failed);
        return result;
    }
    if (kept) {
        COutbox::takeHeld(COutbox::e3DPhoto, s.name);
        QDir(filesOf(s.name)).removeRecursively();
        packageNoted(s);
    }
    result.failure = failureOf(failed);
    return result;
}

int sendKeptStore(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    SStore s = storeOf(item);
    if (s.chartNo.isEmpty() || !s.key.isValid() || !httpClient() || (s.mode != 0 && s.target.isEmpty()))
        return CFileTransferHelper::kFailed;
    bool doubt = false;
    if (runSteps(&s, true, &doubt) != eStepCount)
        return CFileTransferHelper::kFailed;
    QDir(filesOf(item.name)).removeRecursively();
    packageNoted(s);
    log(Logsink::Info, QStringLiteral("The 3D photo %1 of %2 finished after a restart").arg(s.target, s.chartNo));
    return 0;
}

} // namespace photo3d
} // namespace kalvora
