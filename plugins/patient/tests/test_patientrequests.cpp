// The patient tab's request classes against the recording server: method,
// path as sent, body, and how replies fill the outputs.
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "fs/cpostfilesbychartno.h"
#include "patient/x9ds/cgetpatientsbychartno.h"
#include "requesttable.h"
#include "x9ds/cgetdoctors.h"
#include "x9ds/cgetpatientsforlastupdated.h"
#include "x9ds/cpostpatientsforconditionp2.h"
#include "x9ds/cpostrecentpatientsbase.h"
#include "zezedor/cgetpatientcharts.h"
#include "zezedor/cgetschedulesr3.h"
#include "zezedor/cgettreatmentcategories.h"
#include "zezedor/cputpatientcharts.h"
#include "zezedor/cputpatientchartsp2.h"
#include "zezedor/cputtreatmentcategories.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kpquellarclient;

namespace {

QJsonObject obj(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

template<typename T>
T* as(CApiBase* r)
{
    return static_cast<T*>(r);
}

struct SCase
{
    const char* name = nullptr;
    QByteArray method;
    QByteArray target;
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QJsonObject body; // empty: no body expected
    QByteArray reply;
    std::function<void(CApiBase*)> check;
};

const QVector<SCase>& cases()
{
    static const QVector<SCase> table = {
        {"doctors", "GET", "/api/v1/x9ds/doctors", [](auto* c) { return new x9ds::CGetDoctors(c); }, {},
         R"({"errorCode":0,"doctorNameList":["Dr. B","Dr. A","Dr. B"]})",
         [](CApiBase* b) {
             QCOMPARE(as<x9ds::CGetDoctors>(b)->doctorNameList,
                      QStringList({QStringLiteral("Dr. B"), QStringLiteral("Dr. A"), QStringLiteral("Dr. B")}));
         }},
        {"patientByChartNo", "GET", "/api/v1/x9ds/patientsbychartno/chartno/a%2Fb%20c",
         [](auto* c) {
             auto* r = new x9ds::CGetPatientsByChartNo(c);
             r->chartNo = QStringLiteral("a/b c");
             return r;
         },
         {},
         R"({"errorCode":0,"patientInfo":{"strChartNo":"a/b c","strFirstName":"Ana","strlDoctor":["D1","D2"],
             "eSourceType":"eNoSuch","strRace":"R","strJob":"J","strClassification":"C"}})",
         [](CApiBase* b) {
             const x9ds::SPatientInfo& p = as<x9ds::CGetPatientsByChartNo>(b)->patientInfo;
             QCOMPARE(p.strChartNo, QStringLiteral("a/b c"));
             QCOMPARE(p.strlDoctor.size(), 2);
             QCOMPARE(p.eSourceType, -1);
             QVERIFY(p.strRace.isEmpty() && p.strJob.isEmpty() && p.strClassification.isEmpty());
         }},
        {"conditionSearch", "POST", "/api/v1/x9ds/patientsforconditionp2",
         [](auto* c) {
             auto* r = new x9ds::CPostPatientsForConditionP2(c);
             r->condition.doctorAccountSelect = -1;
             r->condition.accountName = QStringLiteral("Dr. A");
             r->condition.searchMethod = -1;
             r->condition.keyword = QStringLiteral("k");
             r->numItems = 15;
             return r;
         },
         obj(R"({"pageNum":0,"numItems":15,"doctors":{"accountName":"Dr. A"},
                 "search":{"recordsetCreatedTimeFrom":"","recordsetCreatedTimeTo":"","keyword":"k"}})"),
         R"({"errorCode":0,"searchedPatientList":[],"n_cnt":7})",
         [](CApiBase* b) {
             auto* r = as<x9ds::CPostPatientsForConditionP2>(b);
             QVERIFY(r->searchedPatientList.isEmpty());
             QCOMPARE(r->n_cnt, 7);
         }},
        {"conditionSearchNamed", "POST", "/api/v1/x9ds/patientsforconditionp2",
         [](auto* c) {
             auto* r = new x9ds::CPostPatientsForConditionP2(c);
             r->condition.doctorAccountSelect = x9ds::eDoctorAccountName;
             r->condition.searchMethod = x9ds::eByKeyword;
             r->pageNum = 2;
             return r;
         },
         obj(R"({"pageNum":2,"numItems":0,"doctors":{"select":"eDoctorAccountName","accountName":""},
                 "search":{"method":"eByKeyword","recordsetCreatedTimeFrom":"","recordsetCreatedTimeTo":"","keyword":""}})"),
         R"({"errorCode":0,"searchedPatientList":[{"strChartNo":"1","strLastName":"L"},{"strChartNo":"2"}]})",
         [](CApiBase* b) {
             auto* r = as<x9ds::CPostPatientsForConditionP2>(b);
             QCOMPARE(r->searchedPatientList.size(), 2);
             QCOMPARE(r->searchedPatientList.at(0).strLastName, QStringLiteral("L"));
             QCOMPARE(r->searchedPatientList.at(1).strChartNo, QStringLiteral("2"));
         }},
        // A reply with more entries than the page asked for is cut to the page.
        {"conditionSearchPastThePage", "POST", "/api/v1/x9ds/patientsforconditionp2",
         [](auto* c) {
             auto* r = new x9ds::CPostPatientsForConditionP2(c);
             r->condition.doctorAccountSelect = -1;
             r->condition.searchMethod = -1;
             r->numItems = 2;
             return r;
         },
         obj(R"({"pageNum":0,"numItems":2,"doctors":{"accountName":""},
                 "search":{"recordsetCreatedTimeFrom":"","recordsetCreatedTimeTo":"","keyword":""}})"),
         R"({"errorCode":0,"searchedPatientList":[{"strChartNo":"1"},{"strChartNo":"2"},{"strChartNo":"3"}],"n_cnt":3})",
         [](CApiBase* b) {
             auto* r = as<x9ds::CPostPatientsForConditionP2>(b);
             QCOMPARE(r->searchedPatientList.size(), 2);
             QCOMPARE(r->searchedPatientList.at(1).strChartNo, QStringLiteral("2"));
         }},
        // An entry with a text no chart number or name has (10 MB) is not read.
        {"conditionSearchOverlongEntry", "POST", "/api/v1/x9ds/patientsforconditionp2",
         [](auto* c) {
             auto* r = new x9ds::CPostPatientsForConditionP2(c);
             r->condition.doctorAccountSelect = -1;
             r->condition.searchMethod = -1;
             r->numItems = 15;
             return r;
         },
         obj(R"({"pageNum":0,"numItems":15,"doctors":{"accountName":""},
                 "search":{"recordsetCreatedTimeFrom":"","recordsetCreatedTimeTo":"","keyword":""}})"),
         QByteArray(R"({"errorCode":0,"searchedPatientList":[{"strChartNo":"K1"},{"strChartNo":"K2","strLastName":")")
             + QByteArray(10 * 1024 * 1024, 'x') + R"("},{"strChartNo":")" + QByteArray(300, '7') + R"("}]})",
         [](CApiBase* b) {
             auto* r = as<x9ds::CPostPatientsForConditionP2>(b);
             QCOMPARE(r->searchedPatientList.size(), 1);
             QCOMPARE(r->searchedPatientList.at(0).strChartNo, QStringLiteral("K1"));
         }},
        {"recentlyViewedPastThePage", "POST", "/api/v1/x9ds/patientsbynumlistforrecentlyviewed",
         [](auto* c) {
             auto* r = new x9ds::CPostPatientsByNumListForRecentlyViewed(c);
             r->numItems = 1;
             return r;
         },
         obj(R"({"DoctorNameAccountTypePair":{"first":""},"pageNum":0,"numItems":1})"),
         R"({"errorCode":0,"searchedPatientList":[{"strChartNo":"K1"},{"strChartNo":"K2"}]})",
         [](CApiBase* b) {
             QCOMPARE(as<x9ds::CPostRecentPatientsBase>(b)->searchedPatientList.size(), 1);
         }},
        {"recentlyViewed", "POST", "/api/v1/x9ds/patientsbynumlistforrecentlyviewed",
         [](auto* c) {
             auto* r = new x9ds::CPostPatientsByNumListForRecentlyViewed(c);
             r->numItems = 15;
             return r;
         },
         obj(R"({"DoctorNameAccountTypePair":{"first":""},"pageNum":0,"numItems":15})"),
         R"({"errorCode":0,"searchedPatientList":[{"strChartNo":"K1"}]})",
         [](CApiBase* b) {
             QCOMPARE(as<x9ds::CPostRecentPatientsBase>(b)->searchedPatientList.size(), 1);
         }},
        {"recentlyScheduled", "POST", "/api/v1/x9ds/patientsbynumlistforrecentlyscheduled",
         [](auto* c) {
             auto* r = new x9ds::CPostPatientsByNumListForRecentlyScheduled(c);
             r->accountName = QStringLiteral("Dr. A");
             r->doctorAccountSelect = x9ds::eDoctorAccountName;
             return r;
         },
         obj(R"({"DoctorNameAccountTypePair":{"first":"Dr. A","second":"eDoctorAccountName"},"pageNum":0,"numItems":0})"),
         R"({"errorCode":0})", {}},
        {"recentlyAdded", "POST", "/api/v1/x9ds/patientsbyrecentlyadded",
         [](auto* c) { return new x9ds::CPostPatientsByRecentlyAdded(c); },
         obj(R"({"DoctorNameAccountTypePair":{"first":""},"pageNum":0,"numItems":0})"), R"({"errorCode":0})", {}},
        {"lastUpdated", "GET", "/api/v1/x9ds/patientsforlastupdated/chartno/K%201",
         [](auto* c) {
             auto* r = new x9ds::CGetPatientsForLastUpdated(c);
             r->chartNo = QStringLiteral("K 1");
             return r;
         },
         {}, R"({"errorCode":0,"lastUpdated":"2024-05-01T10:00:00"})",
         [](CApiBase* b) { QCOMPARE(as<x9ds::CGetPatientsForLastUpdated>(b)->lastUpdated, QStringLiteral("2024-05-01T10:00:00")); }},
        {"patientCharts", "GET", "/api/v1/zezedor/patientcharts/chartno/K%2F1",
         [](auto* c) {
             auto* r = new zezedor::CGetPatientCharts(c);
             r->chartNo = QStringLiteral("K/1");
             return r;
         },
         {},
         R"({"errorCode":0,"patientCharts":[{"createdDateTime":"c","updatedDateTime":"u","chartType":2,"chartFileName":"f"},{}]})",
         [](CApiBase* b) {
             auto* r = as<zezedor::CGetPatientCharts>(b);
             QCOMPARE(r->patientCharts.size(), 2);
             QCOMPARE(r->patientCharts.at(0).chartType, 2);
             QCOMPARE(r->patientCharts.at(0).chartFileName, QStringLiteral("f"));
             QCOMPARE(r->patientCharts.at(1).chartType, 0);
         }},
        {"putPatientCharts", "PUT", "/api/v1/zezedor/patientcharts",
         [](auto* c) {
             auto* r = new zezedor::CPutPatientCharts(c);
             r->chartNo = QStringLiteral("K1");
             r->updatedDateTime = QStringLiteral("u");
             r->chartFileName = QStringLiteral("f");
             return r;
         },
         obj(R"({"chartNo":"K1","updatedDateTime":"u","chartFileName":"f"})"), R"({"errorCode":0,"errorMessage":"m"})",
         [](CApiBase* b) { QCOMPARE(as<zezedor::CPutPatientCharts>(b)->errorMessage, QStringLiteral("m")); }},
        {"putPatientChartsP2", "PUT", "/api/v1/zezedor/patientchartsp2",
         [](auto* c) {
             auto* r = new zezedor::CPutPatientChartsP2(c);
             r->chartNo = QStringLiteral("K1");
             r->updatedDateTime = QStringLiteral("u");
             r->chartFileName = QStringLiteral("f.xml");
             r->createdDateTime = QStringLiteral("c");
             r->chartType = 1;
             return r;
         },
         obj(R"({"chartNo":"K1","updatedDateTime":"u","chartFileName":"f.xml","createdDateTime":"c","chartType":1})"),
         R"({"errorCode":0,"errorMessage":"m"})",
         [](CApiBase* b) {
             QCOMPARE(as<zezedor::CPutPatientChartsP2>(b)->errorCode, 0);
             QCOMPARE(as<zezedor::CPutPatientChartsP2>(b)->errorMessage, QStringLiteral("m"));
         }},
        {"schedules", "GET",
         "/api/v1/zezedor/schedulesr3/starttimestamp/2024-05-01T00%3A00%3A00/endtimestamp/2024-05-31T23%3A59%3A59",
         [](auto* c) {
             auto* r = new zezedor::CGetSchedulesR3(c);
             r->startTimestamp = QStringLiteral("2024-05-01T00:00:00");
             r->endTimestamp = QStringLiteral("2024-05-31T23:59:59");
             return r;
         },
         {},
         R"({"errorCode":0,"schedules":[{"id":4,"type":"3","chartNo":"K1","recurrenceType":"Weekly"},
                                        {"type":3,"recurrenceType":"weekly"}]})",
         [](CApiBase* b) {
             auto* r = as<zezedor::CGetSchedulesR3>(b);
             QCOMPARE(r->schedules.size(), 2);
             QCOMPARE(r->schedules.at(0).id, 4);
             QCOMPARE(r->schedules.at(0).type, 3);
             QCOMPARE(r->schedules.at(0).recurrenceType, int(zezedor::Weekly));
             QCOMPARE(r->schedules.at(1).type, 0); // a number is no text
             QCOMPARE(r->schedules.at(1).recurrenceType, -1);
         }},
        {"putCategories", "PUT", "/api/v1/zezedor/treatmentcategories",
         [](auto* c) {
             auto* r = new zezedor::CPutTreatmentCategories(c);
             zezedor::STreatmentCategoryInfo leaf {QStringLiteral("leaf"), {}, true, true};
             zezedor::STreatmentCategoryInfo middle {QStringLiteral("middle"), {leaf}, false, false};
             r->categories = {{QStringLiteral("top"), {middle}, true, false}, {QStringLiteral("second"), {}, false, true}};
             return r;
         },
         obj(R"({"categories":[{"name":"top","visible":true,"userAdded":false,"children":[
                 {"name":"middle","visible":false,"userAdded":false,"children":[
                   {"name":"leaf","visible":true,"userAdded":true,"children":[]}]}]},
               {"name":"second","visible":false,"userAdded":true,"children":[]}]})"),
         R"({"errorCode":0})", {}},
    };
    return table;
}

} // namespace

