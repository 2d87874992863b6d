// The editor's registry on the imaging server stand-in: the start-up load in
// its order and its stop at a failing step, changes that reach the registry
// only when the server took them, and adds whose answer was lost, kept past a
// restart and checked again.
#include "canalysisdata.h"
#include "ccreatebase.h"
#include "unsettleddefinitions.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "logcapture.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace kalvora;

namespace {

// The seeded modality that nearly all tests here work in. The changes made below stay within it,
// so the other modalities keep their seeded definitions.
const QString kCeph = QStringLiteral("Cephalo_Lateral");

// The paths the stand-in saw, in order, without their prefix.
QStringList requestedPaths(const QString& logFile)
{
    // An unreadable log and an empty one both give an empty list, so a caller that polls for a
    // number of requests simply keeps polling until the log is there.
    QStringList paths;
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    // The log holds one JSON object per line. The empty piece after the last newline parses to an
    // empty object, whose path is an empty string, and so falls out at the prefix check.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The prefix is 16 characters long, so "/api/v1/zezedor/races" is kept as "races".
        // Requests outside that prefix are dropped and do not count in the tests' totals.
        const QString path = QJsonDocument::fromJson(line).object().value(QStringLiteral("path")).toString();
        if (path.startsWith(QLatin1String("/api/v1/zezedor/")))
            paths.append(path.mid(16));
    }
    return paths;
}

// A GET on the stand-in as it answers it: HTTP status and JSON body.
QPair<int, QJsonObject> serverReply(const ktest::CImagingServerStandin& server, const QString& token,
                                    const QString& path)
{
    // The request goes out on its own manager and not through the registry's client, so what it
    // reads is the server's state and nothing that the registry or its client holds.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.baseUrl() + path));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The call blocks in a local loop until the reply finishes. The connection is made after get()
    // but misses nothing, as finished is emitted from the event loop and not from within get().
    loop.exec();
    // The status is 0 when no HTTP answer came at all, since the attribute is then an invalid
    // variant. A body that is no JSON object comes back as an empty object, so a 404 can be judged
    // by its status alone.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return {status, body};
}

QStringList names(const QList<CLandmark*>& landmarks)
{
    // A null entry becomes an empty name instead of being skipped, so index n in the result is
    // still entry n of the list. landmarkListedTwice uses positions found here to index the
    // landmark list itself.
    QStringList result;
    for (const CLandmark* landmark : landmarks)
        result.append(landmark ? landmark->getName() : QString());
    return result;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and several share m_server, so what one
// test leaves on that server is there for the next. landmarkQueries, for example, leaves its CycA,
// CycB, LoopX, LoopY and Loops behind. Tests that need a server which fails, loses answers or
// lists an entry twice start their own, so the shared one is not disturbed.
class TestFormularyRegistry : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Registries and definitions are given the address of this client. As a member it outlives the
    // ones that the tests create on the stack.
    kprestclient::CHttpClient m_client;
    QString m_requestLog;

    // Starts `server` with a folder and a request log both named after `name`, then points
    // `client` at it. A second start under the same name works on the same folder and log, which
    // the lost-add tests rely on to find the earlier create again. `arguments` is taken by value
    // because the log option is appended to it.
    bool startServer(ktest::CImagingServerStandin& server, kprestclient::CHttpClient& client, const QString& name,
                     QStringList arguments, QString* logFile)
    {
        *logFile = ktest::environment().root() + QStringLiteral("/") + name + QStringLiteral(".log");
        arguments << QStringLiteral("--request-log") << *logFile;
        if (!server.start(ktest::environment().root() + QStringLiteral("/") + name, arguments))
            return false;
        // Address and token are set after the start because the running server supplies them. The
        // client object stays the same over a restart, so a registry built on it goes on working
        // against the new server.
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestUserToken());
        return true;
    }

    // A create's answer at `api` lost, and the two checks after it (the
    // network layer sends a GET whose answer was lost once more).
    static QStringList losingCreates(const QString& api)
    {
        // For landmarks this is "/api/v1/zezedor/landmarks/name/", the lookup by name. The bulk
        // loads use other paths, such as landmarksbyallmodalities, so the tests can still fill a
        // registry from a server that loses these answers.
        const QString named = api + QStringLiteral("/name/");
        return {QStringLiteral("--drop-reply"), QStringLiteral("POST"), api, QStringLiteral("1"),
                QStringLiteral("--drop-reply"), QStringLiteral("GET"), named, QStringLiteral("2"),
                QStringLiteral("--drop-reply"), QStringLiteral("GET"), named, QStringLiteral("3")};
    }

