// The HTTP client and the request base against the recording loopback server.
#include "capibase.h"
#include "chttpclient.h"
#include "chttpmultipartbuilder.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "fs/cgetsysfilesnoconversionbytypeandpath.h"
#include "fs/cpostfilesbychartno.h"
#include "fs/cpostfilesforupdate.h"

#include <QBuffer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using kpquellarclient::CApiBase;

namespace {

// A request whose path, method and body the test sets.
class CProbeRequest : public CApiBase
{
    Q_OBJECT
public:
    // The method comes in as a plain int and is cast, so a test can also pass a number that names
    // no method, as refusedSends does with 9.
    CProbeRequest(kprestclient::IHttpClient* client, int method) : CApiBase(client, EMethod(method)) {}

    QString path = QStringLiteral("/api/v1/probe");
    // -1 means that setBodyType is not called at all, so the base keeps its own default kind.
    int bodyType = -1;
    QJsonDocument json;
    bool makeMultiPart = false;
    int parseCount = 0;
    // -99 stands for "parseReply has not run". No row of replyOutcome expects this code, so it
    // can't be mistaken for a real one.
    int parsedErrorCode = -99;

    // Opens the base's parse switch to the tests. With it off, the reply's bytes are not read as
    // JSON, yet parseReply still runs once, as downloadToDevice checks.
    void setParseJson(bool on) { m_parseJson = on; }
    void share() { setShareable(true); }
    const QJsonDocument& replyJson() const { return m_replyJson; }

protected:
    // Hands the public fields above over to the base. A test must therefore fill them before
    // send(); what it leaves alone keeps a GET without a body to the default path.
    void buildRequest() override
    {
        setUrlPath(path);
        if (bodyType >= 0)
            setBodyType(bodyType);
        // Only the JSON kind hands over a document. With the multipart kind the field json is
        // ignored, and without makeMultiPart such a request has no body to send.
        if (bodyType == eJsonBody)
            setRequestJson(json);
        if (makeMultiPart) {
            // On the heap, like the buffer below, because the network layer reads both while the
            // request is being sent, long after this function has returned.
            auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            kpquellarclient::CHttpMultiPartBuilder builder(multi);
            builder.addFormField(QStringLiteral("chartNo"), QStringLiteral("C-1 ä"));
            auto* buffer = new QBuffer;
            // The data goes in before open(), since QBuffer refuses setData() on an open buffer.
            // The literal holds a byte above 127, a CR LF pair and a control character, so a body
            // treated as text on its way would arrive changed.
            buffer->setData("\x89PNG\r\n\x1a\nrest");
            buffer->open(QIODevice::ReadOnly);
            builder.addFilePart(QStringLiteral("attachedFile"), QStringLiteral("image/png"), buffer);
            setMultiPart(multi);
        }
    }
    // Notes the call and the error code already visible at that moment. Tests compare the count to
    // see whether a reply was parsed once, or not at all, and the code to see that it was set
    // before the subclass got its turn.
    void parseReply() override
    {
        ++parseCount;
        parsedErrorCode = getErrorCode();
    }
};

// Runs the event loop until the request finishes.
bool waitFinished(QSignalSpy& finished, int ms = 10000)
{
    // The count is looked at first because QSignalSpy::wait() only reacts to a new emission: had
    // the signal come already, it would sit out the whole time and return false. For a second
    // finish of the same request the helper returns at once, so such a test must call wait()
    // itself.
    return finished.count() > 0 || finished.wait(ms);
}

} // namespace

// One server and one client serve the whole class, and init() resets only the server. A test that
// changes the shared client (token, renewer) must undo it before it ends; tests that need headers,
// a reply share or another base URL make a client of their own.
class TestHttpClient : public QObject
{
    Q_OBJECT
private:
    // Declared before the client, so it is destroyed after it and the client's replies never
    // outlive the server they talk to.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;

private slots:
    // Runs once before all tests. If the server does not start, Qt Test skips the test functions
    // instead of letting each run into its time-out.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }

    // Runs before each test function and also before each row of its data, so that request counts
    // start at 0 and no scripted answer or responder of the previous row is left over. The count
    // checks below rely on that.
    void init()
    {
        m_server.clear();
        m_server.setDefaultReply(ktest::SScriptedReply());
        m_server.setResponder(nullptr);
    }

    // Meta-object names and the interface casts callers rely on.
    void metaObjects()
    {
        // The two casts must give the same address: qobject_cast goes by the meta-object's
        // interface table, static_cast by the class layout. A caller that holds only a QObject
        // gets at the interface by the first way.
        kprestclient::CHttpClient client;
        QCOMPARE(QByteArray(client.metaObject()->className()), QByteArray("kprestclient::CHttpClient"));
        QCOMPARE(qobject_cast<kprestclient::IHttpClient*>(&client), static_cast<kprestclient::IHttpClient*>(&client));
        // The string is matched as it stands, without the namespace, so a change of the
        // interface's identifier shows up here.
        QVERIFY(client.qt_metacast("IHttpClient"));
        CProbeRequest request(&client, CApiBase::eGet);
        QCOMPARE(QByteArray(CApiBase::staticMetaObject.className()), QByteArray("kpquellarclient::CApiBase"));
        QVERIFY(qobject_cast<kprestclient::ARestApi*>(&request));
        QVERIFY(request.qt_metacast("ARestApi"));
    }

    // Which headers each client operation puts on the wire.
    void clientHeaders_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("method");
        // Content-Type depends on the body: a GET and a DELETE without a body must not carry it,
        // although the client has one set in each row.
        QTest::addColumn<bool>("hasContentType");

