/*
 * Converts patients between the program's CPatientInfo and the server's SPatientInfo, and sends
 * reads, adds, edits and deletions as requests that hold the caller until an answer or a timeout.
 * The record a patient was read from stays inside the patient, so an update can compare the edit
 * with it, read the server's current record again and put the merge of the three. A new patient
 * can also be written down in the outbox under an attempt id; notes on that item tell which steps
 * are done, and the sender goes on from there after a restart. Results are 0 for success and
 * nonzero otherwise.
 */
#include "cpatientdata.h"

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>

#include "cdurablefile.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "logsink.h"
#include "merge/recordmerge.h"
#include "patient/fs/cdeletepatientfilesbychartno.h"
#include "patient/x9ds/cgetpatientsbychartnor2.h"
#include "patient/x9ds/cpostpatientsr2.h"
#include "patient/x9ds/cputpatientsbychartnoforrecentlyviewed.h"
#include "patient/x9ds/cputpatientsbychartnor2.h"
#include "x9ds/cputattendingdoctorsforchartno.h"

#include <QJsonArray>

namespace kalvora {

using namespace kpquellarclient;

namespace {

const char* const kMain = "Main";

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kMain, level, text);
}

// The chart number is filled in last and the name is joined on outside the arg calls, so a "%2"
// inside either text is not taken for a place to fill.
QString failureText(const QString& name, int networkError, int errorCode, const QString& chartNo)
{
    return name + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2), Chart No (%3)")
                      .arg(networkError)
                      .arg(errorCode)
                      .arg(chartNo);
}

QVector<QString> toVector(const QStringList& list)
{
    return QVector<QString>(list.cbegin(), list.cend());
}

// The texts the patient record and the server's record share.
struct STextField
{
    // The loops over the table call through these pointers without a null check, so a row has to
    // fill all three.
    QString (CPatientInfo::*get)() const = nullptr;
    void (CPatientInfo::*set)(const QString&) = nullptr;
    QString x9ds::SPatientInfo::*field = nullptr;
};

// A row here is carried by fromRecord, changedRecord, newRecord and the update of a record made
// here. For an edit of the field to take part in the merge it needs an entry in patientFields as
// well. Dates and the doctor list need a conversion, so they are handled beside the loops and not
// in this table.
const STextField kTextFields[] = {
    {&CPatientInfo::getChartNo, &CPatientInfo::setChartNo, &x9ds::SPatientInfo::strChartNo},
    {&CPatientInfo::getFirstName, &CPatientInfo::setFirstName, &x9ds::SPatientInfo::strFirstName},
    {&CPatientInfo::getLastName, &CPatientInfo::setLastName, &x9ds::SPatientInfo::strLastName},
    {&CPatientInfo::getMiddleName, &CPatientInfo::setMiddleName, &x9ds::SPatientInfo::strMiddleName},
    {&CPatientInfo::getGender, &CPatientInfo::setGender, &x9ds::SPatientInfo::strGender},
    {&CPatientInfo::getRace, &CPatientInfo::setRace, &x9ds::SPatientInfo::strRace},
    {&CPatientInfo::getClassification, &CPatientInfo::setClassification, &x9ds::SPatientInfo::strClassification},
    {&CPatientInfo::getJob, &CPatientInfo::setJob, &x9ds::SPatientInfo::strJob},
    {&CPatientInfo::getSocialID, &CPatientInfo::setSocialID, &x9ds::SPatientInfo::strSocialID},
    {&CPatientInfo::getPhone, &CPatientInfo::setPhone, &x9ds::SPatientInfo::strPhone},
    {&CPatientInfo::getMobile, &CPatientInfo::setMobile, &x9ds::SPatientInfo::strMobile},
    {&CPatientInfo::getEmail, &CPatientInfo::setEmail, &x9ds::SPatientInfo::strEmail},
    {&CPatientInfo::getAddress, &CPatientInfo::setAddress, &x9ds::SPatientInfo::strAddress},
    {&CPatientInfo::getZipCode, &CPatientInfo::setZipCode, &x9ds::SPatientInfo::strZipCode},
    {&CPatientInfo::getPhotoIDName, &CPatientInfo::setPhotoIDName, &x9ds::SPatientInfo::strPhotoIDName},
};

