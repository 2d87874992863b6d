// A split of a clinic series killed for real: a child process of this test
// removes one day of a series against the imaging server stand-in, which
// holds one of the split's requests; the child is killed (SIGKILL) while it
// waits, and a second child on the same folders starts as the program does
// after a restart (the unsettled creates read, the outbox's first pass).
// Judged by what the stand-in holds: every other day of the series covered
// once, the removed day by none.
#include "standinclinic.h"

#include "ccreatebase.h"
#include "cschedulechange.h"
#include "hub/ccommonstore.h"
#include "practice/cpracticeshelper.h"
#include "recurrence.h"
#include "scheduledata.h"
#include "settings/csettingdata.h"
#include "transfer/coutbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <signal.h>

using namespace kalvora;
using kpquellarclient::zezedor::SScheduleInfo;

namespace {

const char* const kChildVariable = "KALVORA_KILLED_SAVE";
const QDate kFirst(2026, 3, 2);
const QDate kLast(2026, 3, 6);

QString description() { return QStringLiteral("Killed, ") + qEnvironmentVariable("KALVORA_KILLED_NAME"); }

void keepUnsettledAsTheProgramDoes()
{
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
}

// The series of the row, as the server holds it.
bool readSeries(kprestclient::CHttpClient* client, QVector<SScheduleInfo>* found)
{
    QVector<SScheduleInfo> held;
    if (CPracticesHelper::getSchedules(client, QDateTime(kFirst.addDays(-20), QTime(0, 0)),
                                       QDateTime(kLast.addDays(20), QTime(23, 59, 59)), &held)
        != 0)
        return false;
    found->clear();
    for (const SScheduleInfo& one : qAsConst(held))
        if (one.description == description())
            found->append(one);
    return true;
}

// The child: the day removed (KALVORA_KILLED_DAY) as the tab removes it, or
// the program's restart (KALVORA_KILLED_SAVE "restart"), which writes the
// first pass's words.
int runChild(const QString& save)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    CSettingData settings(nullptr);
    CCommonstore::getInstance().setHttpClient(&client);
    CCommonstore::getInstance().setSettingData(&settings);
    keepUnsettledAsTheProgramDoes();
    int code = 0;
    if (save == QLatin1String("restart")) {
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        const QJsonObject told {{QStringLiteral("finished"), QJsonArray::fromStringList(pass.finished)},
                                {QStringLiteral("waiting"), QJsonArray::fromStringList(pass.waiting)}};
        std::fputs(QJsonDocument(told).toJson(QJsonDocument::Compact).constData(), stdout);
        code = pass.waiting.isEmpty() ? 0 : 10;
    } else {
        QVector<SScheduleInfo> series;
        if (!readSeries(&client, &series) || series.size() != 1)
            code = 2;
        const QDate day = QDate::fromString(qEnvironmentVariable("KALVORA_KILLED_DAY"), Qt::ISODate);
        const QVector<ScheduleData*> occurrences =
            code == 0 ? expandRecurrence(day, day, ScheduleData(series.first())) : QVector<ScheduleData*>();
        if (code == 0 && occurrences.size() != 1)
            code = 3;
        if (code == 0)
            code = CScheduleChange::removeOccurrence(*occurrences.first(), true, nullptr) == 0 ? 0 : 4;
        qDeleteAll(occurrences);
    }
    CCommonstore::getInstance().setSettingData(nullptr);
    CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestPracticeKilled : public QObject
{
    Q_OBJECT

    rstest::CStandinClinic m_clinic;
    QString m_requestLog;

    int requests(const QString& method, const QString& prefix) const
    {
        return ktest::countLoggedRequests(m_requestLog, method, prefix);
    }

    static bool answered(const QString& statusLog, const QString& method, const QString& prefix)
    {
        QFile file(statusLog);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject answer = QJsonDocument::fromJson(line).object();
            if (answer.value(QStringLiteral("method")).toString() == method
                && answer.value(QStringLiteral("path")).toString().startsWith(prefix))
                return true;
        }
        return false;
    }

    bool startServer(const QStringList& extra = {})
    {
        QFile::remove(m_requestLog);
        return m_clinic.start(QStringList {QStringLiteral("--request-log"), m_requestLog} + extra);
    }

    QProcessEnvironment childEnvironment(const QString& save, const QDate& day = QDate()) const
    {
        QProcessEnvironment env = ktest::environment().processEnvironment();
        env.insert(QStringLiteral("KALVORA_TEST_ROOT"), ktest::environment().root());
        env.insert(QLatin1String(kChildVariable), save);
        env.insert(QStringLiteral("KALVORA_KILLED_NAME"), qEnvironmentVariable("KALVORA_KILLED_NAME"));
        env.insert(QStringLiteral("KALVORA_KILLED_DAY"), day.toString(Qt::ISODate));
        env.insert(QStringLiteral("KALVORA_KILLED_URL"), m_clinic.server.baseUrl());
        env.insert(QStringLiteral("KALVORA_KILLED_TOKEN"), m_clinic.server.requestClientToken());
        return env;
    }

