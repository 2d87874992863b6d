/*
 * Asks for the real size of a length the user drew and hands back both sizes. The caller passes
 * the measured size in, runs the dialog and, once it is accepted, reads measuredSize() and
 * realSize(). Each text change goes through updateButtons, so OK and the save button work only
 * while both sizes are above zero. The save button emits a signal with the current entries and
 * leaves the dialog open.
 */
#include "ccalibrationuserdialog.h"
#include "ui_ccalibrationuserdialog.h"

#include "cuifxmessagedialog.h"
#include "translation.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

using kalvora::msg;

namespace {

// Text that is not a number converts to 0 and so fails here too.
bool aboveZero(const QString& text) { return !text.isEmpty() && text.toFloat() > 0.0f; }

// enteredMeasuredSize compares the edit with this text, so both places must format alike.
QString shownSize(float size) { return QString::number(double(size), 'f', 2); }

} // namespace

CCalibrationUserDialog::CCalibrationUserDialog(float fMeasured, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_fMeasured(fMeasured)
    , m_pUi(new Ui::CCalibrationUserDialog)
{
    m_pUi->setupUi(this);
    setWindowTitle(msg("USER CALIBRATION"));
    translateButtonBox(m_pUi->buttonBox);
    m_pUi->lblCalibrationMeasured->setText(msg("Measured Size"));
    m_pUi->lblCalibrationReal->setText(msg("Real Size"));
    m_pUi->btnSaveMachineCalibration->setText(msg("Save to Machine Calibration"));
    m_pUi->edtCalibrationMeasured->setText(shownSize(m_fMeasured));
    auto* validator = new QDoubleValidator(0.001, 10000.0, 3, this); // the dialog owns it
    validator->setNotation(QDoubleValidator::StandardNotation);
    m_pUi->edtCalibrationMeasured->setValidator(validator);
    m_pUi->edtCalibrationReal->setValidator(validator);
    m_pUi->edtCalibrationReal->setFocus();

    connect(m_pUi->buttonBox, &QDialogButtonBox::clicked, this, &CCalibrationUserDialog::slotClickedButtonBox);
    connect(m_pUi->btnSaveMachineCalibration, &QPushButton::clicked, this,
            &CCalibrationUserDialog::slotSaveMachineCalibration);
    connect(m_pUi->edtCalibrationMeasured, &QLineEdit::textChanged, this, &CCalibrationUserDialog::updateButtons);
    connect(m_pUi->edtCalibrationReal, &QLineEdit::textChanged, this, &CCalibrationUserDialog::updateButtons);
    // The texts were set before the signals were connected, so the first button state has to be
    // worked out here.
    updateButtons();

    // The form's 414 px, or wider where the buttons' texts need it in the skin.
    ensurePolished();
    const int needed = layout()->totalMinimumSize().width();
    if (needed > maximumWidth()) {
        // Both bounds get the same value, which fixes the width: a need of 450 gives exactly 450.
        setMaximumWidth(needed);
        setMinimumWidth(needed);
    }
}

CCalibrationUserDialog::~CCalibrationUserDialog() = default;

void CCalibrationUserDialog::setMeasuredSize(float fMeasured)
{
    m_fMeasured = fMeasured;
    m_pUi->edtCalibrationMeasured->setText(shownSize(fMeasured));
    // Clearing the edit triggers updateButtons, which disables both buttons until a new real size
    // is typed.
    m_pUi->edtCalibrationReal->clear();
}

void CCalibrationUserDialog::setSpacingNote(const QString& note)
{
    // The label is made on the first call and found by its object name afterwards, so repeated
    // calls do not stack labels.
    auto* label = findChild<QLabel*>(QStringLiteral("lblCalibrationSpacing"));
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblCalibrationSpacing"));
        label->setWordWrap(true);
        layout()->addWidget(label);
    }
    label->setText(note);
    label->setVisible(!note.isEmpty());
}

float CCalibrationUserDialog::enteredMeasuredSize() const
{
    // The edit shows the drawn length rounded; left as shown, the length
    // itself counts, so the reference line reads its real size.
    const QString text = m_pUi->edtCalibrationMeasured->text();
    // A length of 12.3456 shows as "12.35": left alone it returns 12.3456, while a typed "12.4"
    // returns 12.4.
    return text == shownSize(m_fMeasured) ? m_fMeasured : text.toFloat();
}

void CCalibrationUserDialog::updateButtons()
{
    const bool valid = aboveZero(m_pUi->edtCalibrationReal->text()) && aboveZero(m_pUi->edtCalibrationMeasured->text());
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
    m_pUi->btnSaveMachineCalibration->setEnabled(valid);
}

void CCalibrationUserDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    if (m_pUi->buttonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    // Both members are filled before accept(), because the caller reads them as soon as exec()
    // returns.
    m_fMeasured = enteredMeasuredSize();
    m_fReal = m_pUi->edtCalibrationReal->text().toFloat();
    if (m_fMeasured > 0.0f && m_fReal > 0.0f) {
        accept();
        return;
    }
    kalvora::showMessageBox(msg("WARNING"),
                            msg("Please fill the required fields (Measured Size, Real Size)."), 2,
                            this);
}

void CCalibrationUserDialog::slotSaveMachineCalibration(bool)
{
    // The real size goes first, then the measured one; the stored members stay as they are.
    emit signalCalculateCalibration(m_pUi->edtCalibrationReal->text().toFloat(), enteredMeasuredSize());
}
