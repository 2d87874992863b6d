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
    m_failures = QStringList();
    for (int i = 0; i < paths.size(); ++i)
        m_failures << QString();
    m_done = 0;
    for (const QString& path : paths)
        m_loaders.push_back(std::make_unique<QPluginLoader>(path));
    m_thread = std::thread([this] {
        for (const std::unique_ptr<QPluginLoader>& loader : m_loaders) {
            const QString failure = loader->load() ? QString() : loader->errorString();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failures[m_done] = failure;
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

QString CPluginPreloader::failure(const QString& path)
{
    const int index = m_paths.indexOf(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < m_done ? m_failures.at(index) : QString();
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
    m_failures.clear();
}
