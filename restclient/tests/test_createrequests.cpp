// The create requests when the server's answer is lost on the way: each
// lists what the server holds before its first send (the snapshot), asks the
// server for its first attempt after a loss (the lookup on the wire, and what
// its answer gives the create's outputs), tells a record found from none
// found and from a check that failed too, never takes a record that was
// there before, and a later create of the same record after a failed check
// (also an edited one of the same identity) looks before it sends.
#include "ccreatebase.h"
#include "chttpclient.h"
#include "consultds/cpostcategories.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "fs/cpostfilesbychartnor2.h"
#include "fs/cpostsysfiles.h"
#include "requesttable.h"
#include "zezedor/cpostschedulesr3.h"
#include "zezedor/cpostsuperimpositions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kpquellarclient;

namespace {

using Maker = std::function<CCreateBase*(kprestclient::IHttpClient*, QObject* owner)>;

struct SCase
{
    const char* name = nullptr;
    QByteArray create;  // "METHOD target" of the create
    QByteArray lookup;  // "METHOD target" of its lookup
    Maker make;
    QByteArray listed;  // the lookup's answer that holds the first attempt
    QByteArray missing; // and one that does not
    std::function<void(CCreateBase*)> check; // the outputs of a found first attempt
    // A record holding a file: "METHOD target" of the read of the file found, and the file sent.
    QByteArray contentRead = {};
    QByteArray content = {};
    // An edit of the record between two presses (none: the create is not pressed again).
    std::function<void(CCreateBase*)> edit = {};
};

const QByteArray kPhoto = QByteArrayLiteral("\xff\xd8 a picture \xff\xd9");

template <typename T>
Maker with(std::function<void(T*, QObject*)> set)
{
    return [set](kprestclient::IHttpClient* c, QObject* owner) {
        auto* r = new T(c);
        set(r, owner);
        return r;
    };
}

QIODevice* photo(QObject* owner)
{
    auto* buffer = new QBuffer(owner); // the test's owner keeps it past the request
    buffer->setData(kPhoto);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

const QVector<SCase>& cases()
{
    static const QVector<SCase> rows = {
        {"consult category", "POST /api/v1/consultds/categories", "GET /api/v1/consultds/categoriesbyname/name/Plan%20A",
         with<kpquellarclient::consultds::CPostCategories>([](kpquellarclient::consultds::CPostCategories* r, QObject*) {
             r->category.strCategoryName = QStringLiteral("Plan A");
             r->category.nParentsId = 3;
             r->category.nCategoryType = 3;
         }),
         R"({"errorCode":0,"vecCategoryPassInfo":{"nCategoryId":41,"nParentsId":3,"nCategoryType":3,"strCategoryName":"Plan A"}})",
         R"({"errorCode":0,"vecCategoryPassInfo":{}})",
         [](CCreateBase* b) { QCOMPARE(static_cast<kpquellarclient::consultds::CPostCategories*>(b)->foundId, 41); },
         {}, {},
         [](CCreateBase* b) { static_cast<kpquellarclient::consultds::CPostCategories*>(b)->category.strCategoryName = QStringLiteral("Plan B"); }},
        {"appointment", "POST /api/v1/zezedor/schedulesr3",
         "GET /api/v1/zezedor/schedulesr3/starttimestamp/2027-01-04T09%3A59%3A00/endtimestamp/2027-01-04T10%3A31%3A00",
         with<zezedor::CPostSchedulesR3>([](zezedor::CPostSchedulesR3* r, QObject*) {
             r->schedule.startTimestamp = QStringLiteral("2027-01-04T10:00:00");
             r->schedule.endTimestamp = QStringLiteral("2027-01-04T10:30:00");
             r->schedule.docName = QStringLiteral("Doctor 1");
             r->schedule.description = QStringLiteral("Check");
         }),
         R"({"errorCode":0,"schedules":[{"id":7,"startTimestamp":"2027-01-04T10:00:00","endTimestamp":"2027-01-04T10:30:00","type":"0","docName":"Doctor 1","chartNo":"","patLastName":"","patFirstName":"","chairName":"","description":"Other","recurrenceType":"NoRecurrence","recurrenceStartTime":"","recurrenceEndTime":""},{"id":8,"startTimestamp":"2027-01-04T10:00:00","endTimestamp":"2027-01-04T10:30:00","type":"0","docName":"Doctor 1","chartNo":"","patLastName":"","patFirstName":"","chairName":"","description":"Check","recurrenceType":"NoRecurrence","recurrenceStartTime":"","recurrenceEndTime":""}]})",
         R"({"errorCode":0,"schedules":[{"id":7,"startTimestamp":"2027-01-04T10:00:00","endTimestamp":"2027-01-04T10:30:00","type":"0","docName":"Doctor 1","chartNo":"","patLastName":"","patFirstName":"","chairName":"","description":"Other","recurrenceType":"NoRecurrence","recurrenceStartTime":"","recurrenceEndTime":""}]})",
         [](CCreateBase* b) { QCOMPARE(static_cast<zezedor::CPostSchedulesR3*>(b)->id, 8); },
         {}, {},
         [](CCreateBase* b) {
             auto* r = static_cast<zezedor::CPostSchedulesR3*>(b);
             r->schedule.description = QStringLiteral("Check, fasting");
             r->schedule.startTimestamp = QStringLiteral("2027-01-04T11:00:00");
             r->schedule.endTimestamp = QStringLiteral("2027-01-04T11:30:00");
         }},
        {"image upload", "POST /api/v1/fs/filesbychartnor2", "POST /api/v1/x9ds/imagesbychartno",
         with<fs::CPostFilesByChartNoR2>([](fs::CPostFilesByChartNoR2* r, QObject* owner) {
             r->chartNo = QStringLiteral("K0002");
             r->fileType = QStringLiteral("IMG");
             r->attachedFile = photo(owner);
             r->attachedFileName = QStringLiteral("31_232048_189_189.jpg");
             r->acqTime = QStringLiteral("2026-12-31T23:20:48.189");
         }),
         R"({"errorCode":0,"vecImageInfo":[{"strImgFileName":"20261231_0001.jpg","dtAcqTime":"2026-12-31T23:20:48"},{"strImgFileName":"20261231_0002.jpg","dtAcqTime":"2026-12-31T23:20:48.189"}]})",
         R"({"errorCode":0,"vecImageInfo":[{"strImgFileName":"20261231_0001.jpg","dtAcqTime":"2026-12-31T23:20:48"}]})",
         [](CCreateBase* b) {
             QCOMPARE(static_cast<fs::CPostFilesByChartNoR2*>(b)->updatedFileName, QStringLiteral("20261231_0002.jpg"));
         }},
        {"consult content", "POST /api/v1/fs/sysfiles", "POST /api/v1/consultds/contentsbycategoryid",
         with<fs::CPostSysFiles>([](fs::CPostSysFiles* r, QObject* owner) {
             r->fileType = QStringLiteral("SCU");
             r->attachedFile = photo(owner);
             r->attachedFileName = QStringLiteral("Smile");
             r->categoryId = 12;
             r->contentExt = QStringLiteral("jpg");
         }),
         R"({"errorCode":0,"contentList":[{"nContentId":5,"strContentName":"Smile","strContentFilePath":"Smile.jpg"}]})",
         R"({"errorCode":0,"contentList":[]})",
         [](CCreateBase* b) { QCOMPARE(static_cast<fs::CPostSysFiles*>(b)->updatedFileName, QStringLiteral("Smile.jpg")); },
         "GET /api/v1/fs/sysfilesnoconversionbytypeandpath/type/SCU/path/Smile.jpg/conversion/false", kPhoto},
        {"superimposition definition", "POST /api/v1/zezedor/superimpositions",
         "GET /api/v1/zezedor/superimpositions/name/Mine",
         with<zezedor::CPostSuperimpositions>([](zezedor::CPostSuperimpositions* r, QObject*) {
             r->name = QStringLiteral("Mine");
             r->origin = QStringLiteral("S");
         }),
         R"({"errorCode":0,"superimposition":{"name":"Mine","origin":"S","order":4}})",
         R"({"errorCode":0,"superimposition":{}})", [](CCreateBase*) {}},
    };
    return rows;
}

// A lookup whose parse reads its list but never says that it read it, and
// the create that uses it: planted to show that such an answer is unread.
class CSilentLookup : public CApiBase
{
public:
    explicit CSilentLookup(kprestclient::IHttpClient* client)
        : CApiBase(client, eGet)
    {
    }
    QStringList names;

protected:
    void buildRequest() override { setUrlPath(QStringLiteral("/api/v1/planted/records")); }
    void parseReply() override
    {
        for (const QJsonValue& record : m_replyJson.object().value(QStringLiteral("records")).toArray())
            names << record.toObject().value(QStringLiteral("name")).toString();
    }
};

class CPlantedCreate : public CCreateBase
{
public:
    explicit CPlantedCreate(kprestclient::IHttpClient* client)
        : CCreateBase(client)
    {
    }

protected:
    void buildRequest() override
    {
        setUrlPath(QStringLiteral("/api/v1/planted/records"));
        setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("name"), QStringLiteral("Mine")}}));
    }
    void parseReply() override {}
    CApiBase* newLookup() override { return new CSilentLookup(m_client); } // the create base takes it over
    QStringList listedIds(CApiBase* lookup) const override { return static_cast<CSilentLookup*>(lookup)->names; }
    CCreateOwner ownerKey() const override { return CCreateOwner::of({QStringLiteral("Mine")}); }
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject&) override
    {
        return !known.contains(QStringLiteral("Mine")) && static_cast<CSilentLookup*>(lookup)->names.contains(QStringLiteral("Mine"));
    }
};

