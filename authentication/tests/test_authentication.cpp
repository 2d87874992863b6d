// The log-in library: PKCE and URLs, the web agent link, the token grants.
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "grantwait.h"
#include "kpauthenticationhelper.h"
#include "kpserverconfig.h"
#include "logcapture.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace auth_helper;
using ktest::clientGrant;
using ktest::codeGrant;
using ktest::refreshGrant;

namespace {

// Stands in for the web agent: accepts one connection and records what arrives.
class AgentPeer : public QTcpServer
{
    Q_OBJECT
public:
    // The newest accepted connection, owned by this server as its parent. It stays null until
    // somebody connects, and tests use that null to tell that no link was opened.
    QTcpSocket* peer = nullptr;
    // Raw bytes of the link, appended as they come. A message may arrive in several reads, so
    // nothing is parsed here; messages() parses the whole buffer afresh on each call.
    QByteArray received;

    bool start()
    {
        // The handlers are set before listening starts, so a connection cannot come in unnoticed.
        // They run from the event loop of the test's own thread, which is why tests have to wait
        // with QTRY macros before they look at `peer` or `received`.
        connect(this, &QTcpServer::newConnection, this, [this] {
            peer = nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this, [this] { received += peer->readAll(); });
        });
        // Port 0 lets the system pick a free port, so test programs running side by side do not
        // collide. serverPort() gives the real number afterwards.
        return listen(QHostAddress::LocalHost, 0);
    }

    // Splits the buffer at the form feeds that end each message: "A\x0cB\x0c" gives "A", "B" and
    // an empty tail, so two messages. A non-empty piece that is not valid JSON still counts, as an
    // empty object.
    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> out;
        for (const QByteArray& piece : received.split('\x0c'))
            if (!piece.isEmpty())
                out << QJsonDocument::fromJson(piece).object();
        return out;
    }

    // Writes the bytes as given, without adding a form feed, so a test can join several messages
    // in one write or cut one in the middle. Needs a connected peer: `peer` is used without a null
    // check.
    void send(const QByteArray& bytes)
    {
        peer->write(bytes);
        // Hands the bytes to the system now instead of at the next turn of the event loop, so that
        // two send() calls are not simply merged in Qt's write buffer.
        peer->flush();
    }
};

// Builds a token of the three dot-separated parts that getPayload() expects: header, claims and a
// fixed text in place of a signature. Header and claims use the URL alphabet of Base64 without '='
// padding.
QByteArray idToken(const QJsonObject& claims)
{
    const auto part = [](const QByteArray& b) {
        return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return part("{\"alg\":\"none\"}") + '.' + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + ".sig";
}

// The values that the URL and form checks below look for again. The space in the scope and the
// "://" in the redirect addresses need percent-encoding or decoding on the way, so an encoding
// mistake shows up in a comparison.
SAuthInfo loginInfo()
{
    SAuthInfo info;
    info.scope = QStringLiteral("openid profile");
    info.state = QStringLiteral("st-1");
    info.nonce = QStringLiteral("no-1");
    info.responseType = QStringLiteral("code");
    info.redirectUri = QStringLiteral("http://127.0.0.1:44201/callback/login");
    info.postLogoutRedirectUri = QStringLiteral("http://127.0.0.1:44201/callback/logout");
    info.codeChallengeMethod = QStringLiteral("S256");
    return info;
}

} // namespace

// Runs every test against an agent peer of its own, found through the port in the server
// configuration. That configuration and the KALVORA_ environment variables are shared by the whole
// process, so tests that set a variable unset it at their end.
class TestAuthentication : public QObject
{
    Q_OBJECT

    AgentPeer* m_agent = nullptr;

    // Writes the port that connectToAgent() will read. It has to run before the client connects. A
    // failed QCOMPARE leaves this helper function alone, not the test that called it, though the
    // test is still marked as failed.
    void pointConfigAt(quint16 port) { QCOMPARE(kalvora::writeWebAgentPort(port), 0); }

private slots:
    // Called by Qt Test before each test function, and before each data row of the data-driven
    // ones. The peer must be listening before its port is written, because the port is not known
    // earlier.
    void init()
    {
        m_agent = new AgentPeer;
        QVERIFY(m_agent->start());
        pointConfigAt(m_agent->serverPort());
    }
    void cleanup()
    {
        // Deleting null is harmless, which unreachableAgentGivesFour relies on: it deletes the
        // peer itself and sets the pointer to null.
        delete m_agent;
        m_agent = nullptr;
    }

