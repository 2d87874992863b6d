/*
 * Shows the current patient of the common store in read-only fields below a photo, and opens the
 * detail dialog on request. updatePatientInfo is the way in: it reads the patient afresh, fills
 * the fields from a display copy, then sets race and photo through their own helpers. Without
 * patient data or a chart number it falls back to resetPatientInfo, which empties the fields. The
 * privacy policy is looked up again on each update, so a changed setting shows with the next one.
 */
#include "cpatientinfoframe.h"
#include "imagefile/imagefileloading.h"

#include "cpatientinformationdialog.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

using kalvora::msg;

namespace {

const char* const kDefaultPhoto = ":/images/img/img_patient.png";

const kalvora::CSharingSettingData::CPrivacyPolicy* privacyPolicy()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData()->getPrivacyPolicy() : nullptr;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedHeight(24);
    return label;
}

QLineEdit* makeEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedHeight(26);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

CPatientInfoFrame::CPatientInfoFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CPatientInfoFrame"));
    setFixedWidth(358);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 12, 20, 20);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);

    // row is the next free grid row: a widget that spans the full width takes it and steps on,
    // while two widgets on one line share it and only the second steps on.
    int row = 0;
    grid->addWidget(makeLabel(QStringLiteral("lblPatientInfoTitle"), msg("Patient Information"), this), row++, 0, 1, 3);

    auto* photoRow = new QHBoxLayout;
    photoRow->addStretch();
    auto* photoBox = new QWidget(this);
    photoBox->setObjectName(QStringLiteral("wdgPatientInfoPhoto"));
    // The box is fixed at 120 by 120 and its layout keeps 2 pixels free on each side, which leaves
    // the label 116 by 116. updatePhoto subtracts the same 4 pixels, so the two places must change
    // together.
    photoBox->setFixedSize(120, 120);
    auto* photoLayout = new QHBoxLayout(photoBox);
    photoLayout->setContentsMargins(2, 2, 2, 2);
    m_pLblPhoto = new QLabel(photoBox);
    m_pLblPhoto->setObjectName(QStringLiteral("lblPatientInfoPhoto"));
    m_pLblPhoto->setAlignment(Qt::AlignCenter);
    photoLayout->addWidget(m_pLblPhoto);
    photoRow->addWidget(photoBox);
    photoRow->addStretch();
    grid->addLayout(photoRow, row++, 0, 1, 3);

    auto gap = [&](int height) { grid->addItem(new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed), row++, 0); };
    gap(6);
    grid->addWidget(makeLabel(QStringLiteral("lblPatientInfoChartNo"), msg("Chart No."), this), row++, 0, 1, 3);
    m_pEdtChart = makeEdit(QStringLiteral("edtPatientInfoChart"), this);
    grid->addWidget(m_pEdtChart, row++, 0, 1, 3);
    gap(6);
    grid->addWidget(makeLabel(QStringLiteral("lblPatientInfoName"), msg("Name"), this), row++, 0, 1, 3);
    m_pEdtName = makeEdit(QStringLiteral("edtPatientInfoName"), this);
    grid->addWidget(m_pEdtName, row++, 0, 1, 3);
    gap(6);
    grid->addWidget(makeLabel(QStringLiteral("lblPatientInfoGender"), msg("Gender / Age"), this), row, 0, 1, 2);
    grid->addWidget(makeLabel(QStringLiteral("lblPatientInfoBirth"), msg("Date of Birth"), this), row++, 2);
    m_pEdtGender = makeEdit(QStringLiteral("edtPatientInfoGender"), this);
    m_pEdtBirth = makeEdit(QStringLiteral("edtPatientInfoBirth"), this);
    grid->addWidget(m_pEdtGender, row, 0, 1, 2);
    grid->addWidget(m_pEdtBirth, row++, 2);
    gap(6);
    grid->addWidget(makeLabel(QStringLiteral("lblPatientInfoDoctor1"), msg("Doctor") + QStringLiteral(" 1"), this), row++, 0, 1, 3);
    m_pEdtDoctor = makeEdit(QStringLiteral("edtPatientInfoDoctor1"), this);
    grid->addWidget(m_pEdtDoctor, row++, 0, 1, 3);
    gap(6);
    grid->addWidget(makeLabel(QStringLiteral("lblPatientInfoRace"), msg("Race"), this), row++, 0, 1, 3);
    m_pEdtRace = makeEdit(QStringLiteral("edtPatientInfoRace"), this);
    grid->addWidget(m_pEdtRace, row++, 0, 1, 3);
    gap(14);
    m_pBtnDetails = new QPushButton(msg("View Details"), this);
    m_pBtnDetails->setObjectName(QStringLiteral("pushButton"));
    m_pBtnDetails->setFixedHeight(26);
    grid->addWidget(m_pBtnDetails, row++, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    setTabOrder(m_pEdtChart, m_pEdtName);
    setTabOrder(m_pEdtName, m_pEdtGender);
    setTabOrder(m_pEdtGender, m_pEdtBirth);
    setTabOrder(m_pEdtBirth, m_pEdtDoctor);
    setTabOrder(m_pEdtDoctor, m_pEdtRace);

    showDefaultPhoto();
    resetPatientInfo();
    connect(m_pBtnDetails, &QPushButton::clicked, this, &CPatientInfoFrame::slotMoreDetails);
}

