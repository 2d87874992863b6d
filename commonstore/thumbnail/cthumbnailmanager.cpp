/*
 * Brings thumbnails from the server into local folders and supplies the pictures shown when one is
 * lacking. The download paths work out which names are absent on disk, fetch them as a zip archive
 * and hand it with those names to extractZipFile, which decides what is written. Recordset
 * thumbnails can also come in the background: startThumbnailsOfRecordsets enters the names in a
 * shared set, and its end callback unpacks, clears them and emits through CThumbnailArrivals. The
 * int results are 0 for success or nothing to fetch, otherwise the code of the step that failed.
 */
#include "thumbnail/cthumbnailmanager.h"

#include "analysis/zezedor/canalysiscodes.h"
#include "appfolders.h"
#include "localcopyname.h"
#include "imagefile/imagefileloading.h"
#include "programfolders.h"
#include "sconsultcontent.h"
#include "cziphelper.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cfiletransferhelper.h"
#include "x9ds/simageinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QPair>
#include <QSet>
#include <QStringList>

namespace kalvora {

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

// Tests for the file's presence and nothing more; its content is not looked at, so a file that is
// there is not fetched again until it is deleted.
bool localThumbnailExists(const QString& name)
{
    return QFileInfo(CThumbnailManager::getThumbnailFolder() + QLatin1Char('/') + name).exists();
}

// One set shared by reference: startThumbnailsOfRecordsets adds names and takes them out again,
// while recordsetPackage and isThumbnailComing read it. A copy here would lose those changes.
QSet<QString>& comingThumbnails() { return thumbnailnames::coming(); }

// The package of a recordset's thumbnails neither here nor coming; no names when none is.
CFileTransferHelper::SFilePackage recordsetPackage(const QString& chartNo, const SRecordsetKey& key,
                                                   const QStringList& imageFileNames)
{
    // fileTypes and fileNames run in parallel, entry i of one belonging to entry i of the other,
    // so both are appended together. The archive name is set even when nothing is lacking; callers
    // test fileNames to learn whether there is work. The C locale keeps the date digits the same
    // under any user language: chart A12 gives "recordsetthumbnails_A12_", eight digits and
    // ".zip".
    CFileTransferHelper::SFilePackage package;
    for (const QString& image : imageFileNames) {
        const QString name = CThumbnailManager::getThumbnailFileName(image, key);
        if (!localThumbnailExists(name) && !comingThumbnails().contains(name)) {
            package.fileTypes.append(CThumbnailManager::kThumbnailFileType);
            package.fileNames.append(name);
        }
    }
    package.archiveFileName = QStringLiteral("recordsetthumbnails_%1_%2.zip")
                                  .arg(chartNo, QLocale::c().toString(key.createdDate, QStringLiteral("yyyyMMdd")));
    return package;
}

// Unpacks a package of the patient's thumbnails that came: only the names it
// was asked for; a refused one is told once (CThumbnailArrivals).
int extractThumbnails(const QString& chartNo, const QString& archive, const QString& folder, const QStringList& names)
{
    // Stays eOk when extractZipFile fails without a code of its own, such as for an archive that
    // does not open. The signal therefore depends on the reason text for this value and not on the
    // returned result.
    int refused = CZipHelper::eOk;
    const int result =
        CThumbnailManager::extractZipFile(archive, folder, CThumbnailManager::kImageThumbnailZipBound, names, &refused);
    const QString reason = CZipHelper::refusalReason(refused);
    if (!reason.isEmpty())
        emit CThumbnailArrivals::instance()->signalThumbnailsRefused(chartNo, reason);
    return result;
}

// Downloads the packages of named thumbnails, all on their way at once, and
// unpacks each that came: 0, or the result of the last one that failed.
int downloadPackages(const QString& chartNo, QVector<CFileTransferHelper::SFilePackage> packages)
{
    // The packages are taken by value because the transfer gets a pointer to them and leaves each
    // outcome in its package's result, which the loop below reads.
    const QString folder = CThumbnailManager::getThumbnailFolder();
    CFileTransferHelper::downloadMultiFilePackagesFromServer(CCommonstore::getInstance().getHttpClient(), &packages,
                                                              folder);
    int result = 0;
    // A failed package does not stop the others. With the outcomes 0, 5, -1, 0 all four are
    // handled, the two good ones are unpacked, and -1 is returned; a later success does not clear
    // an earlier failure.
    for (const CFileTransferHelper::SFilePackage& package : qAsConst(packages)) {
        int one = package.result;
        if (one != 0)
            log(Logsink::Warning, QStringLiteral("Failed to download thumbnail files: %1").arg(one));
        else
            one = extractThumbnails(chartNo, folder + QLatin1Char('/') + package.archiveFileName, folder,
                                    QStringList(package.fileNames.cbegin(), package.fileNames.cend()));
        if (one != 0)
            result = one;
    }
    return result;
}

// The package of the thumbnails the recordsets' images lack here; no names when all are here.
CFileTransferHelper::SFilePackage patientPackage(const QString& chartNo,
                                                 const QVector<QPair<SRecordsetKey, QStringList>>& recordsets)
{
    CFileTransferHelper::SFilePackage all;
    // Joins the lists of all recordsets into one request. The archive names made for the single
    // recordsets are dropped, and one name for the whole chart replaces them.
    for (const auto& [key, images] : recordsets) {
        const CFileTransferHelper::SFilePackage package = recordsetPackage(chartNo, key, images);
        all.fileTypes += package.fileTypes;
        all.fileNames += package.fileNames;
    }
    all.archiveFileName = QStringLiteral("recordsetthumbnails_%1.zip").arg(chartNo);
    // One the server lacks leaves the others in the package; it is asked again where it shows.
    all.skipMissing = true;
    return all;
}

// Downloads the named thumbnails as one package and unpacks it.
int downloadPackage(const QString& chartNo, const QVector<int>& types, const QVector<QString>& names,
                    const QString& packageName)
{
    // The inner braces fill the first members of SFilePackage by position, so their order in that
    // struct matters here. skipMissing keeps its default, unlike in patientPackage.
    return downloadPackages(chartNo, {{types, names, packageName}});
}

// The deepest folder of `path` that exists, resolved through links.
QString canonicalExistingFolder(const QString& path)
{
    // Climbs one folder at a time until something exists. With just /a/b present, /a/b/c/d gives
    // the resolved path of /a/b. At the root the parent equals the path itself; without that test
    // the loop would not end.
    QFileInfo info(path);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return QString();
        info = QFileInfo(parent);
    }
    return info.canonicalFilePath();
}

