// Which engine hosts get a plaintext channel: loopback only.

#include "cgrpcchannel.h"
#include "ctestenvironment.h"

#include <QtTest>

class TestChannel : public QObject
{
    Q_OBJECT
private slots:
    void loopbackHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("elsewhere in 127/8") << "127.45.6.7" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("LocalHost") << "LocalHost" << true;
        QTest::newRow("::1") << "::1" << true;
        QTest::newRow("[::1]") << "[::1]" << true;
        QTest::newRow("long ::1") << "0:0:0:0:0:0:0:1" << true;
        QTest::newRow("mapped 127") << "::ffff:127.0.0.1" << true;
        QTest::newRow("short form") << "127.1" << false;
        QTest::newRow("private LAN") << "192.168.1.20" << false;
        QTest::newRow("any") << "0.0.0.0" << false;
        QTest::newRow("::") << "::" << false;
        QTest::newRow("name") << "engine.clinic.invalid" << false;
        // This name and the next merely begin like a loopback host. The comparison with
        // "localhost" covers the whole text, and inet_pton refuses an address with text after it,
        // so both get TLS.
        QTest::newRow("localhost suffix") << "localhost.clinic.invalid" << false;
        QTest::newRow("dotted name") << "127.0.0.1.clinic.invalid" << false;
        QTest::newRow("empty") << "" << false;
    }
    void loopbackHosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, loopback);
        QCOMPARE(lumitrace::isLoopbackHost(host), loopback);
        // Runs for both answers and checks that credentials are returned, not which kind.
        QVERIFY(lumitrace::channelCredentials(host) != nullptr);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestChannel)
#include "test_channel.moc"