// The empty state, used at the start and when there is no patient or no chart number. The button
// goes off too, since slotMoreDetails would then have nothing to show.
void CPatientInfoFrame::resetPatientInfo()
{
    m_pBtnDetails->setEnabled(false);
    for (QLineEdit* edit : {m_pEdtChart, m_pEdtName, m_pEdtGender, m_pEdtBirth, m_pEdtDoctor, m_pEdtRace})
        edit->setText(QString());
    showDefaultPhoto();
}

void CPatientInfoFrame::showDefaultPhoto()
{
    m_pLblPhoto->setPixmap(QPixmap(QLatin1String(kDefaultPhoto)));
    m_pLblPhoto->setAlignment(Qt::AlignCenter);
}

void CPatientInfoFrame::updatePatientInfo()
{
    kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData();
    if (!data) {
        resetPatientInfo();
        return;
    }
    // Turned on before the chart number is known; resetPatientInfo turns it off again when that
    // number is empty.
    m_pBtnDetails->setEnabled(true);
    const kalvora::CPatientInfo patient = data->getPatientInfo();
    if (patient.getChartNo().isEmpty()) {
        resetPatientInfo();
        return;
    }
    // shown is the copy made for display, patient the record it came from. The date of birth below
    // is taken from patient, so it needs a privacy test of its own.
    const kalvora::SPatientDisplayInfo shown = kalvora::makePatientDisplayInfo(patient);
    m_pEdtChart->setText(shown.strChartNo);
    m_pEdtName->setText(kalvora::formatPatientName(shown.strFirstName, shown.strLastName));

    // Only the codes M, F and O, in either case and with blanks around them, become words; other
    // text is kept. An m with a trailing blank and the age 34 read, in English, Male / 34Y.
    QString gender = shown.strGender.simplified();
    if (gender.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        gender = kalvora::msg("Male");
    else if (gender.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        gender = kalvora::msg("Female");
    else if (gender.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0)
        gender = kalvora::translate("messages2", "Other");
    // Both values go in with one arg call, which replaces the markers in a single pass, so a
    // marker inside the gender text is not taken for the place of the age.
    m_pEdtGender->setText(QStringLiteral("%1 / %2Y").arg(gender, shown.strAge));

    const auto* policy = privacyPolicy();
    const bool privacy = policy && policy->isUsePrivacyPolicySetting();
    if (privacy && policy->isUseAnonymizeDateOfBirth())
        m_pEdtBirth->setText(QStringLiteral("********"));
    else
        m_pEdtBirth->setText(kalvora::dateToString(patient.getDateOfBirth(), kalvora::getDateFormat()));

    QStringList doctors = shown.listDoctors;
    if (!doctors.isEmpty()) {
        // Without the server's answer (it is away) the doctors read with the
        // patient stay.
        bool read = false;
        // Asked only when the patient has a doctor at all. An answer that was read replaces the
        // list even when it is empty, and the field then goes blank.
        const QStringList attending = kalvora::CPatientInformationDialog::getAttendingDoctors(shown.strChartNo, &read);
        if (read)
            doctors = attending;
    }
    m_pEdtDoctor->setText(doctors.isEmpty() ? QString() : doctors.first());

    setRaceText(shown.strRace);
    // A text longer than its field shows its start, as it is read.
    for (QLineEdit* edit : {m_pEdtChart, m_pEdtName, m_pEdtGender, m_pEdtBirth, m_pEdtDoctor, m_pEdtRace})
        edit->setCursorPosition(0);
    updatePhoto();
}

// Sets the field to None first and replaces that only when something better is found, so a race
// missing from the list ends as None. The tooltip is cleared each time, or the words of an earlier
// failed read would stay for the next patient.
void CPatientInfoFrame::setRaceText(const QString& race)
{
    m_pEdtRace->setText(kalvora::msg("None"));
    m_pEdtRace->setToolTip(QString());
    // An empty text is contained in every key, so without this return the search below would show
    // the first race of the list.
    if (race.isEmpty())
        return;
    // A text that starts with an asterisk is taken as masked already and shown as it is, with no
    // lookup.
    if (race.startsWith(QLatin1Char('*'))) {
        m_pEdtRace->setText(race);
        return;
    }
    bool read = false;
    const QMap<QString, QString> races = kalvora::CPatientInformationDialog::getRaceList(&read);
    // Without the server's races the patient's is not shown as none.
    if (!read) {
        m_pEdtRace->setText(kalvora::msg("Could not be read"));
        m_pEdtRace->setToolTip(kalvora::msg("The races could not be read from the server."));
        return;
    }
    // The key only has to contain the text, in either case. QMap runs in key order, so the first
    // such key wins and its value is shown.
    for (auto it = races.cbegin(); it != races.cend(); ++it) {
        if (it.key().contains(race, Qt::CaseInsensitive)) {
            m_pEdtRace->setText(it.value());
            return;
        }
    }
}

// Each way out sets the label, so the former patient's photo does not stay. No patient, no photo
// name, a mask or an empty path lead to the default picture.
void CPatientInfoFrame::updatePhoto()
{
    kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData();
    if (!data) {
        showDefaultPhoto();
        return;
    }
    const QString photoName = data->getPatientInfo().getPhotoIDName();
    const auto* policy = privacyPolicy();
    const bool masked = policy && policy->isUsePrivacyPolicySetting() && policy->isUseAnonymizeProfilePhoto();
    if (photoName.isEmpty() || masked) {
        showDefaultPhoto();
        return;
    }
    const QString path = kalvora::CPatientInformationDialog::getPhotoFilePath(photoName);
    if (path.isEmpty()) {
        showDefaultPhoto();
        return;
    }
    // The photo is the server's: decoded behind the wall.
    const QPixmap photo = QPixmap::fromImage(kalvora::readPictureFile(path));
    // The label fills the fixed photo box inside its 2-pixel margin; before the
    // first layout it has no size of its own yet, so the box gives it.
    const QSize box = m_pLblPhoto->parentWidget()->size() - QSize(4, 4);
    // A picture of 400 by 200 becomes 116 by 58 in the box; one that could not be decoded leaves
    // the label empty instead of showing the default picture.
    m_pLblPhoto->setPixmap(photo.isNull() ? QPixmap() : photo.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation));
    m_pLblPhoto->setAlignment(Qt::AlignCenter);
}

// Reads the patient again at the click instead of relying on what the fields show. The dialog is
// modal, and the fields are not refreshed when it closes.
void CPatientInfoFrame::slotMoreDetails()
{
    kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData();
    if (!data)
        return;
    const kalvora::CPatientInfo patient = data->getPatientInfo();
    if (patient.getChartNo().isEmpty()) {
        Logsink::GetInstance().Log("Main", Logsink::Debug, QStringLiteral("Patient Information to Edit is empty."));
        return;
    }
    kalvora::CPatientInformationDialog dialog(kalvora::CPatientInformationDialog::eView, this);
    dialog.setPatientInfo(patient);
    dialog.exec();
}