bool isInside(const QString& base, const QString& path)
{
    // The added slash keeps a sibling with the same beginning out: /data/img2 is not inside
    // /data/img. The base counts as inside itself.
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

// The target of a name inside `folder`; false for a name that is absolute,
// names a drive, climbs with "..", or leads out of the folder through a link.
bool targetInside(const QString& folder, const QString& name, QString* target)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // These tests work on the text alone. Splitting at both kinds of slash finds ".." in "a\..\b"
    // on every platform, and comparing whole parts lets a name like "a..b.jpg" pass.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || drive.match(name).hasMatch() || name.split(separators).contains(QStringLiteral("..")))
        return false;
    // Both paths are cleaned so that the prefix comparison holds; a name of "." cleans to the base
    // itself and is turned down. Cleaning also drops a final slash, which is put back at the end
    // for a folder entry. The target is written only on success.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    if (!path.startsWith(base + QLatin1Char('/')))
        return false;
    // Text cannot show where a link leads, so the real locations are compared as well. A
    // destination that does not exist yet has no canonical path, and this step is passed over.
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    if (!canonicalBase.isEmpty()) {
        // Subfolders of the target may not have been made yet, so the deepest one that exists is
        // resolved and must lie in the real base.
        const QString reached = canonicalExistingFolder(QFileInfo(path).absolutePath());
        if (reached.isEmpty() || !isInside(canonicalBase, reached))
            return false;
    }
    *target = name.endsWith(QLatin1Char('/')) ? path + QLatin1Char('/') : path;
    return true;
}

