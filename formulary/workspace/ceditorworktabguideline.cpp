/*
 * Builds and runs an editor tab that lets a user choose and order the guidelines of one analysis
 * and see the details of a selected one. Two label lists hold the state: m_guidelineLabels is the
 * analysis' own ordered choice, m_candidateLabels is what the current filter offers. Slots change
 * these lists and then call updateLists, which refills both tables from them, so the tables are a
 * view and not the source. Call setAnalysisData before setAnalysis, because it sets the modality
 * used for lookups and empties the choice. Selecting a row in either table ends in showGuideline,
 * which fills the shared detail area.
 */
#include "ceditorworktabguideline.h"

#include "canalysisdata.h"
#include "editorworkspacesupport.h"
#include "labeltext.h"
#include "translation.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using kalvora::msg;

// Gives both guideline tables the same look: one stretched name column, whole-row single selection
// and no editing in place. The slots rely on this, since they read the label from column 0 and
// treat the current row as the selection.
void setUpTable(QTableWidget* table)
{
    // The column must exist before the header labels are set, because QTableWidget only labels
    // columns it already has.
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({msg("Name")});
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
}

QFrame* horizontalLine(const char* name, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// Works in a fixed order: buildForm creates the widgets behind the m_ui pointers, then their
// starting state is set, and the signals are connected last. Moving a step above buildForm would
// use pointers that have not been filled yet.
CEditorWorkTabGuideline::CEditorWorkTabGuideline(QWidget* parent)
    : QWidget(parent)
    , m_ui(new SForm)
{
    buildForm();
    SForm& ui = *m_ui;
    // The detail fields only display data. They are disabled here once, and setEditMode does not
    // touch them, so they stay disabled in edit mode too.
    for (QLineEdit* edit : {ui.edtEditorGuidelineA, ui.edtEditorGuidelineB, ui.edtEditorGuidelineName,
                            ui.edtEditorGuidearcA, ui.edtEditorGuidearcB, ui.edtEditorGuidearcDescription})
        edit->setEnabled(false);
    ui.edtEditorGuidelineDescription->setEnabled(false);
    // An explicit QStyledItemDelegate replaces the combo box's built-in one, so that item rules of
    // a style sheet take effect in the popup list.
    ui.cmbEditorAnalysis->setItemDelegate(new QStyledItemDelegate(ui.cmbEditorAnalysis));
    setEditMode(false);
    // Runs before the connections below, so this first fill does not reach the selection slots.
    updateLists();

    connect(ui.btnEditorListUp, &QPushButton::clicked, this, &CEditorWorkTabGuideline::slotClickedListUp);
    connect(ui.btnEditorListDown, &QPushButton::clicked, this, &CEditorWorkTabGuideline::slotClickedListDown);
    connect(ui.btnEditorListContain, &QPushButton::clicked, this, &CEditorWorkTabGuideline::slotClickedListContain);
    connect(ui.btnEditorListRelieve, &QPushButton::clicked, this, &CEditorWorkTabGuideline::slotClickedListRelieve);
    connect(ui.btnEditorAnalysisMeasureSave, &QPushButton::clicked, this, &CEditorWorkTabGuideline::slotSave);
    connect(ui.btnEditorAnalysisMeasureCancel, &QPushButton::clicked, this, &CEditorWorkTabGuideline::slotCancel);
    // Both signals are needed. Clicking a row that is already selected emits itemClicked but not
    // itemSelectionChanged, and that click must still bring its guideline back when the detail
    // area shows one from the other table. Keyboard moves and selectRow calls arrive through
    // itemSelectionChanged. QOverload picks between the two slots of the same name.
    connect(ui.tbwEditorAnalysisGuideline, &QTableWidget::itemClicked, this,
            QOverload<QTableWidgetItem*>::of(&CEditorWorkTabGuideline::slotListSelectionChanged));
    connect(ui.tbwEditorAnalysisGuideline, &QTableWidget::itemSelectionChanged, this,
            QOverload<>::of(&CEditorWorkTabGuideline::slotListSelectionChanged));
    connect(ui.tbwEditorAnalysisGuidelineAll, &QTableWidget::itemClicked, this,
            QOverload<QTableWidgetItem*>::of(&CEditorWorkTabGuideline::slotListAllSelectionChanged));
    connect(ui.tbwEditorAnalysisGuidelineAll, &QTableWidget::itemSelectionChanged, this,
            QOverload<>::of(&CEditorWorkTabGuideline::slotListAllSelectionChanged));
    connect(ui.cmbEditorAnalysis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkTabGuideline::slotChangedAnalysisFilter);
    connect(ui.edtEditorGuidelineDescription, &QPlainTextEdit::textChanged, this,
            &CEditorWorkTabGuideline::slotDescriptionChanged);
}

CEditorWorkTabGuideline::~CEditorWorkTabGuideline()
{
    // Frees just the struct of pointers. The widgets belong to their Qt parents and are destroyed
    // later, by the QWidget base class.
    delete m_ui;
}

// Stacks the form from top to bottom: lists, line, detail, line, gap, buttons. The builder
// functions also store the widgets they create in m_ui.
void CEditorWorkTabGuideline::buildForm()
{
    SForm& ui = *m_ui;
    setObjectName(QStringLiteral("CEditorWorkTabGuideline"));
    setWindowTitle(QStringLiteral("Form"));
    resize(747, 549);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 1, 0, 16);
    grid->addWidget(buildListsRow(), 0, 0, 1, 5);
    grid->addWidget(horizontalLine("lineDialogHorizontal_1", this), 1, 0, 1, 5);
    grid->addWidget(buildDetail(), 2, 0, 1, 5);
    grid->addWidget(horizontalLine("lineDialogHorizontal_2", this), 3, 0, 1, 5);
    grid->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 0);
    grid->addLayout(buildButtonRow(), 5, 0, 1, 5);
    // Has to follow buildListsRow, which creates the two tables.
    setUpTable(ui.tbwEditorAnalysisGuideline);
    setUpTable(ui.tbwEditorAnalysisGuidelineAll);
}

