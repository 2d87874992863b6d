#include "pluginhost/cpluginpreloader.h"

#include <QPluginLoader>

CPluginPreloader::CPluginPreloader() = default;

CPluginPreloader::~CPluginPreloader() { release(); }

void CPluginPreloader::start(const QStringList& paths)
{
    if (!m_loaders.empty() || m_thread.joinable())
        return;
    // The loaders are made here; the thread only loads them, each before
    // m_done passes it, and nothing else touches one until then.
    m_paths = paths;
    m_done = 0;
    for (const QString& path : paths)
        m_loaders.push_back(std::make_unique<QPluginLoader>(path));
    m_thread = std::thread([this] {
        for (const std::unique_ptr<QPluginLoader>& loader : m_loaders) {
            loader->load(); // a failure is met again, and logged, by the host's own loader
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_done;
            m_progress.notify_all();
        }
    });
}

void CPluginPreloader::waitFor(const QString& path)
{
    const int index = m_paths.indexOf(path);
    if (index < 0 || !m_thread.joinable())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_progress.wait(lock, [this, index] { return m_done > index; });
}

void CPluginPreloader::release()
{
    if (m_thread.joinable())
        m_thread.join();
    // The host's loaders hold their own reference; a library nobody kept
    // (not a plug-in, a failed one) is unloaded here.
    for (const std::unique_ptr<QPluginLoader>& loader : m_loaders)
        loader->unload();
    m_loaders.clear();
    m_paths.clear();
}
