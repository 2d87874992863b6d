// The import Save's changes other than new images, its program killed for
// real: a child process of this test takes out two images of a visit and
// places a third there as the import dialog's Save does, against the
// imaging server stand-in, which holds one change's request; the child is
// killed (SIGKILL) while it waits, and a second child on the same folders
// starts as the program does after a restart. Judged by what the stand-in
// holds: the placed image once in the visit with its tag info and recordset
// thumbnail, the others out of it.
#include "cimportsave.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "ccreatebase.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "importfiles.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimagelist.h"
#include "patienttabfixture.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/cservercopyguard.h"
#include "transfer/coutbox.h"
#include "x9ds/simageinfo.h"
#include "simageeditresult.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace kalvora;

namespace {

const char* const kChildVariable = "KALVORA_KILLED_SAVE";
const QString kChart = QStringLiteral("K0001");
// The images of a row: taken out, placed, taken out (the Save's order); a
// row whose edit registers the placed photo has its cephalogram in the
// visit as well, staying there.
bool registers() { return qEnvironmentVariableIntValue("KALVORA_KILLED_REGISTRATION") == 1; }
QStringList modalities()
{
    if (!registers())
        return {QStringLiteral("Intraoral_Front"), QStringLiteral("Intraoral_Right"), QStringLiteral("Intraoral_Left")};
    return {QStringLiteral("Intraoral_Front"), QStringLiteral("Photo_Lateral"), QStringLiteral("Intraoral_Left"),
            QStringLiteral("Cephalo_Lateral")};
}

// The row's visit, its day named by the row.
SRecordsetKey visit() { return SRecordsetKey(QDate(2026, 8, qEnvironmentVariableIntValue("KALVORA_KILLED_DAY")), 1); }
QString namesFile() { return ktest::environment().root() + QStringLiteral("/names.txt"); }
QStringList names()
{
    QFile file(namesFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')) : QStringList();
}

// The placed image's tag info as an edit in the dialog leaves it on the
// held copy: in memory, not yet in a local file, so the Save sends it.
// Edited in the import dialog, its brightness is changed as well.
QSharedPointer<CTagInfo> placedTag(bool edited)
{
    QSharedPointer<CTagInfo> tag(new CTagInfo);
    tag->setXmlVersion(QStringLiteral("1.0"));
    tag->setVersion(CTagInfo::DATA_VERSION);
    tag->setLocale(QStringLiteral("en_US"));
    if (edited)
        tag->setBrightness(0.25f);
    return tag;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Save into the visit as the dialog starts it: 0, or 6 when not all was saved.
int saveIntoVisit(CImportSave& save)
{
    CImportSave::SInput input;
    input.chartNo = kChart;
    input.key = visit();
    input.recordsetChosen = true;
    input.owner = "ImportSaveKilled";
    return save.save(input).savedAll ? 0 : 6;
}

// The visit's images read as the dialog reads them: 0, or the read that failed (3 to 5).
int readVisit(CHubFixture& hub)
{
    if (hub.patients()->loadPatientFromServer(kChart) != 0)
        return 3;
    hub.recordsets()->setChartNo(kChart);
    if (hub.recordsets()->loadRecordsetsFromServer() != 0)
        return 4;
    hub.recordsets()->loadRecordsetImagesFromServer(visit());
    return hub.recordsets()->readyRecordsetImages(visit()) ? 0 : 5;
}

// The Save as the dialog makes it: the first and last image taken out of
// the visit, the second placed into it (and then edited, where the row
// says so). The held change never returns.
int runSave()
{
    const QStringList images = names();
    const QStringList kModalities = modalities();
    if (images.size() != kModalities.size())
        return 2;
    CHubFixture hub(qEnvironmentVariable("KALVORA_KILLED_URL"), qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    if (const int unread = readVisit(hub))
        return unread;
    CImportSave save;
    save.images().setRecordsetImages(hub.recordsets()->getRecordsetImages(visit()));
    save.addRemove(hub.recordsets()->getRecordsetImageByFileName(visit(), images.at(0)), visit());
    CRecordsetImage placed(kModalities.at(1), QDateTime(), images.at(1), false, QDateTime(), QString());
    placed.setKVATag(visit(), placedTag(false));
    // Made here, where the server had none: its send checks that it still has none.
    placed.setTagBase(CServerCopyGuard::absentBase());
    save.addRegister(placed);
    save.addRemove(hub.recordsets()->getRecordsetImageByFileName(visit(), images.at(2)), visit());
    if (qEnvironmentVariableIntValue("KALVORA_KILLED_EDIT") == 1) {
        // The edit dialog's result as the import dialog hands it to the Save.
        CRecordsetImage edited = placed;
        edited.setKVATag(visit(), placedTag(true));
        SImageEditResult result {};
        result.bRegistration = registers();
        save.addEdit(edited, visit(), std::make_shared<CImportEditOf<SImageEditResult>>(result), registers());
    }
    return saveIntoVisit(save);
}

// A new image, dropped into the visit's empty slot of its modality.
QString newPicture() { return ktest::environment().root() + QStringLiteral("/new-picture.jpg"); }
// Of a row whose edit registers it: the lateral photo, into the visit of the cephalogram.
QString newModality() { return registers() ? QStringLiteral("Photo_Lateral") : QStringLiteral("Intraoral_Upper"); }
const QString kUpload = QStringLiteral("/api/v1/fs/filesbychartnor2");
QString unsettledFile() { return COutbox::folder() + QStringLiteral("/creates/unsettled.json"); }

// The Save of the new image as the dialog makes it after the drop: its copy
// uploaded, then placed into the slot. The held change never returns.
int runImport()
{
    CHubFixture hub(qEnvironmentVariable("KALVORA_KILLED_URL"), qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    if (const int unread = readVisit(hub))
        return unread;
    CImportSave save;
    save.images().setRecordsetImages(hub.recordsets()->getRecordsetImages(visit()));
    const importfiles::SLocalImport copied =
        importfiles::copyLocalFile(newPicture(), newModality(), visit(), "ImportSaveKilled");
    if (!copied.copied)
        return 7;
    save.addImport(copied, QFileInfo(newPicture()).fileName());
    save.addRegister(copied.image);
    if (qEnvironmentVariableIntValue("KALVORA_KILLED_EDIT") == 1) {
        // Edited in the dialog before the Save (registered to the visit's
        // cephalogram where the row says so): stored under the upload's server name.
        CRecordsetImage edited = copied.image;
        edited.setKVATag(visit(), placedTag(true));
        SImageEditResult result {};
        result.bRegistration = registers();
        save.addEdit(edited, visit(), std::make_shared<CImportEditOf<SImageEditResult>>(result), registers());
    }
    return saveIntoVisit(save);
}

// The child: the Save killed in its held change, or the program's restart
// (KALVORA_KILLED_SAVE "restart"), which writes the first pass's words.
int runChild(const QString& role)
{
    kpquellarclient::CCreateBase::keepUnsettledIn(unsettledFile());
    if (role == QLatin1String("import"))
        return runImport();
    if (role != QLatin1String("restart"))
        return runSave();
    CHubFixture hub(qEnvironmentVariable("KALVORA_KILLED_URL"), qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    COutbox::markUnsentEdits();
    const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
    return ktest::CKilledSave::tell(pass.finished, pass.waiting, pass.refused);
}

} // namespace

class TestImportSaveKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kChildVariable};

    // The row's visit with the first and last image in it, the second in no visit.
    QString makeVisit(int day)
    {
        if (!m_killed.startServer())
            return m_killed.errorText();
        CHubFixture hub(m_server.baseUrl(), m_server.requestUserToken());
        CRecordsetData* data = hub.recordsets();
        data->setChartNo(kChart);
        if (data->loadRecordsetsFromServer() != 0)
            return QStringLiteral("the visits could not be read");
        int outcome = 0;
        const SRecordsetKey key(QDate(2026, 8, day), 1);
        if (data->addRecordsetToServer(CRecordset(QStringLiteral("Progress"), key, 40, QStringLiteral("Class I"),
                                                  QStringLiteral("Killed import %1").arg(day)),
                                       &outcome, kpquellarclient::CCreateBase::newAttemptId())
            != 0)
            return QStringLiteral("the visit could not be made");
        data->loadRecordsetImagesFromServer(key);
        const QStringList kModalities = modalities();
        QStringList stored;
        for (int i = 0; i < kModalities.size(); ++i) {
            const QString path = ktest::environment().root() + QStringLiteral("/picture%1.jpg").arg(i);
            QImage picture(24, 18, QImage::Format_RGB32);
            picture.fill(QColor(40 * i, 90, 30 * day));
            // With its thumbnail, which a placing's recordset thumbnail is made from.
            const QString thumbnail = path + QStringLiteral(".thumb.jpg");
            QString name;
            if (!picture.save(path) || !picture.scaled(12, 9).save(thumbnail, "JPG")
                || CFileTransferHelper::uploadImageFileToServer(&hub.client(), kChart, imageTypeFromString(kModalities.at(i)),
                                                                QString(), path, &name, QString(), thumbnail)
                       != 0)
                return QStringLiteral("picture %1 could not be uploaded").arg(i);
            stored << name;
            // Placed with its recordset thumbnail, as a placing leaves it.
            if (i != 1
                && (data->addRecordsetImageToServer(key, CRecordsetImage(kModalities.at(i), QDateTime(), name, false,
                                                                         QDateTime(), QString()))
                        != 0
                    || CFileTransferHelper::uploadPatientFile(&hub.client(), 1, thumbnail,
                                                              thumbnailnames::ofRecordset(name, key), QString())
                           != 0))
                return QStringLiteral("picture %1 could not be placed").arg(i);
        }
        QFile file(namesFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(stored.join(QLatin1Char('\n')).toUtf8()) <= 0)
            return QStringLiteral("the names could not be written");
        m_server.stop();
        return QString();
    }

    // What the Save left in the visit; empty when the second image is in
    // it once (its tag info as the Save held it, `edited` or not) and the
    // others are out, but for a registration's cephalogram, which names it.
    QString judge(int day, bool edited)
    {
        const QStringList images = names();
        CHubFixture hub(m_server.baseUrl(), m_server.requestUserToken());
        CRecordsetImageList listed(&hub.client());
        listed.setChartNo(kChart);
        if (listed.loadDataFromServer(SRecordsetKey(QDate(2026, 8, day), 1)) != 0 || listed.getState() != AData::eLoaded)
            return QStringLiteral("the visit could not be read");
        QStringList found;
        for (const CRecordsetImage& image : listed.getRecordsetImages())
            found << image.getFileName();
        found.sort();
        QStringList kept {images.value(1)};
        if (registers())
            kept << images.value(3);
        kept.sort();
        if (found != kept)
            return QStringLiteral("the visit holds %1").arg(found.join(", "));
        if (registers() && listed.getRecordsetImageByFilename(images.value(3)).getRegisteredFileName() != images.value(1))
            return QStringLiteral("the cephalogram names %1 as registered")
                .arg(listed.getRecordsetImageByFilename(images.value(3)).getRegisteredFileName());
        // Its tag info as the Save held it, its recordset thumbnail as this computer made it.
        const SRecordsetKey key(QDate(2026, 8, day), 1);
        const QString tag = CRecordsetImage::getKVATagFileName(key, images.value(1));
        const QString thumbnail = thumbnailnames::ofRecordset(images.value(1), key);
        const QTemporaryDir into;
        if (CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), CTagFileManager::kTagFileType, tag,
                                                               into.path())
            != 0)
            return QStringLiteral("the server holds no tag info %1").arg(tag);
        if (fileBytes(into.filePath(tag)) != patchedTagText(*placedTag(edited)))
            return QStringLiteral("the server's tag info differs: %1").arg(QString::fromUtf8(fileBytes(into.filePath(tag))));
        if (CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), 1, thumbnail, into.path()) != 0)
            return QStringLiteral("the server holds no recordset thumbnail %1").arg(thumbnail);
        const QByteArray made = fileBytes(getImagesFolder() + QLatin1Char('/') + thumbnail);
        if (made.isEmpty() || fileBytes(into.filePath(thumbnail)) != made)
            return QStringLiteral("the server's recordset thumbnail differs from the one made here");
        return QString();
    }

    // A row of a new image's Save: its visit made, the new picture written
    // (its colour told apart by the row's day), the import edited or not.
    QString makeNewImageRow(int day, bool edited, bool registration = false)
    {
        qputenv("KALVORA_KILLED_DAY", QByteArray::number(day));
        qputenv("KALVORA_KILLED_REGISTRATION", registration ? "1" : "0");
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_REGISTRATION"),
                             registration ? QStringLiteral("1") : QStringLiteral("0"));
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_EDIT"), edited ? QStringLiteral("1") : QStringLiteral("0"));
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_DAY"), QString::number(day));
        const QString made = makeVisit(day);
        if (!made.isEmpty())
            return made;
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(QColor(200, 60, 10 * day));
        return picture.save(newPicture(), "JPG") ? QString() : QStringLiteral("the new picture could not be written");
    }

    // The new image's server name: in its slot of the row's visit once,
    // byte-equal; empty when not, with what was found in *failure.
    QString placedNewImage(CHubFixture& hub, int day, QString* failure)
    {
        CRecordsetImageList listed(&hub.client());
        listed.setChartNo(kChart);
        if (listed.loadDataFromServer(SRecordsetKey(QDate(2026, 8, day), 1)) != 0) {
            *failure = QStringLiteral("the visit could not be read");
            return QString();
        }
        QStringList slot;
        for (const CRecordsetImage& image : listed.getRecordsetImages())
            if (image.getModality() == newModality())
                slot << image.getFileName();
        const QTemporaryDir into;
        if (slot.size() != 1
            || CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), 0, slot.first(), into.path()) != 0
            || fileBytes(into.filePath(slot.first())) != fileBytes(newPicture())) {
            *failure = QStringLiteral("the slot holds %1").arg(slot.join(QStringLiteral(", ")));
            return QString();
        }
        return slot.first();
    }

