/*
 * Builds a small form with a disabled file name field and a masked password field, and turns its
 * OK button into a signal instead of a dialog result. A press of OK emits the typed text and
 * returns with the dialog still open; the receiver answers a good password by calling
 * slotPasswordEnteredCorrect, which accepts the dialog. The other button goes through the base
 * class.
 */
#include "cpatientimportenterpassworddialog.h"

#include "kpserverconfig.h"
#include "translation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>

namespace kalvora {

CPatientImportEnterPasswordDialog::CPatientImportEnterPasswordDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CPatientImportEnterPasswordDialog"));
    resize(312, 169);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridLayout_2"));
    fields->setSpacing(10);
    auto* fileLabel = new QLabel(msg("File Name"), this);
    fileLabel->setObjectName(QStringLiteral("lblFileName"));
    m_pEdtFileName = new QLineEdit(this);
    m_pEdtFileName->setObjectName(QStringLiteral("edtFileName"));
    // Disabled because the name is shown for information; setFileName can still set it from code.
    m_pEdtFileName->setEnabled(false);
    auto* passwordLabel = new QLabel(msg("Password"), this);
    passwordLabel->setObjectName(QStringLiteral("lblPassword"));
    m_pEdtPassword = new QLineEdit(this);
    m_pEdtPassword->setObjectName(QStringLiteral("edtPassword"));
    m_pEdtPassword->setMaxLength(256);
    m_pEdtPassword->setEchoMode(QLineEdit::Password);
    auto* validator = new QRegExpValidator(makeInputRegExp(0, 255), this); // shared by both fields
    m_pEdtFileName->setValidator(validator);
    m_pEdtPassword->setValidator(validator);
    fields->addWidget(fileLabel, 0, 0);
    fields->addWidget(m_pEdtFileName, 1, 0);
    fields->addWidget(passwordLabel, 2, 0);
    fields->addWidget(m_pEdtPassword, 3, 0);
    grid->addLayout(fields, 0, 0);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    grid->addWidget(m_pButtonBox, 1, 0);

    setWindowTitle(msg("UNLOCK"));
    translateButtonBox(m_pButtonBox);
    // Connected to clicked and not to accepted, so that slotClickedButtonBox decides what OK does
    // and the press alone accepts nothing here.
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CPatientImportEnterPasswordDialog::slotClickedButtonBox);
}

void CPatientImportEnterPasswordDialog::setFileName(const QString& fileName)
{
    m_pEdtFileName->setText(fileName);
}

void CPatientImportEnterPasswordDialog::slotPasswordEnteredCorrect()
{
    accept();
}

void CPatientImportEnterPasswordDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    if (m_pButtonBox->buttonRole(pButton) == QDialogButtonBox::AcceptRole) {
        // The text goes out as typed, an empty one too; judging it is left to the receiver of the
        // signal.
        emit signalPasswordEntered(m_pEdtPassword->text());
        return;
    }
    CUIFXDialogBase::slotClickedButtonBox(m_pButtonBox, pButton);
}

} // namespace kalvora
