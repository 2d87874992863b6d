// The consultation service's requests on the wire: method, path as sent, JSON
// body, and the records their replies give.
#include "chttpclient.h"
#include "consultds/cdeletecategoriesbyid.h"
#include "consultds/cdeletecontentsbyid.h"
#include "consultds/cgetcartedcategories.h"
#include "consultds/cgetcategories.h"
#include "consultds/cgetcategoriesbyname.h"
#include "consultds/cgetcontentsbyrecentlyaccessedandispremium.h"
#include "consultds/cgetfavoritedcontentsbyispremium.h"
#include "consultds/cpatchcategoriesbyidandnewname.h"
#include "consultds/cpatchcontentsbyidandnewname.h"
#include "consultds/cpostcategories.h"
#include "consultds/cpostcontentsbycategoryid.h"
#include "consultds/cputcartedcategoriesbyidandiscarted.h"
#include "consultds/cputcontentsbyidforlastaccess.h"
#include "consultds/cputfavoritedcategoriesbycontentidandisfavorite.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "requesttable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kpquellarclient;
using namespace kpquellarclient::consultds;

namespace {

using Maker = std::function<CApiBase*(kprestclient::IHttpClient*)>;

// One row of the table: how to build a request, what it must send, what the server answers and
// what must hold afterwards.
struct SCase
{
    const char* name = nullptr;
    QByteArray method;
    // The path as sent, still percent-encoded, so a row proves the escaping too: "Ortho / Spät(A)"
    // must arrive as Ortho%20%2F%20Sp%C3%A4t%28A%29.
    QByteArray target;
    // Makes a new request on each call, which the caller then owns.
    Maker make;
    const char* body = nullptr; // expected JSON body; nullptr: none
    QByteArray reply;
    // Runs last in wire(), on the same request object that was sent, to look at its outputs.
    std::function<void(CApiBase*)> check;
};

// An unchecked downcast: T must be the type that the row's own make created, since nothing
// verifies it at run time.
template <typename T>
T* as(CApiBase* r)
{
    return static_cast<T*>(r);
}

// Gives a Maker that creates a T and lets set fill its inputs before the send. T cannot be deduced
// from a lambda or from nullptr, so the rows name it.
template <typename T>
Maker with(std::function<void(T*)> set)
{
    // set is captured by value because the returned function outlives this call.
    return [set](kprestclient::IHttpClient* c) {
        auto* r = new T(c);
        // A null set leaves the request at its defaults; calling an empty std::function would
        // throw.
        if (set)
            set(r);
        return r;
    };
}

// The success reply of the writes, whose rows look at no output.
const QByteArray kPlain = R"({"errorCode":0,"errorMessage":""})";
// The first record is complete and the other two leave members out, so that the defaults of absent
// members can be checked too.
const QByteArray kCategories = R"({"errorCode":0,"vecCategoryList":[
    {"bIsCarted":true,"bIsLocked":false,"nCategoryId":1,"nCategoryOrderNumber":2,"nCategoryType":3,"nParentsId":0,"strCategoryName":"Consult Category"},
    {"nCategoryId":5,"nCategoryType":3,"strCategoryName":"Scans"},
    {"bIsLocked":true,"nCategoryId":7,"nCategoryType":1,"nParentsId":5,"strCategoryName":"x"}]})";
// %1 is the place of the list's member name, which differs between the replies. The second record
// holds nothing but its id.
const QByteArray kContents = R"({"errorCode":0,"%1":[
    {"bFavorite":true,"dtLastAccessTime":"2024-05-01T10:00:00","dtRegisteredTime":"2024-04-01T09:00:00","nCategoryId":6,
     "nCategoryType":2,"nContentId":11,"nContentType":3,"strContentFilePath":"Metal_bracket.jpg","strContentName":"Metal bracket"},
    {"nContentId":12}],"bIsPremium":true})";

// Puts the list's name into the template: contents("contentList") gives
// {"errorCode":0,"contentList":[...],"bIsPremium":true}. The way through Latin-1 loses nothing, as
// the template is plain ASCII.
QByteArray contents(const char* key) { return QString::fromLatin1(kContents).arg(QLatin1String(key)).toLatin1(); }