private slots:
    // The Save killed while the stand-in holds one change's request, the
    // held request carried out after the kill or never; started again, the
    // first pass finishes the changes and names them.
    void killedWhileAChangeIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("method");
        // {image}: the held change's image; {tag}, {thumbnail}: the placed image's tag info and recordset thumbnail
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("image");
        QTest::addColumn<bool>("carriedOut");
        // The placing's create is sent again only when the server never carried it out.
        QTest::addColumn<int>("placedAfter");
        // An edit after the held change, whose store never began: stored after the restart.
        QTest::addColumn<bool>("edited");
        // That edit registers the placed photo to the visit's cephalogram.
        QTest::addColumn<bool>("registration");
        const QString place = QStringLiteral("/api/v1/zezedor/recordsetimages");
        QTest::newRow("the placing held, carried out") << 1 << "POST" << place << 1 << true << 0 << false << false;
        QTest::newRow("the placing held, never carried out") << 2 << "POST" << place << 1 << false << 1 << false << false;
        QTest::newRow("the last removal held, never carried out")
            << 3 << "DELETE" << place + QStringLiteral("/chartno/K0001/createddate/2026-08-03/seqno/1/filename/{image}") << 2
            << false << 0 << false << false;
        QTest::newRow("the placing held, an edit after it never begun")
            << 4 << "POST" << place << 1 << true << 0 << true << false;
        QTest::newRow("the placing held, never carried out, an edit after it never begun")
            << 9 << "POST" << place << 1 << false << 1 << true << false;
        // After the placing's row: its tag info's check of the server copy, its thumbnail's read.
        const QString file = QStringLiteral("/api/v1/fs/filesbytypeandpath/type/");
        QTest::newRow("the placed image's tag info held, carried out")
            << 5 << "GET" << file + QStringLiteral("OTG/path/{tag}") << 1 << true << 0 << false << false;
        QTest::newRow("the placed image's tag info held, never carried out")
            << 6 << "GET" << file + QStringLiteral("OTG/path/{tag}") << 1 << false << 0 << false << false;
        QTest::newRow("the placed image's thumbnail held, carried out")
            << 7 << "GET" << file + QStringLiteral("THM/path/{thumbnail}") << 1 << true << 0 << false << false;
        QTest::newRow("the placed image's thumbnail held, never carried out")
            << 8 << "GET" << file + QStringLiteral("THM/path/{thumbnail}") << 1 << false << 0 << false << false;
        // An edit that registers the placed photo: after its store, the cephalogram's row names it.
        QTest::newRow("the registration of an edited photo held, carried out")
            << 10 << "PUT" << place << 1 << true << 0 << true << true;
        QTest::newRow("the registration of an edited photo held, never carried out")
            << 11 << "PUT" << place << 1 << false << 0 << true << true;
    }
    void killedWhileAChangeIsHeldFinishedAfterRestart()
    {
        QFETCH(int, day);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(int, image);
        QFETCH(bool, carriedOut);
        QFETCH(int, placedAfter);
        QFETCH(bool, edited);
        QFETCH(bool, registration);
        qputenv("KALVORA_KILLED_DAY", QByteArray::number(day));
        qputenv("KALVORA_KILLED_REGISTRATION", registration ? "1" : "0");
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_REGISTRATION"), registration ? QStringLiteral("1") : QStringLiteral("0"));
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_EDIT"), edited ? QStringLiteral("1") : QStringLiteral("0"));
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_DAY"), QString::number(day));
        const QString made = makeVisit(day);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const SRecordsetKey key(QDate(2026, 8, day), 1);
        held.replace(QLatin1String("{image}"), names().value(image))
            .replace(QLatin1String("{tag}"), CRecordsetImage::getKVATagFileName(key, names().value(1)))
            .replace(QLatin1String("{thumbnail}"), thumbnailnames::ofRecordset(names().value(1), key));
        // Killed, then started again on the same folders.
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(QStringLiteral("save"), method, held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray said = restart.said;
        const QString named = QStringLiteral("Import of 3 changes to the visit of 2026-08-%1 of patient K0001")
                                  .arg(day, 2, 10, QLatin1Char('0'));
        const QString edit = QStringLiteral("Edit of image %1 of patient K0001").arg(names().value(1));
        int told = 0;
        int editTold = 0;
        for (const QString& one : restart.finished()) {
            told += one.startsWith(named + QLatin1Char(',')) ? 1 : 0;
            editTold += one.startsWith(edit + QLatin1Char(',')) ? 1 : 0;
        }
        QVERIFY2(told == 1, said.constData());
        // The edit stored once, after the placing (a registration's before
        // its hold, which comes after the edit's store), and nothing left waiting.
        QVERIFY2(editTold == (edited && !registration ? 1 : 0), said.constData());
        QVERIFY2(restart.waiting().isEmpty(), said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/recordsetimages")), placedAfter);
        const QString found = judge(day, edited);
        QVERIFY2(found.isEmpty(), qPrintable(found));
        m_server.stop();
    }

    // A new image edited in the dialog, the Save killed while the stand-in
    // holds its upload (carried out or never) or its placing: the restart
    // uploads it or finds it, places it once and stores the edit under the
    // server's name, and tells the edit by the user's file. A lateral photo
    // whose edit registers it: the visit's cephalogram names it then.
    void killedWithAnEditOfANewImageEditStoredAfterRestart_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<int>("uploads");
        QTest::addColumn<bool>("registration");
        const QString place = QStringLiteral("/api/v1/zezedor/recordsetimages");
        QTest::newRow("the upload held, carried out") << 13 << "POST" << kUpload << true << 0 << false;
        QTest::newRow("the upload held, never carried out") << 14 << "POST" << kUpload << false << 1 << false;
        QTest::newRow("the placing held, never carried out") << 15 << "POST" << place << false << 0 << false;
        QTest::newRow("registered, the upload held, never carried out") << 16 << "POST" << kUpload << false << 1 << true;
        QTest::newRow("registered, the registration held, never carried out") << 17 << "PUT" << place << false << 0 << true;
    }
    void killedWithAnEditOfANewImageEditStoredAfterRestart()
    {
        QFETCH(int, day);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(int, uploads);
        QFETCH(bool, registration);
        const QString made = makeNewImageRow(day, true, registration);
        QVERIFY2(made.isEmpty(), qPrintable(made));

        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(QStringLiteral("import"), method, held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(restart.finished().filter(QStringLiteral("Image new-picture.jpg of patient K0001")).size() == 1,
                 restart.said.constData());
        // The edit's store ends before the registration's PUT: then it is not told.
        const int editTold = method == QLatin1String("PUT") ? 0 : 1;
        QVERIFY2(restart.finished().filter(QStringLiteral("Edit of image new-picture.jpg of patient K0001")).size()
                     == editTold,
                 restart.said.constData());
        QVERIFY2(restart.waiting().isEmpty(), restart.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), uploads);
        // In its slot once, byte-equal, its tag info the edit's.
        CHubFixture hub(m_server.baseUrl(), m_server.requestUserToken());
        QString failure;
        const QString placed = placedNewImage(hub, day, &failure);
        QVERIFY2(!placed.isEmpty(), qPrintable(failure));
        const SRecordsetKey key(QDate(2026, 8, day), 1);
        const QTemporaryDir into;
        const QString tag = CRecordsetImage::getKVATagFileName(key, placed);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), CTagFileManager::kTagFileType, tag,
                                                                    into.path()),
                 0);
        QCOMPARE(QString::fromUtf8(fileBytes(into.filePath(tag))), QString::fromUtf8(patchedTagText(*placedTag(true))));
        if (registration) {
            CRecordsetImageList listed(&hub.client());
            listed.setChartNo(kChart);
            QCOMPARE(listed.loadDataFromServer(key), 0);
            QCOMPARE(listed.getRecordsetImageByFilename(names().value(3)).getRegisteredFileName(), placed);
        }
        m_server.stop();
    }

    // The same Save killed while its upload is held, never carried out, and
    // the restart's upload refused by the server for good: the import ends,
    // and so does its edit, told as not stored; nothing of it goes to the
    // server under the copy's name, and nothing waits.
    void killedWithAnEditOfANewImageItsUploadRefusedEditEnded()
    {
        const int day = 18;
        const QString made = makeNewImageRow(day, true);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        QString failed = m_killed.killWhileHeld(QStringLiteral("import"), QStringLiteral("POST"), kUpload, false);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(m_killed.startServer({QStringLiteral("--fail-request"), QStringLiteral("POST"), kUpload,
                                       QStringLiteral("1"), QStringLiteral("400")}),
                 qPrintable(m_killed.errorText()));
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(restart.normal && restart.exitCode == 0 && restart.waiting().isEmpty(), restart.said.constData());
        QVERIFY2(restart.refused().filter(QStringLiteral("Image new-picture.jpg of patient K0001")).size() == 1,
                 restart.said.constData());
        QVERIFY2(restart.refused()
                         .filter(QStringLiteral("Edit of image new-picture.jpg of patient K0001: not stored, as the image "
                                                "did not reach the server"))
                         .size()
                     == 1,
                 restart.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), 1);
        // Only the visit's lists were read: no side file, no row, no registration.
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/")), 1);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/recordsetimages")), 0);
        QCOMPARE(m_killed.requests(QStringLiteral("PUT"), QStringLiteral("/api/v1/zezedor/recordsetimages")), 0);
        m_server.stop();
    }

    // A new image's upload answered, the Save killed before the import's
    // item notes the server's name. The note that never reached the disk
    // stands for that kill: while the stand-in holds the upload, the item's
    // mark is set aside (a folder in its place, so the note is not written),
    // and put back once the Save is killed at its placing. The restart finds
    // the upload instead of uploading the image again, places it once and
    // leaves no create of it to be checked.
    void killedBeforeANewImageUploadIsNotedUploadedOnce()
    {
        const int day = 12;
        const QString made = makeNewImageRow(day, false);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const auto patientImages = [this] {
            CHubFixture hub(m_server.baseUrl(), m_server.requestUserToken());
            QVector<kpquellarclient::x9ds::SImageInfo> images;
            return CFileTransferHelper::getPatientImageList(&hub.client(), kChart, &images) == 0 ? images.size() : -1;
        };
        QVERIFY(m_killed.startServer());
        const int before = patientImages();
        QVERIFY(before >= 0);
        m_server.stop();

        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killWithNoteLostThenRestart(
            QStringLiteral("import"),
            ktest::CKilledSave::SHeld {QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/recordsetimages"), 0, {}},
            QStringLiteral("POST"), kUpload, COutbox::folder() + QStringLiteral("/import/"), &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(restart.finished().filter(QStringLiteral("Image new-picture.jpg of patient K0001")).size() == 1,
                 restart.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kUpload), 0);
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/recordsetimages")), 1);
        QCOMPARE(patientImages(), before + 1);
        // In its slot once, byte-equal.
        CHubFixture hub(m_server.baseUrl(), m_server.requestUserToken());
        QString failure;
        QVERIFY2(!placedNewImage(hub, day, &failure).isEmpty(), qPrintable(failure));
        QVERIFY2(!fileBytes(unsettledFile()).contains(kUpload.toUtf8()), fileBytes(unsettledFile()).constData());
        m_server.stop();
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString role = qEnvironmentVariable(kChildVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestImportSaveKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_importsavekilled.moc"
