// The consultation data manager: the wait of every operation, categories kept
// as a tree without duplicates, unique names, contents and their flags, the
// patient search, and adding content files; on the recording loopback server
// and against the stand-in.
#include "cconsultdtman.h"
#include "cconsultfoldersave.h"
#include "transfer/coutbox.h"
#include "cimagingserverstandin.h"
#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "rsfixture.h"
#include "serverfixture.h"
#include "settings/csettingdata.h"
#include "ccreatebase.h"
#include "transfer/cfiletransferhelper.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds one category object with the server's field names. The name is put in unescaped and read
// as Latin-1, so a quote or a backslash in it would break the JSON.
QByteArray categoryJson(int id, int type, int parent, const char* name)
{
    return QStringLiteral(R"({"nCategoryId":%1,"nCategoryType":%2,"nParentsId":%3,"strCategoryName":"%4"})")
        .arg(id)
        .arg(type)
        .arg(parent)
        .arg(QLatin1String(name))
        .toUtf8();
}

// Wraps the objects in a successful category list. The comma goes in front of an object once
// something is joined already, so an empty list gives a valid empty array.
ktest::SScriptedReply categories(const QList<QByteArray>& items)
{
    QByteArray joined;
    for (const QByteArray& item : items)
        joined += (joined.isEmpty() ? "" : ",") + item;
    return rstest::reply(200, "{\"errorCode\":0,\"vecCategoryList\":[" + joined + "]}");
}

// Keeps the order of the list, so a comparison with its result checks the order as well as the
// names.
QStringList names(const QVector<SConsultCategory>& list)
{
    QStringList out;
    for (const SConsultCategory& c : list)
        out << c.strCategoryName;
    return out;
}

// The categories below an item, as "name" or "name[child, child]".
QString tree(const QStandardItem* item)
{
    QStringList parts;
    // Goes down recursively and in row order. A child without rows is written bare: "Scans" with
    // the one child "Ceph" gives "Scans[Ceph]", and an item with no children gives an empty text.
    for (int row = 0; row < item->rowCount(); ++row) {
        const QStandardItem* child = item->child(row);
        const QString name = CConsultDtMan::getItemCategory(child).strCategoryName;
        parts << (child->rowCount() ? name + QLatin1Char('[') + tree(child) + QLatin1Char(']') : name);
    }
    return parts.join(QStringLiteral(", "));
}

// The lookup of a category by name. The name follows percent-encoded, so "Ortho(1)" is asked for
// as "Ortho%281%29".
const QString kByName = QStringLiteral("/api/v1/consultds/categoriesbyname/name/");

} // namespace

class TestConsultDtMan : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    // Declared before m_settings, which is given its address: members are built in this order and
    // destroyed in the reverse one.
    kprestclient::CHttpClient m_client;
    std::unique_ptr<rstest::CRoutes> m_routes;
    CConsultDtMan* m_man = nullptr;
    kalvora::CSettingData m_settings {&m_client};

