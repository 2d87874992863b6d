// A created 3D photo stored in demo patient K0001's visit of 2024-02-01, its
// program killed for real: a child process of this test stores it as the
// creation dialog's OK does, against the imaging server stand-in, which holds
// one step's request; the child is killed (SIGKILL) while it waits, and a
// second child on the same folders starts as the program does after a
// restart (the unsettled creates read, the outbox's first pass). Judged by
// what the stand-in holds: the package once, byte-equal, in the visit once,
// with its thumbnail, the photo's points and the model.
#include "appfolders.h"
#include "ccreatebase.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetimage.h"
#include "patienttabfixture.h"
#include "photo3dstore.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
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

const char* const kChildVariable = "KALVORA_KILLED_PHOTO3D";
const QString kChart = QStringLiteral("K0001");
const SRecordsetKey kVisit(QDate(2024, 2, 1), 1);
const QString kPhoto = QStringLiteral("20240201_0002.jpg"); // the visit's lateral photo
const QString kUpload = QStringLiteral("/api/v1/fs/filesbychartnor2");
const QString kRow = QStringLiteral("/api/v1/zezedor/recordsetimages");
constexpr int k3DPhotoModality = 7;

QString imagesPath(const QString& name) { return getImagesFolder() + QLatin1Char('/') + name; }

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString modelPath() { return ktest::environment().root() + QStringLiteral("/fitted.fg"); }

// What the fit leaves in the images folder (mesh, material, texture, the
// photo's points) and the model beside it.
bool writeCreation()
{
    QDir().mkpath(getImagesFolder());
    QImage texture(8, 8, QImage::Format_RGB32);
    texture.fill(QColor(210, 170, 150));
    return writeFile(imagesPath(QStringLiteral("photo3d.obj")), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")
           && writeFile(imagesPath(QStringLiteral("photo3d.mtl")), "newmtl skin\nmap_Kd photo3d1.png\n")
           && texture.save(imagesPath(QStringLiteral("photo3d1.png")), "PNG")
           && writeFile(imagesPath(photo3d::storedPointFileName(kPhoto)), "<boost_serialization/>\n")
           && writeFile(modelPath(), "fitted model\n");
}

// The child: the store as the dialog's OK runs it, killed in its held step,
// or the program's restart ("restart"), which writes the first pass's words.
int runChild(const QString& role)
{
    CHubFixture hub(qEnvironmentVariable("KALVORA_KILLED_URL"), qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    // Where the program keeps its unsettled creates (as its start does).
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
    if (role == QLatin1String("restart")) {
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        return ktest::CKilledSave::tell(pass.finished, pass.waiting);
    }
    hub.recordsets()->setChartNo(kChart);
    if (hub.recordsets()->loadRecordsetsFromServer() != 0 || hub.recordsets()->loadRecordsetImagesFromServer(kVisit) != 0)
        return 2;
    if (!writeCreation())
        return 3;
    CRecordset recordset = hub.recordsets()->getRecordset(kVisit);
    const photo3d::SStoreResult stored = photo3d::storeCreated(recordset, 0, modelPath(), QString());
    return stored.state == photo3d::SStoreResult::eStored ? 0 : 4;
}

} // namespace

class TestPhoto3DKilled : public QObject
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

    // The patient's 3D photos on the server; empty on a failed read.
    QStringList photos3D(bool* read) { return m_hub->serverImages(kChart, k3DPhotoModality, read); }
    int rowsOf(const QString& fileName) { return m_hub->visitRows(kChart, kVisit, fileName); }
    QByteArray serverFile(int fileType, const QString& name, const QString& folder)
    {
        return CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), fileType, name, folder) == 0
                   ? fileBytes(folder + QLatin1Char('/') + name)
                   : QByteArray();
    }

    // What the store left on the server beside `before`; empty when it is
    // whole and once.
    QString judge(const QStringList& before)
    {
        bool read = false;
        QStringList added = photos3D(&read);
        if (!read)
            return QStringLiteral("the image list could not be read");
        for (const QString& name : before)
            added.removeOne(name);
        if (added.size() != 1)
            return QStringLiteral("%1 new 3D photos: %2").arg(added.size()).arg(added.join(QLatin1Char(',')));
        const QString name = added.first();
        if (rowsOf(name) != 1)
            return QStringLiteral("%1 rows of %2 in the visit").arg(rowsOf(name)).arg(name);
        QTemporaryDir into;
        if (!into.isValid())
            return QStringLiteral("no folder to download into");
        if (serverFile(0, name, into.path()) != fileBytes(imagesPath(QStringLiteral("photo3d.3dp"))))
            return QStringLiteral("the image %1 is not the package").arg(name);
        if (serverFile(5, photo3d::sideFileServerName(kVisit, kPhoto, QStringLiteral("bpt.xml")), into.path())
            != fileBytes(imagesPath(photo3d::storedPointFileName(kPhoto))))
            return QStringLiteral("the photo's points are not on the server");
        const QString model = QStringLiteral("%1_rs20240201_1.fg").arg(QFileInfo(name).baseName());
        if (serverFile(4, model, into.path()) != fileBytes(modelPath()))
            return QStringLiteral("the model %1 is not on the server").arg(model);
        if (serverFile(CThumbnailManager::kThumbnailFileType, CThumbnailManager::getThumbnailFileName(name, kVisit),
                       into.path())
                .isEmpty())
            return QStringLiteral("no recordset thumbnail of %1").arg(name);
        return QString();
    }

