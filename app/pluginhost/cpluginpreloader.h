#pragma once
// Maps and links the plug-in files in a thread of its own while the start-up
// talks to the server, so that the host's own QPluginLoader finds each
// library loaded and only creates the plug-in (on the main thread). No
// plug-in code is run here, only the libraries' own initialisers.

#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QPluginLoader;

class CPluginPreloader
{
public:
    CPluginPreloader();
    ~CPluginPreloader();
    CPluginPreloader(const CPluginPreloader&) = delete;
    CPluginPreloader& operator=(const CPluginPreloader&) = delete;

    // Starts loading `paths` in order; does nothing while loaders are held.
    void start(const QStringList& paths);
    // Returns once the thread is past `path` (at once for a path not given
    // to start()), so that the caller may load it itself.
    void waitFor(const QString& path);
    // Why the thread's load of `path` failed, empty when it did not (or has
    // not yet run): the library is then marked failed, and a later loader of
    // the same file tells only an unknown error.
    QString failure(const QString& path);
    // Waits for the thread and gives up the loaders' hold on the libraries;
    // called once the host's loaders hold those they keep.
    void release();

private:
    QStringList m_paths;
    std::vector<std::unique_ptr<QPluginLoader>> m_loaders;
    QStringList m_failures; // by index of m_paths, under m_mutex
    std::mutex m_mutex;
    std::condition_variable m_progress;
    int m_done = 0;
    std::thread m_thread;
};
