/*
 * Lists the analyses of one type in a table and edits the selected one in tabs for its
 * measurements and guidelines, next to a tab that only shows simple landmarks. Selecting a row
 * turns its label into a name, looks up the analysis object and keeps a copy of it as the state
 * the edit started from. A save writes the edit into the live object first, then merges it against
 * that copy through one shared store step; on failure the old values are put back. A changed row
 * order lives in the table alone until it is saved, and rebuilding the list drops it. The list
 * stays empty until setAnalysisType is called.
 */
#include "ceditorworkspaceanalysis.h"

#include "canalysisdata.h"
#include "ceditornamedialog.h"
#include "ceditorworktabguideline.h"
#include "ceditorworktabmeasure.h"
#include "ceditorworktabsimple.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "cunsettledstrip.h"
#include "editorworkspacesupport.h"
#include "logsink.h"
#include "translation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using kalvora::CAnalysis;

namespace {

using kalvora::msg;

// Counted in QString units: a name of 50 passes checkName, one of 51 is refused.
const int kMaxNameLength = 50;
// The tab numbers must match the order in which buildForm adds the pages, since the code compares
// them with the tab widget's current index.
const int kMeasurementTab = 0;
const int kGuidelineTab = 1;
const int kSimpleTab = 2;

// Compares as sets, so neither order nor repeats count: "A, B" equals "B, A, A".
bool sameNameSet(const QStringList& a, const QStringList& b)
{
    return QSet<QString>(a.begin(), a.end()) == QSet<QString>(b.begin(), b.end());
}

// The groups as edited against those stored: the same groups in the same
// order, each with the same measurements in the same order.
bool sameGroups(const QVector<kalvora::SEditedMeasurementsGroup>& edited, const QStringList& order,
                const QVector<kalvora::SMeasurementsGroup>& stored)
{
    // Equal sizes are checked first because the loop indexes the edited list with positions of the
    // stored one.
    if (edited.size() != stored.size())
        return false;
    QStringList storedOrder;
    for (int g = 0; g < stored.size(); ++g) {
        const kalvora::SMeasurementsGroup& group = stored.at(g);
        storedOrder.append(group.name);
        // The size comparison also guards the inner loop, which reads both measurement lists at
        // the same position.
        if (edited.at(g).name != group.name || edited.at(g).measurementNames.size() != group.measurements.size())
            return false;
        for (int m = 0; m < group.measurements.size(); ++m)
            if (edited.at(g).measurementNames.at(m) != group.measurements.at(m).name)
                return false;
    }
    // Groups without a name take no part in the order: stored names "A", "", "B" are compared with
    // the order as "A", "B".
    storedOrder.removeAll(QString());
    return order == storedOrder;
}

// Each group's name and measurements in order, as one text.
QString groupsText(const QVector<kalvora::SEditedMeasurementsGroup>& edited)
{
    QStringList groups;
    // Two different separators keep the levels apart: measurements are joined with 0x1f, groups
    // with 0x1e. Thus one group G with a and b gives a different text than a group G with a
    // followed by a group b. This holds as long as no name contains these characters.
    for (const kalvora::SEditedMeasurementsGroup& group : edited)
        groups << (QStringList {group.name} + group.measurementNames).join(QChar(0x1f));
    return groups.join(QChar(0x1e));
}

// The fields of an analysis the editor changes, merged one by one: its
// name, its guideline list (order says nothing) and its measurement groups
// (each group's name and measurements in order, as one field).
const QVector<editorworkspace::SDefinitionField<kalvora::CAnalysis>>& analysisFields()
{
    using kalvora::CAnalysis;
    using F = editorworkspace::SDefinitionField<CAnalysis>;
    // Built once and kept, so the returned reference stays valid. Each entry holds a caption, a
    // function that gives the field as comparable text and a function that copies the field from
    // one analysis to another. The captions are only marked for translation here, not translated.
    static const QVector<F> fields = {
        {QT_TRANSLATE_NOOP("messages", "name"), [](const CAnalysis& a) { return a.getLabel(); },
         [](CAnalysis& to, const CAnalysis& from) { to.setLabel(from.getLabel()); }},
        {QT_TRANSLATE_NOOP("messages", "guidelines"),
         [](const CAnalysis& a) {
             // Sorting works on a local copy, so "B, A" and "A, B" give the same text while the
             // analysis keeps its own order.
             QStringList names = a.getGuidelineNames();
             names.sort();
             return names.join(QChar(0x1f));
         },
         [](CAnalysis& to, const CAnalysis& from) { to.setGuidelineNames(from.getGuidelineNames()); }},
        {QT_TRANSLATE_NOOP("messages", "measurement groups"),
         [](const CAnalysis& a) { return groupsText(a.getEditedMeasurementGroups()); },
         [](CAnalysis& to, const CAnalysis& from) { to.setEditedMeasurementGroups(from.getEditedMeasurementGroups()); }},
    };
    return fields;
}

} // namespace

