/*
 * Hands a picture to a helper process and turns what comes back into a QImage. Both entry points
 * walk the stream in this process first and meet in decodeWalked, which makes a memfd sized from
 * the walked picture, has runHelper start the helper and wait for it, and maps the memfd once the
 * helper has ended. The exit code and the header at the start of the mapping tell the outcome, and
 * sides, format and row length are checked before a QImage is laid over the pixels. From then on
 * the image owns the mapping. decodePictureFileHere decodes in whichever process calls it.
 */
#include "decodewall.h"

#include "boundedpicture.h"
#include "decodewallformat.h"
#include "logsink.h"
#include "picturewalk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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

// A side below zero counts as zero, so an invalid size gets the fixed parts alone:
// kDecoderOwnBytes, 1 second and 7000 ms. For 4096 x 4096 at 4 bytes a pixel, 64 MiB of pixels
// times five adds 320 MiB to the 1 GiB; 16777216 / 4000000 gives 4 whole seconds, 5 with the
// start, and the deadline is 5000 + 2000 * 5 = 15000 ms.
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

QImage decodePictureFileHere(const QString& path, int maxSide, bool oriented, QString* failure)
{
    QImageReader reader(path);
    reader.setAutoTransform(oriented);
    if (maxSide > 0) {
        // The stored size as the walker reads it: a quarter turn is applied after scaling.
        QFile file(path);
        // Walked through a QFile of its own, because readWholePicture wants a reader that nothing
        // was asked of yet. A file that does not open leaves the size invalid and the reader
        // unscaled.
        const QSize stored = file.open(QIODevice::ReadOnly) ? walkPicture(&file).size : QSize();
        file.close();
        // Pictures are scaled down, never up. With maxSide 1000, 4000 x 3000 becomes 1000 x 750;
        // with maxSide 256, a strip of 4000 x 2 would come to 256 x 0, which expandedTo lifts to
        // 256 x 1.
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
        // Close-on-exec keeps this descriptor out of processes started meanwhile; the helper gets
        // the copy that dup2 makes in runHelper, which does not carry the flag.
        int fd = memfd_create("kalvora-picture", MFD_CLOEXEC);
        // The helper finds it as its descriptor 3; one that is 3 already would stay closed on exec.
        if (fd >= 0 && fd <= kWallDescriptor) {
            const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kWallDescriptor + 1);
            ::close(fd);
            fd = moved;
        }
        // The pages ftruncate adds read as zero, so the magic stays 0 until the helper writes it,
        // and decodeWalked can tell a helper that wrote no answer.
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

// The exit code is set for Exited alone. Stopped covers a helper ended by a signal, one killed at
// the deadline, and a waitpid that fails.
enum class EEnd { Exited, Stopped, NotStarted };

// The helper started on the shared pixels and waited for within the deadline;
// one past it is killed.
EEnd runHelper(const QString& path, int bytesFd, int maxSide, bool oriented, const SDecodeLimits& limits,
               const CSharedPixels& shared, int* exitCode)
{
    // Beside the program, or in bin/ beside its folder (a test's testbin/).
    const QString folder = QCoreApplication::applicationDirPath();
    QString program = folder + QLatin1Char('/') + QLatin1String(kWallProgram);
    if (!QFileInfo(program).isExecutable())
        program = folder + QStringLiteral("/../bin/") + QLatin1String(kWallProgram);
    // These byte arrays need names: argv holds bare pointers into them, which must stay valid
    // until posix_spawn has returned.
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
                    const_cast<char*>(turn.constData()),         nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pixels' descriptor is copied first because it may itself be 4, the number the next
    // action overwrites. The bytes' descriptor lies above both targets, as CSharedBytes sees to,
    // so this copy cannot overwrite it.
    posix_spawn_file_actions_adddup2(&actions, shared.fd(), kWallDescriptor);
    if (bytesFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, bytesFd, kWallBytesDescriptor);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, programBytes.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return EEnd::NotStarted;
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    int pause = 100;
    // Polling lets one loop watch both the helper and the clock. The pause doubles from 100
    // microseconds to at most 5 ms, so a quick decode is noticed soon, a long one costs few
    // wake-ups, and the deadline is overrun by little more than one pause.
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return EEnd::Stopped;
        if (timer.elapsed() > limits.deadlineMs) {
            kill(pid, SIGKILL);
            // A killed child stays a zombie until it is waited for; the wait is repeated when a
            // signal interrupts it.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return EEnd::Stopped;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
        pause = std::min(pause * 2, 5000);
    }
    if (!WIFEXITED(status))
        return EEnd::Stopped;
    *exitCode = WEXITSTATUS(status);
    return EEnd::Exited;
}

// QImage hands its clean-up function a single pointer, so the mapping's length travels in the
// header. It has to be read before munmap takes the header away.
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
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped.
        // Bytes that do not all go in leave m_fd at -1, and the caller sees no descriptor rather
        // than a cut stream.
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

// A stream the walker passed, decoded by a helper: read by it from path
// (or from bytesFd, which it finds as /dev/fd/4); `label` names it to the user.
QImage decodeWalked(const SPictureWalk& walk, const QString& path, int bytesFd, const QString& label, int maxSide,
                    bool oriented, QString* failure)
{
    const auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return QImage();
    };
    if (!walk.refusal.isEmpty())
        return fail(walk.refusal);
    const QString large = pictureSizeRefusal(walk.size, walk.wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (!large.isEmpty())
        return fail(large);
    // The room is for the stored size even when maxSide asks for less; a quarter turn swaps the
    // sides but keeps the number of pixels.
    const quint64 pixelBytes = quint64(walk.size.width()) * quint64(walk.size.height()) * (walk.wide ? 8 : 4);
    const CSharedPixels shared(pixelBytes);
    if (shared.fd() < 0)
        return fail(QStringLiteral("no shared memory could be made for its pixels"));
    int exitCode = -1;
    const EEnd end = runHelper(path, bytesFd, maxSide, oriented, decodeLimits(walk.size, walk.wide), shared, &exitCode);
    if (end == EEnd::NotStarted)
        return fail(QStringLiteral("the picture decoder could not be started"));
    if (end == EEnd::Stopped || exitCode == kWallExitLimit) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, wallRefusal(label));
        return fail(QStringLiteral("it needs more memory or time than an image of its size should"));
    }
    // A private mapping keeps this process's writes, mappedBytes first of all, out of the memfd.
    // It outlasts the descriptor, which closes when this function returns.
    void* mapping = mmap(nullptr, size_t(shared.size()), PROT_READ | PROT_WRITE, MAP_PRIVATE, shared.fd(), 0);
    if (mapping == MAP_FAILED)
        return fail(QStringLiteral("its decoded pixels could not be mapped"));
    auto* header = static_cast<SWallHeader*>(mapping);
    header->mappedBytes = shared.size();
    // Until the QImage takes the mapping over, each way out has to unmap it here.
    const auto refuse = [&](const QString& why) {
        munmap(mapping, size_t(shared.size()));
        return fail(why);
    };
    if (header->magic != kWallMagic || (exitCode != kWallExitPicture && exitCode != kWallExitFailure))
        return refuse(QStringLiteral("the picture decoder ended without an answer (%1)").arg(exitCode));
    // The text may fill its array without a closing zero, so strnlen bounds the read.
    if (exitCode == kWallExitFailure)
        return refuse(QString::fromUtf8(header->failure, int(strnlen(header->failure, sizeof(header->failure)))));
    const QImage::Format format = QImage::Format(header->format);
    const quint64 room = shared.size() - kWallHeaderBytes;
    // QImage trusts the numbers it is given, so rows must fit both the room and the width. At 32
    // bits a pixel, 100 pixels need 3200 bits: 400 bytes a line pass, 399 (3192 bits) are refused.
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

} // namespace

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
    // A refused stream needs no memfd; decodeWalked reports the refusal before it uses the empty
    // path.
    if (!walk.refusal.isEmpty())
        return decodeWalked(walk, QString(), -1, label, 0, false, failure);
    const CSharedBytes shared(bytes);
    if (shared.fd() < 0) {
        if (failure)
            *failure = QStringLiteral("no shared memory could be made for its bytes");
        return QImage();
    }
    // Opening /dev/fd/4 on Linux gives the helper a file position of its own at 0, although
    // writing left this descriptor's at the end. `shared` must live until decodeWalked returns.
    return decodeWalked(walk, QStringLiteral("/dev/fd/%1").arg(kWallBytesDescriptor), shared.fd(), label, 0, false, failure);
}

} // namespace kalvora
