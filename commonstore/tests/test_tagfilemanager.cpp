// Tag files in the images folder: names, create, read and write with their
// failures, and the transfers against the recording loopback server.
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "logcapture.h"

#include "appfolders.h"
#include "chttpclient.h"
#include "ctagbridge.h"
#include "hub/ccommonstore.h"
#include "languagetable.h"
#include "creadresult.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using kalvora::CTagInfo;

namespace {

// Joins folder and name without checking either, so a case can also use it to look at or block a
// path behind the manager's back.
QString tagPath(const QString& name) { return CTagFileManager::getTagFolder() + QLatin1Char('/') + name; }

// Puts bytes straight into the tag folder, past the manager's own writers, so a case can plant
// broken, old or edited content. The folder is made first because QFile creates a file but no
// directories. A short write counts as failure.
bool writeLocal(const QString& name, const QByteArray& data)
{
    CTagFileManager::makeTagFolder();
    QFile file(tagPath(name));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that cannot be opened reads as empty bytes, just like an empty file. Comparing with
// non-empty content therefore also proves that the file exists.
QByteArray readLocal(const QString& name)
{
    QFile file(tagPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One scripted 404 whose JSON body repeats the code. Each case queues it right before the call
// that should meet it.
ktest::SScriptedReply failure()
{
    ktest::SScriptedReply reply;
    reply.status = 404;
    reply.body = "{\"errorCode\":404}";
    return reply;
}

} // namespace

// Runs the tag file manager against a real folder and a loopback server, checking the return code,
// the bytes on disk and the recorded request. Qt Test runs the slots in the order they are
// declared, and the folder is not emptied between them. createAndRead needs a folder that does not
// exist yet, so a case that writes files must come after it. The transfer cases use image names of
// their own (CEPH02, CEPH07, CEPH03), so that leftovers do not mix.
class TestTagFileManager : public QObject
{
    Q_OBJECT
private:
    ktest::CRecordingHttpServer m_server;
    // Declared after the server, so it is destroyed first. The common store gets only its address,
    // which makes this object the owner.
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        // The multipart bodies look up content types in the system's MIME data.
        QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime"));
        QVERIFY(m_server.start());
        // The address is taken only once the server has started; a failed start leaves the
        // function at the check above.
        m_client.setBaseUrl(m_server.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        // Tag files lie beside the images, which is why the helpers here and the manager agree on
        // one folder.
        QCOMPARE(CTagFileManager::getTagFolder(), kalvora::getImagesFolder());
    }
    // The client is a member of this object, so the singleton must let go of its address before
    // the object is destroyed.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setHttpClient(nullptr); }
    // Each case a session of its own: what an earlier one read was not seen here.
    void init()
    {
        // Sets the request count back to zero; several cases compare it with absolute numbers.
        m_server.clear();
        m_client.seenRecords()->clear();
    }

    // The stem is the image name up to its first dot, so "a.b.dcm" gives "a", and a name without a
    // dot is used whole. Then follow "_rs", the date as yyyyMMdd and the number without padding:
    // 2024-02-01 and 2 give "_rs20240201_2". The backup name has two dots before "bkg". The date
    // comes from the argument, not from digits in the image name, as the first row shows with
    // 20240131 against 20240201.
    void fileNames_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("x9");
        QTest::newRow("image") << "20240131_0042.dcm" << QDate(2024, 2, 1) << 2 << "20240131_0042_rs20240201_2.kavrtag"
                               << "20240131_0042_rs20240201_2..bkg.kavrtag" << "20240131_0042.tag";
        QTest::newRow("two dots") << "a.b.dcm" << QDate(2023, 5, 17) << 12 << "a_rs20230517_12.kavrtag"
                                  << "a_rs20230517_12..bkg.kavrtag" << "a.tag";
        QTest::newRow("no suffix") << "CEPH01" << QDate(1999, 12, 31) << 0 << "CEPH01_rs19991231_0.kavrtag"
                                   << "CEPH01_rs19991231_0..bkg.kavrtag" << "CEPH01.tag";
    }
    void fileNames()
    {
        QFETCH(QString, image);
        QFETCH(QDate, date);
        QFETCH(int, number);
        // QTEST compares with the current row's column of the given name, so these strings must
        // match the columns added in fileNames_data.
        QTEST(CTagFileManager::getKVATagFileName(date, number, image), "tag");
        QTEST(CTagFileManager::getKVATagBackupFileName(date, number, image), "backup");
        QTEST(CTagFileManager::getX9TagFileName(image), "x9");
    }

    void createAndRead()
    {
        const QString name = QStringLiteral("CEPH01_rs20240201_2.kavrtag");
        // Reading does not make the folder; creating does.
        QVERIFY(!QDir(CTagFileManager::getTagFolder()).exists());
        // A file that is not there gives a null pointer.
        QVERIFY(!CTagFileManager::readTagFile(name));
        QVERIFY(!QDir(CTagFileManager::getTagFolder()).exists());

        // Creating both writes the file and returns the tag object, so the checks below look at
        // the object first and then at the bytes on disk.
        const QSharedPointer<CTagInfo> created = CTagFileManager::createTagFile(name);
        QVERIFY(created);
        QCOMPARE(created->getVersion(), QStringLiteral("1"));
        QCOMPARE(created->getXmlVersion(), QStringLiteral("1.0"));
        QCOMPARE(created->getLocale(), kalvora::getLocaleName());
        // Fixes the start of the file byte for byte: an empty name is still written as an
        // attribute, and it comes before the version.
        QVERIFY(readLocal(name).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraTag Name=\"\" Version=\"1\""));

        created->setName(QStringLiteral("edited"));
        // 1.75 has an exact binary form, so the trip through text cannot blur the comparison
        // below.
        created->setContrast(1.75f);
        QCOMPARE(CTagFileManager::writeTagFile(created, name), 0);
        const QSharedPointer<CTagInfo> read = CTagFileManager::readTagFile(name);
        QVERIFY(read);
        QCOMPARE(read->getName(), QStringLiteral("edited"));
        QCOMPARE(read->getContrast(), 1.75f);
        // Only the tag file itself is left in the folder.
        QCOMPARE(QDir(CTagFileManager::getTagFolder()).entryList(QDir::Files), QStringList{name});

        // A read tag carries the file's own version texts.
        QVERIFY(writeLocal(QStringLiteral("old.kavrtag"), "<?xml version=\"1.0\"?>\n<KalvoraTag Version=\"7\"/>"));
        // The 7 must come back as it is, not replaced by the 1 that a newly created tag gets.
        QCOMPARE(CTagFileManager::readTagFile(QStringLiteral("old.kavrtag"))->getVersion(), QStringLiteral("7"));
    }

    void failures()
    {
        // Not a tag file: dropped.
        QVERIFY(writeLocal(QStringLiteral("bad.kavrtag"), "<?xml version=\"1.0\"?>\n<KalvoraTag><Bogus/></KalvoraTag>"));
        QVERIFY(!CTagFileManager::readTagFile(QStringLiteral("bad.kavrtag")));

        // A folder in the file's place cannot be written.
        QVERIFY(QDir().mkpath(tagPath(QStringLiteral("busy.kavrtag"))));
        QVERIFY(!CTagFileManager::createTagFile(QStringLiteral("busy.kavrtag")));
        QCOMPARE(CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>::create(), QStringLiteral("busy.kavrtag")), -1);
        // A null tag is answered with the same -1 as a failed write, so callers need no check of
        // their own.
        QCOMPARE(CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>(), QStringLiteral("x.kavrtag")), -1);