// The analysis' guidelines, the arrows between them and the table of all guidelines.
QWidget* CEditorWorkTabGuideline::buildListsRow()
{
    SForm& ui = *m_ui;
    auto* lists = new QWidget(this);
    lists->setObjectName(QStringLiteral("wdtEditorTabGuideline"));
    auto* listGrid = new QGridLayout(lists);
    listGrid->setObjectName(QStringLiteral("gridLayout_14"));
    listGrid->setHorizontalSpacing(10);
    listGrid->setContentsMargins(20, 16, 20, 16);
    // The button pointers are passed along so that arrowColumn can fill them in; the constructor
    // connects them afterwards.
    listGrid->addLayout(editorworkspace::arrowColumn(ui.btnEditorListUp, "btnEditorListUp", ui.btnEditorListDown,
                                                     "btnEditorListDown", lists),
                        0, 0);
    auto* left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("grlEditorTabGuidelineL"));
    ui.lblEditorAnalysisSelected = new QLabel(lists);
    ui.lblEditorAnalysisSelected->setObjectName(QStringLiteral("lblEditorAnalysisSelected"));
    ui.lblEditorAnalysisSelected->setFixedHeight(24);
    ui.tbwEditorAnalysisGuideline = new QTableWidget(lists);
    ui.tbwEditorAnalysisGuideline->setObjectName(QStringLiteral("tbwEditorAnalysisGuideline"));
    left->addWidget(ui.lblEditorAnalysisSelected);
    left->addWidget(ui.tbwEditorAnalysisGuideline);
    listGrid->addLayout(left, 0, 1);
    listGrid->addLayout(editorworkspace::arrowColumn(ui.btnEditorListContain, "btnEditorListContain",
                                                     ui.btnEditorListRelieve, "btnEditorListRelieve", lists),
                        0, 2);
    auto* right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("grlEditorTabGuidelineR"));
    right->setSpacing(8);
    ui.cmbEditorAnalysis = new QComboBox(lists);
    ui.cmbEditorAnalysis->setObjectName(QStringLiteral("cmbEditorAnalysis"));
    ui.cmbEditorAnalysis->setFixedHeight(26);
    ui.tbwEditorAnalysisGuidelineAll = new QTableWidget(lists);
    ui.tbwEditorAnalysisGuidelineAll->setObjectName(QStringLiteral("tbwEditorAnalysisGuidelineAll"));
    right->addWidget(ui.cmbEditorAnalysis);
    right->addWidget(ui.tbwEditorAnalysisGuidelineAll);
    listGrid->addLayout(right, 0, 3);
    return lists;
}

