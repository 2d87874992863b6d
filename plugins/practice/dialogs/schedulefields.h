#pragma once
// What the schedule dialogs share: their doctor and chair lists, the date and
// time edits in the clinic's clock, and the failure message of a store.

#include "scheduledata.h"
#include "zezedor/spracticehour.h"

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
// when the read succeeded with no chairs or an unnamed first chair.
void fillScheduleChairs(QComboBox* combo);
// The combo's text, empty while "None" (index 0) is chosen.
QString scheduleComboText(const QComboBox* combo);
// An end at 00:00:00 is shown as 23:59.
QTime shownEndTime(const QTime& end);
// Keeps the description within 512 characters.
void limitScheduleDescription(QPlainTextEdit* edit);
// "Failed to save schedule." with the error code, under "WARNING".
void showScheduleSaveFailure(QWidget* parent, int result);

} // namespace kalvora
