#pragma once
// The update library as the main program calls it: details of the program and
// the feed, callbacks, initialisation, a silent check, clean-up. The library
// runs its checks on a thread of its own and calls the callbacks from there.

#include <QByteArray>
#include <QString>

namespace kalvoraupdater {

typedef int (*CanShutdownCallback)();
typedef void (*Callback)();
// Given the newest release's version.
typedef void (*FoundCallback)(const QString& version);

class IUpdater
{
public:
    virtual ~IUpdater() = default;

    virtual void setRegistryPath(const QByteArray& path) = 0;   // Latin-1
    virtual void setAppcastUrl(const QByteArray& url) = 0;      // Latin-1
    virtual void setAppDetails(const QString& companyName, const QString& appName, const QString& appVersion) = 0;
    virtual void setLang(const QByteArray& language) = 0;       // Latin-1, e.g. "en_US"
    virtual void setUpdateCheckInterval(int seconds) = 0;
    virtual void setAutomaticCheckForUpdates(int on) = 0;
    virtual void setCanShutdownCallback(CanShutdownCallback callback) = 0;
    virtual void setShutdownRequestCallback(Callback callback) = 0;
    virtual void setErrorCallback(Callback callback) = 0;
    virtual void setUpdateCancelledCallback(Callback callback) = 0;
    // Called from the checking thread when the feed has a newer release.
    virtual void setUpdateFoundCallback(FoundCallback callback) { (void)callback; }
    virtual void init() = 0;
    virtual void checkUpdateWithoutUi() = 0;
    virtual void cleanup() = 0;
};

// The process's updater: the feed reader of this build unless a test set another.
IUpdater& updater();
// Replaces the process's updater (not owned); null restores the default.
void setUpdater(IUpdater* replacement);

} // namespace kalvoraupdater
