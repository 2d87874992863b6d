#include "boundedpicture.h"

#include "decodewallformat.h"
#include "wallrun.h"
#include "logsink.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

extern char** environ;

namespace kalvora {

CWalkedPicture::CWalkedPicture(QIODevice* device)
{
    if (!device) {
        m_walk.refusal = QStringLiteral("there is nothing to read");
        return;
    }
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly)) {
        m_walk.refusal = QStringLiteral("it cannot be opened (%1)").arg(device->errorString());
        return;
    }
    m_walk = walkPicture(device);
    if (!m_walk.refusal.isEmpty())
        return;
    if (leavesOutDropped(m_walk)) {
        m_kept = withoutDropped(device, m_walk);
        m_buffer.setBuffer(&m_kept);
        m_buffer.open(QIODevice::ReadOnly);
        device = &m_buffer;
    }
    m_reader.reset(new QImageReader(device, m_walk.format));
    m_reader->setAutoDetectImageFormat(false);
}

CWalkedPicture::~CWalkedPicture() = default;

bool leavesOutDropped(const SPictureWalk& walk)
{
    return walk.refusal.isEmpty() && walk.dropped.size() > (walk.format == "png" ? 0 : kKeptComments);
}

QByteArray withoutDropped(QIODevice* device, const SPictureWalk& walk)
{
    QByteArray kept;
    const qint64 start = device->pos();
    quint64 at = 0;
    for (const auto& [from, length] : qAsConst(walk.dropped)) {
        device->seek(start + qint64(at));
        kept += device->read(qint64(from - at));
        at = from + length;
    }
    device->seek(start + qint64(at));
    kept += device->readAll();
    device->seek(start);
    return kept;
}

QSize CWalkedPicture::orientedSize()
{
    if (!m_reader)
        return QSize();
    m_reader->setAutoTransform(true);
    const qint64 start = m_reader->device()->pos();
    const bool turned = m_reader->transformation() & QImageIOHandler::TransformationRotate90;
    m_reader->device()->seek(start);
    return turned ? m_walk.size.transposed() : m_walk.size;
}

namespace {
QImage decodeCheckedPictureHere(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                                QString* refusal);
} // namespace

QString pictureSizeRefusal(const QSize& size, QImage::Format decoded)
{
    if (!size.isValid() || size.isEmpty())
        return QStringLiteral("its size cannot be read");
    // Narrower formats are widened to 4 bytes on the way to the screen.
    const int depth = decoded == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(decoded).bitsPerPixel();
    const quint64 bytes = quint64(size.width()) * quint64(size.height()) * (std::max(depth / 8, 4) + kPictureProgramBytes);
    if (bytes <= kMaxPictureBytes)
        return QString();
    return QStringLiteral("its header claims %1 x %2 pixels (%3 bytes on the way to the screen), more than the %4 "
                          "bytes a picture may take")
        .arg(size.width()).arg(size.height()).arg(bytes).arg(kMaxPictureBytes);
}

QImage readWholePicture(QImageReader& reader, QString* failure)
{
    const auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return QImage();
    };
    CWalkedPicture walked(reader.device());
    const SPictureWalk& walk = walked.walk();
    if (!walk.refusal.isEmpty())
        return fail(walk.refusal);
    const QString refusal = pictureSizeRefusal(walk.size, walk.wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (!refusal.isEmpty())
        return fail(refusal);
    QImageReader& decoder = *walked.reader();
    decoder.setAutoTransform(reader.autoTransform());
    decoder.setScaledSize(reader.scaledSize());
    decoder.setClipRect(reader.clipRect());
    decoder.setScaledClipRect(reader.scaledClipRect());
    decoder.setQuality(reader.quality());
    decoder.setBackgroundColor(reader.backgroundColor());
    QImage image;
    if (!decoder.read(&image))
        return fail(QStringLiteral("it does not decode (%1)").arg(decoder.errorString()));
    // A turned picture swaps its sides; it may not grow.
    if (qint64(image.width()) * image.height() > qint64(walk.size.width()) * walk.size.height())
        return fail(QStringLiteral("it decodes to %1 x %2 pixels, more than its header's %3 x %4")
                        .arg(image.width()).arg(image.height()).arg(walk.size.width()).arg(walk.size.height()));
    return image;
}

