// The start-up ping and the periodic server check with its messages.
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "auth/cgetping.h"
#include "servercheck/ckalvoraservercheckdlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

namespace {

// A loopback port nobody listens on.
quint16 closedPort()
{
    // Port 0 makes the system pick a free port. The probe is closed before the number is returned,
    // so a connection to it is refused at once instead of running into a time-out.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Matches the end of each captured entry, so whatever the log writes in front of a message does
// not matter. A message with a line break still counts once, as the entry is compared whole.
int countLines(const CLogCapture& log, const QString& text)
{
    int n = 0;
    for (const QString& line : log.lines())
        n += line.endsWith(text) ? 1 : 0;
    return n;
}

// These texts are compared exactly with messageText() and are also put into the expected log
// lines, so a change of wording in the dialog, line break included, has to be made here too.
const QString kDown = QStringLiteral("The Server does not work.\nPlease check the Server.");
const QString kBack = QStringLiteral("The Server is back to normal status.");
const QString kSlow = QStringLiteral("The Server is responding slowly.\nPlease wait.");

} // namespace

// One recording server and one client serve the whole class. Tests steer the server by its
// responder or by the two members below, and some put another client or none into the common
// store. init() puts these back, so no test may rely on what an earlier one left.
class TestAppServerCheck : public QObject
{
    Q_OBJECT
private:
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    // The responder reads this at each request, so a test turns the server off and on by assigning
    // it while the check is running.
    bool m_up = true;
    // How a server that is down answers: an error status, or a reply that
    // reports an error in its body.
    int m_downStatus = 503;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        // A token is set so that the two kinds of ping can be told apart: the start-up ping must
        // go out without an Authorization header although the client has a token, the periodic one
        // must carry it.
        m_client.setBearerToken(QStringLiteral("secret-token"));
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }

    // Qt Test runs this before each test function and before each data row, so every row starts
    // with a server that is up and an empty request record.
    void init()
    {
        m_up = true;
        m_downStatus = 503;
        m_server.clear();
        m_server.setResponder([this](const ktest::SRecordedRequest&) {
            ktest::SScriptedReply reply;
            if (!m_up) {
                reply.status = m_downStatus;
                // With status 503 the failure already shows in the HTTP status. With 200 this body
                // is the only sign of it, and its code 7 and message are what signalPingFailed
                // must carry.
                reply.body = "{\"errorCode\":7,\"message\":\"maintenance\"}";
            }
            return reply;
        });
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }

