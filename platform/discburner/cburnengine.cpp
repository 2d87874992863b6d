/*
 * Lists optical drives and image files as burn targets and writes data discs to them through
 * libburn. The first device query scans once into m_drives, and later queries answer by index from
 * those stored entries. Burn() copies the job and starts a thread in runBurn(), which finds the
 * target by its address and hands it to writeImage() for blanking, image building and writing.
 * Progress and errors go back through the report methods, which share m_reportMutex with
 * SetEventHandler() and fall silent once m_stopping is set. The engine ends with Release(), which
 * joins the thread before it shuts the libraries down.
 */
#include "cburnengine.h"

#include "cdiscimage.h"
#include "discburner_global.h"
#include "logsink.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>

#include <libburn/libburn.h>

#include <chrono>
#include <dlfcn.h>
#include <unistd.h>

// libburn puts its C declarations into a C++ namespace of its own.
using namespace burn;

namespace discburner {

namespace {

const char* const kLogComponent = "DiskBurner";

void logDebug(const QString& message)
{
    Logsink::GetInstance().Log(kLogComponent, Logsink::Debug, message);
}

// MMC profile numbers and the IMAPI media type each stands for.
struct SProfileType
{
    int profile = 0;
    int mediaType = 0;
    bool overwritable = false; // written in place, never blanked
};
// DVD-RW stands here twice on purpose: the media type is the same, but profile 0x13 is written in
// place while 0x14 must be blanked before a rewrite. That difference reaches readMedia() and
// writeImage() only through `overwritable`, so a new row needs the right flag as well as the right
// type.
const SProfileType kProfileTypes[] = {
    {0x08, kMediaCdRom, false},        {0x09, kMediaCdR, false},
    {0x0a, kMediaCdRw, false},         {0x10, kMediaDvdRom, false},
    {0x11, kMediaDvdDashR, false},     {0x12, kMediaDvdRam, true},
    {0x13, kMediaDvdDashRw, true},     {0x14, kMediaDvdDashRw, false},
    {0x15, kMediaDvdDashRDualLayer, false}, {0x16, kMediaDvdDashRDualLayer, false},
    {0x1a, kMediaDvdPlusRw, true},     {0x1b, kMediaDvdPlusR, false},
    {0x2a, kMediaDvdPlusRwDualLayer, true}, {0x2b, kMediaDvdPlusRDualLayer, false},
    {0x40, kMediaBdRom, false},        {0x41, kMediaBdR, false},
    {0x42, kMediaBdR, false},          {0x43, kMediaBdRe, true},
};

// Returns a pointer into the static table, so it stays valid and is not to be freed. A profile
// without a row gives null, which the callers take as an unsupported disc.
const SProfileType* profileType(int profile)
{
    for (const SProfileType& row : kProfileTypes) {
        if (row.profile == profile)
            return &row;
    }
    return nullptr;
}

struct SMediaName
{
    int mediaType = 0;
    const char16_t* name = nullptr;
};
// The first row doubles as the answer of GetMediaTypeName() for a code that is not listed, so
// "Unknown" has to stay in front.
const SMediaName kMediaNames[] = {
    {kMediaUnknown, u"Unknown"},        {kMediaCdRom, u"CD-ROM"},
    {kMediaCdR, u"CD-R"},               {kMediaCdRw, u"CD-RW"},
    {kMediaDvdRom, u"DVD-ROM"},         {kMediaDvdRam, u"DVD-RAM"},
    {kMediaDvdPlusR, u"DVD+R"},         {kMediaDvdPlusRw, u"DVD+RW"},
    {kMediaDvdPlusRDualLayer, u"DVD+R Dual Layer"}, {kMediaDvdDashR, u"DVD-R"},
    {kMediaDvdDashRw, u"DVD-RW"},       {kMediaDvdDashRDualLayer, u"DVD-R Dual Layer"},
    {kMediaDisk, u"Randomly Writable Disk"}, {kMediaDvdPlusRwDualLayer, u"DVD+RW Dual Layer"},
    {kMediaHdDvdRom, u"HD DVD-ROM"},    {kMediaHdDvdR, u"HD DVD-R"},
    {kMediaHdDvdRam, u"HD DVD-RAM"},    {kMediaBdRom, u"BD-ROM"},
    {kMediaBdR, u"BD-R"},               {kMediaBdRe, u"BD-RE"},
};

// A null pointer becomes an empty string, so optional job fields such as the volume label may be
// left null.
QString fromUtf16(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The folder this library was loaded from.
QString libraryFolder()
{
    // dladdr() finds the module that contains a given address. Passing a function of this library
    // yields the library's own path rather than that of the host program. If the lookup fails the
    // result is empty.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    return QString();
}

// A drive held by libburn for one use; released when it goes.
class CGrabbedDrive
{
public:
    explicit CGrabbedDrive(const QByteArray& address, bool load)
    {
        // libburn wants a writable address buffer, while callers pass the stored address of a
        // drive entry. Calling data() on this copy detaches it, so the entry itself cannot be
        // changed.
        QByteArray adr = address;
        // Only a return of 1 means the drive is held. In the other cases m_drive stays null, which
        // is why each user checks get() before touching the drive.
        if (burn_drive_scan_and_grab(&m_info, adr.data(), load ? 1 : 0) == 1 && m_info)
            m_drive = m_info[0].drive;
    }
    ~CGrabbedDrive()
    {
        // The drive is released before the info list is freed, because m_drive was taken out of
        // that list.
        if (m_drive)
            burn_drive_release(m_drive, m_eject ? 1 : 0);
        if (m_info)
            burn_drive_info_free(m_info);
    }
    CGrabbedDrive(const CGrabbedDrive&) = delete;
    CGrabbedDrive& operator=(const CGrabbedDrive&) = delete;

    burn_drive* get() const { return m_drive; }
    burn_drive_info* info() const { return m_info; }
    // Takes effect in the destructor, so the tray opens on whichever return path ends the use of
    // the drive.
    void setEjectOnRelease(bool eject) { m_eject = eject; }

private:
    burn_drive_info* m_info = nullptr;
    burn_drive* m_drive = nullptr;
    bool m_eject = false;
};

// The media of a real drive as IMAPI codes.
void readMedia(burn_drive* drive, SDrive* target)
{
    // All fields are reset first, so that an early return below cannot leave values of the
    // previous disc in the entry. With no disc in the drive the entry keeps type and state
    // unknown, no speeds and -1 free bytes.
    target->mediaType = kMediaUnknown;
    target->mediaState = kMediaStateUnknown;
    target->freeBytes = -1;
    target->speeds.clear();
    const burn_disc_status status = burn_disc_get_status(drive);
    if (status == BURN_DISC_EMPTY || status == BURN_DISC_UNREADY || status == BURN_DISC_UNGRABBED)
        return;
    int profile = 0;
    char profileName[80] = {};
    burn_disc_get_profile(drive, &profile, profileName);
    const SProfileType* row = profileType(profile);
    // A disc with a known profile that libburn calls unsuitable still shows its type, so a user
    // can be told what is in the drive. A profile without a row shows as unknown. Free space and
    // speeds stay unset for both.
    if (!row || status == BURN_DISC_UNSUITABLE) {
        target->mediaType = row ? row->mediaType : kMediaUnknown;
        target->mediaState = kMediaStateUnsupported;
        return;
    }
    // The state follows from the row and the disc status. A blank DVD+RW (0x1a) gives
    // overwrite-only plus blank and a used one overwrite-only alone. A DVD-R (0x11) gives blank,
    // appendable with a non-empty session, or finalized.
    target->mediaType = row->mediaType;
    if (row->overwritable)
        target->mediaState = kMediaStateOverwriteOnly | (status == BURN_DISC_BLANK ? kMediaStateBlank : 0);
    else if (status == BURN_DISC_BLANK)
        target->mediaState = kMediaStateBlank;
    else if (status == BURN_DISC_APPENDABLE)
        target->mediaState = kMediaStateAppendable | kMediaStateNonEmptySession;
    else
        target->mediaState = kMediaStateFinalized;
    target->freeBytes = qint64(burn_disc_available_space(drive, nullptr));
    burn_speed_descriptor* list = nullptr;
    if (burn_drive_get_speedlist(drive, &list) > 0) {
        for (burn_speed_descriptor* item = list; item; item = item->next) {
            // The drive may list one speed in several descriptors. Each positive write speed is
            // kept once, in the order of its first appearance, and GetSpeed() numbers them by that
            // order.
            if (item->write_speed > 0 && !target->speeds.contains(item->write_speed))
                target->speeds.append(item->write_speed);
        }
        burn_drive_free_speedlist(&list);
    }
}

// A pseudo drive is a rewritable disc: blank while its file is empty.
void readPseudoMedia(SDrive* target)
{
    const QFileInfo file(target->pseudoPath);
    target->mediaType = kMediaDvdPlusRw;
    target->mediaState = (!file.exists() || file.size() == 0) ? (kMediaStateOverwriteOnly | kMediaStateBlank)
                                                             : kMediaStateOverwriteOnly;
    target->speeds.clear();
    // The file system's room plus what the new image writes over.
    const QStorageInfo storage(file.absolutePath());
    // With 10 GB free on the file system and an old image of 1 GB, 11 GB are offered. If the file
    // system cannot be determined the value is -1, and GetFreeSpace() then answers false.
    target->freeBytes = storage.isValid() ? storage.bytesAvailable() + (file.exists() ? file.size() : 0) : -1;
}

} // namespace

// burn_initialize() has to precede any other libburn call. Both libraries are told to queue no
// messages and to print those of severity SORRY and above to stderr. Drives are not touched here;
// the slow scan waits for the first device query.
CBurnEngine::CBurnEngine()
{
    burn_initialize();
    burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("SORRY"), const_cast<char*>("libburn : "));
    CDiscImage::initialize();
}

// m_thread must no longer be joinable at this point, since destroying a joinable std::thread
// terminates the process. Release() sees to that by calling Stop() first.
CBurnEngine::~CBurnEngine() = default;

QStringList CBurnEngine::configuredPseudoDrives()
{
    QString list;
    // The variable counts as soon as it is set, even to an empty text, which gives a list without
    // pseudo drives whatever the ini says.
    if (qEnvironmentVariableIsSet("KALVORA_DISCWRITER_DRIVES")) {
        list = qEnvironmentVariable("KALVORA_DISCWRITER_DRIVES");
    } else {
        const QString folder = libraryFolder();
        const QString ini = QDir(folder).filePath(QStringLiteral("Discwriter.ini"));
        if (QFileInfo::exists(ini)) {
            QSettings settings(ini, QSettings::IniFormat);
            const QVariant value = settings.value(QStringLiteral("drives/pseudo"));
            // QSettings cuts a value at its commas; put them back.
            list = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
        }
    }
    QStringList paths;
    // Blank parts are dropped and relative paths made absolute against the working directory.
    // "/tmp/a.img; ;/tmp/b.img" gives two paths, the middle part being only a space.
    for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString path = part.trimmed();
        if (!path.isEmpty())
            paths.append(QFileInfo(path).absoluteFilePath());
    }
    return paths;
}