// The patient as the program reads the server's record; the record itself is kept with it.
CPatientInfo fromRecord(const x9ds::SPatientInfo& info)
{
    CPatientInfo patient;
    for (const STextField& text : kTextFields)
        (patient.*text.set)(info.*text.field);
    patient.setDoctorList(QStringList(info.strlDoctor.cbegin(), info.strlDoctor.cend()));
    // A text that is no ISO date gives an invalid QDate; the text itself survives in the record
    // kept below.
    patient.setDateOfBirth(QDate::fromString(info.dtBirthdate, Qt::ISODate));
    // Counted from the date of birth, so it has to come after it.
    patient.setAge(CPatientInfo::calculateAge(patient.getDateOfBirth()));
    patient.setRegisteredDateTime(QDateTime::fromString(info.dtRegisteredDateTime, Qt::ISODate));
    patient.setSourceType(static_cast<ESourceType>(info.eSourceType));
    // This is the base of a later edit: updatePatientOnServer finds it through getServerRecord and
    // compares against it. A patient without it is treated there as a record made here, and its
    // fields are sent whether they were changed or not.
    patient.setServerRecord(info);
    return patient;
}

// The server's record as read, with what was changed since taken from patient.
// A value left as the program read it goes back in the record's own text.
x9ds::SPatientInfo changedRecord(const x9ds::SPatientInfo& read, const CPatientInfo& patient)
{
    // The record goes through the same conversion the patient went through, so a difference below
    // is an edit and not a trace of the conversion. For example, a registration time
    // "2024-03-05T10:00:00.250" would be written back without its ".250"; as both sides read as
    // the same time, the original text stays.
    const CPatientInfo shown = fromRecord(read);
    x9ds::SPatientInfo info = read;
    for (const STextField& text : kTextFields) {
        if ((patient.*text.get)() != (shown.*text.get)())
            info.*text.field = (patient.*text.get)();
    }
    if (patient.getDoctorList() != shown.getDoctorList())
        info.strlDoctor = toVector(patient.getDoctorList());
    // Compared as dates, not as texts: a birth date that could not be read is invalid on both
    // sides, counts as unchanged and is not replaced by an empty text.
    if (patient.getDateOfBirth() != shown.getDateOfBirth())
        info.dtBirthdate = patient.getDateOfBirth().toString(Qt::ISODate);
    if (patient.getRegisteredDateTime() != shown.getRegisteredDateTime())
        info.dtRegisteredDateTime = patient.getRegisteredDateTime().toString(Qt::ISODate);
    return info;
}

// The fields of the server's patient record a window changes, in the
// record's own text.
const TRecordFields<x9ds::SPatientInfo>& patientFields()
{
    using P = x9ds::SPatientInfo;
    // Built once, on the first call. The labels are only marked for translation here, so the table
    // holds the untranslated words. The source type is not among the fields handed to the merge.
    static const TRecordFields<P> fields = {
        textField(QT_TRANSLATE_NOOP("messages", "chart number"), &P::strChartNo),
        textField(QT_TRANSLATE_NOOP("messages", "first name"), &P::strFirstName),
        textField(QT_TRANSLATE_NOOP("messages", "last name"), &P::strLastName),
        textField(QT_TRANSLATE_NOOP("messages", "middle name"), &P::strMiddleName),
        textField(QT_TRANSLATE_NOOP("messages", "date of birth"), &P::dtBirthdate),
        textField(QT_TRANSLATE_NOOP("messages", "gender"), &P::strGender),
        textField(QT_TRANSLATE_NOOP("messages", "race"), &P::strRace),
        textField(QT_TRANSLATE_NOOP("messages", "classification"), &P::strClassification),
        textField(QT_TRANSLATE_NOOP("messages", "job"), &P::strJob),
        textField(QT_TRANSLATE_NOOP("messages", "social ID"), &P::strSocialID),
        textField(QT_TRANSLATE_NOOP("messages", "phone"), &P::strPhone),
        textField(QT_TRANSLATE_NOOP("messages", "mobile"), &P::strMobile),
        textField(QT_TRANSLATE_NOOP("messages", "e-mail"), &P::strEmail),
        textField(QT_TRANSLATE_NOOP("messages", "address"), &P::strAddress),
        textField(QT_TRANSLATE_NOOP("messages", "zip code"), &P::strZipCode),
        textField(QT_TRANSLATE_NOOP("messages", "ID photo"), &P::strPhotoIDName),
        listField(QT_TRANSLATE_NOOP("messages", "attending doctors"), &P::strlDoctor),
        textField(QT_TRANSLATE_NOOP("messages", "registration date"), &P::dtRegisteredDateTime),
    };
    return fields;
}