SPictureHeader readPictureHeader(const QByteArray& bytes, const QString& what)
{
    SPictureHeader header;
    if (bytes.isEmpty())
        return header;
    const SPictureWalk walk = walkPicture(bytes);
    header.format = walk.format;
    if (header.format.isEmpty()) {
        // Bytes the walker knows as no picture of ours: never passed on as none at all.
        header.refusal = QStringLiteral("%1 in a format that is not PNG, JPEG, GIF or BMP").arg(what);
        return header;
    }
    // Only formats whose header tells the size the decoder fills.
    if (header.format != "png" && header.format != "jpeg" && header.format != "bmp" && header.format != "gif") {
        header.refusal = QStringLiteral("%1 in the %2 format, not PNG, JPEG, GIF or BMP")
                             .arg(what, QString::fromLatin1(header.format));
        return header;
    }
    header.size = walk.size;
    if (!walk.refusal.isEmpty())
        header.refusal = QStringLiteral("%1 that does not decode whole: %2").arg(what, walk.refusal);
    else if (!header.size.isValid())
        header.refusal = QStringLiteral("%1 of unknown size").arg(what);
    else if (header.size.width() > kMaxPictureSide || header.size.height() > kMaxPictureSide)
        header.refusal = QStringLiteral("%1 of %2 x %3 pixels, more than %4 x %4")
                             .arg(what, QString::number(header.size.width()), QString::number(header.size.height()), QString::number(kMaxPictureSide));
    return header;
}

QImage decodeCheckedPicture(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                            QString* refusal)
{
    if (header.format.isEmpty() || !header.refusal.isEmpty())
        return QImage();
    return decodeAwayFromUiThread([&]() { return decodeCheckedPictureHere(bytes, header, what, refusal); });
}

namespace {

QImage decodeCheckedPictureHere(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                                QString* refusal)
{
    // Decoded in the helper, behind the wall's limits.
    QString failure;
    const QImage image = decodePictureBytesBehindWall(bytes, what, &failure);
    if (image.isNull()) {
        if (refusal)
            *refusal = QStringLiteral("%1 that does not decode whole: %2").arg(what, failure);
        return QImage();
    }
    // A turned picture swaps its sides; it may not grow.
    if (qint64(image.width()) * image.height() > qint64(header.size.width()) * header.size.height()) {
        if (refusal)
            *refusal = QStringLiteral("%1 of %2 x %3 pixels, more than its header's %4 x %5")
                           .arg(what, QString::number(image.width()), QString::number(image.height()), QString::number(header.size.width()), QString::number(header.size.height()));
        return QImage();
    }
    return image;
}

} // namespace

namespace {

QImage decodeBoundedPictureHere(const QByteArray& bytes, const QString& what, const char* logComponent,
                                QString* refusal)
{
    const SPictureHeader header = readPictureHeader(bytes, what);
    QString why = header.refusal;
    const QImage image = why.isEmpty() ? decodeCheckedPicture(bytes, header, what, &why) : QImage();
    if (!why.isEmpty()) {
        Logsink::GetInstance().Log(logComponent, Logsink::Warning, QStringLiteral("Not shown: %1.").arg(why));
        if (refusal)
            *refusal = why;
    }
    return image;
}

} // namespace

QImage decodeBoundedPicture(const QByteArray& bytes, const QString& what, const char* logComponent, QString* refusal)
{
    return decodeAwayFromUiThread([&]() { return decodeBoundedPictureHere(bytes, what, logComponent, refusal); });
}

QImage decodeAwayFromUiThread(const std::function<QImage()>& decode)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return decode();
    QImage image;
    const std::unique_ptr<QThread> thread(QThread::create([&image, &decode]() { image = decode(); }));
    thread->start();
    // Only repaints go on meanwhile: no timer, reply or input is handled in
    // the middle of the caller's step, which holds its order as before.
    while (!thread->wait(kRepaintMs))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return image;
}

void decodeInBackground(std::function<QImage()> decode, QObject* context, std::function<void(const QImage&)> done)
{
    // One worker: a list of thumbnails fills in its own order, and a
    // picture's decode takes one core, not all of them.
    static QThreadPool* pictures = []() {
        auto* pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        return pool;
    }();
    QFutureInterface<QImage> promise;
    promise.reportStarted();
    auto* watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(promise.future());
    pictures->start(QRunnable::create([promise, decode = std::move(decode)]() mutable {
        const QImage image = decode();
        promise.reportResult(image);
        promise.reportFinished();
    }));
}

} // namespace kalvora