// Fills m_drives once in the life of the engine; later calls return at once. Indexes handed to the
// caller therefore keep their meaning, with real drives first and pseudo drives after them. Only
// the media fields of an entry change later, in GetSpeedCount().
void CBurnEngine::scanDrives()
{
    if (m_scanned)
        return;
    m_scanned = true;
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    // burn_drive_scan() returns 0 while the scan is still going on, so it is called again until it
    // gives another result.
    while (burn_drive_scan(&infos, &count) == 0)
        usleep(1000);
    QVector<SDrive> real;
    // Addresses and names are copied out before the info list is freed. The media are read in a
    // second pass, where each drive is opened again by its address, one at a time.
    for (unsigned int i = 0; infos && i < count; ++i) {
        char adr[BURN_DRIVE_ADR_LEN] = {};
        if (burn_drive_get_adr(&infos[i], adr) <= 0)
            continue;
        SDrive entry;
        entry.address = adr;
        entry.displayName = QStringLiteral("%1,%2 %3")
                                .arg(QString::fromLocal8Bit(adr), QString::fromLatin1(infos[i].vendor).trimmed(),
                                     QString::fromLatin1(infos[i].product).trimmed());
        real.append(entry);
    }
    if (infos)
        burn_drive_info_free(infos);
    for (SDrive& entry : real) {
        // A drive that cannot be grabbed, for instance because another program uses it, is still
        // listed, with unknown media and -1 free bytes.
        CGrabbedDrive grabbed(entry.address, true);
        if (grabbed.get())
            readMedia(grabbed.get(), &entry);
        m_drives.append(entry);
    }
    for (const QString& path : configuredPseudoDrives()) {
        SDrive entry;
        entry.pseudoPath = path;
        // The "stdio:" prefix makes libburn treat the file as a drive, so writeImage() can use the
        // same calls for both kinds.
        entry.address = "stdio:" + QFile::encodeName(path);
        entry.displayName = path + QStringLiteral(",Image file");
        readPseudoMedia(&entry);
        m_drives.append(entry);
    }
    logDebug(QStringLiteral("Engine : %1 drive(s)").arg(m_drives.size()));
}

