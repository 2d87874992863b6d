#pragma once
// Before anybody logs in: the web server's address, whether it answers, and
// whether its version is one this program works with.

#include "sserverconf.h"

#include <QString>

#include <functional>

class QWidget;

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class CLocalSettingData;

extern const char* const kRequiredServerVersion; // "5.2.1"

// "%1://%2:%3": "https" for protocol 1, else "http"; the address; the server port.
QString webServerBaseUrl(const SServerConf& conf);

// Sets the client's base URL from the server configuration file. Without a
// usable file the older address of the local settings is taken over: the file
// is written with it, the local settings' address is emptied, their port set
// to 43112 and the local setting file saved (saveLocalSettings). Returns the
// address used (may be empty).
QString setupWebServerAddress(kprestclient::CHttpClient& client, CLocalSettingData* local,
                              const std::function<bool()>& saveLocalSettings);

// What the reachability check needs of the main window.
struct SServerCheckHooks
{
    // 0 when the web server answered the ping within the time-out (ms).
    std::function<int(int timeoutMs)> ping;
    // Why the last ping failed where its connection could say (a refused
    // certificate, as tlsrefusal.h tells it); empty otherwise.
    std::function<QString()> refusal;
    // The quick settings dialog; true when accepted.
    std::function<bool()> showQuickSettings;
    // Defaults: the registry look-up and a detached start of the control panel.
    std::function<bool()> isWebServerInstalled;
    std::function<bool(const QString& program)> startControlPanel;
};

// True when the web server answers, at once or after the user repaired the
// address; false when the start-up must stop.
bool checkWebServerReachable(kprestclient::CHttpClient& client, QWidget* parent, const SServerCheckHooks& hooks);

// Asks the server's version, keeps it in the data hub and warns when it is
// older than required; false only when the server is too old to work with.
bool checkServerVersion(QWidget* parent);

} // namespace kalvora
