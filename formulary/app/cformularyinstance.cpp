/*
 * Holds a single-instance claim for one user of the machine. Claiming opens the lock file, takes
 * an exclusive lock without waiting, keeps the descriptor and only then creates or joins the
 * shared memory segment; the segment's outcome is logged but does not change the answer. Releasing
 * undoes both, and the destructor does it too.
 */
#include "cformularyinstance.h"

#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
const char* const kSegmentKey = "Formulary";
const int kSegmentSize = 512;
} // namespace

CFormularyInstance::CFormularyInstance()
    : m_segment(QLatin1String(kSegmentKey))
{
}

CFormularyInstance::~CFormularyInstance()
{
    release();
}

QString CFormularyInstance::lockFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The user id keeps users apart when the shared temp folder is used: user 1000 gets
    // "Formulary-1000.lock".
    return folder + QStringLiteral("/%1-%2.lock").arg(QLatin1String(kSegmentKey)).arg(::getuid());
}

bool CFormularyInstance::claim()
{
    if (m_lockFd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(lockFilePath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Logsink::GetInstance().Log("Formulary", Logsink::Warning,
                                   QStringLiteral("Cannot open the instance lock file %1").arg(QString::fromLocal8Bit(path)));
        return false;
    }
    // The lock lasts as long as this open descriptor, so it must stay open while the claim is
    // held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    // A segment left by a crashed editor is taken over.
    if (!m_segment.create(kSegmentSize, QSharedMemory::ReadWrite)
        && !(m_segment.error() == QSharedMemory::AlreadyExists && m_segment.attach(QSharedMemory::ReadWrite)))
        Logsink::GetInstance().Log("Formulary", Logsink::Debug,
                                   QStringLiteral("Single-instance segment not available: %1").arg(m_segment.errorString()));
    return true;
}

void CFormularyInstance::release()
{
    if (m_segment.isAttached())
        m_segment.detach();
    if (m_lockFd >= 0) {
        ::close(m_lockFd); // releases the lock
        // The reset lets a second release do nothing and a later claim start afresh.
        m_lockFd = -1;
    }
}
