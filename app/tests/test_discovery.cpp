// The server finder: the request on the wire, reading and recording the
// answers, duplicates, searches over ports and late answers. Everything runs
// inside a private network namespace with only the loopback interface.
#include "isolatedtestmain.h"

#include "discovery/ckpfmdetector.h"
#include "discovery/csearchserverdialog.h"
#include "discoveryresponder.h"
#include "modaldriver.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

// Follows a server's answer from the datagram to the row in the search dialog. The first tests
// send hand-made datagrams straight to the detector's slot; later ones let Find or FindOnPorts
// send real requests to a responder on port 43112. The detector signals each accepted answer but
// keeps equal servers as one record, and the dialog turns such records into sorted rows. Ports
// 43198 and 43199 have no responder and stand for silence. The tests count on the two loopback
// addresses that initTestCase sets up, because the number of requests, and so of signals, depends
// on them.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(static_cast<char>(v));
    return result;
}

} // namespace

// Lets the list of datagrams be a data column, since Qt Test passes column values through the
// meta-type system. It has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<QByteArray>)

class TestDiscovery : public QObject
{
    Q_OBJECT

    static QStringList column(CSearchServerDialog& dialog, int index)
    {
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblSearchServerList"));
        QStringList texts;
        // A table that cannot be found gives an empty list and an empty cell gives a marker text,
        // so a comparison fails with readable values instead of a crash.
        for (int row = 0; table && row < table->rowCount(); ++row)
            texts << (table->item(row, index) ? table->item(row, index)->text() : QStringLiteral("<none>"));
        return texts;
    }
    // Returns the cell in the name column, not the address cell it matched. A click sent with it
    // therefore shows that the dialog goes by the row and not by the clicked text. Null when no
    // row has the address.
    static QTableWidgetItem* rowOf(CSearchServerDialog& dialog, const QString& address)
    {
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblSearchServerList"));
        for (int row = 0; table && row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == address)
                return table->item(row, 1);
        }
        return nullptr;
    }
    static QPushButton* okButton(CSearchServerDialog& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

    // Guards against searching a real network: one interface other than loopback is enough to stop
    // the run.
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
        // A skip in initTestCase skips the whole class, so no request is sent outside the private
        // namespace.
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
        // A first byte of 1 means HTTP at the port the datagram came from. The second byte is 1 as
        // well, but the first one wins, and the 0x1F90 behind it is ignored.
        QTest::newRow("http, source port") << QList<QByteArray> {bytes({1, 1, 0x1F, 0x90})} << false << 1 << 1 << false << -1;
        // Without a first byte of 1, a second byte of 1 means HTTPS, with the port in the next two
        // bytes, high byte first: 1 * 256 + 187 = 443.
        QTest::newRow("https 443") << QList<QByteArray> {bytes({0, 1, 0x01, 0xBB})} << false << 1 << 1 << true << 443;
        QTest::newRow("https 8080, tail ignored") << QList<QByteArray> {bytes({0, 1, 0x1F, 0x90, 9, 9})} << true << 1 << 1 << true << 8080;
        // Both port bytes are above 127 and would be negative as signed chars; read as unsigned
        // they give 255 * 256 + 254 = 65534.
        QTest::newRow("https high port") << QList<QByteArray> {bytes({2, 1, 0xFF, 0xFE})} << false << 1 << 1 << true << 65534;
        // The first byte alone would make this an HTTP answer, but fewer than four bytes are
        // dropped without a signal.
        QTest::newRow("three bytes") << QList<QByteArray> {bytes({1, 1, 0})} << false << 0 << 0 << false << 0;
        // Neither datagram has a 1 in its first two bytes. The pair of 2s shows that the flags
        // must equal 1, not merely differ from 0.
        QTest::newRow("no flag") << QList<QByteArray> {bytes({0, 0, 0x01, 0xBB}), bytes({2, 2, 1, 1})} << false << 0 << 0 << false << 0;
        QTest::newRow("empty") << QList<QByteArray> {QByteArray()} << false << 0 << 0 << false << 0;
        // Each copy is signalled, but the second finds its record already there and adds none.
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
        // The detector is not handed this socket in any other way, so its slot can learn of it
        // only as the sender of the signal. Calling the slot directly would not do.
        connect(&receiver, &QIODevice::readyRead, &detector, &CKpFMDetector::readyRead);
        QUdpSocket server;
        const QHostAddress serverAddress(fromOther ? QStringLiteral("127.0.0.3") : QStringLiteral("127.0.0.1"));
        QVERIFY(server.bind(serverAddress, 0));
        QSignalSpy spy(&detector, &CKpFMDetector::detected);
        for (const QByteArray& datagram : datagrams) {
            QCOMPARE(server.writeDatagram(datagram, QHostAddress::LocalHost, receiver.localPort()),
                     qint64(datagram.size()));
            // Waiting emits readyRead from inside the call, so the slot has run before the next
            // datagram goes out and no event loop is needed. An empty datagram wakes the socket
            // too.
            QVERIFY(receiver.waitForReadyRead(2000));
        }
        QCOMPARE(spy.count(), signalCount);
        const QList<SDetectedServer> found = detector.GetDetectedServers();
        QCOMPARE(found.size(), records);
        // Without a record there is no first entry to look at.
        if (records == 0)
            return;
        QCOMPARE(found.first().isHttps, https);
        QCOMPARE(found.first().address, serverAddress);
        // The system picks the server's port at bind time, so the data row cannot name it and
        // holds -1 instead.
        QCOMPARE(int(found.first().port), port == -1 ? int(server.localPort()) : port);
        // 127.0.0.1 is "localhost" in the hosts file; 127.0.0.3 has no name.
        QCOMPARE(found.first().hostName, fromOther ? QString() : QStringLiteral("localhost"));
    }

    // Address, port and protocol together tell records apart; a difference in one of them is
    // enough for a new record.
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
            // The list has 0 records in the first round and 1 in the second, so both send the HTTP
            // form. In the third round it has 2 and the sender is the first socket again, which
            // selects the HTTPS form with port 443.
            const QByteArray answer = server == &first && detector.GetDetectedServers().size() == 2
                                          ? bytes({0, 1, 0x01, 0xBB})
                                          : bytes({1, 0, 0, 0});
            server->writeDatagram(answer, QHostAddress::LocalHost, receiver.localPort());
            QVERIFY(receiver.waitForReadyRead(2000));
        }
        const QList<SDetectedServer> found = detector.GetDetectedServers();
        QCOMPARE(found.size(), 3);
        // Records stay in the order in which their answers came.
        QCOMPARE(int(found.at(0).port), int(first.localPort()));
        QCOMPARE(int(found.at(1).port), int(second.localPort()));
        QVERIFY(found.at(2).isHttps);
        QCOMPARE(int(found.at(2).port), 443);
    }

    void requestOnTheWire()
    {
        // The responder's reply port is known only at run time, which is why the check below asks
        // replyPorts for it.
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
        // The two requests leave from separate sockets and may arrive in either order.
        senders.sort();
        QCOMPARE(senders, (QStringList {"127.0.0.1", "127.0.0.2"}));
        // Both sockets hear the same answer: one record.
        QTRY_COMPARE(spy.count(), 2);
        // Two requests bring two answers and two signals, but both name the same address, port and
        // protocol.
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
        // The silent port uses up its 200 ms, then the next one is tried. The port handed back is
        // the one that answered, not the first in the list.
        QTest::newRow("second port answers") << QList<int> {43199, 43112} << 200 << 0 << 43112;
        QTest::newRow("first port answers") << QList<int> {43112, 43199} << 200 << 0 << 43112;
        QTest::newRow("no answer") << QList<int> {43198, 43199} << 100 << -1 << 7;
        // With no time to wait, sending the request already counts as success, so the first port
        // is handed back although nobody listens on it. A result of 0 then does not mean that a
        // server was found.
        QTest::newRow("no wait") << QList<int> {43199} << 0 << 0 << 43199;
        QTest::newRow("empty list") << QList<int>() << 100 << -1 << 7;
        // Both values lie outside 1 to 65535. With no usable port left the search fails as it does
        // for an empty list, and the caller's variable keeps its 7.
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
        // The row without a wait also has result 0, but its port is 43199, so it belongs to the
        // other branch, where no server may be recorded.
        if (result == 0 && foundPort == 43112) {
            QTRY_VERIFY(!detector.GetDetectedServers().isEmpty());
            // This is the port named in the answer, where the service runs; 43112 is only the port
            // on which it was searched for.
            QCOMPARE(detector.GetDetectedServers().first().port, quint16(443));
            QVERIFY(detector.GetDetectedServers().first().hostName.isEmpty());
        } else {
            // Gives a stray answer time to arrive before the list is declared empty.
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
        // Find has returned, but the answers are still waiting for the event loop, which has not
        // run yet.
        QCOMPARE(detector.GetDetectedServers().size(), 0);
        QTRY_COMPARE(detector.GetDetectedServers().size(), 2);
        // Two requests, one per local address, each answered by two servers, give four signals for
        // two records.
        QTRY_COMPARE(spy.count(), 4);
        detector.Close();
        // Close forgets the records; a caller that still needs them has to copy the list first.
        QVERIFY(detector.GetDetectedServers().isEmpty());
        QTest::qWait(50);
        QCOMPARE(spy.count(), 4);
    }

    // The dialog: rows in address order with this computer first, the chosen
    // server's texts, and the warning when nobody answers.
    void dialogRows_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("numeric order, local first")
            << QStringList {"127.0.0.20", "127.0.0.5", "127.0.0.3"}
            << QStringList {"127.0.0.1", "127.0.0.3", "127.0.0.5", "127.0.0.20"};
        QTest::newRow("server on this computer") << QStringList {"127.0.0.1"} << QStringList {"127.0.0.1"};
        QTest::newRow("this computer among others") << QStringList {"127.0.0.9", "127.0.0.1"}
                                                    << QStringList {"127.0.0.1", "127.0.0.9"};
    }
    void dialogRows()
    {
        QFETCH(QStringList, servers);
        QFETCH(QStringList, rows);
        QList<CDiscoveryResponder::SReply> replies;
        for (const QString& server : servers)
            replies.append({QHostAddress(server), 0, bytes({0, 1, 0x01, 0xBB})});
        CDiscoveryResponder responder(43112, replies);
        QVERIFY(responder.begin());
        // Watches for message boxes, so that the test can show that a successful search brings up
        // no warning.
        CModalDriver driver;
        CSearchServerDialog dialog({43112}, nullptr);
        QTRY_COMPARE(column(dialog, 0).size(), rows.size());
        QTRY_COMPARE(column(dialog, 0), rows);
        QCOMPARE(dialog.getSearchPort(), 43112);
        QVERIFY(driver.messages().isEmpty());
        // The local entry gives way once the server on this computer answers.
        const QString localName = servers.contains(QStringLiteral("127.0.0.1")) ? QStringLiteral("localhost")
                                                                                : QHostInfo::localHostName();
        QTRY_COMPARE(column(dialog, 1).first(), localName);
        // Checked again because the replacement must neither add a second row for this computer
        // nor move it from the top.
        QCOMPARE(column(dialog, 0), rows);
        // Nothing is chosen until a row is taken.
        QVERIFY(!okButton(dialog)->isEnabled());
        QCOMPARE(dialog.getServerAddress(), QString());
    }

    void dialogChoice_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QList<int>>("ports");
        // The first port is silent, so the dialog has to move on to the second, and getSearchPort
        // must report 43112.
        QTest::newRow("https server") << "127.0.0.3" << false << "443" << "https" << QList<int> {43199, 43112};
        QTest::newRow("http server, double click") << "127.0.0.4" << true << "-" << "http" << QList<int> {43112};
        // No server answers from this address, so the local entry falls back to HTTP and the port
        // of the search.
        QTest::newRow("this computer") << "127.0.0.1" << false << "43112" << "http" << QList<int> {43112};
    }
    void dialogChoice()
    {
        QFETCH(QString, address);
        QFETCH(bool, doubleClick);
        QFETCH(QString, port);
        QFETCH(QString, protocol);
        QFETCH(QList<int>, ports);
        CDiscoveryResponder responder(43112, {{QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x01, 0xBB})},
                                              {QHostAddress(QStringLiteral("127.0.0.4")), 0, bytes({1, 0, 0, 0})}});
        QVERIFY(responder.begin());
        // The HTTP server's port is its source port, known only once the responder runs. Index 1
        // is the second reply above, the one from 127.0.0.4.
        if (port == QLatin1String("-"))
            port = QString::number(responder.replyPorts().at(1));
        CSearchServerDialog dialog(ports, nullptr);
        // Two servers and the local entry.
        QTRY_COMPARE(column(dialog, 0).size(), 3);
        QCOMPARE(dialog.getSearchPort(), 43112);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTableWidgetItem* item = rowOf(dialog, address);
        QVERIFY(item);
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblSearchServerList"));
        if (doubleClick) {
            // The signal is sent directly, without a mouse event. A double click accepts the
            // dialog by itself, whereas a single click only enables OK.
            emit table->itemDoubleClicked(item);
            QCOMPARE(accepted.count(), 1);
        } else {
            emit table->itemClicked(item);
            QVERIFY(okButton(dialog)->isEnabled());
            QCOMPARE(accepted.count(), 0);
            okButton(dialog)->click();
            QCOMPARE(accepted.count(), 1);
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QString a, p, pr;
        // The three texts come back as address, port, protocol. The single getters must give the
        // same port and protocol.
        dialog.getServerInfo(a, p, pr);
        QCOMPARE(a, address);
        QCOMPARE(p, port);
        QCOMPARE(pr, protocol);
        QCOMPARE(dialog.getServerPort(), port);
        QCOMPARE(dialog.getServerProtocol(), protocol);
    }

    void dialogWithoutAnswer_data()
    {
        QTest::addColumn<QList<int>>("ports");
        QTest::newRow("nobody listens") << QList<int> {43199};
        // An empty port list must end in the same warning as silence, not in a dialog that waits
        // or stays quiet.
        QTest::newRow("no port") << QList<int>();
    }
    void dialogWithoutAnswer()
    {
        QFETCH(QList<int>, ports);
        CModalDriver driver;
        // Must come before the dialog is built: the search runs in the constructor, and the
        // warning has already been shown when it returns.
        driver.expectMessage();
        CSearchServerDialog dialog(ports, nullptr);
        QCOMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().first().title, QStringLiteral("WARNING"));
        QCOMPARE(driver.messages().first().text, QStringLiteral("Failed to search the file server."));
        QCOMPARE(dialog.getSearchPort(), 0);
        // Even the entry for this computer is left out when nobody answered.
        QCOMPARE(column(dialog, 0), QStringList());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Searching the IP Address of file server"));
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblSearchServerList"));
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("IP Address"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("PC Name"));
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!okButton(dialog)->isEnabled());
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(rejected.count(), 1);
    }
};

// Asks for the private network namespace that initTestCase checks for; without it the whole class
// is skipped.
KALVORA_APP_TEST_MAIN(TestDiscovery, apptest::eNetworkNamespace)
#include "test_discovery.moc"
