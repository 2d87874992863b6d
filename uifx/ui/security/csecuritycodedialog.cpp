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
#include <QPushButton>
#include <QVBoxLayout>

CSecurityCodeDialog::CSecurityCodeDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CSecurityCodeDialog"));
    resize(496, 173);
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setSpacing(0);
    m_pGridLayout->setContentsMargins(6, 6, 6, 0);

    m_pWdgDialogCenter = new QWidget(this);
    m_pWdgDialogCenter->setObjectName(QStringLiteral("WdgDialogCenter"));
    m_pWdgDialogCenter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pWdgDialogCenter->setMinimumSize(484, 90);
    m_pWdgDialogCenter->setMaximumSize(484, QWIDGETSIZE_MAX);
    auto* centerLayout = new QGridLayout(m_pWdgDialogCenter);
    centerLayout->setObjectName(QStringLiteral("gridLayout_2"));
    centerLayout->setSpacing(0);
    centerLayout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(20);
    row->setContentsMargins(24, 24, 24, 24);

    m_pLblIcon = new QLabel(m_pWdgDialogCenter);
    m_pLblIcon->setObjectName(QStringLiteral("LblMessageBoxAlertIcon"));
    m_pLblIcon->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_pLblIcon->setFixedSize(48, 48);
    m_pLblIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLblIcon->setPixmap(QPixmap(QStringLiteral(":/images/ic/ic_messagewarning.png")));
    row->addWidget(m_pLblIcon);

    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    m_pLblText = new QLabel(m_pWdgDialogCenter);
    m_pLblText->setObjectName(QStringLiteral("LblMessageBoxText"));
    m_pLblText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pLblText->setFixedWidth(350);
    m_pLblText->setMinimumHeight(45);
    m_pLblText->setFrameShape(QFrame::NoFrame);
    m_pLblText->setLineWidth(1);
    m_pLblText->setWordWrap(true);
    m_pLblText->setText(kalvora::translate("messages", "Please enter the security code to use the function."));
    column->addWidget(m_pLblText);
    m_pEdtSecurityCode = new QLineEdit(m_pWdgDialogCenter);
    m_pEdtSecurityCode->setObjectName(QStringLiteral("edtSecurityCode"));
    m_pEdtSecurityCode->setFixedHeight(26);
    m_pEdtSecurityCode->setMaxLength(256);
    m_pEdtSecurityCode->setEchoMode(QLineEdit::Password);
    m_pEdtSecurityCode->setPlaceholderText(QStringLiteral("**********"));
    column->addWidget(m_pEdtSecurityCode);
    row->addLayout(column);
    centerLayout->addLayout(row, 0, 0, 2, 3);
    m_pGridLayout->addWidget(m_pWdgDialogCenter, 0, 0);

    m_pButtonBox = new QDialogButtonBox(this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setOrientation(Qt::Horizontal);
    m_pButtonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pButtonBox->setCenterButtons(true);
    m_pGridLayout->addWidget(m_pButtonBox, 1, 0);
    translateButtonBox(m_pButtonBox);

    setWindowTitle(kalvora::translate("messages", "WARNING"));
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CSecurityCodeDialog::slotClickedButtonBox);
}

void CSecurityCodeDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    if (m_pButtonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole) {
        done(0);
        return;
    }
    if (CFeatureSecurity::verifySecurityCode(m_pEdtSecurityCode->text())) {
        done(1);
        return;
    }
    kalvora::showMessageBox(kalvora::translate("messages", "WARNING"),
                            kalvora::translate("messages", "The entered security code is incorrect."), 2, this, true,
                            false, false);
    m_pEdtSecurityCode->setFocus();
    m_pEdtSecurityCode->selectAll();
}