// Ordered by CAnalysisCodes::modalityIndex: position 0 is "img_lateralphoto", position 10
// "img_bite", position 19 "img_model". Inserting or moving a name shifts the picture of every
// modality after it.
const char* const kPlaceholders[] = {
    "img_lateralphoto", "img_paphoto",       "img_a45photo",      "img_smilephoto",   "img_3dphoto",
    "img_intraoralright", "img_intraoralfront", "img_intraoralleft", "img_intraoralupper", "img_intraorallower",
    "img_bite",         "img_lateralfilm",   "img_pafilm",        "img_smv",          "img_panorama",
    "img_tmj",          "img_dentalage",     "img_3dscanupper",   "img_3dscanlower",  "img_model",
    "img_modelright",   "img_modelfront",    "img_modelleft",     "img_modelupper",   "img_modellower",
    "img_extraimage1",  "img_extraimage2",   "img_extraimage3",   "img_extraimage4",  "img_extraimage5",
    "img_extraimage6",  "img_extraimage7",   "img_extraimage8",   "img_extraimage9",  "img_extraphoto1",
    "img_extraphoto2",  "img_extraphoto3",   "img_extraphoto4",   "img_extraphoto5",  "img_extraphoto6"};

} // namespace

// The lookups, downloads and unpacking of recordset and patient thumbnails all take their folder
// from here, so that a file is sought where it was written.
QString CThumbnailManager::getThumbnailFolder() { return getImagesFolder(); }

QString CThumbnailManager::getThumbnailFileNameFromImage(const QString& imageFileName)
{
    return thumbnailnames::fromImage(imageFileName);
}

QString CThumbnailManager::getThumbnailFileName(const QString& imageFileName, const SRecordsetKey& key)
{
    return thumbnailnames::ofRecordset(imageFileName, key);
}

QImage CThumbnailManager::getThumbByImageFilename(const QString& imageFileName)
{
    const QString path = getThumbnailFolder() + QLatin1Char('/') + getThumbnailFileName(imageFileName, SRecordsetKey());
    if (!QFileInfo(path).exists())
        return QImage();
    return readPictureFile(path);
}

QImage CThumbnailManager::getDefaultThumbnail(const QString& modality)
{
    // The index is tested at both ends because it is used on a plain array. The table has 40
    // names, so 0 to 39 pick one, while -1 or 40 gives the default picture.
    const int index = kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(modality);
    const int count = int(sizeof(kPlaceholders) / sizeof(kPlaceholders[0]));
    const char* name = index >= 0 && index < count ? kPlaceholders[index] : "img_default";
    return QImage(QStringLiteral(":/images/img/%1.png").arg(QLatin1String(name)));
}

int CThumbnailManager::downloadRecordsetThumbnails(CRecordset& recordset)
{
    // Without recordset data there is neither an image list nor a chart number, hence -1 before
    // anything is asked of the server.
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return -1;
    const SRecordsetKey key = recordset.getRecordsetKey();
    QStringList images;
    for (const CRecordsetImage& image : data->getRecordsetImages(key))
        images << image.getFileName();
    // Thumbnails on their way in the background are left out too. A return of 0 can thus mean that
    // files are still to come, not that all of them are on disk.
    const CFileTransferHelper::SFilePackage package = recordsetPackage(data->getChartNo(), key, images);
    if (package.fileNames.isEmpty())
        return 0;
    log(Logsink::Info, QStringLiteral("downloadThumbnails:%1").arg(recordset.toString(CRecordset::eDetailFormat)));
    return downloadPackage(data->getChartNo(), package.fileTypes, package.fileNames, package.archiveFileName);
}

int CThumbnailManager::downloadThumbnailsOfRecordsets(const QString& chartNo,
                                                      const QVector<QPair<SRecordsetKey, QStringList>>& recordsets)
{
    // The waiting counterpart of startThumbnailsOfRecordsets: it returns after unpacking, does not
    // enter its names among the coming ones and does not emit signalThumbnailsEnded.
    const CFileTransferHelper::SFilePackage all = patientPackage(chartNo, recordsets);
    if (all.fileNames.isEmpty())
        return 0;
    log(Logsink::Info, QStringLiteral("downloadThumbnails of %1 recordsets").arg(recordsets.size()));
    return downloadPackages(chartNo, {all});
}

