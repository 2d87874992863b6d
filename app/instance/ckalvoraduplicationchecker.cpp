/*
 * Tells a first instance from a later one and passes the later one's arguments across.
 * checkDuplication tries a non-blocking flock on a per-user file; the winner keeps the descriptor
 * open and holds the shared memory block, the loser serialises its arguments into that block with
 * writeMessage and detaches. The first instance picks them up with takeMessage, which empties the
 * block again. The block's own QSharedMemory lock guards the bytes, while the file lock alone
 * decides who is first.
 */
#include "ckalvoraduplicationchecker.h"

#include "logsink.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QVariantMap>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kalvora {

const char* const CKalvoraDuplicationChecker::kSharedMemoryKey = "_VELMORA_KALVORA_STARTUP_";

CKalvoraDuplicationChecker::CKalvoraDuplicationChecker(QObject* parent)
    : QObject(parent)
{
}

CKalvoraDuplicationChecker::~CKalvoraDuplicationChecker()
{
    if (m_sharedMemory.isAttached())
        m_sharedMemory.detach();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock
}

QString CKalvoraDuplicationChecker::lockFilePath()
{
    // Per user and desktop session; the temporary folder when there is none.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    // With XDG_RUNTIME_DIR=/run/user/1000 and user id 1000 this gives
    // /run/user/1000/_VELMORA_KALVORA_STARTUP_-1000.lock. The user id keeps users apart in a
    // shared temporary folder.
    return folder + QStringLiteral("/%1-%2.lock").arg(QLatin1String(kSharedMemoryKey)).arg(::getuid());
}

bool CKalvoraDuplicationChecker::acquireInstanceLock()
{
    if (m_lockFd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(lockFilePath());
    // flock belongs to the open file, so a child program that inherited the descriptor would keep
    // the lock after this process ended; O_CLOEXEC prevents that.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, "Cannot open the instance lock file %s: %s",
                                   path.constData(), std::strerror(errno));
        return true; // cannot decide: behave as the first instance
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Keeping the descriptor open keeps the lock; later calls see it and return at once.
    m_lockFd = fd;
    return true;
}

SDuplicationMessage CKalvoraDuplicationChecker::checkDuplication()
{
    SDuplicationMessage message;
    m_sharedMemory.setKey(QLatin1String(kSharedMemoryKey));

    if (acquireInstanceLock()) {
        // First instance. A block left by a crashed process is taken over and emptied.
        if (m_sharedMemory.isAttached())
            return message;
        if (m_sharedMemory.create(kBlockSize, QSharedMemory::ReadWrite))
            return message;
        if (m_sharedMemory.error() == QSharedMemory::AlreadyExists
            && m_sharedMemory.attach(QSharedMemory::ReadWrite)) {
            clearBlock();
            return message;
        }
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Single-instance block not available: %1")
                                       .arg(m_sharedMemory.errorString()));
        // Still the first instance, only without a block, so takeMessage will find nothing.
        return message;
    }

    // Another instance holds the lock.
    message.nType = 2;
    const QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program itself, so a single entry means nothing to hand over;
    // otherwise the whole list goes, program name included.
    if (arguments.size() > 1)
        message.listArgu = arguments;
    if (m_sharedMemory.attach(QSharedMemory::ReadWrite)) {
        writeMessage(message);
        m_sharedMemory.detach();
    } else {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot hand the command line to the running instance: %1")
                                       .arg(m_sharedMemory.errorString()));
    }
    return message;
}

bool CKalvoraDuplicationChecker::writeMessage(const SDuplicationMessage& message)
{
    QVariantMap map;
    map.insert(QStringLiteral("Type"), message.nType);
    map.insert(QStringLiteral("Argu"), message.listArgu);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QDataStream out(&buffer);
        out << QVariant(map);
    }
    if (!m_sharedMemory.lock())
        return false;
    const QByteArray& bytes = buffer.data();
    const int size = qMin(bytes.size(), m_sharedMemory.size());
    std::memcpy(m_sharedMemory.data(), bytes.constData(), static_cast<size_t>(size));
    m_sharedMemory.unlock();
    return true;
}

// Zero bytes deserialise to an invalid QVariant, whose empty map gives type 0, so takeMessage
// reads a cleared block as nothing waiting.
void CKalvoraDuplicationChecker::clearBlock()
{
    if (!m_sharedMemory.lock())
        return;
    std::memset(m_sharedMemory.data(), 0, static_cast<size_t>(m_sharedMemory.size()));
    m_sharedMemory.unlock();
}

SDuplicationMessage CKalvoraDuplicationChecker::takeMessage()
{
    SDuplicationMessage message;
    if (!m_sharedMemory.isAttached())
        return message;
    if (!m_sharedMemory.lock())
        return message;
    const int size = qMin(m_sharedMemory.size(), kBlockSize);
    QByteArray bytes(static_cast<const char*>(m_sharedMemory.constData()), size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QVariant variant;
    {
        QDataStream in(&buffer);
        in >> variant;
    }
    const QVariantMap map = variant.toMap();
    const int type = map.value(QStringLiteral("Type")).toInt();
    message.listArgu = map.value(QStringLiteral("Argu")).toStringList();
    // Wiped under the same lock as the read, so a message written by another process cannot slip
    // in between and be lost.
    std::memset(m_sharedMemory.data(), 0, static_cast<size_t>(m_sharedMemory.size()));
    m_sharedMemory.unlock();
    // The writer stores its own type 2; for the reader any non-zero type becomes 1, a message
    // waiting.
    message.nType = type != 0 ? 1 : 0;
    if (message.nType == 0)
        message.listArgu.clear();
    return message;
}

} // namespace kalvora
