// The analysis editor's requests on the wire: method, path as sent and JSON
// body, against the recording loopback server.
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "requesttable.h"
#include "zezedor/cdeleteanalyses.h"
#include "zezedor/cdeleteguidelines.h"
#include "zezedor/cdeletelandmarks.h"
#include "zezedor/cdeletemeasurements.h"
#include "zezedor/cdeleteraces.h"
#include "zezedor/cgetorthodataversion.h"
#include "zezedor/cpostanalyses.h"
#include "zezedor/cpostanalysesformeasurementgroupsorder.h"
#include "zezedor/cpostanalysesfororder.h"
#include "zezedor/cpostguidelines.h"
#include "zezedor/cpostlandmarks.h"
#include "zezedor/cpostmeasurements.h"
#include "zezedor/cpostraces.h"
#include "zezedor/cpoststandarddatacopybyrace.h"
#include "zezedor/cputanalyses.h"
#include "zezedor/cputanalysesp6.h"
#include "zezedor/cputguidelines.h"
#include "zezedor/cputlandmarks.h"
#include "zezedor/cputmeasurements.h"
#include "ctestenvironment.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kpquellarclient;
using namespace kpquellarclient::zezedor;

namespace {

using Maker = std::function<CApiBase*(kprestclient::IHttpClient*)>;

// Filled by position in cases(), so the order of the fields is part of the contract: a field put
// in between would shift the initialisers there.
struct SCase
{
    const char* name = nullptr;
    QByteArray method;
    QByteArray target;
    // Builds a new request on the given client and hands it over as a raw pointer; the caller owns
    // it, and wire() puts it into a unique_ptr.
    Maker make;
    const char* body = nullptr; // expected JSON body; nullptr: none
};

// The cases follow the test class: moc reads no raw string literal before it.
QVector<SCase> cases();

// The messages written to Qt's debug output while it lives.
class CDebugOutput
{
public:
    // Qt takes a plain function as message handler, so the object is reached through the static
    // pointer in current(). That pointer is one for the program, so two of these must not live at
    // the same time.
    CDebugOutput()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&CDebugOutput::handler);
    }
    // The earlier handler goes back in before the pointer is cleared, so messages written
    // afterwards no longer come here.
    ~CDebugOutput()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList lines;

