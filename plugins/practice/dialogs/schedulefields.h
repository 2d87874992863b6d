#pragma once
// What the schedule dialogs share: their doctor and chair lists, the date and
// time edits in the clinic's clock, and the failure message of a store.

#include "scheduledata.h"
#include "zezedor/spracticehour.h"

#include <QDate>
#include <QTime>
#include <QVector>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;

namespace kalvora {

using DoctorList = QVector<DoctorSchVisible*>;

// Calendar pop-up of 280 x 220 and the configured date format.
void setupScheduleDateEdit(QDateEdit* edit);
// "AP hh:mm" in the English (United States) locale for clock type 0,
// "HH:mm" otherwise; 00:00:00 to 23:59:59, keyboard tracking on.
void setupScheduleTimeEdit(QTimeEdit* edit, const kpquellarclient::zezedor::SPracticeHours* hours);
// "None" first, then the doctors in list order; selects `index` when it is a doctor's index.
void fillScheduleDoctors(QComboBox* combo, const DoctorList& doctors, int index);
// "None" first, then the server's chairs; defaults are completed and stored
// only when the server said it holds none. A list that could not be read
// leaves the combo empty and disabled with the words in its place: false.
bool fillScheduleChairs(QComboBox* combo);
// The combo's text, empty while "None" (index 0) is chosen.
QString scheduleComboText(const QComboBox* combo);
// An end at 00:00:00 is shown as 23:59.
QTime shownEndTime(const QTime& end);
// Keeps the description within 512 characters.
void limitScheduleDescription(QPlainTextEdit* edit);
// The fields of a schedule dialog as the user sees them: taken when a stored
// schedule is shown and again on OK, so that only what the user changed is
// stored.
struct SScheduleShown
{
    int doctor = 0; // combo indexes
    int chair = 0;
    QDate date;
    QTime start;
    QTime end;
    QString description;
    int recurrenceType = 0; // the clinic dialog's series
    QDate recurrenceStart;
    QDate recurrenceEnd;

    bool sameDay(const SScheduleShown& o) const { return date == o.date && start == o.start && end == o.end; }
    bool sameSeries(const SScheduleShown& o) const
    {
        return recurrenceType == o.recurrenceType && recurrenceStart == o.recurrenceStart
               && recurrenceEnd == o.recurrenceEnd;
    }
    bool operator==(const SScheduleShown& o) const
    {
        return doctor == o.doctor && chair == o.chair && sameDay(o) && description == o.description && sameSeries(o);
    }
    bool operator!=(const SScheduleShown& o) const { return !(*this == o); }
};

// The fields both schedule forms have, as the form shows them now.
template <class Form> SScheduleShown shownScheduleFields(const Form& form)
{
    SScheduleShown s;
    s.doctor = form.cmbScheduleDoctor->currentIndex();
    s.chair = form.cmbScheduleChair->currentIndex();
    s.date = form.edtScheduleStartDate->date();
    s.start = form.edtScheduleStartTime->time();
    s.end = form.edtScheduleEndTime->time();
    s.description = form.edtScheduleDescription->toPlainText();
    return s;
}

// `stored` with the fields the user changed between `opened` and `now` taken
// from `entered`; type, patient and every field left as shown keep their
// stored value.
kpquellarclient::zezedor::SScheduleInfo editedSchedule(const kpquellarclient::zezedor::SScheduleInfo& stored,
                                                       const kpquellarclient::zezedor::SScheduleInfo& entered,
                                                       const SScheduleShown& opened, const SScheduleShown& now);

// "Failed to save schedule." with the error code, under "WARNING".
void showScheduleSaveFailure(QWidget* parent, int result);
// After a new appointment's save (`result`, its create's `outcome`, a
// CCreateBase::EOutcome): tells what a lost answer's check found, or the
// failure. True when the appointment is on the server.
bool tellScheduleAdded(QWidget* parent, int result, int outcome, const kpquellarclient::zezedor::SScheduleInfo& record);

} // namespace kalvora
