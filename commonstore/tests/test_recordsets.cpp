// Recordsets: the request classes on the wire, the key, titles and dental
// ages, the stage-then-date order, and the server-backed list.
#include "ctestenvironment.h"
#include "data/recordset/crecordsetlist.h"
#include "data/recordset/zezedor/cdeleterecordsetimages.h"
#include "data/recordset/zezedor/cdeleterecordsets.h"
#include "data/recordset/zezedor/cgetclassifications.h"
#include "data/recordset/zezedor/cgetrecordsetimages.h"
#include "data/recordset/zezedor/cgetrecordsets.h"
#include "data/recordset/zezedor/cgetrecordsetstages.h"
#include "data/recordset/zezedor/cpostrecordsetimages.h"
#include "data/recordset/zezedor/cpostrecordsets.h"
#include "data/recordset/zezedor/cputrecordsetimages.h"
#include "data/recordset/zezedor/cputrecordsets.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "patient/cpatientdata.h"
#include "requesttable.h"
#include "serverfixture.h"
#include "settings/csettingdata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kalvora;
using namespace kpquellarclient;
using namespace kpquellarclient::zezedor;
using servertest::json;

namespace {

// The slash and the space make this chart number change when it is put into a URL path. JSON
// bodies carry it raw, while paths must carry the encoded form below, where the slash becomes %2F
// and the space %20. A slash sent as it is would split the chart number into two path segments.
const QString kChart = QStringLiteral("A/B 1");
const QByteArray kChartEncoded = "A%2FB%201";

// The cast is unchecked, so a check must name the same class that its row's make built. A mismatch
// compiles and then reads the wrong object.
template <typename T>
T* as(CApiBase* b)
{
    return static_cast<T*>(b);
}

// A template, because the request classes are only known here to share these three field names.
// The values come back in the expected bodies and paths of the table, so changing one here means
// changing those rows too.
template <typename T>
void fillKey(T* r)
{
    r->chartNo = kChart;
    r->createdDate = QStringLiteral("2021-03-05");
    r->seqNo = 3;
}

// One row of the wire test: make builds a request, the server answers it with reply, then method,
// target and body are compared with what was sent, and check looks at what the request read from
// the reply. Rows are filled by position, so the order of the fields matters.
struct SWireCase
{
    const char* name = nullptr;
    // Hands back a raw pointer that the caller owns; wire() puts it straight into a unique_ptr.
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QByteArray method;
    QByteArray target;
    QJsonObject body; // empty: no body
    QByteArray reply;
    // May be null, for requests whose reply holds nothing to read beyond its error code.
    std::function<void(CApiBase*)> check;
};

// Both wire_data() and wire() use this table, and the row index is what links them. It is a
// function-local static, built on the first call, so references into it stay valid for the whole
// run.
const QVector<SWireCase>& wireCases()
{
    static const QVector<SWireCase> table = {
        {"list",
         [](kprestclient::IHttpClient* c) {
             // Only the chart number is set, because the list request covers all of a chart's
             // recordsets and needs no date or number.
             auto* r = new CGetRecordsets(c);
             r->chartNo = kChart;
             return r;
         },
         "GET", "/api/v1/zezedor/recordsets/chartno/" + kChartEncoded, {},
         R"({"errorCode":0,"recordsets":[{"stage":"Pre","createdDate":"2021-03-05","seqNo":2,"dentalAge":12,
             "classification":"Class I","description":"d"},{}]})",
         [](CApiBase* b) {
             // The second entry of the reply is an empty object. It still counts as a recordset,
             // and its absent seqNo reads as 0.
             const auto& list = as<CGetRecordsets>(b)->recordsets;
             QCOMPARE(list.size(), 2);
             QCOMPARE(list.at(0).stage, QStringLiteral("Pre"));
             QCOMPARE(list.at(0).seqNo, 2);
             QCOMPARE(list.at(0).dentalAge, 12);
             QCOMPARE(list.at(0).description, QStringLiteral("d"));
             QCOMPARE(list.at(1).seqNo, 0);
         }},
        {"create, number from the reply",
         [](kprestclient::IHttpClient* c) {
             // The request is sent without a seqNo, since the number is given by the server. The
             // expected body therefore has no such key, and the check finds the 4 from the reply
             // in the request's own seqNo field.
             auto* r = new CPostRecordsets(c);
             r->chartNo = kChart;
             r->recordsetStage = QStringLiteral("Pre");
             r->createdDate = QStringLiteral("2021-03-05");
             r->classification = QStringLiteral("C");
             r->dentalAge = 9;
             r->description = QStringLiteral("é");
             return r;
         },
         "POST", "/api/v1/zezedor/recordsets",
         {{"chartNo", kChart}, {"recordsetStage", "Pre"}, {"createdDate", "2021-03-05"}, {"classification", "C"},
          {"dentalAge", 9}, {"description", "é"}},
         R"({"errorCode":0,"seqNo":4})", [](CApiBase* b) { QCOMPARE(as<CPostRecordsets>(b)->seqNo, 4); }},
        {"change",
         [](kprestclient::IHttpClient* c) {
             // The old key says which recordset to change and the new... fields say what it
             // becomes. There is a new date but no new number: seqNo belongs to the key and is
             // kept.
             auto* r = new CPutRecordsets(c);
             fillKey(r);
             r->newRecordsetStage = QStringLiteral("Post");
             r->newCreatedDate = QStringLiteral("2021-04-01");
             r->newClassification = QStringLiteral("K");
             r->newDentalAge = 10;
             r->newDescription = QStringLiteral("n");
             return r;
         },
         "PUT", "/api/v1/zezedor/recordsets",
         {{"chartNo", kChart}, {"createdDate", "2021-03-05"}, {"seqNo", 3}, {"newRecordsetStage", "Post"},
          {"newCreatedDate", "2021-04-01"}, {"newClassification", "K"}, {"newDentalAge", 10}, {"newDescription", "n"}},
         R"({"errorCode":0,"errorMessage":"m"})",
         [](CApiBase* b) { QCOMPARE(as<CPutRecordsets>(b)->errorMessage, QStringLiteral("m")); }},
        {"delete",
         [](kprestclient::IHttpClient* c) {
             // The whole key travels in the path, as chart number, date and number, so no body is
             // expected.
             auto* r = new CDeleteRecordsets(c);
             fillKey(r);
             return r;
         },
         "DELETE", "/api/v1/zezedor/recordsets/chartno/" + kChartEncoded + "/createddate/2021-03-05/seqno/3", {},
         R"({"errorCode":0})", nullptr},
        {"classifications", [](kprestclient::IHttpClient* c) { return new CGetClassifications(c); }, "GET",
         "/api/v1/zezedor/classifications", {}, R"({"errorCode":0,"classificationNames":["I","II"]})",
         [](CApiBase* b) { QCOMPARE(as<CGetClassifications>(b)->classificationNames, QVector<QString>({"I", "II"})); }},
        {"stages", [](kprestclient::IHttpClient* c) { return new CGetRecordsetStages(c); }, "GET",
         "/api/v1/zezedor/recordsetstages", {}, R"({"errorCode":0,"recordsetStageNames":["Pre","Post"]})",
         [](CApiBase* b) { QCOMPARE(as<CGetRecordsetStages>(b)->recordsetStageNames, QVector<QString>({"Pre", "Post"})); }},
        {"add image, modality 11",
         [](kprestclient::IHttpClient* c) {
             // The modality is a number in the program but a name on the wire: 11 must go out as
             // "Cephalo_Lateral".
             auto* r = new CPostRecordsetImages(c);
             fillKey(r);
             r->modality = 11;
             r->fileName = QStringLiteral("x.dcm");
             return r;
         },
         "POST", "/api/v1/zezedor/recordsetimages",
         {{"chartNo", kChart}, {"createdDate", "2021-03-05"}, {"seqNo", 3}, {"modality", "Cephalo_Lateral"},
          {"fileName", "x.dcm"}},
         R"({"errorCode":0})", nullptr},
        {"add image, no modality",
         [](kprestclient::IHttpClient* c) {
             // With modality left at its default, the key must be missing from the body
             // altogether, not sent as an empty or numeric value.
             auto* r = new CPostRecordsetImages(c);
             fillKey(r);
             r->fileName = QStringLiteral("x.dcm");
             return r;
         },
         "POST", "/api/v1/zezedor/recordsetimages",
         {{"chartNo", kChart}, {"createdDate", "2021-03-05"}, {"seqNo", 3}, {"fileName", "x.dcm"}},
         R"({"errorCode":0})", nullptr},
        {"add image with its imported time",
         [](kprestclient::IHttpClient* c) {
             // The imported time is optional. The two rows above leave it unset and expect no
             // importedDatetime key; here it is set and must appear unchanged.
             auto* r = new CPostRecordsetImages(c);
             fillKey(r);
             r->modality = 11;
             r->fileName = QStringLiteral("x.dcm");
             r->importedDatetime = QStringLiteral("2021-03-05T10:11:12");
             return r;
         },
         "POST", "/api/v1/zezedor/recordsetimages",
         {{"chartNo", kChart}, {"createdDate", "2021-03-05"}, {"seqNo", 3}, {"modality", "Cephalo_Lateral"},
          {"fileName", "x.dcm"}, {"importedDatetime", "2021-03-05T10:11:12"}},
         R"({"errorCode":0})", nullptr},
        {"change image with its traced time",
         [](kprestclient::IHttpClient* c) {
             // The optional fields differ here: registeredFileName is sent as an empty string when
             // unset, while tracedDateTime is left out when unset, as the next row shows.
             auto* r = new CPutRecordsetImages(c);
             fillKey(r);
             r->fileName = QStringLiteral("x.dcm");
             r->isTraced = true;
             r->tracedDateTime = QStringLiteral("2021-03-06T08:00:00");
             return r;
         },
         "PUT", "/api/v1/zezedor/recordsetimages",
         {{"chartNo", kChart}, {"createdDate", "2021-03-05"}, {"seqNo", 3}, {"fileName", "x.dcm"},
          {"registeredFileName", ""}, {"isTraced", true}, {"tracedDateTime", "2021-03-06T08:00:00"}},
         R"({"errorCode":0})", nullptr},
        {"change image",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPutRecordsetImages(c);
             fillKey(r);
             r->fileName = QStringLiteral("x.dcm");
             r->registeredFileName = QStringLiteral("r.dcm");
             r->isTraced = true;
             return r;
         },
         "PUT", "/api/v1/zezedor/recordsetimages",
         {{"chartNo", kChart}, {"createdDate", "2021-03-05"}, {"seqNo", 3}, {"fileName", "x.dcm"},
          {"registeredFileName", "r.dcm"}, {"isTraced", true}},
         R"({"errorCode":0})", nullptr},
        {"remove image",
         [](kprestclient::IHttpClient* c) {
             // The file name is the last path segment, so its own slash has to be encoded. The
             // space becomes %20, the slash %2F, and ü becomes its two UTF-8 bytes, %C3%BC.
             auto* r = new CDeleteRecordsetImages(c);
             fillKey(r);
             r->fileName = QStringLiteral("a b/ü.jpg");
             return r;
         },
         "DELETE",
         "/api/v1/zezedor/recordsetimages/chartno/" + kChartEncoded
             + "/createddate/2021-03-05/seqno/3/filename/a%20b%2F%C3%BC.jpg",
         {}, R"({"errorCode":0})", nullptr},
        {"images",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CGetRecordsetImages(c);
             fillKey(r);
             return r;
         },
         "GET", "/api/v1/zezedor/recordsetimages/chartno/" + kChartEncoded + "/createddate/2021-03-05/seqno/3", {},
         R"({"errorCode":0,"recordsetImages":[{"modality":"Panorama","importedDatetime":"2021-03-05T10:00:00",
             "fileName":"p.dcm","isTraced":true,"tracedDateTime":"t","registeredFileName":"rp"},
             {"modality":"panorama"},{}]})",
         [](CApiBase* b) {
             // Modality names are turned back into numbers by exact match: "Panorama" gives 14,
             // but "panorama" in lower case gives -1, the same as an entry with no modality at
             // all. An unknown name does not make the reply fail.
             const auto& list = as<CGetRecordsetImages>(b)->images;
             QCOMPARE(list.size(), 3);
             QCOMPARE(list.at(0).modality, 14);
             QVERIFY(list.at(0).isTraced);
             QCOMPARE(list.at(0).importedDatetime, QStringLiteral("2021-03-05T10:00:00"));
             QCOMPARE(list.at(0).registeredFileName, QStringLiteral("rp"));
             QCOMPARE(list.at(1).modality, -1);
             QCOMPARE(list.at(2).modality, -1);
         }},
    };
    return table;
}

