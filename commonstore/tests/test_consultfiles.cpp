// User content uploads, server thumbnails and system file deletions, and the
// consultation thumbnail caches: on the wire, in the log and on disk.
#include "cimagingserverstandin.h"
#include "sconsultcontent.h"
#include "programfolders.h"
#include "rsfixture.h"
#include "serverfixture.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"

#include <QElapsedTimer>
#include <QtTest>

using kalvora::CCommonstore;
using kalvora::CFileTransferHelper;

namespace {

// Leaves the other fields at their defaults; the thumbnail tests here set only a path and a
// category.
consultds::SConsultContent content(const QString& path, int categoryType)
{
    consultds::SConsultContent c;
    c.strContentFilePath = path;
    c.nCategoryType = categoryType;
    return c;
}

QString consultPath(const QString& name) { return kalvora::getConsultFolder() + QLatin1Char('/') + name; }
QString layoutPath(const QString& name) { return kalvora::getConsultLayoutFolder() + QLatin1Char('/') + name; }

// Creates missing parent folders first, since QFile does not. A file already there is replaced,
// and a short write counts as failure, so callers can wrap the call in QVERIFY.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Written as method, space and path, the form in which m_routes->calls() lists a request.
const QString kPackage = QStringLiteral("POST /api/v1/fs/multifilesinone");

} // namespace

