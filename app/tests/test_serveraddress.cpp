// The web server address and its migration from the local settings, the
// reachability check with its repair loop, a refused certificate named in its
// box, and the version gate.
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "serveraddress/webserveraddress.h"
#include "servercheck/ckalvoraservercheckdlg.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslError>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Answers message boxes in turn with the given results and keeps their texts.
class MessageBoxWatcher : public QObject
{
public:
    QStringList texts;
    QList<int> answers;
    MessageBoxWatcher()
    {
        // A message box blocks its caller in a nested event loop, but timers still fire there, so
        // polling can answer it from outside. Modal widgets of other classes are left alone.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                texts << box->textLabel()->text();
                // Without an answer left, the box is closed with 1. The text is kept first, so
                // that unplanned boxes also show up in the list a test compares.
                box->done(answers.isEmpty() ? 1 : answers.takeFirst());
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// Uses one port for both the search and the web server. Protocol 1 leads to an https base URL and
// 0 to http.
void writeConfig(const QString& address, int port, int protocol)
{
    SServerConf conf;
    conf.strIPAddress = address;
    conf.nPort = conf.nSearchPort = port;
    conf.nProtocol = protocol;
    QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
}

} // namespace

class TestServerAddress : public QObject
{
    Q_OBJECT

    kprestclient::CHttpClient m_client;
    // Declared after m_client, whose address it takes, and therefore destroyed before it. Both
    // live through all tests, so each test sets the address or file it depends on.
    kalvora::CSettingData m_settings {&m_client};
    QTemporaryDir m_dir;

private slots:
    // checkServerVersion() is given no client, so the version test reaches its server through the
    // one registered here.
    void initTestCase() { kalvora::CCommonstore::getInstance().setHttpClient(&m_client); }

    // The configuration file wins over the local settings, which hold another address here. They
    // must be neither changed nor saved.
    void addressFromTheConfigurationFile()
    {
        writeConfig(QStringLiteral("192.168.7.9"), 8443, 1);
        kalvora::CLocalSettingData* local = m_settings.getLocalSettingData();
        local->setServerIPAddress(QStringLiteral("10.0.0.1"));
        local->setServerPort(8080);
        int saved = 0;
        // The save callback counts its calls and reports success, since ++saved is above 0 from
        // the first call on.
        QCOMPARE(kalvora::setupWebServerAddress(m_client, local, [&] { return ++saved > 0; }), QStringLiteral("192.168.7.9"));
        QCOMPARE(m_client.baseUrl(), QStringLiteral("https://192.168.7.9:8443"));
        QCOMPARE(local->getServerIPAddress(), QStringLiteral("10.0.0.1"));
        QCOMPARE(local->getServerPort(), 8080);
        QCOMPARE(saved, 0);
    }

    void addressTakenOverFromTheLocalSettings()
    {
        QFile::remove(kalvora::getServerConfigFilePath());
        kalvora::CLocalSettingData* local = m_settings.getLocalSettingData();
        local->setServerIPAddress(QStringLiteral("10.0.0.1"));
        local->setServerPort(8080);
        int saved = 0;
        QCOMPARE(kalvora::setupWebServerAddress(m_client, local, [&] { return ++saved > 0; }), QStringLiteral("10.0.0.1"));
        QCOMPARE(m_client.baseUrl(), QStringLiteral("http://10.0.0.1:8080"));
        // Read with plain QSettings, so the key names in the file are checked and not just that
        // the program can read back what it wrote.
        QSettings ini(kalvora::getServerConfigFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("quellar/ip_address").toString(), QStringLiteral("10.0.0.1"));
        QCOMPARE(ini.value("quellar/search_port_number").toInt(), 8080);
        QCOMPARE(ini.value("quellar/server_port_number").toInt(), 8080);
        QCOMPARE(ini.value("quellar/protocol").toString(), QStringLiteral("http"));
        QCOMPARE(local->getServerIPAddress(), QString());
        QCOMPARE(local->getServerPort(), 43112);
        QCOMPARE(saved, 1);
        SServerConf back;
        QCOMPARE(kalvora::readWebServerConfig(back), 0);
        QCOMPARE(back.nServerSearchTimeout, 1000);

        // Nothing anywhere: an empty address.
        QFile::remove(kalvora::getServerConfigFilePath());
        // The takeover above has already emptied the local address, so with the file gone there is
        // no source left.
        QCOMPARE(kalvora::setupWebServerAddress(m_client, local, [] { return true; }), QString());
    }

