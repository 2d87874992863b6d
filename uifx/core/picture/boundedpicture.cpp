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
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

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

void makeSharedPages(void* data, quint64 bytes)
{
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr start = quintptr(data) & ~(page - 1);
    madvise(reinterpret_cast<void*>(start), size_t(quintptr(data) + bytes - start), MADV_POPULATE_READ);
}

QImage readWholePicture(QImageReader& reader, QString* failure, const SPixelRoom& room)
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
    if (room.bytes) {
        // A reader fills an image of its own size and format as it is given.
        const QSize size = decoder.scaledSize().isValid() ? decoder.scaledSize() : walk.size;
        const QImage::Format format = decoder.imageFormat();
        const int depth = format == QImage::Format_Invalid ? 0 : QImage::toPixelFormat(format).bitsPerPixel();
        const quint64 line = (quint64(size.width()) * quint64(depth) + 31) / 32 * 4;
        if (depth >= 8 && format != QImage::Format_Indexed8 && line * quint64(size.height()) <= room.size) {
            image = QImage(room.bytes, size.width(), size.height(), int(line), format);
            // Its pages made at once, not a fault at a time as the decoder writes them.
            makeSharedPages(room.bytes, line * quint64(size.height()));
        }
    }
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

QImage decodePictureFileHere(const QString& path, int maxSide, bool oriented, QString* failure, const SPixelRoom& room)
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
    return readWholePicture(reader, failure, room);
}

namespace {

// A descriptor above the helper's own (0 to kWallBytesDescriptor), so that
// the helper's dup2 of one never lands on another; closed on exec.
int aboveHelperDescriptors(int fd)
{
    if (fd < 0 || fd > kWallBytesDescriptor)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kWallBytesDescriptor + 1);
    ::close(fd);
    return moved;
}

int sharedMemory(const char* name) { return aboveHelperDescriptors(memfd_create(name, MFD_CLOEXEC)); }

void closeDescriptor(int* fd)
{
    if (*fd >= 0)
        ::close(*fd);
    *fd = -1;
}

// Where the helper is: beside the program, or in bin/ beside its folder (a
// test's testbin/); and the plug-in folders it is to find Qt's readers in.
struct SHelperProgram
{
    QByteArray program;
    QByteArray libraries;
};

SHelperProgram helperProgram()
{
    const QString folder = QCoreApplication::applicationDirPath();
    QString program = folder + QLatin1Char('/') + QLatin1String(kWallProgram);
    if (!QFileInfo(program).isExecutable())
        program = folder + QStringLiteral("/../bin/") + QLatin1String(kWallProgram);
    return {QFile::encodeName(program), QFile::encodeName(QCoreApplication::libraryPaths().join(QLatin1Char('\n')))};
}

// A helper started ahead of its job: exec'd, setting up its readers, then
// waiting on its socket. The program's ends of its descriptors: the job
// socket (the memfd of the header and pixels goes with the job), the memfd
// of bytes to decode (the helper's 4) and the memfd of its standard error.
// It is ended with its owner unless it has exited and was waited for.
class CWarmHelper
{
public:
    static std::unique_ptr<CWarmHelper> start(const SHelperProgram& program)
    {
        std::unique_ptr<CWarmHelper> helper(new CWarmHelper);
        int ends[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return nullptr;
        helper->m_socket = aboveHelperDescriptors(ends[0]);
        const int theirs = aboveHelperDescriptors(ends[1]);
        helper->m_bytes = sharedMemory("kalvora-picture-bytes");
        helper->m_log = sharedMemory("kalvora-decode-log");
        if (helper->m_socket < 0 || theirs < 0 || helper->m_bytes < 0 || helper->m_log < 0) {
            if (theirs >= 0)
                ::close(theirs);
            return nullptr;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, theirs, kWallJobDescriptor);
        posix_spawn_file_actions_adddup2(&actions, helper->m_log, STDERR_FILENO);
        posix_spawn_file_actions_adddup2(&actions, helper->m_bytes, kWallBytesDescriptor);
        char* argv[] = {const_cast<char*>(program.program.constData()), const_cast<char*>(program.libraries.constData()),
                        nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(theirs);
        if (spawned != 0)
            return nullptr;
        helper->m_pid = pid;
        return helper;
    }

    ~CWarmHelper()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            reap(0);
        }
        closeDescriptor(&m_socket);
        closeDescriptor(&m_bytes);
        closeDescriptor(&m_log);
    }
    CWarmHelper(const CWarmHelper&) = delete;
    CWarmHelper& operator=(const CWarmHelper&) = delete;

