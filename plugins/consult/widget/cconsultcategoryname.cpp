/*
 * Builds a small form with one line edit and OK and Cancel buttons, through which a category gets
 * a new or changed name. A caller may fill the edit with setName before exec and reads the result
 * with getName once the form was accepted; nothing is sent or stored here. The form number only
 * picks the window title.
 */
#include "cconsultcategoryname.h"

#include "translation.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

CConsultCategoryName::CConsultCategoryName(int nForm, QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CConsultCategoryName"));
    setFixedWidth(414);
    auto* column = new QVBoxLayout(this);
    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("lblLayoutName"));
    m_pLabel->setFixedHeight(24);
    m_pLabel->setText(kalvora::msg("Consult Category Name"));
    column->addWidget(m_pLabel);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("edtLayoutName"));
    m_pEdit->setFixedHeight(26);
    m_pEdit->setMaxLength(256);
    // The validator takes 0 to 255 characters, so typing stops there, one short of the edit's own
    // limit of 256.
    m_pEdit->setValidator(new QRegExpValidator(QRegExp(QString::asprintf("^.{0,%d}$", 255)), m_pEdit));
    column->addWidget(m_pEdit);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setCenterButtons(true);
    column->addWidget(m_pButtonBox);
    translateButtonBox(m_pButtonBox);
    setWindowTitle(kalvora::msg(nForm == kModifyForm ? "Modify" : "Add"));

    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &QDialog::accept);
    // textEdited fires for typing but not for setText, so a name filled in by setName leaves the
    // OK button as it is.
    connect(m_pEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
    });
    m_pEdit->setFocus();
}

void CConsultCategoryName::setName(const QString& name) { m_pEdit->setText(name); }

QString CConsultCategoryName::getName() const { return m_pEdit->text().trimmed(); }
