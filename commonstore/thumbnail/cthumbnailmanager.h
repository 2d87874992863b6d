#pragma once
// Thumbnails of patient images in the images folder: their file names, the
// placeholder picture of each image kind, and fetching the missing ones from
// the server as one zip package that is unpacked into that folder.

#include "commonstore_global.h"
#include "szipbound.h"
#include "data/recordset/srecordsetkey.h"
#include "x9ds/simageinfo.h"

#include <QImage>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace consultds {
struct SConsultContent;
}

namespace kalvora {

class CRecordset;

// Tells the panes that show thumbnails when a package of them has ended.
class COMMONSTORE_EXPORT CThumbnailArrivals : public QObject
{
    Q_OBJECT
public:
    static CThumbnailArrivals* instance();

signals:
    // The package of the patient's thumbnails of those file names has ended:
    // those it brought are in the thumbnail folder; one it did not bring is
    // fetched on its own where it shows.
    void signalThumbnailsEnded(const QString& chartNo, const QStringList& thumbnailFileNames);
    // The package of the patient's thumbnails came but was refused unpacked,
    // once for each package; `reason` is CZipHelper::refusalReason's sentence.
    void signalThumbnailsRefused(const QString& chartNo, const QString& reason);
};

class COMMONSTORE_EXPORT CThumbnailManager
{
public:
    // Server file type of every thumbnail ("THM").
    static constexpr int kThumbnailFileType = 1;

    // Fetch the thumbnails missing locally: 0, or the failing step's result.
    // Here and in the package below, a thumbnail a started package brings is
    // not asked for again.
    static int downloadRecordsetThumbnails(CRecordset& recordset);
    // The missing thumbnails of the patient's recordsets in one package: each
    // recordset with its images' file names as the server lists them; one the
    // server lacks is left out of the package. 0 when it arrived and was unpacked.
    static int downloadThumbnailsOfRecordsets(const QString& chartNo,
                                              const QVector<QPair<SRecordsetKey, QStringList>>& recordsets);
    // The same package sent without waiting, leaving out the thumbnails
    // another package still brings: until it ends, its thumbnails count as
    // coming (isThumbnailComing), then CThumbnailArrivals tells of them. False
    // when nothing went out.
    static bool startThumbnailsOfRecordsets(const QString& chartNo,
                                            const QVector<QPair<SRecordsetKey, QStringList>>& recordsets);
    // True while a package started so brings the thumbnail of that file name.
    static bool isThumbnailComing(const QString& thumbnailFileName);
    static int downloadThumbnailsByChartNo(const QString& chartNo);
    // The same for the images of a list the caller has just read.
    static int downloadThumbnailsOfImages(const QString& chartNo, const QVector<kpquellarclient::x9ds::SImageInfo>& images);

    // "t" before the last "_" (when there is one), base name, ".jpg".
    static QString getThumbnailFileNameFromImage(const QString& imageFileName);
    // "<plain thumbnail base>_rs<yyyyMMdd>_<number>.jpg"; the plain name for an invalid key.
    static QString getThumbnailFileName(const QString& imageFileName, const SRecordsetKey& key);
    // The cached plain thumbnail; null when its file does not exist.
    static QImage getThumbByImageFilename(const QString& imageFileName);
    // The placeholder picture of a modality name.
    static QImage getDefaultThumbnail(const QString& modality);
    static QString getThumbnailFolder();

    // Consultation thumbnails: the missing ones of each kind are fetched as one
    // archive ("LCI" layouts; contents as "UTH" for category type 3, else "STH").
    // 0, or the failing step's result; nothing is requested when none is missing.
    static int downloadConsultLayoutThumbnails();
    // Viewer layout thumbnails ("LTO", then "LMI"; custom ones listed as
    // "Custom/<name>") missing in the viewer layout folder, one archive per type.
    static int downloadViewerLayoutThumbnails();
    static int downloadConsultContentThumbnails(const QVector<consultds::SConsultContent>& contents);
    // "<base name up to the first dot>_t.jpg": "Cases/Class2.before.mp4" gives "Class2_t.jpg".
    static QString getContentThumbnailFileName(const QString& contentFilePath);
    // The content's cached thumbnail, else the built-in picture of its kind of
    // file; null when the chosen file cannot be read.
    static QImage getContentThumbnail(const QString& contentFilePath);

    // What a package of each kind may unpack. An image's thumbnail is a
    // 180-pixel JPEG of some kilobytes (its raw pixels are 97 KB); a patient
    // has some thousands of images over all visits.
    static constexpr SZipBound kImageThumbnailZipBound {quint64(256) << 20, quint64(1) << 20, 20000};
    // Layout pictures are drawn larger, for a chooser (a 1024-pixel JPEG is
    // well below 4 MiB); a practice has some hundreds of layouts.
    static constexpr SZipBound kLayoutThumbnailZipBound {quint64(256) << 20, quint64(4) << 20, 2000};
    // A consultation content's picture is drawn as a layout's; the library
    // holds some thousands of contents.
    static constexpr SZipBound kContentThumbnailZipBound {quint64(512) << 20, quint64(4) << 20, 10000};

    // Unpacks the archive into the folder: entries under "Custom" keep their
    // path, all others land flat. Entries that would leave the folder are
    // skipped; with `onlyNames`, so is every entry not of one of those names
    // (compared without regard to case, written as spelt there), so a package
    // replaces no other file of the folder. An archive past the bound, or one
    // whose entry fails, leaves nothing of what it wrote, is removed itself,
    // and is logged; `refused` then receives the CZipHelper result. 0, or -1
    // when the archive cannot be opened, listed or unpacked whole.
    static int extractZipFile(const QString& archivePath, const QString& destinationFolder, const SZipBound& bound,
                              const QStringList& onlyNames = QStringList(), int* refused = nullptr);
};

} // namespace kalvora

using kalvora::CThumbnailManager;