    // Still waiting for its job: its socket has not ended.
    bool waiting() const
    {
        pollfd end {m_socket, POLLIN | POLLRDHUP, 0};
        return poll(&end, 1, 0) == 0;
    }
    int bytes() const { return m_bytes; }
    int log() const { return m_log; }
    int socket() const { return m_socket; }
    pid_t pid() const { return m_pid; }
    // Its answer taken: it is ended, and waited for by the pool, off this thread.
    void retire();
    // Waited for (flags 0) or looked at (WNOHANG); its status once it has ended.
    bool reap(int flags, int* status = nullptr)
    {
        int own = 0;
        for (;;) {
            const pid_t done = waitpid(m_pid, &own, flags);
            if (done < 0 && errno == EINTR)
                continue;
            if (done == m_pid || done < 0) {
                const bool ended = done == m_pid;
                m_pid = -1;
                if (status)
                    *status = own;
                return ended;
            }
            return false;
        }
    }

private:
    CWarmHelper() = default;
    pid_t m_pid = -1;
    int m_socket = -1;
    int m_bytes = -1;
    int m_log = -1;
};

// The warm helpers: kWarmDecodeHelpers started ahead, taken one a decode, refilled
// by a thread of the pool's own as their decodes end. When they cannot be
// started (kPoolStartFailures in a row) the pool stops starting them, and
// each decode starts its helper as it is taken.
constexpr int kPoolStartFailures = 3;

class CHelperPool
{
public:
    static CHelperPool& instance()
    {
        static CHelperPool pool;
        return pool;
    }

    // A helper that answered, waited for by the pool's thread.
    void retire(pid_t pid)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_retired.push_back(pid);
        }
        m_wake.notify_one();
    }

    // A decode begins (take() its helpers) and ends: the helper it took is
    // replaced once it has ended (or at once, when none waits), so a warm
    // helper's set-up does not take a core from that decode (a JPEG 2000's
    // threads use them all), while decodes one after another are refilled
    // as fast as before.
    void begin()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_running;
    }
    void end()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
            ++m_ended;
        }
        m_wake.notify_one();
    }

    std::unique_ptr<CWarmHelper> take()
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_filler.joinable() && !m_stopping)
                m_filler = std::thread([this]() { fill(); });
            while (!m_ready.empty()) {
                std::unique_ptr<CWarmHelper> helper = std::move(m_ready.front());
                m_ready.pop_front();
                m_wake.notify_one();
                // A helper that died waiting (killed, failed at its start) is replaced.
                if (helper->waiting())
                    return helper;
            }
            m_wake.notify_one();
        }
        return CWarmHelper::start(m_program);
    }

    ~CHelperPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_filler.joinable())
            m_filler.join();
        m_ready.clear();
        reapRetired();
    }

private:
    CHelperPool() : m_program(helperProgram()) {}

    // Waits for the retired helpers' exits; the lock is not held.
    void reapRetired()
    {
        std::vector<pid_t> retired;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            retired.swap(m_retired);
        }
        for (const pid_t pid : retired) {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }

    void fill()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this]() {
                return m_stopping || !m_retired.empty()
                       || (m_ready.size() < kWarmDecodeHelpers && m_failures < kPoolStartFailures
                           && (m_running == 0 || m_ended > 0 || m_ready.empty()));
            });
            if (m_stopping)
                return;
            if (!m_retired.empty()) {
                lock.unlock();
                reapRetired();
                lock.lock();
                continue;
            }
            if (m_ended > 0)
                --m_ended;
            lock.unlock();
            std::unique_ptr<CWarmHelper> helper = CWarmHelper::start(m_program);
            lock.lock();
            if (!helper) {
                if (++m_failures == kPoolStartFailures)
                    Logsink::GetInstance().Log("Main", Logsink::Warning,
                                               QStringLiteral("The picture decoders cannot be started ahead; each "
                                                              "decode starts its own."));
                continue;
            }
            m_failures = 0;
            m_ready.push_back(std::move(helper));
            // A full pool owes no decode its helper.
            if (m_ready.size() >= kWarmDecodeHelpers)
                m_ended = 0;
        }
    }

    const SHelperProgram m_program;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<CWarmHelper>> m_ready;
    std::vector<pid_t> m_retired;
    std::thread m_filler;
    bool m_stopping = false;
    int m_failures = 0;
    int m_running = 0;
    int m_ended = 0; // decodes ended whose helpers are not yet replaced
};

