#pragma once
// Files written together and made durable as one, as a database commits a
// group of writes with one flush: each file goes to a temporary name in its
// folder and is renamed into place without a sync (the old file stays whole
// when a write fails), and commit() then syncs the group's files and each of
// their folders once, in one go off the UI thread. Writers take an optional
// group; without one they commit each file durably by itself.
//
// While a CScope is open, the writers that were given no group (outbox marks,
// tag files) write into the scope's group, and a send of a patient file
// commits the group first: nothing goes out before it is durable here. A
// group that failed (a write refused, a folder that could not be synced)
// stays failed and refuses every later send of its scope.

#include "commonstore_global.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>

class QIODevice;

namespace kalvora {

class COMMONSTORE_EXPORT CDurableGroup
{
public:
    CDurableGroup() = default;
    CDurableGroup(const CDurableGroup&) = delete;
    CDurableGroup& operator=(const CDurableGroup&) = delete;

    // Writes `bytes` to `path` through a temporary name in its folder, renamed
    // into place; made durable by commit(). False (the group failed) when the
    // file could not be written; `error` tells why.
    bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // `source` copied to `target` as write() writes (a copy, without a sync).
    bool copy(const QString& source, const QString& target, QString* error = nullptr);
    // A file written by other means that commit() makes durable with the rest.
    void add(const QString& path);
    // Takes over what `other` wrote and did not make durable yet (not its failure).
    void merge(const CDurableGroup& other)
    {
        m_files += other.m_files;
        m_folders += other.m_folders;
    }
    // Takes over what `other` wrote and did not make durable yet, and its
    // failure; `other` keeps nothing pending.
    void takeOver(CDurableGroup& other)
    {
        merge(other);
        other.m_files.clear();
        other.m_folders.clear();
        m_failed = m_failed || other.m_failed;
    }
    // Remembers a write of the group's that failed elsewhere.
    void setFailed() { m_failed = true; }

    bool hasPending() const { return !m_folders.isEmpty(); }
    bool failed() const { return m_failed; }
    // Commits of this group that had something to make durable.
    int syncCount() const { return m_syncs; }

    // Syncs the files and folders written into; true when everything written so
    // far is durable. From the UI thread the sync runs on a worker while the
    // wait of a request group holds input off and the UI paints.
    bool commit();

    // The group of the innermost open scope of this thread, nullptr outside one.
    static CDurableGroup* current();

    // `bytes` written to `path`: into `group` when there is one, else
    // durably by itself through the one writer (CDurableFile).
    static bool writeFile(CDurableGroup* group, const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Before a send: commits the current group's pending files. False when
    // the group failed, so that nothing of it is sent; true outside a scope.
    static bool commitBeforeSend();

    class COMMONSTORE_EXPORT CScope
    {
    public:
        explicit CScope(CDurableGroup* group);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CDurableGroup* m_outer = nullptr;
    };

private:
    bool place(const QString& path, QString* error, const std::function<bool(QIODevice*)>& fill);

    QSet<QString> m_files;   // absolute paths not yet durable
    QSet<QString> m_folders; // their folders
    bool m_failed = false;
    int m_syncs = 0;
};

} // namespace kalvora
