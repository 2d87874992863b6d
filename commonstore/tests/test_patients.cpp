// Patients on the wire and the current patient: exact requests, reply
// parsing, load/add/update/remove results, states and failure paths.
#include "ctestenvironment.h"
#include "logcapture.h"
#include "patient/cpatientdata.h"
#include "patient/fs/cdeletepatientfilesbychartno.h"
#include "patient/x9ds/cgetpatientsbychartnor2.h"
#include "patient/x9ds/cpostpatientsr2.h"
#include "patient/x9ds/cputpatientsbychartnoforrecentlyviewed.h"
#include "patient/x9ds/cputpatientsbychartnor2.h"
#include "requesttable.h"
#include "serverfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kalvora;
using namespace kpquellarclient;
using servertest::json;

namespace {

// Sends patient requests to a recording HTTP server and checks both directions: what leaves on the
// wire and what the caller gets back. A test queues its replies on m_server first, because the
// calls on CPatientData block until an answer or a time-out; afterwards it compares the recorded
// request with the returned code. The rows of wireCases() try single request objects, while the
// other server tests go through CPatientData and also look at its state, notifications or log.
// Server and client are shared by the tests, so init() clears the server before each one.
const QByteArray kPatientReply = R"({"errorCode":0,"patientInfo":{
    "strChartNo":"A/B 1","strFirstName":"Ana","strLastName":"Berg","strGender":"F",
    "dtBirthdate":"2001-02-03","dtRegisteredDateTime":"2020-05-06T07:08:09",
    "eSourceType":"eKalvoraSourceType","strlDoctor":["Dr. K","Dr. L"],"strRace":"Asian",
    "strJob":"J","strSocialID":"S","strPhone":"P","strMobile":"M","strEmail":"e@x",
    "strAddress":"Ad","strZipCode":"Z","strPhotoIDName":"ph.jpg","strMiddleName":"Mid"}})";

// Every field, some in forms the program would not write itself.
const QByteArray kFullRecordReply = R"({"errorCode":0,"patientInfo":{
    "strChartNo":"R1","strFirstName":"Ana","strLastName":"Berg","strMiddleName":"Mid","strGender":"F",
    "dtBirthdate":"2001-02-03T00:00:00","dtRegisteredDateTime":"2020-05-06T07:08:09Z","strAge":"24",
    "eSourceType":"eTavimoSourceType","strlDoctor":["Dr. K"],"strRace":"Asian","strClassification":"Class III",
    "strJob":"J","strSocialID":"S","strPhone":"P","strMobile":"M","strEmail":"e@x",
    "strAddress":"Ad","strZipCode":"Z","strPhotoIDName":"ph.jpg"}})";

// Sets four fields and leaves the others at their defaults, which lets the wire cases tell a field
// sent empty from one left out. sourceType is the plain number: -1 stands for none, and the cases
// below expect 13 and 2 to go out as eKalvoraSourceType and ePollenrySourceType.
x9ds::SPatientInfo sampleRecord(int sourceType)
{
    x9ds::SPatientInfo info;
    info.strChartNo = QStringLiteral("C 7");
    info.strFirstName = QStringLiteral("Özge");
    info.strlDoctor = {QStringLiteral("Dr. K"), QStringLiteral("Dr. L")};
    info.eSourceType = sourceType;
    return info;
}

// One row of the wire table. wire() calls make, sends the object with reply as the server's
// answer, compares method and target, then runs the two checks. make returns a new object that the
// caller has to delete.
struct SWireCase
{
    const char* name = nullptr;
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QByteArray method;
    QByteArray target;
    std::function<void(const QJsonObject& body)> checkBody; // null: no body expected
    QByteArray reply;
    // Null skips this check. It gets the very object that make returned, so the static_cast in a
    // row is valid only for the type that same row constructs.
    std::function<void(CApiBase*)> checkReply;
};

