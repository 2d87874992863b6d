/*
 * Adds or edits one patient appointment, without recurrence. setPatient supplies the patient for a
 * new appointment, while setSchedule loads an existing one and takes a snapshot of the form. As
 * the user presses OK, validateTime moves the times from the widgets into m_start and m_end, from
 * which slotAccept builds the record. A new appointment is posted under the dialog's attempt id;
 * an edit is compared with the snapshot and then applied to the record as the server holds it at
 * that moment.
 */
#include "cpracticescheduledialog.h"

#include "ccreatebase.h"
#include "cschedulechange.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "practice/cpracticeshelper.h"
#include "translation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kalvora {

namespace {

constexpr int kWarningIcon = 2;

// Names are masked when the privacy policy is on and its anonymize option is set; one of the two
// isn't enough. Without setting data the answer is false.
bool maskNames()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return false;
    const CSharingSettingData::CPrivacyPolicy* policy = settings->refSharingSettingData().getPrivacyPolicy();
    return policy->isUsePrivacyPolicySetting() && policy->isUseAnonymizeName();
}

} // namespace

// The attempt id is created here and not in slotAccept, so repeated presses of OK send one and the
// same id.
CPracticeScheduleDialog::CPracticeScheduleDialog(int mode, const kpquellarclient::zezedor::SPracticeHours* hours,
                                                 QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_mode(mode)
    , m_attemptId(kpquellarclient::CCreateBase::newAttemptId())
    , m_pPracticeHours(hours)
{
    setObjectName(QStringLiteral("CPracticeScheduleDialog"));
    resize(484, 442);
    setFixedWidth(484);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(msg(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    m_form.cmbScheduleDoctor = new QComboBox(this);
    m_form.edtSchedulePatient = new QLineEdit(this);
    // The patient is set by setPatient or setSchedule and can't be typed, so the text can't drift
    // from the patient that is stored.
    m_form.edtSchedulePatient->setReadOnly(true);
    m_form.edtSchedulePatient->setMaxLength(256);
    m_form.edtScheduleStartDate = new QDateEdit(this);
    m_form.edtScheduleStartTime = new QTimeEdit(this);
    m_form.edtScheduleEndTime = new QTimeEdit(this);
    m_form.edtScheduleEndDate = new QDateEdit(this);
    m_form.cmbScheduleChair = new QComboBox(this);
    m_form.edtScheduleDescription = new QPlainTextEdit(this);
    m_form.edtScheduleDescription->setMinimumHeight(140);

    grid->addWidget(label("lblScheduleDoctor", "Doctor"), 0, 0);
    grid->addWidget(named(m_form.cmbScheduleDoctor, "cmbScheduleDoctor"), 0, 1, 1, 2);
    grid->addWidget(label("lblSchedulePatient", "Patient Name"), 1, 0);
    grid->addWidget(named(m_form.edtSchedulePatient, "edtSchedulePatient"), 1, 1, 1, 2);
    grid->addWidget(label("lblScheduleStartDate", "Start Time"), 2, 0);
    grid->addWidget(named(m_form.edtScheduleStartDate, "edtScheduleStartDate"), 2, 1);
    grid->addWidget(named(m_form.edtScheduleStartTime, "edtScheduleStartTime"), 2, 2);
    grid->addWidget(label("lblScheduleEndDate", "End Time"), 3, 0);
    grid->addWidget(named(m_form.edtScheduleEndDate, "edtScheduleEndDate"), 3, 1);
    grid->addWidget(named(m_form.edtScheduleEndTime, "edtScheduleEndTime"), 3, 2);
    grid->addWidget(label("lblScheduleChair", "Chair"), 4, 0);
    grid->addWidget(named(m_form.cmbScheduleChair, "cmbScheduleChair"), 4, 1, 1, 2);
    grid->addWidget(label("lblScheduleDescription", "Description"), 5, 0, Qt::AlignTop);
    grid->addWidget(named(m_form.edtScheduleDescription, "edtScheduleDescription"), 5, 1, 1, 2);
    outer->addLayout(grid);
    m_form.buttonBox = buildButtonBox();
    translateButtonBox(m_form.buttonBox);
    outer->addWidget(m_form.buttonBox);

    setWindowTitle(msg(m_mode == 0 ? "ADD SCHEDULE" : "EDIT SCHEDULE"));
    // The editors are set up before setScheduleTime or setSchedule puts values in, so those values
    // meet the final settings of the fields.
    setupScheduleDateEdit(m_form.edtScheduleStartDate);
    setupScheduleDateEdit(m_form.edtScheduleEndDate);
    setupScheduleTimeEdit(m_form.edtScheduleStartTime, m_pPracticeHours);
    setupScheduleTimeEdit(m_form.edtScheduleEndTime, m_pPracticeHours);
    fillScheduleChairs(m_form.cmbScheduleChair);
    // An appointment ends on the day it starts: validateTime builds both times from the start
    // date, and this field isn't read there.
    m_form.edtScheduleEndDate->hide();

    connect(m_form.buttonBox, &QDialogButtonBox::accepted, this, &CPracticeScheduleDialog::slotAccept);
    connect(m_form.buttonBox, &QDialogButtonBox::rejected, this, &CPracticeScheduleDialog::slotReject);
    connect(m_form.edtScheduleDescription, &QPlainTextEdit::textChanged, this,
            &CPracticeScheduleDialog::slotDescriptionChanged);
}

void CPracticeScheduleDialog::showEvent(QShowEvent*)
{
}

void CPracticeScheduleDialog::setDoctorList(const DoctorList& doctors, int index)
{
    fillScheduleDoctors(m_form.cmbScheduleDoctor, doctors, index);
}

// A patient without a chart number is ignored, leaving the name field and m_patient as they were.
// The field is for display; m_patient is what slotAccept puts into a new record.
void CPracticeScheduleDialog::setPatient(const CPatientInfo& patient)
{
    if (patient.getChartNo().isEmpty())
        return;
    // In the order the patient list names patients, as when editing.
    const SPatientDisplayInfo shown = makePatientDisplayInfo(patient);
    m_form.edtSchedulePatient->setText(formatPatientName(shown.strFirstName, shown.strLastName));
    m_patient = patient;
}

// The pointer is kept and read again in slotAccept, so the schedule has to live that long. Null
// leaves the form untouched, and OK then adds an appointment.
void CPracticeScheduleDialog::setSchedule(ScheduleData* schedule)
{
    m_pSchedule = schedule;
    if (!schedule)
        return;
    // The combo boxes must hold their entries by now: the chairs are filled by the constructor,
    // the doctors by setDoctorList.
    m_form.cmbScheduleDoctor->setCurrentText(schedule->docName);
    m_form.cmbScheduleChair->setCurrentText(schedule->chairName);
    // Copies, since setScheduleTime takes references and may change the end.
    QDateTime start = schedule->start;
    QDateTime end = schedule->end;
    setScheduleTime(start, end);
    m_form.edtScheduleDescription->setPlainText(schedule->description);
    const QString name = formatPatientName(schedule->patFirstName, schedule->patLastName);
    // The mask affects the display; slotAccept doesn't take the name from this field.
    m_form.edtSchedulePatient->setText(maskText(name, maskNames(), false));
    // Last, after the widgets have made their own adjustments, so that opening and accepting
    // without an edit compares as equal.
    m_opened = shown();
}

SScheduleShown CPracticeScheduleDialog::shown() const
{
    return shownScheduleFields(m_form);
}

// Calls with true must not follow each other directly: a second connect would make each slot run
// twice per change. setScheduleTime keeps to this by disconnecting first. On its first call there
// is no connection yet, and the disconnect does nothing.
void CPracticeScheduleDialog::connectTimeEdits(bool on)
{
    if (on) {
        connect(m_form.edtScheduleStartDate, &QDateEdit::userDateChanged, this, &CPracticeScheduleDialog::slotChangeDate);
        connect(m_form.edtScheduleStartTime, &QTimeEdit::userTimeChanged, this, &CPracticeScheduleDialog::slotChangeTime);
        connect(m_form.edtScheduleEndTime, &QTimeEdit::userTimeChanged, this, &CPracticeScheduleDialog::slotChangeTime);
    } else {
        disconnect(m_form.edtScheduleStartDate, &QDateEdit::userDateChanged, this,
                   &CPracticeScheduleDialog::slotChangeDate);
        disconnect(m_form.edtScheduleStartTime, &QTimeEdit::userTimeChanged, this,
                   &CPracticeScheduleDialog::slotChangeTime);
        disconnect(m_form.edtScheduleEndTime, &QTimeEdit::userTimeChanged, this,
                   &CPracticeScheduleDialog::slotChangeTime);
    }
}

// Shows the times and makes them the accepted state that validateTime falls back to. The edits are
// disconnected meanwhile, so values set by the program don't reach the slots meant for user input.
void CPracticeScheduleDialog::setScheduleTime(QDateTime& start, QDateTime& end)
{
    connectTimeEdits(false);
    m_form.edtScheduleStartDate->setDate(start.date());
    m_form.edtScheduleStartTime->setTime(start.time());
    // The adjusted end goes back to the caller and into m_end, so the stored time is the one on
    // display.
    end = QDateTime(end.date(), shownEndTime(end.time()), Qt::LocalTime);
    m_form.edtScheduleEndTime->setTime(end.time());
    connectTimeEdits(true);
    m_start = start;
    m_end = end;
}

QString CPracticeScheduleDialog::getDoctorName() const
{
    return scheduleComboText(m_form.cmbScheduleDoctor);
}

// Accepts a start strictly before the end: 09:00 to 09:30 passes, 09:00 to 09:00 doesn't. With
// commit, success updates m_start and m_end, and failure puts the last accepted values back before
// the warning. Without commit nothing changes and no message appears.
bool CPracticeScheduleDialog::validateTime(bool commit)
{
    const QDate date = m_form.edtScheduleStartDate->date();
    const QTime startTime = m_form.edtScheduleStartTime->time();
    const QTime endTime = m_form.edtScheduleEndTime->time();
    if (startTime < endTime) {
        if (commit) {
            m_start = QDateTime(date, startTime, Qt::LocalTime);
            m_end = QDateTime(date, endTime, Qt::LocalTime);
        }
        return true;
    }
    if (commit) {
        // Copies, because setScheduleTime takes references and also assigns to m_start and m_end.
        QDateTime start = m_start;
        QDateTime end = m_end;
        setScheduleTime(start, end);
        showMessageBox(msg("WARNING"),
                       msg("End Time can not be earlier than Start Time."), kWarningIcon, this);
    }
    return false;
}

void CPracticeScheduleDialog::slotAccept()
{
    // Has to run first, as the timestamps below come from m_start and m_end.
    if (!validateTime(true))
        return;
    kpquellarclient::zezedor::SScheduleInfo info;
    info.id = -1;
    info.startTimestamp = scheduleTimeText(m_start);
    info.endTimestamp = scheduleTimeText(m_end);
    info.type = 0;
    info.docName = scheduleComboText(m_form.cmbScheduleDoctor);
    info.chairName = scheduleComboText(m_form.cmbScheduleChair);
    info.description = m_form.edtScheduleDescription->toPlainText();
    // m_patient is filled by setPatient, not by setSchedule. In an edit, editedSchedule therefore
    // gets the loaded record along with this one.
    info.chartNo = m_patient.getChartNo();
    info.patFirstName = m_patient.getFirstName();
    info.patLastName = m_patient.getLastName();
    info.recurrenceType = kpquellarclient::zezedor::NoRecurrence;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    // A failure value until one of the branches sets the real result.
    int result = -1;
    if (m_mode == 0 || !m_pSchedule) {
        int outcome = 0;
        // The outcome tells more than the result does, and tellScheduleAdded needs both to decide
        // whether the dialog may close. Otherwise it stays open with the input.
        result = CPracticesHelper::postSchedule(client, info, nullptr, &outcome, m_attemptId);
        if (tellScheduleAdded(this, result, outcome, info))
            accept();
        return;
    } else {
        // Compared before the server is contacted, so an unchanged appointment costs no request.
        const SScheduleShown now = shown();
        if (now == m_opened) {
            accept(); // nothing changed, nothing to store
            return;
        }
        const kpquellarclient::zezedor::SScheduleInfo loaded = m_pSchedule->toSeriesInfo();
        // The loaded record is the base, and the two snapshots show which of its fields the user
        // changed.
        info = editedSchedule(loaded, info, m_opened, now);
        // Only what this window changed goes onto the server's record as it is now.
        CScheduleChange change(client);
        kpquellarclient::zezedor::SScheduleInfo current;
        // Reads the server's record first; if that fails, nothing is written and the result goes
        // to the failure message below.
        result = change.readCurrent(loaded, info, &current);
        if (result == 0)
            result = change.putChanged(loaded, info, current, this);
    }
    if (result == 0) {
        accept();
        return;
    }
    showScheduleSaveFailure(this, result);
}

void CPracticeScheduleDialog::slotReject()
{
    reject();
}

void CPracticeScheduleDialog::slotChangeDate(QDate)
{
}

void CPracticeScheduleDialog::slotChangeTime()
{
}

void CPracticeScheduleDialog::slotDescriptionChanged()
{
    // Cutting the text to its limit would emit textChanged and enter this slot again, so it is
    // disconnected around the call. It must be connected again afterwards, or later typing would
    // no longer be limited.
    disconnect(m_form.edtScheduleDescription, &QPlainTextEdit::textChanged, this,
               &CPracticeScheduleDialog::slotDescriptionChanged);
    limitScheduleDescription(m_form.edtScheduleDescription);
    connect(m_form.edtScheduleDescription, &QPlainTextEdit::textChanged, this,
            &CPracticeScheduleDialog::slotDescriptionChanged);
}

} // namespace kalvora