// The selected guideline: name and picture, and a page for each kind (line, arc).
QWidget* CEditorWorkTabGuideline::buildDetail()
{
    SForm& ui = *m_ui;
    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("wdtEditorLandmarkSelected"));
    detail->setMaximumHeight(328);
    auto* detailGrid = new QGridLayout(detail);
    detailGrid->setObjectName(QStringLiteral("gridLayout_2"));
    detailGrid->setHorizontalSpacing(10);
    detailGrid->setVerticalSpacing(0);
    detailGrid->setContentsMargins(20, 12, 20, 16);
    auto* nameColumn = new QVBoxLayout;
    auto* nameLabel = new QLabel(msg("Name"), detail);
    nameLabel->setObjectName(QStringLiteral("lblEditorMeasureName"));
    ui.edtEditorGuidelineName = new QLineEdit(detail);
    ui.edtEditorGuidelineName->setObjectName(QStringLiteral("edtEditorGuidelineName"));
    ui.edtEditorGuidelineName->setReadOnly(true);
    ui.edtEditorGuidelineName->setMaxLength(256);
    ui.edtEditorGuidelineName->setMaximumWidth(242);
    ui.edtEditorGuidelineName->setFixedHeight(26);
    auto* imageBox = new QWidget(detail);
    imageBox->setObjectName(QStringLiteral("wdgEditorGuidelineImage"));
    // The box is 242 pixels wide with a margin of 1 on each side, which leaves 240 for the
    // picture. showGuideline scales to the same 240 by 240, so the two sizes must change together.
    imageBox->setFixedSize(242, 242);
    auto* imageLayout = new QGridLayout(imageBox);
    imageLayout->setContentsMargins(1, 1, 1, 1);
    ui.lblImage = new QLabel(imageBox);
    ui.lblImage->setObjectName(QStringLiteral("lblImage"));
    ui.lblImage->setAlignment(Qt::AlignCenter);
    imageLayout->addWidget(ui.lblImage);
    nameColumn->addWidget(nameLabel);
    nameColumn->addWidget(ui.edtEditorGuidelineName);
    nameColumn->addSpacing(8);
    nameColumn->addWidget(imageBox);
    nameColumn->addStretch();
    detailGrid->addLayout(nameColumn, 0, 0);

    ui.stwAnalysisGuidLineType = new QStackedWidget(detail);
    ui.stwAnalysisGuidLineType->setObjectName(QStringLiteral("stwAnalysisGuidLineType"));
    // Each entry describes one page: object names, two label and field pairs, a function that
    // creates the description widget, and a maximum width for the first label. The member
    // pointers, such as &SForm::edtEditorGuidelineA, tell buildTypePage which m_ui pointer to
    // fill. QWIDGETSIZE_MAX is Qt's default maximum, so the arc page's first label is not limited.
    const STypePage pages[] = {
        {"wdgGuideLineTypeLine", "gridGuidelineTypeline",
         {{"lblEditorMeasureA", QStringLiteral("A"), "edtEditorGuidelineA", &SForm::edtEditorGuidelineA},
          {"lblEditorMeasureB", QStringLiteral("B"), "edtEditorGuidelineB", &SForm::edtEditorGuidelineB}},
         "lblEditorMeasureDescription",
         [&ui](QWidget* page) {
             ui.edtEditorGuidelineDescription = new QPlainTextEdit(page);
             ui.edtEditorGuidelineDescription->setObjectName(QStringLiteral("edtEditorGuidelineDescription"));
             ui.edtEditorGuidelineDescription->setReadOnly(true);
             return static_cast<QWidget*>(ui.edtEditorGuidelineDescription);
         },
         475},
        {"wdgGuideLinetypeArc", "grdGuidelineTypeArc",
         {{"lblEditorGuidearcA", msg("Center"), "edtEditorGuidearcA", &SForm::edtEditorGuidearcA},
          {"lblEditorGuidearcB", msg("Radius"), "edtEditorGuidearcB", &SForm::edtEditorGuidearcB}},
         "lblEditorGuidearcDescription",
         [&ui](QWidget* page) {
             ui.edtEditorGuidearcDescription = editorworkspace::readOnlyField("edtEditorGuidearcDescription", page);
             return static_cast<QWidget*>(ui.edtEditorGuidearcDescription);
         },
         QWIDGETSIZE_MAX},
    };
    // The order of the entries sets the page index: line becomes 0 and arc becomes 1.
    // showGuideline switches pages by these numbers, so reordering the array would show the wrong
    // page.
    for (const STypePage& page : pages)
        ui.stwAnalysisGuidLineType->addWidget(buildTypePage(page));
    detailGrid->addWidget(ui.stwAnalysisGuidLineType, 0, 2, 1, 2);
    return detail;
}