// Sends a request that changes nothing locally and logs its outcome.
template <typename Request>
int runPlain(Request* request, const QString& name, const QString& successText, const QString& failureChartNo,
             Logsink::Level timeoutLevel)
{
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                log(Logsink::Debug, name + QStringLiteral(" : ") + successText);
            else
                log(Logsink::Info, failureText(name, networkError, errorCode, failureChartNo));
        });
    // The callers choose the level of a timeout: Info for the attending doctors, Debug for a
    // deletion and for the recently viewed list.
    if (wait.timedOut())
        log(timeoutLevel, name + QStringLiteral(" : Not responding"));
    return wait.result();
}

} // namespace

namespace {

QString describePatientSave(const COutbox::SItem& item)
{
    return msg("New patient with chart number %1").arg(item.chartNo);
}

// The outbox finishes patient saves through this.
[[maybe_unused]] const bool kSendsPatientSaves =
    COutbox::setSender(COutbox::ePatient, {&CPatientData::sendPatientSave, &describePatientSave, {}, {}, {}});

// The server's record of a new patient, as an add sends it.
x9ds::SPatientInfo newRecord(const CPatientInfo& patient)
{
    x9ds::SPatientInfo info;
    // An invalid date of birth becomes an empty text.
    info.dtBirthdate = patient.getDateOfBirth().toString(Qt::ISODate);
    // A patient brought back from elsewhere keeps the registration it had.
    const QDateTime registered =
        patient.getRegisteredDateTime().isValid() ? patient.getRegisteredDateTime() : QDateTime::currentDateTime();
    // A patient without a registration time gets the moment this record is built. In an outbox
    // save that moment is stored with the record, so a patient saved at 10:00 and sent again at
    // 12:00 is still registered at 10:00.
    info.dtRegisteredDateTime = registered.toString(Qt::ISODate);
    // Set whatever source type the patient holds; the patient's own value is not looked at.
    info.eSourceType = eKalvoraSourceType;
    for (const STextField& text : kTextFields)
        info.*text.field = (patient.*text.get)();
    info.strlDoctor = toVector(patient.getDoctorList());
    return info;
}

} // namespace

// Writes the whole save down as an outbox item that sendPatientSave can finish later. It returns
// false, with no item made, when the attempt id or chart number is empty, or when the photo cannot
// be read or copied. The item is kept as held, and the sender leaves a held item alone.
bool CPatientData::keepPatientSave(const SPatientSave& save)
{
    if (save.attemptId.isEmpty() || save.patient.getChartNo().isEmpty())
        return false;
    COutbox::SItem item;
    item.kind = COutbox::ePatient;
    item.name = save.attemptId;
    // Without a photo the mark holds the whole save: it is the item's file.
    item.path = COutbox::markPath(COutbox::ePatient, save.attemptId);
    if (!save.photoFile.isEmpty()) {
        QFile photo(save.photoFile);
        if (!photo.open(QIODevice::ReadOnly))
            return false;
        // The photo the user chose may be gone by the time the outbox finishes the save.
        const QString copy = patientSavePhoto(save.attemptId);
        // The copy is written before the item that names it, so a failed copy ends the save here
        // and leaves no item pointing at a missing photo.
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !CDurableFile::writeWhole(copy, photo.readAll()))
            return false;
        item.path = copy;
    }
    item.chartNo = save.patient.getChartNo();
    // The sender gives up without these two. The doctors, the stored photo's name and the added
    // mark are optional, and their absence means there is no such step or it is not done yet.
    item.details = QJsonObject {{QStringLiteral("record"), newRecord(save.patient).toJson()},
                                {QStringLiteral("attemptId"), save.attemptId}};
    // The names are inside the record too, but the sender stores them with a request of their own,
    // made from this list. With no list there is no such request.
    if (!save.patient.getDoctorList().isEmpty())
        item.details.insert(QStringLiteral("doctors"), QJsonArray::fromStringList(save.patient.getDoctorList()));
    return COutbox::keepHeld(item);
}

