// A full log-in through the web agent stand-in against the imaging server
// stand-in: authorisation code with PKCE, refresh, log-out, agent events.
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "grantwait.h"
#include "kpauthenticationhelper.h"
#include "kpserverconfig.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <csignal>

using namespace auth_helper;
using ktest::clientGrant;
using ktest::codeGrant;
using ktest::refreshGrant;

// One case plays a user's whole session, and its steps build on each other: the code from the
// log-in feeds the token requests, and the agent started by the log-in later sends the time-out.
// initTestCase lays out a fake agent installation on disk; cleanupTestCase ends the agent process
// that the case left running.
class TestAuthenticationStandins : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    QString m_agentFolder;
    int m_agentPort = 0;

    // Listening on port 0 makes the system choose an unused port. The probe closes when it goes
    // out of scope, which frees the number for the process that is to bind it.
    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Read afresh at each call, because the file appears only once the agent runs. Without it the
    // object is empty, so a number taken from it reads as 0.
    QJsonObject agentInfo() const
    {
        QFile f(m_agentFolder + QStringLiteral("/agent.json"));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }

    // State and nonce carry the current time in milliseconds, so a value left from an earlier run
    // does not match. The test expects both to come back unchanged, the state in the answers and
    // the nonce in the ID token.
    static SAuthInfo loginInfo()
    {
        SAuthInfo info;
        info.scope = QStringLiteral("openid");
        info.state = QStringLiteral("state-%1").arg(QDateTime::currentMSecsSinceEpoch());
        info.nonce = QStringLiteral("nonce-%1").arg(QDateTime::currentMSecsSinceEpoch());
        info.responseType = QStringLiteral("code");
        info.redirectUri = QStringLiteral("http://127.0.0.1:44201/callback/login");
        info.postLogoutRedirectUri = QStringLiteral("http://127.0.0.1:44201/callback/logout");
        info.codeChallengeMethod = QStringLiteral("S256");
        return info;
    }

private slots:
    void initTestCase()
    {
        // The server comes first: its user and password go into the agent's files below.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));

        // The agent's installation, found through the registry layer.
        m_agentFolder = ktest::environment().root() + QStringLiteral("/tandrel");
        QVERIFY(QDir().mkpath(m_agentFolder));
        const QString launcher = m_agentFolder + QStringLiteral("/tandrel");
        QVERIFY(QFile::copy(ktest::CTestEnvironment::sourceDir() + QStringLiteral("/standins/webagent/tandrel"), launcher));
        // The agent is started from this copy, so the owner needs the execute right whatever mode
        // the source file has.
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile password(m_agentFolder + QStringLiteral("/password"));
        QVERIFY(password.open(QIODevice::WriteOnly));
        password.write(m_server.password().toUtf8());
        // Closing flushes the text to disk before another process reads it.
        password.close();
        // Kept in a member because the same number goes into the ini file and into
        // writeWebAgentPort below.
        m_agentPort = freePort();
        QFile ini(m_agentFolder + QStringLiteral("/tandrel.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The last three values go in with one arg() call, so a percent sign in a user name or
        // path is not taken for another placeholder.
        ini.write(QStringLiteral("[tandrel]\nport = %1\ncontrol_port = %2\nuser = %3\npassword_file = %4\nport_file = %5\n")
                      .arg(m_agentPort).arg(freePort()).arg(m_server.user(), password.fileName(),
                                                            m_agentFolder + QStringLiteral("/agent.json"))
                      .toUtf8());
        ini.close();
        const QString registry = ktest::environment().root() + QStringLiteral("/registry.ini");
        QFile reg(registry);
        QVERIFY(reg.open(QIODevice::WriteOnly));
        reg.write(QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Mossgate\\Tandrel]\n"
                                 "InstalledDirectory=sz:%1\nProcessName=sz:tandrel\n").arg(m_agentFolder).toUtf8());
        reg.close();
        // Both variables have to be set before the helper looks for the agent.
        qputenv("KALVORA_REGISTRY_FILE", registry.toLocal8Bit());
        qputenv("KALVORA_STANDINS_DIR", (ktest::CTestEnvironment::sourceDir() + QStringLiteral("/standins")).toLocal8Bit());
        QCOMPARE(kalvora::writeWebAgentPort(m_agentPort), 0);
    }

    void cleanupTestCase()
    {
        const qint64 pid = agentInfo().value(QStringLiteral("pid")).toVariant().toLongLong();
        // The check matters: kill() with pid 0 would signal the test's own process group.
        if (pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        m_server.stop();
    }

    void fullLogInRefreshAndLogOut()
    {
        KpAuthenticationHelper helper(QStringLiteral("127.0.0.1"), QString::number(m_server.port()),
                                      m_server.clientId(), m_server.clientSecret(), false);
        // The spy is connected before authorize() so that an early answer is not missed.
        QSignalSpy login(&helper, &KpAuthenticationHelper::signalReplyLogin);
        const SAuthInfo info = loginInfo();
        // Starts the agent from its registered installation and connects to it.
        QCOMPARE(helper.authorize(info), eNoError);
        QVERIFY(login.wait(30000));
        const SAuthResult answer = login.at(0).at(0).value<SAuthResult>();
        QVERIFY2(!answer.isError, qPrintable(answer.errorDescription));
        QCOMPARE(answer.state, info.state);
        QVERIFY(!answer.code.isEmpty());

        SAuthToken token;
        QCOMPARE(codeGrant(helper, answer.code, info.redirectUri, token), eNoError);
        QVERIFY(!token.accessToken.isEmpty() && !token.refreshToken.isEmpty());
        QCOMPARE(helper.getPayload(token.idToken).nonce, info.nonce);
        QVERIFY(token.expiresIn > 0);

        // Starts from the helper's current token; the refresh must replace the access token, not
        // hand back the first one.
        SAuthToken refreshed = helper.getToken();
        QCOMPARE(refreshGrant(helper, refreshed), eNoError);
        QVERIFY(!refreshed.accessToken.isEmpty());
        QVERIFY(refreshed.accessToken != token.accessToken);

        // The code was used once; replaying it is refused and revokes what it had issued.
        SAuthToken again = helper.getToken();
        QCOMPARE(codeGrant(helper, answer.code, info.redirectUri, again), eTokenNotReceived);
        SAuthToken revoked = helper.getToken();
        // The same grant succeeded above, so its failure here shows that the replay withdrew the
        // refresh token too.
        QCOMPARE(refreshGrant(helper, revoked), eTokenNotReceived);

        QSignalSpy logout(&helper, &KpAuthenticationHelper::signalReplyLogout);
        QCOMPARE(helper.logout(info), eNoError);
        QVERIFY(logout.wait(30000));
        QCOMPARE(logout.at(0).at(0).value<SAuthResult>().state, info.state);

        // The agent's own events reach the helper.
        QSignalSpy timeout(&helper, &KpAuthenticationHelper::signalReplyTimeout);
        QTcpSocket control;
        // The control port was not kept when the ini file was written, so it is taken from the
        // agent's own file.
        control.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(agentInfo().value("controlPort").toInt()));
        QVERIFY(control.waitForConnected(10000));
        // The socket buffers this line; the event loop inside timeout.wait() sends it.
        control.write("timeout\n");
        QVERIFY(timeout.wait(30000));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestAuthenticationStandins)
#include "test_authentication_standins.moc"
