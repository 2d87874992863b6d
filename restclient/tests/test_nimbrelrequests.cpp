// The cloud tracing service's four requests on the wire (path, header, the
// indented JSON body) and their replies, the request's own time-out, a second
// send, and a server certificate from a CA nobody trusts.

#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "nimbrel/nimbrelrequests.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kpnimbrelwebclient::nimbrel;

namespace {

// Sends and waits for signalFinished; its argument, or -1 when none came.
int sendAndWait(kpnimbrelwebclient::CApiBase& request, int timeoutMs = 10000)
{
    // Watches from before send(), so that even a signal raised during the call is counted.
    QSignalSpy finished(&request, &kpnimbrelwebclient::CApiBase::signalFinished);
    // Keeps a request that was refused at once (-2) apart from one that started and stayed without
    // an answer (-1).
    if (request.send() != 0)
        return -2;
    // The default of ten seconds must stay well above any time-out a test sets on the request
    // itself, such as the 300 ms in ownTimeout().
    if (!finished.wait(timeoutMs))
        return -1;
    return finished.first().first().toBool() ? 1 : 0;
}

} // namespace

// Runs the requests over TLS against a local server whose CA is made for the test. A second CA is
// created but not trusted, and untrustedCertificate() uses it for a server of its own.
class TestNimbrelRequests : public QObject
{
    Q_OBJECT
    ktest::CTestPki m_pki;
    ktest::CTestPki m_otherPki;
    // Holds the keys and certificates of both CAs. It is declared before the server and so
    // outlives it.
    QTemporaryDir m_dir;
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        // The order matters: the certificate files must exist before they can be trusted or handed
        // to startTls().
        QVERIFY(m_pki.create(m_dir.filePath("pki")));
        QVERIFY(m_otherPki.create(m_dir.filePath("other"), QStringLiteral("other")));
        QVERIFY(m_pki.trustInDefaultConfiguration());
        QVERIFY(m_server.startTls(m_pki.serverCertificatePath(), m_pki.serverKeyPath()));
        m_client.setBaseUrl(m_server.baseUrl());
    }
    // Qt Test runs this before each test function and each data row, which is why wire() can
    // expect a request count of exactly 1.
    void init() { m_server.clear(); }

    void wire_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("path");
        // The body is compared as bytes, so layout counts: four spaces of indent, keys in
        // alphabetical order and a final line feed, as QJsonDocument writes its indented form.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("log-in") << "login" << QByteArray("/v1/auth/login")
                                << QByteArray("{\n    \"email\": \"a@b.test\",\n    \"password\": \"p w\"\n}\n");
        QTest::newRow("log-out") << "logout" << QByteArray("/v1/auth/logout")
                                 << QByteArray("{\n    \"session\": \"s1\"\n}\n");
        QTest::newRow("tracing") << "ceph" << QByteArray("/v1/lumitrace/request")
                                 << QByteArray("{\n    \"bucket\": \"scans\",\n    \"keyname\": \"p/s1_c.bmp\",\n"
                                               "    \"planUsgId\": 3,\n    \"session\": \"s1\"\n}\n");
        QTest::newRow("account check") << "verify" << QByteArray("/v1/auth/verify")
                                       << QByteArray("{\n    \"email\": \"a@b.test\",\n    \"password\": \"p w\"\n}\n");
    }
    void wire()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        // Held through the base class, since sending and waiting are the same for all four kinds.
        std::unique_ptr<kpnimbrelwebclient::CApiBase> request;
        if (kind == "login") {
            auto* r = new CAuthLoginPOST(&m_client);
            r->email = "a@b.test";
            r->password = "p w";
            request.reset(r);
        } else if (kind == "logout") {
            auto* r = new CAuthLogoutPOST(&m_client);
            r->session = "s1";
            request.reset(r);
        } else if (kind == "ceph") {
            auto* r = new CCephRequestPOST(&m_client);
            r->bucket = "scans";
            r->keyname = "p/s1_c.bmp";
            r->planUsgId = 3;
            r->session = "s1";
            request.reset(r);
        } else {
            // Takes every kind not named above. A misspelt kind in a row would end up here and
            // fail on the path.
            auto* r = new CAuthVerifyPOST(&m_client);
            r->email = "a@b.test";
            r->password = "p w";
            request.reset(r);
        }
        // No reply is queued for these rows; whatever the server answers by itself has to finish
        // as a success.
        QCOMPARE(sendAndWait(*request), 1);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.last().method, QByteArray("POST"));
        QCOMPARE(m_server.last().target, path);
        QCOMPARE(m_server.last().header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(m_server.last().body, body);
        // Sent once only.
        QCOMPARE(request->send(), -1021);
    }

    // The finished column follows the transport and not errorCode: the "refused" row ends with 1
    // although its errorCode is 10. Callers must look at both.
    void logInReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("finished");
        QTest::addColumn<QString>("session");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("session") << 200 << QByteArray(R"({"session": "abc"})") << 1 << "abc" << 0;
        QTest::newRow("refused") << 200 << QByteArray(R"({"errorCode": 10})") << 1 << "" << 10;
        // The body offers errorCode 12 and a session, but with status 401 both fields keep their
        // defaults.
        QTest::newRow("401 body not read") << 401 << QByteArray(R"({"errorCode": 12, "session": "x"})") << 0 << "" << 0;
        // Text that is no JSON still finishes as 1 with errorCode 0, so the empty session is what
        // tells this row from a real log-in.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << 1 << "" << 0;
    }
    void logInReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, finished);
        QFETCH(QString, session);
        QFETCH(int, errorCode);
        m_server.enqueueBytes(status, reply, "application/json");
        CAuthLoginPOST request(&m_client);
        QCOMPARE(sendAndWait(request), finished);
        QCOMPARE(request.session, session);
        QCOMPARE(request.errorCode, errorCode);
        // With errorCode left at 0, the network error is what reports a refusal by status.
        if (status == 401)
            QVERIFY(request.getNetworkError() != 0);
    }

    void tracingReply()
    {
        // The bitmask may come as a string or as a number, and the second landmark has no
        // coordinates at all.
        m_server.enqueueBytes(200, R"({"errorCode": 0, "result": {
            "hardTissueLandmarks": [{"x": 1.5, "y": 2.5, "bitmask": "4096"}, {"bitmask": 8}],
            "softTissueLandmarks": [{"x": 7, "y": 8, "bitmask": 9007199254740993}]}})", "application/json");
        CCephRequestPOST request(&m_client);
        QCOMPARE(sendAndWait(request), 1);
        QVERIFY(request.result.outlines.isEmpty());
        QCOMPARE(request.result.hardTissueLandmarks.size(), 2);
        // Converted from the string "4096".
        QCOMPARE(request.result.hardTissueLandmarks.at(0).bitmask, qint64(4096));
        QCOMPARE(request.result.hardTissueLandmarks.at(0).x, 1.5);
        // Missing coordinates read as 0.0, which cannot be told from a point that really lies at
        // the origin.
        QCOMPARE(request.result.hardTissueLandmarks.at(1).x, 0.0);
        QCOMPARE(request.result.hardTissueLandmarks.at(1).y, 0.0);
        // The list is checked by its size alone. The bitmask in it, 9007199254740993, is 2^53 + 1,
        // which a double cannot hold exactly.
        QCOMPARE(request.result.softTissueLandmarks.size(), 1);

        m_server.enqueueBytes(200, R"({"errorCode": 0, "result": {"outlines": [
            {"bitmask": 5, "points": [{"x": 1, "y": 2}, {"x": 3, "y": 4}]}]}})", "application/json");
        // A new request, because the first one has been sent already. This reply has outlines and
        // no landmarks, the reverse of the one before, and lists that are absent stay empty.
        CCephRequestPOST outlines(&m_client);
        QCOMPARE(sendAndWait(outlines), 1);
        QCOMPARE(outlines.result.outlines.size(), 1);
        QCOMPARE(outlines.result.outlines.first().points.size(), 2);
        QCOMPARE(outlines.result.outlines.first().points.at(1).y, 4.0);
        QVERIFY(outlines.result.hardTissueLandmarks.isEmpty());
    }

    void ownTimeout()
    {
        // The server gives no answer, so nothing but the request's own limit can end the wait.
        m_server.enqueueSilence();
        CAuthLoginPOST request(&m_client);
        request.setTimeout(300);
        QSignalSpy timeout(&request, &kpnimbrelwebclient::CApiBase::signalTimeout);
        // The time-out raises both signals: signalTimeout once, and signalFinished with false, so
        // code that waits for the latter is not left hanging.
        QCOMPARE(sendAndWait(request), 0);
        QCOMPARE(timeout.count(), 1);
        QCOMPARE(request.getNetworkError(), 5);
        // The limit belongs to the request and not to the client: a new request on the same client
        // still reports -1.
        QCOMPARE(CAuthLoginPOST(&m_client).getTimeout(), -1);
    }

    // A certificate of another CA: a network error, and no body reaches the server.
    void untrustedCertificate()
    {
        ktest::CRecordingHttpServer other;
        QVERIFY(other.startTls(m_otherPki.serverCertificatePath(), m_otherPki.serverKeyPath()));
        // A client of its own leaves the base URL of the shared one untouched for the other tests.
        kprestclient::CHttpClient client;
        client.setBaseUrl(other.baseUrl());
        CAuthLoginPOST request(&client);
        request.password = "secret";
        QCOMPARE(sendAndWait(request), 0);
        QVERIFY(request.getNetworkError() != 0);
        // The TLS handshake fails before any HTTP is written, so the server has no request to
        // record.
        QCOMPARE(other.requestCount(), 0);
    }

    void notSent()
    {
        CAuthLoginPOST withoutClient(nullptr);
        QCOMPARE(withoutClient.send(), -1021);
        kprestclient::CHttpClient empty;
        CAuthLoginPOST withoutBase(&empty);
        // Read without calling send(): a client that has no base URL already shows as an error on
        // the new request.
        QCOMPARE(withoutBase.getNetworkError(), 99);
    }
};

KALVORA_TEST_MAIN(TestNimbrelRequests)
#include "test_nimbrelrequests.moc"
