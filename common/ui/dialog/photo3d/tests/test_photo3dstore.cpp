// Storing a created 3D photo against the imaging server stand-in's demo clinic
// (patient K0001, visit 2024-02-01 with a cephalogram and a lateral photo), a
// refusing recording server, and the stored point files read back.
#include "appfolders.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "creadresult.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "photo3dstore.h"
#include "settings/csettingdata.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kalvora;

namespace {

const QString kChart = QStringLiteral("K0001");
const SRecordsetKey kKey(QDate(2024, 2, 1), 1);
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kPhoto = QStringLiteral("20240201_0002.jpg");

QString imagesPath(const QString& name) { return getImagesFolder() + QLatin1Char('/') + name; }

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A short write counts as a failure too, and an older file of the same name is emptied first,
    // so no old bytes remain behind the new ones.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Gives an empty array both for a file that cannot be opened and for one that is empty; callers
// cannot tell the two apart.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The face library's point archive: count, then items of column and row.
QByteArray pointArchive(int count, const QVector<QPoint>& items, bool withVal = true)
{
    // The count is passed apart from the items so that a test can make them disagree, for example
    // a count of 11 over 10 items.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                     "<!DOCTYPE boost_serialization>\n"
                     "<boost_serialization signature=\"serialization::archive\" version=\"17\">\n";
    // Without val the same content sits under another element, which leaves the XML well formed
    // but the points in the wrong place.
    xml += withVal ? "<val class_id=\"0\" tracking_level=\"0\" version=\"0\">\n" : "<other>\n";
    xml += "<count>" + QByteArray::number(count) + "</count>\n<item_version>0</item_version>\n";
    for (const QPoint& p : items)
        xml += "<item><column>" + QByteArray::number(p.x()) + "</column><row>" + QByteArray::number(p.y())
               + "</row></item>\n";
    xml += withVal ? "</val>\n" : "</other>\n";
    return xml + "</boost_serialization>\n";
}

// Points 1..n at (i, 100 + i): a reordered point's x tells its old number.
QVector<QPoint> numbered(int n)
{
    QVector<QPoint> points;
    for (int i = 1; i <= n; ++i)
        points << QPoint(i, 100 + i);
    return points;
}

// Builds the expected result of a reordering from old point numbers: {7, 1} gives (7, 107), (1,
// 101), the same points that numbered() makes, in the new order.
QVector<QPoint> byNumbers(const QVector<int>& numbers)
{
    QVector<QPoint> points;
    for (int i : numbers)
        points << QPoint(i, 100 + i);
    return points;
}

// Each entry is the old number, counted from 1, of the point that belongs at that position. The
// frontal list starts with 8, so its first point after reordering is (8, 108), and old point 1
// comes last.
const QVector<int> kFrontalOrder {8, 7, 4, 3, 6, 5, 11, 10, 9, 2, 1};
const QVector<int> kProfileOrder {7, 1, 6, 3, 2, 9, 8, 4, 5};

// Writes the three files a package is made from, under the fixed names savePackage works with.
// Only the mesh text varies, so a test can give each package content of its own.
bool writeMesh(const QByteArray& obj)
{
    return writeFile(imagesPath(QStringLiteral("photo3d.obj")), obj)
           && writeFile(imagesPath(QStringLiteral("photo3d.mtl")), "newmtl skin\nmap_Kd photo3d1.png\n")
           && QImage(8, 8, QImage::Format_RGB32).save(imagesPath(QStringLiteral("photo3d1.png")), "PNG");
}

} // namespace