// The form comes first, because the three tab editors are placed into grids that buildForm
// creates. An editMode of 1 later opens the program's own analyses for editing too, see canEdit.
CEditorWorkspaceAnalysis::CEditorWorkspaceAnalysis(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent)
    : QWidget(parent)
    , m_pAnalysisData(analysisData)
    , m_nEditMode(static_cast<quint8>(editMode))
{
    buildForm();
    m_pProgressDialog = new CUIProgressDialog(msg("Update in Progress"), 0, 0, false, this);
    m_pWorkTabMeasure = new CEditorWorkTabMeasure;
    m_pGridMeasurement->addWidget(m_pWorkTabMeasure, 0, 0);
    m_pWorkTabGuideline = new CEditorWorkTabGuideline;
    m_pGridGuideline->addWidget(m_pWorkTabGuideline, 0, 0);
    m_pWorkTabSimple = new CEditorWorkTabSimple;
    m_pGridSimple->addWidget(m_pWorkTabSimple, 0, 0);

    // The measurement and guideline tabs share one cancel slot but save through different ones.
    // The simple landmark tab is not connected, as it offers no edit to save.
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CEditorWorkspaceAnalysis::slotListSelectionChanged);
    connect(m_pTable, &QTableWidget::customContextMenuRequested, this, &CEditorWorkspaceAnalysis::slotShowContextMenu);
    connect(m_pWorkTabMeasure, &CEditorWorkTabMeasure::signalSave, this, &CEditorWorkspaceAnalysis::slotSaveMeasurement);
    connect(m_pWorkTabMeasure, &CEditorWorkTabMeasure::signalCancel, this, &CEditorWorkspaceAnalysis::slotCancel);
    connect(m_pWorkTabMeasure, &CEditorWorkTabMeasure::signalSetSepcificEdit, this,
            &CEditorWorkspaceAnalysis::slotSetSepcificEdit);
    connect(m_pWorkTabGuideline, &CEditorWorkTabGuideline::signalSave, this, &CEditorWorkspaceAnalysis::slotSaveGuideline);
    connect(m_pWorkTabGuideline, &CEditorWorkTabGuideline::signalCancel, this, &CEditorWorkspaceAnalysis::slotCancel);
    connect(m_pBtnUp, &QPushButton::clicked, this, &CEditorWorkspaceAnalysis::slotAnalysisOrderUp);
    connect(m_pBtnDown, &QPushButton::clicked, this, &CEditorWorkspaceAnalysis::slotAnalysisOrderDown);
    connect(m_pBtnSaveOrder, &QPushButton::clicked, this, &CEditorWorkspaceAnalysis::slotSaveAnalysisOrder);
    // Connected only after the tab editors exist: adding the first page already changes the
    // current index, and slotChagedTab uses m_pWorkTabMeasure.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &CEditorWorkspaceAnalysis::slotChagedTab);
    if (m_pAnalysisData)
        connect(m_pAnalysisData, &kalvora::CAnalysisData::signalAnalysesUpdated, this,
                &CEditorWorkspaceAnalysis::slotAnalysisUpdated);
    setOrderChanged(false);
}

CEditorWorkspaceAnalysis::~CEditorWorkspaceAnalysis() = default;

// Creates the widgets and sets the members that the rest of the class works with, but connects
// nothing; the constructor does that once the tab editors are in place.
void CEditorWorkspaceAnalysis::buildForm()
{
    setObjectName(QStringLiteral("CEditorWorkspaceAnalysis"));
    resize(922, 709);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("wdgEditorAnalysisContent"));
    outer->addWidget(content, 0, 0);
    auto* grid = new QGridLayout(content);

    // Column 0 takes a cell widget with the check box, column 1 an item whose text is the label.
    // That label is the key by which the other methods find the analysis of a row.
    m_pTable = new QTableWidget(0, 2, content);
    m_pTable->setObjectName(QStringLiteral("tbwEditorAnalysisList"));
    m_pTable->setFixedWidth(260);
    m_pTable->setColumnWidth(0, 50);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setHighlightSections(false);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->setShowGrid(false);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one selectable row, the table's current row can stand for the selected analysis
    // throughout the class.
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* show = new QTableWidgetItem(msg("Show"));
    show->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    show->setToolTip(msg("Show"));
    m_pTable->setHorizontalHeaderItem(0, show);
    m_pTable->setHorizontalHeaderItem(1, new QTableWidgetItem(msg("Analysis Name")));
    grid->addWidget(m_pTable, 0, 0);
    m_pUnsettled = new CUnsettledStrip(QStringLiteral("UnsettledAnalysisDefinition"), QMargins(0, 4, 0, 4), content);
    grid->addWidget(m_pUnsettled, 1, 0);

    auto* buttons = new QHBoxLayout;
    m_pBtnUp = new QPushButton(content); // the skin gives the order buttons their pictures
    m_pBtnUp->setObjectName(QStringLiteral("btnAnalysisOrderUp"));
    m_pBtnUp->setFixedWidth(32);
    m_pBtnDown = new QPushButton(content);
    m_pBtnDown->setObjectName(QStringLiteral("btnAnalysisOrderDown"));
    m_pBtnDown->setFixedWidth(32);
    m_pBtnSaveOrder = new QPushButton(msg("Save Order"), content);
    m_pBtnSaveOrder->setObjectName(QStringLiteral("btnSaveAnalysisOrder"));
    buttons->addWidget(m_pBtnUp);
    buttons->addWidget(m_pBtnDown);
    buttons->addWidget(m_pBtnSaveOrder);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0);

    auto* tabHost = new QWidget(content);
    tabHost->setObjectName(QStringLiteral("wdgCustomTabWidget"));
    auto* tabGrid = new QGridLayout(tabHost);
    tabGrid->setContentsMargins(1, 1, 1, 1);
    m_pTabWidget = new QTabWidget(tabHost);
    m_pTabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_pTabWidget->setMinimumSize(600, 640);
    tabGrid->addWidget(m_pTabWidget, 0, 0);
    // Returns the page's grid, still empty, so that the constructor can put the matching tab
    // editor into it.
    const auto addPage = [this](const char* pageName, const char* gridName, const char* caption) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(pageName));
        auto* pageGrid = new QGridLayout(page);
        pageGrid->setObjectName(QLatin1String(gridName));
        m_pTabWidget->addTab(page, msg(caption));
        return pageGrid;
    };
    m_pGridMeasurement = addPage("wdgEditorContentMeasurement", "grlEditorContentMeasurement", "Measurement");
    m_pGridGuideline = addPage("wdgEditorContentGuideline", "grlEditorContentGuideline", "Guideline");
    m_pGridSimple = addPage("wdgEditorContentSimple", "grlEditorContentSimple", "Simple Landmark");
    // The tabs fill the second column over three rows, beside the table, the strip and the order
    // buttons.
    grid->addWidget(tabHost, 0, 1, 3, 1);
    m_pTabWidget->setCurrentIndex(kMeasurementTab);
}