bool CThumbnailManager::startThumbnailsOfRecordsets(const QString& chartNo,
                                                    const QVector<QPair<SRecordsetKey, QStringList>>& recordsets)
{
    // Names already coming are not in this package, so a second call for the same recordsets
    // during a transfer finds nothing to do and returns false. False therefore covers both an
    // empty request and a start that failed.
    const CFileTransferHelper::SFilePackage package = patientPackage(chartNo, recordsets);
    const QStringList names(package.fileNames.cbegin(), package.fileNames.cend());
    if (names.isEmpty())
        return false;
    log(Logsink::Info, QStringLiteral("downloadThumbnails of %1 recordsets").arg(recordsets.size()));
    const QString folder = getThumbnailFolder();
    const QString archive = folder + QLatin1Char('/') + package.archiveFileName;
    // Entered before the transfer starts, so the end callback finds them even if it runs at once.
    // Entered afterwards, they could remain in the set with no one left to remove them, and
    // recordsetPackage would go on leaving them out.
    for (const QString& name : qAsConst(names))
        comingThumbnails().insert(name);
    // Everything is captured by value because the callback can run after this function has
    // returned and its locals are gone.
    const auto ended = [chartNo, names, folder, archive](int result) {
        if (result != 0)
            log(Logsink::Warning, QStringLiteral("Failed to download thumbnail files: %1").arg(result));
        else
            extractThumbnails(chartNo, archive, folder, names);
        // Cleared after a failure as well as after a success, so that missing files can be asked
        // for again. Unpacking comes first: while a name is still in the set, recordsetPackage
        // does not request it a second time.
        for (const QString& name : names)
            comingThumbnails().remove(name);
        // Emitted last, so a slot called directly finds the files unpacked and isThumbnailComing
        // false for these names. It is emitted after a failure too; a listener has to look on disk
        // for what really came.
        emit CThumbnailArrivals::instance()->signalThumbnailsEnded(chartNo, names);
    };
    if (CFileTransferHelper::startMultiFilePackageDownload(CCommonstore::getInstance().getHttpClient(), package, folder,
                                                           ended))
        return true;
    // The start failed, so the marks made above are taken back; otherwise these names would count
    // as coming with no transfer behind them.
    for (const QString& name : qAsConst(names))
        comingThumbnails().remove(name);
    log(Logsink::Warning, QStringLiteral("Failed to download thumbnail files: %1").arg(-1));
    return false;
}

bool CThumbnailManager::isThumbnailComing(const QString& thumbnailFileName)
{
    return comingThumbnails().contains(thumbnailFileName);
}

CThumbnailArrivals* CThumbnailArrivals::instance()
{
    // Made on the first call and kept until the program ends, so the emitting code and its
    // listeners meet at the same object. Callers must not delete it.
    static CThumbnailArrivals arrivals;
    return &arrivals;
}

int CThumbnailManager::downloadThumbnailsByChartNo(const QString& chartNo)
{
    log(Logsink::Info, QStringLiteral("downloadThumbnails by chart no"));
    QVector<kpquellarclient::x9ds::SImageInfo> images;
    // The list is fetched first and its error code passed on unchanged. A patient without images
    // gives an empty list, which downloadThumbnailsOfImages answers with 0.
    const int listed =
        CFileTransferHelper::getPatientImageList(CCommonstore::getInstance().getHttpClient(), chartNo, &images);
    if (listed != 0)
        return listed;
    return downloadThumbnailsOfImages(chartNo, images);
}

int CThumbnailManager::downloadThumbnailsOfImages(const QString& chartNo,
                                                  const QVector<kpquellarclient::x9ds::SImageInfo>& images)
{
    QVector<int> types;
    QVector<QString> names;
    for (const kpquellarclient::x9ds::SImageInfo& image : images) {
        // Built from the image file name without a recordset key, unlike the names in
        // recordsetPackage. Only the disk is checked here, not the set of coming names.
        const QString name = getThumbnailFileNameFromImage(image.strImgFileName);
        if (!localThumbnailExists(name)) {
            types.append(kThumbnailFileType);
            names.append(name);
        }
    }
    if (names.isEmpty())
        return 0;
    // This archive goes into the same folder as the recordset archives, so its own prefix keeps
    // the two kinds from sharing a file name.
    return downloadPackage(chartNo, types, names, QStringLiteral("patientimagethumbnails_%1.zip").arg(chartNo));
}