// Built on the first call and kept for the whole run, so wire_data() and wire() see the same rows
// under the same index, and the reference wire() takes into the table stays valid.
const QVector<SWireCase>& wireCases()
{
    static const QVector<SWireCase> table = {
        {"get, chart number encoded",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CGetPatientsByChartNoR2(c);
             // Slash and blank are chosen on purpose: an unencoded slash would add a segment to
             // the path. The target must show %2F and %20, while the reply gives the number back
             // in plain form.
             r->chartNo = QStringLiteral("A/B 1");
             return r;
         },
         "GET", "/api/v1/x9ds/patientsbychartnor2/chartno/A%2FB%201", nullptr, kPatientReply,
         [](CApiBase* b) {
             const x9ds::SPatientInfo& p = static_cast<x9ds::CGetPatientsByChartNoR2*>(b)->patientInfo;
             QCOMPARE(p.strChartNo, QStringLiteral("A/B 1"));
             // The name eKalvoraSourceType in the reply becomes 13 in the record; the row "post,
             // source type 13" checks the way back.
             QCOMPARE(p.eSourceType, 13);
             QCOMPARE(p.strlDoctor, QVector<QString>({"Dr. K", "Dr. L"}));
             QCOMPARE(p.strMiddleName, QStringLiteral("Mid"));
         }},
        {"get, unknown source type and no doctors",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CGetPatientsByChartNoR2(c);
             // A single letter, but two bytes in UTF-8 (C3 96), each of which is percent-encoded:
             // hence %C3%96 in the target.
             r->chartNo = QStringLiteral("Ö");
             return r;
         },
         "GET", "/api/v1/x9ds/patientsbychartnor2/chartno/%C3%96", nullptr,
         R"({"errorCode":0,"patientInfo":{"strChartNo":"Ö","eSourceType":"ekalvorasourcetype"}})",
         [](CApiBase* b) {
             const x9ds::SPatientInfo& p = static_cast<x9ds::CGetPatientsByChartNoR2*>(b)->patientInfo;
             // The reply spells the name in lower case. Names have to match exactly, so this one
             // is unknown and gives -1, not 13.
             QCOMPARE(p.eSourceType, -1);
             // Keys missing from the reply leave empty values and do not make the request fail.
             QVERIFY(p.strlDoctor.isEmpty());
             QVERIFY(p.strFirstName.isEmpty());
         }},
        {"post, no source type",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CPostPatientsR2(c);
             r->patientInfo = sampleRecord(-1);
             return r;
         },
         "POST", "/api/v1/x9ds/patientsr2",
         [](const QJsonObject& body) {
             // A source type of -1 has no name to send, so the key is left out altogether instead
             // of being sent empty.
             QVERIFY(!body.contains("eSourceType"));
             QCOMPARE(body.value("strFirstName").toString(), QStringLiteral("Özge"));
             QCOMPARE(body.value("strlDoctor").toArray(), QJsonArray({"Dr. K", "Dr. L"}));
             // Compared as a QJsonValue, because toString() would give an empty string for a
             // missing key as well. The field must be there, and be a string.
             QCOMPARE(body.value("strMiddleName"), QJsonValue(QString()));
             // Catches a field added to or dropped from the body even if no line here names it.
             // The full record in kFullRecordReply has 20 keys; without eSourceType that leaves
             // 19.
             QCOMPARE(body.size(), 19);
         },
         R"({"errorCode":0,"errorMessage":"ok"})",
         [](CApiBase* b) { QCOMPARE(static_cast<x9ds::CPostPatientsR2*>(b)->errorMessage, QStringLiteral("ok")); }},
        {"post, source type 13",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CPostPatientsR2(c);
             r->patientInfo = sampleRecord(13);
             return r;
         },
         "POST", "/api/v1/x9ds/patientsr2",
         [](const QJsonObject& body) { QCOMPARE(body.value("eSourceType").toString(), QStringLiteral("eKalvoraSourceType")); },
         R"({"errorCode":0})", nullptr},
        {"put, record nested",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CPutPatientsByChartNoR2(c);
             r->chartNo = QStringLiteral("OLD");
             r->patientInfo = sampleRecord(2);
             return r;
         },
         "PUT", "/api/v1/x9ds/patientsbychartnor2",
         [](const QJsonObject& body) {
             // QJsonObject::keys() is sorted, so this list is too, and it also shows that nothing
             // else stands at the top level. The outer strChartNo names the record to change, the
             // inner one is the number it is to have.
             QCOMPARE(body.keys(), QStringList({"sPatientInfo", "strChartNo"}));
             QCOMPARE(body.value("strChartNo").toString(), QStringLiteral("OLD"));
             const QJsonObject inner = body.value("sPatientInfo").toObject();
             QCOMPARE(inner.value("strChartNo").toString(), QStringLiteral("C 7"));
             QCOMPARE(inner.value("eSourceType").toString(), QStringLiteral("ePollenrySourceType"));
         },
         R"({"errorCode":0,"errorMessage":"m"})", nullptr},
        {"recently viewed",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CPutPatientsByChartNoForRecentlyViewed(c);
             // Travels in the JSON body exactly as written, whereas the same number in a path is
             // percent-encoded.
             r->chartNo = QStringLiteral("A/B 1");
             return r;
         },
         "PUT", "/api/v1/x9ds/patientsbychartnoforrecentlyviewed",
         [](const QJsonObject& body) { QCOMPARE(body, QJsonObject({{"strChartNo", "A/B 1"}})); },
         R"({"errorCode":0})", nullptr},
        {"delete files, counts",
         [](kprestclient::IHttpClient* c) {
             auto* r = new fs::CDeletePatientFilesByChartNo(c);
             r->chartNo = QStringLiteral("A/B 1");
             return r;
         },
         "DELETE", "/api/v1/fs/patientfilesbychartno/chartno/A%2FB%201", nullptr,
         R"({"errorCode":0,"result":{"deletedFiles":4,"undeletedFiles":1,"deletedDbRows":9}})",
         [](CApiBase* b) {
             auto* r = static_cast<fs::CDeletePatientFilesByChartNo*>(b);
             // The reply nests the counts in "result", the request object has them as plain
             // members. The three numbers differ so that a mix-up of two of them shows.
             QCOMPARE(r->deletedFiles, 4);
             QCOMPARE(r->undeletedFiles, 1);
             QCOMPARE(r->deletedDbRows, 9);
         }},
    };
    return table;
}

} // namespace

