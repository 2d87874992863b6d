// Saves of several steps killed for real: a child process of this test runs
// a save's steps against the imaging server stand-in, which holds one step's
// request; the child is killed (SIGKILL) while it waits, and a second child
// on the same folders starts as the program does after a restart (the
// unsettled creates read, the outbox's first pass). Judged by what the
// stand-in holds: each record once, with what the save stored.
#include "standinclinic.h"

#include "analysis/imagetypes.h"
#include "ccreatebase.h"
#include "ckilledsave.h"
#include "data/recordset/cnewrecordsetsave.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/crecordsetimagesteps.h"
#include "data/recordset/zezedor/cgetrecordsets.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "vtosto/crecordsetvtosto.h"
#include "vtosto/crecordsetvtostolist.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "x9ds/cpostimagesbychartno.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

// The plan, removal, tracing and deletion rows work on this patient. initTestCase adds only the
// two recordset charts, so the server has to hold K0001, its visit of 2024-02-01 and the ceph's
// tag before the first row runs.
const QString kChart = QStringLiteral("K0001");
const SRecordsetKey kKey(QDate(2024, 2, 1), 1);
const QString kCeph = QStringLiteral("20240201_0001.dcm");
// A tag's name is the image's base name, then _rs, the visit's day and its sequence number: kCeph
// in visit kKey gives 20240201_0001_rs20240201_1.kavrtag.
const QString kTagName = QStringLiteral("20240201_0001_rs20240201_1.kavrtag");
// Decides in main which role the process plays: unset or empty it runs the tests, otherwise its
// value is the save to run, or "restart".
const char* const kChildVariable = "KALVORA_KILLED_SAVE";

// The plan a row saves, named by the row.
QString plan() { return QStringLiteral("Plan killed, ") + qEnvironmentVariable("KALVORA_KILLED_NAME"); }
// The two recordset rows get a chart each, because both add a recordset with the same key and the
// race is stored on the patient. On one chart, the first row's race would already satisfy the
// judge of the second.
QString recordsetChart(const QString& save) { return save == QLatin1String("recordset race") ? QStringLiteral("K0981") : QStringLiteral("K0980"); }
// Carries the row's save name, so storedRecordsets can count exactly this save's recordsets by
// their description: one is right, two means the add was made twice.
QString recordsetDescription(const QString& save) { return QStringLiteral("Killed, ") + save; }
CRecordset recordsetOf(const QString& save)
{
    return CRecordset(QStringLiteral("Progress"), SRecordsetKey(QDate(2026, 9, 1), 1), 40, QStringLiteral("Class I"),
                      recordsetDescription(save));
}
// Each patient row adds a patient of its own, so none meets a chart number already taken by
// another. The comparisons are of the whole name; "patient photo", or no name at all, gives K0982.
QString patientChart(const QString& save = QString())
{
    if (save == QLatin1String("patient doctors"))
        return QStringLiteral("K0983");
    return save == QLatin1String("patient doctors, no photo") ? QStringLiteral("K0984") : QStringLiteral("K0982");
}
// The order counts: judge compares the names joined by commas, so the server must give back "Dr.
// Berg,Dr. Alvarez" and not the reverse.
const QStringList kDoctors {QStringLiteral("Dr. Berg"), QStringLiteral("Dr. Alvarez")};
// Written once by initTestCase in the parent and uploaded by the children, so both processes have
// to resolve the root to the same folder. judge compares the stored photo with this same file.
QString photoPath() { return ktest::environment().root() + QStringLiteral("/face.jpg"); }

