// Treatment-simulation entries: the four requests on the wire, entry titles,
// and the list's load, add, rename-then-reload and remove with their failures.
#include "ctestenvironment.h"
#include "logcapture.h"
#include "serverfixture.h"
#include "vtosto/crecordsetvtostolist.h"
#include "vtosto/zezedor/cdeletevtostodata.h"
#include "vtosto/zezedor/cgetvtostodata.h"
#include "vtosto/zezedor/cpostvtostodata.h"
#include "vtosto/zezedor/cputvtostodata.h"

#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kalvora;
using namespace kpquellarclient;
using namespace kpquellarclient::zezedor;
using servertest::json;

namespace {

// The slash and the space are there to test the path encoding. As %2F and %20 they stay inside one
// path segment; a bare slash would split the chart number in two and shift every segment after it.
const QString kChart = QStringLiteral("A/B 1");
const SRecordsetKey kKey(QDate(2021, 3, 5), 3);
const QByteArray kKeyPath = "/api/v1/zezedor/vtostodata/chartno/A%2FB%201/createddate/2021-03-05/seqno/3";

// Returns a bare pointer that the caller owns; wire() puts it in a unique_ptr at once. The three
// key fields are written out again here as text and have to agree with kKey, kKeyPath and
// kKeyBody, or the wire comparisons fail.
template <typename T>
T* keyed(kprestclient::IHttpClient* c)
{
    auto* r = new T(c);
    r->chartNo = kChart;
    r->createdDate = QStringLiteral("2021-03-05");
    r->seqNo = 3;
    return r;
}

struct SWireCase
{
    const char* name = nullptr;
    // A factory rather than a finished request: the table in wire() is static and shared by the
    // rows, while each run needs a request of its own, bound to the client passed in.
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QByteArray method;
    QByteArray target;
    // Left empty, it means that the request must carry no body at all.
    QJsonObject body;
};

const QJsonObject kKeyBody = {{"chartNo", kChart}, {"createdDate", "2021-03-05"}, {"seqNo", 3}};

// Works on a copy, so kKeyBody stays as it is for the next case. insert() replaces a value of the
// same name, so a field in more would win over the key's. The order of the fields does not matter
// when two QJsonObjects are compared.
QJsonObject withKey(const QJsonObject& more)
{
    QJsonObject body = kKeyBody;
    for (auto it = more.begin(); it != more.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

// Each entry is there for a reason: the first is complete, the second has a date that does not
// parse and no update time, and the third repeats the first one's name, so that lookup and removal
// by name meet a duplicate.
const QByteArray kEntriesReply = R"({"errorCode":0,"vtostoData":[
    {"name":"Plan A","createdDateTime":"2021-03-05T10:11:12","updatedDateTime":"2021-03-06T08:00:00"},
    {"name":"Plan B","createdDateTime":"not a date"},
    {"name":"Plan A","createdDateTime":"2021-03-07T00:00:00"}]})";

// Keeps the list's order and its duplicates, so one comparison checks which entries are there, how
// many and in what order.
QStringList names(const QVector<CRecordsetVTOSTO>& entries)
{
    QStringList result;
    for (const CRecordsetVTOSTO& e : entries)
        result << e.getName();
    return result;
}

} // namespace