void CWarmHelper::retire()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    CHelperPool::instance().retire(m_pid);
    m_pid = -1;
}

// The memory a helper decodes into: a memfd of the header and pixels, sent
// with the job, and the program's mapping of it once it holds a picture.
// A large picture's memfd is kept when the picture goes and, its bytes
// cleared, given to a later decode of about its size: its pages are made
// once, not again for each picture (making the 96 MB of a 6000 x 4000 photo
// takes some 40 ms), and the program keeps its mapping as well. Kept are at
// most kKeptRooms, kKeptRoomBytes together, each for kKeptRoomSeconds unused;
// an idle program holds no more than that of them.
constexpr quint64 kRecycledRoomBytes = quint64(4) << 20;
constexpr size_t kKeptRooms = 2;
constexpr quint64 kKeptRoomBytes = quint64(256) << 20;
constexpr int kKeptRoomSeconds = 30;
// Pictures alive at once that keep their memfd open to give it back.
constexpr int kLiveRoomDescriptors = 64;

struct SRoom
{
    int fd = -1;
    quint64 bytes = 0;       // the memfd's size
    void* mapping = nullptr; // the program's mapping of its first `mapped` bytes
    size_t mapped = 0;
    int writer = -1;         // a pidfd of the helper that last had it
    bool clean = true;       // all its bytes zero
    bool clearing = false;   // being cleared, out of the store's hands
    std::chrono::steady_clock::time_point kept;
};

// The memfd dropped: its mapping, descriptor and its writer's pidfd closed.
void dropRoom(SRoom* room)
{
    if (room->mapping)
        munmap(room->mapping, room->mapped);
    room->mapping = nullptr;
    closeDescriptor(&room->fd);
    closeDescriptor(&room->writer);
}

