// The blocking practice-data calls: their log lines and results against the
// recording loopback server, the defaults, and the repair of missing practice
// data against the imaging server stand-in.
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "serverfixture.h"
#include "transfer/cpracticeshelper.h"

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

int countMethod(const ktest::CRecordingHttpServer& server, const QByteArray& method)
{
    int n = 0;
    for (const ktest::SRecordedRequest& r : server.requests())
        n += r.method == method ? 1 : 0;
    return n;
}

} // namespace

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
    void init() { m_server.clear(); }

    // Reads: output and "absent" by the server's answer; nothing is written on failure.
    void reads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<int>("chairs");
        QTest::addColumn<QString>("line");
        QTest::newRow("chairs") << 200 << QByteArray(R"({"errorCode":0,"chairs":[{"seqNo":1,"name":"A"}]})") << 0
                                << false << 1 << "[D][Main] CGetPracticeChair : Practice chairs has been retrieved.";
        QTest::newRow("none in a reply") << 200 << QByteArray(R"({"errorCode":0})") << 0 << true << 0
                                         << "[D][Main] CGetPracticeChair : Practice chairs has been retrieved.";
        QTest::newRow("not found") << 404 << QByteArray(R"({"errorCode":404})") << -1 << true << 7
                                   << "[I][Main] CGetPracticeChair : QNetworkReply::NetworkError (203), Quellar Response Error Code (0)";
        QTest::newRow("server error") << 500 << QByteArray(R"({"errorCode":500})") << -1 << false << 7
                                      << "[I][Main] CGetPracticeChair : QNetworkReply::NetworkError (401), Quellar Response Error Code (0)";
        QTest::newRow("error code") << 200 << QByteArray(R"({"errorCode":1,"chairs":[{"seqNo":1,"name":"A"}]})") << -1
                                    << false << 7
                                    << "[I][Main] CGetPracticeChair : QNetworkReply::NetworkError (0), Quellar Response Error Code (1)";
    }
    void reads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(bool, absent);
        QFETCH(int, chairs);
        QFETCH(QString, line);
        CLogCapture log({QStringLiteral("Main")});
        m_server.enqueue(servertest::json(body, status));
        QVector<SPracticeChair> list(7);
        bool absentOnServer = !absent;
        QCOMPARE(CPracticesHelper::getPracticeChairs(&m_client, &list, &absentOnServer), result);
        QCOMPARE(absentOnServer, absent);
        QCOMPARE(list.size(), chairs);
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('\n')));
        QCOMPARE(m_server.last().target, QByteArray("/api/v1/zezedor/practicechairs"));
    }

    // Appointments: replaced only by a good reply; a reply with an error code leaves the caller's list.
    void schedules_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QByteArray(R"({"errorCode":0,"schedules":[]})") << 0 << 0;
        QTest::newRow("two") << QByteArray(R"({"errorCode":0,"schedules":[{"chartNo":"K1"},{"chartNo":"K2"}]})") << 0 << 2;
        QTest::newRow("error code") << QByteArray(R"({"errorCode":-1,"schedules":[{"chartNo":"K1"}]})") << -1 << 3;
    }
    void schedules()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(int, count);
        m_server.enqueue(servertest::json(body, 200));
        QVector<CPracticesHelper::SSchedule> list(3);
        QCOMPARE(CPracticesHelper::getSchedules(&m_client, QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                                QDateTime(QDate(2999, 12, 31), QTime(0, 0)), &list), result);
        QCOMPARE(list.size(), count);
        QCOMPARE(m_server.last().target,
                 QByteArray("/api/v1/zezedor/schedulesr3/starttimestamp/2025-03-01T00%3A00%3A00/endtimestamp/2999-12-31T00%3A00%3A00"));
    }

    void noClient()
    {
        CLogCapture log({QStringLiteral("Main")});
        SPracticeHour hours;
        QCOMPARE(CPracticesHelper::getPracticeHours(nullptr, &hours), -1);
        QCOMPARE(CPracticesHelper::putPracticeChairs(nullptr, {}), -1);
        QCOMPARE(CPracticesHelper::deleteSchedule(nullptr, 3), -1);
        QVERIFY(log.lines().isEmpty());
    }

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
        for (int i = 0; i < statuses.size(); ++i)
            m_server.enqueue(servertest::json(statuses.at(i) == 200 ? bodies[i] : QByteArray("{}"), statuses.at(i)));
        CLogCapture log({QStringLiteral("Main")});
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&m_client), -1);
        QCOMPARE(m_server.requestCount(), statuses.size());
        QCOMPARE(countMethod(m_server, "PUT"), 0);
        QVERIFY(log.lines().contains(QStringLiteral("[I][Main] Practice : checkPracticesValidity return(-1)")));
    }

    void validityNamesUnnamedFirstChair()
    {
        m_server.enqueue(servertest::json(R"({"errorCode":0,"practice":{"name":"Clinic"}})"));
        m_server.enqueue(servertest::json(R"({"errorCode":0,"practiceHour":{"clockType":1,"practiceTimes":[{"seqNo":1}]}})"));
        m_server.enqueue(servertest::json(R"({"errorCode":0,"chairs":[{"seqNo":1,"name":""},{"seqNo":2,"name":"B"}]})"));
        m_server.enqueue(servertest::json(R"({"errorCode":0})"));
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&m_client), 0);
        QCOMPARE(m_server.requestCount(), 4);
        QCOMPARE(m_server.last().method, QByteArray("PUT"));
        QCOMPARE(QJsonDocument::fromJson(m_server.last().body).object(),
                 QJsonDocument::fromJson(R"({"chairs":[{"seqNo":1,"name":"Chair Name 1"},{"seqNo":2,"name":"B"}]})").object());
    }

    void defaultHours()
    {
        SPracticeHour empty;
        empty.clockType = 1;
        QCOMPARE(CPracticesHelper::makeDefaultPracticeHours(nullptr, &empty, false), 0);
        QCOMPARE(empty.clockType, 0);
        QCOMPARE(empty.practiceTimes.size(), 6);
        QStringList days;
        for (int i = 0; i < 6; ++i) {
            const auto& t = empty.practiceTimes.at(i);
            QCOMPARE(t.seqNo, i + 1);
            QCOMPARE(t.startTime, QStringLiteral("09:00:00"));
            QCOMPARE(t.endTime, QStringLiteral("18:00:00"));
            days << t.days;
        }
        QCOMPARE(days, (QStringList {"Mo", "Tu", "We", "Th", "Fr", "Sa"}));

        SPracticeHour one;
        one.clockType = 1;
        one.practiceTimes = {{4, QStringLiteral("Su"), QStringLiteral("10:00:00"), QStringLiteral("11:00:00")}};
        QCOMPARE(CPracticesHelper::makeDefaultPracticeHours(&m_client, &one, true), 0);
        QCOMPARE(one.practiceTimes.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(m_server.last().body).object().value("practiceTimes").toArray().size(), 1);
        QCOMPARE(QJsonDocument::fromJson(m_server.last().body).object().value("clockType").toInt(), 1);
        QCOMPARE(m_server.requestCount(), 1);
    }

    void defaultChairs()
    {
        QVector<SPracticeChair> empty;
        QCOMPARE(CPracticesHelper::makeDefaultPracticeChairs(nullptr, &empty, false), 0);
        QCOMPARE(empty.size(), 1);
        QCOMPARE(empty.first().seqNo, 1);
        QCOMPARE(empty.first().name, QStringLiteral("Chair Name 1"));
        QVector<SPracticeChair> mixed {{3, QString()}, {4, QStringLiteral("Kept")}};
        QCOMPARE(CPracticesHelper::makeDefaultPracticeChairs(nullptr, &mixed, false), 0);
        QCOMPARE(mixed.at(0).name, QStringLiteral("Chair Name 3"));
        QCOMPARE(mixed.at(1).name, QStringLiteral("Kept"));
        QCOMPARE(m_server.requestCount(), 0);
    }

    void times_data()
    {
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
        if (time.isValid())
            QCOMPARE(CPracticesHelper::formatTime(time), text);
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
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/nopractice"), {QStringLiteral("--no-practice")}),
                 qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        CLogCapture log({QStringLiteral("Main")});
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&client), 0);
        QCOMPARE(count(log.lines(), QStringLiteral("Practice : get Practice")), 3);

        SPracticeHour hours;
        bool absent = true;
        QCOMPARE(CPracticesHelper::getPracticeHours(&client, &hours, &absent), 0);
        QVERIFY(!absent);
        QCOMPARE(hours.practiceTimes.size(), 6);
        QVector<SPracticeChair> chairs;
        QCOMPARE(CPracticesHelper::getPracticeChairs(&client, &chairs), 0);
        QCOMPARE(chairs.size(), 1);
        QCOMPARE(chairs.first().name, QStringLiteral("Chair Name 1"));

        log.clear();
        QCOMPARE(CPracticesHelper::checkPracticesValidity(&client), 0);
        QCOMPARE(count(log.lines(), QStringLiteral("Practice : get Practice")), 0);
        QCOMPARE(count(log.lines(), QStringLiteral("set complete")), 0);
    }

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
