#pragma once
// The current patient of the process; loads, adds, updates and deletes
// patients on the web server, waiting for each answer before returning.

#include "commonstore_global.h"
#include "data/adata.h"
#include "patient/cpatientinfo.h"
#include "transfer/coutbox.h"

class QWidget;

namespace kalvora {

class COMMONSTORE_EXPORT CPatientData : public AData
{
    Q_OBJECT
public:
    explicit CPatientData(kprestclient::CHttpClient* client);
    ~CPatientData() override;

    CPatientInfo getPatientInfo() const { return m_patient; }
    // Replaces the current patient; state eLoaded.
    void setPatientInfo(const CPatientInfo& patient);
    // Clears the current patient; state eNotLoaded.
    void clear();

    // Server operations: 0 on success, -1 on failure.
    // Makes the patient of chartNo the current one; -1 without a request when
    // that patient is already loaded or loading.
    int loadPatientFromServer(const QString& chartNo);
    // `attemptId` names the user's new patient across presses (see
    // CCreateBase::setAttemptId): an earlier press found stored with other
    // fields gets this press's by an update. `outcome` learns what became of
    // the create (a CCreateBase::EOutcome).
    int addPatientToServer(const CPatientInfo& patient, const QString& attemptId = QString(), int* outcome = nullptr);
    // updatePatientOnServer's answer when the server holds no patient of that chart number.
    static constexpr int kGone = -2;
    // chartNo is the number the server knows now; the record may carry a new one.
    // A patient read from the server is an edit of that record: only the
    // fields changed since it was read go onto the server's current record,
    // and where another workstation changed the same field to another value
    // the user is asked over `parent`. When nothing was changed nothing is
    // sent, not even a read (0); when the server holds it all already, only
    // the read. A patient made here (an earlier press's create found stored)
    // sends its own fields onto the server's record. 0 with *stored (what the
    // server holds now; the current patient too when it is that one), kGone,
    // or -1.
    int updatePatientOnServer(const QString& chartNo, const CPatientInfo& patient, QWidget* parent = nullptr,
                              CPatientInfo* stored = nullptr);
    int removePatientOnServer(const QString& chartNo);
    int addPatientToRecentlyViewedList(const QString& chartNo);
    // The code of the last add or update to show the user: the server's error
    // code when it refused, -1 for any other failure, 0 after a success.
    int getLastErrorCode() const { return m_lastErrorCode; }

    // A new patient is saved in up to three steps: the ID photo's upload
    // (when one was chosen), the add that names it, then the patient's
    // attending doctors. It is one outbox item, kept before the first step
    // with the patient's fields and doctors, the add's identity and a copy
    // of the photo, each step noted, and taken once the doctors went; left
    // behind by a program that ended between the steps, the outbox finishes it.
    struct SPatientSave
    {
        CPatientInfo patient;
        QString attemptId; // the add's identity (CCreateBase::setAttemptId)
        QString photoFile; // empty: the patient gets no photo
    };
    // Kept and held: the outbox leaves a held save to the save under way.
    static bool keepPatientSave(const SPatientSave& save);
    // The copy of the photo a kept save holds.
    static QString patientSavePhoto(const QString& attemptId);
    // The photo's upload stored it as `storedName`: a finish adds the patient naming it.
    static void notePatientPhoto(const QString& attemptId, const QString& storedName);
    // The add is settled as stored: a finish only sends the doctors.
    static void notePatientAdded(const QString& attemptId);
    static void takePatientSave(const QString& attemptId);
    // The save ended with its add in doubt or its doctors not sent: kept, the outbox finishes it.
    static void releasePatientSave(const QString& attemptId);
    static bool holdsPatientSave(const QString& attemptId);
    // The patient's attending doctors on the server (safe to send again): 0 when stored.
    static int putAttendingDoctors(kprestclient::CHttpClient* client, const QString& chartNo, const QStringList& names);
    // The outbox's sender of the kind: 0 once the patient is added and holds its doctors.
    static int sendPatientSave(const COutbox::SItem& item);
    // A new patient's record as its add sends it (its registration time
    // fixed), and the patient of such a record: what a save of several
    // steps keeps of the add it makes.
    static QJsonObject newPatientRecord(const CPatientInfo& patient);
    static CPatientInfo patientOfRecord(const QJsonObject& record);

private:
    // The server's record of the patient as it is now: 0, kGone on the
    // server's own "none", -1 when it could not be read.
    int readServerRecord(const QString& chartNo, kpquellarclient::x9ds::SPatientInfo* record);

    CPatientInfo m_patient;
    int m_lastErrorCode = 0;
};

} // namespace kalvora
