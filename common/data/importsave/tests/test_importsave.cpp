// The import Save driven without a dialog against the imaging server
// stand-in (demo patient K0001 with its recordset of 2024-02-01): two local
// imports into empty slots of that recordset, saved whole, after a lost
// upload answer and after a refused upload. Each image ends on the server
// once, in its slot, with its tag info and thumbnail; the outcome names what
// could not be saved by the user's own file.
#include "cimagingserverstandin.h"
#include "cimportsave.h"
#include "ccreatebase.h"
#include "ctestenvironment.h"
#include "importfiles.h"
#include "data/recordset/crecordsetimagelist.h"
#include "patient/cpatientdata.h"
#include "patienttabfixture.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "x9ds/cpostimagesbychartno.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

const SRecordsetKey kVisit(QDate(2024, 2, 1), 1);

QString picture(const QString& folder, const QString& name, QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    return image.save(path, "JPG") ? path : QString();
}

} // namespace

class TestImportSave : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    std::unique_ptr<CHubFixture> m_hub;
    QTemporaryDir m_files;
    QString m_requestLog;
    QStringList m_added; // on the server since the row began

    bool restartServer(const QStringList& extra)
    {
        m_server.stop();
        return m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                              QStringList {QStringLiteral("--port"), QString::number(m_server.port()),
                                           QStringLiteral("--request-log"), m_requestLog}
                                  + extra);
    }
    QStringList patientImages()
    {
        auto* request = new kpquellarclient::x9ds::CPostImagesByChartNo(&m_hub->client());
        request->chartNo = QStringLiteral("K0001");
        request->numItems = 1000;
        QStringList names;
        CBlockingCall::execute(request, QStringLiteral("CPostImagesByChartNo"), 10000, [&](bool ok, int, int) {
            for (int i = 0; ok && i < request->imageList.size(); ++i)
                names << request->imageList.at(i).strImgFileName;
        });
        return names;
    }
    // What the dialog does on a drop into an empty slot of the recordset.
    // The local name of the copy.
    QString importInto(CImportSave* save, const QString& path, const QString& modality)
    {
        const importfiles::SLocalImport copied = importfiles::copyLocalFile(path, modality, kVisit, "ImportSaveTest");
        if (!copied.copied)
            return QString();
        save->addImport(copied, QFileInfo(path).fileName());
        save->addRegister(copied.image);
        return copied.localName;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_files.isValid());
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_server.requestUserToken()));
        QCOMPARE(m_hub->patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        m_hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        m_hub->recordsets()->loadRecordsetsFromServer();
    }
    // Back as the demo clinic had it.
    void cleanup()
    {
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
        for (const QString& name : std::exchange(m_added, {})) {
            m_hub->recordsets()->loadRecordsetImagesFromServer(kVisit);
            CRecordsetImage image = m_hub->recordsets()->getRecordsetImageByFileName(kVisit, name);
            if (!image.getFileName().isEmpty())
                image.removeFromRecordset(kVisit);
            CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name);
        }
    }
    void cleanupTestCase()
    {
        m_hub.reset();
        m_server.stop();
    }

    // One entry per image: a rename after an upload is seen in both lists,
    // each list keeps its own order, and a server image put back after a
    // failed delete is at its place again.
    void oneEntryPerImage()
    {
        auto info = [](const char* name) {
            kpquellarclient::x9ds::SImageInfo image;
            image.strImgFileName = QLatin1String(name);
            return image;
        };
        auto placed = [](const char* name, const char* modality) {
            CRecordsetImage image;
            image.setFileName(QLatin1String(name));
            image.setModality(QLatin1String(modality));
            return image;
        };
        auto names = [](const CImportImages& images) {
            QStringList list;
            for (const auto& image : images.serverImages())
                list << image.strImgFileName;
            return list;
        };
        CImportImages images;
        images.setServerImages({info("a.jpg"), info("b.jpg"), info("c.jpg")});
        images.setRecordsetImages({placed("c.jpg", "Photo_Lateral"), placed("a.jpg", "Cephalo_Lateral")});
        images.addServerImage(info("local.png"));
        images.addToRecordset(placed("local.png", "Cephalo_PA"));

        images.rename(QStringLiteral("LOCAL.png"), QStringLiteral("20240201_0009.png"));
        QCOMPARE(names(images), QStringList({"a.jpg", "b.jpg", "c.jpg", "20240201_0009.png"}));
        QStringList placedNames;
        for (const CRecordsetImage* image : images.recordsetImages())
            placedNames << image->getFileName();
        QCOMPARE(placedNames, QStringList({"c.jpg", "a.jpg", "20240201_0009.png"}));
        QVERIFY(!images.recordsetImage(QStringLiteral("local.png")));
        QCOMPARE(images.recordsetImageOfModality(QStringLiteral("Cephalo_PA"))->getFileName(),
                 QStringLiteral("20240201_0009.png"));

        // Out of the recordset, the server's record stays; out of both, the entry goes.
        QCOMPARE(images.takeFromRecordset(QStringLiteral("a.jpg")).getModality(), QStringLiteral("Cephalo_Lateral"));
        QVERIFY(images.serverImage(QStringLiteral("a.jpg")));
        kpquellarclient::x9ds::SImageInfo taken;
        QVERIFY(images.takeServerImage(QStringLiteral("b.jpg"), &taken));
        QCOMPARE(names(images), QStringList({"a.jpg", "c.jpg", "20240201_0009.png"}));
        images.putBackServerImage(taken);
        QCOMPARE(names(images), QStringList({"a.jpg", "b.jpg", "c.jpg", "20240201_0009.png"}));
        QCOMPARE(images.partnerCephOf(QStringLiteral("Photo_PA"), kVisit).getFileName(),
                 QStringLiteral("20240201_0009.png"));
        QVERIFY(images.partnerCephOf(QStringLiteral("Photo_Lateral"), kVisit).getFileName().isEmpty());
    }

    void twoImportsStoredOnce_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("firstSavedAll");
        // Of the first Save: the user's files it could not save, and those that may be stored.
        QTest::addColumn<QStringList>("notSaved");
        QTest::addColumn<QStringList>("unsure");
        const QString upload = QStringLiteral("/api/v1/fs/filesbychartnor2");
        QTest::newRow("whole") << "whole" << QStringList() << true << QStringList() << QStringList();
        // Found by the upload's own check after its answer.
        QTest::newRow("first upload's answer lost")
            << "lost" << QStringList {QStringLiteral("--drop-reply"), QStringLiteral("POST"), upload, QStringLiteral("1")}
            << true << QStringList() << QStringList();
        // The list's third read is that check (the first two are the uploads' snapshots).
        QTest::newRow("second upload's answer and its check lost")
            << "unchecked"
            << QStringList {QStringLiteral("--drop-reply"), QStringLiteral("POST"), upload, QStringLiteral("2"),
                            QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                            QStringLiteral("/api/v1/x9ds/imagesbychartno"), QStringLiteral("3")}
            << false << QStringList() << QStringList {QStringLiteral("unchecked_pa.jpg")};
        QTest::newRow("second upload refused")
            << "refused" << QStringList {QStringLiteral("--refuse-request"), QStringLiteral("POST"), upload, QStringLiteral("2")}
            << false << QStringList {QStringLiteral("refused_pa.jpg")} << QStringList();
    }
    void twoImportsStoredOnce()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, faults);
        QFETCH(bool, firstSavedAll);
        QFETCH(QStringList, notSaved);
        QFETCH(QStringList, unsure);
        const QString front = picture(m_files.path(), prefix + QStringLiteral("_front.jpg"), Qt::darkGreen);
        const QString pa = picture(m_files.path(), prefix + QStringLiteral("_pa.jpg"), Qt::darkYellow);
        const QStringList before = patientImages();
        m_hub->recordsets()->loadRecordsetImagesFromServer(kVisit);

        CImportSave save;
        save.images().setRecordsetImages(m_hub->recordsets()->getRecordsetImages(kVisit));
        QVERIFY(!importInto(&save, front, QStringLiteral("Intraoral_Front")).isEmpty());
        QTest::qWait(2);
        const QString paLocal = importInto(&save, pa, QStringLiteral("Cephalo_PA"));
        QVERIFY(!paLocal.isEmpty());

        QVERIFY2(restartServer(faults), qPrintable(m_server.errorText()));
        QFile::remove(m_requestLog);
        CImportSave::SInput input;
        input.chartNo = QStringLiteral("K0001");
        input.key = kVisit;
        input.recordsetChosen = true;
        input.owner = "ImportSaveTest";
        QVector<int> progress;
        connect(&save, &CImportSave::signalProgress, this, [&progress](int percent) { progress << percent; });
        CImportSave::SOutcome outcome = save.save(input);
        QCOMPARE(outcome.savedAll, firstSavedAll);
        QCOMPARE(outcome.notSaved, notSaved);
        QCOMPARE(outcome.unsure, unsure);
        QVERIFY(outcome.keptAll);
        QCOMPARE(progress.last(), 100);
        // What failed waits, its import kept in the outbox; the Save again takes it.
        QCOMPARE(save.changes().isEmpty(), firstSavedAll);
        if (!firstSavedAll) {
            QVERIFY(COutbox::holds(COutbox::eImport, paLocal));
            QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
            outcome = save.save(input);
            QVERIFY(outcome.savedAll);
            QVERIFY(outcome.notSaved.isEmpty() && outcome.unsure.isEmpty());
            QVERIFY(save.changes().isEmpty());
        }
        QVERIFY(!COutbox::holds(COutbox::eImport, paLocal));

        // Each once on the server, in its slot, with its tags and thumbnails.
        const QStringList after = patientImages();
        for (const QString& name : after)
            if (!before.contains(name))
                m_added << name;
        QCOMPARE(after.size(), before.size() + 2);
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        reader.loadRecordsetImagesFromServer(kVisit);
        int rows = 0;
        for (const CRecordsetImage& image : reader.getRecordsetImages(kVisit))
            rows += image.getModality() == QLatin1String("Intraoral_Front") || image.getModality() == QLatin1String("Cephalo_PA");
        QCOMPARE(rows, 2);
        for (const QString& modality : {QStringLiteral("Intraoral_Front"), QStringLiteral("Cephalo_PA")}) {
            const CRecordsetImage* held = save.images().recordsetImageOfModality(modality);
            QVERIFY(held);
            const QString name = held->getFileName();
            QVERIFY2(m_added.contains(name), qPrintable(name));
            QCOMPARE(reader.getRecordsetImageByFileName(kVisit, name).getModality(), modality);
            // The server's list, renamed with it.
            QVERIFY(save.images().serverImage(name));
            const QString fetched = m_files.filePath(prefix + QStringLiteral("_fetched"));
            const QVector<QPair<int, QString>> files = {
                {3, CRecordsetImage::getKVATagFileName(kVisit, name)},
                {2, CRecordsetImage::getX9TagFileName(name)},
                {1, CThumbnailManager::getThumbnailFileName(name, kVisit)},
                {1, CThumbnailManager::getThumbnailFileNameFromImage(name)}};
            for (const auto& [type, file] : files)
                QVERIFY2(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), type, file, fetched) == 0,
                         qPrintable(file));
        }
    }
    // A recordset made from the server's images with a race is one kept
    // save: a race the server refused, or an add whose answer and check were
    // lost, waits in the outbox, whose next pass (as after a restart)
    // finishes it: the recordset once, the patient with the race. "None"
    // keeps the patient's race.
    void smartRecordsetKeptUntilItsRace_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("race");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("added"); // the add's answer said stored
        QTest::addColumn<bool>("waits");
        const QString add = QStringLiteral("/api/v1/zezedor/recordsets");
        QTest::newRow("whole") << 1 << "Asian" << QStringList() << true << false;
        QTest::newRow("race refused")
            << 2 << "Caucasian"
            << QStringList {QStringLiteral("--refuse-request"), QStringLiteral("PUT"), QStringLiteral("/api/v1/x9ds/patients"),
                            QStringLiteral("1")}
            << true << true;
        // The create's list before its send is the first read, its check the second.
        QTest::newRow("add's answer and check lost")
            << 3 << "Asian"
            << QStringList {QStringLiteral("--drop-reply"), QStringLiteral("POST"), add, QStringLiteral("1"),
                            QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                            QStringLiteral("/api/v1/zezedor/recordsets/chartno/K0001"), QStringLiteral("2")}
            << false << true;
        QTest::newRow("none keeps the race") << 4 << "None" << QStringList() << true << false;
    }
    void smartRecordsetKeptUntilItsRace()
    {
        QFETCH(int, day);
        QFETCH(QString, race);
        QFETCH(QStringList, faults);
        QFETCH(bool, added);
        QFETCH(bool, waits);
        const QString description = QStringLiteral("Smart, ") + QTest::currentDataTag();
        const CRecordset recordset(QStringLiteral("Progress"), SRecordsetKey(QDate(2026, 10, day), 1), 30,
                                   QStringLiteral("Class II"), description);
        const QString raceBefore = m_hub->patients()->getPatientInfo().getRace();
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        QVERIFY2(restartServer(faults), qPrintable(m_server.errorText()));

        int outcome = 0;
        QCOMPARE(importfiles::storeSmartRecordset(recordset, race, "ImportSaveTest", &outcome) == 0, added);
        // Not added, the add is in doubt: what the dialog's box tells.
        QCOMPARE(kpquellarclient::CCreateBase::inDoubt(outcome), !added);
        QCOMPARE(COutbox::items(COutbox::eRecordset).size(), waits ? 1 : 0);
        if (waits) {
            QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
            const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
            QVERIFY2(pass.waiting.isEmpty(), qPrintable(pass.waiting.join(", ")));
            QVERIFY(COutbox::items(COutbox::eRecordset).isEmpty());
        }

        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(reader.loadRecordsetsFromServer(), 0);
        int stored = 0;
        for (const CRecordset& listed : reader.getRecordsets())
            stored += listed.getDescription() == description ? 1 : 0;
        QCOMPARE(stored, 1);
        CPatientData patient(&m_hub->client());
        QCOMPARE(patient.loadPatientFromServer(QStringLiteral("K0001")), 0);
        QCOMPARE(patient.getPatientInfo().getRace(), race == QLatin1String("None") ? raceBefore : race);
    }

    // An image taken out of a visit whose removal's answer is lost: the
    // visit's rows settle it. Found gone, it is saved; the check lost too,
    // the box names it as one that may be stored and the removal waits in
    // the outbox, whose next pass finishes it; refused, it is not saved and
    // nothing waits. Each row removes a row of a visit of its own.
    void lostRemovalSettledByTheVisitsRows_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("savedAll");
        QTest::addColumn<bool>("unsure");
        QTest::addColumn<bool>("listedAfter");
        const QString remove = QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/K0001/createddate/2026-12-");
        const auto lost = [&](int day) {
            return QStringList {QStringLiteral("--drop-reply"), QStringLiteral("DELETE"),
                                remove + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')), QStringLiteral("1")};
        };
        QTest::newRow("answer lost, found gone") << 1 << lost(1) << true << false << false;
        // The visit's read after the removal is its check (sent once more
        // by the network layer on a closed connection).
        QTest::newRow("answer and check lost")
            << 2
            << lost(2)
                   + QStringList {QStringLiteral("--drop-reply"), QStringLiteral("GET"), remove + QStringLiteral("02"),
                                  QStringLiteral("1"), QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                  remove + QStringLiteral("02"), QStringLiteral("2")}
            << false << true << false;
        QTest::newRow("refused")
            << 3
            << QStringList {QStringLiteral("--refuse-request"), QStringLiteral("DELETE"), remove + QStringLiteral("03"),
                            QStringLiteral("1")}
            << false << false << true;
    }
    void lostRemovalSettledByTheVisitsRows()
    {
        QFETCH(int, day);
        QFETCH(QStringList, faults);
        QFETCH(bool, savedAll);
        QFETCH(bool, unsure);
        QFETCH(bool, listedAfter);
        const QString name = QStringLiteral("20240201_0002.jpg");
        const SRecordsetKey visit(QDate(2026, 12, day), 1);
        CRecordsetData* hub = m_hub->recordsets();
        QCOMPARE(hub->loadRecordsetsFromServer(), 0);
        int created = 0;
        QCOMPARE(hub->addRecordsetToServer(CRecordset(QStringLiteral("Progress"), visit, 40, QStringLiteral("Class I"),
                                                      QTest::currentDataTag()),
                                           &created, kpquellarclient::CCreateBase::newAttemptId()),
                 0);
        hub->loadRecordsetImagesFromServer(visit);
        QCOMPARE(hub->addRecordsetImageToServer(visit, CRecordsetImage(QStringLiteral("Intraoral_Front"), QDateTime(), name,
                                                                       false, QDateTime(), QString())),
                 0);
        auto save = std::make_unique<CImportSave>();
        save->images().setRecordsetImages(hub->getRecordsetImages(visit));
        save->addRemove(hub->getRecordsetImageByFileName(visit, name), visit);

        QVERIFY2(restartServer(faults), qPrintable(m_server.errorText()));
        CImportSave::SInput input;
        input.chartNo = QStringLiteral("K0001");
        input.key = visit;
        input.recordsetChosen = true;
        input.owner = "ImportSaveTest";
        const CImportSave::SOutcome outcome = save->save(input);
        // The fault hit the removal (the network layer may send it once more on a closed connection).
        QVERIFY(ktest::countLoggedRequests(m_requestLog, QStringLiteral("DELETE"), faults.at(2)) >= 1);
        QCOMPARE(outcome.savedAll, savedAll);
        QCOMPARE(outcome.unsure, unsure ? QStringList {name} : QStringList());
        QCOMPARE(outcome.notSaved, savedAll || unsure ? QStringList() : QStringList {name});
        // Found gone, the hub's list no longer shows it.
        if (savedAll)
            QVERIFY(hub->getRecordsetImageByFileName(visit, name).getFileName().isEmpty());
        QCOMPARE(COutbox::items(COutbox::eImageSteps).size(), unsure ? 1 : 0);
        if (unsure) {
            // The dialog closed with the change pending: the outbox's now.
            save.reset();
            QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
            const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
            QVERIFY2(pass.waiting.isEmpty(), qPrintable(pass.waiting.join(", ")));
            QVERIFY2(pass.finished.size() == 2 && pass.finished.first().startsWith(QStringLiteral("Removal of image ") + name)
                         && pass.finished.last().startsWith(QStringLiteral("Import of 1 change to the visit of 2026-12-02")),
                     qPrintable(pass.finished.join(", ")));
        }
        CRecordsetImageList reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(reader.loadDataFromServer(visit), 0);
        QCOMPARE(reader.getState(), AData::eLoaded);
        QCOMPARE(!reader.getRecordsetImageByFilename(name).getFileName().isEmpty(), listedAfter);
        // Restore drops what is pending: nothing is left to the outbox.
        if (save)
            save->discard();
        QVERIFY(COutbox::items(COutbox::eImportChanges).isEmpty());
    }
};

KALVORA_TEST_MAIN(TestImportSave)
#include "test_importsave.moc"