// The pointer leads into m_drives, which does not grow or shrink after the scan. An index outside
// the list gives null, and the public getters turn that into an empty, zero or unknown answer.
const SDrive* CBurnEngine::drive(int index)
{
    scanDrives();
    if (index < 0 || index >= m_drives.size())
        return nullptr;
    return &m_drives[index];
}

// One buffer serves every device id and name. The returned pointer is good until the next
// GetDeviceId() or GetDeviceName() call, so a caller that needs both must copy the first before
// asking for the second.
const char16_t* CBurnEngine::text(const QString& value)
{
    m_text = value.toStdU16String();
    return m_text.c_str();
}

void CBurnEngine::SetEventHandler(IDiscwriterEventHandler* handler)
{
    // A report holds this mutex while it calls the handler. Taking it here means the old handler
    // is no longer in use when this returns. For the same reason a handler must not call this
    // method from inside a report.
    std::lock_guard<std::mutex> lock(m_reportMutex);
    m_handler = handler;
}

void CBurnEngine::Release()
{
    // The order matters: the burn thread uses this object and both libraries, so it is joined
    // before anything is shut down. The pointer is dead once this returns.
    Stop();
    CDiscImage::finish();
    burn_finish();
    delete this;
}

int CBurnEngine::GetDeviceCount()
{
    scanDrives();
    return m_drives.size();
}

