// A patient's recordsets, charts and attending doctors, and the clinic's
// treatment categories and system file list: a reply whose body is empty,
// cut, or lacks its list (or holds other types) could not be read and fails,
// never an empty list; the server's empty list is one. The recordset list
// then stays "not loaded".
#include "data/recordset/crecordsetlist.h"
#include "data/recordset/zezedor/cgetrecordsets.h"
#include "fs/cgetsysfilesbytype.h"
#include "serverfixture.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "zezedor/cgetpatientcharts.h"
#include "zezedor/cgettreatmentcategories.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The values index kMember, kWrongTypes, kGood and the row names, so all of them keep this order.
// eFiles stays last: the row loop ends there, and makeRead handles it as its default case.
enum EList { eRecordsets, eCharts, eDoctors, eCategories, eFiles };

// Builds the read for one list, not yet sent; the caller owns it. Inputs are set on the concrete
// type before it is returned as CApiBase, so that one test body can send all five. The categories
// read gets no input.
std::unique_ptr<kpquellarclient::CApiBase> makeRead(int list, kprestclient::IHttpClient* client)
{
    switch (list) {
    case eRecordsets: {
        auto r = std::make_unique<kpquellarclient::zezedor::CGetRecordsets>(client);
        r->chartNo = QStringLiteral("K0001");
        return r;
    }
    case eCharts: {
        auto r = std::make_unique<kpquellarclient::zezedor::CGetPatientCharts>(client);
        r->chartNo = QStringLiteral("K0001");
        return r;
    }
    case eDoctors: {
        auto r = std::make_unique<kpquellarclient::x9ds::CGetAttendingDoctorsForChartNo>(client);
        r->chartNo = QStringLiteral("K0001");
        return r;
    }
    case eCategories:
        return std::make_unique<kpquellarclient::zezedor::CGetTreatmentCategories>(client);
    default: {
        auto r = std::make_unique<kpquellarclient::fs::CGetSysFilesByType>(client);
        r->fileType = QStringLiteral("setting");
        return r;
    }
    }
}

const char* const kMember[] = {"recordsets", "patientCharts", "doctorNameList", "categories", "fileList"};
// Valid JSON in each case, so a failure comes from the types and not from parsing: wrong field
// types, wrong entries, or for the categories an object where the list belongs.
const char* const kWrongTypes[] = {R"([{"seqNo":"12abc","createdDate":12345}])", R"([{"chartType":"12abc","chartFileName":12345}])",
                                   R"([12345,{"wrong":true}])", R"({"name":"x"})", R"([12345])"};
// One well-formed entry per list, used whole for the row that succeeds and cut for the truncated
// one.
const char* const kGood[] = {R"([{"seqNo":1,"createdDate":"2024-01-02","stage":"T0"}])",
                             R"([{"chartType":1,"chartFileName":"a.chart"}])", R"(["Dr. Alvarez"])",
                             R"([{"name":"Class II"}])", R"(["KalvoraSharingSetting.xml"])"};

// Sends the read and waits for its finish: its result.
bool finishes(kpquellarclient::CApiBase* request)
{
    // Attached before send() so that the spy is listening whenever the request ends.
    QSignalSpy finished(request, &kpquellarclient::CApiBase::signalFinished);
    if (request->send() != 0)
        return false;
    // Runs the event loop, which the reply needs to arrive, for at most 5 seconds; a timeout
    // counts as a failed read.
    if (!finished.wait(5000))
        return false;
    return finished.first().first().toBool();
}

} // namespace

// Each row queues one reply, sends one read and compares its outcome. Server and client are shared
// by all rows.
class TestListReads : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    // Gets its address in initTestCase, since the base URL is taken from the running server.
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }
    // Qt Test calls this before every data row, so each row starts from a cleared server.
    void init() { m_server.clear(); }

    void unreadableReplyFails_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        const char* const names[] = {"recordsets", "charts", "doctors", "categories", "files"};
        // Seven bad bodies and two good ones for each of five lists: 45 rows.
        for (int list = eRecordsets; list <= eFiles; ++list) {
            const QByteArray member = kMember[list];
            // Several bodies carry errorCode 0, so that code alone must not make a read succeed.
            // The truncated one keeps 12 bytes of the good list: for recordsets it stops after the
            // first field's comma, leaving the entry, the list and the outer object unclosed.
            const QList<QPair<QString, QByteArray>> bad = {
                {"empty", QByteArray()},
                {"{}", "{}"},
                {"null", "null"},
                {"errorCode only", R"({"errorCode":0})"},
                {"list null", "{\"errorCode\":0,\"" + member + "\":null}"},
                {"wrong types", "{\"errorCode\":0,\"" + member + "\":" + kWrongTypes[list] + "}"},
                {"truncated", "{\"errorCode\":0,\"" + member + "\":" + QByteArray(kGood[list]).left(12)}};
            for (const auto& [kind, body] : bad)
                QTest::newRow(qPrintable(QLatin1String(names[list]) + QLatin1Char(' ') + kind)) << list << body << false;
            // Differs from the "list null" row only in [] for null, yet must succeed.
            QTest::newRow(qPrintable(QLatin1String(names[list]) + QLatin1String(" empty list")))
                << list << QByteArray("{\"errorCode\":0,\"" + member + "\":[]}") << true;
            QTest::newRow(qPrintable(QLatin1String(names[list]) + QLatin1String(" one")))
                << list << QByteArray("{\"errorCode\":0,\"" + member + "\":" + kGood[list] + "}") << true;
        }
    }
    void unreadableReplyFails()
    {
        QFETCH(int, list);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        // Queued before the read is sent, so that the answer is ready when the request arrives.
        m_server.enqueue(servertest::json(body));
        const std::unique_ptr<kpquellarclient::CApiBase> request = makeRead(list, &m_client);
        QCOMPARE(finishes(request.get()), succeeds);
        // The finish signal and the read state must agree, as callers may look at either.
        QCOMPARE(request->readState().isFound(), succeeds);
    }

    // The recordset list a patient shows: not loaded after such a reply, so
    // nothing is shown as the patient's; loaded and empty after the server's empty list.
    void recordsetListStaysNotLoaded()
    {
        kalvora::CRecordsetList list(&m_client);
        list.setChartNo(QStringLiteral("K0001"));
        m_server.enqueue(servertest::json(R"({"errorCode":0})"));
        QCOMPARE(list.loadDataFromServer(), -1);
        QCOMPARE(list.getState(), kalvora::AData::eNotLoaded);
        // The same object loads again, so a failed read must not block a later good one.
        m_server.enqueue(servertest::json(R"({"errorCode":0,"recordsets":[]})"));
        QCOMPARE(list.loadDataFromServer(), 0);
        QCOMPARE(list.getState(), kalvora::AData::eLoaded);
        QVERIFY(list.getRecordsets().isEmpty());
    }
};

QTEST_MAIN(TestListReads)
#include "test_listreads.moc"