int CThumbnailManager::downloadConsultLayoutThumbnails()
{
    log(Logsink::Info, QStringLiteral("CThumbnailManager: downloadConsultLayoutThumbnails"));
    constexpr int kLayoutThumbnail = 17; // "LCI"
    QVector<QString> listed;
    const int listResult = CFileTransferHelper::getSystemFileList(CCommonstore::getInstance().getHttpClient(),
                                                                  kLayoutThumbnail, &listed);
    if (listResult != 0)
        return listResult;
    const QString folder = getConsultLayoutFolder();
    QVector<int> types;
    QVector<QString> names;
    for (const QString& name : listed) {
        // Only files that are absent are requested. A thumbnail changed on the server under the
        // same name is not fetched again while the local file exists.
        if (!QFileInfo::exists(folder + QLatin1Char('/') + name)) {
            types.append(kLayoutThumbnail);
            names.append(name);
        }
    }
    if (names.isEmpty())
        return 0;
    const QString archive = QStringLiteral("ConsultLayoutThumbnails.zip");
    const int result = CFileTransferHelper::downloadMultiFilesFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                         types, names, folder, archive);
    if (result != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to download consult layout thumbnail files: %1").arg(result));
        return result;
    }
    // Passing the requested names limits unpacking to them; an entry beyond the list is logged and
    // skipped.
    return extractZipFile(folder + QLatin1Char('/') + archive, folder, kLayoutThumbnailZipBound,
                          QStringList(names.cbegin(), names.cend()));
}

int CThumbnailManager::downloadViewerLayoutThumbnails()
{
    log(Logsink::Warning, QStringLiteral("CThumbnailManager: downloadViewerLayoutThumbnails"));
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    const QString folder = getViewerLayoutFolder();
    const QString custom = QStringLiteral("Custom/");
    // The types are handled one after the other, and the first error ends the function: if 13
    // fails, 15 is not tried. What an earlier pass unpacked stays.
    for (const int type : {13, 15}) { // "LTO", "LMI"
        QVector<QString> listed;
        const int listResult = CFileTransferHelper::getSystemFileList(client, type, &listed);
        if (listResult != 0) {
            log(Logsink::Warning,
                QStringLiteral("Failed to download viewer layout thumbnail file lists: %1(%2)").arg(listResult).arg(type));
            return listResult;
        }
        QVector<int> types;
        QVector<QString> names;
        for (const QString& name : qAsConst(listed)) {
            // One leading "Custom/" is allowed, and the rest must be a plain file name.
            // "Custom/a.jpg" passes as "a.jpg"; "Custom/x/a.jpg" still holds a slash and is
            // skipped, as is "Custom/" alone, which leaves nothing.
            const QString bare = name.startsWith(custom) ? name.mid(custom.size()) : name;
            if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String("..")
                || bare.contains(QLatin1Char('/')) || bare.contains(QLatin1Char('\\'))) {
                log(Logsink::Warning, QStringLiteral("Skipped the listed thumbnail name \"%1\"").arg(name));
                continue;
            }
            // The full name is used again from here on, so a custom thumbnail is sought and
            // requested with its subfolder.
            if (!QFileInfo::exists(folder + QLatin1Char('/') + name)) {
                types.append(type);
                names.append(name);
            }
        }
        // Goes on to the next type instead of returning, since that one may still lack files.
        if (names.isEmpty())
            continue;
        QDir().mkpath(folder);
        // Both types use the same archive name, so each archive has to be unpacked before the next
        // download begins.
        const QString archive = QStringLiteral("ViewerLayoutThumbnails.zip");
        const int result = CFileTransferHelper::downloadMultiFilesFromServer(client, types, names, folder, archive);
        if (result != 0) {
            log(Logsink::Warning,
                QStringLiteral("Failed to download viewer layout thumbnail files: %1(%2)").arg(result).arg(type));
            return result;
        }
        const int unpacked = extractZipFile(folder + QLatin1Char('/') + archive, folder, kLayoutThumbnailZipBound,
                                            QStringList(names.cbegin(), names.cend()));
        if (unpacked != 0) {
            log(Logsink::Warning,
                QStringLiteral("Failed to unzip viewer layout thumbnail files: %1(%2)").arg(unpacked).arg(type));
            return unpacked;
        }
    }
    return 0;
}

int CThumbnailManager::downloadConsultContentThumbnails(const QVector<consultds::SConsultContent>& contents)
{
    constexpr int kLibraryThumbnail = 22; // "STH"
    constexpr int kUserThumbnail = 24;    // "UTH"
    const QString folder = getConsultFolder();
    QVector<int> types;
    QVector<QString> names;
    for (const consultds::SConsultContent& content : contents) {
        const QString name = getContentThumbnailFileName(content.strContentFilePath);
        if (!QFileInfo::exists(folder + QLatin1Char('/') + name)) {
            // The category decides which server file type is requested: 3 asks for type 24, every
            // other value for type 22. The types stay in step with the names by index.
            types.append(content.nCategoryType == 3 ? kUserThumbnail : kLibraryThumbnail);
            names.append(name);
        }
    }
    if (names.isEmpty())
        return 0;
    const QString archive = QStringLiteral("consult_content_thumbnails.zip");
    const int result = CFileTransferHelper::downloadMultiFilesFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                         types, names, folder, archive);
    if (result != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to download consult content thumbnail files: %1").arg(result));
        return result;
    }
    return extractZipFile(folder + QLatin1Char('/') + archive, folder, kContentThumbnailZipBound,
                          QStringList(names.cbegin(), names.cend()));
}

