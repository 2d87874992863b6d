/*
 * Offers a two-way radio choice and copies it to a flag on acceptance, so isAnonymized() answers
 * without reading the widgets.
 */
#include "canonymizepatientinfo.h"

#include "translation.h"
#include "ui_canonymizepatientinfo.h"

CAnonymizePatientInfo::CAnonymizePatientInfo(QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_ui(std::make_unique<Ui_CAnonymizePatientInfo>())
{
    m_ui->setupUi(this);
    setWindowTitle(kalvora::msg("Anonymization"));
    m_ui->lblAnonymizeTitleExport->setText(kalvora::msg("Anonymize Patient Information"));
    m_ui->rdoAnonymizeUse->setText(kalvora::msg("Use"));
    m_ui->rdoAnonymizeNotUse->setText(kalvora::msg("Not Use"));
    translateButtonBox(m_ui->buttonBox);
    // Matches the initial m_bAnonymized, so accepting an untouched dialog keeps the default
    // answer.
    m_ui->rdoAnonymizeUse->setChecked(true);
    connect(m_ui->buttonBox, &QDialogButtonBox::clicked, this, &CAnonymizePatientInfo::slotClickedButtonBox);
}

CAnonymizePatientInfo::~CAnonymizePatientInfo() = default;

void CAnonymizePatientInfo::slotClickedButtonBox(QAbstractButton* button)
{
    // Rejecting returns before the flag is written: picking "Not Use" and then cancelling leaves a
    // new dialog at true.
    if (m_ui->buttonBox->buttonRole(button) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    m_bAnonymized = m_ui->rdoAnonymizeUse->isChecked();
    accept();
}
