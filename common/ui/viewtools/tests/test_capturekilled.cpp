// A captured picture stored as a "Captured" image of demo patient K0001's
// visit of 2024-02-01, its program killed for real: a child process of this
// test stores it as the view's capture does, against the imaging server
// stand-in, which holds one step's request; the child is killed (SIGKILL)
// while it waits, and a second child on the same folders starts as the
// program does after a restart (the unsettled creates read, the outbox's
// first pass). Judged by what the stand-in holds: the image once, its file
// byte-equal, in the visit once, with its thumbnails and tags.
#include "appfolders.h"
#include "ccapturehelper.h"
#include "ccreatebase.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/capturedimage.h"
#include "data/recordset/crecordsetimage.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "tag/ctagfilemanager.h"
#include "thumbnail/cthumbnailmanager.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "translation.h"
#include "x9ds/simageinfo.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace kalvora;

namespace {

const char* const kChildVariable = "KALVORA_KILLED_CAPTURE";
const QString kChart = QStringLiteral("K0001");
const SRecordsetKey kVisit(QDate(2024, 2, 1), 1);
const QString kUpload = QStringLiteral("/api/v1/fs/filesbychartnor2");
const QString kRow = QStringLiteral("/api/v1/zezedor/recordsetimages");
// The side files (the recordset thumbnail, the calibration tag, the tag
// info, in this order) all go to this path.
const QString kSideFile = QStringLiteral("/api/v1/fs/filesbychartno");
const QString kImageRemoval = QStringLiteral("/api/v1/x9ds/imagesbyfileandchartno/file/");
constexpr int kCapturedModality = 10;

QImage picture()
{
    QImage image(320, 160, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    for (int x = 0; x < 320; x += 16)
        for (int y = 0; y < 160; ++y)
            image.setPixelColor(x, y, Qt::yellow);
    return image;
}

void keepUnsettledCreates()
{
    // Where the program keeps its unsettled creates (as its start does).
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
}

// The child: the capture stored as the view does, killed in its held step,
// or the program's restart ("restart"), which writes the first pass's words.
int runChild(const QString& role)
{
    CHubFixture hub(qEnvironmentVariable("KALVORA_KILLED_URL"), qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    keepUnsettledCreates();
    if (role == QLatin1String("restart")) {
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        return ktest::CKilledSave::tell(pass.finished, pass.waiting);
    }
    if (hub.patients()->loadPatientFromServer(kChart) != 0)
        return 2;
    hub.recordsets()->setChartNo(kChart);
    if (hub.recordsets()->loadRecordsetsFromServer() != 0)
        return 3;
    hub.recordsets()->loadRecordsetImagesFromServer(kVisit);
    CCaptureHelper helper(nullptr);
    helper.setOwner("CaptureTest");
    helper.setRecordsetKey(kVisit);
    helper.saveCapture(picture());
    return 0;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCaptureKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kChildVariable};
    std::unique_ptr<CHubFixture> m_hub;

    // The hub's client follows the stand-in's address and token.
    bool startServer()
    {
        m_killed.setStarted([this] {
            m_hub->client().setBaseUrl(m_server.baseUrl());
            m_hub->client().setBearerToken(m_server.requestUserToken());
        });
        return m_killed.startServer();
    }

    // The patient's captured images on the server; empty on a failed read.
    QStringList capturedImages(bool* read) { return m_hub->serverImages(kChart, kCapturedModality, read); }
    // The visit's rows of `fileName`.
    int rowsOf(const QString& fileName) { return m_hub->visitRows(kChart, kVisit, fileName); }
    bool onServer(int fileType, const QString& name, const QString& folder)
    {
        return CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), fileType, name, folder) == 0;
    }

