#include "ceditornamedialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CEditorNameDialog::CEditorNameDialog(const QString& title, const QString& labelText, QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setOwner("Formulary");
    setObjectName(QStringLiteral("CEditorNameDialog"));
    resize(414, 130);
    setFixedWidth(414);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 0);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* centerGrid = new QGridLayout(center);
    centerGrid->setObjectName(QStringLiteral("gridLayout_3"));
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridDialogCenter"));
    fields->setContentsMargins(20, 12, 20, 16);
    centerGrid->addLayout(fields, 0, 0);
    m_pLabel = new QLabel(labelText, center);
    m_pLabel->setObjectName(QStringLiteral("lblEditorAnalysisName"));
    m_pLabel->setFixedHeight(24);
    fields->addWidget(m_pLabel, 0, 0);
    m_pEdit = new QLineEdit(center);
    m_pEdit->setObjectName(QStringLiteral("edtEditorAnalysisName"));
    m_pEdit->setFixedHeight(26);
    m_pEdit->setMaxLength(256);
    fields->addWidget(m_pEdit, 1, 0);
    grid->addWidget(center, 0, 0);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    m_pButtonBox->setFixedHeight(46);
    grid->addWidget(m_pButtonBox, 1, 0);

    setWindowTitle(title);
    translateButtonBox(m_pButtonBox);
    connect(m_pEdit, &QLineEdit::textEdited, this, &CEditorNameDialog::slotTextEdited);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CEditorNameDialog::~CEditorNameDialog() = default;

void CEditorNameDialog::setText(const QString& text)
{
    m_pEdit->setText(text);
}

QString CEditorNameDialog::getText() const
{
    return m_pEdit->text();
}

void CEditorNameDialog::slotTextEdited(const QString& strText)
{
    if (QPushButton* ok = m_pButtonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!strText.trimmed().isEmpty());
}