private slots:
    // A failure here makes Qt Test skip the test functions, so they may assume that the shared
    // server runs and that m_client points at it.
    void initTestCase()
    {
        QVERIFY2(startServer(m_server, m_client, QStringLiteral("server"), {}, &m_requestLog),
                 qPrintable(m_server.errorText()));
    }

    // Loads the registry once and checks three things in turn: which requests went out and in what
    // order, what the lookups give afterwards, and what clear() leaves in place.
    void startupLoadOrder()
    {
        // Requests logged before this point would spoil both the count of 8 and the order of the
        // first five, so the log starts anew.
        QFile::remove(m_requestLog);
        CAnalysisData registry(&m_client);
        // 0 means that the steps waited for have succeeded. The formulas may still be under way at
        // this point, which is why the next line runs the event loop until they are there.
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QTRY_VERIFY(!registry.getFormulas().isEmpty());
        // The formulas and the simulation lists are not waited for, so the
        // server may see them after the races that are sent behind them, and
        // after the formulas have arrived.
        QTRY_COMPARE(requestedPaths(m_requestLog).size(), 8);
        // The log is read again once it holds all eight entries: five in a fixed order and three
        // whose order may differ from run to run.
        QStringList paths = requestedPaths(m_requestLog);
        // These five are sent one after another, each waiting for the one before.
        // loadStopsAtFailingStep relies on the same order when it fails the second.
        QCOMPARE(paths.mid(0, 5),
                 QStringList({"recordsetmodalitiesp2", "analysesbyallmodalities", "landmarksbyallmodalities",
                              "guidelinesbyallmodalities", "measurementsbyallmodalities"}));
        // Sorting takes the arrival order out of the comparison, so the expected names stand in
        // alphabetical order and not in the order they are sent.
        QStringList rest = paths.mid(5);
        rest.sort();
        QCOMPARE(rest, QStringList({"formulas", "landmarksp4/simulationname/All", "races"}));
        QVERIFY(!registry.getAnalysisModalities().contains(QStringLiteral("ModelPhoto")));
        // The label maps work in both directions, label to name and name to label, and cover
        // analyses, measurements, guidelines and landmarks. An unknown name gives an empty string,
        // so callers can test for isEmpty().
        QCOMPARE(registry.getAnalysisNameByLabel(QStringLiteral("Steiner Analysis")), QStringLiteral("Steiner"));
        QCOMPARE(registry.getMeasurementLabelByName(QStringLiteral("U1-L1")), QStringLiteral("Interincisal angle"));
        QCOMPARE(registry.getGuidelineNameByLabel(QStringLiteral("S-N line")), QStringLiteral("SN"));
        QCOMPARE(registry.getLandmarkLabelByName(QStringLiteral("S")), QStringLiteral("Sella"));
        QVERIFY(registry.getAnalysisLabelByName(QStringLiteral("Never")).isEmpty());
        QVERIFY(!registry.getRaces().isEmpty());

        CAnalysis* steiner = registry.getAnalysisByModalityAndName(kCeph, QStringLiteral("Steiner"));
        QVERIFY(steiner);
        // After a load the editable side of an analysis mirrors the loaded one: the same guideline
        // names, the same number of groups and the same first measurement. The edited groups hold
        // names where the loaded groups hold measurements with their display data.
        QCOMPARE(steiner->getStoredGuidelineNames(), steiner->getGuidelineNames());
        QCOMPARE(steiner->getEditedMeasurementGroups().size(), steiner->getMeasurementGroups().size());
        QCOMPARE(steiner->getEditedMeasurementGroups().at(0).measurementNames.first(),
                 steiner->getMeasurementGroups().at(0).measurements.first().name);
        QVERIFY(!steiner->getMeasurementGroups().at(0).measurements.first().displayInfo.isEmpty());

        // A modify with nothing edited changes nothing on the server.
        QVERIFY(registry.modifyAnalysis(steiner, false));

        // Formulas and races outlive clear.
        registry.clear();
        // clear() empties what is held per modality. Code that clears and loads again must
        // therefore not take a filled formula or race list as a sign that the definitions are
        // loaded.
        QVERIFY(registry.getAnalysisModalities().isEmpty());
        QVERIFY(registry.getAnalysesByModality(kCeph).isEmpty());
        QVERIFY(!registry.getFormulas().isEmpty());
        QVERIFY(!registry.getRaces().isEmpty());
    }

    // The second of the waited-for requests is answered with a 500. The load must return -1 and
    // send none of the later requests, the formulas and races included.
    void loadStopsAtFailingStep()
    {
        ktest::CImagingServerStandin failing;
        kprestclient::CHttpClient client;
        QString logFile;
        QVERIFY2(startServer(failing, client, QStringLiteral("failing"),
                             {QStringLiteral("--fail-request"), QStringLiteral("GET"),
                              QStringLiteral("/api/v1/zezedor/analysesbyallmodalities"), QStringLiteral("1"),
                              QStringLiteral("500")},
                             &logFile),
                 qPrintable(failing.errorText()));
        // The capture has to exist before the load, as the warning is written while the load runs.
        CLogCapture log({QStringLiteral("Formulary"), QStringLiteral("Main")});
        CAnalysisData registry(&client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), -1);
        // That a request is not sent cannot be polled for, so the test waits a fixed 200 ms to
        // give a late one time to reach the log.
        QTest::qWait(200);
        // Exactly two entries also shows that the failed request was not sent a second time.
        QCOMPARE(requestedPaths(logFile), QStringList({"recordsetmodalitiesp2", "analysesbyallmodalities"}));
        QVERIFY(log.contains(QStringLiteral("[W][Formulary] loadAllAnalysisDataFromServer() : Failed to retrieve analyses. Stop proceeding.")));
        // What was loaded before the failing step stays: the modalities are there while analyses
        // and races are empty. A caller that gets -1 holds a partly filled registry, not an empty
        // one.
        QVERIFY(!registry.getAnalysisModalities().isEmpty());
        QVERIFY(registry.getAnalysesByModality(kCeph).isEmpty());
        QVERIFY(registry.getRaces().isEmpty());
    }

    // Changes reach the registry and its label maps only when the server took them.
    void changesThroughTheRegistry()
    {
        // Adds, changes and removes a guideline and an analysis. The order matters: the analysis
        // uses the guideline SPog, and the server refuses to delete a guideline in use, so the
        // analysis has to go first.
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);

        // A local object is enough for an add. The registry ends up holding an object of its own,
        // which the check on held below confirms, so the caller keeps ownership of this one.
        CGuideline line(&m_client, kCeph, QStringLiteral("SPog"), QStringLiteral("S-Pog line"), true);
        line.setType(CGuideline::eLine);
        line.setParams({{QStringLiteral("landmark"), QStringLiteral("S")}, {QStringLiteral("landmark"), QStringLiteral("Pog")}});
        QVERIFY(registry.addGuideline(&line));
        QVERIFY(!registry.addGuideline(&line)); // the server has it already
        CGuideline* held = registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("SPog"));
        QVERIFY(held && held != &line);
        QCOMPARE(registry.getGuidelineNameByLabel(QStringLiteral("S-Pog line")), QStringLiteral("SPog"));

        // The edit is made on the registry's own object, but the label maps follow only with
        // modifyGuideline. Afterwards the old label must find nothing, or a renamed guideline
        // would still answer to both labels.
        held->setLabel(QStringLiteral("Sella to pogonion"));
        QVERIFY(registry.modifyGuideline(held));
        QVERIFY(registry.getGuidelineNameByLabel(QStringLiteral("S-Pog line")).isEmpty());
        QCOMPARE(registry.getGuidelineLabelByName(QStringLiteral("SPog")), QStringLiteral("Sella to pogonion"));

        // The server refuses to delete what an analysis uses: nothing changes here either.
        CGuideline* sn = registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("SN"));
        // The refusal must leave the same object in place, so the pointer itself is compared and
        // not just its name.
        QVERIFY(!registry.removeGuideline(sn));
        QCOMPARE(registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("SN")), sn);
        QCOMPARE(registry.getGuidelineNameByLabel(QStringLiteral("S-N line")), QStringLiteral("SN"));

        CAnalysis mine(&m_client, kCeph, QStringLiteral("Mine"), QStringLiteral("My analysis"), true, false);
        // Groups and guidelines are cleared before the names are set, so the analysis starts with
        // SPog as its one guideline.
        mine.clearGroupsAndGuidelines();
        mine.setStoredGuidelineNames({QStringLiteral("SPog")});
        QVERIFY(registry.addAnalysis(&mine));
        CAnalysis* added = registry.getAnalysisByModalityAndName(kCeph, QStringLiteral("Mine"));
        QVERIFY(added && added != &mine);
        QCOMPARE(registry.getAnalysisNameByLabel(QStringLiteral("My analysis")), QStringLiteral("Mine"));
        // This call goes through the analysis itself and not through the registry, and reports
        // success as 0 where the registry's changes report true. Reading the flag after the reload
        // shows that the server stored it.
        QVERIFY(added->updateDisused(true) == 0);
        // The spies are set up after the adds and right before the reload, so the count of 1
        // belongs to reloadAnalyses() alone. It stays 1 after the later remove.
        QSignalSpy analysesUpdated(&registry, &CAnalysisData::signalAnalysesUpdated);
        QSignalSpy guidelinesUpdated(&registry, &CAnalysisData::signalGuidelinesUpdated);
        const int count = registry.getAnalysesByModality(kCeph).size();
        QCOMPARE(registry.reloadAnalyses(), 0);
        QCOMPARE(analysesUpdated.count(), 1);
        QCOMPARE(guidelinesUpdated.count(), 0);
        QCOMPARE(registry.getAnalysesByModality(kCeph).size(), count); // the reload replaced them
        // Pointers taken before a reload no longer belong to the registry, so the analysis is
        // looked up again before it is used or removed.
        added = registry.getAnalysisByModalityAndName(kCeph, QStringLiteral("Mine"));
        QVERIFY(added && added->isDisused()); // disused analyses stay in the editor
        QVERIFY(registry.removeAnalysis(added));
        QVERIFY(!registry.getAnalysisByModalityAndName(kCeph, QStringLiteral("Mine")));
        QCOMPARE(analysesUpdated.count(), 1); // changes emit nothing
        QVERIFY(registry.getAnalysisNameByLabel(QStringLiteral("My analysis")).isEmpty());
        delete added; // a removed definition passes to the caller

        // With the analysis Mine gone from the server, nothing uses SPog any more and its removal
        // is accepted. As with the analysis, the removed object is the caller's to delete.
        CGuideline* spog = registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("SPog"));
        QVERIFY(registry.removeGuideline(spog));
        QVERIFY(!registry.getGuidelineByModalityAndName(kCeph, QStringLiteral("SPog")));
        QVERIFY(registry.getGuidelineLabelByName(QStringLiteral("SPog")).isEmpty());
        delete spog;
    }

    // Each kind's add whose answer and check were lost: not in the registry,
    // kept (read back as after a restart) and listed for its modality under
    // the label typed; its check sends no create, finds it stored and
    // settles it. The server holds it once.
    void lostAddCheckedAgain_data()
    {
        // The kind is carried as an int and cast back in the test, so the enum itself need not be
        // known to Qt's meta-type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        // The path is also the seed for the row's other names: "landmarks" gives the name
        // "Lostlandmarks", the label "Lost landmarks", the folder "lostlandmarks" and the file
        // "unsettled-landmarks.json". Rows with different paths therefore share neither a server
        // folder nor a kept file.
        QTest::newRow("landmark") << int(EDefinitionKind::eLandmark) << "landmarks";
        QTest::newRow("guideline") << int(EDefinitionKind::eGuideline) << "guidelines";
        QTest::newRow("measurement") << int(EDefinitionKind::eMeasurement) << "measurements";
        QTest::newRow("analysis") << int(EDefinitionKind::eAnalysis) << "analyses";
    }
    // Runs in two halves around a server restart. First the add is sent to a server that loses its
    // answers, then a server on the same folder answers normally and the kept create is read back,
    // checked and settled. The same client and registry serve both halves.
    void lostAddCheckedAgain()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        using kpquellarclient::CCreateBase;
        const QString name = QStringLiteral("Lost") + path;
        const QString label = QStringLiteral("Lost ") + path;
        const QString api = QStringLiteral("/api/v1/zezedor/") + path;
        ktest::CImagingServerStandin server;
        kprestclient::CHttpClient client;
        QString log;
        QVERIFY2(startServer(server, client, QStringLiteral("lost") + path, losingCreates(api), &log),
                 qPrintable(server.errorText()));
        const QString kept = ktest::environment().root() + QStringLiteral("/unsettled-") + path + QStringLiteral(".json");
        // The file has to be set before the add, since that is where the create is kept when its
        // outcome stays unknown.
        CCreateBase::keepUnsettledIn(kept);
        // The setting is static and so holds for the whole process. A failing QVERIFY returns from
        // the test at once, and without this guard the next row or test would go on keeping its
        // creates in this row's file.
        const auto forget = qScopeGuard([] { CCreateBase::keepUnsettledIn(QString()); });
        CAnalysisData registry(&client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        // Tells whether the given registry has the row's definition. The explicit bool return type
        // turns the different pointer types into one result, and the registry is a parameter
        // because the test asks both its own and a freshly loaded one.
        const auto held = [&](CAnalysisData& in) -> bool {
            switch (EDefinitionKind(kind)) {
            case EDefinitionKind::eLandmark:
                return in.getLandmarkByModalityAndName(kCeph, name);
            case EDefinitionKind::eGuideline:
                return in.getGuidelineByModalityAndName(kCeph, name);
            case EDefinitionKind::eMeasurement:
                return in.getMeasurementsByModalityAndName(kCeph, name);
            case EDefinitionKind::eAnalysis:
                return in.getAnalysisByModalityAndName(kCeph, name);
            case EDefinitionKind::eRace: // the race dialog's own test
                break;
            }
            return false;
        };
        // Starts as true so that a kind whose case adds nothing, as with eRace, fails at the check
        // that the add was refused instead of passing unnoticed.
        bool added = true;
        switch (EDefinitionKind(kind)) {
        case EDefinitionKind::eLandmark: {
            // The definition lives only inside its case block. It is gone when the check runs
            // later, so that check has nothing but the kept create to work from.
            CLandmark landmark(&client, kCeph, name, label, true);
            landmark.setType(CLandmark::eHardTissue);
            added = registry.addLandmark(&landmark);
            break;
        }
        case EDefinitionKind::eGuideline: {
            CGuideline line(&client, kCeph, name, label, true);
            line.setType(CGuideline::eArc);
            line.setStarting(0.1f);
            line.setEnding(2.5f);
            line.setParams({{QStringLiteral("landmark"), QStringLiteral("S")}, {QStringLiteral("landmark"), QStringLiteral("N")}});
            added = registry.addGuideline(&line);
            break;
        }
        case EDefinitionKind::eMeasurement: {
            CMeasurement measurement(&client, kCeph, name, label, true);
            measurement.setShortName(QStringLiteral("LM"));
            added = registry.addMeasurement(&measurement);
            break;
        }
        case EDefinitionKind::eAnalysis: {
            CAnalysis analysis(&client, kCeph, name, label, true, false);
            analysis.clearGroupsAndGuidelines();
            analysis.setStoredGuidelineNames({QStringLiteral("SN")});
            added = registry.addAnalysis(&analysis);
            break;
        }
        case EDefinitionKind::eRace:
            break;
        }
        // A lost answer counts as a failed add, although the server may have stored the
        // definition. The registry stays without it until it is settled and reloaded.
        QVERIFY(!added);
        QVERIFY(!held(registry));
        // The server back without losing answers, however many its network layer sent again.
        server.stop();
        // The same name means the same folder, so the create that the first server carried out is
        // still stored there.
        QVERIFY2(startServer(server, client, QStringLiteral("lost") + path, {}, &log), qPrintable(server.errorText()));
        // Started again: the kept creates read back.
        CCreateBase::keepUnsettledIn(QString());
        // Switching away from the file and back makes the list come from the file and not from
        // what the process still had in memory, which is what a restarted editor would see.
        CCreateBase::keepUnsettledIn(kept);
        // The kept create belongs to one modality and must not be listed for another.
        QVERIFY(unsettledDefinitions(EDefinitionKind(kind), QStringLiteral("Cephalo_PA")).isEmpty());
        const QVector<SUnsettledDefinition> listed = unsettledDefinitions(EDefinitionKind(kind), kCeph);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().label, label);
        // The result is a status code compared as an int. eFoundFirst is the outcome for this
        // case: the definition sent at first is found stored, so there is no need to send it
        // again.
        QCOMPARE(checkUnsettledDefinition(&client, listed.first()), int(CCreateBase::eFoundFirst));
        QVERIFY(unsettledDefinitions(EDefinitionKind(kind), kCeph).isEmpty());
        // The check is given the client but no registry, so the definition reaches this registry
        // through the reload of its kind.
        QCOMPARE(reloadDefinitions(registry, EDefinitionKind(kind)), 0);
        QVERIFY(held(registry));
        // The whole path is compared, so "landmarks/name/..." and "landmarksbyallmodalities" do
        // not count, just requests to the collection itself. The log path is the same for both
        // runs, so the one entry is the create sent before the restart.
        QCOMPARE(requestedPaths(log).count(path), 1);
        // A newly built registry has nothing from the earlier steps, so finding the definition
        // here shows that the server holds it.
        CAnalysisData fresh(&client);
        QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
        QVERIFY(held(fresh));
    }

    // An analysis added again, in a new window, after its add's answer and
    // checks were lost, with other fields (row "changed") or the same: the
    // lost one is settled first, and the server holds one analysis with the
    // last press's fields. Sent once; the change goes as an update. (After a
    // restart the editor's list shows the stored one, and its strip settles it.)
    void lostAnalysisAddedAgain_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("the same") << false;
    }
    // The first add loses its answers, the server is restarted, and the second add has to settle
    // the first before it can succeed. The kept file is not read back here, so the second add
    // works with what the same process still knows.
    void lostAnalysisAddedAgain()
    {
        QFETCH(bool, changed);
        using kpquellarclient::CCreateBase;
        const QString api = QStringLiteral("/api/v1/zezedor/analyses");
        const QString name = QStringLiteral("Again");
        // Each row gets its own folder, so the analysis "Again" that one row leaves on its server
        // cannot be found by the other.
        const QString folder = changed ? QStringLiteral("againchanged") : QStringLiteral("againsame");
        ktest::CImagingServerStandin server;
        kprestclient::CHttpClient client;
        QString log;
        QVERIFY2(startServer(server, client, folder, losingCreates(api), &log), qPrintable(server.errorText()));
        const QString kept = ktest::environment().root() + QStringLiteral("/unsettled-") + folder + QStringLiteral(".json");
        CCreateBase::keepUnsettledIn(kept);
        const auto forget = qScopeGuard([] { CCreateBase::keepUnsettledIn(QString()); });
        // Builds a new analysis for every call, as a newly opened window would, so nothing of the
        // first press carries over in the object itself.
        const auto add = [&](CAnalysisData& registry, const QString& label, const QStringList& guidelines) {
            CAnalysis analysis(&client, kCeph, name, label, true, false);
            analysis.clearGroupsAndGuidelines();
            analysis.setStoredGuidelineNames(guidelines);
            return registry.addAnalysis(&analysis);
        };
        CAnalysisData registry(&client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QVERIFY(!add(registry, QStringLiteral("First"), {QStringLiteral("SN")}));
        QCOMPARE(unsettledDefinitions(EDefinitionKind::eAnalysis, kCeph).size(), 1);
        server.stop();
        QVERIFY2(startServer(server, client, folder, {}, &log), qPrintable(server.errorText()));
        const QString label = changed ? QStringLiteral("Second") : QStringLiteral("First");
        const QStringList guidelines =
            changed ? QStringList {QStringLiteral("SN"), QStringLiteral("FH")} : QStringList {QStringLiteral("SN")};
        // The second press is a plain add as far as the registry can tell; that the analysis may
        // exist already is known from the unsettled create alone.
        QVERIFY(!registry.getAnalysisByModalityAndName(kCeph, name));
        QVERIFY(add(registry, label, guidelines));
        QVERIFY(unsettledDefinitions(EDefinitionKind::eAnalysis, kCeph).isEmpty());
        QCOMPARE(ktest::countLoggedRequests(log, QStringLiteral("POST"), api), 1);
        // In the row "changed" the label goes from First to Second and the guidelines from SN to
        // SN and FH, which takes one PUT. In the other row the stored analysis already matches, so
        // no PUT is sent.
        QCOMPARE(ktest::countLoggedRequests(log, QStringLiteral("PUT"), api), changed ? 1 : 0);
        CAnalysisData fresh(&client);
        QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
        // Entries are counted by walking the list, because the lookup by name returns a single
        // analysis and would hide a duplicate.
        int held = 0;
        for (const CAnalysis* one : fresh.getAnalysesByModality(kCeph))
            held += one->getName() == name ? 1 : 0;
        QCOMPARE(held, 1);
        const CAnalysis* stored = fresh.getAnalysisByModalityAndName(kCeph, name);
        QVERIFY(stored);
        QCOMPARE(stored->getLabel(), label);
        QStringList storedGuidelines = stored->getGuidelineNames();
        // Both lists are sorted before they are compared, so the order of the guidelines is not
        // part of this check.
        storedGuidelines.sort();
        QStringList expected = guidelines;
        expected.sort();
        QCOMPARE(storedGuidelines, expected);
    }

    // Queries on data with cycles end; the walk takes the last parameter first.
    void landmarkQueries()
    {
        // Builds two cycles, one of measurements (CycA and CycB name each other) and one of
        // landmarks (LoopX and LoopY). A walk that did not remember where it had been would never
        // return from either.
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        const auto param = [](const char* kind, const char* value) {
            return SFormulaParam{QLatin1String(kind), QLatin1String(value)};
        };
        CMeasurement first(&m_client, kCeph, QStringLiteral("CycA"), QStringLiteral("CycA"), true);
        // The kind is written once as "Landmark" and elsewhere as "landmark". Go still appears in
        // the results below, so the kind has to be matched without regard to case.
        first.setFormulaParams({param("Landmark", "Go"), param("measurement", "CycB"), param("landmark", "Me")});
        CMeasurement second(&m_client, kCeph, QStringLiteral("CycB"), QStringLiteral("CycB"), true);
        second.setFormulaParams({param("measurement", "CycA"), param("landmark", "Pogonion")});
        // Both measurements have to be in the registry before the queries, as the walk follows
        // them by name. CycA can be added while the CycB it names does not exist yet.
        QVERIFY(registry.addMeasurement(&first));
        QVERIFY(registry.addMeasurement(&second));
        CLandmark loopX(&m_client, kCeph, QStringLiteral("LoopX"), QStringLiteral("LoopX"), true);
        loopX.setType(CLandmark::typeFromIndex(4));
        loopX.setParams({param("landmark", "LoopY"), param("landmark", "S")});
        CLandmark loopY(&m_client, kCeph, QStringLiteral("LoopY"), QStringLiteral("LoopY"), true);
        loopY.setType(CLandmark::typeFromIndex(4));
        loopY.setParams({param("landmark", "LoopX"), param("landmark", "N")});
        QVERIFY(registry.addLandmark(&loopX));
        QVERIFY(registry.addLandmark(&loopY));

        // From CycA, the last parameter gives Me; CycB then gives Pogonion and leads back to CycA,
        // where the walk stops; Go comes last.
        QCOMPARE(registry.getLandmarkListFromParams(kCeph, param("measurement", "CycA"), 0),
                 QVector<QString>({"Me", "Pogonion", "Go"}));
        // LoopX and LoopY are constructed from others and do not appear themselves. What remains
        // is N, reached through LoopY, and then S, which LoopX names directly.
        QCOMPARE(registry.getLandmarNameFromConstructed(kCeph, QStringLiteral("LoopX")), QVector<QString>({"N", "S"}));
        QCOMPARE(registry.getLandmarkListByAnalysis(kCeph, QStringLiteral("Steiner"), 4),
                 QVector<QString>({"OccI", "Scl"}));

        CAnalysis loops(&m_client, kCeph, QStringLiteral("Loops"), QStringLiteral("Loops"), true, false);
        loops.clearGroupsAndGuidelines();
        loops.setMeasurementGroups({SMeasurementsGroup{QStringLiteral("G"), {}}});
        QVERIFY(registry.addAnalysis(&loops));
        CAnalysis* held = registry.getAnalysisByModalityAndName(kCeph, QStringLiteral("Loops"));
        // The edited groups and the landmark list are set on the registry's object without a
        // modify. The query below sees them at once, so it reads the analysis as edited and not as
        // stored on the server.
        held->setEditedMeasurementGroups({SEditedMeasurementsGroup{QStringLiteral("G"), {QStringLiteral("CycA")}, {}}});
        held->setLandmarkList({QStringLiteral("LoopX")});
        // The landmark list comes first, where LoopX gives N and S. The parameters of CycA follow
        // in their own order: Go, then CycB with Pogonion, and Me. A name reached more than once
        // through the cycle is listed once.
        QCOMPARE(registry.getSimpleLandmarkListByAnalysis(kCeph, QStringLiteral("Loops")),
                 QVector<QString>({"N", "S", "Go", "Pogonion", "Me"})); // each parameter of CycA walks on its own
        QVERIFY(registry.getSimpleLandmarkListByAnalysis(kCeph, QStringLiteral("Nowhere")).isEmpty());

        // CycB, added above, names Pogonion as a parameter.
        QVERIFY(registry.isLandmarkInUse(QStringLiteral("Pogonion")));
        QVERIFY(!registry.isLandmarkInUse(QStringLiteral("Pronasale"))); // only a landmark and analyses name it
    }

    // Landmarks stay per modality in reply order, a name held twice included.
    void landmarksInReplyOrder()
    {
        // The first half feeds a handmade reply straight into the registry, with no load before
        // it, to control order and duplicates exactly. The second half loads from the server and
        // checks that add, modify and remove leave the other entries where they were.
        CAnalysisData registry(&m_client);
        const auto landmark = [](const char* name, const char* label) {
            return QJsonObject{{"name", name}, {"label", label}, {"type", "HL"}};
        };
        // The reply has the form of the landmarksbyallmodalities answer: a list of modalities,
        // each with its own landmark list. Dup stands twice in the first modality and once in the
        // second.
        const QJsonObject reply{
            {"modalities",
             QJsonArray{QJsonObject{{"modality", kCeph},
                                    {"landmarks", QJsonArray{landmark("Dup", "First"), landmark("S", "Sella"),
                                                             landmark("Dup", "Second")}}},
                        QJsonObject{{"modality", "Panorama"}, {"landmarks", QJsonArray{landmark("Dup", "Third")}}}}}};
        registry.takeLandmarksReply(reply);
        QStringList labels;
        for (const CLandmark* held : registry.getLandmarksByModality(kCeph))
            labels.append(held->getLabel());
        QCOMPARE(labels, QStringList({"First", "Sella", "Second"}));
        QCOMPARE(registry.getLandmarkNames(kCeph), QStringList({"Dup", "S", "Dup"}));
        // With a name held twice, the lookup gives the entry listed first, here the one labelled
        // First and not Second.
        QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, QStringLiteral("Dup"))->getLabel(), QStringLiteral("First"));
        QCOMPARE(registry.getLandmarksByModality(QStringLiteral("Panorama")).size(), 1);
        // The label map has one entry per name over all modalities, so later entries overwrite
        // earlier ones: First, then Second, then Third. A label found by name alone can therefore
        // come from another modality than the one at hand.
        QCOMPARE(registry.getLandmarkLabelByName(QStringLiteral("Dup")), QStringLiteral("Third")); // written last
        // Takes the handmade landmarks out again, so the comparisons after the load deal with the
        // server's landmarks alone.
        registry.clearLandmarks();
        QVERIFY(registry.getLandmarksByModality(kCeph).isEmpty());

        // Changes through the server keep the list's order.
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CLandmark extra(&m_client, kCeph, QStringLiteral("Extra"), QStringLiteral("Extra point"), true);
        extra.setType(CLandmark::typeFromIndex(0));
        QVERIFY(registry.addLandmark(&extra));
        QList<CLandmark*> list = registry.getLandmarksByModality(kCeph);
        // An added landmark goes to the end of its modality's list, and what stands there is the
        // registry's own object, not the local one.
        CLandmark* held = list.last();
        QVERIFY(held != &extra && held->getName() == QStringLiteral("Extra"));
        QCOMPARE(list.first()->getName(), registry.getLandmarkNames(kCeph).first());
        held->setLabel(QStringLiteral("Extra landmark"));
        QVERIFY(registry.modifyLandmark(held));
        // The list taken before the modify still matches pointer for pointer: modifying the held
        // object neither moves nor replaces it.
        QCOMPARE(registry.getLandmarksByModality(kCeph), list);
        QCOMPARE(registry.getLandmarkNameByLabel(QStringLiteral("Extra landmark")), QStringLiteral("Extra"));
        QVERIFY(registry.removeLandmark(held));
        // The earlier list without its last entry is the expected result, so this comparison would
        // also catch a change in the order of the others.
        list.removeLast();
        QCOMPARE(registry.getLandmarksByModality(kCeph), list);
        QVERIFY(!registry.getLandmarkByModalityAndName(kCeph, QStringLiteral("Extra")));
        delete held;
    }

    // A server that lists a landmark twice: the registry keeps the modality's
    // landmarks as the reply lists them, both entries included; a modify puts
    // the changed one in the place of every entry of its name, a remove takes
    // them all out, each after the server took the change.
    void landmarkListedTwice()
    {
        // The server is told at its start to list Twin twice, before that landmark exists. The add
        // then gives the registry one entry, and the reload is what brings in the second.
        ktest::CImagingServerStandin server;
        kprestclient::CHttpClient client;
        QString logFile;
        QVERIFY2(startServer(server, client, QStringLiteral("twice"),
                             {QStringLiteral("--list-twice"), QStringLiteral("landmarks"), kCeph, QStringLiteral("Twin")},
                             &logFile),
                 qPrintable(server.errorText()));
        // Used by serverReply to read the server directly, past the registry and its client.
        const QString token = server.requestUserToken();
        CAnalysisData registry(&client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CLandmark twin(&client, kCeph, QStringLiteral("Twin"), QStringLiteral("Twin point"), true);
        twin.setType(CLandmark::typeFromIndex(0));
        QVERIFY(registry.addLandmark(&twin));
        QSignalSpy updated(&registry, &CAnalysisData::signalLandmarksUpdated);
        QCOMPARE(registry.reloadLandmarks(), 0);
        QCOMPARE(updated.count(), 1);

        // The reply's order, modality by modality.
        const QJsonArray modalities =
            serverReply(server, token, QStringLiteral("/api/v1/zezedor/landmarksbyallmodalities"))
                .second.value(QStringLiteral("modalities")).toArray();
        // Without this check an empty or failed reply would let the loop below pass without
        // comparing anything.
        QVERIFY(!modalities.isEmpty());
        for (const QJsonValue& entry : modalities) {
            const QString modality = entry.toObject().value(QStringLiteral("modality")).toString();
            QStringList listed;
            for (const QJsonValue& landmark : entry.toObject().value(QStringLiteral("landmarks")).toArray())
                listed.append(landmark.toObject().value(QStringLiteral("name")).toString());
            // The names are compared position by position, so a dropped duplicate fails here just
            // as a changed order does.
            QCOMPARE(names(registry.getLandmarksByModality(modality)), listed);
        }
        QList<CLandmark*> list = registry.getLandmarksByModality(kCeph);
        const int first = names(list).indexOf(QStringLiteral("Twin"));
        const int second = names(list).lastIndexOf(QStringLiteral("Twin"));
        QVERIFY(first >= 0 && second > first);
        // The two entries are separate objects with the same name, which is why ownership has to
        // be followed closely in the modify and remove below.
        QVERIFY(list.at(first) != list.at(second));
        QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, QStringLiteral("Twin")), list.at(first));

        // Modify: the server's record changes; every entry of the name is the changed object.
        CLandmark* edited = list.at(second);
        CLandmark* replaced = list.at(first); // out of the registry after the modify: ours to delete
        edited->setLabel(QStringLiteral("Twin landmark"));
        QVERIFY(registry.modifyLandmark(edited));
        QCOMPARE(serverReply(server, token, QStringLiteral("/api/v1/zezedor/landmarks/name/Twin/modality/") + kCeph)
                     .second.value(QStringLiteral("landmarkInfo")).toObject().value(QStringLiteral("label")).toString(),
                 QStringLiteral("Twin landmark"));
        // This is the expected list: one pointer now stands in two places. Code that deletes
        // landmarks by walking such a list would free that object twice unless it skips repeats.
        list[first] = edited;
        list[second] = edited;
        QCOMPARE(registry.getLandmarksByModality(kCeph), list);
        QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, QStringLiteral("Twin")), edited);
        QCOMPARE(registry.getLandmarkNameByLabel(QStringLiteral("Twin landmark")), QStringLiteral("Twin"));
        // The old label has to leave the label map even though two entries carried it before the
        // change.
        QVERIFY(registry.getLandmarkNameByLabel(QStringLiteral("Twin point")).isEmpty());

        // Remove: gone from the server and from every place in the list; the rest keeps its order.
        QVERIFY(registry.removeLandmark(edited));
        QCOMPARE(serverReply(server, token, QStringLiteral("/api/v1/zezedor/landmarks/name/Twin/modality/") + kCeph)
                     .first,
                 404);
        // removeAll takes the pointer out of both places of the expected list, where removeOne
        // would leave the second.
        list.removeAll(edited);
        QCOMPARE(registry.getLandmarksByModality(kCeph), list);
        QVERIFY(!registry.getLandmarkByModalityAndName(kCeph, QStringLiteral("Twin")));
        QVERIFY(registry.getLandmarkLabelByName(QStringLiteral("Twin")).isEmpty());
        // Two objects are left to free: the edited one, deleted once although it stood in two
        // places, and the first entry that the modify put out of the registry.
        delete edited;
        delete replaced;
    }
};

// The test class carries Q_OBJECT and is defined in a .cpp file, so its moc output has to be
// included at the end of the same file; without it the class would lack its meta-object and Qt
// Test could not find the slots.
KALVORA_TEST_GUILESS_MAIN(TestFormularyRegistry)
#include "test_registry.moc"