// The path depends on the attempt id alone, so keeping the same attempt again writes over its own
// copy: attempt "a1" uses patient/a1.photo in the outbox folder.
QString CPatientData::patientSavePhoto(const QString& attemptId)
{
    return COutbox::folder() + QStringLiteral("/patient/") + attemptId + QStringLiteral(".photo");
}

// Once this is noted, a resumed save uses the stored name and does not upload the photo again.
void CPatientData::notePatientPhoto(const QString& attemptId, const QString& storedName)
{
    COutbox::noteHeld(COutbox::ePatient, attemptId,
                      [&storedName](QJsonObject& details) { details.insert(QStringLiteral("storedPhoto"), storedName); });
}

// To be called only when the server has the patient: a resumed save with this mark skips both
// photo and add and goes straight to the doctors.
void CPatientData::notePatientAdded(const QString& attemptId)
{
    COutbox::noteHeld(COutbox::ePatient, attemptId,
                      [](QJsonObject& details) { details.insert(QStringLiteral("added"), true); });
}

namespace {

// The save's photo copy, when it has one (else its file is its mark).
bool hasPhotoCopy(const COutbox::SItem& item) { return item.path != COutbox::markPath(COutbox::ePatient, item.name); }

} // namespace

void CPatientData::takePatientSave(const QString& attemptId)
{
    // Looked up before the item is taken, since its path tells whether there is a photo copy to
    // delete. Where the path is the mark, no file is removed here.
    COutbox::SItem item;
    if (COutbox::find(COutbox::ePatient, attemptId, &item) && hasPhotoCopy(item))
        QFile::remove(item.path);
    COutbox::takeHeld(COutbox::ePatient, attemptId);
}

void CPatientData::releasePatientSave(const QString& attemptId) { COutbox::releaseHeld(COutbox::ePatient, attemptId); }

bool CPatientData::holdsPatientSave(const QString& attemptId) { return COutbox::holds(COutbox::ePatient, attemptId); }

// Takes the client as an argument because sendPatientSave has no CPatientData at hand when it gets
// to the doctors. The list is sent whole, and 0 means it was stored.
int CPatientData::putAttendingDoctors(kprestclient::CHttpClient* client, const QString& chartNo, const QStringList& names)
{
    auto* request = new x9ds::CPutAttendingDoctorsForChartNo(client);
    request->chartNo = chartNo;
    request->doctorList = names;
    return runPlain(request, QStringLiteral("CPutAttendingDoctorsForChartNo"),
                    QStringLiteral("The attending doctors of %1 are stored.").arg(chartNo), chartNo, Logsink::Info);
}

// Goes on with a kept save at the first step not noted as done: photo, add, doctors. An item with
// a stored photo name but no added mark, for instance, skips the upload, adds the patient with
// that name and then sends the doctors. A nonzero result ends the run at the failed step and
// leaves the photo copy in place for another try.
int CPatientData::sendPatientSave(const COutbox::SItem& item)
{
    // Comes before anything else, so that the steps of a save still in progress are not run a
    // second time from here.
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    const QString attemptId = item.details.value(QStringLiteral("attemptId")).toString();
    x9ds::SPatientInfo record = x9ds::SPatientInfo::fromJson(item.details.value(QStringLiteral("record")).toObject());
    if (!client || attemptId.isEmpty() || record.strChartNo.isEmpty())
        return -1;
    if (!item.details.value(QStringLiteral("added")).toBool()) {
        QString photo = item.details.value(QStringLiteral("storedPhoto")).toString();
        if (hasPhotoCopy(item) && photo.isEmpty()) {
            // The program ended before the photo was stored: it goes first.
            if (CFileTransferHelper::uploadPatientPhoto(client, item.path, &photo) != 0 || photo.isEmpty())
                return -1;
            // Noted before the add, so a failed add does not cost a second upload at the next try.
            notePatientPhoto(attemptId, photo);
        }
        // The kept record has the photo name the patient held when it was saved; the name the
        // upload gave takes its place. Without a photo copy the kept name stands.
        if (hasPhotoCopy(item))
            record.strPhotoIDName = photo;
        // The add of the same identity settles one whose answer was lost first.
        CPatientData data(client);
        // The patient built here carries the kept record as its base. If the add finds the patient
        // stored earlier but has no record of that attempt, the update sees no difference from
        // this base and ends with 0 without a put.
        const int result = data.addPatientToServer(fromRecord(record), attemptId);
        if (result != 0)
            return result;
        log(Logsink::Info, QStringLiteral("New patient %1 added after a restart").arg(record.strChartNo));
        // Noted before the doctors are sent, so that a failure there makes the next try begin with
        // them and not with another add.
        notePatientAdded(attemptId);
    }
    QStringList doctors;
    for (const QJsonValue& name : item.details.value(QStringLiteral("doctors")).toArray())
        doctors << name.toString();
    // Sent again when the program ended after the server took them: the same list, stored again.
    if (!doctors.isEmpty()) {
        if (const int result = putAttendingDoctors(client, record.strChartNo, doctors))
            return result;
        log(Logsink::Info, QStringLiteral("Attending doctors of %1 stored after its add").arg(record.strChartNo));
    }
    // Removed last, because the returns above leave the save to be tried again and the upload
    // reads this copy.
    if (hasPhotoCopy(item))
        QFile::remove(item.path);
    return 0;
}

