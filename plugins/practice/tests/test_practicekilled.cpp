// A split of a clinic series killed for real: a child process of this test
// removes one day of a series against the imaging server stand-in, which
// holds one of the split's requests; the child is killed (SIGKILL) while it
// waits, and a second child on the same folders starts as the program does
// after a restart (the unsettled creates read, the outbox's first pass).
// Judged by what the stand-in holds: every other day of the series covered
// once, the removed day by none.
#include "standinclinic.h"

#include "ccreatebase.h"
#include "ckilledsave.h"
#include "cschedulechange.h"
#include "hub/ccommonstore.h"
#include "practice/cpracticeshelper.h"
#include "recurrence.h"
#include "scheduledata.h"
#include "settings/csettingdata.h"
#include "transfer/coutbox.h"

#include <QtTest>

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
        code = ktest::CKilledSave::tell(pass.finished, pass.waiting);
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
    ktest::CKilledSave m_killed {m_clinic.server, kChildVariable};

    bool startServer()
    {
        if (m_killed.startServer())
            return true;
        qWarning("%s", qPrintable(m_killed.errorText()));
        return false;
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
        m_killed.setToken(ktest::CKilledSave::EToken::eClient);
        m_killed.setStarter([this](const QStringList& arguments) { return m_clinic.start(arguments); });
        QVERIFY(startServer());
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
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), QString::fromLatin1(QTest::currentDataTag()));
        qputenv("KALVORA_KILLED_NAME", QTest::currentDataTag());
        QVERIFY(startServer());
        SScheduleInfo series;
        series.startTimestamp = QStringLiteral("2026-03-02T09:00:00");
        series.endTimestamp = QStringLiteral("2026-03-02T09:30:00");
        series.chairName = QStringLiteral("Chair Name 1");
        series.description = description();
        series.recurrenceType = kpquellarclient::zezedor::Daily;
        series.recurrenceStartTime = QStringLiteral("2026-03-02T09:00:00");
        series.recurrenceEndTime = QStringLiteral("2026-03-06T09:00:00");
        QCOMPARE(CPracticesHelper::postSchedule(&m_clinic.client, series), 0);

        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_DAY"), removed.toString(Qt::ISODate));
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(QStringLiteral("remove"), method, held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QStringList finished = restart.finished();
        QVERIFY2(finished.size() == 1 && finished.first().startsWith(QLatin1String("Change of the series "))
                     && finished.first().contains(QLatin1String(" on ") + removed.toString(Qt::ISODate)),
                 restart.said.constData());
        // The held step goes again only when the server did not carry it out;
        // the part's post is never sent twice.
        QCOMPARE(m_killed.requests(method, held), carriedOut ? 0 : 1);
        if (method != QLatin1String("POST"))
            QCOMPARE(m_killed.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/schedulesr3")), 0);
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