// Translates the text itself, so callers pass the untranslated source text.
void CEditorWorkspaceAnalysis::warn(const char* text)
{
    kalvora::showMessageBox(msg("WARNING"), msg(text), 2, this);
}

// --- list -------------------------------------------------------------------

void CEditorWorkspaceAnalysis::setAnalysisType(const QString& type)
{
    // Cleared by hand, because slotListSelectionChanged leaves the pointer alone when no row is
    // selected. A type without analyses would otherwise keep the one of the previous type open for
    // editing.
    m_pAnalysis = nullptr;
    m_strAnalysisType = type;
    // The tabs must know the type and the data before selectRow gives them an analysis name to
    // show.
    m_pWorkTabMeasure->setAnalysisData(type, m_pAnalysisData);
    m_pWorkTabGuideline->setAnalysisData(type, m_pAnalysisData);
    m_pWorkTabSimple->setAnalysisData(type, m_pAnalysisData);
    refreshList();
    // On an empty list this selects nothing, but still runs the selection slot, which empties the
    // tabs.
    selectRow(0);
}

// The slot learns which box was clicked only from the sender, so the box carries its row and label
// as properties. The row is fixed at creation; a box that moves to another row needs a new cell,
// as swapRows makes.
QWidget* CEditorWorkspaceAnalysis::makeCheckCell(int row, const QString& label, bool checked)
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    auto* box = new QCheckBox(cell);
    box->setProperty("row", row);
    box->setProperty("analysis", label);
    box->setChecked(checked);
    layout->addWidget(box);
    // The signal is clicked and not toggled, so setChecked in code does not start a save.
    connect(box, &QCheckBox::clicked, this, &CEditorWorkspaceAnalysis::slotCheckboxChecked);
    return cell;
}

// The analysis must not be null; refreshList filters null entries out. The box shows the opposite
// of the disused flag: ticked means in use.
void CEditorWorkspaceAnalysis::appendRow(const CAnalysis* analysis)
{
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    m_pTable->setCellWidget(row, 0, makeCheckCell(row, analysis->getLabel(), !analysis->isDisused()));
    auto* item = new QTableWidgetItem(analysis->getLabel());
    // Keeps whether the user added the analysis, which the context menu and the rename read back
    // from the row.
    item->setData(Qt::UserRole, analysis->isUserAdded());
    m_pTable->setItem(row, 1, item);
}

// Builds the rows anew from the analysis data and forgets an unsaved order. It selects nothing and
// leaves m_pAnalysis as it was, so callers follow up with selectRow or selectItem.
void CEditorWorkspaceAnalysis::refreshList()
{
    const QList<CAnalysis*> analyses =
        m_pAnalysisData ? m_pAnalysisData->getAnalysesByModality(m_strAnalysisType) : QList<CAnalysis*>();
    editorworkspace::showUnsettled(m_pUnsettled, m_pAnalysisData, kalvora::EDefinitionKind::eAnalysis,
                                   m_strAnalysisType, this);
    {
        // Keeps the selection slot from running on a half filled table, where it would open
        // analyses or empty the tabs in passing.
        const QSignalBlocker blocker(m_pTable);
        m_pTable->setRowCount(0);
        for (const CAnalysis* analysis : analyses) {
            if (analysis)
                appendRow(analysis);
        }
    }
    setOrderChanged(false);
}

