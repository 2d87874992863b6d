/*
 * Tells whether a file is a DICOM image and gives its size and pixel spacing. Size and spacing go
 * through readImageInfo, which first looks in a short process-wide list of known files and
 * otherwise has the decode helper read the file. keepDicomInfo fills that list, and each entry
 * carries the file's stamp, so that a changed file is read anew. dicomWallJob prepares a helper
 * run from the data set alone.
 */
#include "dicomimagefile.h"

#include "boundedpicture.h"
#include "kpdicomfile.h"
#include "nsdicomwrapper.h"
#include "picturewalk.h"
#include "wallrun.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

#include <deque>

namespace kalvora {

namespace {

// A file as it is now: its device, inode, size and time of change.
struct SFileStamp
{
    // The encoded name as the caller gave it, so two spellings of one path count as two files.
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed {};
    bool operator==(const SFileStamp& other) const
    {
        // The nanoseconds count too: two writes of equal size within one second can still be told
        // apart.
        return path == other.path && device == other.device && inode == other.inode && size == other.size
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

bool stampOf(const QString& path, SFileStamp* stamp)
{
    // stat follows a symbolic link, so the stamp is that of the file behind it.
    struct stat status {};
    stamp->path = QFile::encodeName(path);
    if (::stat(stamp->path.constData(), &status) != 0)
        return false;
    stamp->device = status.st_dev;
    stamp->inode = status.st_ino;
    stamp->size = status.st_size;
    stamp->changed = status.st_mtim;
    return true;
}

// The last kKeptDicomInfos files' information, newest last.
constexpr size_t kKeptDicomInfos = 32;
struct SKeptInfos
{
    // Guards infos: keptDicomInfo and keepDicomInfo hold it while they walk or change the list.
    QMutex mutex;
    std::deque<std::pair<SFileStamp, SWallDicomInfo>> infos;
};
SKeptInfos& keptInfos()
{
    static SKeptInfos kept;
    return kept;
}

bool keptDicomInfo(const QString& path, SWallDicomInfo* info)
{
    SFileStamp stamp;
    // The file system is asked before the lock is taken, so a slow disk does not hold up other
    // threads at the list.
    if (!stampOf(path, &stamp))
        return false;
    SKeptInfos& kept = keptInfos();
    const QMutexLocker lock(&kept.mutex);
    for (const auto& [own, known] : kept.infos) {
        // A file written again since it was kept has another stamp and is not found, so its old
        // size and spacing are not given out.
        if (own == stamp) {
            *info = known;
            return true;
        }
    }
    return false;
}

// A picture file (one a picture reader takes, without the DICOM preamble) is
// not handed to the DICOM reader, which would only warn about it.
bool isPictureFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() >= 132 && file.seek(128) && file.read(4) == "DICM")
        return false;
    return !kalvora::pictureFormatOfFile(path).isEmpty();
}

// The file's image information without copying samples. The toolkit
// decodes the pixel data for it: in the helper behind the wall, away from
// the UI thread.
bool readImageInfo(const QString& path, NSDICOMWRAPPER::SImageInfo* info)
{
    if (path.isEmpty() || isPictureFile(path))
        return false;
    SWallDicomInfo answer;
    // A file whose picture was decoded behind the wall is not read again.
    bool read = keptDicomInfo(path, &answer);
    if (!read) {
        // The result travels through answer and read, captured by reference, so they must outlive
        // the call; the null image returned only satisfies the decoder's signature.
        decodeAwayFromUiThread([&path, &answer, &read]() {
            QString failure;
            SWallJob job;
            read = dicomWallJob(path, QByteArrayLiteral("dicom-info"), &job, &failure)
                   && readDicomInfoBehindWall(job, &answer, &failure);
            return QImage();
        });
    }
    // info is written on success only, which lets the callers leave their own output untouched on
    // failure.
    if (read) {
        info->nColumns = unsigned(answer.size.width());
        info->nRows = unsigned(answer.size.height());
        info->dRowSpacing = answer.rowSpacing;
        info->dColumnSpacing = answer.columnSpacing;
    }
    return read;
}
} // namespace

void keepDicomInfo(const QString& path, const SWallDicomInfo& info)
{
    SFileStamp stamp;
    if (!stampOf(path, &stamp))
        return;
    SKeptInfos& kept = keptInfos();
    const QMutexLocker lock(&kept.mutex);
    // The search is by path, not by the whole stamp: a changed file would otherwise leave its
    // outdated entry in one of the places. One entry per path is the rule, so the loop can stop
    // after erasing, when its iterator is no longer valid.
    for (auto at = kept.infos.begin(); at != kept.infos.end(); ++at) {
        if (at->first.path == stamp.path) {
            kept.infos.erase(at);
            break;
        }
    }
    kept.infos.emplace_back(stamp, info);
    // A 33rd file makes the list one too long and drops the front, the entry added longest ago. A
    // lookup does not move an entry to the back.
    if (kept.infos.size() > kKeptDicomInfos)
        kept.infos.pop_front();
}

bool dicomWallJob(const QString& path, const QByteArray& kind, SWallJob* job, QString* failure)
{
    KpDICOMFile file;
    Uint16 rows = 0;
    Uint16 columns = 0;
    Uint16 samples = 1;
    Uint16 bits = 8;
    // These calls report success as 0. Without rows and columns the helper's limits cannot be set,
    // so the file is refused.
    if (file.loadFile(QFile::encodeName(path).constData()) != 0
        || file.getUint16(NSDICOMWRAPPER::STagDescriptor {0x0028, 0x0010, -1}, &rows) != 0
        || file.getUint16(NSDICOMWRAPPER::STagDescriptor {0x0028, 0x0011, -1}, &columns) != 0) {
        *failure = QStringLiteral("its DICOM data set or picture size cannot be read");
        return false;
    }
    // Samples per pixel and bits allocated may be missing without the file being refused; 1 and 8
    // are set beforehand for that case.
    file.getUint16(NSDICOMWRAPPER::STagDescriptor {0x0028, 0x0002, -1}, &samples);
    file.getUint16(NSDICOMWRAPPER::STagDescriptor {0x0028, 0x0100, -1}, &bits);
    job->path = path;
    job->kind = kind;
    job->size = QSize(columns, rows);
    // One sample of 16 bits is wide, and so are three samples of 8 bits; one sample of 8 bits is
    // not.
    job->wide = bits > 8 || samples > 1;
    job->label = QFileInfo(path).fileName();
    return true;
}

bool isDicomImageFile(const QString& path)
{
    if (path.isEmpty() || isPictureFile(path))
        return false;
    KpDICOMFile file;
    if (file.loadFile(QFile::encodeName(path).constData()) != 0)
        return false;
    Uint16 rows = 0;
    Uint16 columns = 0;
    // A size of zero counts as no image, even when the pixel data element is there.
    return file.tagExists(NSDICOMWRAPPER::STagDescriptor{0x7FE0, 0x0010, -1}, true)
           && file.getUint16(NSDICOMWRAPPER::STagDescriptor{0x0028, 0x0010, -1}, &rows) == 0 && rows > 0
           && file.getUint16(NSDICOMWRAPPER::STagDescriptor{0x0028, 0x0011, -1}, &columns) == 0 && columns > 0;
}

bool getDicomImageSize(const QString& path, QSizeF* size)
{
    NSDICOMWRAPPER::SImageInfo info;
    if (!size || !readImageInfo(path, &info))
        return false;
    size->setWidth(info.nColumns);
    size->setHeight(info.nRows);
    return true;
}

bool readPixelSpacing(const QString& path, QSizeF* spacing)
{
    NSDICOMWRAPPER::SImageInfo info;
    if (!spacing || !readImageInfo(path, &info))
        return false;
    // Width is the spacing between columns and height that between rows; DICOM's own Pixel Spacing
    // lists the row value first.
    spacing->setWidth(info.dColumnSpacing);
    spacing->setHeight(info.dRowSpacing);
    return true;
}

} // namespace kalvora