class TestVtostoEntries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }
    // Runs before each data row too. The tests count requests from zero and read them by index, so
    // leftovers from an earlier row would upset requestCount() and requests().
    void init() { m_server.clear(); }
    // titles() sets LC_ALL for the whole process. Undoing it here also covers a failed row, since
    // a failed QCOMPARE returns from the test function before any line after it could run.
    void cleanup() { qunsetenv("LC_ALL"); }

    void wire_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("list") << 0;
        QTest::newRow("rename") << 1;
        QTest::newRow("add, non-ASCII name") << 2;
        QTest::newRow("delete, non-ASCII name") << 3;
    }
    void wire()
    {
        QFETCH(int, index);
        static const QVector<SWireCase> cases = {
            {"list", keyed<CGetVTOSTOData>, "GET", kKeyPath, {}},
            {"rename",
             [](kprestclient::IHttpClient* c) {
                 auto* r = keyed<CPutVTOSTOData>(c);
                 r->oldName = QStringLiteral("a");
                 r->newName = QStringLiteral("b");
                 return r;
             },
             "PUT", "/api/v1/zezedor/vtostodata", withKey({{"oldName", "a"}, {"newName", "b"}})},
            {"add",
             [](kprestclient::IHttpClient* c) {
                 auto* r = keyed<CPostVTOSTOData>(c);
                 r->dataName = QStringLiteral("Plan α");
                 return r;
             },
             "POST", "/api/v1/zezedor/vtostodata", withKey({{"dataName", QStringLiteral("Plan α")}})},
            {"add with its times",
             [](kprestclient::IHttpClient* c) {
                 auto* r = keyed<CPostVTOSTOData>(c);
                 r->dataName = QStringLiteral("Plan A");
                 r->createdDateTime = QStringLiteral("2021-03-05T11:00:00");
                 r->updatedDateTime = QStringLiteral("2021-03-07T12:00:00");
                 return r;
             },
             "POST", "/api/v1/zezedor/vtostodata",
             withKey({{"dataName", "Plan A"}, {"createdDateTime", "2021-03-05T11:00:00"},
                      {"updatedDateTime", "2021-03-07T12:00:00"}})},
            {"delete",
             [](kprestclient::IHttpClient* c) {
                 auto* r = keyed<CDeleteVTOSTOData>(c);
                 r->dataName = QStringLiteral("Plan α");
                 return r;
             },
             "DELETE", kKeyPath + "/dataname/Plan%20%CE%B1", {}},
        };
        const SWireCase& c = cases.at(index);
        m_server.enqueue(json(R"({"errorCode":0})"));
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        // The spy is connected before send(), so the signal cannot slip past between the two.
        QSignalSpy finished(request.get(), &CApiBase::signalFinished);
        // The 0 says only that the request was started. Its outcome comes with signalFinished, so
        // what the server recorded is looked at after the wait.
        QCOMPARE(request->send(), 0);
        QVERIFY(finished.wait(5000));
        const ktest::SRecordedRequest& sent = m_server.last();
        QCOMPARE(sent.method, c.method);
        QCOMPARE(sent.target, c.target);
        // Checked on the raw bytes: an empty JSON object sent as "{}" would be two bytes and would
        // fail here.
        if (c.body.isEmpty())
            QVERIFY(sent.body.isEmpty());
        else
            QCOMPARE(sent.json(), c.body);
    }

    void replies()
    {
        m_server.enqueue(json(kEntriesReply));
        CGetVTOSTOData get(&m_client);
        QSignalSpy finished(&get, &CApiBase::signalFinished);
        QCOMPARE(get.send(), 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(get.entries.size(), 3);
        QCOMPARE(get.entries.at(0).updatedDateTime, QStringLiteral("2021-03-06T08:00:00"));
        // The request object hands the times on as the text it received, without parsing: an
        // unreadable date comes through unchanged and a missing field comes out empty. Turning
        // them into dates happens later, in the list.
        QCOMPARE(get.entries.at(1).createdDateTime, QStringLiteral("not a date"));
        QVERIFY(get.entries.at(1).updatedDateTime.isEmpty());

        // The create's list of what is there before it sends, then its refusal.
        m_server.enqueue(json(R"({"errorCode":0})"));
        m_server.enqueue(json(R"({"errorCode":12,"errorMessage":"exists"})"));
        CPostVTOSTOData post(&m_client);
        QSignalSpy postFinished(&post, &CApiBase::signalFinished);
        // Returns 0 although the create ends in a refusal. The wait ends on the first
        // signalFinished, and error 12 is already there by then, so the inner list's reply does
        // not raise that signal on its own.
        QCOMPARE(post.send(), 0);
        QVERIFY(postFinished.wait(5000));
        QCOMPARE(post.errorCode, 12);
        QCOMPARE(post.errorMessage, QStringLiteral("exists"));
    }

    void titles_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QString>("title");
        const QDateTime march5(QDate(2021, 3, 5), QTime(10, 0));
        // With no name the " : " goes too and the date stands alone. The en_US rows put the month
        // first, 03/05 for 5 March, while the C row gives 2021-03-05.
        QTest::newRow("en_US, no name") << QByteArray("en_US.UTF-8") << "" << march5 << "03/05/2021";
        QTest::newRow("en_US, named") << QByteArray("en_US.UTF-8") << "Plan" << march5 << "Plan : 03/05/2021";
        QTest::newRow("C locale") << QByteArray("C") << "Plan" << march5 << "Plan : 2021-03-05";
        // The name and the separator stay when the date is invalid; only the date part is blank,
        // so the title ends in a space.
        QTest::newRow("invalid date") << QByteArray("C") << "Plan" << QDateTime() << "Plan : ";
    }
    void titles()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, name);
        QFETCH(QDateTime, created);
        QFETCH(QString, title);
        // Set before toString() is called. The rows change the locale within one process and
        // expect different titles, so the format has to follow the variable at the time of the
        // call.
        qputenv("LC_ALL", locale);
        QCOMPARE(CRecordsetVTOSTO(name, created, QDateTime()).toString(), title);
        const CRecordsetVTOSTO empty;
        QCOMPARE(empty.getPhotoOpacity(), 0.5f);
        QCOMPARE(empty.getXRayOpacity(), 0.5f);
    }

    void loadAndLookUp()
    {
        CRecordsetVTOSTOList list(&m_client);
        list.setChartNo(kChart);
        QSignalSpy notify(&list, &AData::signalNotify);
        m_server.enqueue(json(kEntriesReply));
        // The call returns once the reply is in: the entries and both state changes are checked
        // straight after it, with no wait in between.
        QCOMPARE(list.loadDataFromServer(kKey), 0);
        QCOMPARE(m_server.last().target, kKeyPath);
        QCOMPARE(servertest::states(notify), QVector<int>({AData::eLoading, AData::eLoaded}));
        const QVector<CRecordsetVTOSTO> entries = list.getRecordsetVTOSTODataList();
        QCOMPARE(names(entries), QStringList({"Plan A", "Plan B", "Plan A"}));
        QCOMPARE(entries.at(0).getCreatedDateTime(), QDateTime(QDate(2021, 3, 5), QTime(10, 11, 12)));
        // An unreadable date does not cost the entry. "Plan B" stays in the list with an invalid
        // QDateTime.
        QVERIFY(!entries.at(1).getCreatedDateTime().isValid());
        QCOMPARE(entries.at(1).getPhotoOpacity(), 0.5f);
        // Of two entries with one name the lookup gives the first: the update time of 6 March is
        // the first "Plan A"'s, and the third entry has none.
        QCOMPARE(list.getRecordsetVTOSTODataByName("Plan A").getUpdatedDateTime(),
                 QDateTime(QDate(2021, 3, 6), QTime(8, 0)));
        // Names are matched with their case, and a miss gives an entry with an empty name, so
        // callers have to test the name to tell whether something was found.
        QVERIFY(list.getRecordsetVTOSTODataByName("plan a").getName().isEmpty());

        // Loaded: no request, also after clear (the state stays).
        QCOMPARE(list.loadDataFromServer(kKey), 0);
        list.clear();
        QVERIFY(list.getRecordsetVTOSTODataList().isEmpty());
        QCOMPARE(list.loadDataFromServer(kKey), 0);
        // One request for three calls of loadDataFromServer(). After clear() the list is therefore
        // empty and stays so on a further load; the rename further down gets its fresh load by way
        // of eNotLoaded.
        QCOMPARE(m_server.requestCount(), 1);
    }

    void loadFailures_data()
    {
        QTest::addColumn<int>("kind"); // 0 refusal, 1 HTTP error, 2 caller's time-out
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("logLine");
        // A refusal and an HTTP error both return 0 from the load; only the time-out returns -1.
        // Whether the entries arrived has to be read from getState(), not from the result.
        QTest::newRow("refused") << 0 << 0
                                 << "CGetVTOSTODataByChartNoAndCreateDateAndSeqNo : QNetworkReply::NetworkError (0), "
                                    "Quellar Response Error Code (4)";
        // The 401 is Qt's NetworkError value for an internal server error, which the server's
        // status 500 turns into. It is not HTTP status 401.
        QTest::newRow("http error") << 1 << 0
                                    << "CGetVTOSTODataByChartNoAndCreateDateAndSeqNo : QNetworkReply::NetworkError "
                                       "(401), Quellar Response Error Code (0)";
        QTest::newRow("time-out") << 2 << -1 << "CGetVTOSTOData : Not responding";
    }
    void loadFailures()
    {
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(QString, logLine);
        CLogCapture log({"Main"});
        CRecordsetVTOSTOList list(&m_client);
        list.setChartNo(kChart);
        {
            // Only the silent reply gets the short wait of 150, so that its row ends soon; the
            // others keep 5000, so that a slow answer is not taken for a time-out. The block ends
            // the object's life before the second load.
            servertest::CShortWaits waits(kind == 2 ? 150 : 5000, 5000);
            // The refusal brings an entry along on purpose. The list must still be empty
            // afterwards, so entries that come with an error code are not taken over. The HTTP
            // case is the reverse: its body says 0 and the status alone makes it a failure.
            if (kind == 0)
                m_server.enqueue(json(R"({"errorCode":4,"vtostoData":[{"name":"x"}]})"));
            else if (kind == 1)
                m_server.enqueue(json(R"({"errorCode":0})", 500));
            else
                m_server.enqueue(servertest::silence());
            QCOMPARE(list.loadDataFromServer(kKey), result);
        }
        // Back at eNotLoaded, not left at eLoading, which lets the load below send a new request
        // and succeed.
        QCOMPARE(list.getState(), AData::eNotLoaded);
        QVERIFY(list.getRecordsetVTOSTODataList().isEmpty());
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        m_server.enqueue(json(kEntriesReply));
        QCOMPARE(list.loadDataFromServer(kKey), 0);
        QCOMPARE(list.getRecordsetVTOSTODataList().size(), 3);
    }

    void addRenameRemove()
    {
        CLogCapture log({"Main"});
        CRecordsetVTOSTOList list(&m_client);
        list.setChartNo(kChart);
        m_server.enqueue(json(kEntriesReply));
        QCOMPARE(list.loadDataFromServer(kKey), 0);

        // Differs from "Plan A" only in case, so it has to count as a name of its own here and
        // survive the removal of "Plan A" below.
        CRecordsetVTOSTO added(QStringLiteral("plan a"), QDateTime(), QDateTime());
        added.setPhotoOpacity(0.25f);
        m_server.enqueue(json(kEntriesReply)); // what is there before the create's send
        m_server.enqueue(json(R"({"errorCode":0})"));
        QCOMPARE(list.addRecordsetVTOSTODataToServer(kKey, added), 0);
        QCOMPARE(m_server.last().json().value("dataName").toString(), QStringLiteral("plan a"));
        QCOMPARE(names(list.getRecordsetVTOSTODataList()), QStringList({"Plan A", "Plan B", "Plan A", "plan a"}));
        // The opacity is not among the fields the create sends and no load follows the add, so the
        // 0.25 shows that the caller's own entry was appended to the list, not one read back from
        // the server.
        QCOMPARE(list.getRecordsetVTOSTODataByName("plan a").getPhotoOpacity(), 0.25f);
        QVERIFY(log.contains("CPostVTOSTOData : A VTOSTO data for the patient (chart no : A/B 1) is added (2021-03-05) "
                             "(plan a)."));

        // Both entries named "Plan A" go with one request.
        m_server.enqueue(json(R"({"errorCode":0})"));
        QCOMPARE(list.removeRecordsetVTOSTODataByNameOnServer(kKey, QStringLiteral("Plan A")), 0);
        QCOMPARE(m_server.last().target, kKeyPath + "/dataname/Plan%20A");
        QCOMPARE(names(list.getRecordsetVTOSTODataList()), QStringList({"Plan B", "plan a"}));

        // A rename is a PUT followed by a fresh load.
        QSignalSpy notify(&list, &AData::signalNotify);
        m_server.enqueue(json(R"({"errorCode":0})"));
        m_server.enqueue(json(R"({"errorCode":0,"vtostoData":[{"name":"Plan C"}]})"));
        QCOMPARE(list.updateRecordsetVTOSTODataOnServer(kKey, CRecordsetVTOSTO(QStringLiteral("Plan B"), {}, {}),
                                                        CRecordsetVTOSTO(QStringLiteral("Plan C"), {}, {})),
                 0);
        // Load 1, add 2 (its list, then the POST), remove 1, rename 2 (the PUT, then the load)
        // make 6. The PUT is therefore request 4 and the load request 5, counted from zero.
        QCOMPARE(m_server.requestCount(), 6);
        QCOMPARE(m_server.requests().at(4).method, QByteArray("PUT"));
        QCOMPARE(m_server.requests().at(4).json().value("oldName").toString(), QStringLiteral("Plan B"));
        QCOMPARE(m_server.requests().at(5).target, kKeyPath);
        // eNotLoaded has to come first: a list that is still loaded would skip the request, as
        // loadAndLookUp() shows, and keep the old name.
        QCOMPARE(servertest::states(notify), QVector<int>({AData::eNotLoaded, AData::eLoading, AData::eLoaded}));
        // "plan a" is gone as well, because the reload replaces the whole list with what the
        // server sent.
        QCOMPARE(names(list.getRecordsetVTOSTODataList()), QStringList({"Plan C"}));
    }

    void writeFailuresChangeNothing_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("kind"); // 0 refusal, 1 HTTP error, 2 caller's time-out
        const char* names[] = {"add", "rename", "remove"};
        for (int op = 0; op < 3; ++op) {
            QTest::newRow(QByteArray(names[op]) + " refused") << op << 0;
            QTest::newRow(QByteArray(names[op]) + " http error") << op << 1;
            QTest::newRow(QByteArray(names[op]) + " time-out") << op << 2;
        }
    }
    void writeFailuresChangeNothing()
    {
        QFETCH(int, operation);
        QFETCH(int, kind);
        CRecordsetVTOSTOList list(&m_client);
        list.setChartNo(kChart);
        m_server.enqueue(json(kEntriesReply));
        QCOMPARE(list.loadDataFromServer(kKey), 0);
        QSignalSpy notify(&list, &AData::signalNotify);
        int result = 0;
        {
            servertest::CShortWaits waits(kind == 2 ? 150 : 5000, 5000);
            // An add asks for the list before it sends the create. Without this good reply the
            // failure queued next would hit that first request and not the create itself.
            if (operation == 0)
                m_server.enqueue(json(kEntriesReply)); // what is there before the create's send
            if (kind == 0)
                m_server.enqueue(json(R"({"errorCode":409,"errorMessage":"exists"})"));
            else if (kind == 1)
                m_server.enqueue(json(R"({"errorCode":0})", 404));
            else
                m_server.enqueue(servertest::silence());
            const CRecordsetVTOSTO entry(QStringLiteral("Plan A"), {}, {});
            if (operation == 0)
                result = list.addRecordsetVTOSTODataToServer(kKey, CRecordsetVTOSTO(QStringLiteral("New"), {}, {}));
            else if (operation == 1)
                result = list.updateRecordsetVTOSTODataOnServer(kKey, entry, CRecordsetVTOSTO(QStringLiteral("X"), {}, {}));
            else
                result = list.removeRecordsetVTOSTODataByNameOnServer(kKey, entry.getName());
        }
        // Unlike the load, a write reports a refusal and an HTTP error as -1 too, the same as a
        // time-out.
        QCOMPARE(result, -1);
        // For an add: the first load, the add's own list and the POST, 3 in all. For the others:
        // the load and one write, 2, so a failed rename is not followed by a reload.
        QCOMPARE(m_server.requestCount(), operation == 0 ? 3 : 2);
        // The spy was set up after the load, so anything in it would come from the failed write.
        QVERIFY(notify.isEmpty());
        QCOMPARE(list.getState(), AData::eLoaded);
        QCOMPARE(names(list.getRecordsetVTOSTODataList()), QStringList({"Plan A", "Plan B", "Plan A"}));
    }

private:
    // Declared before the client, so it is destroyed after it: the client does not outlive the
    // server it talks to.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
};

KALVORA_TEST_GUILESS_MAIN(TestVtostoEntries)
#include "test_vtostoentries.moc"