    // How many of the row's schedules cover each day of the series; empty
    // when every day but `removed` is covered once and `removed` by none.
    QString judge(const QDate& removed)
    {
        QVector<SScheduleInfo> held;
        if (!readSeries(&m_clinic.client, &held))
            return QStringLiteral("the schedules could not be read");
        QStringList wrong;
        for (QDate day = kFirst.addDays(-1); day <= kLast.addDays(1); day = day.addDays(1)) {
            int covering = 0;
            for (const SScheduleInfo& one : qAsConst(held)) {
                const ScheduleData record(one);
                covering += record.isSeries() ? countRecurrence(day, day, record)
                                              : (record.start.date() == day ? 1 : 0);
            }
            const int expected = day >= kFirst && day <= kLast && day != removed ? 1 : 0;
            if (covering != expected)
                wrong << QStringLiteral("%1 covered %2 times").arg(day.toString(Qt::ISODate)).arg(covering);
        }
        return wrong.join(QStringLiteral(", "));
    }

private slots:
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(startServer(), qPrintable(m_clinic.server.errorText()));
        m_clinic.attach();
    }
    void cleanupTestCase() { m_clinic.detach(); }

    // One day of a daily series removed: the days after it posted as a
    // series of their own, then the series ends the day before (or goes,
    // for its first day). Killed while a step is held, that step carried
    // out after the kill or never; started again, the first pass finishes
    // the change and names it.
    void removedDayKilledWhileAStepIsHeld_data()
    {
        QTest::addColumn<QDate>("removed");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        const QString update = QStringLiteral("/api/v1/zezedor/schedulesr3");
        const QString removal = QStringLiteral("/api/v1/zezedor/schedulesr2/id/");
        QTest::newRow("series shortened after its part's post, carried out")
            << QDate(2026, 3, 4) << "PUT" << update << true;
        QTest::newRow("series shortened after its part's post, never carried out")
            << QDate(2026, 3, 4) << "PUT" << update << false;
        QTest::newRow("series deleted after its part's post, carried out") << kFirst << "DELETE" << removal << true;
        QTest::newRow("series deleted after its part's post, never carried out")
            << kFirst << "DELETE" << removal << false;
        QTest::newRow("the part's post carried out, its answer never came")
            << QDate(2026, 3, 4) << "POST" << update << true;
    }
    void removedDayKilledWhileAStepIsHeld()
    {
        QFETCH(QDate, removed);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        qputenv("KALVORA_KILLED_NAME", QTest::currentDataTag());
        QVERIFY2(startServer(), qPrintable(m_clinic.server.errorText()));
        SScheduleInfo series;
        series.startTimestamp = QStringLiteral("2026-03-02T09:00:00");
        series.endTimestamp = QStringLiteral("2026-03-02T09:30:00");
        series.chairName = QStringLiteral("Chair Name 1");
        series.description = description();
        series.recurrenceType = kpquellarclient::zezedor::Daily;
        series.recurrenceStartTime = QStringLiteral("2026-03-02T09:00:00");
        series.recurrenceEndTime = QStringLiteral("2026-03-06T09:00:00");
        QCOMPARE(CPracticesHelper::postSchedule(&m_clinic.client, series), 0);

        const QString hold = ktest::environment().root() + QStringLiteral("/hold");
        const QString faults = ktest::environment().root() + QStringLiteral("/faults.jsonl");
        const QString statuses = ktest::environment().root() + QStringLiteral("/statuses.jsonl");
        QFile::remove(faults);
        QFile::remove(statuses);
        {
            QFile file(hold);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY2(startServer({QStringLiteral("--hold-request"), method, held, hold, QStringLiteral("--fault-log"), faults,
                              QStringLiteral("--status-log"), statuses}),
                 qPrintable(m_clinic.server.errorText()));

        QProcess child;
        child.setProcessEnvironment(childEnvironment(QStringLiteral("remove"), removed));
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(faults) || child.state() == QProcess::NotRunning, 30000);
        QVERIFY2(child.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the change ended before its held step: %1").arg(child.exitCode())));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(requests(method, held), 1);
        if (carriedOut) {
            QFile::remove(hold);
            QTRY_VERIFY_WITH_TIMEOUT(answered(statuses, method, held), 10000);
        } else {
            QCOMPARE(::kill(pid_t(m_clinic.server.processId()), SIGKILL), 0);
        }
        m_clinic.server.stop();
        QFile::remove(hold);

        QVERIFY2(startServer(), qPrintable(m_clinic.server.errorText()));
        QProcess restart;
        restart.setProcessEnvironment(childEnvironment(QStringLiteral("restart")));
        restart.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        restart.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(restart.waitForFinished(60000));
        const QByteArray said = restart.readAllStandardOutput();
        QCOMPARE(restart.exitStatus(), QProcess::NormalExit);
        QVERIFY2(restart.exitCode() == 0, said.constData());
        const QJsonArray finished = QJsonDocument::fromJson(said).object().value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1 && finished.first().toString().startsWith(QLatin1String("Change of the series "))
                     && finished.first().toString().contains(QLatin1String(" on ") + removed.toString(Qt::ISODate)),
                 said.constData());
        // The held step goes again only when the server did not carry it out;
        // the part's post is never sent twice.
        QCOMPARE(requests(method, held), carriedOut ? 0 : 1);
        if (method != QLatin1String("POST"))
            QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/schedulesr3")), 0);
        const QString found = judge(removed);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QCoreApplication app(argc, argv);
    const QString save = qEnvironmentVariable(kChildVariable);
    if (!save.isEmpty())
        return runChild(save);
    TestPracticeKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_practicekilled.moc"