private:
    // The pointer is a static inside a function because that needs no separate definition outside
    // the class.
    static CDebugOutput*& current()
    {
        static CDebugOutput* output = nullptr;
        return output;
    }
    // Keeps the text and passes the message on to the handler that was installed before, so
    // capturing does not swallow it. Without a living object the message is dropped.
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (current()) {
            current()->lines << text;
            if (current()->m_previous)
                current()->m_previous(type, context, text);
        }
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// Qt Test runs initTestCase() first and then the slots in the order of their declaration. The
// wire() rows and replies() share one server and one client, so what one test leaves on the server
// is there for the next.
class TestFormularyRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Must follow start(): the address is asked of the server once it is running.
        m_client.setBaseUrl(m_server.baseUrl());
    }

    void wire_data() { ktest::addCaseRows(cases()); }

    // Runs once for each row. It builds the request, sends it against a reply of errorCode 0 and
    // compares what the server recorded with the case.
    void wire()
    {
        QFETCH(int, index);
        // The row carries just an index and the list is built anew here, so cases() has to give
        // the same order at each call.
        const SCase c = cases().at(index);
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        // Declared after the request, so capture starts once the request is built and filled, and
        // ends before the request is destroyed.
        CDebugOutput output;
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), QByteArrayLiteral("{\"errorCode\":0}"));
        // A failed check inside a helper leaves just the helper, not this slot. Stopping here
        // keeps finished.at(0) below from reading a list that may be empty.
        if (QTest::currentTestFailed())
            return;
        // The first argument of signalFinished is the success flag; replies() shows it false for
        // an errorCode other than 0.
        QCOMPARE(finished.at(0).toBool(), true);
        // The last request counts, because a class may send another one first: CPostRaces uses up
        // two replies in replies().
        const ktest::SRecordedRequest& sent = m_server.last();
        QCOMPARE(sent.method, c.method);
        // Compared in its encoded form, so a %2F that had been turned back into a slash would fail
        // here.
        QCOMPARE(sent.target, c.target);
        // A body goes to the server only, not to the standard error.
        if (!sent.body.isEmpty()) {
            // The recorded body is parsed and written again without spaces, and that text is
            // searched for in each captured line.
            const QString compact = QString::fromUtf8(QJsonDocument(sent.json()).toJson(QJsonDocument::Compact));
            for (const QString& line : output.lines)
                QVERIFY2(!line.contains(compact), qPrintable(line));
        }
        if (c.body) {
            QJsonParseError error {};
            // A typing error in an expected body would give an empty object here; the check of the
            // parse error makes it show up as such instead of as a difference in the body.
            const QJsonObject expected = QJsonDocument::fromJson(QByteArray(c.body), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
            // Both sides pass through QJsonObject, so spacing and the order of keys do not matter,
            // while the order of array elements does.
            QCOMPARE(QJsonDocument(sent.json()).toJson(QJsonDocument::Compact),
                     QJsonDocument(expected).toJson(QJsonDocument::Compact));
        } else {
            // Cases with nullptr, the DELETE and GET ones, must send no body at all, not even an
            // empty object.
            QVERIFY(sent.body.isEmpty());
        }
    }

    // Reply fields: errorCode/errorMessage, and the version records.
    void replies()
    {
        // Drops what the wire() rows left on the server, so that the replies queued next are the
        // ones this test receives.
        m_server.clear();
        // Each record leaves out some fields, to show that a missing one gets its default: the
        // third has no number and is expected to read 0.
        m_server.enqueueJson(200, QJsonObject{{"errorCode", 0},
                                              {"orthoDataVersions",
                                               QJsonArray{QJsonObject{{"number", 1}, {"date", "2023"}},
                                                          QJsonObject{{"number", 2}, {"migrated", true}},
                                                          QJsonObject{{"description", "three"}}}}});
        CGetOrthoDataVersion versions(&m_client);
        // The spy is connected before send(), so the signal cannot be missed.
        QSignalSpy done(&versions, &CApiBase::signalFinished);
        // A result of 0 says that the sending began; the outcome arrives later with
        // signalFinished.
        QCOMPARE(versions.send(), 0);
        QVERIFY(done.wait(5000));
        QCOMPARE(versions.orthoDataVersions.size(), 3);
        QCOMPARE(versions.orthoDataVersions.at(0).date, QStringLiteral("2023"));
        QCOMPARE(versions.orthoDataVersions.at(1).migrated, true);
        QCOMPARE(versions.orthoDataVersions.at(2).number, 0);
        QCOMPARE(versions.orthoDataVersions.at(2).description, QStringLiteral("three"));

        m_server.enqueueJson(200, QJsonObject{{"errorCode", 0}, {"raceList", QJsonArray()}}); // the races there before the create's send
        // The HTTP status is 200, yet the request must finish with false: the errorCode 7 in the
        // body decides, and it is kept together with its message.
        m_server.enqueueJson(200, QJsonObject{{"errorCode", 7}, {"errorMessage", "refused"}});
        CPostRaces race(&m_client);
        QSignalSpy raced(&race, &CApiBase::signalFinished);
        // Still 0, since the refusal is known only when the reply comes.
        QCOMPARE(race.send(), 0);
        QVERIFY(raced.wait(5000));
        QCOMPARE(raced.first().first().toBool(), false);
        QCOMPARE(race.errorCode, 7);
        QCOMPARE(race.errorMessage, QStringLiteral("refused"));
    }

private:
    // Declared before the client, so it is destroyed after it.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
};

