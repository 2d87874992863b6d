// A simulation's deletion from the patient workspace's thumbnails, its
// program killed for real: a child process of this test takes the deletion
// as the thumbnail frame does (its row, then its history in the lateral
// image's tag) against the imaging server stand-in, which holds one step's
// request; the child is killed (SIGKILL) while it waits, and a second child
// on the same folders starts as the program does after a restart (the
// outbox's first pass). Judged by what the stand-in holds: no row of the
// simulation and no history of it in the server's tag.
#include "appfolders.h"
#include "ccreatebase.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "cstorequestion.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/crecordsetimagesteps.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "vtosto/crecordsetvtosto.h"
#include "vtosto/crecordsetvtostolist.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace kalvora;

namespace {

const char* const kChildVariable = "KALVORA_KILLED_SAVE";
// The stand-in's simulation visit: its lateral ceph's tag holds "Plan A".
const QString kChart = QStringLiteral("K0002");
const SRecordsetKey kKey(QDate(2024, 9, 10), 1);
const QString kCeph = QStringLiteral("20240910_0001.dcm");
const QString kTagName = QStringLiteral("20240910_0001_rs20240910_1.kavrtag");
const QString kPlan = QStringLiteral("Plan A");

// The deletion as the thumbnail frame takes it. The held step never
// returns; the child is killed there.
int runSave(CRecordsetData* data)
{
    if (data->setChartNo(kChart) != 0 || data->loadRecordsetsFromServer() != 0)
        return 2;
    data->loadRecordsetImagesFromServer(kKey);
    data->loadRecordsetVTOSTODataListFromServer(kKey);
    const QVector<CRecordsetImage> films = data->getRecordsetImagesByModality(kKey, QStringLiteral("Cephalo_Lateral"));
    if (films.isEmpty())
        return 3;
    return CRecordsetImageSteps::removeSimulation(
               data, kKey, kPlan, films.first().getFileName(),
               [](CRecordsetImage& image) { return storeTagAsking(image, true, nullptr); })
                   == 0
               ? 0
               : 4;
}

// The child: the deletion killed in its held step, or the program's restart
// (KALVORA_KILLED_SAVE "restart"), which writes the first pass's words.
int runChild(const QString& save)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    CSettingData settings(nullptr);
    CRecordsetData data(&client);
    CCommonstore::getInstance().setHttpClient(&client);
    CCommonstore::getInstance().setSettingData(&settings);
    CCommonstore::getInstance().setRecordsetData(&data);
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
    int code = 0;
    if (save == QLatin1String("restart")) {
        COutbox::markUnsentEdits();
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        code = ktest::CKilledSave::tell(pass.finished, pass.waiting, pass.refused);
    } else {
        code = runSave(&data);
    }
    CCommonstore::getInstance().setRecordsetData(nullptr);
    CCommonstore::getInstance().setSettingData(nullptr);
    CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestPatientKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kChildVariable};
    kprestclient::CHttpClient m_client;

    // The test's client follows the stand-in's address and token.
    bool startServer()
    {
        m_killed.setStarted([this] {
            m_client.setBaseUrl(m_server.baseUrl());
            m_client.setBearerToken(m_server.requestUserToken());
        });
        return m_killed.startServer();
    }

    // The simulation's rows listed on the server, and its histories in the
    // server's tag; -1 where it could not be read.
    QPair<int, int> stored()
    {
        CRecordsetVTOSTOList listed(&m_client);
        listed.setChartNo(kChart);
        int rows = -1;
        if (listed.loadDataFromServer(kKey) == 0 && listed.getState() == AData::eLoaded) {
            rows = 0;
            for (const CRecordsetVTOSTO& entry : listed.getRecordsetVTOSTODataList())
                rows += entry.getName() == kPlan ? 1 : 0;
        }
        QTemporaryDir into;
        if (CFileTransferHelper::downloadPatientFileFromServer(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                               into.path())
            != 0)
            return {rows, -1};
        const QString copy = getImagesFolder() + QStringLiteral("/stored.kavrtag");
        QDir().mkpath(getImagesFolder());
        QFile::remove(copy);
        const QSharedPointer<CTagInfo> tag = QFile::copy(into.filePath(kTagName), copy)
                                                 ? CTagFileManager::readTagFile(QStringLiteral("stored.kavrtag"))
                                                 : QSharedPointer<CTagInfo>();
        QFile::remove(copy);
        if (!tag)
            return {rows, -1};
        int histories = 0;
        for (const CTagWarpingHistoryList& list : tag->getSimulation()->getWarpingHistoryLists())
            histories += list.getName() == kPlan ? 1 : 0;
        return {rows, histories};
    }

