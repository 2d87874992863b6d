/*
 * Walks a folder in a worker thread and builds a list item for each entry: a picture, a caption
 * and the path. The caption comes from the file's own time, or from the study date and time when
 * the file is DICOM with a readable pixel spacing. Folder and listing number are plain members
 * that the thread reads, so they must be set before the start; the stop flag is atomic and may
 * change during a pass.
 */
#include "clocalimageupdater.h"

#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "datetimetext.h"
#include "dicom/dicomimagefile.h"
#include "imagefile/imagefileloading.h"
#include "kpdicomfile.h"
#include "spatientdisplayinfo.h"
#include "sthumbnailinfo.h"

#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE has to be expanded outside any namespace, hence this function at global scope.
static void initControlPanelResources() { Q_INIT_RESOURCE(controlpanel); }

namespace {

// A DICOM file announces itself with "DICM" after its 128-byte preamble.
bool hasDicomPreamble(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(128))
        return false;
    // A file that ends early yields fewer than four bytes and compares unequal, so it counts as
    // not DICOM.
    return file.read(4) == "DICM";
}

// The Study Date and Time of a DICOM file as one date-time; invalid when either is missing.
QDateTime studyDateTime(const QString& path)
{
    KpDICOMFile file;
    if (file.loadFile(QFile::encodeName(path).constData()) != 0)
        return QDateTime();
    std::string date;
    std::string time;
    if (file.getString(NSDICOMWRAPPER::STagDescriptor{0x0008, 0x0020, NSDICOMWRAPPER::eVRDA}, &date) != 0)
        return QDateTime();
    if (file.getString(NSDICOMWRAPPER::STagDescriptor{0x0008, 0x0030, NSDICOMWRAPPER::eVRTM}, &time) != 0)
        return QDateTime();
    const QDate day = kalvora::dateFromString(QString::fromStdString(date).trimmed(), QStringLiteral("yyyyMMdd"));
    // The cut to six characters drops a fraction of a second: "101530.250" becomes "101530", which
    // fits the format.
    const QTime clock = kalvora::timeFromString(QString::fromStdString(time).trimmed().left(6), QStringLiteral("hhmmss"));
    if (!day.isValid() || !clock.isValid())
        return QDateTime();
    return QDateTime(day, clock);
}

} // namespace

CLocalImageUpdater::CLocalImageUpdater(QObject* parent)
    : QThread(parent)
{
    initControlPanelResources();
}

CLocalImageUpdater::~CLocalImageUpdater()
{
    // The thread must have ended before the members go, because run() still reads the flag between
    // files.
    m_stop = true;
    wait();
}

void CLocalImageUpdater::run()
{
    m_stop = false;
    // A default-constructed QDir has the path ".", so a start without a directory lists nothing
    // instead of the working directory.
    if (m_dir.path().isEmpty() || m_dir.path() == QLatin1String("."))
        return;
    const int listing = m_listing;
    const QString folder = m_dir.absolutePath();
    const QStringList entries = m_dir.entryList();
    for (const QString& entry : entries) {
        if (m_stop)
            return;
        const QString path = folder + QDir::separator() + entry;
        const QFileInfo info(path);
        QImage image;
        if (info.suffix().compare(QLatin1String("stl"), Qt::CaseInsensitive) != 0) {
            image = kalvora::loadImageFile(path);
            // Scales to fit the square and keeps the shape, so 1024 x 512 becomes 256 x 128. A
            // file that cannot be decoded keeps a null image and still gets its item.
            if (!image.isNull())
                image = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::FastTransformation);
        } else {
            image = QImage(QStringLiteral(":/images/img/scan_thumbnail.png"));
        }
        if (m_stop)
            return;
        SThumbnailInfo thumb;
        thumb.image = image;
        thumb.text = entry;
        // The birth time is invalid where the file system does not record it; the modification
        // time then stands in.
        thumb.name = CThumbnailWidget::makeItemCaption(entry, info.birthTime().isValid() ? info.birthTime() : info.lastModified());
        QSizeF spacing;
        if (hasDicomPreamble(path) && kalvora::readDicomPixelSpacing(path, &spacing)) {
            const QDateTime study = studyDateTime(path);
            if (study.isValid())
                thumb.name = kalvora::dateTimeToString(study, kalvora::getDateTimeFormat(false));
        }
        thumb.setUrlText(0, entry);
        thumb.setUrlText(7, path);
        auto* item = new CThumbnailListWidgetItem(thumb);
        // Marks the item with its pass, so a receiver can tell items of an earlier listing that
        // were still queued from those of the current one.
        item->setData(kListingRole, listing);
        emit signalNewImage(item);
    }
}
