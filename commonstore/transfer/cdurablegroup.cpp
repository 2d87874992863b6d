#include "transfer/cdurablegroup.h"

#include "cdurablefile.h"

#include "cwaits.h"
#include "logsink.h"
#include "transfer/crequestgroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvora {

namespace {

void logWarning(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Warning, text); }

thread_local CDurableGroup* t_current = nullptr;

// The group's files' data, then each folder once, so that the renames hold
// too. Only what the group wrote is waited for: a syncfs() of the whole file
// system would also wait for every other program's unwritten data, which on
// a busy machine is most of the time. A file gone since it was written (moved
// on or removed by a later step) is covered by a syncfs() of its folder's file
// system instead. POSIX calls only: this build has no Windows branch.
bool syncGroup(const QStringList& files, const QStringList& folders, QString* failure)
{
    const auto fail = [failure](const QString& path) {
        *failure = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    QSet<QString> gone;
    for (const QString& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            gone.insert(QFileInfo(path).absolutePath());
            continue;
        }
        if (fd < 0)
            return fail(path);
        const bool ok = ::fdatasync(fd) == 0;
        ::close(fd);
        if (!ok)
            return fail(path);
    }
    QSet<dev_t> synced;
    for (const QString& folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status {};
        bool ok = fd >= 0 && ::fstat(fd, &status) == 0 && ::fsync(fd) == 0;
        if (ok && gone.contains(folder) && !synced.contains(status.st_dev)) {
            ok = ::syncfs(fd) == 0;
            synced.insert(status.st_dev);
        }
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            return fail(folder);
    }
    return true;
}

} // namespace

bool CDurableGroup::write(const QString& path, const QByteArray& bytes, QString* error)
{
    return place(path, error, [&bytes](QIODevice* file) { return file->write(bytes) == bytes.size(); });
}

bool CDurableGroup::copy(const QString& source, const QString& target, QString* error)
{
    // Renamed into place now, made durable by commit() with the rest.
    QString reason;
    if (!CDurableFile::copy(source, target, &reason, CDurableFile::ESync::eByCaller)) {
        m_failed = true;
        if (error)
            *error = reason;
        return false;
    }
    add(target);
    return true;
}

bool CDurableGroup::place(const QString& path, QString* error, const std::function<bool(QIODevice*)>& fill)
{
    // Renamed into place now, made durable by commit() with the rest.
    CDurableFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly))
        reason = file.errorString();
    else if (!fill(&file))
        reason = file.writeFailed() ? file.errorString() : QStringLiteral("cannot read the source");
    else if (!file.commit(CDurableFile::ESync::eByCaller))
        reason = file.errorString();
    if (!reason.isEmpty()) {
        file.cancelWriting();
        m_failed = true;
        if (error)
            *error = reason;
        return false;
    }
    add(path);
    return true;
}

void CDurableGroup::add(const QString& path)
{
    const QFileInfo file(path);
    m_files.insert(file.absoluteFilePath());
    m_folders.insert(file.absolutePath());
}

bool CDurableGroup::commit()
{
    if (m_failed)
        return false;
    if (m_folders.isEmpty())
        return true;
    QStringList folders = m_folders.values();
    folders.sort();
    const QStringList files = m_files.values();
    m_folders.clear();
    m_files.clear();
    struct SState
    {
        std::atomic<bool> done{false};
        bool ok = false;
        QString failure;
    };
    const auto state = std::make_shared<SState>();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        state->ok = syncGroup(files, folders, &state->failure);
    } else {
        // The UI keeps painting while the worker syncs; the request group's
        // wait holds input off meanwhile, as it does for the server.
        CRequestGroup wait;
        wait.setReason(QStringLiteral("making the saved files durable"));
        const int step = wait.addStep(QStringLiteral("sync"));
        QPointer<CRequestGroup> waiting(&wait);
        std::thread worker([state, files, folders, waiting, step] {
            state->ok = syncGroup(files, folders, &state->failure);
            state->done = true;
            QMetaObject::invokeMethod(
                waiting.data(), [waiting, step] {
                    if (waiting)
                        waiting->finish(step, true);
                },
                Qt::QueuedConnection);
        });
        wait.wait(CWaits::transfer());
        // A sync that outlasts the wait is still waited for: only its end
        // tells whether the files are durable.
        worker.join();
    }
    ++m_syncs;
    if (!state->ok) {
        m_failed = true;
        logWarning(QStringLiteral("Cannot make the saved files durable: %1").arg(state->failure));
    }
    return state->ok;
}

CDurableGroup* CDurableGroup::current() { return t_current; }

bool CDurableGroup::writeFile(CDurableGroup* group, const QString& path, const QByteArray& bytes, QString* error)
{
    if (group)
        return group->write(path, bytes, error);
    // Not QSaveFile: its commit() answers true after a buffered write that
    // the disk refused (ENOSPC), leaving an empty file under the real name.
    QString failure;
    if (CDurableFile::writeWhole(path, bytes, &failure))
        return true;
    logWarning(QStringLiteral("Cannot make %1 durable: %2").arg(path, failure));
    if (error)
        *error = failure;
    return false;
}

bool CDurableGroup::commitBeforeSend()
{
    CDurableGroup* group = current();
    return !group || group->commit();
}

CDurableGroup::CScope::CScope(CDurableGroup* group)
    : m_outer(t_current)
{
    t_current = group;
}

CDurableGroup::CScope::~CScope() { t_current = m_outer; }

} // namespace kalvora
