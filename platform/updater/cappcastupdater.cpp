/*
 * Looks in an RSS feed for a version higher than the program's own. checkUpdateWithoutUi() copies
 * the URL and the version and starts a thread on runCheck(), which fetches the feed, has
 * parseAppcast() pick the highest version, stores the result under the mutex and then calls the
 * callbacks. A check needs init() first, and cleanup() waits for the thread and blocks further
 * checks until the next init(). The setters write plain members without the mutex, so they belong
 * before a check is started.
 */
#include "cappcastupdater.h"

#include "creplybound.h"
#include "cwaits.h"
#include "logsink.h"
#include "xmlnesting.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace kalvoraupdater {

namespace {

const char* const kComponent = "Updater";
const char* const kSparkleNs = "http://www.andymatuschak.org/xml-namespaces/sparkle";

void logLine(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kComponent, level, text);
}

// Returns a reference to the pointer, so that setUpdater() can assign through it. The static
// inside the function exists from the first call, whatever the order in which other statics are
// built.
IUpdater*& replacement()
{
    static IUpdater* current = nullptr;
    return current;
}

// The release version of one feed item: the enclosure's sparkle:version, or
// the item's own sparkle:version element.
QString itemVersion(const QDomElement& item)
{
    // The enclosure's attribute wins over the element. Both lookups go by namespace, so they
    // depend on parseAppcast() loading the document with namespace processing.
    const QDomElement enclosure = item.firstChildElement(QStringLiteral("enclosure"));
    if (!enclosure.isNull()) {
        const QString attribute = enclosure.attributeNS(QLatin1String(kSparkleNs), QStringLiteral("version"));
        if (!attribute.isEmpty())
            return attribute.trimmed();
    }
    const QDomNodeList children = item.elementsByTagNameNS(QLatin1String(kSparkleNs), QStringLiteral("version"));
    return children.isEmpty() ? QString() : children.at(0).toElement().text().trimmed();
}

} // namespace

// Compares part by part as numbers, not as text: "1.10" is above "1.9" because 10 > 9, and "2"
// equals "2.0" because the missing part counts as 0. A part that is not a number also counts as 0,
// so "1.2b" compares like "1.0".
int compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
        const int x = i < left.size() ? left.at(i).toInt() : 0;
        const int y = i < right.size() ? right.at(i).toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool parseAppcast(const QByteArray& xml, QString& newestVersion, QString* errorText)
{
    // Cleared first, so a failure never leaves a version from an earlier call. A channel without
    // versioned items still returns true, with the version empty.
    newestVersion.clear();
    // Qt's DOM parser recurses once per level.
    if (!kalvora::checkXmlNesting(xml, kComponent, QStringLiteral("The update feed"))) {
        if (errorText)
            *errorText = QStringLiteral("The update feed is nested too deeply.");
        return false;
    }
    QDomDocument document;
    QString message;
    // The argument true turns on namespace processing, without which itemVersion() would find no
    // version.
    if (!document.setContent(xml, true, &message)) {
        if (errorText)
            *errorText = QStringLiteral("The update feed is not XML: %1").arg(message);
        return false;
    }
    const QDomElement channel = document.documentElement().firstChildElement(QStringLiteral("channel"));
    if (document.documentElement().tagName() != QLatin1String("rss") || channel.isNull()) {
        if (errorText)
            *errorText = QStringLiteral("The update feed has no channel.");
        return false;
    }
    for (QDomElement item = channel.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        const QString version = itemVersion(item);
        // The highest version wins wherever it stands in the feed, and the first of two equal ones
        // is kept.
        if (!version.isEmpty() && (newestVersion.isEmpty() || compareVersions(version, newestVersion) > 0))
            newestVersion = version;
    }
    return true;
}

IUpdater& updater()
{
    static CAppcastUpdater defaultUpdater;
    return replacement() ? *replacement() : defaultUpdater;
}

void setUpdater(IUpdater* other)
{
    replacement() = other;
}

CAppcastUpdater::CAppcastUpdater() = default;

CAppcastUpdater::~CAppcastUpdater()
{
    // The thread works on this object's members, so it has to end before they are destroyed.
    cleanup();
}

