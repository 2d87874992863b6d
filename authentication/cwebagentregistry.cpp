// Where the web agent is installed, from the registry layer.
#include "cauthenticationtcpclient.h"

#include "logsink.h"

#include "registry/cregistryreader.h"

namespace auth_helper {

namespace {
const char* const kAgentKey = "Software\\Velmora\\Mossgate\\Tandrel";

QString agentValue(const char* name)
{
    return kalvora::ReadRegistryKey(kalvora::HKEY_LOCAL_MACHINE_ROOT, QString::fromLatin1(kAgentKey),
                                    QString::fromLatin1(name), false);
}
} // namespace

// An empty value counts as not installed. The folder is written only on success, so a failed
// look-up leaves the caller's string as it was.
bool getWebAgentInstalledDirectory(QString& folder)
{
    const QString value = agentValue("InstalledDirectory");
    if (value.isEmpty()) {
        Logsink::GetInstance().Log("RegWebServerInfo", Logsink::Debug, "cannot find installed path of web agent in registry");
        return false;
    }
    folder = value;
    return true;
}

// Needs both registry values and fails if either is empty; the folder look-up logs its own
// failure, so nothing is logged for it here.
bool getWebAgentProcessPath(QString& path)
{
    QString folder;
    if (!getWebAgentInstalledDirectory(folder))
        return false;
    const QString name = agentValue("ProcessName");
    if (name.isEmpty()) {
        Logsink::GetInstance().Log("RegWebServerInfo", Logsink::Debug, "cannot fine process name of web agent port in registry");
        return false;
    }
    // A folder /opt/agent and a name agentd give /opt/agent/agentd.
    path = QStringLiteral("%1/%2").arg(folder, name);
    return true;
}

} // namespace auth_helper