class TestPatientRequests : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime")));
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(QStringLiteral("t0k"));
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
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.target, c.target);
        if (c.body.isEmpty())
            QVERIFY(r.body.isEmpty());
        else
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), c.body);
        if (c.check)
            c.check(request.get());
        QVERIFY(finished.at(0).toBool());
    }

    void categoriesRoundTrip()
    {
        // What one request writes, the other reads back unchanged.
        m_server.clear();
        std::unique_ptr<CApiBase> put(cases().last().make(&m_client));
        QSignalSpy written(put.get(), &CApiBase::signalFinished);
        put->send();
        QVERIFY(written.wait(5000));
        const QJsonObject sent = QJsonDocument::fromJson(m_server.last().body).object();
        QJsonObject reply = sent;
        reply.insert(QStringLiteral("errorCode"), 0);
        m_server.enqueueJson(200, reply);
        zezedor::CGetTreatmentCategories get(&m_client);
        QSignalSpy read(&get, &CApiBase::signalFinished);
        get.send();
        QVERIFY(read.wait(5000));
        const auto& original = static_cast<zezedor::CPutTreatmentCategories*>(put.get())->categories;
        QCOMPARE(get.categories.size(), original.size());
        QCOMPARE(get.categories.at(0).children.at(0).children.at(0).name, QStringLiteral("leaf"));
        QVERIFY(get.categories.at(0).children.at(0).children.at(0).userAdded);
        QVERIFY(get.categories.at(0).children.at(0).children.at(0).children.isEmpty());
        QCOMPARE(get.categories.at(1).name, QStringLiteral("second"));
        QCOMPARE(zezedor::treatmentCategoriesToJson(get.categories), sent.value(QStringLiteral("categories")).toArray());
    }

    void refusedReplyIsAFailure()
    {
        m_server.enqueueBytes(200, R"({"errorCode":-3004,"doctorNameList":["x"]})", "application/json");
        x9ds::CGetDoctors request(&m_client);
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        request.send();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(request.getErrorCode(), -3004);
    }

    void uploadSendsIsImportedAlways()
    {
        m_server.clear();
        fs::CPostFilesByChartNo request(&m_client);
        auto* file = new QBuffer; // the multipart body takes it over
        file->setData(QByteArray("\x89PNG\r\n\x1a\n0000IHDR", 16));
        file->open(QIODevice::ReadOnly);
        request.chartNo = QStringLiteral("K1");
        request.attachedFile = file;
        request.attachedFileName = QStringLiteral("a.png");
        request.fileType = QStringLiteral("PHI");
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        request.send();
        QVERIFY(finished.wait(5000));
        const QList<QByteArray> names = m_server.last().partNames();
        QCOMPARE(names, QList<QByteArray>({"chartNo", "attachedFile", "attachedFileName", "fileType", "isImported"}));
        QCOMPARE(m_server.last().part("isImported")->body, QByteArray("false"));
    }
};

KALVORA_TEST_MAIN(TestPatientRequests)
#include "test_patientrequests.moc"
