// The practice tab at start-up, against a clinic server that holds the
// clinic's record, hours and chairs and answers one of those reads with a
// body that cannot be read: nothing is written, the stored records stay byte
// for byte, and the user is told. The server's own "none" (404) still makes
// the defaults.
#include "cpracticeuicore.h"
#include "crecordinghttpserver.h"
#include "crosterly.h"
#include "modaldriver.h"
#include "patienttabfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QtTest>

#include <tuple>

using namespace kalvora;

namespace {

// The clinic's records by path, as the server stores them, and the member
// each reply and write holds them in.
struct SRecord
{
    QByteArray member;
    QByteArray stored;
};

class CClinicServer
{
public:
    CClinicServer()
    {
        m_records.insert("/api/v1/zezedor/practices",
                         {"practice", R"({"name":"Demo Orthodontics","phone":"+1 555 0100","logo":{"textLogo":"DO"}})"});
        m_records.insert("/api/v1/zezedor/practicehours",
                         {"practiceHour", R"({"clockType":1,"practiceTimes":[{"seqNo":1,"days":"Mo|Tu|We|Th|Fr",)"
                                          R"("startTime":"08:30:00","endTime":"17:30:00"}]})"});
        m_records.insert("/api/v1/zezedor/practicechairs",
                         {"chairs", R"([{"seqNo":1,"name":"Chair 1"},{"seqNo":2,"name":"Chair 2"},)"
                                    R"({"seqNo":3,"name":"Orthodontic Suite"}])"});
        server.setResponder([this](const ktest::SRecordedRequest& request) { return answer(request); });
    }

    // The reply to the first read of `path`: `status` with `body` of `type`.
    void answerOnce(const QByteArray& path, int status, const QByteArray& body,
                    const QByteArray& type = QByteArrayLiteral("application/json"))
    {
        m_badPath = path;
        m_badStatus = status;
        m_badBody = body;
        m_badType = type;
    }
    QMap<QByteArray, QByteArray> stored() const
    {
        QMap<QByteArray, QByteArray> out;
        for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
            out.insert(it.key(), it.value().stored);
        return out;
    }
    void forget(const QByteArray& path) { m_records[path].stored.clear(); }
    QStringList writes() const
    {
        QStringList out;
        for (const ktest::SRecordedRequest& r : server.requests()) {
            if (r.method != "GET")
                out << QString::fromLatin1(r.method + ' ' + r.path);
        }
        return out;
    }

    ktest::CRecordingHttpServer server;

private:
    ktest::SScriptedReply answer(const ktest::SRecordedRequest& request)
    {
        ktest::SScriptedReply reply;
        if (!m_records.contains(request.path))
            return reply;
        SRecord& record = m_records[request.path];
        if (request.method == "PUT") {
            // The hours go as the record itself, the others in their member.
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const QJsonValue value = body.contains(QLatin1String(record.member)) ? body.value(QLatin1String(record.member))
                                                                                 : QJsonValue(body);
            record.stored = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
            return reply;
        }
        if (request.path == m_badPath) {
            m_badPath.clear();
            reply.status = m_badStatus;
            reply.body = m_badBody;
            reply.contentType = m_badType;
            return reply;
        }
        if (record.stored.isEmpty()) {
            reply.status = 404;
            reply.body = R"({"errorCode":404,"errorMessage":"Not found"})";
            return reply;
        }
        reply.body = R"({"errorCode":0,")" + record.member + R"(":)" + record.stored + "}";
        return reply;
    }

    QMap<QByteArray, SRecord> m_records;
    QByteArray m_badPath;
    int m_badStatus = 200;
    QByteArray m_badBody;
    QByteArray m_badType;
};

// The plug-in as the host loads it at start-up.
struct STab
{
    CJobRecorder jobs;
    CRosterly plugin;
    STab()
    {
        plugin.setJobManager(&jobs);
        plugin.initialize();
    }
};

const QByteArray kPractice = "/api/v1/zezedor/practices";
const QByteArray kHours = "/api/v1/zezedor/practicehours";
const QByteArray kChairs = "/api/v1/zezedor/practicechairs";

} // namespace

class TestPracticeStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kalvoraInitUifxResources(); }

    // A table of bad bodies for each of the three reads.
    void unreadableReplyWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        const QList<QPair<const char*, QByteArray>> reads = {{"practice", kPractice}, {"hours", kHours}, {"chairs", kChairs}};
        const QMap<QByteArray, QByteArray> wrongTypes = {
            {kPractice, R"({"errorCode":0,"practice":{"name":12345,"phone":[1,"two"],"logo":"12abc"}})"},
            {kHours, R"({"errorCode":0,"practiceHour":{"clockType":"12abc","practiceTimes":[{"seqNo":"12abc","days":12345}]}})"},
            {kChairs, R"({"errorCode":0,"chairs":[{"seqNo":"12abc","name":12345},{"seqNo":"12abc","name":12345}]})"}};
        for (const auto& [name, path] : reads) {
            const QList<QPair<const char*, QByteArray>> bodies = {
                {"empty", QByteArray()},
                {"{}", "{}"},
                {"null", "null"},
                {"errorCode only", R"({"errorCode":0})"},
                {"truncated", "{\"errorCode\":0,\"practice\":{\"name\":\"Demo Ortho"},
                {"wrong types", wrongTypes.value(path)}};
            for (const auto& [kind, body] : bodies)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(kind))))
                    << path << 200 << QByteArray("application/json") << body;
            // What a web server in front of the imaging server answers: no
            // word of the server's.
            const QList<std::tuple<const char*, QByteArray, QByteArray>> notFound = {
                {"404 bare", QByteArray(), QByteArray()},
                {"404 HTML", "text/html", "<html><head><title>404 Not Found</title></head><body>"
                                          "<center><h1>404 Not Found</h1></center><hr><center>nginx</center></body></html>"},
                {"404 text", "text/plain", "Not Found"},
                {"404 JSON without errorCode", "application/json", R"({"message":"Not Found"})"}};
            for (const auto& [kind, type, body] : notFound)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(kind))))
                    << path << 404 << type << body;
        }
    }
    void unreadableReplyWritesNothing()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        CClinicServer clinic;
        QVERIFY(clinic.server.start());
        const QMap<QByteArray, QByteArray> before = clinic.stored();
        clinic.answerOnce(path, status, body, type);
        CHubFixture hub(clinic.server.baseUrl(), QStringLiteral("token"));
        CModalDriver driver;
        driver.expectMessage();
        {
            // The box comes while the plug-in starts.
            STab tab;
        }
        QCOMPARE(clinic.writes(), QStringList());
        QCOMPARE(clinic.stored(), before);
        QVERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().size(), 1);
        QVERIFY2(driver.messageTexts().first().contains(QLatin1String("The clinic's records could not be read")),
                 qPrintable(driver.messageTexts().first()));
    }

    // The records read well: nothing is written and nothing is said, also for
    // a chair without a name.
    void readableRecordsStayAsTheyAre()
    {
        CClinicServer clinic;
        QVERIFY(clinic.server.start());
        clinic.answerOnce(kChairs, 200, R"({"errorCode":0,"chairs":[{"seqNo":1,"name":""},{"seqNo":2,"name":"B"}]})");
        CHubFixture hub(clinic.server.baseUrl(), QStringLiteral("token"));
        CMessageBoxWatcher boxes;
        {
            STab tab;
            QTRY_VERIFY(clinic.server.requestCount() >= 4);
        }
        QCOMPARE(clinic.writes(), QStringList());
        QCOMPARE(boxes.texts, QStringList());
    }

    // The server's own "none" for the hours: its defaults are stored, the rest stays.
    void theServersNoneMakesTheDefault()
    {
        CClinicServer clinic;
        QVERIFY(clinic.server.start());
        clinic.forget(kHours);
        const QMap<QByteArray, QByteArray> before = clinic.stored();
        CHubFixture hub(clinic.server.baseUrl(), QStringLiteral("token"));
        CMessageBoxWatcher boxes;
        {
            STab tab;
            QCOMPARE(tab.plugin.getUICore()->practiceHours().practiceTimes.size(), 6);
        }
        QCOMPARE(clinic.writes(), QStringList {QStringLiteral("PUT /api/v1/zezedor/practicehours")});
        QCOMPARE(clinic.stored().value(kPractice), before.value(kPractice));
        QCOMPARE(clinic.stored().value(kChairs), before.value(kChairs));
        QCOMPARE(boxes.texts, QStringList());
    }
};

QTEST_MAIN(TestPracticeStartup)
#include "test_practicestartup.moc"
