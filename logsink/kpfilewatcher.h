/*
 * Forwards QFileSystemWatcher's change signal to a function pointer through trackChanged, which
 * first adds the path again if the watch was dropped, so that later changes are still reported.
 */
#pragma once
// Watches one file and calls a plain callback when it changes.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#if defined(LOGSINK_LIBRARY)
#define KPFILEWATCHER_EXPORT Q_DECL_EXPORT
#else
#define KPFILEWATCHER_EXPORT Q_DECL_IMPORT
#endif

class KPFILEWATCHER_EXPORT KpFileWatcher : public QObject
{
    Q_OBJECT
public:
    typedef void (*Callback)(const QString& path);

    KpFileWatcher(const QString& path, Callback callback);
    ~KpFileWatcher() override;

public slots:
    void trackChanged(const QString& path);

private:
    QFileSystemWatcher m_watcher;
    QString m_path;
    // May be null; a change then calls nothing.
    Callback m_callback = nullptr;
};