// The tests build on each other and rely on Qt Test running the slots in the order they are
// declared: point files written by one are uploaded again by a later one, the visit gains images
// on the way, and the stored 3D photo's name is handed on in m_stored.
class TestPhoto3DStore : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Declared before m_data, which is built with a pointer to this client, so the client is
    // destroyed after it.
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {nullptr};
    std::unique_ptr<CRecordsetData> m_data;
    QString m_downloads;
    QString m_stored; // the 3D photo stored by mode 0
    QString m_requestLog;

    // The requests the server saw whose path names `name`.
    int requestsNaming(const QString& name) const
    {
        // The log is read afresh on each call, so two calls around a step show how many requests
        // that step caused.
        int count = 0;
        for (const QJsonObject& entry : ktest::readJsonLines(m_requestLog))
            count += entry.value(QStringLiteral("path")).toString().contains(name) ? 1 : 0;
        return count;
    }

    // Looked up anew each time, so a test works with the visit as the tests before it left it.
    CRecordset recordset() const { return m_data->getRecordset(kKey); }

    // The server's file of a type, downloaded into a folder of its own.
    QByteArray serverFile(int fileType, const QString& name)
    {
        // The copy from an earlier download goes first; otherwise a download that wrote nothing
        // could pass with old bytes.
        QFile::remove(m_downloads + QLatin1Char('/') + name);
        if (CFileTransferHelper::downloadPatientFileFromServer(&m_client, fileType, name, m_downloads) != 0)
            return QByteArray();
        return readFile(m_downloads + QLatin1Char('/') + name);
    }

