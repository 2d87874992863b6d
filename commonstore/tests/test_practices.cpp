// The blocking practice-data calls: their log lines and results against the
// recording loopback server, the defaults, and the repair of missing practice
// data against the imaging server stand-in.
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "serverfixture.h"
#include "practice/cpracticeshelper.h"

#include "chttpclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using kalvora::CPracticesHelper;
using SPracticeChair = CPracticesHelper::SPracticeChair;
using SPracticeHour = CPracticesHelper::SPracticeHour;

namespace {

int count(const QStringList& lines, const QString& part)
{
    int n = 0;
    for (const QString& line : lines)
        n += line.contains(part) ? 1 : 0;
    return n;
}

// Goes through all recorded requests, so a PUT anywhere in the sequence is found and not just one
// at its end. The method must match exactly, in capitals.
int countMethod(const ktest::CRecordingHttpServer& server, const QByteArray& method)
{
    int n = 0;
    for (const ktest::SRecordedRequest& r : server.requests())
        n += r.method == method ? 1 : 0;
    return n;
}

} // namespace

// The server records requests and the client remembers the records it has seen, so both carry
// state from one test into the next unless init() resets them.
class TestPractices : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }
    // Each case a session of its own: what an earlier one read was not seen here.
    void init()
    {
        m_server.clear();
        m_client.seenRecords()->clear();
    }

    // Reads: output and state by the server's answer; only its 404 is "none",
    // a reply without the list or with other types could not be read.
    void reads_data()
    {
        // The column chairs is the size of the caller's list after the call. That list starts with
        // 7 entries, so 7 means it was left alone and 1 means it was replaced.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("chairs");
        // Compared as a whole line with level and category: the success is logged as [D], the
        // failures as [I].
        QTest::addColumn<QString>("line");
        using kprestclient::ERead;
        QTest::newRow("chairs") << 200 << QByteArray(R"({"errorCode":0,"chairs":[{"seqNo":1,"name":"A"}]})") << 0
                                << int(ERead::eFound) << 1
                                << "[D][Main] CGetPracticeChair : Practice chairs has been retrieved.";
        QTest::newRow("no list in a reply") << 200 << QByteArray(R"({"errorCode":0})") << -1 << int(ERead::eUnreadable)
                                            << 7 << "[I][Main] CGetPracticeChair : the reply could not be read";
        // The result is -1 as for the other failures; only the state tells "none" from
        // "unreadable". The errorCode 404 in the body is not taken over, since the log line shows
        // code 0.
        QTest::newRow("not found") << 404 << QByteArray(R"({"errorCode":404})") << -1 << int(ERead::eNone) << 7
                                   << "[I][Main] CGetPracticeChair : QNetworkReply::NetworkError (203), Quellar Response Error Code (0)";
        // The 401 in the log line is Qt's number for an internal server error, which HTTP 500
        // turns into. It is not the HTTP status 401.
        QTest::newRow("server error") << 500 << QByteArray(R"({"errorCode":500})") << -1 << int(ERead::eUnreadable) << 7
                                      << "[I][Main] CGetPracticeChair : QNetworkReply::NetworkError (401), Quellar Response Error Code (0)";
        // The chairs in this reply could be read, but an error code other than 0 makes the whole
        // reply count as unreadable.
        QTest::newRow("error code") << 200 << QByteArray(R"({"errorCode":1,"chairs":[{"seqNo":1,"name":"A"}]})") << -1
                                    << int(ERead::eUnreadable) << 7
                                    << "[I][Main] CGetPracticeChair : QNetworkReply::NetworkError (0), Quellar Response Error Code (1)";
    }
    // Tries the same answer through both forms of the call. readPracticeChairs() returns state and
    // value together; getPracticeChairs() reduces the state to 0 or -1 and fills the caller's list
    // only on success. Each form sends its own request, so the answer is queued twice.
    void reads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(int, state);
        QFETCH(int, chairs);
        QFETCH(QString, line);
        CLogCapture log({QStringLiteral("Main")});
        m_server.enqueue(servertest::json(body, status));
        const auto read = CPracticesHelper::readPracticeChairs(&m_client);
        QCOMPARE(int(read.state()), state);
        // After a failure the value returned by the read is empty. The 7 in those rows applies to
        // the caller's list only.
        QCOMPARE(read.value().size(), result == 0 ? chairs : 0);
        m_server.enqueue(servertest::json(body, status));
        // Seven blank entries, more than any row's reply has, so an untouched list cannot be taken
        // for a filled one.
        QVector<SPracticeChair> list(7);
        QCOMPARE(CPracticesHelper::getPracticeChairs(&m_client, &list), result);
        QCOMPARE(list.size(), chairs);
        // lines() is a list of strings, so contains() asks for an entry equal to the whole line,
        // not for part of one.
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('\n')));
        QCOMPARE(m_server.last().target, QByteArray("/api/v1/zezedor/practicechairs"));
    }

    // Appointments: replaced only by a good reply; a reply with an error code leaves the caller's list.
    void schedules_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        // The caller's list starts with 3 entries. The counts 0 and 2 show it replaced, even by an
        // empty reply; 3 shows it kept.
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QByteArray(R"({"errorCode":0,"schedules":[]})") << 0 << 0;
        QTest::newRow("two") << QByteArray(R"({"errorCode":0,"schedules":[{"chartNo":"K1"},{"chartNo":"K2"}]})") << 0 << 2;
        QTest::newRow("error code") << QByteArray(R"({"errorCode":-1,"schedules":[{"chartNo":"K1"}]})") << -1 << 3;
    }
    void schedules()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        // Hides the helper count() inside this function, where the name now means the expected
        // number.
        QFETCH(int, count);
        m_server.enqueue(servertest::json(body, 200));
        QVector<CPracticesHelper::SSchedule> list(3);
        QCOMPARE(CPracticesHelper::getSchedules(&m_client, QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                                QDateTime(QDate(2999, 12, 31), QTime(0, 0)), &list), result);
        QCOMPARE(list.size(), count);
        // The times stand in the path, so their colons become %3A, and they are written without a
        // time zone.
        QCOMPARE(m_server.last().target,
                 QByteArray("/api/v1/zezedor/schedulesr3/starttimestamp/2025-03-01T00%3A00%3A00/endtimestamp/2999-12-31T00%3A00%3A00"));
    }

    // A null client is turned away before anything is logged, with the same -1 as a failed
    // request. A read, a write and a delete are tried.
    void noClient()
    {
        CLogCapture log({QStringLiteral("Main")});
        SPracticeHour hours;
        QCOMPARE(CPracticesHelper::getPracticeHours(nullptr, &hours), -1);
        QCOMPARE(CPracticesHelper::putPracticeChairs(nullptr, {}), -1);
        QCOMPARE(CPracticesHelper::deleteSchedule(nullptr, 3), -1);
        QVERIFY(log.lines().isEmpty());
    }

    // The shorter limit decides. If the request gives up after 200 ms there are two lines, the
    // second with Qt's error 5 for a cancelled operation; if the caller's wait ends first there is
    // a single debug line. The log is compared as a whole, so these rows also settle what must not
    // be logged.
    void serverNeverAnswers_data()
    {
        QTest::addColumn<int>("listMs");
        QTest::addColumn<int>("requestMs");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("request time-out first") << 3000 << 200
            << QStringList {"[I][Main] CPutPracticeHours on timeout",
                            "[I][Main] CPutPracticeHours : QNetworkReply::NetworkError (5), Quellar Response Error Code (0)"};
        QTest::newRow("caller's wait first") << 200 << 3000 << QStringList {"[D][Main] CPutPracticeHours : Not responding"};
    }
    void serverNeverAnswers()
    {
        QFETCH(int, listMs);
        QFETCH(int, requestMs);
        QFETCH(QStringList, lines);
        servertest::CShortWaits waits(listMs, requestMs);
        CLogCapture log({QStringLiteral("Main")});
        m_server.enqueue(servertest::silence());
        QCOMPARE(CPracticesHelper::putPracticeHours(&m_client, SPracticeHour()), -1);
        QCOMPARE(log.lines(), lines);
    }

    // The check writes nothing while the server's answer leaves open whether data exists.
    void validityWritesNothingUnlessAbsent_data()
    {
        // Statuses in the order in which the check reads: practice, hours, chairs. The last one is
        // the read that fails, so {200, 503} means a good practice record and hours that could not
        // be read.
        QTest::addColumn<QVector<int>>("statuses");
        QTest::newRow("record unreadable") << QVector<int> {500};
        QTest::newRow("hours unreadable") << QVector<int> {200, 503};
        QTest::newRow("chairs unreadable") << QVector<int> {200, 200, 500};
    }
    void validityWritesNothingUnlessAbsent()
    {
        QFETCH(QVector<int>, statuses);
        const QByteArray bodies[] = {R"({"errorCode":0,"practice":{"name":"Clinic"}})",
                                     R"({"errorCode":0,"practiceHour":{"clockType":1,"practiceTimes":[{"seqNo":1,"days":"Mo"}]}})",
                                     R"({"errorCode":0})"};
        // A status of 200 gets the good body for its step, so that the check moves on to the next
        // read. A failing status gets an empty object, since the status alone has to stop the
        // check.
        for (int i = 0; i < statuses.size(); ++i)
            m_server.enqueue(servertest::json(statuses.at(i) == 200 ? bodies[i] : QByteArray("{}"), statuses.at(i)));
        CLogCapture log({QStringLiteral("Main")});
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&m_client), -1);
        // As many requests as queued replies: after the failing read nothing further is asked for.
        QCOMPARE(m_server.requestCount(), statuses.size());
        QCOMPARE(countMethod(m_server, "PUT"), 0);
        QVERIFY(log.lines().contains(QStringLiteral("[I][Main] Practice : checkPracticesValidity return(-1)")));
    }

    // A reply of the record, hours or chairs that could not be read ends the
    // check before anything is written: the clinic's records stay as stored.
    void validityWritesNothingAfterAnUnreadableReply_data()
    {
        // The step that goes wrong: 0 practice, 1 hours, 2 chairs. With seven bodies for each step
        // this makes 21 rows.
        QTest::addColumn<int>("read");
        QTest::addColumn<QByteArray>("body");
        const char* const names[] = {"practice", "hours", "chairs"};
        // Valid JSON under the expected keys, so only a look at the type of the values can refuse
        // it. A lenient reader would turn such values into blanks and zeros that look like data
        // never entered.
        const QByteArray wrongTypes[] = {R"({"errorCode":0,"practice":{"name":12345,"logo":[1,"two"]}})",
                                         R"({"errorCode":0,"practiceHour":{"clockType":"12abc","practiceTimes":[{"seqNo":"1"}]}})",
                                         R"({"errorCode":0,"chairs":[{"seqNo":"12abc","name":12345}]})"};
        // Here the container has the wrong shape: an array in place of the practice object, hours
        // without practiceTimes, and an object in place of the array of chairs.
        const QByteArray lists[] = {R"({"errorCode":0,"practice":[]})", R"({"errorCode":0,"practiceHour":{"clockType":1}})",
                                    R"({"errorCode":0,"chairs":{"seqNo":1}})"};
        for (int read = 0; read < 3; ++read) {
            // Only the last two bodies depend on the step. The truncated one speaks of chairs for
            // all three, which does not matter, because broken JSON yields no document to look up
            // keys in.
            const QList<QPair<const char*, QByteArray>> bodies = {
                {"empty", QByteArray()}, {"{}", "{}"}, {"null", "null"}, {"errorCode only", R"({"errorCode":0})"},
                {"truncated", "{\"errorCode\":0,\"chairs\":[{\"seqNo\":1,\"na"}, {"wrong types", wrongTypes[read]},
                {"no list of records", lists[read]}};
            for (const auto& [name, body] : bodies)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(names[read]), QLatin1String(name))))
                    << read << body;
        }
    }
    // The bad reply comes with HTTP 200, so the status gives no hint and the body alone must stop
    // the check. Steps before the bad one get good replies: with read = 2 there are two of them,
    // then the bad one, three requests in all.
    void validityWritesNothingAfterAnUnreadableReply()
    {
        QFETCH(int, read);
        QFETCH(QByteArray, body);
        const QByteArray good[] = {R"({"errorCode":0,"practice":{"name":"Demo Orthodontics"}})",
                                   R"({"errorCode":0,"practiceHour":{"clockType":1,"practiceTimes":[{"seqNo":1,"days":"Mo"}]}})",
                                   R"({"errorCode":0,"chairs":[{"seqNo":1,"name":"Chair 1"}]})"};
        for (int i = 0; i < read; ++i)
            m_server.enqueue(servertest::json(good[i]));
        m_server.enqueue(servertest::json(body, 200));
        CLogCapture log({QStringLiteral("Main")});
        // Starts as false so that true can only come from the call; validityKeepsUnnamedChairs()
        // starts from true for the same reason.
        bool unreadable = false;
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&m_client, &unreadable), -1);
        QVERIFY(unreadable);
        QCOMPARE(m_server.requestCount(), read + 1);
        // Equal to the number of all requests above, which rules out a PUT or any other method.
        QCOMPARE(countMethod(m_server, "GET"), read + 1);
        QVERIFY(log.lines().contains(QStringLiteral("[I][Main] Practice : checkPracticesValidity return(-1)")));
        // defaultsCreatedOnceOnStandin() finds this text three times when defaults are stored.
        // Here it must not appear, so the repair never began.
        QCOMPARE(count(log.lines(), QStringLiteral("Practice : get Practice")), 0);
    }

    // Chairs the server holds are its own: an unnamed first chair is not renamed.
    void validityKeepsUnnamedChairs()
    {
        m_server.enqueue(servertest::json(R"({"errorCode":0,"practice":{"name":"Clinic"}})"));
        m_server.enqueue(servertest::json(R"({"errorCode":0,"practiceHour":{"clockType":1,"practiceTimes":[{"seqNo":1}]}})"));
        m_server.enqueue(servertest::json(R"({"errorCode":0,"chairs":[{"seqNo":1,"name":""},{"seqNo":2,"name":"B"}]})"));
        bool unreadable = true;
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&m_client, &unreadable), 0);
        QVERIFY(!unreadable);
        QCOMPARE(m_server.requestCount(), 3);
        QCOMPARE(countMethod(m_server, "PUT"), 0);
    }

    // The server's 404 for each: the defaults are stored, each once.
    void validityStoresDefaultsOnTheServersNone()
    {
        // For each step a GET is answered with 404 and the PUT that follows is accepted, so
        // replies alternate. Among the recorded requests 0, 2 and 4 are the reads, 1, 3 and 5 the
        // writes examined below.
        for (int i = 0; i < 3; ++i) {
            m_server.enqueue(servertest::json(R"({"errorCode":404})", 404));
            m_server.enqueue(servertest::json(R"({"errorCode":0})"));
        }
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&m_client), 0);
        QCOMPARE(m_server.requestCount(), 6);
        QCOMPARE(countMethod(m_server, "PUT"), 3);
        const QJsonObject practice = m_server.requests().at(1).json();
        QCOMPARE(practice.value("practice").toObject().value("name").toString(), QString());
        const QJsonObject hours = m_server.requests().at(3).json();
        QCOMPARE(hours.value("clockType").toInt(), 0);
        // Taken from the top level of the body: a write sends the hours without the practiceHour
        // object that wraps them in a reply.
        const QJsonArray times = hours.value("practiceTimes").toArray();
        QCOMPARE(times.size(), 6);
        QStringList days;
        for (int i = 0; i < 6; ++i) {
            const QJsonObject t = times.at(i).toObject();
            // Numbers start at 1, so the entry at index 0 has seqNo 1 and the last of the six has
            // 6.
            QCOMPARE(t.value("seqNo").toInt(), i + 1);
            QCOMPARE(t.value("startTime").toString(), QStringLiteral("09:00:00"));
            QCOMPARE(t.value("endTime").toString(), QStringLiteral("18:00:00"));
            days << t.value("days").toString();
        }
        // One entry for each day from Monday to Saturday, in that order; Sunday gets none.
        QCOMPARE(days, (QStringList {"Mo", "Tu", "We", "Th", "Fr", "Sa"}));
        // Compares the whole body of the third write, so nothing besides the single default chair
        // may be in it.
        QCOMPARE(m_server.requests().at(5).json(),
                 QJsonDocument::fromJson(R"({"chairs":[{"seqNo":1,"name":"Chair Name 1"}]})").object());
    }

    void times_data()
    {
        // Text that is not a full and valid hh:mm:ss is expected to give an invalid QTime. That
        // holds for hour 25 and also for 08:30, where only the seconds are missing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("morning") << "08:30:00" << QTime(8, 30);
        QTest::newRow("hour 25") << "25:00:00" << QTime();
        QTest::newRow("no seconds") << "08:30" << QTime();
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QCOMPARE(CPracticesHelper::parseTime(text), time);
        // The way back is tried for valid times only, and has to give the very text that was
        // parsed.
        if (time.isValid())
            QCOMPARE(CPracticesHelper::formatTime(time), text);
        // Independent of the row and repeated for each. The days become one string joined with
        // bars, and the times are stored as text in the form parseTime() reads.
        const auto entry = CPracticesHelper::makePracticeTime(2, {QStringLiteral("Mo"), QStringLiteral("We")},
                                                              QTime(8, 30), QTime(12, 0));
        QCOMPARE(entry.seqNo, 2);
        QCOMPARE(entry.days, QStringLiteral("Mo|We"));
        QCOMPARE(entry.startTime, QStringLiteral("08:30:00"));
        QCOMPARE(entry.endTime, QStringLiteral("12:00:00"));
    }

    // A server without practice data gets the defaults once; a second check finds them.
    void defaultsCreatedOnceOnStandin()
    {
        ktest::CImagingServerStandin standin;
        // Uses a directory of its own, apart from the one in schedulesOnStandin(), so nothing
        // stored by that test can turn up here.
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/nopractice"), {QStringLiteral("--no-practice")}),
                 qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        // The token is issued by the server just started, so it can be set only now, and it has to
        // be there before the first call.
        client.setBearerToken(standin.requestUserToken());
        CLogCapture log({QStringLiteral("Main")});
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&client), 0);
        // Once each for the practice record, the hours and the chairs.
        QCOMPARE(count(log.lines(), QStringLiteral("Practice : get Practice")), 3);

        // Reads the defaults back through the ordinary calls, which shows that they were stored
        // and can be read, not merely sent.
        SPracticeHour hours;
        QCOMPARE(CPracticesHelper::getPracticeHours(&client, &hours), 0);
        QCOMPARE(hours.practiceTimes.size(), 6);
        QVector<SPracticeChair> chairs;
        QCOMPARE(CPracticesHelper::getPracticeChairs(&client, &chairs), 0);
        QCOMPARE(chairs.size(), 1);
        QCOMPARE(chairs.first().name, QStringLiteral("Chair Name 1"));

        // Without this the three lines of the first check would still be counted after the second.
        log.clear();
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&client), 0);
        QCOMPARE(count(log.lines(), QStringLiteral("Practice : get Practice")), 0);
        QCOMPARE(count(log.lines(), QStringLiteral("set complete")), 0);
    }

    // Follows one schedule from posting to deletion, and the order matters. The calls with number
    // 1 rely on the schedule posted first in a fresh server, and the last two expect -1 because it
    // has been deleted by then.
    void schedulesOnStandin()
    {
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/schedules")), qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        CPracticesHelper::SSchedule s;
        s.startTimestamp = QStringLiteral("2025-01-06T09:00:00");
        s.endTimestamp = QStringLiteral("2025-01-06T10:00:00");
        s.chairName = QStringLiteral("Chair 2");
        QCOMPARE(CPracticesHelper::postSchedule(&client, s), 0);
        QStringList empty;
        // The span asked for, 9:30 to 9:45, lies within the booking of Chair 2 from 9:00 to 10:00.
        // An overlap is enough to make a chair taken, so only the other two are returned.
        QCOMPARE(CPracticesHelper::getEmptyPracticeChairs(&client, QDateTime(QDate(2025, 1, 6), QTime(9, 30)),
                                                          QDateTime(QDate(2025, 1, 6), QTime(9, 45)), &empty), 0);
        QCOMPARE(empty, (QStringList {"Chair 1", "Orthodontic Suite"}));
        QCOMPARE(CPracticesHelper::putSchedule(&client, 1, s), 0);
        QCOMPARE(CPracticesHelper::deleteSchedule(&client, 1), 0);
        QCOMPARE(CPracticesHelper::deleteSchedule(&client, 1), -1);
        QCOMPARE(CPracticesHelper::putSchedule(&client, 1, s), -1);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestPractices)
#include "test_practices.moc"
