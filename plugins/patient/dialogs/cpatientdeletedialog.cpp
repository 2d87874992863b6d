/*
 * Asks for confirmation before a patient is deleted, with a security code if one is required. The
 * constructor builds the form and fills in the current patient, setSecurityCodeRequired() chooses
 * between code entry and a plain question, and slotClickedButtonBox() decides how the dialog ends.
 * Nothing is deleted here: the outcome is just accepted or rejected.
 */
#include "cpatientdeletedialog.h"

#include "cfeaturesecurity.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "spatientdisplayinfo.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using kalvora::msg;

CPatientDeleteDialog::CPatientDeleteDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CPatientDeleteDialog"));
    resize(484, 210);
    // Only the width is fixed; the height can still grow when the wrapped prompt needs more lines.
    setFixedWidth(484);
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("LblMessageBoxAlertIcon"));
    icon->setFixedSize(48, 48);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/ic/ic_messagewarning.png")));
    row->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* grid = new QGridLayout();
    auto makeLabel = [this](const char* name, const char* text) {
        auto* label = new QLabel(msg(text), this);
        label->setObjectName(QLatin1String(name));
        label->setFixedSize(160, 24);
        return label;
    };
    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(256);
        edit->setFixedHeight(26);
        return edit;
    };
    m_pEdtChartNo = makeEdit("edtChartNo");
    m_pEdtChartNo->setReadOnly(true);
    m_pEdtPatientName = makeEdit("edtPatientName");
    m_pEdtPatientName->setReadOnly(true);
    m_pEdtSecurityCode = makeEdit("edtSecurityCode");
    m_pEdtSecurityCode->setEchoMode(QLineEdit::Password);
    // An empty field shows nothing that looks like a typed password.
    m_pLblText = new QLabel(msg("Please enter the security code to delete patient."), this);
    m_pLblText->setObjectName(QStringLiteral("LblMessageBoxText"));
    m_pLblText->setMinimumWidth(358);
    m_pLblText->setWordWrap(true);
    grid->addWidget(makeLabel("lblChartNo", "Chart No."), 0, 0);
    grid->addWidget(m_pEdtChartNo, 0, 1);
    // Grid rows 1 and 3 are spacers between the fields. The prompt and the code field below them
    // span both columns.
    grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    grid->addWidget(makeLabel("lblPatientName", "Patient Name"), 2, 0);
    grid->addWidget(m_pEdtPatientName, 2, 1);
    grid->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 0);
    grid->addWidget(m_pLblText, 4, 0, 1, 2);
    grid->addWidget(m_pEdtSecurityCode, 5, 0, 1, 2);
    row->addLayout(grid);
    outer->addLayout(row);
    m_pButtonBox = buildButtonBox();
    translateButtonBox(m_pButtonBox);
    outer->addWidget(m_pButtonBox);
    // The code field was created last and would come last in the tab order. These calls put it
    // ahead of the two read-only fields, giving code, chart number, name.
    setTabOrder(m_pEdtSecurityCode, m_pEdtChartNo);
    setTabOrder(m_pEdtChartNo, m_pEdtPatientName);

    setWindowTitle(msg("WARNING"));
    // The patient is read once, here. A later change of the current patient does not alter the
    // fields, and without a patient data object they show a default-made patient.
    kalvora::CPatientInfo patient;
    if (kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData())
        patient = data->getPatientInfo();
    m_pEdtChartNo->setText(patient.getChartNo());
    m_pEdtPatientName->setText(kalvora::formatPatientName(patient.getFirstName(), patient.getLastName()));
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CPatientDeleteDialog::slotClickedButtonBox);
}

CPatientDeleteDialog::~CPatientDeleteDialog() = default;

// Also sets the flag that the button handler tests, so the field's visibility and the check always
// change together. Without a code the prompt turns into a yes-or-no question.
void CPatientDeleteDialog::setSecurityCodeRequired(bool required)
{
    m_bSecurityCodeRequired = required;
    m_pEdtSecurityCode->setVisible(required);
    if (!required)
        m_pLblText->setText(msg("Are you sure you want to delete it?"));
}

void CPatientDeleteDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    if (m_pButtonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    // The code is verified only when it is required, as the flag is tested first. A wrong code
    // keeps the dialog open for another try, with the old entry selected so that typing replaces
    // it.
    if (m_bSecurityCodeRequired && !CFeatureSecurity::verifySecurityCode(m_pEdtSecurityCode->text())) {
        kalvora::showMessageBox(msg("WARNING"),
                                msg("The entered security code is incorrect."), 2, this);
        m_pEdtSecurityCode->setFocus();
        m_pEdtSecurityCode->selectAll();
        return;
    }
    accept();
}