const char16_t* CBurnEngine::GetDeviceId(int index)
{
    const SDrive* entry = drive(index);
    return text(entry ? QString::fromLocal8Bit(entry->address) : QString());
}

const char16_t* CBurnEngine::GetDeviceName(int index)
{
    const SDrive* entry = drive(index);
    return text(entry ? entry->displayName : QString());
}

bool CBurnEngine::GetFreeSpace(int index, std::int64_t* bytes, int* blockSize)
{
    const SDrive* entry = drive(index);
    // False covers a bad index, null output pointers and space that is unknown. The outputs are
    // left untouched then.
    if (!entry || entry->freeBytes < 0 || !bytes || !blockSize)
        return false;
    *bytes = entry->freeBytes;
    *blockSize = entry->blockSize;
    return true;
}

const char16_t* CBurnEngine::GetMediaTypeName(int mediaType)
{
    for (const SMediaName& row : kMediaNames) {
        if (row.mediaType == mediaType)
            return row.name;
    }
    return kMediaNames[0].name;
}

// Besides counting, this is the one query that refreshes the stored media type, state, free space
// and speeds of a drive. GetSpeed(), GetMediaType(), GetMediaState() and GetFreeSpace() answer
// from the entry as it was last read, so call this first to learn about a changed disc.
int CBurnEngine::GetSpeedCount(int index)
{
    // The drive is looked at anew: the user may have changed the disc.
    scanDrives();
    // During a burn the entry is left alone and the stored count returned: the burn thread works
    // with a reference to its entry, and the drive is in use.
    if (index < 0 || index >= m_drives.size() || m_burning.load())
        return drive(index) ? drive(index)->speeds.size() : 0;
    SDrive& entry = m_drives[index];
    if (!entry.pseudoPath.isEmpty()) {
        readPseudoMedia(&entry);
    } else {
        CGrabbedDrive grabbed(entry.address, true);
        if (grabbed.get())
            readMedia(grabbed.get(), &entry);
    }
    return entry.speeds.size();
}

