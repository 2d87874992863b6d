#include "transfer/cdurablegroup.h"

#include "cwaits.h"
#include "logsink.h"
#include "transfer/crequestgroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStringList>
#include <QThread>
#include <QUuid>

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

// syncfs() on a folder's descriptor flushes the data and the renames of
// everything written on its file system, so folders on one file system take
// one call. On Windows the group's commit maps to FlushFileBuffers on each
// file and on the folder. The number of calls made goes to `syncs`.
bool syncFolders(const QStringList& folders, QString* failure, int* syncs)
{
    QSet<dev_t> synced;
    for (const QString& folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status {};
        bool ok = fd >= 0 && ::fstat(fd, &status) == 0;
        if (ok && !synced.contains(status.st_dev)) {
            ok = ::syncfs(fd) == 0;
            ++*syncs;
            synced.insert(status.st_dev);
        }
        if (!ok) {
            *failure = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        ::close(fd);
    }
    return true;
}

} // namespace

bool CDurableGroup::write(const QString& path, const QByteArray& bytes, QString* error)
{
    return place(path, error, [&bytes](QFile* file) { return file->write(bytes) == bytes.size(); });
}

bool CDurableGroup::copy(const QString& source, const QString& target, QString* error)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) {
        m_failed = true;
        if (error)
            *error = from.errorString();
        return false;
    }
    return place(target, error, [&from](QFile* file) {
        constexpr qint64 kBlock = 1 << 20;
        QByteArray block;
        while (!(block = from.read(kBlock)).isEmpty())
            if (file->write(block) != block.size())
                return false;
        return from.error() == QFileDevice::NoError && from.atEnd();
    });
}

bool CDurableGroup::place(const QString& path, QString* error, const std::function<bool(QFile*)>& fill)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // In the target's folder, so that the rename replaces it in one step.
    const QString temporary =
        folder + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
    QFile file(temporary);
    QString reason;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !fill(&file) || !file.flush())
        reason = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("cannot read the source");
    file.close();
    if (reason.isEmpty() && target.exists())
        file.setPermissions(QFile::permissions(path));
    if (reason.isEmpty()
        && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty()) {
        QFile::remove(temporary);
        m_failed = true;
        if (error)
            *error = reason;
        return false;
    }
    m_folders.insert(folder);
    return true;
}

void CDurableGroup::add(const QString& path) { m_folders.insert(QFileInfo(path).absolutePath()); }

bool CDurableGroup::commit()
{
    if (m_failed)
        return false;
    if (m_folders.isEmpty())
        return true;
    QStringList folders = m_folders.values();
    folders.sort();
    m_folders.clear();
    struct SState
    {
        std::atomic<bool> done{false};
        bool ok = false;
        int syncs = 0;
        QString failure;
    };
    const auto state = std::make_shared<SState>();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        state->ok = syncFolders(folders, &state->failure, &state->syncs);
    } else {
        // The UI keeps painting while the worker syncs; the request group's
        // wait holds input off meanwhile, as it does for the server.
        CRequestGroup wait;
        wait.setReason(QStringLiteral("making the saved files durable"));
        const int step = wait.addStep(QStringLiteral("syncfs"));
        QPointer<CRequestGroup> waiting(&wait);
        std::thread worker([state, folders, waiting, step] {
            state->ok = syncFolders(folders, &state->failure, &state->syncs);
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
    m_syncs += state->syncs;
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
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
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
