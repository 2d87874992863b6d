/*
 * Collects a clinic schedule from the form, checks it and stores it as one or more records. Values
 * pass through two layers: the widgets hold what the user sees, and the m_start, m_end and
 * m_recurrence fields hold the last accepted state. validateTime(true) moves the first into the
 * second, and makeRecord reads times and recurrence from the second, so the check has to run
 * before a record is built. From slotAccept the record goes to addSchedule or editSchedule, which
 * send it through CScheduleChange in steps that can be undone. The second dialog just asks for the
 * extent of a deletion and keeps the answer for its caller.
 */
#include "cpracticeclinicscheduledialog.h"

#include "ccreatebase.h"
#include "cschedulechange.h"
#include "cuifxmessagedialog.h"
#include "datetimetext.h"
#include "recurrence.h"
#include "translation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kalvora {

namespace {

constexpr int kWarningIcon = 2;

QLabel* makeLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(msg(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// W needs a constructor that takes just the parent widget, which then owns the new one.
template <class W>
W* makeNamed(QWidget* parent, const char* name)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// The attempt id is made once per dialog, so pressing OK again after a failure sends the same id
// instead of a new one.
CPracticeClinicScheduleDialog::CPracticeClinicScheduleDialog(int mode,
                                                             const kpquellarclient::zezedor::SPracticeHours* hours,
                                                             QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_mode(mode)
    , m_attemptId(kpquellarclient::CCreateBase::newAttemptId())
    , m_pPracticeHours(hours)
{
    setObjectName(QStringLiteral("CPracticeClinicScheduleDialog"));
    resize(484, 579);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_form.cmbScheduleDoctor = makeNamed<QComboBox>(this, "cmbScheduleDoctor");
    m_form.cmbScheduleChair = makeNamed<QComboBox>(this, "cmbScheduleChair");
    grid->addWidget(makeLabel(this, "lblScheduleDoctor", "Doctor"), 0, 0);
    grid->addWidget(m_form.cmbScheduleDoctor, 0, 1);
    grid->addWidget(makeLabel(this, "lblScheduleChair", "Chair"), 1, 0);
    grid->addWidget(m_form.cmbScheduleChair, 1, 1);
    outer->addLayout(grid);

    auto* dateArea = makeNamed<QWidget>(this, "wdgSheduleDate");
    auto* dateGrid = new QGridLayout(dateArea);
    dateGrid->setObjectName(QStringLiteral("gridLayout_4"));
    dateGrid->setContentsMargins(0, 0, 0, 0);
    m_form.edtScheduleStartDate = makeNamed<QDateEdit>(dateArea, "edtScheduleStartDate");
    m_form.edtScheduleStartTime = makeNamed<QTimeEdit>(dateArea, "edtScheduleStartTime");
    m_form.edtScheduleEndTime = makeNamed<QTimeEdit>(dateArea, "edtScheduleEndTime");
    dateGrid->addWidget(makeLabel(dateArea, "lblScheduleStartDate", "Date"), 0, 0);
    dateGrid->addWidget(m_form.edtScheduleStartDate, 0, 1);
    dateGrid->addWidget(makeLabel(dateArea, "lblScheduleStartTime", "Start Time"), 1, 0);
    dateGrid->addWidget(m_form.edtScheduleStartTime, 1, 1);
    dateGrid->addWidget(makeLabel(dateArea, "lblScheduleEndTime", "End Time"), 2, 0);
    dateGrid->addWidget(m_form.edtScheduleEndTime, 2, 1);
    outer->addWidget(dateArea);

    m_form.grbRecurrenceSchedule = makeNamed<QGroupBox>(this, "grbRecurrenceSchedule");
    m_form.grbRecurrenceSchedule->setTitle(msg("Recurrence"));
    // The box's check mark is the switch between a single schedule and a series: getRecurrence
    // returns 0 while it is off, whichever radio button is set.
    m_form.grbRecurrenceSchedule->setCheckable(true);
    m_form.grbRecurrenceSchedule->setChecked(false);
    auto* boxLayout = new QGridLayout(m_form.grbRecurrenceSchedule);
    auto* period = makeNamed<QWidget>(m_form.grbRecurrenceSchedule, "wdgDatePeriod");
    auto* periodLayout = new QHBoxLayout(period);
    periodLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // The order fixes the stored recurrence type, which is the index plus one: Daily is 1 and
    // Yearly is 4. Reordering the rows would change the meaning of saved records.
    // QT_TRANSLATE_NOOP just marks the texts for extraction; msg() translates them below.
    static const char* const kButtons[4][2] = {{"rdoRecurrenceDaily", QT_TRANSLATE_NOOP("messages", "Daily")},
                                               {"rdoRecurrenceWeekly", QT_TRANSLATE_NOOP("messages", "Weekly")},
                                               {"rdoRecurrenceMontly", QT_TRANSLATE_NOOP("messages", "Monthly")},
                                               {"rdoRecurrenceYearly", QT_TRANSLATE_NOOP("messages", "Yearly")}};
    for (int i = 0; i < 4; ++i) {
        m_form.rdoRecurrence[i] = makeNamed<QRadioButton>(period, kButtons[i][0]);
        m_form.rdoRecurrence[i]->setText(msg(kButtons[i][1]));
        periodLayout->addWidget(m_form.rdoRecurrence[i]);
    }
    // One button is preset, so checking the group box gives a valid type even if the user picks
    // none.
    m_form.rdoRecurrence[1]->setChecked(true);
    boxLayout->addWidget(period, 0, 0, 1, 2);
    m_form.edtRecurrenceStartDate = makeNamed<QDateEdit>(m_form.grbRecurrenceSchedule, "edtRecurrenceStartDate");
    m_form.edtRecurrenceEndDate = makeNamed<QDateEdit>(m_form.grbRecurrenceSchedule, "edtRecurrenceEndDate");
    boxLayout->addWidget(makeLabel(m_form.grbRecurrenceSchedule, "lblRecurrenceDateStart", "Start Date"), 1, 0);
    boxLayout->addWidget(m_form.edtRecurrenceStartDate, 1, 1);
    boxLayout->addWidget(makeLabel(m_form.grbRecurrenceSchedule, "lblRecurrenceDateEnd", "End Date"), 2, 0);
    boxLayout->addWidget(m_form.edtRecurrenceEndDate, 2, 1);
    outer->addWidget(m_form.grbRecurrenceSchedule);

    auto* descriptionRow = new QGridLayout();
    m_form.edtScheduleDescription = makeNamed<QPlainTextEdit>(this, "edtScheduleDescription");
    m_form.edtScheduleDescription->setMinimumHeight(140);
    descriptionRow->addWidget(makeLabel(this, "lblScheduleDescription", "Description"), 0, 0, Qt::AlignTop);
    descriptionRow->addWidget(m_form.edtScheduleDescription, 0, 1);
    outer->addLayout(descriptionRow);
    m_form.buttonBox = buildButtonBox();
    translateButtonBox(m_form.buttonBox);
    outer->addWidget(m_form.buttonBox);

    setWindowTitle(msg(m_mode == 0 ? "ADD CLINIC SCHEDULE" : "EDIT CLINIC SCHEDULE"));
    for (QDateEdit* edit : {m_form.edtScheduleStartDate, m_form.edtRecurrenceStartDate, m_form.edtRecurrenceEndDate})
        setupScheduleDateEdit(edit);
    setupScheduleTimeEdit(m_form.edtScheduleStartTime, m_pPracticeHours);
    setupScheduleTimeEdit(m_form.edtScheduleEndTime, m_pPracticeHours);
    fillScheduleChairs(m_form.cmbScheduleChair);

    connect(m_form.buttonBox, &QDialogButtonBox::accepted, this, &CPracticeClinicScheduleDialog::slotAccept);
    connect(m_form.buttonBox, &QDialogButtonBox::rejected, this, &CPracticeClinicScheduleDialog::slotReject);
    connect(m_form.grbRecurrenceSchedule, &QGroupBox::clicked, this, &CPracticeClinicScheduleDialog::slotRecurrence);
    // clicked comes from the user and not from setChecked(). With toggled, setScheduleTime would
    // trigger slotRecurrTypeChanged and lose the series dates it has just filled in.
    for (QRadioButton* button : m_form.rdoRecurrence)
        connect(button, &QRadioButton::clicked, this, &CPracticeClinicScheduleDialog::slotRecurrTypeChanged);
    connect(m_form.edtScheduleDescription, &QPlainTextEdit::textChanged, this,
            &CPracticeClinicScheduleDialog::slotDescriptionChanged);
}

void CPracticeClinicScheduleDialog::showEvent(QShowEvent*)
{
}

void CPracticeClinicScheduleDialog::setDoctorList(const DoctorList& doctors, int index)
{
    fillScheduleDoctors(m_form.cmbScheduleDoctor, doctors, index);
}

// Fills the widgets and the accepted state together, so both agree afterwards. The end is an
// in/out parameter: the caller gets back the time that is really shown.
void CPracticeClinicScheduleDialog::setScheduleTime(const QDateTime& start, QDateTime& end, int recurrenceType,
                                                    QDateTime recurrenceStart, QDateTime recurrenceEnd)
{
    m_form.edtScheduleStartDate->setDate(start.date());
    m_form.edtScheduleStartTime->setTime(start.time());
    // shownEndTime may alter the time of day; the date is kept.
    end = QDateTime(end.date(), shownEndTime(end.time()), Qt::LocalTime);
    m_form.edtScheduleEndTime->setTime(end.time());
    // A type outside 1 to 4 is shown as a single schedule and leaves the radio buttons alone. Type
    // 3 checks rdoRecurrence[2], Monthly.
    const bool series = recurrenceType >= 1 && recurrenceType <= 4;
    m_form.grbRecurrenceSchedule->setChecked(series);
    m_form.edtRecurrenceStartDate->setDate(recurrenceStart.date());
    m_form.edtRecurrenceEndDate->setDate(recurrenceEnd.date());
    if (series)
        m_form.rdoRecurrence[recurrenceType - 1]->setChecked(true);
    m_recurrenceType = recurrenceType;
    m_recurrenceStart = recurrenceStart;
    m_recurrenceEnd = recurrenceEnd;
    m_start = start;
    m_end = end;
}

// Keeps the pointer without taking ownership. The schedule must outlive the dialog's use, as
// slotAccept and editSchedule read it again. With null the form stays as it was, and OK adds a
// schedule even in edit mode.
void CPracticeClinicScheduleDialog::setSchedule(ScheduleData* schedule)
{
    m_pSchedule = schedule;
    if (!schedule)
        return;
    // On a combo box that isn't editable, setCurrentText() can select just an entry that is
    // already there, so setDoctorList has to be called first.
    m_form.cmbScheduleDoctor->setCurrentText(schedule->docName);
    m_form.cmbScheduleChair->setCurrentText(schedule->chairName);
    // A copy, because setScheduleTime writes the shown end back and the caller's schedule must
    // stay unchanged.
    QDateTime end = schedule->end;
    setScheduleTime(schedule->start, end, schedule->recurrenceType, schedule->recurrenceStart,
                    schedule->recurrenceEnd);
    m_form.edtScheduleDescription->setPlainText(schedule->description);
    // Taken from the filled widgets and not from the schedule, so a value that a widget adjusted
    // on display doesn't count as a change by the user. It has to come last for the same reason.
    m_opened = shown();
}

// Reads the widgets, not the accepted state. For the series just the dates are compared, since its
// times come from the same time fields as the schedule itself.
SScheduleShown CPracticeClinicScheduleDialog::shown() const
{
    SScheduleShown s = shownScheduleFields(m_form);
    QDateTime first;
    QDateTime last;
    s.recurrenceType = getRecurrence(first, last);
    s.recurrenceStart = first.date();
    s.recurrenceEnd = last.date();
    return s;
}

QString CPracticeClinicScheduleDialog::getDoctorName() const
{
    return scheduleComboText(m_form.cmbScheduleDoctor);
}

// Returns 0 for a single schedule, otherwise 1 to 4. Both outputs are set in either case, joining
// the series dates with the schedule's times: 1 March to 30 June at 09:00 to 10:00 gives 1 March
// 09:00 and 30 June 10:00.
int CPracticeClinicScheduleDialog::getRecurrence(QDateTime& recurrenceStart, QDateTime& recurrenceEnd) const
{
    recurrenceStart = QDateTime(m_form.edtRecurrenceStartDate->date(), m_form.edtScheduleStartTime->time(),
                                Qt::LocalTime);
    recurrenceEnd = QDateTime(m_form.edtRecurrenceEndDate->date(), m_form.edtScheduleEndTime->time(), Qt::LocalTime);
    if (!m_form.grbRecurrenceSchedule->isChecked())
        return 0;
    for (int i = 0; i < 4; ++i) {
        if (m_form.rdoRecurrence[i]->isChecked())
            return i + 1;
    }
    return 0;
}

// Without commit this is a silent test. With commit, valid input becomes the accepted state, while
// invalid input is replaced by earlier values and the user is warned.
bool CPracticeClinicScheduleDialog::validateTime(bool commit)
{
    const QDate date = m_form.edtScheduleStartDate->date();
    const QTime startTime = m_form.edtScheduleStartTime->time();
    const QTime endTime = m_form.edtScheduleEndTime->time();
    QDateTime recurrenceStart;
    QDateTime recurrenceEnd;
    const int type = getRecurrence(recurrenceStart, recurrenceEnd);
    const char* warning = nullptr;
    // Equal times are refused too: 09:00 to 09:00 fails. Both times belong to one date, so a
    // schedule can't run past midnight.
    if (!(startTime < endTime)) {
        warning = "End Time can not be earlier than Start Time.";
        if (commit) {
            QDateTime end = m_end;
            // The times and the type go back to their accepted values, but the series dates come
            // from the form, so a mistake in the times doesn't cost the user the dates just
            // entered.
            setScheduleTime(m_start, end, m_recurrenceType, recurrenceStart, recurrenceEnd);
        }
    } else if (type == 0 || recurrenceEnd.date() >= recurrenceStart.date()) {
        if (commit) {
            m_start = QDateTime(date, startTime, Qt::LocalTime);
            m_end = QDateTime(date, endTime, Qt::LocalTime);
            m_recurrenceType = type;
            m_recurrenceStart = recurrenceStart;
            m_recurrenceEnd = recurrenceEnd;
        }
        return true;
    } else {
        warning = "End Date can not be earlier than Start Date.";
        if (commit) {
            QDateTime end = m_end;
            // Here the series dates are what failed, so they go back to the accepted ones as well.
            setScheduleTime(m_start, end, m_recurrenceType, m_recurrenceStart, m_recurrenceEnd);
        }
    }
    if (commit)
        showMessageBox(msg("WARNING"), msg(warning), kWarningIcon, this);
    return false;
}

// Times and recurrence come from the accepted state, the other fields straight from the widgets.
// The id of -1 stays for an added schedule; for an edit, slotAccept merges this record with the
// loaded one.
kpquellarclient::zezedor::SScheduleInfo CPracticeClinicScheduleDialog::makeRecord() const
{
    kpquellarclient::zezedor::SScheduleInfo info;
    info.id = -1;
    info.type = 0;
    info.startTimestamp = scheduleTimeText(m_start);
    info.endTimestamp = scheduleTimeText(m_end);
    info.docName = scheduleComboText(m_form.cmbScheduleDoctor);
    info.chairName = scheduleComboText(m_form.cmbScheduleChair);
    info.description = m_form.edtScheduleDescription->toPlainText();
    info.recurrenceType = m_recurrenceType;
    info.recurrenceStartTime = scheduleTimeText(m_recurrenceStart);
    info.recurrenceEndTime = scheduleTimeText(m_recurrenceEnd);
    return info;
}

// The schedule's own day lies outside its series' days.
bool CPracticeClinicScheduleDialog::isOutsideSeries() const
{
    // The bounds count as inside. A schedule on 10 May with a series from 1 June to 31 August is
    // outside, because 10 May is before 1 June; on 1 June it would be inside.
    return m_recurrenceEnd.date() < m_start.date() || m_end.date() < m_recurrenceStart.date();
}

// Returns 0 on success. m_addOutcome is cleared first and then follows the latest post, so
// slotAccept can report how that one ended.
int CPracticeClinicScheduleDialog::addSchedule(const kpquellarclient::zezedor::SScheduleInfo& record)
{
    CScheduleChange change;
    m_addOutcome = 0;
    // A single schedule is one post under the plain attempt id and needs no kept change.
    if (m_recurrenceType == 0) {
        const int result = change.post(record, m_attemptId);
        m_addOutcome = change.lastOutcome();
        return result;
    }
    logPractice(QStringLiteral("add recurrence schedule case. add normal schedule if schedule datetime(%1-%2) is not "
                               "in recurrence datetime range(%3-%5)")
                    .arg(record.startTimestamp, record.endTimestamp, record.recurrenceStartTime,
                         record.recurrenceEndTime));
    // With no occurrence between the two dates the count is 0, and no series record is posted.
    const int count = countRecurrence(m_recurrenceStart.date(), m_recurrenceEnd.date(), ScheduleData(record));
    logPractice(QStringLiteral("add recurrence schedule case. recurrence schedule count (%1-%2) : %3")
                    .arg(record.recurrenceStartTime, record.recurrenceEndTime, QString::number(count)));
    // The single and the series go as one kept change.
    CScheduleChange::SKept kept;
    kept.name = m_attemptId;
    kept.series = seriesName(record);
    kept.day = m_start.date();
    kpquellarclient::zezedor::SScheduleInfo single = record;
    // The copy drops just the recurrence type, which makes it a single schedule on its own day.
    single.recurrenceType = kpquellarclient::zezedor::NoRecurrence;
    if (isOutsideSeries())
        kept.posts.append({m_attemptId + QStringLiteral("/single"), single});
    if (count > 0)
        kept.posts.append({m_attemptId + QStringLiteral("/series"), record});
    // Two posts can end half done, so they are recorded before the first is sent. One post has no
    // other step to match.
    if (kept.posts.size() > 1)
        change.keep(kept);
    int result = 0;
    // Stops at the first failure, leaving result and m_addOutcome to describe that step.
    for (const auto& post : qAsConst(kept.posts)) {
        result = change.post(post.second, post.first);
        m_addOutcome = change.lastOutcome();
        if (result != 0)
            break;
    }
    // A refused step takes back what went before it; one that may be stored is the outbox's to finish.
    if (result != 0 && !change.inDoubt())
        change.undo();
    return change.finish(result);
}

// The parts that are added go first and the replacement of the original
// last, so a refused step can be undone by deleting what was added. The
// series is split as the server holds it now, and only the fields this
// window changed go onto the server's record. The steps are kept as one
// change, finished after a restart.
int CPracticeClinicScheduleDialog::editSchedule(kpquellarclient::zezedor::SScheduleInfo record)
{
    const ScheduleData& old = *m_pSchedule;
    const QDate day = m_start.date();
    // An edit within the series applies from this day on. For a series from 1 March to 30 June
    // edited on 10 April, the record now runs from 10 April to 30 June. m_recurrenceStart moves
    // along, so isOutsideSeries below sees the day as inside; the next OK sets it from the form
    // again.
    if (old.isSeries() && day >= m_recurrenceStart.date() && day <= m_recurrenceEnd.date()) {
        logPractice(QStringLiteral("edit recurrence schedule case. set recurrence start date(%1) to schedule start "
                                   "date(%2)")
                        .arg(record.recurrenceStartTime, record.startTimestamp));
        record.recurrenceStartTime = record.startTimestamp;
        m_recurrenceStart = m_start;
    }
    CScheduleChange change;
    const kpquellarclient::zezedor::SScheduleInfo loaded = old.toSeriesInfo();
    kpquellarclient::zezedor::SScheduleInfo current;
    // A failure here comes before anything was kept or posted, so there is nothing to undo or
    // finish.
    if (const int result = change.readCurrent(loaded, record, &current))
        return result;
    CScheduleChange::SKept kept;
    kept.name = m_attemptId;
    kept.series = seriesName(loaded);
    kept.day = day;
    // This change ends with a replacement after its posts, so the loaded and edited records are
    // kept along with them.
    kept.end = CScheduleChange::SKept::ePut;
    kept.loaded = loaded;
    kept.edited = record;
    // Split where the server's series (perhaps split by another workstation
    // since) still holds days before this one: never a second copy of them.
    const ScheduleData held(current);
    // Strict on the left: an edit on the first day leaves no days before it, so the series is
    // replaced without a split.
    if (held.isSeries() && held.recurrenceStart.date() < day && day <= held.recurrenceEnd.date()) {
        // The earlier part keeps the series' own pattern and times.
        kpquellarclient::zezedor::SScheduleInfo earlier = current;
        // Posted as a new record, since the existing one is what the replacement changes.
        earlier.id = -1;
        // The earlier part stops the day before the edited one: for 10 April it ends on 9 April,
        // so the two parts don't share a day.
        earlier.recurrenceEndTime = scheduleTimeText(QDateTime(day.addDays(-1), m_start.time(), Qt::LocalTime));
        logPractice(QStringLiteral("edit recurrence schedule case. add old schedule recurrence end to schedule start "
                                   "date before(%1)")
                        .arg(earlier.recurrenceEndTime));
        kept.posts.append({m_attemptId + QStringLiteral("/earlier"), earlier});
    }
    // Applies when the user has moved the series dates away from the edited day, which would
    // otherwise have no schedule.
    if (m_recurrenceType != 0 && isOutsideSeries()) {
        kpquellarclient::zezedor::SScheduleInfo single = record;
        single.recurrenceType = kpquellarclient::zezedor::NoRecurrence;
        kept.posts.append({m_attemptId + QStringLiteral("/single"), single});
    }
    // Must come before the first post: a stop between the steps then leaves a record from which
    // they can be completed.
    change.keep(kept);
    int result = 0;
    for (const auto& post : qAsConst(kept.posts)) {
        if ((result = change.post(post.second, post.first)) != 0)
            break;
    }
    // The original is replaced after the added parts are in, and not at all if one of them failed.
    if (result == 0)
        result = change.putChanged(loaded, record, current, this);
    // A refused step takes back what went before it; one that may be stored is the outbox's to finish.
    if (result != 0 && !change.inDoubt())
        change.undo();
    return change.finish(result);
}

void CPracticeClinicScheduleDialog::slotAccept()
{
    // On failure the dialog stays open; validateTime has already warned and reset the fields.
    if (!validateTime(true))
        return;
    kpquellarclient::zezedor::SScheduleInfo record = makeRecord();
    // Edit mode without a schedule has nothing to replace and is handled as an addition.
    const bool editing = m_mode != 0 && m_pSchedule;
    if (editing) {
        const SScheduleShown now = shown();
        if (now == m_opened) {
            accept(); // nothing changed, nothing to store
            return;
        }
        // The two snapshots show which fields differ from what was first displayed, so untouched
        // ones can keep their loaded values.
        record = editedSchedule(m_pSchedule->toScheduleInfo(), record, m_opened, now);
    }
    if (!editing) {
        const int result = addSchedule(record);
        // When this returns false the dialog stays open with the input and the same attempt id for
        // another try.
        if (tellScheduleAdded(this, result, m_addOutcome, record))
            accept();
        return;
    }
    const int result = editSchedule(record);
    if (result == 0) {
        accept();
        return;
    }
    showScheduleSaveFailure(this, result);
}

void CPracticeClinicScheduleDialog::slotReject()
{
    reject();
}

void CPracticeClinicScheduleDialog::slotRecurrence(bool)
{
}

// Picking a type starts a new range from today to the same day next year, over any dates entered
// before. A click on the button that is already checked does this too. From 29 February,
// addYears(1) gives 28 February.
void CPracticeClinicScheduleDialog::slotRecurrTypeChanged()
{
    const QDate today = currentDate();
    m_form.edtRecurrenceStartDate->setDate(today);
    m_form.edtRecurrenceEndDate->setDate(today.addYears(1));
}

void CPracticeClinicScheduleDialog::slotDescriptionChanged()
{
    // limitScheduleDescription may change the text, which emits textChanged again. Without the
    // disconnect this slot would call itself.
    disconnect(m_form.edtScheduleDescription, &QPlainTextEdit::textChanged, this,
               &CPracticeClinicScheduleDialog::slotDescriptionChanged);
    limitScheduleDescription(m_form.edtScheduleDescription);
    connect(m_form.edtScheduleDescription, &QPlainTextEdit::textChanged, this,
            &CPracticeClinicScheduleDialog::slotDescriptionChanged);
}

} // namespace kalvora

using kalvora::msg;

CDeleteClinicScheduleDialog::CDeleteClinicScheduleDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CDeleteClinicScheduleDialog"));
    resize(500, 100);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_3"));
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("widgetDialogCenter"));
    auto* grid = new QGridLayout(center);
    grid->setObjectName(QStringLiteral("gridCenter_1"));
    // Both buttons have the same parent, which makes them exclusive without a button group. The
    // preset one matches the initial value of m_bDeleteOnlyCurrent.
    m_pRdoCurrent = new QRadioButton(msg("Delete only current schedule"), center);
    m_pRdoCurrent->setObjectName(QStringLiteral("rdoCurrent"));
    m_pRdoAll = new QRadioButton(msg("Delete all future recurrence schedule"), center);
    m_pRdoAll->setObjectName(QStringLiteral("rdoAll"));
    m_pRdoCurrent->setChecked(true);
    grid->addWidget(m_pRdoCurrent, 0, 0);
    grid->addWidget(m_pRdoAll, 1, 0);
    outer->addWidget(center, 0, 0);
    m_pButtonBox = buildButtonBox();
    translateButtonBox(m_pButtonBox);
    outer->addWidget(m_pButtonBox, 1, 0);
    setWindowTitle(msg("Delete Clinic Schedule"));
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CDeleteClinicScheduleDialog::slotClickedButtonBox);
    connect(m_pRdoCurrent, &QRadioButton::pressed, this, &CDeleteClinicScheduleDialog::slotCheckPressed);
    connect(m_pRdoAll, &QRadioButton::pressed, this, &CDeleteClinicScheduleDialog::slotCheckPressed);
}

// The choice is copied on acceptance. After a cancel isDeleteOnlyCurrent() still returns its
// initial true, so the caller has to look at the dialog's result first.
void CDeleteClinicScheduleDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    if (m_pButtonBox->buttonRole(pButton) == QDialogButtonBox::AcceptRole) {
        m_bDeleteOnlyCurrent = m_pRdoCurrent->isChecked();
        accept();
        return;
    }
    reject();
}

void CDeleteClinicScheduleDialog::slotCheckPressed()
{
}