        QTest::newRow("get") << "get" << QByteArray() << QByteArray("GET") << false;
        QTest::newRow("post") << "post" << QByteArray("{}") << QByteArray("POST") << true;
        QTest::newRow("put") << "put" << QByteArray("{}") << QByteArray("PUT") << true;
        QTest::newRow("patch") << "patch" << QByteArray("{}") << QByteArray("PATCH") << true;
        QTest::newRow("delete-plain") << "delete" << QByteArray() << QByteArray("DELETE") << false;
        QTest::newRow("delete-body") << "delete" << QByteArray("{\"a\":1}") << QByteArray("DELETE") << true;
    }
    void clientHeaders()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, method);
        QFETCH(bool, hasContentType);

        kprestclient::CHttpClient client;
        client.setBaseUrl(m_server.baseUrl());
        // Set twice on purpose. The second token must replace the first and not be added to it, so
        // the wire shows "Bearer tok-2" alone.
        client.setBearerToken(QStringLiteral("first"));
        client.setBearerToken(QStringLiteral("tok-2"));
        client.addRawHeader(QStringLiteral("X-Site"), QStringLiteral("north"));
        client.setContentType(QStringLiteral("application/json"));
        const QUrl url(m_server.baseUrl() + QStringLiteral("/h"));
        QNetworkReply* reply = nullptr;
        if (operation == "get")
            reply = client.get(url);
        else if (operation == "post")
            reply = client.post(url, body);
        else if (operation == "put")
            reply = client.put(url, body);
        else if (operation == "patch")
            reply = client.patch(url, body);
        else
            reply = client.deleteResource(url, body);
        QVERIFY(reply);
        // The spy is connected before the event loop runs again. The reply can't finish before
        // that, so its signal is not missed.
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        QCOMPARE(m_server.requestCount(), 1);
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, method);
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-2"));
        QCOMPARE(r.header("X-Site"), QByteArray("north"));
        QCOMPARE(r.hasHeader("Content-Type"), hasContentType);
        if (hasContentType)
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.body, body);
    }

    // An extra "Content-Type" header wins on POST/PUT/PATCH, not on a DELETE with a body;
    // an extra "Authorization" replaces the bearer until setBearerToken again.
    void extraHeadersOverride()
    {
        kprestclient::CHttpClient client;
        client.setBaseUrl(m_server.baseUrl());
        client.setContentType(QStringLiteral("application/json"));
        // Competes with setContentType() above: on the wire POST, PUT and PATCH show text/plain,
        // while DELETE shows application/json.
        client.addRawHeader(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
        client.addRawHeader(QStringLiteral("Authorization"), QStringLiteral("Basic x"));
        const QUrl url(m_server.baseUrl() + QStringLiteral("/o"));
        // All four are started before the event loop runs, so each takes the headers the client
        // holds at the time of the call. The POST therefore still shows "Basic x", though the
        // token is changed below before anything is sent.
        QList<QNetworkReply*> replies {client.post(url, "a"), client.put(url, "a"), client.patch(url, "a"),
                                       client.deleteResource(url, "a")};
        // An empty token does not take the header away. It puts the bearer form back in place of
        // "Basic x", with nothing after the word, and the GET arrives with "Bearer".
        client.setBearerToken(QString());
        replies << client.get(url);
        QVERIFY(m_server.waitForRequests(5));
        // Keyed by method because the five requests go over parallel connections and may arrive in
        // any order. Each method occurs once, so no entry overwrites another.
        QHash<QByteArray, ktest::SRecordedRequest> byMethod;
        for (const auto& r : m_server.requests())
            byMethod.insert(r.method, r);
        QCOMPARE(byMethod.value("POST").header("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(byMethod.value("PUT").header("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(byMethod.value("PATCH").header("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(byMethod.value("DELETE").header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(byMethod.value("POST").header("Authorization"), QByteArray("Basic x"));
        QCOMPARE(byMethod.value("GET").header("Authorization"), QByteArray("Bearer"));
        // The wait above ends when the requests have arrived, not when they are answered, so some
        // replies may still be running here.
        for (QNetworkReply* reply : replies)
            reply->deleteLater();
    }

    // Status codes, tolerated errors and "errorCode" of the reply.
    void replyOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // These numbers are Qt's QNetworkReply::NetworkError values, not HTTP statuses: 204 is
        // AuthenticationRequiredError, 202 ContentOperationNotPermittedError, 203
        // ContentNotFoundError. The 401 in the row for status 500 is InternalServerError.
        QTest::addColumn<int>("networkError");
        QTest::addColumn<int>("parses");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<bool>("finishedOk");

        QTest::newRow("ok") << 200 << QByteArray("{\"errorCode\":0,\"x\":1}") << 0 << 1 << 0 << true;
        // A missing errorCode counts as 0, thus as success. The row with the text "7" gives 0 as
        // well, because only a JSON number is read as a code.
        QTest::newRow("ok-no-errorCode") << 200 << QByteArray("{\"x\":1}") << 0 << 1 << 0 << true;
        QTest::newRow("ok-errorCode-3") << 200 << QByteArray("{\"errorCode\":3}") << 0 << 1 << 3 << false;
        QTest::newRow("ok-errorCode--1") << 200 << QByteArray("{\"errorCode\":-1}") << 0 << 1 << -1 << false;
        QTest::newRow("ok-errorCode-text") << 200 << QByteArray("{\"errorCode\":\"7\"}") << 0 << 1 << 0 << true;
        // A body that is no JSON is refused, not read as an answer that holds nothing.
        QTest::newRow("not-json") << 200 << QByteArray("<html>") << 0 << 1 << -1 << false;
        // The statuses 401 and 405 are tolerated in so far as their body is still parsed and its
        // errorCode reaches the caller: 41 and 45 here. For 404 and 500 the body is not parsed and
        // the code stays 0, so a caller can't tell from getErrorCode() alone that these failed.
        QTest::newRow("401") << 401 << QByteArray("{\"errorCode\":41}") << 204 << 1 << 41 << false;
        QTest::newRow("405") << 405 << QByteArray("{\"errorCode\":45}") << 202 << 1 << 45 << false;
        QTest::newRow("404") << 404 << QByteArray("{\"errorCode\":44}") << 203 << 0 << 0 << false;
        QTest::newRow("500") << 500 << QByteArray("{\"errorCode\":50}") << 401 << 0 << 0 << false;
    }
    void replyOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, networkError);
        QFETCH(int, parses);
        QFETCH(int, errorCode);
        QFETCH(bool, finishedOk);

        m_server.enqueueBytes(status, body, "application/json");
        CProbeRequest request(&m_client, CApiBase::eGet);
        // Before an exchange the value is 99, Qt's UnknownNetworkError, and not 0: a request that
        // was never sent must not look like one that went well.
        QCOMPARE(request.getNetworkError(), 99);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QSignalSpy errors(&request, &CApiBase::signalError);
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), finishedOk);
        QCOMPARE(request.getNetworkError(), networkError);
        // signalError comes only for a network error. A 200 whose errorCode is 3 ends with
        // finished(false) and without signalError, so a caller who listens to signalError alone
        // would miss it.
        QCOMPARE(errors.count(), networkError ? 1 : 0);
        if (networkError)
            QCOMPARE(int(errors.first().first().value<QNetworkReply::NetworkError>()), networkError);
        QCOMPARE(request.parseCount, parses);
        QCOMPARE(request.getErrorCode(), errorCode);
        // The subclass must see the final code already inside parseReply(). Rows that are not
        // parsed are left out, as parsedErrorCode is still -99 there.
        if (parses)
            QCOMPARE(request.parsedErrorCode, errorCode);
        QVERIFY(!request.isPending());
    }

    // Requests that cannot go out give -1021 and no signal.
    void refusedSends()
    {
        CProbeRequest noClient(nullptr, CApiBase::eGet);
        QCOMPARE(noClient.send(), -1021);

        kprestclient::CHttpClient noBase;
        CProbeRequest noBaseUrl(&noBase, CApiBase::eGet);
        // The path is emptied too, so neither the client nor the request has any part of a URL to
        // offer.
        noBaseUrl.path.clear();
        QCOMPARE(noBaseUrl.send(), -1021);

        CProbeRequest noMulti(&m_client, CApiBase::ePost);
        // The kind says multipart, but makeMultiPart stays false and buildRequest() sets no body.
        // A POST is then refused, while a DELETE of the same kind goes out without a body (see
        // bodiesByMethod).
        noMulti.bodyType = CApiBase::eMultiPartBody;
        QCOMPARE(noMulti.send(), -1021);

        CProbeRequest badMethod(&m_client, 9);
        QSignalSpy finished(&badMethod, &CApiBase::signalFinished);
        QCOMPARE(badMethod.send(), -1021);

        // The delay of 300 ms keeps the first exchange running while send() is called again.
        // Without it the test would still pass through the refusal, but the single finish and
        // single request below would say less about a running exchange.
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}}, 300);
        CProbeRequest twice(&m_client, CApiBase::eGet);
        QSignalSpy twiceFinished(&twice, &CApiBase::signalFinished);
        QCOMPARE(twice.send(), 0);
        // A refused second send must leave the running one alone: the checks below still find one
        // finish and one request at the server.
        QCOMPARE(twice.send(), -1021);
        QVERIFY(waitFinished(twiceFinished));
        QCOMPARE(twiceFinished.count(), 1);
        QCOMPARE(m_server.requestCount(), 1);
        // Checked only now, after the event loop has run for the other request, so that a signal
        // queued by the refused send would have been delivered and counted.
        QCOMPARE(finished.count(), 0);
        // Idle again: it may be sent once more.
        QCOMPARE(twice.send(), 0);
        // wait() and not waitFinished(): the spy already holds the first finish, so the helper
        // would return true without waiting for the second.
        QVERIFY(twiceFinished.wait(5000));
    }

    // Bodies and Content-Type by method and body kind.
    void bodiesByMethod_data()
    {
        // The rows give method and body kind as bare numbers: 1 to 4 are POST, PUT, PATCH and
        // DELETE, 0 is the JSON body, 1 the multipart body, and -1 leaves the kind unset.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("bodyType");
        QTest::addColumn<QByteArray>("wireMethod");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("hasBody");

        QTest::newRow("post-json") << 1 << 0 << QByteArray("POST") << QByteArray("application/json") << true;
        QTest::newRow("put-json") << 2 << 0 << QByteArray("PUT") << QByteArray("application/json") << true;
        QTest::newRow("patch-json") << 3 << 0 << QByteArray("PATCH") << QByteArray("application/json") << true;
        QTest::newRow("delete-json") << 4 << 0 << QByteArray("DELETE") << QByteArray("application/json") << true;
        QTest::newRow("delete-none") << 4 << -1 << QByteArray("DELETE") << QByteArray() << false;
        // No multipart body is set in this row. Here the DELETE is not refused but goes out with
        // neither body nor Content-Type.
        QTest::newRow("delete-multipart-kind") << 4 << 1 << QByteArray("DELETE") << QByteArray() << false;
    }
    void bodiesByMethod()
    {
        QFETCH(int, method);
        QFETCH(int, bodyType);
        QFETCH(QByteArray, wireMethod);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, hasBody);

        CProbeRequest request(&m_client, method);
        request.bodyType = bodyType;
        if (bodyType == 0 || bodyType == -1)
            request.json = bodyType == 0 ? QJsonDocument(QJsonObject {{"k", "v"}}) : QJsonDocument();
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished));
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, wireMethod);
        QCOMPARE(r.header("Content-Type"), contentType);
        QCOMPARE(!r.body.isEmpty(), hasBody);
        if (hasBody) {
            // toJson() without an argument writes the indented form, so the comparison covers line
            // breaks and blanks too: compact JSON of the same content would fail here.
            QCOMPARE(r.body, QJsonDocument(QJsonObject {{"k", "v"}}).toJson());
            QCOMPARE(r.json().value("k").toString(), QStringLiteral("v"));
        }
    }

    void multipartPost()
    {
        CProbeRequest request(&m_client, CApiBase::ePost);
        request.bodyType = CApiBase::eMultiPartBody;
        request.makeMultiPart = true;
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QSignalSpy progress(&request, &CApiBase::signalProgress);
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished));
        QVERIFY(finished.first().first().toBool());
        QVERIFY(progress.count() > 0);
        const ktest::SRecordedRequest& r = m_server.last();
        // The boundary is made anew for each multipart body, so only the start is compared. The
        // header must be that of the multipart body itself, else the server could not split the
        // parts.
        QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary=\""));
        // Compared as a list, so the parts must also arrive in the order in which buildRequest()
        // added them.
        QCOMPARE(r.partNames(), (QList<QByteArray> {"chartNo", "attachedFile"}));
        const ktest::SRecordedPart* field = r.part("chartNo");
        QCOMPARE(field->header("Content-Disposition"), QByteArray("form-data; name=\"chartNo\""));
        QVERIFY(field->contentType.isEmpty());
        // The field goes out as UTF-8: "ä" takes the two bytes C3 A4. As the check above shows,
        // the part names no content type that would tell the receiver so.
        QCOMPARE(field->body, QStringLiteral("C-1 ä").toUtf8());
        const ktest::SRecordedPart* file = r.part("attachedFile");
        // The probe gives the builder no file name, and the part then carries the fixed name
        // "uploadfile". Many servers treat a part as a file only if a filename is present.
        QCOMPARE(file->header("Content-Disposition"),
                 QByteArray("form-data; name=\"attachedFile\"; filename=\"uploadfile\""));
        QCOMPARE(file->contentType, QByteArray("image/png"));
        QCOMPARE(file->body, QByteArray("\x89PNG\r\n\x1a\nrest"));
        QCOMPARE(kpquellarclient::CHttpMultiPartBuilder::detectContentType(nullptr),
                 QStringLiteral("application/octet-stream"));
    }

    // The server carries a request out and closes the connection before its
    // answer: Qt's HTTP layer sends a request again then. One that may create
    // something (a POST, a PATCH, a multipart upload) is not sent twice by it:
    // it fails, and its caller looks at what the server holds. The others go
    // again and get their answer.
    void lostReplyNotSentAgain_data()
    {
        QTest::addColumn<QString>("operation");
        // How often the request reaches the server: 2 is the lost one plus Qt's repeat, 1 means
        // that nothing was repeated.
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("failed");

        QTest::newRow("get") << "get" << 2 << false;
        QTest::newRow("put") << "put" << 2 << false;
        QTest::newRow("delete") << "delete" << 2 << false;
        QTest::newRow("post") << "post" << 1 << true;
        QTest::newRow("patch") << "patch" << 1 << true;
        QTest::newRow("multipart") << "multipart" << 1 << true;
    }
    void lostReplyNotSentAgain()
    {
        QFETCH(QString, operation);
        QFETCH(int, requests);
        QFETCH(bool, failed);

        // Only the first request is dropped. A repeat meets the server's default reply, which is
        // why the rows with 2 requests end well.
        ktest::SScriptedReply lost;
        lost.dropped = true;
        m_server.enqueue(lost);
        const QUrl url(m_server.baseUrl() + QStringLiteral("/lost"));
        if (operation == "multipart") {
            // As the upload requests send it, through the request base.
            CProbeRequest request(&m_client, CApiBase::ePost);
            request.bodyType = CApiBase::eMultiPartBody;
            request.makeMultiPart = true;
            QSignalSpy finished(&request, &CApiBase::signalFinished);
            QCOMPARE(request.send(), 0);
            QVERIFY(waitFinished(finished));
            QCOMPARE(!finished.first().first().toBool(), failed);
            QCOMPARE(m_server.requestCount(), requests);
            // The upload arrived whole before the connection closed. The server may thus have
            // stored it although the caller sees a failure, which is the reason why a repeat could
            // create it twice.
            const ktest::SRecordedPart* file = m_server.last().part("attachedFile");
            QVERIFY(file);
            QCOMPARE(file->body, QByteArray("\x89PNG\r\n\x1a\nrest"));
            return;
        }
        QNetworkReply* reply = nullptr;
        if (operation == "get")
            reply = m_client.get(url);
        else if (operation == "put")
            reply = m_client.put(url, "{}");
        else if (operation == "delete")
            reply = m_client.deleteResource(url, QByteArray());
        else if (operation == "post")
            reply = m_client.post(url, "{\"new\":1}");
        else
            reply = m_client.patch(url, "{\"new\":1}");
        QVERIFY(reply);
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(reply->error() != QNetworkReply::NoError, failed);
        // A finished reply is not sent again.
        QCOMPARE(m_server.requestCount(), requests);
        reply->deleteLater();
    }

    // Path values are percent-encoded and reach the server as encoded.
    void encodedPath_data()
    {
        // Only the unreserved characters (letters, digits, "-", ".", "_", "~") pass unchanged; the
        // rest is written as the %XX of its UTF-8 bytes. "100%" becomes "100%25", and in "../etc"
        // the dots stay but the slash turns into %2F, so the value can't climb up the path.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("slash") << "a/b" << QByteArray("a%2Fb");
        QTest::newRow("blank") << "Mary Ann" << QByteArray("Mary%20Ann");
        QTest::newRow("non-ascii") << QStringLiteral("Jöns") << QByteArray("J%C3%B6ns");
        QTest::newRow("sub-delims") << "x*y,z;w=1&+" << QByteArray("x%2Ay%2Cz%3Bw%3D1%26%2B");
        QTest::newRow("percent") << "100%" << QByteArray("100%25");
        QTest::newRow("dots") << "../etc" << QByteArray("..%2Fetc");
        QTest::newRow("query-hash") << "a?b#c" << QByteArray("a%3Fb%23c");
        QTest::newRow("unreserved") << "A-z_0.9~" << QByteArray("A-z_0.9~");
    }
    void encodedPath()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, wire);
        // Checked first on its own and then through a request. The second half catches a URL that
        // decodes %2F back to "/" or encodes "%" once more to %25 on its way out.
        QCOMPARE(CApiBase::encodeValue(value).toLatin1(), wire);
        CProbeRequest request(&m_client, CApiBase::eGet);
        // The value sits in the middle of the path: with "/end" behind it, a "?" or "#" that got
        // through unencoded would cut the target short and be noticed.
        request.path = QStringLiteral("/api/v1/x9ds/thing/name/") + CApiBase::encodeValue(value) + QStringLiteral("/end");
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished));
        QCOMPARE(m_server.last().target, QByteArray("/api/v1/x9ds/thing/name/") + wire + "/end");
    }

    // A silent server: own time-out, then cancellation with network error 5.
    void silentServerTimesOut()
    {
        m_server.enqueueSilence();
        CProbeRequest request(&m_client, CApiBase::eGet);
        // Must be set before send(). It is far below the 5000 ms of the wait further down, so the
        // end seen there comes from the request's own time-out.
        request.setTimeout(300);
        QSignalSpy timeout(&request, &CApiBase::signalTimeout);
        QSignalSpy errors(&request, &CApiBase::signalError);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        // Separate spies can't show which signal came first, so the lambdas write all three into
        // one list. Callers may count on this order: the time-out is announced before the failure
        // it causes.
        QList<QByteArray> order;
        connect(&request, &CApiBase::signalTimeout, this, [&] { order << "timeout"; });
        connect(&request, &CApiBase::signalError, this, [&] { order << "error"; });
        connect(&request, &CApiBase::signalFinished, this, [&] { order << "finished"; });
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished, 5000));
        QCOMPARE(order, (QList<QByteArray> {"timeout", "error", "finished"}));
        // 5 is OperationCanceledError. The code alone does not tell a time-out from another
        // cancellation; signalTimeout does.
        QCOMPARE(int(errors.first().first().value<QNetworkReply::NetworkError>()), 5);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(request.getNetworkError(), 5);
        QCOMPARE(request.parseCount, 0);
    }

    // Without a setter the time-out comes from the named wait: 30000 ms unless shortened.
    void defaultTimeoutFromWaits()
    {
        // Both variables could be set in the environment the tests are started from and would
        // change the 30000 ms expected below.
        qunsetenv("KALVORA_WAIT_REQUEST");
        qunsetenv("KALVORA_WAIT_SCALE");
        {
            m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}});
            CProbeRequest request(&m_client, CApiBase::eGet);
            // -1 means "not set". The wait is looked up by send(), which is why getTimeout() gives
            // the real figure only afterwards.
            QCOMPARE(request.getTimeout(), -1);
            QSignalSpy finished(&request, &CApiBase::signalFinished);
            QCOMPARE(request.send(), 0);
            QCOMPARE(request.getTimeout(), 30000);
            QVERIFY(waitFinished(finished));
        }
        // Set after one request has already used the default: the next one must get 250, so the
        // value is read anew for each request and not kept for the process.
        qputenv("KALVORA_WAIT_REQUEST", "250");
        m_server.enqueueSilence();
        CProbeRequest request(&m_client, CApiBase::eGet);
        QSignalSpy timeout(&request, &CApiBase::signalTimeout);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QCOMPARE(request.getTimeout(), 250);
        QVERIFY(waitFinished(finished, 5000));
        QCOMPARE(timeout.count(), 1);
        QCOMPARE(request.getNetworkError(), 5);
        // Removed again, else the 250 ms would apply to the requests of the later tests that set
        // no time-out.
        qunsetenv("KALVORA_WAIT_REQUEST");
    }

    // The time-out is the whole exchange, not restarted by progress.
    void timeoutCoversSlowReply()
    {
        // The answer itself would be a success, but it comes after 800 ms and the request gives up
        // after 200.
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}}, 800);
        CProbeRequest request(&m_client, CApiBase::eGet);
        request.setTimeout(200);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished, 5000));
        QCOMPARE(request.getNetworkError(), 5);
    }

    // Download into the caller's device with parsing off.
    void downloadToDevice()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("out.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray payload(200000, 'z');
        // If these bytes were read as an answer, the request would not end with true. The payload
        // is 200015 bytes, too many for a single TCP segment, so it has to be put together from
        // several in the right order.
        payload.prepend("{\"errorCode\":5}");
        m_server.enqueueBytes(200, payload);
        CProbeRequest request(&m_client, CApiBase::eGet);
        request.setParseJson(false);
        QVERIFY(request.setOutputDevice(&file));
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        // While the reply is being written to the device it can't be exchanged. The refusal leaves
        // the running download as it was, as the comparison at the end shows.
        QVERIFY(!request.setOutputDevice(&file));
        QVERIFY(waitFinished(finished));
        QVERIFY(finished.first().first().toBool());
        // parseReply() is called even with parsing off, and the JSON document is then empty. A
        // subclass must therefore not take the call as proof that there is JSON.
        QCOMPARE(request.parseCount, 1);
        QVERIFY(request.replyJson().isEmpty());
        // Closing flushes what QFile still buffers; only then does reading the file show all of
        // it.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), payload);
    }

    // A bearer token the server refuses: the session renews it once and the
    // request goes again as it went first, also an upload's multipart body
    // (read again from its files) and a download into the caller's file,
    // which then holds only the second answer.
    void refusedTokenRenewedAndSentAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("json") << "json";
        QTest::newRow("filesforupdate") << "filesforupdate";
        QTest::newRow("filesbychartno") << "filesbychartno";
        QTest::newRow("download into a file") << "download";
    }
    void refusedTokenRenewedAndSentAgain()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // Writes the file, closes it and opens it again for reading, so the bytes are on disk and
        // the position is 0 when the multipart body starts to read.
        const auto openFile = [&dir](const char* name, const QByteArray& bytes) {
            // The multipart body takes it over.
            auto* file = new QFile(dir.filePath(QLatin1String(name)));
            if (file->open(QIODevice::WriteOnly))
                file->write(bytes);
            file->close();
            file->open(QIODevice::ReadOnly);
            return file;
        };
        const QByteArray tag("<?xml version=\"1.0\"?><Tag><Length/></Tag>");
        const QByteArray png("\x89PNG\r\n\x1a\nthumbnail");
        // Opened for each kind, though only the download writes to it. For the others the check at
        // the end expects it to be empty.
        QFile target(dir.filePath(QStringLiteral("download.kavrtag")));
        QVERIFY(target.open(QIODevice::WriteOnly));

        // Held by the base type so that sending and checking below are the same for all kinds. It
        // is declared after the target file and is thus destroyed first, since a download keeps a
        // pointer to that file.
        std::unique_ptr<CApiBase> request;
        if (kind == QLatin1String("json")) {
            auto* probe = new CProbeRequest(&m_client, CApiBase::ePost);
            probe->bodyType = CApiBase::eJsonBody;
            probe->json = QJsonDocument(QJsonObject {{"chartNo", "K0001"}});
            request.reset(probe);
        } else if (kind == QLatin1String("filesforupdate")) {
            auto* upload = new kpquellarclient::fs::CPostFilesForUpdate(&m_client);
            upload->fileType = QStringLiteral("OTG");
            upload->attachedFile = openFile("a.kavrtag", tag);
            upload->attachedFileName = QStringLiteral("20240201_0001_rs20240201_1.kavrtag");
            upload->thumbnailFile = openFile("t.png", png);
            upload->thumbnailFileName = QStringLiteral("t.png");
            request.reset(upload);
        } else if (kind == QLatin1String("filesbychartno")) {
            auto* upload = new kpquellarclient::fs::CPostFilesByChartNo(&m_client);
            upload->chartNo = QStringLiteral("K0001");
            upload->attachedFile = openFile("a.kavrtag", tag);
            upload->attachedFileName = QStringLiteral("20240201_0001_rs20240201_1.kavrtag");
            upload->fileType = QStringLiteral("OTG");
            request.reset(upload);
        } else {
            auto* download = new kpquellarclient::fs::CGetSysFilesNoConversionByTypeAndPath(&m_client);
            download->fileType = QStringLiteral("OTG");
            download->filePath = QStringLiteral("20240201_0001_rs20240201_1.kavrtag");
            QVERIFY(download->setOutputDevice(&target));
            request.reset(download);
        }

        m_client.setBearerToken(QStringLiteral("first"));
        QObject owner;
        int renewals = 0;
        // The client calls this after a refusal and goes on when done() is called: 1 here leads to
        // the second request, 0 in refusedTokenNotRenewed to none. The new token must be set
        // before done(1), or the repeat would carry the old one.
        m_client.setTokenRenewer(&owner, [&](std::function<void(int)> done) {
            ++renewals;
            m_client.setBearerToken(QStringLiteral("second"));
            done(1);
        });
        // For the download this refusal is a body too. It must not stay in the target file in
        // front of the second answer.
        m_server.enqueueBytes(401, "{\"errorCode\":401,\"errorMessage\":\"Unknown or revoked bearer token\"}",
                              "application/json");
        m_server.enqueueBytes(200, kind == QLatin1String("download") ? tag : QByteArray("{\"errorCode\":0}"),
                              kind == QLatin1String("download") ? "application/octet-stream" : "application/json");
        QSignalSpy finished(request.get(), &CApiBase::signalFinished);
        QSignalSpy errors(request.get(), &CApiBase::signalError);
        QCOMPARE(request->send(), 0);
        QVERIFY(waitFinished(finished));
        // The renewer refers to local variables of this test and the client outlives them, so it
        // has to be taken off before the test returns.
        m_client.clearTokenRenewer(&owner);
        m_client.clearBearerToken();

        QVERIFY2(finished.first().first().toBool(), qPrintable(QString::number(request->getNetworkError())));
        // The first refusal stays hidden from the caller: no signalError, and just the success of
        // the second request.
        QCOMPARE(errors.count(), 0);
        QCOMPARE(renewals, 1);
        QCOMPARE(m_server.requestCount(), 2);
        const ktest::SRecordedRequest& first = m_server.requests().at(0);
        const ktest::SRecordedRequest& second = m_server.requests().at(1);
        QCOMPARE(first.header("Authorization"), QByteArray("Bearer first"));
        QCOMPARE(second.header("Authorization"), QByteArray("Bearer second"));
        QCOMPARE(second.method, first.method);
        QCOMPARE(second.target, first.target);
        QCOMPARE(second.header("Content-Type"), first.header("Content-Type"));
        // For the uploads this comparison includes the boundary and the order of the parts. Had
        // the files not been read again from their start, the second body would be shorter.
        QCOMPARE(second.body, first.body);
        if (kind.startsWith(QLatin1String("files"))) {
            QCOMPARE(second.part("attachedFile")->body, tag);
            if (kind == QLatin1String("filesforupdate"))
                QCOMPARE(second.part("thumbnailFile")->body, png);
        }
        target.close();
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), kind == QLatin1String("download") ? tag : QByteArray());
    }

    // Without a new token the refusal is the outcome, and what the server
    // said goes to the caller's file as it came.
    void refusedTokenNotRenewed()
    {
        QTemporaryDir dir;
        QFile target(dir.filePath(QStringLiteral("download.bin")));
        QVERIFY(target.open(QIODevice::WriteOnly));
        kpquellarclient::fs::CGetSysFilesNoConversionByTypeAndPath download(&m_client);
        download.fileType = QStringLiteral("OTG");
        download.filePath = QStringLiteral("x.kavrtag");
        QVERIFY(download.setOutputDevice(&target));
        m_client.setBearerToken(QStringLiteral("first"));
        QObject owner;
        // 0 reports that there is no new token. The renewer must still call done(), because the
        // request stays open until it does.
        m_client.setTokenRenewer(&owner, [](std::function<void(int)> done) { done(0); });
        const QByteArray refusal("{\"errorCode\":401}");
        m_server.enqueueBytes(401, refusal, "application/json");
        QSignalSpy finished(&download, &CApiBase::signalFinished);
        QSignalSpy errors(&download, &CApiBase::signalError);
        QCOMPARE(download.send(), 0);
        QVERIFY(waitFinished(finished));
        m_client.clearTokenRenewer(&owner);
        m_client.clearBearerToken();
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(download.getNetworkError(), int(QNetworkReply::AuthenticationRequiredError));
        QCOMPARE(m_server.requestCount(), 1);
        target.close();
        QVERIFY(target.open(QIODevice::ReadOnly));
        // The caller's file then holds the server's error text and not the wanted data. A caller
        // has to look at the outcome before using the file.
        QCOMPARE(target.readAll(), refusal);
    }

    // The session ends while one request waits for its token's renewal and
    // another for its answer: both end at once as failures, nothing is sent
    // again, and the next request carries no token.
    void sessionEndEndsItsRequests()
    {
        m_client.setBearerToken(QStringLiteral("first"));
        QObject owner;
        std::function<void(int)> renewalDone;
        // Only keeps the callback, so the renewal stays open for as long as the test needs it and
        // the refused request hangs in between.
        m_client.setTokenRenewer(&owner, [&](std::function<void(int)> done) { renewalDone = std::move(done); });
        // Answers by path and not from the queue: both requests are under way at the same time,
        // and with queued answers the order of arrival would decide which one gets the 401.
        m_server.setResponder([](const ktest::SRecordedRequest& request) {
            ktest::SScriptedReply answer;
            if (request.target.endsWith("/refused")) {
                answer.status = 401;
                answer.body = QByteArrayLiteral("{\"errorCode\":401}");
            } else {
                answer.silent = true;
            }
            return answer;
        });
        CProbeRequest refused(&m_client, CApiBase::eGet);
        refused.path = QStringLiteral("/api/v1/probe/refused");
        CProbeRequest waiting(&m_client, CApiBase::eGet);
        waiting.path = QStringLiteral("/api/v1/probe/waiting");
        QSignalSpy refusedFinished(&refused, &CApiBase::signalFinished);
        QSignalSpy waitingFinished(&waiting, &CApiBase::signalFinished);
        QCOMPARE(refused.send(), 0);
        QCOMPARE(waiting.send(), 0);
        // The renewal runs without a wait of its own: the event loop goes on meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(renewalDone && m_server.requestCount() == 2, 10000);
        // The 401 is in by now, but it is not reported while the renewal is open.
        QCOMPARE(refusedFinished.count(), 0);

        m_client.endSession();
        renewalDone(0); // the session's renewer ends its renewal with the session
        // The server never answers it: it ends because the session did.
        QVERIFY(waitFinished(waitingFinished, 3000));
        QCOMPARE(waitingFinished.first().first().toBool(), false);
        QVERIFY(waitFinished(refusedFinished));
        QCOMPARE(refusedFinished.first().first().toBool(), false);
        // Gives a wrongly repeated request 200 ms to arrive. Without this the count below could be
        // right only because it was read too early.
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(), 2);

        m_server.setResponder(nullptr);
        CProbeRequest after(&m_client, CApiBase::eGet);
        QSignalSpy afterFinished(&after, &CApiBase::signalFinished);
        QCOMPARE(after.send(), 0);
        QVERIFY(waitFinished(afterFinished));
        // The header is gone altogether, unlike after setBearerToken() with an empty string, which
        // still sends "Bearer".
        QVERIFY(!m_server.last().hasHeader("Authorization"));
        m_client.clearTokenRenewer(&owner);
    }

    void setOutputDeviceAfterSendRefused()
    {
        CProbeRequest request(&m_client, CApiBase::eGet);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished));
        QBuffer buffer;
        // Refused although the request is idle again: it is not only a running exchange that
        // blocks the call. The device has to be set before the first send().
        QVERIFY(!request.setOutputDevice(&buffer));
    }

    // Destroying a running request aborts its reply quietly.
    void destroyWhilePending()
    {
        m_server.enqueueSilence();
        auto* request = new CProbeRequest(&m_client, CApiBase::eGet);
        QCOMPARE(request->send(), 0);
        // Waits until the request has reached the server, so that the delete below hits an
        // exchange that is really under way and not one still queued.
        QVERIFY(m_server.waitForRequests(1));
        delete request;
        // Lets the event loop run once more: a late signal of the aborted reply that still reached
        // the deleted request would show up here.
        QTest::qWait(50);
    }

    // A request that outlives its client (and the client's replies) is destroyed safely.
    void destroyAfterClient()
    {
        m_server.enqueueSilence();
        auto* client = new kprestclient::CHttpClient;
        client->setBaseUrl(m_server.baseUrl());
        auto* request = new CProbeRequest(client, CApiBase::eGet);
        QCOMPARE(request->send(), 0);
        QVERIFY(m_server.waitForRequests(1));
        delete client;
        // With the client its reply is gone as well. The request must have noticed, since it would
        // otherwise hold a dangling pointer and use it in its destructor.
        QVERIFY(!request->isPending());
        delete request;
    }

    // While the client's reply share is open, shareable GETs of one URL go
    // out once: one asked while the first is on its way waits for it, one
    // asked later takes the kept answer. Another URL, a request that is not
    // shareable and a GET after a write to the resource or after the share
    // closed go to the server.
    void replyShare()
    {
        // Each GET answered with its path's name and how often it was asked.
        QHash<QByteArray, int> asked;
        m_server.setResponder([&asked](const ktest::SRecordedRequest& request) {
            ktest::SScriptedReply reply;
            // Splitting "/api/v1/probe/list" at the slashes gives "", "api", "v1", "probe",
            // "list", so index 4 is the name that is counted.
            const QByteArray name = request.path.split('/').value(4);
            if (request.method == "GET")
                reply.body = QJsonDocument(QJsonObject {{"errorCode", 0},
                                                        {"n", QString::fromLatin1(name + '#' + QByteArray::number(++asked[name]))}})
                                 .toJson();
            // Keeps the first GET on its way while the others of the same round are sent; these
            // then have to wait for it instead of finding a kept answer.
            reply.delayMs = 100;
            return reply;
        });
        kprestclient::CHttpClient client;
        client.setBaseUrl(m_server.baseUrl());
        client.replyShare()->open();
        // The answer number each request got, after all have finished.
        const auto ask = [&client](const QVector<QPair<QString, bool>>& requests) {
            // Held by pointer because neither QObjects nor spies can be copied or moved, while the
            // vectors move their elements as they grow.
            std::vector<std::unique_ptr<CProbeRequest>> sent;
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (const auto& [path, shareable] : requests) {
                sent.push_back(std::make_unique<CProbeRequest>(&client, CApiBase::eGet));
                sent.back()->path = path;
                if (shareable)
                    sent.back()->share();
                spies.push_back(std::make_unique<QSignalSpy>(sent.back().get(), &CApiBase::signalFinished));
                // Failures come back as text because QVERIFY and QCOMPARE return without a value,
                // which a lambda with a QStringList result can't do. The caller's comparison then
                // shows the text.
                if (sent.back()->send() != 0)
                    return QStringList {QStringLiteral("not sent")};
            }
            QStringList answers;
            for (std::size_t i = 0; i < sent.size(); ++i) {
                QSignalSpy& finished = *spies.at(i);
                // Each request must have parsed the answer once by itself, also one that got it
                // from the share and never went to the server.
                if (!waitFinished(finished) || !finished.first().first().toBool() || sent.at(i)->parseCount != 1)
                    return QStringList {QStringLiteral("failed")};
                answers << sent.at(i)->replyJson().object().value("n").toString();
            }
            return answers;
        };
        const QString list = QStringLiteral("/api/v1/probe/list");
        const QString other = QStringLiteral("/api/v1/probe/other");
        // The first list goes out and gets 1, the second waits and gets the same, other asks for
        // itself, and the list that is not shareable goes out as number 2. That makes the 3
        // requests counted below.
        QCOMPARE(ask({{list, true}, {list, true}, {other, true}, {list, false}}),
                 QStringList({"list#1", "list#1", "other#1", "list#2"}));
        // Both come from the kept answers. It is still list#1: the later answer of the request
        // that did not take part has not replaced it.
        QCOMPARE(ask({{list, true}, {other, true}}), QStringList({"list#1", "other#1"}));
        QCOMPARE(m_server.requestCount(), 3);

        // A write elsewhere keeps the answer; one to its resource drops it.
        QNetworkReply* write = client.put(QUrl(m_server.baseUrl() + "/api/v1/probe/else"), "{}");
        QTRY_VERIFY(write->isFinished());
        write->deleteLater();
        QCOMPARE(ask({{list, true}}), QStringList({"list#1"}));
        // The path is not that of the list: "listp2/7" has a suffix and an id after the name, and
        // it still counts as a write to that resource. The answer for other is kept.
        write = client.deleteResource(QUrl(m_server.baseUrl() + "/api/v1/probe/listp2/7"), QByteArray());
        QTRY_VERIFY(write->isFinished());
        write->deleteLater();
        // One new GET serves both list requests as number 3. Up to here the server has seen 6
        // requests: the 3 from the first round, the PUT, the DELETE and this one.
        QCOMPARE(ask({{list, true}, {list, true}, {other, true}}), QStringList({"list#3", "list#3", "other#1"}));

        client.replyShare()->close();
        // With the share closed, asking for it per request has no effect: both go out as 4 and 5
        // and bring the total to 8.
        QCOMPARE(ask({{list, true}, {list, true}}), QStringList({"list#4", "list#5"}));
        QCOMPARE(m_server.requestCount(), 8);

        // A close while the share is held (a page's reads, inside whose wait a
        // patient's load ends) keeps the answers until the hold ends.
        client.replyShare()->open();
        // Opening again starts empty. Nothing from before the close is handed out, so this is a
        // new request.
        QCOMPARE(ask({{list, true}}), QStringList({"list#6"}));
        {
            kprestclient::CReplyShare::CHold hold(client.replyShare());
            client.replyShare()->close();
            // The close is only put off: the share still counts as open and still answers from
            // what it kept. It takes effect when the hold goes out of scope.
            QVERIFY(client.replyShare()->isOpen());
            QCOMPARE(ask({{list, true}}), QStringList({"list#6"}));
        }
        QVERIFY(!client.replyShare()->isOpen());
        QCOMPARE(ask({{list, true}}), QStringList({"list#7"}));
        // A hold on a closed share keeps nothing.
        {
            kprestclient::CReplyShare::CHold hold(client.replyShare());
            // The hold must not open the share by itself, so both go to the server. With list#6,
            // list#7 and these two the total is 12.
            QCOMPARE(ask({{list, true}, {list, true}}), QStringList({"list#8", "list#9"}));
        }
        QCOMPARE(m_server.requestCount(), 12);
    }

    // A side read is answered while the six connections of the others are all
    // held by a server that does not answer them; it carries the same headers.
    void asideReadPassesHeldConnections()
    {
        m_server.setResponder([](const ktest::SRecordedRequest& request) {
            ktest::SScriptedReply reply;
            reply.silent = request.path.endsWith("/held");
            return reply;
        });
        kprestclient::CHttpClient client;
        client.setBaseUrl(m_server.baseUrl());
        client.setBearerToken(QStringLiteral("side-token"));
        std::vector<std::unique_ptr<CProbeRequest>> held;
        // Six is the number of connections QNetworkAccessManager opens at once to one host over
        // HTTP/1.1. A seventh request on the same manager would wait in its queue.
        for (int i = 0; i < 6; ++i) {
            held.push_back(std::make_unique<CProbeRequest>(&client, CApiBase::eGet));
            held.back()->path = QStringLiteral("/api/v1/probe/held");
            // Longer than the 3000 ms given to the side read, so none of the six can time out and
            // free its connection for it.
            held.back()->setTimeout(5000);
            QCOMPARE(held.back()->send(), 0);
        }
        // Only when all six have arrived are the connections really taken.
        QVERIFY(m_server.waitForRequests(6));
        CProbeRequest side(&client, CApiBase::eGet);
        side.path = QStringLiteral("/api/v1/probe/side");
        side.setAside(true);
        QSignalSpy finished(&side, &CApiBase::signalFinished);
        QCOMPARE(side.send(), 0);
        QVERIFY(waitFinished(finished, 3000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(m_server.last().path, QByteArray("/api/v1/probe/side"));
        QCOMPARE(m_server.last().header("Authorization"), QByteArray("Bearer side-token"));
        // Proves that the side read was not simply answered over a connection that had become
        // free.
        for (const auto& request : held)
            QVERIFY(request->isPending());
    }

    // A failed first request lets those that waited for it ask for themselves,
    // and nothing is kept.
    void replyShareAfterFailure()
    {
        // The delay of 100 ms holds the failure back until the second request has been sent and
        // waits for the first.
        m_server.enqueueBytes(500, "{\"errorCode\":50}", "application/json", 100);
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}, {"n", 2}});
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}, {"n", 3}});
        kprestclient::CHttpClient client;
        client.setBaseUrl(m_server.baseUrl());
        client.replyShare()->open();
        CProbeRequest first(&client, CApiBase::eGet);
        CProbeRequest waiting(&client, CApiBase::eGet);
        first.share();
        waiting.share();
        QSignalSpy firstFinished(&first, &CApiBase::signalFinished);
        QSignalSpy waitingFinished(&waiting, &CApiBase::signalFinished);
        QCOMPARE(first.send(), 0);
        QCOMPARE(waiting.send(), 0);
        // A request that waits for another's answer counts as pending, although nothing of its own
        // has been sent yet.
        QVERIFY(waiting.isPending());
        QVERIFY(waitFinished(firstFinished) && waitFinished(waitingFinished));
        QCOMPARE(firstFinished.first().first().toBool(), false);
        QCOMPARE(waitingFinished.first().first().toBool(), true);
        // Its own request fetched the second scripted answer; the failure of the first was not
        // passed on to it.
        QCOMPARE(waiting.replyJson().object().value("n").toInt(), 2);
        CProbeRequest later(&client, CApiBase::eGet);
        later.share();
        QSignalSpy laterFinished(&later, &CApiBase::signalFinished);
        QCOMPARE(later.send(), 0);
        QVERIFY(waitFinished(laterFinished));
        // 3 and not 2: the answer that the waiting request fetched for itself after the failure
        // was not kept either, so this one goes to the server.
        QCOMPARE(later.replyJson().object().value("n").toInt(), 3);
        QCOMPARE(m_server.requestCount(), 3);
    }

    // TLS: a server whose CA the process trusts answers; an unknown CA ends in error 6.
    void tls()
    {
        QTemporaryDir dir;
        ktest::CTestPki trusted;
        QVERIFY2(trusted.create(dir.filePath("trusted"), "trusted"), qPrintable(trusted.errorText()));
        ktest::CTestPki stranger;
        QVERIFY2(stranger.create(dir.filePath("stranger"), "stranger"), qPrintable(stranger.errorText()));
        // Done before the client and its connections exist, so that they start out with the added
        // CA. Only the first of the two CAs is trusted.
        QVERIFY(trusted.trustInDefaultConfiguration());

        ktest::CRecordingHttpServer good;
        QVERIFY(good.startTls(trusted.serverCertificatePath(), trusted.serverKeyPath()));
        ktest::CRecordingHttpServer bad;
        QVERIFY(bad.startTls(stranger.serverCertificatePath(), stranger.serverKeyPath()));

        kprestclient::CHttpClient client;
        client.setBaseUrl(good.baseUrl());
        {
            CProbeRequest request(&client, CApiBase::eGet);
            QSignalSpy finished(&request, &CApiBase::signalFinished);
            QCOMPARE(request.send(), 0);
            QVERIFY(waitFinished(finished));
            QVERIFY2(finished.first().first().toBool(), qPrintable(QString::number(request.getNetworkError())));
            QCOMPARE(good.requestCount(), 1);
        }
        // The same client goes on with another base URL, so the only difference between the two
        // halves is the CA behind the server's certificate.
        client.setBaseUrl(bad.baseUrl());
        CProbeRequest request(&client, CApiBase::eGet);
        QSignalSpy errors(&request, &CApiBase::signalError);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QVERIFY(waitFinished(finished));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(request.getNetworkError(), int(QNetworkReply::SslHandshakeFailedError));
        QCOMPARE(errors.count(), 1);
        // The handshake fails before any HTTP is sent, so neither the path nor the headers reach a
        // server that could not prove its identity.
        QCOMPARE(bad.requestCount(), 0);
    }
};

// The classes with Q_OBJECT are defined in this source file, so their moc code is included below,
// after the definitions it needs. Without it the program would not link.
KALVORA_TEST_GUILESS_MAIN(TestHttpClient)
#include "test_httpclient.moc"