// A row outside the table, such as -1, leaves the selection as it is.
void CEditorWorkspaceAnalysis::selectRow(int row)
{
    if (row >= 0 && row < m_pTable->rowCount())
        m_pTable->selectRow(row);
    // Called directly because selecting the row that is already selected emits no signal, yet the
    // tabs must be read again. When the selection does change, the slot runs twice, which only
    // repeats the same lookup.
    slotListSelectionChanged();
}

// Selects the first row whose label matches exactly; without a match the selection stays
// untouched.
void CEditorWorkspaceAnalysis::selectItem(const QString& label)
{
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        const QTableWidgetItem* item = m_pTable->item(row, 1);
        if (item && item->text() == label) {
            selectRow(row);
            return;
        }
    }
}

// Opens the analysis of the current row and hands its name to the tabs. This is also the way back
// to the stored state after a cancel, since the tabs are given the analysis again.
void CEditorWorkspaceAnalysis::slotListSelectionChanged()
{
    const int row = m_pTable->currentRow();
    const QTableWidgetItem* item = row >= 0 ? m_pTable->item(row, 1) : nullptr;
    if (item && m_pAnalysisData) {
        const QString name = m_pAnalysisData->getAnalysisNameByLabel(item->text());
        m_pAnalysisData->setCurrentAnalysisName(name);
        // Replaces both the live pointer and the copy that a later save is merged against, before
        // the tabs get the new name.
        openAnalysis(m_pAnalysisData->getAnalysisByModalityAndName(m_strAnalysisType, name));
        m_pWorkTabGuideline->setAnalysis(name, item->text());
        m_pWorkTabSimple->setAnalysis(name);
        m_pWorkTabMeasure->setAnalysis(name, item->text());
    } else {
        // Without a row only the tabs are emptied; m_pAnalysis stays, so code that removes or
        // swaps the analysis must clear the pointer itself.
        m_pWorkTabGuideline->setAnalysis(QString(), QString());
        m_pWorkTabSimple->setAnalysis(QString());
        m_pWorkTabMeasure->setAnalysis(QString(), QString());
    }
    updateOrderButtons();
}

// With three rows, row 0 can only go down, row 2 only up and row 1 both ways; a single row cannot
// move.
void CEditorWorkspaceAnalysis::updateOrderButtons()
{
    const int row = m_pTable->currentRow();
    const int count = m_pTable->rowCount();
    m_pBtnDown->setEnabled(row >= 0 && count >= 2 && row < count - 1);
    m_pBtnUp->setEnabled(row >= 0 && count >= 2 && row > 0);
}

// The flag is kept besides the button state, because setEditMode disables the button during an
// edit and restores it from the flag.
void CEditorWorkspaceAnalysis::setOrderChanged(bool changed)
{
    m_bOrderChanged = changed;
    m_pBtnSaveOrder->setEnabled(changed);
}

// --- editing ----------------------------------------------------------------

bool CEditorWorkspaceAnalysis::canEdit() const
{
    // Analyses added by the user can be changed in every mode, the program's own only when the
    // edit mode is 1. No open analysis gives false.
    return m_pAnalysis && (m_pAnalysis->isUserAdded() || m_nEditMode == 1);
}

// Returns true only when the edit mode was really entered. The two refusals with a warning also
// emit signalFinishEdit, while a missing selection returns false without any signal.
bool CEditorWorkspaceAnalysis::modifyItem()
{
    if (m_pTable->currentRow() < 0 || !m_pAnalysis)
        return false;
    if (!canEdit()) {
        warn("This item provided by the program cannot be modified.");
        emit signalFinishEdit();
        return false;
    }
    if (m_pTabWidget->currentIndex() == kSimpleTab) {
        warn("The simple landmark cannot be modified.");
        emit signalFinishEdit();
        return false;
    }
    setEditMode(true);
    return true;
}

// Switches the whole workspace between viewing and editing. During an edit just the tab in front
// stays usable, so one save slot covers what the user can have changed.
void CEditorWorkspaceAnalysis::setEditMode(bool on)
{
    // With the table locked, the user cannot select another row, which would replace m_pAnalysis
    // and the opened copy under the edit.
    m_pTable->setEnabled(!on);
    // A check that finds a create stored reads the kind again: not under a running edit.
    m_pUnsettled->setEnabled(!on);
    m_pWorkTabGuideline->setEditMode(on);
    m_pWorkTabMeasure->setEditMode(on);
    if (on) {
        // The lock depends on the tab in front: an edit on the measurement tab closes the
        // guideline tab and the other way round.
        const int current = m_pTabWidget->currentIndex();
        if (current == kMeasurementTab)
            m_pTabWidget->setTabEnabled(kGuidelineTab, false);
        else if (current == kGuidelineTab)
            m_pTabWidget->setTabEnabled(kMeasurementTab, false);
        m_pTabWidget->setTabEnabled(kSimpleTab, false);
        m_pBtnSaveOrder->setEnabled(false);
        m_pBtnUp->setEnabled(false);
        m_pBtnDown->setEnabled(false);
    } else {
        for (int tab = 0; tab < m_pTabWidget->count(); ++tab)
            m_pTabWidget->setTabEnabled(tab, true);
        // An order changed before the edit began can still be saved after it, so the button
        // follows the remembered flag.
        m_pBtnSaveOrder->setEnabled(m_bOrderChanged);
        m_pBtnUp->setEnabled(true);
        m_pBtnDown->setEnabled(true);
    }
}