// Two points side by side, then the description under them.
QWidget* CEditorWorkTabGuideline::buildTypePage(const STypePage& spec)
{
    SForm& ui = *m_ui;
    // Created without a parent; the stacked widget takes ownership when buildDetail adds the page.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(spec.page));
    auto* pageGrid = new QGridLayout(page);
    pageGrid->setObjectName(QLatin1String(spec.grid));
    pageGrid->setHorizontalSpacing(20);
    QLabel* labels[2];
    for (int i = 0; i < 2; ++i) {
        labels[i] = new QLabel(spec.points[i].text, page);
        labels[i]->setObjectName(QLatin1String(spec.points[i].label));
    }
    labels[0]->setMaximumWidth(spec.firstLabelWidth);
    for (int i = 0; i < 2; ++i)
        ui.*spec.points[i].edit = editorworkspace::readOnlyField(spec.points[i].field, page);
    auto* descriptionLabel = new QLabel(msg("Description"), page);
    descriptionLabel->setObjectName(QLatin1String(spec.descriptionLabel));
    // The callback both creates the description widget and stores it in its m_ui member. It
    // returns a plain QWidget, so the line page can use a multi-line editor and the arc page a
    // single-line field in the same layout.
    QWidget* description = spec.description(page);
    description->setFixedHeight(80);
    for (int i = 0; i < 2; ++i) {
        pageGrid->addWidget(labels[i], 0, i);
        pageGrid->addWidget(ui.*spec.points[i].edit, 1, i);
    }
    pageGrid->addWidget(descriptionLabel, 2, 0, 1, 2);
    pageGrid->addWidget(description, 3, 0, 1, 2);
    // Row 4 is empty and takes up the spare height, which keeps the rows above it together at the
    // top.
    pageGrid->setRowStretch(4, 1);
    return page;
}

QLayout* CEditorWorkTabGuideline::buildButtonRow()
{
    SForm& ui = *m_ui;
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    ui.btnEditorAnalysisMeasureSave = new QPushButton(msg("Save"), this);
    ui.btnEditorAnalysisMeasureSave->setObjectName(QStringLiteral("btnEditorAnalysisMeasureSave"));
    ui.btnEditorAnalysisMeasureCancel = new QPushButton(msg("Cancel"), this);
    ui.btnEditorAnalysisMeasureCancel->setObjectName(QStringLiteral("btnEditorAnalysisMeasureCancel"));
    for (QPushButton* button : {ui.btnEditorAnalysisMeasureSave, ui.btnEditorAnalysisMeasureCancel}) {
        button->setMinimumWidth(100);
        button->setFixedHeight(26);
    }
    buttons->addWidget(ui.btnEditorAnalysisMeasureSave);
    buttons->addSpacing(8);
    buttons->addWidget(ui.btnEditorAnalysisMeasureCancel);
    buttons->addStretch();
    return buttons;
}

