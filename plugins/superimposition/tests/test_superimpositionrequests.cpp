// The superimposition definitions on the wire (recording server), and the
// view keys and data-set styles the tab builds on.
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "requesttable.h"
#include "ctestenvironment.h"

#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "superimpositionstyles.h"
#include "zezedor/cdeletesuperimpositions.h"
#include "analysis/zezedor/canalysiscodes.h"
#include "analysis/zezedor/cgetlandmarksp3.h"
#include "zezedor/cpostsuperimpositions.h"
#include "zezedor/cputsuperimpositions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kpquellarclient;
using namespace kpquellarclient::zezedor;

namespace {

// The name holds a space and a slash so that the DELETE row can show how both are escaped in a
// path. Name and label differ, so swapping them would be noticed.
SSuperimpositionInfo sampleDefinition()
{
    SSuperimpositionInfo info;
    info.name = QStringLiteral("My Def/1");
    info.label = QStringLiteral("Mine");
    info.order = 4;
    info.origin = QStringLiteral("S");
    info.pointA = QStringLiteral("S");
    info.pointB = QStringLiteral("N");
    info.userAdded = false;
    info.guidelines = {QStringLiteral("SN"), QStringLiteral("FH")};
    info.interestingLandmarks = {QStringLiteral("Maxilla")};
    return info;
}

// Spelled out by hand and not built from sampleDefinition(), so a wrong or missing key in the
// request's own JSON shows up. Only userAdded varies between the rows.
QJsonObject sampleJson(bool userAdded)
{
    return QJsonObject{{"name", "My Def/1"},   {"label", "Mine"},         {"order", 4},
                       {"origin", "S"},         {"pointA", "S"},           {"pointB", "N"},
                       {"userAdded", userAdded}, {"guidelines", QJsonArray{"SN", "FH"}},
                       {"interestingLandmarks", QJsonArray{"Maxilla"}}};
}

// One request with everything expected of it: what goes out (method, target, body), what the
// server answers, and what the request object holds afterwards.
struct SCase
{
    const char* name = nullptr;
    QByteArray method;
    QByteArray target;
    // Returns a new request that the caller owns. wire() puts it into a unique_ptr.
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QJsonObject body; // empty: no body
    QByteArray reply;
    // The expected first argument of the finished signal, which can be false even though a reply
    // arrived.
    bool ok = false;
    // Runs after the reply is handled. It may be null when the row has nothing more to look at.
    std::function<void(CApiBase*)> check;
};

// The cast is unchecked, so a row's check must name the same class that its make function created.
template <typename T> T* as(CApiBase* r) { return static_cast<T*>(r); }

// Built once and returned by reference, so wire_data() and wire() see the same rows under the same
// index, and a reference to a row stays valid. The last row sets neither type nor modality and
// expects both path segments to be empty.
const QVector<SCase>& cases()
{
    static const QVector<SCase> table = {
        {"post", "POST", "/api/v1/zezedor/superimpositions",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPostSuperimpositions(c);
             r->setSuperimposition(sampleDefinition());
             return r;
         },
         sampleJson(false), R"({"errorCode":0,"errorMessage":"stored"})", true,
         [](CApiBase* b) { QCOMPARE(as<CPostSuperimpositions>(b)->errorMessage, QStringLiteral("stored")); }},
        {"put", "PUT", "/api/v1/zezedor/superimpositions",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPutSuperimpositions(c);
             r->setSuperimposition(sampleDefinition());
             // Set after the definition is filled in, so the value sent is true although the
             // sample has false.
             r->userAdded = true;
             return r;
         },
         sampleJson(true), R"({"errorCode":0})", true, nullptr},
        {"put refused", "PUT", "/api/v1/zezedor/superimpositions",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPutSuperimpositions(c);
             r->setSuperimposition(sampleDefinition());
             return r;
         },
         sampleJson(false), R"({"errorCode":12,"errorMessage":"no"})", false,
         [](CApiBase* b) {
             // A non-zero errorCode makes the request fail, yet the code and the message must
             // still be readable for the caller to show.
             QCOMPARE(as<CPutSuperimpositions>(b)->errorCode, 12);
             QCOMPARE(as<CPutSuperimpositions>(b)->errorMessage, QStringLiteral("no"));
         }},
        {"delete one segment", "DELETE", "/api/v1/zezedor/superimpositions/name/My%20Def%2F1",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CDeleteSuperimpositions(c);
             // The slash has to become %2F and the space %20. Left as it is, the slash would split
             // the name into two path segments and address something else.
             r->name = QStringLiteral("My Def/1");
             return r;
         },
         {}, R"({"errorCode":0})", true, nullptr},
        {"delete non-ASCII", "DELETE", "/api/v1/zezedor/superimpositions/name/%C3%9Cberlagerung~a.b_c-d",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CDeleteSuperimpositions(c);
             // The two bytes are the UTF-8 form of one letter, and each is escaped by itself as
             // %C3%9C. The literal is split because the following "b" is a hex digit and would
             // otherwise be read as part of the escape. The characters ~ . _ - must stay
             // unescaped.
             r->name = QString::fromUtf8("\xC3\x9C" "berlagerung~a.b_c-d");
             return r;
         },
         {}, R"({"errorCode":0})", true, nullptr},
        {"landmarks by type", "GET", "/api/v1/zezedor/landmarksp3/type/SO/modality/Cephalo_Lateral",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CGetLandmarksP3(c);
             // The request holds indices, not codes. The expected target shows them turned back
             // into "SO" and "Cephalo_Lateral".
             r->landmarkType = landmarkTypeIndexOf(QStringLiteral("SO"));
             r->modalityIndex = CAnalysisCodes::modalityIndex(QStringLiteral("Cephalo_Lateral"));
             return r;
         },
         {},
         R"({"errorCode":0,"landmarks":[{"name":"Upper profile","label":"Upper","userAdded":true,"type":"SO"},
             {"name":"Odd","type":"XX"},{}]})",
         true,
         [](CApiBase* b) {
             // Entries are kept even when they are odd, so all three arrive. The unknown type "XX"
             // and the missing type both become -1, and an empty object yields an empty name with
             // userAdded false.
             const auto& list = as<CGetLandmarksP3>(b)->landmarks;
             QCOMPARE(list.size(), 3);
             QCOMPARE(list.at(0).name, QStringLiteral("Upper profile"));
             QCOMPARE(list.at(0).type, 3);
             QVERIFY(list.at(0).userAdded);
             QCOMPARE(list.at(1).type, -1);
             QVERIFY(list.at(2).name.isEmpty() && !list.at(2).userAdded && list.at(2).type == -1);
         }},
        {"landmarks unset", "GET", "/api/v1/zezedor/landmarksp3/type//modality/",
         [](kprestclient::IHttpClient* c) { return new CGetLandmarksP3(c); }, {}, R"({"errorCode":0})", true,
         nullptr},
    };
    return table;
}

} // namespace