QString CThumbnailManager::getContentThumbnailFileName(const QString& contentFilePath)
{
    // baseName drops the folder and everything from the first dot on: "slides/intro.v2.pptx" gives
    // "intro_t.jpg". Download and lookup both use this function, so a change here applies to both,
    // and files stored under the old form would no longer be found.
    return QStringLiteral("%1_t.jpg").arg(QFileInfo(contentFilePath).baseName());
}

QImage CThumbnailManager::getContentThumbnail(const QString& contentFilePath)
{
    // A downloaded thumbnail goes before the general picture for the file type, so the latter
    // shows until the download has brought one.
    const QString thumbnail = getConsultFolder() + QLatin1Char('/') + getContentThumbnailFileName(contentFilePath);
    if (QFileInfo::exists(thumbnail))
        return readPictureFile(QFileInfo(thumbnail).absoluteFilePath());
    // A path without a dot gets an empty suffix, which no pattern matches, and so ends at the
    // default picture.
    const int dot = contentFilePath.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot >= 0 ? contentFilePath.mid(dot + 1) : QString();
    // Built once, on the first call that gets this far. The anchors demand the whole suffix in
    // either case: "PPTX" matches, while "pptm" falls through to the default. No suffix fits two
    // patterns, so their order is free.
    static const QVector<QPair<QRegularExpression, QString>> pictures = {
        {QRegularExpression(QStringLiteral("^(dcm)$"), QRegularExpression::CaseInsensitiveOption), QStringLiteral(":/images/img/img_smv.png")},
        {QRegularExpression(QStringLiteral("^(avi|mov|mp4|wmv)$"), QRegularExpression::CaseInsensitiveOption), QStringLiteral(":/images/img/img_movie.jpg")},
        {QRegularExpression(QStringLiteral("^(pdf)$"), QRegularExpression::CaseInsensitiveOption), QStringLiteral(":/images/img/img_pdf.jpg")},
        {QRegularExpression(QStringLiteral("^(ppt|pptx)$"), QRegularExpression::CaseInsensitiveOption), QStringLiteral(":/images/img/img_ppt.jpg")},
        {QRegularExpression(QStringLiteral("^(doc|docx)$"), QRegularExpression::CaseInsensitiveOption), QStringLiteral(":/images/img/img_word.jpg")},
    };
    for (const auto& picture : pictures) {
        if (picture.first.match(suffix).hasMatch())
            return QImage(picture.second);
    }
    return QImage(QStringLiteral(":/images/img/img_default.png"));
}

