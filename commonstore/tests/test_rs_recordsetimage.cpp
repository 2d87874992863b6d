// A recordset image against the recording loopback server with real files in
// the isolated images folder: derived file names, where a tag comes from,
// uploads of both tags and of the thumbnail, the picture, and leaving a recordset.
#include "ctestenvironment.h"
#include "logcapture.h"
#include "rsfixture.h"
#include "serverfixture.h"
#include "tagtestsupport.h"

#include "chttpclient.h"
#include "ctagbridge.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"
#include "thumbnail/cthumbnailmanager.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ktest::SScriptedReply)

using namespace kalvora;
using rstest::fileTarget;
using rstest::reply;

namespace {

const QString kChart = QStringLiteral("C1");
const QString kImage = QStringLiteral("20240131_0042.dcm");
const SRecordsetKey kKey(QDate(2024, 2, 1), 2);
const QString kTagInfoName = QStringLiteral("20240131_0042_rs20240201_2.kavrtag");
const QString kX9Name = QStringLiteral("20240131_0042.tag");
const QString kPlainThumb = QStringLiteral("20240131t_0042.jpg");
const QString kRecordsetThumb = QStringLiteral("20240131t_0042_rs20240201_2.jpg");
const QString kUpload = QStringLiteral("POST /api/v1/fs/filesbychartno");
const QString kOverwrite = QStringLiteral("POST /api/v1/fs/filesforupdate");

QString get(const QString& type, const QString& name) { return QStringLiteral("GET ") + fileTarget(type, name); }
QString del(const QString& type, const QString& name) { return QStringLiteral("DELETE ") + fileTarget(type, name); }

// The bytes of a tag info file whose name property is `name`.
QByteArray tagInfoBytes(const QString& name)
{
    QSharedPointer<CTagInfo> tag(new CTagInfo);
    tag->setXmlVersion(QStringLiteral("1.0"));
    tag->setVersion(QStringLiteral("1"));
    tag->setName(name);
    const QString scratch = QStringLiteral("scratch.kavrtag");
    if (CTagFileManager::writeTagFile(tag, scratch) != 0)
        return QByteArray();
    const QByteArray bytes = rstest::readImagesFile(scratch);
    QFile::remove(rstest::imagesPath(scratch));
    return bytes;
}

// An imaging-family tag rotated by 90 degrees and flipped left-right, not calibrated.
QByteArray x9TagBytes()
{
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE X9Tag>\n"
                                       "<X9Tag version=\"17\"><TagInitial><Rotation>90</Rotation>"
                                       "<Horizontal>1</Horizontal><Vertical>0</Vertical></TagInitial></X9Tag>");
    const QString path = ktest::environment().root() + QStringLiteral("/x9.tag");
    if (!tagtest::writeEnciphered(path, xml))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject imageRecord(const QString& modality, const QString& file)
{
    return {{"modality", modality}, {"importedDatetime", "2024-02-01T10:00:00"}, {"fileName", file},
            {"isTraced", false},    {"tracedDateTime", ""},                      {"registeredFileName", file}};
}

ktest::SScriptedReply jsonReply(const QJsonObject& object)
{
    return reply(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

CRecordsetImage newImage(const QString& modality = QStringLiteral("Panorama"))
{
    return CRecordsetImage(modality, QDateTime(), kImage, false, QDateTime(), kImage);
}

QStringList imagesFolderFiles()
{
    QStringList files = QDir(getImagesFolder()).entryList(QDir::Files);
    files.sort();
    return files;
}

} // namespace

class TestRsRecordsetImage : public QObject, rstest::CRecordsetFixture
{
    Q_OBJECT
private:
    QByteArray m_x9Tag;

    // The recordset data of patient C1 with the image list of kKey loaded.
    void loadRecordset(const QString& modality)
    {
        m_routes->set("GET",
                      QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/C1/createddate/2024-02-01/seqno/2"),
                      jsonReply({{"errorCode", 0}, {"recordsetImages", QJsonArray{imageRecord(modality, kImage)}}}));
        QCOMPARE(m_data->setChartNo(kChart), 0);
        m_data->loadRecordsetImagesFromServer(kKey);
        QVERIFY(m_data->readyRecordsetImages(kKey));
        m_server.clear();
    }

    // Name of the uploaded file of every upload or overwrite so far.
    QStringList uploadedNames() const
    {
        QStringList names;
        for (const ktest::SRecordedRequest& request : m_server.requests()) {
            if (const ktest::SRecordedPart* part = request.part("attachedFileName"))
                names << QString::fromUtf8(part->body);
        }
        return names;
    }

private slots:
    void initTestCase()
    {
        // The multipart bodies look up content types in the system's MIME data.
        QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime"));
        QVERIFY(startFixture({QStringLiteral("Main")}));
        m_x9Tag = x9TagBytes();
        QVERIFY(!m_x9Tag.isEmpty());
    }
    void cleanupTestCase() { stopFixture(); }
    void init()
    {
        rstest::clearImagesFolder();
        m_routes->reset();
        // Each case a session of its own: what an earlier one read was not seen here.
        m_client.seenRecords()->clear();
        newRecordsetData();
    }
    void cleanup() { dropRecordsetData(); }

    void fileNames_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("tagInfo");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("x9Tag");
        QTest::addColumn<QString>("plainThumb");
        QTest::addColumn<QString>("recordsetThumb");
        QTest::newRow("server name") << kImage << QDate(2024, 2, 1) << 2 << kTagInfoName
                                     << "20240131_0042_rs20240201_2..bkg.kavrtag" << kX9Name << kPlainThumb
                                     << kRecordsetThumb;
        QTest::newRow("two dots") << "a.b.dcm" << QDate(2023, 5, 17) << 12 << "a_rs20230517_12.kavrtag"
                                  << "a_rs20230517_12..bkg.kavrtag" << "a.tag" << "a.jpg" << "a_rs20230517_12.jpg";
        QTest::newRow("two underscores") << "a_b_c.x.dcm" << QDate(2020, 3, 5) << 2 << "a_b_c_rs20200305_2.kavrtag"
                                         << "a_b_c_rs20200305_2..bkg.kavrtag" << "a_b_c.tag" << "a_bt_c.jpg"
                                         << "a_bt_c_rs20200305_2.jpg";
        QTest::newRow("invalid key") << "IMG_0001.dcm" << QDate() << 2 << QString() << QString() << "IMG_0001.tag"
                                     << "IMGt_0001.jpg" << "IMGt_0001.jpg";
    }
    void fileNames()
    {
        QFETCH(QString, image);
        QFETCH(QDate, date);
        QFETCH(int, number);
        const SRecordsetKey key(date, number);
        if (date.isValid()) {
            QTEST(CRecordsetImage::getKVATagFileName(key, image), "tagInfo");
            QTEST(CRecordsetImage::getKVATagBackupFileName(key, image), "backup");
        }
        QTEST(CRecordsetImage::getX9TagFileName(image), "x9Tag");
        QTEST(CThumbnailManager::getThumbnailFileNameFromImage(image), "plainThumb");
        QTEST(CThumbnailManager::getThumbnailFileName(image, key), "recordsetThumb");
        CRecordsetImage record(QString(), QDateTime(), image, false, QDateTime(), QString());
        QCOMPARE(record.getLocalFileName(), getImagesFolder() + QLatin1Char('/') + image);
    }

    void tagInfoSources_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<ktest::SScriptedReply>("answer");
        QTest::addColumn<QString>("name"); // of the tag read; "created" for one made from the imaging-family tag
        QTest::addColumn<QStringList>("calls");
        const QString otg = get(QStringLiteral("OTG"), kTagInfoName);
        const QString tag = get(QStringLiteral("TAG"), kX9Name);
        QTest::newRow("local file") << true << rstest::notFound() << "local" << QStringList();
        QTest::newRow("server") << false << rstest::file(tagInfoBytes(QStringLiteral("server"))) << "server"
                                << QStringList{otg};
        QTest::newRow("absent on the server: created, kept locally")
            << false << rstest::notFound() << "created" << QStringList{otg, tag};
        QTest::newRow("server error: not created") << false << reply(500, "{\"errorCode\":0}") << QString()
                                                   << QStringList{otg};
        QTest::newRow("error code: not created") << false << reply(200, "{\"errorCode\":5}") << QString()
                                                 << QStringList{otg};
        QTest::newRow("no answer: not created") << false << servertest::silence() << QString() << QStringList{otg};
    }
    void tagInfoSources()
    {
        QFETCH(bool, local);
        QFETCH(ktest::SScriptedReply, answer);
        QFETCH(QString, name);
        servertest::CShortWaits waits(400, 200);
        qputenv("KALVORA_WAIT_TRANSFER", "400");
        if (local)
            QVERIFY(rstest::writeImagesFile(kTagInfoName, tagInfoBytes(QStringLiteral("local"))));
        m_routes->set("GET", fileTarget(QStringLiteral("OTG"), kTagInfoName), answer);
        m_routes->set("GET", fileTarget(QStringLiteral("TAG"), kX9Name), rstest::file(m_x9Tag));
        m_routes->set("POST", "/api/v1/fs/filesbychartno", rstest::ok());

        CRecordsetImage image = newImage();
        const QSharedPointer<CTagInfo> tagInfo = image.getKVATag(kKey, false);
        qunsetenv("KALVORA_WAIT_TRANSFER");
        QTEST(m_routes->calls(), "calls");
        if (name.isEmpty()) {
            QVERIFY(!tagInfo);
            QVERIFY(!QFile::exists(rstest::imagesPath(kTagInfoName)));
            QVERIFY(!m_log->contains(QStringLiteral("createKVATagFromX9Tag.")));
            return;
        }
        QVERIFY(tagInfo);
        QCOMPARE(image.getKVATagKey(), kKey);
        if (name != QLatin1String("created")) {
            QCOMPARE(tagInfo->getName(), name);
            return;
        }
        // Made from the imaging-family tag: its flip and rotation; not sent before a change.
        QVERIFY(m_log->contains(QStringLiteral("createKVATagFromX9Tag.")));
        QVERIFY(m_log->contains(QStringLiteral("Failed to download tag file: -1")));
        QCOMPARE(tagInfo->getXmlVersion(), QStringLiteral("1.0"));
        QCOMPARE(tagInfo->getVersion(), QStringLiteral("1"));
        const CTagImageInitial initial = tagInfo->getImageInitial();
        QVERIFY(initial.getHorizontal());
        QVERIFY(!initial.getVertical());
        QCOMPARE(initial.getTransforms().size(), 1);
        QCOMPARE(initial.getTransforms().at(0).getType(), QStringLiteral("Rotate"));
        QCOMPARE(initial.getTransforms().at(0).getAngle(), 90.0f);
        QCOMPARE(uploadedNames(), QStringList());
        QVERIFY(QFile::exists(rstest::imagesPath(kTagInfoName)));
        // The imaging-family tag was not calibrated: its state is none.
        QVERIFY(image.getX9Tag(false));
        QCOMPARE(image.getX9Tag(false)->getCalibrationState(), ECalibrationState::None);

        // Now local: another record reads it without the server.
        m_server.clear();
        CRecordsetImage other = newImage();
        QVERIFY(other.getKVATag(kKey, false));
        QCOMPARE(m_server.requestCount(), 0);

        // Made here, not edited: no unsent work at the next start; an edit
        // of it is, and goes once as a new file, byte-equal.
        QCOMPARE(CServerCopyGuard::recordedCopy(rstest::imagesPath(kTagInfoName)), CServerCopyGuard::absentBase());
        QVERIFY(!CServerCopyGuard::isEdited(rstest::imagesPath(kTagInfoName)));
        QCOMPARE(COutbox::markUnsentEdits(), 0);
        const QByteArray edit = tagInfoBytes(QStringLiteral("traced here"));
        QVERIFY(rstest::writeImagesFile(kTagInfoName, edit));
        QVERIFY(CServerCopyGuard::isEdited(rstest::imagesPath(kTagInfoName)));
        QCOMPARE(COutbox::markUnsentEdits(), 1);
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eTag, kTagInfoName, &item));
        QCOMPARE(item.base, CServerCopyGuard::absentBase());
        m_server.clear();
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QCOMPARE(uploadedNames(), QStringList {kTagInfoName});
        QCOMPARE(m_server.requests().last().part("attachedFile")->body, edit);
        QVERIFY(!CTagFileManager::holdsEdit(kTagInfoName));
        QCOMPARE(COutbox::markUnsentEdits(), 0);
    }

    // A tag edited here whose outbox mark could not be kept: the tab's next
    // load (a reload) marks it and shows it, never the server's copy in its
    // place, and the next save sends it also when nothing changed since.
    void unmarkedEditKeptByTheNextLoad()
    {
        loadRecordset(QStringLiteral("Panorama"));
        m_routes->set("GET", fileTarget(QStringLiteral("OTG"), kTagInfoName),
                      rstest::file(tagInfoBytes(QStringLiteral("server"))));
        CRecordsetImage image = newImage();
        QCOMPARE(image.getKVATag(kKey, true)->getName(), QStringLiteral("server"));
        QVERIFY(!CTagFileManager::holdsEdit(kTagInfoName));
        const QByteArray edit = tagInfoBytes(QStringLiteral("traced here"));
        QVERIFY(rstest::writeImagesFile(kTagInfoName, edit));
        QVERIFY(!CTagFileManager::isUnsent(kTagInfoName));
        QVERIFY(CTagFileManager::holdsEdit(kTagInfoName));
        QCOMPARE(image.getKVATag(kKey, true)->getName(), QStringLiteral("traced here"));
        QCOMPARE(rstest::readImagesFile(kTagInfoName), edit);
        QCOMPARE(m_routes->calls(), QStringList {get(QStringLiteral("OTG"), kTagInfoName)});
        QVERIFY(CTagFileManager::isUnsent(kTagInfoName));
        // Unmarked again (the mark lost once more): still sent by the next save.
        CTagFileManager::setUnsent(kTagInfoName, false);
        m_server.clear();
        m_routes->setFallback(rstest::ok());
        QVERIFY(image.uploadKVATag(false));
        QCOMPARE(m_routes->calls().count(kOverwrite), 1);
        QCOMPARE(uploadedNames(), QStringList {kTagInfoName});
        QVERIFY(!CTagFileManager::holdsEdit(kTagInfoName));
    }

    void tagInfoReloadAndHeldTag()
    {
        QVERIFY(rstest::writeImagesFile(kTagInfoName, tagInfoBytes(QStringLiteral("local"))));
        m_routes->set("GET", fileTarget(QStringLiteral("OTG"), kTagInfoName),
                      rstest::file(tagInfoBytes(QStringLiteral("server"))));
        CRecordsetImage image = newImage();
        QCOMPARE(image.getKVATag(kKey, false)->getName(), QStringLiteral("local"));
        // A held tag is returned for any key unless reload is asked.
        QCOMPARE(image.getKVATag(SRecordsetKey(QDate(2020, 1, 1), 1), false)->getName(), QStringLiteral("local"));
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(image.getKVATag(kKey, true)->getName(), QStringLiteral("server"));
        QCOMPARE(m_routes->calls(), QStringList{get(QStringLiteral("OTG"), kTagInfoName)});
    }

    void x9Tag()
    {
        CRecordsetImage image = newImage();
        // Missing locally and on the server.
        QVERIFY(!image.getX9Tag(false));
        QVERIFY(m_log->contains(QStringLiteral("Failed to download tag file: -1")));
        QVERIFY(!QFile::exists(rstest::imagesPath(kX9Name)));
        // From the server once, then from the local file.
        m_routes->set("GET", fileTarget(QStringLiteral("TAG"), kX9Name), rstest::file(m_x9Tag));
        QVERIFY(image.getX9Tag(true));
        QCOMPARE(image.getX9Tag(false)->getRotation(), 90);
        CRecordsetImage other = newImage();
        QVERIFY(other.getX9Tag(false));
        QCOMPARE(m_routes->calls().count(get(QStringLiteral("TAG"), kX9Name)), 2);

        // Upload: a created tag goes as a new file first, then by overwriting.
        loadRecordset(QStringLiteral("Panorama"));
        m_routes->setFallback(rstest::ok());
        CRecordsetImage created = newImage();
        QVERIFY(created.createX9Tag());
        QVERIFY(created.isX9TagNotUploaded());
        QVERIFY(created.uploadX9Tag(kKey));
        QVERIFY(created.uploadX9Tag(kKey));
        QCOMPARE(m_routes->calls(), (QStringList{kUpload, kOverwrite}));
        QCOMPARE(uploadedNames(), (QStringList{kX9Name, kX9Name}));
        QVERIFY(m_data->getRecordsetImageByFileName(kKey, kImage).getX9Tag(false) == created.getX9Tag(false));

        // Without a valid key anywhere: on the server, but false.
        CRecordsetImage keyless = newImage();
        keyless.createX9Tag();
        QVERIFY(!keyless.uploadX9Tag(SRecordsetKey()));
        QVERIFY(m_log->contains(QStringLiteral("Invalid kvaTag Key to save X9 Tag")));
        CRecordsetImage empty;
        QVERIFY(!empty.uploadX9Tag(kKey));
        QVERIFY(m_log->contains(QStringLiteral("Tagbridge is null to save")));
    }

    void tagInfoUpload()
    {
        loadRecordset(QStringLiteral("Panorama"));
        QSignalSpy updated(m_data.get(), &CRecordsetData::signalRecordsetImageUpdated);
        const QString skipped = QStringLiteral("nothing changed in kva tag file skip upload(%1)").arg(kTagInfoName);
        CRecordsetImage image = newImage();
        image.setFileName(kImage);
        const QSharedPointer<CTagInfo> tagInfo = image.createEmptyKVATag(kKey);
        QVERIFY(tagInfo);
        QVERIFY(image.isKVATagNotUploaded());
        tagInfo->setName(QStringLiteral("traced"));

        // Every transfer fails: new, overwrite, new again; false.
        m_routes->setFallback(reply(500, "{\"errorCode\":0}"));
        QVERIFY(!image.uploadKVATag(true));
        QCOMPARE(m_routes->calls(), (QStringList{kUpload, kOverwrite, kUpload}));
        QVERIFY(m_log->contains(QStringLiteral("Failed to upload the Kalvora tag file to the server.")));
        QVERIFY(updated.isEmpty());

        // Unchanged since, but never sent: not skipped.
        m_server.clear();
        m_log->clear();
        m_routes->setFallback(rstest::ok());
        QVERIFY(image.uploadKVATag(true));
        QVERIFY(!m_log->contains(skipped));
        QCOMPARE(m_routes->calls(), QStringList{kOverwrite});
        QCOMPARE(uploadedNames(), QStringList{kTagInfoName});
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.at(0).at(2).toString(), kImage);
        QVERIFY(m_data->getRecordsetImageByFileName(kKey, kImage).getKVATag(kKey, false) == tagInfo);

        // Sent and unchanged: skipped.
        m_server.clear();
        QVERIFY(image.uploadKVATag(true));
        QVERIFY(m_log->contains(skipped));
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(updated.count(), 1);

        // Changed again: the server's copy read first (still the one sent),
        // then overwritten, without a signal when not asked.
        m_routes->set("GET", fileTarget(QStringLiteral("OTG"), kTagInfoName),
                      rstest::file(rstest::readImagesFile(kTagInfoName)));
        tagInfo->setName(QStringLiteral("traced again"));
        QVERIFY(image.uploadKVATag(false));
        QCOMPARE(m_routes->calls(), (QStringList{get(QStringLiteral("OTG"), kTagInfoName), kOverwrite}));
        QCOMPARE(updated.count(), 1);

        // No key, no tag.
        CRecordsetImage keyless = newImage();
        keyless.setKVATag(SRecordsetKey(), tagInfo);
        QVERIFY(!keyless.uploadKVATag(false));
        QVERIFY(m_log->contains(QStringLiteral("TagKey is null to save")));
        QVERIFY(!newImage().uploadKVATag(false));
        QVERIFY(m_log->contains(QStringLiteral("TagInfoPtr is null to save")));
    }

    void createdTagInfoIsSentWithTheFirstChange()
    {
        // Created because the server has none: an upload without a change
        // sends nothing, the first change goes as a new file.
        m_routes->set("GET", fileTarget(QStringLiteral("TAG"), kX9Name), rstest::file(m_x9Tag));
        m_routes->set("POST", "/api/v1/fs/filesbychartno", rstest::ok());
        CRecordsetImage image = newImage();
        const QSharedPointer<CTagInfo> tagInfo = image.getKVATag(kKey, false);
        QVERIFY(tagInfo);
        QVERIFY(image.uploadKVATag(false));
        QVERIFY(!m_routes->calls().contains(kUpload));

        // The server still has none: the first change goes as a new file.
        m_server.clear();
        tagInfo->setName(QStringLiteral("traced"));
        QVERIFY(image.uploadKVATag(false));
        QCOMPARE(m_routes->calls(), (QStringList{get(QStringLiteral("OTG"), kTagInfoName), kUpload}));
        QCOMPARE(uploadedNames(), QStringList{kTagInfoName});
    }

    // A stored tag in another layout than the writer's (no patient box, other
    // spacing) that is not changed stays byte for byte and is not sent.
    void unchangedStoredTagIsKeptAsRead()
    {
        const QByteArray stored = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraTag Name=\"\" Version=\"1\" Locale=\"C\">"
                                  "<Windowing><Brightness>0</Brightness><Contrast>1</Contrast></Windowing>"
                                  "<Annotations/></KalvoraTag>\n";
        m_routes->set("GET", fileTarget(QStringLiteral("OTG"), kTagInfoName), rstest::file(stored));
        m_routes->setFallback(rstest::ok());
        CRecordsetImage image = newImage();
        const QSharedPointer<CTagInfo> tagInfo = image.getKVATag(kKey, true);
        QVERIFY(tagInfo);
        m_server.clear();
        QVERIFY(image.uploadKVATag(false));
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(rstest::readImagesFile(kTagInfoName), stored);

        // Changed: the server's copy, still the one read, is replaced.
        tagInfo->setName(QStringLiteral("traced"));
        QVERIFY(image.uploadKVATag(false));
        QCOMPARE(m_routes->calls(), (QStringList{get(QStringLiteral("OTG"), kTagInfoName), kOverwrite}));
    }

    // A tag read from the server, then read again when the server does not
    // give it: only its answer that it has none removes the copy here, and
    // only in a later session (one "none" of a tag this session read is not
    // taken for absent). After
    // any other failure the copy is shown and an edit on it is kept in the
    // outbox on the server copy it was, which takes it unasked once it answers.
    void tagCopyOnAFailedRead_data()
    {
        QTest::addColumn<ktest::SScriptedReply>("answer");
        QTest::addColumn<bool>("stopped"); // nothing listens on the server's address
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("laterSession"); // the second read in a session that did not read the tag
        QTest::newRow("absent on the server") << rstest::notFound() << false << false << true;
        QTest::newRow("absent on the server, read in this session") << rstest::notFound() << false << true << false;
        QTest::newRow("a web server's 404") << reply(404, "<html>404 Not Found</html>", "text/html") << false << true
                                            << true;
        QTest::newRow("server error") << reply(500, "{\"errorCode\":0}") << false << true << false;
        QTest::newRow("error code") << reply(200, "{\"errorCode\":5}") << false << true << false;
        QTest::newRow("no answer") << servertest::silence() << false << true << false;
        QTest::newRow("server stopped") << rstest::ok() << true << true << false;
    }
    void tagCopyOnAFailedRead()
    {
        QFETCH(ktest::SScriptedReply, answer);
        QFETCH(bool, stopped);
        QFETCH(bool, kept);
        QFETCH(bool, laterSession);
        servertest::CShortWaits waits(400, 200);
        qputenv("KALVORA_WAIT_TRANSFER", "400");
        const QByteArray server = tagInfoBytes(QStringLiteral("server"));
        const QString otg = fileTarget(QStringLiteral("OTG"), kTagInfoName);
        m_routes->set("GET", otg, rstest::file(server));
        m_routes->set("GET", fileTarget(QStringLiteral("TAG"), kX9Name), rstest::file(m_x9Tag));
        QCOMPARE(newImage().getKVATag(kKey, true)->getName(), QStringLiteral("server"));
        const QByteArray base = CTagFileManager::serverCopyRead(kTagInfoName);
        QVERIFY(!base.isEmpty() && base != CServerCopyGuard::absentBase());

        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString nowhere = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        if (stopped)
            m_client.setBaseUrl(nowhere);
        m_routes->setFallback(answer);
        m_routes->set("GET", otg, answer);
        if (laterSession)
            m_client.seenRecords()->clear();
        CRecordsetImage image = newImage();
        const QSharedPointer<CTagInfo> read = image.getKVATag(kKey, true);
        QVERIFY(read);
        QCOMPARE(CTagFileManager::isReadWithoutServer(kTagInfoName), kept);
        if (!kept) {
            // Made anew from the imaging-family tag.
            m_client.setBaseUrl(m_server.baseUrl());
            qunsetenv("KALVORA_WAIT_TRANSFER");
            QCOMPARE(read->getName(), QString());
            QCOMPARE(CTagFileManager::serverCopyRead(kTagInfoName), CServerCopyGuard::absentBase());
            return;
        }
        QCOMPARE(read->getName(), QStringLiteral("server"));
        QCOMPARE(rstest::readImagesFile(kTagInfoName), server);
        QCOMPARE(CTagFileManager::serverCopyRead(kTagInfoName), base);
        QCOMPARE(image.tagBase(), base);

        read->setName(QStringLiteral("edited"));
        QCOMPARE(image.storeKVATag(false), EStoreResult::eKeptUnsent);
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eTag, kTagInfoName, &item));
        QCOMPARE(item.base, base);

        m_client.setBaseUrl(m_server.baseUrl());
        qunsetenv("KALVORA_WAIT_TRANSFER");
        m_routes->reset();
        m_routes->set("GET", otg, rstest::file(server));
        m_routes->set("POST", "/api/v1/fs/filesforupdate", rstest::ok());
        QCOMPARE(CTagFileManager::sendUnsentTagFiles(), 0);
        QCOMPARE(m_routes->calls(), (QStringList {get(QStringLiteral("OTG"), kTagInfoName), kOverwrite}));
        QVERIFY(m_server.last().part("attachedFile")->body.contains("Name=\"edited\""));
        QVERIFY(!CTagFileManager::isUnsent(kTagInfoName));
        QVERIFY(!CTagFileManager::isReadWithoutServer(kTagInfoName));
    }

    void thumbnailFallbacks()
    {
        // Neither thumbnail on the server: null, nothing sent, nothing left.
        CRecordsetImage image = newImage();
        image.setRecordsetKey(kKey);
        QVERIFY(image.getThumbnailImage().isNull());
        QCOMPARE(m_routes->calls(), (QStringList{get("THM", kRecordsetThumb), get("THM", kPlainThumb)}));
        QVERIFY(imagesFolderFiles().isEmpty());
        // Nor an image file: the upload has nothing to send.
        m_server.clear();
        QVERIFY(!image.uploadThumbnailImage());
        QVERIFY(!m_routes->calls().contains(kUpload));

        // Only the imaging-family thumbnail: shown, nothing made or sent for the recordset.
        m_server.clear();
        m_routes->set("GET", fileTarget("THM", kPlainThumb), rstest::file(rstest::jpeg(30, 20)));
        m_routes->set("POST", "/api/v1/fs/filesbychartno", rstest::ok());
        CRecordsetImage fresh = newImage();
        fresh.setRecordsetKey(kKey);
        QCOMPARE(fresh.getThumbnailImage().size(), QSize(30, 20));
        QCOMPARE(m_routes->calls(), (QStringList{get("THM", kRecordsetThumb), get("THM", kPlainThumb)}));
        QCOMPARE(uploadedNames(), QStringList());
        QCOMPARE(imagesFolderFiles(), QStringList{kPlainThumb});
        // Cached now.
        m_server.clear();
        QVERIFY(!fresh.getThumbnailImage().isNull());
        QCOMPARE(m_server.requestCount(), 0);
    }

    void thumbnailUpload()
    {
        m_routes->setFallback(rstest::ok());
        m_routes->set("GET", fileTarget("THM", kRecordsetThumb), rstest::notFound());
        m_routes->set("GET", fileTarget("THM", kPlainThumb), rstest::notFound());
        QVERIFY(rstest::writeImagesFile(kImage, rstest::jpeg(400, 200)));
        // A record just given a file name sends a new file first, made from the image.
        CRecordsetImage image = newImage();
        image.setRecordsetKey(kKey);
        image.setFileName(kImage);
        QVERIFY(image.uploadThumbnailImage());
        QCOMPARE(m_routes->calls().filter(QStringLiteral("POST")), QStringList{kUpload});
        QCOMPARE(uploadedNames(), QStringList{kRecordsetThumb});
        QCOMPARE(QImage(rstest::imagesPath(kRecordsetThumb)).size(), QSize(180, 90));
        QVERIFY(!image.isThumbnailNotUploaded());
        m_server.clear();
        QVERIFY(image.uploadThumbnailImage());
        QCOMPARE(m_routes->calls(), QStringList{kOverwrite});

        // The thumbnail file cannot be written: false, nothing sent.
        m_server.clear();
        QVERIFY(QFile::remove(rstest::imagesPath(kRecordsetThumb)));
        QVERIFY(QDir().mkpath(rstest::imagesPath(kRecordsetThumb)));
        QVERIFY(!image.uploadThumbnailImage());
        QCOMPARE(m_server.requestCount(), 0);
    }

    void picture()
    {
        m_routes->set("GET", fileTarget("IMG", QStringLiteral("photo.jpg")), rstest::file(rstest::jpeg(40, 30)));
        CRecordsetImage image(QStringLiteral("Photo_PA"), QDateTime(), QStringLiteral("photo.jpg"), false, QDateTime(),
                              QString());
        QCOMPARE(image.getImage(false).size(), QSize(40, 30));
        QCOMPARE(image.getImage(false).size(), QSize(40, 30));
        QCOMPARE(m_server.requestCount(), 1);
        QVERIFY(!image.getImage(true).isNull());
        QCOMPARE(m_server.requestCount(), 2);

        // A file that does not decode: null and the warning; the next call tries again.
        m_routes->set("GET", fileTarget("IMG", QStringLiteral("broken.jpg")), rstest::file("not a picture"));
        CRecordsetImage broken(QStringLiteral("Photo_PA"), QDateTime(), QStringLiteral("broken.jpg"), false,
                               QDateTime(), QString());
        QVERIFY(broken.getImage(false).isNull());
        QVERIFY(m_log->contains(QStringLiteral("Failed to decode image file: %1").arg(rstest::imagesPath("broken.jpg"))));
        // Missing on the server: null, no error body kept under the name.
        CRecordsetImage missing(QString(), QDateTime(), QStringLiteral("missing.dcm"), false, QDateTime(), QString());
        QVERIFY(missing.getImage(false).isNull());
        QVERIFY(!QFile::exists(rstest::imagesPath("missing.dcm")));
    }

    void joiningAndLeaving_data()
    {
        QTest::addColumn<QString>("modality");
        QTest::addColumn<bool>("removesEntries");
        QTest::newRow("lateral photo") << "Photo_Lateral" << true;
        QTest::newRow("PA photo") << "Photo_PA" << false;
    }
    void joiningAndLeaving()
    {
        QFETCH(QString, modality);
        QFETCH(bool, removesEntries);
        const QString entries = QStringLiteral("/api/v1/zezedor/vtostodata/chartno/C1/createddate/2024-02-01/seqno/2");
        const QString images = QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/C1/createddate/2024-02-01/seqno/2");
        m_routes->setFallback(rstest::ok());
        m_routes->set("GET", entries,
                      jsonReply({{"errorCode", 0},
                                 {"vtostoData", QJsonArray{QJsonObject{{"name", "s1"}}, QJsonObject{{"name", "s2"}}}}}));
        loadRecordset(modality);
        QVERIFY(rstest::writeImagesFile(kRecordsetThumb, "t"));
        QVERIFY(rstest::writeImagesFile(kTagInfoName, "k"));
        QVERIFY(rstest::writeImagesFile(kImage, "i"));

        CRecordsetImage image = newImage(modality);
        QCOMPARE(image.addToRecordset(SRecordsetKey()), -1);
        QVERIFY(m_log->contains(QStringLiteral("addToRecordset : invalid Recordset key")));
        QCOMPARE(image.addToRecordset(kKey), -1);
        QVERIFY(m_log->contains(QStringLiteral("addToRecordset : same filename already exist")));
        QCOMPARE(image.removeFromRecordset(SRecordsetKey()), -1);
        QCOMPARE(m_server.requestCount(), 0);

        // Refused: the thumbnail, the tag and the simulation entries stay, here and there.
        const QString removal = QStringLiteral("DELETE ") + images + "/filename/" + kImage;
        m_routes->set("DELETE", images + "/filename/" + kImage, jsonReply({{"errorCode", 9001}}));
        QCOMPARE(image.removeFromRecordset(kKey), -1);
        QCOMPARE(m_data->getLastRemovalErrorCode(), 9001);
        // The visit's rows, read once, still list it: nothing more is sent.
        QCOMPARE(m_routes->calls(), (QStringList{removal, QStringLiteral("GET ") + images}));
        QCOMPARE(imagesFolderFiles(), (QStringList{kImage, kTagInfoName, kRecordsetThumb}));
        QCOMPARE(m_data->getRecordsetImages(kKey).size(), 1);
        m_routes->set("DELETE", images + "/filename/" + kImage, rstest::ok());
        m_server.clear();

        QCOMPARE(image.removeFromRecordset(kKey), 0);
        QStringList expected{removal, del("THM", kRecordsetThumb), del("OTG", kTagInfoName)};
        if (removesEntries)
            expected << QStringLiteral("GET ") + entries << QStringLiteral("DELETE ") + entries + "/dataname/s1"
                     << QStringLiteral("DELETE ") + entries + "/dataname/s2";
        QCOMPARE(m_routes->calls(), expected);
        QVERIFY(m_log->contains(QStringLiteral("removeFromRecordset : remove recordset thumbnail:%1(0)").arg(kRecordsetThumb)));
        // The per-recordset files go; the image file belongs to the patient and stays.
        QCOMPARE(imagesFolderFiles(), QStringList{kImage});
        QVERIFY(m_data->getRecordsetImages(kKey).isEmpty());

        // In again, the imported time the server gave it read back.
        m_server.clear();
        QCOMPARE(image.addToRecordset(kKey), 0);
        // The create lists the recordset's images before it sends (what was there before).
        QCOMPARE(m_routes->calls(), (QStringList{QStringLiteral("GET ") + images, QStringLiteral("POST /api/v1/zezedor/recordsetimages"),
                                                 QStringLiteral("GET ") + images}));
        QCOMPARE(m_data->getRecordsetImages(kKey).size(), 1);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestRsRecordsetImage)
#include "test_rs_recordsetimage.moc"