    // A ping of 0 is an answer and -1 a failure. The box after a first failure depends on
    // "installed": the plain message without a web server on this computer, the control panel
    // question with one.
    void reachability_data()
    {
        QTest::addColumn<QList<int>>("pings");     // results in turn
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QList<int>>("answers");   // message box results in turn
        QTest::addColumn<QList<bool>>("quick");    // quick settings results in turn
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("panelStarts");
        const QStringList failed {QStringLiteral("Failed to connect to server.")};
        const QStringList question {QStringLiteral("Server IP checking error.\nOpen Server Control Panel?")};
        QTest::newRow("answers at once") << QList<int>{0} << false << QList<int>{} << QList<bool>{} << true << QStringList() << 0;
        // The server is asked again once the box is closed, so one that has started by then needs
        // no repair.
        QTest::newRow("came up meanwhile") << QList<int>{-1, 0} << false << QList<int>{} << QList<bool>{} << true << failed << 0;
        // Four pings: the first, the one after the box, and one after each of two repairs, the
        // last of which succeeds. The message appears once, not on each round.
        QTest::newRow("repaired") << QList<int>{-1, -1, -1, 0} << false << QList<int>{} << QList<bool>{true, true} << true
                                  << failed << 0;
        QTest::newRow("quick settings cancelled") << QList<int>{-1, -1} << false << QList<int>{} << QList<bool>{false}
                                                  << false << failed << 0;
        // Answer 1 starts the control panel and ends the check as not reached.
        QTest::newRow("control panel") << QList<int>{-1} << true << QList<int>{1} << QList<bool>{} << false << question << 1;
        // Answer 2 declines the panel, and the server is asked once more.
        QTest::newRow("no control panel") << QList<int>{-1, 0} << true << QList<int>{2} << QList<bool>{} << true << question << 0;
    }
    void reachability()
    {
        QFETCH(QList<int>, pings);
        QFETCH(bool, installed);
        QFETCH(QList<int>, answers);
        QFETCH(QList<bool>, quick);
        QFETCH(bool, result);
        QFETCH(QStringList, texts);
        QFETCH(int, panelStarts);
        writeConfig(QStringLiteral("10.9.8.7"), 43112, 0);
        MessageBoxWatcher boxes;
        boxes.answers = answers;
        QList<int> waits;
        int starts = 0;
        kalvora::SServerCheckHooks hooks;
        hooks.ping = [&](int wait) {
            waits << wait;
            // An exhausted list counts as no answer, so a surplus ping turns up as a wrong result
            // rather than a crash.
            return pings.isEmpty() ? -1 : pings.takeFirst();
        };
        hooks.isWebServerInstalled = [&] { return installed; };
        hooks.startControlPanel = [&](const QString&) { return ++starts > 0; };
        hooks.showQuickSettings = [&] {
            // Counts as cancelled, which ends the repair loop instead of letting it go round for
            // ever.
            if (quick.isEmpty())
                return false;
            // Stands in for the dialog saving another server. The "repaired" row checks at the end
            // that the client was moved to this address.
            writeConfig(QStringLiteral("10.9.8.8"), 9000, 0);
            return quick.takeFirst();
        };
        QCOMPARE(kalvora::checkWebServerReachable(m_client, nullptr, hooks), result);
        QCOMPARE(boxes.texts, texts);
        QCOMPARE(starts, panelStarts);
        // With no waits recorded, the loop below would check nothing and pass.
        QVERIFY(!waits.isEmpty());
        for (int wait : waits)
            QCOMPARE(wait, 3000); // the configured 1000 ms is raised to 3 s
        if (QTest::currentDataTag() == QByteArray("repaired"))
            QCOMPARE(m_client.baseUrl(), QStringLiteral("http://10.9.8.8:9000"));
    }