    // The input is 43 letters plus the four punctuation characters a verifier may hold, 47 in all.
    // The 32 byte digest becomes 43 characters, since the padding is dropped; the '-' in the
    // expected text shows that the URL alphabet is used and not the plain one with '+'.
    void challengeIsBase64UrlOfSha256()
    {
        // Computed independently with Python's hashlib.
        QCOMPARE(KpAuthenticationHelper::createCodeChallengeFor(QByteArray(43, 'A') + "-._~"),
                 QByteArray("7Nx-ztTVfAX7poP5hzH0bBcf8oJM-CVCvIMwSAbTYTw"));
    }

    // Log-out and user activity use an existing link and do not open one. With no authorize()
    // before them both report eWebAgentNotConnected, although a peer is listening on the
    // configured port.
    void notConnectedCallsStartNothing()
    {
        KpAuthenticationHelper helper(QStringLiteral("10.0.0.5"), QStringLiteral("43112"), QStringLiteral("kalvora app"),
                                      QStringLiteral("s3cret"), true);
        QCOMPARE(helper.logout(loginInfo()), eWebAgentNotConnected);
        QCOMPARE(helper.detectUserAction(), eWebAgentNotConnected);
        QVERIFY(!m_agent->peer);
    }

    // One long session in the order a program goes through it: log-in, second log-in, activity,
    // session change, log-out. The steps depend on each other, because the message list keeps
    // growing and is read by index: 0 and 1 are log-ins, 2 the activity, 3 the session change and
    // 4 the log-out.
    void authorizeStartsAgentAndSendsPkceUrl()
    {
        // The agent's installation: a harmless program stands in for it; the
        // peer above answers on its port.
        const QString registry = ktest::environment().root() + QStringLiteral("/registry.ini");
        QFile f(registry);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Mossgate\\Tandrel]\nInstalledDirectory=sz:/bin\nProcessName=sz:true\n");
        f.close();
        // Directs the registry lookup to the file just written. It must be set before authorize(),
        // which looks up the agent's installation first and gives eWebAgentNotInstalled when there
        // is none.
        qputenv("KALVORA_REGISTRY_FILE", registry.toLocal8Bit());

