/*
 * Settles, before log-in, which web server the program talks to and whether the start-up can go
 * on. The base URL comes from the server configuration file or, failing that, from the local
 * settings, whose address is then moved into the file. The reachability check reads the file again
 * instead of being handed the address, so the set-up has to run first. The version check sends its
 * request through the hub's HTTP client and waits for the reply. Failures to write, save or start
 * something are logged and do not end the flow by themselves.
 */
#include "serveraddress/webserveraddress.h"

#include "chttpclient.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "info/cgetversions.h"
#include "kpserverconfig.h"
#include "logsink.h"
#include "settings/clocalsettingdata.h"
#include "transfer/crequestgroup.h"
#include "translation.h"
#include "version/installedcomponents.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>

namespace kalvora {

const char* const kRequiredServerVersion = "5.2.1";

namespace {

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

bool startDetached(const QString& program)
{
    // Started with a program path and no shell; the path may use backslashes.
    QString path = program;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty, missing or non-executable path is turned down here, so the caller can log the
    // failed start.
    if (path.isEmpty() || !QFileInfo(path).isExecutable())
        return false;
    // The separate, empty argument list keeps the path whole: spaces in an install folder do not
    // split it.
    return QProcess::startDetached(path, QStringList());
}

} // namespace

QString webServerBaseUrl(const SServerConf& conf)
{
    return QStringLiteral("%1://%2:%3")
        .arg(conf.nProtocol == 1 ? QStringLiteral("https") : QStringLiteral("http"), conf.strIPAddress)
        .arg(conf.nPort);
}

QString setupWebServerAddress(kprestclient::CHttpClient& client, CLocalSettingData* local,
                              const std::function<bool()>& saveLocalSettings)
{
    SServerConf conf;
    if (readWebServerSettings(conf) == 0 && !conf.strIPAddress.isEmpty()) {
        client.setBaseUrl(webServerBaseUrl(conf));
        return conf.strIPAddress;
    }
    // Without local settings the address is empty and the port 0, and the URL and the file are
    // still made from these.
    const QString address = local ? local->getServerIPAddress() : QString();
    const int port = local ? local->getServerPort() : 0;
    client.setBaseUrl(QStringLiteral("http://%1:%2").arg(address).arg(port));
    SServerConf written;
    written.strIPAddress = address;
    written.nSearchPort = port;
    written.nPort = port;
    written.nProtocol = 0;
    written.nServerSearchTimeout = conf.nServerSearchTimeout;
    if (writeServerConfig(written) != 0)
        logMain(Logsink::Warning, QStringLiteral("Failed to write the server configuration file."));
    if (local) {
        // Address and port were copied above, so emptying the settings does not change the address
        // returned.
        local->setServerIPAddress(QString());
        local->setServerPort(43112);
        if (saveLocalSettings && !saveLocalSettings())
            logMain(Logsink::Warning, QStringLiteral("Failed to save the local setting file."));
    }
    return address;
}

bool checkWebServerReachable(kprestclient::CHttpClient& client, QWidget* parent, const SServerCheckHooks& hooks)
{
    const auto installed = [&hooks] {
        return hooks.isWebServerInstalled ? hooks.isWebServerInstalled() : isWebServerInstalled();
    };
    // The time-out has a floor: 500 becomes 3000, while 10000 stays. Without a ping hook the
    // result is -1, which counts as no answer.
    const auto ping = [&hooks](int timeoutMs) { return hooks.ping ? hooks.ping(qMax(timeoutMs, 3000)) : -1; };
    // A refused certificate is named with the failure: the host, the reason, the issuer.
    const auto withRefusal = [&hooks](const QString& text) {
        // Asked when the message is built, after the ping it explains, because the hook tells of
        // the last ping.
        const QString why = hooks.refusal ? hooks.refusal() : QString();
        return why.isEmpty() ? text : text + QStringLiteral("\n\n") + why;
    };

    SServerConf conf;
    readWebServerSettings(conf);
    if (ping(conf.nServerSearchTimeout) == 0)
        return true;

    // An installed server without an address in the file gets neither dialog and goes on to the
    // second ping.
    if (!conf.strIPAddress.isEmpty() && installed()) {
        const MessageButtons buttons {{msg("Yes"), QDialogButtonBox::YesRole},
                                      {msg("No"), QDialogButtonBox::NoRole}};
        const QString text = QStringLiteral("%1\n%2").arg(withRefusal(msg("Server IP checking error.")),
                                                          msg("Open Server Control Panel?"));
        // A result of 1 is taken as Yes: the start-up then stops, whether or not the panel could
        // be started.
        if (showMessageBoxEx(msg("Question"), text, 4, buttons, parent) == 1) {
            const QString panel = getServerPanelProgramPath();
            const bool started = hooks.startControlPanel ? hooks.startControlPanel(panel) : startDetached(panel);
            if (!started)
                logMain(Logsink::Warning, QStringLiteral("Failed to start the server control panel."));
            return false;
        }
    } else if (!installed()) {
        showMessageBox(msg("WARNING"), withRefusal(msg("Failed to connect to server.")), 2, parent);
    }
    // The server may have come up while a dialog was open, so it is tried again before the quick
    // settings are shown.
    if (ping(conf.nServerSearchTimeout) == 0)
        return true;

    for (;;) {
        if (!hooks.showQuickSettings || !hooks.showQuickSettings())
            return false;
        logMain(Logsink::Info, QStringLiteral("Accepted Quick Settings"));
        SServerConf repaired;
        // The dialog's outcome is picked up from the file. If that gives no address, the client
        // keeps its former URL and the ping is still tried.
        if (readWebServerSettings(repaired) == 0 && !repaired.strIPAddress.isEmpty())
            client.setBaseUrl(webServerBaseUrl(repaired));
        if (ping(repaired.nServerSearchTimeout) == 0)
            return true;
    }
}

bool checkServerVersion(QWidget* parent)
{
    // Matches none of the codes tested below, so a request that fails or times out lets the
    // start-up go on.
    int code = -1;
    auto* request = new kpquellarclient::info::CGetVersions(CCommonstore::getInstance().getHttpClient());
    CRequestGroup group;
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        logMain(Logsink::Info, QStringLiteral("Failed to fetch server version: %1").arg(int(error)));
    });
    const int member = group.add(request, QStringLiteral("CGetVersions"), [&code, request](bool ok, int networkError, int errorCode) {
        if (!ok) {
            logMain(Logsink::Info, QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                       .arg(networkError)
                                       .arg(errorCode));
            return;
        }
        const QString version = request->currentVersionName;
        CCommonstore::getInstance().setServerVersion(version);
        logMain(Logsink::Debug, QStringLiteral("Successed to get a web server version. : %1").arg(version));
        code = compareVersion(false, version, QLatin1String(kRequiredServerVersion));
    });
    const QPointer<QWidget> window(parent);
    // A request that was not sent has no reply to wait for, so this is tested before the blocking
    // wait.
    if (group.outcome(member).state == CRequestGroup::eNotSent)
        logMain(Logsink::Critical, QStringLiteral("Failed to fetch server version."));
    else if (group.wait(CWaits::get("BLOCKINGCALL", 90000)).outcomes.value(0).state == CRequestGroup::eTimedOut)
        logMain(Logsink::Debug, QStringLiteral("CGetVersions : Not responding"));
    // Against "5.2.1", "5.1.9" is a minor step behind and only warns, while "4.9.0" is a major
    // step behind and returns false.
    if (code == eVersionMinorOlder || code == eVersionMicroOlder || code == eVersionMajorOlder) {
        const QString message =
            makeServerVersionMessage(code, QStringLiteral("Hubrix"), QStringLiteral("Kalvora"), true);
        // On the window only where it outlived the wait.
        showMessageBox(msg("WARNING"), message, 2, window.data());
        return code != eVersionMajorOlder;
    }
    return true;
}

} // namespace kalvora