namespace kalvora {

SDecodeLimits decodeLimits(const QSize& size, bool wide)
{
    const quint64 pixels = quint64(std::max(size.width(), 0)) * quint64(std::max(size.height(), 0));
    SDecodeLimits limits;
    limits.addressBytes = kDecoderOwnBytes + pixels * (wide ? 8 : 4) * (1 + kDecoderBufferTimes);
    limits.cpuSeconds = kDecoderStartSeconds + int(pixels / kDecoderPixelsPerSecond);
    limits.deadlineMs = kDecoderStartDeadlineMs + 2000 * limits.cpuSeconds;
    return limits;
}

QString wallRefusal(const QString& label)
{
    return QStringLiteral("The image %1 could not be read: it needs more memory or time than an image of its size should.")
        .arg(label);
}

QImage resourcePicture(const QString& name)
{
    if (!name.startsWith(QLatin1String(":/")) && !name.startsWith(QLatin1String("qrc:/"))) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Not shown: %1 is no picture of the program's own.").arg(name));
        return QImage();
    }
    return QImage(name.startsWith(QLatin1String("qrc:")) ? name.mid(3) : name);
}

QImage decodePictureFileHere(const QString& path, int maxSide, bool oriented, QString* failure)
{
    QImageReader reader(path);
    reader.setAutoTransform(oriented);
    if (maxSide > 0) {
        // The stored size as the walker reads it: a quarter turn is applied after scaling.
        QFile file(path);
        const QSize stored = file.open(QIODevice::ReadOnly) ? walkPicture(&file).size : QSize();
        file.close();
        if (stored.isValid() && (stored.width() > maxSide || stored.height() > maxSide))
            reader.setScaledSize(stored.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    return readWholePicture(reader, failure);
}

namespace {

// A memfd of the header and room for the picture's pixels, closed with its owner.
class CSharedPixels
{
public:
    explicit CSharedPixels(quint64 pixelBytes) : m_size(kWallHeaderBytes + pixelBytes)
    {
        int fd = memfd_create("kalvora-picture", MFD_CLOEXEC);
        // The helper finds it as its descriptor 3; one that is 3 already would stay closed on exec.
        if (fd >= 0 && fd <= kWallDescriptor) {
            const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kWallDescriptor + 1);
            ::close(fd);
            fd = moved;
        }
        if (fd >= 0 && ftruncate(fd, off_t(m_size)) == 0)
            m_fd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    ~CSharedPixels()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    quint64 size() const { return m_size; }

private:
    quint64 m_size = 0;
    int m_fd = -1;
};

enum class EEnd { Exited, Stopped, NotStarted, Cancelled };

// The helper's log lines ("[W][DICOMWrapper] ...", on its standard error, a
// memfd) logged by the program as its own; at most kHelperLogBytes of them.
constexpr qint64 kHelperLogBytes = 64 * 1024;
void relayHelperLog(int fd)
{
    if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0)
        return;
    QByteArray text(int(kHelperLogBytes), Qt::Uninitialized);
    const ssize_t got = ::read(fd, text.data(), size_t(text.size()));
    text.truncate(got > 0 ? int(got) : 0);
    static const QRegularExpression line(QStringLiteral("^\\[([TDIWC])\\]\\[(\\w+) *\\] (.*)$"));
    static const QByteArray levels("TDIWC");
    for (const QByteArray& raw : text.split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(raw));
        if (!match.hasMatch())
            continue;
        const int level = levels.indexOf(match.captured(1).toLatin1());
        // The helper logs as these two only; a line naming another is logged as the helper's own.
        const bool dicom = match.captured(2) == QLatin1String("DICOMWrapper");
        Logsink::GetInstance().Log(dicom ? "DICOMWrapper" : "Main", Logsink::Level(level), match.captured(3));
    }
}

// A memfd for the helper's standard error, closed with its owner.
struct SHelperLog
{
    SHelperLog() : fd(memfd_create("kalvora-decode-log", MFD_CLOEXEC)) {}
    ~SHelperLog()
    {
        if (fd >= 0)
            ::close(fd);
    }
    SHelperLog(const SHelperLog&) = delete;
    SHelperLog& operator=(const SHelperLog&) = delete;
    int fd;
};

// The cancel the decode on this thread carries (decodeCancellable), or none.
thread_local const std::atomic<bool>* t_cancelled = nullptr;

bool decodeCancelled() { return t_cancelled && t_cancelled->load(); }

// The helper started on the shared pixels and waited for within the deadline;
// one past it is killed.
EEnd runHelper(const QString& path, int bytesFd, int maxSide, bool oriented, const QByteArray& kind,
               const SDecodeLimits& limits, const CSharedPixels& shared, int* exitCode)
{
    // Beside the program, or in bin/ beside its folder (a test's testbin/).
    const QString folder = QCoreApplication::applicationDirPath();
    QString program = folder + QLatin1Char('/') + QLatin1String(kWallProgram);
    if (!QFileInfo(program).isExecutable())
        program = folder + QStringLiteral("/../bin/") + QLatin1String(kWallProgram);
    const QByteArray programBytes = QFile::encodeName(program);
    const QByteArray pathBytes = QFile::encodeName(path);
    const QByteArray side = QByteArray::number(maxSide);
    const QByteArray turn = oriented ? QByteArray("1") : QByteArray("0");
    const QByteArray address = QByteArray::number(limits.addressBytes);
    const QByteArray cpu = QByteArray::number(limits.cpuSeconds);
    const QByteArray libraries = QFile::encodeName(QCoreApplication::libraryPaths().join(QLatin1Char('\n')));
    char* argv[] = {const_cast<char*>(programBytes.constData()), const_cast<char*>(pathBytes.constData()),
                    const_cast<char*>(side.constData()),         const_cast<char*>(address.constData()),
                    const_cast<char*>(cpu.constData()),          const_cast<char*>(libraries.constData()),
                    const_cast<char*>(turn.constData()),         const_cast<char*>(kind.constData()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, shared.fd(), kWallDescriptor);
    if (bytesFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, bytesFd, kWallBytesDescriptor);
    const SHelperLog helperLog;
    if (helperLog.fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, helperLog.fd, STDERR_FILENO);
    if (decodeCancelled()) {
        posix_spawn_file_actions_destroy(&actions);
        return EEnd::Cancelled;
    }
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, programBytes.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return EEnd::NotStarted;
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    int pause = 100;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return EEnd::Stopped;
        const bool cancelled = decodeCancelled();
        if (cancelled || timer.elapsed() > limits.deadlineMs) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            relayHelperLog(helperLog.fd);
            return cancelled ? EEnd::Cancelled : EEnd::Stopped;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
        pause = std::min(pause * 2, 5000);
    }
    relayHelperLog(helperLog.fd);
    if (!WIFEXITED(status))
        return EEnd::Stopped;
    *exitCode = WEXITSTATUS(status);
    return EEnd::Exited;
}

void unmapPixels(void* mapping)
{
    SWallHeader* header = static_cast<SWallHeader*>(mapping);
    munmap(mapping, size_t(header->mappedBytes));
}

} // namespace