private slots:
    void initTestCase()
    {
        // Each row on a stand-in of its own, seeded afresh.
        m_killed.setServerData(QStringLiteral("server-initial"));
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        QCOMPARE(stored(), qMakePair(1, 1));
    }
    void cleanupTestCase() { m_server.stop(); }

    // The deletion killed while the stand-in holds one of its steps'
    // requests, the held request carried out after the kill or never;
    // started again, the first pass finishes it and names it. Refused by
    // the server after the restart (its own 403 on the row): it ends, told
    // in its words, the server keeps the simulation, and the next start
    // sends nothing.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<bool>("refusedAfter");
        const QString row = QStringLiteral("/api/v1/zezedor/vtostodata");
        const QString tag = QStringLiteral("/api/v1/fs/files");
        QTest::newRow("row carried out") << "server-a" << "DELETE" << row << true << false;
        QTest::newRow("row never carried out") << "server-b" << "DELETE" << row << false << false;
        QTest::newRow("tag never carried out") << "server-c" << "POST" << tag << false << false;
        QTest::newRow("row never carried out, refused after the restart") << "server-d" << "DELETE" << row << false
                                                                          << true;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, server);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(bool, refusedAfter);
        m_killed.setServerData(server);
        // The images folder of the killed program is the restart's.
        QDir(getImagesFolder()).removeRecursively();
        if (refusedAfter) {
            const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), method, held, carriedOut);
            QVERIFY2(killed.isEmpty(), qPrintable(killed));
            const QString rowPath = held + QStringLiteral("/chartno/K0002/createddate/2024-09-10/seqno/1/dataname/Plan%20A");
            QVERIFY2(m_killed.startServer({QStringLiteral("--fail-request"), method, rowPath, QStringLiteral("1"),
                                           QStringLiteral("403")}),
                     qPrintable(m_killed.errorText()));
            const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
            QVERIFY2(restart.normal && restart.exitCode == 0 && restart.finished().isEmpty()
                         && restart.refused().size() == 1,
                     restart.said.constData());
            QVERIFY2(restart.refused().first().startsWith(
                         QStringLiteral("The server refused a step of the deletion of a simulation of image %1")
                             .arg(kCeph)),
                     restart.said.constData());
            QCOMPARE(stored(), qMakePair(1, 1));
            const ktest::CKilledSave::SEnd next = m_killed.run(QStringLiteral("restart"));
            QVERIFY2(next.normal && next.finished().isEmpty() && next.refused().isEmpty(), next.said.constData());
            QCOMPARE(m_killed.requests(method, held), 1);
            return;
        }
        // Killed, then started again on the same folders.
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(QStringLiteral("save"), method, held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray said = restart.said;
        const QJsonArray finished = QJsonDocument::fromJson(said).object().value(QStringLiteral("finished")).toArray();
        bool named = false;
        for (const QJsonValue& one : finished)
            named = named || one.toString().contains(QStringLiteral("Deletion of simulation %1").arg(kPlan));
        QVERIFY2(named, said.constData());
        QCOMPARE(stored(), qMakePair(0, 0));
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString save = qEnvironmentVariable(kChildVariable);
    if (!save.isEmpty())
        return runChild(save);
    TestPatientKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_patientkilled.moc"
