/*
 * Drives a small form in which one slot handles every click in the button box. A save reads the
 * stored names, compares them with the typed one and then posts the value, in that order. A
 * failure at any stage shows a warning and leaves the dialog open with the typed name, so the user
 * can try again. The dialog is accepted only after a successful post.
 */
#include "cmachinecalibration.h"
#include "ui_cmachinecalibration.h"

#include "calibrationsettings.h"
#include "cuifxmessagedialog.h"
#include "translation.h"

#include <QPushButton>

using kalvora::msg;

namespace {

const QString kSection = QStringLiteral("UserCalibration");

void warn(QWidget* parent, const QString& text) { kalvora::showMessageBox(msg("WARNING"), text, 2, parent); }

} // namespace

CMachineCalibration::CMachineCalibration(double x, double y, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pUi(new Ui::CMachineCalibration)
    , m_dCalibrationX(x)
    , m_dCalibrationY(y)
{
    m_pUi->setupUi(this);
    setWindowTitle(msg("MACHINE CALIBRATION"));
    translateButtonBox(m_pUi->buttonBox);
    m_pUi->lblCalibrationName->setText(msg("Calibration Name"));
    m_pUi->edtCalibration->setFocus();
    QPushButton* save = m_pUi->buttonBox->button(QDialogButtonBox::Save);
    // Set by hand because textChanged fires only once the text changes. Blanks alone keep the
    // button disabled, matching the trimmed name that the slot posts.
    save->setEnabled(false);
    connect(m_pUi->edtCalibration, &QLineEdit::textChanged, this,
            [save](const QString& text) { save->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_pUi->buttonBox, &QDialogButtonBox::clicked, this, &CMachineCalibration::slotClickedButtonBox);
}

CMachineCalibration::~CMachineCalibration() = default;

QString CMachineCalibration::valueText(double x, double y)
{
    // QString::number ignores the user's locale, so the decimal mark is always a point: 0.1 and
    // 0.12345678 give "0.1|0.123457".
    return QStringLiteral("%1|%2").arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6));
}

void CMachineCalibration::slotClickedButtonBox(QAbstractButton* pButton)
{
    const QString value = valueText(m_dCalibrationX, m_dCalibrationY);
    // Save carries AcceptRole in Qt; a button of another role closes the dialog with nothing read
    // or posted.
    if (m_pUi->buttonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    const QString name = m_pUi->edtCalibration->text().trimmed();

    // A post over a name that could not be checked could replace another user's calibration.
    const kalvora::SCalibrationSettingCall existing =
        kalvora::getSettingValues(kSection, QStringLiteral("get user calibration"));
    if (!existing.ok) {
        warn(this, msg("The stored user calibrations could not be read. Please try again."));
        return;
    }
    // With "Room A" stored, typing " room a " is refused, since the input is trimmed and case is
    // ignored.
    for (const kpquellarclient::settings::SSettingValue& setting : existing.values) {
        if (setting.key.compare(name, Qt::CaseInsensitive) == 0) {
            warn(this, msg("A user calibration with the same name already exists."));
            m_pUi->edtCalibration->setFocus();
            return;
        }
    }

    const kalvora::SCalibrationSettingCall posted = kalvora::postSettingValue(
        kSection, name, value, QStringLiteral("User calibration added by the user"),
        QStringLiteral("post user calibration"));
    if (!posted.ok) {
        warn(this, msg("The user calibration could not be stored on the server."));
        return;
    }
    accept();
}
