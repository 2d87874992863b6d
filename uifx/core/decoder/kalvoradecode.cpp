// The decode helper: kalvora-decode LIBRARYPATHS starts ahead of its job, sets
// up Qt's image readers and the DICOM toolkit, then waits on its socket
// (decodewallformat.h) for one job. It sets the job's limits on itself before
// it reads a byte of the picture, decodes it into the shared memory on
// descriptor 3 and exits: a helper never serves a second job, as its limits
// only tighten. KIND is "picture" (a picture file the program's walker
// passed), "dicom CENTER WIDTH" (a DICOM file's first frame at that window,
// 0 0 for its own, with its size and pixel spacing in the header) or
// "dicom-info" (the size and spacing alone).
#include "boundedpicture.h"
#include "cdicomimage.h"
#include "kpdicomfile.h"
#include "nsdicomwrapper.h"
#include "decodewallformat.h"
#include "logsink.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <openjpeg.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSharedPointer>
#include <QStringList>

#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <malloc.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

void limit(int resource, rlim_t value)
{
    const rlimit bound {value, value};
    setrlimit(resource, &bound);
}

// The processor seconds the helper has used so far, rounded up: its setup
// ahead of the job is not the job's.
rlim_t usedSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return rlim_t(std::ceil(seconds));
}

// A job sent: the idle work before it stops.
bool jobWaiting()
{
    pollfd job {kalvora::kWallJobDescriptor, POLLIN | POLLRDHUP, 0};
    return poll(&job, 1, 0) != 0;
}

// A small DICOM file (8 or 16 bits a sample, its pixel data past the part
// read with the data set) made in a memfd; its path, empty when it cannot be made.
QByteArray warmDicomFile(int bits, int* fd)
{
    *fd = memfd_create("kalvora-warm-dicom", MFD_CLOEXEC);
    if (*fd < 0)
        return QByteArray();
    const QByteArray path = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(*fd);
    constexpr Uint16 kSide = 80;
    DcmFileFormat file;
    DcmDataset* set = file.getDataset();
    set->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    set->putAndInsertString(DCM_SOPInstanceUID, "2.25.1");
    set->putAndInsertString(DCM_StudyInstanceUID, "2.25.2");
    set->putAndInsertString(DCM_SeriesInstanceUID, "2.25.3");
    set->putAndInsertString(DCM_Modality, "OT");
    set->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    set->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    set->putAndInsertUint16(DCM_Rows, kSide);
    set->putAndInsertUint16(DCM_Columns, kSide);
    set->putAndInsertUint16(DCM_BitsAllocated, Uint16(bits));
    set->putAndInsertUint16(DCM_BitsStored, Uint16(bits == 8 ? 8 : 12));
    set->putAndInsertUint16(DCM_HighBit, Uint16(bits == 8 ? 7 : 11));
    set->putAndInsertUint16(DCM_PixelRepresentation, 0);
    std::vector<Uint16> samples(size_t(kSide) * kSide);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = Uint16(i % (bits == 8 ? 256 : 4096));
    if (bits == 8) {
        std::vector<Uint8> narrow(samples.begin(), samples.end());
        set->putAndInsertUint8Array(DCM_PixelData, narrow.data(), Uint32(narrow.size()));
    } else {
        set->putAndInsertUint16Array(DCM_PixelData, samples.data(), Uint32(samples.size()));
    }
    return file.saveFile(path.constData(), EXS_LittleEndianExplicit).good() ? path : QByteArray();
}

QImage decodeDicom(const QString& path, const QByteArray& kind, const kalvora::SPixelRoom& room,
                   kalvora::SWallHeader* header, QString* failure);

// The DICOM toolkit's code for a job's decode made ready: a small file of
// each sample width decoded as a job's is, into memory of its own.
void warmDicom(int bits)
{
    int fd = -1;
    const QByteArray path = warmDicomFile(bits, &fd);
    if (!path.isEmpty()) {
        std::vector<uchar> pixels(size_t(80) * 80 * 4);
        kalvora::SWallHeader header;
        QString failure;
        decodeDicom(QFile::decodeName(path), QByteArrayLiteral("dicom 0 0"), kalvora::SPixelRoom {pixels.data(), pixels.size()},
                    &header, &failure);
    }
    if (fd >= 0)
        ::close(fd);
}