namespace {

// Nine bytes, expected in kGuidelineBody as twelve base64 characters without padding.
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a01");

// Turns a filler for one request type into a Maker. T must be named by the caller, as it cannot be
// deduced from a lambda. The filler is captured by copy, so the Maker stays usable after the call,
// and it runs anew for each request made.
template <typename T>
Maker maker(std::function<void(T*)> fill)
{
    return [fill](kprestclient::IHttpClient* client) {
        auto* request = new T(client);
        fill(request);
        return request;
    };
}

// A template over the request type, because the POST and PUT classes have the same members and
// must send the same body. Type index 1 is expected as "A" and modality index 11 as
// "Cephalo_Lateral".
template <typename T>
void fillGuideline(T* r)
{
    r->name = QStringLiteral("SN");
    r->label = QStringLiteral("S-N line");
    r->description = QStringLiteral("d");
    r->descriptionImage = kPng;
    r->typeIndex = 1;
    r->starting = 0.25;
    r->ending = 0.5;
    r->params = QStringLiteral("[{\"landmark\":\"S\"},{\"landmark\":\"N\\\"q\\\\\"}]");
    r->userAdded = false;
    r->modalityIndex = 11;
}

template <typename T>
void fillLandmark(T* r)
{
    r->name = QStringLiteral("Po");
    r->label = QStringLiteral("Porion");
    r->shortName = QStringLiteral("P");
    // An index of -1 means not set: kLandmarkBody has neither a "type" nor a "modality" key.
    r->typeIndex = -1;
    r->formulaName = QStringLiteral("MidPtAB");
    // Text that does not parse as an array must be sent as an empty array, not as a string and not
    // left out.
    r->params = QStringLiteral("not an array");
    r->userAdded = true;
    r->modalityIndex = -1;
}

template <typename T>
void fillMeasurement(T* r)
{
    r->name = QStringLiteral("SNA");
    r->label = QStringLiteral("SNA");
    r->formulaName = QStringLiteral("AngleABC");
    // A null string gives "params":[] just like the unreadable text in fillLandmark().
    r->params = QString();
    r->userAdded = true;
    r->modalityIndex = 12;
    // The third value is the gender index: -1 leaves the key out in the first row, and 2 becomes
    // "O" in the second. Mean and SD are strings and must arrive unchanged, so "1.23457e+06" is
    // not turned into a number.
    r->standardData = {{QStringLiteral("Asian"), 1, -1, true, QStringLiteral("12.5|3|0.000123456"),
                        QStringLiteral("1.23457e+06"), QStringLiteral("Steiner")},
                       {QStringLiteral("Asian"), 0, 2, false, QString(), QString(), QString()}};
}

// Members the filler leaves alone, such as shortName, are expected as empty strings, not as
// missing keys.
const char* kMeasurementBody = R"({"name":"SNA","label":"SNA","shortName":"","description":"",
    "descriptionImage":"","formulaName":"AngleABC","params":[],"userAdded":true,"modality":"Cephalo_PA",
    "standardData":[{"race":"Asian","dentalAgeType":1,"userUpdated":true,"mean":"12.5|3|0.000123456",
      "SD":"1.23457e+06","analysisName":"Steiner"},
     {"race":"Asian","dentalAgeType":0,"gender":"O","userUpdated":false,"mean":"","SD":"","analysisName":""}]})";

const char* kGuidelineBody = R"({"name":"SN","label":"S-N line","description":"d","descriptionImage":"iVBORw0KGgoB",
    "type":"A","starting":0.25,"ending":0.5,"params":[{"landmark":"S"},{"landmark":"N\"q\\"}],"userAdded":false,
    "modality":"Cephalo_Lateral"})";

const char* kLandmarkBody = R"({"name":"Po","label":"Porion","shortName":"P","description":"","descriptionImage":"",
    "formulaName":"MidPtAB","params":[],"userAdded":true})";