QJsonObject CPatientData::newPatientRecord(const CPatientInfo& patient) { return newRecord(patient).toJson(); }

// Reads back what newPatientRecord wrote. The age is not taken from the record but counted anew,
// and the record becomes the base for later edits.
CPatientInfo CPatientData::patientOfRecord(const QJsonObject& record)
{
    return fromRecord(x9ds::SPatientInfo::fromJson(record));
}

CPatientData::CPatientData(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CPatientData::~CPatientData() = default;

// With the state at eLoaded, loadPatientFromServer answers -1 for this same chart number without
// asking the server; clear makes it readable again.
void CPatientData::setPatientInfo(const CPatientInfo& patient)
{
    m_patient = patient;
    setState(eLoaded, true);
}

void CPatientData::clear()
{
    m_patient.clear();
    setState(eNotLoaded, true);
}

// Another chart number drops the held patient first, so a failed read leaves no patient instead of
// the previous one. For the same number a read starts only from eNotLoaded. With "1001" loaded,
// asking for "1001" returns -1 and changes nothing, while asking for "1002" clears and reads. So
// -1 does not by itself mean that a request failed.
int CPatientData::loadPatientFromServer(const QString& chartNo)
{
    if (m_patient.getChartNo() != chartNo) {
        m_patient.clear();
        setState(eNotLoaded, true);
    }
    if (getState() != eNotLoaded)
        return -1;

    const QString name = QStringLiteral("CGetPatientsByChartNo");
    auto* request = new x9ds::CGetPatientsByChartNoR2(getHttpClient());
    request->chartNo = chartNo;
    // Kept apart from the wait's result, because a request can succeed and still bring no chart
    // number; that counts as a failure here.
    bool applied = false;
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [this] { setState(eLoading, true); },
        [&](bool ok, int networkError, int errorCode) {
            // A reply without the patient's record installs nothing.
            const x9ds::SPatientInfo& info = request->patientInfo;
            if (ok && !info.strChartNo.isEmpty()) {
                m_patient = fromRecord(info);
                applied = true;
                setState(eLoaded, true);
            } else {
                log(Logsink::Info, failureText(name, networkError, errorCode, chartNo));
                setState(eNotLoaded, true);
            }
        });
    // The state has to go back to eNotLoaded, or the check at the top would refuse later tries for
    // this chart number.
    if (wait.timedOut()) {
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
        setState(eNotLoaded, true);
        return -1;
    }
    return applied ? 0 : -1;
}

