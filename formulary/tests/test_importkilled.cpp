// The analysis import killed for real between its steps: a child process
// of this test imports an exchange file (the demo clinic's Steiner) as the
// editor does onto an imaging server stand-in without analyses, which holds
// one step's request; the child is killed (SIGKILL) while it waits, and a
// second child on the same folders runs the editor's start-up finish.
// Judged by what the stand-in holds (every definition of the file and the
// analysis, each once) and by the words the restart gave.
#include "analysisexchange.h"
#include "analysisimport.h"
#include "canalysisdata.h"
#include "ccreatebase.h"
#include "chttpclient.h"
#include "ckilledsave.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "keptsaves.h"
#include "transfer/coutbox.h"
#include "unsettleddefinitions.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cstdio>

using namespace kalvora;
namespace ex = formulary::exchange;

namespace {

const char* const kRoleVariable = "KALVORA_KILLED_IMPORT";
const QString kCeph = QStringLiteral("Cephalo_Lateral");
const QString kAnalysis = QStringLiteral("Steiner");

QString exchangeFile() { return ktest::environment().root() + QStringLiteral("/steiner.xml"); }

// Every definition name of the modality, by kind.
QStringList definitionNames(const CAnalysisData& data)
{
    QStringList names;
    for (const CAnalysis* a : data.getAnalysesByModality(kCeph))
        names << QStringLiteral("analysis ") + a->getName();
    for (const CLandmark* l : data.getLandmarksByModality(kCeph))
        names << QStringLiteral("landmark ") + l->getName();
    for (const CGuideline* g : data.getGuidelinesByModality(kCeph))
        names << QStringLiteral("guideline ") + g->getName();
    for (const CMeasurement* m : data.getMeasurementsByModality(kCeph))
        names << QStringLiteral("measurement ") + m->getName();
    names.sort();
    return names;
}

// The analysis's groups and their members, and its guidelines.
QStringList analysisContents(const CAnalysisData& data)
{
    const CAnalysis* analysis = data.getAnalysisByModalityAndName(kCeph, kAnalysis);
    if (!analysis)
        return {};
    QStringList out;
    for (const SMeasurementsGroup& group : analysis->getMeasurementGroups())
        for (const SMeasurementDisplayInfo& item : group.measurements)
            out << group.name + QLatin1Char('/') + item.name;
    out << analysis->getStoredGuidelineNames();
    return out;
}

// The import as the editor's import takes it; the held step never returns,
// the child is killed there.
int runImport(kprestclient::CHttpClient* client)
{
    QFile input(exchangeFile());
    if (!input.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray contents = input.readAll();
    QBuffer buffer;
    buffer.setData(contents);
    buffer.open(QIODevice::ReadOnly);
    ex::SExchangeFile file;
    QString reason;
    if (ex::readAnalysisFile(&buffer, client, &file, &reason) != ex::eReadDone)
        return 3;
    CAnalysisData data(client);
    if (data.loadAllAnalysisDataFromServer(false) != 0)
        return 4;
    formulary::CAnalysisImport import(&data, client);
    formulary::CAnalysisImport::SChoice choice;
    choice.typedName = kAnalysis;
    choice.withStandardData = true;
    QString failure;
    return import.storeKept(contents, file, choice, &failure) ? 0 : 5;
}

int runChild(const QString& role)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    CCommonstore::getInstance().setHttpClient(&client);
    // Where the editor keeps its unsettled creates (as its start does).
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
    int code = 0;
    if (role == QLatin1String("restart")) {
        const COutbox::SPass pass = formulary::finishKeptSaves();
        int unsettled = 0;
        for (EDefinitionKind kind : {EDefinitionKind::eLandmark, EDefinitionKind::eGuideline,
                                     EDefinitionKind::eMeasurement, EDefinitionKind::eAnalysis})
            unsettled += unsettledDefinitions(kind, kCeph).size();
        const QJsonObject told {{QStringLiteral("finished"), QJsonArray::fromStringList(pass.finished)},
                                {QStringLiteral("waiting"), QJsonArray::fromStringList(pass.waiting)},
                                {QStringLiteral("unsettled"), unsettled}};
        std::fputs(QJsonDocument(told).toJson(QJsonDocument::Compact).constData(), stdout);
        code = pass.waiting.isEmpty() ? 0 : 10;
    } else {
        code = runImport(&client);
    }
    CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestFormularyImportKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kRoleVariable};
    kprestclient::CHttpClient m_client;
    QStringList m_expected;
    QStringList m_contents;

