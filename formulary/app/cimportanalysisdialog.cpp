/*
 * Builds the import dialog in code, with a name field, a check box and OK/Cancel, and decides on
 * OK whether the typed name may be used. slotAccept is the gate between the OK button and
 * accept(): it checks the length, looks the name up in the analysis data and asks before an
 * existing analysis is replaced. The caller sets the analysis data before showing the dialog and
 * reads the name, the overwrite flag and the check box after it was accepted.
 */
#include "cimportanalysisdialog.h"

#include "canalysisdata.h"
#include "cuifxmessagedialog.h"
#include "translation.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using kalvora::msg;

const int kMaxNameLength = 50;

} // namespace

CImportAnalysisDialog::CImportAnalysisDialog(const QString& proposedName, QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setOwner("Formulary");
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CImportAnalysisDialog"));
    resize(400, 196);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* centerGrid = new QGridLayout(center);
    centerGrid->setObjectName(QStringLiteral("gridLayout_3"));
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridDialogCenter"));
    fields->setHorizontalSpacing(0);
    fields->setVerticalSpacing(10);
    fields->setContentsMargins(20, 12, 20, 16);
    centerGrid->addLayout(fields, 0, 0);
    m_pLabel = new QLabel(msg("Analysis Name"), center);
    m_pLabel->setObjectName(QStringLiteral("lblEditorAnalysisName"));
    m_pLabel->setFixedHeight(24);
    fields->addWidget(m_pLabel, 0, 0);
    m_pEdit = new QLineEdit(center);
    m_pEdit->setObjectName(QStringLiteral("edtEditorAnalysisName"));
    m_pEdit->setFixedHeight(26);
    // Wider than kMaxNameLength, so a name of 51 to 256 characters can be typed and gets the
    // warning in slotAccept.
    m_pEdit->setMaxLength(256);
    fields->addWidget(m_pEdit, 1, 0);
    m_pStandardData = new QCheckBox(msg("with Standard Data (Mean/SD)"), center);
    m_pStandardData->setObjectName(QStringLiteral("chkWithStandardData"));
    fields->addWidget(m_pStandardData, 2, 0);
    grid->addWidget(center, 0, 0);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setCenterButtons(true);
    grid->addWidget(m_pButtonBox, 1, 0);

    setWindowTitle(msg("IMPORT"));
    translateButtonBox(m_pButtonBox);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &CImportAnalysisDialog::slotAccept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The field's maximum length applies here too, so a longer proposal is cut to 256 characters.
    m_pEdit->setText(proposedName);
}

CImportAnalysisDialog::~CImportAnalysisDialog() = default;

QString CImportAnalysisDialog::getTypedName() const
{
    return m_pEdit->text().trimmed();
}

bool CImportAnalysisDialog::isWithStandardData() const
{
    return m_pStandardData->isChecked();
}

void CImportAnalysisDialog::slotAccept()
{
    // Without analysis data no name can be checked, so OK does nothing and the dialog stays open.
    if (!m_pAnalysisData)
        return;
    // Counts the text before trimming: 48 letters with 3 spaces make 51 and are refused.
    if (m_pEdit->text().size() > kMaxNameLength) {
        kalvora::showMessageBox(msg("WARNING"), msg("Maximum number of characters has been exceeded."), 2, this);
        return;
    }
    const QString name = getTypedName();
    // A name is taken when it matches either the name or the label of an existing analysis.
    const bool taken = !m_pAnalysisData->getAnalysisLabelByName(name).isEmpty()
                       || !m_pAnalysisData->getAnalysisNameByLabel(name).isEmpty();
    if (!taken) {
        m_bOverwrite = false;
        accept();
        return;
    }
    if (kalvora::showMessageBox(msg("WARNING"), msg("There is an analysis with the same name. Overwrite the analysis?"),
                                2, this, true, true)
        != QDialog::Accepted) {
        // Clears what an earlier accepted overwrite may have left, and keeps the dialog open for
        // another name.
        m_bOverwrite = false;
        return;
    }
    m_bOverwrite = true;
    accept();
}