// Shared by the rows whose reply is made from kContents. A QCOMPARE that fails here returns from
// this helper alone: the failure is recorded, but the check that called it goes on.
void checkContents(const QVector<SConsultContent>& list)
{
    // Has to come first: with fewer than two records the at() calls below would be out of range.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).bFavorite, true);
    QCOMPARE(list.at(0).dtLastAccessTime, QStringLiteral("2024-05-01T10:00:00"));
    QCOMPARE(list.at(0).dtRegisteredTime, QStringLiteral("2024-04-01T09:00:00"));
    QCOMPARE(list.at(0).nCategoryId, 6);
    QCOMPARE(list.at(0).nCategoryType, 2);
    QCOMPARE(list.at(0).nContentType, 3);
    QCOMPARE(list.at(0).strContentFilePath, QStringLiteral("Metal_bracket.jpg"));
    QCOMPARE(list.at(0).strContentName, QStringLiteral("Metal bracket"));
    QCOMPARE(list.at(1).nContentId, 12);
    // With only an id given, the missing name must read as empty and the missing flag as false.
    QVERIFY(list.at(1).strContentName.isEmpty() && !list.at(1).bFavorite);
}

// The table is built on the first call and kept, so wire_data() and wire() see the same rows, and
// a reference to one stays valid.
const QVector<SCase>& cases()
{
    static const QVector<SCase> table = {
        {"categories", "GET", "/api/v1/consultds/categories", with<CGetCategories>(nullptr), nullptr, kCategories,
         [](CApiBase* r) {
             const auto& list = as<CGetCategories>(r)->vecCategoryList;
             QCOMPARE(list.size(), 3);
             QCOMPARE(list.at(0).strCategoryName, QStringLiteral("Consult Category"));
             QVERIFY(list.at(0).bIsCarted && !list.at(0).bIsLocked);
             QCOMPARE(list.at(0).nCategoryOrderNumber, 2);
             QCOMPARE(list.at(1).nParentsId, 0); // absent
             QCOMPARE(list.at(2).nParentsId, 5);
             QVERIFY(list.at(2).bIsLocked);
         }},
        {"carted", "GET", "/api/v1/consultds/cartedcategories", with<CGetCartedCategories>(nullptr), nullptr,
         kCategories, [](CApiBase* r) { QCOMPARE(as<CGetCartedCategories>(r)->vecCategoryList.size(), 3); }},
        {"by name", "GET", "/api/v1/consultds/categoriesbyname/name/Ortho%20%2F%20Sp%C3%A4t%28A%29",
         with<CGetCategoriesByName>([](CGetCategoriesByName* r) { r->name = QStringLiteral("Ortho / Spät(A)"); }), nullptr,
         R"({"errorCode":0,"vecCategoryPassInfo":{"nCategoryId":4,"nCategoryType":3,"strCategoryName":"Ortho"}})",
         [](CApiBase* r) {
             // Despite its prefix, vecCategoryPassInfo is a single record here and not a list.
             QCOMPARE(as<CGetCategoriesByName>(r)->vecCategoryPassInfo.nCategoryId, 4);
             QCOMPARE(as<CGetCategoriesByName>(r)->vecCategoryPassInfo.strCategoryName, QStringLiteral("Ortho"));
         }},
        {"by name, none", "GET", "/api/v1/consultds/categoriesbyname/name/Free",
         with<CGetCategoriesByName>([](CGetCategoriesByName* r) { r->name = QStringLiteral("Free"); }), nullptr,
         R"({"errorCode":0,"vecCategoryPassInfo":{}})",
         [](CApiBase* r) {
             // An empty object is an answer: no category has this name. The next row leaves the
             // object out, which must not count as the same.
             QVERIFY(r->readState().isNone());
             QCOMPARE(as<CGetCategoriesByName>(r)->vecCategoryPassInfo.nCategoryId, 0);
             QVERIFY(as<CGetCategoriesByName>(r)->vecCategoryPassInfo.strCategoryName.isEmpty());
         }},
        // Without its object the name is not known to be free.
        {"by name, unread", "GET", "/api/v1/consultds/categoriesbyname/name/Free",
         with<CGetCategoriesByName>([](CGetCategoriesByName* r) { r->name = QStringLiteral("Free"); }), nullptr,
         R"({"errorCode":0})",
         [](CApiBase* r) {
             QVERIFY(r->readState().isUnreadable());
             // The reply itself carries errorCode 0, so the non-zero code has to come from the
             // missing object.
             QVERIFY(r->getErrorCode() != 0);
             QVERIFY(as<CGetCategoriesByName>(r)->vecCategoryPassInfo.strCategoryName.isEmpty());
         }},
        {"create", "POST", "/api/v1/consultds/categories",
         with<CPostCategories>([](CPostCategories* r) {
             // bIsLocked and nCategoryOrderNumber are not set here, yet the expected body has them
             // as false and 0: the record is sent whole, defaults included.
             r->category.nCategoryId = 9;
             r->category.nCategoryType = 3;
             r->category.nParentsId = 1;
             r->category.bIsCarted = true;
             r->category.strCategoryName = QStringLiteral("New / one");
         }),
         R"({"bIsCarted":true,"bIsLocked":false,"nCategoryId":9,"nCategoryOrderNumber":0,"nCategoryType":3,
             "nParentsId":1,"strCategoryName":"New / one"})",
         kPlain, nullptr},
        {"rename category", "PATCH", "/api/v1/consultds/categoriesbyidandnewname/id/12/name/a%20b%2Fc%28d%29",
         with<CPatchCategoriesByIDAndNewName>([](CPatchCategoriesByIDAndNewName* r) {
             r->nCategoryId = 12;
             // The name goes out twice: escaped in the path, where "/" becomes %2F and "(" becomes
             // %28, and as it is in the body. The body's raw string needs its delimiter x because
             // the name's closing bracket and quote would end a plain one.
             r->strNewCategoryName = QStringLiteral("a b/c(d)");
         }),
         R"x({"nCategoryId":12,"strNewCategoryName":"a b/c(d)"})x", kPlain, nullptr},
        {"delete category", "DELETE", "/api/v1/consultds/categoriesbyid/id/12",
         with<CDeleteCategoriesByID>([](CDeleteCategoriesByID* r) { r->nCategoryId = 12; }), nullptr, kPlain, nullptr},
        {"cart", "PUT", "/api/v1/consultds/cartedcategoriesbyidandiscarted",
         with<CPutCartedCategoriesByIDAndIsCarted>([](CPutCartedCategoriesByIDAndIsCarted* r) {
             r->nCategoryId = 3;
             r->bIsCarted = true;
         }),
         R"({"nCategoryId":3,"bIsCarted":true})", kPlain, nullptr},
        {"contents", "POST", "/api/v1/consultds/contentsbycategoryid",
         with<CPostContentsByCategoryId>([](CPostContentsByCategoryId* r) {
             r->nCategoryId = 6;
             // pageNum is left alone and must still be sent, as 0.
             r->numItems = 100;
         }),
         R"({"nCategoryId":6,"pageNum":0,"numItems":100})", contents("contentList"),
         [](CApiBase* r) { checkContents(as<CPostContentsByCategoryId>(r)->contentList); }},
        {"recent", "GET", "/api/v1/consultds/contentsbyrecentlyaccessedandispremium/bIsPremium/true",
         with<CGetContentsByRecentlyAccessedAndIsPremium>(
             [](CGetContentsByRecentlyAccessedAndIsPremium* r) { r->bIsPremium = true; }),
         nullptr, contents("vecRecentContents"),
         [](CApiBase* r) {
             checkContents(as<CGetContentsByRecentlyAccessedAndIsPremium>(r)->vecRecentContents);
             // The reply's bIsPremium has an output of its own, apart from the input bIsPremium
             // that went into the path.
             QVERIFY(as<CGetContentsByRecentlyAccessedAndIsPremium>(r)->bIsPremiumReply);
         }},
        {"favourites", "GET", "/api/v1/consultds/favoritedcontentsbyispremium/ispremium/false",
         with<CGetFavoritedContentsByIsPremium>(nullptr), nullptr, contents("vecFavoritedContents"),
         [](CApiBase* r) { checkContents(as<CGetFavoritedContentsByIsPremium>(r)->vecFavoritedContents); }},
        // Without their list the favorites and recent contents could not be read: no empty list.
        {"favourites, unread", "GET", "/api/v1/consultds/favoritedcontentsbyispremium/ispremium/false",
         with<CGetFavoritedContentsByIsPremium>(nullptr), nullptr, "{}",
         [](CApiBase* r) {
             QVERIFY(r->readState().isUnreadable());
             // The reply "{}" has no code at all, yet both getErrorCode() and the request's own
             // errorCode must be non-zero, so that a caller who reads either one sees the failure.
             QVERIFY(r->getErrorCode() != 0);
             QVERIFY(as<CGetFavoritedContentsByIsPremium>(r)->errorCode != 0);
         }},
        {"recent, unread", "GET", "/api/v1/consultds/contentsbyrecentlyaccessedandispremium/bIsPremium/false",
         with<CGetContentsByRecentlyAccessedAndIsPremium>(nullptr), nullptr, R"({"errorCode":0,"bIsPremium":false})",
         [](CApiBase* r) {
             // The code and the flag are both there; the missing list alone makes the reply
             // unreadable.
             QVERIFY(r->readState().isUnreadable());
             QVERIFY(r->getErrorCode() != 0);
             QVERIFY(as<CGetContentsByRecentlyAccessedAndIsPremium>(r)->vecRecentContents.isEmpty());
         }},
        {"rename content", "PATCH", "/api/v1/consultds/contentsbyidandnewname",
         with<CPatchContentsByIDAndNewName>([](CPatchContentsByIDAndNewName* r) {
             r->nContentId = 11;
             r->strNewContentName = QStringLiteral("Grin");
         }),
         R"({"nContentId":11,"strNewContentName":"Grin"})", kPlain, nullptr},
        {"last access", "PUT", "/api/v1/consultds/contentsbyidforlastaccess",
         with<CPutContentsByIDForLastAccess>([](CPutContentsByIDForLastAccess* r) { r->nContentId = 11; }),
         R"({"nContentId":11})", kPlain, nullptr},
        {"favourite", "PUT", "/api/v1/consultds/favoritedcategoriesbycontentidandisfavorite",
         with<CPutFavoritedCategoriesByContentIDAndIsFavorite>(
             [](CPutFavoritedCategoriesByContentIDAndIsFavorite* r) {
                 r->nContentId = 11;
                 // A false flag must appear in the body, not be left out.
                 r->bIsFavorite = false;
             }),
         R"({"nContentId":11,"bIsFavorite":false})", kPlain, nullptr},
        {"delete content, refused", "DELETE", "/api/v1/consultds/contentsbyid/id/11",
         with<CDeleteContentsByID>([](CDeleteContentsByID* r) { r->nContentId = 11; }), nullptr,
         R"({"errorCode":5,"errorMessage":"In use"})",
         [](CApiBase* r) {
             // A refusal must reach the caller with the server's own code and text.
             QCOMPARE(as<CDeleteContentsByID>(r)->errorCode, 5);
             QCOMPARE(as<CDeleteContentsByID>(r)->errorMessage, QStringLiteral("In use"));
         }},
        {"not JSON", "GET", "/api/v1/consultds/categories", with<CGetCategories>(nullptr), nullptr, "<html>",
         [](CApiBase* r) { QVERIFY(as<CGetCategories>(r)->vecCategoryList.isEmpty()); }},
    };
    return table;
}

} // namespace

