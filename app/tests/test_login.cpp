// The main program's log-in flow over real sockets: the integration and
// log-in settings, the token without a user, the log-in through the web agent
// with code exchange, account and refresh, and every way it fails closed.
#include "account/caccountinfo.h"
#include "ccipherkeystore.h"
#include "ctagbridge.h"
#include "cstringcipherhandle.h"
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "grantwait.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "kpauthenticationhelper.h"
#include "login/authclientconfig.h"
#include "login/clinictagkey.h"
#include "login/cuserauthorize.h"
#include "logcapture.h"
#include "partner/cthirdpartyintegration.h"
#include "ctestenvironment.h"
#include "serveraddress/webserveraddress.h"
#include "settings/cgetsettingvalues.h"
#include "standins.h"
#include "x9ds/cgetpatientsforlastupdated.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

#include "authenticatedrequest.h"
#include "modaldriver.h"

using kalvora::CUserAuthorize;

namespace {

// A web agent that only records what it is sent.
class SilentAgent : public QTcpServer
{
    Q_OBJECT
public:
    // Collects the bytes of every connection and is not cleared between log-ins, so an older
    // address stays readable until a newer message arrives. Tests that wait for a second message
    // must compare its contents, not just its presence.
    QByteArray received;
    // Port 0 lets the system choose a free port, so serverPort() is meaningful only after this
    // returned true; the server's configuration has to be written after it. The handler is
    // connected before listening so no connection is missed.
    bool start()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* peer = nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this, [this, peer] { received += peer->readAll(); });
        });
        return listen(QHostAddress::LocalHost, 0);
    }
    // Messages are separated by form feeds. Searching from the end skips the empty piece behind a
    // trailing separator: "A\f B\f" splits into A, B and an empty piece, and B is used. With
    // nothing received, or with a last message not yet complete, the JSON look-ups yield an empty
    // text and so an invalid QUrl, which callers can poll for.
    QUrl lastUrl() const
    {
        const QList<QByteArray> pieces = received.split('\x0c');
        for (int i = pieces.size() - 1; i >= 0; --i)
            if (!pieces.at(i).isEmpty())
                return QUrl(QJsonDocument::fromJson(pieces.at(i)).object().value("data").toObject().value("message").toString());
        return QUrl();
    }
};

// Builds the three dot-separated parts of an ID token so that tests can choose its claims. The
// parts are base64url without padding: the 14 bytes of the header would take 20 characters with
// one "=", and take 19 here. The tests put the result into a token they hand to applyLoginToken
// themselves.
QString idToken(const QJsonObject& claims)
{
    const auto part = [](const QByteArray& b) { return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); };
    return QString::fromLatin1(part("{\"alg\":\"none\"}") + '.' + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + ".x");
}

// The shape of a successful settings answer: errorCode 0 and a data array with one row. The rows
// for failing answers are written out by hand, since they lack the data or carry another error
// code.
QJsonObject settingRow(const QString& section, const QString& key, const QString& value)
{
    return QJsonObject {{"errorCode", 0},
                        {"data", QJsonArray {QJsonObject {{"section", section}, {"key", key}, {"value", value}}}}};
}

// Counts entries equal to the whole text, method included. A request logged with a query string is
// not counted by its bare path, which is why silentLogins searches by prefix instead.
int countOf(const QStringList& list, const QString& text)
{
    return list.count(text);
}

// The log entry that the read in readPatient leaves at the server. The chart number at its end has
// to stay the same as the one set there, or the counts of patient reads become 0.
const char* const kPatientRead = "GET /api/v1/x9ds/patientsforlastupdated/chartno/K0001";

// What a click on a patient sends: `count` reads of the patient at once;
// for each whether it came back with the patient.
QList<bool> readPatient(int count)
{
    // One result per request, preset to false further down. A read that could not be sent, or had
    // no answer when the time limit ran out, therefore counts as failed without any further step.
    QList<bool> results;
    QList<kpquellarclient::x9ds::CGetPatientsForLastUpdated*> requests;
    // The number of reads still expected to answer. The last answer ends the wait, and a read that
    // cannot be sent is taken off, since no signal is awaited for it.
    int open = count;
    QEventLoop loop;
    for (int i = 0; i < count; ++i) {
        auto* request = new kpquellarclient::x9ds::CGetPatientsForLastUpdated(kalvora::CCommonstore::getInstance().getHttpClient());
        request->chartNo = QStringLiteral("K0001");
        results << false;
        // i and request are captured by value because they change with each pass; the counters and
        // results are captured by reference and live until the function returns. Success also
        // needs a filled lastUpdated, so an answer without the patient counts as a failure.
        QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, &loop, [&, i, request](bool ok) {
            results[i] = ok && !request->lastUpdated.isEmpty();
            if (--open == 0)
                loop.quit();
        });
        requests << request;
    }
    // Sending starts only after all requests exist and are connected, so that with two of them
    // both are under way together. That overlap is what the renewal tests need: two refusals at
    // the same time must lead to one renewal.
    for (auto* request : qAsConst(requests))
        if (request->send() != 0)
            --open;
    // When nothing is left to wait for, the loop must not be entered: a quit called before exec
    // has no effect, and the function would sit out the whole 20 seconds.
    if (open > 0) {
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The requests are deleted here and not in the handler, where the object would still be busy
    // emitting its own signal.
    qDeleteAll(requests);
    return results;
}

// The silent log-ins among the logged requests, as their query items.
QList<QUrlQuery> silentLogins(const QStringList& paths)
{
    // Picks the authorization requests that carry prompt=none; an ordinary log-in is passed over.
    // mid(4) cuts off "GET ", so "GET /oauth/auth?prompt=none&state=x" is parsed as
    // "/oauth/auth?prompt=none&state=x". The order of the log is kept, so entry 0 is the earliest.
    QList<QUrlQuery> out;
    for (const QString& path : paths) {
        if (!path.startsWith(QLatin1String("GET /oauth/auth?")))
            continue;
        const QUrlQuery query(QUrl(path.mid(4)));
        if (query.queryItemValue("prompt") == QLatin1String("none"))
            out << query;
    }
    return out;
}

} // namespace

// The tests drive CUserAuthorize against a test server and read the outcome from three places: the
// flow's signals, the account in m_account and the server's request log. The client and account
// are shared by all tests through CCommonstore, so init empties them before each one and cleanup
// returns to the unnamed workstation with a fresh client file.
class TestLogin : public QObject
{
    Q_OBJECT

    kprestclient::CHttpClient m_client;
    // Declared after m_client because members are initialised in order of declaration and the
    // account takes the client's address.
    kalvora::CAccountInfo m_account {&m_client};

    // The stand-in started with `args` and configured for a web agent on a
    // free port, the agent installed, and the client talking to the stand-in.
    bool serveWithAgent(apptest::CImagingServer& server, apptest::CWebAgentInstall& agent, const QString& name,
                        const QStringList& args)
    {
        // The port is chosen before anything starts because two sides have to agree on it: the
        // server's configuration names it, and the agent is installed on it. Any step that fails
        // ends the set-up with false.
        const int agentPort = apptest::freePort();
        if (!server.start(name, args) || !server.configure(agentPort))
            return false;
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        if (!agent.install(server, agentPort))
            return false;
        // The version lives in the shared store, and the modes test sets older ones there. Setting
        // it here keeps a log-in test from running with a version left behind.
        kalvora::CCommonstore::getInstance().setServerVersion(QStringLiteral("5.6.0"));
        return true;
    }

    // Writes the server settings file and points the client at the same address. The file is what
    // a new CUserAuthorize takes its server from, so this must come before the flow is built.
    void useServer(int port, int protocol = 0)
    {
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nPort = conf.nSearchPort = port;
        conf.nProtocol = protocol;
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
        m_client.setBaseUrl(kalvora::webServerBaseUrl(conf));
    }

    // Takes away the user, the partner flag and the bearer token. Without the last one, a check
    // that no authenticated request works could find the token of the test before it and fail for
    // the wrong reason.
    void resetAccount()
    {
        m_account.setLoginedUser(kpquellarclient::x9ds::SAccountInfo());
        m_account.setLoginLuminor(false);
        m_client.clearBearerToken();
    }

    // The installation's client file, enciphered with the installation's key beside it.
    static bool writeClientFile()
    {
        // Two clients with different scopes are stored, one for the own server and one for the
        // partner. The modes test recognises by the scope which of them a flow has picked: "openid
        // profile" or "openid pms". The result is true only when both were written.
        return kalvora::writeAuthClientConfig(QStringLiteral("Quellar"),
                                              {QStringLiteral("kalvora"), QStringLiteral("demo-client-secret"),
                                               QStringLiteral("openid profile")})
               && kalvora::writeAuthClientConfig(QStringLiteral("Luminor"), {QStringLiteral("partner-app"),
                                                                             QStringLiteral("p-secret"),
                                                                             QStringLiteral("openid pms")});
    }