// The JPEG 2000 decoder made ready: a small code stream decoded at the
// program's thread count, so that a job's decode finds the decoder's code,
// its threads' heaps and their stacks (kept by the C library for the next
// threads) made.
void warmJpeg2000()
{
    QFile stream(QStringLiteral(":/kalvora-decode/warm.j2k"));
    if (!stream.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = stream.readAll();
    opj_image* image = nullptr;
    KpDICOMFile::decodeJpeg2000Stream(reinterpret_cast<const Uint8*>(bytes.constData()), Uint32(bytes.size()), &image);
    if (image)
        opj_image_destroy(image);
}

// Qt's readers and the DICOM toolkit made ready before the job, one step at
// a time until a job is sent: the image plug-ins found and loaded (a JPEG
// written and read back, a PNG likewise), the toolkit's data dictionary read
// and a small DICOM file of each sample width decoded.
void warmUp()
{
    dcmDataDict.rdlock();
    dcmDataDict.rdunlock();
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    for (const char* format : {"jpeg", "png"}) {
        if (jobWaiting())
            return;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(tiny);
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        QImageReader(&buffer, format).read();
    }
    for (const int bits : {8, 16}) {
        if (jobWaiting())
            return;
        warmDicom(bits);
    }
    if (jobWaiting())
        return;
    warmJpeg2000();
    if (jobWaiting())
        return;
    QImageReader::supportedImageFormats();
}

// The heap made ready while the helper waits, before its limits: blocks up
// to kWarmBlockBytes come from it (a cephalogram's samples, the toolkit's
// copies and its bitmap) rather than each from new pages of its own, and
// kWarmHeapBytes of it are touched and kept. A decode then writes on pages
// made ahead (a 2500 x 2000 DICOM image's some 6,000 page faults cost more
// than its decode; a JPEG 2000's decoded components, its samples and the
// toolkit's copies come from it as well). It is idle work: a job that comes
// meanwhile stops it, so that one sent at once (thumbnails one after
// another) is not held up. An idle helper holds these pages.
constexpr size_t kWarmBlockBytes = size_t(32) << 20; // the most the allocator takes from its heap
constexpr size_t kWarmHeapBytes = size_t(48) << 20;
void warmHeap()
{
    mallopt(M_MMAP_THRESHOLD, int(kWarmBlockBytes));
    mallopt(M_TRIM_THRESHOLD, int(kWarmHeapBytes * 4));
    constexpr size_t kChunk = size_t(1) << 20;
    std::vector<void*> chunks;
    chunks.reserve(kWarmHeapBytes / kChunk);
    for (size_t taken = 0; taken < kWarmHeapBytes; taken += kChunk) {
        if (jobWaiting())
            break;
        chunks.push_back(std::malloc(kChunk));
        if (chunks.back())
            std::memset(chunks.back(), 0, kChunk);
    }
    for (void* chunk : chunks)
        std::free(chunk);
}

// The heaps the helper's threads share and their threads' stack (main, below).
constexpr int kHelperHeaps = 4;
constexpr size_t kThreadStackBytes = size_t(2) << 20;

bool readWhole(int fd, char* into, size_t length)
{
    while (length > 0) {
        const ssize_t got = ::read(fd, into, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        length -= size_t(got);
    }
    return true;
}

// The job's fields and the memfd of its header and pixels, which comes with
// its first bytes; none when the socket ends without a whole job.
QList<QByteArray> readJob(int* pixels)
{
    quint32 length = 0;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    iovec part {&length, sizeof(length)};
    msghdr message {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    ssize_t got = -1;
    do
        got = recvmsg(kalvora::kWallJobDescriptor, &message, MSG_WAITALL);
    while (got < 0 && errno == EINTR);
    for (cmsghdr* descriptor = CMSG_FIRSTHDR(&message); got >= 0 && descriptor;
         descriptor = CMSG_NXTHDR(&message, descriptor)) {
        if (descriptor->cmsg_level == SOL_SOCKET && descriptor->cmsg_type == SCM_RIGHTS
            && descriptor->cmsg_len == CMSG_LEN(sizeof(int)))
            std::memcpy(pixels, CMSG_DATA(descriptor), sizeof(int));
    }
    if (got != ssize_t(sizeof(length)) || *pixels < 0 || length == 0 || length > kalvora::kWallMaxJobBytes)
        return {};
    QByteArray bytes(int(length), Qt::Uninitialized);
    if (!readWhole(kalvora::kWallJobDescriptor, bytes.data(), length) || !bytes.endsWith('\0'))
        return {};
    bytes.chop(1);
    QList<QByteArray> fields = bytes.split('\0');
    return fields.size() == kalvora::kWallJobFields ? fields : QList<QByteArray>();
}

// A decoder planted by the tests of the wall (the job's last field, from
// KALVORA_DECODER_PLANT): one that allocates without bound, one that loops,
// one that waits; "KIND:NAME" plants it only for a file whose path ends with NAME.
void runPlant(QByteArray plant, const QString& path)
{
    const int colon = plant.indexOf(':');
    if (colon >= 0) {
        if (!path.endsWith(QString::fromUtf8(plant.mid(colon + 1))))
            return;
        plant = plant.left(colon);
    }
    if (plant == "allocate") {
        for (;;) {
            void* block = std::malloc(size_t(64) << 20);
            if (!block)
                std::exit(kalvora::kWallExitLimit);
            std::memset(block, 1, size_t(64) << 20);
        }
    }
    if (plant == "loop") {
        for (volatile quint64 i = 0;; i = i + 1) {
        }
    }
    if (plant == "wait") {
        for (;;)
            pause();
    }
}

// The first frame of a DICOM file, decoded by the toolkit into `room` where
// it fits, and its pixel spacing.
QImage decodeDicom(const QString& path, const QByteArray& kind, const kalvora::SPixelRoom& room,
                   kalvora::SWallHeader* header, QString* failure)
{
    const QList<QByteArray> words = kind.split(' ');
    const int center = words.size() == 3 ? words.at(1).toInt() : 0;
    const int width = words.size() == 3 ? words.at(2).toInt() : 0;
    const QSharedPointer<kalvora::CDicomImage> dicom = kalvora::CDicomImage::load(path);
    NSDICOMWRAPPER::SImageInfo info;
    const QImage image = dicom ? dicom->toImageIn(room.bytes, size_t(room.size), center, width, &info) : QImage();
    if (image.isNull())
        *failure = QStringLiteral("its DICOM picture does not decode");
    header->rowSpacing = info.dRowSpacing;
    header->columnSpacing = info.dColumnSpacing;
    return image;
}

// The job's decode into the shared memory; its answer, as the exit codes.
int decodeJob(const QList<QByteArray>& job, int pixelsFd)
{
    const QString path = QFile::decodeName(job.at(0));
    struct stat shared {};
    if (fstat(pixelsFd, &shared) != 0 || quint64(shared.st_size) < kalvora::kWallHeaderBytes)
        return 65;
    void* mapping = mmap(nullptr, size_t(shared.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, pixelsFd, 0);
    if (mapping == MAP_FAILED)
        return 65;
    auto* header = new (mapping) kalvora::SWallHeader;
    header->magic = kalvora::kWallMagic;
    runPlant(job.at(6), path);

    QString failure;
    const QByteArray& kind = job.at(5);
    if (kind == "dicom-info") {
        // The first frame decoded for its size and spacing; no picture goes back.
        KpDICOMFile file;
        NSDICOMWRAPPER::SImageInfo info;
        unsigned int count = 0;
        if (file.loadFile(job.at(0).constData()) != 0
            || file.getImage(nullptr, &count, &info, nullptr, 24, 0, 0.0, 0.0) != 0) {
            const char text[] = "its DICOM image information cannot be read";
            std::memcpy(header->failure, text, sizeof(text));
            return kalvora::kWallExitFailure;
        }
        header->width = int(info.nColumns);
        header->height = int(info.nRows);
        header->rowSpacing = info.dRowSpacing;
        header->columnSpacing = info.dColumnSpacing;
        return kalvora::kWallExitPicture;
    }
    uchar* pixels = static_cast<uchar*>(mapping) + kalvora::kWallHeaderBytes;
    const quint64 room = quint64(shared.st_size) - kalvora::kWallHeaderBytes;
    QImage image = kind.startsWith("dicom")
                       ? decodeDicom(path, kind, kalvora::SPixelRoom {pixels, room}, header, &failure)
                       : kalvora::decodePictureFileHere(path, job.at(1).toInt(), job.at(4) == "1", &failure,
                                                        kalvora::SPixelRoom {pixels, room});
    // A palette does not travel: such a picture goes as the colours it shows.
    if (!image.isNull() && image.colorCount() > 0)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const quint64 bytes = image.isNull() ? 0 : quint64(image.bytesPerLine()) * quint64(image.height());
    if (!image.isNull() && bytes > room) {
        image = QImage();
        failure = QStringLiteral("it decodes to more pixels than its header says");
    }
    if (image.isNull()) {
        const QByteArray text = failure.toUtf8().left(int(sizeof(header->failure)) - 1);
        std::memcpy(header->failure, text.constData(), size_t(text.size()));
        return kalvora::kWallExitFailure;
    }
    // A picture its reader filled in the shared memory is there already.
    if (image.constBits() != pixels) {
        // Its pages made at once, not a fault at a time as they are written.
        kalvora::makeSharedPages(mapping, kalvora::kWallHeaderBytes + bytes);
        std::memcpy(pixels, image.constBits(), size_t(bytes));
    }
    header->width = image.width();
    header->height = image.height();
    header->format = int(image.format());
    header->bytesPerLine = image.bytesPerLine();
    header->dotsX = image.dotsPerMeterX();
    header->dotsY = image.dotsPerMeterY();
    return kalvora::kWallExitPicture;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    limit(RLIMIT_CORE, 0);
    // The allocator gives each thread that allocates a heap of its own, each
    // reserving 64 MB of address space: a JPEG 2000 decode's threads (one per
    // core) took 900 MB of the job's address limit so, unused (a small
    // image's limit all but spent). They share kHelperHeaps heaps instead.
    mallopt(M_ARENA_MAX, kHelperHeaps);
    // Threads (the JPEG 2000 decoder's) get stacks of kThreadStackBytes: the
    // C library keeps the stacks of ended threads up to 40 MB for new ones,
    // so those of the warm-up's decode serve the job's, and they take less
    // of the job's address limit than 8 MB each.
    pthread_attr_t threads;
    pthread_attr_init(&threads);
    pthread_attr_setstacksize(&threads, kThreadStackBytes);
    pthread_setattr_default_np(&threads);
    pthread_attr_destroy(&threads);
    QCoreApplication application(argc, argv);
    // The helper writes no log file: its warnings go to its standard error,
    // which the program logs as its own.
    Logsink::GetInstance().LoadConfig(":/kalvora-decode/helperlog.ini");
    QCoreApplication::setLibraryPaths(QFile::decodeName(argv[1]).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    warmUp();
    warmHeap();

    int pixels = -1;
    const QList<QByteArray> job = readJob(&pixels);
    if (job.isEmpty())
        return kalvora::kWallExitNoJob;
    // The job's limits, before a byte of its picture is read.
    limit(RLIMIT_AS, rlim_t(std::strtoull(job.at(2).constData(), nullptr, 10)));
    limit(RLIMIT_CPU, usedSeconds() + rlim_t(std::strtoull(job.at(3).constData(), nullptr, 10)));
    std::set_new_handler([] { std::_Exit(kalvora::kWallExitLimit); });
    // The program learns that this helper took the job: one that ends before it
    // was killed waiting, and the job goes to another.
    const char taken = kalvora::kWallJobTaken;
    if (::write(kalvora::kWallJobDescriptor, &taken, 1) != 1)
        return kalvora::kWallExitNoJob;
    // Its answer, once whole (the pixels, the header, its log), goes back on
    // the socket before it exits: the program need not wait for the exit.
    const int answer = decodeJob(job, pixels);
    std::fflush(nullptr);
    const char code = char(answer);
    // A socket the program closed meanwhile changes nothing.
    [[maybe_unused]] const ssize_t told = ::write(kalvora::kWallJobDescriptor, &code, 1);
    std::_Exit(answer);
}
