// The recordset data of the current patient against the recording loopback
// server: its five signals, one list per recordset key, the cephalogram rule,
// the patient switch and date change, and failed loads that can be retried.
#include "ctestenvironment.h"
#include "rsfixture.h"
#include "serverfixture.h"

#include "chttpclient.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimagelist.h"
#include "hub/ccommonstore.h"
#include "tag/ctaginfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Drives the recordset data object m_data against scripted HTTP replies and checks three things
// after a call: its return code, the Qt signals caught by QSignalSpy, and the requests the server
// recorded. The reply builders and path functions at the top feed openPatient, which scripts the
// routes of chart C1 and then sets the chart number, so it has to run before a test loads lists.
// Later in a test a single route is often replaced to turn the next call into a refusal. The
// metatype declaration lets a scripted reply be used as a column of a data-driven test.
Q_DECLARE_METATYPE(ktest::SScriptedReply)

using namespace kalvora;
using rstest::reply;

namespace {

const QString kChart = QStringLiteral("C1");
// Both keys share the date and differ only in the number, so a lookup that went by date alone
// would mix up the two recordsets and fail the checks below.
const SRecordsetKey kFirst(QDate(2024, 2, 1), 1);
const SRecordsetKey kSecond(QDate(2024, 2, 1), 2);

// The first arg call fills %1 to %3 with strings in one pass, and the second puts the number into
// the remaining %4. For "recordsetimages" and kFirst the result is
// /api/v1/zezedor/recordsetimages/chartno/C1/createddate/2024-02-01/seqno/1. The chart is fixed to
// C1, so these paths don't serve tests that load lists of another chart.
QString keyPath(const QString& resource, const SRecordsetKey& key)
{
    return QStringLiteral("/api/v1/zezedor/%1/chartno/%2/createddate/%3/seqno/%4")
        .arg(resource, kChart, key.createdDate.toString(Qt::ISODate))
        .arg(key.number);
}

QString imagesPathOf(const SRecordsetKey& key) { return keyPath(QStringLiteral("recordsetimages"), key); }
QString entriesPathOf(const SRecordsetKey& key) { return keyPath(QStringLiteral("vtostodata"), key); }

// The file name fills both name fields, and the traced flag also decides the traced time: a fixed
// time when true, an empty string when false.
QJsonObject imageRecord(const QString& modality, const QString& file, bool traced)
{
    return {{"modality", modality},
            {"importedDatetime", "2024-02-01T10:00:00"},
            {"fileName", file},
            {"isTraced", traced},
            {"tracedDateTime", traced ? "2024-02-02T09:00:00" : ""},
            {"registeredFileName", file}};
}

// The HTTP status is 200 whatever the object holds, so a reply built here can report a failure
// only through its errorCode.
ktest::SScriptedReply jsonReply(const QJsonObject& object)
{
    return reply(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ktest::SScriptedReply imagesReply(const QJsonArray& images)
{
    return jsonReply({{"errorCode", 0}, {"recordsetImages", images}});
}

ktest::SScriptedReply entriesReply(const QStringList& names)
{
    QJsonArray list;
    for (const QString& name : names)
        list.append(QJsonObject{{"name", name}, {"createdDateTime", "2024-02-01T10:00:00"},
                                {"updatedDateTime", "2024-02-01T10:00:00"}});
    return jsonReply({{"errorCode", 0}, {"vtostoData", list}});
}

// The records keep the order of the keys, with the date in ISO form and the number as seqNo; the
// other fields hold fixed filler that the tests don't compare.
ktest::SScriptedReply recordsetsReply(const QVector<SRecordsetKey>& keys)
{
    QJsonArray list;
    for (const SRecordsetKey& key : keys)
        list.append(QJsonObject{{"stage", "Pre"}, {"createdDate", key.createdDate.toString(Qt::ISODate)},
                                {"seqNo", key.number}, {"dentalAge", 0}, {"classification", ""},
                                {"description", ""}});
    return jsonReply({{"errorCode", 0}, {"recordsets", list}});
}

} // namespace

// QObject has to be the first base for moc. The fixture base supplies m_data, m_routes, m_client
// and m_server. Qt Test runs the private slots as tests, and a slot ending in _data fills the rows
// for the slot of the same name without that ending.
class TestRsRecordsetData : public QObject, rstest::CRecordsetFixture
{
    Q_OBJECT
private:

    // A recorded call is the method, a space and the target, compared as a whole. A request for
    // kFirst is therefore not counted for kSecond, although their paths differ only in the last
    // number.
    int count(const QString& method, const QString& target) const { return m_routes->calls().count(method + ' ' + target); }

    // A patient with two recordsets of the same day, the first holding `images`.
    void openPatient(const QJsonArray& images)
    {
        // The stored name mixes upper and lower case on purpose for the lookups in
        // patientAndRecordsetSignals. The chart number is not part of this path, so any chart
        // opened in a test gets the same answer.
        m_routes->set("POST", "/api/v1/x9ds/imagesbychartno",
                      jsonReply({{"errorCode", 0},
                                 {"vecImageInfo", QJsonArray{QJsonObject{{"strImgFileName", "Scan_01.DCM"},
                                                                         {"dtAcqTime", "2023-12-24T08:30:00"}}}}}));
        m_routes->set("GET", "/api/v1/zezedor/recordsets/chartno/C1", recordsetsReply({kFirst, kSecond}));
        m_routes->set("GET", imagesPathOf(kFirst), imagesReply(images));
        // kSecond answers with an empty image list, which still counts as loaded; that differs
        // from a list that was never read. Its simulation entries get no route here and fall
        // through to the fallback reply.
        m_routes->set("GET", imagesPathOf(kSecond), imagesReply({}));
        m_routes->set("GET", entriesPathOf(kFirst), entriesReply({"sim A", "sim B"}));
        // The routes must be in place by now, because setting the chart number already requests
        // the patient's images. A failed QCOMPARE returns from this helper only; the calling test
        // is marked as failed but runs on.
        QCOMPARE(m_data->setChartNo(kChart), 0);
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(startFixture()); }
    void cleanupTestCase() { stopFixture(); }
    void init()
    {
        // Runs before each test function and again before each data row, so a route replaced by
        // one row is not carried into the next. The fallback answers requests without a route of
        // their own, which is why adds, updates and removals below return 0 although no test
        // scripts a success for them.
        m_routes->reset();
        m_routes->setFallback(rstest::ok());
        m_routes->set("GET", "/api/v1/zezedor/recordsetstages",
                      jsonReply({{"errorCode", 0}, {"recordsetStageNames", QJsonArray{"Pre", "Post"}}}));
        newRecordsetData();
    }
    void cleanup() { dropRecordsetData(); }

    void patientAndRecordsetSignals()
    {
        // The spies are attached before the patient is opened, so the empty list spy further down
        // shows that setting a chart number alone does not announce a recordset list.
        QSignalSpy list(m_data.get(), &CRecordsetData::signalRecordsetListUpdated);
        QSignalSpy selection(m_data.get(), &CRecordsetData::signalRecordsetSelectionChanged);
        openPatient({});
        QCOMPARE(count("POST", "/api/v1/x9ds/imagesbychartno"), 1);
        // File names are matched without regard to case: "scan_01.dcm" finds the stored
        // "Scan_01.DCM". An unknown name yields an invalid date and time, not an error code.
        QCOMPARE(m_data->getPatientImageInfo(QStringLiteral("scan_01.dcm")).strImgFileName, QStringLiteral("Scan_01.DCM"));
        QCOMPARE(m_data->getPatientImageAcqDateTime(QStringLiteral("SCAN_01.dcm")), QDateTime(QDate(2023, 12, 24), QTime(8, 30)));
        QVERIFY(!m_data->getPatientImageAcqDateTime(QStringLiteral("other.dcm")).isValid());

        // The same number again changes nothing.
        QCOMPARE(m_data->setChartNo(kChart), -1);
        // The -1 above stands for "no change" and is given without asking the server, so the count
        // stays at 1.
        QCOMPARE(count("POST", "/api/v1/x9ds/imagesbychartno"), 1);
        QVERIFY(list.isEmpty());

        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.at(0).at(0).toString(), kChart);
        QCOMPARE(m_data->getRecordsets().size(), 2);
        // Loaded already: the signal again, no request.
        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        QCOMPARE(list.count(), 2);
        QCOMPARE(count("GET", "/api/v1/zezedor/recordsets/chartno/C1"), 1);

        // The second call repeats the index and must stay silent, hence a single selection signal.
        m_data->setSelectedRecordsetIdx(1);
        m_data->setSelectedRecordsetIdx(1);
        QCOMPARE(selection.count(), 1);
        QCOMPARE(m_data->getSelectedRecordsetIdx(), 1);
    }

    // A list a patient switch read already is taken by the next setChartNo of
    // its chart only: no request then, and another chart's asks the server.
    void handedImageListTakenOnce()
    {
        // The handed name differs from the scripted Scan_01.DCM, so the name found later tells
        // whether the list was handed over or came from the server.
        kpquellarclient::x9ds::SImageInfo handed;
        handed.strImgFileName = QStringLiteral("Handed_01.jpg");
        m_data->primePatientImageList(kChart, {handed});
        openPatient({});
        QCOMPARE(count("POST", "/api/v1/x9ds/imagesbychartno"), 0);
        QCOMPARE(m_data->getPatientImageList().size(), 1);
        QCOMPARE(m_data->getPatientImageList().first().strImgFileName, QStringLiteral("Handed_01.jpg"));

        // The list is primed for C2 but C3 is opened next. C3 must not receive it, and it is gone
        // afterwards, so the request count goes from 0 to 1 for C3 and to 2 for C2.
        m_data->primePatientImageList(QStringLiteral("C2"), {handed});
        QCOMPARE(m_data->setChartNo(QStringLiteral("C3")), 0);
        QCOMPARE(count("POST", "/api/v1/x9ds/imagesbychartno"), 1);
        // Used up by that setChartNo: C2 asks the server too.
        QCOMPARE(m_data->setChartNo(QStringLiteral("C2")), 0);
        QCOMPARE(count("POST", "/api/v1/x9ds/imagesbychartno"), 2);
        QCOMPARE(m_data->getPatientImageList().first().strImgFileName, QStringLiteral("Scan_01.DCM"));
    }

    void imageListSignals()
    {
        // One traced and one untraced image, so the filter for traced images has something to keep
        // and something to leave out.
        openPatient({imageRecord("Cephalo_Lateral", "a.dcm", true), imageRecord("Photo_PA", "b.jpg", false)});
        QSignalSpy lists(m_data.get(), &CRecordsetData::signalRecordsetImageListUpdated);
        QSignalSpy images(m_data.get(), &CRecordsetData::signalRecordsetImageUpdated);

        QCOMPARE(m_data->loadRecordsetImagesFromServer(kFirst), 0);
        QCOMPARE(lists.count(), 1);
        QCOMPARE(lists.at(0).at(0).toString(), kChart);
        QCOMPARE(lists.at(0).at(1).value<SRecordsetKey>(), kFirst);
        // Two recordsets of one day: two lists.
        QVERIFY(m_data->readyRecordsetImages(kFirst));
        // kSecond has the same date but has not been loaded, so it must not be reported as ready.
        QVERIFY(!m_data->readyRecordsetImages(kSecond));
        QCOMPARE(m_data->getRecordsetImages(kFirst).size(), 2);
        QCOMPARE(m_data->getRecordsetImages(kFirst).at(0).getKVATagKey(), kFirst);

        // A load of a list already held repeats the signal for its listeners but sends no second
        // request.
        QCOMPARE(m_data->loadRecordsetImagesFromServer(kFirst), 0);
        QCOMPARE(lists.count(), 2);
        QCOMPARE(count("GET", imagesPathOf(kFirst)), 1);

        // The traced images.
        const QVector<CRecordsetImage> traced = m_data->getRecordsetTracedImages(kFirst);
        QCOMPARE(traced.size(), 1);
        QCOMPARE(traced.at(0).getFileName(), QStringLiteral("a.dcm"));
        // A key without a list gives an empty vector here, not a failure.
        QVERIFY(m_data->getRecordsetTracedImages(kSecond).isEmpty());

        // Adding creates the list of the key.
        CRecordsetImage added(QStringLiteral("Panorama"), QDateTime(), QStringLiteral("c.dcm"), false, QDateTime(),
                              QString());
        QCOMPARE(m_data->addRecordsetImageToServer(kSecond, added), 0);
        QCOMPARE(lists.count(), 3);
        QCOMPARE(lists.at(2).at(1).value<SRecordsetKey>(), kSecond);
        QCOMPARE(m_data->getRecordsetImageByFileName(kSecond, QStringLiteral("c.dcm")).getKVATagKey(), kSecond);

        // A refused add, also with HTTP 200 and an error code: no signal.
        m_routes->set("POST", "/api/v1/zezedor/recordsetimages", reply(200, "{\"errorCode\":7}"));
        QCOMPARE(m_data->addRecordsetImageToServer(kSecond, added), -1);
        QCOMPARE(lists.count(), 3);

        // Update: a signal only with notify; no list, no request.
        CRecordsetImage changed = m_data->getRecordsetImageByFileName(kFirst, QStringLiteral("b.jpg"));
        changed.setTraced(true);
        // The last argument controls the signal alone. Even without it the change reaches the held
        // list: b.jpg becomes traced and the traced count rises from 1 to 2.
        QCOMPARE(m_data->updateRecordsetImageOnServer(kFirst, changed, false), 0);
        QVERIFY(images.isEmpty());
        QCOMPARE(m_data->getRecordsetTracedImages(kFirst).size(), 2);
        QCOMPARE(m_data->updateRecordsetImageOnServer(kFirst, changed, true), 0);
        QCOMPARE(images.count(), 1);
        QCOMPARE(images.at(0).at(2).toString(), QStringLiteral("b.jpg"));
        const int puts = count("PUT", "/api/v1/zezedor/recordsetimages");
        // No list exists for this key, so the update returns -1 before a PUT is sent; the count
        // taken just before proves it.
        const SRecordsetKey none(QDate(2020, 1, 1), 1);
        QCOMPARE(m_data->updateRecordsetImageOnServer(none, changed, true), -1);
        QCOMPARE(count("PUT", "/api/v1/zezedor/recordsetimages"), puts);
        // The counterpart of the refused add: here the errorCode is 0 and the HTTP status alone
        // must make the call fail. Success needs both to be good.
        m_routes->set("PUT", "/api/v1/zezedor/recordsetimages", reply(500, "{\"errorCode\":0}"));
        QCOMPARE(m_data->updateRecordsetImageOnServer(kFirst, changed, true), -1);
        QCOMPARE(images.count(), 1);

        // Tags stored on the list's images, no server call.
        QSharedPointer<CTagInfo> tagInfo(new CTagInfo);
        tagInfo->setName(QStringLiteral("stored"));
        // The total over all routes is taken, so a request of whatever kind made while storing a
        // tag would show up.
        const int requests = m_server.requestCount();
        m_data->updateRecordsetImageTag(kFirst, QStringLiteral("a.dcm"), {}, tagInfo, false);
        QCOMPARE(images.count(), 1);
        m_data->updateRecordsetImageTag(kFirst, QStringLiteral("a.dcm"), {}, tagInfo, true);
        QCOMPARE(images.count(), 2);
        m_data->updateRecordsetImageTag(none, QStringLiteral("a.dcm"), {}, tagInfo, true);
        QCOMPARE(images.count(), 2);
        QCOMPARE(m_server.requestCount(), requests);
        CRecordsetImage tagged = m_data->getRecordsetImageByFileName(kFirst, QStringLiteral("a.dcm"));
        // Two QSharedPointers are equal when they point to the same object, so the list has to
        // hand back the very tag stored above, not an equal copy.
        QCOMPARE(tagged.getKVATag(kFirst, false), tagInfo);

        // Selection per list, without a signal.
        m_data->setSelectedRecordsetImageIdx(kFirst, 1);
        // Index 1 is b.jpg in a list of two. A key without a list reports -1, the same value as
        // for nothing selected.
        QCOMPARE(m_data->getSelectedRecordsetImageIdx(kFirst), 1);
        QCOMPARE(m_data->getSelectedRecordsetImageIdx(none), -1);
        QCOMPARE(lists.count(), 3);
    }

    // An image added without a time of its own takes the imported time the
    // server stored (read back), not the one it was made with; one the server
    // does not list leaves the list to be read again. One added with its times
    // sends them and reads nothing back.
    void addedImageTakesTheStoredTime_data()
    {
        // keepTimes is passed on to the add call; listed decides whether the server names the new
        // image when the recordset is read again.
        QTest::addColumn<bool>("keepTimes");
        QTest::addColumn<bool>("listed");
        QTest::newRow("stamped by the server") << false << true;
        QTest::newRow("not listed on reading back") << false << false;
        QTest::newRow("with its own times") << true << true;
    }
    void addedImageTakesTheStoredTime()
    {
        QFETCH(bool, keepTimes);
        QFETCH(bool, listed);
        openPatient({});
        // The list is loaded before the add, so that a list found not ready at the end was made so
        // by the add. The request count below starts after this load.
        QCOMPARE(m_data->loadRecordsetImagesFromServer(kSecond), 0);
        QJsonObject stored = imageRecord("Cephalo_PA", "c.dcm", false);
        // The stored time is 07:45:52 and the image's own is 07:44:33, so the time held afterwards
        // shows which source won.
        stored.insert("importedDatetime", "2024-02-01T07:45:52");
        m_routes->set("GET", imagesPathOf(kSecond), imagesReply(listed ? QJsonArray {stored} : QJsonArray {}));
        const QDateTime dropped(QDate(2024, 2, 1), QTime(7, 44, 33));
        CRecordsetImage added(QStringLiteral("Cephalo_PA"), dropped, QStringLiteral("c.dcm"), false, QDateTime(), QString());
        const int reads = count("GET", imagesPathOf(kSecond));

        QCOMPARE(m_data->addRecordsetImageToServer(kSecond, added, keepTimes), 0);
        // With its own times the POST is the last request. Otherwise a GET follows it to read the
        // stored time back.
        QCOMPARE(m_server.last().method, QByteArray(keepTimes ? "POST" : "GET"));
        // The create lists the recordset's images before it sends; without times of its own they are read back.
        QCOMPARE(count("GET", imagesPathOf(kSecond)), reads + 1 + (keepTimes ? 0 : 1));
        const QDateTime held = m_data->getRecordsetImageByFileName(kSecond, QStringLiteral("c.dcm")).getImportedDateTime();
        // In the third row the server would offer its own time, yet the image keeps 07:44:33
        // because nothing is read back. In the second row there is no stored time to take, so the
        // image's own remains.
        QCOMPARE(held, keepTimes || !listed ? dropped : QDateTime(QDate(2024, 2, 1), QTime(7, 45, 52)));
        QCOMPARE(m_data->readyRecordsetImages(kSecond), listed);
        if (!listed) {
            QCOMPARE(m_data->loadRecordsetImagesFromServer(kSecond), 0);
            // Three reads after the starting count: the listing before the create, the reading
            // back, and this load, which asks again because the list was left not ready.
            QCOMPARE(count("GET", imagesPathOf(kSecond)), reads + 3);
        }
    }

    void simulationListSignals()
    {
        openPatient({});
        QSignalSpy entries(m_data.get(), &CRecordsetData::signalVTOSTODataListUpdated);
        QCOMPARE(m_data->loadRecordsetVTOSTODataListFromServer(kFirst), 0);
        QCOMPARE(entries.count(), 1);
        QCOMPARE(m_data->getRecordsetVTOSTODataList(kFirst).size(), 2);
        QCOMPARE(m_data->loadRecordsetVTOSTODataListFromServer(kFirst), 0);
        QCOMPARE(entries.count(), 2);
        QCOMPARE(count("GET", entriesPathOf(kFirst)), 1);

        // Each change reaches the list's "loaded" state and is announced with the key.
        auto announced = [&](int before, const SRecordsetKey& key) {
            // The count is compared first, so last() is not reached on an empty spy. More than one
            // signal is accepted; only the latest must carry the chart and key.
            return entries.count() > before && entries.last().at(0).toString() == kChart
                   && entries.last().at(1).value<SRecordsetKey>() == key;
        };
        const CRecordsetVTOSTO entry = m_data->getRecordsetVTOSTODataByName(kFirst, QStringLiteral("sim A"));
        QCOMPARE(entry.getName(), QStringLiteral("sim A"));
        CRecordsetVTOSTO renamed = entry;
        renamed.setName(QStringLiteral("sim C"));
        int before = entries.count();
        // The update takes the old entry and the new one, so the unchanged copy is kept beside the
        // renamed one.
        QCOMPARE(m_data->updateRecordsetVTOSTODataOnServer(kFirst, entry, renamed), 0);
        QVERIFY(announced(before, kFirst));
        before = entries.count();
        QCOMPARE(m_data->removeRecordsetVTOSTODataByNameFromServer(kFirst, QStringLiteral("sim B")), 0);
        QVERIFY(announced(before, kFirst));
        before = entries.count();
        // No simulation list was loaded for kSecond; the add has to work without one and announce
        // that key.
        QCOMPARE(m_data->addRecordsetVTOSTODataToServer(kSecond, renamed), 0);
        QVERIFY(announced(before, kSecond));
        // A refused change is not announced.
        m_routes->set("POST", "/api/v1/zezedor/vtostodata", reply(500, "{\"errorCode\":0}"));
        before = entries.count();
        QCOMPARE(m_data->addRecordsetVTOSTODataToServer(kSecond, renamed), -1);
        QCOMPARE(entries.count(), before);
        // Without a list: -1 and nothing sent.
        const SRecordsetKey none(QDate(2020, 1, 1), 1);
        const int requests = m_server.requestCount();
        QCOMPARE(m_data->removeRecordsetVTOSTODataByNameFromServer(none, QStringLiteral("x")), -1);
        QCOMPARE(m_data->updateRecordsetVTOSTODataOnServer(none, entry, renamed), -1);
        QCOMPARE(m_server.requestCount(), requests);
        QCOMPARE(entries.count(), before);
    }

    void removingAnImage_data()
    {
        QTest::addColumn<QString>("modality");
        QTest::addColumn<bool>("dropsEntries");
        QTest::newRow("lateral cephalogram") << "Cephalo_Lateral" << true;
        QTest::newRow("PA cephalogram") << "Cephalo_PA" << true;
        // This name also ends in PA but is no cephalogram, so a rule that looked only at the
        // ending would wrongly drop the entries.
        QTest::newRow("photo") << "Photo_PA" << false;
    }
    void removingAnImage()
    {
        QFETCH(QString, modality);
        QFETCH(bool, dropsEntries);
        // The Panorama image stays behind, so one image is expected after the removal of x.dcm.
        openPatient({imageRecord(modality, "x.dcm", false), imageRecord("Panorama", "p.dcm", false)});
        m_data->loadRecordsetImagesFromServer(kFirst);
        m_data->loadRecordsetVTOSTODataListFromServer(kFirst);
        QCOMPARE(m_data->getRecordsetVTOSTODataList(kFirst).size(), 2);
        QSignalSpy lists(m_data.get(), &CRecordsetData::signalRecordsetImageListUpdated);

        QCOMPARE(m_data->removeImageFromRecordsetByFileNameOnServer(kFirst, QStringLiteral("x.dcm")), 0);
        QCOMPARE(lists.count(), 1);
        QCOMPARE(m_data->getRecordsetImages(kFirst).size(), 1);
        QCOMPARE(m_data->getRecordsetVTOSTODataList(kFirst).isEmpty(), dropsEntries);
        // A dropped list is made and loaded afresh on the next load.
        m_data->loadRecordsetVTOSTODataListFromServer(kFirst);
        // A cephalogram's removal dropped the list, so the load sends a second GET. After a
        // photo's removal the list is still held and the count stays at 1.
        QCOMPARE(count("GET", entriesPathOf(kFirst)), dropsEntries ? 2 : 1);

        // A refused removal: nothing changes, no signal.
        m_routes->set("DELETE", imagesPathOf(kFirst) + QStringLiteral("/filename/p.dcm"), reply(404, "{\"errorCode\":404}"));
        QCOMPARE(m_data->removeImageFromRecordsetByFileNameOnServer(kFirst, QStringLiteral("p.dcm")), -1);
        QCOMPARE(lists.count(), 1);
        QCOMPARE(m_data->getRecordsetImages(kFirst).size(), 1);
        // The images of kSecond were never loaded in this test, and removing from a missing list
        // returns -1.
        QCOMPARE(m_data->removeImageFromRecordsetByFileNameOnServer(kSecond, QStringLiteral("p.dcm")), -1);
    }

    void failedLoadsCanBeRetried_data()
    {
        QTest::addColumn<ktest::SScriptedReply>("failure");
        // The body holds a well-formed empty image list next to the error code. The code has to
        // win, or the recordset would pass as loaded with no images and not be asked for again.
        QTest::newRow("HTTP 200 with an error code") << reply(200, "{\"errorCode\":3,\"recordsetImages\":[]}");
        QTest::newRow("server error") << reply(500, "{\"errorCode\":0}");
        QTest::newRow("no answer") << servertest::silence();
    }
    void failedLoadsCanBeRetried()
    {
        QFETCH(ktest::SScriptedReply, failure);
        // The waits are set before the first request because the row without an answer has to run
        // into them.
        qputenv("KALVORA_WAIT_IMAGELIST", "400");
        servertest::CShortWaits waits(400, 200);
        openPatient({});
        m_routes->set("GET", imagesPathOf(kFirst), failure);
        QSignalSpy lists(m_data.get(), &CRecordsetData::signalRecordsetImageListUpdated);

        // The call returns 0 although the load fails. The failure shows only in the missing signal
        // and in the list not being ready, so callers can't rely on the return value.
        QCOMPARE(m_data->loadRecordsetImagesFromServer(kFirst), 0);
        QVERIFY(lists.isEmpty());
        QVERIFY(!m_data->readyRecordsetImages(kFirst));

        // A list used directly does report the failure, with -1 and the state eNotLoaded. It needs
        // the chart number first, since the request path contains it.
        CRecordsetImageList list(&m_client);
        list.setChartNo(kChart);
        QCOMPARE(list.loadDataFromServer(kFirst), -1);
        QCOMPARE(list.getState(), AData::eNotLoaded);

        m_routes->set("GET", imagesPathOf(kFirst), imagesReply({imageRecord("Panorama", "p.dcm", false)}));
        QCOMPARE(m_data->loadRecordsetImagesFromServer(kFirst), 0);
        QCOMPARE(lists.count(), 1);
        QVERIFY(m_data->readyRecordsetImages(kFirst));
        // The same list object loads after its failure without being reset, because the failed
        // attempt left it in the not loaded state.
        QCOMPARE(list.loadDataFromServer(kFirst), 0);
        QCOMPARE(list.getRecordsetImages().size(), 1);
        qunsetenv("KALVORA_WAIT_IMAGELIST");
    }

    void anotherPatientStartsEmpty()
    {
        openPatient({imageRecord("Panorama", "p.dcm", false)});
        m_data->loadRecordsetsFromServer();
        m_data->loadRecordsetImagesFromServer(kFirst);
        m_data->loadRecordsetVTOSTODataListFromServer(kFirst);
        // The spies are attached after the C1 loads, so they see only what the patient switch
        // emits, which must be nothing.
        QSignalSpy list(m_data.get(), &CRecordsetData::signalRecordsetListUpdated);
        QSignalSpy lists(m_data.get(), &CRecordsetData::signalRecordsetImageListUpdated);
        QSignalSpy entries(m_data.get(), &CRecordsetData::signalVTOSTODataListUpdated);

        QCOMPARE(m_data->setChartNo(QStringLiteral("C2")), 0);
        QCOMPARE(m_data->getChartNo(), QStringLiteral("C2"));
        QVERIFY(m_data->getRecordsets().isEmpty());
        // The key is the same one that was loaded for C1. It must find nothing under C2, so held
        // lists may not outlive the chart they were read for.
        QVERIFY(!m_data->readyRecordsetImages(kFirst));
        QVERIFY(m_data->getRecordsetImages(kFirst).isEmpty());
        QVERIFY(m_data->getRecordsetVTOSTODataList(kFirst).isEmpty());
        QVERIFY(list.isEmpty() && lists.isEmpty() && entries.isEmpty());

        // An empty chart number is accepted as a change and returns 0, but there is then no
        // patient to download images for, hence -1.
        QCOMPARE(m_data->setChartNo(QString()), 0);
        QCOMPARE(m_data->downloadPatientImageList(), -1);
    }

    void changingTheDateReloads_data()
    {
        // Both rows change the description; only the second changes the date, and with it the key
        // under which the images are held.
        QTest::addColumn<QDate>("newDate");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("description only") << kFirst.createdDate << false;
        QTest::newRow("created date") << QDate(2024, 3, 1) << true;
    }
    void changingTheDateReloads()
    {
        QFETCH(QDate, newDate);
        QFETCH(bool, reloads);
        openPatient({imageRecord("Panorama", "p.dcm", false)});
        m_data->loadRecordsetsFromServer();
        m_data->loadRecordsetImagesFromServer(kFirst);
        QSignalSpy list(m_data.get(), &CRecordsetData::signalRecordsetListUpdated);

        CRecordset changed = m_data->getRecordset(kFirst);
        changed.setDescription(QStringLiteral("new"));
        changed.setRecordsetKey(SRecordsetKey(newDate, kFirst.number));
        // The recordset is addressed by its old key, while the changed object carries the new one.
        QCOMPARE(m_data->updateRecordsetOnServer(kFirst, changed), 0);
        QCOMPARE(m_data->readyRecordsetImages(kFirst), !reloads);
        // One request came from the load above. A date change adds a second for the reread list,
        // while a new description is applied without one.
        QCOMPARE(count("GET", "/api/v1/zezedor/recordsets/chartno/C1"), reloads ? 2 : 1);
        QCOMPARE(m_data->getChartNo(), kChart);
        // The number of signals is left open; at least one must come, and the last has to name the
        // chart, which stays C1 through the reload.
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.last().at(0).toString(), kChart);
    }

    void removingARecordsetClearsItsImages()
    {
        openPatient({imageRecord("Panorama", "p.dcm", false)});
        m_data->loadRecordsetsFromServer();
        m_data->loadRecordsetImagesFromServer(kFirst);
        QCOMPARE(m_data->removeRecordsetOnServer(kFirst), 0);
        QVERIFY(!m_data->readyRecordsetImages(kFirst));
        QVERIFY(m_data->getRecordsetImages(kFirst).isEmpty());
        // kSecond holds no image list in this test, so there is nothing to clear and the call
        // returns -1.
        QCOMPARE(m_data->clearRecordsetImages(kSecond), -1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below, after
// the class definition it needs.
KALVORA_TEST_GUILESS_MAIN(TestRsRecordsetData)
#include "test_rs_recordsetdata.moc"