// Starts over for a modality: refills the filter, drops the chosen guidelines and offers those of
// the whole modality. The pointer is kept, not owned, so the data must outlive its use here. Null
// is accepted and leaves just the first entry in the filter.
void CEditorWorkTabGuideline::setAnalysisData(const QString& modality, kalvora::CAnalysisData* analysisData)
{
    m_modality = modality;
    m_analysisData = analysisData;
    QComboBox* combo = m_ui->cmbEditorAnalysis;
    {
        // Keeps currentIndexChanged quiet while the entries are replaced; otherwise the filter
        // slot would run on a half-filled combo box.
        const QSignalBlocker blocker(combo);
        combo->clear();
        if (m_analysisData) {
            for (const kalvora::CAnalysis* analysis : m_analysisData->getAnalysesByModality(modality))
                combo->addItem(analysis->getLabel());
        }
        // This entry must sit at index 0, which slotChangedAnalysisFilter takes to mean no
        // restriction to one analysis.
        combo->insertItem(0, msg("All"));
    }
    m_guidelineLabels.clear();
    combo->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing if the index is already 0. That
    // happens when there are no analyses: the entry inserted into the empty combo box becomes
    // current at once. With analyses present, the insertion pushes the current index to 1, and
    // setCurrentIndex does emit.
    slotChangedAnalysisFilter(0);
    // With null data the filter slot returns early, so this call is what empties the table of
    // chosen guidelines.
    updateLists();
}

// Loads the guidelines of one analysis, in their stored order, as the starting choice. The names
// are turned into labels here, and getGuidelineNames turns them back.
void CEditorWorkTabGuideline::setAnalysis(const QString& name, const QString& label)
{
    m_ui->lblEditorAnalysisSelected->setText(label);
    const kalvora::CAnalysis* analysis =
        m_analysisData ? m_analysisData->getAnalysisByModalityAndName(m_modality, name) : nullptr;
    if (!analysis)
        return;
    m_guidelineLabels.clear();
    for (const QString& guideline : analysis->getGuidelineNames())
        m_guidelineLabels.append(m_analysisData->getGuidelineLabelByName(guideline));
    updateLists();
}

// Returns the names in the order shown in the table, one for each label, so this is how the edited
// choice is read out. The way back from label to name depends on labels being unique. Without data
// each entry is an empty string.
QStringList CEditorWorkTabGuideline::getGuidelineNames() const
{
    QStringList names;
    for (const QString& label : m_guidelineLabels)
        names.append(m_analysisData ? m_analysisData->getGuidelineNameByLabel(label) : QString());
    return names;
}

// Switches the filter and the buttons together. Turning editing on enables both arrows whatever
// the current row is; the next selection in the analysis' table then adjusts them.
void CEditorWorkTabGuideline::setEditMode(bool editable)
{
    m_editable = editable;
    const SForm& ui = *m_ui;
    ui.cmbEditorAnalysis->setEnabled(editable);
    for (QPushButton* button : {ui.btnEditorAnalysisMeasureCancel, ui.btnEditorAnalysisMeasureSave,
                                ui.btnEditorListContain, ui.btnEditorListDown, ui.btnEditorListRelieve,
                                ui.btnEditorListUp})
        button->setEnabled(editable);
}

// Replaces the candidates, not the choice. Index 0 takes every guideline of the modality, while
// another index takes those of the analysis whose label is the combo box's current text.
void CEditorWorkTabGuideline::slotChangedAnalysisFilter(int nIndex)
{
    if (!m_analysisData)
        return;
    if (nIndex == 0) {
        m_candidateLabels.clear();
        for (const kalvora::CGuideline* guideline : m_analysisData->getGuidelinesByModality(m_modality))
            m_candidateLabels.append(m_analysisData->getGuidelineLabelByName(guideline->getName()));
        updateLists();
        return;
    }
    // An index of -1 means nothing is selected and gives an empty text, so the candidates stay as
    // they are.
    const QString text = m_ui->cmbEditorAnalysis->currentText();
    if (text.isEmpty())
        return;
    const kalvora::CAnalysis* analysis =
        m_analysisData->getAnalysisByModalityAndName(m_modality, m_analysisData->getAnalysisNameByLabel(text));
    if (!analysis)
        return;
    m_candidateLabels.clear();
    for (const QString& guideline : analysis->getGuidelineNames())
        m_candidateLabels.append(m_analysisData->getGuidelineLabelByName(guideline));
    updateLists();
}