int pidDescriptor(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

// Every byte of the room zero again, as a new memfd's, once the helper that
// filled it has ended: what the program mapped written over, the rest (a
// helper may write past its picture) given back to the system.
bool clearRoom(SRoom* room)
{
    if (room->writer < 0 || !room->mapping)
        return false;
    pollfd ended {room->writer, POLLIN, 0};
    while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
    closeDescriptor(&room->writer);
    std::memset(room->mapping, 0, room->mapped);
    const quint64 page = quint64(sysconf(_SC_PAGESIZE));
    const quint64 written = (quint64(room->mapped) + page - 1) / page * page;
    if (written < room->bytes
        && fallocate(room->fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(written), off_t(room->bytes - written)) != 0)
        return false;
    room->clean = true;
    return true;
}

class CPixelRooms
{
public:
    // Never destroyed: a picture may go at the program's very end.
    static CPixelRooms& instance()
    {
        static CPixelRooms* rooms = new CPixelRooms;
        return *rooms;
    }

    // A memfd of `bytes`, zero: a kept one of about that size, or a new one.
    SRoom take(quint64 bytes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // The kept room nearest in size, of half to twice the bytes.
            auto chosen = m_kept.end();
            for (auto at = m_kept.begin(); bytes >= kRecycledRoomBytes && at != m_kept.end(); ++at) {
                const bool fits = at->bytes / 2 <= bytes && bytes / 2 <= at->bytes;
                const auto distance = [bytes](quint64 size) { return size > bytes ? size - bytes : bytes - size; };
                if (fits && (chosen == m_kept.end() || distance(at->bytes) < distance(chosen->bytes)))
                    chosen = at;
            }
            if (chosen == m_kept.end())
                break;
            // One being cleared is waited for: clearing costs less than new pages.
            if (chosen->clearing) {
                m_changed.wait(lock);
                continue;
            }
            SRoom room = *chosen;
            m_kept.erase(chosen);
            lock.unlock();
            if ((room.clean || clearRoom(&room)) && ftruncate(room.fd, off_t(bytes)) == 0) {
                room.bytes = bytes;
                // The program's mapping serves as far as it lies within the memfd's pages.
                const size_t page = size_t(sysconf(_SC_PAGESIZE));
                const size_t within = size_t((bytes + page - 1) / page * page);
                if (room.mapped > within) {
                    munmap(static_cast<char*>(room.mapping) + within, room.mapped - within);
                    room.mapped = within;
                }
                return room;
            }
            dropRoom(&room);
            lock.lock();
        }
        lock.unlock();
        SRoom room;
        room.fd = sharedMemory("kalvora-picture");
        if (room.fd >= 0 && ftruncate(room.fd, off_t(bytes)) != 0)
            closeDescriptor(&room.fd);
        room.bytes = bytes;
        return room;
    }

    // Whether a picture over `room` keeps its descriptor to give it back.
    bool keepsDescriptor(const SRoom& room)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (room.bytes < kRecycledRoomBytes || room.writer < 0 || m_live >= kLiveRoomDescriptors)
            return false;
        ++m_live;
        return true;
    }

    // The room of a picture that went, or of a decode that made none: kept,
    // to be cleared off the caller's thread, or dropped.
    void giveBack(SRoom room, bool live)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (live)
            --m_live;
        if (room.fd < 0 || room.writer < 0 || !room.mapping || room.bytes < kRecycledRoomBytes) {
            lock.unlock();
            dropRoom(&room);
            return;
        }
        room.clean = false;
        room.kept = std::chrono::steady_clock::now();
        m_kept.push_back(room);
        // The oldest go first past the bounds.
        for (;;) {
            quint64 total = 0;
            for (const SRoom& kept : m_kept)
                total += kept.bytes;
            auto oldest = std::find_if(m_kept.begin(), m_kept.end(), [](const SRoom& kept) { return !kept.clearing; });
            if ((m_kept.size() <= kKeptRooms && total <= kKeptRoomBytes) || oldest == m_kept.end())
                break;
            SRoom dropped = *oldest;
            m_kept.erase(oldest);
            dropRoom(&dropped);
        }
        if (!m_clearer.joinable())
            m_clearer = std::thread([this]() { clearKept(); });
        m_changed.notify_all();
    }

private:
    CPixelRooms() = default;

    // Clears the kept rooms as they come, and drops those unused too long.
    void clearKept()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            const auto unused = std::chrono::seconds(kKeptRoomSeconds);
            for (auto at = m_kept.begin(); at != m_kept.end();) {
                if (!at->clearing && now - at->kept >= unused) {
                    SRoom dropped = *at;
                    at = m_kept.erase(at);
                    dropRoom(&dropped);
                } else {
                    ++at;
                }
            }
            auto dirty = std::find_if(m_kept.begin(), m_kept.end(), [](const SRoom& kept) { return !kept.clean && !kept.clearing; });
            if (dirty != m_kept.end()) {
                dirty->clearing = true;
                SRoom room = *dirty;
                lock.unlock();
                const bool cleared = clearRoom(&room);
                lock.lock();
                const auto same = std::find_if(m_kept.begin(), m_kept.end(), [&room](const SRoom& kept) { return kept.fd == room.fd; });
                if (cleared) {
                    room.clearing = false;
                    *same = room;
                } else {
                    m_kept.erase(same);
                    dropRoom(&room);
                }
                m_changed.notify_all();
                continue;
            }
            auto next = now + unused;
            for (const SRoom& kept : m_kept)
                next = std::min(next, kept.kept + unused);
            m_changed.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<SRoom> m_kept;
    std::thread m_clearer;
    int m_live = 0;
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

// The cancel the decode on this thread carries (decodeCancellable), or none.
thread_local const std::atomic<bool>* t_cancelled = nullptr;

bool decodeCancelled() { return t_cancelled && t_cancelled->load(); }

bool writeWhole(int fd, const char* bytes, size_t length, bool socket)
{
    while (length > 0) {
        const ssize_t n = socket ? ::send(fd, bytes, length, MSG_NOSIGNAL) : ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        length -= size_t(n);
    }
    return true;
}

