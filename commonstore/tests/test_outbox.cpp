// The outbox of work the server has not taken, against the imaging server
// stand-in and its demo clinic (K0001's cephalogram of 2024-02-01): a save
// kept while the server is away goes once the server is back, also from the
// marks alone as after a restart; a refusal while the server answers goes
// again without a new save; a tag another workstation stored since the edit
// was read is never replaced unasked; marks of earlier versions are taken in.
#include "fulldisk.h"
#include "standinclinic.h"

#include "data/recordset/cnewrecordsetsave.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "tag/ctagfilemanager.h"
#include "tag/tagmerge.h"
#include "tag/ctaginfo.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"
#include "ccreatebase.h"
#include "patient/cpatientdata.h"
#include "patient/cunsentcharts.h"
#include "vtosto/crecordsetvtosto.h"
#include "vtosto/crecordsetvtostolist.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace kalvora;

namespace {
const QString kChart = QStringLiteral("K0001");
const SRecordsetKey kKey(QDate(2024, 2, 1), 1);
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kTagName = QStringLiteral("20240201_0001_rs20240201_1.kavrtag");
} // namespace

class TestOutbox : public QObject
{
    Q_OBJECT

    rstest::CStandinClinic m_clinic;
    ktest::CImagingServerStandin& m_server = m_clinic.server;
    kprestclient::CHttpClient& m_client = m_clinic.client;
    std::unique_ptr<CRecordsetData>& m_data = m_clinic.data;
    QString m_requestLog;


    // The stand-in's switches that refuse the first upload of a tag, new or replacing.
    static QStringList refusingTheFirstTagUpload()
    {
        return {QStringLiteral("--refuse-request"), QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesforupdate"),
                QStringLiteral("1"), QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                QStringLiteral("/api/v1/fs/filesbychartno"), QStringLiteral("1")};
    }

    bool startServer(const QStringList& extra = {})
    {
        m_server.stop();
        QFile::remove(m_requestLog);
        return m_clinic.start(QStringList {QStringLiteral("--request-log"), m_requestLog} + extra);
    }

    // The requests of the request log whose path starts with `prefix`.
    int requests(const QString& method, const QString& prefix) const
    {
        return ktest::countLoggedRequests(m_requestLog, method, prefix);
    }
    int tagUploads() const
    {
        return requests(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesforupdate"))
               + requests(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartno"));
    }

    // The tag's name as the server holds it now ("" when it has none).
    QString storedTagName()
    {
        QTemporaryDir into;
        if (!into.isValid()
            || CFileTransferHelper::downloadPatientFileFromServer(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                                  into.path())
                   != 0)
            return QString();
        QFile::remove(rstest::imagesPath(QStringLiteral("stored.kavrtag")));
        QFile::copy(into.filePath(kTagName), rstest::imagesPath(QStringLiteral("stored.kavrtag")));
        const QSharedPointer<CTagInfo> tag = CTagFileManager::readTagFile(QStringLiteral("stored.kavrtag"));
        return tag ? tag->getName() : QStringLiteral("(unreadable)");
    }

    // Another workstation stores a tag of that name.
    bool otherWorkstationStores(const QString& name)
    {
        QTemporaryDir other;
        CTagInfo theirs;
        theirs.setXmlVersion(QStringLiteral("1.0"));
        theirs.setVersion(QStringLiteral("1"));
        theirs.setName(name);
        const QString local = QStringLiteral("theirs.kavrtag");
        return other.isValid() && CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>::create(theirs), local) == 0
               && QFile::copy(rstest::imagesPath(local), other.filePath(kTagName))
               && CFileTransferHelper::overwritePatientFile(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                            other.filePath(kTagName))
                      == 0;
    }

    // The chart files K0001's chart list names on the server.
    QStringList storedCharts()
    {
        QStringList names;
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(m_server.baseUrl() + QStringLiteral("/api/v1/zezedor/patientcharts/chartno/") + kChart));
        request.setRawHeader("Authorization", "Bearer " + m_server.requestClientToken().toUtf8());
        QNetworkReply* reply = manager.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!done.wait(20000))
            return {QStringLiteral("(no answer)")};
        const QJsonObject list = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        for (const QJsonValue& chart : list.value(QStringLiteral("patientCharts")).toArray())
            names << chart.toObject().value(QStringLiteral("chartFileName")).toString();
        return names;
    }

    CRecordsetImage readCeph()
    {
        CRecordsetImage ceph = m_data->getRecordsetImageByFileName(kKey, kCeph);
        ceph.getKVATag(kKey, true);
        return ceph;
    }