// Refills both tables and leaves out of the offered ones what is already chosen. With candidates
// S, T, U and T chosen, the right table gets S and U. Chosen labels are shown on the left even
// when the filter does not include them. Call it after each change to either list.
void CEditorWorkTabGuideline::updateLists()
{
    editorworkspace::fillLabels(m_ui->tbwEditorAnalysisGuideline, m_guidelineLabels);
    QStringList offered;
    for (const QString& label : qAsConst(m_candidateLabels)) {
        if (!m_guidelineLabels.contains(label))
            offered.append(label);
    }
    editorworkspace::fillLabels(m_ui->tbwEditorAnalysisGuidelineAll, offered);
}

void CEditorWorkTabGuideline::slotClickedListContain()
{
    QTableWidget* all = m_ui->tbwEditorAnalysisGuidelineAll;
    const QTableWidgetItem* item = all->currentItem();
    if (!item)
        return;
    // The row and the item's text are read before updateLists refills the tables, since the item
    // belongs to the old contents.
    const int row = all->currentRow();
    m_guidelineLabels.append(item->text());
    updateLists();
    // The chosen label has left this table, so the same row now holds its successor. If the last
    // row was taken, the one before it is selected: row 2 of 3 leaves 2 rows, and 2 == 2 gives row
    // 1. If the table is now empty the result is -1, which selectRow ignores.
    all->selectRow(row == all->rowCount() ? row - 1 : row);
    // The new label was appended, so it is in the last row. Selecting it after the right table's
    // row leaves the detail area on the guideline just added.
    m_ui->tbwEditorAnalysisGuideline->selectRow(m_ui->tbwEditorAnalysisGuideline->rowCount() - 1);
}

void CEditorWorkTabGuideline::slotClickedListRelieve()
{
    QTableWidget* list = m_ui->tbwEditorAnalysisGuideline;
    const QTableWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const int row = list->currentRow();
    // The label returns to the right table only if the current filter includes it, because
    // updateLists builds that table from the candidates.
    m_guidelineLabels.removeOne(item->text());
    updateLists();
    list->selectRow(row == list->rowCount() ? row - 1 : row);
}

void CEditorWorkTabGuideline::slotClickedListUp()
{
    const int row = m_ui->tbwEditorAnalysisGuideline->currentRow();
    // Covers both the first row and -1 for no current row. swapItemsAt needs two valid positions,
    // so the bounds are checked here and not left to the button's enabled state.
    if (row <= 0 || row >= m_guidelineLabels.size())
        return;
    m_guidelineLabels.swapItemsAt(row, row - 1);
    updateLists();
    // The selection follows the moved label, so repeated clicks keep moving the same guideline.
    m_ui->tbwEditorAnalysisGuideline->selectRow(row - 1);
}

void CEditorWorkTabGuideline::slotClickedListDown()
{
    const int row = m_ui->tbwEditorAnalysisGuideline->currentRow();
    // The last row has nothing below it to swap with: with 3 labels the limit is 2, so rows 0 and
    // 1 can move down.
    if (row < 0 || row >= m_guidelineLabels.size() - 1)
        return;
    m_guidelineLabels.swapItemsAt(row, row + 1);
    updateLists();
    m_ui->tbwEditorAnalysisGuideline->selectRow(row + 1);
}

// itemSelectionChanged carries no item, so this overload looks up the current one and passes it
// on, or null if no row is current.
void CEditorWorkTabGuideline::slotListSelectionChanged()
{
    QTableWidget* list = m_ui->tbwEditorAnalysisGuideline;
    slotListSelectionChanged(list->currentRow() >= 0 ? list->item(list->currentRow(), 0) : nullptr);
}

void CEditorWorkTabGuideline::slotListSelectionChanged(QTableWidgetItem* itemGuideline)
{
    if (!itemGuideline)
        return;
    showGuideline(itemGuideline->text());
    // Outside edit mode the detail area still follows the selection, but the arrows must stay
    // disabled as setEditMode left them.
    if (!m_editable)
        return;
    QTableWidget* list = m_ui->tbwEditorAnalysisGuideline;
    const int row = list->currentRow();
    const int last = list->rowCount() - 1;
    if (row == 0) {
        m_ui->btnEditorListUp->setEnabled(false);
        m_ui->btnEditorListDown->setEnabled(true);
    } else if (row == last) {
        m_ui->btnEditorListUp->setEnabled(true);
        m_ui->btnEditorListDown->setEnabled(false);
    } else {
        m_ui->btnEditorListUp->setEnabled(true);
        m_ui->btnEditorListDown->setEnabled(true);
    }
}

