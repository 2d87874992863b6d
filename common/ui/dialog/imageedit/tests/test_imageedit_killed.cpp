// An image edit's store killed for real: a child process of this test stores
// an edit of the demo clinic's cephalogram (its plan removed, a new
// calibration with the measurements rescaled, the tracing cleared) against
// the imaging server stand-in, which holds one step's request; the child is
// killed (SIGKILL) while it waits, and a second child on the same folders
// runs the outbox's first pass as the program does after a restart. Judged
// by what the stand-in holds: the calibration tag's spacing, the tracing
// tag's measurement, the plan's row and the image row's traced flag.
#include "appfolders.h"
#include "chttpclient.h"
#include "ckilledsave.h"
#include "cimagingserverstandin.h"
#include "ctagbridge.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "simageeditresult.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "vtosto/crecordsetvtostolist.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>


using namespace kalvora;

namespace {

const QString kChart = QStringLiteral("K0001");
const SRecordsetKey kKey(QDate(2024, 2, 1), 1);
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kPhoto = QStringLiteral("20240201_0002.jpg");
const char* const kChildVariable = "KALVORA_KILLED_EDIT";
// The measurement stored before the edit, at the uncalibrated spacing, and
// as the new spacing measures it.
constexpr float kMeasured = 26.458332f;
constexpr double kSpacing = 0.2;
constexpr float kRescaled = kMeasured * float(kSpacing) / kUncalibratedPixelSpacing;

struct SClient
{
    kprestclient::CHttpClient client;
    CSettingData settings {nullptr};
    std::unique_ptr<CRecordsetData> data;

