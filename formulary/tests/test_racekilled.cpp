// The race dialog's OK killed for real between its steps: a child process
// of this test renames a race in the real dialog (an add, a standard-data
// copy and a delete) against the imaging server stand-in, which holds one
// step's request; the child is killed (SIGKILL) while it waits, and a
// second child on the same folders runs the editor's start-up finish.
// Judged by what the stand-in holds (the new race once with the old race's
// standard data, the old race gone) and by the words the restart gave.
#include "canalysisdata.h"
#include "ccreatebase.h"
#include "ceditornamedialog.h"
#include "ceditorracedialog.h"
#include "chttpclient.h"
#include "ckilledsave.h"
#include "crace.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "keptsaves.h"
#include "modaldriver.h"
#include "transfer/coutbox.h"
#include "unsettleddefinitions.h"
#include "zezedor/cpoststandarddatacopybyrace.h"
#include "cblockingrequest.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cstdio>

using kalvora::SRaceInfo;

namespace {

const char* const kRoleVariable = "KALVORA_KILLED_RACES";
const QString kCeph = QStringLiteral("Cephalo_Lateral");
// The seeded race whose standard data the renamed race starts with.
const QString kSeeded = QStringLiteral("Caucasian");

QString oldName() { return QStringLiteral("Polar ") + qEnvironmentVariable("KALVORA_KILLED_NAME"); }
QString newName() { return QStringLiteral("Arctic ") + qEnvironmentVariable("KALVORA_KILLED_NAME"); }

// The SNA standard-data entries of the race on the server; -1 when unread.
int standardEntries(kprestclient::CHttpClient* client, const QString& race)
{
    kalvora::CAnalysisData fresh(client);
    if (fresh.loadAllAnalysisDataFromServer(false) != 0)
        return -1;
    const kalvora::CMeasurement* sna = fresh.getMeasurementsByModalityAndName(kCeph, QStringLiteral("SNA"));
    if (!sna)
        return -1;
    int found = 0;
    for (const kalvora::CStandardData& entry : sna->getStandardData())
        found += entry.getRace() == race ? 1 : 0;
    return found;
}

QStringList serverRaces(kprestclient::CHttpClient* client)
{
    kalvora::CRace races(client);
    QStringList out;
    for (const SRaceInfo& race : races.getRaceList())
        out << race.name;
    return out;
}

// The rename in the real dialog, OK applied as the measurement workspace
// does; the held step never returns, the child is killed there.
int runRename(kprestclient::CHttpClient* client)
{
    CModalDriver driver;
    CEditorRaceDialog dialog(client);
    QTableWidget* table = dialog.form().tbwEditorRaceList;
    const auto found = table->findItems(oldName(), Qt::MatchExactly);
    if (found.isEmpty())
        return 2;
    table->setCurrentItem(found.first());
    driver.expect([](QWidget* widget) {
        auto* name = qobject_cast<CEditorNameDialog*>(widget);
        if (!name)
            return false;
        name->lineEdit()->setText(newName());
        name->accept();
        return true;
    });
    dialog.form().btnEditorRaceRename->click();
    const QStringList problems = dialog.applyChanges();
    std::fputs(qPrintable(problems.join(QLatin1Char('\n'))), stdout);
    return problems.isEmpty() ? 0 : 3;
}

// A child: the rename ("save") or the editor's restart ("restart"), which
// writes what the start-up finish told.
int runChild(const QString& role)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    // Where the editor keeps its unsettled creates (as its start does).
    kpquellarclient::CCreateBase::keepUnsettledIn(kalvora::COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
    int code = 0;
    if (role == QLatin1String("restart")) {
        const kalvora::COutbox::SPass pass = formulary::finishKeptSaves();
        const QJsonObject told {{QStringLiteral("finished"), QJsonArray::fromStringList(pass.finished)},
                                {QStringLiteral("waiting"), QJsonArray::fromStringList(pass.waiting)},
                                {QStringLiteral("text"), formulary::keptSavesText(pass)},
                                {QStringLiteral("unsettled"),
                                 kalvora::unsettledDefinitions(kalvora::EDefinitionKind::eRace, QString()).size()}};
        std::fputs(QJsonDocument(told).toJson(QJsonDocument::Compact).constData(), stdout);
        code = pass.waiting.isEmpty() ? 0 : 10;
    } else {
        code = runRename(&client);
    }
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestFormularyRaceKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kRoleVariable};
    kprestclient::CHttpClient m_client;

    bool startServer()
    {
        if (!m_killed.startServer())
            return false;
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        return true;
    }

    // The race to rename for the row, with the seeded race's standard data:
    // how many SNA entries it has (0 when it could not be made).
    int prepareRace(const QString& suffix)
    {
        qputenv("KALVORA_KILLED_NAME", suffix.toUtf8());
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), suffix);
        if (!startServer())
            return 0;
        {
            kalvora::CRace race(&m_client);
            if (race.postRaceToServer(SRaceInfo {oldName(), oldName(), true}) != 0)
                return 0;
        }
        auto* copy = new kpquellarclient::zezedor::CPostStandardDataCopyByRace(&m_client);
        copy->sourceRaceName = kSeeded;
        copy->targetRaceName = oldName();
        if (kalvora::runBlockingRequest(QStringLiteral("CPostStandardDataCopyByRace"), copy, QString()) != 0)
            return 0;
        return standardEntries(&m_client, oldName());
    }

