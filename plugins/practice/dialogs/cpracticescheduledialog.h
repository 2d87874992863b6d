#pragma once
// Adds or edits a patient appointment: doctor, patient, one date with start
// and end time, chair and description. OK stores it on the server and closes
// only when the server took it.

#include "cuifxdialogbase.h"
#include "patient/cpatientinfo.h"
#include "schedulefields.h"

#include <QDateTime>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

namespace kalvora {

class CPracticeScheduleDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    // Mode 0 adds, any other value edits.
    CPracticeScheduleDialog(int mode, const kpquellarclient::zezedor::SPracticeHours* hours,
                            QWidget* parent = nullptr);

    void setDoctorList(const DoctorList& doctors, int index);
    void setPatient(const CPatientInfo& patient);
    void setSchedule(ScheduleData* schedule);
    void setScheduleTime(QDateTime& start, QDateTime& end);
    QString getDoctorName() const;
    bool validateTime(bool commit);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slotAccept();
    void slotReject();
    void slotChangeDate(QDate date);
    void slotChangeTime();
    void slotDescriptionChanged();

private:
    void connectTimeEdits(bool on);
    SScheduleShown shown() const;

    struct SForm
    {
        QComboBox* cmbScheduleDoctor = nullptr;
        QLineEdit* edtSchedulePatient = nullptr;
        QDateEdit* edtScheduleStartDate = nullptr;
        QTimeEdit* edtScheduleStartTime = nullptr;
        QTimeEdit* edtScheduleEndTime = nullptr;
        QDateEdit* edtScheduleEndDate = nullptr;
        QComboBox* cmbScheduleChair = nullptr;
        QPlainTextEdit* edtScheduleDescription = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
    } m_form;
    int m_mode = 0;
    // The appointment this dialog adds, across every press and edit.
    QString m_attemptId;
    const kpquellarclient::zezedor::SPracticeHours* m_pPracticeHours = nullptr;
    QDateTime m_start;
    QDateTime m_end;
    ScheduleData* m_pSchedule = nullptr;
    SScheduleShown m_opened; // the edited schedule as first shown
    CPatientInfo m_patient;
};

} // namespace kalvora