    SClient(const QString& url, const QString& token)
    {
        client.setBaseUrl(url);
        client.setBearerToken(token);
        data.reset(new CRecordsetData(&client));
        CCommonstore::getInstance().setHttpClient(&client);
        CCommonstore::getInstance().setSettingData(&settings);
        CCommonstore::getInstance().setRecordsetData(data.get());
    }
    ~SClient()
    {
        CCommonstore::getInstance().setRecordsetData(nullptr);
        CCommonstore::getInstance().setSettingData(nullptr);
        CCommonstore::getInstance().setHttpClient(nullptr);
    }
    bool load()
    {
        if (data->setChartNo(kChart) != 0 || data->loadRecordsetsFromServer() != 0
            || data->loadRecordsetImagesFromServer(kKey) != 0)
            return false;
        data->loadRecordsetVTOSTODataListFromServer(kKey);
        return true;
    }
};

// The edit as the dialog's OK stores it; the held step never returns in
// the child, which is killed there.
int runEdit(SClient& hub, const QString& what)
{
    if (!hub.load())
        return 2;
    if (what == QLatin1String("photo")) {
        // A photo edited as its film's partner: the film names it last.
        CRecordsetImage photo = hub.data->getRecordsetImageByFileName(kKey, kPhoto);
        if (!photo.getKVATag(kKey, false) || !photo.getX9Tag(false))
            return 3;
        SImageEditResult result {};
        if (!result.backup(photo, kKey))
            return 4;
        result.strFilmToRegister = kCeph;
        QStringList failed;
        return result.apply(photo, kKey, &failed) ? 0 : 5;
    }
    CRecordsetImage ceph = hub.data->getRecordsetImageByFileName(kKey, kCeph);
    if (!ceph.getKVATag(kKey, false) || !ceph.getX9Tag(false) || hub.data->getRecordsetVTOSTODataList(kKey).isEmpty())
        return 3;
    SImageEditResult result {};
    if (!result.backup(ceph, kKey))
        return 4;
    result.dPixelSpacingX = double(kUncalibratedPixelSpacing);
    ceph.getX9Tag(false)->setPixelSpacing(qMakePair(kSpacing, kSpacing));
    result.bCalibrationChanged = true;
    result.bOverlaysRemoved = true;
    QStringList failed;
    return result.apply(ceph, kKey, &failed) ? 0 : 5;
}

int runChild(const QString& what)
{
    SClient hub(qEnvironmentVariable("KALVORA_KILLED_URL"), qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    if (what != QLatin1String("restart"))
        return runEdit(hub, what);
    COutbox::markUnsentEdits();
    const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
    return ktest::CKilledSave::tell(pass.finished, pass.waiting);
}

} // namespace

class TestImageEditKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kChildVariable};
    QString m_serverFolder; // the row's own clinic, below the test root

    QString serverData() const { return ktest::environment().root() + QLatin1Char('/') + m_serverFolder; }
    void useServer(const QString& folder)
    {
        m_serverFolder = folder;
        m_killed.setServerData(folder);
    }
    bool startServer(const QStringList& extra = {}) { return m_killed.startServer(extra); }

    // A fresh demo clinic whose cephalogram is traced, with a plan and a
    // measurement in its tracing tag, read here as the editing program reads it.
    void seedRow()
    {
        QDir(serverData()).removeRecursively();
        QDir(getImagesFolder()).removeRecursively();
        QDir(COutbox::folder()).removeRecursively();
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        SClient hub(m_server.baseUrl(), m_server.requestClientToken());
        QVERIFY(hub.load());
        QCOMPARE(hub.data->getRecordsetVTOSTODataList(kKey).size(), 1);
        CRecordsetImage ceph = hub.data->getRecordsetImageByFileName(kKey, kCeph);
        QVERIFY(!ceph.getImage(false).isNull());
        const QSharedPointer<CTagInfo> tag = ceph.getKVATag(kKey, true);
        QVERIFY(tag);
        CTagMeasurement measurement;
        measurement.setValue(kMeasured);
        tag->clearMeasurements();
        tag->addMeasurement(measurement);
        QCOMPARE(int(ceph.storeKVATag(false)), int(EStoreResult::eStored));
        if (!ceph.getX9Tag(false))
            QVERIFY(ceph.createX9Tag());
        ceph.setTraced(true);
        ceph.setRegisteredFileName(QString());
        QCOMPARE(hub.data->updateRecordsetImageOnServer(kKey, ceph, false), 0);
        CRecordsetImage photo = hub.data->getRecordsetImageByFileName(kKey, kPhoto);
        QVERIFY(photo.getKVATag(kKey, true));
        if (!photo.getX9Tag(false))
            QVERIFY(photo.createX9Tag());
        QVERIFY(COutbox::allItems().isEmpty());
    }

    // What the stand-in holds of the edit; empty when all of it, once.
    QString judge(const QString& edit)
    {
        SClient hub(m_server.baseUrl(), m_server.requestClientToken());
        QStringList wrong;
        if (!hub.load())
            return QStringLiteral("cannot read the clinic");
        if (edit == QLatin1String("photo")) {
            const QString named = hub.data->getRecordsetImageByFileName(kKey, kCeph).getRegisteredFileName();
            return named == kPhoto ? QString() : QStringLiteral("the film names \"%1\"").arg(named);
        }
        if (!hub.data->getRecordsetVTOSTODataList(kKey).isEmpty())
            wrong << QStringLiteral("the plan's row is listed");
        if (hub.data->getRecordsetImageByFileName(kKey, kCeph).isTraced())
            wrong << QStringLiteral("the image is shown as traced");
        QTemporaryDir into;
        const QString calibration = CRecordsetImage::getX9TagFileName(kCeph);
        CTagbridge stored;
        if (CFileTransferHelper::downloadPatientFileFromServer(&hub.client, CTagFileManager::kX9TagFileType, calibration,
                                                               into.path())
                != 0
            || stored.readTag(into.filePath(calibration)) != 0)
            wrong << QStringLiteral("no calibration tag");
        else if (qAbs(stored.getPixelSpacing().first - kSpacing) > 1e-9)
            wrong << QStringLiteral("calibration %1").arg(stored.getPixelSpacing().first);
        const QString tracing = CRecordsetImage::getKVATagFileName(kKey, kCeph);
        if (CFileTransferHelper::downloadPatientFileFromServer(&hub.client, CTagFileManager::kTagFileType, tracing,
                                                               into.path())
            != 0)
            return (wrong << QStringLiteral("no tracing tag")).join(QStringLiteral(", "));
        const QString judged = QStringLiteral("judged.kavrtag");
        QFile::remove(getImagesFolder() + QLatin1Char('/') + judged);
        QFile::copy(into.filePath(tracing), getImagesFolder() + QLatin1Char('/') + judged);
        const QSharedPointer<CTagInfo> tag = CTagFileManager::readTagFile(judged);
        QFile::remove(getImagesFolder() + QLatin1Char('/') + judged);
        if (!tag || tag->getMeasurements().size() != 1)
            wrong << QStringLiteral("tracing tag unreadable or its measurements lost");
        else if (qAbs(tag->getMeasurements().first().getValue() - kRescaled) > 1e-3f)
            wrong << QStringLiteral("measurement %1 at spacing %2")
                         .arg(tag->getMeasurements().first().getValue())
                         .arg(stored.getPixelSpacing().first);
        return wrong.join(QStringLiteral(", "));
    }