private slots:
    void initTestCase() { QVERIFY2(startServer(), qPrintable(m_killed.errorText())); }
    void cleanupTestCase() { m_server.stop(); }

    // A race renamed (added anew, its standard data copied, the old one
    // deleted), killed while the stand-in holds one step's request, that
    // request carried out after the kill or never; started again, the
    // finish names the changes and the server holds the new race once with
    // the old one's standard data, and not the old race.
    void renameKilledBetweenItsStepsIsFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        const QString races = QStringLiteral("/api/v1/zezedor/races");
        const QString copy = QStringLiteral("/api/v1/zezedor/standarddatacopybyrace");
        const QString remove = QStringLiteral("/api/v1/zezedor/races/name/");
        QTest::newRow("add carried out") << "A" << "POST" << races << true;
        QTest::newRow("add never carried out") << "B" << "POST" << races << false;
        QTest::newRow("copy carried out") << "C" << "POST" << copy << true;
        QTest::newRow("copy never carried out") << "D" << "POST" << copy << false;
        QTest::newRow("delete carried out") << "E" << "DELETE" << remove << true;
        QTest::newRow("delete never carried out") << "F" << "DELETE" << remove << false;
    }
    void renameKilledBetweenItsStepsIsFinishedAfterRestart()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        const int entries = prepareRace(suffix);
        QVERIFY(entries > 0);

        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), method, held, carriedOut);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));

        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        QVERIFY(restart.normal);
        QVERIFY2(restart.exitCode == 0, restart.said.constData());
        const QJsonObject told = QJsonDocument::fromJson(restart.said).object();
        const QJsonArray finished = told.value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1
                     && finished.first().toString().startsWith(
                         QStringLiteral("Race changes: %1 added, standard data of %2 copied to %1, %2 deleted, waiting since")
                             .arg(newName(), oldName())),
                 restart.said.constData());
        QCOMPARE(told.value(QStringLiteral("unsettled")).toInt(), 0);
        QVERIFY(told.value(QStringLiteral("text")).toString().startsWith(QStringLiteral("Finished after the restart:")));
        const QStringList races = serverRaces(&m_client);
        QCOMPARE(races.count(newName()), 1);
        QVERIFY2(!races.contains(oldName()), qPrintable(races.join(QLatin1Char(','))));
        QCOMPARE(standardEntries(&m_client, newName()), entries);
        // Each step's request went out once more at most: the add only when it never reached the server.
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/races")),
                 method == QLatin1String("POST") && held.endsWith(QLatin1String("races")) && !carriedOut ? 1 : 0);
        // Nothing waits after the finish.
        const ktest::CKilledSave::SEnd again = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(again.exitCode == 0 && QJsonDocument::fromJson(again.said).object().value(QStringLiteral("finished"))
                                            .toArray()
                                            .isEmpty(),
                 again.said.constData());
    }
    // A finish the server refuses waits, is told as waiting and is tried
    // again at the next start, which finishes it.
    void refusedFinishWaitsUntilTheNextStart()
    {
        const int entries = prepareRace(QStringLiteral("G"));
        QVERIFY(entries > 0);
        const QString copy = QStringLiteral("/api/v1/zezedor/standarddatacopybyrace");
        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), QStringLiteral("POST"), copy, false);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));
        const QString words =
            QStringLiteral("Race changes: %1 added, standard data of %2 copied to %1, %2 deleted").arg(newName(), oldName());

        QVERIFY(m_killed.startServer({QStringLiteral("--refuse-request"), QStringLiteral("POST"), copy, QStringLiteral("1")}));
        m_client.setBaseUrl(m_server.baseUrl());
        const ktest::CKilledSave::SEnd refused = m_killed.run(QStringLiteral("restart"));
        QCOMPARE(refused.exitCode, 10);
        const QJsonObject told = QJsonDocument::fromJson(refused.said).object();
        QVERIFY2(told.value(QStringLiteral("finished")).toArray().isEmpty(), refused.said.constData());
        const QJsonArray waiting = told.value(QStringLiteral("waiting")).toArray();
        QVERIFY2(waiting.size() == 1 && waiting.first().toString().startsWith(words), refused.said.constData());
        QVERIFY(told.value(QStringLiteral("text")).toString().startsWith(
            QStringLiteral("Not finished yet, tried again at the next start:\n- ") + words));
        // The old race stays while its standard data did not reach the new one.
        QVERIFY(serverRaces(&m_client).contains(oldName()));

        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        const ktest::CKilledSave::SEnd next = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(next.exitCode == 0, next.said.constData());
        const QJsonArray finished = QJsonDocument::fromJson(next.said).object().value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1 && finished.first().toString().startsWith(words), next.said.constData());
        const QStringList races = serverRaces(&m_client);
        QCOMPARE(races.count(newName()), 1);
        QVERIFY(!races.contains(oldName()));
        QCOMPARE(standardEntries(&m_client, newName()), entries);
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString role = qEnvironmentVariable(kRoleVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestFormularyRaceKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_racekilled.moc"