int CThumbnailManager::extractZipFile(const QString& archivePath, const QString& destinationFolder,
                                      const SZipBound& bound, const QStringList& onlyNames, int* refused)
{
    // A file that cannot be opened as a zip gives -1, leaves `refused` untouched and stays on
    // disk, unlike an archive that goes through `refuse`.
    unzFile handle = nullptr;
    if (CZipHelper::openZip(QFile::encodeName(archivePath).constData(), &handle) != CZipHelper::eOk)
        return -1;
    // A refused archive goes too: kept, it would only fill the folder.
    const auto refuse = [&](const QString& why) {
        log(Logsink::Warning, QStringLiteral("extractZipFile : %1 is not unpacked: %2").arg(archivePath, why));
        // Closed before the removal, because Windows does not delete a file that is still open.
        unzClose(handle);
        QFile::remove(archivePath);
        return -1;
    };
    unz_global_info global {};
    // An archive counts as empty only when its header was read and says so. If the header cannot
    // be read, checkEntries decides.
    if (unzGetGlobalInfo(handle, &global) == UNZ_OK && global.number_entry == 0) {
        unzClose(handle);
        return 0; // no entries is no error
    }
    // Checked before the entries are listed, so a listing never outgrows the bound.
    const int checked = CZipHelper::checkEntries(handle, QFile::encodeName(destinationFolder).constData(), bound);
    if (checked != CZipHelper::eOk) {
        // Only this check and a failed extraction set `refused`. Callers should give it eOk
        // beforehand and may pass null if they do not need the cause.
        if (refused)
            *refused = checked;
        return refuse(QStringLiteral("refused (%1)").arg(checked));
    }
    std::vector<SZipEntry> entries;
    if (CZipHelper::listEntries(handle, &entries) != CZipHelper::eOk)
        return refuse(QStringLiteral("its entries cannot be listed"));
    // `written` holds the files this run created, for removal after a failure; `taken` holds every
    // target it has used, for spotting a second entry of the same local name.
    QStringList written;
    QSet<QString> taken;
    int failed = CZipHelper::eOk;
    for (const SZipEntry& entry : entries) {
        const QString name = QString::fromLocal8Bit(entry.name.c_str());
        QString relative;
        // These entries keep their path, so the subfolder is part of the name compared with the
        // requested ones. Others lose their folders: with names requested, "pack/a_t.jpg" becomes
        // "a_t.jpg".
        if (name.startsWith(QLatin1String("Custom"))) {
            QDir().mkpath(QDir(destinationFolder).absolutePath());
            relative = name;
        } else {
            // Flat: an entry the server packed in a folder is the bare name
            // asked for; with no names asked, each server name has a local
            // name of its own.
            relative = onlyNames.isEmpty() ? localCopyName(name) : QFileInfo(name).fileName();
            if (relative.isEmpty())
                continue; // a folder entry outside "Custom"
        }
        if (!onlyNames.isEmpty()) {
            // Matches the whole name without regard to case; escaping makes the dot stand for a
            // dot. Without it, "a.jpg" would also match a requested "axjpg".
            const int asked = onlyNames.indexOf(QRegularExpression(
                QRegularExpression::anchoredPattern(QRegularExpression::escape(relative)),
                QRegularExpression::CaseInsensitiveOption));
            if (asked < 0) {
                log(Logsink::Warning,
                    QStringLiteral("extractZipFile : An entry that was not asked for is skipped. (%1)").arg(name));
                continue;
            }
            // The requested spelling replaces the archive's: for an entry "A_T.JPG" requested as
            // "a_t.jpg", the latter is written. On a file system that tells case apart, later
            // existence tests would otherwise miss the file and download it again.
            relative = onlyNames.at(asked);
        }
        QString target;
        // The raw entry name is tested besides the target, since flattening may have removed the
        // telling part: of "x/../a.jpg" targetInside sees only "a.jpg". A rejected entry is
        // skipped and the rest of the archive goes on.
        if (!CZipHelper::isSafeEntryName(entry.name.c_str()) || !targetInside(destinationFolder, relative, &target)) {
            log(Logsink::Warning, QStringLiteral("extractZipFile : An entry that leaves its folder is skipped. (%1)")
                                      .arg(name));
            continue;
        }
        // One local file holds one entry: a later entry of the same local name is another file.
        if (taken.contains(target)) {
            log(Logsink::Warning,
                QStringLiteral("extractZipFile : An entry of a name already unpacked is skipped. (%1)").arg(name));
            continue;
        }
        taken.insert(target);
        // Has to be read before extraction creates the file. It keeps a file that existed before
        // this run out of `written`, so the removal below does not delete it.
        const bool there = QFileInfo::exists(target);
        failed = CZipHelper::extractEntry(handle, entry, QFile::encodeName(target).constData(), nullptr, bound);
        // The first failure ends the loop. The failing entry's target is not added to `written`,
        // which lists completed files.
        if (failed != CZipHelper::eOk)
            break;
        if (!there)
            written << target;
    }
    if (failed != CZipHelper::eOk) {
        if (refused)
            *refused = failed;
        // Takes back the new files of the entries that succeeded, so a failed archive does not
        // leave part of its set looking like a finished download.
        for (const QString& file : qAsConst(written))
            QFile::remove(file);
        return refuse(QStringLiteral("an entry failed (%1); the %2 files it wrote are removed").arg(failed).arg(written.size()));
    }
    // 0 says that no entry failed, not that every requested name was in the archive; skipped
    // entries do not change it. The archive itself stays on disk after a success.
    unzClose(handle);
    return 0;
}

} // namespace kalvora