int CPatientData::addPatientToServer(const CPatientInfo& patient, const QString& attemptId, int* outcome)
{
    using kpquellarclient::CCreateBase;
    auto* request = new x9ds::CPostPatientsR2(getHttpClient());
    request->setAttemptId(attemptId);
    // Outlive this call when the request ends after the wait.
    const auto made = std::make_shared<int>(CCreateBase::eNotSent);
    const auto storedChartNo = std::make_shared<QString>();
    const auto storedAttempt = std::make_shared<QJsonObject>();
    // The answer is copied out while the request signals its end; after the wait nothing here
    // touches the request again.
    connect(request, &kpquellarclient::CApiBase::signalFinished, this,
            [request, made, storedChartNo, storedAttempt](bool) {
                *made = request->outcome();
                *storedChartNo = request->storedChartNo;
                *storedAttempt = request->storedAttempt();
            });
    if (outcome)
        *outcome = CCreateBase::eNotSent;
    request->patientInfo = newRecord(patient);

    const QString name = QStringLiteral("CPostPatients");
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                log(Logsink::Debug, name + QStringLiteral(" : Added a patient (chart no : %1)").arg(patient.getChartNo()));
            else
                log(Logsink::Info, failureText(name, networkError, errorCode, patient.getChartNo()));
        });
    if (wait.timedOut()) {
        log(Logsink::Info, name + QStringLiteral(" : Not responding"));
        m_lastErrorCode = -1;
        return -1;
    }
    if (wait.finished)
        log(Logsink::Debug, name + QStringLiteral(" : Finished processing"));
    m_lastErrorCode = wait.shownCode();
    if (outcome)
        *outcome = *made;
    // Only a successful add that the server matched to an earlier attempt goes on to the update
    // below; a plain success and a failure both end here.
    if (wait.result() != 0 || *made != CCreateBase::eFoundEarlier)
        return wait.result();
    // Stored by an earlier press with what it held then: the edit goes to that patient.
    log(Logsink::Info, name + QStringLiteral(" : an earlier press was stored (chart no : %1); this press's fields go to it")
                              .arg(*storedChartNo));
    // The record as that press sent it is the base: only what this press
    // changed since goes, onto the server's current record.
    CPatientInfo edit = patient;
    // If the earlier press sent phone "111" and this one holds "222", the phone is the one
    // difference from the base, and a change made elsewhere to the address stays. Without a stored
    // attempt the edit keeps the base the patient came with; if it has none either, all its fields
    // go.
    if (!storedAttempt->isEmpty()) {
        const x9ds::SPatientInfo sent = x9ds::SPatientInfo::fromJson(*storedAttempt);
        edit.setServerRecord(sent);
        // A patient without a registration time was stamped when the earlier press sent it, and
        // this object never got that stamp. Without this line the missing time would look like an
        // edit and go out as an empty text.
        edit.setRegisteredDateTime(QDateTime::fromString(sent.dtRegisteredDateTime, Qt::ISODate));
    }
    // Addressed by the chart number the server stored, which can differ from the one in the edit;
    // there the number is a field like the others. The update also sets m_lastErrorCode anew.
    return updatePatientOnServer(*storedChartNo, edit);
}

// Returns 0 with the record filled in, kGone when the server answered that there is none, and -1
// when that is not known. The record is written only on 0.
int CPatientData::readServerRecord(const QString& chartNo, x9ds::SPatientInfo* record)
{
    auto* request = new x9ds::CGetPatientsByChartNoR2(getHttpClient());
    request->chartNo = chartNo;
    kprestclient::CReadState read;
    bool found = false;
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            read = request->readState();
            found = ok && !request->patientInfo.strChartNo.isEmpty();
            if (found)
                *record = request->patientInfo;
            else
                log(Logsink::Info, failureText(QStringLiteral("CGetPatientsByChartNo"), networkError, errorCode, chartNo));
        });
    if (found)
        return 0;
    // A timeout leaves the read state as it was constructed, which says nothing about the patient,
    // so it is ruled out before kGone is given.
    return !wait.timedOut() && read.isNone() ? kGone : -1;
}