// Each test of CPatientData makes its own object, so no current patient carries over from one test
// to the next.
class TestPatients : public QObject
{
    Q_OBJECT
private slots:
    // The base URL is taken after the start, when the server is listening. If the start fails,
    // QVERIFY leaves this function and Qt Test runs none of the tests.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }
    // Qt Test calls this before every data row too, not just once per function. Tests rely on it
    // when they compare requestCount() with fixed numbers.
    void init() { m_server.clear(); }

    void wire_data() { ktest::addCaseRows(wireCases()); }
    // Takes one row from creation to parsed reply. The request is owned here and must live to the
    // end, since checkReply reads its members after the sending is over.
    void wire()
    {
        QFETCH(int, index);
        const SWireCase& c = wireCases().at(index);
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), c.reply);
        // A failed check inside a helper returns only from that helper. Without this stop the next
        // line could index an empty list and crash instead of reporting the failure.
        if (QTest::currentTestFailed())
            return;
        // Every row's reply has errorCode 0, so each must finish with success; failures are tested
        // through CPatientData further down.
        QCOMPARE(finished.at(0).toBool(), true);
        const ktest::SRecordedRequest& sent = m_server.last();
        QCOMPARE(sent.method, c.method);
        QCOMPARE(sent.target, c.target);
        // A row without checkBody makes a claim as well: neither a body nor a Content-Type header
        // may have been sent.
        if (c.checkBody) {
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
            // A check that fails in the lambda ends only the lambda. The test is marked as failed
            // all the same, though the lines below still run.
            c.checkBody(sent.json());
        } else {
            QVERIFY(sent.body.isEmpty());
            QVERIFY(!sent.hasHeader("Content-Type"));
        }
        if (c.checkReply)
            c.checkReply(request.get());
    }

    // The day is passed in and not read from the clock, which keeps the ages fixed. The first two
    // rows stand on both sides of a birthday: born on 2010-03-15, the age is 14 on 2025-03-14 and
    // 15 one day later.
    void calculateAge_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("age");
        QTest::newRow("birthday reached") << QDate(2010, 3, 15) << QDate(2025, 3, 15) << 15;
        QTest::newRow("day before") << QDate(2010, 3, 15) << QDate(2025, 3, 14) << 14;
        // The month is past the birthday but the day of the month is smaller, 1 against 15.
        // Comparing days without looking at the month first would give 14.
        QTest::newRow("later month") << QDate(2010, 3, 15) << QDate(2025, 4, 1) << 15;
        // An unknown age is -1, since 0 is a real age in the first year of life.
        QTest::newRow("invalid birth") << QDate() << QDate(2025, 4, 1) << -1;
    }
    void calculateAge()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, day);
        QFETCH(int, age);
        QCOMPARE(CPatientInfo::calculateAge(birth, day), age);
    }

    // A number other than the current one may be loaded while a patient is set: the old patient is
    // dropped first, which puts eNotLoaded at the head of the states. Asking again for the number
    // already loaded gives -1.
    void loadFillsPatientAndAnnounces()
    {
        CPatientData data(&m_client);
        CPatientInfo other;
        other.setChartNo(QStringLiteral("OTHER"));
        data.setPatientInfo(other);
        // Created after setPatientInfo(), so the announcement of that call is not in the list
        // compared below.
        QSignalSpy notify(&data, &AData::signalNotify);
        m_server.enqueue(json(kPatientReply));
        QCOMPARE(data.loadPatientFromServer(QStringLiteral("A/B 1")), 0);
        QCOMPARE(servertest::states(notify), QVector<int>({AData::eNotLoaded, AData::eLoading, AData::eLoaded}));
        QCOMPARE(m_server.last().target, QByteArray("/api/v1/x9ds/patientsbychartnor2/chartno/A%2FB%201"));
        const CPatientInfo p = data.getPatientInfo();
        QCOMPARE(p.getChartNo(), QStringLiteral("A/B 1"));
        QCOMPARE(p.getDateOfBirth(), QDate(2001, 2, 3));
        // The reply has no strAge, and the right age grows with time, so the expected value is
        // computed here and not written as a number.
        QCOMPARE(p.getAge(), CPatientInfo::calculateAge(QDate(2001, 2, 3)));
        // The text in the reply names no time zone and is expected as local time, unshifted.
        QCOMPARE(p.getRegisteredDateTime(), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
        QCOMPARE(p.getSourceType(), eKalvoraSourceType);
        QCOMPARE(p.getDoctorList(), QStringList({"Dr. K", "Dr. L"}));
        QCOMPARE(p.getPhotoIDName(), QStringLiteral("ph.jpg"));

        // Already loaded: no request until cleared.
        QCOMPARE(data.loadPatientFromServer(QStringLiteral("A/B 1")), -1);
        QCOMPARE(m_server.requestCount(), 1);
        data.clear();
        m_server.enqueue(json(kPatientReply));
        QCOMPARE(data.loadPatientFromServer(QStringLiteral("A/B 1")), 0);
        QCOMPARE(m_server.requestCount(), 2);
    }

    // Pairs each reply with the log line that tells the failures apart. A refusal with HTTP 200
    // shows network error 0 and the server's code 1204; a 404 shows 203, Qt's number for content
    // not found, and leaves the code at 0.
    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("server refusal") << QByteArray(R"({"errorCode":1204,"patientInfo":{}})") << 200
                                        << "CGetPatientsByChartNo : QNetworkReply::NetworkError (0), Quellar Response "
                                           "Error Code (1204), Chart No (P1)";
        QTest::newRow("not found") << QByteArray(R"({"errorCode":0})") << 404
                                   << "CGetPatientsByChartNo : QNetworkReply::NetworkError (203), Quellar Response "
                                      "Error Code (0), Chart No (P1)";
        // Refused: a reply without the record is unread.
        QTest::newRow("no record") << QByteArray(R"({"errorCode":0})") << 200
                                   << "CGetPatientsByChartNo : QNetworkReply::NetworkError (0), Quellar Response "
                                      "Error Code (-1), Chart No (P1)";
    }
    // Whatever the cause, the caller sees the same: -1, the state eNotLoaded and an empty patient.
    // Only the log names the reason.
    void loadFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, logLine);
        CLogCapture log({"Main"});
        CPatientData data(&m_client);
        m_server.enqueue(json(body, status));
        QCOMPARE(data.loadPatientFromServer(QStringLiteral("P1")), -1);
        QCOMPARE(data.getState(), AData::eNotLoaded);
        QVERIFY(data.getPatientInfo().getChartNo().isEmpty());
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        // A later load reaches the server again.
        m_server.enqueue(json(kPatientReply));
        // The queued record belongs to A/B 1, not to P1; the load is expected to succeed all the
        // same.
        QCOMPARE(data.loadPatientFromServer(QStringLiteral("P1")), 0);
        QCOMPARE(m_server.requestCount(), 2);
    }

    // Two limits run during one load, the caller's wait (listMs) and the request's own
    // (requestMs), and the shorter one ends it. With 150 against 5000 the caller gives up first
    // and has no network error to report; with the values swapped the request is cancelled, which
    // is Qt's error 5.
    void loadTimeouts_data()
    {
        QTest::addColumn<int>("listMs");
        QTest::addColumn<int>("requestMs");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("caller's wait") << 150 << 5000 << "CGetPatientsByChartNo : Not responding";
        QTest::newRow("request's own") << 5000 << 150
                                       << "CGetPatientsByChartNo : QNetworkReply::NetworkError (5), Quellar Response "
                                          "Error Code (0), Chart No (P2)";
    }
    void loadTimeouts()
    {
        QFETCH(int, listMs);
        QFETCH(int, requestMs);
        QFETCH(QString, logLine);
        CLogCapture log({"Main"});
        CPatientData data(&m_client);
        {
            // Limited to this block, so that the last load, which does get an answer, runs with
            // the normal waits.
            servertest::CShortWaits waits(listMs, requestMs);
            m_server.enqueue(servertest::silence());
            QCOMPARE(data.loadPatientFromServer(QStringLiteral("P2")), -1);
        }
        QCOMPARE(data.getState(), AData::eNotLoaded);
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        m_server.enqueue(json(kPatientReply));
        QCOMPARE(data.loadPatientFromServer(QStringLiteral("P2")), 0);
    }

    // The caller's wait ends after 150 ms and the answer comes after 400 ms, well within the
    // request's own 5000 ms. Though the reply is good, the object must stay as the failed load
    // left it.
    void lateAnswerIsIgnored()
    {
        CPatientData data(&m_client);
        {
            servertest::CShortWaits waits(150, 5000);
            ktest::SScriptedReply late = json(kPatientReply);
            late.delayMs = 400;
            m_server.enqueue(late);
            QCOMPARE(data.loadPatientFromServer(QStringLiteral("A/B 1")), -1);
        }
        // qWait() keeps the event loop running, so the late reply can be delivered before the
        // state is checked. Had the thread merely slept, the test would pass without trying
        // anything.
        QTest::qWait(600);
        QCOMPARE(data.getState(), AData::eNotLoaded);
        QVERIFY(data.getPatientInfo().getChartNo().isEmpty());
    }

    // Adding writes to the server and leaves the current patient as it was, which is why no
    // notification may come.
    void addSendsRecord()
    {
        CPatientData data(&m_client);
        CPatientInfo p;
        p.setChartNo(QStringLiteral("N1"));
        p.setFirstName(QStringLiteral("Ana"));
        p.setDateOfBirth(QDate(2001, 2, 3));
        p.setDoctorList({QStringLiteral("Dr. K")});
        p.setSourceType(ePollenrySourceType);
        QSignalSpy notify(&data, &AData::signalNotify);
        m_server.enqueue(json(R"({"errorCode":0})"));
        QCOMPARE(data.addPatientToServer(p), 0);
        QVERIFY(notify.isEmpty());
        const QJsonObject body = m_server.last().json();
        QCOMPARE(m_server.last().method, QByteArray("POST"));
        QCOMPARE(body.value("strChartNo").toString(), QStringLiteral("N1"));
        QCOMPARE(body.value("dtBirthdate").toString(), QStringLiteral("2001-02-03"));
        // The caller set ePollenrySourceType, yet the record goes out as eKalvoraSourceType: a
        // patient added here gets this source whatever was set.
        QCOMPARE(body.value("eSourceType").toString(), QStringLiteral("eKalvoraSourceType"));
        QCOMPARE(body.value("strlDoctor").toArray(), QJsonArray({"Dr. K"}));
        const QDateTime registered = QDateTime::fromString(body.value("dtRegisteredDateTime").toString(), Qt::ISODate);
        QVERIFY(registered.isValid());
        // The caller set no registration time, so it must have been filled in on sending. A minute
        // either way leaves room for a slow run.
        QVERIFY(qAbs(registered.secsTo(QDateTime::currentDateTime())) < 60);
        // A trailing Z would mean UTC. In a zone without an offset the comparison above could not
        // tell the two apart, so the form of the text is checked too.
        QVERIFY(!body.value("dtRegisteredDateTime").toString().endsWith('Z'));
    }

    // One update makes two requests, a GET and then a PUT, so two replies are queued in that
    // order. Both a new chart number and a new source type are asked for, and only the number may
    // take effect.
    void updateSendsOldAndNewChartNo()
    {
        CPatientData data(&m_client);
        CPatientInfo current;
        current.setChartNo(QStringLiteral("OLD"));
        current.setSourceType(eTavimoSourceType);
        data.setPatientInfo(current);
        CPatientInfo changed;
        changed.setChartNo(QStringLiteral("NEW/1"));
        changed.setSourceType(ePollenrySourceType);
        // The server's current record is read first; its source type stays.
        m_server.enqueue(json(R"({"errorCode":0,"patientInfo":{"strChartNo":"OLD","eSourceType":"eTavimoSourceType"}})"));
        m_server.enqueue(json(R"({"errorCode":0})"));
        QCOMPARE(data.updatePatientOnServer(QStringLiteral("OLD"), changed), 0);
        // The request before the last. value() returns an empty entry if there were fewer than
        // two, so the comparison fails instead of reading outside the list.
        QCOMPARE(m_server.requests().value(m_server.requestCount() - 2).method, QByteArray("GET"));
        const QJsonObject body = m_server.last().json();
        QCOMPARE(m_server.last().method, QByteArray("PUT"));
        QCOMPARE(body.value("strChartNo").toString(), QStringLiteral("OLD"));
        const QJsonObject inner = body.value("sPatientInfo").toObject();
        QCOMPARE(inner.value("strChartNo").toString(), QStringLiteral("NEW/1"));
        QCOMPARE(inner.value("eSourceType").toString(), QStringLiteral("eTavimoSourceType"));
        // The stored record has no registration time, so none goes back: an update does not fill
        // it in as an add does.
        QCOMPARE(inner.value("dtRegisteredDateTime").toString(), QString());
        // The current patient is the record as stored now.
        QCOMPARE(data.getPatientInfo().getChartNo(), QStringLiteral("NEW/1"));
    }

    // Three versions meet here: the record as loaded, the caller's changes and what the server
    // holds by now. Race and doctors must come from the caller, the phone P2 from the server, and
    // the rest must go back in the form it was read, such as the birth date with its T00:00:00.
    void updateSendsBackWhatWasNotChanged()
    {
        CPatientData data(&m_client);
        m_server.enqueue(json(kFullRecordReply));
        QCOMPARE(data.loadPatientFromServer(QStringLiteral("R1")), 0);
        // Parsed from the reply text and not taken from the loaded patient, so a form lost in
        // conversion shows up in the comparison.
        const QJsonObject read = QJsonDocument::fromJson(kFullRecordReply).object().value("patientInfo").toObject();
        const int requests = m_server.requestCount();
        QCOMPARE(data.updatePatientOnServer(QStringLiteral("R1"), data.getPatientInfo()), 0);
        QCOMPARE(m_server.requestCount(), requests); // nothing changed, nothing sent
        CPatientInfo changed = data.getPatientInfo();
        changed.setRace(QStringLiteral("Caucasian"));
        changed.setDoctorList({QStringLiteral("Dr. K"), QStringLiteral("Dr. M")});
        // Meanwhile another workstation changed the phone: the update goes onto that record.
        QByteArray current = kFullRecordReply;
        current.replace("\"strPhone\":\"P\"", "\"strPhone\":\"P2\"");
        m_server.enqueue(json(current));
        m_server.enqueue(json(R"({"errorCode":0})"));
        QCOMPARE(data.updatePatientOnServer(QStringLiteral("R1"), changed), 0);
        QJsonObject expected = read;
        expected.insert(QStringLiteral("strRace"), QStringLiteral("Caucasian"));
        expected.insert(QStringLiteral("strlDoctor"), QJsonArray({"Dr. K", "Dr. M"}));
        expected.insert(QStringLiteral("strPhone"), QStringLiteral("P2"));
        // Compares whole objects: a key that was added, lost or written in another form fails the
        // test, not just the three set above.
        QCOMPARE(m_server.last().json().value("sPatientInfo").toObject(), expected);
        // The caller's copy still had P. After the update the current patient follows the record
        // that was sent.
        QCOMPARE(data.getPatientInfo().getPhone(), QStringLiteral("P2"));
    }

    // Four operations by three outcomes give twelve rows. The operation is a bare number that has
    // to match the switch in writeResults(): 0 add, 1 update, 2 remove, 3 recently viewed. Success
    // needs a good HTTP status and errorCode 0 together; either one alone gives -1.
    void writeResults_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        for (int op = 0; op < 4; ++op) {
            const QByteArray name = QByteArray::number(op);
            QTest::newRow(name + " ok") << op << QByteArray(R"({"errorCode":0})") << 200 << 0;
            QTest::newRow(name + " refused") << op << QByteArray(R"({"errorCode":3,"errorMessage":"no"})") << 200 << -1;
            QTest::newRow(name + " http error") << op << QByteArray(R"({"errorCode":0})") << 500 << -1;
        }
    }
    // Whatever becomes of the write, the current patient and its state must be the same
    // afterwards. A refusal does not clear them, and neither does a successful remove on the
    // server.
    void writeResults()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, result);
        CPatientData data(&m_client);
        CPatientInfo p;
        p.setChartNo(QStringLiteral("A/B 1"));
        data.setPatientInfo(p);
        if (operation == 0)
            m_server.enqueue(json(R"({"errorCode":0})", 404)); // the add's snapshot: no such patient yet
        // Sets a first name the stored record lacks, because an update that finds no difference
        // sends no PUT and the row's reply would never be used.
        if (operation == 1) {
            // The update reads the server's current record first.
            p.setFirstName(QStringLiteral("Ana"));
            m_server.enqueue(json(R"({"errorCode":0,"patientInfo":{"strChartNo":"A/B 1"}})"));
        }
        m_server.enqueue(json(body, status));
        int got = 0;
        QByteArray target;
        switch (operation) {
        case 0:
            got = data.addPatientToServer(p);
            target = "/api/v1/x9ds/patientsr2";
            break;
        case 1:
            got = data.updatePatientOnServer(p.getChartNo(), p);
            target = "/api/v1/x9ds/patientsbychartnor2";
            break;
        case 2:
            got = data.removePatientOnServer(p.getChartNo());
            target = "/api/v1/fs/patientfilesbychartno/chartno/A%2FB%201";
            break;
        default:
            got = data.addPatientToRecentlyViewedList(p.getChartNo());
            target = "/api/v1/x9ds/patientsbychartnoforrecentlyviewed";
            break;
        }
        QCOMPARE(got, result);
        QCOMPARE(m_server.last().target, target);
        QCOMPARE(data.getState(), AData::eLoaded);
        QCOMPARE(data.getPatientInfo().getChartNo(), QStringLiteral("A/B 1"));
    }

    // A silent server counts as a failure like a refusal, although the record may or may not have
    // been stored. The caller's wait is the shorter one, hence the log line without an error
    // number.
    void writeTimeoutIsFailure()
    {
        CLogCapture log({"Main"});
        CPatientData data(&m_client);
        servertest::CShortWaits waits(150, 5000);
        m_server.enqueue(servertest::silence());
        QCOMPARE(data.addPatientToServer(CPatientInfo()), -1);
        QVERIFY(log.contains(QStringLiteral("CPostPatients : Not responding")));
    }

    // The first call hands over a patient equal to the empty one already held, yet it announces,
    // because the state becomes eLoaded. The second changes neither patient nor state and stays
    // silent.
    void setPatientInfoAnnouncesOnlyChanges()
    {
        CPatientData data(&m_client);
        QSignalSpy notify(&data, &AData::signalNotify);
        data.setPatientInfo(CPatientInfo());
        data.setPatientInfo(CPatientInfo());
        QCOMPARE(servertest::states(notify), QVector<int>({AData::eLoaded}));
        data.clear();
        // With no birth date there is no age, so the cleared patient reports -1, as calculateAge()
        // does for an invalid date.
        QCOMPARE(data.getPatientInfo().getAge(), -1);
    }

private:
    // Declared before the client and therefore destroyed after it: the client goes away while its
    // server still exists.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it; without that include its meta object would be missing when linking.
KALVORA_TEST_GUILESS_MAIN(TestPatients)
#include "test_patients.moc"
