// The clinic's tag-file key read at log-in: only the server's own "none" (its
// list of values without the key) makes this workstation store its key; a
// reply that cannot be read stores nothing, so the clinic's key stays.
#include "ccipherkeystore.h"
#include "crecordinghttpserver.h"
#include "login/clinictagkey.h"

#include "chttpclient.h"

#include <QtTest>

namespace {

// Runs the log-in's key look-up against a local HTTP server that plays back scripted replies. Each
// test queues its replies in the order the requests will come, calls loadClinicTagFileKey through
// the shared client, then checks the return code, the two output values and the requests the
// server saw. The request record shows whether a key was stored, since storing takes a POST and a
// second GET. The server has to be started before the client is given its address, and its record
// is cleared before each test.
const QByteArray kKeyPath = "/api/v1/settings/settingvaluesp2/section/ClinicKeys/key/TagFileKey";

// The tests below keep the default status of 200, so an unreadable reply differs from a good one
// by its body alone.
ktest::SScriptedReply reply(const QByteArray& body, int status = 200)
{
    ktest::SScriptedReply out;
    out.status = status;
    out.body = body;
    return out;
}

// Gives "METHOD path" texts in order of arrival, so that one list comparison checks the number,
// order and kind of requests.
QStringList requests(const ktest::CRecordingHttpServer& server)
{
    QStringList out;
    for (const ktest::SRecordedRequest& r : server.requests())
        out << QString::fromLatin1(r.method + ' ' + r.path);
    return out;
}

} // namespace

class TestClinicTagKey : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    // Declared after the server, so it is destroyed first and never outlives the server it talks
    // to.
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(QStringLiteral("token"));
    }
    // Qt Test runs this before each test function and each data row. The exact request lists below
    // rely on starting from an empty record.
    void init() { m_server.clear(); }

    void unreadableReplyStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("{}") << QByteArray("{}");
        QTest::newRow("null") << QByteArray("null");
        // Success without a list is not the server's "none"; that takes an errorCode of 0 together
        // with an empty data list.
        QTest::newRow("errorCode only") << QByteArray(R"({"errorCode":0})");
        // Cut off in the middle of the key's name, so the text is not valid JSON although it
        // starts like a good answer.
        QTest::newRow("truncated") << QByteArray("{\"errorCode\":0,\"data\":[{\"section\":\"ClinicKeys\",\"key\":\"TagF");
        QTest::newRow("wrong types") << QByteArray(R"({"errorCode":0,"data":[{"section":12345,"key":[1,"two"],"value":12345}]})");
        QTest::newRow("data no list") << QByteArray(R"({"errorCode":0,"data":{"section":"ClinicKeys"}})");
        QTest::newRow("data null") << QByteArray(R"({"errorCode":0,"data":null})");
        QTest::newRow("list of texts") << QByteArray(R"({"errorCode":0,"data":["c283"]})");
    }
    void unreadableReplyStoresNothing()
    {
        QFETCH(QByteArray, body);
        m_server.enqueue(reply(body));
        // Both start values are the opposite of a lucky result: stored must be set to false by the
        // call, and the 7 must survive it.
        quint64 key = 7;
        bool stored = true;
        QCOMPARE(kalvora::loadClinicTagFileKey(&m_client, &key, &stored), -1);
        QVERIFY(!stored);
        QCOMPARE(key, quint64(7));
        // A single GET and no POST shows that nothing was written to the clinic's settings.
        QCOMPARE(requests(m_server), QStringList {QStringLiteral("GET ") + QString::fromLatin1(kKeyPath)});
    }

    // The server's list without the key: this installation's key is stored and read back.
    void theServersNoneStoresThisKey()
    {
        quint64 own = 0;
        QVERIFY(kalvora::CCipherKeyStore::tagFileKey(&own));
        // The key travels as 16 lower-case hex digits with leading zeros; a key of 0xab would
        // become fourteen zeros followed by "ab".
        const QByteArray hex = QByteArray::number(own, 16).rightJustified(16, '0');
        // Three replies for three requests: the empty list that means "none", the acceptance of
        // the POST, and the list that now holds the key.
        m_server.enqueue(reply(R"({"errorCode":0,"data":[]})"));
        m_server.enqueue(reply(R"({"errorCode":0})"));
        m_server.enqueue(reply("{\"errorCode\":0,\"data\":[{\"section\":\"ClinicKeys\",\"key\":\"TagFileKey\",\"value\":\"" + hex + "\"}]}"));
        quint64 key = 0;
        bool stored = false;
        QCOMPARE(kalvora::loadClinicTagFileKey(&m_client, &key, &stored), 0);
        QVERIFY(stored);
        QCOMPARE(key, own);
        QCOMPARE(requests(m_server), (QStringList {QStringLiteral("GET ") + QString::fromLatin1(kKeyPath),
                                                   QStringLiteral("POST /api/v1/settings/settingvalues"),
                                                   QStringLiteral("GET ") + QString::fromLatin1(kKeyPath)}));
    }

    // The clinic's key read as it is.
    void theClinicsKeyIsTaken()
    {
        // The first digit, c, sets the top bit, so the value fits an unsigned 64-bit number but
        // not a signed one.
        m_server.enqueue(reply(R"({"errorCode":0,"data":[{"section":"ClinicKeys","key":"TagFileKey","value":"c2830000000000e8"}]})"));
        quint64 key = 0;
        // The third argument is left out here: a caller need not ask whether a key was stored.
        QCOMPARE(kalvora::loadClinicTagFileKey(&m_client, &key), 0);
        QCOMPARE(key, Q_UINT64_C(0xc2830000000000e8));
        QCOMPARE(m_server.requestCount(), 1);
    }
};

QTEST_MAIN(TestClinicTagKey)
#include "test_clinictagkey.moc"
