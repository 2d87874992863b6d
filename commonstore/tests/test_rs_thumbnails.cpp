// Thumbnail packages: placeholders, zip extraction into the images folder
// (flat, except under "Custom", never outside), and the recordset and patient
// downloads against the recording loopback server.
#include "ctestenvironment.h"
#include "logcapture.h"
#include "rsfixture.h"

#include "chttpclient.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "hostilepictures.h"
#include "localcopyname.h"
#include "peakresident.h"
#include "picturewalk.h"
#include "programfolders.h"
#include "sconsultcontent.h"
#include "thumbnail/cthumbnailmanager.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kalvora;
using rstest::reply;

namespace {

const QString kChart = QStringLiteral("C1");
// Thumbnails of this recordset end in _rs20240201_2: the date without dashes, then the sequence
// number.
const SRecordsetKey kKey(QDate(2024, 2, 1), 2);
// Method and path in the form in which calls() lists a recorded request.
const QString kPackageRequest = QStringLiteral("POST /api/v1/fs/multifilesinone");

ktest::SScriptedReply jsonReply(const QJsonObject& object)
{
    return reply(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Hidden files count too, so a leftover under a dot name is not missed. A folder that does not
// exist gives 0.
qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// Paths are relative to the folder and sorted, since the iterator promises no order. Only files
// are listed: empty folders do not show, and a folder that does not exist gives an empty list, the
// same as an empty one.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// The tests script the server's replies by route, call CThumbnailManager, and then check its
// result, the requests the server recorded and the files left in the folder. A thumbnail already
// present is not asked for, so which files a test writes beforehand decides what the request
// holds. QObject has to stay the first base, as moc demands.
class TestRsThumbnails : public QObject, rstest::CRecordsetFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startFixture({QStringLiteral("Main"), QStringLiteral("CommonModule")})); }
    void cleanupTestCase() { stopFixture(); }
    void init()
    {
        // Runs before each test and each data row. A thumbnail left by an earlier row would count
        // as present and suppress the request that the next row expects.
        rstest::clearImagesFolder();
        m_routes->reset();
        newRecordsetData();
    }
    void cleanup() { dropRecordsetData(); }

    // Each row pairs a modality with the built-in picture that stands for it while there is no
    // thumbnail.
    void placeholders_data()
    {
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QString>("resource");
        QTest::newRow("first") << "Photo_Lateral" << "img_lateralphoto";
        QTest::newRow("lateral cephalogram") << "Cephalo_Lateral" << "img_lateralfilm";
        // Names are matched with their case, so this one falls back to the default picture like an
        // unknown modality.
        QTest::newRow("lower case is not a name") << "cephalo_lateral" << "img_default";
        QTest::newRow("first extra image") << "Extra1" << "img_extraimage1";
        QTest::newRow("ninth extra image") << "Extra9" << "img_extraimage9";
        // Extra1 to Extra9 keep their number, and from 10 on the photo number is the extra number
        // less 9: Extra10 gives 1, Extra15 gives 6.
        QTest::newRow("tenth extra is the first extra photo") << "Extra10" << "img_extraphoto1";
        QTest::newRow("last extra photo") << "Extra15" << "img_extraphoto6";
        QTest::newRow("captured") << "Captured" << "img_default";
        QTest::newRow("unknown") << "Elsewhere" << "img_default";
    }
    void placeholders()
    {
        QFETCH(QString, modality);
        QFETCH(QString, resource);
        const QImage expected(QStringLiteral(":/images/img/%1.png").arg(resource));
        // Two null images compare equal, so a wrong resource path could otherwise pass unnoticed.
        QVERIFY(!expected.isNull());
        QCOMPARE(CThumbnailManager::getDefaultThumbnail(modality), expected);
    }

    // The look-up turns IMG_0001.dcm into IMGt_0001.jpg and reads that from the images folder;
    // with no such file the result is a null image. Width and height differ, so swapped sides
    // would show.
    void cachedThumbnail()
    {
        QVERIFY(CThumbnailManager::getThumbByImageFilename(QStringLiteral("IMG_0001.dcm")).isNull());
        QVERIFY(rstest::writeImagesFile(QStringLiteral("IMGt_0001.jpg"), rstest::jpeg(12, 8)));
        QCOMPARE(CThumbnailManager::getThumbByImageFilename(QStringLiteral("IMG_0001.dcm")).size(), QSize(12, 8));
        QCOMPARE(CThumbnailManager::getThumbnailFolder(), getImagesFolder());
    }