private slots:
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/server-requests.log");
        // The request log has to be asked for at the start, as requestsNaming() counts from that
        // file.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        const QString token = m_server.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(token);
        // The photo3d functions are called without a client, so the one set here decides which
        // server they talk to. Tests that need another server swap it and put this one back.
        CCommonstore::getInstance().setHttpClient(&m_client);
        CCommonstore::getInstance().setSettingData(&m_settings);
        m_data.reset(new CRecordsetData(&m_client));
        CCommonstore::getInstance().setRecordsetData(m_data.get());
        // Starts from an empty images folder, because later tests check whether files exist there
        // and a leftover would decide the answer.
        QDir(getImagesFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(getImagesFolder()));
        m_downloads = ktest::environment().root() + QStringLiteral("/downloads");
        QVERIFY(QDir().mkpath(m_downloads));
        // The order matters: the patient is chosen first, then the visits are read, and only then
        // the images of the one visit.
        QCOMPARE(m_data->setChartNo(kChart), 0);
        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        QCOMPARE(m_data->loadRecordsetImagesFromServer(kKey), 0);
        // The cephalogram and the lateral photo, with no 3D photo yet; the later counts of 3D
        // photos start from this state.
        QCOMPARE(m_data->getRecordsetImages(kKey).size(), 2);
    }
    void cleanupTestCase()
    {
        // The common store holds plain pointers to members of this object, so they are cleared
        // before the data behind them is destroyed.
        CCommonstore::getInstance().setRecordsetData(nullptr);
        CCommonstore::getInstance().setSettingData(nullptr);
        CCommonstore::getInstance().setHttpClient(nullptr);
        m_data.reset();
        m_server.stop();
    }

    void names()
    {
        QCOMPARE(photo3d::storedPointFileName(kPhoto), QStringLiteral("20240201_0002_photo3d.bpt.xml"));
        QCOMPARE(photo3d::sideFileServerName(kKey, kPhoto, QStringLiteral("bpt.xml")),
                 QStringLiteral("20240201_0002_photo3d_rs20240201_1.bpt.xml"));
        // Another key shows which parts vary: the image's own extension is dropped whatever it is,
        // month and day keep two digits, and the recordset number 12 is written as it is.
        QCOMPARE(photo3d::sideFileServerName(SRecordsetKey(QDate(2025, 3, 5), 12), QStringLiteral("20250305_0007.png"),
                                             QStringLiteral("bpt.xml")),
                 QStringLiteral("20250305_0007_photo3d_rs20250305_12.bpt.xml"));
    }

    void readStoredPoints_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<int>("result");
        QTest::addColumn<QVector<QPoint>>("points");
        QTest::newRow("count 11, 11 items") << pointArchive(11, numbered(11)) << 0 << numbered(11);
        QTest::newRow("count 11, 10 items") << pointArchive(11, numbered(10)) << -1 << QVector<QPoint>();
        // The count agrees with the items here, yet an archive without points is refused rather
        // than read as an empty success.
        QTest::newRow("count 0, no items") << pointArchive(0, {}) << -1 << QVector<QPoint>();
        QTest::newRow("missing file") << QByteArray() << -1 << QVector<QPoint>();
        QTest::newRow("not XML") << QByteArray("count 11\n<item>") << -1 << QVector<QPoint>();
        QTest::newRow("no val") << pointArchive(11, numbered(11), false) << -1 << QVector<QPoint>();
        // Also shows that the XML declaration, the doctype and the item version are not needed for
        // a file to be read.
        QTest::newRow("row missing is 0")
            << QByteArray("<boost_serialization><val><count>1</count><item><column>7</column></item></val>"
                          "</boost_serialization>")
            << 0 << QVector<QPoint> {QPoint(7, 0)};
        // The point itself is the one accepted in the row above; what differs is the 100000 nested
        // elements beside it, so the refusal comes from the depth and must come without exhausting
        // the stack.
        QTest::newRow("nested past the bound")
            << QByteArray("<boost_serialization><val><count>1</count><item><column>7</column></item><x>")
                   + QByteArray("<n>").repeated(100000) + QByteArray("</n>").repeated(100000)
                   + QByteArray("</x></val></boost_serialization>")
            << -1 << QVector<QPoint>();
    }
    void readStoredPoints()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QVector<QPoint>, points);
        const QString path = ktest::environment().root() + QStringLiteral("/points.bpt.xml");
        // Every row uses the same path, so the file of the row before must go, or the missing-file
        // row would read that one.
        QFile::remove(path);
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        // A marker point that no row contains: a failed read has to leave it untouched, and a
        // successful one has to replace it rather than append to it.
        QVector<QPoint> read {QPoint(-1, -1)};
        QCOMPARE(photo3d::readStoredPoints(path, &read), result);
        QCOMPARE(read, result == 0 ? points : QVector<QPoint> {QPoint(-1, -1)});
    }

    void reorderStoredPoints_data()
    {
        QTest::addColumn<bool>("frontal");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVector<int>>("order");
        QTest::newRow("frontal 11") << true << 11 << 0 << kFrontalOrder;
        QTest::newRow("profile 9") << false << 9 << 0 << kProfileOrder;
        // The number of points must fit the view exactly: 11 for frontal and 9 for profile. Each
        // count is also tried with the other view, where it is refused.
        QTest::newRow("frontal 10") << true << 10 << -1 << QVector<int>();
        QTest::newRow("frontal 9") << true << 9 << -1 << QVector<int>();
        QTest::newRow("profile 11") << false << 11 << -1 << QVector<int>();
    }
    void reorderStoredPoints()
    {
        QFETCH(bool, frontal);
        QFETCH(int, count);
        QFETCH(int, result);
        QFETCH(QVector<int>, order);
        QVector<QPoint> points = numbered(count);
        QCOMPARE(photo3d::reorderStoredPoints(&points, frontal), result);
        // A refused list must come back in its old order, not half rearranged. For the profile
        // view, nine points come back starting with (7, 107), (1, 101), (6, 106).
        QCOMPARE(points, result == 0 ? byNumbers(order) : numbered(count));
    }

    void storedPointsUploadedAndReadBack()
    {
        // Both images of the visit carry points; the server keeps them under the recordset's names.
        QVERIFY(writeFile(imagesPath(photo3d::storedPointFileName(kPhoto)), pointArchive(9, numbered(9))));
        // Locally the files carry the name without the recordset; the upload adds the
        // _rs20240201_1 part, which the downloads below ask for. These local files stay in place
        // for later tests.
        QVERIFY(writeFile(imagesPath(photo3d::storedPointFileName(kCeph)), pointArchive(11, numbered(11))));
        QCOMPARE(photo3d::uploadStoredPointFiles(recordset(), {QStringLiteral("Photo_Lateral"), QStringLiteral("Cephalo_Lateral")}),
                 0);
        QCOMPARE(serverFile(5, QStringLiteral("20240201_0002_photo3d_rs20240201_1.bpt.xml")), pointArchive(9, numbered(9)));
        QCOMPARE(serverFile(5, QStringLiteral("20240201_0001_photo3d_rs20240201_1.bpt.xml")),
                 pointArchive(11, numbered(11)));

        // Read back in landmark-list order; a point set of the wrong length is not used.
        QVector<QPoint> points;
        // The flag, not the image, selects the order and the expected length: false takes the nine
        // points of the photo, and true below takes the eleven of the cephalogram.
        QCOMPARE(photo3d::loadStoredPoints(recordset(), kPhoto, false, &points), 0);
        QCOMPARE(points, byNumbers(kProfileOrder));
        QCOMPARE(photo3d::loadStoredPoints(recordset(), kCeph, true, &points), 0);
        QCOMPARE(points, byNumbers(kFrontalOrder));
        // Emptied so that the check after the failure can show that nothing was written: nine
        // points read as frontal do not make eleven.
        points.clear();
        QCOMPARE(photo3d::loadStoredPoints(recordset(), kPhoto, true, &points), -1);
        QVERIFY(points.isEmpty());
    }

    // A stored point file that does not come: only the server's own "no such
    // file" says there are none (new points may be placed, the old copy
    // goes); a refusal or a reply that does not read keeps the copy here and
    // says the points could not be read.
    void storedPointsReadState_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QByteArray>("type");
        const QByteArray json("application/json");
        QTest::newRow("not found") << 404 << QByteArray(R"({"errorCode":404,"errorMessage":"File not found"})") << true
                                   << json;
        // A web server's 404 is no word of the imaging server's.
        QTest::newRow("not found without the report") << 404 << QByteArray() << false << json;
        QTest::newRow("not found, a web server's page")
            << 404 << QByteArray("<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>")
            << false << QByteArray("text/html");
        QTest::newRow("refused") << 500 << QByteArray(R"({"errorCode":500})") << false << json;
        // A successful status alone is not enough; a body without readable points counts as
        // unreadable and not as "there are none".
        QTest::newRow("empty body") << 200 << QByteArray() << false << json;
        QTest::newRow("not a point file") << 200 << QByteArray("{}") << false << json;
    }
    void storedPointsReadState()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, none);
        QFETCH(QByteArray, type);
        ktest::CRecordingHttpServer peer;
        QVERIFY(peer.start());
        // The same reply answers whatever is asked, so the outcome depends on the row's status,
        // body and type alone.
        peer.setDefaultReply({status, body, type, {}, 0, false});
        kprestclient::CHttpClient client;
        client.setBaseUrl(peer.baseUrl());
        CCommonstore::getInstance().setHttpClient(&client);
        // A failed check returns from the test at once, so the client is put back by a guard. The
        // guard is declared after the local client and therefore runs before that client is
        // destroyed, leaving no pointer to it in the common store.
        const auto restore = qScopeGuard([this] { CCommonstore::getInstance().setHttpClient(&m_client); });
        const QString kept = imagesPath(QStringLiteral("20240201_0002_photo3d_rs20240201_1.bpt.xml"));
        // A valid older copy under the server's name. It could be read as nine points, so the load
        // must not fall back on it when the server's answer fails.
        QVERIFY(writeFile(kept, pointArchive(9, numbered(9))));
        QVector<QPoint> points;
        kprestclient::CReadState read;
        QCOMPARE(photo3d::loadStoredPoints(recordset(), kPhoto, false, &points, &read), -1);
        QVERIFY(points.isEmpty());
        QCOMPARE(read.isNone(), none);
        // In these failing rows exactly one of the two states holds, so a caller can tell "no
        // points yet" from "could not find out".
        QCOMPARE(read.isUnreadable(), !none);
        // The callback may run only when the server itself said there is no file; this is the way
        // a caller gets leave to place new points.
        bool made = false;
        read.ifNone([&](const kprestclient::CServerNone&) { made = true; });
        QCOMPARE(made, none);
        // A 200 replaces the copy with what came; otherwise only "none" removes it.
        if (status != 200)
            QCOMPARE(QFile::exists(kept), !none);
    }

    void onlyTheFirstPhotoOfAModalityHasPoints()
    {
        // A second lateral photo in the visit, made after the first: it has no point file.
        const QString local = ktest::environment().root() + QStringLiteral("/second.jpg");
        QVERIFY(QImage(16, 16, QImage::Format_RGB32).save(local, "JPG"));
        QString second;
        // The server's name for the new image comes back in second; the row added below needs that
        // name to tie the file to the visit.
        QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_client, kChart, 0, QString(), local, &second, QString(),
                                                              QString()),
                 0);
        CRecordsetImage image(QStringLiteral("Photo_Lateral"), QDateTime::currentDateTime(), second, false, QDateTime(),
                              QString());
        QCOMPARE(image.addToRecordset(kKey), 0);
        QCOMPARE(m_data->getRecordsetImagesByModality(kKey, QStringLiteral("Photo_Lateral")).size(), 2);
        QVERIFY(!QFile::exists(imagesPath(photo3d::storedPointFileName(second))));
        // Success is expected although the second photo's point file is missing, because only the
        // first photo's file is required. When the first image of a listed modality has none, the
        // upload fails, as a later case shows.
        QCOMPARE(photo3d::uploadStoredPointFiles(recordset(), {QStringLiteral("Photo_Lateral")}), 0);
    }

    void newPackageStoredAsImage()
    {
        QVERIFY(writeMesh("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
        CRecordset rs = recordset();
        QString name;
        QCOMPARE(photo3d::savePackage(rs, 0, &name), 0);
        QVERIFY2(name.endsWith(QStringLiteral(".3dp")), qPrintable(name));
        const QVector<CRecordsetImage> photos = m_data->getRecordsetImagesByModality(kKey, QStringLiteral("Photo_3D"));
        QCOMPARE(photos.size(), 1);
        QCOMPARE(photos.first().getFileName(), name);
        // savePackage leaves the package it built in the images folder, so the server's bytes can
        // be compared with exactly what was sent.
        QCOMPARE(serverFile(0, name), readFile(imagesPath(QStringLiteral("photo3d.3dp"))));
        // The server lists it as a 3D photo (image kind 4, modality 7).
        QCOMPARE(m_data->downloadPatientImageList(), 0);
        // The patient's image list has to be fetched again first, since it is the server's own
        // record of the modality that is checked here.
        QCOMPARE(m_data->getPatientImageInfo(name).modality, 7);
        QString thumbnail;
        QVERIFY(photo3d::makeThumbnailFile(&thumbnail));
        QCOMPARE(thumbnail, imagesPath(QStringLiteral("3dphoto_thumbnail.png")));
        QCOMPARE(QImageReader(thumbnail).format(), QByteArray("png"));
        // Recognising the format needs little more than the start of the file; reading the whole
        // image proves that it decodes.
        QVERIFY(!QImageReader(thumbnail).read().isNull());

        // The recordset's own thumbnail is made with the photo, here and on
        // the server: the views that show the photo find it without asking.
        const QString keyed = CThumbnailManager::getThumbnailFileName(name, kKey);
        QVERIFY(!QImage::fromData(serverFile(1, keyed)).isNull());
        // Counted after the test's own download just above, so that this request is not mistaken
        // for one made by a view.
        const int asked = requestsNaming(keyed);
        for (int view = 0; view < 5; ++view) {
            // Each round takes a fresh image object, so a thumbnail held by an earlier object
            // cannot hide a new request to the server.
            CRecordsetImage shown = m_data->getRecordsetImagesByModality(kKey, QStringLiteral("Photo_3D")).value(0);
            QVERIFY(!shown.getThumbnailImage().isNull());
        }
        QCOMPARE(requestsNaming(keyed), asked);
        // Set only after all checks have passed. If one fails the name stays empty, and the tests
        // that need the stored photo stop at their first line.
        m_stored = name;
    }

    void modelUploadedBesideThePhoto()
    {
        QVERIFY(!m_stored.isEmpty());
        const QString model = ktest::environment().root() + QStringLiteral("/photo3d.fg");
        QVERIFY(writeFile(model, "fitted model"));
        QCOMPARE(photo3d::uploadModelFile(recordset(), model, m_stored), 0);
        // The model is named after the photo without its extension, with the recordset added: a
        // photo X.3dp gets X_rs20240201_1.fg.
        QCOMPARE(serverFile(4, QFileInfo(m_stored).baseName() + QStringLiteral("_rs20240201_1.fg")),
                 QByteArray("fitted model"));
    }

    void overwriteReplacesTheFirst3DPhoto_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 1") << 1;
        QTest::newRow("mode 2") << 2;
    }
    void overwriteReplacesTheFirst3DPhoto()
    {
        QFETCH(int, mode);
        QVERIFY(!m_stored.isEmpty());
        // The comment line with the mode gives each run a different mesh file, so the server's
        // copy cannot match by being left over from the run before.
        QVERIFY(writeMesh("v 0 0 0\nv 2 0 0\nv 0 2 0\nf 1 2 3\n# mode " + QByteArray::number(mode) + "\n"));
        // Stands for a copy of the photo downloaded earlier. Once the server's file is replaced
        // this copy is out of date, so the overwrite has to remove it.
        QVERIFY(writeFile(imagesPath(m_stored), "cached copy"));
        CRecordset rs = recordset();
        QString name;
        QCOMPARE(photo3d::savePackage(rs, mode, &name), 0);
        // An overwrite keeps the existing name and adds no second image to the visit, so whatever
        // refers to the photo by name still finds it.
        QCOMPARE(name, m_stored);
        QVERIFY(!QFile::exists(imagesPath(m_stored)));
        QCOMPARE(serverFile(0, m_stored), readFile(imagesPath(QStringLiteral("photo3d.3dp"))));
        QCOMPARE(m_data->getRecordsetImagesByModality(kKey, QStringLiteral("Photo_3D")).size(), 1);
    }

    void failuresStopAndLeaveTheNameAlone()
    {
        QVERIFY(!m_stored.isEmpty());
        ktest::CRecordingHttpServer refusing;
        QVERIFY(refusing.start());
        ktest::SScriptedReply refusal;
        refusal.status = 500;
        refusal.body = "{\"errorCode\":500}";
        refusal.contentType = "application/json";
        refusing.setDefaultReply(refusal);
        kprestclient::CHttpClient refusingClient;
        refusingClient.setBaseUrl(refusing.baseUrl());
        const QString model = ktest::environment().root() + QStringLiteral("/photo3d.fg");
        // All local files are in place before the refusing cases run, so those steps fail at the
        // server and not for want of a mesh.
        QVERIFY(writeMesh("v 0 0 0\n"));

        // One failing step: it gets a place for the new name and returns the result code. Steps
        // that produce no name ignore the pointer.
        struct SCase
        {
            const char* name = nullptr;
            bool refusingServer = false;
            std::function<int(QString*)> step;
        };
        const QStringList both {QStringLiteral("Photo_Lateral"), QStringLiteral("Cephalo_Lateral")};
        // The order counts, since some steps remove files that others need: the refused uploads
        // come while everything is present, and the case that deletes the photo on the server
        // comes last.
        const QVector<SCase> cases {
            {"points refused", true, [&](QString*) { return photo3d::uploadStoredPointFiles(recordset(), both); }},
            {"new package refused", true, [&](QString* n) { CRecordset rs = recordset(); return photo3d::savePackage(rs, 0, n); }},
            {"overwrite refused", true, [&](QString* n) { CRecordset rs = recordset(); return photo3d::savePackage(rs, 1, n); }},
            {"model refused", true, [&](QString*) { return photo3d::uploadModelFile(recordset(), model, m_stored); }},
            {"points download refused", true,
             [&](QString*) { QVector<QPoint> p; return photo3d::loadStoredPoints(recordset(), kPhoto, false, &p); }},
            {"point file missing", false,
             [&](QString*) {
                 // The lateral photo's file is still there from the earlier test, so one missing
                 // file among the requested modalities is enough to fail the call.
                 QFile::remove(imagesPath(photo3d::storedPointFileName(kCeph)));
                 return photo3d::uploadStoredPointFiles(recordset(), both);
             }},
            {"model missing", false,
             [&](QString*) { return photo3d::uploadModelFile(recordset(), model + QStringLiteral(".none"), m_stored); }},
            {"unknown mode", false, [&](QString* n) { CRecordset rs = recordset(); return photo3d::savePackage(rs, 3, n); }},
            {"mesh missing: no half package", false,
             [&](QString* n) {
                 // Mesh and texture remain, so the package could be begun but not completed.
                 QFile::remove(imagesPath(QStringLiteral("photo3d.mtl")));
                 CRecordset rs = recordset();
                 const int result = photo3d::savePackage(rs, 0, n);
                 // Returns 1, which fails the check for -1, if a package file is there afterwards.
                 // As earlier steps left one in the folder, this also demands that an old package
                 // does not survive a failed build.
                 return QFile::exists(imagesPath(QStringLiteral("photo3d.3dp"))) ? 1 : result;
             }},
            {"server file gone", false,
             [&](QString* n) {
                 // A failed preparation gives 1 instead of -1, so it cannot pass for the expected
                 // failure.
                 if (!writeMesh("v 0 0 0\n"))
                     return 1;
                 // Takes away the file while the visit still lists the photo, so the overwrite
                 // finds a name with nothing behind it on the server.
                 CFileTransferHelper::deletePatientFileFromServer(&m_client, 0, m_stored);
                 CRecordset rs = recordset();
                 return photo3d::savePackage(rs, 2, n);
             }},
        };
        for (const SCase& c : cases) {
            CCommonstore::getInstance().setHttpClient(c.refusingServer ? &refusingClient : &m_client);
            // The server keeps counting across cases, so the number before the step is needed to
            // see whether this step reached it.
            const int requests = refusing.requestCount();
            // A marker value: a failing step must leave the caller's name as it was, so that it
            // never looks like a stored photo.
            QString name = QStringLiteral("kept");
            const int result = c.step(&name);
            // Put back before the checks, because a failed check leaves the function at once and
            // the refusing client is a local of it.
            CCommonstore::getInstance().setHttpClient(&m_client);
            QVERIFY2(result == -1, c.name);
            QVERIFY2(name == QStringLiteral("kept"), c.name);
            // Shows that the step failed on the server's refusal and did not give up before
            // asking; the other cases fail for local reasons or a missing file and are not held to
            // this.
            QVERIFY2(!c.refusingServer || refusing.requestCount() > requests, c.name);
        }
        // Nothing new reached the visit.
        QCOMPARE(m_data->getRecordsetImagesByModality(kKey, QStringLiteral("Photo_3D")).size(), 1);
    }
};

KALVORA_TEST_MAIN(TestPhoto3DStore)
#include "test_photo3dstore.moc"
