#include "cserverconfigwatcher.h"

#include "kpserverconfig.h"

#include <QFileInfo>

CServerConfigWatcher::CServerConfigWatcher()
{
    qRegisterMetaType<SServerConf>("SServerConf");
    connect(&m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &CServerConfigWatcher::SlotDetectFileModified);
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this, &CServerConfigWatcher::SlotDetectFileModified);
}

CServerConfigWatcher::~CServerConfigWatcher()
{
    StopWatch();
}

void CServerConfigWatcher::StartWatch()
{
    StopWatch();
    kalvora::readWebServerConfig(m_stored);
    const QString file = kalvora::getServerConfigFilePath();
    if (file.isEmpty())
        return;
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo::exists(file))
        m_fileWatcher.addPath(file);
    m_folderWatcher.addPath(folder);
}

void CServerConfigWatcher::StopWatch()
{
    if (!m_fileWatcher.files().isEmpty())
        m_fileWatcher.removePaths(m_fileWatcher.files());
    if (!m_folderWatcher.directories().isEmpty())
        m_folderWatcher.removePaths(m_folderWatcher.directories());
}

void CServerConfigWatcher::SlotDetectFileModified(const QString& path)
{
    const QString file = kalvora::getServerConfigFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    if (path != file && path != folder)
        return;
    SServerConf fresh;
    if (kalvora::readWebServerConfig(fresh) == 0
        && (fresh.strIPAddress != m_stored.strIPAddress || fresh.nPort != m_stored.nPort
            || fresh.nProtocol != m_stored.nProtocol)) {
        if (!m_emitting) {
            m_emitting = true;
            const SServerConf before = m_stored;
            emit SignalServerConfigChanged(before, fresh);
            m_emitting = false;
        }
        m_stored = fresh;
    }
    StartWatch();
}