QByteArray line(const ktest::SRecordedRequest& request) { return request.method + ' ' + request.target; }

ktest::SScriptedReply lost()
{
    ktest::SScriptedReply reply;
    reply.dropped = true;
    return reply;
}

} // namespace

class TestCreateRequests : public QObject
{
    Q_OBJECT

    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;

    // Sends the create and waits; its finish's success.
    bool sendMade(CCreateBase* request)
    {
        QSignalSpy finished(request, &CApiBase::signalFinished);
        if (request->send() != 0 || !finished.wait(10000))
            return false;
        return finished.at(0).at(0).toBool();
    }

    // Sends a fresh create of the row, of the record `attemptId` names (each
    // test its own: what one leaves unsettled is not another's); its finish's success.
    bool send(const SCase& row, CCreateBase** made, QObject* owner, const QString& attemptId)
    {
        CCreateBase* request = row.make(&m_client, owner);
        request->setParent(owner);
        request->setAttemptId(attemptId);
        *made = request;
        return sendMade(request);
    }

    // The lookup's answer that lists the first attempt, and the read of its file where it has one.
    void enqueueFound(const SCase& row)
    {
        m_server.enqueueBytes(200, row.listed, "application/json");
        if (!row.contentRead.isEmpty())
            m_server.enqueueBytes(200, row.content, "application/octet-stream");
    }
    int foundRequests(const SCase& row) const { return row.contentRead.isEmpty() ? 1 : 2; }

