/*
 * Asks for a data set name and closes with accept only when the name passes the checks. Single
 * characters are filtered while typing; length, count and duplicates are checked when the user
 * confirms. A caller that renames passes bRename and calls setName first, because the duplicate
 * check depends on the name held there. After acceptance the caller reads the result with getName.
 */
#include "cvtodatanamedialog.h"

#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CVTODataNameDialog::CVTODataNameDialog(const kalvora::CRecordset& recordset, bool bRename, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_recordset(recordset)
    , m_bRename(bRename)
{
    setObjectName(QStringLiteral("CVTODataNameDialog"));
    setWindowTitle(kalvora::msg("VTO/STO DATA"));
    setFixedWidth(414);
    resize(414, 130);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* column = new QVBoxLayout(center);
    column->setContentsMargins(20, 12, 20, 16);
    auto* label = new QLabel(kalvora::msg("VTO/STO Data Name"), center);
    label->setObjectName(QStringLiteral("lblLayoutName"));
    label->setFixedHeight(24);
    column->addWidget(label);
    m_pEdtName = new QLineEdit(center);
    m_pEdtName->setObjectName(QStringLiteral("edtLayoutName"));
    m_pEdtName->setFixedHeight(26);
    m_pEdtName->setMaxLength(256);
    // The pattern becomes ^[a-zA-Z0-9]{0,255}$, which is looser than kMaxNameLength: a name of 51
    // characters can still be typed and is refused in slotAccept.
    m_pEdtName->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{0,%1}$").arg(255)), m_pEdtName));
    column->addWidget(m_pEdtName);
    // A refused character is told, not dropped without a word.
    auto* hint = new QLabel(kalvora::msg("Only letters and digits can be used in the name."), center);
    hint->setObjectName(QStringLiteral("lblNameHint"));
    hint->setWordWrap(true);
    hint->hide();
    column->addWidget(hint);
    connect(m_pEdtName, &QLineEdit::inputRejected, hint, &QWidget::show);
    outer->addWidget(center);
    QDialogButtonBox* box = buildButtonBox();
    translateButtonBox(box);
    outer->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CVTODataNameDialog::slotAccept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CVTODataNameDialog::setName(const QString& name)
{
    // Kept apart from the edit field so that slotAccept can tell an unchanged name from a new one.
    m_currentName = name;
    m_pEdtName->setText(name);
}

QString CVTODataNameDialog::getName() const
{
    return m_pEdtName->text().trimmed();
}

void CVTODataNameDialog::slotAccept()
{
    const QString name = getName();
    // Stays empty when there is no recordset data; then only the checks on the text itself can
    // refuse the name.
    QVector<kalvora::CRecordsetVTOSTO> list;
    if (kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData())
        list = data->getRecordsetVTOSTODataList(m_recordset.getRecordsetKey());
    QString problem;
    // The first failing check supplies the message, so the user is told one problem at a time.
    if (name.isEmpty()) {
        problem = kalvora::msg("Enter VTO/STO data name.");
    } else if (name.size() > kMaxNameLength) {
        problem = kalvora::msg("Maximum number of characters has been exceeded.");
    } else if (!m_bRename && list.size() >= kMaxDataCount) {
        problem = kalvora::msg("Maximum number of storable VTO/STO Data has been exceeded.");
    } else if (name != m_currentName) {
        // An unchanged name skips this search, as it would find its own entry. The comparison is
        // case-sensitive, so Scan1 and scan1 may stand side by side.
        for (const kalvora::CRecordsetVTOSTO& entry : qAsConst(list)) {
            if (entry.getName() == name) {
                problem = kalvora::msg("The same name already exists.");
                break;
            }
        }
    }
    if (!problem.isEmpty()) {
        // The dialog stays open after the message, with the typed name still in the field.
        kalvora::showMessageBox(kalvora::msg("WARNING"), problem, 2, this);
        return;
    }
    accept();
}
