// Update notification: language choice, the gates before a check, the calls
// handed to the update library, and the feed reader against the stand-in.
#include "cappcastupdater.h"
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "logcapture.h"
#include "standins.h"
#include "update/cupdatenotifier.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// Records the calls the notifier makes, in order.
class CRecordingUpdater : public kalvoraupdater::IUpdater
{
public:
    // Every override appends one text with its name and arguments, so a single list comparison
    // covers the order of the calls as well as their values.
    QStringList calls;
    // The callbacks are kept so that a test can run them the way the update library would. They
    // stay null until the notifier sets them.
    kalvoraupdater::CanShutdownCallback canShutdown = nullptr;
    kalvoraupdater::Callback shutdown = nullptr, error = nullptr, cancelled = nullptr;
    kalvoraupdater::FoundCallback found = nullptr;

    void setRegistryPath(const QByteArray& p) override { calls << "registry " + QString::fromLatin1(p); }
    void setAppcastUrl(const QByteArray& u) override { calls << "appcast " + QString::fromLatin1(u); }
    void setAppDetails(const QString& c, const QString& a, const QString& v) override
    {
        calls << QStringLiteral("details %1 %2 %3").arg(c, a, v);
    }
    void setLang(const QByteArray& l) override { calls << "lang " + QString::fromLatin1(l); }
    void setUpdateCheckInterval(int s) override { calls << QStringLiteral("interval %1").arg(s); }
    void setAutomaticCheckForUpdates(int on) override { calls << QStringLiteral("automatic %1").arg(on); }
    void setCanShutdownCallback(kalvoraupdater::CanShutdownCallback c) override { canShutdown = c; calls << "canShutdown"; }
    void setShutdownRequestCallback(kalvoraupdater::Callback c) override { shutdown = c; calls << "shutdownRequest"; }
    void setErrorCallback(kalvoraupdater::Callback c) override { error = c; calls << "error"; }
    void setUpdateCancelledCallback(kalvoraupdater::Callback c) override { cancelled = c; calls << "cancelled"; }
    void setUpdateFoundCallback(kalvoraupdater::FoundCallback c) override { found = c; calls << "found"; }
    void init() override { calls << "init"; }
    // Only notes the call; no feed is read while this recorder is installed.
    void checkUpdateWithoutUi() override { calls << "check"; }
    void cleanup() override { calls << "cleanup"; }
};

// Builds the server's reply for a settings request from key and value pairs. A key that is left
// out is missing from the reply, which is how the rows of gates_data() test an absent setting.
QJsonObject updaterSection(const QList<QPair<QString, QString>>& values)
{
    QJsonArray data;
    for (const auto& v : values)
        data.append(QJsonObject {{"section", "Updater"}, {"key", v.first}, {"value", v.second}});
    return QJsonObject {{"errorCode", 0}, {"data", data}};
}

} // namespace

// The slots share one recording server and one HTTP client, and they also work on process-wide
// state: the common store, the written server configuration and the installed updater.
// initTestCase() prepares this state once, and tests that depend on the server version set it
// themselves before calling the notifier.
class TestUpdate : public QObject
{
    Q_OBJECT

