/*
 * Writes a file under a temporary name beside its target and puts it in place with one rename, so
 * that a reader of the target finds the old contents or the new, not a half-written mix. Control
 * runs from open() through writeData() to commit(); cancelWriting() discards the temporary, also
 * from the destructor when nothing was committed. A failed write is remembered in m_writeFailed,
 * which makes commit() refuse. The static functions wrap that sequence for whole buffers, writers
 * that need a file name, copies and settings; move() renames the source itself and copies only
 * across file systems.
 */
#include "cdurablefile.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kalvora {

namespace {

// Reads errno, so it must be called before another system call can change it.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The folder's entries (the rename) reach the disk. POSIX calls only: this
// build has no Windows branch.
bool syncFolder(const QString& folder, QString* error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (!ok)
        *error = QStringLiteral("%1: %2").arg(folder, systemError());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace

CDurableFile::CDurableFile(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    // For /data/a.txt the temporary is /data/.a.txt. followed by 12 hexadecimal digits and .part;
    // nothing is created here.
    const QFileInfo target(m_path);
    // In the target's folder, so that the rename replaces it in one step.
    m_temporary.setFileName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                            + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part"));
}

CDurableFile::~CDurableFile() { cancelWriting(); }

bool CDurableFile::open(OpenMode mode)
{
    // ReadWrite is refused through its ReadOnly bit, and Append because the temporary starts
    // empty, without the target's contents.
    if (isOpen() || !(mode & WriteOnly) || (mode & ReadOnly) || (mode & Append)) {
        setErrorString(QStringLiteral("%1: a durable file is opened for writing only").arg(m_path));
        return false;
    }
    if (QFileInfo(m_path).isDir()) {
        setErrorString(QStringLiteral("%1: a folder has that name").arg(m_path));
        return false;
    }
    m_writeFailed = false;
    if (!m_temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        setErrorString(m_temporary.errorString());
        return false;
    }
    // Unbuffered at this level, so write() reaches writeData() at once and its result is the
    // temporary's; that file keeps a buffer of its own until commit() flushes it.
    return QIODevice::open(WriteOnly | Unbuffered | (mode & Text));
}

qint64 CDurableFile::writeData(const char* data, qint64 length)
{
    const qint64 written = m_temporary.write(data, length);
    // A short write sticks: a caller that ignores what write() returned still gets false from
    // commit().
    if (written != length) {
        m_writeFailed = true;
        setErrorString(m_temporary.errorString());
    }
    return written;
}

bool CDurableFile::fail(const QString& reason)
{
    setErrorString(reason);
    cancelWriting();
    return false;
}

bool CDurableFile::commit(ESync sync)
{
    if (!isOpen())
        return fail(QStringLiteral("%1: not open").arg(m_path));
    if (m_writeFailed)
        return fail(errorString());
    // Buffered bytes must reach the system before the sync, which covers only what the system
    // already holds.
    if (!m_temporary.flush())
        return fail(m_temporary.errorString());
    // The data on the disk: a full disk may refuse it only now.
    if (sync == ESync::eNow && ::fdatasync(m_temporary.handle()) != 0)
        return fail(systemError());
    m_temporary.close();
    if (m_temporary.error() != QFileDevice::NoError)
        return fail(m_temporary.errorString());
    QIODevice::close();
    const QFileInfo target(m_path);
    // The rename brings the temporary's own permissions with it, so those of the replaced file are
    // copied over first, unless setPermissions() has set others.
    if (!m_ownPermissions && target.exists())
        m_temporary.setPermissions(QFile::permissions(m_path));
    if (std::rename(QFile::encodeName(m_temporary.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(systemError());
    QString error;
    // The rename has happened by now: on this failure the target already has the new contents,
    // though commit() returns false, and there is no temporary left to cancel.
    if (sync == ESync::eNow && !syncFolder(target.absolutePath(), &error)) {
        setErrorString(error);
        return false;
    }
    return true;
}

// The temporary's name ends in .part, so a picture writer cannot take the format from it;
// scan.old.PNG gives png, and a name without a suffix gives an empty array.
QByteArray CDurableFile::pictureFormat(const QString& path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}

bool CDurableFile::setPermissions(QFileDevice::Permissions permissions)
{
    // On failure the flag becomes false, and commit() falls back to the replaced file's
    // permissions.
    m_ownPermissions = m_temporary.setPermissions(permissions);
    return m_ownPermissions;
}

void CDurableFile::cancelWriting()
{
    if (m_temporary.isOpen())
        m_temporary.close();
    if (isOpen())
        QIODevice::close();
    // The temporary name is ours alone (NewOnly); after a rename it is gone.
    if (m_temporary.exists())
        m_temporary.remove();
}

bool CDurableFile::writeWhole(const QString& path, const QByteArray& bytes, QString* error, ESync sync)
{
    CDurableFile file(path);
    const bool kept = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit(sync);
    if (!kept) {
        file.cancelWriting();
        if (error)
            *error = file.errorString();
    }
    return kept;
}

bool CDurableFile::writeByName(const QString& path, const std::function<bool(const QString& temporary)>& write,
                               QString* error, ESync sync)
{
    CDurableFile file(path);
    const auto failed = [&](const QString& reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    if (QFileInfo(file.m_path).isDir())
        return failed(QStringLiteral("%1: a folder has that name").arg(file.m_path));
    const QString temporary = file.m_temporary.fileName();
    // A callback that reports success but leaves no file is a failure too.
    if (!write(temporary) || !QFileInfo(temporary).isFile())
        return failed(QStringLiteral("%1: not written").arg(file.m_path));
    // Taken up as if written here, so that commit() syncs and renames it.
    if (!file.m_temporary.open(QIODevice::WriteOnly | QIODevice::Append))
        return failed(file.m_temporary.errorString());
    // Only the base class is opened: this class's own open() would insist on a new temporary and
    // refuse the one just written. commit() needs isOpen() to be true.
    file.QIODevice::open(WriteOnly | Unbuffered);
    if (!file.commit(sync))
        return failed(file.errorString());
    return true;
}

bool CDurableFile::copy(const QString& source, const QString& target, QString* error, ESync sync)
{
    const auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(source, from.errorString()));
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return failed(QStringLiteral("%1: copied onto itself").arg(target));
    CDurableFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString().startsWith(file.fileName()) ? file.errorString()
                                                                     : QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block;
    while (!(block = from.read(kBlock)).isEmpty()) {
        if (file.write(block) != block.size()) {
            const QString reason = QStringLiteral("%1: %2").arg(target, file.errorString());
            file.cancelWriting();
            return failed(reason);
        }
    }
    // An empty read means either the end or an error; without this test a source that failed
    // midway would be committed cut short.
    if (from.error() != QFileDevice::NoError || !from.atEnd()) {
        file.cancelWriting();
        return failed(QStringLiteral("%1: %2").arg(source, from.errorString()));
    }
    if (!file.commit(sync))
        return failed(QStringLiteral("%1: %2").arg(target, file.errorString()));
    return true;
}

bool CDurableFile::move(const QString& source, const QString& target, QString* error, ESync sync)
{
    const auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (!from.isFile())
        return failed(QStringLiteral("%1: no such file").arg(source));
    if (to.isDir())
        return failed(QStringLiteral("%1: a folder has that name").arg(target));
    if (std::rename(QFile::encodeName(from.absoluteFilePath()).constData(),
                    QFile::encodeName(to.absoluteFilePath()).constData())
        != 0) {
        // EXDEV means that source and target lie on different file systems, which rename cannot
        // cross; other errors are final.
        if (errno != EXDEV)
            return failed(QStringLiteral("%1: %2").arg(target, systemError()));
        // Another file system: the whole copy first, then the source goes.
        if (!copy(source, target, error, sync))
            return false;
        // When the removal fails both files exist: the target is complete and the source is still
        // there.
        if (!QFile::remove(source))
            return failed(QStringLiteral("%1: copied, but cannot be removed").arg(source));
    }
    if (sync == ESync::eByCaller)
        return true;
    QString reason;
    // A rename changes two folders when the parents differ; within one folder a single sync serves
    // both names.
    if (!syncFolder(to.absolutePath(), &reason)
        || (from.absolutePath() != to.absolutePath() && !syncFolder(from.absolutePath(), &reason)))
        return failed(reason);
    return true;
}

bool CDurableFile::changeSettings(const QString& path, const std::function<void(QSettings& settings)>& change,
                                  QString* error, QFileDevice::Permissions permissions)
{
    const auto failed = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // QSettings writes only by name: it changes a copy in a folder of its
    // own, whose bytes are then written here.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return failed(folder.errorString());
    const QString copy = folder.filePath(QStringLiteral("settings.ini"));
    // A missing file is no error: the change then starts from empty settings.
    if (QFileInfo(path).isFile() && !QFile::copy(path, copy))
        return failed(QStringLiteral("%1: cannot be read").arg(path));
    {
        QSettings settings(copy, QSettings::IniFormat);
        change(settings);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return failed(QStringLiteral("%1: the settings cannot be written").arg(path));
    }
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly))
        return failed(written.errorString());
    CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // Set after open(), which makes the temporary, and before its first byte is written; zero
    // keeps the permissions of the file being replaced.
    if (permissions)
        file.setPermissions(permissions);
    const QByteArray bytes = written.readAll();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        return failed(file.errorString());
    }
    return true;
}

} // namespace kalvora