    bool startServer()
    {
        if (!m_killed.startServer())
            return false;
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        return true;
    }

private slots:
    // The file: the demo clinic's Steiner; what a whole import leaves on a
    // server without analyses.
    void initTestCase()
    {
        m_killed.setServerData(QStringLiteral("demo"));
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        {
            CAnalysisData demo(&m_client);
            QCOMPARE(demo.loadAllAnalysisDataFromServer(false), 0);
            QFile file(exchangeFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(ex::writeAnalysis(demo, kCeph, kAnalysis, &file));
        }
        m_killed.setServerData(QStringLiteral("whole"), {QStringLiteral("--no-analyses")});
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        const ktest::CKilledSave::SEnd whole = m_killed.run(QStringLiteral("save"));
        QVERIFY(whole.normal);
        QCOMPARE(whole.exitCode, 0);
        CAnalysisData stored(&m_client);
        QCOMPARE(stored.loadAllAnalysisDataFromServer(false), 0);
        m_expected = definitionNames(stored);
        m_contents = analysisContents(stored);
        QVERIFY(!m_contents.isEmpty());
        QVERIFY(m_expected.contains(QStringLiteral("analysis ") + kAnalysis));
        QVERIFY(m_expected.size() > 10);
        QCOMPARE(m_expected.removeDuplicates(), 0);
    }
    void cleanupTestCase() { m_server.stop(); }

    // Killed while the stand-in holds one step's request, that request
    // carried out after the kill or never; started again, the finish names
    // the import and the server holds every definition and the analysis once.
    void importKilledBetweenItsStepsIsFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        const QString landmarks = QStringLiteral("/api/v1/zezedor/landmarks");
        const QString measurements = QStringLiteral("/api/v1/zezedor/measurements");
        const QString analyses = QStringLiteral("/api/v1/zezedor/analyses");
        // The demo's definitions are on the server already: the import updates them.
        QTest::newRow("first landmark carried out") << "PUT" << landmarks << true;
        QTest::newRow("first landmark never carried out") << "PUT" << landmarks << false;
        QTest::newRow("first measurement carried out") << "PUT" << measurements << true;
        QTest::newRow("first guideline never carried out") << "PUT" << QStringLiteral("/api/v1/zezedor/guidelines") << false;
        QTest::newRow("analysis carried out") << "POST" << analyses << true;
        QTest::newRow("analysis never carried out") << "POST" << analyses << false;
    }
    void importKilledBetweenItsStepsIsFinishedAfterRestart()
    {
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        m_killed.setServerData(QStringLiteral("server-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'),
                               {QStringLiteral("--no-analyses")});
        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), method, held, carriedOut);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));

        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"), 120000);
        QVERIFY(restart.normal);
        QVERIFY2(restart.exitCode == 0, restart.said.constData());
        const QJsonObject told = QJsonDocument::fromJson(restart.said).object();
        const QJsonArray finished = told.value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1
                     && finished.first().toString().startsWith(
                         QStringLiteral("Import of analysis %1, waiting since").arg(kAnalysis)),
                 restart.said.constData());
        QCOMPARE(told.value(QStringLiteral("unsettled")).toInt(), 0);
        CAnalysisData stored(&m_client);
        QCOMPARE(stored.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(definitionNames(stored), m_expected);
        QCOMPARE(analysisContents(stored), m_contents);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/analyses")),
                 held.endsWith(QLatin1String("analyses")) && carriedOut ? 0 : 1);
        // Nothing waits after the finish.
        const ktest::CKilledSave::SEnd again = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(again.exitCode == 0 && QJsonDocument::fromJson(again.said).object().value(QStringLiteral("finished"))
                                            .toArray()
                                            .isEmpty(),
                 again.said.constData());
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString role = qEnvironmentVariable(kRoleVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestFormularyImportKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_importkilled.moc"