// The copy is the base for the merge: edits change the live object in place, while m_opened keeps
// the values from before. A null analysis leaves the old copy standing, which does no harm as the
// save slots return early without an analysis.
void CEditorWorkspaceAnalysis::openAnalysis(kalvora::CAnalysis* analysis)
{
    m_pAnalysis = analysis;
    if (analysis)
        m_opened = *analysis;
}

// Callers must have checked m_pAnalysis and m_pAnalysisData and must already have written the edit
// into m_pAnalysis. The three outcomes differ for them: eStored goes on, eKept only shows the
// analysis again, and eFailed makes them put the old values back.
editorworkspace::EStoreOutcome CEditorWorkspaceAnalysis::storeAnalysis()
{
    kalvora::CAnalysis scratch(nullptr);
    const editorworkspace::EStoreOutcome outcome = editorworkspace::storeMerging(
        *m_pAnalysisData, *m_pAnalysis, m_opened, scratch, analysisFields(), kalvora::CServerCopyGuard::eAnalysis,
        this, [this] { return m_pAnalysisData->updateAnalysis(m_pAnalysis, false); });
    // After a success or a kept state the live object is the new base, so the next save is
    // compared with it and not with older values. After a failure the base stays, matching the
    // values the caller restores.
    if (outcome != editorworkspace::EStoreOutcome::eFailed)
        m_opened = *m_pAnalysis;
    return outcome;
}

// Needs an open analysis. The measurement and guideline tabs are both read again, because a merge
// can bring in changes to fields that the user did not edit.
void CEditorWorkspaceAnalysis::showStoredAnalysis()
{
    m_pWorkTabMeasure->setAnalysis(m_pAnalysis->getName(), m_pAnalysis->getLabel());
    m_pWorkTabGuideline->setAnalysis(m_pAnalysis->getName(), m_pAnalysis->getLabel());
}

// The edit mode ends before anything is compared or sent, so it is over whatever the outcome.
void CEditorWorkspaceAnalysis::slotSaveGuideline()
{
    setEditMode(false);
    emit signalFinishEdit();
    if (!m_pAnalysis || !m_pAnalysisData)
        return;
    // Taken before the live object is overwritten, as this is what a failed store puts back.
    const QStringList stored = m_pAnalysis->getGuidelineNames();
    // Nothing changed: nothing is sent.
    if (sameNameSet(m_pWorkTabGuideline->getGuidelineNames(), m_pAnalysis->getStoredGuidelineNames()))
        return;
    // The new list goes into the live object first, because storeAnalysis takes the edit from
    // there.
    m_pAnalysis->setGuidelineNames(m_pWorkTabGuideline->getGuidelineNames());
    const editorworkspace::EStoreOutcome outcome = storeAnalysis();
    if (outcome == editorworkspace::EStoreOutcome::eStored) {
        // The tabs show the merge, another workstation's changes too.
        showStoredAnalysis();
        // Set only when the edit was stored; the kept outcome below leaves the flag alone.
        m_bChanged = true;
        return;
    }
    if (outcome == editorworkspace::EStoreOutcome::eKept) {
        showStoredAnalysis();
        return;
    }
    // Refused: the analysis and the tab show what the server holds.
    m_pAnalysis->setGuidelineNames(stored);
    // The tab still holds the refused edit, so it is made to read the restored analysis.
    m_pWorkTabGuideline->setAnalysis(m_pAnalysis->getName(), m_pAnalysis->getLabel());
    kalvora::showMessageBox(msg("WARNING"), msg("The guidelines of the analysis could not be saved."), 2, this);
}

