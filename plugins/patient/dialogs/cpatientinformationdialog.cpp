/*
 * One form shows, adds or edits a patient, in a mode fixed at construction. The constructor builds
 * the widgets, fills the lists from the server and sets the input rules; setPatientInfo() then
 * loads a record and, outside view mode, keeps a snapshot of what the form showed. OK runs
 * collectPatientInfo(), checkInput() and storePatient() in that order, and the dialog is accepted
 * only when the last two succeed. The doctor list is answered through a signal while the other
 * reads wait for their answer, so the doctor combos must come out right whether the record or the
 * list arrives first. The race cache and the last error code are shared by all instances.
 */
#include "cpatientinformationdialog.h"
#include "imagefile/imagefileloading.h"
#include "boundedpicture.h"

#include "appfolders.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "patient/x9ds/cpostpatientsr2.h"
#include "cbirthdateedit.h"
#include "chttpclient.h"
#include "clabelwithbutton.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patienthelpers.h"
#include "settings/cgetsettingvaluesp2.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "userfolders.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "x9ds/cgetdoctors.h"
#include "x9ds/cputattendingdoctorsforchartno.h"
#include "zezedor/cgetraces.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace kalvora {

namespace {

constexpr int kPhotoFileType = 10; // "PHI"
// Used when the clinic has no rule or it cannot be read.
const char kDefaultAllowedCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

// Shared by all instances. Set when a race, doctor list or attending doctor request finishes with
// an error; a later success does not reset it.
int s_lastErrorCode = 0;
// Race name to label, kept from the first good read until the program ends, so a change on the
// server is not seen before a restart. An empty answer leaves the cache empty, and the next call
// asks again.
QMap<QString, QString> s_raceCache;

void logLine(const char* component, Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(component, level, text);
}

int patientDialogWait()
{
    return CWaits::get("PATIENTDIALOG", CWaits::kTransfer);
}

// Sends the request and waits for its finish or the time-out; false when it
// could not be sent. *ok tells whether it finished without error. The wait
// takes the request over: `onFinished(ok)` reads it inside its finish.
bool sendAndWait(kpquellarclient::CApiBase* request, const char* name, bool* ok,
                 const std::function<void(bool)>& onFinished)
{
    *ok = false;
    // This lambda and the callers' onFinished capture locals by reference, so they may run only
    // while this call is still on the stack.
    const SServerWait wait = CBlockingCall::wait(request, patientDialogWait(), [] {}, [&](bool bNoError, int, int) {
        *ok = bNoError;
        onFinished(bNoError);
    });
    if (!wait.sent)
        return false;
    if (wait.timedOut())
        logLine("Main", Logsink::Debug, QStringLiteral("%1 : Not responding").arg(QLatin1String(name)));
    // True after a time-out too, as the request did go out. A caller that needs the answer must
    // look at *ok, which stays false unless the request finished without error.
    return true;
}

// Reads the request itself, so it is called inside the finish handler, while the request still
// exists.
QString failureLine(const char* name, const kpquellarclient::CApiBase* request)
{
    return QStringLiteral("%1 : QNetworkReply::NetworkError (%2), Quellar Response Error Code (%3)")
        .arg(QLatin1String(name))
        .arg(request->getNetworkError())
        .arg(request->getErrorCode());
}

// Without setting data a static default object stands in, so callers use the reference without a
// check.
const CSharingSettingData& sharingSettings()
{
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        return settings->refSharingSettingData();
    static const CSharingSettingData defaults;
    return defaults;
}

// A photo name from the server names a file inside the images folder only.
bool isPlainFileName(const QString& name)
{
    // The name is joined to the images folder later. Separators, a colon and the two dot entries
    // are refused because "../x.png" or "C:x.png" would lead out of that folder; "p1.png" passes.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..");
}

// The ":/" prefix marks a program resource; setPhoto() chooses the way to read a picture by it.
const char kDefaultPhoto[] = ":/images/img/img_patient.png";

QLabel* formLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedHeight(24);
    return l;
}

QLineEdit* formLineEdit(QWidget* parent, const char* name, int limit, const QString& placeholder = QString())
{
    auto* e = new QLineEdit(parent);
    // edit() finds the fields by this name, so it must match the literals used by the validators,
    // fillForm() and formValues().
    e->setObjectName(QLatin1String(name));
    e->setFixedHeight(26);
    // A stored text longer than the limit is shown cut. The snapshot of the form holds the same
    // cut text, so collectPatientInfo() sees no change and the record keeps the full one.
    e->setMaxLength(limit);
    e->setPlaceholderText(placeholder);
    return e;
}

QComboBox* formCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setFixedHeight(26);
    return c;
}

} // namespace