namespace {

// A memfd holding bytes, closed with its owner; never one of the helper's own descriptors.
class CSharedBytes
{
public:
    explicit CSharedBytes(const QByteArray& bytes)
    {
        int fd = memfd_create("kalvora-picture-bytes", MFD_CLOEXEC);
        if (fd >= 0 && fd <= kWallBytesDescriptor) {
            const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kWallBytesDescriptor + 1);
            ::close(fd);
            fd = moved;
        }
        qint64 written = 0;
        while (fd >= 0 && written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n <= 0 && errno != EINTR)
                break;
            written += n > 0 ? n : 0;
        }
        if (fd >= 0 && written == bytes.size())
            m_fd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    ~CSharedBytes()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// A file of `size` decoded by a helper of `kind`: read by it from path (or
// from bytesFd, which it finds as /dev/fd/4); `label` names it to the user.
QImage decodeInHelper(const QByteArray& kind, const QSize& size, bool wide, const QString& path, int bytesFd,
                      const QString& label, int maxSide, bool oriented, QString* failure,
                      SWallHeader* answered = nullptr)
{
    const auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return QImage();
    };
    const QString large = pictureSizeRefusal(size, wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (!large.isEmpty())
        return fail(large);
    // An answer without a picture needs its header alone.
    const quint64 pixelBytes = answered ? 0 : quint64(size.width()) * quint64(size.height()) * (wide ? 8 : 4);
    const CSharedPixels shared(pixelBytes);
    if (shared.fd() < 0)
        return fail(QStringLiteral("no shared memory could be made for its pixels"));
    int exitCode = -1;
    const EEnd end = runHelper(path, bytesFd, maxSide, oriented, kind, decodeLimits(size, wide), shared, &exitCode);
    if (end == EEnd::NotStarted)
        return fail(QStringLiteral("the picture decoder could not be started"));
    if (end == EEnd::Cancelled) {
        Logsink::GetInstance().Log("Main", Logsink::Info, QStringLiteral("The decode of %1 was cancelled.").arg(label));
        return fail(QStringLiteral("its decode was cancelled"));
    }
    if (end == EEnd::Stopped || exitCode == kWallExitLimit) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, wallRefusal(label));
        return fail(QStringLiteral("it needs more memory or time than an image of its size should"));
    }
    void* mapping = mmap(nullptr, size_t(shared.size()), PROT_READ | PROT_WRITE, MAP_PRIVATE, shared.fd(), 0);
    if (mapping == MAP_FAILED)
        return fail(QStringLiteral("its decoded pixels could not be mapped"));
    auto* header = static_cast<SWallHeader*>(mapping);
    header->mappedBytes = shared.size();
    const auto refuse = [&](const QString& why) {
        munmap(mapping, size_t(shared.size()));
        return fail(why);
    };
    if (header->magic != kWallMagic || (exitCode != kWallExitPicture && exitCode != kWallExitFailure))
        return refuse(QStringLiteral("the picture decoder ended without an answer (%1)").arg(exitCode));
    if (exitCode == kWallExitFailure)
        return refuse(QString::fromUtf8(header->failure, int(strnlen(header->failure, sizeof(header->failure)))));
    if (answered) {
        *answered = *header;
        munmap(mapping, size_t(shared.size()));
        return QImage();
    }
    const QImage::Format format = QImage::Format(header->format);
    const quint64 room = shared.size() - kWallHeaderBytes;
    if (header->width <= 0 || header->height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats
        || QImage::toPixelFormat(format).bitsPerPixel() < 8 || header->bytesPerLine <= 0
        || quint64(header->bytesPerLine) * quint64(header->height) > room
        || quint64(header->bytesPerLine) * 8 < quint64(header->width) * QImage::toPixelFormat(format).bitsPerPixel())
        return refuse(QStringLiteral("the picture decoder answered a picture that does not fit its header"));
    // The pixels stay in the mapping, which goes with the last copy of the picture.
    QImage image(static_cast<uchar*>(mapping) + kWallHeaderBytes, header->width, header->height, header->bytesPerLine,
                 format, unmapPixels, mapping);
    if (header->dotsX > 0 && header->dotsY > 0) {
        image.setDotsPerMeterX(header->dotsX);
        image.setDotsPerMeterY(header->dotsY);
    }
    return image;
}