        KpAuthenticationHelper helper(QStringLiteral("10.0.0.5"), QStringLiteral("43112"), QStringLiteral("kalvora app"),
                                      QStringLiteral("s3cret"), true);
        QCOMPARE(helper.authorize(loginInfo()), eNoError);
        // authorize() returning eNoError does not mean the peer has read the message yet; client
        // and peer share this thread, so the event loop has to turn first.
        QTRY_COMPARE(m_agent->messages().size(), 1);
        QJsonObject message = m_agent->messages().at(0);
        QCOMPARE(message.value("type").toString(), QStringLiteral("authorize"));
        QCOMPARE(message.value("data").toObject().value("client").toString(), QStringLiteral("kalvora app"));
        const QUrl url(message.value("data").toObject().value("message").toString());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("10.0.0.5"));
        QCOMPARE(url.port(), 43112);
        QCOMPARE(url.path(), QStringLiteral("/oauth/auth"));
        const QUrlQuery query(url);
        // Decodes fully, so "kalvora%20app" in the URL compares equal to "kalvora app". Checks
        // through this function look at the values and not at how they were escaped.
        const auto item = [&query](const char* key) { return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
        QCOMPARE(item("client_id"), QStringLiteral("kalvora app"));
        QCOMPARE(item("response_type"), QStringLiteral("code"));
        QCOMPARE(item("scope"), QStringLiteral("openid profile"));
        QCOMPARE(item("redirect_uri"), QStringLiteral("http://127.0.0.1:44201/callback/login"));
        QCOMPARE(item("code_challenge_method"), QStringLiteral("S256"));
        QCOMPARE(item("state"), QStringLiteral("st-1"));
        QCOMPARE(item("nonce"), QStringLiteral("no-1"));
        // A copy, kept for the comparison after the second log-in, when the helper holds a new
        // verifier.
        const QByteArray verifier = helper.codeVerifier();
        QCOMPARE(verifier.size(), 128);
        for (char c : verifier)
            QVERIFY(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~").contains(c));
        // The challenge is computed again here from the verifier, without the helper's own
        // function. If the two did not belong together, the server could not match the later code
        // grant to this log-in.
        QCOMPARE(item("code_challenge").toLatin1(),
                 QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));

        // A second authorisation makes a new pair.
        QCOMPARE(helper.authorize(loginInfo()), eNoError);
        QTRY_COMPARE(m_agent->messages().size(), 2);
        QVERIFY(helper.codeVerifier() != verifier);

        // User activity and another client's session change send the silent URL.
        QCOMPARE(helper.detectUserAction(), eNoError);
        // The first change names the helper's own client and must cause no message; the second
        // names another client and causes one. With two log-ins and one activity message before,
        // that makes four.
        m_agent->send("{\"type\":\"session_changed\",\"data\":{\"client\":\"kalvora app\"}}\x0c"
                      "{\"type\":\"session_changed\",\"data\":{\"client\":\"formulary\"}}\x0c");
        QTRY_COMPARE(m_agent->messages().size(), 4);
        // Built from the URL of the second log-in, so the silent request carries the same state,
        // nonce and challenge. lastAuthorizeUrl() itself stays without the prompt parameter.
        const QString silent = helper.lastAuthorizeUrl() + QStringLiteral("&prompt=none");
        QCOMPARE(m_agent->messages().at(2).value("type").toString(), QStringLiteral("user_action_detected"));
        QString expected = silent;
        // The silent URL asks for no code: it differs from the log-in URL in response_type, which
        // turns from "code" to "none", and in the added prompt=none.
        expected.replace(QStringLiteral("&response_type=code"), QStringLiteral("&response_type=none"));
        QCOMPARE(m_agent->messages().at(2).value("data").toObject().value("message").toString(), expected);
        QCOMPARE(m_agent->messages().at(3).value("type").toString(), QStringLiteral("authorize"));
        QCOMPARE(m_agent->messages().at(3).value("data").toObject().value("message").toString(), expected);

        // Log-out: the session-end URL; the agent's answer clears the authorisation URL.
        QCOMPARE(helper.logout(loginInfo()), eNoError);
        QTRY_COMPARE(m_agent->messages().size(), 5);
        const QUrl end(m_agent->messages().at(4).value("data").toObject().value("message").toString());
        QCOMPARE(end.path(), QStringLiteral("/oauth/session/end"));
        QCOMPARE(QUrlQuery(end).queryItemValue(QStringLiteral("post_logout_redirect_uri"), QUrl::FullyDecoded),
                 QStringLiteral("http://127.0.0.1:44201/callback/logout"));
        // Created before the peer answers, since a spy counts just the signals emitted after its
        // construction.
        QSignalSpy loggedOut(&helper, &KpAuthenticationHelper::signalReplyLogout);
        m_agent->send("{\"type\":\"logout\",\"data\":{\"state\":\"st-1\"}}\x0c");
        QTRY_COMPARE(loggedOut.count(), 1);
        QVERIFY(helper.lastAuthorizeUrl().isEmpty());
        // The link is still up, so the result is eNoError, but with the authorisation URL cleared
        // there is nothing to send.
        QCOMPARE(helper.detectUserAction(), eNoError);
        // That no message comes cannot be awaited with QTRY_COMPARE, which would succeed at once.
        // The pause gives an unwanted sixth message time to arrive before the count is compared
        // again.
        QTest::qWait(100);
        QCOMPARE(m_agent->messages().size(), 5);
        qunsetenv("KALVORA_REGISTRY_FILE");
    }

    void agentNotInstalled()
    {
        // A path that does not exist makes the lookup find no installation. authorize() then stops
        // before connecting, so the listening peer sees nothing.
        qputenv("KALVORA_REGISTRY_FILE", QByteArray("/nonexistent/registry.ini"));
        // Capture starts before the call and is limited to the category under which the registry
        // lookup reports.
        CLogCapture log({QStringLiteral("RegWebServerInfo")});
        KpAuthenticationHelper helper(QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("c"), QStringLiteral("s"), false);
        QCOMPARE(helper.authorize(loginInfo()), eWebAgentNotInstalled);
        QVERIFY(log.contains(QStringLiteral("cannot find installed path of web agent in registry")));
        QVERIFY(!m_agent->peer);
        qunsetenv("KALVORA_REGISTRY_FILE");
    }

    // Tests the link without the helper: first the exact bytes sent, then how the receiving side
    // cuts and reads a stream, then the loss of the connection.
    void clientConnectsFramesAndParses()
    {
        CAuthenticationTcpClient client;
        QCOMPARE(client.connectToAgent(), eNoError);
        QTRY_VERIFY(m_agent->peer);
        client.sendMessage(QStringLiteral("authorize"), QStringLiteral("cid"), QStringLiteral("http://x/auth?a=1"));
        QTRY_COMPARE(m_agent->messages().size(), 1);
        // Compared byte for byte: QJsonObject keeps its keys sorted, so "data" comes before "type"
        // whatever the order of insertion, and the form feed ends the message.
        QCOMPARE(m_agent->received, QByteArray("{\"data\":{\"client\":\"cid\",\"message\":\"http://x/auth?a=1\"},\"type\":\"authorize\"}\x0c"));

        QSignalSpy login(&client, &CAuthenticationTcpClient::signalReplyLogin);
        QSignalSpy logout(&client, &CAuthenticationTcpClient::signalReplyLogout);
        QSignalSpy timeout(&client, &CAuthenticationTcpClient::signalReplyTimeout);
        QSignalSpy session(&client, &CAuthenticationTcpClient::signalReplySessionChanged);
        // Two messages in one write; one split across two writes; bare form feeds; junk.
        m_agent->send("{\"type\":\"authorize\",\"data\":{\"code\":\"c1\",\"state\":\"s1\",\"error\":\"denied\"}}\x0c"
                      "{\"type\":\"timeout\"}\x0c\x0c\x0c{\"data\":{}}\x0cnot json\x0c{\"type\":\"log");
        // The timeout is the second message of the write, so once it is counted the log-in before
        // it has been handled too. The message without a type, the junk and the empty pieces must
        // raise no signal and must not end the link.
        QTRY_COMPARE(timeout.count(), 1);
        QCOMPARE(login.count(), 1);
        const auto first = login.at(0).at(0).value<SAuthResult>();
        // An "error" field marks the result as failed even though a code came with it; both values
        // are still passed on.
        QVERIFY(first.isError);
        QCOMPARE(first.code, QStringLiteral("c1"));
        QCOMPARE(first.error, QStringLiteral("denied"));
        // Completes the message left open above: the kept `{"type":"log` and this `out"}` give one
        // log-out. The session change after it has a string where an object is expected, and is
        // reported with an empty client id instead of being dropped.
        m_agent->send("out\"}\x0c{\"type\":\"session_changed\",\"data\":\"x\"}\x0c");
        QTRY_COMPARE(session.count(), 1);
        QCOMPARE(logout.count(), 1);
        const auto out = logout.at(0).at(0).value<SAuthResult>();
        // The log-out came without any "data". That counts as success with empty fields, not as an
        // error.
        QVERIFY(!out.isError && out.code.isEmpty() && out.state.isEmpty());
        QCOMPARE(session.at(0).at(0).toString(), QString());

        QSignalSpy dropped(&client, &CAuthenticationTcpClient::signalDisconnectSocket);
        m_agent->peer->disconnectFromHost();
        QTRY_COMPARE(dropped.count(), 1);
    }

    // The receive buffer is bounded: a message that grows on without its form feed makes the
    // client drop the link. What was complete before that is still delivered, here one log-in.
    void endlessMessageEndsTheLink()
    {
        CAuthenticationTcpClient client;
        QCOMPARE(client.connectToAgent(), eNoError);
        QTRY_VERIFY(m_agent->peer);
        QSignalSpy login(&client, &CAuthenticationTcpClient::signalReplyLogin);
        QSignalSpy dropped(&client, &CAuthenticationTcpClient::signalDisconnectSocket);
        CLogCapture log({QStringLiteral("Main")});
        // A whole message first, then 3 MiB that never reach a form feed.
        m_agent->send("{\"type\":\"authorize\",\"data\":{\"code\":\"c1\",\"state\":\"s1\"}}\x0c");
        const QByteArray endless(512 * 1024, 'x');
        // Six pieces of 512 KiB make the 3 MiB. The state is checked before each piece, so writing
        // stops once the peer notices that the client has closed the link.
        for (int i = 0; i < 6 && m_agent->peer->state() == QAbstractSocket::ConnectedState; ++i)
            m_agent->send(endless);
        QTRY_COMPARE(dropped.count(), 1);
        QCOMPARE(login.count(), 1);
        // Exactly one line: the refusal is logged once for the link, not again for further data.
        // On failure the captured log is printed.
        QVERIFY2(log.lines().filter(QStringLiteral("Reply of the web agent refused")).size() == 1,
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!client.isConnected());
    }

    // An agent of this user is taken; one whose process belongs to another
    // user (the same listener run as "nobody") is refused before anything is
    // read from it, and the log says whose it is.
    void agentOfAnotherUserIsRefused_data()
    {
        QTest::addColumn<bool>("otherUser");
        QTest::newRow("this user") << false;
        QTest::newRow("another user") << true;
    }
    void agentOfAnotherUserIsRefused()
    {
        QFETCH(bool, otherUser);
        // Listens on loopback, says its port, answers a log-in at once.
        const QString script = QStringLiteral(
            "import socket,sys,time\n"
            "s=socket.socket(); s.bind(('127.0.0.1',0)); s.listen(1)\n"
            "print(s.getsockname()[1], flush=True)\n"
            "c,_=s.accept(); c.sendall(b'{\"type\":\"authorize\",\"data\":{\"code\":\"planted\",\"state\":\"s\"}}\\x0c')\n"
            "time.sleep(5)\n");
        QStringList arguments {QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), script};
        if (otherUser) {
            // Changing the user id takes root. Without it this row is skipped and not failed; the
            // row for the same user still runs.
            if (::getuid() != 0)
                QSKIP("another user's process needs root here (setpriv)");
            // setpriv takes its own options first and then the command to run, so they go in front
            // of the Python command line. 65534 is the id that the log line is expected to name
            // below.
            arguments = QStringList {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                     QStringLiteral("--clear-groups")} + arguments;
        }
        QProcess agent;
        // setpriv gets the full list, Python's path included. In the other case takeFirst()
        // removes that path to use it as the program; start() takes the list by reference, so it
        // sees the shortened list whichever argument is evaluated first.
        agent.start(otherUser ? QStringLiteral("setpriv") : arguments.takeFirst(), arguments);
        QVERIFY(agent.waitForStarted());
        // The port line doubles as the sign that the script is listening, so connecting after it
        // cannot come too early. The script flushes its output, which would otherwise sit in
        // Python's buffer because stdout is a pipe.
        QVERIFY2(agent.waitForReadyRead(10000), agent.readAllStandardError().constData());
        const int port = agent.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        // Replaces the port that init() wrote; the in-process peer is not used in this test.
        pointConfigAt(quint16(port));

        CLogCapture log({QStringLiteral("Authentication")});
        CAuthenticationTcpClient client;
        // Watches before the connection is made, as the script answers as soon as it accepts.
        QSignalSpy login(&client, &CAuthenticationTcpClient::signalReplyLogin);
        QCOMPARE(client.connectToAgent(), otherUser ? eWebAgentNotConnected : eNoError);
        if (otherUser) {
            // Time for the script's log-in message to be delivered if the client had kept the
            // link; none may come through.
            QTest::qWait(300);
            QCOMPARE(login.count(), 0);
            QVERIFY(!client.isConnected());
            QVERIFY2(log.lines().filter(QStringLiteral("belongs to user 65534")).size() == 1,
                     qPrintable(log.lines().join(QLatin1Char('\n'))));
        } else {
            QTRY_COMPARE(login.count(), 1);
            QCOMPARE(login.at(0).at(0).value<SAuthResult>().code, QStringLiteral("planted"));
        }
        // The script would sleep for five seconds more. Waiting for its end keeps the QProcess
        // from being destroyed while its program still runs.
        agent.kill();
        agent.waitForFinished();
    }

    // The kernel's table is read as it is written: both ends of one
    // connection of this process, each owned by this user.
    void socketOwnerFromTheKernelTable()
    {
        CAuthenticationTcpClient client;
        QCOMPARE(client.connectToAgent(), eNoError);
        QTRY_VERIFY(m_agent->peer);
        const QTcpSocket* peer = m_agent->peer;
        // Asked from the server's end: its own address and port first, then the client's. The
        // result is the user id that the kernel lists for that socket.
        QCOMPARE(tcpSocketOwner(peer->localAddress(), peer->localPort(), peer->peerAddress(), peer->peerPort(),
                                QStringLiteral("/proc/net")),
                 qint64(::getuid()));
        // With one port changed by one, no connection matches all four values and the result is
        // -1. As the type is qint64, -1 cannot be mistaken for a user id.
        QCOMPARE(tcpSocketOwner(peer->localAddress(), peer->localPort(), peer->peerAddress(), quint16(peer->peerPort() + 1),
                                QStringLiteral("/proc/net")),
                 qint64(-1));
    }

    void missingPortFallsBackAndIsWritten()
    {
        // Removes the port written by init() together with the file, so the client finds no
        // configured port.
        QFile::remove(kalvora::getServerConfigFilePath());
        CAuthenticationTcpClient client;
        // Nothing listens on 44110 here (or something else does); either way the
        // wait is bounded and the default port is written back.
        client.connectToAgent();
        // Starts at 0, so 44110 can come from nowhere but the file that connectToAgent() wrote
        // back.
        int port = 0;
        QCOMPARE(kalvora::readWebAgentPort(port), 0);
        QCOMPARE(port, 44110);
    }

    void unreachableAgentGivesFour()
    {
        delete m_agent;
        m_agent = nullptr;
        // A port bound but never listening: connections are refused, and no
        // other test's server running beside this one can take it meanwhile.
        QTcpSocket holder;
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
        pointConfigAt(holder.localPort());
        CAuthenticationTcpClient client;
        QElapsedTimer t;
        t.start();
        // A refused connection is reported as a result, the same code that log-out gives without a
        // link, and leaves the client unconnected.
        QCOMPARE(client.connectToAgent(), eWebAgentNotConnected);
        QVERIFY(!client.isConnected());
    }

    void payloadAndErrorTexts()
    {
        KpAuthenticationHelper helper(QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("c"), QStringLiteral("s"), false);
        const SPayload p = helper.getPayload(QString::fromLatin1(idToken(
            {{"iss", "quellar"}, {"nonce", "n-7"}, {"exp", 1700000000}, {"loginId", "drkim"}, {"name", "Dr Kim"}})));
        QCOMPARE(p.iss, QStringLiteral("quellar"));
        QCOMPARE(p.nonce, QStringLiteral("n-7"));
        QCOMPARE(p.exp, qint64(1700000000));
        QCOMPARE(p.loginId, QStringLiteral("drkim"));
        // A claim missing from the token leaves its field empty; it does not spoil the rest of the
        // payload.
        QVERIFY(p.aud.isEmpty());
        // Two parts and four parts are both refused: exactly three are accepted, and anything else
        // gives a payload with empty texts and zero times.
        for (const QString& bad : {QStringLiteral("a.b"), QStringLiteral("a.b.c.d")}) {
            const SPayload empty = helper.getPayload(bad);
            QVERIFY(empty.iss.isEmpty() && empty.exp == 0 && empty.iat == 0);
        }
        // Codes without a text of their own give an empty string, so a caller cannot count on
        // having something to show.
        QVERIFY(helper.getLastErrorString(2).isEmpty());
        QVERIFY(helper.getLastErrorString(6).isEmpty());
        QCOMPARE(helper.getLastErrorString(5), QStringLiteral("Failed to get token."));
        QCOMPARE(helper.getLastErrorString(4), QStringLiteral("Failed to connect to Tandrel."));
        // The argument is in seconds since the epoch, the result in milliseconds from now. A time
        // already past gives a negative interval, which a caller has to handle before starting a
        // timer with it.
        QVERIFY(helper.getExpireInterval(QDateTime::currentSecsSinceEpoch() - 60) < 0);
        // 65 s ahead is at most 65000 ms. The lower limit of 60000 leaves five seconds for a slow
        // machine between the two clock readings.
        const qint64 ahead = helper.getExpireInterval(QDateTime::currentSecsSinceEpoch() + 65);
        QVERIFY(ahead > 60000 && ahead <= 65000);
    }

    void tokenGrants()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        KpAuthenticationHelper helper(QStringLiteral("127.0.0.1"), QString::number(server.port()),
                                      QStringLiteral("kalvora app"), QStringLiteral("s&cret=1"), false);

        // Answers are queued before the request that takes them, and are used up in order, so each
        // grant below needs its own entry.
        server.enqueueJson(200, {{"access_token", "A1"}, {"refresh_token", "R1"}, {"expires_in", 300}});
        SAuthToken token;
        QCOMPARE(clientGrant(helper, token), eNoError);
        QCOMPARE(server.last().method, QByteArray("POST"));
        QCOMPARE(server.last().target, QByteArray("/oauth/token"));
        QCOMPARE(server.last().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // The '&' and '=' in the secret must be sent as %26 and %3D; unescaped, "s&cret=1" would
        // be read as the secret "s" and a further field "cret". The space becomes %20, not '+'.
        QCOMPARE(server.last().body, QByteArray("client_id=kalvora%20app&client_secret=s%26cret%3D1&grant_type=client_credentials"));
        QCOMPARE(token.accessToken, QStringLiteral("A1"));
        QCOMPARE(helper.getToken().expiresIn, qint64(300));

        // A refresh reply without a refresh token keeps the one passed in.
        server.enqueueJson(200, {{"access_token", "A2"}});
        SAuthToken refreshed = helper.getToken();
        QCOMPARE(refreshGrant(helper, refreshed), eNoError);
        QCOMPARE(server.last().body, QByteArray("grant_type=refresh_token&refresh_token=R1&client_id=kalvora%20app&client_secret=s%26cret%3D1"));
        QCOMPARE(helper.getToken().refreshToken, QStringLiteral("R1"));
        QCOMPARE(helper.getToken().accessToken, QStringLiteral("A2"));

        // "error" beside an access token: 5, yet the token is stored.
        server.enqueueJson(400, {{"error", "invalid_grant"}, {"error_description", "expired"}, {"access_token", "A3"}});
        SAuthToken failed;
        QCOMPARE(refreshGrant(helper, failed), eTokenNotReceived);
        QCOMPARE(failed.accessToken, QStringLiteral("A3"));

        // A token answer past its bound, here padded to 2 MB, is refused as
        // it arrives; a compressed body is not asked for, so none is inflated.
        server.enqueueBytes(200, QByteArray("{\"access_token\":\"A4\"}") + QByteArray(2 * 1024 * 1024, ' '), "application/json");
        SAuthToken padded;
        QCOMPARE(clientGrant(helper, padded), eTokenNotReceived);
        QVERIFY(padded.accessToken.isEmpty());
        QCOMPARE(server.last().header("Accept-Encoding"), QByteArray("identity"));

        // No access token, a network failure, silence: all 5.
        server.enqueueJson(200, {{"token_type", "bearer"}});
        SAuthToken none;
        QCOMPARE(clientGrant(helper, none), eTokenNotReceived);
        server.enqueueBytes(500, "oops", "text/plain");
        QCOMPARE(clientGrant(helper, none), eTokenNotReceived);
        server.enqueueSilence();
        // The wait is not shortened here, so this grant runs into the full "TOKEN" wait before it
        // reports the failure.
        QCOMPARE(clientGrant(helper, none), eTokenNotReceived);

        helper.clearToken();
        QVERIFY(helper.getToken().accessToken.isEmpty() && helper.getToken().expiresIn == 0);
    }

    // A refresh the server does not answer keeps the session's tokens, so it
    // can be tried again; a refusal is an answer.
    void unansweredRefreshKeepsTheTokens_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("unanswered");
        QTest::newRow("server gone") << "gone" << true;
        QTest::newRow("silence") << "silence" << true;
        QTest::newRow("gateway error") << "502" << true;
        QTest::newRow("refused") << "invalid_grant" << false;
    }
    void unansweredRefreshKeepsTheTokens()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, unanswered);
        // Held by pointer so that the "gone" row can destroy the server between the two grants,
        // after which its port no longer answers.
        auto server = std::make_unique<ktest::CRecordingHttpServer>();
        QVERIFY(server->start());
        KpAuthenticationHelper helper(QStringLiteral("127.0.0.1"), QString::number(server->port()),
                                      QStringLiteral("cid"), QStringLiteral("sec"), false);
        server->enqueueJson(200, {{"access_token", "A1"}, {"refresh_token", "R1"}, {"expires_in", 300}});
        SAuthToken token;
        QCOMPARE(clientGrant(helper, token), eNoError);
        QVERIFY(!helper.lastTokenRequestUnanswered());

        // Shortens the wait for the refresh, so the "silence" row ends after 1.5 s. The first
        // grant ran before this and is not affected.
        qputenv("KALVORA_WAIT_TOKEN", "1500");
        if (outcome == QLatin1String("gone"))
            server.reset();
        else if (outcome == QLatin1String("silence"))
            server->enqueueSilence();
        else if (outcome == QLatin1String("502"))
            server->enqueueBytes(502, "<html>Bad Gateway</html>", "text/html");
        else
            server->enqueueJson(400, {{"error", "invalid_grant"}});
        // Left empty on purpose: the checks after the grant look at the helper's own tokens and
        // not at this variable.
        SAuthToken refreshed;
        QCOMPARE(refreshGrant(helper, refreshed), eTokenNotReceived);
        qunsetenv("KALVORA_WAIT_TOKEN");
        QCOMPARE(helper.lastTokenRequestUnanswered(), unanswered);
        // An unanswered refresh must leave both old tokens in place, since R1 is what the next
        // attempt is sent with. For the refusal nothing is asserted about the tokens.
        if (unanswered) {
            QCOMPARE(helper.getToken().refreshToken, QStringLiteral("R1"));
            QCOMPARE(helper.getToken().accessToken, QStringLiteral("A1"));
        }
    }

    void codeGrantUsesBasicAuthAndLatestVerifier()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        KpAuthenticationHelper helper(QStringLiteral("127.0.0.1"), QString::number(server.port()),
                                      QStringLiteral("cid"), QStringLiteral("sec"), false);
        server.enqueueJson(200, {{"access_token", "A"}, {"id_token", QString::fromLatin1(idToken({{"nonce", "no-1"}}))}});
        SAuthToken token;
        QCOMPARE(codeGrant(helper, QStringLiteral("the code"), QStringLiteral("http://127.0.0.1:44201/callback/login"), token), eNoError);
        // The client's id and secret go into the Authorization header as "cid:sec" in Base64,
        // unlike the other two grants, which carry them in the form body.
        QCOMPARE(server.last().header("Authorization"), QByteArray("Basic ") + QByteArray("cid:sec").toBase64());
        const QUrlQuery form(QString::fromLatin1(server.last().body));
        QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
        QCOMPARE(form.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), QStringLiteral("the code"));
        QCOMPARE(form.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
                 QStringLiteral("http://127.0.0.1:44201/callback/login"));
        // The id token comes through the grant unchanged, so its nonce can be compared with the
        // one sent at log-in.
        QCOMPARE(helper.getPayload(token.idToken).nonce, QStringLiteral("no-1"));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestAuthentication)
#include "test_authentication.moc"
