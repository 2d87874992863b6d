/*
 * Decides whether to watch for new releases, sets up the update library and turns its callbacks
 * into log lines, a notice or a program exit. Initialization passes a chain of gates: server
 * version, fetched settings, then two switches in them; a closed gate returns false before the
 * library is touched. The callbacks may arrive on the library's thread, so those that reach the
 * GUI or the event loop queue their work to the application object. g_initialized records that a
 * cleanup is due, and g_noticeParent holds the window for the notice.
 */
#include "update/cupdatenotifier.h"

#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "iupdater.h"
#include "keynames/kalvorakeys.h"
#include "kpserverconfig.h"
#include "logsink.h"
#include "settings/cgetsettingvalues.h"
#include "transfer/crequestgroup.h"
#include "translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QVersionNumber>

#include <atomic>

namespace {

// Four fields, of which applicationVersion passes on three: the library and the user see "1.3.8".
const char* const kProgramVersion = "1.3.8.2";
const char* const kMinimumServerVersion = "5.4.0";
std::atomic<bool> g_initialized {false};
// The window the news of a newer release is shown over; GUI thread only.
QPointer<QWidget> g_noticeParent;

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

// "TRUE" and "True" count as true; "1", "yes" and an empty value count as false.
bool isTrue(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Tries an exact match first, then the special cases, then the first two letters. An exact match,
// which ignores case, returns the caller's spelling rather than the list's.
QString CUpdateNotifier::chooseUpdateLanguage(const QString& language)
{
    const QStringList& locales = kalvora::SUPPORTED_LOCALES;
    if (locales.contains(language, Qt::CaseInsensitive))
        return language;
    // A bare code such as "fr" that is not itself listed ends here; no search for a longer locale
    // like fr_FR is made.
    if (language.size() <= 2)
        return QStringLiteral("en_US");
    // Must come before the search below, which would take whichever "zh" locale stands first in
    // the list.
    if (language == QLatin1String("zh_SG"))
        return QStringLiteral("zh_CN");
    const QString code = language.left(2);
    // The list's order decides between several locales of one language. The comparison is
    // case-sensitive and looks anywhere in the locale, not just at its start.
    for (const QString& locale : locales) {
        if (locale.contains(code))
            return locale;
    }
    return QStringLiteral("en_US");
}

QString CUpdateNotifier::appcastUrl(const SServerConf& conf, const QString& appName, const QString& language)
{
    // Protocol 1 means https; any other number gives http.
    const QString base = QStringLiteral("%1://%2:%3")
                             .arg(conf.nProtocol == 1 ? QStringLiteral("https") : QStringLiteral("http"), conf.strIPAddress)
                             .arg(conf.nPort);
    // Base64 may hold "/" and "+": percent-encoded in the path.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(appName.toUtf8().toBase64())));
    // The three values go into one arg() call on purpose. "Kalvora" becomes "S2Fsdm9yYQ%3D%3D",
    // and chained calls would take the "%3" in it for a place marker.
    return QStringLiteral("%1/updaterapi/release-appcast/xml/%2/%3")
        .arg(base, name, QString::fromLatin1(QUrl::toPercentEncoding(language)));
}

QString CUpdateNotifier::applicationVersion(const QString& programVersion)
{
    const QStringList parts = programVersion.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return programVersion;
    return parts.mid(0, 3).join(QLatin1Char('.'));
}

// Blocks until the answer or the timeout. On success entries are added to the map, which is not
// cleared first; a repeated key keeps its last value. A missing client, an unsent request, an
// error and a timeout all give -1.
int CUpdateNotifier::fetchSettingValues(const QString& section, QMap<QString, QString>& values)
{
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    if (!client)
        return -1;
    auto* request = new kpquellarclient::settings::CGetSettingValues(client);
    request->section = section;
    kalvora::CRequestGroup group;
    // The callback holds a reference to the caller's map and a bare pointer to the request, so
    // both must outlive its run.
    const int member = group.add(request, QStringLiteral("GetSettingValues"), [&values, request](bool ok, int networkError, int errorCode) {
        if (!ok) {
            logMain(Logsink::Info, QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                       .arg(networkError)
                                       .arg(errorCode));
            return;
        }
        for (const kpquellarclient::settings::SSettingValue& entry : qAsConst(request->values))
            values[entry.key] = entry.value;
    });
    // An unsent request leaves here, without a wait and without the "Not responding" line.
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent)
        return -1;
    const kalvora::CRequestGroup::EState state = group.wait(kalvora::CWaits::get("BLOCKINGCALL", 90000)).outcomes.value(0).state;
    // "Finished processing" also covers an answer that was an error; only a timeout is logged
    // differently.
    logMain(Logsink::Debug, state != kalvora::CRequestGroup::eTimedOut ? QStringLiteral("GetSettingValues : Finished processing")
                                                                       : QStringLiteral("GetSettingValues : Not responding"));
    return state == kalvora::CRequestGroup::eSucceeded ? 0 : -1;
}

bool CUpdateNotifier::initializeUpdateNotification(const QString& updateLanguage, QWidget* parent)
{
    logMain(Logsink::Debug, QStringLiteral("Initialize Update Notification"));
    const QString serverVersion = kalvora::CCommonstore::getInstance().getServerVersion();
    // The one gate that tells the user; the later ones only write to the log or return silently.
    if (serverVersion.isEmpty()) {
        logMain(Logsink::Debug, QStringLiteral("Failed to get server version"));
        kalvora::showMessageBox(kalvora::msg("WARNING"),
                                kalvora::msg("Connection failed to the %1. For successful connection, "
                                             "%1 v%2 or higher must be installed and running.")
                                    .arg(QStringLiteral("Hubrix"), QStringLiteral("5.2.1")),
                                2, parent);
        return false;
    }
    logMain(Logsink::Info, QStringLiteral("Server Version: %1").arg(serverVersion));
    // Compared number by number, so 5.10.0 ranks above 5.4.0, which a text comparison would
    // reverse. Text without a leading number gives a null version, which ranks below and stops
    // here too.
    if (QVersionNumber::fromString(serverVersion) < QVersionNumber::fromString(QLatin1String(kMinimumServerVersion))) {
        logMain(Logsink::Info, QStringLiteral("Hubrix version(%1) doesn't support Update Notification.").arg(serverVersion));
        return false;
    }
    QMap<QString, QString> values;
    // Becomes null if the widget is destroyed while the fetch waits. The raw parent pointer must
    // not be used after the fetch until this has been checked; a call without a parent skips that
    // check.
    const QPointer<QWidget> window(parent);
    const int fetched = fetchSettingValues(QStringLiteral("Updater"), values);
    // The window the notices stand on closed during the wait: nothing to set up for it.
    if (parent && !window)
        return false;
    // No return is needed: after a failed fetch the map is empty, and the "false" default below
    // ends the set-up.
    if (fetched != 0)
        logMain(Logsink::Info, QStringLiteral("Failed to get Updater setting. - %1").arg(fetched));
    if (!isTrue(values.value(QStringLiteral("isEnabled"), QStringLiteral("false")))) {
        logMain(Logsink::Info, QStringLiteral("Freshet is disabled."));
        return false;
    }
    if (!isTrue(values.value(QStringLiteral("isAlarmEnabled"), QStringLiteral("false")))) {
        logMain(Logsink::Info, QStringLiteral("Updated Notification setting is off."));
        return false;
    }

    SServerConf conf;
    kalvora::readWebServerSettings(conf);
    const QString appName = QStringLiteral("Kalvora");
    QString language = updateLanguage.trimmed();
    if (language.isEmpty())
        language = QStringLiteral("en_US");

    kalvoraupdater::IUpdater& updater = kalvoraupdater::updater();
    // The address, details, callbacks and notice window are all set before init(), so no callback
    // can find them missing once the library starts working.
    updater.setRegistryPath(QStringLiteral("SOFTWARE\\VELMORA\\Update\\%1").arg(appName).toLatin1());
    updater.setAppcastUrl(appcastUrl(conf, appName, language).toLatin1());
    updater.setAppDetails(QStringLiteral("Velmora"), appName, applicationVersion(QLatin1String(kProgramVersion)));
    updater.setLang(language.toLatin1());
    // 7 * 86400 = 604800, the seconds in a week. Automatic checks are switched off in the next
    // line, so the check at the end of this method is started explicitly.
    updater.setUpdateCheckInterval(7 * 86400);
    updater.setAutomaticCheckForUpdates(0);
    updater.setCanShutdownCallback(&CUpdateNotifier::CallbackCanShutdownOnUpdate);
    updater.setShutdownRequestCallback(&CUpdateNotifier::CallbackShutdownRequestOnUpdate);
    updater.setErrorCallback(&CUpdateNotifier::CallbackUpdateFinishedByError);
    updater.setUpdateCancelledCallback(&CUpdateNotifier::CallbackUpdateDownloadCanceled);
    updater.setUpdateFoundCallback(&CUpdateNotifier::CallbackUpdateFound);
    g_noticeParent = parent;
    updater.init();
    g_initialized = true;
    logMain(Logsink::Debug, QStringLiteral("winsparkle initialized"));
    updater.checkUpdateWithoutUi();
    return true;
}

void CUpdateNotifier::uninitializeUpdateNotification()
{
    // exchange() reads and clears the flag in one step, so a second call, or one after a closed
    // gate, does no cleanup.
    if (g_initialized.exchange(false))
        kalvoraupdater::updater().cleanup();
}

bool CUpdateNotifier::isInitialized()
{
    return g_initialized;
}

// Returns to the library before the program ends. The queued exit runs in the application's
// thread, and code after the event loop still gets its turn.
void CUpdateNotifier::CallbackShutdownRequestOnUpdate()
{
    logMain(Logsink::Info, QStringLiteral("CKalvoraMainWindow::CallbackShutdownRequestOnUpdate"));
    // Called from the update library's thread: the event loop ends on its own.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// Agrees every time, without looking at any state of the program.
int CUpdateNotifier::CallbackCanShutdownOnUpdate()
{
    logMain(Logsink::Info, QStringLiteral("CKalvoraMainWindow::CallbackCanShutdownOnUpdate"));
    return 1;
}

// Only logged; g_initialized stays set, so the cleanup at the program's end is still due.
void CUpdateNotifier::CallbackUpdateFinishedByError()
{
    logMain(Logsink::Info, QStringLiteral("CKalvoraMainWindow::CallbackUpdateFinishedByError"));
}

void CUpdateNotifier::CallbackUpdateDownloadCanceled()
{
    logMain(Logsink::Info, QStringLiteral("CKalvoraMainWindow::CallbackUpdateDownloadCanceled"));
}

void CUpdateNotifier::CallbackUpdateFound(const QString& version)
{
    logMain(Logsink::Info, QStringLiteral("CKalvoraMainWindow::CallbackUpdateFound %1").arg(version));
    // The box is shown on the GUI thread; this build installs nothing itself.
    const QString running = applicationVersion(QLatin1String(kProgramVersion));
    // Both strings are captured by value because the box appears after this callback has returned,
    // when the version reference may no longer be valid.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [version, running] {
                // g_noticeParent is read here, on the GUI thread, and not captured earlier: the
                // window may have gone in the meantime, and the active window then takes its
                // place.
                kalvora::showMessageBox(kalvora::msg("INFORMATION"),
                                        kalvora::msg("A newer release of Kalvora is available: %1 "
                                                     "(this workstation runs %2). Ask your "
                                                     "administrator to install it.")
                                            .arg(version, running),
                                        1, g_noticeParent ? g_noticeParent.data() : QApplication::activeWindow());
            },
            Qt::QueuedConnection);
}
