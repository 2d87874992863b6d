/*
 * Builds the editor's control-panel items and passes each user choice on as a signal. The base
 * class lays out the common frame, and the derived items put their controls into it row by row
 * through addControl. Widget events reach a private connection to the item's own slot, which emits
 * the matching signal, so the owner of the panel connects to the items and not to their buttons.
 */
#include "ccontrolitemseditor.h"

#include "translation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

using kalvora::msg;

// The button is created without a parent; adding it to the grid in addControl gives it one, which
// then owns it.
QPushButton* makeButton(const char* objectName, const char* text, bool checkable)
{
    auto* button = new QPushButton(msg(text));
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(checkable);
    return button;
}

} // namespace

// The height passed in has to fit the rows: 8 above and below, 26 per control and 8 between two.
// One row needs 42, two need 76 and four need 8 + 4 * 26 + 3 * 8 + 8 = 144. An item that gains a
// row needs a new height as well.
CControlitemEditorBase::CControlitemEditorBase(const char* className, int height, QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setOwner("Formulary");
    setObjectName(QLatin1String(className));
    setFixedWidth(240);
    resize(240, height);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("wdgControlPanelitem"));
    outer->addWidget(frame, 0, 0);
    m_pGrid = new QGridLayout(frame);
    m_pGrid->setObjectName(QStringLiteral("gridLayout_2"));
    m_pGrid->setSpacing(8);
    m_pGrid->setContentsMargins(10, 8, 10, 8);
}

void CControlitemEditorBase::addControl(QWidget* control, int row)
{
    control->setFixedHeight(26);
    m_pGrid->addWidget(control, row, 0);
}

// --- analysis type ----------------------------------------------------------

CControlitemEditorAnalysisType::CControlitemEditorAnalysisType(QWidget* parent)
    : CControlitemEditorBase("CControlitemEditorAnalysisType", 42, parent)
{
    m_pCombo = new QComboBox;
    m_pCombo->setObjectName(QStringLiteral("cmbControlAnalysisType"));
    // The combo box is the delegate's parent, so both are deleted together.
    m_pCombo->setItemDelegate(new QStyledItemDelegate(m_pCombo));
    addControl(m_pCombo, 0);
    connect(m_pCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemEditorAnalysisType::slotChangedAnalysisType);
}

void CControlitemEditorAnalysisType::setAnalysisTypes(const QStringList& types)
{
    if (types != m_types)
        m_types = types;
    // Adding the first entry to an empty combo box makes it current, so signalChangeAnalysisType
    // goes out already while the list is being filled.
    for (const QString& type : types)
        m_pCombo->addItem(QIcon(), type);
}

void CControlitemEditorAnalysisType::selectAnalysisType(const QString& type)
{
    // findText gives -1 when nothing matches, which clears the selection; if an entry was current,
    // the signal then carries an empty text.
    m_pCombo->setCurrentIndex(m_pCombo->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CControlitemEditorAnalysisType::slotChangedAnalysisType(int)
{
    emit signalChangeAnalysisType(m_pCombo->currentText());
}

// --- category ---------------------------------------------------------------

CControlitemEditorCategory::CControlitemEditorCategory(QWidget* parent)
    : CControlitemEditorBase("CControlitemEditorCategory", 144, parent)
{
    m_pGroup = new QButtonGroup(this);
    m_pGroup->setExclusive(true);
    const struct {
        const char* name = nullptr;
        const char* text = nullptr;
    } buttons[] = {{"btnControlEditorAnalysis", QT_TRANSLATE_NOOP("messages", "Analysis")},
                   {"btnControlEditorLandmark", QT_TRANSLATE_NOOP("messages", "Landmark")},
                   {"btnControlEditorGuideline", QT_TRANSLATE_NOOP("messages", "Guideline")},
                   {"btnControlEditorMeasurement", QT_TRANSLATE_NOOP("messages", "Measurement")}};
    // The id counts up with the table and serves as both grid row and group id.
    // slotGroupButtonClicked relies on this order: 0 Analysis, 1 Landmark, 2 Guideline, 3
    // Measurement.
    int id = 0;
    for (const auto& entry : buttons) {
        QPushButton* button = makeButton(entry.name, entry.text, true);
        addControl(button, id);
        m_pGroup->addButton(button, id++);
    }
    // Checked before the connection is made, so the initial choice raises no signal.
    m_pGroup->button(0)->setChecked(true);
    connect(m_pGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CControlitemEditorCategory::slotGroupButtonClicked);
}

// Null for an id outside 0 to 3.
QPushButton* CControlitemEditorCategory::button(int id) const
{
    return qobject_cast<QPushButton*>(m_pGroup->button(id));
}

void CControlitemEditorCategory::setAnalysisChecked()
{
    // Keeps the group silent while the check mark moves; being exclusive, it unchecks the other
    // button itself.
    const QSignalBlocker blocker(m_pGroup);
    m_pGroup->button(0)->setChecked(true);
}

// Runs on a click and not on a change of the check mark, so clicking the category already checked
// emits its signal again.
void CControlitemEditorCategory::slotGroupButtonClicked(QAbstractButton* button)
{
    switch (m_pGroup->id(button)) {
    case 0:
        emit signalAnalysis();
        break;
    case 1:
        emit signalLandmark();
        break;
    case 2:
        emit signalGuideline();
        break;
    case 3:
        emit signalMeasurement();
        break;
    default:
        break;
    }
}

// --- import and export ------------------------------------------------------

CControlitemEditorFunction::CControlitemEditorFunction(QWidget* parent)
    : CControlitemEditorBase("CControlitemEditorFunction", 76, parent)
{
    m_pImport = makeButton("btnControlEditorImport", "Import", false);
    m_pExport = makeButton("btnControlEditorExport", "Export", false);
    addControl(m_pImport, 0);
    addControl(m_pExport, 1);
    connect(m_pImport, &QPushButton::clicked, this, &CControlitemEditorFunction::slotImportClicked);
    connect(m_pExport, &QPushButton::clicked, this, &CControlitemEditorFunction::slotExportClicked);
}

void CControlitemEditorFunction::setButtonsEnabled(bool enabled)
{
    m_pImport->setEnabled(enabled);
    m_pExport->setEnabled(enabled);
}

void CControlitemEditorFunction::slotImportClicked()
{
    emit signalImport();
}

void CControlitemEditorFunction::slotExportClicked()
{
    emit signalExport();
}

// --- exit -------------------------------------------------------------------

CControlitemEditorExit::CControlitemEditorExit(QWidget* parent)
    : CControlitemEditorBase("CControlitemEditorExit", 42, parent)
{
    m_pExit = makeButton("btnControlEditorExit", "Exit Analysis Editor", false);
    addControl(m_pExit, 0);
    connect(m_pExit, &QPushButton::clicked, this, &CControlitemEditorExit::slotControlEditorExitClicked);
}

void CControlitemEditorExit::slotControlEditorExitClicked()
{
    emit signalExit();
}