    // Answers of the row's lookup that hold no list to go by: none at all, or
    // each of its members but the code as a text and as null.
    static QVector<QByteArray> unreadableAnswers(const SCase& row)
    {
        QVector<QByteArray> bodies {QByteArray(), QByteArray("{}"), QByteArray(R"({"errorCode":0})")};
        const QJsonObject missing = QJsonDocument::fromJson(row.missing).object();
        for (auto it = missing.begin(); it != missing.end(); ++it) {
            if (it.key() == QLatin1String("errorCode"))
                continue;
            for (const QJsonValue& wrong : {QJsonValue(QStringLiteral("none")), QJsonValue(QJsonValue::Null)}) {
                QJsonObject body = missing;
                body.insert(it.key(), wrong);
                bodies << QJsonDocument(body).toJson(QJsonDocument::Compact);
            }
        }
        return bodies;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(QStringLiteral("t0k"));
    }

    // What one test leaves unsettled is not another's.
    void init() { CCreateBase::keepUnsettledIn(QString()); }

    void foundAfterTheLoss_data() { ktest::addCaseRows(cases()); }
    void foundAfterTheLoss()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json"); // the snapshot
        m_server.enqueue(lost());
        enqueueFound(row);
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eFoundFirst);
        QVERIFY(request->answerWasLost());
        QCOMPARE(request->getErrorCode(), 0);
        QCOMPARE(m_server.requestCount(), 3 + foundRequests(row) - 1);
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        QCOMPARE(line(m_server.requests().at(1)), row.create);
        QCOMPARE(line(m_server.requests().at(2)), row.lookup);
        if (!row.contentRead.isEmpty())
            QCOMPARE(line(m_server.requests().at(3)), row.contentRead);
        row.check(request);
    }

    // A record equal to this one that the server listed before the first send
    // is not this one's: after the loss the create says it was not stored.
    void recordThereBeforeIsNotTaken_data() { ktest::addCaseRows(cases()); }
    void recordThereBeforeIsNotTaken()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(200, row.listed, "application/json"); // the snapshot holds it already
        m_server.enqueue(lost());
        m_server.enqueueBytes(200, row.listed, "application/json");
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eNotFound);
        QCOMPARE(request->getErrorCode(), CCreateBase::kNotStoredAfterLoss);
        QCOMPARE(m_server.requestCount(), 3);
    }

    // A snapshot taken ahead of the send (while the request before it in a
    // chain is on its way) is the create's snapshot: it goes out before the
    // send, the send goes without a second one, and after a loss the record
    // absent from it is found. A create whose lookup needs what its send
    // builds (the rows but the image upload) takes its snapshot at the send.
    void snapshotTakenAheadFindsTheFirst_data() { ktest::addCaseRows(cases()); }
    void snapshotTakenAheadFindsTheFirst()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const bool ahead = QByteArray(row.name) == "image upload";
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json"); // the snapshot
        m_server.enqueue(lost());
        enqueueFound(row);
        QObject owner;
        CCreateBase* request = row.make(&m_client, &owner);
        request->setParent(&owner);
        request->setAttemptId(CCreateBase::newAttemptId());
        request->takeSnapshotAhead();
        if (ahead) {
            QTRY_COMPARE(m_server.requestCount(), 1);
            QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        }
        QTest::qWait(20);
        QCOMPARE(m_server.requestCount(), ahead ? 1 : 0);
        QVERIFY(sendMade(request));
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        QCOMPARE(request->outcome(), CCreateBase::eFoundFirst);
        QCOMPARE(m_server.requestCount(), 3 + foundRequests(row) - 1);
        QCOMPARE(line(m_server.requests().at(1)), row.create);
        QCOMPARE(line(m_server.requests().at(2)), row.lookup);
        row.check(request);
    }

    // Sent at once after a snapshot taken ahead, before its answer came:
    // the send waits for it, and what it listed is never taken for the record.
    void snapshotTakenAheadKeepsWhatWasThere_data() { ktest::addCaseRows(cases()); }
    void snapshotTakenAheadKeepsWhatWasThere()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        m_server.clear();
        m_server.enqueueBytes(200, row.listed, "application/json"); // the snapshot holds it already
        m_server.enqueue(lost());
        m_server.enqueueBytes(200, row.listed, "application/json");
        QObject owner;
        CCreateBase* request = row.make(&m_client, &owner);
        request->setParent(&owner);
        request->setAttemptId(CCreateBase::newAttemptId());
        request->takeSnapshotAhead();
        QVERIFY(!sendMade(request));
        QCOMPARE(request->outcome(), CCreateBase::eNotFound);
        QCOMPARE(m_server.requestCount(), 3);
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        QCOMPARE(line(m_server.requests().at(1)), row.create);
    }

    // Without the snapshot a record found cannot be told from one there
    // before: sent all the same, and after the loss it "may have been stored"
    // as the equal record found (no later look could tell more: settled).
    void snapshotUnreadable_data() { ktest::addCaseRows(cases()); }
    void snapshotUnreadable()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(500, R"({"errorCode":-1})", "application/json");
        m_server.enqueue(lost());
        m_server.enqueueBytes(200, row.listed, "application/json");
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eFoundUnsure);
        QCOMPARE(request->getErrorCode(), CCreateBase::kMayBeStored);
        QCOMPARE(line(m_server.requests().at(1)), row.create);
        QCOMPARE(m_server.requestCount(), 3);
    }

    // The lookup after the loss, or a snapshot taken ahead, answered without
    // its list (an empty body, "{}", a bare code, the list as a text or
    // null): unread, so the create may have been stored. It is never taken
    // for one the server does not hold and sent again, nor a record of the
    // same name found after the loss for this one: it may have been there before.
    void answerWithoutItsListIsUnread_data() { ktest::addCaseRows(cases()); }
    void answerWithoutItsListIsUnread()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        for (const bool snapshotAhead : {false, true}) {
            for (const QByteArray& body : unreadableAnswers(row)) {
                CCreateBase::keepUnsettledIn(QString());
                m_server.clear();
                m_server.enqueueBytes(200, snapshotAhead ? body : row.missing, "application/json");
                m_server.enqueue(lost());
                if (snapshotAhead)
                    enqueueFound(row);
                else
                    m_server.enqueueBytes(200, body, "application/json");
                QObject owner;
                CCreateBase* request = row.make(&m_client, &owner);
                request->setParent(&owner);
                request->setAttemptId(CCreateBase::newAttemptId());
                if (snapshotAhead)
                    request->takeSnapshotAhead();
                QVERIFY2(!sendMade(request), body.constData());
                // Ahead unread, the check finds the equal record: it may be this one.
                QCOMPARE(request->outcome(), snapshotAhead ? CCreateBase::eFoundUnsure : CCreateBase::eUnchecked);
                QCOMPARE(request->getErrorCode(), CCreateBase::kMayBeStored);
                QCOMPARE(line(m_server.requests().at(1)), row.create);
                QCOMPARE(m_server.requestCount(), 3);
            }
        }
    }

    // Planted: a lookup that does not say it read its list goes by nothing,
    // whatever it lists; the create may have been stored.
    void lookupThatSaysNothingIsUnread()
    {
        m_server.clear();
        m_server.enqueueBytes(200, R"({"errorCode":0,"records":[]})", "application/json");
        m_server.enqueue(lost());
        m_server.enqueueBytes(200, R"({"errorCode":0,"records":[{"name":"Mine"}]})", "application/json");
        QObject owner;
        auto* request = new CPlantedCreate(&m_client);
        request->setParent(&owner);
        request->setAttemptId(CCreateBase::newAttemptId());
        QVERIFY(!sendMade(request));
        QCOMPARE(request->outcome(), CCreateBase::eUnchecked);
        QCOMPARE(m_server.requestCount(), 3);
    }

    void notFoundAfterTheLoss_data() { ktest::addCaseRows(cases()); }
    void notFoundAfterTheLoss()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueue(lost());
        m_server.enqueueBytes(200, row.missing, "application/json");
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eNotFound);
        QCOMPARE(request->getErrorCode(), CCreateBase::kNotStoredAfterLoss);
        QCOMPARE(m_server.requestCount(), 3);
        // Not found: the next create looks first all the same, and sends when
        // the server holds none, after a snapshot of its own.
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueueBytes(200, R"({"errorCode":0})", "application/json");
        QVERIFY(send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eCreated);
        QCOMPARE(m_server.requestCount(), 3);
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        QCOMPARE(line(m_server.requests().at(1)), row.lookup);
        QCOMPARE(line(m_server.requests().at(2)), row.create);
    }

    // The check lost as well: "may have been stored"; the next create of the
    // same record asks before it sends and takes what the server holds.
    void checkLostThenASecondPress_data() { ktest::addCaseRows(cases()); }
    void checkLostThenASecondPress()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueue(lost());
        m_server.enqueue(lost());
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eUnchecked);
        QCOMPARE(request->getErrorCode(), CCreateBase::kMayBeStored);

        m_server.clear();
        enqueueFound(row);
        QVERIFY(send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eFoundFirst);
        QCOMPARE(m_server.requestCount(), foundRequests(row));
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        row.check(request);

        // Settled: a third create is a record of its own.
        m_server.clear();
        m_server.enqueueBytes(200, row.listed, "application/json");
        m_server.enqueueBytes(200, R"({"errorCode":0})", "application/json");
        QVERIFY(send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eCreated);
        QCOMPARE(line(m_server.requests().at(1)), row.create);
    }

    // The user edits the record after "may have been stored" and presses
    // again: the same identity settles the first press first, found there
    // with what that press sent; this press creates nothing.
    void editedSecondPress_data() { ktest::addCaseRows(cases()); }
    void editedSecondPress()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        if (!row.edit)
            QSKIP("not pressed again with an edit");
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueue(lost());
        m_server.enqueue(lost());
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eUnchecked);

        m_server.clear();
        enqueueFound(row);
        CCreateBase* edited = row.make(&m_client, &owner);
        edited->setParent(&owner);
        edited->setAttemptId(identity);
        row.edit(edited);
        QVERIFY(sendMade(edited));
        QCOMPARE(edited->outcome(), CCreateBase::eFoundEarlier);
        QCOMPARE(m_server.requestCount(), foundRequests(row));
        // The earlier press's record is looked for where that press put it.
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        row.check(edited);

        // Without the identity the edited press is a record of its own.
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueueBytes(200, R"({"errorCode":0})", "application/json");
        CCreateBase* other = row.make(&m_client, &owner);
        other->setParent(&owner);
        row.edit(other);
        QVERIFY(sendMade(other));
        QCOMPARE(other->outcome(), CCreateBase::eCreated);
    }

    // Every kind names its owner: a create of another identity (a new dialog)
    // for the same owner settles the unsettled one first and takes it, and
    // the unsettled one is listed under its owner meanwhile.
    void newIdentityOfTheOwnerSettlesFirst_data() { ktest::addCaseRows(cases()); }
    void newIdentityOfTheOwnerSettlesFirst()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const QString path = QString::fromLatin1(row.create.mid(row.create.indexOf(' ') + 1));
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueue(lost());
        m_server.enqueue(lost());
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, CCreateBase::newAttemptId()));
        QCOMPARE(request->outcome(), CCreateBase::eUnchecked);
        const QList<CCreateBase::SUnsettledCreate> listed = CCreateBase::unsettledOf(CApiBase::ePost, path, QString());
        QCOMPARE(listed.size(), 1);
        QVERIFY(!listed.first().owner.isEmpty());
        QVERIFY(listed.first().owner.endsWith(QLatin1Char('/')));

        m_server.clear();
        enqueueFound(row);
        QVERIFY(send(row, &request, &owner, CCreateBase::newAttemptId()));
        QCOMPARE(request->outcome(), CCreateBase::eFoundFirst);
        QCOMPARE(m_server.requestCount(), foundRequests(row));
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        row.check(request);
        QVERIFY(CCreateBase::unsettledOf(CApiBase::ePost, path, QString()).isEmpty());
    }

    // The unsettled creates are kept in their file past the program's end:
    // read again, the next create of that owner, of another identity (a new
    // dialog), settles the kept one first. A file that cannot be read is set
    // aside, never overwritten.
    void unsettledKeptInTheirFile()
    {
        const SCase& row = cases().at(1);
        QCOMPARE(row.name, "appointment");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("creates/unsettled.json"));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("creates"))));
        {
            QFile garbage(file);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write("{\"creates\": [trunc");
        }
        CCreateBase::keepUnsettledIn(file);
        QVERIFY(QFileInfo::exists(file + QStringLiteral(".unreadable")));
        QVERIFY(!QFileInfo::exists(file));

        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueue(lost());
        m_server.enqueue(lost());
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, CCreateBase::newAttemptId()));
        QCOMPARE(request->outcome(), CCreateBase::eUnchecked);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(CCreateBase::unsettledOf(CApiBase::ePost, QStringLiteral("/api/v1/zezedor/schedulesr3"),
                                          QStringLiteral("2027-01-04/"))
                     .size(),
                 1);

        // The program started again.
        CCreateBase::keepUnsettledIn(QString());
        CCreateBase::keepUnsettledIn(file);
        m_server.clear();
        enqueueFound(row);
        QVERIFY(send(row, &request, &owner, CCreateBase::newAttemptId()));
        QCOMPARE(request->outcome(), CCreateBase::eFoundFirst);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(line(m_server.requests().at(0)), row.lookup);
        row.check(request);
        QVERIFY(CCreateBase::unsettledOf(CApiBase::ePost, QStringLiteral("/api/v1/zezedor/schedulesr3"), QString())
                    .isEmpty());
        CCreateBase::keepUnsettledIn(QString());
        CCreateBase::keepUnsettledIn(file);
        QVERIFY(CCreateBase::unsettledOf(CApiBase::ePost, QStringLiteral("/api/v1/zezedor/schedulesr3"), QString())
                    .isEmpty());
        CCreateBase::keepUnsettledIn(QString());
    }

    // A content of the same name that holds another file is not this upload's.
    void sameNameOtherFileIsNotTaken()
    {
        const SCase& row = cases().at(3);
        QCOMPARE(row.name, "consult content");
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueue(lost());
        m_server.enqueueBytes(200, row.listed, "application/json");
        m_server.enqueueBytes(200, QByteArrayLiteral("another file"), "application/octet-stream");
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eNotFound);
        QCOMPARE(static_cast<fs::CPostSysFiles*>(request)->updatedFileName, QString());
        QCOMPARE(line(m_server.requests().at(3)), row.contentRead);
    }

    // A refusal is the server's answer: nothing is looked up after it.
    void refusalIsNotLookedUp_data() { ktest::addCaseRows(cases()); }
    void refusalIsNotLookedUp()
    {
        QFETCH(int, index);
        const SCase& row = cases().at(index);
        const QString identity = CCreateBase::newAttemptId();
        m_server.clear();
        m_server.enqueueBytes(200, row.missing, "application/json");
        m_server.enqueueBytes(200, R"({"errorCode":9,"errorMessage":"no"})", "application/json");
        QObject owner;
        CCreateBase* request = nullptr;
        QVERIFY(!send(row, &request, &owner, identity));
        QCOMPARE(request->outcome(), CCreateBase::eNotStored);
        QCOMPARE(m_server.requestCount(), 2);
        QCOMPARE(line(m_server.requests().at(1)), row.create);
    }

    // The client's content type is shared: a JSON create held for its
    // snapshot while a multipart upload goes out still names its own type.
    void jsonCreateBesideAMultipartUpload()
    {
        const auto row = [](const char* name) {
            for (const SCase& c : cases())
                if (qstrcmp(c.name, name) == 0)
                    return c;
            return SCase();
        };
        const SCase json = row("superimposition definition");
        const SCase upload = row("image upload");
        m_server.clear();
        m_server.setResponder([&](const ktest::SRecordedRequest& request) {
            ktest::SScriptedReply reply;
            if (line(request) == json.lookup) {
                reply.body = json.missing;
                reply.delayMs = 400; // the upload goes out meanwhile
            } else if (line(request) == upload.lookup) {
                reply.body = upload.missing;
            }
            return reply;
        });
        QObject owner;
        CCreateBase* first = json.make(&m_client, &owner);
        first->setParent(&owner);
        first->setAttemptId(CCreateBase::newAttemptId());
        CCreateBase* second = upload.make(&m_client, &owner);
        second->setParent(&owner);
        second->setAttemptId(CCreateBase::newAttemptId());
        QSignalSpy firstDone(first, &CApiBase::signalFinished);
        QSignalSpy secondDone(second, &CApiBase::signalFinished);
        QCOMPARE(first->send(), 0);
        QCOMPARE(second->send(), 0);
        QVERIFY(firstDone.count() > 0 || firstDone.wait(10000));
        QVERIFY(secondDone.count() > 0 || secondDone.wait(10000));
        m_server.setResponder(nullptr);
        QStringList order;
        for (const ktest::SRecordedRequest& request : m_server.requests())
            order << QString::fromLatin1(line(request));
        const int uploaded = order.indexOf(QString::fromLatin1(upload.create));
        const int created = order.indexOf(QString::fromLatin1(json.create));
        QVERIFY2(uploaded >= 0 && created > uploaded, qPrintable(order.join(QLatin1String(", "))));
        QVERIFY(m_server.requests().at(uploaded).header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(m_server.requests().at(created).header("Content-Type"), QByteArray("application/json"));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestCreateRequests)

#include "test_createrequests.moc"
