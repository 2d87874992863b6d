// The clinic's chairs, hours, record and schedule requests on the wire:
// method, path as sent, JSON body, and the results their replies give.
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "requesttable.h"
#include "ctestenvironment.h"
#include "fs/cdeletesysfiles.h"
#include "zezedor/cdeleteschedulesr2.h"
#include "zezedor/cgetpracticechairs.h"
#include "zezedor/cgetpracticechairsp2.h"
#include "zezedor/cgetpracticehours.h"
#include "zezedor/cpostschedulesr3.h"
#include "zezedor/cputpracticechairs.h"
#include "zezedor/cputpracticehours.h"
#include "zezedor/cputpractices.h"
#include "zezedor/cputschedulesr3.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kpquellarclient;
using namespace kpquellarclient::zezedor;

namespace {

using Maker = std::function<CApiBase*(kprestclient::IHttpClient*)>;

// One row of the table. On top of the path it names the HTTP method and the JSON body expected, as
// these requests also write and delete. wire() builds the request with make, answers it with reply
// and compares what arrived; the members are filled in this order by the braces of each row.
struct SCase
{
    const char* name = nullptr;
    QByteArray method;
    QByteArray target;
    Maker make;
    // A plain pointer, so the text it points to must live as long as the table.
    const char* body = nullptr; // expected JSON body; nullptr: none
    QByteArray reply;
    // Optional; rows that just send something pass nullptr.
    std::function<void(CApiBase*)> check;
};

template <typename T>
T* as(CApiBase* r)
{
    // Unchecked: the type named in a row's check has to be the one its make creates.
    return static_cast<T*>(r);
}

// Also serves the "put no ..." rows, which show that a request with nothing set still sends its
// full structure, for example {"chairs":[]}.
template <typename T>
Maker plain()
{
    return [](kprestclient::IHttpClient* c) { return new T(c); };
}

// The sample schedule for the post and put rows. Its values are repeated in kScheduleJson and, for
// the two recurrence dates, in postBody and putBody, so a change here must be made there too.
SSchedule appointment(int recurrence)
{
    SSchedule s;
    s.startTimestamp = QStringLiteral("2024-05-02T09:30:00+02:00");
    s.endTimestamp = QStringLiteral("2024-05-02T10:00:00+02:00");
    s.type = 2;
    s.docName = QStringLiteral("Dr. Alvarez");
    s.chartNo = QStringLiteral("K0001");
    s.patLastName = QStringLiteral("Doe");
    s.patFirstName = QStringLiteral("Jane");
    s.chairName = QStringLiteral("Chair 1");
    s.description = QStringLiteral("Check-up");
    // Takes a plain int so that a row can pass -1, which is outside the named types.
    s.recurrenceType = recurrence;
    s.recurrenceStartTime = QStringLiteral("2024-05-02");
    s.recurrenceEndTime = QStringLiteral("2024-06-02");
    return s;
}

// A fragment and not valid JSON by itself: it has no braces and ends in a comma, so that the
// recurrence fields, which differ between the two bodies, can follow.
const char* const kScheduleJson =
    R"("startTimestamp":"2024-05-02T09:30:00+02:00","endTimestamp":"2024-05-02T10:00:00+02:00","type":2,)"
    R"("docName":"Dr. Alvarez","chartNo":"K0001","patLastName":"Doe","patFirstName":"Jane","chairName":"Chair 1",)"
    R"("description":"Check-up",)";

const QVector<SCase>& cases()
{
    // Static because the table stores its constData() pointer; a local array would leave that
    // pointer dangling after the first call. The type -1 is written as an empty string, while both
    // recurrence dates are still sent.
    static const QByteArray postBody = QByteArray(R"({"schedule":{)") + kScheduleJson
        + R"("recurrenceType":"","recurrenceStartTime":"2024-05-02","recurrenceEndTime":"2024-06-02"}})";
    // NoRecurrence is sent by its name and not as a number, and the old id stands beside the new
    // schedule, not inside it.
    static const QByteArray putBody = QByteArray(R"({"oldScheduleId":-7,"newSchedule":{)") + kScheduleJson
        + R"("recurrenceType":"NoRecurrence","recurrenceStartTime":"2024-05-02","recurrenceEndTime":"2024-06-02"}})";
    // Comes after the two bodies, since its rows take pointers into them while it is being built.
    static const QVector<SCase> table = {
        {"chairs", "GET", "/api/v1/zezedor/practicechairs", plain<CGetPracticeChairs>(), nullptr,
         R"({"errorCode":0,"chairs":[{"seqNo":2,"name":"B"},{"seqNo":1,"name":"A"},{}]})",
         [](CApiBase* b) {
             const auto& chairs = as<CGetPracticeChairs>(b)->chairs;
             QCOMPARE(chairs.size(), 3);
             // The chairs keep the order of the reply: number 2 comes first and is not sorted
             // behind number 1.
             QCOMPARE(chairs.at(0).seqNo, 2);
             QCOMPARE(chairs.at(0).name, QStringLiteral("B"));
             QCOMPARE(chairs.at(1).name, QStringLiteral("A"));
             // An empty object is kept as a chair with number 0 and no name.
             QCOMPARE(chairs.at(2).seqNo, 0);
             QVERIFY(chairs.at(2).name.isEmpty());
         }},
        {"chairs missing", "GET", "/api/v1/zezedor/practicechairs", plain<CGetPracticeChairs>(), nullptr, "{}",
         [](CApiBase* b) { QVERIFY(as<CGetPracticeChairs>(b)->chairs.isEmpty()); }},
        {"put chairs", "PUT", "/api/v1/zezedor/practicechairs",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPutPracticeChairs(c);
             // The numbers go out as given, with the gap between 1 and 3 left open.
             r->chairs = {{1, QStringLiteral("Chair 1")}, {3, QString::fromUtf8("Stuhl ö")}};
             return r;
         },
         R"({"chairs":[{"seqNo":1,"name":"Chair 1"},{"seqNo":3,"name":"Stuhl ö"}]})",
         R"({"errorCode":0,"errorMessage":"stored"})",
         [](CApiBase* b) { QCOMPARE(as<CPutPracticeChairs>(b)->errorMessage, QStringLiteral("stored")); }},
        {"put no chairs", "PUT", "/api/v1/zezedor/practicechairs", plain<CPutPracticeChairs>(), R"({"chairs":[]})",
         R"({"errorCode":0})", nullptr},
        {"empty chairs in a period", "GET",
         "/api/v1/zezedor/practicechairsp2/starttimestamp/2024-05-02T09%3A30%3A00%2B02%3A00/endtimestamp/"
         "2024-05-02T10%3A00%3A00%2B02%3A00",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CGetPracticeChairsP2(c);
             // In the path each colon becomes %3A and the plus of the time zone %2B. A bare plus
             // could be read as a space by a server that decodes it the way form data is decoded.
             r->startTimestamp = QStringLiteral("2024-05-02T09:30:00+02:00");
             r->endTimestamp = QStringLiteral("2024-05-02T10:00:00+02:00");
             return r;
         },
         nullptr, R"({"errorCode":0,"chairNames":["Chair 2","Chair 1"]})",
         [](CApiBase* b) {
             // The extra parentheses keep the preprocessor from splitting the braced list at its
             // comma.
             QCOMPARE(as<CGetPracticeChairsP2>(b)->chairNames, (QStringList {"Chair 2", "Chair 1"}));
         }},
        {"hours", "GET", "/api/v1/zezedor/practicehours", plain<CGetPracticeHours>(), nullptr,
         R"({"errorCode":0,"practiceHour":{"clockType":1,"practiceTimes":[
              {"seqNo":1,"days":"Mo|Tu","startTime":"08:30:00","endTime":"17:30:00"},{"seqNo":2}]}})",
         [](CApiBase* b) {
             auto* r = as<CGetPracticeHours>(b);
             // Read from inside the practiceHour object.
             QCOMPARE(r->clockType, 1);
             QCOMPARE(r->practiceTimes.size(), 2);
             QCOMPARE(r->practiceTimes.at(0).days, QStringLiteral("Mo|Tu"));
             QCOMPARE(r->practiceTimes.at(0).startTime, QStringLiteral("08:30:00"));
             QCOMPARE(r->practiceTimes.at(0).endTime, QStringLiteral("17:30:00"));
             QCOMPARE(r->practiceTimes.at(1).seqNo, 2);
             // The second entry has just its number; the missing texts stay empty.
             QVERIFY(r->practiceTimes.at(1).days.isEmpty());
         }},
        {"hours missing", "GET", "/api/v1/zezedor/practicehours", plain<CGetPracticeHours>(), nullptr,
         R"({"errorCode":0,"clockType":1})",
         [](CApiBase* b) {
             // The reply does hold a clockType of 1, but outside practiceHour, where it is not
             // looked for. The value therefore stays 0.
             QCOMPARE(as<CGetPracticeHours>(b)->clockType, 0);
             QVERIFY(as<CGetPracticeHours>(b)->practiceTimes.isEmpty());
         }},
        {"put hours", "PUT", "/api/v1/zezedor/practicehours",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPutPracticeHours(c);
             // Sent without the practiceHour wrapper that the GET reply has: clockType and
             // practiceTimes stand at the top level of the body.
             r->practiceHour.clockType = 1;
             // Each entry gives number, days, start and end in that order. The last three are all
             // strings, so the compiler would not notice a swap.
             r->practiceHour.practiceTimes = {{1, QStringLiteral("Mo"), QStringLiteral("08:30:00"), QStringLiteral("12:00:00")},
                                              {2, QStringLiteral("Mo|We"), QStringLiteral("13:00:00"), QStringLiteral("17:30:00")}};
             return r;
         },
         R"({"clockType":1,"practiceTimes":[{"seqNo":1,"days":"Mo","startTime":"08:30:00","endTime":"12:00:00"},
             {"seqNo":2,"days":"Mo|We","startTime":"13:00:00","endTime":"17:30:00"}]})",
         R"({"errorCode":0})", nullptr},
        {"put no hours", "PUT", "/api/v1/zezedor/practicehours", plain<CPutPracticeHours>(),
         R"({"clockType":0,"practiceTimes":[]})", R"({"errorCode":0})", nullptr},
        {"put practice", "PUT", "/api/v1/zezedor/practices",
         [](kprestclient::IHttpClient* c) {
             // The flat fields are regrouped on the wire: the four logo fields move into a nested
             // logo object, while clockType stays beside the address fields.
             auto* r = new CPutPractices(c);
             SPracticeInfo& p = r->practice;
             p.name = QStringLiteral("Demo");
             p.web = QStringLiteral("w");
             p.phone = QStringLiteral("p");
             p.fax = QStringLiteral("f");
             p.address = QStringLiteral("a");
             p.state = QStringLiteral("s");
             p.country = QStringLiteral("c");
             // Goes out under the key zipcode, all in lower case.
             p.zipCode = QStringLiteral("z");
             // The key on the wire is preferrendLogo, spelled just so; the body must match it
             // letter for letter.
             p.preferredLogo = 1;
             p.textLogo = QStringLiteral("T");
             p.textLogoFontFamily = QStringLiteral("DejaVu Sans");
             // The length is passed because the data is binary. The five bytes are sent as Base64:
             // two groups of up to three bytes give eight characters, the last one padding, hence
             // iVBORyE=.
             p.imageLogo = QByteArray("\x89PNG!", 5);
             p.clockType = 1;
             return r;
         },
         R"({"practice":{"name":"Demo","web":"w","phone":"p","fax":"f","address":"a","state":"s","country":"c",
             "zipcode":"z","clockType":1,"logo":{"preferrendLogo":1,"textLogo":"T","textLogoFontFamily":"DejaVu Sans",
             "imageLogo":"iVBORyE="}}})",
         R"({"errorCode":0})", nullptr},
        {"put practice without logo", "PUT", "/api/v1/zezedor/practices", plain<CPutPractices>(),
         R"({"practice":{"name":"","web":"","phone":"","fax":"","address":"","state":"","country":"","zipcode":"",
             "clockType":0,"logo":{"preferrendLogo":0,"textLogo":"","textLogoFontFamily":"","imageLogo":""}}})",
         R"({"errorCode":0})", nullptr},
        {"post schedule", "POST", "/api/v1/zezedor/schedulesr3",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPostSchedulesR3(c);
             // Must match postBody, where -1 turns into an empty recurrenceType.
             r->schedule = appointment(-1);
             return r;
         },
         postBody.constData(), R"({"errorCode":0,"errorMessage":"","id":512})",
         [](CApiBase* b) { QCOMPARE(as<CPostSchedulesR3>(b)->id, 512); }},
        {"put schedule", "PUT", "/api/v1/zezedor/schedulesr3",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CPutSchedulesR3(c);
             // A negative id is sent with its sign, as putBody expects.
             r->oldScheduleId = -7;
             r->newSchedule = appointment(NoRecurrence);
             return r;
         },
         putBody.constData(), R"({"errorCode":3,"errorMessage":"no such schedule"})",
         [](CApiBase* b) {
             // A refusal in the JSON body: errorCode and errorMessage are both filled, and wire()
             // expects the finished flag to be false for this row.
             QCOMPARE(as<CPutSchedulesR3>(b)->errorCode, 3);
             QCOMPARE(as<CPutSchedulesR3>(b)->errorMessage, QStringLiteral("no such schedule"));
         }},
        {"delete schedule", "DELETE", "/api/v1/zezedor/schedulesr2/id/42",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CDeleteSchedulesR2(c);
             // The id travels in the path and the request has no body.
             r->scheduleId = 42;
             return r;
         },
         nullptr, R"({"errorCode":0})", nullptr},
        {"delete negative schedule id", "DELETE", "/api/v1/zezedor/schedulesr2/id/-3",
         [](kprestclient::IHttpClient* c) {
             auto* r = new CDeleteSchedulesR2(c);
             // The minus sign is kept, giving "/id/-3"; a negative id is not rejected before
             // sending.
             r->scheduleId = -3;
             return r;
         },
         nullptr, R"({"errorCode":0})", nullptr},
        {"delete system file", "DELETE", "/api/v1/fs/sysfiles",
         [](kprestclient::IHttpClient* c) {
             // Unlike the schedule deletions this DELETE carries a JSON body. The space and slash
             // in the name therefore need no percent encoding, and contentId is sent as 0 though
             // it is not set here.
             auto* r = new fs::CDeleteSysFiles(c);
             r->type = QStringLiteral("SCU");
             r->name = QStringLiteral("Cases/a b.mp4");
             return r;
         },
         R"({"type":"SCU","name":"Cases/a b.mp4","contentId":0})", R"({"errorCode":0,"errorMessage":"gone"})",
         [](CApiBase* b) { QCOMPARE(as<fs::CDeleteSysFiles>(b)->errorMessage, QStringLiteral("gone")); }},
    };
    return table;
}

} // namespace

