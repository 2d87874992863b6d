// The server finder: the request on the wire, reading and recording the
// answers, duplicates, searches over ports and late answers. Everything runs
// inside a private network namespace with only the loopback interface.
#include "isolatedtestmain.h"

#include "discovery/ckpfmdetector.h"
#include "discoveryresponder.h"

#include <QNetworkInterface>
#include <QSignalSpy>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(static_cast<char>(v));
    return result;
}

} // namespace

Q_DECLARE_METATYPE(QList<QByteArray>)

class TestDiscovery : public QObject
{
    Q_OBJECT

    static bool onlyLoopback()
    {
        for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
            if (!(iface.flags() & QNetworkInterface::IsLoopBack))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (!apptest::insideNetworkNamespace())
            QSKIP("needs a private network namespace");
        QVERIFY2(onlyLoopback(), "the namespace must hold the loopback interface alone");
        // A second loopback address: the finder sends from each address.
        QCOMPARE(QProcess::execute(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"),
                                                          QStringLiteral("127.0.0.2/8"), QStringLiteral("dev"),
                                                          QStringLiteral("lo")}),
                 0);
    }

    // Answers as datagrams into the finder's slot, from 127.0.0.1 or 127.0.0.3.
    void answers_data()
    {
        QTest::addColumn<QList<QByteArray>>("datagrams");
        QTest::addColumn<bool>("fromOther");
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("https");
        QTest::addColumn<int>("port"); // -1: the source port
        QTest::newRow("http, source port") << QList<QByteArray> {bytes({1, 1, 0x1F, 0x90})} << false << 1 << 1 << false << -1;
        QTest::newRow("https 443") << QList<QByteArray> {bytes({0, 1, 0x01, 0xBB})} << false << 1 << 1 << true << 443;
        QTest::newRow("https 8080, tail ignored") << QList<QByteArray> {bytes({0, 1, 0x1F, 0x90, 9, 9})} << true << 1 << 1 << true << 8080;
        QTest::newRow("https high port") << QList<QByteArray> {bytes({2, 1, 0xFF, 0xFE})} << false << 1 << 1 << true << 65534;
        QTest::newRow("three bytes") << QList<QByteArray> {bytes({1, 1, 0})} << false << 0 << 0 << false << 0;
        QTest::newRow("no flag") << QList<QByteArray> {bytes({0, 0, 0x01, 0xBB}), bytes({2, 2, 1, 1})} << false << 0 << 0 << false << 0;
        QTest::newRow("empty") << QList<QByteArray> {QByteArray()} << false << 0 << 0 << false << 0;
        QTest::newRow("twice") << QList<QByteArray> {bytes({0, 1, 0x01, 0xBB}), bytes({0, 1, 0x01, 0xBB})} << false << 2 << 1 << true << 443;
    }
    void answers()
    {
        QFETCH(QList<QByteArray>, datagrams);
        QFETCH(bool, fromOther);
        QFETCH(int, signalCount);
        QFETCH(int, records);
        QFETCH(bool, https);
        QFETCH(int, port);
        CKpFMDetector detector;
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
        connect(&receiver, &QIODevice::readyRead, &detector, &CKpFMDetector::readyRead);
        QUdpSocket server;
        const QHostAddress serverAddress(fromOther ? QStringLiteral("127.0.0.3") : QStringLiteral("127.0.0.1"));
        QVERIFY(server.bind(serverAddress, 0));
        QSignalSpy spy(&detector, &CKpFMDetector::detected);
        for (const QByteArray& datagram : datagrams) {
            QCOMPARE(server.writeDatagram(datagram, QHostAddress::LocalHost, receiver.localPort()),
                     qint64(datagram.size()));
            QVERIFY(receiver.waitForReadyRead(2000));
        }
        QCOMPARE(spy.count(), signalCount);
        const QList<SDetectedServer> found = detector.GetDetectedServers();
        QCOMPARE(found.size(), records);
        if (records == 0)
            return;
        QCOMPARE(found.first().isHttps, https);
        QCOMPARE(found.first().address, serverAddress);
        QCOMPARE(int(found.first().port), port == -1 ? int(server.localPort()) : port);
        // 127.0.0.1 is "localhost" in the hosts file; 127.0.0.3 has no name.
        QCOMPARE(found.first().hostName, fromOther ? QString() : QStringLiteral("localhost"));
    }

    void recordsKeptApart()
    {
        CKpFMDetector detector;
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
        connect(&receiver, &QIODevice::readyRead, &detector, &CKpFMDetector::readyRead);
        QUdpSocket first;
        QUdpSocket second;
        QVERIFY(first.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QVERIFY(second.bind(QHostAddress(QHostAddress::LocalHost), 0));
        // The same address from two ports, and once more as HTTPS.
        for (QUdpSocket* server : {&first, &second, &first}) {
            const QByteArray answer = server == &first && detector.GetDetectedServers().size() == 2
                                          ? bytes({0, 1, 0x01, 0xBB})
                                          : bytes({1, 0, 0, 0});
            server->writeDatagram(answer, QHostAddress::LocalHost, receiver.localPort());
            QVERIFY(receiver.waitForReadyRead(2000));
        }
        const QList<SDetectedServer> found = detector.GetDetectedServers();
        QCOMPARE(found.size(), 3);
        QCOMPARE(int(found.at(0).port), int(first.localPort()));
        QCOMPARE(int(found.at(1).port), int(second.localPort()));
        QVERIFY(found.at(2).isHttps);
        QCOMPARE(int(found.at(2).port), 443);
    }

    void requestOnTheWire()
    {
        CDiscoveryResponder responder(43112, {{QHostAddress(QHostAddress::LocalHost), 0, bytes({1, 0, 0, 0})}});
        QVERIFY(responder.begin());
        CKpFMDetector detector;
        QSignalSpy spy(&detector, &CKpFMDetector::detected);
        QCOMPARE(detector.Find(43112, 1000), 0);
        // One request from each IPv4 address: 127.0.0.1 and 127.0.0.2.
        QTRY_COMPARE(responder.requests().size(), 2);
        QStringList senders;
        for (const CDiscoveryResponder::SRequest& request : responder.requests()) {
            QCOMPARE(request.payload, QByteArray("0002"));
            senders << request.sender.toString();
        }
        senders.sort();
        QCOMPARE(senders, (QStringList {"127.0.0.1", "127.0.0.2"}));
        // Both sockets hear the same answer: one record.
        QTRY_COMPARE(spy.count(), 2);
        const QList<SDetectedServer> found = detector.GetDetectedServers();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().address, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(found.first().port, responder.replyPorts().first());
        QVERIFY(!found.first().isHttps);
    }

    void searches_data()
    {
        QTest::addColumn<QList<int>>("ports");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("foundPort"); // 7 when left as it was
        QTest::newRow("answered") << QList<int> {43112} << 500 << 0 << 43112;
        QTest::newRow("second port answers") << QList<int> {43199, 43112} << 200 << 0 << 43112;
        QTest::newRow("first port answers") << QList<int> {43112, 43199} << 200 << 0 << 43112;
        QTest::newRow("no answer") << QList<int> {43198, 43199} << 100 << -1 << 7;
        QTest::newRow("no wait") << QList<int> {43199} << 0 << 0 << 43199;
        QTest::newRow("empty list") << QList<int>() << 100 << -1 << 7;
        QTest::newRow("port out of range") << QList<int> {0, 70000} << 100 << -1 << 7;
    }
    void searches()
    {
        QFETCH(QList<int>, ports);
        QFETCH(int, timeout);
        QFETCH(int, result);
        QFETCH(int, foundPort);
        CDiscoveryResponder responder(43112, {{QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x01, 0xBB})}});
        QVERIFY(responder.begin());
        CKpFMDetector detector;
        int found = 7;
        QCOMPARE(detector.FindOnPorts(ports, &found, timeout), result);
        QCOMPARE(found, foundPort);
        if (result == 0 && foundPort == 43112) {
            QTRY_VERIFY(!detector.GetDetectedServers().isEmpty());
            QCOMPARE(detector.GetDetectedServers().first().port, quint16(443));
            QVERIFY(detector.GetDetectedServers().first().hostName.isEmpty());
        } else {
            QTest::qWait(50);
            QVERIFY(detector.GetDetectedServers().isEmpty());
        }
    }

    void lateAnswersUntilClose()
    {
        CDiscoveryResponder responder(43112, {{QHostAddress(QHostAddress::LocalHost), 0, bytes({1, 0, 0, 0})},
                                              {QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x1F, 0x90})}});
        QVERIFY(responder.begin());
        CKpFMDetector detector;
        QSignalSpy spy(&detector, &CKpFMDetector::detected);
        // Without a wait the answers come through the event loop.
        QCOMPARE(detector.Find(43112, 0), 0);
        QCOMPARE(detector.GetDetectedServers().size(), 0);
        QTRY_COMPARE(detector.GetDetectedServers().size(), 2);
        QTRY_COMPARE(spy.count(), 4);
        detector.Close();
        QVERIFY(detector.GetDetectedServers().isEmpty());
        QTest::qWait(50);
        QCOMPARE(spy.count(), 4);
    }
};

KALVORA_APP_TEST_MAIN(TestDiscovery, apptest::eNetworkNamespace)
#include "test_discovery.moc"
