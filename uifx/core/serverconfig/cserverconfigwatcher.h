#pragma once
// Watches "KpServerConfig.ini" and reports changes of the server address,
// port or protocol.

#include "sserverconf.h"

#include <QFileSystemWatcher>
#include <QObject>

class CServerConfigWatcher : public QObject
{
    Q_OBJECT
public:
    CServerConfigWatcher();
    ~CServerConfigWatcher() override;

    void StartWatch();
    void StopWatch();

    // Start/stop names the main window's host uses.
    void start() { StartWatch(); }
    void stop() { StopWatch(); }

    SServerConf storedConfig() const { return m_stored; }

signals:
    void SignalServerConfigChanged(SServerConf sOldServerConf, SServerConf sNewServerConf);

private slots:
    void SlotDetectFileModified(const QString& path);

private:
    QFileSystemWatcher m_fileWatcher;
    QFileSystemWatcher m_folderWatcher;
    SServerConf m_stored;
    bool m_emitting = false;
};