    // Another workstation (or a later run of one): its own key file and
    // client file, nothing of the previous one in memory.
    static bool becomeWorkstation(const QString& name)
    {
        useProfile(name);
        return writeClientFile();
    }
    // That workstation's user profile (its key file), nothing of the previous one in memory.
    static void useProfile(const QString& name)
    {
        // An empty name removes the variable instead of setting an empty path, so the key store is
        // back at its default file. The cleanup step relies on this.
        if (name.isEmpty())
            qunsetenv("KALVORA_CIPHER_KEY_FILE");
        else
            qputenv("KALVORA_CIPHER_KEY_FILE", QFile::encodeName(profileFolder(name) + "/cipherkeys.conf"));
        // CTagbridge keeps the clinic's key for the whole process. Dropping it and the check makes
        // the next workstation obtain the key by its own log-in; otherwise it would open the tags
        // with what the previous one had left in memory.
        CTagbridge::setClinicKey(0);
        CTagbridge::setClinicKeyCheck(nullptr);
    }
    // Each name has a folder of its own under the test root, for example ws-b for "b". Coming back
    // to a name finds its old key file again, unless the test has removed the folder in between.
    static QString profileFolder(const QString& name) { return ktest::environment().root() + "/ws-" + name; }

    // A log-in of the main program with the account's tokens.
    int logIn(const apptest::CImagingServer& server)
    {
        // The flow lives for this call only. A test that needs it to be alive afterwards, as the
        // key race does while it writes tags, builds the flow itself and uses the other overload.
        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        return logIn(flow, server);
    }
    int logIn(CUserAuthorize& flow, const apptest::CImagingServer& server)
    {
        // As the main program wires it.
        flow.setTagFileKeyReceiver(&CTagbridge::setClinicKey);
        flow.setTagFileKeyCheckReceiver(&CTagbridge::setClinicKeyCheck);
        // The client as the installation's client file gives it.
        auth_helper::SAuthToken token;
        // -3 marks a set-up that failed before the log-in was tried, so it cannot be confused with
        // the -1 and -2 the tests expect from applyLoginToken.
        if (!flow.getHelper() || ktest::clientGrant(*flow.getHelper(), token) != auth_helper::eNoError)
            return -3;
        // The ID token is replaced by one that names the server's own user, so that the log-in
        // looks up an account that exists. The access token stays the one the server granted.
        token.idToken = idToken({{"sub", server.user}});
        return flow.applyLoginToken(token);
    }

    // Writes a calibrated tag with the same spacing in both directions. The file goes into the
    // test root and not into a profile folder, so every workstation reaches the same file and only
    // the keys decide who can open it.
    static bool writeTag(const QString& name, double spacing)
    {
        CTagbridge tag;
        tag.setPixelSpacing({spacing, spacing});
        tag.setCalibrated(true);
        return tag.writeTag(ktest::environment().root() + "/" + name) == 0;
    }

    // The pixel spacing read from the tag, 0 when it does not open.
    static double readTag(const QString& name)
    {
        CTagbridge tag;
        // 0.0 can stand for "does not open" because the spacings written by the tests run from
        // 0.11 to 0.44. A new test must not write a spacing of 0.
        return tag.readTag(ktest::environment().root() + "/" + name) == 0 ? tag.getPixelSpacing().first : 0.0;
    }