// Runs the table against one local server through a shared client, and checks the conversion
// between recurrence types and their names, which needs no server.
class TestPracticeRequests : public QObject
{
    Q_OBJECT
private:
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Reached only if the server has started, since QVERIFY returns from here on failure.
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(QStringLiteral("t0k"));
    }

    // Adds one row per case; the index it stores is the position in cases().
    void wire_data() { ktest::addCaseRows(cases()); }
    void wire()
    {
        QFETCH(int, index);
        const SCase& c = cases().at(index);
        // Owns the request until the row ends, whichever check returns first.
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), c.reply);
        // Failed checks in sendOnce() do not leave this function by themselves, and the lines
        // below need a recorded request and a signal argument.
        if (QTest::currentTestFailed())
            return;
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.target, c.target);
        // A null pointer means that nothing may be sent, which is different from an empty JSON
        // object.
        if (c.body) {
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            QJsonParseError error {};
            // Both sides are compared as parsed objects, so key order and white space do not
            // matter and the expected text may run over several lines.
            const QJsonObject expected = QJsonDocument::fromJson(c.body, &error).object();
            // Guards the table itself: a typing error in the expected text would parse to an empty
            // object, which would then equal an empty or unreadable body.
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), expected);
        } else {
            // Prints the unexpected body when the check fails.
            QVERIFY2(r.body.isEmpty(), r.body.constData());
        }
        if (c.check)
            c.check(request.get());
        // Here success depends on the reply's errorCode and not just on the transport: 0 must
        // finish with true, and the 3 of "put schedule" with false.
        QCOMPARE(finished.first().toBool(), request->getErrorCode() == 0);
    }

    void recurrenceNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        // No recurrence type at all, as the "post schedule" row uses it.
        QTest::newRow("none") << -1 << "";
        QTest::newRow("NoRecurrence") << int(NoRecurrence) << "NoRecurrence";
        QTest::newRow("Yearly") << int(Yearly) << "Yearly";
        // A number outside the named types gives an empty name too, not an error.
        QTest::newRow("outside") << 5 << "";
    }
    void recurrenceNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(recurrenceTypeName(type), name);
        // The way back is tested for real names only: -1 and 5 both give an empty name, so it
        // cannot lead back to one number.
        if (!name.isEmpty())
            QCOMPARE(recurrenceTypeFromName(name), type);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestPracticeRequests)
#include "test_practicerequests.moc"
