#include "kpfilewatcher.h"

#include <QFileInfo>

KpFileWatcher::KpFileWatcher(const QString& path, Callback callback)
    : m_path(path), m_callback(callback)
{
    m_watcher.addPath(path);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &KpFileWatcher::trackChanged);
}

KpFileWatcher::~KpFileWatcher() = default;

void KpFileWatcher::trackChanged(const QString& path)
{
    // Editors often replace the file (write to a new name and rename), which
    // drops the inotify watch; re-add the path whenever it exists again.
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    if (m_callback)
        m_callback(path);
}