// The fillers run later, when wire() calls make. The names and bodies are pointers to literals, so
// copies of the list stay valid.
QVector<SCase> cases()
{
    QVector<SCase> list;
    list.append({"post analyses", "POST", "/api/v1/zezedor/analyses",
                 maker<CPostAnalyses>([](CPostAnalyses* r) {
                     r->name = QStringLiteral("Mine");
                     r->label = QStringLiteral("My analysis");
                     kalvora::SMeasurementsGroup group;
                     group.name = QStringLiteral("G");
                     kalvora::SMeasurementsGroupItem item;
                     item.name = QStringLiteral("SNA");
                     // Has no counterpart in the expected body: a measurement inside a group goes
                     // out without its label.
                     item.label = QStringLiteral("not sent");
                     item.userAdded = true;
                     item.displayedOrder = 1;
                     item.displayInfo = QJsonObject{{"ratio", 0.5}};
                     group.measurements.append(item);
                     r->measurementGroups = {group};
                     r->guidelineNames = {QStringLiteral("SN"), QStringLiteral("FH")};
                     r->userAdded = true;
                     r->modalityIndex = 11;
                 }),
                 R"({"name":"Mine","label":"My analysis","measureGroups":[{"name":"G","measurements":[
                    {"name":"SNA","userAdded":true,"displayedOrder":1,"displayInfo":{"ratio":0.5}}]}],
                    "guidelinesNames":["SN","FH"],"userAdded":true,"modality":"Cephalo_Lateral"})"});
    list.append({"put analyses", "PUT", "/api/v1/zezedor/analyses",
                 maker<CPutAnalyses>([](CPutAnalyses* r) {
                     r->name = QStringLiteral("Mine");
                     r->label = QStringLiteral("L");
                     r->modalityIndex = -1;
                     // Moves SNB from group A to group B, which the body expresses as one deletion
                     // and one addition. The lists left empty, changedGroups and the added
                     // guidelines, are still sent as empty arrays.
                     r->deletedMeasurements = {{QStringLiteral("A"), QStringLiteral("SNB")}};
                     SGroupMeasurementInfo added;
                     added.groupName = QStringLiteral("B");
                     added.measurementName = QStringLiteral("SNB");
                     added.displayedOrder = 2;
                     added.displayInfo = QJsonObject{{"display", 1}};
                     r->addedMeasurements = {added};
                     r->deletedGuidelineNames = {QStringLiteral("FH")};
                 }),
                 R"({"name":"Mine","label":"L","userAdded":false,"measureGroups":{
                    "deletedMeasurements":[{"groupName":"A","measurementName":"SNB"}],
                    "addedMeasurements":[{"groupName":"B","measurementName":"SNB","displayedOrder":2,
                      "displayInfo":{"display":1}}],"changedGroups":[]},
                    "guidelinesNames":{"deleted":["FH"],"added":[]}})"});
    list.append({"put analyses p6", "PUT", "/api/v1/zezedor/analysesp6",
                 maker<CPutAnalysesP6>([](CPutAnalysesP6* r) {
                     r->name = QStringLiteral("Mine");
                     r->disused = true;
                     r->modalityIndex = 11;
                 }),
                 R"({"name":"Mine","disused":true,"modality":"Cephalo_Lateral"})"});
    // The space becomes %20 and the slash inside the name %2F; a bare slash would split the name
    // into two path segments.
    list.append({"delete analyses", "DELETE", "/api/v1/zezedor/analyses/name/My%20A%2FB/modality/Cephalo_Lateral",
                 maker<CDeleteAnalyses>([](CDeleteAnalyses* r) {
                     r->name = QStringLiteral("My A/B");
                     r->modalityIndex = 11;
                 }),
                 nullptr});
    // With no modality set the path keeps its last part empty and ends in "modality/".
    list.append({"delete analyses without modality", "DELETE", "/api/v1/zezedor/analyses/name/X/modality/",
                 maker<CDeleteAnalyses>([](CDeleteAnalyses* r) { r->name = QStringLiteral("X"); }), nullptr});
    list.append({"analyses order", "POST", "/api/v1/zezedor/analysesfororder",
                 maker<CPostAnalysesForOrder>([](CPostAnalysesForOrder* r) {
                     // The order of the names is the payload here, and the comparison of arrays
                     // keeps it significant.
                     r->analysisNames = {QStringLiteral("Downs"), QStringLiteral("Steiner")};
                     r->modalityIndex = 11;
                 }),
                 R"({"analysesNames":["Downs","Steiner"],"modality":"Cephalo_Lateral"})"});
    list.append({"groups order", "POST", "/api/v1/zezedor/analysesformeasurementgroupsorder",
                 maker<CPostAnalysesForMeasurementGroupsOrder>([](CPostAnalysesForMeasurementGroupsOrder* r) {
                     r->groupNames = {QStringLiteral("Dental"), QStringLiteral("Skeletal")};
                     r->analysisName = QStringLiteral("Steiner");
                 }),
                 R"({"analysisMeasurementGroupNames":["Dental","Skeletal"],"analysisName":"Steiner"})"});
    list.append({"post guidelines", "POST", "/api/v1/zezedor/guidelines", maker<CPostGuidelines>(fillGuideline<CPostGuidelines>),
                 kGuidelineBody});
    list.append({"put guidelines", "PUT", "/api/v1/zezedor/guidelines", maker<CPutGuidelines>(fillGuideline<CPutGuidelines>),
                 kGuidelineBody});
    list.append({"delete guidelines", "DELETE", "/api/v1/zezedor/guidelines/name/S%C3%A9%20N/modality/Cephalo_Lateral",
                 maker<CDeleteGuidelines>([](CDeleteGuidelines* r) {
                     // The two bytes are the UTF-8 form of one letter, and the path must carry
                     // them as %C3%A9.
                     r->name = QString::fromUtf8("S\xc3\xa9 N");
                     r->modalityIndex = 11;
                 }),
                 nullptr});
    list.append({"post landmarks", "POST", "/api/v1/zezedor/landmarks", maker<CPostLandmarks>(fillLandmark<CPostLandmarks>),
                 kLandmarkBody});
    list.append({"put landmarks", "PUT", "/api/v1/zezedor/landmarks", maker<CPutLandmarks>(fillLandmark<CPutLandmarks>),
                 kLandmarkBody});
    list.append({"delete landmarks", "DELETE", "/api/v1/zezedor/landmarks/name/Pog%27/modality/",
                 maker<CDeleteLandmarks>([](CDeleteLandmarks* r) { r->name = QStringLiteral("Pog'"); }), nullptr});
    list.append({"post measurements", "POST", "/api/v1/zezedor/measurements",
                 maker<CPostMeasurements>(fillMeasurement<CPostMeasurements>), kMeasurementBody});
    list.append({"put measurements", "PUT", "/api/v1/zezedor/measurements",
                 maker<CPutMeasurements>(fillMeasurement<CPutMeasurements>), kMeasurementBody});
    list.append({"delete measurements", "DELETE", "/api/v1/zezedor/measurements/name/U1-NA%20mm/modality/Cephalo_PA",
                 maker<CDeleteMeasurements>([](CDeleteMeasurements* r) {
                     r->name = QStringLiteral("U1-NA mm");
                     r->modalityIndex = 12;
                 }),
                 nullptr});
    list.append({"post races", "POST", "/api/v1/zezedor/races", maker<CPostRaces>([](CPostRaces* r) {
                     // The filler does not set userAdded, yet the body must say true: a created
                     // race is marked so by the request itself.
                     r->name = QStringLiteral("Nordic");
                     r->label = QStringLiteral("Nordic people");
                 }),
                 R"({"name":"Nordic","label":"Nordic people","userAdded":true})"});
    // The path for a race ends with the name, without the modality part the other deletions have.
    list.append({"delete races", "DELETE", "/api/v1/zezedor/races/name/East%20%2F%20West",
                 maker<CDeleteRaces>([](CDeleteRaces* r) { r->name = QStringLiteral("East / West"); }), nullptr});
    list.append({"standard data copy", "POST", "/api/v1/zezedor/standarddatacopybyrace",
                 maker<CPostStandardDataCopyByRace>([](CPostStandardDataCopyByRace* r) {
                     r->sourceRaceName = QStringLiteral("Asian");
                     r->targetRaceName = QStringLiteral("Nordic");
                 }),
                 R"({"sourceRaceName":"Asian","targetRaceName":"Nordic"})"});
    // Nothing to fill in, but maker() calls its filler unconditionally, so an empty lambda is
    // passed rather than an empty std::function, which would throw.
    list.append({"ortho data versions", "GET", "/api/v1/zezedor/orthodataversions",
                 maker<CGetOrthoDataVersion>([](CGetOrthoDataVersion*) {}), nullptr});
    return list;
}

} // namespace

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
KALVORA_TEST_GUILESS_MAIN(TestFormularyRequests)
#include "test_requests.moc"