// The removals and tracings: a visit of their own each (its day the row's
// save's last word), into which K0001's lateral photo or ceph goes with two
// simulation rows, its recordset thumbnail and its tracing.
const QString kPhoto = QStringLiteral("20240201_0002.jpg");
const QStringList kPlans {QStringLiteral("PlanOne"), QStringLiteral("PlanTwo")};
// "removal tag 1" gives the visit 2026-11-01 and "tracing 5" gives 2026-11-05, both with sequence
// number 1. A save named without a day as its last word would give day 0, which is no valid date,
// and two rows sharing a day would share a visit.
SRecordsetKey visitOf(const QString& save) { return SRecordsetKey(QDate(2026, 11, save.section(QLatin1Char(' '), -1).toInt()), 1); }
// A deletion's image is one of its own, named by the server when its save uploads it.
QString deletedNameFile(const QString& save) { return ktest::environment().root() + QLatin1Char('/') + save + QStringLiteral(".name"); }
// For a deletion the answer is empty until runSave has written the name file, so nothing that
// builds on the image's name (makeVisit, visitTag, the thumbnail's name) may be called for it
// earlier.
QString imageOf(const QString& save)
{
    if (save.startsWith(QLatin1String("deletion"))) {
        QFile file(deletedNameFile(save));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    return save.startsWith(QLatin1String("tracing")) ? kCeph : kPhoto;
}
QString visitTag(const QString& save)
{
    const SRecordsetKey key = visitOf(save);
    return CRecordsetImage::getKVATagFileName(key, imageOf(save));
}

// The visit as the save finds it: the image in it, traced and pictured
// there, and two simulation rows.
int makeVisit(const QString& save, CRecordsetData* data, kprestclient::CHttpClient* client)
{
    const SRecordsetKey key = visitOf(save);
    const bool tracing = save.startsWith(QLatin1String("tracing"));
    int outcome = 0;
    // The chain stops at the first failure: the chart is set and its recordsets are loaded before
    // the visit is added, with an attempt id of its own.
    if (data->setChartNo(kChart) != 0 || data->loadRecordsetsFromServer() != 0
        || data->addRecordsetToServer(CRecordset(QStringLiteral("Progress"), key, 40, QStringLiteral("Class I"), save),
                                      &outcome, kpquellarclient::CCreateBase::newAttemptId())
               != 0)
        return 20;
    data->loadRecordsetImagesFromServer(key);
    const CRecordsetImage image(tracing ? QStringLiteral("Cephalo_Lateral") : QStringLiteral("Photo_Lateral"), QDateTime(),
                                imageOf(save), false, QDateTime(), QString());
    if (data->addRecordsetImageToServer(key, image) != 0)
        return 21;
    const QDateTime created(key.createdDate, QTime(0, 0));
    // The tracing rows later read these names back from the server as the plans to remove, and the
    // rows that hold a simulation row's removal name PlanOne in their path. A change to kPlans has
    // to be made there too.
    for (const QString& plan : kPlans)
        if (data->addRecordsetVTOSTODataToServer(key, CRecordsetVTOSTO(plan, created, created)) != 0)
            return 22;
    // A tracing needs no more: runSave stores its tag itself, and judgeVisit looks for no
    // thumbnail on such a row.
    if (tracing)
        return 0;
    const QString local = ktest::environment().root() + QStringLiteral("/side");
    QImage picture(18, 12, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // The type and name used here must stay those that judgeVisit downloads with. If they
    // differed, it would find no thumbnail whatever the removal did, and its check would prove
    // nothing.
    if (!picture.save(local + QStringLiteral(".jpg"))
        || CFileTransferHelper::uploadPatientFile(client, 1, local + QStringLiteral(".jpg"),
                                                  thumbnailnames::ofRecordset(imageOf(save), key), QString())
               != 0)
        return 23;
    // A tracing as the clinic's first visit holds one.
    const QString folder = ktest::environment().root() + QStringLiteral("/sidetag");
    QDir().mkpath(folder);
    // The ceph's tag is fetched under its own name and uploaded as the side file of this visit's
    // image. For the photo on day 1 that is 20240201_0002_rs20261101_1.kavrtag, the very name the
    // tag rows wait for.
    if (CFileTransferHelper::downloadPatientFileFromServer(client, CTagFileManager::kTagFileType, kTagName, folder) != 0
        || CRecordsetImage::uploadSideFile(client, CTagFileManager::kTagFileType, folder + QLatin1Char('/') + kTagName,
                                           imageOf(save), key)
               != 0)
        return 24;
    return 0;
}

// Where the program keeps its unsettled creates (as its start does).
void keepUnsettledAsTheProgramDoes()
{
    // The killed child and the restarted one both come through here, so the second reads the
    // creates the first left unsettled. With differing paths the restart would know nothing of
    // them.
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
}

// The steps of one save, as the dialog or tab that makes it takes them; the
// held step never returns in the child, which is killed there.
int runSave(const QString& save, kprestclient::CHttpClient* client, CRecordsetData* data)
{
    if (save.startsWith(QLatin1String("plan"))) {
        if (data->setChartNo(kChart) != 0 || data->loadRecordsetsFromServer() != 0)
            return 2;
        data->loadRecordsetImagesFromServer(kKey);
        CRecordsetImage ceph = data->getRecordsetImageByFileName(kKey, kCeph);
        const QSharedPointer<CTagInfo> tag = ceph.getKVATag(kKey, true);
        if (!tag)
            return 3;
        const CRecordsetVTOSTOList::SPlanSave kept {kChart, kKey, plan(), kTagName};
        // Kept before the tag is touched. The row's create is what the test holds, so at the kill
        // the tag already has the new history while the row may or may not be there, and only the
        // kept save tells the restart that the two belong together.
        if (!CRecordsetVTOSTOList::keepPlanSave(kept))
            return 4;
        CTagWarpingHistoryList history;
        // The history and the simulation row carry the same name, which is how storedPlan finds
        // both halves of the save.
        history.setName(plan());
        history.setCreated(QStringLiteral("2027-01-02"));
        tag->getSimulation()->addWarpingHistoryList(history);
        // The row is created only after the tag is stored; a failure here ends the save without a
        // row that has no history behind it.
        if (ceph.storeKVATag(false) != EStoreResult::eStored)
            return 5;
        const QDateTime created(kKey.createdDate, QTime(0, 0));
        return data->addRecordsetVTOSTODataToServer(kKey, CRecordsetVTOSTO(plan(), created, created)) == 0 ? 0 : 6;
    }
    if (save.startsWith(QLatin1String("recordset"))) {
        const QString chartNo = recordsetChart(save);
        if (data->setChartNo(chartNo) != 0 || data->loadRecordsetsFromServer() != 0)
            return 2;
        // One id goes into the kept save, the create and noteStored. It is what ties the three
        // together, so it must be made once and not anew for each call.
        const QString identity = kpquellarclient::CCreateBase::newAttemptId();
        CNewRecordsetSave::SSave kept {chartNo, recordsetOf(save), QStringLiteral("Asian"), identity, {}, true};
        // Notes which recordsets the patient had before the add. It has to be filled from the list
        // loaded above and before the add, or the new recordset would count among the old ones.
        for (const CRecordset& listed : data->getRecordsets())
            kept.before.append(listed.getRecordsetKey());
        if (!CNewRecordsetSave::keep(kept))
            return 4;
        int outcome = 0;
        if (data->addRecordsetToServer(kept.recordset, &outcome, identity) != 0)
            return 5;
        // Noted between the add and the race, so when "recordset race" is killed in its PUT, the
        // kept save already says that the recordset is stored.
        CNewRecordsetSave::noteStored(identity);
        CPatientData patients(client);
        if (patients.loadPatientFromServer(chartNo) != 0)
            return 6;
        // The race belongs to the patient, not the recordset. The patient is read first and sent
        // back whole with only the race changed, so the other fields keep their stored values.
        CPatientInfo patient = patients.getPatientInfo();
        patient.setRace(kept.race);
        return patients.updatePatientOnServer(chartNo, patient) == 0 ? 0 : 7;
    }
    if (save.startsWith(QLatin1String("removal"))) {
        // As the thumbnail's, the viewer's and the import's remove take it.
        if (const int made = makeVisit(save, data, client))
            return made;
        const SRecordsetKey key = visitOf(save);
        // makeVisit changed the visit on the server, so its images are loaded again before the one
        // to remove is looked up.
        data->loadRecordsetImagesFromServer(key);
        CRecordsetImage image = data->getRecordsetImageByFileName(key, kPhoto);
        // One call takes all the removal's steps; the rows hold different ones among them, the
        // tag's or a simulation row's.
        return image.removeFromRecordset(key) == 0 ? 0 : 8;
    }
    if (save.startsWith(QLatin1String("deletion"))) {
        // As the import's Save deletes a server image a visit holds: its
        // removal from the visit, then the image, one kept save.
        const QString path = ktest::environment().root() + QLatin1Char('/') + save + QStringLiteral(".jpg");
        QImage picture(20, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QString stored;
        if (!picture.save(path)
            || CFileTransferHelper::uploadImageFileToServer(client, kChart, imageTypeFromString(QStringLiteral("Photo_Lateral")),
                                                            QString(), path, &stored, QString(), QString())
                   != 0)
            return 25;
        QFile name(deletedNameFile(save));
        // Must come before makeVisit, which asks imageOf for the name and would otherwise build
        // the visit around an empty one.
        if (!name.open(QIODevice::WriteOnly) || name.write(stored.toUtf8()) != stored.toUtf8().size())
            return 26;
        // Closing writes the buffered bytes out. makeVisit reads the file next, and the later
        // SIGKILL would leave no chance to flush it.
        name.close();
        if (const int made = makeVisit(save, data, client))
            return made;
        const SRecordsetKey key = visitOf(save);
        data->loadRecordsetImagesFromServer(key);
        // Besides the image, the call is given the visits that hold it, here the single one made
        // above, with the image's type there.
        return CRecordsetImageSteps::deleteFromServer(data, kChart, stored, {{key, QStringLiteral("Photo_Lateral")}}) == 0
                   ? 0
                   : 9;
    }
    if (save.startsWith(QLatin1String("tracing"))) {
        // As the analysis tab's save takes it: what follows the tag kept
        // with it, the tag stored, then what follows.
        if (const int made = makeVisit(save, data, client))
            return made;
        const SRecordsetKey key = visitOf(save);
        data->loadRecordsetImagesFromServer(key);
        data->loadRecordsetVTOSTODataListFromServer(key);
        CRecordsetImage ceph = data->getRecordsetImageByFileName(key, kCeph);
        const QSharedPointer<CTagInfo> tag = ceph.getKVATag(key, true);
        if (!tag)
            return 3;
        QStringList plans;
        // The names are collected from the server's rows while the old tracing still stands; they
        // are the simulation rows that must go once the new tag is stored.
        for (const CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(key))
            plans << entry.getName();
        const CRecordsetImageSteps::SSave after = CRecordsetImageSteps::tracing(
            kChart, key, kCeph, visitTag(save), plans, true, false, QDateTime::currentDateTime());
        // Kept before the tag is stored, so a kill at any later step finds it on disk. The
        // returned text is handed to afterTag along with the save, to say which kept steps it is
        // working through.
        const QString steps = CRecordsetImageSteps::keep(after);
        CTagWarpingHistoryList history;
        history.setName(QStringLiteral("Traced anew"));
        history.setCreated(QStringLiteral("2027-01-02"));
        tag->getSimulation()->addWarpingHistoryList(history);
        // The arguments are evaluated before the call, so the tag is stored first and afterTag
        // receives how that went. The DELETE of a simulation row that the tracing rows hold is
        // sent after this point.
        return CRecordsetImageSteps::afterTag(after, steps, ceph.storeKVATag(false), data) == 0 ? 0 : 6;
    }
    if (save == QLatin1String("patient photo")) {
        CPatientInfo info;
        info.setChartNo(patientChart());
        info.setFirstName(QStringLiteral("Ida"));
        info.setLastName(QStringLiteral("Killed"));
        info.setDateOfBirth(QDate(2013, 3, 4));
        const QString identity = kpquellarclient::CCreateBase::newAttemptId();
        // The patient is kept as entered, with the path of the local photo and no server name for
        // it yet, because the upload comes next.
        if (!CPatientData::keepPatientSave({info, identity, photoPath()}))
            return 4;
        QString stored;
        if (CFileTransferHelper::uploadPatientPhoto(client, photoPath(), &stored) != 0)
            return 5;
        // The name given by the server is noted under the save's id before the add is sent. The
        // add is the held step here, so at the kill the photo is uploaded and its name is already
        // with the kept save.
        CPatientData::notePatientPhoto(identity, stored);
        info.setPhotoIDName(stored);
        CPatientData patients(client);
        return patients.addPatientToServer(info, identity) == 0 ? 0 : 6;
    }
    if (save.startsWith(QLatin1String("patient doctors"))) {
        // The patient dialog's add: its photo when chosen, the add, then its doctors.
        const bool withPhoto = !save.endsWith(QLatin1String("no photo"));
        CPatientInfo info;
        info.setChartNo(patientChart(save));
        info.setFirstName(QStringLiteral("Ada"));
        info.setLastName(QStringLiteral("Killed"));
        info.setDateOfBirth(QDate(2014, 5, 6));
        info.setDoctorList(kDoctors);
        const QString identity = kpquellarclient::CCreateBase::newAttemptId();
        // An empty path stands for no photo chosen; judge then expects the stored patient to name
        // none.
        if (!CPatientData::keepPatientSave({info, identity, withPhoto ? photoPath() : QString()}))
            return 4;
        if (withPhoto) {
            QString stored;
            // The upload takes the photo that the kept save names, not photoPath() directly, so it
            // works only after keepPatientSave has succeeded with this id.
            if (CFileTransferHelper::uploadPatientPhoto(client, CPatientData::patientSavePhoto(identity), &stored) != 0)
                return 5;
            CPatientData::notePatientPhoto(identity, stored);
            info.setPhotoIDName(stored);
        }
        CPatientData patients(client);
        if (patients.addPatientToServer(info, identity) != 0)
            return 6;
        // Noted before the doctors are sent, the step these rows hold. At the kill the kept save
        // therefore tells that the patient exists and that only the doctors are open.
        CPatientData::notePatientAdded(identity);
        return CPatientData::putAttendingDoctors(client, info.getChartNo(), kDoctors) == 0 ? 0 : 7;
    }
    // A name that no branch knows, such as a mistyped row, ends the child with a code of its own
    // instead of passing as a finished save.
    return 1;
}

// The child: a save killed in its held step, or the program's restart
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
    keepUnsettledAsTheProgramDoes();
    int code = 0;
    if (save == QLatin1String("restart")) {
        // Comes before the pass, which sends what earlier runs left behind. What the pass finished
        // and what still waits is then told to the parent, and the result of telling it is the
        // exit code.
        COutbox::markUnsentEdits();
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        code = ktest::CKilledSave::tell(pass.finished, pass.waiting);
    } else {
        code = runSave(save, &client, &data);
    }
    // The store is a singleton that outlives this method, while the client, settings and data are
    // locals of it. The pointers are cleared so that it is not left pointing at destroyed objects.
    CCommonstore::getInstance().setRecordsetData(nullptr);
    CCommonstore::getInstance().setSettingData(nullptr);
    CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestOutboxKilled : public QObject
{
    Q_OBJECT

    rstest::CStandinClinic m_clinic;
    // Built from m_clinic's server, so it has to stay declared after m_clinic: members are
    // initialised in the order of their declaration.
    ktest::CKilledSave m_killed {m_clinic.server, kChildVariable};

    // The plan's rows listed on the server, and its histories in the server's tag.
    QPair<int, int> storedPlan()
    {
        CRecordsetVTOSTOList listed(&m_clinic.client);
        listed.setChartNo(kChart);
        if (listed.loadDataFromServer(kKey) != 0)
            return {-1, -1};
        int rows = 0;
        for (const CRecordsetVTOSTO& entry : listed.getRecordsetVTOSTODataList())
            rows += entry.getName() == plan() ? 1 : 0;
        QTemporaryDir into;
        if (CFileTransferHelper::downloadPatientFileFromServer(&m_clinic.client, CTagFileManager::kTagFileType, kTagName,
                                                               into.path())
            != 0)
            return {rows, -1};
        // QFile::copy refuses to overwrite, so the copy left by an earlier row is removed first.
        // Otherwise this row would be judged by the former one's tag.
        QFile::remove(rstest::imagesPath(QStringLiteral("stored.kavrtag")));
        QFile::copy(into.filePath(kTagName), rstest::imagesPath(QStringLiteral("stored.kavrtag")));
        const QSharedPointer<CTagInfo> tag = CTagFileManager::readTagFile(QStringLiteral("stored.kavrtag"));
        int histories = 0;
        // A tag file that cannot be read gives a null pointer and is counted as no histories.
        for (const CTagWarpingHistoryList& list : tag ? tag->getSimulation()->getWarpingHistoryLists()
                                                      : QVector<CTagWarpingHistoryList>())
            histories += list.getName() == plan() ? 1 : 0;
        return {rows, histories};
    }

    // Returns -1 when the request failed, and otherwise how many of the chart's recordsets carry
    // this save's description. The results are read inside the callback, while the request is at
    // hand.
    int storedRecordsets(const QString& save)
    {
        auto* request = new kpquellarclient::zezedor::CGetRecordsets(&m_clinic.client);
        request->chartNo = recordsetChart(save);
        int found = -1;
        CBlockingCall::execute(request, QStringLiteral("CGetRecordsets"), 10000, [&](bool ok, int, int) {
            if (!ok)
                return;
            found = 0;
            for (const auto& info : request->recordsets)
                found += info.description == recordsetDescription(save) ? 1 : 0;
        });
        return found;
    }

    QString storedRace(const QString& chartNo)
    {
        CPatientData read(&m_clinic.client);
        // The word in brackets keeps a patient that could not be loaded apart from one loaded with
        // an empty race, in the message judge builds.
        return read.loadPatientFromServer(chartNo) == 0 ? read.getPatientInfo().getRace() : QStringLiteral("(none)");
    }

    QString storedDoctors(const QString& chartNo)
    {
        auto* request = new kpquellarclient::x9ds::CGetAttendingDoctorsForChartNo(&m_clinic.client);
        request->chartNo = chartNo;
        // Stays unless the answer was good, so a failed read is not mistaken for a patient without
        // doctors, which gives an empty string.
        QString found = QStringLiteral("(unread)");
        CBlockingCall::execute(request, QStringLiteral("CGetAttendingDoctorsForChartNo"), 10000, [&](bool ok, int, int) {
            if (ok)
                found = QStringList(QList<QString>::fromVector(request->doctorNameList)).join(QLatin1Char(','));
        });
        return found;
    }

    // A removal leaves no row of the image in the visit, no simulation row,
    // no recordset thumbnail and no tracing of it there; a tracing leaves
    // its image traced, no simulation row made on the old tracing, and its tag.
    QString judgeVisit(const QString& save)
    {
        const SRecordsetKey key = visitOf(save);
        QStringList found;
        CRecordsetData data(&m_clinic.client);
        data.setChartNo(kChart);
        data.loadRecordsetsFromServer();
        data.loadRecordsetImagesFromServer(key);
        // Ends here because an unread visit also shows no image, which would look just like a
        // finished removal.
        if (!data.readyRecordsetImages(key))
            return QStringLiteral("the visit's images could not be read");
        const CRecordsetImage row = data.getRecordsetImageByFileName(key, imageOf(save));
        CRecordsetVTOSTOList listed(&m_clinic.client);
        listed.setChartNo(kChart);
        if (listed.loadDataFromServer(key) != 0 || listed.getState() != AData::eLoaded)
            return QStringLiteral("the visit's simulation rows could not be read");
        // Every row still in the visit is reported, whatever its name: makeVisit put in only the
        // two plans, and both a removal and a tracing have to clear them.
        for (const CRecordsetVTOSTO& entry : listed.getRecordsetVTOSTODataList())
            found << QStringLiteral("simulation row ") + entry.getName();
        QTemporaryDir into;
        // The same answer is judged in opposite ways below: a tracing must have its tag, a removal
        // or deletion must not.
        const bool tagThere = CFileTransferHelper::downloadPatientFileFromServer(
                                  &m_clinic.client, CTagFileManager::kTagFileType, visitTag(save), into.path())
                              == 0;
        if (save.startsWith(QLatin1String("tracing"))) {
            if (!row.isTraced())
                found << QStringLiteral("the image not traced");
            if (!tagThere)
                found << QStringLiteral("no tracing");
            return found.join(QStringLiteral(", "));
        }
        // An empty file name is how the lookup shows that the visit no longer has the image.
        if (!row.getFileName().isEmpty())
            found << QStringLiteral("the image's row");
        if (tagThere)
            found << QStringLiteral("its tracing");
        if (CFileTransferHelper::downloadPatientFileFromServer(&m_clinic.client, 1,
                                                               thumbnailnames::ofRecordset(imageOf(save), key), into.path())
            == 0)
            found << QStringLiteral("its recordset thumbnail");
        // A deletion must pass all the checks of a removal and, beyond them, the image must be
        // gone from the patient's own list.
        if (save.startsWith(QLatin1String("deletion"))) {
            auto* request = new kpquellarclient::x9ds::CPostImagesByChartNo(&m_clinic.client);
            request->chartNo = kChart;
            request->numItems = 1000;
            bool read = false;
            bool listed = false;
            CBlockingCall::execute(request, QStringLiteral("CPostImagesByChartNo"), 10000, [&](bool ok, int, int) {
                read = ok;
                // Testing ok in the loop's condition leaves the list untouched after a failed
                // request, which is reported below as unread.
                for (int i = 0; ok && i < request->imageList.size(); ++i)
                    listed = listed || request->imageList.at(i).strImgFileName == imageOf(save);
            });
            if (!read)
                found << QStringLiteral("the patient's images could not be read");
            if (listed)
                found << QStringLiteral("the image on the server");
        }
        return found.join(QStringLiteral(", "));
    }

    // What the row's save stored, as its judge reads it; empty when it is whole and once.
    QString judge(const QString& save)
    {
        if (save.startsWith(QLatin1String("plan"))) {
            const QPair<int, int> stored = storedPlan();
            return stored == qMakePair(1, 1) ? QString()
                                             : QStringLiteral("plan rows %1, histories %2").arg(stored.first).arg(stored.second);
        }
        if (save.startsWith(QLatin1String("recordset"))) {
            const int recordsets = storedRecordsets(save);
            const QString race = storedRace(recordsetChart(save));
            return recordsets == 1 && race == QLatin1String("Asian")
                       ? QString()
                       : QStringLiteral("recordsets %1, race %2").arg(recordsets).arg(race);
        }
        if (save.startsWith(QLatin1String("removal")) || save.startsWith(QLatin1String("tracing"))
            || save.startsWith(QLatin1String("deletion")))
            return judgeVisit(save);
        CPatientData read(&m_clinic.client);
        if (read.loadPatientFromServer(patientChart(save)) != 0)
            return QStringLiteral("no patient");
        // With a photo, good doctors are not the end: the code goes on to the photo check that
        // "patient photo" uses too. Without one it returns here, and a stored photo name counts as
        // wrong.
        if (save.startsWith(QLatin1String("patient doctors"))) {
            // Stored once, with its doctors as the attending doctors' list reads them.
            const QString doctors = storedDoctors(patientChart(save));
            if (doctors != kDoctors.join(QLatin1Char(',')))
                return QStringLiteral("doctors %1").arg(doctors);
            if (save.endsWith(QLatin1String("no photo")))
                return read.getPatientInfo().getPhotoIDName().isEmpty() ? QString() : QStringLiteral("a photo named");
        }
        const QString named = read.getPatientInfo().getPhotoIDName();
        QTemporaryDir into;
        if (named.isEmpty() || CFileTransferHelper::downloadPatientFileFromServer(&m_clinic.client, 10, named, into.path()) != 0)
            return QStringLiteral("no photo named %1").arg(named);
        QFile mine(photoPath());
        QFile theirs(into.filePath(named));
        // Comparing the bytes shows that the name stored with the patient leads to the photo this
        // save uploaded, and not merely to some file.
        if (!mine.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly) || mine.readAll() != theirs.readAll())
            return QStringLiteral("the photo's bytes differ");
        return QString();
    }

private slots:
    // The token kind and the starter are set before startServer, and the clinic's client is
    // attached only once the server runs. All rows share this one server, which is why each works
    // on a chart or visit of its own.
    void initTestCase()
    {
        m_killed.setToken(ktest::CKilledSave::EToken::eClient);
        m_killed.setStarter([this](const QStringList& arguments) { return m_clinic.start(arguments); });
        QVERIFY2(m_killed.startServer(), qPrintable(m_clinic.server.errorText()));
        m_clinic.attach();
        // The recordset saves load and update an existing patient, so theirs are added here. The
        // patient rows add their own, since that add is part of what they test.
        for (const QString& chartNo : {recordsetChart(QStringLiteral("recordset add")),
                                       recordsetChart(QStringLiteral("recordset race"))}) {
            CPatientInfo info;
            info.setChartNo(chartNo);
            info.setFirstName(QStringLiteral("Rae"));
            info.setLastName(QStringLiteral("Killed"));
            info.setDateOfBirth(QDate(2012, 6, 7));
            CPatientData patient(&m_clinic.client);
            QCOMPARE(patient.addPatientToServer(info), 0);
        }
        QImage face(24, 32, QImage::Format_RGB32);
        face.fill(QColor(200, 150, 120));
        QVERIFY(face.save(photoPath()));
    }
    void cleanupTestCase() { m_clinic.detach(); }

    // Each save killed while the stand-in holds one of its steps' requests,
    // the held request carried out after the kill (the server got it) or
    // never (the server went down with it); started again, the first pass
    // finishes it and names it: each record once, whole.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<QString>("named");
        // How often the restart sends the held step: again only when the
        // server did not carry it out, unless the step is one safe to repeat
        // (-1: a removal, at most once).
        QTest::addColumn<int>("again");
        // The plan's name contains the row's name, so this row and the next save different plans
        // into the same tag and neither is counted for the other.
        QTest::newRow("plan, its row's create carried out")
            << "plan" << "POST" << "/api/v1/zezedor/vtostodata" << true << "Simulation plan" << 0;
        QTest::newRow("plan, its row's create never carried out")
            << "plan" << "POST" << "/api/v1/zezedor/vtostodata" << false << "Simulation plan" << 1;
        // Killed before the race is sent: the restart must not add the recordset again but still
        // has to set the race, and judge checks both.
        QTest::newRow("recordset with race, its add carried out")
            << "recordset add" << "POST" << "/api/v1/zezedor/recordsets" << true << "New recordset" << 0;
        QTest::newRow("recordset with race, its race carried out")
            << "recordset race" << "PUT" << "/api/v1/x9ds/patients" << true << "New recordset" << 0;
        QTest::newRow("patient with photo, its add carried out")
            << "patient photo" << "POST" << "/api/v1/x9ds/patientsr2" << true << "New patient" << 0;
        // Sent again although it was carried out, unlike the adds above: putting the same list a
        // second time leaves the same doctors, and judge would show any doubled name.
        QTest::newRow("patient with photo, its doctors carried out")
            << "patient doctors" << "PUT" << "/api/v1/x9ds/attendingdoctorsforchartno" << true << "New patient" << 1;
        QTest::newRow("patient without photo, its doctors never carried out")
            << "patient doctors, no photo" << "PUT" << "/api/v1/x9ds/attendingdoctorsforchartno" << false
            << "New patient" << 1;
        // Pads the day to two digits as the server's path has it: "vtostodata" and 3 give
        // /api/v1/zezedor/vtostodata/chartno/K0001/createddate/2026-11-03/seqno/1.
        const auto visitPath = [](const char* what, int day) {
            return QStringLiteral("/api/v1/zezedor/%1/chartno/K0001/createddate/2026-11-%2/seqno/1")
                .arg(QLatin1String(what))
                .arg(day, 2, 10, QLatin1Char('0'));
        };
        const QString removed = QStringLiteral("Removal of image 20240201_0002.jpg from the visit of 2026-11-%1 of patient K0001");
        // The day here must be the last word of the row's save: tagPath(2) ends in
        // 20240201_0002_rs20261102_1.kavrtag, the tag that visitOf("removal tag 2") leads to.
        const auto tagPath = [](int day) {
            return QStringLiteral("/api/v1/fs/filesbytypeandpath/type/OTG/path/20240201_0002_rs202611%1_1.kavrtag")
                .arg(day, 2, 10, QLatin1Char('0'));
        };
        QTest::newRow("removal, its tag's removal after its row's carried out")
            << "removal tag 1" << "DELETE" << tagPath(1) << true << removed.arg(QStringLiteral("01")) << -1;
        QTest::newRow("removal, its tag's removal after its row's never carried out")
            << "removal tag 2" << "DELETE" << tagPath(2) << false << removed.arg(QStringLiteral("02")) << -1;
        QTest::newRow("removal, a simulation row's removal carried out")
            << "removal plan 3" << "DELETE" << visitPath("vtostodata", 3) + "/dataname/PlanOne" << true
            << removed.arg(QStringLiteral("03")) << -1;
        QTest::newRow("removal, a simulation row's removal never carried out")
            << "removal plan 4" << "DELETE" << visitPath("vtostodata", 4) + "/dataname/PlanOne" << false
            << removed.arg(QStringLiteral("04")) << -1;
        QTest::newRow("tracing, a simulation row's removal after its tag carried out")
            << "tracing 5" << "DELETE" << visitPath("vtostodata", 5) + "/dataname/PlanOne" << true
            << "Tracing of image 20240201_0001.dcm of the visit of 2026-11-05 of patient K0001" << -1;
        QTest::newRow("tracing, a simulation row's removal after its tag never carried out")
            << "tracing 6" << "DELETE" << visitPath("vtostodata", 6) + "/dataname/PlanOne" << false
            << "Tracing of image 20240201_0001.dcm of the visit of 2026-11-06 of patient K0001" << -1;
        // The import's delete of a server image a visit holds: its removal
        // there, then the image itself, its last step.
        const QString imageDelete = QStringLiteral("/api/v1/x9ds/imagesbyfileandchartno/file/");
        QTest::newRow("deletion, the image's delete after its removal carried out")
            << "deletion 7" << "DELETE" << imageDelete << true << "Deletion of image " << -1;
        QTest::newRow("deletion, the image's delete after its removal never carried out")
            << "deletion 8" << "DELETE" << imageDelete << false << "Deletion of image " << -1;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, save);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(QString, named);
        QFETCH(int, again);
        // plan() reads this variable in both processes: the child to save the plan, the parent in
        // judge to look for it. It is therefore set here and handed to the child as well.
        qputenv("KALVORA_KILLED_NAME", QTest::currentDataTag());
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), QString::fromLatin1(QTest::currentDataTag()));
        // Killed, then started again on the same folders.
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(save, method, held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QStringList finished = restart.finished();
        // Exactly one save may be finished. More than one would mean that something of an earlier
        // row was still kept; on failure the restarted child's own output is shown.
        QVERIFY2(finished.size() == 1 && finished.first().startsWith(named), restart.said.constData());
        // The step held is sent again as the row says; a removal (-1) may be
        // sent again and find it gone, but only once.
        if (again < 0)
            QVERIFY(m_killed.requests(method, held) <= 1);
        else
            QCOMPARE(m_killed.requests(method, held), again);
        // Judged last and from the server alone, so a pass that claims to have finished the save
        // is not taken at its word.
        const QString found = judge(save);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QCoreApplication app(argc, argv);
    // Checked before the test object is made, so that a child never sets up a clinic or runs the
    // rows itself. It does get the QCoreApplication above, which Qt's event handling relies on.
    const QString save = qEnvironmentVariable(kChildVariable);
    if (!save.isEmpty())
        return runChild(save);
    TestOutboxKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_outbox_killed.moc"
