// The analysis-definition requests on the wire: the path as sent and how the
// replies fill the results.
#include "analysis/zezedor/cgetanalyses.h"
#include "analysis/zezedor/cgetanalysesbyallmodalities.h"
#include "analysis/zezedor/cgetanalysesp2.h"
#include "analysis/zezedor/cgetformulas.h"
#include "analysis/zezedor/cgetguidelines.h"
#include "analysis/zezedor/cgetguidelinesbyallmodalities.h"
#include "analysis/zezedor/cgetguidelinesp2.h"
#include "analysis/zezedor/cgetlandmarks.h"
#include "analysis/zezedor/cgetlandmarksbyallmodalities.h"
#include "analysis/zezedor/cgetlandmarksp2.h"
#include "analysis/zezedor/cgetlandmarksp4.h"
#include "analysis/zezedor/cgetmeasurements.h"
#include "analysis/zezedor/cgetmeasurementsbyallmodalities.h"
#include "analysis/zezedor/cgetmeasurementsp2.h"
#include "analysis/zezedor/cgetrecordsetmodalitiesp2.h"
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "requesttable.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kpquellarclient;
using namespace kpquellarclient::zezedor;

namespace {

struct SCase
{
    const char* name = nullptr;
    QByteArray target;
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QByteArray reply;
    std::function<void(CApiBase*)> check;
};

template <typename T>
T* as(CApiBase* r)
{
    return static_cast<T*>(r);
}

template <typename T>
std::function<CApiBase*(kprestclient::IHttpClient*)> named(const QString& name, int modality)
{
    return [=](kprestclient::IHttpClient* c) {
        auto* r = new T(c);
        r->name = name;
        r->modalityIndex = modality;
        return r;
    };
}

template <typename T>
std::function<CApiBase*(kprestclient::IHttpClient*)> listed(int modality)
{
    return [=](kprestclient::IHttpClient* c) {
        auto* r = new T(c);
        r->modalityIndex = modality;
        return r;
    };
}

template <typename T>
std::function<CApiBase*(kprestclient::IHttpClient*)> plain()
{
    return [](kprestclient::IHttpClient* c) { return new T(c); };
}

const QVector<SCase>& cases()
{
    static const QVector<SCase> table = {
        {"analysis, name encoded", "/api/v1/zezedor/analyses/name/A%2FB%201/modality/Cephalo_Lateral",
         named<CGetAnalyses>(QStringLiteral("A/B 1"), 11),
         R"({"errorCode":0,"analysisInfo":{"analysisName":"A/B 1","analysisLabel":"L","disused":true,
             "landmarks":[{"name":"S","type":"CL"},{"name":"X","type":"cl"},{"name":"Y"}]}})",
         [](CApiBase* b) {
             const SAnalysisInfo& info = as<CGetAnalyses>(b)->analysisInfo;
             QCOMPARE(info.name, QStringLiteral("A/B 1"));
             QVERIFY(info.disused);
             QCOMPARE(info.landmarks.size(), 3);
             QCOMPARE(info.landmarks.at(0).type, 4);
             QCOMPARE(info.landmarks.at(1).type, -1);
             QCOMPARE(info.landmarks.at(2).type, -1);
         }},
        {"analysis, unknown modality and non-ASCII name", "/api/v1/zezedor/analyses/name/%C3%96~/modality/",
         named<CGetAnalyses>(QStringLiteral("Ö~"), -1), R"({"errorCode":0})",
         [](CApiBase* b) { QVERIFY(as<CGetAnalyses>(b)->analysisInfo.name.isEmpty()); }},
        {"analysis list", "/api/v1/zezedor/analysesp2/modality/Captured", listed<CGetAnalysesP2>(40),
         R"({"errorCode":0,"analyses":[{"name":"a","label":"b","userAdded":true,"disused":true},{}]})",
         [](CApiBase* b) {
             const auto& list = as<CGetAnalysesP2>(b)->analyses;
             QCOMPARE(list.size(), 2);
             QVERIFY(list.at(0).userAdded && list.at(0).disused);
             QVERIFY(list.at(1).name.isEmpty());
         }},
        {"analyses of all modalities", "/api/v1/zezedor/analysesbyallmodalities", plain<CGetAnalysesByAllModalities>(),
         R"({"errorCode":0,"modalities":[{"modality":"TMJ","analyses":[{"analysisName":"X"},{"analysisName":"Y"}]},
             {"modality":"Panorama","analyses":[]}]})",
         [](CApiBase* b) {
             const auto& list = as<CGetAnalysesByAllModalities>(b)->analyses;
             QCOMPARE(list.size(), 2);
             QCOMPARE(list.at(1).first, QStringLiteral("TMJ"));
             QCOMPARE(list.at(1).second.name, QStringLiteral("Y"));
         }},
        {"formulas", "/api/v1/zezedor/formulas", plain<CGetFormulas>(),
         R"({"errorCode":0,"formulas":[{"name":"f","funcName":"g","description":"d","inputNum":3,"inputType":1,
             "outputType":2,"outputUnitType":3},{"name":"h","inputNum":2.5}]})",
         [](CApiBase* b) {
             const auto& list = as<CGetFormulas>(b)->formulas;
             QCOMPARE(list.size(), 2);
             QCOMPARE(list.at(0).getFuncName(), QStringLiteral("g"));
             QCOMPARE(list.at(0).getDescription(), QStringLiteral("d"));
             QCOMPARE(int(list.at(0).getOutputUnitType()), 3);
             QCOMPARE(list.at(1).getInputNum(), 0);
             QCOMPARE(int(list.at(1).getOutputUnitType()), 0);
         }},
        {"landmark list", "/api/v1/zezedor/landmarksp2/modality/Photo_Lateral", listed<CGetLandmarksP2>(0),
         R"({"errorCode":0,"landmarks":[{"name":"S","label":"Sella","type":"SO"}]})",
         [](CApiBase* b) { QCOMPARE(as<CGetLandmarksP2>(b)->landmarks.at(0).type, 3); }},
        {"simulation landmarks", "/api/v1/zezedor/landmarksp4/simulationname/VTOSTO",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CGetLandmarksP4(c);
             r->simulationName = eVTOSTO;
             return r;
         },
         R"({"errorCode":0,"landmarks":[{"name":"S","label":"Sella","simulationName":"VTOSTO"}]})",
         [](CApiBase* b) { QCOMPARE(as<CGetLandmarksP4>(b)->landmarks.at(0).simulationName, QStringLiteral("VTOSTO")); }},
        {"simulation landmarks, no name", "/api/v1/zezedor/landmarksp4/simulationname/", plain<CGetLandmarksP4>(),
         R"({"errorCode":0})", nullptr},
        {"guideline list", "/api/v1/zezedor/guidelinesp2/modality/TMJ", listed<CGetGuidelinesP2>(15),
         R"({"errorCode":0,"guidelines":[{"name":"SN","label":"S-N","userAdded":true}]})",
         [](CApiBase* b) { QVERIFY(as<CGetGuidelinesP2>(b)->guidelines.at(0).userAdded); }},
        {"measurement list, default flag", "/api/v1/zezedor/measurementsp2/modality/Panorama/searchjson/false",
         listed<CGetMeasurementsP2>(14),
         R"({"errorCode":0,"measurements":[{"name":"SNA","isCalculation":true}]})",
         [](CApiBase* b) { QVERIFY(as<CGetMeasurementsP2>(b)->measurements.at(0).isCalculation); }},
        {"measurement list, search", "/api/v1/zezedor/measurementsp2/modality/Extra1/searchjson/true",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CGetMeasurementsP2(c);
             r->modalityIndex = 25;
             r->searchJson = true;
             return r;
         },
         R"({"errorCode":0})", nullptr},
        {"landmark", "/api/v1/zezedor/landmarks/name/S/modality/Cephalo_PA", named<CGetLandmarks>("S", 12),
         R"({"errorCode":0,"landmarkInfo":{"name":"S","bitmask":-1,"type":"KO","descriptionImage":"AAEC"}})",
         [](CApiBase* b) {
             const SLandmarkInfo& info = as<CGetLandmarks>(b)->landmarkInfo;
             QCOMPARE(info.bitmask, -1);
             QCOMPARE(info.type, 2);
             QCOMPARE(info.descriptionImage.size(), 3);
         }},
        {"guideline", "/api/v1/zezedor/guidelines/name/S%20N/modality/TMJ", named<CGetGuidelines>("S N", 15),
         R"({"errorCode":0,"guidelineInfo":{"name":"S N","type":"A","starting":12.5,"params":[{"landmark":"S"}]}})",
         [](CApiBase* b) {
             const SGuidelineInfo& info = as<CGetGuidelines>(b)->guidelineInfo;
             QCOMPARE(info.type, 1);
             QCOMPARE(info.starting, 12.5);
             QCOMPARE(info.params.size(), 1);
         }},
        {"measurement", "/api/v1/zezedor/measurements/name/SNA/modality/Cephalo_Lateral",
         named<CGetMeasurements>("SNA", 11),
         R"({"errorCode":0,"measurementInfo":{"name":"SNA","standardData":[{"gender":"F","mean":"1|2","SD":"3"}]}})",
         [](CApiBase* b) {
             const SMeasurementInfo& info = as<CGetMeasurements>(b)->measurementInfo;
             QCOMPARE(info.standardData.size(), 1);
             QCOMPARE(info.standardData.at(0).gender, 1);
             QCOMPARE(info.standardData.at(0).mean, QStringLiteral("1|2"));
         }},
        {"landmarks of all modalities", "/api/v1/zezedor/landmarksbyallmodalities", plain<CGetLandmarksByAllModalities>(),
         R"({"errorCode":0,"modalities":[{"modality":"TMJ","landmarks":[{"name":"S"}]},
             {"modality":"TMJ","landmarks":[{"name":"N"}]}]})",
         [](CApiBase* b) { QCOMPARE(as<CGetLandmarksByAllModalities>(b)->landmarks.size(), 2); }},
        {"guidelines of all modalities", "/api/v1/zezedor/guidelinesbyallmodalities",
         plain<CGetGuidelinesByAllModalities>(),
         R"({"errorCode":0,"modalities":[{"modality":"TMJ","guidelines":[{"name":"SN"}]}]})",
         [](CApiBase* b) { QCOMPARE(as<CGetGuidelinesByAllModalities>(b)->guidelines.at(0).second.name, QStringLiteral("SN")); }},
        {"measurements of all modalities", "/api/v1/zezedor/measurementsbyallmodalities",
         plain<CGetMeasurementsByAllModalities>(),
         R"({"errorCode":0,"modalities":[{"modality":"TMJ","measurements":[{"name":"SNA"}]}]})",
         [](CApiBase* b) { QCOMPARE(as<CGetMeasurementsByAllModalities>(b)->measurements.at(0).first, QStringLiteral("TMJ")); }},
        {"modality list", "/api/v1/zezedor/recordsetmodalitiesp2", plain<CGetRecordsetModalitiesP2>(),
         R"({"errorCode":0,"modalities":[{"name":"Cephalo_Lateral","label":"Lateral"},{"label":"x"}]})",
         [](CApiBase* b) {
             const auto& list = as<CGetRecordsetModalitiesP2>(b)->modalities;
             QCOMPARE(list.size(), 2);
             QCOMPARE(list.at(0).label, QStringLiteral("Lateral"));
             QVERIFY(list.at(1).name.isEmpty());
         }},
    };
    return table;
}

} // namespace

class TestAnalysisRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }

    void wire_data() { ktest::addCaseRows(cases()); }
    void wire()
    {
        QFETCH(int, index);
        const SCase& c = cases().at(index);
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), c.reply);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(finished.at(0).toBool(), true);
        QCOMPARE(m_server.last().method, QByteArray("GET"));
        QCOMPARE(m_server.last().target, c.target);
        QVERIFY(m_server.last().body.isEmpty());
        if (c.check)
            c.check(request.get());
    }

    void errorCodeIsKept()
    {
        m_server.clear();
        m_server.enqueueBytes(200, R"({"errorCode":7,"landmarkInfo":{"name":"S"}})", "application/json");
        CGetLandmarks request(&m_client);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(request.errorCode, 7);
        QCOMPARE(request.getErrorCode(), 7);
    }

private:
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
};

KALVORA_TEST_GUILESS_MAIN(TestAnalysisRequests)
#include "test_analysisrequests.moc"