// One job of a helper: what it decodes (a file at path, or `bytes`, which
// it reads from /dev/fd/4), of which kind and honest size.
struct SHelperJob
{
    QByteArray kind;
    QSize size;
    bool wide = false;
    QString path;
    const QByteArray* bytes = nullptr;
    QString label;
    int maxSide = 0;
    bool oriented = false;
    bool headerOnly = false; // an answer without a picture ("dicom-info")
};

// The job and its memfd of its pixels sent on the socket at once.
bool sendJob(int socket, const QByteArray& message, int pixels)
{
    const quint32 length = quint32(message.size());
    iovec parts[2] = {{const_cast<quint32*>(&length), sizeof(length)},
                      {const_cast<char*>(message.constData()), size_t(message.size())}};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header {};
    header.msg_iov = parts;
    header.msg_iovlen = 2;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    cmsghdr* descriptor = CMSG_FIRSTHDR(&header);
    descriptor->cmsg_level = SOL_SOCKET;
    descriptor->cmsg_type = SCM_RIGHTS;
    descriptor->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(descriptor), &pixels, sizeof(int));
    ssize_t sent = -1;
    do
        sent = sendmsg(socket, &header, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent < ssize_t(sizeof(length)))
        return false;
    const size_t done = size_t(sent) - sizeof(length);
    return writeWhole(socket, message.constData() + done, size_t(message.size()) - done, true);
}

// The job given to a helper from the pool, with `room` for its header and
// pixels, and waited for within the deadline, its socket's end telling when
// it exited; one past the deadline or cancelled is killed.
EEnd runHelper(CWarmHelper& helper, const SHelperJob& job, const SDecodeLimits& limits, SRoom* room, int* exitCode)
{
    if (room->fd < 0)
        return EEnd::NotStarted;
    if (job.bytes && !writeWhole(helper.bytes(), job.bytes->constData(), size_t(job.bytes->size()), false))
        return EEnd::NotStarted;
    const QByteArray path = job.bytes ? QByteArray("/dev/fd/") + QByteArray::number(kWallBytesDescriptor)
                                      : QFile::encodeName(job.path);
    const QList<QByteArray> fields = {path,
                                      QByteArray::number(job.maxSide),
                                      QByteArray::number(limits.addressBytes),
                                      QByteArray::number(limits.cpuSeconds),
                                      job.oriented ? QByteArray("1") : QByteArray("0"),
                                      job.kind,
                                      qgetenv("KALVORA_DECODER_PLANT")};
    QByteArray message;
    for (const QByteArray& field : fields)
        message += field + '\0';
    if (decodeCancelled())
        return EEnd::Cancelled;
    // The room's writer, known until it has ended: its bytes are cleared only then.
    closeDescriptor(&room->writer);
    room->writer = pidDescriptor(helper.pid());
    if (quint32(message.size()) > kWallMaxJobBytes || !sendJob(helper.socket(), message, room->fd))
        return EEnd::NotStarted;
    QElapsedTimer timer;
    timer.start();
    // Woken by the helper's word that it took the job, by the socket's end,
    // and every kCancelCheckMs to see a cancel.
    constexpr int kCancelCheckMs = 50;
    bool taken = false;
    for (;;) {
        pollfd end {helper.socket(), POLLIN | POLLRDHUP, 0};
        const qint64 left = limits.deadlineMs - timer.elapsed();
        const int ready = left > 0 ? poll(&end, 1, int(std::min<qint64>(left, kCancelCheckMs))) : 0;
        if (ready > 0) {
            char word = 0;
            const ssize_t got = ::recv(helper.socket(), &word, 1, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 1 && !taken) {
                taken = word == kWallJobTaken;
                if (taken)
                    continue;
            } else if (got == 1) {
                // Its answer is whole: it only exits now, which is not waited for.
                *exitCode = uchar(word);
                relayHelperLog(helper.log());
                helper.retire();
                return EEnd::Exited;
            }
            break;
        }
        if (ready < 0 && errno != EINTR)
            return EEnd::Stopped;
        const bool cancelled = decodeCancelled();
        if (cancelled || timer.elapsed() >= limits.deadlineMs) {
            kill(helper.pid(), SIGKILL);
            helper.reap(0);
            relayHelperLog(helper.log());
            return cancelled ? EEnd::Cancelled : EEnd::Stopped;
        }
    }
    // One that ended without taking the job was killed waiting: another takes it.
    if (!taken)
        return EEnd::NotStarted;
    int status = 0;
    const bool reaped = helper.reap(0, &status);
    relayHelperLog(helper.log());
    if (!reaped || !WIFEXITED(status))
        return EEnd::Stopped;
    *exitCode = WEXITSTATUS(status);
    return EEnd::Exited;
}