int CBurnEngine::GetSpeed(int index, int speedNumber)
{
    // The value is in kB/s, as libburn gave it. An index outside the stored speeds gives 0.
    const SDrive* entry = drive(index);
    return entry && speedNumber >= 0 && speedNumber < entry->speeds.size() ? entry->speeds.at(speedNumber) : 0;
}

int CBurnEngine::GetMediaType(int index)
{
    const SDrive* entry = drive(index);
    return entry ? entry->mediaType : kMediaUnknown;
}

int CBurnEngine::GetMediaState(int index)
{
    const SDrive* entry = drive(index);
    return entry ? entry->mediaState : kMediaStateUnknown;
}

// Returns as soon as the thread is started; the outcome arrives through the event handler. A null
// job, or a call during a running burn, is ignored without a report. The scan must have run
// before, by way of any device query, because runBurn() looks the drive up in m_drives and does
// not scan itself.
void CBurnEngine::Burn(SBurnJob* job)
{
    if (!job || m_burning.load())
        return;
    // A finished burn leaves its thread joinable, and assigning a new thread over a joinable one
    // terminates the process.
    if (m_thread.joinable())
        m_thread.join();
    // Everything is copied because the thread goes on after this call returns, when the caller may
    // already have freed the job and its strings.
    SJobCopy copy;
    for (int i = 0; i < job->folderCount && job->folderPaths; ++i)
        copy.folders.append(fromUtf16(job->folderPaths[i]));
    for (int i = 0; i < job->fileCount && job->filePaths; ++i)
        copy.files.append(fromUtf16(job->filePaths[i]));
    copy.deviceAddress = fromUtf16(job->deviceId).toLocal8Bit();
    copy.writeSpeed = job->writeSpeed;
    copy.volumeLabel = fromUtf16(job->volumeLabel);
    copy.closeDisc = job->closeDisc != 0;
    copy.eject = job->eject != 0;
    copy.rewrite = job->rewrite != 0;
    // Both flags are set before the thread starts. Clearing m_stopping lets reports through again
    // after an earlier Stop(), and setting m_burning here rather than in the thread makes a second
    // Burn() right afterwards see a burn under way.
    m_stopping = false;
    m_burning = true;
    m_thread = std::thread(&CBurnEngine::runBurn, this, std::move(copy));
}

void CBurnEngine::Stop()
{
    // The flag goes up before the join: it silences the handler and makes the loop in writeImage()
    // cancel the drive. Blanking is not cancelled, so the join can wait until it is over. The join
    // also means this must not be called from a report, which runs on the very thread waited for.
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    m_burning = false;
}