    void startupPing_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("minimumWait");
        QTest::addColumn<bool>("errorLogged");
        QTest::newRow("answers") << "server" << 1000 << 0 << 0 << false;
        QTest::newRow("error status") << "down" << 1000 << -1 << 0 << true;
        QTest::newRow("refused") << "refused" << 5000 << -1 << 0 << true;
        // A time-out of 1000 must still wait at least 3000 ms, so short values are raised to a
        // floor. The next row asks for 3300, above the floor, and there the given value counts.
        // Neither logs a connection error, unlike a refusal or an error status.
        QTest::newRow("never answers, short time-out") << "silent" << 1000 << -1 << 3000 << false;
        QTest::newRow("never answers") << "silent" << 3300 << -1 << 3300 << false;
    }
    void startupPing()
    {
        QFETCH(QString, peer);
        QFETCH(int, timeout);
        QFETCH(int, result);
        QFETCH(int, minimumWait);
        QFETCH(bool, errorLogged);
        kprestclient::CHttpClient client;
        client.setBearerToken(QStringLiteral("secret-token"));
        client.setBaseUrl(peer == "refused" ? QStringLiteral("http://127.0.0.1:%1").arg(closedPort())
                                            : m_server.baseUrl());
        // Declared outside the branch so that it is still listening while ping() runs further
        // down.
        ktest::CRecordingHttpServer silent;
        if (peer == "silent") {
            QVERIFY(silent.start());
            ktest::SScriptedReply never;
            never.silent = true;
            silent.setDefaultReply(never);
            client.setBaseUrl(silent.baseUrl());
        }
        m_up = peer != "down";

        QWidget window;
        CKalvoraServerCheckDlg dlg(&window, 10);
        CLogCapture log({QStringLiteral("Main")});
        QElapsedTimer clock;
        clock.start();
        // ping() is called directly, without startPeriodicCheck(), and gives its result as the
        // return value, so the time around the call is the time the start-up is held up.
        QCOMPARE(dlg.ping(&client, timeout), result);
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= minimumWait, qPrintable(QString::number(waited)));
        if (peer == "refused") {
            // Fails on the refusal, not on the wait.
            QVERIFY2(waited < 3000, qPrintable(QString::number(waited)));
            QVERIFY(log.contains(QStringLiteral("Server connection error: %1").arg(int(QNetworkReply::ConnectionRefusedError))));
        }
        // Only the start of the text is looked for, because the code after it differs between a
        // refusal and an error status.
        bool logged = false;
        for (const QString& line : log.lines())
            logged = logged || line.contains("Server connection error: ");
        QCOMPARE(logged, errorLogged);
        // In these two rows the request reaches m_server, where exactly one must arrive: a failed
        // start-up ping is not repeated.
        if (peer == "server" || peer == "down") {
            QCOMPARE(m_server.requestCount(), 1);
            QCOMPARE(m_server.last().method, QByteArray("GET"));
            QCOMPARE(m_server.last().target, QByteArray("/api/v1/auth/ping"));
            QVERIFY(!m_server.last().hasHeader("Authorization"));
        }
        QVERIFY(dlg.isHidden());
    }

    // One run through three phases: answering, failing, answering again. The spies and the log
    // collect over the whole run, so the counts checked late also cover the earlier phases.
    void periodicCheck()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        // The capture has to exist before the dialog, since the hide message checked next is
        // logged while the dialog is constructed.
        CLogCapture log({QStringLiteral("Main")});
        auto* dlg = new CKalvoraServerCheckDlg(&window, 10);
        QVERIFY(log.contains("Hide server check message."));
        QVERIFY(dlg->isHidden());
        QSignalSpy down(dlg, &CKalvoraServerCheckDlg::signalServerDisconnected);
        QSignalSpy back(dlg, &CKalvoraServerCheckDlg::signalServerReconnected);
        QSignalSpy succeeded(dlg, &CKalvoraServerCheckDlg::signalPingSucceeded);
        QSignalSpy failed(dlg, &CKalvoraServerCheckDlg::signalPingFailed);

        // An answering server: pings go on, nothing is shown.
        dlg->startPeriodicCheck();
        QVERIFY(log.contains("Initialize for quellar connection check."));
        QTRY_VERIFY_WITH_TIMEOUT(succeeded.count() >= 3, 5000);
        QVERIFY(dlg->isHidden());
        QCOMPARE(down.count() + back.count() + failed.count(), 0);
        QCOMPARE(dlg->serverStatus(), 0);
        QVERIFY(m_server.last().target == "/api/v1/auth/ping");
        QCOMPARE(m_server.last().header("Authorization"), QByteArray("Bearer secret-token"));

        // The server reports failures: one warning that stays, retries go on.
        m_downStatus = 200;
        m_up = false;
        QTRY_COMPARE_WITH_TIMEOUT(down.count(), 1, 5000);
        QCOMPARE(dlg->serverStatus(), -1);
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->messageText(), kDown);
        QCOMPARE(failed.first().at(0).toInt(), 7);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("maintenance"));
        // Waits until several retries have failed. Only then does a count of one for the signal
        // and for the shown message prove that later failures do not repeat the warning.
        QTRY_VERIFY_WITH_TIMEOUT(countLines(log, "failed to quellar connection check.") >= 4, 5000);
        QCOMPARE(down.count(), 1);
        QVERIFY(dlg->isVisible());
        QCOMPARE(countLines(log, QStringLiteral("Show server check message(%1).").arg(kDown)), 1);

        // Back again: the notice shows, then hides by itself.
        m_up = true;
        QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, 5000);
        QCOMPARE(dlg->serverStatus(), 0);
        QCOMPARE(dlg->messageText(), kBack);
        QVERIFY(dlg->isVisible());
        QVERIFY(log.contains(QStringLiteral("Show server check message(%1).").arg(kBack)));
        // The constructor has already logged the hide message once. Clearing the log makes sure
        // the one found below belongs to the notice going away.
        log.clear();
        QTRY_VERIFY_WITH_TIMEOUT(dlg->isHidden(), 5000);
        QVERIFY(log.contains("Hide server check message."));
        QVERIFY(!dlg->isMessagePending());
        QCOMPARE(down.count(), 1);
        QCOMPARE(back.count(), 1);
        // Deleting a child widget takes it off its parent, so the window does not delete it a
        // second time.
        delete dlg;
    }

    // A server that stops answering after refusing: the check waits for
    // each ping before it sends the next, however short its retry.
    void onePingAtATime()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto* dlg = new CKalvoraServerCheckDlg(&window, 10);
        QSignalSpy down(dlg, &CKalvoraServerCheckDlg::signalServerDisconnected);
        bool silent = false;
        m_server.setResponder([&](const ktest::SRecordedRequest&) {
            ktest::SScriptedReply reply;
            reply.status = 503;
            reply.silent = silent;
            return reply;
        });
        dlg->startPeriodicCheck();
        QTRY_COMPARE_WITH_TIMEOUT(down.count(), 1, 5000);
        // The server has refused with 503 until the check reported it down. From here its requests
        // stay unanswered, so the check is in its retry state with pings that hang.
        silent = true;
        const int before = m_server.requestCount();
        int most = 0;
        QElapsedTimer clock;
        clock.start();
        // Goes on until 1500 ms have passed and three more requests have arrived, whichever comes
        // later. The short wait keeps the event loop turning and samples often enough to notice
        // two pings alive together.
        while (clock.elapsed() < 1500 || m_server.requestCount() < before + 3) {
            QTest::qWait(5);
            // A ping in flight is a CGetPing child of the dialog, so the highest number of such
            // children is the highest number of pings at one time. It must be exactly 1, as 0
            // would mean that none was seen.
            most = qMax(most, int(dlg->findChildren<kpquellarclient::auth::CGetPing*>().size()));
            QVERIFY2(clock.elapsed() < 10000, "the check stopped asking");
        }
        QCOMPARE(most, 1);
        // Deleted while the flag that the responder captured by reference still exists.
        delete dlg;
    }

    // The imaging server stand-in answering every request later than the
    // check waits, then stopped: a slow server is not reported as down.
    void slowServerToldFromStoppedOne()
    {
        ktest::CImagingServerStandin standin;
        const QString data = ktest::environment().root() + QStringLiteral("/slow-server");
        QVERIFY2(standin.start(data, {QStringLiteral("--reply-delay"), QStringLiteral("1.5")}),
                 qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        QWidget window;
        window.resize(800, 600);
        window.show();
        CLogCapture log({QStringLiteral("Main")});
        auto* dlg = new CKalvoraServerCheckDlg(&window, 10);
        QSignalSpy down(dlg, &CKalvoraServerCheckDlg::signalServerDisconnected);
        QSignalSpy succeeded(dlg, &CKalvoraServerCheckDlg::signalPingSucceeded);

        // The first ping waits as long as a request does and is answered.
        dlg->startPeriodicCheck();
        QTRY_COMPARE_WITH_TIMEOUT(succeeded.count(), 1, 10000);
        // The later ones wait the check's interval, shorter than the server takes.
        QTRY_COMPARE_WITH_TIMEOUT(dlg->serverStatus(), 1, 10000);
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->messageText(), kSlow);
        // Slow is status 1 and shows its own message, but signalServerDisconnected stays silent
        // until the server is really stopped below.
        QCOMPARE(down.count(), 0);

        standin.stop();
        QTRY_COMPARE_WITH_TIMEOUT(dlg->serverStatus(), -1, 10000);
        QCOMPARE(dlg->messageText(), kDown);
        QCOMPARE(down.count(), 1);
        QVERIFY(log.contains(QStringLiteral("Show server check message(%1).").arg(kSlow)));
        QVERIFY(log.contains(QStringLiteral("Show server check message(%1).").arg(kDown)));
        delete dlg;
    }

    // The program busy right after a request goes (a picture decoded) while
    // the server answers at once: neither the ping nor a reply the user
    // waits on is told slow. The busy spell is three times a slow reply.
    void busyProgramIsNoSlowServer_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::newRow("ping") << false;
        QTest::newRow("reply the user waits on") << true;
    }
    void busyProgramIsNoSlowServer()
    {
        QFETCH(bool, watched);
        constexpr int kSlowMs = 400;
        // Set before the dialog is constructed and removed again before the final comparisons, as
        // a failed QCOMPARE returns from the function at once.
        qputenv("KALVORA_WAIT_SLOWREPLY", QByteArray::number(kSlowMs));
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto* dlg = new CKalvoraServerCheckDlg(&window, 10);
        QSignalSpy slow(dlg, &CKalvoraServerCheckDlg::signalPingSlow);
        QSignalSpy succeeded(dlg, &CKalvoraServerCheckDlg::signalPingSucceeded);
        if (watched) {
            // The check's own first ping, answered before the case.
            dlg->startPeriodicCheck();
            QTRY_COMPARE_WITH_TIMEOUT(succeeded.count(), 1, 5000);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            kpquellarclient::auth::CGetPing request(&m_client);
            QSignalSpy finished(&request, &kpquellarclient::auth::CGetPing::signalFinished);
            QCOMPARE(request.send(), 0);
            // Sleeping blocks the event loop for 3 * 400 = 1200 ms. The reply arrives in that time
            // but cannot be handled, which must not be counted as slowness of the server.
            QThread::msleep(3 * kSlowMs);
            // wait() looks only for a signal that comes after it is called, so one that has
            // already arrived is accepted through the count.
            QVERIFY(finished.wait(5000) || finished.count() == 1);
            // Past the time a slow reply's check would take, counted the same way.
            QTest::qWait(2 * kSlowMs);
            QApplication::restoreOverrideCursor();
        } else {
            dlg->requestPing(0);
            QThread::msleep(3 * kSlowMs);
            QTRY_COMPARE_WITH_TIMEOUT(succeeded.count(), 1, 5000);
        }
        qunsetenv("KALVORA_WAIT_SLOWREPLY");
        QCOMPARE(slow.count(), 0);
        QCOMPARE(dlg->serverStatus(), 0);
        QVERIFY(dlg->messageText() != kSlow);
        delete dlg;
    }

    // Without a client the failure is signalled before requestPing() returns. The count is
    // therefore checked directly, with no event loop in between.
    void requestThatCannotBeSent()
    {
        QWidget window;
        CKalvoraServerCheckDlg dlg(&window, 10);
        QSignalSpy failed(&dlg, &CKalvoraServerCheckDlg::signalPingFailed);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        dlg.requestPing(0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).toInt(), -1);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("request failed."));
    }

    void messageWaitsForHiddenWindow()
    {
        QWidget window;
        window.resize(640, 480);
        CKalvoraServerCheckDlg dlg(&window, 10);
        // The parent window is not shown yet, so the message is kept as pending. Showing the
        // window is followed by an explicit showPendingMessage(), which brings it up.
        dlg.showServerStatus(-1);
        QVERIFY(dlg.isMessagePending());
        QVERIFY(dlg.isHidden());
        window.show();
        dlg.showPendingMessage();
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.messageText(), kDown);
    }

    void centring_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPoint>("topLeft");
        // With the dialog's size of 331 x 84 the expected offset is (difference + 1) / 2, cut
        // toward zero. Here (400 - 331 + 1) / 2 = 35 gives x = 135. In the last row (40 - 84 + 1)
        // / 2 = -21 gives y = 29.
        QTest::newRow("even") << QRect(100, 100, 400, 300) << QPoint(135, 208);
        QTest::newRow("odd") << QRect(0, 0, 1001, 601) << QPoint(335, 259);
        QTest::newRow("smaller than frame") << QRect(50, 50, 100, 40) << QPoint(-65, 29);
    }
    void centring()
    {
        QFETCH(QRect, rect);
        QFETCH(QPoint, topLeft);
        CKalvoraServerCheckDlg dlg(nullptr, 10);
        QCOMPARE(dlg.size(), QSize(331, 84));
        QCOMPARE(dlg.objectName(), QStringLiteral("CKalvoraServerCheckDlg"));
        dlg.centerOn(rect);
        QCOMPARE(dlg.pos(), topLeft);
        dlg.moveCentre(rect.center());
        // 165 and 42 are half of 331, cut, and half of 84. QRect::center() of the first row is
        // (299, 249), so this lands on (134, 207), one pixel up and left of what centerOn() gives.
        QCOMPARE(dlg.pos(), QPoint(rect.center().x() - 165, rect.center().y() - 42));
        QVERIFY(dlg.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(dlg.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    }
};

KALVORA_TEST_MAIN(TestAppServerCheck)
#include "test_servercheck.moc"