class TestSuperimpositionRequests : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;

private slots:
    // The base URL is taken only once the server has started.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }

    void wire_data() { ktest::addCaseRows(cases()); }
    // Sends one row's request for real and compares what the server recorded with the row, then
    // what the request object reports. All rows share one server, so last() is read straight after
    // the send.
    void wire()
    {
        QFETCH(int, index);
        const SCase& c = cases().at(index);
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), c.reply);
        // A failed check inside the helper returns only from the helper. Without this test the
        // code below would go on to read a recorded request and a signal that may not exist.
        if (QTest::currentTestFailed())
            return;
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.target, c.target);
        // An empty expected body means that no bytes at all may be sent, not even "{}".
        if (c.body.isEmpty()) {
            QVERIFY(r.body.isEmpty());
        } else {
            // Only the start is compared, so a charset after the type is accepted. The bodies are
            // compared as parsed objects, which makes key order and spacing irrelevant.
            QVERIFY(r.header("Content-Type").startsWith("application/json"));
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), c.body);
        }
        QCOMPARE(finished.first().toBool(), c.ok);
        // Calling an empty std::function throws, hence the test for rows that pass nullptr.
        if (c.check)
            c.check(request.get());
    }

    // The codes run from index 0 (HL) to 4 (CL). They are matched with their exact case, so "so"
    // is unknown although "SO" exists.
    void typeCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::newRow("HL") << "HL" << 0;
        QTest::newRow("CL") << "CL" << 4;
        QTest::newRow("lower case") << "so" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    // Goes from code to index and back again. An unknown code gives -1, and -1 as well as 5, the
    // first index past the end, must give an empty name instead of reading outside the table.
    void typeCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QCOMPARE(landmarkTypeIndexOf(code), index);
        QCOMPARE(landmarkTypeNameAt(index), index < 0 ? QString() : code);
        QVERIFY(landmarkTypeNameAt(5).isEmpty());
    }

    // A key is four fields joined by tabs: file name, date as yyyyMMdd, the recordset's number and
    // the simulation's name. For a plain tracing the last field is empty but its tab stays.
    void imageKeys_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("simulation");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("readName");
        QTest::addColumn<QString>("readSimulation");
        QTest::newRow("tracing") << "20240201_0001.dcm" << "" << "20240201_0001.dcm\t20240201\t3\t"
                                 << "20240201_0001.dcm" << "";
        QTest::newRow("simulation") << "a.dcm" << "Plan A" << "a.dcm\t20240201\t3\tPlan A" << "a.dcm" << "Plan A";
        // The extra tab makes five fields out of four. The file name then reads as "a", the part
        // before the first tab, and the simulation name reads as empty.
        QTest::newRow("tab in file name") << "a\tb.dcm" << "Plan A" << "a\tb.dcm\t20240201\t3\tPlan A" << "a"
                                          << "";
    }
    void imageKeys()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, simulation);
        QFETCH(QString, key);
        QFETCH(QString, readName);
        QFETCH(QString, readSimulation);
        kalvora::CRecordset recordset;
        // 1 February 2024 and number 3 are the "20240201" and "3" in the middle of each expected
        // key.
        recordset.setRecordsetKey(kalvora::SRecordsetKey(QDate(2024, 2, 1), 3));
        kalvora::CRecordsetVTOSTO entry;
        entry.setName(simulation);
        kalvora::CRecordsetImage image;
        image.setFileName(fileName);
        const QString made = kalvora::makeSimulationImageKey(SRecordsetVTOSTO(recordset, entry), image);
        QCOMPARE(made, key);
        QCOMPARE(kalvora::getImageKeyFileName(made), readName);
        QCOMPARE(kalvora::getImageKeySimulationName(made), readSimulation);
        // A string without tabs is taken as a file name as a whole, so a plain image key can be
        // passed to the same reader.
        QCOMPARE(kalvora::getImageKeyFileName(QStringLiteral("plain.jpg")), QStringLiteral("plain.jpg"));
    }

    void dataSetStyles()
    {
        // This test needs its own line list, so it puts a local settings object into the store.
        // The pointer is cleared at the end, before that object goes out of scope.
        kalvora::CSettingData settings(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
        QList<kalvora::CSharingSettingData::CLine> lines;
        for (const char* colour : {"#112233", "#445566"}) {
            kalvora::CSharingSettingData::CLine line;
            line.setStroke(QString::fromLatin1(colour));
            line.setStrokeThickness(3.0f);
            line.setFontSize(9);
            lines.append(line);
        }
        settings.getSharingSettingData()->getSimulation()->setSuperimposition(lines);
        struct SRow { int index = 0; const char* colour = nullptr; };
        // With two lines configured, indices 0 and 1 take their own. Indices 2 and 8 lie past the
        // end and take the last line, "#445566", so they do not wrap around to the first.
        for (const SRow& row : {SRow{0, "#112233"}, SRow{1, "#445566"}, SRow{2, "#445566"}, SRow{8, "#445566"}}) {
            const viewdeck::SOverlayStyleInfo style = kalvora::makeSuperimpositionOverlayStyle(row.index);
            QCOMPARE(style.lineStyles[0].strColor, QString::fromLatin1(row.colour));
            QCOMPARE(style.lineStyles[1].strColor, QString::fromLatin1(row.colour));
            // Of the four states, the first two carry the data set's colour and the last two are
            // yellow for every data set. Width, alpha and font size are the same in all four.
            QCOMPARE(style.lineStyles[2].strColor, QStringLiteral("#ffff00"));
            QCOMPARE(style.lineStyles[3].strColor, QStringLiteral("#ffff00"));
            for (int state = 0; state < 4; ++state) {
                QCOMPARE(style.lineStyles[state].width, 3.0f);
                QCOMPARE(style.lineStyles[state].alpha, 1.0f);
                QCOMPARE(style.labelStyles[state].fontSize, 9);
            }
        }
        // An empty list reads as the installation defaults: red first.
        settings.getSharingSettingData()->getSimulation()->setSuperimposition({});
        QCOMPARE(kalvora::makeSuperimpositionOverlayStyle(0).lineStyles[0].strColor, QStringLiteral("#ff0000"));
        // An index as high as 20 must still yield one of the default colours.
        QCOMPARE(kalvora::makeSuperimpositionOverlayStyle(20).lineStyles[0].strColor, QStringLiteral("#984c00"));
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionRequests)
#include "test_superimpositionrequests.moc"