// Stores groups and guidelines together in one step, then sends the group order in a second one,
// and finally reloads the data and refreshes the tabs. The second step runs only after the first
// one stored the edit.
void CEditorWorkspaceAnalysis::slotSaveMeasurement()
{
    setEditMode(false);
    emit signalFinishEdit();
    if (!m_pAnalysis || !m_pAnalysisData)
        return;
    // Nothing changed: nothing is sent.
    if (sameGroups(m_pWorkTabMeasure->getEditedMeasurementGroups(), m_pWorkTabMeasure->getGroupNames(),
                   m_pAnalysis->getMeasurementGroups())
        && sameNameSet(m_pWorkTabGuideline->getGuidelineNames(), m_pAnalysis->getStoredGuidelineNames()))
        return;
    // Both fields are overwritten below, so both old values are kept for a failed store.
    const QVector<kalvora::SEditedMeasurementsGroup> storedGroups = m_pAnalysis->getEditedMeasurementGroups();
    const QStringList storedGuidelines = m_pAnalysis->getGuidelineNames();
    m_pAnalysis->setEditedMeasurementGroups(m_pWorkTabMeasure->getEditedMeasurementGroups());
    m_pAnalysis->setGuidelineNames(m_pWorkTabGuideline->getGuidelineNames());
    const editorworkspace::EStoreOutcome outcome = storeAnalysis();
    if (outcome == editorworkspace::EStoreOutcome::eKept) {
        showStoredAnalysis();
        return;
    }
    if (outcome == editorworkspace::EStoreOutcome::eFailed) {
        // Refused: nothing was stored, and the group order is not sent over
        // the old groups. The analysis and the tabs show what the server holds.
        m_pAnalysis->setEditedMeasurementGroups(storedGroups);
        m_pAnalysis->setGuidelineNames(storedGuidelines);
        m_pWorkTabMeasure->setAnalysis(m_pAnalysis->getName(), m_pAnalysis->getLabel());
        m_pWorkTabGuideline->setAnalysis(m_pAnalysis->getName(), m_pAnalysis->getLabel());
        kalvora::showMessageBox(msg("WARNING"), msg("The measurement groups of the analysis could not be saved."), 2,
                                this);
        return;
    }
    // Kept as a copy, since selectRow below opens the analysis anew and the name is still needed
    // after the reloads.
    const QString name = m_pAnalysis->getName();
    // The tab's order where its groups were stored, else the stored groups' own.
    QStringList groupNames = m_pWorkTabMeasure->getGroupNames();
    // Example: the tab holds A, B but the merge ended with B, A. The texts differ, so the order
    // sent is B, A and the merged state is not undone by the tab's order.
    if (groupsText(m_pAnalysis->getEditedMeasurementGroups())
        != groupsText(m_pWorkTabMeasure->getEditedMeasurementGroups())) {
        groupNames.clear();
        for (const kalvora::SEditedMeasurementsGroup& group : m_pAnalysis->getEditedMeasurementGroups())
            if (!group.name.isEmpty())
                groupNames.append(group.name);
    }
    QVector<QString> order;
    for (const QString& group : groupNames)
        order.append(group);
    // A result of 0 means saved. A failure here does not stop the method, as the groups themselves
    // are already stored; it is only remembered for the message at the end.
    const bool ordered = m_pAnalysis->saveMeasurementGroupsOrder(order, name) == 0;
    // Read before refreshList empties the table and the current row with it.
    const int row = m_pTable->currentRow();
    refreshList();
    selectRow(row);
    m_bChanged = true;
    if (!m_pProgressDialog)
        m_pProgressDialog = new CUIProgressDialog(msg("Update in Progress"), 0, 0, false, this);
    m_pProgressDialog->show();
    // Both reloads come before the tabs are refreshed, so that the tabs do not show data from
    // before the save.
    m_pAnalysisData->reloadAnalyses();
    m_pAnalysisData->reloadMeasurements();
    m_pWorkTabMeasure->updateLists();
    m_pWorkTabSimple->setAnalysis(name);
    m_pProgressDialog->close();
    // Reported last, once the progress dialog is closed and the tabs are up to date.
    if (!ordered)
        kalvora::showMessageBox(msg("WARNING"), msg("The order of the measurement groups could not be saved."), 2, this);
}

// A smaller lock than setEditMode, driven by the measurement tab itself: it closes the table and
// the other two tabs and tells the outside through signalSpecificEdit or signalFinishEdit.
void CEditorWorkspaceAnalysis::slotSetSepcificEdit(bool on)
{
    m_pTable->setEnabled(!on);
    m_pTabWidget->setTabEnabled(kGuidelineTab, !on);
    m_pTabWidget->setTabEnabled(kSimpleTab, !on);
    if (on) {
        emit signalSpecificEdit();
    } else {
        m_pTabWidget->setTabEnabled(kMeasurementTab, true);
        emit signalFinishEdit();
    }
}

// If the user declines to discard, nothing changes and the edit goes on. Otherwise selecting the
// row again makes the tabs read the analysis, which drops edits that were only held there.
void CEditorWorkspaceAnalysis::slotCancel()
{
    if (!editorworkspace::confirmDiscard(this))
        return;
    setEditMode(false);
    emit signalFinishEdit();
    const QString label = m_pAnalysis ? m_pAnalysis->getLabel() : QString();
    const int row = m_pTable->currentRow();
    refreshList();
    // The row alone may be wrong, because refreshList drops an unsaved order. An analysis moved
    // from row 2 to row 1 is back in row 2, so selecting row 1 opens its neighbour; the label then
    // finds the right one. If the label is gone, the row's selection stands.
    selectRow(row);
    selectItem(label);
}