void CEditorWorkTabGuideline::slotListAllSelectionChanged()
{
    QTableWidget* all = m_ui->tbwEditorAnalysisGuidelineAll;
    slotListAllSelectionChanged(all->currentRow() >= 0 ? all->item(all->currentRow(), 0) : nullptr);
}

void CEditorWorkTabGuideline::slotListAllSelectionChanged(QTableWidgetItem* itemGuideline)
{
    if (itemGuideline)
        showGuideline(itemGuideline->text());
}

// Resolves the label to a name and then to a guideline of the current modality. If either lookup
// fails, the detail area keeps what it showed before.
void CEditorWorkTabGuideline::showGuideline(const QString& label)
{
    if (!m_analysisData)
        return;
    const QString name = m_analysisData->getGuidelineNameByLabel(label);
    if (name.isEmpty())
        return;
    m_guideline = m_analysisData->getGuidelineByModalityAndName(m_modality, name);
    if (!m_guideline)
        return;
    SForm& ui = *m_ui;
    const QVector<kalvora::SFormulaParam> params = m_guideline->getParams();
    const auto landmarkLabel = [this](const kalvora::SFormulaParam& param) {
        return m_analysisData->getLandmarkLabelByName(param.value);
    };
    ui.edtEditorGuidelineName->setText(m_guideline->getLabel());
    if (m_guideline->getType() == kalvora::CGuideline::eLine) {
        ui.stwAnalysisGuidLineType->setCurrentIndex(0);
        // Both fields are cleared first, so a guideline with fewer than two parameters does not
        // keep text from the one shown earlier.
        ui.edtEditorGuidelineA->clear();
        ui.edtEditorGuidelineB->clear();
        if (params.size() >= 1)
            ui.edtEditorGuidelineA->setText(landmarkLabel(params.at(0)));
        if (params.size() >= 2)
            ui.edtEditorGuidelineB->setText(landmarkLabel(params.at(1)));
        // Setting the text emits textChanged, so slotDescriptionChanged runs for each description
        // loaded here that changes the field.
        ui.edtEditorGuidelineDescription->setPlainText(m_guideline->getDescription());
    } else {
        ui.stwAnalysisGuidLineType->setCurrentIndex(1);
        ui.edtEditorGuidearcA->clear();
        ui.edtEditorGuidearcB->clear();
        if (params.size() >= 1)
            ui.edtEditorGuidearcA->setText(landmarkLabel(params.at(0)));
        if (params.size() >= 2) {
            // An arc's second parameter can be a landmark, a measurement or something else, so its
            // kind decides which label is looked up. The raw value is shown for another kind or
            // when the lookup gives no label: a kind that matches neither, with the value 12.5,
            // appears as 12.5.
            const kalvora::SFormulaParam& second = params.at(1);
            QString text;
            if (second.kind == QLatin1String("landmark"))
                text = landmarkLabel(second);
            else if (second.kind == QLatin1String("measurement"))
                text = m_analysisData->getMeasurementLabelByName(second.value);
            ui.edtEditorGuidearcB->setText(text.isEmpty() ? second.value : text);
        }
        ui.edtEditorGuidearcDescription->setText(m_guideline->getDescription());
    }
    // The picture is scaled to fit 240 by 240 with its proportions kept, so 480 by 240 becomes 240
    // by 120. A guideline without a picture clears the label, which removes the previous one.
    const QImage image = m_guideline->getDescriptionImage();
    if (image.isNull())
        ui.lblImage->clear();
    else
        ui.lblImage->setPixmap(QPixmap::fromImage(image.scaled(240, 240, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

// Stores nothing itself; it tells the listener that the user wants to save, and the current choice
// can be read with getGuidelineNames.
void CEditorWorkTabGuideline::slotSave()
{
    emit signalSave();
}

void CEditorWorkTabGuideline::slotCancel()
{
    emit signalCancel();
}

void CEditorWorkTabGuideline::slotDescriptionChanged()
{
    editorworkspace::limitDescription(m_ui->edtEditorGuidelineDescription, this,
                                      &CEditorWorkTabGuideline::slotDescriptionChanged);
}
