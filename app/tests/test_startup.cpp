// The main window's start-up up to the log-in, run in the test process so
// that its message boxes can be answered: the version gate, the log-in switch
// that cannot be read, and a first log-in that fails, dims the window and
// succeeds on the next try, against the imaging server stand-in and a
// scripted web agent over real sockets.
#include "chttpclient.h"
#include "cmailcourier.h"
#include "crecordinghttpserver.h"
#include "cuifxmessagedialog.h"
#include "dimscreen/clogoutdimwidget.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "appfolders.h"
#include "login/authclientconfig.h"
#include "mainwindow/ckalvoramainwindow.h"
#include "mainwindow/coutboxsign.h"
#include "ctestenvironment.h"
#include "testinstallation.h"
#include "settingfile.h"
#include "settings/cgetsettingvalues.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "standins.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

#include "authenticatedrequest.h"
#include "modaldriver.h"

namespace {

// A web agent whose answers the test writes: it keeps the last authorisation
// URL it was sent and answers on the same connection.
class ScriptedAgent : public QTcpServer
{
    Q_OBJECT
public:
    bool start()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            m_peer = nextPendingConnection();
            connect(m_peer, &QTcpSocket::readyRead, this, [this] { m_received += m_peer->readAll(); });
        });
        return listen(QHostAddress::LocalHost, 0);
    }
    // The messages of one type, in order.
    QList<QJsonObject> messages(const QString& type) const
    {
        QList<QJsonObject> out;
        for (const QByteArray& piece : m_received.split('\x0c')) {
            const QJsonObject o = QJsonDocument::fromJson(piece).object();
            if (o.value("type").toString() == type)
                out << o;
        }
        return out;
    }
    QUrl lastAuthorizeUrl() const
    {
        const QList<QJsonObject> all = messages(QStringLiteral("authorize"));
        return all.isEmpty() ? QUrl() : QUrl(all.last().value("data").toObject().value("message").toString());
    }
    void answer(const QString& type, const QJsonObject& data)
    {
        m_peer->write(QJsonDocument(QJsonObject {{"type", type}, {"data", data}}).toJson(QJsonDocument::Compact) + '\x0c');
        m_peer->flush();
    }

private:
    QTcpSocket* m_peer = nullptr;
    QByteArray m_received;
};

// Requests that the splash sequence started end before their HTTP client goes.
void settle(const CLogCapture& log)
{
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("All analysis data have been loaded.")), 20000);
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool startFinished(const CLogCapture& log)
{
    return !log.lines().filter(QStringLiteral("Kalvora Start finished: Ver. ")).isEmpty();
}