    // Needed because the order of names made by localCopyName is not obvious, while filesUnder
    // returns a sorted list. Although it stands among the slots, Qt Test does not run it, since it
    // takes an argument and returns a value.
    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }
    // The first column holds the names inside the archive, the second the files expected below the
    // destination afterwards.
    void extraction_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("files");
        // Only Custom keeps its folders. An entry under another folder is written at the top under
        // the name localCopyName makes from its whole path, and one without a folder keeps its
        // name.
        QTest::newRow("flat except under Custom")
            << QStringList{"Custom/a/b.jpg", "x/y.jpg", "top.jpg"}
            << sorted({"Custom/a/b.jpg", "top.jpg", kalvora::localCopyName("x/y.jpg")});
        // Two entries that end alike are two files; neither takes the bare name.
        QTest::newRow("ending alike in two folders")
            << QStringList{"x/y.jpg", "z/y.jpg", "y.jpg"}
            << sorted({"y.jpg", kalvora::localCopyName("x/y.jpg"), kalvora::localCopyName("z/y.jpg")});
        // Names ending in a slash are folders and produce no file of their own.
        QTest::newRow("folder entries") << QStringList{"Custom/", "Custom/c/", "Custom/c/d.jpg", "dir/"}
                                        << QStringList{"Custom/c/d.jpg"};
        // Five ways out: climbing directly, climbing back out of Custom, an absolute path, a drive
        // letter, and climbing with backslashes. The last entry, ok.jpg, shows that a skipped
        // entry does not stop the ones after it.
        QTest::newRow("escaping entries are skipped")
            << QStringList{"../up.jpg", "Custom/../../up2.jpg", "/abs.jpg", "C:/drive.jpg", "x\\..\\..\\back.jpg",
                           "ok.jpg"}
            << QStringList{"ok.jpg"};
        // The folder rule needs Custom as a whole path part; a file name that merely begins with
        // it is an ordinary one.
        QTest::newRow("Custom prefix without a folder") << QStringList{"CustomName.jpg"} << QStringList{"CustomName.jpg"};
    }
    void extraction()
    {
        QFETCH(QStringList, entries);
        // The row's tag names its folder, so rows do not see one another's files, and removing it
        // first clears what an earlier run left.
        const QString root = ktest::environment().root() + QStringLiteral("/extract/") + QTest::currentDataTag();
        QDir(root).removeRecursively();
        const QString destination = root + QStringLiteral("/Images");
        QVERIFY(QDir().mkpath(destination));
        QList<QPair<QString, QByteArray>> content;
        // Each file's content is its own entry name; folder entries stay empty.
        for (const QString& entry : entries)
            content.append({entry, entry.endsWith(QLatin1Char('/')) ? QByteArray() : entry.toUtf8()});
        const QString package = root + QStringLiteral("/package.zip");
        QVERIFY(rstest::makeZip(package, content));

        // The result is 0 for the rows with skipped entries too: skipping is not a failure.
        QCOMPARE(CThumbnailManager::extractZipFile(package, destination, CThumbnailManager::kImageThumbnailZipBound), 0);
        QTEST(filesUnder(destination), "files");
        // Nothing lands beside or above the destination.
        QStringList everything{QStringLiteral("package.zip")};
        for (const QString& file : filesUnder(destination))
            everything << QStringLiteral("Images/") + file;
        everything.sort();
        QCOMPARE(filesUnder(root), everything);
        // An absolute path lands outside the root, where the listing above cannot see it.
        QVERIFY(!QFile::exists(QStringLiteral("/abs.jpg")));
    }

    void extractionThroughALink()
    {
        // "Custom" inside the folder leads elsewhere: its entries are skipped.
        const QString root = ktest::environment().root() + QStringLiteral("/linked");
        QDir(root).removeRecursively();
        const QString destination = root + QStringLiteral("/Images");
        QVERIFY(QDir().mkpath(destination));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/outside")));
        // The link is made at Images/Custom and points to the outside folder. Nothing in the text
        // of Custom/z.jpg gives this away, so a check of the entry name alone would let it
        // through; the path on disk has to be looked at as well.
        QVERIFY(QFile::link(root + QStringLiteral("/outside"), destination + QStringLiteral("/Custom")));
        const QString package = root + QStringLiteral("/package.zip");
        QVERIFY(rstest::makeZip(package, {{"Custom/z.jpg", "z"}, {"flat.jpg", "f"}}));
        QCOMPARE(CThumbnailManager::extractZipFile(package, destination, CThumbnailManager::kImageThumbnailZipBound), 0);
        // Had the link been followed, z.jpg would be here. The flat entry is still unpacked, so
        // only the entries under the link are dropped.
        QVERIFY(QDir(root + QStringLiteral("/outside")).entryList(QDir::Files).isEmpty());
        QVERIFY(QFile::exists(destination + QStringLiteral("/flat.jpg")));
    }

    // An unreadable archive and a missing one both give -1, while a valid archive without entries
    // gives 0, since there is nothing to do.
    void extractionFailures()
    {
        const QString root = ktest::environment().root();
        QFile broken(root + QStringLiteral("/broken.zip"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a zip archive");
        // Closed before the extraction so that the bytes are on disk when the file is read.
        broken.close();
        QCOMPARE(CThumbnailManager::extractZipFile(broken.fileName(), root + QStringLiteral("/out"), CThumbnailManager::kImageThumbnailZipBound), -1);
        QCOMPARE(CThumbnailManager::extractZipFile(root + QStringLiteral("/missing.zip"), root + QStringLiteral("/out"), CThumbnailManager::kImageThumbnailZipBound), -1);
        QVERIFY(rstest::makeZip(root + QStringLiteral("/empty.zip"), {}));
        QCOMPARE(CThumbnailManager::extractZipFile(root + QStringLiteral("/empty.zip"), root + QStringLiteral("/out"), CThumbnailManager::kImageThumbnailZipBound), 0);
    }

    void recordsetThumbnails()
    {
        // The path spells out kChart and kKey: chart C1, date 2024-02-01, sequence number 2.
        const QString imagesTarget =
            QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/C1/createddate/2024-02-01/seqno/2");
        auto image = [](const QString& file) {
            return QJsonObject{{"modality", "Panorama"}, {"fileName", file}, {"registeredFileName", file}};
        };
        m_routes->set("GET", imagesTarget,
                      jsonReply({{"errorCode", 0}, {"recordsetImages", QJsonArray{image("A_01.dcm"), image("B_02.dcm")}}}));
        // Made by hand with the key and without images. The same object is used again once m_data
        // has loaded the list, so the images are found through the key and not through a copy held
        // here; the chart number C1 in the archive's name likewise comes from m_data.
        CRecordset recordset(QStringLiteral("Pre"), kKey, 0, QString(), QString());

        // No images: nothing to fetch.
        QCOMPARE(CThumbnailManager::downloadRecordsetThumbnails(recordset), 0);
        QCOMPARE(m_server.requestCount(), 0);

        QCOMPARE(m_data->setChartNo(kChart), 0);
        m_data->loadRecordsetImagesFromServer(kKey);
        // A_01.dcm has its thumbnail now, so only the one of B_02.dcm is missing and may be asked
        // for.
        QVERIFY(rstest::writeImagesFile(QStringLiteral("At_01_rs20240201_2.jpg"), rstest::jpeg(4, 4)));
        // Forgets the image list request, so that the checks below see only what the thumbnail
        // download sends.
        m_server.clear();
        // A second entry that reduces to the same name is another file: not unpacked over the first.
        const QByteArray package = rstest::zipBytes(
            {{"B/Bt_02_rs20240201_2.jpg", rstest::jpeg(6, 6)}, {"C/Bt_02_rs20240201_2.jpg", rstest::jpeg(7, 7)}});
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::file(package));

        QCOMPARE(CThumbnailManager::downloadRecordsetThumbnails(recordset), 0);
        QCOMPARE(m_routes->calls(), QStringList{kPackageRequest});
        const QJsonObject body = m_server.last().json();
        QCOMPARE(body.value("fileType").toArray(), QJsonArray{"THM"});
        QCOMPARE(body.value("fileName").toArray(), QJsonArray{"Bt_02_rs20240201_2.jpg"});
        QVERIFY(m_log->contains(QStringLiteral("downloadThumbnails:%1").arg(recordset.toString(1))));
        // 6 by 6 is the picture under B/, the first entry; 7 by 7 would mean that the one under C/
        // had replaced it.
        QCOMPARE(QImage(rstest::imagesPath(QStringLiteral("Bt_02_rs20240201_2.jpg"))).size(), QSize(6, 6));
        // After a successful download the archive stays in the images folder, under a name with
        // the chart number and the recordset's date.
        QVERIFY(QFile::exists(rstest::imagesPath(QStringLiteral("recordsetthumbnails_C1_20240201.zip"))));

        // All present now: no request, no log line.
        m_server.clear();
        m_log->clear();
        QCOMPARE(CThumbnailManager::downloadRecordsetThumbnails(recordset), 0);
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(!m_log->contains(QStringLiteral("downloadThumbnails:%1").arg(recordset.toString(1))));

        // A failed package download, and a package that is no zip.
        QVERIFY(QFile::remove(rstest::imagesPath(QStringLiteral("At_01_rs20240201_2.jpg"))));
        // The HTTP status decides: the body's error code of 0 does not turn a 500 into a success.
        m_routes->set("POST", "/api/v1/fs/multifilesinone", reply(500, "{\"errorCode\":0}"));
        QCOMPARE(CThumbnailManager::downloadRecordsetThumbnails(recordset), -1);
        QVERIFY(m_log->contains(QStringLiteral("Failed to download thumbnail files: -1")));
        // The transfer itself succeeds here, so the -1 comes from the unpacking.
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::file("not a zip"));
        QCOMPARE(CThumbnailManager::downloadRecordsetThumbnails(recordset), -1);
    }

    // Several recordsets' missing thumbnails: one package for all, what the
    // server lacks left out of it, unpacked.
    void thumbnailsOfRecordsets()
    {
        // Another date and number, so each name takes the suffix of its own recordset: C_03.jpg
        // becomes Ct_03_rs20240305_1.jpg.
        const SRecordsetKey other(QDate(2024, 3, 5), 1);
        // Present beforehand, which leaves two of the three listed images to fetch.
        QVERIFY(rstest::writeImagesFile(QStringLiteral("At_01_rs20240201_2.jpg"), rstest::jpeg(4, 4)));
        m_routes->set("POST", "/api/v1/fs/multifilesinone",
                      rstest::file(rstest::zipBytes({{"Bt_02_rs20240201_2.jpg", rstest::jpeg(6, 6)},
                                                     {"Ct_03_rs20240305_1.jpg", rstest::jpeg(7, 7)}})));
        const QVector<QPair<SRecordsetKey, QStringList>> listed {{kKey, {"A_01.dcm", "B_02.dcm"}},
                                                                 {other, {"C_03.jpg"}}};
        QCOMPARE(CThumbnailManager::downloadThumbnailsOfRecordsets(kChart, listed), 0);
        QCOMPARE(m_routes->calls(), (QStringList {kPackageRequest}));
        // One request carries the names of both recordsets, in the order in which they were
        // listed.
        QCOMPARE(m_server.last().json().value("fileName").toArray(),
                 (QJsonArray {"Bt_02_rs20240201_2.jpg", "Ct_03_rs20240305_1.jpg"}));
        QCOMPARE(m_server.last().json().value("skipOnError").toBool(), true);
        QCOMPARE(QImage(rstest::imagesPath(QStringLiteral("Bt_02_rs20240201_2.jpg"))).size(), QSize(6, 6));
        QCOMPARE(QImage(rstest::imagesPath(QStringLiteral("Ct_03_rs20240305_1.jpg"))).size(), QSize(7, 7));
        // A package for several recordsets has no single date, so its archive is named by the
        // chart number alone.
        QVERIFY(QFile::exists(rstest::imagesPath(QStringLiteral("recordsetthumbnails_C1.zip"))));

        // All here: nothing sent. A package refused: its failure, nothing unpacked.
        m_server.clear();
        QCOMPARE(CThumbnailManager::downloadThumbnailsOfRecordsets(kChart, listed), 0);
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(QFile::remove(rstest::imagesPath(QStringLiteral("Bt_02_rs20240201_2.jpg"))));
        m_routes->set("POST", "/api/v1/fs/multifilesinone", reply(500, "{\"errorCode\":0}"));
        QCOMPARE(CThumbnailManager::downloadThumbnailsOfRecordsets(kChart, listed), -1);
        QVERIFY(!QFile::exists(rstest::imagesPath(QStringLiteral("Bt_02_rs20240201_2.jpg"))));
    }

    // The package a patient switch starts is not waited for: its thumbnails
    // count as coming until it ends, a recordset image asks for none of them
    // on its own meanwhile, a second start leaves them out, and the end is
    // told with the patient and the names once they are unpacked.
    void startedPackageEndsLater()
    {
        // The reply is held back for 400 ms, so that the checks up to the wait run while the
        // package is still on its way.
        ktest::SScriptedReply package = rstest::file(rstest::zipBytes({{"Bt_02_rs20240201_2.jpg", rstest::jpeg(6, 6)}}));
        package.delayMs = 400;
        m_routes->set("POST", "/api/v1/fs/multifilesinone", package);
        // Connected before the start, so that an end cannot slip by unseen.
        QSignalSpy ended(CThumbnailArrivals::instance(), &CThumbnailArrivals::signalThumbnailsEnded);
        const QVector<QPair<SRecordsetKey, QStringList>> listed {{kKey, {"B_02.dcm"}}};
        const QString name = QStringLiteral("Bt_02_rs20240201_2.jpg");
        QVERIFY(CThumbnailManager::startThumbnailsOfRecordsets(kChart, listed));
        QVERIFY(CThumbnailManager::isThumbnailComing(name));
        // The only thumbnail listed is already coming, so there is nothing left to start and the
        // answer is false.
        QVERIFY(!CThumbnailManager::startThumbnailsOfRecordsets(kChart, listed));
        // The waited-for download leaves out coming thumbnails too: it returns 0 at once although
        // the file is not there yet. The single request counted below confirms it.
        QCOMPARE(CThumbnailManager::downloadThumbnailsOfRecordsets(kChart, listed), 0);
        CRecordsetImage image;
        image.setFileName(QStringLiteral("B_02.dcm"));
        // The key is set through the returned reference. It gives the image its recordset, and
        // with it the suffix of the thumbnail name.
        image.getKVATagKey() = kKey;
        QVERIFY(image.getThumbnailImage().isNull());
        QCOMPARE(ended.count(), 0);
        // wait() runs the event loop until the signal comes, for at most ten seconds.
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().at(0).toString(), kChart);
        QCOMPARE(ended.first().at(1).toStringList(), QStringList {name});
        QCOMPARE(m_routes->calls(), (QStringList {kPackageRequest}));
        QVERIFY(!CThumbnailManager::isThumbnailComing(name));
        QCOMPARE(QImage(rstest::imagesPath(name)).size(), QSize(6, 6));
        // The same object answered with a null image before, so that answer is not remembered and
        // the picture shows up once its file is there.
        QCOMPARE(image.getThumbnailImage().size(), QSize(6, 6));

        // A refused package ends too: nothing unpacked, the image then asks for its own.
        QVERIFY(QFile::remove(rstest::imagesPath(name)));
        m_server.clear();
        m_routes->set("POST", "/api/v1/fs/multifilesinone", reply(500, "{\"errorCode\":0}"));
        QVERIFY(CThumbnailManager::startThumbnailsOfRecordsets(kChart, listed));
        QVERIFY(ended.wait(10000));
        // The spy keeps counting from the first package, so this is the second end.
        QCOMPARE(ended.size(), 2);
        QVERIFY(!CThumbnailManager::isThumbnailComing(name));
        QVERIFY(!QFile::exists(rstest::imagesPath(name)));
        QVERIFY(m_log->contains(QStringLiteral("Failed to download thumbnail files: -1")));
    }

    // A package of six thumbnails, each a small picture behind a quarter of a
    // million comment segments (within a thumbnail entry's megabyte; Qt's
    // reader walks a list of those it read for each new one, some minutes a
    // picture), or a progressive one repeating its last scan a thousand
    // times (each decoded over the whole picture): each is refused by the
    // walker when its pane asks for it, the reason in the log, the process's
    // peak within some megabytes.
    void floodThumbnailsAreRefused_data()
    {
        QTest::addColumn<QString>("flood");
        QTest::addColumn<QString>("reason");
        // The limits in the expected texts come from the constants themselves, so the rows keep
        // matching when a limit changes.
        QTest::newRow("comments") << "comments"
                                  << QStringLiteral("its JPEG stream holds more than %1 comment segments").arg(kalvora::kMaxJpegComments);
        QTest::newRow("scans") << "scans" << QStringLiteral("its JPEG stream holds more than %1 scans").arg(kalvora::kMaxJpegScans);
    }
    void floodThumbnailsAreRefused()
    {
        QFETCH(QString, flood);
        QFETCH(QString, reason);
        QMap<QString, QByteArray> entries;
        QStringList images;
        for (int i = 1; i <= 6; ++i) {
            // F_01.dcm to F_06.dcm ask for Ft_01_rs20240201_2.jpg to Ft_06_rs20240201_2.jpg, the
            // names the package holds.
            images << QStringLiteral("F_0%1.dcm").arg(i);
            entries.insert(QStringLiteral("Ft_0%1_rs20240201_2.jpg").arg(i),
                           flood == QLatin1String("comments")
                               ? ktest::jpegBehindComments(ktest::smallJpeg(i % 2 == 0), 250000)
                               : ktest::jpegRepeatingLastScan(ktest::smallJpeg(true), 1000));
        }
        QList<QPair<QString, QByteArray>> zip;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            // An entry past a thumbnail's size would make the package itself be refused, and the
            // reader would not be reached. A JPEG comment takes at least 4 bytes, so 250000 of
            // them need 1000000 of the 1048576 allowed here.
            QVERIFY(it.value().size() < (1 << 20));
            zip.append({it.key(), it.value()});
        }
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::file(rstest::zipBytes(zip)));
        QSignalSpy ended(CThumbnailArrivals::instance(), &CThumbnailArrivals::signalThumbnailsEnded);
        // Reset after the package is built, so that neither the building nor an earlier test's
        // higher peak hides what the reading takes.
        QVERIFY(ktest::resetPeakResident());
        const qint64 before = ktest::peakResident();
        QVERIFY(CThumbnailManager::startThumbnailsOfRecordsets(kChart, {{kKey, images}}));
        // The package ends normally, since its entries are small enough. The pictures are refused
        // only when getThumbnailImage reads them below.
        QVERIFY(ended.wait(10000));
        for (const QString& name : qAsConst(images)) {
            CRecordsetImage image;
            image.setFileName(name);
            image.getKVATagKey() = kKey;
            QVERIFY(image.getThumbnailImage().isNull());
        }
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            // The log names the file by its full path, so each of the six has to be refused on its
            // own account.
            const QString refusal = QStringLiteral("Cannot read %1: %2.").arg(rstest::imagesPath(it.key()), reason);
            // On failure the whole log is printed, to show what was written instead.
            QVERIFY2(m_log->contains(refusal), qPrintable(m_log->lines().join(QLatin1Char('\n'))));
        }
        const qint64 grown = ktest::peakResident() - before;
        qInfo().noquote() << QStringLiteral("%1 flood thumbnails: peak %2 KiB more").arg(flood).arg(grown / 1024);
        // 48 MiB for the six together; the message gives the growth in KiB, where the limit is
        // 49152.
        QVERIFY2(grown < qint64(48) * 1024 * 1024, qPrintable(QString::number(grown / 1024)));
    }

    // A package whose entries carry other names than the ones asked for (an
    // image file of the folder, another thumbnail, one under a folder):
    // only the asked thumbnail is written; every other file stays as it was.
    void unaskedEntriesReplaceNothing_data()
    {
        QTest::addColumn<bool>("started");
        // Both ways of fetching have to keep to the same rule, so the test body runs once for
        // each.
        QTest::newRow("waited for") << false;
        QTest::newRow("started at a patient switch") << true;
    }
    void unaskedEntriesReplaceNothing()
    {
        QFETCH(bool, started);
        // The thumbnail of A_01.dcm is present, so although A_01.dcm is listed its thumbnail is
        // not asked for, and an entry with its name counts as unasked.
        const QMap<QString, QByteArray> kept {{QStringLiteral("B_02.dcm"), QByteArray("the patient's own image")},
                                              {QStringLiteral("At_01_rs20240201_2.jpg"), rstest::jpeg(4, 4)},
                                              {QStringLiteral("Custom/L.jpg"), QByteArray("a layout picture")}};
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            // Custom/L.jpg lies one folder deeper than the others, so the folder is made before
            // the file is written.
            QVERIFY(QDir().mkpath(QFileInfo(rstest::imagesPath(it.key())).absolutePath()));
            QVERIFY(rstest::writeImagesFile(it.key(), it.value()));
        }
        m_routes->set("POST", "/api/v1/fs/multifilesinone",
                      rstest::file(rstest::zipBytes({{"B_02.dcm", "replaced"},
                                                     {"x/At_01_rs20240201_2.jpg", rstest::jpeg(9, 9)},
                                                     {"Custom/L.jpg", "replaced"},
                                                     {"Bt_02_rs20240201_2.jpg", rstest::jpeg(6, 6)}})));
        const QVector<QPair<SRecordsetKey, QStringList>> listed {{kKey, {"A_01.dcm", "B_02.dcm"}}};
        if (started) {
            QSignalSpy ended(CThumbnailArrivals::instance(), &CThumbnailArrivals::signalThumbnailsEnded);
            QVERIFY(CThumbnailManager::startThumbnailsOfRecordsets(kChart, listed));
            // The files may only be looked at after the end is told; the start returns while the
            // package is still on its way.
            QVERIFY(ended.wait(10000));
        } else {
            QCOMPARE(CThumbnailManager::downloadThumbnailsOfRecordsets(kChart, listed), 0);
        }
        QCOMPARE(m_server.last().json().value("fileName").toArray(), QJsonArray {"Bt_02_rs20240201_2.jpg"});
        QCOMPARE(QImage(rstest::imagesPath(QStringLiteral("Bt_02_rs20240201_2.jpg"))).size(), QSize(6, 6));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            QFile file(rstest::imagesPath(it.key()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Compared byte by byte, with the file's name as the message, so a failure tells which
            // of the three was touched.
            QVERIFY2(file.readAll() == it.value(), qPrintable(it.key()));
        }
        // Four entries less the one asked for: B_02.dcm, the At_01 picture under x/ and
        // Custom/L.jpg are each logged once.
        QCOMPARE(m_log->lines().filter(QStringLiteral("An entry that was not asked for is skipped")).size(), 3);
    }

    // A package refused for what it unpacks to is told once, with the
    // patient and why, whichever way it was fetched; a sane one is not.
    void refusedPackageIsToldOnce_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("zip");
        QTest::addColumn<QString>("reason");
        // Each entry declares 2000000 bytes, more than the megabyte a single thumbnail may take.
        const QStringList large {"Bt_02_rs20240201_2.jpg=2000000", "Ct_03_rs20240201_2.jpg=2000000"};
        const QStringList many {"--many", "20001"};
        // Each package is tried both ways with the same expected reason; the way goes into the
        // tag, which keeps the row names apart.
        for (const bool started : {false, true}) {
            const char* how = started ? "started" : "waited for";
            QTest::addRow("%s: entries past a thumbnail's size", how)
                << started << large << QStringLiteral("The package is too large.");
            QTest::addRow("%s: too many entries", how)
                << started << many << QStringLiteral("The package holds too many entries.");
            // Its declared size lies: the entry is damaged, not too large.
            QTest::addRow("%s: an entry inflating past its size", how)
                << started << QStringList {"inflating", "Bt_02_rs20240201_2.jpg", "Ct_03_rs20240201_2.jpg"}
                << QStringLiteral("The package is damaged.");
            // An empty reason marks the package that has to be accepted.
            QTest::addRow("%s: sane", how) << started << QStringList {"Bt_02_rs20240201_2.jpg=2000"} << QString();
        }
    }
    void refusedPackageIsToldOnce()
    {
        QFETCH(bool, started);
        QFETCH(QStringList, zip);
        QFETCH(QString, reason);
        const QByteArray package = rstest::hostileZip(zip);
        // An archive that could not be built would make the download fail as well, and the row
        // would pass or fail for the wrong cause.
        QVERIFY(!package.isEmpty());
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::file(package));
        QSignalSpy refused(CThumbnailArrivals::instance(), &CThumbnailArrivals::signalThumbnailsRefused);
        const QVector<QPair<SRecordsetKey, QStringList>> listed {{kKey, {"B_02.dcm", "C_03.dcm"}}};
        if (started) {
            QSignalSpy ended(CThumbnailArrivals::instance(), &CThumbnailArrivals::signalThumbnailsEnded);
            QVERIFY(CThumbnailManager::startThumbnailsOfRecordsets(kChart, listed));
            // A started package returns no result to check; that it was refused is known only from
            // the signal, which has to have come by the time this wait is over.
            QVERIFY(ended.wait(10000));
        } else {
            // The sane package holds a thumbnail for B_02.dcm but none for C_03.dcm, and the
            // result is still 0: a thumbnail left out by the server is not a failure.
            QCOMPARE(CThumbnailManager::downloadThumbnailsOfRecordsets(kChart, listed), reason.isEmpty() ? 0 : -1);
        }
        if (reason.isEmpty()) {
            QCOMPARE(refused.count(), 0);
            return;
        }
        // Exactly one signal, although the large package holds two entries that are each past the
        // size.
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().at(0).toString(), kChart);
        QCOMPARE(refused.first().at(1).toString(), reason);
    }

    void patientThumbnails()
    {
        const QString list = QStringLiteral("/api/v1/x9ds/imagesbychartno");
        m_routes->set("POST", list,
                      jsonReply({{"errorCode", 0},
                                 {"vecImageInfo", QJsonArray{QJsonObject{{"strImgFileName", "P_1.dcm"}},
                                                             QJsonObject{{"strImgFileName", "Q_2.jpg"}}}}}));
        // Fetched by chart number, thumbnails have no recordset suffix: P_1.dcm gives Pt_1.jpg,
        // present here, and Q_2.jpg gives Qt_2.jpg, which is left to ask for.
        QVERIFY(rstest::writeImagesFile(QStringLiteral("Pt_1.jpg"), rstest::jpeg(4, 4)));
        m_routes->set("POST", "/api/v1/fs/multifilesinone",
                      rstest::file(rstest::zipBytes({{"Qt_2.jpg", rstest::jpeg(5, 5)},
                                                     {"Custom/Layouts/l.jpg", rstest::jpeg(3, 3)},
                                                     {"../../escape.jpg", "x"}})));
        QCOMPARE(CThumbnailManager::downloadThumbnailsByChartNo(kChart), 0);
        // The order counts: the names to ask for are worked out from the image list, so that
        // request comes first.
        QCOMPARE(m_routes->calls(), (QStringList{QStringLiteral("POST ") + list, kPackageRequest}));
        QCOMPARE(m_server.last().json().value("fileName").toArray(), QJsonArray{"Qt_2.jpg"});
        QVERIFY(m_log->contains(QStringLiteral("downloadThumbnails by chart no")));
        // Only the thumbnail asked for: the package's other entries are not written.
        QCOMPARE(filesUnder(getImagesFolder()),
                 (QStringList{"Pt_1.jpg", "Qt_2.jpg", "patientimagethumbnails_C1.zip"}));
        // Looks at the root and next to the images folder, where a climbing entry could land
        // outside the listing above.
        QVERIFY(!QFile::exists(ktest::environment().root() + QStringLiteral("/escape.jpg")));
        QVERIFY(!QFile::exists(QFileInfo(getImagesFolder()).absolutePath() + QStringLiteral("/escape.jpg")));

        // The image list fails: its result, nothing downloaded.
        m_server.clear();
        // An HTTP 200 with an error code in its body is a failure too. The caller gets -1 and not
        // the 9, and the package is not requested.
        m_routes->set("POST", list, reply(200, "{\"errorCode\":9}"));
        QCOMPARE(CThumbnailManager::downloadThumbnailsByChartNo(kChart), -1);
        QCOMPARE(m_routes->calls(), QStringList{QStringLiteral("POST ") + list});
    }

    // Replies of the package request that are small but unpack past the
    // kind's bound (honest entries of zeros, a zip64 entry of 10 GiB), or
    // lie about a size: for each caller of its own bound, refused before a
    // byte past it is written; the folder holds nothing of it, not even the
    // archive; the log tells why. Each row's peak is printed ("thumbnail bomb:").
    void hostilePackagesLeaveNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("zip");
        QTest::addColumn<QString>("logged");
        // 1943000000 bytes are 1.81 GiB, so each size still fits a signed 32-bit number, while the
        // four together come to 7772000000 bytes, more than 7 GiB.
        const QStringList four {"Bt_02_rs20240201_2.jpg=1943000000", "a_t.jpg=1943000000", "b.jpg=1943000000",
                                "c.jpg=1943000000"};
        // Ten times 1073741824 bytes. That does not fit the 32-bit size field of a plain zip
        // entry, so the zip64 form is needed.
        const QStringList zip64 {"Bt_02_rs20240201_2.jpg=10737418240"};
        // Within 4 GiB in all, past a picture's 4 MiB each.
        const QStringList pictures {"Class2_t.jpg=5000000", "a.jpg=5000000"};
        // The same packages go to each kind, although their entry names are not the ones each kind
        // asks for. They are refused all the same, so declared sizes are checked for entries that
        // would only be skipped.
        for (const char* kind : {"images", "consult contents", "consult layouts"}) {
            QTest::addRow("%s: four entries of 1.81 GiB", kind)
                << kind << four << "An entry declares 1943000000 bytes";
            QTest::addRow("%s: a zip64 entry of 10 GiB", kind) << kind << zip64 << "An entry declares 10737418240 bytes";
            QTest::addRow("%s: pictures of 5 MB", kind) << kind << pictures << "An entry declares 5000000 bytes";
            // The entry that inflates is one the package asked for.
            const QString asked = QLatin1String(kind) == QLatin1String("images")             ? "Ct_03_rs20240201_2.jpg"
                                  : QLatin1String(kind) == QLatin1String("consult contents") ? "Class2_t.jpg"
                                                                                             : "L1.jpg";
            // The declared size passes the check made beforehand, and the lie shows only while the
            // entry is being unpacked. An entry that was not asked for would be skipped without
            // getting that far.
            QTest::addRow("%s: an entry inflating past its size", kind)
                << kind << QStringList {"inflating", "Bt_02_rs20240201_2.jpg", asked}
                << "An entry inflates past its declared size";
        }
    }
    void hostilePackagesLeaveNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, zip);
        QFETCH(QString, logged);
        // 300 MiB. One of the large entries held in memory would take about 1853 MiB. The peak is
        // not reset in this test, so memory used by the rows before counts as well.
        constexpr qint64 kPeak = qint64(300) * 1024 * 1024;
        const QByteArray package = rstest::hostileZip(zip);
        QVERIFY(!package.isEmpty());
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::file(package));
        const QString folder = kind == QLatin1String("images")             ? getImagesFolder()
                               : kind == QLatin1String("consult contents") ? getConsultFolder()
                                                                           : getConsultLayoutFolder();
        QDir(folder).removeRecursively(); // the test's own folder: nothing of another row is left
        int result = 0;
        if (kind == QLatin1String("images")) {
            // These two images ask for Bt_02_rs20240201_2.jpg and Ct_03_rs20240201_2.jpg, the
            // names used in the inflating package of this kind.
            result = CThumbnailManager::downloadThumbnailsOfRecordsets(kChart, {{kKey, {"B_02.dcm", "C_03.dcm"}}});
        } else if (kind == QLatin1String("consult contents")) {
            consultds::SConsultContent content;
            // Consult contents follow another naming rule: the folder is dropped and _t goes
            // before the extension, so Cases/Class2.mp4 asks for Class2_t.jpg.
            content.strContentFilePath = QStringLiteral("Cases/Class2.mp4");
            result = CThumbnailManager::downloadConsultContentThumbnails({content});
        } else {
            // Layout names are not given by the caller but come from a list on the server, so that
            // request needs a reply before the package is asked for.
            m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LCI",
                          jsonReply({{"errorCode", 0}, {"fileList", QJsonArray {"L1.jpg"}}}));
            result = CThumbnailManager::downloadConsultLayoutThumbnails();
        }
        QCOMPARE(result, -1);
        // Finds the expected reason as a part of a log line, so the text around it may change. The
        // whole log is printed if it is missing.
        QVERIFY2(!m_log->lines().filter(logged).isEmpty(), qPrintable(m_log->lines().join(QLatin1Char('\n'))));
        QVERIFY(!m_log->lines().filter(QStringLiteral("is not unpacked")).isEmpty());
        // Measured and printed before the comparisons, because a failed check returns at once and
        // the row's figures would be lost.
        const QStringList left = filesUnder(folder);
        const qint64 bytes = bytesUnder(folder);
        qInfo().noquote() << QStringLiteral("thumbnail bomb: %1 | reply %2 bytes | peak %3 KiB, %4 bytes left")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(package.size())
                                 .arg(ktest::peakResident() / 1024)
                                 .arg(bytes);
        // Unlike after a success, the downloaded archive has to be gone too. A folder that does
        // not exist also counts as empty here.
        QCOMPARE(left, QStringList());
        QVERIFY2(ktest::peakResident() <= kPeak,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestRsThumbnails)
#include "test_rs_thumbnails.moc"