// The order of the steps matters: buildForm() comes first, the photo label must exist before
// setPhoto(), and the slots are connected after the default values are set, so that these raise no
// warnings. The attempt id is made once per dialog and used by each press of OK, so that presses
// repeated after a lost answer count as one add.
CPatientInformationDialog::CPatientInformationDialog(EDialogMode mode, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_mode(mode)
    , m_attemptId(kpquellarclient::CCreateBase::newAttemptId())
{
    buildForm();
    setWindowTitle(msg("PATIENT INFORMATION"));
    applyNameOption(QString(), QString());

    // "None" must stay the first entry: formValues() reads index 0 as no race, and selectRace()
    // falls back to it. The entries after it are sorted by race name, the map's key, and not by
    // the label shown.
    const QString none = msg("None");
    m_pCmbRace->addItem(none, none);
    const QMap<QString, QString> races = getRaceList();
    for (auto it = races.constBegin(); it != races.constEnd(); ++it)
        m_pCmbRace->addItem(it.value(), it.key());

    const CSharingSettingData::CEnvironment* env = sharingSettings().getEnvironment();
    if (m_mode == eEdit) {
        setWindowTitle(msg("EDIT PATIENT"));
        // The chart number is the key the update is sent under, so an edit cannot change it.
        m_pEdtChart->setReadOnly(true);
    } else if (m_mode == eAdd) {
        setWindowTitle(msg("ADD PATIENT"));
        // Only a new patient starts with the clinic's default race; a record loaded later selects
        // its own.
        selectRace(env->getRace());
    }
    m_pEdtChart->setMaxLength(250);

    // The data is the code kept in the record and the text only its translation, so look-ups go by
    // the data.
    m_pCmbGender->addItem(msg("Male"), QStringLiteral("M"));
    m_pCmbGender->addItem(msg("Female"), QStringLiteral("F"));
    m_pCmbGender->addItem(translate("messages2", "Other"), QStringLiteral("O"));

    m_pPhotoLabel = new CLabelWithButton(m_pWdgPhoto);
    m_pPhotoLabel->setObjectName(QStringLiteral("lblPatientInfoPhoto"));
    m_pPhotoLabel->setAlignment(Qt::AlignCenter);
    m_pPhotoLabel->setButtonText(msg("Open"));
    // The cast holds because buildIdentityRows() gives this widget a QGridLayout.
    static_cast<QGridLayout*>(m_pWdgPhoto->layout())->addWidget(m_pPhotoLabel, 0, 0);

    // With chart numbering on, the current time to the second is proposed as the number, in the
    // form 20240201_093005. The C locale keeps the digits plain ASCII, which the default character
    // set needs. A record set later replaces the proposal.
    if (env->isChartNumbering())
        m_pEdtChart->setText(QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss")));
    setPhoto(QLatin1String(kDefaultPhoto));
    requestDoctors();

    if (m_mode == eView) {
        // The search is recursive, so it also reaches the line edits inside composite widgets such
        // as the date edit.
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            edit->setReadOnly(true);
        m_pDteBirth->setReadOnly(true);
        for (QComboBox* combo : {m_pCmbGender, m_pCmbRace, m_pCmbDoctor1, m_pCmbDoctor2})
            combo->setEnabled(false);
        m_pPhotoLabel->setShowButtonOnHover(false);
        // Close has the reject role, so slotClickedButtonBox() ends the dialog without storing.
        m_pButtonBox->setStandardButtons(QDialogButtonBox::Close);
    } else {
        m_pButtonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }
    translateButtonBox(m_pButtonBox);

    auto* delegate = new QStyledItemDelegate(this);
    for (QComboBox* combo : {m_pCmbGender, m_pCmbRace, m_pCmbDoctor1, m_pCmbDoctor2})
        combo->setItemDelegate(delegate);
    m_pDteBirth->calendarWidget()->setFixedSize(260, 220);
    // A validator limits what is typed, but setText() is not held back by it: a stored value that
    // does not fit the pattern is still shown.
    auto validate = [this](const char* name, const QRegExp& pattern) {
        edit(name)->setValidator(new QRegExpValidator(pattern, edit(name)));
    };
    validate("edtPatientInfoNameFirst", createValidatorPattern(0, 255));
    validate("edtPatientInfoNameLast", createValidatorPattern(0, 255));
    validate("edtPatientInfoJob", createValidatorPattern(0, 255));
    validate("edtPatientInfoSocialID", createValidatorPattern(0, 255));
    validate("edtPatientInfoPhone", createPhoneNumberPattern());
    validate("edtPatientInfoMobile", createPhoneNumberPattern());
    validate("edtPatientInfoEmail", createEmailPattern());
    validate("edtPatientInfoZipcode", createValidatorPattern(0, 64));
    validate("edtPatientInfoAddress", createValidatorPattern(0, 1024));

    connect(m_pPhotoLabel, &CLabelWithButton::signalButtonClicked, this,
            &CPatientInformationDialog::slotPhotOpenClicked);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CPatientInformationDialog::slotClickedButtonBox);
    connect(m_pCmbDoctor1, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPatientInformationDialog::slotDoctorIndexChanged);
    connect(m_pCmbDoctor2, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPatientInformationDialog::slotDoctorIndexChanged);
    connect(m_pDteBirth, &QDateEdit::dateChanged, this, &CPatientInformationDialog::slotDOBChanged);
    connect(m_pEdtChart, &QLineEdit::textChanged, this, &CPatientInformationDialog::slotChangedChartNo);

    m_bRuleUnread = !loadAllowedCharacters();
    if (m_mode == eAdd && m_bRuleUnread) {
        // Put off to the event loop, because the message box takes as its parent this dialog,
        // which is still under construction here. Only an add is told: in an edit the number
        // cannot change.
        QTimer::singleShot(0, this, [this]() {
            warn(msg("WARNING"),
                 msg("The clinic's chart number rule could not be read.") + QLatin1Char('\n')
                     + msg("Letters, digits, \"-\" and \"_\" are allowed."));
        });
    }
}

CPatientInformationDialog::~CPatientInformationDialog() = default;

// The grid rows are fixed: identity in 0 to 5, the line in 6, the doctors in 7, the contact fields
// from 8 on. The contact rows come last because their tab order links widgets that the other two
// builders create.
void CPatientInformationDialog::buildForm()
{
    setObjectName(QStringLiteral("CPatientInformationDialog"));
    setFixedWidth(584);
    resize(584, 559);
    auto* outer = new QVBoxLayout(this);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* grid = new QGridLayout(center);
    grid->setObjectName(QStringLiteral("grlPatientInfo"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    outer->addWidget(center);

    buildIdentityRows(grid, center);
    auto* line = new QFrame(center);
    line->setObjectName(QStringLiteral("lineHorozontal_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 6, 0, 1, 2);

    buildDoctorRows(grid, center);
    buildContactRows(grid, center);

    m_pButtonBox = new QDialogButtonBox(this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setOrientation(Qt::Horizontal);
    m_pButtonBox->setCenterButtons(true);
    m_pButtonBox->setFixedHeight(46);
    outer->addWidget(m_pButtonBox);
}

// The photo and, beside it, chart number, name, gender, birth date and race.
void CPatientInformationDialog::buildIdentityRows(QGridLayout* grid, QWidget* center)
{
    m_pWdgPhoto = new QWidget(center);
    m_pWdgPhoto->setObjectName(QStringLiteral("wdgPatientInfoPhoto"));
    m_pWdgPhoto->setFixedSize(120, 120);
    auto* photoGrid = new QGridLayout(m_pWdgPhoto);
    photoGrid->setObjectName(QStringLiteral("grlPatientInfoPhoto"));
    photoGrid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(m_pWdgPhoto, 0, 0, 6, 1, Qt::AlignTop);

    m_pEdtChart = formLineEdit(center, "edtPatientInfoChart", 250);
    m_pEdtNameFirst = formLineEdit(center, "edtPatientInfoNameFirst", 255);
    m_pEdtNameLast = formLineEdit(center, "edtPatientInfoNameLast", 255);
    // The captions stay empty until applyNameOption() decides which name each field holds.
    m_pLblNameFirst = formLabel(center, "lblPatientInfoNameFirst", QString());
    m_pLblNameLast = formLabel(center, "lblPatientInfoNameLast", QString());
    m_pCmbGender = formCombo(center, "cmbPatientInfoGender");
    auto* birth = new CBirthDateEdit(center);
    m_pDteBirth = birth;
    m_pDteBirth->setObjectName(QStringLiteral("dtePatientInfoBirth"));
    m_pDteBirth->setFixedHeight(26);
    m_pDteBirth->setCalendarPopup(true);
    // The range includes days to come, so checkBirthDate() has to refuse those. A stored date
    // outside the range is shown as its nearest end, and an invalid one leaves the field as it
    // was; collectPatientInfo() keeps the record's own date in both cases while the field is
    // untouched.
    m_pDteBirth->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    m_pDteBirth->setDisplayFormat(getDateFormat());
    // Set before the slot is connected. Today passes checkBirthDate(), so an untouched field does
    // not hold up OK.
    m_pDteBirth->setDate(QDate::currentDate());
    // Told once the user leaves the field, not in the middle of the typing.
    connect(
        birth, &CBirthDateEdit::signalDateTyped, this,
        [this, birth](QDate date, QDate before) {
            // The connection is queued, so the message box opens after the edit has left the
            // handler that emitted the signal, not inside it. A refused date is replaced by the
            // one from before the typing.
            if (!checkBirthDate(date))
                birth->setDate(before);
        },
        Qt::QueuedConnection);
    connect(
        birth, &CBirthDateEdit::signalDateRefused, this,
        [this, birth](const QString& text, QDate) {
            // This only tells the user; the field's date is not set here. The format named is the
            // one the field shows, so the two cannot differ.
            warn(msg("WARNING"),
                 msg("\"%1\" is not a date.").arg(text) + QLatin1Char('\n')
                     + msg("Please enter the date of birth as %1.").arg(birth->displayFormat()));
        },
        Qt::QueuedConnection);
    // Shares the cell of the date edit. It stays hidden except in view mode, where fillForm()
    // swaps the two so that the date can be shown as text or masked.
    m_pEdtBirthText = formLineEdit(center, "edtPatientInfoBirthText", 64);
    m_pEdtBirthText->setReadOnly(true);
    m_pEdtBirthText->hide();
    m_pCmbRace = formCombo(center, "cmbPatientInfoRace");

    auto* upper = new QGridLayout();
    upper->setHorizontalSpacing(8);
    upper->setVerticalSpacing(2);
    upper->addWidget(formLabel(center, "lblPatientInfoChart", msg("Chart No.") + QStringLiteral("*")), 0, 0);
    upper->addWidget(m_pEdtChart, 0, 1, 1, 2);
    upper->addWidget(m_pLblNameFirst, 1, 1);
    upper->addWidget(m_pLblNameLast, 1, 2);
    upper->addWidget(formLabel(center, "lblPatientInfoName", msg("Name") + QStringLiteral("*")), 2, 0);
    upper->addWidget(m_pEdtNameFirst, 2, 1);
    upper->addWidget(m_pEdtNameLast, 2, 2);
    upper->addWidget(formLabel(center, "lblPatientInfoGender", msg("Gender")), 3, 0);
    upper->addWidget(m_pCmbGender, 3, 1, 1, 2);
    upper->addWidget(formLabel(center, "lblPatientInfoBirth", msg("Date of Birth")), 4, 0);
    upper->addWidget(m_pDteBirth, 4, 1, 1, 2);
    upper->addWidget(m_pEdtBirthText, 4, 1, 1, 2);
    upper->addWidget(formLabel(center, "lblPatientInfoRace", msg("Race")), 5, 0);
    upper->addWidget(m_pCmbRace, 5, 1, 1, 2);
    // Must stay the second item added to this grid, after the photo: applyNameOption() fetches
    // this layout as item 1.
    grid->addLayout(upper, 0, 1, 6, 1);
}

void CPatientInformationDialog::buildDoctorRows(QGridLayout* grid, QWidget* center)
{
    m_pCmbDoctor1 = formCombo(center, "cmbPatientInfoDoctor1");
    m_pCmbDoctor2 = formCombo(center, "cmbPatientInfoDoctor2");
    auto* doctors = new QGridLayout();
    doctors->setHorizontalSpacing(8);
    doctors->setVerticalSpacing(2);
    doctors->addWidget(formLabel(center, "lblPatientInfoDoctor1", msg("Doctor") + QStringLiteral(" 1")), 0, 0);
    doctors->addWidget(formLabel(center, "lblPatientInfoDoctor2", msg("Doctor") + QStringLiteral(" 2")), 0, 1);
    doctors->addWidget(m_pCmbDoctor1, 1, 0);
    doctors->addWidget(m_pCmbDoctor2, 1, 1);
    m_pLblDoctorsUnread = formLabel(center, "lblPatientInfoDoctorsUnread",
                                     msg("The attending doctors could not be read from the server."));
    m_pLblDoctorsUnread->setWordWrap(true);
    m_pLblDoctorsUnread->hide();
    doctors->addWidget(m_pLblDoctorsUnread, 2, 0, 1, 2);
    grid->addLayout(doctors, 7, 0, 1, 2);
}

// Job, social ID, phones, email and address, each a label over its field, in
// the tab order after the doctors.
void CPatientInformationDialog::buildContactRows(QGridLayout* grid, QWidget* center)
{
    const QString phoneHint = QStringLiteral("xxxx-xxxx-xxxx or xxxxxxxxxxxx");
    struct SRow
    {
        const char* labelName = nullptr;
        // Only marked for translation in the table below; msg() translates it when the row is
        // built.
        const char* text = nullptr;
        const char* editName = nullptr;
        int limit = 0;
        QString placeholder;
    };
    const SRow rows[] = {
        {"lblPatientInfoJob", QT_TRANSLATE_NOOP("messages", "Job"), "edtPatientInfoJob", 255, QString()},
        {"lblPatientInfoSocialID", QT_TRANSLATE_NOOP("messages", "Social ID"), "edtPatientInfoSocialID", 255, QString()},
        {"lblPatientInfoPhone", QT_TRANSLATE_NOOP("messages", "Phone"), "edtPatientInfoPhone", 64, phoneHint},
        {"lblPatientInfoMobile", QT_TRANSLATE_NOOP("messages", "Mobile"), "edtPatientInfoMobile", 64, phoneHint},
        {"lblPatientInfoEmail", QT_TRANSLATE_NOOP("messages", "Email"), "edtPatientInfoEmail", 255, QStringLiteral(" ID@example.com")},
        {"lblPatientInfoZipcode", QT_TRANSLATE_NOOP("messages", "Zip Code"), "edtPatientInfoZipcode", 64, QString()},
        {"lblPatientInfoAddress", QT_TRANSLATE_NOOP("messages", "Address"), "edtPatientInfoAddress", 1024, QString()},
    };
    // Each field takes two rows: the label for the job is in row 8 and its field in 9, and the
    // last of the seven, the address, ends in row 21.
    int r = 8;
    // setTabOrder() links two widgets at a time, so the pairs are set from first to last, and each
    // contact field is chained to the one before it, starting after the second doctor.
    QWidget* previous = m_pCmbDoctor2;
    setTabOrder(m_pEdtChart, m_pEdtNameFirst);
    setTabOrder(m_pEdtNameFirst, m_pEdtNameLast);
    setTabOrder(m_pEdtNameLast, m_pCmbGender);
    setTabOrder(m_pCmbGender, m_pDteBirth);
    setTabOrder(m_pDteBirth, m_pCmbRace);
    setTabOrder(m_pCmbRace, m_pCmbDoctor1);
    setTabOrder(m_pCmbDoctor1, m_pCmbDoctor2);
    for (const SRow& row : rows) {
        grid->addWidget(formLabel(center, row.labelName, msg(row.text)), r++, 0, 1, 2);
        QLineEdit* e = formLineEdit(center, row.editName, row.limit, row.placeholder);
        grid->addWidget(e, r++, 0, 1, 2);
        setTabOrder(previous, e);
        previous = e;
    }
}

// Null when no line edit has the name. The callers use the result unchecked, so a renamed field
// must be renamed at each call too.
QLineEdit* CPatientInformationDialog::edit(const char* objectName) const
{
    return findChild<QLineEdit*>(QLatin1String(objectName));
}

void CPatientInformationDialog::warn(const QString& title, const QString& text)
{
    showMessageBox(title, text, 2, this, true, false);
}

// Captions, texts and layout are set together, because the first field holds the first name only
// under option 1 and the last name otherwise. Jane Doe reads "Jane", "Doe" under option 1, "Doe",
// "Jane" under 0 and 2, and "Doe" alone under any other value. formValues() undoes this mapping
// and must change along with it.
void CPatientInformationDialog::applyNameOption(const QString& firstName, const QString& lastName)
{
    const int option = static_cast<int>(sharingSettings().getEnvironment()->getPatientNameOption());
    m_pEdtNameLast->setVisible(true);
    if (option == 1) {
        m_pLblNameFirst->setText(msg("First Name"));
        m_pLblNameLast->setText(msg("Last Name"));
        m_pEdtNameFirst->setText(firstName);
        m_pEdtNameLast->setText(lastName);
    } else if (option == 0 || option == 2) {
        m_pLblNameFirst->setText(msg("Last Name"));
        m_pLblNameLast->setText(msg("First Name"));
        m_pEdtNameFirst->setText(lastName);
        m_pEdtNameLast->setText(firstName);
    } else {
        m_pLblNameFirst->clear();
        m_pLblNameLast->clear();
        m_pEdtNameFirst->setText(lastName);
        m_pEdtNameLast->setText(firstName);
        // The hidden state also tells formValues() not to read this field, so the record's first
        // name is kept.
        m_pEdtNameLast->setVisible(false);
        // The one edit takes both columns.
        if (auto* upper = qobject_cast<QGridLayout*>(m_pEdtNameFirst->parentWidget()->layout()->itemAt(1)->layout())) {
            upper->removeWidget(m_pEdtNameFirst);
            upper->addWidget(m_pEdtNameFirst, 2, 1, 1, 2);
        }
    }
}

// The answer comes through a signal and may arrive before or after the record is set;
// fillDoctorCombos() handles both. The handler runs inside the request's own signal, so it frees
// the request with deleteLater() and not at once.
void CPatientInformationDialog::requestDoctors()
{
    auto* request = new kpquellarclient::x9ds::CGetDoctors(CCommonstore::getInstance().getHttpClient());
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, request](bool bNoError) {
        if (bNoError) {
            fillDoctorCombos(request->doctorNameList);
        } else {
            logLine("Main", Logsink::Debug, failureLine("CGetDoctors", request));
            s_lastErrorCode = request->errorCode;
            // An empty list still gives both combos their "None" entry.
            fillDoctorCombos(QStringList());
        }
        request->deleteLater();
    });
    if (request->send() != 0)
        delete request;
}

// Refilling the combos loses their selection, so it is made again from the record, if one with
// doctors is set.
void CPatientInformationDialog::fillDoctorCombos(const QStringList& names)
{
    for (QComboBox* combo : {m_pCmbDoctor1, m_pCmbDoctor2}) {
        // Clearing and adding entries changes the current index, which would otherwise call
        // slotDoctorIndexChanged() in the middle of the refill.
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(msg("None"));
        for (const QString& name : names)
            combo->addItem(name);
        combo->setCurrentIndex(0);
    }
    if (!m_patientInfo.getDoctorList().isEmpty())
        selectDoctors(doctorsToShow());
    // The snapshot may have been taken while the combos were still empty. Without this, doctors
    // selected by a late list would look like the user's change, and storePatient() would send
    // them.
    if (m_bFormFilled)
        m_filledForm.setDoctorList(formDoctors());
}

// The server's attending doctors win over those in the record, which are shown only for a new
// patient or when the read failed. May wait on the server, and runs both when a record is set and
// when the doctor list arrives.
QStringList CPatientInformationDialog::doctorsToShow() const
{
    const QStringList doctors = m_patientInfo.getDoctorList();
    if (doctors.isEmpty())
        return doctors;
    // A new patient has none on the server yet: a pre-filled record's are shown.
    if (m_mode == eAdd)
        return doctors;
    // Tells an empty answer from a failed read: an empty list that was read replaces the record's
    // doctors, a failed read does not.
    bool read = false;
    const QStringList attending = getAttendingDoctors(m_patientInfo.getChartNo(), &read);
    if (read)
        return attending;
    // Unread is not "none": the record's doctors stay shown and cannot be
    // changed, so that no list is stored over the one the server keeps.
    m_pLblDoctorsUnread->show();
    m_pCmbDoctor1->setEnabled(false);
    m_pCmbDoctor2->setEnabled(false);
    return doctors;
}

// The first name found goes to the first combo, later ones to the second. A name missing from the
// list uses up no combo: of X, B and C with X unknown, B lands in the first and C in the second.
// With more than two found, the last one takes the second combo.
void CPatientInformationDialog::selectDoctors(const QStringList& names)
{
    // Blocked, since setting the combos one after the other would otherwise run the duplicate
    // check on a half-made selection and warn about it.
    const QSignalBlocker b1(m_pCmbDoctor1);
    const QSignalBlocker b2(m_pCmbDoctor2);
    m_pCmbDoctor1->setCurrentIndex(0);
    m_pCmbDoctor2->setCurrentIndex(0);
    bool first = true;
    for (const QString& name : names) {
        QComboBox* combo = first ? m_pCmbDoctor1 : m_pCmbDoctor2;
        const int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0)
            continue;
        combo->setCurrentIndex(index);
        first = false;
    }
}

// Looks the race up by its key, not its label. One that starts with "*" and is not listed gets an
// entry of its own, which formValues() does not write back. Another unknown race shows as "None",
// yet the record keeps it as long as the combo is not changed.
void CPatientInformationDialog::selectRace(const QString& race)
{
    int index = m_pCmbRace->findData(race);
    if (index < 0 && race.startsWith(QLatin1Char('*'))) {
        m_pCmbRace->addItem(race, race);
        index = m_pCmbRace->findText(race);
    }
    m_pCmbRace->setCurrentIndex(index < 0 ? 0 : index);
}

void CPatientInformationDialog::setPhoto(const QString& path)
{
    // The default is the program's own; a patient's photo is the server's,
    // decoded behind the wall.
    QPixmap picture = QPixmap::fromImage(path.startsWith(QLatin1String(":/")) ? resourcePicture(path)
                                                                               : readPictureFile(path));
    // Scaling a null pixmap only logs a warning, so it is left out; the label then shows no
    // picture.
    if (!picture.isNull())
        picture = picture.scaled(m_pWdgPhoto->size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    m_pPhotoLabel->setPixmap(picture);
    m_pPhotoLabel->setAlignment(Qt::AlignCenter);
    m_pPhotoLabel->setImageFile(path);
    // Kept for the default and the stored photo as well; storePatient() uploads this path only
    // when m_bPhotoChosen is set.
    m_strShownPhoto = path;
}

void CPatientInformationDialog::setPatientInfo(const CPatientInfo& patient)
{
    m_patientInfo = patient;
    fillForm();
}

// For an add or edit the fields take the record's own values and a snapshot of the form follows. A
// view shows the texts of makePatientDisplayInfo() and takes no snapshot, since nothing is stored
// from it.
void CPatientInformationDialog::fillForm()
{
    const CPatientInfo& p = m_patientInfo;
    // May wait on the server, so it is asked once for both branches.
    const QStringList doctors = doctorsToShow();
    if (m_mode != eView) {
        m_pDteBirth->setDate(p.getDateOfBirth());
        edit("edtPatientInfoAddress")->setText(p.getAddress());
        if (m_mode == eEdit) {
            // The stored key: shown exactly as loaded.
            const QSignalBlocker blocker(m_pEdtChart);
            m_pEdtChart->setText(p.getChartNo());
        } else {
            // Signals stay on here: the pre-filled number of a new patient passes through
            // slotChangedChartNo() and loses characters the clinic's rule does not allow.
            m_pEdtChart->setText(p.getChartNo());
        }
        edit("edtPatientInfoEmail")->setText(p.getEmail());
        applyNameOption(p.getFirstName(), p.getLastName());
        // simplified() drops blanks around the stored code. An unknown code shows as "O", but the
        // record keeps its own unless the user changes the combo.
        const int gender = m_pCmbGender->findData(p.getGender().simplified());
        m_pCmbGender->setCurrentIndex(gender < 0 ? m_pCmbGender->findData(QStringLiteral("O")) : gender);
        edit("edtPatientInfoMobile")->setText(p.getMobile());
        edit("edtPatientInfoPhone")->setText(p.getPhone());
        edit("edtPatientInfoZipcode")->setText(p.getZipCode());
        selectDoctors(doctors);
        selectRace(p.getRace());
        edit("edtPatientInfoJob")->setText(p.getJob());
        edit("edtPatientInfoSocialID")->setText(p.getSocialID());
        if (!p.getPhotoIDName().isEmpty())
            setPhoto(getPhotoFilePath(p.getPhotoIDName()));
        // Read back from the widgets and not copied from the record, so it holds what the form was
        // able to show. It must follow the last field set above, or that field would later count
        // as changed by the user.
        m_filledForm = formValues();
        m_bFormFilled = true;
        return;
    }
    const SPatientDisplayInfo d = makePatientDisplayInfo(p);
    const CSharingSettingData::CPrivacyPolicy* policy = sharingSettings().getPrivacyPolicy();
    const bool privacy = policy->isUsePrivacyPolicySetting();
    edit("edtPatientInfoAddress")->setText(d.strAddress);
    m_pEdtChart->setText(d.strChartNo);
    edit("edtPatientInfoEmail")->setText(d.strEmail);
    applyNameOption(d.strFirstName, d.strLastName);
    int gender = m_pCmbGender->findData(d.strGender);
    // The display text may be none of the combo's codes; it then gets an entry of its own, so the
    // view shows it as it is.
    if (gender < 0) {
        m_pCmbGender->addItem(d.strGender);
        gender = m_pCmbGender->findText(d.strGender);
    }
    m_pCmbGender->setCurrentIndex(gender);
    edit("edtPatientInfoMobile")->setText(d.strMobile);
    edit("edtPatientInfoPhone")->setText(d.strPhone);
    edit("edtPatientInfoZipcode")->setText(d.strZipCode);
    edit("edtPatientInfoJob")->setText(d.strJob);
    edit("edtPatientInfoSocialID")->setText(d.strSocialID);
    // Masked only when both the policy and its birth date option are on, and with eight asterisks
    // whatever the date.
    m_pEdtBirthText->setText(privacy && policy->isUseAnonymizeDateOfBirth()
                                 ? QStringLiteral("********")
                                 : dateToString(p.getDateOfBirth(), getDateFormat()));
    m_pEdtBirthText->setFixedHeight(m_pDteBirth->height());
    m_pDteBirth->hide();
    m_pEdtBirthText->show();
    selectDoctors(doctors);
    selectRace(d.strRace);
    // A hidden photo is not even fetched: getPhotoFilePath() would download it into the images
    // folder.
    if (!p.getPhotoIDName().isEmpty() && !(privacy && policy->isUseAnonymizeProfilePhoto()))
        setPhoto(getPhotoFilePath(p.getPhotoIDName()));
}

// Filters typed and pasted text by the allowed characters, ignoring case, and keeps the cursor at
// its place: each character dropped to the left of it moves it back by one. "AB#1" with the cursor
// at 3 becomes "AB1" with the cursor at 2.
void CPatientInformationDialog::slotChangedChartNo(QString text)
{
    // The stored number is a key and must stay as it is, even when the clinic's present rule would
    // not allow it.
    if (m_mode == eEdit)
        return;
    QString filtered;
    int cursor = m_pEdtChart->cursorPosition();
    const int oldCursor = cursor;
    for (int i = 0; i < text.size(); ++i) {
        if (m_strAllowedCharacters.contains(text.at(i), Qt::CaseInsensitive))
            filtered.append(text.at(i));
        else if (i < oldCursor)
            --cursor;
    }
    // Text that needs no change is not set again, because setText() would move the cursor to the
    // end and clear the undo history.
    if (filtered == text)
        return;
    // Without the blocker the corrected text would enter this slot again.
    const QSignalBlocker blocker(m_pEdtChart);
    m_pEdtChart->setText(filtered);
    // Has to follow setText(), which moves the cursor.
    m_pEdtChart->setCursorPosition(qBound(0, cursor, filtered.size()));
}

// Keeps one doctor from being chosen twice: the combo just changed goes back to "None" and the
// other keeps its choice. sender() tells which one changed, so the slot does nothing when called
// directly.
void CPatientInformationDialog::slotDoctorIndexChanged(int)
{
    auto* changed = qobject_cast<QComboBox*>(sender());
    if (!changed)
        return;
    QComboBox* other = changed == m_pCmbDoctor1 ? m_pCmbDoctor2 : m_pCmbDoctor1;
    const QString text = changed->currentText();
    if (text != msg("None") && text == other->currentText()) {
        {
            // The blocker ends with this scope, so the combo's signals are on again before the
            // message box opens.
            const QSignalBlocker blocker(changed);
            changed->setCurrentIndex(0);
        }
        warn(msg("WARNING"),
             msg("The doctor you have chosen has already been selected as a doctor in charge."));
    }
}

// True for today and earlier. An invalid date passes as well, since QDate orders it before each
// valid one, so a record without a birth date can still be saved.
bool CPatientInformationDialog::checkBirthDate(const QDate& date)
{
    if (date <= QDate::currentDate())
        return true;
    warn(msg("WARNING"), msg("The entered date is greater than today's date.")
                                               + QLatin1Char('\n')
                                               + msg("Only a past date or today's date is available."));
    return false;
}

void CPatientInformationDialog::slotDOBChanged(QDate date)
{
    // A date being typed is checked once it is complete.
    if (const auto* birth = qobject_cast<const CBirthDateEdit*>(m_pDteBirth); birth && birth->isTyping())
        return;
    // The result is not needed here: the user is told, the date stays in the field, and
    // checkInput() refuses it at OK.
    checkBirthDate(date);
}

void CPatientInformationDialog::slotPhotOpenClicked(bool)
{
    CLocalSettingData* local = nullptr;
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        local = settings->getLocalSettingData();
    const QString start = getFileDialogStartFolder(local ? local->getLastSelectedPath() : QString());
    const QString file = QFileDialog::getOpenFileName(this, msg("Open Image"), start,
                                                      msg("Images") + QStringLiteral(" (*.bmp *.jpg *.png)"));
    // Empty when the user cancelled; the shown photo and the remembered folder then stay as they
    // are.
    if (file.isEmpty())
        return;
    setChosenPhoto(file);
    if (local)
        local->setLastSelectedPath(QFileInfo(file).absolutePath());
}

// The only place that marks the photo as chosen, so a default or stored photo is not uploaded by
// storePatient(). The mark is not cleared afterwards: an OK repeated after a failed save uploads
// the picture again.
void CPatientInformationDialog::setChosenPhoto(const QString& path)
{
    setPhoto(path);
    m_bPhotoChosen = true;
}

QStringList CPatientInformationDialog::formDoctors() const
{
    QStringList doctors;
    const QString none = msg("None");
    for (QComboBox* combo : {m_pCmbDoctor1, m_pCmbDoctor2}) {
        const QString text = combo->currentText();
        // A combo without entries, as before the doctor list has arrived, gives an empty text,
        // which counts as no doctor just as "None" does.
        if (!text.isEmpty() && text != none)
            doctors << text;
    }
    return doctors;
}

// Starts from a copy of the record, so what has no field here, such as the photo name, passes
// through unchanged. It changes no member, so it serves for the snapshot and for later comparisons
// with it.
CPatientInfo CPatientInformationDialog::formValues() const
{
    CPatientInfo p = m_patientInfo;
    p.setDateOfBirth(m_pDteBirth->date());
    p.setAddress(edit("edtPatientInfoAddress")->text());
    // A new number is taken in upper case, "k9001" as "K9001"; an edit keeps the stored spelling,
    // which the server knows the patient by.
    if (m_mode != eEdit)
        p.setChartNo(m_pEdtChart->text().toUpper());
    p.setEmail(edit("edtPatientInfoEmail")->text());
    p.setMobile(edit("edtPatientInfoMobile")->text());
    p.setPhone(edit("edtPatientInfoPhone")->text());
    p.setSocialID(edit("edtPatientInfoSocialID")->text());
    p.setZipCode(edit("edtPatientInfoZipcode")->text());
    p.setJob(edit("edtPatientInfoJob")->text());
    // The reverse of applyNameOption(): outside option 1 the first field holds the last name.
    if (static_cast<int>(sharingSettings().getEnvironment()->getPatientNameOption()) == 1) {
        p.setFirstName(m_pEdtNameFirst->text());
        p.setLastName(m_pEdtNameLast->text());
    } else {
        p.setLastName(m_pEdtNameFirst->text());
        // isVisibleTo() and not isVisible(), which is false for all fields while the dialog itself
        // is not shown yet, as it may be when fillForm() takes the snapshot.
        if (m_pEdtNameLast->isVisibleTo(this))
            p.setFirstName(m_pEdtNameLast->text());
    }
    p.setGender(m_pCmbGender->currentData().toString());
    p.setDoctorList(formDoctors());
    // "None" clears the race. No selection, or an entry starting with "*", leaves the race of the
    // record.
    if (m_pCmbRace->currentIndex() == 0) {
        p.setRace(QString());
    } else if (m_pCmbRace->currentIndex() > 0) {
        const QString race = m_pCmbRace->currentData().toString();
        if (!race.isEmpty() && !race.startsWith(QLatin1Char('*')))
            p.setRace(race);
    }
    return p;
}

void CPatientInformationDialog::collectPatientInfo()
{
    const CPatientInfo form = formValues();
    // Without a loaded record there is no snapshot to compare with, and the form's values are
    // taken whole.
    if (!m_bFormFilled) {
        m_patientInfo = form;
    } else {
        // What the form shows of the record and was not changed stays as the
        // record has it: a date the edit cannot show, a gender, race or doctor
        // that is not in its list.
        const CPatientInfo& filled = m_filledForm;
        CPatientInfo& p = m_patientInfo;
        // Copies a field only where the form differs from the snapshot. A birth date in 1890 is
        // shown as 1 January 1900; left alone, both sides read 1900, and the record keeps 1890.
        auto take = [&](auto get, auto set) {
            if ((form.*get)() != (filled.*get)())
                (p.*set)((form.*get)());
        };
        take(&CPatientInfo::getDateOfBirth, &CPatientInfo::setDateOfBirth);
        take(&CPatientInfo::getAddress, &CPatientInfo::setAddress);
        p.setChartNo(form.getChartNo()); // as typed, in upper case; an edit's stays as loaded
        take(&CPatientInfo::getEmail, &CPatientInfo::setEmail);
        take(&CPatientInfo::getMobile, &CPatientInfo::setMobile);
        take(&CPatientInfo::getPhone, &CPatientInfo::setPhone);
        take(&CPatientInfo::getSocialID, &CPatientInfo::setSocialID);
        take(&CPatientInfo::getZipCode, &CPatientInfo::setZipCode);
        take(&CPatientInfo::getJob, &CPatientInfo::setJob);
        take(&CPatientInfo::getFirstName, &CPatientInfo::setFirstName);
        take(&CPatientInfo::getLastName, &CPatientInfo::setLastName);
        take(&CPatientInfo::getGender, &CPatientInfo::setGender);
        take(&CPatientInfo::getDoctorList, &CPatientInfo::setDoctorList);
        take(&CPatientInfo::getRace, &CPatientInfo::setRace);
    }
    // Derived from the birth date, so it has to come after that date is settled.
    m_patientInfo.setAge(CPatientInfo::calculateAge(m_patientInfo.getDateOfBirth()));
}

// Checks m_patientInfo and not the widgets, so collectPatientInfo() must have run. The look-up on
// the server comes last, after the checks that need no request. False means the user has been told
// why.
bool CPatientInformationDialog::checkInput()
{
    const QString formError = msg("Input Form Error");
    if (m_patientInfo.getChartNo().isEmpty()) {
        warn(formError, msg("Please input the Chart Number."));
        return false;
    }
    // One of the two names is enough, which the layout with a single name field depends on.
    if (m_patientInfo.getFirstName().isEmpty() && m_patientInfo.getLastName().isEmpty()) {
        warn(formError, msg("Please input the name."));
        return false;
    }
    if (!checkBirthDate(m_patientInfo.getDateOfBirth()))
        return false;
    // After an add whose answer was lost, the patient found may be that add's
    // own: the add looks for it itself.
    if (m_mode == eAdd && !kpquellarclient::x9ds::CPostPatientsR2::addIsUnsettled(m_patientInfo.getChartNo(), m_attemptId)) {
        // Loaded into an object of its own, so the patient data shared by the program is not
        // touched. Only a record that comes back with this very number counts as a duplicate.
        CPatientData existing(CCommonstore::getInstance().getHttpClient());
        existing.loadPatientFromServer(m_patientInfo.getChartNo());
        if (existing.getPatientInfo().getChartNo() == m_patientInfo.getChartNo()) {
            warn(msg("Chart No. Error"),
                 msg("A patient with the same chart number already exists."));
            return false;
        }
    }
    return true;
}

bool CPatientInformationDialog::loadAllowedCharacters()
{
    // Set before the request goes out, so the chart number filter has a set to work with during
    // the wait and after each way the read can fail.
    m_strAllowedCharacters = QLatin1String(kDefaultAllowedCharacters);
    auto* request = new kpquellarclient::settings::CGetSettingValuesP2(CCommonstore::getInstance().getHttpClient());
    request->section = QStringLiteral("ChartNumber");
    request->key = QStringLiteral("allowedCharacters");
    connect(request, &kpquellarclient::CApiBase::signalError, this, [](QNetworkReply::NetworkError error) {
        logLine("Main", Logsink::Info, QStringLiteral("Failed to get allowed characters: %1").arg(int(error)));
    });
    bool ok = false;
    QString allowed;
    const bool sent = sendAndWait(request, "CGetSettingValuesP2", &ok, [&](bool bNoError) {
        if (bNoError) {
            if (!request->values.isEmpty())
                allowed = request->values.first().value;
        } else {
            logLine("Main", Logsink::Info, QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                               .arg(request->getNetworkError())
                                               .arg(request->getErrorCode()));
        }
    });
    if (!sent) {
        logLine("Main", Logsink::Warning, QStringLiteral("Failed to get allowed characters."));
        return false;
    }
    // No entry: the clinic has no rule; the default set applies.
    if (ok && !allowed.isEmpty())
        m_strAllowedCharacters = allowed;
    // False means the rule is unknown, which the constructor warns about. A clinic without a rule
    // gives true, with the default set in use.
    return ok;
}

QMap<QString, QString> CPatientInformationDialog::getRaceList(bool* read)
{
    // A cached list counts as read. Otherwise this is false until an answer says more, which also
    // covers the early return for a request not sent.
    if (read)
        *read = !s_raceCache.isEmpty();
    if (!s_raceCache.isEmpty())
        return s_raceCache;
    QMap<QString, QString> races;
    auto* request = new kpquellarclient::zezedor::CGetRaces(CCommonstore::getInstance().getHttpClient());
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, [](QNetworkReply::NetworkError error) {
        logLine("Main", Logsink::Info, QStringLiteral("Failed to fetch Race info: %1").arg(int(error)));
    });
    bool ok = false;
    const bool sent = sendAndWait(request, "CGetRaces", &ok, [&](bool bNoError) {
        if (bNoError) {
            for (const auto& race : qAsConst(request->races))
                races.insert(race.name, race.label);
        } else {
            logLine("Main", Logsink::Info, QStringLiteral("CGetRaces Error: NetworkError (%1), Error Code (%2)")
                                               .arg(request->getNetworkError())
                                               .arg(request->getErrorCode()));
            s_lastErrorCode = request->errorCode;
        }
    });
    if (!sent) {
        logLine("CommonModule", Logsink::Critical, QStringLiteral("Failed to fetch Race info."));
        return races;
    }
    // Only a good answer is cached; after a failed read the next call asks again.
    if (ok)
        s_raceCache = races;
    if (read)
        *read = ok;
    return races;
}

// An empty list has two meanings: with *read true the patient has no attending doctors, with false
// they are unknown. A caller that may store the list afterwards has to tell these apart.
QStringList CPatientInformationDialog::getAttendingDoctors(const QString& chartNo, bool* read)
{
    QStringList names;
    auto* request =
        new kpquellarclient::x9ds::CGetAttendingDoctorsForChartNo(CCommonstore::getInstance().getHttpClient());
    request->chartNo = chartNo;
    bool ok = false;
    // The return value is not needed: for a request not sent, or not answered in time, ok is still
    // false.
    sendAndWait(request, "CGetAttendingDoctorsForChartNo", &ok, [&](bool bNoError) {
        if (bNoError) {
            for (const QString& name : qAsConst(request->doctorNameList))
                names << name;
        } else {
            logLine("Main", Logsink::Debug, failureLine("CGetAttendingDoctorsForChartNo", request));
            s_lastErrorCode = request->errorCode;
        }
    });
    if (read)
        *read = ok;
    return names;
}

// The attending doctors are stored by a request of their own, after the patient. Tells the user
// itself when that fails, a time-out included, so callers need no further message.
bool CPatientInformationDialog::putAttendingDoctors(const QString& chartNo, const QStringList& names)
{
    auto* request =
        new kpquellarclient::x9ds::CPutAttendingDoctorsForChartNo(CCommonstore::getInstance().getHttpClient());
    request->chartNo = chartNo;
    request->doctorList = names;
    bool ok = false;
    sendAndWait(request, "CPutAttendingDoctorsForChartNo", &ok, [&](bool bNoError) {
        if (!bNoError) {
            logLine("Main", Logsink::Debug, failureLine("CPutAttendingDoctorsForChartNo", request));
            s_lastErrorCode = request->errorCode;
        }
    });
    if (!ok)
        warn(msg("WARNING"),
             msg("The patient was saved, but the attending doctors could not be saved."));
    return ok;
}

int CPatientInformationDialog::getLastErrorCode()
{
    return s_lastErrorCode;
}

// The images folder serves as a cache by file name. The path is returned only for a file that
// exists there; a refused name or a failed download gives an empty string.
QString CPatientInformationDialog::getPhotoFilePath(const QString& photoIDName)
{
    if (!isPlainFileName(photoIDName)) {
        logLine("Patient", Logsink::Warning, QStringLiteral("Refused patient photo name: %1").arg(photoIDName));
        return QString();
    }
    const QString folder = getImagesFolder();
    const QString path = QDir(folder).filePath(photoIDName);
    // A file already there is used without asking the server, so a picture changed under the same
    // name would not be fetched again.
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(folder);
    const int result = CFileTransferHelper::downloadPatientFileFromServer(
        CCommonstore::getInstance().getHttpClient(), kPhotoFileType, photoIDName, folder);
    // The file is looked for as well, because the result code alone does not show that it stands
    // at this path.
    if (result != 0 || !QFileInfo::exists(path)) {
        logLine("Patient", Logsink::Warning,
                QStringLiteral("Download Patient photoID from server failed %1 : %2").arg(photoIDName).arg(result));
        return QString();
    }
    return path;
}

// Keeps the save (add only), uploads a chosen photo, adds or updates the record, then sends the
// attending doctors. The photo goes first because the record carries the name the server gives it.
// True means the dialog may end, even when the photo or the doctors could not be stored, which the
// user has then been told; false leaves it open for another OK.
bool CPatientInformationDialog::storePatient()
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    // Remembered from before the upload: a failed save puts this name back, and a successful edit
    // may delete the file it names.
    const QString previousPhoto = m_patientInfo.getPhotoIDName();
    QString storedPhoto;
    bool uploaded = false;
    const bool adding = m_mode == eAdd;
    // A new patient (its photo, the add, its doctors) is one kept save: a
    // program that ends between the steps has the outbox finish it.
    const bool keptSave = adding
                          && CPatientData::keepPatientSave(
                              {m_patientInfo, m_attemptId, m_bPhotoChosen ? m_strShownPhoto : QString()});
    // A save the add is a step of is kept before the first step goes out
    // (it may move the chosen photo's file: then only once the photo went).
    if (adding && m_beforeAdd && (keptSave || !m_bPhotoChosen))
        m_beforeAdd(m_patientInfo, m_attemptId);
    // Only a chosen picture is uploaded; without one the patient keeps the
    // stored photo, or none, and the placeholder is shown. Read from the kept
    // copy where there is one: the chosen file may be moved by then.
    if (m_bPhotoChosen) {
        const QString photoFile = keptSave ? CPatientData::patientSavePhoto(m_attemptId) : m_strShownPhoto;
        const int upload = CFileTransferHelper::uploadPatientPhoto(client, photoFile, &storedPhoto);
        // A good result without a name counts as a failure, since an empty name would take the
        // photo off the record.
        uploaded = upload == 0 && !storedPhoto.isEmpty();
        if (uploaded) {
            m_patientInfo.setPhotoIDName(storedPhoto);
            if (keptSave)
                CPatientData::notePatientPhoto(m_attemptId, storedPhoto);
        } else {
            // Not the end of the save: the patient is stored with the photo name it had.
            logLine("Patient", Logsink::Warning,
                    QStringLiteral("Upload Patient photoID to server failed %1 : %2").arg(photoFile).arg(upload));
            warn(msg("WARNING"),
                 msg("The patient photo could not be uploaded; the previous photo is kept."));
        }
    }

    CPatientData* data = CCommonstore::getInstance().getPatientData();
    if (!data) {
        if (keptSave)
            CPatientData::takePatientSave(m_attemptId);
        return false;
    }
    // A copy, because m_patientInfo is replaced by the server's record after an edit, while the
    // doctors are still to be sent under this number.
    const QString chartNo = m_patientInfo.getChartNo();
    // Filled by an add only; for an edit it keeps this value.
    int outcome = kpquellarclient::CCreateBase::eNotSent;
    // An edit takes only the fields changed here onto the server's current
    // record, asking where another workstation changed the same one.
    CPatientInfo nowStored;
    // For most adds this is the second call. It hands over the record with the name of the
    // uploaded photo, which the first call could not know, so the callback must accept more than
    // one call with the same attempt id.
    if (adding && m_beforeAdd)
        m_beforeAdd(m_patientInfo, m_attemptId);
    const int result = adding ? data->addPatientToServer(m_patientInfo, m_attemptId, &outcome)
                              : data->updatePatientOnServer(chartNo, m_patientInfo, this, &nowStored);
    if (keptSave && result != 0) {
        // Settled, the save is done; in doubt, the outbox (or the next OK) finishes it.
        if (outcome == kpquellarclient::CCreateBase::eUnchecked)
            CPatientData::releasePatientSave(m_attemptId);
        else
            CPatientData::takePatientSave(m_attemptId);
    } else if (keptSave) {
        // Noted before the doctors are sent, so that the kept save shows the add as done if the
        // program ends in between.
        CPatientData::notePatientAdded(m_attemptId);
    }
    // simplified() closes the gaps a missing name leaves, giving "Doe (K9001)". The strings go
    // into one arg() call, so a "%1" inside a name is not taken for a place to fill.
    const QString who =
        QStringLiteral("%1 %2 (%3)").arg(m_patientInfo.getFirstName(), m_patientInfo.getLastName(), chartNo).simplified();
    // With result 0 the save goes on to the doctors as usual. Otherwise it ends here, ahead of the
    // branch below that would delete the uploaded photo.
    if (adding && outcome == kpquellarclient::CCreateBase::eFoundEarlier) {
        // An earlier press's patient, found on the server, took this press's fields (or could not).
        kalvora::tellCreateOutcome(outcome, result == 0 ? 0 : data->getLastErrorCode(), msg("The patient %1").arg(who),
                                   this);
        if (result != 0)
            return true; // that patient is there: the dialog ends rather than add a second one
    }
    if (result != 0) {
        logLine("Main", Logsink::Debug,
                adding ? QStringLiteral("Add patient to server failed : %1").arg(result)
                       : QStringLiteral("Update patient to server failed %1 : %2").arg(chartNo).arg(result));
        const int code = data->getLastErrorCode();
        // The answer was lost and the server could not be asked: the patient
        // may hold the new photo, and the next OK looks for the patient first.
        const bool mayBeStored = adding && code == kpquellarclient::CCreateBase::kMayBeStored;
        if (!mayBeStored) {
            // The new photo belongs to no patient.
            if (uploaded)
                CFileTransferHelper::deletePatientFileFromServer(client, kPhotoFileType, storedPhoto);
            // The name of the deleted photo must not stay in the record, or the next OK would
            // store it.
            m_patientInfo.setPhotoIDName(previousPhoto);
        }
        // A lost answer gets a message of its own. A patient found but unsure is told as that, any
        // other doubt as unchecked, and an add known not to have been stored as not found. The
        // dialog stays open in each case.
        if (adding && (mayBeStored || code == kpquellarclient::CCreateBase::kNotStoredAfterLoss)) {
            kalvora::tellCreateOutcome(mayBeStored ? (outcome == kpquellarclient::CCreateBase::eFoundUnsure
                                                              ? outcome
                                                              : int(kpquellarclient::CCreateBase::eUnchecked))
                                                   : kpquellarclient::CCreateBase::eNotFound,
                                       code, msg("The patient %1").arg(who), this);
            return false;
        }
        if (!adding && result == CPatientData::kGone) {
            warn(msg("WARNING"), msg("The patient was removed or given another chart number on another workstation "
                                     "since it was shown here; it was not changed."));
            return false;
        }
        warn(msg("WARNING"),
             QStringLiteral("%1\n(error code: %2)")
                 .arg(adding ? msg("Failed to add the patient.")
                             : msg("Failed to update the patient."))
                 .arg(code));
        return false;
    }
    // An edit sends the attending doctors only when the user changed them
    // and the stored record took them.
    const QStringList doctors = m_patientInfo.getDoctorList();
    // An add has no stored list to compare with, so its doctors count as changed. An edit compares
    // the combos with the snapshot.
    bool doctorsChanged = adding || formValues().getDoctorList() != m_filledForm.getDoctorList();
    if (!adding) {
        // The photo the server names now: a new one that lost to the other
        // workstation's goes, and so does the one it replaced.
        const QString namedNow = nowStored.getPhotoIDName();
        // Take P1 as the previous photo and P2 as the one just uploaded. If the server now names
        // P2, only P1 is deleted; if it still names P1, only P2 goes; if another workstation
        // stored P3, both go. The file the server names is thus never deleted.
        if (uploaded && namedNow != storedPhoto)
            CFileTransferHelper::deletePatientFileFromServer(client, kPhotoFileType, storedPhoto);
        if (uploaded && !previousPhoto.isEmpty() && previousPhoto != storedPhoto && previousPhoto != namedNow)
            CFileTransferHelper::deletePatientFileFromServer(client, kPhotoFileType, previousPhoto);
        doctorsChanged = doctorsChanged && nowStored.getDoctorList() == doctors;
        // The dialog now holds the record as the server has it, with changes made on other
        // workstations.
        m_patientInfo = nowStored;
    }
    // The request is sent only when there are doctors and they changed. The other cases count as
    // stored, so that a kept save can be closed.
    const bool doctorsStored = doctors.isEmpty() || !doctorsChanged || putAttendingDoctors(chartNo, doctors);
    // The doctors not stored wait in the outbox with the new patient's save.
    if (keptSave && doctorsStored)
        CPatientData::takePatientSave(m_attemptId);
    else if (keptSave)
        CPatientData::releasePatientSave(m_attemptId);
    return true;
}

void CPatientInformationDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    // Each button without the accept role closes the dialog without storing, and in view mode each
    // button does.
    if (m_pButtonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole || m_mode == eView) {
        reject();
        return;
    }
    // Copied before anything is collected, because storePatient() may return false with the name
    // of an uploaded photo still in the record.
    const CPatientInfo before = m_patientInfo;
    collectPatientInfo();
    // The order matters: checkInput() reads what was just collected, and nothing is stored unless
    // it passes. Both have told the user about a refusal, so no message follows here.
    if (!checkInput() || !storePatient()) {
        // What was typed stays in the form; OK reads it again.
        m_patientInfo.setPhotoIDName(before.getPhotoIDName());
        return;
    }
    accept();
}

} // namespace kalvora