// Builds a recordset with only what sorting and lookup need; dental age is 0 and the
// classification and description are empty. The number defaults to 1.
CRecordset recordset(const QString& stage, const QDate& date, int number = 1)
{
    return CRecordset(stage, SRecordsetKey(date, number), 0, QString(), QString());
}

// Turns a list into texts such as "Pre 2021-05-01/2", stage, date and number, so that one
// comparison covers both content and order, and a failure shows readable values.
QStringList describe(const QVector<CRecordset>& list)
{
    QStringList result;
    for (const CRecordset& r : list)
        result << QStringLiteral("%1 %2/%3")
                      .arg(r.getStage(), r.getCreatedDate().toString(Qt::ISODate))
                      .arg(r.getRecordsetKey().number);
    return result;
}

// The entries are in neither stage order nor date order, so a list that skipped its sort would
// show. Two share the stage "Pre", which lets the date decide between them, and the recordset of
// 2021-05-01 has number 2, so tests can tell it from the others by number.
const QByteArray kListReply = R"({"errorCode":0,"recordsets":[
    {"stage":"Pre","createdDate":"2021-01-01","seqNo":1},
    {"stage":"Post","createdDate":"2020-06-01","seqNo":1},
    {"stage":"Pre","createdDate":"2021-05-01","seqNo":2},
    {"stage":"Other","createdDate":"2022-01-01","seqNo":1}]})";

} // namespace