    // What the capture's store left on the server beside `before`; empty when
    // it is whole and once.
    // Nothing of the capture is left on this computer.
    void verifyNothingLeftHere()
    {
        QCOMPARE(COutbox::items(COutbox::eCapturedImage).size(), 0);
        QVERIFY(QDir(COutbox::folder() + QStringLiteral("/capturedimage"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    QString judge(const QStringList& before)
    {
        bool read = false;
        QStringList added = capturedImages(&read);
        if (!read)
            return QStringLiteral("the image list could not be read");
        for (const QString& name : before)
            added.removeOne(name);
        if (added.size() != 1)
            return QStringLiteral("%1 new captured images: %2").arg(added.size()).arg(added.join(QLatin1Char(',')));
        const QString name = added.first();
        if (rowsOf(name) != 1)
            return QStringLiteral("%1 rows of %2 in the visit").arg(rowsOf(name)).arg(name);
        QTemporaryDir into;
        QTemporaryDir own;
        if (!into.isValid() || !own.isValid() || !writeJpegFile(picture(), own.filePath(QStringLiteral("c.jpg"))))
            return QStringLiteral("no folder to compare in");
        if (!onServer(0, name, into.path()) || fileBytes(into.filePath(name)) != fileBytes(own.filePath(QStringLiteral("c.jpg"))))
            return QStringLiteral("the image %1 is not the captured picture").arg(name);
        const std::pair<int, QString> sideFiles[] = {
            {CThumbnailManager::kThumbnailFileType, thumbnailnames::ofRecordset(name, kVisit)},
            {CThumbnailManager::kThumbnailFileType, thumbnailnames::fromImage(name)},
            {CTagFileManager::kX9TagFileType, CTagFileManager::getX9TagFileName(name)},
            {CTagFileManager::kTagFileType, CTagFileManager::getKVATagFileName(kVisit.createdDate, kVisit.number, name)}};
        for (const auto& [fileType, file] : sideFiles)
            if (!onServer(fileType, file, into.path()))
                return QStringLiteral("no %1 on the server").arg(file);
        return QString();
    }

private slots:
    void initTestCase()
    {
        m_hub.reset(new CHubFixture(QString()));
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        keepUnsettledCreates();
        // This process sends nothing of the outbox: the restart's child does.
        COutbox::instance().setServerReachable(false);
    }
    void cleanupTestCase()
    {
        m_hub.reset();
        m_server.stop();
    }

    // The store killed while the stand-in holds one of its steps' requests,
    // the held request carried out after the kill (the server got it) or
    // never (the server went down with it); started again, the first pass
    // finishes the store and names it: the image once, byte-equal, in the
    // visit once, with its thumbnails and tags. A create is sent again only
    // when the server never carried it out.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("nth"); // 0: the first request on a path beginning with `held`
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<int>("uploadsAfter");
        QTest::addColumn<int>("rowsAfter");
        const QString post = QStringLiteral("POST");
        QTest::newRow("upload carried out") << post << kUpload << 0 << true << 0 << 1;
        QTest::newRow("upload never carried out") << post << kUpload << 0 << false << 1 << 1;
        QTest::newRow("recordset thumbnail carried out") << post << kSideFile << 1 << true << 0 << 1;
        QTest::newRow("recordset thumbnail never carried out") << post << kSideFile << 1 << false << 0 << 1;
        QTest::newRow("row carried out") << post << kRow << 0 << true << 0 << 0;
        QTest::newRow("row never carried out") << post << kRow << 0 << false << 0 << 1;
        QTest::newRow("calibration tag carried out") << post << kSideFile << 2 << true << 0 << 0;
        QTest::newRow("calibration tag never carried out") << post << kSideFile << 2 << false << 0 << 0;
        QTest::newRow("tag info carried out") << post << kSideFile << 3 << true << 0 << 0;
        QTest::newRow("tag info never carried out") << post << kSideFile << 3 << false << 0 << 0;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(int, nth);
        QFETCH(bool, carriedOut);
        QFETCH(int, uploadsAfter);
        QFETCH(int, rowsAfter);
        bool read = false;
        const QStringList before = capturedImages(&read);
        QVERIFY(read);
        // Killed, then started again on the same folders.
        ktest::CKilledSave::SEnd restart;
        const QString failed =
            m_killed.killThenRestart(QStringLiteral("save"), {method, held, nth, {}}, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // Named once among what the pass finished (beside side files kept as items of their own).
        const QStringList finished = restart.finished().filter(QStringLiteral("Captured image "));
        QVERIFY2(finished.size() == 1 && finished.first().startsWith(QStringLiteral("Captured image "))
                     && finished.first().contains(QStringLiteral("of patient ") + kChart),
                 restart.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), uploadsAfter);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kRow), rowsAfter);
        const QString found = judge(before);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        verifyNothingLeftHere();
    }

    // The recordset refuses the row: the clean-up removes the uploaded image
    // and its thumbnails, killed while the stand-in holds the image's
    // removal (carried out or never). After the restart the image is gone
    // from the server with its thumbnails, in no row of the visit, and the
    // restart names the capture as not stored.
    void refusedRowCleanUpKilledFinishedAfterRestart_data()
    {
        QTest::addColumn<bool>("carriedOut");
        QTest::newRow("removal carried out") << true;
        QTest::newRow("removal never carried out") << false;
    }
    void refusedRowCleanUpKilledFinishedAfterRestart()
    {
        QFETCH(bool, carriedOut);
        bool read = false;
        const QStringList before = capturedImages(&read);
        QVERIFY(read);
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(
            QStringLiteral("save"),
            {QStringLiteral("DELETE"), kImageRemoval, 0,
             {QStringLiteral("--refuse-request"), QStringLiteral("POST"), kRow, QStringLiteral("1")}},
            carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QStringList finished = restart.finished();
        QVERIFY2(finished.size() == 1 && finished.first().startsWith(QStringLiteral("Captured image "))
                     && finished.first().contains(QStringLiteral("not stored")),
                 restart.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), 0);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kRow), 0);
        // The image the restart removed (again), as its removal names it.
        QString name;
        for (const QJsonObject& request : ktest::readJsonLines(m_killed.requestLog())) {
            const QString path = request.value(QStringLiteral("path")).toString();
            if (request.value(QStringLiteral("method")).toString() == QLatin1String("DELETE") && path.startsWith(kImageRemoval))
                name = path.mid(kImageRemoval.size()).section(QLatin1Char('/'), 0, 0);
        }
        QVERIFY2(!name.isEmpty(), qPrintable(m_killed.requestLog()));
        QCOMPARE(capturedImages(&read), before);
        QVERIFY(read);
        QCOMPARE(rowsOf(name), 0);
        QTemporaryDir into;
        QVERIFY(into.isValid());
        QVERIFY(!onServer(0, name, into.path()));
        QVERIFY(!onServer(CThumbnailManager::kThumbnailFileType, thumbnailnames::ofRecordset(name, kVisit), into.path()));
        QVERIFY(!onServer(CThumbnailManager::kThumbnailFileType, thumbnailnames::fromImage(name), into.path()));
        verifyNothingLeftHere();
    }

    // Killed after the upload's answer and before its server name is noted
    // in the kept item. The note that never reached the disk stands for
    // that kill: while the stand-in holds the upload, the item's mark is set
    // aside (a folder in its place, so the note after the answer is not
    // written), and put back once the store is killed at its next request.
    // The restart finds the upload rather than uploading the picture again.
    void killedBeforeTheUploadIsNotedUploadedOnce()
    {
        bool read = false;
        const QStringList before = capturedImages(&read);
        QVERIFY(read);
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killWithNoteLostThenRestart(
            QStringLiteral("save"), ktest::CKilledSave::SHeld {QStringLiteral("POST"), kSideFile, 1, {}},
            QStringLiteral("POST"), kUpload, COutbox::folder() + QStringLiteral("/capturedimage/"), &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(restart.finished().filter(QStringLiteral("Captured image ")).size(), 1);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), 0);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kRow), 1);
        const QString found = judge(before);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        verifyNothingLeftHere();
    }

    // In the program: the row's answer lost and the check after it
    // unreadable (every read of the visit's list answered by a bare 404, as
    // a proxy in front of the server does). The box says the image is kept,
    // not that it failed; nothing is removed, and the restart finishes it:
    // the row is found, not made again.
    void rowInDoubtKeptAndFinishedAfterRestart()
    {
        bool read = false;
        const QStringList before = capturedImages(&read);
        QVERIFY(read);
        QVERIFY2(m_killed.startServer({QStringLiteral("--drop-reply"), QStringLiteral("POST"), kRow, QStringLiteral("1"),
                                       QStringLiteral("--hostile-reply"), QStringLiteral("not-found-bare"),
                                       QStringLiteral("GET"), QStringLiteral("^/api/v1/zezedor/recordsetimages/")}),
                 qPrintable(m_killed.errorText()));
        m_hub->client().setBaseUrl(m_server.baseUrl());
        m_hub->client().setBearerToken(m_server.requestUserToken());
        QCOMPARE(m_hub->patients()->loadPatientFromServer(kChart), 0);
        m_hub->recordsets()->setChartNo(kChart);
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        {
            CMessageBoxWatcher boxes;
            CCaptureHelper helper(nullptr);
            helper.setOwner("CaptureTest");
            helper.setRecordsetKey(kVisit);
            helper.saveCapture(picture());
            QCOMPARE(boxes.texts, QStringList {COutbox::keptMessage(msg("The captured image"), true)});
        }
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kRow), 1);
        QCOMPARE(COutbox::items(COutbox::eCapturedImage).size(), 1);

        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        QVERIFY(restart.normal);
        QVERIFY2(restart.exitCode == 0, restart.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), 0);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kRow), 0);
        const QString found = judge(before);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QCOMPARE(COutbox::items(COutbox::eCapturedImage).size(), 0);
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString role = qEnvironmentVariable(kChildVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestCaptureKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_capturekilled.moc"