// The order matters: check the right to delete, ask the user, let the analysis data delete, and
// only then drop the object and its row. A refusal at any point leaves list and analysis
// untouched.
void CEditorWorkspaceAnalysis::deleteItem()
{
    if (m_pTable->currentRow() < 0 || !m_pAnalysis || !m_pAnalysisData)
        return;
    if (!canEdit()) {
        warn("This item provided by the program cannot be deleted.");
        return;
    }
    if (kalvora::showMessageBox(msg("Message"),
                                msg("Deleting the method will delete all related patient data.\nDelete the method?"), 4,
                                this, true, true)
        != QDialog::Accepted)
        return;
    CAnalysis* analysis = m_pAnalysis;
    if (!m_pAnalysisData->deleteAnalysis(analysis)) {
        // The server kept it: so does the list.
        kalvora::showMessageBox(msg("WARNING"), msg("The analysis could not be deleted."), 2, this);
        return;
    }
    // Cleared before the object is freed. If this was the last row, no other analysis is opened
    // afterwards and the pointer would keep pointing to freed memory.
    m_pAnalysis = nullptr;
    delete analysis; // handed back by the analysis data
    const int row = m_pTable->currentRow();
    refreshList();
    // The next analysis moves into the freed row and gets selected. Deleting row 2 of three leaves
    // two rows, so 2 equals the count and row 1 is taken. Deleting the only row gives -1, and
    // selectRow then just empties the tabs.
    selectRow(row == m_pTable->rowCount() ? row - 1 : row);
    m_pAnalysisData->reloadGuidelines();
    m_pAnalysisData->reloadMeasurements();
    m_bChanged = true;
}

// True means the name may be used. The length is checked first; without analysis data there is
// nothing to clash with and the name passes.
bool CEditorWorkspaceAnalysis::checkName(const QString& name, bool rename)
{
    if (name.size() > kMaxNameLength) {
        warn("Maximum number of characters has been exceeded.");
        return false;
    }
    if (!m_pAnalysisData)
        return true;
    // The new name is looked up both as a label and as an internal name. On a rename, the
    // analysis's own present label is passed on as such, so that keeping it can be told from a
    // clash.
    return !editorworkspace::refuseNameClash(name, m_pAnalysisData->getAnalysisNameByLabel(name),
                                             m_pAnalysisData->getAnalysisLabelByName(name),
                                             rename && m_pAnalysis && name == m_pAnalysis->getLabel(), this);
}

// Rename is offered only on rows the user added; other rows get no menu, whatever the edit mode.
void CEditorWorkspaceAnalysis::slotShowContextMenu(const QPoint& point)
{
    const QTableWidgetItem* item = m_pTable->currentItem();
    if (!item || !m_pTable->item(item->row(), 1) || !m_pTable->item(item->row(), 1)->data(Qt::UserRole).toBool())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.addAction(msg("Rename"), this, &CEditorWorkspaceAnalysis::slotRenameItem);
    // The table reports the point relative to its viewport, not to the whole widget with its
    // header, so it is mapped from there. The call blocks until the menu closes, so the local menu
    // outlives its use.
    menu.exec(m_pTable->viewport()->mapToGlobal(point));
}

// Asks for a label, checks it and stores it through the same merge as the other edits. The row's
// text changes only after the store has answered.
void CEditorWorkspaceAnalysis::slotRenameItem()
{
    const int row = m_pTable->currentRow();
    QTableWidgetItem* item = row >= 0 ? m_pTable->item(row, 1) : nullptr;
    if (!item || !item->data(Qt::UserRole).toBool())
        return;
    CEditorNameDialog dialog(msg("RENAME ANALYSIS"), msg("Name"), this);
    dialog.setText(item->text());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Trimmed before the check, so a name made of blanks counts as empty.
    const QString text = dialog.getText().trimmed();
    if (text.isEmpty()) {
        warn("Please enter the name.");
        return;
    }
    if (!checkName(text, true) || !m_pAnalysis || !m_pAnalysisData)
        return;
    // The old label is needed to undo the change in the live object when the store fails.
    const QString stored = m_pAnalysis->getLabel();
    m_pAnalysis->setLabel(text);
    const editorworkspace::EStoreOutcome outcome = storeAnalysis();
    if (outcome == editorworkspace::EStoreOutcome::eKept) {
        // The label is read from the analysis and not from the dialog, since the merge decides
        // what it holds now.
        item->setText(m_pAnalysis->getLabel());
        showStoredAnalysis();
        return;
    }
    if (outcome == editorworkspace::EStoreOutcome::eFailed) {
        // The server keeps the old label; so do the analysis and its row.
        m_pAnalysis->setLabel(stored);
        kalvora::showMessageBox(msg("WARNING"), msg("The analysis could not be renamed."), 2, this);
        return;
    }
    // The stored name: the other workstation's where the user kept it.
    item->setText(m_pAnalysis->getLabel());
    // The box carries the label as well, and swapRows builds the new cells from it, so it has to
    // follow the rename.
    if (auto* box = m_pTable->cellWidget(row, 0) ? m_pTable->cellWidget(row, 0)->findChild<QCheckBox*>() : nullptr)
        box->setProperty("analysis", m_pAnalysis->getLabel());
}

// Keeps the same analysis selected when the analysis data announces an update, going from the
// row's label to the name and from there to the object.
void CEditorWorkspaceAnalysis::slotAnalysisUpdated()
{
    const int row = m_pTable->currentRow();
    const QTableWidgetItem* item = row >= 0 ? m_pTable->item(row, 1) : nullptr;
    if (!item || !m_pAnalysisData)
        return;
    const QString name = m_pAnalysisData->getAnalysisNameByLabel(item->text());
    // Looked up again instead of using the old pointer, as the update may have brought a new
    // object and the merge base must match it.
    openAnalysis(m_pAnalysisData->getAnalysisByModalityAndName(m_strAnalysisType, name));
    // Taken from the object where there is one, so a label changed by the update is still found in
    // the rebuilt list; otherwise the row's old text is used.
    const QString label = m_pAnalysis ? m_pAnalysis->getLabel() : item->text();
    refreshList();
    selectItem(label);
}