// The room of a picture, given back with the last copy of the picture.
struct SPictureRoom
{
    SRoom room;
    bool live = false; // counted among the pictures that keep their descriptor
};

void releasePictureRoom(void* pixels)
{
    const std::unique_ptr<SPictureRoom> owned(static_cast<SPictureRoom*>(pixels));
    CPixelRooms::instance().giveBack(owned->room, owned->live);
}

// A job decoded by a helper of the pool; `label` names it to the user. A
// helper that cannot take its job (it ended while waiting) is replaced once.
// `answered` gets the helper's header.
QImage decodeInHelper(const SHelperJob& job, QString* failure, SWallHeader* answered = nullptr)
{
    const auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return QImage();
    };
    const QString large = pictureSizeRefusal(job.size, job.wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (!large.isEmpty())
        return fail(large);
    const quint64 pixelBytes = job.headerOnly ? 0 : quint64(job.size.width()) * quint64(job.size.height()) * (job.wide ? 8 : 4);
    const SDecodeLimits limits = decodeLimits(job.size, job.wide);
    // The room goes back unless a picture takes it.
    struct SRoomGuard
    {
        SRoom room;
        ~SRoomGuard() { CPixelRooms::instance().giveBack(room, false); }
    } guard {CPixelRooms::instance().take(kWallHeaderBytes + pixelBytes)};
    SRoom& room = guard.room;
    std::unique_ptr<CWarmHelper> helper;
    int exitCode = -1;
    EEnd end = EEnd::NotStarted;
    struct SRunning
    {
        SRunning() { CHelperPool::instance().begin(); }
        ~SRunning() { CHelperPool::instance().end(); }
    } running;
    // Every warm helper may have died waiting; the last try is a helper of its own.
    for (size_t attempt = 0; attempt <= kWarmDecodeHelpers && end == EEnd::NotStarted; ++attempt) {
        helper = CHelperPool::instance().take();
        if (helper)
            end = runHelper(*helper, job, limits, &room, &exitCode);
    }
    if (end == EEnd::NotStarted)
        return fail(QStringLiteral("the picture decoder could not be started"));
    if (end == EEnd::Cancelled) {
        Logsink::GetInstance().Log("Main", Logsink::Info, QStringLiteral("The decode of %1 was cancelled.").arg(job.label));
        return fail(QStringLiteral("its decode was cancelled"));
    }
    if (end == EEnd::Stopped || exitCode == kWallExitLimit) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, wallRefusal(job.label));
        return fail(QStringLiteral("it needs more memory or time than an image of its size should"));
    }
    // The header first, read once into the program's own copy: it is checked
    // and used as it was then.
    SWallHeader header;
    if (room.mapping) {
        std::memcpy(static_cast<void*>(&header), room.mapping, sizeof(header));
    } else {
        void* headerPage = mmap(nullptr, size_t(kWallHeaderBytes), PROT_READ, MAP_SHARED, room.fd, 0);
        if (headerPage == MAP_FAILED)
            return fail(QStringLiteral("its decoded pixels could not be mapped"));
        std::memcpy(static_cast<void*>(&header), headerPage, sizeof(header));
        munmap(headerPage, size_t(kWallHeaderBytes));
    }
    if (header.magic != kWallMagic || (exitCode != kWallExitPicture && exitCode != kWallExitFailure))
        return fail(QStringLiteral("the picture decoder ended without an answer (%1)").arg(exitCode));
    header.failure[sizeof(header.failure) - 1] = '\0';
    if (answered)
        *answered = header;
    if (exitCode == kWallExitFailure)
        return fail(QString::fromUtf8(header.failure, int(strnlen(header.failure, sizeof(header.failure)))));
    if (job.headerOnly)
        return QImage();
    const QImage::Format format = QImage::Format(header.format);
    if (header.width <= 0 || header.height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats
        || QImage::toPixelFormat(format).bitsPerPixel() < 8 || header.bytesPerLine <= 0
        || quint64(header.bytesPerLine) * quint64(header.height) > pixelBytes
        || quint64(header.bytesPerLine) * 8 < quint64(header.width) * QImage::toPixelFormat(format).bitsPerPixel())
        return fail(QStringLiteral("the picture decoder answered a picture that does not fit its header"));
    // The pixels it filled, shared and their pages mapped at once (a kept
    // room's mapping serves again): nothing is copied.
    const size_t mapped = size_t(kWallHeaderBytes + quint64(header.bytesPerLine) * quint64(header.height));
    if (room.mapped < mapped) {
        if (room.mapping)
            munmap(room.mapping, room.mapped);
        room.mapped = 0;
        room.mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, room.fd, 0);
        if (room.mapping == MAP_FAILED) {
            room.mapping = nullptr;
            return fail(QStringLiteral("its decoded pixels could not be mapped"));
        }
        room.mapped = mapped;
    }
    // The pixels stay in the room, which goes back with the last copy of the picture.
    auto* pixels = new SPictureRoom {room, false};
    guard.room = SRoom();
    pixels->live = CPixelRooms::instance().keepsDescriptor(pixels->room);
    if (!pixels->live)
        closeDescriptor(&pixels->room.fd);
    QImage image(static_cast<uchar*>(pixels->room.mapping) + kWallHeaderBytes, header.width, header.height,
                 header.bytesPerLine, format, releasePictureRoom, pixels);
    if (image.isNull()) {
        releasePictureRoom(pixels);
        return fail(QStringLiteral("the picture decoder answered a picture that does not fit its header"));
    }
    if (header.dotsX > 0 && header.dotsY > 0) {
        image.setDotsPerMeterX(header.dotsX);
        image.setDotsPerMeterY(header.dotsY);
    }
    return image;
}