private slots:
    void initTestCase()
    {
        m_hub.reset(new CHubFixture(QString()));
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
    }
    void cleanupTestCase()
    {
        m_hub.reset();
        m_server.stop();
    }

    // The store killed while the stand-in holds one of its steps' requests,
    // the held request carried out after the kill or never; started again,
    // the first pass finishes it and names it. A create is sent again only
    // when the server never carried it out.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<int>("uploadsAfter");
        QTest::addColumn<int>("rowsAfter");
        // The first step, a file the server stores by its name: sent again.
        QTest::newRow("points carried out") << QStringLiteral("/api/v1/fs/filesbychartno") << true << 1 << 1;
        QTest::newRow("package upload carried out") << kUpload << true << 0 << 1;
        QTest::newRow("package upload never carried out") << kUpload << false << 1 << 1;
        QTest::newRow("row carried out") << kRow << true << 0 << 0;
        QTest::newRow("row never carried out") << kRow << false << 0 << 1;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(int, uploadsAfter);
        QFETCH(int, rowsAfter);
        bool read = false;
        const QStringList before = photos3D(&read);
        QVERIFY(read);
        // Killed, then started again on the same folders.
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(QStringLiteral("save"), QStringLiteral("POST"), held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray said = restart.said;
        const QJsonArray finished = QJsonDocument::fromJson(said).object().value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1
                     && finished.first().toString().startsWith(
                         QStringLiteral("New 3D photo of the visit of 2024-02-01 of patient ") + kChart),
                 said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), uploadsAfter);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kRow), rowsAfter);
        const QString found = judge(before);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QCOMPARE(COutbox::items(COutbox::e3DPhoto).size(), 0);
        QVERIFY(QDir(COutbox::folder() + QStringLiteral("/photo3d")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // Killed after the package upload's answer and before its name is noted
    // in the kept item. The note that never reached the disk stands for that
    // kill: while the stand-in holds the upload, the item's mark is set aside
    // (a folder in its place, so the note after the answer is not written),
    // and put back once the store is killed at its next request, the row.
    // The restart finds the package rather than uploading it again.
    void killedBeforeThePackageIsNotedUploadedOnce()
    {
        bool read = false;
        const QStringList before = photos3D(&read);
        QVERIFY(read);
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killWithNoteLostThenRestart(
            QStringLiteral("save"), ktest::CKilledSave::SHeld {QStringLiteral("POST"), kRow, 0, {}},
            QStringLiteral("POST"), kUpload, COutbox::folder() + QStringLiteral("/photo3d/"), &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(restart.finished().size(), 1);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), 0);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kRow), 1);
        const QString found = judge(before);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QCOMPARE(COutbox::items(COutbox::e3DPhoto).size(), 0);
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString role = qEnvironmentVariable(kChildVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestPhoto3DKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_photo3dkilled.moc"