void CBurnEngine::runBurn(SJobCopy job)
{
    const SDrive* target = nullptr;
    // The address is compared byte for byte with the one GetDeviceId() gave out. If two entries
    // share an address, the later one is used.
    for (const SDrive& entry : qAsConst(m_drives)) {
        if (entry.address == job.deviceAddress)
            target = &entry;
    }
    if (!target) {
        reportMessage(QStringLiteral("No drive %1").arg(QString::fromLocal8Bit(job.deviceAddress)));
        reportError(kDiscErrorGeneric);
        reportFinished(1);
    } else {
        const EBurnResult result = writeImage(job, *target);
        // An unsupported disc was reported as such; the program ends that burn.
        if (result != EBurnResult::Unsupported)
            reportFinished(result == EBurnResult::Written ? 0 : 1);
    }
    // Cleared last, after the final report, so a Burn() called from inside that report is still
    // ignored.
    m_burning = false;
}

EBurnResult CBurnEngine::writeImage(const SJobCopy& job, const SDrive& target)
{
    IMAPI_STATUS status {};
    reportStatus(kActionValidatingMedia, status);
    // Done before the drive is grabbed, so that libburn finds the file already empty when it looks
    // at the medium.
    if (!target.pseudoPath.isEmpty() && job.rewrite) {
        // Written over from the start: the old image goes first.
        QFile file(target.pseudoPath);
        if (file.exists() && !file.resize(0)) {
            reportMessage(QStringLiteral("Cannot write over %1: %2").arg(target.pseudoPath, file.errorString()));
            reportError(kDiscErrorGeneric);
            return EBurnResult::Failed;
        }
    }
    CGrabbedDrive grabbed(target.address, true);
    burn_drive* drive = grabbed.get();
    if (!drive) {
        reportMessage(QStringLiteral("Cannot open the drive %1").arg(QString::fromLocal8Bit(target.address)));
        reportError(kDiscErrorGeneric);
        return EBurnResult::Failed;
    }
    // An image file has no tray, so the wish to eject counts for real drives only. From here on it
    // also applies when the burn fails.
    grabbed.setEjectOnRelease(job.eject && target.pseudoPath.isEmpty());

    const burn_disc_status discStatus = burn_disc_get_status(drive);
    int profile = 0;
    char profileName[80] = {};
    burn_disc_get_profile(drive, &profile, profileName);
    const SProfileType* row = profileType(profile);
    const bool pseudo = !target.pseudoPath.isEmpty();
    // After this check `row` is non-null for a real drive. For a pseudo drive it may still be
    // null, so it may be used only behind a test of `pseudo`.
    if (!pseudo && (!row || discStatus == BURN_DISC_UNSUITABLE || discStatus == BURN_DISC_EMPTY)) {
        reportError(kDiscErrorMediaNotSupported);
        return EBurnResult::Unsupported;
    }
    reportStatus(kActionInitializingHardware, status);

    // Sequential rewritable discs that hold data are blanked first.
    if (!pseudo && job.rewrite && !row->overwritable && discStatus != BURN_DISC_BLANK) {
        // A write-once disc that holds data, such as an appendable CD-R, ends here when a rewrite
        // was asked for. Without `rewrite` the same disc goes on and takes a further session.
        if (!burn_disc_erasable(drive)) {
            reportError(kDiscErrorMediaNotSupported);
            return EBurnResult::Unsupported;
        }
        burn_disc_erase(drive, 1);
        burn_progress progress {};
        // Blanking runs on a thread of libburn. The pause gives it time to begin, because the loop
        // below takes an idle drive to mean that blanking is over.
        usleep(100000);
        while (burn_drive_get_status(drive, &progress) != BURN_DRIVE_IDLE) {
            reportStatus(kActionFormattingMedia, status);
            usleep(200000);
        }
        // burn_disc_erase() returns no result, so the disc status afterwards is what tells whether
        // it worked.
        if (m_stopping.load() || burn_disc_get_status(drive) != BURN_DISC_BLANK) {
            reportMessage(QStringLiteral("The disc could not be blanked"));
            reportError(kDiscErrorGeneric);
            return EBurnResult::Failed;
        }
    }

    CDiscImage image;
    QString error;
    if (!image.build(job.volumeLabel, job.folders, job.files, &error)) {
        reportMessage(error);
        reportError(kDiscErrorGeneric);
        return EBurnResult::Failed;
    }
    // libisofs declares libburn's source type outside libburn's namespace: one C struct.
    auto* source = reinterpret_cast<burn::burn_source*>(image.createSource(&error));
    if (!source) {
        reportMessage(error);
        reportError(kDiscErrorGeneric);
        return EBurnResult::Failed;
    }
    // The disc holds one session with one data track. The 1 in burn_track_define_data() has the
    // last sector padded with zeros if the source does not end on a sector boundary.
    burn_disc* disc = burn_disc_create();
    burn_session* session = burn_session_create();
    burn_track* track = burn_track_create();
    burn_disc_add_session(disc, session, BURN_POS_END);
    burn_track_define_data(track, 0, 0, 1, BURN_MODE1);
    burn_track_set_source(track, source);
    burn_session_add_track(session, track, BURN_POS_END);
    burn_write_opts* options = burn_write_opts_new(drive);
    burn_write_opts_set_perform_opc(options, 0);
    // Without multi-session the disc is closed and takes no more data; with it the disc stays
    // appendable where the medium allows that.
    burn_write_opts_set_multi(options, job.closeDisc ? 0 : 1);
    burn_write_opts_set_underrun_proof(options, 1);
    char reasons[BURN_REASONS_LEN] = {};
    EBurnResult result = EBurnResult::Failed;
    // libburn picks the write type that suits the medium and the options. If none fits, it
    // explains why in `reasons`, and nothing has been written yet.
    if (burn_write_opts_auto_write_type(options, disc, reasons, 0) == BURN_WRITE_NONE) {
        reportMessage(QStringLiteral("The disc cannot take the image: %1").arg(QString::fromLocal8Bit(reasons)));
        reportError(kDiscErrorMediaNotSupported);
        result = EBurnResult::Unsupported;
    } else {
        // The first number is the read speed, the second the write speed in kB/s. For libburn 0
        // means the fastest.
        burn_drive_set_speed(drive, 0, job.writeSpeed);
        // A first figure from the image size, until the drive reports its own: 734003200 bytes
        // make 358400 blocks of 2048. It also serves the closing report when a short burn ends
        // before the loop has seen any writing.
        status.blockCount = int(source->get_size(source) / 2048);
        reportMessage(QStringLiteral("Writing to %1").arg(QString::fromLocal8Bit(target.address)));
        const auto started = std::chrono::steady_clock::now();
        // Returns at once while libburn writes on its own thread. The spawning state is waited out
        // first, so that the loop below starts with a real state of the burn.
        burn_disc_write(options, disc);
        burn_progress progress {};
        while (burn_drive_get_status(drive, &progress) == BURN_DRIVE_SPAWNING)
            usleep(10000);
        bool cancelled = false;
        for (;;) {
            const burn_drive_status state = burn_drive_get_status(drive, &progress);
            if (state == BURN_DRIVE_IDLE)
                break;
            // Cancelling is asked for once, and polling goes on until the drive is idle, since the
            // drive and the objects freed below must not be let go while libburn still works with
            // them. A Stop() that came earlier, while the image was being built, is noticed here
            // on the first round.
            if (m_stopping.load() && !cancelled) {
                burn_drive_cancel(drive);
                cancelled = true;
            }
            if (state == BURN_DRIVE_WRITING && progress.sectors > 0) {
                status.elapsedSeconds = int(std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::steady_clock::now() - started).count());
                status.startBlock = progress.start_sector;
                status.blockCount = progress.sectors;
                // Positions are absolute on the disc. A session starting at block 10000 with 500
                // blocks done gives 10500, to be read against startBlock and blockCount.
                status.lastWrittenBlock = progress.start_sector + progress.sector;
                status.totalBuffer = int(progress.buffer_capacity);
                status.freeBuffer = int(progress.buffer_available);
                status.usedBuffer = status.totalBuffer - status.freeBuffer;
                reportStatus(kActionWritingData, status);
            } else if (state == BURN_DRIVE_CLOSING_TRACK || state == BURN_DRIVE_CLOSING_SESSION) {
                // Closing has no block count of its own, so the figures of the last writing report
                // are sent again.
                reportStatus(kActionFinalization, status);
            }
            usleep(20000);
        }
        // An idle drive says only that the work has ended, not how; burn_drive_wrote_well() tells
        // success from failure. A cancelled burn counts as failed in any case.
        if (!cancelled && burn_drive_wrote_well(drive)) {
            // The last report of writing says all is written, however fast it went.
            status.lastWrittenBlock = status.startBlock + status.blockCount;
            reportStatus(kActionWritingData, status);
            reportStatus(kActionCompleted, status);
            result = EBurnResult::Written;
        } else {
            reportMessage(cancelled ? QStringLiteral("Writing was cancelled") : QStringLiteral("Writing failed"));
            reportError(kDiscErrorGeneric);
        }
    }
    // libburn counts references, and each call gives back the one held here. The drive itself is
    // released afterwards, when `grabbed` goes out of scope.
    burn_write_opts_free(options);
    burn_source_free(source);
    burn_track_free(track);
    burn_session_free(session);
    burn_disc_free(disc);
    return result;
}