private slots:
    // Runs once before the tests. The server has to be started before its base URL is read, and
    // the client and the settings are in the store before the manager is first asked for.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_routes = std::make_unique<rstest::CRoutes>(&m_server);
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        m_man = CConsultDtMan::getInstance();
        // A second request gives the same object, so the signals the tests spy on come from the
        // instance the program uses.
        QCOMPARE(CConsultDtMan::getInstance(), m_man);
    }
    // The store is a singleton that outlives this object, so it must not keep pointers to the
    // members.
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    }
    // Qt Test calls this before each test function and each data row. contentsOfEveryPage() and
    // addingFiles() count requests without a clear() at their start and so rely on this reset.
    void init() { m_routes->reset(); }

    // Eleven categories go in: a user tree below category 1, two repeated names, and the type 1
    // and type 2 ones beside it. The test compares three views of them: the list in the signal,
    // the tree in the model and the search by id.
    void categoryTree()
    {
        QSignalSpy ready(m_man, &CConsultDtMan::signalCategoryReady);
        m_routes->set("GET", "/api/v1/consultds/categories",
                      categories({categoryJson(1, 3, 0, "Consult Category"), categoryJson(2, 3, 1, "Scans"),
                                  categoryJson(3, 3, 1, "scans"), categoryJson(4, 3, 2, "Ceph"),
                                  categoryJson(5, 3, 4, "Deep"), categoryJson(6, 3, 3, "Ceph"),
                                  categoryJson(7, 1, 0, "Basic"), categoryJson(8, 1, 0, "Favorites"),
                                  categoryJson(9, 2, 7, "Orthodontics"), categoryJson(10, 1, 0, "Vendor"),
                                  categoryJson(11, 3, 0, "ceph")}));
        m_man->getCategories();
        QCOMPARE(ready.count(), 1); // before the call returned
        QVERIFY(ready.at(0).at(0).toBool());
        // "scans" and the root-level "ceph" repeat names of the same folder; the
        // two "Ceph" below different parents are both kept.
        const auto list = ready.at(0).at(1).value<QVector<SConsultCategory>>();
        // Of the ids 1 to 11 only 3 and 11 are left out. The other nine keep the order in which
        // the server sent them.
        QCOMPARE(names(list), (QStringList {"Consult Category", "Scans", "Ceph", "Deep", "Ceph", "Basic", "Favorites",
                                            "Orthodontics", "Vendor"}));
        // The model has a single top row, the consult root. "Basic" and "Favorites" are no rows
        // beside it; they are reached through getBasicItem() and getFavoritesItem() below.
        QCOMPARE(m_man->getModel()->rowCount(), 1);
        const QStandardItem* root = m_man->getModel()->item(0);
        QCOMPARE(CConsultDtMan::getItemCategory(root).strCategoryName, QStringLiteral("Consult Category"));
        // The one "Ceph" shown is category 4, below category 2. Category 6 has the dropped
        // category 3 as its parent, so it is in the list but has no place in the tree.
        QCOMPARE(tree(root), QStringLiteral("Scans[Ceph]")); // the fourth level is only in the list
        QCOMPARE(CConsultDtMan::getItemCategory(m_man->getBasicItem()).nCategoryId, 7);
        QCOMPARE(CConsultDtMan::getItemCategory(m_man->getFavoritesItem()).nCategoryId, 8);
        QCOMPARE(m_man->findCategoryById(4).strCategoryName, QStringLiteral("Ceph"));
        QCOMPARE(m_man->findCategoryById(8).strCategoryName, QStringLiteral("Favorites"));
        // An id of 0 is how findCategoryById() says that nothing was found. Categories 9 and 10
        // were in the signal's list all the same, so the list holds more than the search by id can
        // find.
        QCOMPARE(m_man->findCategoryById(9).nCategoryId, 0); // below "basic": not kept
        QCOMPARE(m_man->findCategoryById(10).nCategoryId, 0);
        // The display name marks the type 3 category with " (User)", while the type 1 category
        // shows its plain name.
        QCOMPARE(CConsultDtMan::getCategoryDisplayName(m_man->findCategoryById(2)), QStringLiteral("Scans (User)"));
        QCOMPARE(CConsultDtMan::getCategoryDisplayName(m_man->findCategoryById(7)), QStringLiteral("Basic"));

        // A failed fetch leaves the tree.
        m_routes->set("GET", "/api/v1/consultds/categories", rstest::reply(200, "{\"errorCode\":7}"));
        // The capture has to exist before the call whose log line it is to hold.
        CLogCapture log({QStringLiteral("Consult")});
        m_man->getCategories();
        QCOMPARE(ready.count(), 2);
        // The failure is signalled too, with false and an empty list. A receiver therefore has to
        // look at the flag before it takes the list for an empty catalogue.
        QVERIFY(!ready.at(1).at(0).toBool());
        QVERIFY(ready.at(1).at(1).value<QVector<SConsultCategory>>().isEmpty());
        QCOMPARE(tree(m_man->getModel()->item(0)), QStringLiteral("Scans[Ceph]"));
        // The reply came with HTTP 200, so the network error is 0; the 7 is the errorCode from its
        // body.
        QVERIFY2(log.contains(QStringLiteral("error 0, code 7")), qPrintable(log.lines().join('\n')));
    }

    // A taken name gets "(1)", "(2)" and so on until the server answers that the name is free.
    // Creating and renaming share this search, and both are followed here through their requests
    // and signals.
    void uniqueNames()
    {
        QSignalSpy posted(m_man, &CConsultDtMan::signalPostCategories);
        QSignalSpy renamed(m_man, &CConsultDtMan::signalPatchCategoriesByIDAndNewName);
        // A category inside vecCategoryPassInfo means the name is taken, and an empty object means
        // it is free. With "Ortho" and "Ortho(1)" taken, the search has to end at "Ortho(2)".
        const QByteArray taken = R"({"errorCode":0,"vecCategoryPassInfo":{"nCategoryId":3,"strCategoryName":"x"}})";
        m_routes->set("GET", kByName + "Ortho", rstest::reply(200, taken));
        m_routes->set("GET", kByName + "Ortho%281%29", rstest::reply(200, taken));
        m_routes->set("GET", kByName + "Ortho%282%29", rstest::reply(200, R"({"errorCode":0,"vecCategoryPassInfo":{}})"));
        m_routes->set("GET", kByName + "Free", rstest::reply(200, R"({"errorCode":0,"vecCategoryPassInfo":{}})"));
        m_routes->set("POST", "/api/v1/consultds/categories", rstest::ok());
        // The new name is part of the rename's path, so this route answers only a rename of
        // category 5 to "Ortho(2)".
        m_routes->set("PATCH", "/api/v1/consultds/categoriesbyidandnewname/id/5/name/Ortho%282%29", rstest::ok());

        SConsultCategory category;
        category.nCategoryId = 44;
        category.nCategoryType = 3;
        category.nParentsId = 1;
        category.strCategoryName = QStringLiteral("Ortho");
        m_man->postCategories(category);
        // The free name is listed once more by the create itself: what is there before its first send.
        QCOMPARE(m_routes->calls(), (QStringList {"GET " + kByName + "Ortho", "GET " + kByName + "Ortho%281%29",
                                                  "GET " + kByName + "Ortho%282%29", "GET " + kByName + "Ortho%282%29",
                                                  "POST /api/v1/consultds/categories"}));
        QCOMPARE(m_server.last().json().value("strCategoryName").toString(), QStringLiteral("Ortho(2)"));
        // The id the caller put in goes to the server unchanged; only the name is replaced.
        QCOMPARE(m_server.last().json().value("nCategoryId").toInt(), 44);
        QCOMPARE(posted.count(), 1);
        QVERIFY(posted.at(0).at(0).toBool());
        // The signal carries the name that was stored, not the one asked for, so a view can show
        // "Ortho(2)" without fetching the list again.
        QCOMPARE(posted.at(0).at(1).value<SConsultCategory>().strCategoryName, QStringLiteral("Ortho(2)"));

        // The rename starts again from "Ortho", since the caller's category still holds that name.
        // It meets the same scripted answers and ends at the same "Ortho(2)".
        category.nCategoryId = 5;
        m_man->patchCategoriesByIDAndNewName(category);
        QCOMPARE(m_server.last().json().value("strNewCategoryName").toString(), QStringLiteral("Ortho(2)"));
        QVERIFY(renamed.at(0).at(0).toBool());

        // Clears the requests recorded so far, so that what is read next belongs to the following
        // call.
        m_server.clear();
        category.strCategoryName = QStringLiteral("Free");
        m_man->postCategories(category);
        QCOMPARE(m_server.last().json().value("strCategoryName").toString(), QStringLiteral("Free"));

        // A lookup that failed, or came without its category, is no free
        // name: nothing is created or renamed.
        for (const auto& answer : {qMakePair(500, QByteArray(R"({"errorCode":9})")), qMakePair(200, QByteArray(R"({"errorCode":0})")),
                                   qMakePair(200, QByteArray(R"({"errorCode":0,"vecCategoryPassInfo":"Free"})"))}) {
            // Three kinds of bad answer are tried: an HTTP error, a success without the category
            // key, and a category that is a text where an object belongs.
            m_server.clear();
            m_routes->set("GET", kByName + "Free", rstest::reply(answer.first, answer.second));
            m_man->postCategories(category);
            m_man->patchCategoriesByIDAndNewName(category);
            // The two equal lines are one lookup by the create and one by the rename. No POST or
            // PATCH follows either of them.
            QCOMPARE(m_routes->calls(), (QStringList {"GET " + kByName + "Free", "GET " + kByName + "Free"}));
            QVERIFY2(!posted.last().at(0).toBool(), answer.second.constData());
            // On failure the signal's category comes back with an empty name, so no name that
            // looks stored reaches the receiver.
            QVERIFY(posted.last().at(1).value<SConsultCategory>().strCategoryName.isEmpty());
            QVERIFY(!renamed.last().at(0).toBool());
        }
    }

    // Reads one content through three calls that share signalContentReady: by category, the
    // favourites and the recently used. The signal's first four values tell the receiver which
    // call it answers.
    void contents()
    {
        QSignalSpy ready(m_man, &CConsultDtMan::signalContentReady);
        // One template serves the three replies, because they differ only in the key of the list;
        // "%1" stands for that key.
        const QByteArray list = R"({"errorCode":0,"%1":[{"nContentId":1,"nCategoryType":9,"strContentName":"Retainer1"}]})";
        m_routes->set("POST", "/api/v1/consultds/contentsbycategoryid",
                      rstest::reply(200, QString::fromLatin1(list).arg("contentList").toLatin1()));
        m_routes->set("GET", "/api/v1/consultds/favoritedcontentsbyispremium/ispremium/false",
                      rstest::reply(200, QString::fromLatin1(list).arg("vecFavoritedContents").toLatin1()));
        m_routes->set("GET", "/api/v1/consultds/contentsbyrecentlyaccessedandispremium/bIsPremium/false",
                      rstest::reply(200, QString::fromLatin1(list).arg("vecRecentContents").toLatin1()));
        m_man->postContentsByCategoryId(6, 2);
        // Reading begins at page 0 with 100 contents a page. The single content that comes back is
        // fewer than 100, so no second page is asked for.
        QCOMPARE(m_server.last().json(), (QJsonObject {{"nCategoryId", 6}, {"pageNum", 0}, {"numItems", 100}}));
        m_man->getFavoritedContents(5, 1);
        m_man->getRecentlyAccessedContents();
        QCOMPARE(ready.count(), 3);
        // Takes the four leading values and leaves the contents out; those are compared on their
        // own further down.
        auto args = [&](int i) { return ready.at(i).mid(0, 4); };
        // Of these three signals, the second value is true just for the favourites and the fourth
        // just for the recent list. The third is the id passed in, 6 and 5, while the recent call,
        // which passes none, reports 1.
        QCOMPARE(args(0), (QVariantList {true, false, 6, false}));
        QCOMPARE(args(1), (QVariantList {true, true, 5, false}));
        QCOMPARE(args(2), (QVariantList {true, false, 1, true}));
        const auto contents = ready.at(0).at(4).value<QVector<SConsultContent>>();
        QCOMPARE(contents.at(0).nCategoryType, 2); // the caller's, whatever the server sent
        // The favourites keep the type 9 that the server sent, although the call was given another
        // number.
        QCOMPARE(ready.at(1).at(4).value<QVector<SConsultContent>>().at(0).nCategoryType, 9);

        // The favourite flag with no view: sent, nothing emitted.
        QSignalSpy favourite(m_man, &CConsultDtMan::signalPutfavoritedcategoriesbycontentidandisfavorite);
        m_routes->set("PUT", "/api/v1/consultds/favoritedcategoriesbycontentidandisfavorite", rstest::ok());
        SConsultContent content;
        // The content goes in marked as a favourite and the request says false: the call sends the
        // opposite of the flag it is given.
        content.nContentId = 1;
        content.bFavorite = true;
        m_man->putFavoritedCategoriesByContentIDAndIsFavorite(nullptr, content);
        QCOMPARE(m_server.last().json(), (QJsonObject {{"nContentId", 1}, {"bIsFavorite", false}}));
        // The null view leaves no signal to wait for, so the request is the one thing that can be
        // checked.
        QCOMPARE(favourite.count(), 0);

        QSignalSpy deleted(m_man, &CConsultDtMan::signalDeleteContentsByID);
        m_routes->set("DELETE", "/api/v1/consultds/contentsbyid/id/1", rstest::ok());
        m_man->deleteContentsByID(content);
        // The signal hands back the deleted content, by which a view can tell what to remove.
        QCOMPARE(deleted.at(0).at(1).value<SConsultContent>().nContentId, 1);
    }

    // A category of 250 contents read from a server that answers 100 a
    // page: every content shown in the server's order, page after page until
    // the list ends. A server that answers every page with the first, or
    // refuses a later page, is no list of the first page alone.
    void contentsOfEveryPage_data()
    {
        // "stored" is what the server has, "shown" what the signal must carry, and "asked" the
        // number of page requests.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("asked");
        // The pages hold 100, 100 and 50 contents; the short third one ends the reading.
        QTest::newRow("250 in pages") << 250 << QStringLiteral("pages") << true << 250 << 3;
        // Two full pages cannot show that the list is over, so a third request is needed, and its
        // empty answer ends the reading.
        QTest::newRow("200, the last page empty") << 200 << QStringLiteral("pages") << true << 200 << 3;
        // The first page is already short by one, so one request is enough.
        QTest::newRow("99") << 99 << QStringLiteral("pages") << true << 99 << 1;
        // The second answer repeats the first one. The reading stops there, so it does not run on
        // without end, and the 100 contents are reported once.
        QTest::newRow("every page the first") << 250 << QStringLiteral("first page") << true << 100 << 2;
        // The 100 contents of the first page had already arrived, yet none of them is passed on: a
        // list cut short by an error counts as not read.
        QTest::newRow("second page refused") << 250 << QStringLiteral("refused") << false << 0 << 2;
    }
    void contentsOfEveryPage()
    {
        QFETCH(int, stored);
        QFETCH(QString, server);
        QFETCH(bool, read);
        QFETCH(int, shown);
        QFETCH(int, asked);
        // The responder takes the place of the scripted routes and works out each page from the
        // request's own pageNum and numItems. It refers to local variables of this function, so it
        // must not stay set once the function returns.
        m_server.setResponder([&](const ktest::SRecordedRequest& request) {
            const QJsonObject body = request.json();
            // The "first page" server ignores the number it is asked for, so its answers are all
            // alike.
            const int page = server == QLatin1String("first page") ? 0 : body.value(QStringLiteral("pageNum")).toInt();
            const int size = body.value(QStringLiteral("numItems")).toInt();
            if (server == QLatin1String("refused") && page > 0)
                return rstest::reply(500, "{\"errorCode\":500,\"errorMessage\":\"busy\"}");
            QByteArray items;
            // With 250 stored, page 2 runs from 200 up to qMin(250, 300), which makes 50 contents.
            // For 200 stored the same page starts at its own end and stays empty. The ids fall
            // from 1000 while the names rise, so contents sorted by id would not pass the order
            // check below.
            for (int i = page * size; i < qMin(stored, (page + 1) * size); ++i)
                items += (items.isEmpty() ? "" : ",")
                         + QStringLiteral(R"({"nContentId":%1,"nCategoryType":2,"strContentName":"Bulk %2"})")
                               .arg(1000 - i)
                               .arg(i, 3, 10, QLatin1Char('0'))
                               .toUtf8();
            return rstest::reply(200, "{\"errorCode\":0,\"contentList\":[" + items + "]}");
        });
        // Puts scripted routes back on the server for the next test. As a scope guard it also runs
        // when a failed check returns early.
        const auto restore = qScopeGuard([this] { m_routes = std::make_unique<rstest::CRoutes>(&m_server); });
        QSignalSpy ready(m_man, &CConsultDtMan::signalContentReady);
        m_man->postContentsByCategoryId(7, 2);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().at(0).toBool(), read);
        const auto contents = ready.first().at(4).value<QVector<SConsultContent>>();
        QCOMPARE(contents.size(), shown);
        // The position in the list has to match the number in the name, which shows a page that is
        // missing, repeated or out of order.
        for (int i = 0; i < contents.size(); ++i)
            QCOMPARE(contents.at(i).strContentName, QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0')));
        QCOMPARE(m_server.requestCount(), asked);
        // The page number goes up by one with each request, also for the server that keeps
        // answering with its first page.
        for (int i = 0; i < asked; ++i)
            QCOMPARE(m_server.requests().at(i).json(),
                     (QJsonObject {{"nCategoryId", 7}, {"pageNum", i}, {"numItems", 100}}));
    }

    // Follows an operation through three cases: no client, no answer in time, and an error reply.
    // In each case the caller must get a failure signal, since it waits for one.
    void waits()
    {
        // No client: refused at once, nothing logged.
        CLogCapture log({QStringLiteral("Consult")});
        QSignalSpy deleted(m_man, &CConsultDtMan::signalDeleteCategoriesByID);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_man->deleteCategoriesByID(3);
        // The client goes back into the store before the checks, so a failed check does not leave
        // the store without one.
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        QCOMPARE(deleted.count(), 1);
        QVERIFY(!deleted.at(0).at(0).toBool());
        QVERIFY(log.lines().isEmpty());

        // No answer within the wait: the failure, once; the late reply changes nothing.
        qputenv("KALVORA_WAIT_CONSULT", "200");
        // The answer is held back for 700 ms, well past the shortened wait, so the call has to
        // give up while the request is still open.
        ktest::SScriptedReply late = rstest::ok();
        late.delayMs = 700;
        m_routes->set("DELETE", "/api/v1/consultds/categoriesbyid/id/3", late);
        m_man->deleteCategoriesByID(3);
        QCOMPARE(deleted.count(), 2);
        QVERIFY(!deleted.at(1).at(0).toBool());
        QVERIFY(log.contains(QStringLiteral(" : Not responding")));
        // By the end of this pause the 700 ms are over and the late reply has come in. The count
        // must still be 2, as a second signal for one call would be taken for the answer to
        // another.
        QTest::qWait(900);
        QCOMPARE(deleted.count(), 2);

        // The patient search that gets no answer is reported as failed, too.
        QSignalSpy searched(m_man, &CConsultDtMan::signalPostPatientsForCondition);
        // This route gives no answer at all, where the one before gave a late answer. The
        // shortened wait still holds here, and it is removed only after this search.
        m_routes->set("POST", "/api/v1/x9ds/patientsforconditionp2", servertest::silence());
        m_man->postPatientsForCondition(QString(), QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("dr"), 2);
        qunsetenv("KALVORA_WAIT_CONSULT");
        QCOMPARE(searched.count(), 1);
        QVERIFY(!searched.at(0).at(0).toBool());
        // The server recorded the request although it did not answer, so the body can still be
        // read.
        const QJsonObject body = m_server.last().json();
        // The two dates become the first and the last second of their days, so patients of 31
        // March are included in the search.
        QCOMPARE(body.value("search").toObject().value("recordsetCreatedTimeFrom").toString(),
                 QStringLiteral("2024-03-01T00:00:00"));
        QCOMPARE(body.value("search").toObject().value("recordsetCreatedTimeTo").toString(),
                 QStringLiteral("2024-03-31T23:59:59"));
        QCOMPARE(body.value("pageNum").toInt(), 0);
        // The fourth argument arrives as the account name of the doctor.
        QCOMPARE(body.value("doctors").toObject().value("accountName").toString(), QStringLiteral("dr"));

        // An error reply of the search, with its own log line; a keyword switches the method.
        m_routes->set("POST", "/api/v1/x9ds/patientsforconditionp2", rstest::reply(200, R"({"errorCode":4})"));
        // Kept from the search without a keyword. The test asks only that the method differs once
        // there is one, and does not fix either value.
        const QString emptyMethod = body.value("search").toObject().value("method").toString();
        m_man->postPatientsForCondition(QStringLiteral("Doe"), QDate(2024, 3, 1), QDate(2024, 3, 1), QString(), 0);
        QVERIFY(m_server.last().json().value("search").toObject().value("method").toString() != emptyMethod);
        QCOMPARE(searched.count(), 2);
        // The third value of the signal is the server's errorCode, here 4, although the HTTP reply
        // itself was a success.
        QCOMPARE(searched.at(1).at(2).toInt(), 4);
        QVERIFY2(log.contains(QStringLiteral("CPostPatientsForConditionP2 : NetworkError(0), ErrorCode(4)")),
                 qPrintable(log.lines().join('\n')));
    }

    void contentTypes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("type");
        // The mixed spellings show that upper and lower case make no difference. These picture
        // suffixes give type 3.
        for (const char* s : {"DCM", "Jpg", "TIFF", "png", "bmp"})
            QTest::newRow(s) << QString::fromLatin1(s) << 3;
        for (const char* s : {"MP4", "avi", "mov", "wmv"})
            QTest::newRow(s) << QString::fromLatin1(s) << 1;
        // Whatever is not listed above falls to type 4. That includes "jpeg", although "jpg" gives
        // 3, and a file with no suffix; "dcm2" shows that the whole suffix has to match and not
        // just its start.
        for (const char* s : {"jpeg", "gif", "pdf", "dcm2", ""})
            QTest::newRow(*s ? s : "none") << QString::fromLatin1(s) << 4;
    }
    void contentTypes()
    {
        QFETCH(QString, suffix);
        QFETCH(int, type);
        QCOMPARE(CConsultDtMan::getContentType(suffix), type);
    }

    // Adds files of several kinds and reads from the recorded requests what each one led to. The
    // full course has four steps: list the category's contents, upload the file, list the
    // thumbnails, upload the thumbnail. The cases that follow stop earlier or take another way to
    // the thumbnail.
    void addingFiles()
    {
        const QString folder = ktest::environment().root() + QStringLiteral("/local");
        QDir().mkpath(folder);
        for (const char* name : {"Report.PDF", "notes.txt", "photo.jpg"}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The files hold four letters whatever their suffix says. No real document is needed,
            // and the PDF still gets a thumbnail that can be read as an image.
            f.write("data");
        }
        // Sets the name under which the server says it stored the file. It may differ from the
        // local name, and the later steps have to go by it. The same route answers the content's
        // upload and the thumbnail's.
        auto stored = [this](const char* name) {
            m_routes->set("POST", "/api/v1/fs/sysfiles",
                          rstest::reply(200, QByteArray("{\"errorCode\":0,\"updatedFileName\":\"") + name + "\"}"));
        };
        // Before the content's upload the category's contents are listed (what was there before).
        m_routes->set("POST", "/api/v1/consultds/contentsbycategoryid", rstest::reply(200, R"({"errorCode":0,"contentList":[]})"));
        // And before a thumbnail, the thumbnails (none is written over another content's).
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/UTH", rstest::reply(200, R"({"errorCode":0,"fileList":[]})"));
        stored("Report_2.pdf");
        // With an empty name the content is called after the file without its suffix, "Report".
        QVERIFY(m_man->addContentFile(7, QString(), folder + QStringLiteral("/Report.PDF")));
        QCOMPARE(m_server.requestCount(), 4);
        QCOMPARE(m_server.requests().at(0).target, QByteArray("/api/v1/consultds/contentsbycategoryid"));
        QCOMPARE(m_server.requests().at(2).target, QByteArray("/api/v1/fs/sysfilesbytype/type/UTH"));
        const ktest::SRecordedRequest& content = m_server.requests().at(1);
        QCOMPARE(content.part("attachedFileName")->body, QByteArray("Report"));
        // The type comes from the suffix, in the same way as in contentTypes(): "PDF" is in
        // neither group and gives 4.
        QCOMPARE(content.part("contentType")->body, QByteArray("4"));
        QCOMPARE(content.part("categoryId")->body, QByteArray("7"));
        const ktest::SRecordedRequest& thumbnail = m_server.requests().at(3);
        QCOMPARE(thumbnail.part("type")->body, QByteArray("UTH"));
        // The thumbnail is named after the stored file and not the local one: "Report_2.pdf" gives
        // "Report_2_t.jpg". Under "Report_t.jpg" it would belong to some other content.
        QCOMPARE(thumbnail.part("attachedFileName")->body, QByteArray("Report_2_t.jpg"));
        QCOMPARE(QImage::fromData(thumbnail.part("attachedFile")->body).isNull(), false);
        // Adding a file also remembers its folder as the last one selected.
        QCOMPARE(kalvora::CCommonstore::getInstance().getSettingData()->getLocalSettingData()->getLastSelectedPath(),
                 folder);

        // A thumbnail name another content holds is not written over.
        m_server.clear();
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/UTH",
                      rstest::reply(200, R"({"errorCode":0,"fileList":["Report_2_t.jpg"]})"));
        QVERIFY(m_man->addContentFile(7, QString(), folder + QStringLiteral("/Report.PDF")));
        // The steps are the same up to the list of thumbnails. The name is found there, so the
        // fourth request, the upload, is left out, and the add still counts as done.
        QCOMPARE(m_server.requestCount(), 3);
        QCOMPARE(m_server.requests().at(2).target, QByteArray("/api/v1/fs/sysfilesbytype/type/UTH"));
        // The empty list is set again, or a leftover "Report_2_t.jpg" would go on shaping the adds
        // below.
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/UTH", rstest::reply(200, R"({"errorCode":0,"fileList":[]})"));

        m_server.clear();
        stored("notes.txt");
        QVERIFY(m_man->addContentFile(7, QStringLiteral("Notes"), folder + QStringLiteral("/notes.txt")));
        // A text file gets no thumbnail, so even the list of thumbnails is not asked for: one
        // listing and one upload.
        QCOMPARE(m_server.requestCount(), 2);

        m_server.clear();
        stored("photo.jpg");
        // For a picture the thumbnail is requested from the server under the stored name, where
        // the PDF's was made here and uploaded.
        m_routes->set("GET", "/api/v1/fs/sysfilesforthumbnailbytypeandname/type/SCU/name/photo.jpg", rstest::ok());
        QVERIFY(m_man->addContentFile(7, QString(), folder + QStringLiteral("/photo.jpg")));
        QCOMPARE(m_routes->calls().last(),
                 QStringLiteral("GET /api/v1/fs/sysfilesforthumbnailbytypeandname/type/SCU/name/photo.jpg"));

        // A stored name that would lead out of the data folder gets no thumbnail.
        m_server.clear();
        stored("../../outside.pdf");
        QVERIFY(m_man->addContentFile(7, QString(), folder + QStringLiteral("/Report.PDF")));
        // The upload itself succeeded, so the add returns true, but the course ends after its two
        // requests.
        QCOMPARE(m_server.requestCount(), 2);
        // This is where the thumbnail would have landed had the stored name been appended to the
        // data folder as it came.
        QVERIFY(!QFile::exists(kalvora::getAppDataLocation() + QStringLiteral("/../../outside_t.jpg")));

        // A failed content upload: false, and no thumbnail.
        m_server.clear();
        m_routes->set("POST", "/api/v1/fs/sysfiles", rstest::reply(500, R"({"errorCode":3})"));
        QVERIFY(!m_man->addContentFile(7, QString(), folder + QStringLiteral("/Report.PDF")));
        // The listing and the refused upload make the two. The upload is not sent a second time
        // and no thumbnail step begins.
        QCOMPARE(m_server.requestCount(), 2);
    }

    // The demo catalogue, a new category with a taken name, and a content added and removed.
    void standinFlow()
    {
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        // The local client takes the place of m_client in the store. It lives no longer than this
        // function, so the last line has to put m_client back.
        kalvora::CCommonstore::getInstance().setHttpClient(&client);

        QSignalSpy ready(m_man, &CConsultDtMan::signalCategoryReady);
        m_man->getCategories();
        QVERIFY(ready.last().at(0).toBool());
        const QStandardItem* root = m_man->getModel()->item(0);
        QCOMPARE(CConsultDtMan::getItemCategory(root).strCategoryName, QStringLiteral("Consult Category"));
        QCOMPARE(tree(root), QStringLiteral("My Cases[Before and After]"));
        // Copied out as a value, so it can still be used after a later fetch has changed the
        // model.
        const SConsultCategory cases = CConsultDtMan::getItemCategory(root->child(0));

        QSignalSpy carted(m_man, &CConsultDtMan::signalCartedCategoryReady);
        m_man->getCartedCategories();
        QCOMPARE(names(carted.last().at(1).value<QVector<SConsultCategory>>()).size(), 2);

        SConsultCategory again;
        again.nCategoryType = 3;
        // The parent is the same root that already holds "My Cases", so the name is taken from the
        // start.
        again.nParentsId = CConsultDtMan::getItemCategory(root).nCategoryId;
        again.strCategoryName = QStringLiteral("My Cases");
        QSignalSpy posted(m_man, &CConsultDtMan::signalPostCategories);
        m_man->postCategories(again);
        QCOMPARE(posted.last().at(1).value<SConsultCategory>().strCategoryName, QStringLiteral("My Cases(1)"));
        m_man->getCategories();
        // The name in the signal is compared with what a new fetch brings: the category really is
        // on the server and stands in the tree.
        QVERIFY(tree(m_man->getModel()->item(0)).contains(QStringLiteral("My Cases(1)")));

        const QString photo = ktest::environment().root() + QStringLiteral("/local/smile.jpg");
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(photo));
        QVERIFY(m_man->addContentFile(cases.nCategoryId, QStringLiteral("Smile"), photo));
        QSignalSpy contents(m_man, &CConsultDtMan::signalContentReady);
        m_man->postContentsByCategoryId(cases.nCategoryId, cases.nCategoryType);
        // Stays a default content if "Smile" is not in the list, and then the check of its path
        // fails.
        SConsultContent added;
        for (const SConsultContent& c : contents.last().at(4).value<QVector<SConsultContent>>()) {
            if (c.strContentName == QLatin1String("Smile"))
                added = c;
        }
        // The stored file is named after the content's name with the suffix of the local file:
        // "Smile" and "smile.jpg" give "Smile.jpg".
        QCOMPARE(added.strContentFilePath, QStringLiteral("Smile.jpg"));
        QCOMPARE(added.nContentType, 3);
        QSignalSpy deleted(m_man, &CConsultDtMan::signalDeleteContentsByID);
        m_man->deleteContentsByID(added);
        QVERIFY(deleted.last().at(0).toBool());
        // The second deletion finds nothing to delete and has to be reported as a failure, which
        // also shows that the first one reached the server.
        m_man->deleteContentsByID(added);
        QVERIFY(!deleted.last().at(0).toBool());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }

    // A folder added as a category, the program ended after `steps` of the
    // save (none; the category created, its creation not noted; the category
    // noted and the first of its two files stored): started again, the
    // outbox finishes it. One category of the folder's name, no "(1)" twin,
    // each file a content once.
    void folderSaveEndedBetweenItsStepsFinishedAfterRestart_data()
    {
        // The steps add up: a row with 2 also takes step 1, and keep() comes first in all three.
        QTest::addColumn<int>("steps");
        QTest::newRow("before the category") << 0;
        QTest::newRow("the category created, not noted") << 1;
        QTest::newRow("the category and one file stored") << 2;
    }
    // Plays a save by hand up to the chosen step, then lets go of it with release() and has the
    // outbox do the rest. What counts is the final state on the server, which must be the same for
    // the three rows.
    void folderSaveEndedBetweenItsStepsFinishedAfterRestart()
    {
        QFETCH(int, steps);
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // Sets m_client back on any way out, also after a failed check, as the local client is
        // gone by then.
        const auto back = qScopeGuard([this] { kalvora::CCommonstore::getInstance().setHttpClient(&m_client); });
        m_man->getCategories();
        const QStandardItem* root = m_man->getModel()->item(0);
        QVERIFY(root && root->rowCount() > 0);
        const SConsultCategory cases = CConsultDtMan::getItemCategory(root->child(0));
        // Holds the two pictures. It has to last until sendAll() is through, because the outbox
        // reads the files from these paths.
        QTemporaryDir folder;
        const QStringList files {folder.filePath(QStringLiteral("front.jpg")), folder.filePath(QStringLiteral("side.jpg"))};
        // The two colours give the files different contents.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(files.at(0)));
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(files.at(1)));
        SConsultCategory category;
        category.strCategoryName = QStringLiteral("Folder %1").arg(steps);
        category.nParentsId = cases.nCategoryId;
        category.nCategoryType = CConsultDtMan::kUserCategoryType;
        // The save and the category's create share this identity, which is what links the kept
        // item to a category that is already stored.
        const QString identity = kpquellarclient::CCreateBase::newAttemptId();
        // Asks the server for the category's id. It gives 0 both when no signal came and when the
        // lookup failed, so the callers check for an id above 0.
        auto storedId = [this, &category] {
            QSignalSpy found(m_man, &CConsultDtMan::signalCategoryReadyByName);
            m_man->requestCategoryByName(category.strCategoryName);
            return found.isEmpty() || !found.last().at(0).toBool() ? 0
                                                                   : found.last().at(1).value<SConsultCategory>().nCategoryId;
        };

        // The save's steps as the contents editor takes them, up to where the program ends.
        QVERIFY(CConsultFolderSave::keep({category, identity, files}));
        if (steps >= 1) {
            QSignalSpy posted(m_man, &CConsultDtMan::signalPostCategories);
            // The category is now on the server, but the save is not told. With steps at 1 the
            // outbox has to find out for itself that there is nothing to create.
            m_man->createCategory(category, identity);
            QVERIFY(posted.last().at(0).toBool());
        }
        if (steps >= 2) {
            const int id = storedId();
            QVERIFY(id > 0);
            // A step is noted after it has succeeded. Noted earlier, it would be taken for done
            // after a stop in between and would then be left out.
            CConsultFolderSave::noteCategory(identity, id);
            QVERIFY(m_man->addContentFile(id, QStringLiteral("front"), files.at(0)));
            // Only the first file is noted, so "side.jpg" is what remains for the outbox in this
            // row.
            CConsultFolderSave::noteFile(identity, files.at(0));
        }
        kalvora::COutbox::SItem item;
        QVERIFY(kalvora::COutbox::find(kalvora::COutbox::eConsultCategory, identity, &item));
        // The outbox's description of the item has to name the category, or a user could not tell
        // which save it means.
        QVERIFY2(kalvora::COutbox::describe(item).contains(category.strCategoryName), qPrintable(kalvora::COutbox::describe(item)));
        // Held while its own save runs: the outbox leaves it to that save.
        QCOMPARE(kalvora::COutbox::send(item), kalvora::COutbox::kUnderWay);

        // Started again: only the kept item is left.
        CConsultFolderSave::release(identity);
        kalvora::COutbox::instance().setServerReachable(true);
        kalvora::COutbox::instance().sendAll();
        // The item is gone from the outbox, which happens once the last step is done; one left
        // behind would be sent again.
        QVERIFY(!CConsultFolderSave::holds(identity));

        const int id = storedId();
        QVERIFY(id > 0);
        QString twin;
        // The check on the return value matters: it says that the lookup was answered. Without it
        // an empty twin could also mean that the server was not reached.
        QVERIFY(m_man->findCategoryNameOnServer(category.strCategoryName + QStringLiteral("(1)"), &twin));
        QVERIFY2(twin.isEmpty(), qPrintable(twin));
        QSignalSpy contents(m_man, &CConsultDtMan::signalContentReady);
        m_man->postContentsByCategoryId(id, CConsultDtMan::kUserCategoryType);
        QVERIFY(!contents.isEmpty());
        QStringList names;
        for (const SConsultContent& content : contents.last().at(4).value<QVector<SConsultContent>>())
            names << content.strContentName;
        // Sorted, because the order in which the contents are listed is not what is tested.
        names.sort();
        // The whole list is compared, so a missing file and a file stored twice both fail.
        QCOMPARE(names, QStringList({"front", "side"}));
    }

    // Consult → a category that holds a content "smile" → a new content, a
    // different file, named "smile": its upload's answer lost, or the upload
    // refused. The user's own file is on the server or the user is told it is
    // not; the older content and its thumbnail keep their bytes.
    void sameNameContent_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("answer lost") << QStringLiteral("--drop-reply");
        QTest::newRow("refused") << QStringLiteral("--refuse-request");
    }
    // The older content is stored on a server without faults. The server is then restarted on the
    // same data with the fault set, the second "smile" is added, and the bytes of the older files
    // are compared with those read before.
    void sameNameContent()
    {
        QFETCH(QString, fault);
        // Each fault gets its own data folder. In a shared one the second row would begin with a
        // "smile" already there, and the count of 1 below would be wrong.
        const QString data = ktest::environment().root() + QStringLiteral("/samename") + fault;
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(data), qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        QSignalSpy ready(m_man, &CConsultDtMan::signalCategoryReady);
        m_man->getCategories();
        QVERIFY(ready.last().at(0).toBool());
        const SConsultCategory cases = CConsultDtMan::getItemCategory(m_man->getModel()->item(0)->child(0));
        // Asks the server again at each call, so a comparison of before and after uses two
        // separate listings.
        auto smiles = [&] {
            QSignalSpy contents(m_man, &CConsultDtMan::signalContentReady);
            m_man->postContentsByCategoryId(cases.nCategoryId, cases.nCategoryType);
            QVector<SConsultContent> found;
            for (const SConsultContent& c : contents.last().at(4).value<QVector<SConsultContent>>())
                if (c.strContentName == QLatin1String("smile"))
                    found << c;
            return found;
        };
        const QString local = ktest::environment().root() + QStringLiteral("/local");
        QDir().mkpath(local);
        auto serverBytes = [&](int type, const QString& name) {
            const QString folder = local + QStringLiteral("/read");
            // The folder is emptied first. Otherwise a file from an earlier download could be read
            // in place of the one asked for.
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            // The helper returns 0 on success. A failure comes back as a text in brackets, which
            // the check on olderThumb below looks for.
            if (kalvora::CFileTransferHelper::downloadSystemFileFromServer(&client, type, name, folder) != 0)
                return QByteArray("(not read)");
            QFile file(folder + QLatin1Char('/') + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not opened)");
        };

        // The older "smile": a picture, whose thumbnail the server makes.
        const QString older = local + QStringLiteral("/older.jpg");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(older));
        QVERIFY(m_man->addContentFile(cases.nCategoryId, QStringLiteral("smile"), older));
        const QVector<SConsultContent> before = smiles();
        QCOMPARE(before.size(), 1);
        const QString olderPath = before.first().strContentFilePath;
        // Same rule as for uploaded thumbnails: the stored file's base name with "_t.jpg".
        const QString olderThumbnail = QFileInfo(olderPath).completeBaseName() + QStringLiteral("_t.jpg");
        const QByteArray olderFile = serverBytes(23, olderPath);
        const QByteArray olderThumb = serverBytes(24, olderThumbnail);
        QVERIFY(!olderThumb.startsWith('('));

        // The user's new "smile", a document: the server's answer is lost (or it refuses).
        standin.stop();
        QVERIFY2(standin.start(data, {fault, QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles"),
                                      QStringLiteral("1")}),
                 qPrintable(standin.errorText()));
        // The address and the token are taken again from the restarted server, since those of the
        // first run need not hold any longer.
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        const QString mine = local + QStringLiteral("/mine.pdf");
        const QByteArray mineBytes = QByteArrayLiteral("%PDF-1.4 the user's own document");
        {
            QFile file(mine);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(mineBytes);
        }
        // The result is kept and not checked yet, because the two faults call for opposite
        // answers.
        const bool added = m_man->addContentFile(cases.nCategoryId, QStringLiteral("smile"), mine);
        const QVector<SConsultContent> after = smiles();
        if (fault == QLatin1String("--drop-reply")) {
            // Found by its own file, not by the name.
            QVERIFY(added);
            // The outcome says that the content was found by a check after the lost answer, so it
            // was not uploaded a second time.
            QCOMPARE(m_man->lastContentOutcome(), int(kpquellarclient::CCreateBase::eFoundFirst));
            QCOMPARE(after.size(), 2);
            // Two contents now share the name, and the list may have them in either order. The
            // path of the older one tells them apart.
            const SConsultContent& newer = after.at(0).strContentFilePath == olderPath ? after.at(1) : after.at(0);
            QVERIFY(newer.strContentFilePath != olderPath);
            QCOMPARE(serverBytes(23, newer.strContentFilePath), mineBytes);
        } else {
            // Not stored, and said so.
            QVERIFY(!added);
            QCOMPARE(m_man->lastContentOutcome(), int(kpquellarclient::CCreateBase::eNotStored));
            // Still one "smile", the older one: the refusal left no half-made content behind.
            QCOMPARE(after.size(), 1);
        }
        // Checked for both faults. An upload that replaced the older file because of the equal
        // name would show here, even if the count of contents were right.
        QCOMPARE(serverBytes(23, olderPath), olderFile);
        QCOMPARE(serverBytes(24, olderThumbnail), olderThumb);
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }

    // Consult → a new content "grin": its upload's answer and the check
    // lost; a later add of "grin" of the same type in that category, with
    // another file (another window, or after a restart): the first is found
    // on the server and gets the later file; one "grin", holding it.
    void sameContentAddedAgainTakesTheLastFile_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("another window") << false;
        QTest::newRow("after a restart") << true;
    }
    // The first add ends without knowing whether its file was stored. The second add has to settle
    // that first and then bring its own file, so that neither a second "grin" nor the old picture
    // remains.
    void sameContentAddedAgainTakesTheLastFile()
    {
        QFETCH(bool, restart);
        // The flag becomes 0 or 1 in the folder's name, which gives the two rows separate server
        // data.
        const QString data = ktest::environment().root() + QStringLiteral("/grin") + QString::number(restart);
        ktest::CImagingServerStandin standin;
        // Two answers are lost: that of the upload, and one of the contents listing by which the
        // upload would be checked. Losing the first alone would end as in sameNameContent(), with
        // the content found at once.
        QVERIFY2(standin.start(data, {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                      QStringLiteral("/api/v1/fs/sysfiles"), QStringLiteral("1"),
                                      QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                      QStringLiteral("/api/v1/consultds/contentsbycategoryid"), QStringLiteral("2")}),
                 qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        const auto back = qScopeGuard([this] {
            kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
            // The file for unsettled creates is a setting of the whole class, so it is switched
            // off again for the code that runs after this test.
            kpquellarclient::CCreateBase::keepUnsettledIn(QString());
        });
        QTemporaryDir folder;
        const QString kept = folder.filePath(QStringLiteral("creates/unsettled.json"));
        // Has to be set before the first add, whose open question is to be kept in this file.
        kpquellarclient::CCreateBase::keepUnsettledIn(kept);
        QSignalSpy ready(m_man, &CConsultDtMan::signalCategoryReady);
        m_man->getCategories();
        QVERIFY(ready.last().at(0).toBool());
        const SConsultCategory cases = CConsultDtMan::getItemCategory(m_man->getModel()->item(0)->child(0));
        // Gives the path of the saved picture, or an empty text if saving failed, which the check
        // below catches.
        const auto picture = [&folder](const char* name, Qt::GlobalColor color) {
            const QString path = folder.filePath(QLatin1String(name));
            QImage image(20, 10, QImage::Format_RGB32);
            image.fill(color);
            return image.save(path) ? path : QString();
        };
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("first"))));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("last"))));
        // Both files are called "grin.jpg" and lie in different folders. Name, type and category
        // are thus equal and only the contents differ.
        const QString firstPath = picture("first/grin.jpg", Qt::darkRed);
        const QString lastPath = picture("last/grin.jpg", Qt::darkBlue);
        QVERIFY(!firstPath.isEmpty() && !lastPath.isEmpty());
        // The add returns false although the server may hold the file; eUnchecked tells this case
        // from a plain refusal.
        QVERIFY(!m_man->addContentFile(cases.nCategoryId, QStringLiteral("grin"), firstPath));
        QCOMPARE(m_man->lastContentOutcome(), int(kpquellarclient::CCreateBase::eUnchecked));
        if (restart) {
            // Closing the file and opening it again stands for the restart: after it, what is
            // known of the first add has to come from the file.
            kpquellarclient::CCreateBase::keepUnsettledIn(QString());
            kpquellarclient::CCreateBase::keepUnsettledIn(kept);
        }
        // One create is open in both rows, whether it stayed in memory or was read back. Without
        // it the second add would have nothing to connect to.
        QCOMPARE(CConsultDtMan::unsettledCreates().size(), 1);

        QVERIFY(m_man->addContentFile(cases.nCategoryId, QStringLiteral("grin"), lastPath));
        // The outcome names the earlier content as the one found, unlike eFoundFirst, where a
        // create finds what it stored itself.
        QCOMPARE(m_man->lastContentOutcome(), int(kpquellarclient::CCreateBase::eFoundEarlier));
        // The question is settled and nothing is kept, so a later add of the same name starts
        // afresh.
        QVERIFY(CConsultDtMan::unsettledCreates().isEmpty());
        QSignalSpy contents(m_man, &CConsultDtMan::signalContentReady);
        m_man->postContentsByCategoryId(cases.nCategoryId, cases.nCategoryType);
        QVector<SConsultContent> grins;
        for (const SConsultContent& c : contents.last().at(4).value<QVector<SConsultContent>>())
            if (c.strContentName == QLatin1String("grin"))
                grins << c;
        // One content in the list rules out a twin; which picture it holds is shown by the
        // download that follows.
        QCOMPARE(grins.size(), 1);
        const QString into = folder.filePath(QStringLiteral("read"));
        QVERIFY(QDir().mkpath(into));
        QCOMPARE(kalvora::CFileTransferHelper::downloadSystemFileFromServer(&client, 23, grins.first().strContentFilePath,
                                                                             into),
                 0);
        QFile stored(into + QLatin1Char('/') + grins.first().strContentFilePath);
        QFile last(lastPath);
        QVERIFY(stored.open(QIODevice::ReadOnly) && last.open(QIODevice::ReadOnly));
        // The stored bytes equal those of the last file. A test of the name alone would pass with
        // the first picture too.
        QCOMPARE(stored.readAll(), last.readAll());
    }
};

KALVORA_TEST_MAIN(TestConsultDtMan)
#include "test_consultdtman.moc"
