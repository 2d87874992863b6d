/*
 * Runs a name prompt: a text field whose placeholder carries a suggested name, with a chain of
 * checks behind the OK button. setLayoutNames must come before the dialog is shown, because it
 * fills m_names, which both the suggestion and isDuplicate read. slotAccept takes the name from
 * getLayoutName, trims it, and either warns and stays open or closes the dialog; the caller then
 * fetches the name with getLayoutName.
 */
#include "clayoutnamedialog.h"

#include "clclayoutitem.h"
#include "cuifxmessagedialog.h"
#include "layoutdialogframe.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kalvora {

namespace {

const QString kDefaultName = QStringLiteral("User 2x2");
constexpr int kMaxNameLength = 50;

// A layout name becomes a file name and a server name: it must be one plain
// file name of this and every other workstation.
bool isSafeFileName(const QString& name)
{
    // Covers "." and ".." as well as the names that Unix hides.
    if (name.startsWith(QLatin1Char('.')))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || forbidden.contains(c))
            return false;
    }
    return true;
}

} // namespace

CLayoutNameDialog::CLayoutNameDialog(int nMode, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_nMode(nMode)
{
    const SLayoutDialogFrame frame = buildLayoutDialogFrame(this, "CLayoutNameDialog", 130, "gridDialogCenter");
    QWidget* center = frame.center;
    QGridLayout* grid = frame.grid;
    QGridLayout* outer = frame.outer;
    auto* label = new QLabel(msg("Layout Name"), center);
    label->setObjectName(QStringLiteral("lblLayoutName"));
    label->setFixedHeight(24);
    m_pEdit = new QLineEdit(center);
    m_pEdit->setObjectName(QStringLiteral("edtLayoutName"));
    m_pEdit->setFixedHeight(26);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pEdit, 1, 0);
    QDialogButtonBox* box = buildButtonBox();
    translateButtonBox(box);
    outer->addWidget(box, 1, 0);
    // OK goes to slotAccept, so that a refused name can leave the dialog open.
    connect(box->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CLayoutNameDialog::slotAccept);
    connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
    setWindowTitle(msg(m_nMode == eRename ? "Rename" : "Add"));
}

void CLayoutNameDialog::setLayoutNames(const QVector<CLCLayoutItem*>& layouts, const QString& name)
{
    m_names.clear();
    for (const CLCLayoutItem* layout : layouts) {
        if (layout) // the name as the list shows it: the file name without ".lay"
            m_names.append(layout->getFileName().left(layout->getFileName().size() - 4));
    }
    if (m_nMode == eRename) {
        m_strOldName = name;
        // Without a placeholder an emptied field gives an empty name, which slotAccept refuses
        // instead of taking a suggestion.
        m_pEdit->setPlaceholderText(QString());
        m_pEdit->setText(name);
        return;
    }
    QString candidate = name.isEmpty() ? kDefaultName : name;
    int counter = 1;
    // A new candidate can equal an entry already passed, hence the restart. With "User 2x2 (1)"
    // listed before "User 2x2", the second entry turns the candidate into "User 2x2 (1)" and the
    // first then turns it into "User 2x2 (2)". The counter rises at each clash, so the loop ends.
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i) == candidate) {
            candidate = kDefaultName + QStringLiteral(" (%1)").arg(counter++);
            i = -1; // walk again from the first entry
        }
    }
    m_pEdit->setPlaceholderText(candidate);
}

QString CLayoutNameDialog::getLayoutName() const
{
    return m_pEdit->text().isEmpty() ? m_pEdit->placeholderText() : m_pEdit->text();
}

bool CLayoutNameDialog::isDuplicate(const QString& name) const
{
    // Built-in names and the viewer's temporary layout are taken whether or
    // not the designer lists any entry.
    if (name.startsWith(QLatin1String("VWR"))
        || name.compare(QLatin1String("User_Temparovlak.lay"), Qt::CaseInsensitive) == 0)
        return true;
    return m_names.contains(name);
}

void CLayoutNameDialog::slotAccept()
{
    const QString name = getLayoutName().trimmed();
    if (name.isEmpty()) {
        showMessageBox(msg("WARNING"), msg("Please type a layout name"), 2, this);
        return;
    }
    // Must precede the duplicate check, since the old name is itself in m_names. When adding,
    // m_strOldName stays null and this test is skipped.
    if (!m_strOldName.isNull() && name == m_strOldName) {
        reject(); // an unchanged rename is a cancel
        return;
    }
    if (isDuplicate(name)) {
        showMessageBox(msg("WARNING"), msg("A duplicated name exists."), 2, this);
        return;
    }
    // Counted after trimming, in UTF-16 units: 50 pass, 51 are refused.
    if (name.size() > kMaxNameLength) {
        showMessageBox(msg("WARNING"), msg("Maximum number of characters has been exceeded."), 2, this);
        return;
    }
    if (!isSafeFileName(name) || name == QLatin1String("..")) {
        showMessageBox(msg("WARNING"),
                       msg("A layout name cannot begin with a dot or hold any of / \\ : * ? \" < > |."), 2, this);
        return;
    }
    accept();
}

} // namespace kalvora