QJsonObject settingRows(const QString& value)
{
    QJsonArray data;
    if (!value.isNull())
        data.append(QJsonObject {{"section", "LogInSettings"}, {"key", "isEnabled"}, {"value", value}});
    return QJsonObject {{"errorCode", 0}, {"data", data}};
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The folder beside the relocated test program.
        const QString installed = apptest::installNewInstallation();
        QVERIFY2(installed.isEmpty(), qPrintable(installed));
    }

    void versionGate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("patch lower: warning, go on")
            << "5.2.0" << 0
            << "Some functions are not available in earlier versions of Hubrix. Please install the latest version of Hubrix.";
        QTest::newRow("major lower: closing warning, stop")
            << "4.9.9" << -1
            << "Hubrix does not support current versions of Kalvora. Please install the latest version of Hubrix.\n"
               "Application will be closed.";
    }
    void versionGate()
    {
        QFETCH(QString, version);
        QFETCH(int, result);
        QFETCH(QString, message);
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("version-") + version,
                             {QStringLiteral("--no-login"), QStringLiteral("--server-version"), version}));
        QVERIFY(server.configure());
        CLogCapture log({QStringLiteral("Main")});
        CMessageBoxWatcher boxes;
        {
            CKalvoraMainWindow window;
            QCOMPARE(window.startup(), result);
            QCOMPARE(boxes.texts.value(0), message);
            QCOMPARE(window.isVisible(), result == 0);
            if (result == 0)
                settle(log);
        }
        const QStringList paths = server.paths();
        QCOMPARE(paths.mid(0, 2), QStringList({QStringLiteral("GET /api/v1/auth/ping"), QStringLiteral("GET /api/v1/info/versions")}));
        // Closing: nothing after the version is asked.
        QCOMPARE(paths.size() == 2, result != 0);
        QCOMPARE(startFinished(log), result == 0);
    }

    // The mail sender is set up before the server is asked; each authorisation
    // it reports reaches the window's slot, which schedules the token refresh.
    void mailSenderRefreshChain()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("mail"), {QStringLiteral("--no-login"), QStringLiteral("--server-version"),
                                                      QStringLiteral("4.9.9")}));
        QVERIFY(server.configure());
        CLogCapture log({QStringLiteral("Main"), QStringLiteral("SMTPSender")});
        CMessageBoxWatcher boxes;
        CKalvoraMainWindow window;
        QCOMPARE(window.startup(), -1);
        QVERIFY(log.contains(QStringLiteral("Set Product Name: (Kalvora)")));
        emit CMailcourier::GetInstance().SignalSMTPAuthorized();
        QVERIFY(log.contains(QStringLiteral("Start Token Refresh Timer.")));
        // Nothing is authorised, so the token has no lifetime and no timer starts.
        QVERIFY(log.contains(QStringLiteral("Set Refresh Token Timer, Interval: -60000")));
    }

    void unreadableLoginSwitchStops_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("server error") << 500 << QJsonObject {{"errorCode", 500}};
        QTest::newRow("error code") << 200 << QJsonObject {{"errorCode", 3}};
        QTest::newRow("no value") << 200 << settingRows(QString());
    }
    void unreadableLoginSwitchStops()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        server.setResponder([&](const ktest::SRecordedRequest& r) {
            ktest::SScriptedReply answer;
            QJsonObject body {{"errorCode", 0}, {"data", QJsonArray()}};
            if (r.path.endsWith("/info/versions"))
                body.insert("currentVersionName", "5.6.0");
            if (r.path.contains("LogInSettings")) {
                answer.status = status;
                body = reply;
            }
            answer.body = QJsonDocument(body).toJson();
            return answer;
        });
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nPort = conf.nSearchPort = QUrl(server.baseUrl()).port();
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
        CMessageBoxWatcher boxes;
        {
            CKalvoraMainWindow window;
            QCOMPARE(window.startup(), -1);
            const kpquellarclient::x9ds::SAccountInfo user =
                kalvora::CCommonstore::getInstance().getAccountInfo()->getLoginedUser();
            QVERIFY(!user.bDataDel && !user.bDataExport && !user.bSharedContentsEdit && user.strAccountName.isEmpty());
        }
        QCOMPARE(boxes.texts, QStringList {QStringLiteral("The log-in setting of the server cannot be read.")});
        QVERIFY(server.last().target.endsWith("/LogInSettings/key/isEnabled"));
        for (const auto& r : server.requests())
            QVERIFY(!r.path.startsWith("/oauth") && !r.path.contains("useraccounts"));
    }

    // A start whose first pass finished work an earlier run kept says so on
    // the outbox sign until it is clicked; the click lists what was sent and
    // what still waits. Told once a run; a pass that finished nothing says nothing.
    void outboxSignTellsWhatTheStartFinished_data()
    {
        QTest::addColumn<QStringList>("finished");
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("one sent") << QStringList {"Tracing a.kavrtag"} << QStringList()
                                  << QStringLiteral("1 item kept from before was sent")
                                  << QStringList {"Sent: Tracing a.kavrtag"};
        QTest::newRow("two sent, one waits")
            << QStringList {"Tracing a.kavrtag", "Chart b.xml"} << QStringList {"Layout c.lay"}
            << QStringLiteral("2 items kept from before were sent")
            << QStringList {"Sent: Tracing a.kavrtag", "Sent: Chart b.xml", "Not sent yet: Layout c.lay"};
        QTest::newRow("none sent") << QStringList() << QStringList {"Layout c.lay"} << QString() << QStringList();
    }
    void outboxSignTellsWhatTheStartFinished()
    {
        QFETCH(QStringList, finished);
        QFETCH(QStringList, waiting);
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        QWidget top;
        auto* sign = new COutboxSign(&top); // the window owns it
        top.show();
        sign->showFinished(finished, waiting);
        QCOMPARE(!sign->isHidden(), !text.isEmpty());
        if (text.isEmpty())
            return;
        QCOMPARE(sign->text(), text);
        // Once a run: a later pass does not tell again.
        sign->showFinished({QStringLiteral("Chart later.xml")}, {});
        QCOMPARE(sign->text(), text);
        sign->click();
        auto* items = sign->findChild<QListWidget*>(QStringLiteral("lstOutboxItems"));
        QVERIFY(items);
        QStringList rows;
        for (int row = 0; row < items->count(); ++row)
            rows << items->item(row)->text();
        QCOMPARE(rows, listed);
    }

    void failedFirstLoginDimsThenLogsIn()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("login")));
        ScriptedAgent agent;
        QVERIFY(agent.start());
        QVERIFY(server.configure(agent.serverPort()));
        // The agent "program" the log-in library starts is a no-op; the scripted agent listens.
        const QString registry = ktest::environment().root() + QStringLiteral("/registry-scripted.ini");
        QVERIFY(apptest::writePrivateFile(registry, "[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Mossgate\\Tandrel]\n"
                                                    "InstalledDirectory=sz:/bin\nProcessName=sz:true\n"));
        qputenv("KALVORA_REGISTRY_FILE", registry.toLocal8Bit());
        CLogCapture log({QStringLiteral("Main")});
        CMessageBoxWatcher boxes;
        CKalvoraMainWindow window;
        QCOMPARE(window.startup(), 0);
        auto* dim = window.findChild<CLogoutDimWidget*>();
        QVERIFY(dim);
        QTRY_VERIFY(agent.lastAuthorizeUrl().isValid());

        // A code the server does not know: the user is told, the window dims, nothing else starts.
        QString state = QUrlQuery(agent.lastAuthorizeUrl()).queryItemValue("state");
        agent.answer(QStringLiteral("authorize"), {{"code", "unknown"}, {"state", state}});
        QTRY_VERIFY(dim->isVisible());
        QCOMPARE(boxes.texts, QStringList {QStringLiteral("Failed to get token.")});
        QVERIFY(!startFinished(log));
        QVERIFY(!window.isVisible());
        QVERIFY(!authenticatedRequestWorks());

        // The dimmed window's log-in button tries again; a real code finishes the start-up.
        const QUrl first = agent.lastAuthorizeUrl();
        dim->findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
        QTRY_VERIFY(agent.lastAuthorizeUrl() != first);
        QUrlQuery form(agent.lastAuthorizeUrl());
        state = form.queryItemValue("state");
        form.addQueryItem("username", server.user);
        form.addQueryItem("password", server.password);
        QNetworkAccessManager network;
        QNetworkRequest post(QUrl(QStringLiteral("http://127.0.0.1:%1/oauth/auth").arg(server.port)));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = network.post(post, form.query(QUrl::FullyEncoded).toLatin1());
        QTRY_VERIFY(reply->isFinished());
        const QString code = QUrlQuery(QUrl(QString::fromLatin1(reply->rawHeader("Location")))).queryItemValue("code");
        reply->deleteLater();
        QVERIFY(!code.isEmpty());
        agent.answer(QStringLiteral("authorize"), {{"code", code}, {"state", state}});
        QTRY_VERIFY_WITH_TIMEOUT(startFinished(log), 20000);
        QVERIFY(!dim->isVisible());
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(kalvora::CCommonstore::getInstance().getAccountInfo()->getLoginedUser().strAccountName,
                 QStringLiteral("admin"));
        QVERIFY(authenticatedRequestWorks());
        settle(log);

        // A click on a label and a key press send nothing to the agent: the
        // session is renewed when its token is due, not per input.
        const int checks = agent.messages(QStringLiteral("user_action_detected")).size();
        const int authorizations = agent.messages(QStringLiteral("authorize")).size();
        QWidget* label = nullptr;
        for (QLabel* each : window.findChildren<QLabel*>()) {
            if (!label && each->isVisible() && each->width() > 4 && each->height() > 4)
                label = each;
        }
        for (QFrame* each : window.findChildren<QFrame*>()) {
            if (!label && each->isVisible() && !qobject_cast<QAbstractScrollArea*>(each) && each->width() > 4)
                label = each;
        }
        QVERIFY(label);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          label->mapTo(&window, label->rect().center()));
        QTest::keyClick(window.windowHandle(), Qt::Key_Shift);

        // Log-out: the bearer token goes and the window dims again.
        window.slotMenuLogoutClicked();
        QTRY_COMPARE(agent.messages(QStringLiteral("logout")).size(), 1);
        QCOMPARE(agent.messages(QStringLiteral("user_action_detected")).size(), checks);
        QCOMPARE(agent.messages(QStringLiteral("authorize")).size(), authorizations);
        agent.answer(QStringLiteral("logout"), {{"state", state}});
        QTRY_VERIFY(dim->isVisible());
        QVERIFY(!authenticatedRequestWorks());
        qunsetenv("KALVORA_REGISTRY_FILE");
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestStartup, QApplication)
#include "test_startup.moc"
