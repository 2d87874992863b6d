// Loading analysis definitions from a loopback server: the registry's full
// load, its failure paths and waits, and the definitions loading themselves.
#include "analysis/canalysisdata.h"
#include "analysisfixture.h"
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"

#include <QHash>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kalvora;
using analysistest::CLogCapture;

namespace {
const QString kCeph = QStringLiteral("Cephalo_Lateral");
const QByteArray kApi = "/api/v1/zezedor/";

const QList<QByteArray> kFullLoadOrder = {
    kApi + "recordsetmodalitiesp2",      kApi + "analysesbyallmodalities",
    kApi + "landmarksbyallmodalities",   kApi + "guidelinesbyallmodalities",
    kApi + "measurementsbyallmodalities", kApi + "formulas",
    kApi + "landmarksp4/simulationname/All"};

ktest::SScriptedReply jsonReply(const QByteArray& body, int status = 200)
{
    ktest::SScriptedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

ktest::SScriptedReply fixtureReply(const QByteArray& path)
{
    static const QHash<QByteArray, QString> files = {
        {kFullLoadOrder.at(0), "recordsetmodalitiesp2.json"},  {kFullLoadOrder.at(1), "analysesbyallmodalities.json"},
        {kFullLoadOrder.at(2), "landmarksbyallmodalities.json"}, {kFullLoadOrder.at(3), "guidelinesbyallmodalities.json"},
        {kFullLoadOrder.at(4), "measurementsbyallmodalities.json"}, {kFullLoadOrder.at(5), "formulas.json"},
        {kFullLoadOrder.at(6), "landmarksp4.json"}};
    const auto it = files.constFind(path);
    if (it == files.constEnd())
        return jsonReply(R"({"errorCode":0})", 404);
    return jsonReply(analysistest::replyBytes(it.value()));
}

QString failureLine(const char* request, int networkError, int errorCode)
{
    return QStringLiteral("%1 : QNetworkReply::NetworkError (%2), Quellar Response Error Code (%3)")
        .arg(QLatin1String(request)).arg(networkError).arg(errorCode);
}

QString loadLine(const char* suffix)
{
    return QStringLiteral("loadAllAnalysisDataFromServer()") + QLatin1String(suffix);
}
} // namespace

class TestAnalysisLoading : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_server.setResponder([this](const ktest::SRecordedRequest& request) {
            const auto it = m_overrides.constFind(request.path);
            return it != m_overrides.constEnd() ? it.value() : fixtureReply(request.path);
        });
    }

    void init()
    {
        QTest::qWait(20); // requests of the previous case still on their way
        m_server.clear();
        m_overrides.clear();
        qunsetenv("KALVORA_WAIT_REQUEST");
        qunsetenv("KALVORA_WAIT_LIST");
    }

    void fullLoadInOrderThenRefusedThenForced()
    {
        CLogCapture log;
        CAnalysisData registry(&m_client);
        QSignalSpy notify(&registry, &AData::signalNotify);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(registry.getState(), AData::eLoaded);
        QCOMPARE(notify.count(), 2);
        QCOMPARE(notify.at(0).at(0).value<AData::ESTATE>(), AData::eLoading);
        QCOMPARE(notify.at(1).at(0).value<AData::ESTATE>(), AData::eLoaded);
        QVERIFY(registry.getFormulas().isEmpty()); // arrives after the load returned
        QVERIFY(m_server.waitForRequests(7));
        QList<QByteArray> targets;
        for (const auto& request : m_server.requests())
            targets.append(request.target);
        QCOMPARE(targets, kFullLoadOrder);
        QTRY_COMPARE(registry.getFormulas().size(), 3);
        QTRY_COMPARE(registry.getLandmarkListBySimulation("VTOSTO").size(), 3);

        QCOMPARE(registry.getAnalysisModalities(), QStringList({"Cephalo_Lateral", "Photo_Lateral"}));
        QCOMPARE(registry.getAnalysesByModality(kCeph).size(), 3);
        QCOMPARE(registry.getSimpleLandmarkListByAnalysis(kCeph, "Steiner").size(), 7);
        QCOMPARE(registry.getMeasurementsByModalityAndName(kCeph, "Scaled")->getFormulaParams().at(1).value,
                 QStringLiteral("1.23457e+06"));
        const int names = registry.getLandmarkNames(kCeph).size();

        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), -1);
        QCOMPARE(log.count('I', loadLine(" : Should call clear() before loading or set bForced VTRUE.")), 1);
        QCOMPARE(m_server.requestCount(), 7);
        QCOMPARE(registry.getState(), AData::eLoaded);

        QCOMPARE(registry.loadAllAnalysisDataFromServer(true), 0);
        QCOMPARE(registry.getLandmarkNames(kCeph).size(), names);
        QVERIFY(m_server.waitForRequests(14));
        registry.clear();
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(registry.getLandmarkNames(kCeph).size(), names);
        QCOMPARE(log.count('W', loadLine(" : Failed to retrieve analyses. Stop proceeding.")), 0);
        QVERIFY(m_server.waitForRequests(21));
    }

    void failedStepsEndNotLoaded_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("infoLine");
        QTest::addColumn<QString>("warningLine");
        QTest::addColumn<int>("requests");
        QTest::newRow("modalities")
            << kFullLoadOrder.at(0) << 500 << QByteArray("{}") << failureLine("CGetRecordsetModalitiesP2", 401, 0)
            << loadLine(" : Failed to retrieve analysis modalities. Stop proceeding.") << 1;
        QTest::newRow("analyses")
            << kFullLoadOrder.at(1) << 500 << QByteArray("{}") << failureLine("CGetAnalysesByAllModalities", 401, 0)
            << loadLine(" : Failed to retrieve analyses. Stop proceeding.") << 7;
        QTest::newRow("landmarks, server error code")
            << kFullLoadOrder.at(2) << 200 << QByteArray(R"({"errorCode":3,"modalities":[]})")
            << failureLine("CGetLandmarksByAllModalities", 0, 3)
            << loadLine(" : Failed to retrieve landmarks(-1). Stop proceeding.") << 7;
        QTest::newRow("guidelines, not found")
            << kFullLoadOrder.at(3) << 404 << QByteArray("{}") << failureLine("CGetGuidelinesByAllModalities", 203, 0)
            << loadLine(" : Failed to retrieve guidelines(-1). Stop proceeding.") << 7;
        QTest::newRow("measurements, negative error code")
            << kFullLoadOrder.at(4) << 200 << QByteArray(R"({"errorCode":-5})")
            << failureLine("CGetMeasurementsByAllModalities", 0, -5)
            << loadLine(" : Failed to retrieve measurements(-1). Stop proceeding.") << 7;
        // Replies that hold no list could not be read: never taken for a registry without definitions.
        QTest::newRow("modalities, without their list")
            << kFullLoadOrder.at(0) << 200 << QByteArray(R"({"errorCode":0})")
            << failureLine("CGetRecordsetModalitiesP2", 0, -1)
            << loadLine(" : Failed to retrieve analysis modalities. Stop proceeding.") << 1;
        QTest::newRow("analyses, empty body")
            << kFullLoadOrder.at(1) << 200 << QByteArray() << failureLine("CGetAnalysesByAllModalities", 0, -1)
            << loadLine(" : Failed to retrieve analyses. Stop proceeding.") << 7;
        QTest::newRow("landmarks, empty object")
            << kFullLoadOrder.at(2) << 200 << QByteArray("{}") << failureLine("CGetLandmarksByAllModalities", 0, -1)
            << loadLine(" : Failed to retrieve landmarks(-1). Stop proceeding.") << 7;
        QTest::newRow("guidelines, a modality without its list")
            << kFullLoadOrder.at(3) << 200 << QByteArray(R"({"errorCode":0,"modalities":[{"modality":"Cephalo_Lateral"}]})")
            << failureLine("CGetGuidelinesByAllModalities", 0, -1)
            << loadLine(" : Failed to retrieve guidelines(-1). Stop proceeding.") << 7;
        QTest::newRow("measurements, wrong types")
            << kFullLoadOrder.at(4) << 200 << QByteArray(R"({"errorCode":0,"modalities":[{"modality":3,"measurements":"SNA"}]})")
            << failureLine("CGetMeasurementsByAllModalities", 0, -1)
            << loadLine(" : Failed to retrieve measurements(-1). Stop proceeding.") << 7;
    }
    void failedStepsEndNotLoaded()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, infoLine);
        QFETCH(QString, warningLine);
        QFETCH(int, requests);
        m_overrides.insert(path, jsonReply(body, status));
        CLogCapture log;
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), -1);
        QCOMPARE(registry.getState(), AData::eNotLoaded);
        QVERIFY(registry.getAnalysisModalities().isEmpty());
        QVERIFY(registry.getAnalysesByModality(kCeph).isEmpty());
        QVERIFY(!registry.getLandmarkByModalityAndName(kCeph, "S"));
        QVERIFY(!registry.getMeasurementsByModalityAndName(kCeph, "SNA"));
        QCOMPARE(log.count('I', infoLine), 1);
        QCOMPARE(log.count('W', warningLine), 1);
        QVERIFY(m_server.waitForRequests(requests));
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), requests);
        if (requests == 7) // already requested: still applied
            QTRY_COMPARE(registry.getFormulas().size(), 3);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), -1); // the same failure again, not refused
        QCOMPARE(log.count('I', loadLine(" : Should call clear() before loading or set bForced VTRUE.")), 0);
        QVERIFY(m_server.waitForRequests(2 * requests));
    }

    void laterReplyFailuresKeepLists()
    {
        m_overrides.insert(kFullLoadOrder.at(5), jsonReply("{}", 500));
        m_overrides.insert(kFullLoadOrder.at(6), jsonReply(R"({"errorCode":9})"));
        CLogCapture log;
        CAnalysisData registry(&m_client);
        registry.takeFormulasReply(analysistest::replyObject("formulas.json"));
        registry.takeSimulationLandmarksReply(analysistest::replyObject("landmarksp4.json"));
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QTRY_COMPARE(log.count('I', failureLine("CGetFormulas", 401, 0)), 1);
        QTRY_COMPARE(log.count('I', failureLine("CGetLandmarksP4", 0, 9)), 1);
        QCOMPARE(registry.getFormulas().size(), 3);
        QCOMPARE(registry.getLandmarkListBySimulation("Profilogram").size(), 1);
    }

    void waits_data()
    {
        QTest::addColumn<QByteArray>("requestWait");
        QTest::addColumn<QByteArray>("listWait");
        QTest::addColumn<char>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("request's own time-out first")
            << QByteArray("200") << QByteArray("5000") << 'I' << failureLine("CGetLandmarksByAllModalities", 5, 0);
        QTest::newRow("caller's wait first")
            << QByteArray("5000") << QByteArray("200") << 'D' << QStringLiteral("CGetLandmarksByAllModalities : Not responding");
    }
    void waits()
    {
        QFETCH(QByteArray, requestWait);
        QFETCH(QByteArray, listWait);
        QFETCH(char, level);
        QFETCH(QString, line);
        qputenv("KALVORA_WAIT_REQUEST", requestWait);
        qputenv("KALVORA_WAIT_LIST", listWait);
        ktest::SScriptedReply late = fixtureReply(kFullLoadOrder.at(2));
        late.delayMs = 700;
        m_overrides.insert(kFullLoadOrder.at(2), late);
        CLogCapture log;
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), -1);
        QCOMPARE(log.count(level, line), 1);
        QCOMPARE(registry.getState(), AData::eNotLoaded);
        QTest::qWait(1000); // the late reply changes nothing
        QVERIFY(registry.getLandmarkNames(kCeph).isEmpty());
        QCOMPARE(registry.getState(), AData::eNotLoaded);
    }

    void definitionsLoadThemselves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("line");
        const int loaded = AData::eLoaded;
        const int notLoaded = AData::eNotLoaded;
        QTest::newRow("analysis")
            << 0 << kCeph << kApi + "analyses/name/Std/modality/Cephalo_Lateral" << 200
            << QByteArray(R"({"errorCode":0,"analysisInfo":{"analysisName":"Std","analysisLabel":"New","disused":true,
                   "landmarks":[{"name":"S"}],"guidelines":[{"name":"SN"}],
                   "measurementGroups":[{"name":"G","measurements":[{"name":"SNA","displayInfo":{"RATIO":0.5}}]}]}})")
            << loaded << QString();
        QTest::newRow("analysis, other name")
            << 0 << kCeph << kApi + "analyses/name/Std/modality/Cephalo_Lateral" << 200
            << QByteArray(R"({"errorCode":0,"analysisInfo":{"analysisName":"std"}})") << notLoaded
            << QStringLiteral("CGetAnalyses : Analysis name does not match. request(Std) response(std)");
        QTest::newRow("analysis, wrong-case modality")
            << 0 << "cephalo_lateral" << kApi + "analyses/name/Std/modality/" << 500 << QByteArray("{}") << notLoaded
            << failureLine("CGetAnalyses", 401, 0);
        QTest::newRow("landmark")
            << 1 << kCeph << kApi + "landmarks/name/Std/modality/Cephalo_Lateral" << 200
            << QByteArray(R"({"errorCode":0,"landmarkInfo":{"name":"Std","label":"New","type":"CL","bitmask":-2,
                   "params":[{"landmark":"S"}]}})")
            << loaded << QString();
        QTest::newRow("landmark, refused")
            << 1 << kCeph << kApi + "landmarks/name/Std/modality/Cephalo_Lateral" << 200
            << QByteArray(R"({"errorCode":4,"landmarkInfo":{"name":"Std","label":"New"}})") << notLoaded
            << failureLine("CGetLandmarksP2", 0, 4);
        QTest::newRow("landmark, other name")
            << 1 << kCeph << kApi + "landmarks/name/Std/modality/Cephalo_Lateral" << 200
            << QByteArray(R"({"errorCode":0,"landmarkInfo":{"name":"S","label":"New"}})") << notLoaded << QString();
        QTest::newRow("guideline")
            << 2 << "TMJ" << kApi + "guidelines/name/Std/modality/TMJ" << 200
            << QByteArray(R"({"errorCode":0,"guidelineInfo":{"name":"Std","label":"New","type":"A","starting":0.1}})")
            << loaded << QString();
        QTest::newRow("guideline, not found")
            << 2 << "TMJ" << kApi + "guidelines/name/Std/modality/TMJ" << 404 << QByteArray("{}") << notLoaded
            << failureLine("CGetGuidelines", 203, 0);
        QTest::newRow("measurement")
            << 3 << kCeph << kApi + "measurements/name/Std/modality/Cephalo_Lateral" << 200
            << QByteArray(R"({"errorCode":0,"measurementInfo":{"name":"Std","label":"New",
                   "params":[{"constant":1234567}],"standardData":[{"mean":"1.5||2"}]}})")
            << loaded << QString();
        QTest::newRow("measurement, failed")
            << 3 << kCeph << kApi + "measurements/name/Std/modality/Cephalo_Lateral" << 500 << QByteArray("{}")
            << notLoaded << failureLine("CGetMeasurements", 401, 0);
    }
    void definitionsLoadThemselves()
    {
        QFETCH(int, kind);
        QFETCH(QString, modality);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(QString, line);
        m_overrides.insert(target, jsonReply(body, status));
        CLogCapture log;
        std::unique_ptr<AData> object;
        QString label;
        switch (kind) {
        case 0: object.reset(new CAnalysis(&m_client, modality, "Std", "Old", false, false)); break;
        case 1: object.reset(new CLandmark(&m_client, modality, "Std", "Old", false)); break;
        case 2: object.reset(new CGuideline(&m_client, modality, "Std", "Old", false)); break;
        default: object.reset(new CMeasurement(&m_client, modality, "Std", "Old", false)); break;
        }
        QSignalSpy notify(object.get(), &AData::signalNotify);
        int sent = -1;
        if (auto* a = qobject_cast<CAnalysis*>(object.get()))
            sent = a->loadDataFromServer(modality, "Std");
        else if (auto* l = qobject_cast<CLandmark*>(object.get()))
            sent = l->loadDataFromServer(modality, "Std");
        else if (auto* g = qobject_cast<CGuideline*>(object.get()))
            sent = g->loadDataFromServer(modality, "Std");
        else if (auto* m = qobject_cast<CMeasurement*>(object.get()))
            sent = m->loadDataFromServer(modality, "Std");
        QCOMPARE(sent, 0);
        QCOMPARE(object->getState(), AData::eLoading);
        QTRY_COMPARE(notify.count(), 2);
        QCOMPARE(int(object->getState()), state);
        QCOMPARE(m_server.last().target, target);
        if (!line.isEmpty())
            QCOMPARE(log.count('I', line), 1);

        const auto labelOf = [&]() -> QString {
            if (auto* a = qobject_cast<CAnalysis*>(object.get())) return a->getLabel();
            if (auto* l = qobject_cast<CLandmark*>(object.get())) return l->getLabel();
            if (auto* g = qobject_cast<CGuideline*>(object.get())) return g->getLabel();
            return qobject_cast<CMeasurement*>(object.get())->getLabel();
        };
        QCOMPARE(labelOf(), state == AData::eLoaded ? QStringLiteral("New") : QStringLiteral("Old"));
        if (state != AData::eLoaded)
            return;
        if (auto* a = qobject_cast<CAnalysis*>(object.get())) {
            QVERIFY(a->isDisused());
            QCOMPARE(a->getGuidelineNames(), QStringList({"SN"}));
            QCOMPARE(a->getMeasurementGroups().at(0).measurements.at(0).ratio, 0.5f);
        } else if (auto* l = qobject_cast<CLandmark*>(object.get())) {
            QCOMPARE(int(l->getType()), 16);
            QCOMPARE(l->getBitmask(), qint64(-2));
            QCOMPARE(l->getParams().size(), 1);
        } else if (auto* g = qobject_cast<CGuideline*>(object.get())) {
            QCOMPARE(g->getStarting(), 0.1f);
        } else if (auto* m = qobject_cast<CMeasurement*>(object.get())) {
            QCOMPARE(m->getFormulaParams().at(0).value, QStringLiteral("1.23457e+06"));
            QCOMPARE(m->getStandardData().at(0).getMeanList(), QVector<float>({1.5f, 0.0f, 2.0f}));
        }
    }

    void unsendableLoadReturnsToNotLoaded()
    {
        CLandmark landmark(nullptr, kCeph, "S", "", false);
        QCOMPARE(landmark.loadDataFromServer(kCeph, "S"), -1);
        QCOMPARE(landmark.getState(), AData::eNotLoaded);
        CAnalysisData registry(nullptr);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), -1);
        QCOMPARE(registry.getState(), AData::eNotLoaded);
    }

    void destroyedDefinitionIsNotReached()
    {
        ktest::SScriptedReply late = jsonReply(R"({"errorCode":0,"landmarkInfo":{"name":"S"}})");
        late.delayMs = 200;
        m_overrides.insert(kApi + "landmarks/name/S/modality/Cephalo_Lateral", late);
        auto* landmark = new CLandmark(&m_client, kCeph, "S", "", false);
        QCOMPARE(landmark->loadDataFromServer(kCeph, "S"), 0);
        delete landmark;
        QTest::qWait(400); // no crash when the reply would have arrived
    }

private:
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    QHash<QByteArray, ktest::SScriptedReply> m_overrides;
};

KALVORA_TEST_GUILESS_MAIN(TestAnalysisLoading)
#include "test_analysisloading.moc"