private slots:
    void initTestCase()
    {
        qputenv("KALVORA_WAIT_OUTBOXRETRY", "300");
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        m_clinic.attach();
        QCOMPARE(m_data->setChartNo(kChart), 0);
        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        m_data->loadRecordsetImagesFromServer(kKey);
        QVERIFY(readCeph().getKVATag(kKey, false));
    }
    void cleanupTestCase() { m_clinic.detach(); }

    // Marks written beside the files by earlier versions become outbox
    // items, with what they said; nothing of them is lost. Runs first: the
    // outbox takes them in on its first look.
    void marksOfEarlierVersionsTakenIn()
    {
        QVERIFY(rstest::writeImagesFile(QStringLiteral("old.kavrtag"), "<tag/>"));
        QVERIFY(rstest::writeImagesFile(QStringLiteral("old.kavrtag.unsent"), ""));
        QVERIFY(rstest::writeImagesFile(QStringLiteral("old.kavrtag.server"), "abc123"));
        QVERIFY(rstest::writeImagesFile(QStringLiteral("oldt_rs20240201_1.jpg"), rstest::jpeg(4, 4)));
        QVERIFY(rstest::writeImagesFile(QStringLiteral("oldt_rs20240201_1.jpg.unsent"), "old.dcm"));
        const QString charts = CUnsentCharts::folder();
        QVERIFY(QDir().mkpath(charts));
        QFile chart(charts + QStringLiteral("/T_1.xml"));
        QVERIFY(chart.open(QIODevice::WriteOnly) && chart.write("<chart/>") == 8);
        chart.close();
        QFile mark(charts + QStringLiteral("/T_1.xml.unsent"));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.write(R"({"chartNo":"K0009","fileType":7,"created":"2024-03-01T10:00:00"})");
        mark.close();

        const QList<COutbox::SItem> tags = COutbox::items(COutbox::eTag);
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first().name, QStringLiteral("old.kavrtag"));
        QCOMPARE(tags.first().base, QByteArray("abc123"));
        const QList<COutbox::SItem> thumbnails = COutbox::items(COutbox::eThumbnail);
        QCOMPARE(thumbnails.size(), 1);
        QCOMPARE(thumbnails.first().image, QStringLiteral("old.dcm"));
        const QList<CUnsentCharts::SKept> kept = CUnsentCharts::kept(QStringLiteral("K0009"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().fileType, 7);
        QCOMPARE(kept.first().created, QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        QVERIFY(!QFileInfo::exists(rstest::imagesPath(QStringLiteral("old.kavrtag.unsent"))));
        QVERIFY(!QFileInfo::exists(charts + QStringLiteral("/T_1.xml.unsent")));
        QVERIFY(CTagFileManager::isUnsent(QStringLiteral("old.kavrtag")));

        // They are not this test's work: gone again.
        for (const COutbox::SItem& item : tags + thumbnails)
            COutbox::take(item.kind, item.name);
        CUnsentCharts::forget(QStringLiteral("T_1.xml"));
        QCOMPARE(COutbox::count(), 0);
    }

    // Saved while the server is away: kept, told, and sent once the server
    // answers again, from the marks alone (as a restarted program has
    // them), exactly once.
    void keptWhileAwaySentOnceWhenBack()
    {
        CRecordsetImage ceph = readCeph();
        COutbox::instance().setServerReachable(false);
        m_server.stop();
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("saved while away"));
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eKeptUnsent);
        QVERIFY(ceph.isKVATagKeptUnsent());
        QVERIFY(COutbox::keptMessage(QStringLiteral("The tracing of X"), true).contains(QLatin1String("server is back")));
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eTag, kTagName, &item));
        QCOMPARE(item.path, rstest::imagesPath(kTagName));
        QVERIFY(QFileInfo::exists(COutbox::markPath(COutbox::eTag, kTagName)));

        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        COutbox::instance().setServerReachable(true);
        QTRY_VERIFY_WITH_TIMEOUT(!CTagFileManager::isUnsent(kTagName), 20000);
        QCOMPARE(storedTagName(), QStringLiteral("saved while away"));
        QCOMPARE(tagUploads(), 1);
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QTest::qWait(1000);
        QCOMPARE(tagUploads(), 1);
    }

    // The first pass after a start over what an earlier run kept: it names
    // what it finished and what still waits, as the user is shown them.
    void firstPassNamesWhatItFinished_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void firstPassNamesWhatItFinished()
    {
        QFETCH(bool, refused);
        CRecordsetImage ceph = readCeph();
        COutbox::instance().setServerReachable(false);
        m_server.stop();
        const QString name = QStringLiteral("kept from before, ") + QString::fromLatin1(QTest::currentDataTag());
        ceph.getKVATag(kKey, false)->setName(name);
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eKeptUnsent);
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eTag, kTagName, &item));
        const QString told = COutbox::describe(item);
        QVERIFY2(told.contains(kTagName), qPrintable(told));

        // Started again, the server up but not yet known to be: the first pass.
        QVERIFY2(startServer(refused ? refusingTheFirstTagUpload() : QStringList()), qPrintable(m_server.errorText()));
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        QCOMPARE(pass.finished, refused ? QStringList() : QStringList {told});
        QCOMPARE(pass.waiting, refused ? QStringList {told} : QStringList());
        QCOMPARE(CTagFileManager::isUnsent(kTagName), refused);
        COutbox::instance().setServerReachable(true);
        QTRY_VERIFY_WITH_TIMEOUT(!CTagFileManager::isUnsent(kTagName), 20000);
        QCOMPARE(storedTagName(), name);
    }

    // Refused while the server answers: sent again after a pause, with no
    // new save, and the message does not wait for a server that never went.
    void refusedWhileUpSentAgain()
    {
        QVERIFY2(startServer(refusingTheFirstTagUpload()), qPrintable(m_server.errorText()));
        CRecordsetImage ceph = readCeph();
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("refused once"));
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eKeptUnsent);
        QVERIFY(!COutbox::keptMessage(QStringLiteral("The tracing of X"), true).contains(QLatin1String("server is back")));
        QTRY_VERIFY_WITH_TIMEOUT(!CTagFileManager::isUnsent(kTagName), 20000);
        QCOMPARE(storedTagName(), QStringLiteral("refused once"));
    }

    // A kind whose sender names no refusal of its own (the tracing): the
    // server's refusal for good of its send ends the item, told with the
    // server's words, and it is not sent again; a right refused (403) and a
    // failure of the server itself (503) wait and go once it takes them.
    void refusalForGoodEndsAnItemOfAnyKind_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("ended");
        QTest::newRow("400") << "400" << true;
        QTest::newRow("409") << "409" << true;
        QTest::newRow("403") << "403" << false;
        QTest::newRow("503") << "503" << false;
    }
    void refusalForGoodEndsAnItemOfAnyKind()
    {
        QFETCH(QString, status);
        QFETCH(bool, ended);
        CRecordsetImage ceph = readCeph();
        COutbox::instance().setServerReachable(false);
        m_server.stop();
        const QString name = QStringLiteral("refused with ") + status;
        ceph.getKVATag(kKey, false)->setName(name);
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eKeptUnsent);
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eTag, kTagName, &item));
        const QString told = COutbox::describe(item);
        QVERIFY2(told.startsWith(QStringLiteral("Tracing ") + kTagName), qPrintable(told));

        QStringList failing;
        for (const char* path : {"/api/v1/fs/filesforupdate", "/api/v1/fs/filesbychartno"})
            failing << QStringLiteral("--fail-request") << QStringLiteral("POST") << QLatin1String(path)
                    << QStringLiteral("1") << status;
        QVERIFY2(startServer(failing), qPrintable(m_server.errorText()));
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        const int sent = tagUploads();
        if (!ended) {
            QCOMPARE(pass.waiting, QStringList {told});
            QVERIFY(pass.refused.isEmpty());
            COutbox::instance().setServerReachable(true);
            QTRY_VERIFY_WITH_TIMEOUT(!CTagFileManager::isUnsent(kTagName), 20000);
            QCOMPARE(storedTagName(), name);
            return;
        }
        QVERIFY(pass.waiting.isEmpty());
        QCOMPARE(pass.refused.size(), 1);
        QVERIFY2(pass.refused.first().startsWith(QStringLiteral("Tracing ") + kTagName)
                     && pass.refused.first().contains(QLatin1String("Failed by the stand-in's fault switch"))
                     && pass.refused.first().contains(QLatin1String("not sent again")),
                 qPrintable(pass.refused.first()));
        QVERIFY(!CTagFileManager::isUnsent(kTagName));
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QCOMPARE(tagUploads(), sent);
        QVERIFY(storedTagName() != name);
        // Stored by a later save, as the user does: the next rows begin from the server's copy.
        COutbox::instance().setServerReachable(true);
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eStored);
        QCOMPARE(storedTagName(), name);
    }

    // Another workstation stored the tag since this edit's copy was read:
    // the save asks (nothing sent), a kept change waits for that question,
    // and each answer stores what it says.
    void storedElsewhereNeverReplacedUnasked()
    {
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        CRecordsetImage ceph = readCeph();
        QVERIFY(otherWorkstationStores(QStringLiteral("theirs")));
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("mine"));
        const int before = tagUploads();
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eChangedElsewhere);
        QCOMPARE(tagUploads(), before);
        QCOMPARE(storedTagName(), QStringLiteral("theirs"));

        // Kept unsent on the old copy (the server was away at the save): the
        // outbox does not send it over theirs, nor tries again.
        CTagFileManager::setUnsent(kTagName, true, ceph.tagBase());
        QVERIFY(CTagFileManager::writeTagFile(ceph.getKVATag(kKey, false), kTagName) == 0);
        QCOMPARE(COutbox::instance().sendAll(), 1);
        QTest::qWait(1000);
        QCOMPARE(tagUploads(), before);
        QCOMPARE(storedTagName(), QStringLiteral("theirs"));

        // "Replace with Mine".
        QCOMPARE(ceph.storeKVATag(false, CRecordsetImage::eReplace), EStoreResult::eStored);
        QVERIFY(!CTagFileManager::isUnsent(kTagName));
        QCOMPARE(storedTagName(), QStringLiteral("mine"));

        // Again, answered "Keep the Other Tracing": theirs is held here too.
        QVERIFY(otherWorkstationStores(QStringLiteral("theirs again")));
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("mine again"));
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eChangedElsewhere);
        QCOMPARE(ceph.keepServersKVATag(false), EStoreResult::eKeptOther);
        QCOMPARE(ceph.getKVATag(kKey, false)->getName(), QStringLiteral("theirs again"));
        QCOMPARE(storedTagName(), QStringLiteral("theirs again"));
        // Nobody wrote since: stored with no question.
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("mine at last"));
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eStored);
        QCOMPARE(storedTagName(), QStringLiteral("mine at last"));
    }

    // Two workstations' simulation plans on one visit: another workstation
    // stored the tag with its plan since this edit's copy was read; this
    // one's plan goes onto that copy, and both plans are stored, whatever
    // this one would answer. Where both changed one plan, only that asks,
    // in words, and the answer decides that plan alone.
    void plansOfTwoWorkstationsBothKept_data()
    {
        QTest::addColumn<QString>("theirPlan");
        QTest::addColumn<QString>("myPlan");
        QTest::addColumn<bool>("keepMine");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("stored"); // plan: control point of its first movement
        QTest::newRow("plans of two names, mine would be kept")
            << "B2" << "A2" << true << QStringList() << QStringList {"A1:S", "B2:theirs", "A2:mine"};
        QTest::newRow("plans of two names, theirs would be kept")
            << "B2" << "A2" << false << QStringList() << QStringList {"A1:S", "B2:theirs", "A2:mine"};
        QTest::newRow("one plan changed on both, mine kept")
            << "A1" << "A1" << true << QStringList {"the other workstation changed the simulation plan A1; you changed the simulation plan A1"}
            << QStringList {"A1:mine"};
        QTest::newRow("one plan changed on both, theirs kept")
            << "A1" << "A1" << false << QStringList {"the other workstation changed the simulation plan A1; you changed the simulation plan A1"}
            << QStringList {"A1:theirs"};
    }
    void plansOfTwoWorkstationsBothKept()
    {
        QFETCH(QString, theirPlan);
        QFETCH(QString, myPlan);
        QFETCH(bool, keepMine);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, stored);
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        const auto plan = [](const QString& name, const QString& controlPoint) {
            CTagWarpingHistoryList list;
            list.setName(name);
            list.setCreated(QStringLiteral("2024-02-01"));
            CTagWarpingHistory movement;
            movement.setControlPoint(controlPoint);
            list.addWarpingHistory(movement);
            return list;
        };
        const auto withPlan = [](CTagInfo& tag, const CTagWarpingHistoryList& list) {
            QVector<CTagWarpingHistoryList> lists = tag.getSimulation()->getWarpingHistoryLists();
            const auto same = std::find_if(lists.begin(), lists.end(),
                                           [&](const CTagWarpingHistoryList& one) { return one.getName() == list.getName(); });
            if (same != lists.end())
                *same = list;
            else
                lists.append(list);
            tag.getSimulation()->setWarpingHistoryLists(lists);
        };
        // The visit's tag holds plan A1 on the server, as both read it.
        {
            CRecordsetImage ceph = readCeph();
            CTagInfo& tag = *ceph.getKVATag(kKey, false);
            tag.getSimulation()->setWarpingHistoryLists({plan(QStringLiteral("A1"), QStringLiteral("S"))});
            QCOMPARE(ceph.storeKVATag(false), EStoreResult::eStored);
        }
        CRecordsetImage ceph = readCeph();
        {
            CTagInfo theirs = *ceph.getKVATag(kKey, false);
            withPlan(theirs, plan(theirPlan, QStringLiteral("theirs")));
            QTemporaryDir other;
            const QString local = QStringLiteral("theirs.kavrtag");
            QVERIFY(other.isValid() && CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>::create(theirs), local) == 0);
            QVERIFY(QFile::copy(rstest::imagesPath(local), other.filePath(kTagName)));
            QCOMPARE(CFileTransferHelper::overwritePatientFile(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                              other.filePath(kTagName)),
                     0);
        }
        withPlan(*ceph.getKVATag(kKey, false), plan(myPlan, QStringLiteral("mine")));
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eChangedElsewhere);
        QStringList questions;
        QVERIFY(ceph.mergeKVATagOntoServers([&](const QStringList& both) {
            questions << both;
            return keepMine;
        }));
        QCOMPARE(questions, asked);
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eStored);

        QTemporaryDir into;
        QVERIFY(into.isValid());
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                                   into.path()),
                 0);
        QFile::remove(rstest::imagesPath(QStringLiteral("stored.kavrtag")));
        QVERIFY(QFile::copy(into.filePath(kTagName), rstest::imagesPath(QStringLiteral("stored.kavrtag"))));
        const QSharedPointer<CTagInfo> server = CTagFileManager::readTagFile(QStringLiteral("stored.kavrtag"));
        QVERIFY(server);
        QStringList plans;
        for (const CTagWarpingHistoryList& list : server->getSimulation()->getWarpingHistoryLists())
            plans << list.getName() + QLatin1Char(':') + list.getWarpingHistories().value(0).getControlPoint();
        QCOMPARE(plans, stored);
        // What this workstation holds is what is stored.
        QCOMPARE(writerTagText(*ceph.getKVATag(kKey, false)), writerTagText(*server));
    }

    // A tag kept unsent and saved again unchanged (a recordset switch) is
    // left to the outbox: nothing uploaded, still kept; the user hears of it
    // once while it waits, and anew once it was taken and kept again.
    void unchangedKeptTagNotSavedAgain()
    {
        CRecordsetImage ceph = readCeph();
        COutbox::instance().setServerReachable(false);
        m_server.stop();
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("kept, then left alone"));
        QCOMPARE(ceph.storeKVATag(false), EStoreResult::eKeptUnsent);
        QVERIFY(COutbox::tellOnce(COutbox::eTag, kTagName));
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        for (int save = 0; save < 2; ++save) {
            QCOMPARE(ceph.storeKVATag(false), EStoreResult::eKeptUnsent);
            QVERIFY(!COutbox::tellOnce(COutbox::eTag, kTagName));
        }
        QCOMPARE(tagUploads(), 0);
        QVERIFY(CTagFileManager::isUnsent(kTagName));

        COutbox::instance().setServerReachable(true);
        QTRY_VERIFY_WITH_TIMEOUT(!CTagFileManager::isUnsent(kTagName), 20000);
        QCOMPARE(tagUploads(), 1);
        QCOMPARE(storedTagName(), QStringLiteral("kept, then left alone"));
        QVERIFY(COutbox::tellOnce(COutbox::eTag, kTagName));
    }

    // A refused tag goes again while the program waits in a window's own
    // loop (a modal dialog left open), not only from the program's loop.
    void sentWhileAWindowLoopRuns()
    {
        QVERIFY2(startServer(refusingTheFirstTagUpload()), qPrintable(m_server.errorText()));
        CRecordsetImage ceph = readCeph();
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("sent while a window is open"));
        QEventLoop program;
        QEventLoop window;
        bool stored = false;
        bool sentInside = false;
        QTimer::singleShot(0, &program, [&] {
            stored = ceph.storeKVATag(false) == EStoreResult::eStored;
            const QMetaObject::Connection taken =
                connect(&COutbox::instance(), &COutbox::signalWaitingChanged, &window, [&](int count) {
                    if (count == 0 && !CTagFileManager::isUnsent(kTagName)) {
                        sentInside = true;
                        window.quit();
                    }
                });
            // A bound, not a measure: the retry pause is 300 ms here.
            QTimer::singleShot(30000, &window, &QEventLoop::quit);
            window.exec();
            disconnect(taken);
            program.quit();
        });
        program.exec();
        QVERIFY(!stored);
        QVERIFY(sentInside);
        QCOMPARE(storedTagName(), QStringLiteral("sent while a window is open"));
    }

    // The server took a tag whose answer was lost (the server's copy is the
    // kept file itself, not the base the edit was made on): neither the
    // outbox's send nor the next save takes it for another workstation's.
    void tagReplyLostNotChangedElsewhere_data()
    {
        QTest::addColumn<bool>("bySave");
        QTest::newRow("outbox") << false;
        QTest::newRow("next save") << true;
    }
    void tagReplyLostNotChangedElsewhere()
    {
        QFETCH(bool, bySave);
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        CRecordsetImage ceph = readCeph();
        const QString sent = QStringLiteral("sent, its answer lost ") + QString::number(bySave);
        ceph.getKVATag(kKey, false)->setName(sent);
        CTagFileManager::setUnsent(kTagName, true, ceph.tagBase());
        QCOMPARE(CTagFileManager::writeTagFile(ceph.getKVATag(kKey, false), kTagName), 0);
        QTemporaryDir copy;
        QVERIFY(QFile::copy(rstest::imagesPath(kTagName), copy.filePath(kTagName)));
        QCOMPARE(CFileTransferHelper::overwritePatientFile(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                           copy.filePath(kTagName)),
                 0);
        const int before = tagUploads();
        if (bySave) {
            ceph.getKVATag(kKey, false)->setName(sent + QStringLiteral(", then changed"));
            QCOMPARE(ceph.storeKVATag(false), EStoreResult::eStored);
            QCOMPARE(storedTagName(), sent + QStringLiteral(", then changed"));
        } else {
            QCOMPARE(COutbox::instance().sendAll(), 0);
            // Taken as it is: nothing sent again.
            QCOMPARE(tagUploads(), before);
            QCOMPARE(storedTagName(), sent);
        }
        QVERIFY(!CTagFileManager::isUnsent(kTagName));
    }

    // A new chart whose answers were lost (the server stored it each time)
    // is on the server once, whatever number of sends it took; a chart
    // changed after such a send replaces the stored one.
    void newChartReplyLostStoredOnce_data()
    {
        QTest::addColumn<int>("lost");
        QTest::addColumn<bool>("changedBetween");
        QTest::newRow("one lost") << 1 << false;
        QTest::newRow("two lost") << 2 << false;
        QTest::newRow("changed after a lost one") << 1 << true;
    }
    void newChartReplyLostStoredOnce()
    {
        QFETCH(int, lost);
        QFETCH(bool, changedBetween);
        QStringList drops;
        for (int nth = 1; nth <= lost; ++nth)
            drops << QStringLiteral("--drop-reply") << QStringLiteral("POST")
                  << QStringLiteral("/api/v1/fs/filesbychartnor2") << QString::number(nth);
        QVERIFY2(startServer(drops), qPrintable(m_server.errorText()));
        const QStringList before = storedCharts();
        const QByteArray first = "<TreatmentChart><Plan>first</Plan></TreatmentChart>";
        QVERIFY(rstest::writeImagesFile(QStringLiteral("chart.xml"), first));
        const QString name = CUnsentCharts::keep(QString(), kChart, 7, rstest::imagesPath(QStringLiteral("chart.xml")),
                                                 QString());
        QVERIFY(CUnsentCharts::isLocalName(name));
        QByteArray last = first;
        int sends = 0;
        while (CUnsentCharts::isKept(name) && sends < 3) {
            const int result = CUnsentCharts::send(name);
            ++sends;
            // The first send's answer is lost: it fails, and is not sent again by Qt.
            QCOMPARE(result != 0, sends == 1);
            if (result != 0 && changedBetween) {
                last = "<TreatmentChart><Plan>changed after the send</Plan></TreatmentChart>";
                QVERIFY(rstest::writeImagesFile(QStringLiteral("chart.xml"), last));
                QCOMPARE(CUnsentCharts::keep(name, kChart, 7, rstest::imagesPath(QStringLiteral("chart.xml")),
                                             QString()),
                         name);
            }
        }
        QVERIFY(!CUnsentCharts::isKept(name));
        QStringList added = storedCharts();
        for (const QString& chart : before)
            added.removeOne(chart);
        QCOMPARE(added.size(), 1);
        QCOMPARE(CUnsentCharts::sentAs(name), added.first());
        QTemporaryDir into;
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, 7, added.first(), into.path()), 0);
        QFile stored(into.filePath(added.first()));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), last);
        // Sent as new once: the second send found the first on the server.
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2")), 1);
    }

    // The outbox folder on a full file system: a new chart is not taken
    // for kept (no empty mark, nothing logged as kept), so the save sends it
    // unkept and tells so. A chart whose mark an earlier run left empty is
    // made again from the record beside its local copy and sent once, and
    // the user is told; one without that record is set aside and told.
    void chartOnAFullDisk()
    {
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        const QString outbox = COutbox::folder();
        QVERIFY(QDir().mkpath(outbox));
        const ktest::CFullDisk disk(outbox);
        if (!disk.mounted())
            QSKIP("no tmpfs can be mounted here");
        QVERIFY(disk.filled());
        const QByteArray edit = "<TreatmentChart><Plan>kept on a full disk</Plan></TreatmentChart>";
        QVERIFY(rstest::writeImagesFile(QStringLiteral("full.xml"), edit));
        const int failedBefore = COutbox::failedKeeps();
        QSignalSpy notKept(&COutbox::instance(), &COutbox::signalNotKept);
        const QString kept =
            CUnsentCharts::keep(QString(), kChart, 7, rstest::imagesPath(QStringLiteral("full.xml")), QString());
        QVERIFY2(kept.isEmpty(), qPrintable(kept));
        QCOMPARE(COutbox::failedKeeps(), failedBefore + 1);
        // The user is told at once, before any send ended.
        QVERIFY(notKept.wait(2000));
        QCOMPARE(notKept.size(), 1);
        QVERIFY(notKept.first().first().toString().contains(COutbox::notKeptMessage()));
        QCOMPARE(QDir(outbox + QStringLiteral("/chart")).entryList(QDir::Files), QStringList());
        QVERIFY(COutbox::notKeptMessage().contains(QDir::toNativeSeparators(outbox)));
        // The save now sends it unkept; the program ends before that send
        // did (its upload held). Started again with space freed, the copy
        // left beside its chart is taken in and sent once.
        const QStringList before = storedCharts();
        QVERIFY(disk.free());
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QStringList sentUnkept = storedCharts();
        for (const QString& chart : before)
            sentUnkept.removeOne(chart);
        QCOMPARE(sentUnkept.size(), 1);
        QCOMPARE(QDir(CUnsentCharts::folder()).entryList({QStringLiteral("UNSENT_*")}, QDir::Files), QStringList());

        // A mark an earlier run left empty, with and without the record
        // beside its chart.
        const QStringList beforeRepair = storedCharts();
        const QString name = CUnsentCharts::keep(QString(), kChart, 7, rstest::imagesPath(QStringLiteral("full.xml")),
                                                 QString());
        QVERIFY(!name.isEmpty());
        QVERIFY(QFile::resize(COutbox::markPath(COutbox::eChart, name), 0));
        const QString lost = QStringLiteral("CHART_K0001_LOST.xml");
        QVERIFY(QFile::copy(CUnsentCharts::chartPath(name), CUnsentCharts::chartPath(lost)));
        {
            QFile empty(COutbox::markPath(COutbox::eChart, lost));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        QCOMPARE(COutbox::count(), 2);
        QSignalSpy told(&COutbox::instance(), &COutbox::signalUnreadable);
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QCOMPARE(told.size(), 1);
        const QString text = told.first().first().toString();
        QVERIFY2(text.contains(QStringLiteral("sent again")) && text.contains(lost) && text.contains(QStringLiteral("cannot be sent")),
                 qPrintable(text));
        QCOMPARE(COutbox::count(), 0);
        QVERIFY(QFile::exists(COutbox::markPath(COutbox::eChart, lost) + QStringLiteral(".unreadable")));
        QStringList added = storedCharts();
        for (const QString& chart : beforeRepair)
            added.removeOne(chart);
        QCOMPARE(added.size(), 1);
        for (const QString& chart : {added.first(), sentUnkept.first()}) {
            QTemporaryDir into;
            QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, 7, chart, into.path()), 0);
            QFile stored(into.filePath(chart));
            QVERIFY(stored.open(QIODevice::ReadOnly));
            QCOMPARE(stored.readAll(), edit);
        }
        QFile::remove(COutbox::markPath(COutbox::eChart, lost) + QStringLiteral(".unreadable"));
        QFile::remove(CUnsentCharts::chartPath(lost));
    }

    // A tracing edit saved while the outbox's disk is full and the send
    // never ends (the program dies): the user is told at once; after a
    // restart with space freed the local edit is found as unsent work, is not
    // replaced by the server's copy when the tab loads, and reaches the
    // server once, byte-equal.
    void tracingEditOnAFullDiskSentAfterRestart()
    {
        // The earlier versions' tag taken in above is not this test's work.
        for (const QString& name : {QStringLiteral("old.kavrtag"), QStringLiteral("old.kavrtag.server")})
            QFile::remove(rstest::imagesPath(name));
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        const QString outbox = COutbox::folder();
        QVERIFY(QDir().mkpath(outbox));
        ktest::CFullDisk disk(outbox);
        if (!disk.mounted())
            QSKIP("no tmpfs can be mounted here");
        QVERIFY(disk.filled());
        CRecordsetImage ceph = readCeph();
        COutbox::instance().setServerReachable(false);
        m_server.stop();
        QSignalSpy notKept(&COutbox::instance(), &COutbox::signalNotKept);
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("91.92 mm on a full disk"));
        QVERIFY(ceph.storeKVATag(false) != EStoreResult::eStored);
        QVERIFY(notKept.count() > 0 || notKept.wait(2000));
        QVERIFY(!CTagFileManager::isUnsent(kTagName));
        QFile local(rstest::imagesPath(kTagName));
        QVERIFY(local.open(QIODevice::ReadOnly));
        const QByteArray edit = local.readAll();
        local.close();
        QVERIFY(edit.contains("91.92 mm on a full disk"));

        // Started again with space freed: found before the outbox is counted.
        QVERIFY(disk.free());
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        QCOMPARE(COutbox::markUnsentEdits(), 1);
        QVERIFY(CTagFileManager::isUnsent(kTagName));
        QCOMPARE(CTagFileManager::downloadTagFile(kTagName), 0);
        QVERIFY(local.open(QIODevice::ReadOnly));
        QCOMPARE(local.readAll(), edit);
        local.close();
        COutbox::instance().setServerReachable(true);
        QTRY_VERIFY_WITH_TIMEOUT(!CTagFileManager::isUnsent(kTagName), 20000);
        QCOMPARE(tagUploads(), 1);
        QTemporaryDir into;
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                                    into.path()),
                 0);
        QFile stored(into.filePath(kTagName));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), edit);
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QCOMPARE(tagUploads(), 1);
    }

    // A local copy of each kind that differs from the server copy recorded
    // at its download, without its outbox mark (a full disk refused it, or
    // the program died mid-send), is unsent work at start-up: marked with
    // that copy as its base, not replaced by the next read, and stored once,
    // byte-equal. One equal to the server's copy is not.
    void unmarkedEditOfEachKindIsUnsent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("tracing") << int(COutbox::eTag);
        QTest::newRow("chart") << int(COutbox::eChart);
    }
    void unmarkedEditOfEachKindIsUnsent()
    {
        QFETCH(int, kind);
        const auto outboxKind = COutbox::EKind(kind);
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        COutbox::instance().setServerReachable(true);
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QString name;
        QString path;
        int fileType = 0;
        if (outboxKind == COutbox::eTag) {
            name = kTagName;
            fileType = CTagFileManager::kTagFileType;
            QCOMPARE(CTagFileManager::downloadTagFile(name), 0);
            path = rstest::imagesPath(name);
        } else {
            fileType = 7;
            QVERIFY(rstest::writeImagesFile(QStringLiteral("served.xml"),
                                            "<TreatmentChart><Plan>on the server</Plan></TreatmentChart>"));
            const QString kept =
                CUnsentCharts::keep(QString(), kChart, 7, rstest::imagesPath(QStringLiteral("served.xml")), QString());
            QCOMPARE(CUnsentCharts::send(kept), 0);
            name = CUnsentCharts::sentAs(kept);
            QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, 7, name, CUnsentCharts::folder()), 0);
            CUnsentCharts::recordDownload(name, kChart, 7);
            path = CUnsentCharts::chartPath(name);
        }
        const QByteArray known = CServerCopyGuard::recordedCopy(path);
        QVERIFY(!known.isEmpty());
        QCOMPARE(COutbox::markUnsentEdits(), 0);

        QFile local(path);
        QVERIFY(local.open(QIODevice::ReadOnly));
        const QByteArray edit = local.readAll() + "<!-- 91.92 mm, edited here -->\n";
        local.close();
        QVERIFY(local.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(local.write(edit), qint64(edit.size()));
        local.close();
        QVERIFY(!COutbox::holds(outboxKind, name));
        QCOMPARE(COutbox::markUnsentEdits(), 1);
        COutbox::SItem item;
        QVERIFY(COutbox::find(outboxKind, name, &item));
        QCOMPARE(item.base, known);
        QCOMPARE(item.fileType, fileType);
        QCOMPARE(COutbox::markUnsentEdits(), 0);
        // The tab's read keeps the local copy.
        if (outboxKind == COutbox::eTag)
            QCOMPARE(CTagFileManager::downloadTagFile(name), 0);
        else
            QVERIFY(CUnsentCharts::isKept(name));
        QVERIFY(local.open(QIODevice::ReadOnly));
        QCOMPARE(local.readAll(), edit);
        local.close();

        QCOMPARE(COutbox::instance().sendAll(), 0);
        QVERIFY(!COutbox::holds(outboxKind, name));
        QTemporaryDir into;
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, fileType, name, into.path()), 0);
        QFile stored(into.filePath(name));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), edit);
        QCOMPARE(COutbox::markUnsentEdits(), 0);
    }

    // A save refused by this computer's disk names the folder; one that
    // failed otherwise does not blame it.
    void localFolderNamed()
    {
        QTemporaryDir dir;
        QVERIFY(rstest::writeImagesFile(QStringLiteral("plain.txt"), "x"));
        const QString unwritable = rstest::imagesPath(QStringLiteral("plain.txt/Images"));
        QString text = COutbox::keptMessage(QStringLiteral("The tracing of X"), false, unwritable);
        QVERIFY2(text.contains(QStringLiteral("plain.txt")), qPrintable(text));
        text = COutbox::keptMessage(QStringLiteral("The tracing of X"), false, dir.path());
        QVERIFY2(!text.contains(dir.path()), qPrintable(text));
    }

    // The senders register themselves: a kind whose sender is not in this
    // program (layouts join from their own library) stays kept, and a
    // sender's own words name its items.
    void sendersRegisterThemselves()
    {
        QVERIFY(rstest::writeImagesFile(QStringLiteral("waiting.lay"), "<layout/>"));
        COutbox::SItem layout;
        layout.kind = COutbox::eLayout;
        layout.name = QStringLiteral("waiting.lay");
        layout.path = rstest::imagesPath(layout.name);
        layout.fileType = 14;
        QVERIFY(COutbox::put(layout));
        QVERIFY(COutbox::send(layout) != 0);
        QVERIFY(COutbox::holds(COutbox::eLayout, layout.name));
        COutbox::take(COutbox::eLayout, layout.name);

        COutbox::SItem chart;
        chart.kind = COutbox::eChart;
        chart.name = QStringLiteral("UNSENT_1.xml");
        chart.chartNo = QStringLiteral("K0009");
        QCOMPARE(COutbox::describe(chart), QStringLiteral("New chart of patient K0009"));
        chart.name = QStringLiteral("K0009_T_1.xml");
        QCOMPARE(COutbox::describe(chart), QStringLiteral("Chart K0009_T_1.xml of patient K0009"));
    }

    // A simulation plan's save is the tag with the plan's history, then the
    // plan's row; the program ended between the two (before the row's
    // create, with the create sent and its answer never taken, or with the
    // tag itself kept unsent): started again, the outbox finishes it from
    // its mark alone: the plan listed once, its history in the server's tag
    // once, the row created only when the server did not list it, and the
    // item named for the user as the plan of the patient.
    void planSaveEndedBetweenItsStepsFinishedAfterRestart_data()
    {
        QTest::addColumn<bool>("rowSent");
        QTest::addColumn<bool>("tagUnsent");
        QTest::newRow("before the row's create") << false << false;
        QTest::newRow("the row's create sent, its answer not taken") << true << false;
        QTest::newRow("the tag kept unsent") << false << true;
    }
    void planSaveEndedBetweenItsStepsFinishedAfterRestart()
    {
        QFETCH(bool, rowSent);
        QFETCH(bool, tagUnsent);
        const QString plan = QStringLiteral("Plan 'ended' ") + QString::fromLatin1(QTest::currentDataTag());
        const QDateTime created(kKey.createdDate, QTime(0, 0));
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        COutbox::instance().setServerReachable(true);
        const CRecordsetVTOSTOList::SPlanSave save {kChart, kKey, plan, kTagName};

        // The save's steps as the plan save takes them, up to where the program ends.
        QVERIFY(CRecordsetVTOSTOList::keepPlanSave(save));
        CRecordsetImage ceph = readCeph();
        const QSharedPointer<CTagInfo> tag = ceph.getKVATag(kKey, false);
        QVERIFY(tag);
        CTagWarpingHistoryList history;
        history.setName(plan);
        history.setCreated(QStringLiteral("2027-01-02"));
        tag->getSimulation()->addWarpingHistoryList(history);
        if (tagUnsent) {
            COutbox::instance().setServerReachable(false);
            m_server.stop();
            QCOMPARE(ceph.storeKVATag(false), EStoreResult::eKeptUnsent);
        } else {
            QCOMPARE(ceph.storeKVATag(false), EStoreResult::eStored);
        }
        if (rowSent) {
            CRecordsetVTOSTOList sent(&m_client);
            sent.setChartNo(kChart);
            QCOMPARE(sent.addRecordsetVTOSTODataToServer(kKey, CRecordsetVTOSTO(plan, created, created)), 0);
        }
        QList<COutbox::SItem> kept = COutbox::items(COutbox::ePlan);
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&plan](const COutbox::SItem& item) {
                                      return item.details.value(QStringLiteral("name")).toString() != plan;
                                  }),
                   kept.end());
        QCOMPARE(kept.size(), 1);
        const QString told = COutbox::describe(kept.first());
        QVERIFY2(told.startsWith(QStringLiteral("Simulation plan %1 of patient %2").arg(plan, kChart)), qPrintable(told));

        // Held while its own save runs: the outbox leaves it to that save.
        QCOMPARE(COutbox::send(kept.first()), COutbox::kUnderWay);

        // Started again: only the marks are left.
        CRecordsetVTOSTOList::releasePlanSave(save);
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        QVERIFY(CRecordsetVTOSTOList::holdsPlanSave(save));
        if (tagUnsent)
            COutbox::instance().setServerReachable(true);
        else
            COutbox::instance().sendAll();
        QTRY_VERIFY_WITH_TIMEOUT(!CRecordsetVTOSTOList::holdsPlanSave(save), 20000);
        QVERIFY(!CTagFileManager::isUnsent(kTagName));
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/vtostodata")), rowSent ? 0 : 1);
        COutbox::instance().sendAll();
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/vtostodata")), rowSent ? 0 : 1);

        CRecordsetVTOSTOList listed(&m_client);
        listed.setChartNo(kChart);
        QCOMPARE(listed.loadDataFromServer(kKey), 0);
        int rows = 0;
        for (const CRecordsetVTOSTO& entry : listed.getRecordsetVTOSTODataList())
            rows += entry.getName() == plan ? 1 : 0;
        QCOMPARE(rows, 1);
        QTemporaryDir into;
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, CTagFileManager::kTagFileType, kTagName,
                                                                    into.path()),
                 0);
        QFile::remove(rstest::imagesPath(QStringLiteral("stored.kavrtag")));
        QVERIFY(QFile::copy(into.filePath(kTagName), rstest::imagesPath(QStringLiteral("stored.kavrtag"))));
        const QSharedPointer<CTagInfo> stored = CTagFileManager::readTagFile(QStringLiteral("stored.kavrtag"));
        QVERIFY(stored);
        int histories = 0;
        for (const CTagWarpingHistoryList& list : stored->getSimulation()->getWarpingHistoryLists())
            histories += list.getName() == plan ? 1 : 0;
        QCOMPARE(histories, 1);
    }

    // A new patient with an ID photo, the program ended after `steps` of the
    // save's steps (none; the photo stored; the add sent, its answer and the
    // check lost): started again, the outbox finishes it. One patient, once
    // added, naming a photo whose bytes are the user's.
    void patientPhotoSaveEndedBetweenItsStepsFinishedAfterRestart_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("before the photo") << 0;
        QTest::newRow("the photo stored") << 1;
        QTest::newRow("the add's answer and check lost") << 2;
    }
    void patientPhotoSaveEndedBetweenItsStepsFinishedAfterRestart()
    {
        using kpquellarclient::CCreateBase;
        QFETCH(int, steps);
        const QString chartNo = QStringLiteral("K09%1").arg(50 + steps);
        QStringList lost;
        if (steps == 2)
            lost = QStringList {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                QStringLiteral("/api/v1/x9ds/patientsr2"), QStringLiteral("1"),
                                QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/") + chartNo,
                                QStringLiteral("2")};
        QVERIFY2(startServer(lost), qPrintable(m_server.errorText()));
        COutbox::instance().setServerReachable(true);
        QTemporaryDir folder;
        const QString kept = folder.filePath(QStringLiteral("unsettled.json"));
        CCreateBase::keepUnsettledIn(kept);
        const QString photo = folder.filePath(QStringLiteral("face.jpg"));
        QImage face(24, 32, QImage::Format_RGB32);
        face.fill(QColor(200, 150, 120));
        QVERIFY(face.save(photo));
        CPatientInfo info;
        info.setChartNo(chartNo);
        info.setFirstName(QStringLiteral("Ida"));
        info.setLastName(QStringLiteral("Photo"));
        info.setDateOfBirth(QDate(2013, 3, 4));
        const QString identity = CCreateBase::newAttemptId();

        // The save's steps as the patient dialog takes them, up to where the program ends.
        QVERIFY(CPatientData::keepPatientSave({info, identity, photo}));
        QString stored;
        if (steps >= 1) {
            QCOMPARE(CFileTransferHelper::uploadPatientPhoto(&m_client, photo, &stored), 0);
            CPatientData::notePatientPhoto(identity, stored);
            info.setPhotoIDName(stored);
        }
        if (steps >= 2) {
            CPatientData data(&m_client);
            int outcome = CCreateBase::eNotSent;
            QVERIFY(data.addPatientToServer(info, identity, &outcome) != 0);
            QCOMPARE(outcome, int(CCreateBase::eUnchecked));
        }
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::ePatient, identity, &item));
        QVERIFY2(COutbox::describe(item).contains(chartNo), qPrintable(COutbox::describe(item)));
        // Held while its own save runs: the outbox leaves it to that save.
        QCOMPARE(COutbox::send(item), COutbox::kUnderWay);

        // Started again: only the kept items are left.
        CPatientData::releasePatientSave(identity);
        CCreateBase::keepUnsettledIn(QString());
        CCreateBase::keepUnsettledIn(kept);
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        COutbox::instance().sendAll();
        QVERIFY(!CPatientData::holdsPatientSave(identity));
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/api/v1/x9ds/patientsr2")), steps == 2 ? 0 : 1);
        CCreateBase::keepUnsettledIn(QString());

        CPatientData read(&m_client);
        QCOMPARE(read.loadPatientFromServer(chartNo), 0);
        QCOMPARE(read.getPatientInfo().getLastName(), QStringLiteral("Photo"));
        const QString named = read.getPatientInfo().getPhotoIDName();
        QVERIFY(!named.isEmpty());
        if (steps >= 1)
            QCOMPARE(named, stored);
        QTemporaryDir into;
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, 10, named, into.path()), 0);
        QFile mine(photo);
        QFile theirs(into.filePath(named));
        QVERIFY(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), mine.readAll());
    }

    // A new patient's add whose answer and check were lost; the user pressed
    // again with another phone before the program ended, and meanwhile
    // another workstation gave the stored patient a job. Started again, the
    // outbox finds the first press stored and brings only what the later
    // press changed onto the server's record as it is then: the phone, and
    // the other workstation's job stays.
    void patientSaveFoundStoredTakesOnlyItsChangesAfterRestart()
    {
        using kpquellarclient::CCreateBase;
        const QString chartNo = QStringLiteral("K0960");
        QVERIFY2(startServer({QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/x9ds/patientsr2"), QStringLiteral("1"),
                              QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                              QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/") + chartNo,
                              QStringLiteral("2")}),
                 qPrintable(m_server.errorText()));
        COutbox::instance().setServerReachable(true);
        QTemporaryDir folder;
        const QString kept = folder.filePath(QStringLiteral("unsettled.json"));
        CCreateBase::keepUnsettledIn(kept);
        const QString photo = folder.filePath(QStringLiteral("face.jpg"));
        QImage face(24, 32, QImage::Format_RGB32);
        face.fill(QColor(120, 150, 200));
        QVERIFY(face.save(photo));
        CPatientInfo info;
        info.setChartNo(chartNo);
        info.setFirstName(QStringLiteral("Ada"));
        info.setLastName(QStringLiteral("Twice"));
        info.setDateOfBirth(QDate(2012, 5, 6));
        const QString identity = CCreateBase::newAttemptId();

        // The first press: kept, the photo stored, the add's answer and check lost.
        QVERIFY(CPatientData::keepPatientSave({info, identity, photo}));
        QString stored;
        QCOMPARE(CFileTransferHelper::uploadPatientPhoto(&m_client, photo, &stored), 0);
        CPatientData::notePatientPhoto(identity, stored);
        info.setPhotoIDName(stored);
        {
            CPatientData data(&m_client);
            int outcome = CCreateBase::eNotSent;
            QVERIFY(data.addPatientToServer(info, identity, &outcome) != 0);
            QCOMPARE(outcome, int(CCreateBase::eUnchecked));
        }
        // Another workstation's change of the stored patient.
        {
            CPatientData other(&m_client);
            QCOMPARE(other.loadPatientFromServer(chartNo), 0);
            CPatientInfo changed = other.getPatientInfo();
            changed.setJob(QStringLiteral("Baker"));
            QCOMPARE(other.updatePatientOnServer(chartNo, changed), 0);
        }
        // The second press, kept with its phone; the program ends before its add.
        info.setPhone(QStringLiteral("0303 second"));
        QVERIFY(CPatientData::keepPatientSave({info, identity, photo}));
        CPatientData::notePatientPhoto(identity, stored);

        CPatientData::releasePatientSave(identity);
        CCreateBase::keepUnsettledIn(QString());
        CCreateBase::keepUnsettledIn(kept);
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        COutbox::instance().sendAll();
        QVERIFY(!CPatientData::holdsPatientSave(identity));
        CCreateBase::keepUnsettledIn(QString());
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/api/v1/x9ds/patientsr2")), 0);
        QCOMPARE(requests(QStringLiteral("PUT"), QStringLiteral("/api/v1/x9ds/patientsbychartnor2")), 1);

        CPatientData read(&m_client);
        QCOMPARE(read.loadPatientFromServer(chartNo), 0);
        const CPatientInfo now = read.getPatientInfo();
        QCOMPARE(now.getPhone(), QStringLiteral("0303 second"));
        QCOMPARE(now.getJob(), QStringLiteral("Baker"));
        QCOMPARE(now.getLastName(), QStringLiteral("Twice"));
        QCOMPARE(now.getPhotoIDName(), stored);
    }

    // A new recordset with the patient's race, the program ended after
    // `steps` of the add dialog's save (none; the add sent, its answer and
    // the check lost; the add stored, the program ended before it noted so;
    // the add stored and noted, the race not sent): started again, the
    // outbox finishes it. One recordset of the patient with those fields,
    // added once, and the patient holds the race.
    void recordsetSaveEndedBetweenItsStepsFinishedAfterRestart_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("before the add") << 0;
        QTest::newRow("the add's answer and check lost") << 1;
        QTest::newRow("the add stored, not noted") << 2;
        QTest::newRow("the add stored and noted") << 3;
    }
    void recordsetSaveEndedBetweenItsStepsFinishedAfterRestart()
    {
        using kpquellarclient::CCreateBase;
        QFETCH(int, steps);
        const QString chartNo = QStringLiteral("K09%1").arg(70 + steps);
        QStringList lost;
        if (steps == 1)
            lost = QStringList {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                QStringLiteral("/api/v1/zezedor/recordsets"), QStringLiteral("1"),
                                QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                QStringLiteral("/api/v1/zezedor/recordsets/chartno/") + chartNo, QStringLiteral("3")};
        QVERIFY2(startServer(lost), qPrintable(m_server.errorText()));
        COutbox::instance().setServerReachable(true);
        QTemporaryDir folder;
        const QString kept = folder.filePath(QStringLiteral("unsettled.json"));
        CCreateBase::keepUnsettledIn(kept);
        {
            CPatientInfo info;
            info.setChartNo(chartNo);
            info.setFirstName(QStringLiteral("Rae"));
            info.setLastName(QStringLiteral("Visit"));
            info.setDateOfBirth(QDate(2012, 6, 7));
            CPatientData patient(&m_client);
            QCOMPARE(patient.addPatientToServer(info), 0);
        }
        const QString description = QStringLiteral("Two steps, %1").arg(QTest::currentDataTag());
        const CRecordset recordset(QStringLiteral("Progress"), SRecordsetKey(QDate(2026, 10, 1 + steps), 1), 40,
                                   QStringLiteral("Class I"), description);
        const QString identity = CCreateBase::newAttemptId();

        // The save's steps as the add dialog takes them, up to where the program ends.
        CRecordsetData data(&m_client);
        QCOMPARE(data.setChartNo(chartNo), 0);
        QCOMPARE(data.loadRecordsetsFromServer(), 0);
        CNewRecordsetSave::SSave save {chartNo, recordset, QStringLiteral("Asian"), identity, {}, true};
        for (const CRecordset& listed : data.getRecordsets())
            save.before.append(listed.getRecordsetKey());
        QVERIFY(CNewRecordsetSave::keep(save));
        if (steps >= 1) {
            int outcome = CCreateBase::eNotSent;
            const int result = data.addRecordsetToServer(recordset, &outcome, identity);
            QCOMPARE(result == 0, steps >= 2);
            QCOMPARE(outcome, int(steps == 1 ? CCreateBase::eUnchecked : CCreateBase::eCreated));
        }
        if (steps >= 3)
            CNewRecordsetSave::noteStored(identity);
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eRecordset, identity, &item));
        QVERIFY2(COutbox::describe(item).contains(chartNo), qPrintable(COutbox::describe(item)));
        // Held while its own save runs: the outbox leaves it to that save.
        QCOMPARE(COutbox::send(item), COutbox::kUnderWay);

        // Started again: only the kept items are left.
        CNewRecordsetSave::release(identity);
        CCreateBase::keepUnsettledIn(QString());
        CCreateBase::keepUnsettledIn(kept);
        QVERIFY2(startServer(), qPrintable(m_server.errorText()));
        COutbox::instance().sendAll();
        QVERIFY(!CNewRecordsetSave::holds(identity));
        QCOMPARE(requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/recordsets")), steps == 0 ? 1 : 0);
        CCreateBase::keepUnsettledIn(QString());

        CRecordsetData listed(&m_client);
        QCOMPARE(listed.setChartNo(chartNo), 0);
        QCOMPARE(listed.loadRecordsetsFromServer(), 0);
        int found = 0;
        for (const CRecordset& one : listed.getRecordsets())
            found += one.getDescription() == description && one.getCreatedDate() == recordset.getCreatedDate() ? 1 : 0;
        QCOMPARE(found, 1);
        CPatientData read(&m_client);
        QCOMPARE(read.loadPatientFromServer(chartNo), 0);
        QCOMPARE(read.getPatientInfo().getRace(), QStringLiteral("Asian"));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestOutbox)

#include "test_outbox.moc"