        // A tag the writer refuses (a control character has no XML form) keeps the good copy.
        const QString kept = QStringLiteral("kept.kavrtag");
        QVERIFY(CTagFileManager::createTagFile(kept));
        const QByteArray good = readLocal(kept);
        const QSharedPointer<CTagInfo> broken = CTagFileManager::readTagFile(kept);
        // The hex escape ends at the "n", which is no hex digit. A letter from a to f in that
        // place would be swallowed into the character code.
        broken->setName(QStringLiteral("bad\x01name"));
        QCOMPARE(CTagFileManager::writeTagFile(broken, kept), -1);
        // Comparing the bytes shows that the failed write neither emptied nor cut short the file
        // already there.
        QCOMPARE(readLocal(kept), good);

        // Names with a folder part stay refused.
        const QString outside = QDir(CTagFileManager::getTagFolder()).absoluteFilePath(QStringLiteral("../out.kavrtag"));
        QVERIFY(!CTagFileManager::createTagFile(QStringLiteral("../out.kavrtag")));
        QCOMPARE(CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>::create(), QStringLiteral("../out.kavrtag")), -1);
        QVERIFY(!CTagFileManager::readTagFile(QStringLiteral("sub/x.kavrtag")));
        QVERIFY(!CTagFileManager::createTagFile(QString()));
        QVERIFY(!QFile::exists(outside));
    }

    void imagingFamilyTags()
    {
        const QString name = QStringLiteral("IMG7.tag");
        // Asking before the file exists gives null, so the successful read further down must come
        // from the file that the create call wrote.
        QVERIFY(!CTagFileManager::readX9TagFile(name));
        const QSharedPointer<CTagbridge> created = CTagFileManager::createX9TagFile(name);
        QVERIFY(created);
        QVERIFY(QFile::exists(tagPath(name)));
        QVERIFY(CTagFileManager::readX9TagFile(name));
        QCOMPARE(CTagFileManager::writeX9TagFile(created, name), 0);
        // Only a non-zero result is required here, whereas the other family's writer is held to
        // exactly -1.
        QVERIFY(CTagFileManager::writeX9TagFile(QSharedPointer<CTagbridge>(), name) != 0);
    }

    void downloads()
    {
        // Must exist before the failing download, since the warning is looked up in it afterwards.
        CLogCapture log({QStringLiteral("Main")});
        const QString name = QStringLiteral("CEPH02_rs20240201_3.kavrtag");
        m_server.enqueueBytes(200, "<KalvoraTag/>");
        QCOMPARE(CTagFileManager::downloadTagFile(name), 0);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.last().method, QByteArray("GET"));
        // The type segment is OTG for this family; the imaging family's downloads use TAG in the
        // same path.
        QCOMPARE(m_server.last().path, QByteArray("/api/v1/fs/filesbytypeandpath/type/OTG/path/") + name.toUtf8());
        QCOMPARE(readLocal(name), QByteArray("<KalvoraTag/>"));

        // Read from the server in this session: one later "none" is not
        // taken for absent; the copy stays, the read could not be read.
        m_server.enqueue(failure());
        // Tells a read that failed from a plain "none"; the return value alone is non-zero in both
        // cases.
        kprestclient::CReadState read;
        QVERIFY(CTagFileManager::downloadTagFile(name, &read) != 0);
        QVERIFY(read.isUnreadable());
        QCOMPARE(readLocal(name), QByteArray("<KalvoraTag/>"));

        // In a later session a present tag file is fetched again; the
        // server's "none" leaves no file behind, only the record that the
        // server had none.
        m_client.seenRecords()->clear();
        // Starts the count again, so the 1 expected below stands for this download alone.
        m_server.clear();
        m_server.enqueue(failure());
        QVERIFY(CTagFileManager::downloadTagFile(name) != 0);
        QCOMPARE(m_server.requestCount(), 1);
        QVERIFY(!QFile::exists(tagPath(name)));
        QVERIFY2(log.contains(QStringLiteral("Failed to download tag file: -1")), qPrintable(log.lines().join('\n')));
        QVERIFY(log.lines().filter(QStringLiteral("Failed to download tag file")).first().startsWith(QStringLiteral("[W]")));
        // Hidden files are listed too, so a leftover temporary file would show up. The CEPH02
        // pattern shuts out files that earlier cases left in the same folder.
        QCOMPARE(QDir(CTagFileManager::getTagFolder()).entryList({QStringLiteral("CEPH02*")}, QDir::Files | QDir::Hidden),
                 QStringList {name + QStringLiteral(".server")});
        QCOMPARE(CTagFileManager::serverCopyRead(name), QByteArray("absent"));
    }

    // A local tag that differs from the server copy last known here is
    // unsent work, also without its outbox mark (a full disk refused it, or
    // the program died mid-send): marked at start-up and never replaced by
    // the server's copy; one equal to it stays as it was.
    void unmarkedEditIsUnsent()
    {
        const QString edited = QStringLiteral("CEPH07_rs20240301_1.kavrtag");
        const QString same = QStringLiteral("CEPH07_rs20240301_2.kavrtag");
        // Both tags start from the same downloaded bytes, so a server copy is known for each and
        // only the later edit tells them apart.
        for (const QString& name : {edited, same}) {
            m_server.enqueueBytes(200, "<KalvoraTag length=\"80.00\"/>");
            QCOMPARE(CTagFileManager::downloadTagFile(name), 0);
        }
        const QByteArray edit = "<KalvoraTag length=\"91.92\"/>";
        // Writing past the manager changes the content without setting the mark, which the next
        // check confirms.
        QVERIFY(writeLocal(edited, edit));
        QVERIFY(!CTagFileManager::isUnsent(edited));
        // Returns how many tags were newly marked: the edited one counts, the one equal to its
        // server copy does not.
        QCOMPARE(kalvora::COutbox::markUnsentEdits(), 1);
        QVERIFY(CTagFileManager::isUnsent(edited));
        QVERIFY(!CTagFileManager::isUnsent(same));
        const int before = m_server.requestCount();
        // For an unsent tag the download reports success without asking the server, so the count
        // stays at the 2 requests of the loop above and the edit survives.
        QCOMPARE(CTagFileManager::downloadTagFile(edited), 0);
        QCOMPARE(m_server.requestCount(), before);
        QCOMPARE(readLocal(edited), edit);
        // A second pass finds the edit already marked and adds nothing, so it may be repeated.
        QCOMPARE(kalvora::COutbox::markUnsentEdits(), 0);
        // The mark outlives the case unless it is taken away here.
        CTagFileManager::setUnsent(edited, false);
    }

    void imagingFamilyDownloads()
    {
        // In this family a local file is enough: the call succeeds with no request and leaves the
        // content alone, unlike downloadTagFile, which fetches a present file again.
        QVERIFY(writeLocal(QStringLiteral("HAVE.tag"), "local"));
        QCOMPARE(CTagFileManager::downloadX9TagFile(QStringLiteral("HAVE.tag")), 0);
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(readLocal(QStringLiteral("HAVE.tag")), QByteArray("local"));

        m_server.enqueue(failure());
        // Takes the image name and derives the tag name from it, so MISS.dcm is requested as
        // MISS.tag.
        QVERIFY(CTagFileManager::downloadX9TagFileOfImage(QStringLiteral("MISS.dcm")) != 0);
        QCOMPARE(m_server.last().path, QByteArray("/api/v1/fs/filesbytypeandpath/type/TAG/path/MISS.tag"));
        // A refused download must not leave an empty file, because the next call would take it for
        // a present tag.
        QVERIFY(!QFile::exists(tagPath(QStringLiteral("MISS.tag"))));

        m_server.enqueueBytes(200, "remote");
        QCOMPARE(CTagFileManager::downloadX9TagFile(QStringLiteral("NEW.tag")), 0);
        QCOMPARE(readLocal(QStringLiteral("NEW.tag")), QByteArray("remote"));
    }

    void uploads()
    {
        const QDate date(2024, 2, 1);
        // Gives CEPH03_rs20240201_4.kavrtag. The upload below gets date, number and image instead
        // and has to arrive at the same name to find the file.
        const QString name = CTagFileManager::getKVATagFileName(date, 4, QStringLiteral("CEPH03.dcm"));
        QVERIFY(writeLocal(name, "<KalvoraTag/>"));

        // No reply is queued, so the server's default answer has to count as success.
        QCOMPARE(CTagFileManager::uploadTagFile(date, 4, QStringLiteral("CEPH03.dcm")), 0);
        const ktest::SRecordedRequest upload = m_server.last();
        QCOMPARE(upload.method, QByteArray("POST"));
        QCOMPARE(upload.path, QByteArray("/api/v1/fs/filesbychartno"));
        QCOMPARE(upload.part("fileType")->body, QByteArray("OTG"));
        QCOMPARE(upload.part("tagFile")->body, name.toUtf8());
        QCOMPARE(upload.part("attachedFile")->body, QByteArray("<KalvoraTag/>"));

        // Overwriting goes to another path and carries the name in the part attachedFileName,
        // where the upload uses tagFile.
        QCOMPARE(CTagFileManager::overwriteTagFile(name), 0);
        const ktest::SRecordedRequest overwrite = m_server.last();
        QCOMPARE(overwrite.path, QByteArray("/api/v1/fs/filesforupdate"));
        QCOMPARE(overwrite.part("fileType")->body, QByteArray("OTG"));
        QCOMPARE(overwrite.part("attachedFileName")->body, name.toUtf8());
        QCOMPARE(overwrite.part("attachedFile")->body, QByteArray("<KalvoraTag/>"));

        QVERIFY(writeLocal(QStringLiteral("CEPH03.tag"), "x9"));
        QCOMPARE(CTagFileManager::uploadX9TagFile(QStringLiteral("CEPH03.dcm")), 0);
        QCOMPARE(m_server.last().part("fileType")->body, QByteArray("TAG"));
        // The name sent is the image's, CEPH03.dcm, although the content comes from CEPH03.tag.
        QCOMPARE(m_server.last().part("tagFile")->body, QByteArray("CEPH03.dcm"));
        QCOMPARE(m_server.last().part("attachedFile")->body, QByteArray("x9"));
        QCOMPARE(CTagFileManager::overwriteX9TagFile(QStringLiteral("CEPH03.tag")), 0);
        QCOMPARE(m_server.last().part("fileType")->body, QByteArray("TAG"));

        // Server refusals and missing local files are reported.
        m_server.enqueue(failure());
        QVERIFY(CTagFileManager::overwriteTagFile(name) != 0);
        const int sent = m_server.requestCount();
        // Number 5 leads to a file that was never written. The unchanged request count below
        // proves that such calls fail before anything is sent.
        QVERIFY(CTagFileManager::uploadTagFile(date, 5, QStringLiteral("CEPH03.dcm")) != 0);
        QVERIFY(CTagFileManager::overwriteTagFile(QStringLiteral("none.kavrtag")) != 0);
        QCOMPARE(m_server.requestCount(), sent);
    }

    void withoutClient()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        // The file is there, so the overwrite below fails for want of a client and not for want of
        // a file.
        QVERIFY(writeLocal(QStringLiteral("keep.kavrtag"), "x"));
        QVERIFY(CTagFileManager::downloadTagFile(QStringLiteral("keep.kavrtag")) != 0);
        QVERIFY(CTagFileManager::overwriteTagFile(QStringLiteral("keep.kavrtag")) != 0);
        // Puts the client back, since the store is a singleton and would stay without one after
        // this case.
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        QCOMPARE(m_server.requestCount(), 0);
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file itself.
KALVORA_TEST_GUILESS_MAIN(TestTagFileManager)
#include "test_tagfilemanager.moc"