// Qt Test calls wire() once for each row that wire_data() adds. The rows share the server and the
// client, while the request is new for each.
class TestConsultRequests : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    // Declared after the server, so it is destroyed before it.
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the rows, so none is sent to a server that did not
        // start.
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(QStringLiteral("t0k"));
    }

    void wire_data() { ktest::addCaseRows(cases()); }
    void wire()
    {
        // A row carries its index into cases() rather than the case, so SCase need not be known to
        // Qt's meta type system.
        QFETCH(int, index);
        const SCase& c = cases().at(index);
        // Keeps the request alive past the send, because the row's check reads its outputs.
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        ktest::sendOnce(m_server, request.get(), c.reply);
        // A check that fails inside sendOnce() ends only that helper. Without this return the
        // lines below could compare a request that is not this row's.
        if (QTest::currentTestFailed())
            return;
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.target, c.target);
        // Bodies are compared as parsed objects, so member order and white space do not matter,
        // but types do: 12 and "12" differ.
        if (c.body) {
            QJsonParseError error {};
            const QJsonObject expected = QJsonDocument::fromJson(c.body, &error).object();
            // Text that does not parse gives an empty object, so a typo in a row could otherwise
            // match an empty or broken body.
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), expected);
        } else {
            // A row without an expected body demands that none was sent; the failure message shows
            // what was.
            QVERIFY2(r.body.isEmpty(), r.body.constData());
        }
        // The rows answered with kPlain have no check to call.
        if (c.check)
            c.check(request.get());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
KALVORA_TEST_GUILESS_MAIN(TestConsultRequests)
#include "test_consultrequests.moc"