    // The real ping against a server whose certificate is refused: the box
    // names the host asked, the reason and the certificate's issuer, and no
    // request reached the server.
    void certificateRefusal_data()
    {
        QTest::addColumn<bool>("selfSigned");
        QTest::addColumn<QList<int>>("reasons"); // QSslError::SslError, each named
        QTest::addColumn<QString>("issuer");
        // Two faults at once, and the box must name both. A self-signed certificate is its own
        // issuer, hence the host name as issuer.
        QTest::newRow("self-signed for another host")
            << true << QList<int>{int(QSslError::SelfSignedCertificate), int(QSslError::HostNameMismatch)}
            << "records.example.org";
        // The issuing authority is trusted for this row, so the host name is the one thing left to
        // refuse.
        QTest::newRow("trusted, with the wrong name")
            << false << QList<int>{int(QSslError::HostNameMismatch)} << "Kalvora Test CA wrongname";
    }
    void certificateRefusal()
    {
        QFETCH(bool, selfSigned);
        QFETCH(QList<int>, reasons);
        QFETCH(QString, issuer);
        ktest::CTestPki pki;
        QVERIFY2(pki.createFor(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag())),
                               selfSigned ? QStringLiteral("selfsigned") : QStringLiteral("wrongname"),
                               QStringLiteral("records.example.org"), selfSigned),
                 qPrintable(pki.errorText()));
        // The default TLS configuration belongs to the whole process, so it is kept here and put
        // back once the check has run.
        const QSslConfiguration kept = QSslConfiguration::defaultConfiguration();
        if (!selfSigned)
            QVERIFY(pki.trustInDefaultConfiguration());
        ktest::CRecordingHttpServer server;
        QVERIFY(server.startTls(pki.serverCertificatePath(), pki.serverKeyPath()));
        writeConfig(QStringLiteral("127.0.0.1"), QUrl(server.baseUrl()).port(), 1);
        // Neither local settings nor a save callback are needed, as the address comes from the
        // file just written.
        QCOMPARE(kalvora::setupWebServerAddress(m_client, nullptr, {}), QStringLiteral("127.0.0.1"));
        QVERIFY(m_client.baseUrl().startsWith(QLatin1String("https://127.0.0.1:")));

        CKalvoraServerCheckDlg check(nullptr, 10);
        MessageBoxWatcher boxes;
        kalvora::SServerCheckHooks hooks;
        hooks.ping = [&](int wait) { return check.ping(&m_client, wait); };
        hooks.refusal = [&] { return check.lastRefusal(); };
        hooks.isWebServerInstalled = [] { return false; };
        // Cancels the repair at once, so the check ends after its one box.
        hooks.showQuickSettings = [] { return false; };
        const bool reached = kalvora::checkWebServerReachable(m_client, nullptr, hooks);
        // Put back before the results are checked, because a failed check leaves the test and the
        // test authority would stay trusted in the tests after it.
        QSslConfiguration::setDefaultConfiguration(kept);
        QVERIFY(!reached);
        // Also guards first() below, which must not be called on an empty list.
        QCOMPARE(boxes.texts.size(), 1);
        const QString text = boxes.texts.first();
        QVERIFY2(text.startsWith(QLatin1String("Failed to connect to server.")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Host: 127.0.0.1")), qPrintable(text));
        for (int reason : reasons)
            QVERIFY2(text.contains(QSslError(QSslError::SslError(reason)).errorString()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Issued by: ") + issuer), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Issued to: records.example.org")), qPrintable(text));
        // The refusal comes during the TLS handshake, before any HTTP request is sent.
        QCOMPARE(server.requestCount(), 0);
    }

    // The rows lie around 5.2.1, which passes in silence. 5.2.0 and 5.1.9 share its major number,
    // so they bring a notice and the start goes on; 4.9.9 is a major number behind and stops it. A
    // newer major version is accepted, and a failed request does not hold up the start.
    void versionGate_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QString>("message");
        const QString older = QStringLiteral("Some functions are not available in earlier versions of Hubrix. Please "
                                             "install the latest version of Hubrix.");
        QTest::newRow("patch lower") << 200 << "5.2.0" << true << older;
        QTest::newRow("minor lower") << 200 << "5.1.9" << true << older;
        QTest::newRow("major lower") << 200 << "4.9.9" << false
                                     << "Hubrix does not support current versions of Kalvora. Please install the latest "
                                        "version of Hubrix.\nApplication will be closed.";
        QTest::newRow("required") << 200 << "5.2.1" << true << "";
        QTest::newRow("newer") << 200 << "6.0.0" << true << "";
        QTest::newRow("no answer") << 500 << "" << true << "";
    }
    void versionGate()
    {
        QFETCH(int, status);
        QFETCH(QString, version);
        QFETCH(bool, goesOn);
        QFETCH(QString, message);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        m_client.setBaseUrl(server.baseUrl());
        server.enqueueJson(status, QJsonObject {{"errorCode", status == 200 ? 0 : status}, {"currentVersionName", version}});
        // The store outlives the row, so a version kept from the row before could pass for this
        // one's in the last check.
        kalvora::CCommonstore::getInstance().setServerVersion(QString());
        MessageBoxWatcher boxes;
        QCOMPARE(kalvora::checkServerVersion(nullptr), goesOn);
        // An empty message stands for no box at all, which is an empty list and not a list with
        // one empty text.
        QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList {message});
        QCOMPARE(server.last().target, QByteArray("/api/v1/info/versions"));
        QCOMPARE(kalvora::CCommonstore::getInstance().getServerVersion(), version);
    }
};

KALVORA_TEST_MAIN(TestServerAddress)
#include "test_serveraddress.moc"
