#pragma once
// Adds or edits a clinic schedule (a doctor's or the clinic's own time, no
// patient), once or as a daily, weekly, monthly or yearly series. Editing one
// occurrence of a series splits the series on the server: the occurrences
// before it keep the old times, the edited one and the later ones get the new.
// One OK stores all of its records or, when a step is refused, none.

#include "cuifxdialogbase.h"
#include "schedulefields.h"

#include <QDateTime>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class QTimeEdit;

namespace kalvora {

class CPracticeClinicScheduleDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    // Mode 0 adds, any other value edits.
    CPracticeClinicScheduleDialog(int mode, const kpquellarclient::zezedor::SPracticeHours* hours,
                                  QWidget* parent = nullptr);

    void setDoctorList(const DoctorList& doctors, int index);
    void setScheduleTime(const QDateTime& start, QDateTime& end, int recurrenceType, QDateTime recurrenceStart,
                         QDateTime recurrenceEnd);
    void setSchedule(ScheduleData* schedule);
    QString getDoctorName() const;
    int getRecurrence(QDateTime& recurrenceStart, QDateTime& recurrenceEnd) const;
    bool validateTime(bool commit);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slotAccept();
    void slotReject();
    void slotRecurrence(bool checked);
    void slotRecurrTypeChanged();
    void slotDescriptionChanged();

private:
    kpquellarclient::zezedor::SScheduleInfo makeRecord() const;
    int addSchedule(const kpquellarclient::zezedor::SScheduleInfo& record);
    int editSchedule(kpquellarclient::zezedor::SScheduleInfo record);
    bool isOutsideSeries() const;
    SScheduleShown shown() const;

    struct SForm
    {
        QComboBox* cmbScheduleDoctor = nullptr;
        QComboBox* cmbScheduleChair = nullptr;
        QDateEdit* edtScheduleStartDate = nullptr;
        QTimeEdit* edtScheduleStartTime = nullptr;
        QTimeEdit* edtScheduleEndTime = nullptr;
        QGroupBox* grbRecurrenceSchedule = nullptr;
        QRadioButton* rdoRecurrence[4] = {}; // daily, weekly, monthly, yearly
        QDateEdit* edtRecurrenceStartDate = nullptr;
        QDateEdit* edtRecurrenceEndDate = nullptr;
        QPlainTextEdit* edtScheduleDescription = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
    } m_form;
    int m_mode = 0;
    // The appointment this dialog adds, across every press and edit.
    QString m_attemptId;
    // What became of the last new appointment's create (a CCreateBase::EOutcome).
    int m_addOutcome = 0;
    const kpquellarclient::zezedor::SPracticeHours* m_pPracticeHours = nullptr;
    QDateTime m_start;
    QDateTime m_end;
    int m_recurrenceType = 0;
    QDateTime m_recurrenceStart;
    QDateTime m_recurrenceEnd;
    ScheduleData* m_pSchedule = nullptr;
    SScheduleShown m_opened; // the edited occurrence as first shown
};

} // namespace kalvora

// Asks how much of a series the deletion of one occurrence takes.
class CDeleteClinicScheduleDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CDeleteClinicScheduleDialog(QWidget* parent = nullptr);

    bool isDeleteOnlyCurrent() const { return m_bDeleteOnlyCurrent; }

private slots:
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotCheckPressed();

private:
    QRadioButton* m_pRdoCurrent = nullptr;
    QRadioButton* m_pRdoAll = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    bool m_bDeleteOnlyCurrent = true;
};