    ktest::CRecordingHttpServer m_server;
    // The common store is given a pointer to this client, so it is a member and not a local of
    // initTestCase(): it has to live as long as the tests that send requests through the store.
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("10.1.2.3");
        conf.nPort = 8443;
        conf.nSearchPort = 8443;
        conf.nProtocol = 1;
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
    }
    // Runs before every test function and every data row, so the request counts compared in the
    // tests start from zero.
    void init() { m_server.clear(); }

    void updateLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("listed") << "de_DE" << "de_DE";
        // The comparison ignores case, but the language comes back as it was passed in, not in the
        // listed spelling.
        QTest::newRow("listed in other case") << "DE_de" << "DE_de";
        // A bare language code is not enough for a match by language: "de" falls back to en_US
        // although de_DE is listed.
        QTest::newRow("two letters") << "de" << "en_US";
        QTest::newRow("Singapore") << "zh_SG" << "zh_CN";
        // pt_BR is not listed itself, so the language part "pt" decides and gives pt_PT.
        QTest::newRow("by language code") << "pt_BR" << "pt_PT";
        QTest::newRow("Chinese of another country") << "zh_HK" << "zh_CN";
        QTest::newRow("unknown") << "xx_YY" << "en_US";
        QTest::newRow("empty") << "" << "en_US";
    }
    void updateLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QCOMPARE(CUpdateNotifier::chooseUpdateLanguage(language), expected);
    }

    void feedAddressAndVersion()
    {
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("srv");
        // The protocol is left at its default here and must give http; setting it to 1 below
        // switches the same address to https.
        conf.nPort = 43112;
        // The product name does not stand in the path as plain text, and the equals signs that end
        // its encoded form are escaped as %3D. The language closes the path unchanged.
        QCOMPARE(CUpdateNotifier::appcastUrl(conf, QStringLiteral("Kalvora"), QStringLiteral("ko_KR")),
                 QStringLiteral("http://srv:43112/updaterapi/release-appcast/xml/S2Fsdm9yYQ%3D%3D/ko_KR"));
        conf.nProtocol = 1;
        QVERIFY(CUpdateNotifier::appcastUrl(conf, QStringLiteral("Kalvora"), QStringLiteral("en_US")).startsWith("https://srv:43112/"));
        QCOMPARE(CUpdateNotifier::applicationVersion(QStringLiteral("1.3.8.2")), QStringLiteral("1.3.8"));
        QCOMPARE(CUpdateNotifier::applicationVersion(QStringLiteral("1.3.8")), QStringLiteral("1.3.8"));
    }

    void gates_data()
    {
        QTest::addColumn<QString>("serverVersion");
        QTest::addColumn<QJsonObject>("section");
        // Zero means that no reply is queued and no request may be made; other values are the HTTP
        // status of the queued reply.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<bool>("checked");
        // The server version is the first gate: 5.3.9 is refused before the settings are
        // requested, while 5.4.0 in the rows below passes.
        QTest::newRow("old server") << "5.3.9" << QJsonObject() << 0
                                    << "Hubrix version(5.3.9) doesn't support Update Notification." << false;
        QTest::newRow("disabled") << "5.4.0" << updaterSection({{"isEnabled", "false"}, {"isAlarmEnabled", "true"}})
                                  << 200 << "Freshet is disabled." << false;
        // Settings that cannot be read count as disabled, with the same log line as an explicit
        // "false".
        QTest::newRow("section unreadable") << "5.6.0" << QJsonObject {{"errorCode", 500}} << 500
                                            << "Freshet is disabled." << false;
        // The row gets past the first setting, which shows that "TRUE" in capitals counts as on,
        // and then stops because a missing alarm setting counts as off.
        QTest::newRow("alarm missing") << "5.4.0" << updaterSection({{"isEnabled", "TRUE"}}) << 200
                                       << "Updated Notification setting is off." << false;
        QTest::newRow("both on") << "5.4.0" << updaterSection({{"isEnabled", "TRUE"}, {"isAlarmEnabled", "true"}}) << 200
                                 << "winsparkle initialized" << true;
    }
    void gates()
    {
        QFETCH(QString, serverVersion);
        QFETCH(QJsonObject, section);
        QFETCH(int, status);
        QFETCH(QString, logLine);
        QFETCH(bool, checked);
        CLogCapture log({QStringLiteral("Main")});
        CRecordingUpdater recorder;
        // Must be in place before the notifier runs, so that its calls reach the recorder.
        kalvoraupdater::setUpdater(&recorder);
        kalvora::CCommonstore::getInstance().setServerVersion(serverVersion);
        // The reply is queued before the notifier is called, because the request is sent and
        // answered within that call.
        if (status)
            m_server.enqueueJson(status, section);
        QCOMPARE(CUpdateNotifier::initializeUpdateNotification(QStringLiteral("de_DE"), nullptr), checked);
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        if (status) {
            QCOMPARE(m_server.requestCount(), 1);
            QCOMPARE(m_server.last().target, QByteArray("/api/v1/settings/settingvalues/section/Updater"));
        } else {
            QCOMPARE(m_server.requestCount(), 0);
        }
        if (checked) {
            // The whole sequence is compared because order matters: address, details, language and
            // callbacks are all set before init, and the check comes last. Automatic checks are
            // switched off, so the check is the one explicitly started here.
            QCOMPARE(recorder.calls,
                     QStringList({"registry SOFTWARE\\VELMORA\\Update\\Kalvora",
                                  "appcast https://10.1.2.3:8443/updaterapi/release-appcast/xml/S2Fsdm9yYQ%3D%3D/de_DE",
                                  "details Velmora Kalvora 1.3.8", "lang de_DE", "interval 604800", "automatic 0",
                                  "canShutdown", "shutdownRequest", "error", "cancelled", "found", "init", "check"}));
            QVERIFY(CUpdateNotifier::isInitialized());
            QCOMPARE(recorder.canShutdown(), 1);
            // Runs the stored error callback as the library would after a failed check; the log
            // line shows that the notifier's handler was reached.
            recorder.error();
            QVERIFY(log.contains(QStringLiteral("CKalvoraMainWindow::CallbackUpdateFinishedByError")));
            CUpdateNotifier::uninitializeUpdateNotification();
            QCOMPARE(recorder.calls.last(), QStringLiteral("cleanup"));
            // A second call must do nothing: the count below stays at one cleanup.
            CUpdateNotifier::uninitializeUpdateNotification();
            QCOMPARE(recorder.calls.count(QStringLiteral("cleanup")), 1);
        } else {
            // When a gate refuses, the update library is not touched at all, not even to set its
            // address.
            QVERIFY(recorder.calls.isEmpty());
        }
        // The recorder is a local object, so the global pointer to it has to be dropped before it
        // goes out of scope.
        kalvoraupdater::setUpdater(nullptr);
    }

    void noServerVersionWarns()
    {
        kalvora::CCommonstore::getInstance().setServerVersion(QString());
        QString shown;
        QTimer watcher;
        // The warning is modal and holds up the notifier call below, so it can only be read and
        // closed from a timer that runs in the dialog's own event loop. The timer therefore starts
        // before the call, and done(1) lets the call return.
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                shown = box->textLabel()->text();
                box->done(1);
            }
        });
        watcher.start(20);
        QVERIFY(!CUpdateNotifier::initializeUpdateNotification(QStringLiteral("en_US"), nullptr));
        QCOMPARE(shown, QStringLiteral("Connection failed to the Hubrix. For successful connection, Hubrix v5.2.1 or "
                                       "higher must be installed and running."));
        // Without a known server version the notifier stops before asking for the settings.
        QCOMPARE(m_server.requestCount(), 0);
    }

    // A newer release on the feed is told to the user, from the update
    // library's thread onto the GUI thread; a release not newer is not.
    void newerReleaseIsTold_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("told");
        QTest::newRow("newer") << "1.4.0"
                               << "A newer release of Kalvora is available: 1.4.0 (this workstation runs 1.3.8). Ask "
                                  "your administrator to install it.";
        // An empty text means that no dialog is expected.
        QTest::newRow("same") << "1.3.8" << "";
    }
    void newerReleaseIsTold()
    {
        QFETCH(QString, release);
        QFETCH(QString, told);
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("update"), {QStringLiteral("--release-version"), release}));
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nPort = server.port;
        kalvoraupdater::CAppcastUpdater updater;
        updater.setAppcastUrl(CUpdateNotifier::appcastUrl(conf, QStringLiteral("Kalvora"), QStringLiteral("en_US")).toLatin1());
        updater.setAppDetails(QStringLiteral("Velmora"), QStringLiteral("Kalvora"), QStringLiteral("1.3.8"));
        // Installs the notifier's real callback, so the test covers the way from the found version
        // to the dialog.
        updater.setUpdateFoundCallback(&CUpdateNotifier::CallbackUpdateFound);
        QStringList shown;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                shown << box->textLabel()->text();
                box->done(1);
            }
        });
        watcher.start(20);
        updater.init();
        updater.checkUpdateWithoutUi();
        QVERIFY(updater.waitForCheck(10000));
        // Rules out a failed check, so that in the "same" row the missing dialog comes from
        // comparing the versions and not from an unread feed.
        QVERIFY(updater.lastResult().checked && !updater.lastResult().failed);
        if (told.isEmpty()) {
            // Runs the event loop for 300 ms, about fifteen ticks of the 20 ms watcher, so that a
            // wrongly opened dialog would be seen before the list is compared.
            QTest::qWait(300);
            QCOMPARE(shown, QStringList());
        } else {
            // waitForCheck blocked this thread, so the dialog may not have appeared yet; the retry
            // runs the event loop until the watcher has read its text.
            QTRY_COMPARE(shown, QStringList {told});
        }
        updater.cleanup();
    }

    void feedReaderAgainstTheServer()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("update"), {QStringLiteral("--release-version"), QStringLiteral("1.4.0")}));
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nPort = server.port;
        kalvoraupdater::CAppcastUpdater updater;
        updater.setAppcastUrl(CUpdateNotifier::appcastUrl(conf, QStringLiteral("Kalvora"), QStringLiteral("en_US")).toLatin1());
        updater.setAppDetails(QStringLiteral("Velmora"), QStringLiteral("Kalvora"), QStringLiteral("1.3.8"));
        updater.checkUpdateWithoutUi(); // not initialised: nothing happens
        QVERIFY(!updater.lastResult().checked);
        updater.init();
        updater.checkUpdateWithoutUi();
        QVERIFY(updater.waitForCheck(10000));
        kalvoraupdater::SAppcastResult result = updater.lastResult();
        QVERIFY2(result.checked && !result.failed, qPrintable(result.errorText));
        QCOMPARE(result.newestVersion, QStringLiteral("1.4.0"));
        QVERIFY(result.updateAvailable);

        // The callback is a plain function pointer, which a capturing lambda cannot convert to.
        // The counter is static so that the lambda can reach it without a capture, and it is reset
        // because a static keeps its value between runs.
        static int errors = 0;
        errors = 0;
        updater.setErrorCallback([] { ++errors; });
        updater.setAppcastUrl(QByteArray("http://127.0.0.1:") + QByteArray::number(server.port)
                              + "/updaterapi/release-appcast/xml/%25%25/en_US");
        updater.checkUpdateWithoutUi();
        QVERIFY(updater.waitForCheck(10000));
        QVERIFY(updater.lastResult().failed);
        // Compared without a retry, so the error callback must have run by the time waitForCheck
        // returns.
        QCOMPARE(errors, 1);

        // A feed past its bound, here a true one padded to 10 MB, is refused
        // as it arrives; a compressed body is not asked for.
        m_server.enqueueBytes(200,
                              "<rss version=\"2.0\"><channel><item><sparkle:version>9.9.9</sparkle:version></item>"
                                  + QByteArray(10 * 1024 * 1024, ' ') + "</channel></rss>",
                              "application/xml");
        updater.setAppcastUrl(m_server.baseUrl().toLatin1() + "/updaterapi/release-appcast/xml/Kalvora/en_US");
        // The wait that follows polls with a zero timeout, so the event loop runs between the
        // tries. One long blocking wait would keep the recording server from answering.
        updater.checkUpdateWithoutUi();
        // The recording server answers on this thread.
        QTRY_VERIFY_WITH_TIMEOUT(updater.waitForCheck(0), 20000);
        QVERIFY(updater.lastResult().failed);
        // The padding alone is 10 * 1024 * 1024 = 10485760 bytes, above the 8388608 named in the
        // message. The feed offers 9.9.9, so a reader that ignored the bound would report an
        // update instead of this error.
        QCOMPARE(updater.lastResult().errorText, QStringLiteral("The update feed is larger than 8388608 bytes: refused."));
        QCOMPARE(m_server.last().header("Accept-Encoding"), QByteArray("identity"));
        updater.cleanup();
        QVERIFY(!updater.isInitialized());
    }

    void appcastParsing_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("newest");
        const QByteArray head = "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>";
        // Version parts are compared as numbers: as text, 1.9.9 would beat both 1.10.0 and 1.10.2.
        // The row also mixes the two places a version may stand, an attribute of enclosure and an
        // element of its own.
        QTest::newRow("newest of several") << head + "<item><enclosure sparkle:version=\"1.10.0\"/></item>"
                                                     "<item><enclosure sparkle:version=\"1.9.9\"/></item>"
                                                     "<item><sparkle:version>1.10.2</sparkle:version></item></channel></rss>"
                                           << true << "1.10.2";
        // A feed without items is valid and yields an empty version, unlike the rows below, which
        // fail.
        QTest::newRow("no items") << head + "</channel></rss>" << true << "";
        QTest::newRow("not rss") << QByteArray("<feed><channel/></feed>") << false << "";
        QTest::newRow("not xml") << QByteArray("{\"errorCode\":404}") << false << "";
        // The elements are closed properly, so it is the depth of 100000 items inside each other
        // that must make the parser refuse, and it must do so without exhausting the stack.
        QTest::newRow("nested too deep") << head + QByteArray("<item>").repeated(100000) + QByteArray("</item>").repeated(100000)
                                                + "</channel></rss>"
                                         << false << "";
    }
    void appcastParsing()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, ok);
        QFETCH(QString, newest);
        // Starts empty, so the failing rows also check that the parser hands back no version when
        // it refuses a feed.
        QString version;
        QCOMPARE(kalvoraupdater::parseAppcast(xml, version), ok);
        QCOMPARE(version, newest);
    }
};

KALVORA_TEST_MAIN(TestUpdate)
#include "test_update.moc"