void CEditorWorkspaceAnalysis::slotCheckboxChecked()
{
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    const bool checked = box->isChecked();
    // Clicking a box need not select its row, so this makes m_pAnalysis the analysis of the
    // clicked box before anything is saved.
    selectRow(box->property("row").toInt());
    if (!m_pAnalysis)
        return;
    // The stored flag is the opposite of the box. Unticking gives checked = false and saves
    // disused = true; any result but 0 is a refusal, after which disused goes back to false and
    // the box is ticked again.
    if (m_pAnalysis->saveDisused(!checked) != 0) {
        // Refused: the flag and the box show what the server holds.
        m_pAnalysis->setDisused(checked);
        box->setChecked(!checked);
        kalvora::showMessageBox(msg("WARNING"), msg("The analysis could not be changed."), 2, this);
    }
}

// --- order ------------------------------------------------------------------

void CEditorWorkspaceAnalysis::swapRows(int a, int b)
{
    const int count = m_pTable->rowCount();
    // Refuses rows outside the table and a swap of a row with itself, so the code below can rely
    // on two different valid rows.
    if (count < 2 || a < 0 || b < 0 || a >= count || b >= count || a == b)
        return;
    const auto boxOf = [this](int row) {
        QWidget* cell = m_pTable->cellWidget(row, 0);
        return cell ? cell->findChild<QCheckBox*>() : nullptr;
    };
    const QCheckBox* boxA = boxOf(a);
    const QCheckBox* boxB = boxOf(b);
    // Labels and check states are read before the new cells are set, because setCellWidget deletes
    // the old widgets and the boxes inside them.
    const QString labelA = boxA ? boxA->property("analysis").toString() : QString();
    const QString labelB = boxB ? boxB->property("analysis").toString() : QString();
    const bool checkedA = boxA && boxA->isChecked();
    const bool checkedB = boxB && boxB->isChecked();
    const QSignalBlocker blocker(m_pTable);
    m_pTable->setCellWidget(a, 0, makeCheckCell(a, labelB, checkedB));
    m_pTable->setCellWidget(b, 0, makeCheckCell(b, labelA, checkedA));
    // Both items are taken out before either is put back: setItem deletes an item it replaces,
    // whereas takeItem hands it over alive. The items keep their user-added flag on the way.
    QTableWidgetItem* itemA = m_pTable->takeItem(a, 1);
    QTableWidgetItem* itemB = m_pTable->takeItem(b, 1);
    m_pTable->setItem(a, 1, itemB);
    m_pTable->setItem(b, 1, itemA);
    setOrderChanged(true);
}

void CEditorWorkspaceAnalysis::slotAnalysisOrderUp()
{
    // The bounds are checked here too, since leaving the edit mode enables both order buttons
    // whatever the row.
    const int row = m_pTable->currentRow();
    if (m_pTable->rowCount() >= 2 && row > 0) {
        swapRows(row, row - 1);
        // The selection follows the moved analysis: from row 2 it goes to row 1, so repeated
        // clicks carry the same one further up.
        selectRow(row - 1);
    }
}

void CEditorWorkspaceAnalysis::slotAnalysisOrderDown()
{
    const int row = m_pTable->currentRow();
    // The last row has nothing below it: of four rows, row 2 can still move down, row 3 cannot.
    if (m_pTable->rowCount() >= 2 && row >= 0 && row < m_pTable->rowCount() - 1) {
        swapRows(row, row + 1);
        selectRow(row + 1);
    }
}

// Sends the order of the whole table, although the call goes through the open analysis; without
// one nothing is sent.
void CEditorWorkspaceAnalysis::slotSaveAnalysisOrder()
{
    if (!m_pAnalysis || !m_pAnalysisData)
        return;
    QVector<QString> names;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        // The rows hold labels, while the order is saved by internal names, so each label is
        // translated first.
        if (const QTableWidgetItem* item = m_pTable->item(row, 1))
            names.append(m_pAnalysisData->getAnalysisNameByLabel(item->text()));
    }
    const bool saved = m_pAnalysis->saveOrder(names) == 0;
    // Cleared before the reload, and also after a refusal, because the table's own order is given
    // up in favour of the stored one.
    setOrderChanged(false);
    // The reload shows the order the server holds, also after a refusal.
    m_pAnalysisData->reloadAnalyses();
    if (!saved)
        kalvora::showMessageBox(msg("WARNING"), msg("The order of the analyses could not be saved."), 2, this);
}

// The specific edit button is brought up to date whenever the measurement tab comes to the front;
// the other tabs need nothing here.
void CEditorWorkspaceAnalysis::slotChagedTab(int index)
{
    if (index == kMeasurementTab)
        m_pWorkTabMeasure->updateSpecificEditButton();
}