// A stream the walker passed, decoded by a picture helper.
QImage decodeWalked(const SPictureWalk& walk, const QString& path, int bytesFd, const QString& label, int maxSide,
                    bool oriented, QString* failure)
{
    if (!walk.refusal.isEmpty()) {
        if (failure)
            *failure = walk.refusal;
        return QImage();
    }
    return decodeInHelper(QByteArrayLiteral("picture"), walk.size, walk.wide, path, bytesFd, label, maxSide, oriented,
                          failure);
}

} // namespace

std::function<QImage()> decodeCancellable(std::function<QImage()> decode, const CDecodeCancel& cancel)
{
    // Cancelled before it began, it still ends at its helper's start.
    return [decode = std::move(decode), cancelled = cancel.m_cancelled]() {
        const std::atomic<bool>* outer = t_cancelled;
        t_cancelled = cancelled.get();
        QImage image = decode();
        t_cancelled = outer;
        return image;
    };
}

bool readDicomInfoBehindWall(const SWallJob& job, SWallDicomInfo* info, QString* failure)
{
    SWallHeader answered;
    decodeInHelper(job.kind, job.size, job.wide, job.path, -1, job.label, 0, false, failure, &answered);
    if (answered.magic != kWallMagic || answered.width <= 0 || answered.height <= 0)
        return false;
    info->size = QSize(answered.width, answered.height);
    info->rowSpacing = answered.rowSpacing;
    info->columnSpacing = answered.columnSpacing;
    return true;
}

QImage decodeFileBehindWall(const SWallJob& job, QString* failure)
{
    return decodeInHelper(job.kind, job.size, job.wide, job.path, -1, job.label, 0, false, failure);
}

QImage decodePictureFileBehindWall(const QString& path, int maxSide, QString* failure)
{
    // The walker first, here: the helper decodes only what it passed, and
    // the honest picture's size sets the helper's limits.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (failure)
            *failure = QStringLiteral("it cannot be opened (%1)").arg(file.errorString());
        return QImage();
    }
    const SPictureWalk walk = walkPicture(&file);
    file.close();
    return decodeWalked(walk, path, -1, QFileInfo(path).fileName(), maxSide, true, failure);
}

QImage decodePictureBytesBehindWall(const QByteArray& bytes, const QString& label, QString* failure)
{
    const SPictureWalk walk = walkPicture(bytes);
    if (!walk.refusal.isEmpty())
        return decodeWalked(walk, QString(), -1, label, 0, false, failure);
    const CSharedBytes shared(bytes);
    if (shared.fd() < 0) {
        if (failure)
            *failure = QStringLiteral("no shared memory could be made for its bytes");
        return QImage();
    }
    return decodeWalked(walk, QStringLiteral("/dev/fd/%1").arg(kWallBytesDescriptor), shared.fd(), label, 0, false, failure);
}

} // namespace kalvora