private slots:
    void initTestCase()
    {
        QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime"));
        m_killed.setToken(ktest::CKilledSave::EToken::eClient);
    }
    void cleanupTestCase() { m_server.stop(); }

    // The edit killed while the stand-in holds one of its steps, the held
    // request carried out after the kill or never (the server went down
    // with it); after the restart the first pass finishes the edit, names
    // it, and the server holds the new calibration with the measurements at
    // its scale, no plan row and the tracing cleared.
    // A step the server refuses in the run leaves the edit to the outbox,
    // which stores the rest: the user's words say it is kept.
    void refusedStepKeptAndSentByTheOutbox()
    {
        useServer(QStringLiteral("server-refused"));
        seedRow();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(startServer({QStringLiteral("--refuse-request"), QStringLiteral("PUT"),
                              QStringLiteral("/api/v1/zezedor/recordsetimages"), QStringLiteral("1")}),
                 qPrintable(m_killed.errorText()));
        {
            SClient hub(m_server.baseUrl(), m_server.requestClientToken());
            QVERIFY(hub.load());
            CRecordsetImage ceph = hub.data->getRecordsetImageByFileName(kKey, kCeph);
            SImageEditResult result {};
            QVERIFY(result.backup(ceph, kKey));
            result.dPixelSpacingX = double(kUncalibratedPixelSpacing);
            ceph.getX9Tag(false)->setPixelSpacing(qMakePair(kSpacing, kSpacing));
            result.bCalibrationChanged = true;
            result.bOverlaysRemoved = true;
            QStringList failed;
            QVERIFY(!result.apply(ceph, kKey, &failed));
            QCOMPARE(failed, QStringList {QStringLiteral("image record")});
            QVERIFY(result.bKeptUnsent);
            QCOMPARE(COutbox::items(COutbox::eImageEdit).size(), 1);
            QCOMPARE(COutbox::instance().sendAll(), 0);
            QVERIFY(COutbox::items(COutbox::eImageEdit).isEmpty());
            QCOMPARE(QDir(COutbox::folder() + QStringLiteral("/imageedit")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList());
        }
        const QString found = judge(QStringLiteral("ceph"));
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        const QString upload = QStringLiteral("/api/v1/fs/filesforupdate");
        const QString row = QStringLiteral("/api/v1/zezedor/recordsetimages");
        // The tracing tag's store reads the server's copy first.
        const QString check = QStringLiteral("/api/v1/fs/filesbytypeandpath/type/OTG/path/")
                              + CRecordsetImage::getKVATagFileName(kKey, kCeph);
        QTest::newRow("calibration tag carried out") << "ceph" << "POST" << upload << true;
        QTest::newRow("calibration tag never") << "ceph" << "POST" << upload << false;
        QTest::newRow("tracing tag carried out") << "ceph" << "GET" << check << true;
        QTest::newRow("tracing tag never") << "ceph" << "GET" << check << false;
        QTest::newRow("row carried out") << "ceph" << "PUT" << row << true;
        QTest::newRow("row never") << "ceph" << "PUT" << row << false;
        // The paired film's registration, the last step of a photo's edit.
        QTest::newRow("registration carried out") << "photo" << "PUT" << row << true;
        QTest::newRow("registration never") << "photo" << "PUT" << row << false;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, edit);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        useServer(QStringLiteral("server-")
                  + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        seedRow();
        if (QTest::currentTestFailed())
            return;
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(edit, method, held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray said = restart.said;
        const QString found = judge(edit);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        // The user is told what was finished.
        QVERIFY2(said.contains("Edit of image " + (edit == QLatin1String("photo") ? kPhoto : kCeph).toUtf8() + " of patient " + kChart.toUtf8()), said.constData());
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString what = qEnvironmentVariable(kChildVariable);
    if (!what.isEmpty())
        return runChild(what);
    TestImageEditKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_imageedit_killed.moc"
