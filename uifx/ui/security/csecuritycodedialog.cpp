/*
 * Shows a password-style field under a warning text and stays open until the code is accepted or
 * the user backs out. The constructor builds the frame, field and button box and routes each
 * button click to one slot. That slot hands the typed text to CFeatureSecurity and turns the
 * answer into the dialog result: 1 for an accepted code, 0 for backing out. A wrong code gives
 * neither, only a message and another try.
 */
#include "csecuritycodedialog.h"

#include "cfeaturesecurity.h"
#include "cuifxmessagedialog.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CSecurityCodeDialog::CSecurityCodeDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CSecurityCodeDialog"));
    resize(496, 173);
    auto* column = new QVBoxLayout(); // the frame's row takes it over
    column->setSpacing(0);
    const SIconTextFrame frame = buildIconTextFrame(column);
    m_pGridLayout = frame.grid;
    m_pWdgDialogCenter = frame.center;
    // Equal minimum and maximum widths fix the centre at 484 pixels, while its height starts at 90
    // and may grow.
    m_pWdgDialogCenter->setMinimumSize(484, 90);
    m_pWdgDialogCenter->setMaximumSize(484, QWIDGETSIZE_MAX);

    m_pLblIcon = frame.icon;
    m_pLblIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLblIcon->setPixmap(QPixmap(QStringLiteral(":/images/ic/ic_messagewarning.png")));

    m_pLblText = frame.text;
    m_pLblText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pLblText->setMinimumHeight(45);
    m_pLblText->setText(kalvora::msg("Please enter the security code to use the function."));

    m_pEdtSecurityCode = new QLineEdit(m_pWdgDialogCenter);
    m_pEdtSecurityCode->setObjectName(QStringLiteral("edtSecurityCode"));
    m_pEdtSecurityCode->setFixedHeight(26);
    m_pEdtSecurityCode->setMaxLength(256);
    m_pEdtSecurityCode->setEchoMode(QLineEdit::Password);
    // An empty field shows nothing that looks like a typed password.
    column->addWidget(m_pEdtSecurityCode);

    m_pButtonBox = buildButtonBox();
    m_pGridLayout->addWidget(m_pButtonBox, 1, 0);
    translateButtonBox(m_pButtonBox);

    setWindowTitle(kalvora::msg("WARNING"));
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CSecurityCodeDialog::slotClickedButtonBox);
}

void CSecurityCodeDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    // Decides by role, not by button pointer: a button with a role other than AcceptRole closes
    // with 0 and starts no check.
    if (m_pButtonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole) {
        done(0);
        return;
    }
    // Must be taken before the check: it turns null if the dialog is deleted during the call, and
    // then no member may be touched.
    const QPointer<CSecurityCodeDialog> self(this);
    const bool verified = CFeatureSecurity::verifySecurityCode(m_pEdtSecurityCode->text());
    // The dialog went during the server's wait: nobody to answer.
    if (!self)
        return;
    if (verified) {
        done(1);
        return;
    }
    kalvora::showMessageBox(kalvora::msg("WARNING"),
                            kalvora::msg("The entered security code is incorrect."), 2, this, true,
                            false, false);
    // Selecting the whole text lets the next keystroke replace the rejected code.
    m_pEdtSecurityCode->setFocus();
    m_pEdtSecurityCode->selectAll();
}
