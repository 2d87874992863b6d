/*
 * Fills and reads the widgets of the schedule dialogs, merges an edit into the stored schedule and
 * tells the user how a save ended. A filled combo has "None" at index 0, and scheduleComboText()
 * relies on that place to give empty text. For an edit, a snapshot of the form at opening is
 * compared with one taken on OK, and editedSchedule() takes over just the fields that differ. For
 * a new appointment, tellScheduleAdded() turns the save's result and the create's outcome into the
 * answer whether the appointment is on the server.
 */
#include "schedulefields.h"
#include "showntext.h"

#include "ccreatebase.h"
#include "cschedulechange.h"
#include "createoutcome.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "spatientdisplayinfo.h"
#include "practice/cpracticeshelper.h"
#include "translation.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTimeEdit>

namespace kalvora {

namespace {

constexpr int kWarningIcon = 2;
constexpr int kDescriptionLength = 512;

void startWithNone(QComboBox* combo)
{
    combo->clear();
    combo->setItemDelegate(new QStyledItemDelegate(combo)); // the combo owns it
    combo->addItem(msg("None"));
}

} // namespace

void setupScheduleDateEdit(QDateEdit* edit)
{
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(getDateFormat());
    if (QCalendarWidget* calendar = edit->calendarWidget())
        calendar->setFixedSize(280, 220);
}

void setupScheduleTimeEdit(QTimeEdit* edit, const kpquellarclient::zezedor::SPracticeHours* hours)
{
    edit->setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
    edit->setKeyboardTracking(true);
    // Null `hours` takes the 24-hour branch. The locale goes with the AP format because the marker
    // is written in the edit's own locale: 15:05 shows as "PM 03:05" whatever language the user
    // runs.
    if (hours && hours->clockType == 0) {
        edit->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        edit->setDisplayFormat(QStringLiteral("AP hh:mm"));
    } else {
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
    }
}

void fillScheduleDoctors(QComboBox* combo, const DoctorList& doctors, int index)
{
    startWithNone(combo);
    for (const DoctorSchVisible* doctor : doctors) {
        if (doctor)
            combo->addItem(doctor->name);
    }
    if (index >= 0 && index < doctors.size())
        combo->setCurrentIndex(index);
}

bool fillScheduleChairs(QComboBox* combo)
{
    startWithNone(combo);
    // Undoes what an earlier unreadable fill left on the same combo. The placeholder may stay,
    // since it shows only while the index is -1.
    combo->setEnabled(true);
    combo->setToolTip(QString());
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    const CPracticesHelper::CRead<QVector<CPracticesHelper::SPracticeChair>> read =
        CPracticesHelper::readPracticeChairs(client);
    // Chairs the server holds are shown as they are; a default only where it holds none.
    QVector<CPracticesHelper::SPracticeChair> chairs = read.value();
    read.ifNone([&](const kprestclient::CServerNone& none) {
        CPracticesHelper::makeDefaultPracticeChairs(client, none, &chairs);
    });
    if (read.isUnreadable()) {
        // No chair to choose, not even "None": the words stand in the
        // combo's place, and a stored schedule keeps the chair it has.
        const QString words = msg("The chairs could not be read from the server.");
        combo->clear();
        combo->setPlaceholderText(words);
        combo->setToolTip(kalvora::plainToolTip(words));
        // At -1 scheduleComboText() gives empty text, and both snapshots of an edit hold the same
        // chair index, so editedSchedule() sees no change and leaves the stored chair name alone.
        combo->setCurrentIndex(-1);
        combo->setEnabled(false);
        return false;
    }
    for (const CPracticesHelper::SPracticeChair& chair : chairs)
        combo->addItem(chair.name);
    combo->setCurrentIndex(0);
    return true;
}

QString scheduleComboText(const QComboBox* combo)
{
    // Covers "None" at 0 as well as -1, the index of an empty combo.
    return combo->currentIndex() <= 0 ? QString() : combo->currentText();
}

QTime shownEndTime(const QTime& end)
{
    // Compared as text down to the second, so milliseconds don't matter. An invalid time gives an
    // empty string and is returned as it came.
    return end.toString(QStringLiteral("HH:mm:ss")) == QLatin1String("00:00:00") ? QTime(23, 59, 0) : end;
}

void limitScheduleDescription(QPlainTextEdit* edit)
{
    limitPlainTextLength(edit, kDescriptionLength, kDescriptionLength);
}

kpquellarclient::zezedor::SScheduleInfo editedSchedule(const kpquellarclient::zezedor::SScheduleInfo& stored,
                                                       const kpquellarclient::zezedor::SScheduleInfo& entered,
                                                       const SScheduleShown& opened, const SScheduleShown& now)
{
    // Starts from the stored record so that fields the form doesn't show survive. Example: opened
    // at 09:00 to 10:00 and the start moved to 09:30 takes the entered start, keeps the stored
    // end, and takes the entered series fields because the day part differs.
    kpquellarclient::zezedor::SScheduleInfo out = stored;
    out.id = entered.id;
    if (now.doctor != opened.doctor)
        out.docName = entered.docName;
    if (now.chair != opened.chair)
        out.chairName = entered.chairName;
    if (now.description != opened.description)
        out.description = entered.description;
    // A moved day moves both ends; a stored end at midnight stays midnight.
    if (now.date != opened.date || now.start != opened.start)
        out.startTimestamp = entered.startTimestamp;
    if (now.date != opened.date || now.end != opened.end)
        out.endTimestamp = entered.endTimestamp;
    // The series follows a change of date, start or end too, not just a change of its own fields.
    if (!now.sameSeries(opened) || !now.sameDay(opened)) {
        out.recurrenceType = entered.recurrenceType;
        out.recurrenceStartTime = entered.recurrenceStartTime;
        out.recurrenceEndTime = entered.recurrenceEndTime;
    }
    return out;
}

void showScheduleSaveFailure(QWidget* parent, int result)
{
    if (result == CScheduleChange::kGone) {
        showMessageBox(msg("WARNING"),
                       msg("This schedule was removed or moved on another workstation since it was shown here, so "
                           "nothing was saved. Close this window to see the schedules as they are now."),
                       kWarningIcon, parent);
        return;
    }
    showMessageBox(msg("WARNING"),
                   QStringLiteral("%1\n(error code: %2)").arg(msg("Failed to save schedule."))
                       .arg(result),
                   kWarningIcon, parent);
}

bool tellScheduleAdded(QWidget* parent, int result, int outcome, const kpquellarclient::zezedor::SScheduleInfo& record)
{
    using kpquellarclient::CCreateBase;
    const bool checked = outcome == CCreateBase::eFoundFirst || CCreateBase::inDoubt(outcome)
                         || outcome == CCreateBase::eNotFound || outcome == CCreateBase::eFoundEarlier;
    // Without a check of the server, the result alone decides: 0 is success and shows nothing, any
    // other value shows the failure.
    if (!checked) {
        if (result != 0)
            showScheduleSaveFailure(parent, result);
        return result == 0;
    }
    const QDateTime start = QDateTime::fromString(record.startTimestamp, Qt::ISODate);
    const QString when = start.isValid() ? QLocale().toString(start, QLocale::ShortFormat) : record.startTimestamp;
    // Both values go into one arg() call, so a "%1" inside a name is not replaced in turn.
    // trimmed() drops the space left when one of the names is empty.
    const QString what = record.patLastName.isEmpty() && record.patFirstName.isEmpty()
                             ? msg("The schedule of %1").arg(when)
                             : msg("The schedule of %1 for %2")
                                   .arg(when, (record.patFirstName + QLatin1Char(' ') + record.patLastName).trimmed());
    // tellCreateOutcome() stands first in the condition so that the user is told even when
    // `result` is not 0.
    const bool stored = tellCreateOutcome(outcome, result, what, parent) && result == 0;
    // An earlier press's appointment is there even when this press's changes did not reach it:
    // the dialog ends rather than add a second one.
    return stored || outcome == CCreateBase::eFoundEarlier;
}

} // namespace kalvora
