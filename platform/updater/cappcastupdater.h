#pragma once
// The update checker of this build: fetches the appcast feed (RSS with
// Sparkle version attributes) on a thread of its own, compares the newest
// release with the program's version and reports it in the log, in
// lastResult() and to the found callback. A newer release is announced only;
// nothing is downloaded and no installer is run.

#include "iupdater.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <memory>

namespace kalvoraupdater {

struct SAppcastResult
{
    bool checked = false;     // a check has finished
    bool failed = false;      // the feed could not be fetched or read
    QString newestVersion;    // the feed's newest release, empty when none
    bool updateAvailable = false;
    QString errorText;
};

// The newest release of a feed; false when the text is not an appcast.
bool parseAppcast(const QByteArray& xml, QString& newestVersion, QString* errorText = nullptr);
// Negative, 0 or positive as version a is lower, equal or higher than b
// (dot-separated numbers, missing parts 0).
int compareVersions(const QString& a, const QString& b);

class CAppcastUpdater : public IUpdater
{
public:
    CAppcastUpdater();
    ~CAppcastUpdater() override;

    void setRegistryPath(const QByteArray& path) override;
    void setAppcastUrl(const QByteArray& url) override;
    void setAppDetails(const QString& companyName, const QString& appName, const QString& appVersion) override;
    void setLang(const QByteArray& language) override;
    void setUpdateCheckInterval(int seconds) override;
    void setAutomaticCheckForUpdates(int on) override;
    void setCanShutdownCallback(CanShutdownCallback callback) override;
    void setShutdownRequestCallback(Callback callback) override;
    void setErrorCallback(Callback callback) override;
    void setUpdateCancelledCallback(Callback callback) override;
    void setUpdateFoundCallback(FoundCallback callback) override;
    void init() override;
    void checkUpdateWithoutUi() override;
    void cleanup() override;

    bool isInitialized() const { return m_initialized; }
    SAppcastResult lastResult() const;
    // Waits for a running check to end; true when none runs afterwards.
    bool waitForCheck(int milliseconds);

private:
    void runCheck(const QString& url, const QString& appVersion);

    QByteArray m_registryPath;
    QByteArray m_appcastUrl;
    QString m_companyName;
    QString m_appName;
    QString m_appVersion;
    QByteArray m_language;
    int m_checkIntervalSeconds = 0;
    int m_automatic = 0;
    CanShutdownCallback m_canShutdown = nullptr;
    Callback m_shutdownRequest = nullptr;
    Callback m_error = nullptr;
    Callback m_cancelled = nullptr;
    FoundCallback m_found = nullptr;
    bool m_initialized = false;
    std::unique_ptr<QThread> m_thread;
    mutable QMutex m_mutex;
    SAppcastResult m_result;
};

} // namespace kalvoraupdater
