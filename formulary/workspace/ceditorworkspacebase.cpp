/*
 * Runs the list, the description, its picture and the edit state for the editors derived from it.
 * A derived class builds its form, hands over the list through setListParts, and sets
 * m_pImageLabel before connectDescription. After that, a row chosen by selectRow or selectLabel
 * passes through slotListSelectionChanged, which hands the row's text to the derived showItem.
 * setEditState brackets an edit and remembers the picture to keep.
 */
#include "ceditorworkspacebase.h"

#include "cimagelabel.h"
#include "cuifxmessagedialog.h"
#include "cunsettledstrip.h"
#include "editorworkspacesupport.h"
#include "translation.h"
#include "widget/clabelwithbutton.h"

#include <QPlainTextEdit>
#include <QTableWidget>

CEditorWorkspaceBase::CEditorWorkspaceBase(int editMode, kalvora::CAnalysisData* analysisData, bool quietSelect,
                                           QWidget* parent)
    : QWidget(parent)
    , m_pAnalysisData(analysisData)
    , m_nEditMode(editMode)
    , m_quietSelect(quietSelect)
{
}

CEditorWorkspaceBase::~CEditorWorkspaceBase() = default;

void CEditorWorkspaceBase::setListParts(QTableWidget* list, QPlainTextEdit* description)
{
    m_pList = list;
    m_pDescription = description;
}

QWidget* CEditorWorkspaceBase::makeUnsettledStrip(kalvora::EDefinitionKind kind)
{
    // Indexed by the kind's number, so the names must stand in the order of the enumerators.
    static const char* const names[] = {"UnsettledLandmark", "UnsettledGuideline", "UnsettledMeasurement",
                                        "UnsettledAnalysisDefinition"};
    m_unsettledKind = kind;
    m_pUnsettled = new CUnsettledStrip(QLatin1String(names[int(kind)]), QMargins(0, 4, 0, 4), this);
    return m_pUnsettled;
}

void CEditorWorkspaceBase::showUnsettled()
{
    if (m_pUnsettled)
        editorworkspace::showUnsettled(m_pUnsettled, m_pAnalysisData, m_unsettledKind, m_strAnalysisType, this);
}

void CEditorWorkspaceBase::connectDescription()
{
    connect(m_pImageLabel, &CLabelWithButton::signalButtonClicked, this, &CEditorWorkspaceBase::slotOpenImage);
    connect(m_pDescription, &QPlainTextEdit::textChanged, this, &CEditorWorkspaceBase::slotDescriptionChanged);
}

void CEditorWorkspaceBase::warn(const char* text)
{
    kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg(text), 2, this);
}

void CEditorWorkspaceBase::showDefaultImage()
{
    m_pImageLabel->clear();
    m_pImageLabel->setPixmap(defaultDescriptionPicture().scaled(m_pImageLabel->size(), Qt::KeepAspectRatio));
}

void CEditorWorkspaceBase::selectRow(int row)
{
    editorworkspace::selectRow(m_pList, row, m_quietSelect);
    // Called directly as well, since a quiet list emits nothing and a row that is already current
    // causes no signal.
    slotListSelectionChanged();
}

void CEditorWorkspaceBase::selectLabel(const QString& label)
{
    const int row = editorworkspace::rowOfLabel(m_pList, label);
    // A label that is not in the list still refreshes the form from the current row.
    if (row >= 0)
        selectRow(row);
    else
        slotListSelectionChanged();
}

QString CEditorWorkspaceBase::copyName(const QString& label) const
{
    QString proposal = label + QStringLiteral(" copy");
    // With "Axis copy" taken, "Axis" becomes "Axis copy copy".
    while (isNameTaken(proposal))
        proposal += QStringLiteral(" copy");
    return proposal;
}

void CEditorWorkspaceBase::setEditState(bool on, const QImage& current)
{
    m_bEditing = on;
    // A check that finds a create stored reads the kind again: not under a running edit.
    if (m_pUnsettled)
        m_pUnsettled->setEnabled(!on);
    // Taken only on entry: leaving an edit keeps m_bImageChosen and m_keptImage as they are.
    if (on) {
        m_bImageChosen = false;
        m_keptImage = current;
    }
    m_pImageLabel->setShowButtonOnHover(on);
}

void CEditorWorkspaceBase::slotListSelectionChanged()
{
    // No current row gives an empty label, which showItem must accept.
    QTableWidgetItem* item = m_pList->currentItem();
    showItem(item ? item->text() : QString());
}

void CEditorWorkspaceBase::slotOpenImage()
{
    // An empty answer leaves the earlier choice standing; true or false replaces it.
    if (const std::optional<bool> chosen =
            editorworkspace::pickDescriptionImage(m_pImageLabel, [this] { showDefaultImage(); }, this))
        m_bImageChosen = *chosen;
}

void CEditorWorkspaceBase::slotDescriptionChanged()
{
    editorworkspace::limitDescription(m_pDescription, this, &CEditorWorkspaceBase::slotDescriptionChanged);
}