// The log gets the text even when the handler is silenced. The handler receives UTF-8 that lives
// only for the duration of the call.
void CBurnEngine::reportMessage(const QString& message)
{
    logDebug(QStringLiteral("Engine : %1").arg(message));
    std::lock_guard<std::mutex> lock(m_reportMutex);
    if (m_handler && !m_stopping.load()) {
        const QByteArray text = message.toUtf8();
        m_handler->DiskBurnerMessageA(text.constData());
    }
}

void CBurnEngine::reportError(int code)
{
    logDebug(QStringLiteral("Engine : error 0x%1").arg(quint32(code), 8, 16, QLatin1Char('0')));
    std::lock_guard<std::mutex> lock(m_reportMutex);
    // m_stopping is read under the lock, but Stop() sets it without the lock. A report already
    // past this test can thus still run, and the join in Stop() waits for it.
    if (m_handler && !m_stopping.load())
        m_handler->DiskBurnerError(code);
}

void CBurnEngine::reportStatus(int action, const IMAPI_STATUS& status)
{
    std::lock_guard<std::mutex> lock(m_reportMutex);
    if (m_handler && !m_stopping.load()) {
        // The handler gets a non-const pointer, so it is given a copy and cannot alter the figures
        // the burn carries on with.
        IMAPI_STATUS copy = status;
        m_handler->IMAPI_STATUSUpdated(action, &copy);
    }
}

void CBurnEngine::reportFinished(int state)
{
    logDebug(QStringLiteral("Engine : finished with state %1").arg(state));
    std::lock_guard<std::mutex> lock(m_reportMutex);
    if (m_handler && !m_stopping.load())
        m_handler->DiskBurningFinished(state);
}

} // namespace discburner

// The factory the disc writer program looks up by name.
extern "C" DISCBURNER_EXPORT IDiscwriter* AllocDiscwriter()
{
    // The caller ends the engine with Release() and not with delete, as the class keeps its
    // destructor private.
    return new discburner::CBurnEngine();
}