void CAppcastUpdater::setRegistryPath(const QByteArray& path) { m_registryPath = path; }
void CAppcastUpdater::setAppcastUrl(const QByteArray& url) { m_appcastUrl = url; }
void CAppcastUpdater::setAppDetails(const QString& companyName, const QString& appName, const QString& appVersion)
{
    m_companyName = companyName;
    m_appName = appName;
    m_appVersion = appVersion;
}
void CAppcastUpdater::setLang(const QByteArray& language) { m_language = language; }
void CAppcastUpdater::setUpdateCheckInterval(int seconds) { m_checkIntervalSeconds = seconds; }
void CAppcastUpdater::setAutomaticCheckForUpdates(int on) { m_automatic = on; }
void CAppcastUpdater::setCanShutdownCallback(CanShutdownCallback callback) { m_canShutdown = callback; }
void CAppcastUpdater::setShutdownRequestCallback(Callback callback) { m_shutdownRequest = callback; }
void CAppcastUpdater::setErrorCallback(Callback callback) { m_error = callback; }
void CAppcastUpdater::setUpdateCancelledCallback(Callback callback) { m_cancelled = callback; }
void CAppcastUpdater::setUpdateFoundCallback(FoundCallback callback) { m_found = callback; }

void CAppcastUpdater::init()
{
    m_initialized = true;
}

SAppcastResult CAppcastUpdater::lastResult() const
{
    QMutexLocker lock(&m_mutex);
    return m_result;
}

bool CAppcastUpdater::waitForCheck(int milliseconds)
{
    // True at once when no check was ever started. A value of -1 becomes the largest unsigned
    // long, which QThread takes as no limit.
    return !m_thread || m_thread->wait(static_cast<unsigned long>(milliseconds));
}

void CAppcastUpdater::checkUpdateWithoutUi()
{
    // A call during a running check is dropped, not queued; a finished thread is replaced below.
    if (!m_initialized || (m_thread && m_thread->isRunning()))
        return;
    // Copied on the caller's thread, so later setter calls do not change a check already under
    // way.
    const QString url = QString::fromLatin1(m_appcastUrl);
    const QString version = m_appVersion;
    m_thread.reset(QThread::create([this, url, version] { runCheck(url, version); }));
    m_thread->start();
}

void CAppcastUpdater::runCheck(const QString& url, const QString& appVersion)
{
    SAppcastResult result;
    result.checked = true;
    // Created here because a network manager must be used in the thread it lives in; the local
    // event loop below delivers its signals.
    QNetworkAccessManager network;
    QNetworkRequest request {QUrl(url)};
    // Certificates are verified; a redirect never goes from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    kalvora::askUncompressed(request);
    QNetworkReply* reply = network.get(request);
    // A feed lists releases: a few kilobytes each.
    constexpr qint64 kFeedBytes = qint64(8) * 1024 * 1024;
    kalvora::boundReply(reply, kFeedBytes);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Started once and not restarted on progress, so it limits the whole fetch and not the pause
    // between two packets.
    timer.start(kalvora::CWaits::get("UPDATE_FEED", 30000));
    loop.exec();
    // The order picks the message: an unanswered request first, then an oversized feed, then other
    // network errors. The body is parsed only when none of these applies.
    if (!reply->isFinished()) {
        reply->abort();
        result.failed = true;
        result.errorText = QStringLiteral("The update feed did not answer.");
    } else if (kalvora::passedBound(reply)) {
        result.failed = true;
        result.errorText = QStringLiteral("The update feed is larger than %1 bytes: refused.").arg(kFeedBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.failed = true;
        result.errorText = QStringLiteral("The update feed could not be fetched: %1").arg(reply->errorString());
    } else if (!parseAppcast(kalvora::boundedBody(reply), result.newestVersion, &result.errorText)) {
        result.failed = true;
    }
    delete reply;
    if (!result.failed) {
        result.updateAvailable = !result.newestVersion.isEmpty() && compareVersions(result.newestVersion, appVersion) > 0;
        if (result.updateAvailable)
            logLine(Logsink::Info, QStringLiteral("A new release is available: %1 (running %2)")
                                       .arg(result.newestVersion, appVersion));
        else
            logLine(Logsink::Info, QStringLiteral("No newer release than %1.").arg(appVersion));
    } else {
        logLine(Logsink::Info, result.errorText);
    }
    {
        // The lock covers only the copy, so the callbacks below run without it and may call
        // lastResult(), which already returns this check.
        QMutexLocker lock(&m_mutex);
        m_result = result;
    }
    // Runs on the checking thread. A callback must not call cleanup(), which would make the thread
    // wait for itself.
    if (result.failed && m_error)
        m_error();
    if (result.updateAvailable && m_found)
        m_found(result.newestVersion);
}

void CAppcastUpdater::cleanup()
{
    if (m_thread) {
        // Waits without a limit of its own, so it can take as long as the fetch timer allows plus
        // the time the callbacks need.
        m_thread->wait();
        m_thread.reset();
    }
    m_initialized = false;
}

} // namespace kalvoraupdater