// Runs the transfer helper and the thumbnail manager against a recording HTTP server with scripted
// replies, then checks the return code, the request sent, the log line and the files left on disk.
// The helper is handed its client in each call, while the manager's calls carry none and depend on
// the one set in CCommonstore. Server, client and local picture are shared by all tests; init()
// resets the routes and empties both thumbnail folders before each test or data row. Only
// standinFlow() works against a fuller server, with a client of its own.
class TestConsultFiles : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    // Holds a pointer to m_server, so it is declared after it and therefore destroyed before it.
    std::unique_ptr<rstest::CRoutes> m_routes;
    QString m_local;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_routes = std::make_unique<rstest::CRoutes>(&m_server);
        CCommonstore::getInstance().setHttpClient(&m_client);
        // Every upload that gets as far as sending reads this one file, so no test may change or
        // delete it. The space in its name also runs through the form fields and log texts.
        m_local = ktest::environment().root() + QStringLiteral("/local/smile photo.jpg");
        QVERIFY(writeFile(m_local, rstest::jpeg(8, 8)));
    }
    // The store would otherwise keep a pointer to m_client after this object is gone.
    void cleanupTestCase() { CCommonstore::getInstance().setHttpClient(nullptr); }
    void init()
    {
        m_routes->reset();
        // A thumbnail left by an earlier test would count as present and shrink or suppress the
        // next download. Removing a folder that does not exist is harmless.
        QDir(kalvora::getConsultFolder()).removeRecursively();
        QDir(kalvora::getConsultLayoutFolder()).removeRecursively();
    }

    void uploadUserContent()
    {
        CLogCapture log({QStringLiteral("Main")});
        m_routes->set("POST", "/api/v1/fs/sysfiles",
                      rstest::reply(200, R"({"errorCode":0,"updatedFileName":"smile photo_3.jpg"})"));
        // A marker rather than an empty string, so that an out name left alone can be told from
        // one that was cleared.
        QString stored = QStringLiteral("unset");
        QCOMPARE(CFileTransferHelper::uploadUserContentFile(&m_client, m_local, 7, QStringLiteral("smile photo.jpg"),
                                                            QStringLiteral("Cases/smile photo.jpg"), QStringLiteral("jpg"),
                                                            2, true, &stored), 0);
        // The name to use from here on is the server's: "smile photo.jpg" was sent, and "smile
        // photo_3.jpg" comes back from updatedFileName.
        QCOMPARE(stored, QStringLiteral("smile photo_3.jpg"));
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.part("type")->body, QByteArray("SCU"));
        QCOMPARE(r.part("categoryId")->body, QByteArray("7"));
        QCOMPARE(r.part("contentFilePath")->body, QByteArray("Cases/smile photo.jpg"));
        QCOMPARE(r.part("favorite")->body, QByteArray("true"));
        QCOMPARE(r.part("contentId")->body, QByteArray("0"));
        // Builds the picture a second time instead of reading the file, so rstest::jpeg() has to
        // give the same bytes for the same size.
        QCOMPARE(r.part("attachedFile")->body, rstest::jpeg(8, 8));
        QVERIFY(log.contains(QStringLiteral("CPostSysFiles : A user content file has been uploaded on server. "
                                            "(File Type : SCU) (File Name : %1).").arg(m_local)));

        // An error code in a reply without a network error is a failure; the out name stays.
        m_routes->set("POST", "/api/v1/fs/sysfiles", rstest::reply(200, R"({"errorCode":5,"updatedFileName":"x"})"));
        stored = QStringLiteral("unset");
        QCOMPARE(CFileTransferHelper::uploadUserContentFile(&m_client, m_local, 7, QStringLiteral("a.jpg"), QString(),
                                                            QString(), 0, false, &stored), -1);
        QCOMPARE(stored, QStringLiteral("unset"));
        // Network error 0 beside response code 5 shows that the body alone made this call fail.
        // The caller gets -1, not the 5, which appears only in the log.
        QVERIFY(log.contains(QStringLiteral("CPostSysFiles : QNetworkReply::NetworkError (0), Quellar Response Error Code (5), "
                                            "File Name (%1)").arg(m_local)));
    }

    void uploadRefusals()
    {
        CLogCapture log({QStringLiteral("Main")});
        QString stored = QStringLiteral("unset");
        const QString missing = ktest::environment().root() + QStringLiteral("/local/missing.jpg");
        // The missing file is found before anything is sent: its own code -6009, no request, and
        // one log line naming the path.
        QCOMPARE(CFileTransferHelper::uploadUserContentFile(&m_client, missing, 1, QStringLiteral("m.jpg"), QString(),
                                                            QString(), 0, false, &stored), -6009);
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().contains(missing));
        // Drops the line about the missing file, so the isEmpty() check below speaks only for the
        // three calls without a client.
        log.clear();
        QCOMPARE(CFileTransferHelper::uploadUserContentFile(nullptr, m_local, 1, QStringLiteral("m.jpg"), QString(),
                                                            QString(), 0, false, &stored), -1);
        QCOMPARE(CFileTransferHelper::createUserContentThumbnail(nullptr, QStringLiteral("a.jpg")), -1);
        QCOMPARE(CFileTransferHelper::deleteSystemFileFromServer(nullptr, 23, QStringLiteral("a.jpg")), -1);
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(stored, QStringLiteral("unset"));
    }

    void serverThumbnail()
    {
        CLogCapture log({QStringLiteral("Main")});
        // The route is matched on the encoded path, with the space as %20, while the log shows the
        // plain name.
        const QString target = QStringLiteral("/api/v1/fs/sysfilesforthumbnailbytypeandname/type/SCU/name/smile%20photo_3.jpg");
        m_routes->set("GET", target, rstest::ok());
        QCOMPARE(CFileTransferHelper::createUserContentThumbnail(&m_client, QStringLiteral("smile photo_3.jpg")), 0);
        QVERIFY(log.contains(QStringLiteral("CGetSysfilesForThumbnailByTypeAndName : A user content thumbnail file has been "
                                            "created on server. (File Name : smile photo_3.jpg).")));
        m_routes->set("GET", target, rstest::reply(415, R"({"errorCode":415})"));
        QCOMPARE(CFileTransferHelper::createUserContentThumbnail(&m_client, QStringLiteral("smile photo_3.jpg")), -1);
        // Looks at the last line only, because the log still holds the success line of the first
        // call, which names the same file.
        QVERIFY(log.lines().last().endsWith(QStringLiteral("File Name (smile photo_3.jpg)")));
    }

    // The type is a number that must map to a three-letter code: 23 gives SCU, 24 gives UTH, and
    // 25 is already outside the range. PHI, 10, is refused although its neighbour 11 is accepted.
    // Refused rows leave the code empty because the test returns before using it.
    void deleteSystemFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("code");
        QTest::newRow("PHI refused") << 10 << -6009 << "";
        QTest::newRow("past the list") << 25 << -6009 << "";
        QTest::newRow("SET") << 11 << 0 << "SET";
        QTest::newRow("SCU") << 23 << 0 << "SCU";
        QTest::newRow("UTH") << 24 << 0 << "UTH";
    }
    void deleteSystemFile()
    {
        QFETCH(int, type);
        QFETCH(int, result);
        QFETCH(QString, code);
        CLogCapture log({QStringLiteral("Main")});
        m_routes->set("DELETE", "/api/v1/fs/sysfiles", rstest::ok());
        QCOMPARE(CFileTransferHelper::deleteSystemFileFromServer(&m_client, type, QStringLiteral("Clip 1.mp4")), result);
        // A refused type is silent, unlike the missing upload file, which returns the same -6009
        // but logs a line.
        if (result != 0) {
            QCOMPARE(m_server.requestCount(), 0);
            QVERIFY(log.lines().isEmpty());
            return;
        }
        // QJsonObject compares without regard to key order. Here contentId is the number 0,
        // whereas the upload form sends it as the text "0".
        QCOMPARE(m_server.last().json(), (QJsonObject {{"type", code}, {"name", "Clip 1.mp4"}, {"contentId", 0}}));
        QVERIFY(log.contains(QStringLiteral("CDeleteSysFiles : A system file has been deleted. (File Type : %1) "
                                            "(File Name : Clip 1.mp4).").arg(code)));
    }

    // The caller's wait bounds the request: a silent server ends the upload at that wait.
    void uploadEndsAtCallersWait()
    {
        qputenv("KALVORA_WAIT_TRANSFER", "300");
        m_routes->set("POST", "/api/v1/fs/sysfiles", servertest::silence());
        QElapsedTimer timer;
        timer.start();
        // Also passes no out name, so the failing path has to cope with nullptr there.
        const int result = CFileTransferHelper::uploadUserContentFile(&m_client, m_local, 1, QStringLiteral("a.jpg"),
                                                                      QString(), QString(), 0, false, nullptr);
        // Unset before the first check, because a failing QCOMPARE returns at once and would leave
        // the short wait in force for later tests.
        qunsetenv("KALVORA_WAIT_TRANSFER");
        QCOMPARE(result, -1);
        // A loose limit of ten seconds: it tolerates a slow machine but still catches an upload
        // that ignores the caller's wait.
        QVERIFY(timer.elapsed() < 10000);
    }

    void layoutThumbnails()
    {
        CLogCapture log({QStringLiteral("Main")});
        // The server lists none: nothing requested or written.
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LCI", rstest::reply(200, R"({"errorCode":0,"fileList":[]})"));
        QCOMPARE(CThumbnailManager::downloadConsultLayoutThumbnails(), 0);
        QCOMPARE(m_routes->calls(), QStringList {"GET /api/v1/fs/sysfilesbytype/type/LCI"});
        QVERIFY(!QFile::exists(layoutPath(QStringLiteral("ConsultLayoutThumbnails.zip"))));
        QVERIFY(log.contains(QStringLiteral("CThumbnailManager: downloadConsultLayoutThumbnails")));

        m_server.clear();
        // With Layout_A.jpg already on disk and both names listed, only Layout_B.jpg may be asked
        // for below.
        QVERIFY(writeFile(layoutPath(QStringLiteral("Layout_A.jpg")), rstest::jpeg(3, 3)));
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LCI",
                      rstest::reply(200, R"({"errorCode":0,"fileList":["Layout_A.jpg","Layout_B.jpg"]})"));
        // The second entry's name climbs out of the layout folder. It must not be written where it
        // points, and it must not fail the download of the good entry either.
        m_routes->set("POST", "/api/v1/fs/multifilesinone",
                      rstest::file(rstest::zipBytes({{"Layout_B.jpg", rstest::jpeg(5, 4)}, {"../escape.jpg", "x"}})));
        QCOMPARE(CThumbnailManager::downloadConsultLayoutThumbnails(), 0);
        const QJsonObject body = m_server.last().json();
        QCOMPARE(body.value("fileType").toArray(), QJsonArray {"LCI"});
        QCOMPARE(body.value("fileName").toArray(), QJsonArray {"Layout_B.jpg"});
        // 5 by 4 is the size packed in the archive, so the file was really extracted from it.
        QCOMPARE(QImage(layoutPath(QStringLiteral("Layout_B.jpg"))).size(), QSize(5, 4));
        QVERIFY(QFile::exists(layoutPath(QStringLiteral("ConsultLayoutThumbnails.zip"))));
        QVERIFY(!QFile::exists(kalvora::getConsultLayoutFolder() + QStringLiteral("/../escape.jpg")));

        // All present: the list is asked for, no archive.
        m_server.clear();
        // The route still lists both layouts, and Layout_B.jpg is now on disk from the previous
        // call, so nothing is missing.
        QCOMPARE(CThumbnailManager::downloadConsultLayoutThumbnails(), 0);
        QVERIFY(!m_routes->calls().contains(kPackage));
    }

    void contentThumbnails()
    {
        CLogCapture log({QStringLiteral("Main")});
        QCOMPARE(CThumbnailManager::downloadConsultContentThumbnails({}), 0);
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(log.lines().isEmpty());

        m_routes->set("POST", "/api/v1/fs/multifilesinone",
                      rstest::file(rstest::zipBytes({{"Class2_t.jpg", rstest::jpeg(4, 4)}, {"Smile_t.jpg", rstest::jpeg(6, 6)}})));
        // Chosen to cover both type codes and a name clash: categories 1 and 2 ask for STH and
        // category 3 for UTH, while the first and third paths both shorten to Class2_t.jpg.
        const QVector<consultds::SConsultContent> contents {content(QStringLiteral("Cases/Class2.before.mp4"), 1),
                                                           content(QStringLiteral("Smile.jpg"), 3),
                                                           content(QStringLiteral("x/Class2.after.mov"), 2)};
        QCOMPARE(CThumbnailManager::downloadConsultContentThumbnails(contents), 0);
        QCOMPARE(m_server.requestCount(), 1);
        const QJsonObject body = m_server.last().json();
        QCOMPARE(body.value("fileType").toArray(), (QJsonArray {"STH", "UTH", "STH"}));
        // The two arrays run in parallel, one entry per content in the given order. The shared
        // name is asked for twice, not merged.
        QCOMPARE(body.value("fileName").toArray(), (QJsonArray {"Class2_t.jpg", "Smile_t.jpg", "Class2_t.jpg"}));
        QCOMPARE(QImage(consultPath(QStringLiteral("Smile_t.jpg"))).size(), QSize(6, 6));

        m_server.clear();
        QCOMPARE(CThumbnailManager::downloadConsultContentThumbnails(contents), 0);
        // Unlike the layouts, there is no list to fetch first, so a full cache means no request at
        // all.
        QCOMPARE(m_server.requestCount(), 0);

        // A failed archive download gives the helper's code; the last good archive stays whole.
        const QByteArray archive = rstest::zipBytes({{"Class2_t.jpg", rstest::jpeg(4, 4)}, {"Smile_t.jpg", rstest::jpeg(6, 6)}});
        QFile kept(consultPath(QStringLiteral("consult_content_thumbnails.zip")));
        // The body claims errorCode 0, so the HTTP status 500 alone has to make this a failure.
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::reply(500, "{\"errorCode\":0}"));
        // New_t.jpg is not cached, which forces the request that then fails.
        QCOMPARE(CThumbnailManager::downloadConsultContentThumbnails({content(QStringLiteral("New.pdf"), 1)}), -1);
        QVERIFY(log.contains(QStringLiteral("Failed to download consult content thumbnail files: -1")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), archive);
        QVERIFY(QFile::exists(consultPath(QStringLiteral("Smile_t.jpg"))));
    }

    void thumbnailNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The folder goes, and the name is cut at its first dot, not its last: "Class2.before.mp4"
        // becomes "Class2" plus "_t.jpg".
        QTest::newRow("dots in the name") << "Cases/Class2.before.mp4" << "Class2_t.jpg";
        QTest::newRow("no folder") << "Smile.jpg" << "Smile_t.jpg";
        QTest::newRow("no dot") << "notes" << "notes_t.jpg";
    }
    void thumbnailNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(CThumbnailManager::getContentThumbnailFileName(path), name);
    }

    // init() has emptied the cache, so each row gets the stock picture chosen by suffix, whatever
    // its case. Unknown or missing suffixes share the default picture.
    void contentPictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("picture");
        QTest::newRow("DICOM, any case") << "Scan.DCM" << ":/images/img/img_smv.png";
        QTest::newRow("movie") << "a/clip.Mp4" << ":/images/img/img_movie.jpg";
        QTest::newRow("pdf") << "doc.pdf" << ":/images/img/img_pdf.jpg";
        QTest::newRow("slides") << "talk.pptx" << ":/images/img/img_ppt.jpg";
        QTest::newRow("word") << "letter.doc" << ":/images/img/img_word.jpg";
        QTest::newRow("text") << "notes.txt" << ":/images/img/img_default.png";
        QTest::newRow("no suffix") << "notes" << ":/images/img/img_default.png";
    }
    void contentPictures()
    {
        QFETCH(QString, path);
        QFETCH(QString, picture);
        const QImage expected(picture);
        // Two null images compare equal, so without this check a picture missing from the
        // resources would let the test pass.
        QVERIFY(!expected.isNull());
        QCOMPARE(CThumbnailManager::getContentThumbnail(path), expected);
    }

    void cachedThumbnailWins()
    {
        QVERIFY(writeFile(consultPath(QStringLiteral("Scan_t.jpg")), rstest::jpeg(7, 5)));
        QCOMPARE(CThumbnailManager::getContentThumbnail(QStringLiteral("Scan.dcm")).size(), QSize(7, 5));
        // A cached file that cannot be decoded still wins: the result is a null image, not the
        // stock PDF picture.
        QVERIFY(writeFile(consultPath(QStringLiteral("Broken_t.jpg")), "not a picture"));
        QVERIFY(CThumbnailManager::getContentThumbnail(QStringLiteral("Broken.pdf")).isNull());
    }

    // Against the stand-in: a user content goes up, gets its server thumbnail,
    // the caches fill once, and the content is deleted.
    void standinFlow()
    {
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        CCommonstore::getInstance().setHttpClient(&client);
        CLogCapture log({QStringLiteral("Main")});

        QCOMPARE(CThumbnailManager::downloadConsultLayoutThumbnails(), 0);
        QCOMPARE(QDir(kalvora::getConsultLayoutFolder()).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 4);
        QCOMPARE(log.lines().filter(QStringLiteral("CPostMultiFilesInOne : A zip file")).size(), 1);
        QCOMPARE(CThumbnailManager::downloadConsultLayoutThumbnails(), 0);
        // The count stays at one across both calls, which shows that the second call fetched no
        // archive.
        QCOMPARE(log.lines().filter(QStringLiteral("CPostMultiFilesInOne : A zip file")).size(), 1);

        QString stored;
        QCOMPARE(CFileTransferHelper::uploadUserContentFile(&client, m_local, 2, QStringLiteral("Braces.jpg"),
                                                            QStringLiteral("Braces.jpg"), QStringLiteral("jpg"), 1, false,
                                                            &stored), 0);
        QCOMPARE(stored, QStringLiteral("Braces.jpg"));
        // Has to come before the download below, which collects this thumbnail from the server.
        QCOMPARE(CFileTransferHelper::createUserContentThumbnail(&client, stored), 0);
        // Category 3 and category 1 together, so one call covers a user content and a system
        // content.
        QCOMPARE(CThumbnailManager::downloadConsultContentThumbnails({content(stored, 3), content(QStringLiteral("Class2.mp4"), 1)}), 0);
        QVERIFY(!CThumbnailManager::getContentThumbnail(stored).isNull());
        // The image above could also be a stock picture; only the files on disk prove that the
        // cache was filled.
        QVERIFY(QFile::exists(consultPath(QStringLiteral("Braces_t.jpg"))));
        QVERIFY(QFile::exists(consultPath(QStringLiteral("Class2_t.jpg"))));

        QCOMPARE(CFileTransferHelper::deleteSystemFileFromServer(&client, 23, stored), 0);
        // Type 23 is SCU, as uploaded. The first delete removed the file, so repeating it must
        // report failure.
        QCOMPARE(CFileTransferHelper::deleteSystemFileFromServer(&client, 23, stored), -1);
        // The local client dies when this method returns, so the store is pointed back at the
        // shared one first.
        CCommonstore::getInstance().setHttpClient(&m_client);
    }
};

KALVORA_TEST_MAIN(TestConsultFiles)
#include "test_consultfiles.moc"