// A stream the walker passed, decoded by a picture helper.
QImage decodeWalked(const SPictureWalk& walk, const QString& path, const QByteArray* bytes, const QString& label,
                    int maxSide, bool oriented, QString* failure)
{
    if (!walk.refusal.isEmpty()) {
        if (failure)
            *failure = walk.refusal;
        return QImage();
    }
    SHelperJob job;
    job.kind = QByteArrayLiteral("picture");
    job.size = walk.size;
    job.wide = walk.wide;
    job.path = path;
    job.bytes = bytes;
    job.label = label;
    job.maxSide = maxSide;
    job.oriented = oriented;
    return decodeInHelper(job, failure);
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

namespace {

SHelperJob helperJob(const SWallJob& job)
{
    SHelperJob own;
    own.kind = job.kind;
    own.size = job.size;
    own.wide = job.wide;
    own.path = job.path;
    own.label = job.label;
    own.headerOnly = job.kind == "dicom-info";
    return own;
}

} // namespace

bool readDicomInfoBehindWall(const SWallJob& job, SWallDicomInfo* info, QString* failure)
{
    SWallHeader answered;
    decodeInHelper(helperJob(job), failure, &answered);
    if (answered.magic != kWallMagic || answered.width <= 0 || answered.height <= 0)
        return false;
    info->size = QSize(answered.width, answered.height);
    info->rowSpacing = answered.rowSpacing;
    info->columnSpacing = answered.columnSpacing;
    return true;
}

QImage decodeFileBehindWall(const SWallJob& job, QString* failure, SWallDicomInfo* info)
{
    SWallHeader answered;
    QImage image = decodeInHelper(helperJob(job), failure, &answered);
    if (info && !image.isNull()) {
        info->size = image.size();
        info->rowSpacing = answered.rowSpacing;
        info->columnSpacing = answered.columnSpacing;
    }
    return image;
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
    return decodeWalked(walk, path, nullptr, QFileInfo(path).fileName(), maxSide, true, failure);
}

QImage decodePictureBytesBehindWall(const QByteArray& bytes, const QString& label, QString* failure)
{
    // The helper reads them from its memfd of bytes.
    return decodeWalked(walkPicture(bytes), QString(), &bytes, label, 0, false, failure);
}

} // namespace kalvora