// One server and one client serve all tests, while each test makes its own lists, patients and
// settings. State left in the shared server, the common store or the environment is reset by
// init() and cleanup(), which Qt Test runs around every data row.
class TestRecordsets : public QObject
{
    Q_OBJECT
private slots:
    // The server is started first and its base URL read afterwards. If the start fails, Qt Test
    // runs none of the tests.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }
    // Drops what earlier rows left on the server; request counts such as the 1 in
    // loadSortsAndLoadsOnce() depend on starting fresh.
    void init() { m_server.clear(); }
    // Tests give the common store the addresses of objects on their own stack. Those objects are
    // gone once the test returns, so the pointers must be taken out here, which also happens when
    // a test fails half way. chronologicAgeNeedsBirthDate() relies on starting with no patient
    // set.
    void cleanup()
    {
        CCommonstore::getInstance().setPatientData(nullptr);
        CCommonstore::getInstance().setSettingData(nullptr);
        // titles() sets this variable for the whole process; left in place it would change the
        // date format in later tests.
        qunsetenv("LC_ALL");
    }

    void wire_data() { ktest::addCaseRows(wireCases()); }
    void wire()
    {
        QFETCH(int, index);
        const SWireCase& c = wireCases().at(index);
        // Takes ownership of the raw pointer, so the request is also freed when a comparison below
        // returns early.
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), c.reply);
        // A failed check inside sendOnce() only leaves that helper, not this function. Without
        // this test the code would go on to read a result list that may be empty.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(finished.at(0).toBool());
        const ktest::SRecordedRequest& sent = m_server.last();
        QCOMPARE(sent.method, c.method);
        QCOMPARE(sent.target, c.target);
        // An empty expected object means that nothing at all may be sent, so the raw bytes are
        // tested rather than parsed JSON.
        if (c.body.isEmpty())
            QVERIFY(sent.body.isEmpty());
        else
            QCOMPARE(sent.json(), c.body);
        // Runs last, since a failed QCOMPARE inside the lambda returns from the lambda only and
        // could not stop any step after it.
        if (c.check)
            c.check(request.get());
    }

    // A reply listing more visits than any patient has, or more images than
    // any visit holds, is refused whole; one at the bound is read.
    void tooManyRecordsetsRefused()
    {
        // Repeats item count times, with a comma before each but the first, so a count of 2 gives
        // [item,item] under the given key.
        const auto reply = [](const char* key, int count, const QByteArray& item) {
            QByteArray items;
            for (int i = 0; i < count; ++i)
                items += (i ? "," : "") + item;
            return QByteArray("{\"errorCode\":0,\"") + key + "\":[" + items + "]}";
        };
        // 2000 is the last count accepted and 2001 the first refused. In the refused case the list
        // must be empty, not cut to 2000 entries.
        for (const int count : {2000, 2001}) {
            CGetRecordsets request(&m_client);
            request.chartNo = kChart;
            const QVariantList finished = ktest::sendOnce(
                m_server, &request, reply("recordsets", count, R"({"createdDate":"2021-03-05","seqNo":1})"));
            // Guards the at(0) below, which must not be called on an empty list.
            QVERIFY(!finished.isEmpty());
            QCOMPARE(finished.at(0).toBool(), count == 2000);
            QCOMPARE(request.recordsets.size(), count == 2000 ? count : 0);
        }
        // The same pair of checks for images, where the bound is 1000. The date and number of the
        // key stay unset, since only the reply matters here.
        for (const int count : {1000, 1001}) {
            CGetRecordsetImages request(&m_client);
            request.chartNo = kChart;
            const QVariantList finished =
                ktest::sendOnce(m_server, &request, reply("recordsetImages", count, R"({"fileName":"a.jpg"})"));
            QVERIFY(!finished.isEmpty());
            QCOMPARE(finished.at(0).toBool(), count == 1000);
            QCOMPARE(request.images.size(), count == 1000 ? count : 0);
        }
    }

    void keyOrderAndMetaType()
    {
        const SRecordsetKey a(QDate(2021, 3, 5), 1);
        const SRecordsetKey b(QDate(2021, 3, 5), 2);
        // A later date with a lower number. It must still sort after b, which shows that the date
        // is compared first and the number only decides between equal dates.
        const SRecordsetKey c(QDate(2021, 3, 6), 0);
        QVERIFY(a != b);
        QVERIFY(a == SRecordsetKey(QDate(2021, 3, 5), 1));
        QVERIFY(a < b && b < c && !(b < a));
        QVERIFY(!SRecordsetKey().isValid());
        // Looks the type up by its name at run time, which works only if it was registered under
        // exactly this text. The id must also match the compile-time one, or the name would stand
        // for another type.
        const int id = QMetaType::type("SRecordsetKey");
        QVERIFY(id != QMetaType::UnknownType);
        QCOMPARE(id, qMetaTypeId<SRecordsetKey>());
        // The key has to survive being carried in a QVariant with both its date and its number.
        const QVariant carried = QVariant::fromValue(b);
        QCOMPARE(carried.value<SRecordsetKey>(), b);
    }

    // The rows sit around the edges of the ranges. The Hellman index moves in uneven steps: 5
    // gives 0, 6 gives 1, 10 gives 3. The chronologic index is 0 up to 9, and the rows from 10 to
    // 18 fit age minus 9, so 17 gives 8. Both stop rising at 18, and 25 gets the same indexes as
    // 18.
    void ageIndexes_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("hellman");
        QTest::addColumn<int>("chronologic");
        QTest::newRow("3") << 3 << 0 << 0;
        QTest::newRow("5") << 5 << 0 << 0;
        QTest::newRow("6") << 6 << 1 << 0;
        QTest::newRow("9") << 9 << 2 << 0;
        QTest::newRow("10") << 10 << 3 << 1;
        QTest::newRow("17") << 17 << 6 << 8;
        QTest::newRow("18") << 18 << 7 << 9;
        QTest::newRow("25") << 25 << 7 << 9;
    }
    void ageIndexes()
    {
        QFETCH(int, age);
        QFETCH(int, hellman);
        QFETCH(int, chronologic);
        QCOMPARE(CRecordset::getHellmanAgeIndex(age), hellman);
        QCOMPARE(CRecordset::getChronologicAgeIndex(age), chronologic);
    }

    void dentalAgeTexts_data()
    {
        QTest::addColumn<QDate>("created");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dentalAge");
        QTest::addColumn<QString>("text");
        // Ages are counted from the birth date 2010-05-20 set in the test, in completed months. On
        // 2020-05-10 the tenth birthday is still ahead, so the text is 9Y 11M; on 2020-06-10 the
        // first month after it is not yet complete, so it is 10Y 0M. The dentalAge column is 0
        // here and plays no part.
        QTest::newRow("day before birthday") << QDate(2020, 5, 10) << 0 << 0 << "9Y 11M";
        QTest::newRow("month after") << QDate(2020, 6, 10) << 0 << 0 << "10Y 0M";
        QTest::newRow("month before") << QDate(2020, 4, 25) << 0 << 0 << "9Y 11M";
        // For type 1 the text comes from the stored dental age, not from the dates: three rows
        // with the same creation date give three different texts.
        QTest::newRow("hellman 12") << QDate(2020, 4, 25) << 1 << 12 << "IIIC";
        QTest::newRow("hellman 2") << QDate(2020, 4, 25) << 1 << 2 << "IIA";
        QTest::newRow("hellman 30") << QDate(2020, 4, 25) << 1 << 30 << "VA";
        // A type outside the known values yields an empty text.
        QTest::newRow("wrong type") << QDate(2020, 4, 25) << 5 << 12 << "";
    }
    void dentalAgeTexts()
    {
        QFETCH(QDate, created);
        QFETCH(int, type);
        QFETCH(int, dentalAge);
        QFETCH(QString, text);
        CPatientData patient(&m_client);
        CPatientInfo info;
        info.setDateOfBirth(QDate(2010, 5, 20));
        patient.setPatientInfo(info);
        // The recordset is never given the birth date; it finds the patient through the common
        // store. The patient must therefore be set before the text is asked for, and must outlive
        // that call.
        CCommonstore::getInstance().setPatientData(&patient);
        CRecordset r(QString(), SRecordsetKey(created, 1), dentalAge, QString(), QString());
        QCOMPARE(r.getDentalAgeByType(static_cast<EDentalAgeType>(type)), text);
    }

    // Covers two ways of having no birth date: no patient in the store at all, then a patient
    // whose information was never filled. Both must give an empty text instead of an age counted
    // from an invalid date.
    void chronologicAgeNeedsBirthDate()
    {
        CRecordset r(QString(), SRecordsetKey(QDate(2020, 5, 10), 1), 0, QString(), QString());
        QCOMPARE(r.getDentalAgeByType(eChronologicAge), QString());
        CPatientData patient(&m_client);
        CCommonstore::getInstance().setPatientData(&patient);
        QCOMPARE(r.getDentalAgeByType(eChronologicAge), QString());
    }

    // In the columns, format 0 is the simple title and 1 the detailed one, while ageSetting 0
    // picks the chronologic age and 1 the Hellman stage. The date is 3 February 2021, so a swap of
    // day and month shows. A stage goes in front with " : ", and without a stage the separator is
    // dropped too.
    void titles_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("ageSetting");
        QTest::addColumn<QString>("title");
        QTest::newRow("simple, no stage") << QByteArray("en_US.UTF-8") << "" << 0 << 0 << "02/03/2021";
        QTest::newRow("simple, stage") << QByteArray("en_US.UTF-8") << "IIA" << 0 << 0 << "IIA : 02/03/2021";
        QTest::newRow("simple, C locale") << QByteArray("C") << "" << 0 << 0 << "2021-02-03";
        QTest::newRow("simple, German") << QByteArray("de_DE.UTF-8") << "" << 0 << 0 << "03.02.2021";
        // From the birth date 2010-05-20 to 2021-02-03 there are ten full years and then eight
        // full months, up to 2021-01-20; the ninth would end on 20 February.
        QTest::newRow("detail, chronologic") << QByteArray("C") << "" << 1 << 0 << "2021-02-03 (Class II/10Y 8M)";
        QTest::newRow("detail, hellman, stage") << QByteArray("C") << "Pre" << 1 << 1
                                                << "Pre : 2021-02-03 (Class II/IIIC)";
    }
    void titles()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, stage);
        QFETCH(int, format);
        QFETCH(int, ageSetting);
        QFETCH(QString, title);
        // Has to be set before toString() runs, because the date format follows this locale.
        qputenv("LC_ALL", locale);
        CPatientData patient(&m_client);
        CPatientInfo info;
        info.setDateOfBirth(QDate(2010, 5, 20));
        patient.setPatientInfo(info);
        CSettingData settings(&m_client);
        // toString() takes no age type as an argument, so the choice has to reach it through the
        // settings placed in the common store.
        settings.getSharingSettingData()->getEnvironment()->setDentalAge(static_cast<EDentalAge>(ageSetting));
        CCommonstore::getInstance().setPatientData(&patient);
        CCommonstore::getInstance().setSettingData(&settings);
        const CRecordset r(stage, SRecordsetKey(QDate(2021, 2, 3), 1), 12, QStringLiteral("Class II"), QString());
        QCOMPARE(r.toString(static_cast<CRecordset::ERecordsetFormat>(format)), title);
    }

    void emptyRecordset()
    {
        QVERIFY(CRecordset().isEmpty());
        QCOMPARE(CRecordset().getRecordsetKey().number, 0);
        QCOMPARE(CRecordset().getDentalAge(), 0);
        CRecordsetList list(&m_client);
        // Looking up an unknown key returns an empty recordset, so callers test isEmpty() to learn
        // whether something was found.
        QVERIFY(list.getRecordset(SRecordsetKey(QDate(2021, 1, 1), 1)).isEmpty());
        QCOMPARE(list.getSelectedIdx(), -1);
    }

    // The stage outranks the date: descending, "Post" comes first although it is the oldest.
    // "Other" is not in the stage list and ranks below every listed stage, so it is last when
    // descending and first when ascending, despite having the newest date.
    void sortByStageThenDate_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("descending") << true
                                    << QStringList({"Post 2020-06-01/1", "Pre 2021-05-01/1", "Pre 2021-01-01/1",
                                                    "Other 2022-01-01/1"});
        QTest::newRow("ascending") << false
                                   << QStringList({"Other 2022-01-01/1", "Pre 2021-01-01/1", "Pre 2021-05-01/1",
                                                   "Post 2020-06-01/1"});
    }
    void sortByStageThenDate()
    {
        QFETCH(bool, descending);
        QFETCH(QStringList, order);
        QVector<CRecordset> list = {recordset("Pre", QDate(2021, 1, 1)), recordset("Post", QDate(2020, 6, 1)),
                                    recordset("Other", QDate(2022, 1, 1)), recordset("Pre", QDate(2021, 5, 1))};
        // The stage list is given from lowest to highest rank; its order, not the alphabet,
        // decides.
        sortRecordsets(list, {QStringLiteral("Pre"), QStringLiteral("Post")}, descending);
        QCOMPARE(describe(list), order);
    }

    void loadSortsAndLoadsOnce()
    {
        CRecordsetList list(&m_client);
        list.setChartNo(kChart);
        // The list itself does not know the stages, so its owner passes in the sort. The order
        // expected below, "Post" first, also shows that the list asks for descending.
        list.setSortFunction([](QVector<CRecordset>& r, bool descending) {
            sortRecordsets(r, {QStringLiteral("Pre"), QStringLiteral("Post")}, descending);
        });
        // Attached before the load, or the change to eLoading would be missed.
        QSignalSpy notify(&list, &AData::signalNotify);
        m_server.enqueue(json(kListReply));
        QCOMPARE(list.loadDataFromServer(), 0);
        QCOMPARE(m_server.last().target, "/api/v1/zezedor/recordsets/chartno/" + kChartEncoded);
        QCOMPARE(servertest::states(notify), QVector<int>({AData::eLoading, AData::eLoaded}));
        QCOMPARE(describe(list.getRecordsets()), QStringList({"Post 2020-06-01/1", "Pre 2021-05-01/2",
                                                            "Pre 2021-01-01/1", "Other 2022-01-01/1"}));
        QCOMPARE(list.getRecordset(SRecordsetKey(QDate(2021, 5, 1), 2)).getStage(), QStringLiteral("Pre"));

        // No reply is queued for this call. A loaded list returns 0 at once without asking the
        // server, which the unchanged request count proves.
        QCOMPARE(list.loadDataFromServer(), 0);
        QCOMPARE(m_server.requestCount(), 1);
        // Clearing both empties the list and makes it count as not loaded, so the next load goes
        // to the server again.
        list.clear();
        QVERIFY(list.getRecordsets().isEmpty());
        m_server.enqueue(json(kListReply));
        QCOMPARE(list.loadDataFromServer(), 0);
        QCOMPARE(m_server.requestCount(), 2);
        QCOMPARE(list.getRecordsets().size(), 4);
    }

    void addTakesServerNumber()
    {
        CRecordsetList list(&m_client);
        list.setChartNo(kChart);
        m_server.enqueue(json(kListReply));
        QCOMPARE(list.loadDataFromServer(), 0);
        // Replies are used in the order they are queued. Adding first reads the recordsets already
        // on the server and only then sends the create, so the list reply must come before the one
        // with the new number.
        m_server.enqueue(json(kListReply)); // what is there before the create's send
        m_server.enqueue(json(R"({"errorCode":0,"seqNo":3})"));
        // The number 0 is a placeholder; the real one is not known until the server answers.
        CRecordset added(QStringLiteral("Pre"), SRecordsetKey(QDate(2021, 5, 1), 0), 11, QStringLiteral("I"),
                         QStringLiteral("d"));
        QCOMPARE(list.addRecordsetToServer(added), 0);
        const QJsonObject body = m_server.last().json();
        QVERIFY(!body.contains("seqNo"));
        QCOMPARE(body.value("createdDate").toString(), QStringLiteral("2021-05-01"));
        QCOMPARE(body.value("dentalAge").toInt(), 11);
        QCOMPARE(list.getState(), AData::eLoaded);
        // The stored recordset combines the date given by the caller with the number 3 from the
        // reply, and the lookup with the placeholder 0 further down must find nothing.
        const CRecordset stored = list.getRecordset(SRecordsetKey(QDate(2021, 5, 1), 3));
        QVERIFY(!stored.isEmpty());
        QCOMPARE(stored.getDescription(), QStringLiteral("d"));
        QVERIFY(list.getRecordset(SRecordsetKey(QDate(2021, 5, 1), 0)).isEmpty());
        // Sorted by date alone without the owner's sort: the newest first.
        QCOMPARE(list.getRecordsets().first().getCreatedDate(), QDate(2022, 1, 1));
    }

    void updateAndRemove()
    {
        CRecordsetList list(&m_client);
        list.setChartNo(kChart);
        m_server.enqueue(json(kListReply));
        QCOMPARE(list.loadDataFromServer(), 0);
        const SRecordsetKey key(QDate(2021, 5, 1), 2);
        // The new key differs in its date, and its number 0 is ignored: the recordset keeps number
        // 2.
        CRecordset changed(QStringLiteral("Post"), SRecordsetKey(QDate(2021, 5, 2), 0), 13, QStringLiteral("K"),
                           QStringLiteral("n"));
        m_server.enqueue(json(R"({"errorCode":0})"));
        QCOMPARE(list.updateRecordsetOnServer(key, changed), 0);
        QCOMPARE(m_server.last().method, QByteArray("PUT"));
        const QJsonObject body = m_server.last().json();
        // The body must name the old date and number, by which the server finds the recordset,
        // beside the new date.
        QCOMPARE(body.value("createdDate").toString(), QStringLiteral("2021-05-01"));
        QCOMPARE(body.value("seqNo"), QJsonValue(2));
        QCOMPARE(body.value("newCreatedDate").toString(), QStringLiteral("2021-05-02"));
        QCOMPARE(body.value("newRecordsetStage").toString(), QStringLiteral("Post"));
        // After the change the local list knows the recordset under the new date with the old
        // number, and no longer under the old key. No second list reply is queued, so the local
        // copy was updated without another load.
        const SRecordsetKey moved(QDate(2021, 5, 2), 2);
        QCOMPARE(list.getRecordset(moved).getClassification(), QStringLiteral("K"));
        QVERIFY(list.getRecordset(key).isEmpty());

        m_server.enqueue(json(R"({"errorCode":0})"));
        // Uses the moved key, so the path must carry the new date; with the old one the server
        // would be asked for a recordset that is gone.
        QCOMPARE(list.removeRecordsetOnServer(moved), 0);
        QCOMPARE(m_server.last().method, QByteArray("DELETE"));
        QCOMPARE(m_server.last().target,
                 "/api/v1/zezedor/recordsets/chartno/" + kChartEncoded + "/createddate/2021-05-02/seqno/2");
        QVERIFY(list.getRecordset(moved).isEmpty());
        QCOMPARE(list.getRecordsets().size(), 3);
        QCOMPARE(list.getState(), AData::eLoaded);
    }

    // Crosses four operations with three kinds of failure, which gives twelve rows, each with the
    // log line it must leave.
    void failuresLeaveNotLoaded_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("kind"); // 0 refusal, 1 HTTP error, 2 caller's time-out
        QTest::addColumn<QString>("logLine");
        const char* names[] = {"load", "add", "update", "remove"};
        // The names in the log are not always the class names: the load request CGetRecordsets
        // logs as CGetRecordsetsByChartNo.
        const QString prefixes[] = {QStringLiteral("CGetRecordsetsByChartNo"), QStringLiteral("CPostRecordsets"),
                                    QStringLiteral("CPutRecordsets"),
                                    QStringLiteral("CDeleteRecordsetByChartNoAndCreatedDateAndSeqNo")};
        for (int op = 0; op < 4; ++op) {
            // The load's log line carries no chart number; the other three do.
            const QString chart = op == 0 ? QString() : QStringLiteral(", Chart No (A/B 1)");
            // The two codes in the line tell the failures apart. A refusal arrives over a working
            // connection, so the network error is 0 and the server's code is 9. A 404 gives Qt's
            // network error 203 with a server code of 0.
            QTest::newRow(QByteArray(names[op]) + " refused")
                << op << 0 << prefixes[op] + " : QNetworkReply::NetworkError (0), Quellar Response Error Code (9)" + chart;
            QTest::newRow(QByteArray(names[op]) + " http error")
                << op << 1
                << prefixes[op] + " : QNetworkReply::NetworkError (203), Quellar Response Error Code (0)" + chart;
            QTest::newRow(QByteArray(names[op]) + " time-out") << op << 2 << prefixes[op] + " : Not responding";
        }
    }
    void failuresLeaveNotLoaded()
    {
        QFETCH(int, operation);
        QFETCH(int, kind);
        QFETCH(QString, logLine);
        CLogCapture log({"Main"});
        CRecordsetList list(&m_client);
        list.setChartNo(kChart);
        // The load itself is tested on a fresh list. The other operations start from a loaded one,
        // so that there is something to keep when they fail.
        if (operation != 0) {
            m_server.enqueue(json(kListReply));
            QCOMPARE(list.loadDataFromServer(), 0);
        }
        const SRecordsetKey key(QDate(2021, 5, 1), 2);
        int result = 0;
        {
            // The time-out rows use a short first wait so that the caller soon gives up on the
            // silent server. The block ends this setting before the final load, which must
            // succeed.
            servertest::CShortWaits waits(kind == 2 ? 150 : 5000, 5000);
            // This read has to succeed so that the failure queued next hits the create itself.
            if (operation == 1)
                m_server.enqueue(json(kListReply)); // what is there before the create's send
            // The refused reply carries a number as well; the list size checked below shows that
            // an add does not store it.
            if (kind == 0)
                m_server.enqueue(json(R"({"errorCode":9,"seqNo":7})"));
            else if (kind == 1)
                m_server.enqueue(json(R"({"errorCode":0})", 404));
            else
                m_server.enqueue(servertest::silence());
            switch (operation) {
            case 0:
                result = list.loadDataFromServer();
                break;
            case 1:
                result = list.addRecordsetToServer(recordset("Pre", QDate(2023, 1, 1)));
                break;
            case 2:
                result = list.updateRecordsetOnServer(key, recordset("Post", QDate(2023, 1, 1)));
                break;
            default:
                result = list.removeRecordsetOnServer(key);
                break;
            }
        }
        QCOMPARE(result, -1);
        // A failed operation leaves the list marked as not loaded, because what the server now
        // holds is uncertain, for example when a change timed out. The four recordsets are still
        // kept, under their old keys.
        QCOMPARE(list.getState(), AData::eNotLoaded);
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        if (operation != 0) {
            QCOMPARE(list.getRecordsets().size(), 4);
            QVERIFY(!list.getRecordset(key).isEmpty());
        }
        // The next load reaches the server and replaces the list.
        m_server.enqueue(json(kListReply));
        QCOMPARE(list.loadDataFromServer(), 0);
        QCOMPARE(list.getRecordsets().size(), 4);
        QCOMPARE(list.getState(), AData::eLoaded);
    }

private:
    // Declared before the client, so it is destroyed after it and the client never outlives the
    // server it talks to.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
};

// The test class is declared in a .cpp file with Q_OBJECT, so the generated moc file has to be
// included below, after the class definition.
KALVORA_TEST_GUILESS_MAIN(TestRecordsets)
#include "test_recordsets.moc"