// Returns 0 also when there was nothing to send, and passes kGone on from the read. On each 0 the
// caller's stored patient, if given, is filled; on other results it is left alone.
int CPatientData::updatePatientOnServer(const QString& chartNo, const CPatientInfo& patient, QWidget* parent,
                                        CPatientInfo* stored)
{
    const QString name = QStringLiteral("CPutPatientsByChartNo");
    const std::optional<x9ds::SPatientInfo>& read = patient.getServerRecord();
    x9ds::SPatientInfo mine;
    if (read) {
        mine = changedRecord(*read, patient);
        // The whole records are compared, so an untouched patient ends here before any request.
        // The caller then gets its own patient back, not a fresh copy from the server.
        if (mine.toJson() == read->toJson()) {
            log(Logsink::Debug, name + QStringLiteral(" : Nothing changed (chart no : %1)").arg(chartNo));
            m_lastErrorCode = 0;
            if (stored)
                *stored = patient;
            return 0;
        }
    }
    // Only what this workstation changed goes, onto the server's current record.
    x9ds::SPatientInfo current;
    const int readResult = readServerRecord(chartNo, &current);
    // Without the current record the changes of others could not be told from old values, so
    // nothing is put.
    if (readResult != 0) {
        log(Logsink::Info, name + QStringLiteral(" : the server's current record could not be read (chart no : %1)")
                                      .arg(chartNo));
        m_lastErrorCode = -1;
        return readResult;
    }
    if (!read) {
        // A record made here (an earlier press's create found stored): its
        // own fields go, the rest stays as the server holds it.
        mine = current;
        // Texts, date of birth and doctors come from the patient; registration time and source
        // type remain the server's.
        mine.dtBirthdate = patient.getDateOfBirth().toString(Qt::ISODate);
        for (const STextField& text : kTextFields)
            mine.*text.field = (patient.*text.get)();
        mine.strlDoctor = toVector(patient.getDoctorList());
    }
    // With phone "111" as read, "222" here and "111" on the server, the merge takes "222", while
    // an e-mail changed only on the server is kept. A patient without a base uses the current
    // record as one, so its differences all count as made here and none as a conflict.
    const SRecordMerge<x9ds::SPatientInfo> merge = mergeRecordAsking(
        patientFields(), read ? *read : current, mine, current, CServerCopyGuard::ePatient, parent);
    const x9ds::SPatientInfo& info = merge.merged;
    // Called only where the server is known to hold the merged record: when it already did, and
    // after a successful put.
    const auto adopt = [&] {
        // The window and the current patient hold what the server holds now.
        const CPatientInfo now = fromRecord(info);
        if (stored)
            *stored = now;
        // Compared with the number the patient had before the edit, so a changed chart number is
        // taken over as well. An empty number matches no patient, not even a held one without a
        // number.
        if (m_patient.getChartNo() == chartNo && !chartNo.isEmpty())
            m_patient = now;
    };
    if (!merge.changed) {
        log(Logsink::Debug, name + QStringLiteral(" : the server holds this change already (chart no : %1)").arg(chartNo));
        m_lastErrorCode = 0;
        adopt();
        return 0;
    }
    auto* request = new x9ds::CPutPatientsByChartNoR2(getHttpClient());
    request->chartNo = chartNo;
    // The put carries a whole record, so it has to be the merged one: sending this side's copy
    // would write old values over what others changed since the read.
    request->patientInfo = info;
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                log(Logsink::Debug, name + QStringLiteral(" : Updated the patient (chart no : %1)").arg(chartNo));
            else
                log(Logsink::Info, failureText(name, networkError, errorCode, patient.getChartNo()));
        });
    // Whether the put arrived is not known here, so neither the caller's copy nor the held patient
    // is changed.
    if (wait.timedOut()) {
        log(Logsink::Info, name + QStringLiteral(" : Not responding"));
        m_lastErrorCode = -1;
        return -1;
    }
    if (wait.finished)
        log(Logsink::Debug, name + QStringLiteral(" : Finished processing"));
    m_lastErrorCode = wait.shownCode();
    if (wait.result() == 0)
        adopt();
    return wait.result();
}

// Leaves the held patient and the load state as they are, even for that patient's own chart
// number, and does not set m_lastErrorCode.
int CPatientData::removePatientOnServer(const QString& chartNo)
{
    auto* request = new fs::CDeletePatientFilesByChartNo(getHttpClient());
    request->chartNo = chartNo;
    return runPlain(request, QStringLiteral("CDeletePatientFilesByChartNo"),
                    QStringLiteral("The patient (chart no : %1) is deleted.").arg(chartNo), chartNo, Logsink::Debug);
}

// The outcome shows in the result and the log alone; m_lastErrorCode keeps the value of an earlier
// add or update.
int CPatientData::addPatientToRecentlyViewedList(const QString& chartNo)
{
    auto* request = new x9ds::CPutPatientsByChartNoForRecentlyViewed(getHttpClient());
    request->chartNo = chartNo;
    return runPlain(request, QStringLiteral("CPutPatientsByChartNoForRecentlyViewed"),
                    QStringLiteral("The patient (chart no : %1) added to recently viewed list.").arg(chartNo), chartNo,
                    Logsink::Debug);
}

} // namespace kalvora