    // The server's answer to `path`: status and the first value of its data.
    QPair<int, QString> serverValue(const apptest::CImagingServer& server, const QString& path, bool withToken)
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port).arg(path)));
        // The token comes from a grant of its own, not from m_client, so looking at the server's
        // state neither uses nor changes the session being tested. The grant does add a token
        // request to the server's log.
        if (withToken) {
            auth_helper::KpAuthenticationHelper client(QStringLiteral("127.0.0.1"), QString::number(server.port),
                                                       server.clientId, server.clientSecret, false);
            auth_helper::SAuthToken token;
            ktest::clientGrant(client, token);
            request.setRawHeader("Authorization", "Bearer " + token.accessToken.toLatin1());
        }
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // deleteLater takes effect only when control is back in an event loop, so the reply can
        // still be read in the lines that follow.
        reply->deleteLater();
        const QJsonArray data = QJsonDocument::fromJson(reply->readAll()).object().value("data").toArray();
        // A request that got no HTTP answer has status 0, and an answer without rows gives an
        // empty value, so a caller can tell a refusal such as 401 from an empty setting.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                data.isEmpty() ? QString() : data.first().toObject().value("value").toString()};
    }

    // The clinic's key as another workstation stores it, with a token of its own.
    static bool storeClinicKey(const apptest::CImagingServer& server, quint64 key)
    {
        // Speaks to the server directly and passes by the program's own key handling. That is what
        // lets a test place another workstation's store at an exact moment between two steps of
        // the flow under test.
        auth_helper::KpAuthenticationHelper client(QStringLiteral("127.0.0.1"), QString::number(server.port),
                                                   server.clientId, server.clientSecret, false);
        auth_helper::SAuthToken token;
        if (ktest::clientGrant(client, token) != auth_helper::eNoError)
            return false;
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/settings/settingvalues").arg(server.port)));
        request.setRawHeader("Authorization", "Bearer " + token.accessToken.toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The key travels as exactly 16 hexadecimal digits: 0x1a2b becomes 0000000000001a2b. The
        // tests compare the stored text with the same padding, so both have to change together.
        const QJsonObject entry {{"section", kalvora::kClinicKeySection},
                                 {"key", kalvora::kClinicTagFileKeyName},
                                 {"value", QString::number(key, 16).rightJustified(16, QLatin1Char('0'))},
                                 {"comment", "Key of the clinic's image tag files"}};
        QNetworkAccessManager network;
        QNetworkReply* reply = network.post(request, QJsonDocument(QJsonObject {{"data", QJsonArray {entry}}}).toJson());
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        // Both levels must agree: no network or HTTP error, and errorCode 0 in the body. The
        // default of -1 makes a body without an errorCode, or one that is not JSON, count as a
        // failure.
        return reply->error() == QNetworkReply::NoError
               && QJsonDocument::fromJson(reply->readAll()).object().value("errorCode").toInt(-1) == 0;
    }

private slots:
    void initTestCase()
    {
        // The code under test finds its client and account through the common store, so both are
        // registered before any flow is built. The store gets the addresses of the members, which
        // live as long as the test object.
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setAccountInfo(&m_account);
        QVERIFY(writeClientFile());
        // Only the enciphered form is kept.
        QFile file(kalvora::authClientConfigPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("demo-client-secret"));
    }
    void init() { resetAccount(); }
    // Writes the client file again after each test, since some tests remove it, remove its key or
    // replace it by one of their own. It also ends the use of a named profile and drops the
    // clinic's key.
    void cleanup() { QVERIFY(becomeWorkstation(QString())); }

    // Lifetimes are in seconds, delays in milliseconds. Above 60 s the renewal comes one minute
    // before the end: 65 gives 5 s and 3600 gives 3540 s. The shorter rows agree with half the
    // lifetime in whole seconds and at least one: 60 gives 30 s, 3 gives 1 s, 1 gives 1 s. An
    // unknown or negative lifetime gives 30 s.
    void refreshDelay_data()
    {
        QTest::addColumn<qint64>("lifetime");
        QTest::addColumn<int>("delay");
        QTest::newRow("65 s") << qint64(65) << 5000;
        QTest::newRow("one hour") << qint64(3600) << 3540000;
        QTest::newRow("61 s") << qint64(61) << 1000;
        QTest::newRow("60 s") << qint64(60) << 30000;
        QTest::newRow("3 s") << qint64(3) << 1000;
        QTest::newRow("1 s") << qint64(1) << 1000;
        QTest::newRow("unknown") << qint64(0) << 30000;
        QTest::newRow("negative") << qint64(-10) << 30000;
    }
    void refreshDelay()
    {
        QFETCH(qint64, lifetime);
        QFETCH(int, delay);
        QCOMPARE(kalvora::tokenRefreshDelayMs(lifetime), delay);
        // 2^40 seconds are about 1.1e15 milliseconds, far beyond the range of an int. The result
        // must still be positive, because a wrapped value would make a useless timer interval.
        QVERIFY(kalvora::tokenRefreshDelayMs(qint64(1) << 40) > 0);
    }

    // Separates a setting that says no from one that could not be read. Only the word true, in
    // either case, turns the log-in on; "1" and an empty value are valid answers that mean off and
    // return 0. A missing row, an error code or a failing server returns -1, also with the option
    // off.
    void loginOption_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("useLogin");
        QTest::newRow("TRUE") << 200 << settingRow("LogInSettings", "isEnabled", "TRUE") << 0 << true;
        QTest::newRow("false") << 200 << settingRow("LogInSettings", "isEnabled", "false") << 0 << false;
        QTest::newRow("1") << 200 << settingRow("LogInSettings", "isEnabled", "1") << 0 << false;
        QTest::newRow("empty value") << 200 << settingRow("LogInSettings", "isEnabled", "") << 0 << false;
        QTest::newRow("no value") << 200 << QJsonObject {{"errorCode", 0}, {"data", QJsonArray()}} << -1 << false;
        QTest::newRow("error code") << 200 << QJsonObject {{"errorCode", 9}} << -1 << false;
        QTest::newRow("server error") << 500 << QJsonObject {{"errorCode", 500}} << -1 << false;
    }
    void loginOption()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(int, result);
        QFETCH(bool, useLogin);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        m_client.setBaseUrl(server.baseUrl());
        server.enqueueJson(status, reply);
        // Starts as the opposite of the expected value, so the call has to write the option
        // itself, also when it returns -1; a value left untouched would fail the next comparison.
        bool got = !useLogin;
        QCOMPARE(kalvora::requestLoginOption(got), result);
        QCOMPARE(got, useLogin);
        // The option is read before anybody has logged in, so it has to go to the path that needs
        // no authentication, and without an Authorization header.
        QCOMPARE(server.last().target, QByteArray("/api/v1/settings/settingvaluesp2noauth/section/LogInSettings/key/isEnabled"));
        QVERIFY(!server.last().hasHeader("Authorization"));
    }

    void integrationInfo()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        m_client.setBaseUrl(server.baseUrl());
        const QMap<QString, QString> stored {{"isIntegrated", "TRUE"}, {"authEndpoint", "https://pms.example/oauth"},
                                             {"thirdPartyName", "Luminor"}, {"integrationMode", "tightlyIntegrated"},
                                             {"pmsName", "Luminor Dental"}};
        // Answers each read by the last part of its path, so the key that was asked for decides
        // the value. The lambda refers to the stored map, which therefore has to outlive the
        // reads.
        server.setResponder([&](const ktest::SRecordedRequest& r) {
            const QString key = QString::fromLatin1(r.path.mid(r.path.lastIndexOf('/') + 1));
            ktest::SScriptedReply reply;
            reply.body = QJsonDocument(settingRow("ThirdPartyIntegration", key, stored.value(key))).toJson();
            return reply;
        });
        kalvora::SThirdPartyInfo info = CThirdPartyIntegration::getThirdPartyInfo();
        QVERIFY(info.bIsIntegrated);
        QCOMPARE(info.strIntegrateUrl, stored.value("authEndpoint"));
        QCOMPARE(info.strThirdPartyName, stored.value("thirdPartyName"));
        QCOMPARE(info.strIntegrateMode, stored.value("integrationMode"));
        QCOMPARE(info.strPmsName, stored.value("pmsName"));
        QStringList targets;
        for (const auto& r : server.requests()) {
            targets << QString::fromLatin1(r.target);
            QVERIFY(!r.hasHeader("Authorization"));
        }
        const QString base = QStringLiteral("/api/v1/settings/settingvaluesp2noauth/section/ThirdPartyIntegration/key/");
        // The comparison covers the order too: whether the program is integrated is asked first,
        // then the four details, each with a request of its own.
        QCOMPARE(targets, QStringList({base + "isIntegrated", base + "authEndpoint", base + "thirdPartyName",
                                       base + "integrationMode", base + "pmsName"}));

        // "yes" is not integrated; keys that do not answer keep their defaults.
        server.clear();
        server.setResponder([&](const ktest::SRecordedRequest& r) {
            ktest::SScriptedReply reply;
            if (r.path.endsWith("isIntegrated"))
                reply.body = QJsonDocument(settingRow("ThirdPartyIntegration", "isIntegrated", "true")).toJson();
            else
                reply.silent = true;
            return reply;
        });
        // Four of the five reads get no answer now and run into their wait. The shorter limit
        // keeps that brief, and the longer one is set again straight after, so the tests that
        // follow are not held to 300.
        qputenv("KALVORA_WAIT_BLOCKINGCALL", "300");
        info = CThirdPartyIntegration::getThirdPartyInfo();
        qputenv("KALVORA_WAIT_BLOCKINGCALL", "3000");
        QVERIFY(info.bIsIntegrated);
        QVERIFY(info.strIntegrateUrl.isEmpty() && info.strThirdPartyName.isEmpty() && info.strPmsName.isEmpty());
        // Counted since the clear above: one request for each of the five keys. A key without an
        // answer is not asked again and does not keep the later keys from being asked.
        QCOMPARE(server.requestCount(), 5);
    }

    // Partner mode needs an integrated set-up plus one of two things: the partner's name, in any
    // case, with a server older than 5.5.0, or tight integration together with the partner's PMS
    // name, here even with 5.6.0. So 5.5.0 gives own mode and 5.4.9 gives partner mode. The https
    // redirect addresses belong to partner mode and to an own server on https.
    void modes_data()
    {
        QTest::addColumn<bool>("integrated");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("pms");
        QTest::addColumn<QString>("serverVersion");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<bool>("httpsRedirects");
        QTest::newRow("own http") << false << "" << "" << "" << "5.6.0" << 0 << false << false;
        QTest::newRow("own https") << false << "" << "" << "" << "5.6.0" << 1 << false << true;
        QTest::newRow("Luminor, new server") << true << "luminor" << "loose" << "" << "5.5.0" << 0 << false << false;
        QTest::newRow("Luminor, older server") << true << "Luminor" << "loose" << "" << "5.4.9" << 0 << true << true;
        QTest::newRow("tight Luminor Dental") << true << "" << "TIGHTLYINTEGRATED" << "luminor dental" << "5.6.0" << 0 << true << true;
        QTest::newRow("Brightmoor") << true << "" << "tightlyIntegrated" << "Brightmoor Dental" << "5.6.0" << 0 << false << false;
        QTest::newRow("not integrated") << false << "Luminor" << "tightlyIntegrated" << "Luminor Dental" << "5.4.0" << 0
                                        << false << false;
    }
    void modes()
    {
        QFETCH(bool, integrated);
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(QString, pms);
        QFETCH(QString, serverVersion);
        QFETCH(int, protocol);
        QFETCH(bool, partner);
        QFETCH(bool, httpsRedirects);
        // No server is started on this port. The checks read what the constructor has set up from
        // the settings and the integration info, so nothing has to answer.
        useServer(43112, protocol);
        kalvora::CCommonstore::getInstance().setServerVersion(serverVersion);
        kalvora::SThirdPartyInfo info;
        info.bIsIntegrated = integrated;
        info.strThirdPartyName = name;
        info.strIntegrateMode = mode;
        info.strPmsName = pms;
        info.strIntegrateUrl = QStringLiteral("https://pms.example/oauth");
        CUserAuthorize flow(info, nullptr);
        QVERIFY(flow.getHelper());
        QCOMPARE(flow.isPartnerMode(), partner);
        QCOMPARE(m_account.isLoginLuminor(), partner);
        QCOMPARE(flow.getHelper()->IsLuminorMode(), partner);
        QCOMPARE(flow.getLoginInfo().redirectUri, httpsRedirects ? QStringLiteral("https://127.0.0.2:44202/callback/login")
                                                                 : QStringLiteral("http://127.0.0.1:44201/callback/login"));
        QCOMPARE(flow.getLoginInfo().postLogoutRedirectUri,
                 httpsRedirects ? QStringLiteral("https://127.0.0.2:44202/callback/logout")
                                : QStringLiteral("http://127.0.0.1:44201/callback/logout"));
        QCOMPARE(flow.getLoginInfo().scope, partner ? QStringLiteral("openid pms") : QStringLiteral("openid profile"));
        QCOMPARE(flow.getLoginInfo().codeChallengeMethod, QStringLiteral("S256"));
        // The address, port and protocol come from the file useServer wrote, which matters only
        // when the flow talks to the own server. 43112 arriving here shows that the file was read.
        if (!partner) {
            QCOMPARE(flow.getHelper()->GetServerIPAddress(), QStringLiteral("127.0.0.1"));
            QCOMPARE(flow.getHelper()->GetServerPort(), QStringLiteral("43112"));
            QCOMPARE(flow.getHelper()->GetServerProtocol(), protocol == 1 ? QStringLiteral("https") : QStringLiteral("http"));
        }
    }

    void noServerSettingsNoHelper()
    {
        // Without the settings file the flow has no helper. The two entry points then differ:
        // authorize returns 0 and loginWithoutUser returns -1. A single message appears for the
        // whole test. Later tests write the file again through configure or useServer.
        QFile::remove(kalvora::getServerConfigFilePath());
        CMessageBoxWatcher boxes;
        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        QVERIFY(!flow.getHelper());
        QCOMPARE(flow.authorize(), 0);
        QCOMPARE(flow.loginWithoutUser(true), -1);
        QCOMPARE(boxes.texts, QStringList {QStringLiteral("Failed to connect to server.")});
        QVERIFY(!m_account.getLoginedUser().bDataDel);
    }

    void loginOffStartupTraffic()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("nologin"), {QStringLiteral("--no-login"), QStringLiteral("--token-lifetime"),
                                                         QStringLiteral("65")}));
        QVERIFY(server.configure());
        // From here the calls follow the order of a program start: address, reachability, version,
        // integration settings, log-in option, token. The request log is compared in that order
        // further down, so moving a call changes the expected list.
        QCOMPARE(kalvora::setupWebServerAddress(m_client, nullptr, nullptr), QStringLiteral("127.0.0.1"));
        kalvora::SServerCheckHooks hooks;
        // The ping of the server check window is not ours; a plain GET stands for it here.
        hooks.ping = [this](int) {
            QNetworkAccessManager network;
            QNetworkReply* reply = network.get(QNetworkRequest(QUrl(m_client.baseUrl() + "/api/v1/auth/ping")));
            QEventLoop loop;
            connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            reply->deleteLater();
            return reply->error() == QNetworkReply::NoError ? 0 : -1;
        };
        QVERIFY(kalvora::checkWebServerReachable(m_client, nullptr, hooks));
        QVERIFY(kalvora::checkServerVersion(nullptr));
        QCOMPARE(kalvora::CCommonstore::getInstance().getServerVersion(), QStringLiteral("5.6.0"));
        // This constructor is given no integration info and reads it from the server, which is
        // where the five ThirdPartyIntegration entries between the version and the log-in option
        // come from. The receiver is set before the token is requested so that the tag-file key
        // can be delivered.
        CUserAuthorize flow(nullptr);
        flow.setTagFileKeyReceiver(&CTagbridge::setClinicKey);
        // Starts as true so that the false checked below must have come from the server's answer.
        bool useLogin = true;
        QCOMPARE(kalvora::requestLoginOption(useLogin), 0);
        QVERIFY(!useLogin);
        QSignalSpy logins(&flow, &CUserAuthorize::signalLogin);
        QCOMPARE(flow.loginWithoutUser(true), 0);
        QCOMPARE(logins.count(), 1);
        QVERIFY(logins.at(0).at(0).toBool());
        const kpquellarclient::x9ds::SAccountInfo user = m_account.getLoginedUser();
        // With the log-in switched off there is no user to look up: the session gets all of these
        // rights, and the account name stays empty.
        QVERIFY(user.bDataDel && user.bDataExport && user.bDataTransfer && user.bDataAddModify && user.bPatientAddModify
                && user.bUserAccountEdit && user.bSharedContentsEdit);
        QVERIFY(user.strAccountName.isEmpty());
        QCOMPARE(flow.scheduledRefreshDelayMs(), 5000);
        QVERIFY(authenticatedRequestWorks());

        const QString noauth = QStringLiteral("GET /api/v1/settings/settingvaluesp2noauth/section/");
        const QStringList expected {QStringLiteral("GET /api/v1/auth/ping"), QStringLiteral("GET /api/v1/info/versions"),
                                    noauth + "ThirdPartyIntegration/key/isIntegrated",
                                    noauth + "ThirdPartyIntegration/key/authEndpoint",
                                    noauth + "ThirdPartyIntegration/key/thirdPartyName",
                                    noauth + "ThirdPartyIntegration/key/integrationMode",
                                    noauth + "ThirdPartyIntegration/key/pmsName", noauth + "LogInSettings/key/isEnabled",
                                    QStringLiteral("POST /oauth/token"),
                                    // The first workstation stores the clinic's value key and tag-file key.
                                    QStringLiteral("GET /api/v1/settings/settingvaluesp2/section/ClinicKeys/key/SharedValueKey"),
                                    QStringLiteral("POST /api/v1/settings/settingvalues"),
                                    QStringLiteral("GET /api/v1/settings/settingvaluesp2/section/ClinicKeys/key/SharedValueKey"),
                                    QStringLiteral("GET /api/v1/settings/settingvaluesp2/section/ClinicKeys/key/TagFileKey"),
                                    QStringLiteral("POST /api/v1/settings/settingvalues"),
                                    QStringLiteral("GET /api/v1/settings/settingvaluesp2/section/ClinicKeys/key/TagFileKey"),
                                    QStringLiteral("GET /api/v1/settings/settingvalues/section/Updater")};
        // The complete log is compared, so an additional or repeated request at start-up fails
        // here as much as a missing one. Each clinic key appears as read, store, read: none is
        // found, one is stored, and the stored value is read back.
        QCOMPARE(server.paths(), expected);
        const QList<QJsonObject> logged = server.requests();
        const int tokenRequest = expected.indexOf(QStringLiteral("POST /oauth/token"));
        // The token request is entry 8 of the list, counted from 0. Entries 0 to 8 must have gone
        // out without a bearer token, the token request itself included, and all entries from 9 on
        // with one.
        for (int i = 0; i < logged.size(); ++i)
            QCOMPARE(logged.at(i).value("bearer").toBool(), i > tokenRequest);

        // A new client token before the old one expires, without a new signal.
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server.paths(), "POST /oauth/token"), 2, 5000);
        // The renewal replaces the token quietly. A second signalLogin would look to its receivers
        // like another log-in.
        QCOMPARE(logins.count(), 1);
        QVERIFY(authenticatedRequestWorks());
        QCOMPARE(server.requests().last().value("bearer").toBool(), true);

        // No new client token: the user is told and the session ends as after a log-out.
        QSignalSpy logouts(&flow, &CUserAuthorize::signalLogout);
        CMessageBoxWatcher boxes;
        // With the server gone, the next scheduled renewal cannot succeed. The wait of 10 s covers
        // the 5 s until it is due. After it the refresh interval is 0, which means that no further
        // attempt is scheduled.
        server.stop();
        QTRY_COMPARE_WITH_TIMEOUT(logouts.count(), 1, 10000);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(flow.refreshIntervalMs(), 0);
        QCOMPARE(logins.count(), 1);
    }

    void loginThroughTheAgent()
    {
        apptest::CImagingServer server;
        apptest::CWebAgentInstall agent;
        QVERIFY(serveWithAgent(server, agent, QStringLiteral("login"), {QStringLiteral("--token-lifetime"), QStringLiteral("65")}));

        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        QSignalSpy logins(&flow, &CUserAuthorize::signalLogin);
        QSignalSpy logouts(&flow, &CUserAuthorize::signalLogout);
        // The 0 says only that the log-in was started. Its outcome arrives later through
        // signalLogin, after the agent's answer, the code exchange and the reading of the account,
        // so it has to be waited for.
        QCOMPARE(flow.authorize(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(logins.count(), 1, 20000);
        QVERIFY(logins.at(0).at(0).toBool());
        QCOMPARE(m_account.getLoginedUser().strAccountName, QStringLiteral("admin"));
        QVERIFY(m_account.getLoginedUser().bDataDel);
        QVERIFY(server.paths().contains(QStringLiteral("GET /api/v1/x9ds/useraccountsbynamer2/name/admin")));
        // The token's lifetime of 65 s puts the renewal 60 s before its end, which leaves 5 s.
        QCOMPARE(flow.scheduledRefreshDelayMs(), 5000);

        // The refresh replaces the token and schedules the next one.
        const QString first = flow.getHelper()->getToken().accessToken;
        // The log-in has already made token requests of its own, so the renewal is recognised as
        // one more than the present number and not by a fixed count.
        const int tokenRequests = countOf(server.paths(), "POST /oauth/token");
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server.paths(), "POST /oauth/token"), tokenRequests + 1, 5000);
        // The server logs a request when it arrives, before the program has seen the answer. The
        // changed access token therefore has to be awaited separately.
        QTRY_VERIFY(flow.getHelper()->getToken().accessToken != first);
        QVERIFY(flow.refreshIntervalMs() > 0);
        QVERIFY(authenticatedRequestWorks());
        flow.detectUserAction();

        // Log-out: no renewal, no bearer token.
        QCOMPARE(flow.logout(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(logouts.count(), 1, 10000);
        QCOMPARE(flow.refreshIntervalMs(), 0);
        QVERIFY(!authenticatedRequestWorks());
        // The last request reached the server without a token. This shows that the client has
        // dropped it, which a mere refusal by the server would not prove.
        QCOMPARE(server.requests().last().value("bearer").toBool(), false);

        // A refresh the server refuses leads to the log-out path, and the user is told.
        CMessageBoxWatcher boxes;
        QCOMPARE(flow.authorize(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(logins.count(), 2, 20000);
        QNetworkAccessManager network;
        // Ends the session at the server directly, without the program knowing. The program finds
        // out only when its next refresh is refused, and that is the path checked below.
        QNetworkReply* end = network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/oauth/session/end?id_token_hint=%2")
                     .arg(server.port)
                     .arg(flow.getHelper()->getToken().idToken))));
        QTRY_VERIFY(end->isFinished());
        end->deleteLater();
        QTRY_COMPARE_WITH_TIMEOUT(logouts.count(), 2, 5000);
        QCOMPARE(boxes.texts, QStringList {QStringLiteral("The session with the server has ended. Please log in again.")});
        // An interval of 0 means the renewal has been stopped; otherwise the refused refresh would
        // be tried again and the user told again.
        QCOMPARE(flow.refreshIntervalMs(), 0);
        QVERIFY(!authenticatedRequestWorks());
        agent.stop();
    }

    // A token the server refuses in the middle of a session: one renewal by
    // the refresh token and one more try; when that fails the user is told
    // and asked to log in again.
    void refusedTokenIsRenewedOnce()
    {
        apptest::CImagingServer server;
        apptest::CWebAgentInstall agent;
        // Puts the timed renewal far beyond the length of the test, so a token request seen here
        // can only come from a refused read. It is set before the flow is built.
        qputenv("KALVORA_WAIT_TOKEN_REFRESH", "600000");
        // Access tokens of 3 s, not renewed on time by the program here.
        QVERIFY(serveWithAgent(server, agent, QStringLiteral("refused"), {QStringLiteral("--token-lifetime"), QStringLiteral("3")}));

        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        QSignalSpy logins(&flow, &CUserAuthorize::signalLogin);
        QSignalSpy logouts(&flow, &CUserAuthorize::signalLogout);
        CMessageBoxWatcher boxes;
        QCOMPARE(flow.authorize(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(logins.count(), 1, 20000);
        QVERIFY(logins.at(0).at(0).toBool());
        const QString patientRead = QLatin1String(kPatientRead);
        QCOMPARE(readPatient(1), QList<bool> {true});

        // The access token has expired at the server: both reads of the click
        // get the patient after one renewal.
        QTest::qWait(3500);
        server.clearRequestLog();
        // Two reads go out with the expired token and are refused, one token request follows, and
        // both reads are repeated: 2 + 1 + 2 = 5 entries. A renewal for each refused read would
        // show as a second token request.
        QCOMPARE(readPatient(2), QList<bool>({true, true}));
        const QStringList paths = server.paths();
        QCOMPARE(countOf(paths, patientRead), 4);
        QCOMPARE(countOf(paths, "POST /oauth/token"), 1);
        QCOMPARE(paths.size(), 5);
        // The token request may not be first, because a refusal has to come before it, and a
        // patient read must be last. The order of the entries between is left open, as the two
        // reads run side by side.
        QVERIFY(paths.indexOf(QStringLiteral("POST /oauth/token")) > 0 && paths.last() == patientRead);
        const QList<QJsonObject> logged = server.requests();
        // The bearer token belongs on the reads and not on the request that renews it, which
        // proves itself with the refresh token.
        for (const QJsonObject& request : logged)
            QCOMPARE(request.value("bearer").toBool(), request.value("path").toString() != QLatin1String("/oauth/token"));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(logouts.count(), 0);

        // The session was ended at the server: its refresh token is refused too.
        QNetworkAccessManager network;
        QNetworkReply* end = network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/oauth/session/end?id_token_hint=%2")
                     .arg(server.port)
                     .arg(flow.getHelper()->getToken().idToken))));
        QTRY_VERIFY(end->isFinished());
        end->deleteLater();
        // Cleared after the end of the session has been answered, so that request is not in the
        // log. What remains is the refused read and one refused refresh; the read is not sent a
        // second time without a new token.
        server.clearRequestLog();
        QCOMPARE(readPatient(1), QList<bool> {false});
        QCOMPARE(server.paths(), QStringList({patientRead, QStringLiteral("POST /oauth/token")}));
        QTRY_COMPARE(boxes.texts,
                     QStringList {QStringLiteral("The session with the server has ended. Please log in again.")});
        QCOMPARE(logouts.count(), 1);
        QCOMPARE(flow.refreshIntervalMs(), 0);
        // Logged out: a refusal renews nothing.
        QVERIFY(!authenticatedRequestWorks());
        // Still the one token request from before the log-out. Once the session has ended, a
        // refused request gives up at once and brings no second message.
        QCOMPARE(countOf(server.paths(), "POST /oauth/token"), 1);
        QCOMPARE(boxes.texts.size(), 1);
        // The variable belongs to the whole process, so the value is set back for the tests that
        // follow.
        qputenv("KALVORA_WAIT_TOKEN_REFRESH", "700");
        agent.stop();
    }

    // The server answers token requests later than the program waits for
    // them, and replaces the refresh token at every refresh, revoking the
    // one it was sent with. The late answer is taken: a read refused
    // meanwhile waits for it and gets the patient, no second refresh goes
    // out with the revoked token, the next refresh goes with the new one and
    // the session goes on. When the clinic ends the session, the late
    // refusal tells the user.
    void lateRefreshAnswerKeepsTheSession()
    {
        apptest::CImagingServer server;
        apptest::CWebAgentInstall agent;
        // The renewal is due 1.5 s after a token has arrived. Its answer takes 3 s, so the access
        // token of 4 s runs out while the answer is still under way.
        qputenv("KALVORA_WAIT_TOKEN_REFRESH", "1500");
        // Access tokens of 4 s, every token answer 3 s late.
        QVERIFY(serveWithAgent(server, agent, QStringLiteral("late"),
                               {QStringLiteral("--token-lifetime"), QStringLiteral("4"), QStringLiteral("--token-delay"),
                                QStringLiteral("3")}));

        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        QSignalSpy logins(&flow, &CUserAuthorize::signalLogin);
        QSignalSpy logouts(&flow, &CUserAuthorize::signalLogout);
        CMessageBoxWatcher boxes;
        QCOMPARE(flow.authorize(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(logins.count(), 1, 30000);
        QVERIFY(logins.at(0).at(0).toBool());
        // From here on the program waits 1 s for a token answer.
        qputenv("KALVORA_WAIT_TOKEN", "1000");
        // The log-in's code exchange is left out of the log, so every token request counted from
        // here on is a refresh. The short wait is set only after the log-in, whose own exchange is
        // answered late as well.
        server.clearRequestLog();

        // The refresh went out and its wait ran out; the access token has expired.
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server.paths(), "POST /oauth/token"), 1, 10000);
        // The refresh has just reached the server. After 1.3 s the program's wait of 1 s is over,
        // while the answer comes only after 3 s. The read that follows falls into this gap, which
        // is the case being tested.
        QTest::qWait(1300);
        QCOMPARE(readPatient(1), QList<bool> {true});
        // The refused read has waited for the answer already on its way and sent no refresh of its
        // own. The two patient reads in the next line are the refused one and its repetition.
        QCOMPARE(countOf(server.paths(), "POST /oauth/token"), 1);
        QCOMPARE(countOf(server.paths(), QLatin1String(kPatientRead)), 2);
        QCOMPARE(logouts.count(), 0);
        QVERIFY(boxes.texts.isEmpty());

        // The next refresh, with the refresh token of the late answer, is granted too.
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server.paths(), "POST /oauth/token"), 2, 10000);
        // The same gap as before: the program has stopped waiting, the answer is still to come,
        // and the request in the next line must work all the same.
        QTest::qWait(1300);
        QVERIFY(authenticatedRequestWorks());
        QCOMPARE(logouts.count(), 0);
        QVERIFY(boxes.texts.isEmpty());

        // The clinic ends the session: the next refresh is refused, late.
        QNetworkAccessManager network;
        QNetworkReply* end = network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/oauth/session/end?id_token_hint=%2")
                     .arg(server.port)
                     .arg(flow.getHelper()->getToken().idToken))));
        QTRY_VERIFY(end->isFinished());
        end->deleteLater();
        // The limit is generous because several delays add up: the renewal has to become due, and
        // its refusal arrives 3 s late like any other token answer.
        QTRY_COMPARE_WITH_TIMEOUT(logouts.count(), 1, 20000);
        QTRY_COMPARE(boxes.texts,
                     QStringList {QStringLiteral("The session with the server has ended. Please log in again.")});
        QCOMPARE(flow.refreshIntervalMs(), 0);
        QVERIFY(!authenticatedRequestWorks());
        qunsetenv("KALVORA_WAIT_TOKEN");
        qputenv("KALVORA_WAIT_TOKEN_REFRESH", "700");
        agent.stop();
    }

    // Clicks send nothing to the web agent; when the token is due after the
    // user was active, one silent log-in renews it, each with a new state
    // and PKCE pair; without activity the refresh token renews it.
    void silentLoginWhenTheTokenIsDue()
    {
        apptest::CImagingServer server;
        apptest::CWebAgentInstall agent;
        // Leaves 2 s between a token and its renewal. The sixty clicks and the pause of 300 ms
        // have to fit in before it, since the log is expected to be empty at that point.
        qputenv("KALVORA_WAIT_TOKEN_REFRESH", "2000");
        QVERIFY(serveWithAgent(server, agent, QStringLiteral("silent"), {QStringLiteral("--token-lifetime"), QStringLiteral("65")}));
        // The capture starts before the flow exists, so what is logged during the log-in itself is
        // searched for tokens as well.
        CLogCapture log({QStringLiteral("Main"), QStringLiteral("Authentication")});

        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        QSignalSpy logins(&flow, &CUserAuthorize::signalLogin);
        QSignalSpy logouts(&flow, &CUserAuthorize::signalLogout);
        QCOMPARE(flow.authorize(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(logins.count(), 1, 20000);
        const QStringList atLogin = server.paths();
        QVERIFY(silentLogins(atLogin).isEmpty());
        // Keeps the query of the ordinary log-in, so that state, challenge and nonce of the silent
        // ones can be compared with it.
        QUrlQuery login;
        for (const QString& path : atLogin)
            if (path.startsWith(QLatin1String("GET /oauth/auth?")))
                login = QUrlQuery(QUrl(path.mid(4)));
        QVERIFY(!login.queryItemValue("state").isEmpty());
        // Gathers each token and code verifier that comes into use, for the search of the log at
        // the end. Empty entries are skipped there, since every line contains the empty text.
        QStringList secrets {flow.getHelper()->getToken().accessToken, flow.getHelper()->getToken().refreshToken,
                             QString::fromLatin1(flow.getHelper()->codeVerifier())};

        // A busy half minute of clicks: nothing goes to the agent or the server.
        server.clearRequestLog();
        for (int i = 0; i < 60; ++i)
            flow.detectUserAction();
        QTest::qWait(300);
        // The clicks only leave a note that the user was active; they do not start anything. If
        // each click asked for a renewal, the agent would be sent sixty requests.
        QCOMPARE(server.paths(), QStringList());

        // Due: one silent log-in with its own state and challenge, its code exchanged.
        QTRY_COMPARE_WITH_TIMEOUT(silentLogins(server.paths()).size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server.paths(), "POST /oauth/token"), 1, 10000);
        QTRY_VERIFY(!flow.isSilentRenewalPending());
        // The code's exchange answers through its continuation.
        QTRY_VERIFY(flow.getHelper()->getToken().accessToken != secrets.at(0));
        QUrlQuery first = silentLogins(server.paths()).at(0);
        // The silent log-in goes through the full code flow and differs from the ordinary one in
        // its prompt. Reusing the earlier state, challenge or nonce would tie the new answer to an
        // old request.
        QCOMPARE(first.queryItemValue("response_type"), QStringLiteral("code"));
        QVERIFY(first.queryItemValue("state") != login.queryItemValue("state"));
        QVERIFY(first.queryItemValue("code_challenge") != login.queryItemValue("code_challenge"));
        QVERIFY(first.queryItemValue("nonce") != login.queryItemValue("nonce"));
        QVERIFY(flow.getHelper()->getToken().accessToken != secrets.at(0));
        secrets << flow.getHelper()->getToken().accessToken << flow.getHelper()->getToken().refreshToken
                << QString::fromLatin1(flow.getHelper()->codeVerifier());
        QVERIFY(authenticatedRequestWorks());
        QCOMPARE(logouts.count(), 0);

        // Active again: the next one has a state and challenge of its own.
        server.clearRequestLog();
        // One click after the renewal is enough to make the next renewal silent as well. The
        // activity noted before the first one no longer counts, as the idle case below shows.
        flow.detectUserAction();
        QTRY_COMPARE_WITH_TIMEOUT(silentLogins(server.paths()).size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server.paths(), "POST /oauth/token"), 1, 10000);
        const QUrlQuery second = silentLogins(server.paths()).at(0);
        QVERIFY(second.queryItemValue("state") != first.queryItemValue("state"));
        QVERIFY(second.queryItemValue("code_challenge") != first.queryItemValue("code_challenge"));
        QTRY_VERIFY(!flow.isSilentRenewalPending());
        secrets << flow.getHelper()->getToken().accessToken << flow.getHelper()->getToken().refreshToken
                << QString::fromLatin1(flow.getHelper()->codeVerifier());

        // Idle: the refresh token renews it, without the agent.
        server.clearRequestLog();
        // No click has come since the last renewal, so the token request here is a refresh and no
        // authorization request goes with it.
        QTRY_COMPARE_WITH_TIMEOUT(countOf(server.paths(), "POST /oauth/token"), 1, 10000);
        QVERIFY(silentLogins(server.paths()).isEmpty());
        QTRY_VERIFY(authenticatedRequestWorks());
        QCOMPARE(logouts.count(), 0);
        // Three renewals have taken place, and none of them was announced as a new log-in.
        QCOMPARE(logins.count(), 1);

        // Tokens and verifiers are never logged.
        for (const QString& line : log.lines())
            for (const QString& secret : qAsConst(secrets))
                QVERIFY2(secret.isEmpty() || !line.contains(secret), qPrintable(line));
        qputenv("KALVORA_WAIT_TOKEN_REFRESH", "700");
        agent.stop();
    }

    void answersThatGiveNoToken()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("answers")));
        // This agent records the log-in address and sends nothing back, so the test plays the
        // answers itself by calling slotReplyLogin with the values it wants.
        SilentAgent agent;
        QVERIFY(agent.start());
        // The agent's port is known only once it is listening, so the configuration has to be
        // written after its start.
        QVERIFY(server.configure(agent.serverPort()));
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        const QString registry = ktest::environment().root() + QStringLiteral("/registry-silent.ini");
        // Names /bin/true as the agent's program. If the flow starts it, it ends at once with
        // success, and the socket opened above remains the only agent.
        QVERIFY(apptest::writePrivateFile(registry, "[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Mossgate\\Tandrel]\n"
                                                    "InstalledDirectory=sz:/bin\nProcessName=sz:true\n"));
        qputenv("KALVORA_REGISTRY_FILE", registry.toLocal8Bit());

        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        QSignalSpy logins(&flow, &CUserAuthorize::signalLogin);
        QSignalSpy logouts(&flow, &CUserAuthorize::signalLogout);
        CMessageBoxWatcher boxes;
        const auto tokenRequests = [&server] { return countOf(server.paths(), "POST /oauth/token"); };

        QCOMPARE(flow.authorize(), 0);
        QTRY_VERIFY(agent.lastUrl().isValid());
        const QUrlQuery query(agent.lastUrl());
        QCOMPARE(query.queryItemValue("state"), flow.getLoginInfo().state);
        // State and nonce have at least 32 characters, and the state sent to the agent is the one
        // the flow remembers for checking the answer.
        QVERIFY(flow.getLoginInfo().state.size() >= 32 && flow.getLoginInfo().nonce.size() >= 32);
        const QString state = flow.getLoginInfo().state;

        auth_helper::SAuthResult answer;
        answer.code = QStringLiteral("abc");
        answer.state = QStringLiteral("other");
        flow.slotReplyLogin(answer); // state mismatch
        QCOMPARE(logouts.count(), 1);
        // The answer with the foreign state has not used up the real one, so the following three
        // answers can carry it. Cancelling reports a failed log-in through signalLogin and leaves
        // the log-out count at 1; an error flag takes the log-out path even though a code is
        // present.
        answer.state = state;
        answer.code = QStringLiteral("Cancel Auth");
        flow.slotReplyLogin(answer);
        QCOMPARE(logins.count(), 1);
        QVERIFY(!logins.at(0).at(0).toBool());
        answer.code = QStringLiteral("abc");
        answer.isError = true;
        flow.slotReplyLogin(answer); // error flag with a code
        QCOMPARE(logouts.count(), 2);
        // None of the three answers was good enough to send its code to the server.
        QCOMPARE(tokenRequests(), 0);

        // A code the server does not know: warning and log-out path, once
        // the exchange is answered.
        answer.isError = false;
        flow.slotReplyLogin(answer);
        QTRY_COMPARE(logouts.count(), 3);
        QCOMPARE(tokenRequests(), 1);
        QCOMPARE(boxes.texts, QStringList {QStringLiteral("Failed to get token.")});
        // The same answer twice is used once.
        flow.slotReplyLogin(answer);
        // The exchange has used up the state. The repeated answer ends on the log-out path and
        // sends nothing, so the token count stays at 1 while the log-outs rise to 4.
        QCOMPARE(tokenRequests(), 1);
        QCOMPARE(logouts.count(), 4);

        // A real code whose ID token carries another nonce.
        QCOMPARE(flow.authorize(), 0);
        // The agent still holds the address of the first log-in, so a valid address proves nothing
        // here. Only the new state shows that the second message has arrived.
        QTRY_VERIFY(QUrlQuery(agent.lastUrl()).queryItemValue("state") == flow.getLoginInfo().state);
        QUrlQuery form(agent.lastUrl());
        // Adding a query item does not replace one of the same name, so the original nonce has to
        // go first. The server then puts "forged" into the ID token, while the flow still expects
        // its own nonce.
        form.removeQueryItem("nonce");
        form.addQueryItem("nonce", "forged");
        form.addQueryItem("username", server.user);
        form.addQueryItem("password", server.password);
        QNetworkAccessManager network;
        QNetworkRequest post(QUrl(QStringLiteral("http://127.0.0.1:%1/oauth/auth").arg(server.port)));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = network.post(post, form.query(QUrl::FullyEncoded).toLatin1());
        QTRY_VERIFY(reply->isFinished());
        // The test posts the log-in form in the browser's place and takes the code from the
        // Location header of the server's redirect.
        const QUrl location(QString::fromLatin1(reply->rawHeader("Location")));
        reply->deleteLater();
        answer.code = QUrlQuery(location).queryItemValue("code");
        answer.state = flow.getLoginInfo().state;
        QVERIFY(!answer.code.isEmpty());
        flow.slotReplyLogin(answer);
        QTRY_COMPARE(logouts.count(), 5);
        // The second token request shows that the code was accepted and exchanged; the log-in
        // fails afterwards, on the nonce. The checks below make sure that nothing of the granted
        // token has stayed in the flow or the client.
        QCOMPARE(tokenRequests(), 2);
        QCOMPARE(logins.count(), 1);
        QVERIFY(m_account.getLoginedUser().strAccountName.isEmpty());
        QVERIFY(flow.getHelper()->getToken().accessToken.isEmpty());
        QVERIFY(!authenticatedRequestWorks());
        qunsetenv("KALVORA_REGISTRY_FILE");
    }

    void oneTagFileKeyPerClinic()
    {
        apptest::CImagingServer server;
        // The server is told to fail a read of the tag-file key. The two log-ins of workstation A
        // below show the effect: the first ends with -2, the second finds the server answering.
        QVERIFY(server.start(QStringLiteral("clinickey"),
                             {QStringLiteral("--fail-request"), QStringLiteral("GET"),
                              QStringLiteral("/api/v1/settings/settingvaluesp2/section/ClinicKeys/key/TagFileKey"),
                              QStringLiteral("1"), QStringLiteral("503")}));
        QVERIFY(server.configure());
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        CLogCapture log({QStringLiteral("Main"), QStringLiteral("CommonModule"), QStringLiteral("TagManager")});
        const QString keyPath = QStringLiteral("/api/v1/settings/settingvaluesp2/section/ClinicKeys/key/TagFileKey");
        // Stores of the tag-file key; the clinic's value key, stored beside it once, does not count.
        const auto posts = [&server] {
            // A store counts unless the request right before it was the read of the shared value
            // key. For read shared, store, read shared, read tag key, store, the first store is
            // passed over and the second one counted, which gives 1.
            const QStringList paths = server.paths();
            int count = 0;
            for (int i = 0; i < paths.size(); ++i) {
                if (paths.at(i) == QLatin1String("POST /api/v1/settings/settingvalues")
                    && !(i > 0 && paths.at(i - 1).endsWith(QLatin1String("/ClinicKeys/key/SharedValueKey"))))
                    ++count;
            }
            return count;
        };

        // Workstation B wrote a tag before the clinic had a key.
        QVERIFY(becomeWorkstation("b"));
        // No clinic key is in memory at this point, so this tag is written with the key of B's own
        // profile. It is the file that only B may be able to open later.
        QVERIFY(writeTag("old-b.tag", 0.25));

        // A's first log-in: the server does not answer the key, nothing is
        // made and nothing granted.
        QVERIFY(becomeWorkstation("a"));
        // -2 stands for a clinic key that could not be learned. An unanswered read does not mean
        // that there is no key: storing a new one now could replace a key other workstations
        // already use.
        QCOMPARE(logIn(server), -2);
        QCOMPARE(posts(), 0);
        QVERIFY(m_account.getLoginedUser().strAccountName.isEmpty());
        QVERIFY(!authenticatedRequestWorks());
        quint64 key = 0;
        // clinicKey returns false while none is set, so a failed log-in has left nothing behind in
        // CTagbridge.
        QVERIFY(!CTagbridge::clinicKey(&key));

        // The server says it has none: A stores the clinic's key there.
        QCOMPARE(logIn(server), 0);
        QCOMPARE(posts(), 1);
        quint64 clinicKey = 0;
        QVERIFY(CTagbridge::clinicKey(&clinicKey));
        const QString keyText = QString::number(clinicKey, 16).rightJustified(16, QLatin1Char('0'));
        // The server's text is compared in its padded form of 16 digits, because a key that begins
        // with zeros would otherwise look different.
        QCOMPARE(serverValue(server, keyPath, true), qMakePair(200, keyText));
        // Only after log-in.
        QCOMPARE(serverValue(server, "/api/v1/settings/settingvaluesp2noauth/section/ClinicKeys/key/TagFileKey", false).first,
                 401);
        // The value must not be reachable through the paths that work without a log-in, neither
        // singly nor as part of its section, nor through the ordinary path without a token.
        QCOMPARE(serverValue(server, "/api/v1/settings/settingvaluesnoauth/section/ClinicKeys", false).first, 401);
        QCOMPARE(serverValue(server, keyPath, false).first, 401);
        QVERIFY(writeTag("a.tag", 0.11));

        // B takes the same key, reads A's tag and its own older one.
        QVERIFY(becomeWorkstation("b"));
        QCOMPARE(logIn(server), 0);
        // Still one store: B found the key on the server and took it over instead of offering its
        // own.
        QCOMPARE(posts(), 1);
        QVERIFY(CTagbridge::clinicKey(&key));
        QCOMPARE(key, clinicKey);
        QCOMPARE(readTag("a.tag"), 0.11);
        // B's profile kept its own key file while A was active. The clinic's key opens A's tag,
        // and the key of the profile opens this older one.
        QCOMPARE(readTag("old-b.tag"), 0.25);
        QVERIFY(writeTag("b.tag", 0.22));

        // A's whole profile removed, the key of its stored values with it; the
        // user logs in again with the installation's client file as it is.
        QVERIFY(QDir(profileFolder("a")).removeRecursively());
        // Only the profile is switched and the client file is not written again. The log-in has to
        // work with the file as it stands, which shows that it does not depend on a key inside the
        // removed profile.
        useProfile("a");
        QCOMPARE(logIn(server), 0);
        QCOMPARE(posts(), 1);
        QCOMPARE(readTag("a.tag"), 0.11);
        QCOMPARE(readTag("b.tag"), 0.22);
        // What only B's own old key opens stays B's.
        QCOMPARE(readTag("old-b.tag"), 0.0);
        // A tag that cannot be opened is reported with its path, so the failed read above can be
        // traced to its file.
        QVERIFY(log.contains(QStringLiteral("Failed to decrypt the tag file. > ") + ktest::environment().root()
                             + "/old-b.tag"));

        // The key is never logged.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(keyText, Qt::CaseInsensitive), qPrintable(line));
    }

    // Two first workstations: B read before A stored, so B's store replaces
    // the key A stored. A reads the server's key again before its first tag,
    // and a tag written by either opens on the other.
    void racingFirstWorkstationsShareOneKey()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("keyrace")));
        QVERIFY(server.configure());
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        const QString keyPath = QStringLiteral("/api/v1/settings/settingvaluesp2/section/ClinicKeys/key/TagFileKey");
        const auto hex = [](quint64 key) { return QString::number(key, 16).rightJustified(16, QLatin1Char('0')); };

        useProfile("race-b");
        quint64 keyB = 0;
        // Takes the key of B's own profile without a log-in. It is what B would store after
        // finding none on the server, and the test sends it later at the moment it chooses.
        QVERIFY(kalvora::CCipherKeyStore::tagFileKey(&keyB));

        // A finds none and stores its own.
        QVERIFY(becomeWorkstation("race-a"));
        // This flow is kept in a variable so that it is still there when the first tag is written
        // and the server's key is read again.
        CUserAuthorize a(kalvora::SThirdPartyInfo(), nullptr);
        QCOMPARE(logIn(a, server), 0);
        quint64 keyA = 0;
        QVERIFY(CTagbridge::clinicKey(&keyA));
        // With two equal keys every check below would pass without showing anything.
        QVERIFY(keyA != keyB);
        QCOMPARE(serverValue(server, keyPath, true).second, hex(keyA));

        // B's store, sent after its read found none, arrives now.
        QVERIFY(storeClinicKey(server, keyB));
        // The count is taken just before the first tag, so that the log-in's own reads of the key
        // are left out of the comparison.
        const int readsBefore = countOf(server.paths(), QStringLiteral("GET ") + keyPath);
        QVERIFY(writeTag("race-a.tag", 0.33));
        QVERIFY(CTagbridge::clinicKey(&keyA));
        // Writing the tag made A read the server's key again and take over B's. Had A kept its
        // own, its tags would be closed to every workstation that logs in later.
        QCOMPARE(keyA, keyB);
        QVERIFY(writeTag("race-a2.tag", 0.35));
        // Read once, before the first tag only.
        QCOMPARE(countOf(server.paths(), QStringLiteral("GET ") + keyPath), readsBefore + 1);

        // B with its own key: it opens A's tags, and A opens B's.
        useProfile("race-b");
        // B finds its own key on the server and logs in with it. Both of A's tags open, which
        // shows that the first was already written with the replaced key and not just the second.
        QCOMPARE(logIn(server), 0);
        quint64 key = 0;
        QVERIFY(CTagbridge::clinicKey(&key));
        QCOMPARE(key, keyB);
        QCOMPARE(readTag("race-a.tag"), 0.33);
        QCOMPARE(readTag("race-a2.tag"), 0.35);
        QVERIFY(writeTag("race-b.tag", 0.44));
        useProfile("race-a");
        QCOMPARE(logIn(server), 0);
        QCOMPARE(readTag("race-b.tag"), 0.44);
        // The later log-ins of both workstations have left the server's key as it was; A did not
        // store its former one again.
        QCOMPARE(serverValue(server, keyPath, true).second, hex(keyB));
    }

    // A client file enciphered the old way, with the profile's key, still logs
    // in; it is enciphered again with the installation's key, so a later
    // removal of the profile keeps the log-in.
    void clientFileOfTheProfileKeyMovesToTheInstallation()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("oldclient")));
        QVERIFY(server.configure());
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        const QString path = kalvora::authClientConfigPath();
        const QString installationKey = kalvora::installationKeyFilePath(path);
        useProfile("old");
        QString id, secret;
        // With the profile just selected, these values are enciphered with its key, the way the
        // older client file holds them.
        QCOMPARE(kalvora::encipherStoredValue(server.clientId, id), int(kalvora::CStringCipherHandle::eSuccess));
        QCOMPARE(kalvora::encipherStoredValue(server.clientSecret, secret), int(kalvora::CStringCipherHandle::eSuccess));
        // The client file written at the start has left an installation key. With that gone, the
        // key of the profile is the only one that opens the new file.
        QFile::remove(installationKey);
        QVERIFY(apptest::writePrivateFile(path, QStringLiteral("[Quellar]\nClientId=\"%1\"\nClientSecret=\"%2\"\n")
                                                    .arg(id, secret).toUtf8()));

        QCOMPARE(logIn(server), 0);
        // The log-in itself has created the installation's key. Neither the group nor others may
        // read the key file, as the next check makes sure.
        QVERIFY(QFile::exists(installationKey));
        QCOMPARE(QFile::permissions(installationKey) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QVERIFY(QDir(profileFolder("old")).removeRecursively());
        // The profile's key is gone from the disk, and switching to the same name again drops what
        // was held in memory. The second log-in can succeed only if the client file was enciphered
        // anew by the first.
        useProfile("old");
        QCOMPARE(logIn(server), 0);
    }

    // Without a readable log-in client nothing goes out with an empty client
    // id: the user is told which file to set up and how.
    void unreadableClientFileIsNamed_data()
    {
        // Two ways to the same state: the client file is missing, or it is there but the key to
        // read it is not. Both must be reported in the same manner.
        QTest::addColumn<QString>("removed");
        QTest::newRow("client file") << kalvora::authClientConfigPath();
        QTest::newRow("its installation key") << kalvora::installationKeyFilePath(kalvora::authClientConfigPath());
    }
    void unreadableClientFileIsNamed()
    {
        QFETCH(QString, removed);
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("noclient")));
        QVERIFY(server.configure());
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        QFile::remove(removed);
        QVERIFY(!QFile::exists(removed));

        CMessageBoxWatcher boxes;
        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        QSignalSpy logins(&flow, &CUserAuthorize::signalLogin);
        // Each of the two attempts is refused with -1 and shows its own message, so two equal
        // texts are expected. No signalLogin follows, since no log-in was started.
        QCOMPARE(flow.authorize(), -1);
        QCOMPARE(flow.loginWithoutUser(true), -1);
        QCOMPARE(boxes.texts, QStringList({kalvora::authClientConfigProblem(), kalvora::authClientConfigProblem()}));
        QVERIFY(boxes.texts.first().contains(kalvora::authClientConfigPath()));
        QVERIFY(boxes.texts.first().contains(QStringLiteral("KalvoraAuthClientSetup")));
        QCOMPARE(logins.count(), 0);
        // Nothing may have gone to any /oauth/ address, neither the authorization nor a token
        // request. The cleanup step writes the file again for the tests after this one.
        QVERIFY(!server.paths().join(QLatin1Char(' ')).contains(QStringLiteral("/oauth/")));
        QVERIFY(!authenticatedRequestWorks());
    }

    // A log-out answered while the log-in still waits for its account ends
    // that log-in: after the wait nothing of it is granted, neither the
    // account nor the bearer token.
    void logoutDuringAccountReadGrantsNothing()
    {
        // The stand-in holds the account's read until the log-out came.
        const QString held = ktest::environment().root() + QStringLiteral("/hold-account");
        // The temporary QFile closes at the end of the statement and leaves an empty file. Its
        // existence is what counts: the server holds back the account's answer until the file is
        // removed.
        QVERIFY(QFile(held).open(QIODevice::WriteOnly));
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("acc-lo"), {QStringLiteral("--hold-request"), QStringLiteral("GET"),
                                                        QStringLiteral("/api/v1/x9ds/useraccountsbynamer2"), held}));
        QVERIFY(server.configure());
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        CUserAuthorize flow(kalvora::SThirdPartyInfo(), nullptr);
        auth_helper::KpAuthenticationHelper client(QStringLiteral("127.0.0.1"), QString::number(server.port),
                                                   server.clientId, server.clientSecret, false);
        auth_helper::SAuthToken token;
        QCOMPARE(ktest::clientGrant(client, token), auth_helper::eNoError);
        token.idToken = idToken({{"sub", "admin"}, {"loginId", "admin"}});
        m_account.setLoginedUser(kpquellarclient::x9ds::SAccountInfo());
        bool loggedOut = false;
        connect(&flow, &CUserAuthorize::signalLogout, this, [&loggedOut] { loggedOut = true; });
        // Answered once the account's read reached the server, before its reply.
        QTimer poll;
        // applyLoginToken processes events while it waits for the account, so this timer can act
        // in the middle of the call. It does nothing until the log shows that the read has arrived
        // at the server.
        connect(&poll, &QTimer::timeout, &flow, [&] {
            if (!server.paths().contains(QStringLiteral("GET /api/v1/x9ds/useraccountsbynamer2/name/admin")))
                return;
            // The timer is stopped first so that the log-out is answered once. The file is removed
            // last: the account's answer must not arrive before the log-out has been handled.
            poll.stop();
            flow.slotReplyLogout(auth_helper::SAuthResult());
            QFile::remove(held);
        });
        poll.start(5);
        // The call returns a value of its own here, which tells a log-in overtaken by a log-out
        // from one whose account could not be read.
        QCOMPARE(flow.applyLoginToken(token), int(CUserAuthorize::kLoginEndedMeanwhile));
        QVERIFY(loggedOut);
        QVERIFY(server.paths().contains(QStringLiteral("GET /api/v1/x9ds/useraccountsbynamer2/name/admin")));
        QVERIFY(m_account.getLoginedUser().strAccountName.isEmpty());
        QVERIFY(!authenticatedRequestWorks());
    }

    void unreadableAccountGrantsNothing_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::newRow("own server") << false;
        QTest::newRow("partner") << true;
    }
    void unreadableAccountGrantsNothing()
    {
        QFETCH(bool, partner);
        apptest::CImagingServer server;
        QVERIFY(server.start(partner ? QStringLiteral("acc-p") : QStringLiteral("acc-o")));
        QVERIFY(server.configure());
        m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port));
        kalvora::SThirdPartyInfo info;
        // This is the tight integration that modes_data lists as partner mode, with the partner's
        // address pointing at the same test server. Both rows can then be checked against one
        // request log.
        if (partner) {
            info.bIsIntegrated = true;
            info.strIntegrateMode = QStringLiteral("tightlyIntegrated");
            info.strPmsName = QStringLiteral("Luminor Dental");
            info.strIntegrateUrl = QStringLiteral("http://127.0.0.1:%1/oauth").arg(server.port);
        }
        CUserAuthorize flow(info, nullptr);
        QCOMPARE(flow.isPartnerMode(), partner);
        // A working bearer token, but the token names an account the server does not have.
        auth_helper::KpAuthenticationHelper client(QStringLiteral("127.0.0.1"), QString::number(server.port),
                                                   server.clientId, server.clientSecret, false);
        auth_helper::SAuthToken token;
        QCOMPARE(ktest::clientGrant(client, token), auth_helper::eNoError);
        // The name is given under both claims, so the same token serves the own mode and the
        // partner mode.
        token.idToken = idToken({{"sub", "ghost"}, {"loginId", "ghost"}});
        // The account starts with a previous user's name and right to delete. The checks below can
        // then tell that a failed log-in has taken these away; an account that was empty from the
        // start would prove nothing.
        m_account.setLoginedUser([] {
            kpquellarclient::x9ds::SAccountInfo all;
            all.bDataDel = true;
            all.strAccountName = QStringLiteral("previous");
            return all;
        }());
        QCOMPARE(flow.applyLoginToken(token), -1);
        QVERIFY(m_account.getLoginedUser().strAccountName.isEmpty());
        QVERIFY(!m_account.getLoginedUser().bDataDel);
        QVERIFY(server.paths().contains(QStringLiteral("GET /api/v1/x9ds/useraccountsbynamer2/name/ghost")));
        // The program has asked for the named account and for no other: no path with Master in it
        // was requested as a substitute.
        QVERIFY(!server.paths().join(' ').contains(QStringLiteral("Master")));
        QVERIFY(!authenticatedRequestWorks());

        // The account named by the token is taken as the server gives it.
        token.idToken = idToken({{"sub", "admin"}, {"loginId", "admin"}});
        // The same flow and the same access token now succeed. Only the name in the ID token has
        // changed, so the refusal before was due to the account and to nothing else.
        QCOMPARE(flow.applyLoginToken(token), 0);
        QCOMPARE(m_account.getLoginedUser().strAccountName, QStringLiteral("admin"));
        QVERIFY(authenticatedRequestWorks());
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestLogin, QApplication)
#include "test_login.moc"
