/*
 * Builds and drives the page that sorts an analysis's measurements into named groups. m_groups and
 * m_candidateLabels are the model and hold labels; updateLists redraws the tree and the table from
 * them, so an edit changes the model, redraws, and then selects the moved entry again by its text.
 * Selection feeds showMeasurement, which fills the property page and sets m_measurement for the
 * standard data. setAnalysisData has to come before setAnalysis, which looks the analysis up in
 * that data. Names become labels on the way in and names again in getEditedMeasurementGroups.
 */
#include "ceditorworktabmeasure.h"

#include "canalysisdata.h"
#include "ceditornamedialog.h"
#include "cparametersettingdialog.h"
#include "cuifxmessagedialog.h"
#include "editorworkspacesupport.h"
#include "labeltext.h"
#include "translation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using kalvora::SEditedMeasurementsGroup;

namespace {

using kalvora::msg;

// The fixed height keeps label rows level when two labels stand side by side in a grid. The name
// becomes the object name, by which findChild and style sheets can reach the label.
QLabel* fieldLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(24);
    return label;
}

} // namespace

CEditorWorkTabMeasure::CEditorWorkTabMeasure(QWidget* parent)
    : QWidget(parent)
    , m_ui(new SForm)
{
    // buildForm has to run first, since it creates the widgets that the rest of the constructor
    // reaches through m_ui. The selection signals are connected only after the first updateLists,
    // so that call doesn't run the selection slots.
    buildForm();
    SForm& ui = *m_ui;
    for (QWidget* widget : std::initializer_list<QWidget*> {ui.btnEditorListContain, ui.btnEditorListRelieve,
                                                             ui.edtEditMeasureA, ui.edtEditMeasureB,
                                                             ui.edtEditMeasureC, ui.edtEditMeasureD,
                                                             ui.edtEditorMeasureDescription, ui.edtEditorMeasureName,
                                                             ui.edtEditorMeasureShortName, ui.cmbEditorAnalysis,
                                                             ui.edtEditorMeasureNameData})
        widget->setEnabled(false);
    ui.rdoEditorHellmanAge->setChecked(true);
    ui.rdoEditorMale->setChecked(true);
    ui.rdoSDTypeDefault->setChecked(true);
    setEditMode(false);
    setSpecificEditMode(false);
    // setEditMode(false) above has just enabled this button, so disabling it has to come
    // afterwards. Nothing is selected yet, so there is no measurement whose values could be
    // edited.
    ui.btnEditorAnalysisMeasureSpecificEdit->setEnabled(false);
    auto* delegate = new QStyledItemDelegate(this);
    ui.cmbEditorAnalysis->setItemDelegate(delegate);
    ui.cmbEditorRace->setItemDelegate(delegate);
    updateLists();
    setValueValidators();
    connectStandardDataPage();

    connect(ui.btnEditorAnalysisAddGroup, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotAddGroup);
    connect(ui.btnEditorListUp, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotClickedListUp);
    connect(ui.btnEditorListDown, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotClickedListDown);
    connect(ui.btnEditorListContain, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotClickedListContain);
    connect(ui.btnEditorListRelieve, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotClickedListRelieve);
    connect(ui.btnEditorAnalysisMeasureSave, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotSave);
    connect(ui.btnEditorAnalysisMeasureCancel, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotCancel);
    // Both signals are needed. itemSelectionChanged covers the keyboard and selection by code, but
    // a click on the entry that is already selected changes nothing there; itemClicked still
    // reports it, which brings its details back after the user has looked at a table entry.
    connect(ui.trwEditorAnalysisMeasure, &QTreeWidget::itemClicked, this,
            QOverload<QTreeWidgetItem*, int>::of(&CEditorWorkTabMeasure::slotTreeSelectionChanged));
    connect(ui.trwEditorAnalysisMeasure, &QTreeWidget::itemSelectionChanged, this,
            QOverload<>::of(&CEditorWorkTabMeasure::slotTreeSelectionChanged));
    connect(ui.trwEditorAnalysisMeasure, &QTreeWidget::customContextMenuRequested, this,
            &CEditorWorkTabMeasure::slotShowContextMenu);
    connect(ui.tbwEditorAnalysisMeasureAll, &QTableWidget::itemClicked, this,
            QOverload<QTableWidgetItem*>::of(&CEditorWorkTabMeasure::slotListSelectionChanged));
    connect(ui.tbwEditorAnalysisMeasureAll, &QTableWidget::itemSelectionChanged, this,
            QOverload<>::of(&CEditorWorkTabMeasure::slotListSelectionChanged));
    connect(ui.cmbEditorAnalysis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkTabMeasure::slotChangedAnalysisFilter);
    connect(ui.edtEditorMeasureDescription, &QPlainTextEdit::textChanged, this,
            &CEditorWorkTabMeasure::slotDescriptionChanged);
    connect(ui.btnParameter, &QPushButton::clicked, this, &CEditorWorkTabMeasure::slotChangeParameter);
}

CEditorWorkTabMeasure::~CEditorWorkTabMeasure()
{
    // This frees only the struct of pointers. The widgets belong to this page or to its children
    // and are deleted by Qt's parent ownership.
    delete m_ui;
}

void CEditorWorkTabMeasure::buildForm()
{
    SForm& ui = *m_ui;
    setObjectName(QStringLiteral("CEditorWorkTabMeasure"));
    setWindowTitle(QStringLiteral("Form"));
    resize(828, 706);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(0, 0, 0, 16);
    grid->addWidget(buildListsRow(), 0, 0, 1, 4);

    ui.tabWidget = new QTabWidget(this);
    ui.tabWidget->setObjectName(QStringLiteral("tabWidget"));
    ui.tabWidget->setMaximumHeight(400);
    ui.tabWidget->addTab(buildPropertyPage(), msg("Property"));
    ui.tabWidget->addTab(buildStandardDataPage(), msg("Standard Data"));
    ui.tabWidget->setCurrentIndex(0);
    // Columns 0 and 3 are fixed gutters of 10 pixels beside the tabs, which take columns 1 and 2,
    // while the lists above span all four.
    grid->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);
    grid->addWidget(ui.tabWidget, 1, 1, 1, 2);
    grid->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 3);
    // The room the lists above leave goes to the property pages, not to the margins.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->addLayout(buildButtonRow(), 2, 0, 1, 3);
    // Runs last because it configures the tree and the table that buildListsRow creates.
    setupListHeaders();
}

// The group tree, the arrows between it and the table of all measurements.
QWidget* CEditorWorkTabMeasure::buildListsRow()
{
    SForm& ui = *m_ui;
    auto* lists = new QWidget(this);
    lists->setObjectName(QStringLiteral("wdtEditorTabMeasure_1"));
    auto* listGrid = new QGridLayout(lists);
    listGrid->setObjectName(QStringLiteral("gridLayout_2"));
    listGrid->setHorizontalSpacing(10);
    listGrid->setVerticalSpacing(6);
    listGrid->setContentsMargins(20, 16, 20, 16);
    // This pair stands beside the tree because it reorders entries within it; the pair in column 2
    // stands between the tree and the table because it moves entries across.
    listGrid->addLayout(editorworkspace::arrowColumn(ui.btnEditorListUp, "btnEditorListUp", ui.btnEditorListDown,
                                                     "btnEditorListDown", lists),
                        0, 0);
    auto* treeColumn = new QGridLayout;
    treeColumn->setObjectName(QStringLiteral("gridLayout_3"));
    treeColumn->setSpacing(8);
    ui.lblEditorAnalysisSelected = new QLabel(lists);
    ui.lblEditorAnalysisSelected->setObjectName(QStringLiteral("lblEditorAnalysisSelected"));
    ui.lblEditorAnalysisSelected->setFixedHeight(26);
    ui.lblEditorAnalysisSelected->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    ui.lblEditorAnalysisSelected->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui.btnEditorAnalysisAddGroup = new QPushButton(msg("Add Group"), lists);
    ui.btnEditorAnalysisAddGroup->setObjectName(QStringLiteral("btnEditorAnalysisAddGroup"));
    ui.btnEditorAnalysisAddGroup->setFixedHeight(26);
    ui.trwEditorAnalysisMeasure = new QTreeWidget(lists);
    ui.trwEditorAnalysisMeasure->setObjectName(QStringLiteral("trwEditorAnalysisMeasure"));
    treeColumn->addWidget(ui.lblEditorAnalysisSelected, 0, 0);
    treeColumn->addWidget(ui.btnEditorAnalysisAddGroup, 0, 1);
    treeColumn->addWidget(ui.trwEditorAnalysisMeasure, 1, 0, 1, 2);
    listGrid->addLayout(treeColumn, 0, 1);
    listGrid->addLayout(editorworkspace::arrowColumn(ui.btnEditorListContain, "btnEditorListContain",
                                                     ui.btnEditorListRelieve, "btnEditorListRelieve", lists),
                        0, 2);
    auto* tableColumn = new QGridLayout;
    tableColumn->setObjectName(QStringLiteral("gridLayout_4"));
    tableColumn->setSpacing(8);
    ui.cmbEditorAnalysis = new QComboBox(lists);
    ui.cmbEditorAnalysis->setObjectName(QStringLiteral("cmbEditorAnalysis"));
    ui.cmbEditorAnalysis->setFixedHeight(26);
    // The one column exists even while there are no rows, so setupListHeaders can give it a title
    // and updateLists can put labels into column 0.
    ui.tbwEditorAnalysisMeasureAll = new QTableWidget(0, 1, lists);
    ui.tbwEditorAnalysisMeasureAll->setObjectName(QStringLiteral("tbwEditorAnalysisMeasureAll"));
    ui.tbwEditorAnalysisMeasureAll->setShowGrid(false);
    tableColumn->addWidget(ui.cmbEditorAnalysis, 0, 0);
    tableColumn->addWidget(ui.tbwEditorAnalysisMeasureAll, 1, 0);
    listGrid->addLayout(tableColumn, 0, 3);
    return lists;
}

// The selected measurement: name and picture on the left, its type, the
// points A to D and the description on the right.
QWidget* CEditorWorkTabMeasure::buildPropertyPage()
{
    SForm& ui = *m_ui;
    // Created without a parent, because addTab in buildForm makes the tab widget its owner.
    auto* property = new QWidget;
    property->setObjectName(QStringLiteral("tabEditorAnalysisMeasurement"));
    auto* propertyGrid = new QGridLayout(property);
    propertyGrid->setObjectName(QStringLiteral("gridLayout_12"));
    propertyGrid->setSpacing(0);
    propertyGrid->setContentsMargins(20, 12, 20, 16);
    auto* selected = new QWidget(property);
    selected->setObjectName(QStringLiteral("wdtEditorMeasureSelected"));
    selected->setMaximumHeight(300);
    auto* selectedGrid = new QGridLayout(selected);
    selectedGrid->setObjectName(QStringLiteral("gridLayout_5"));
    selectedGrid->setHorizontalSpacing(20);
    selectedGrid->setVerticalSpacing(0);
    selectedGrid->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    QLabel* nameLabel = fieldLabel("lblEditorMeasureName", msg("Name"), selected);
    nameLabel->setMaximumWidth(242);
    ui.edtEditorMeasureName = editorworkspace::readOnlyField("edtEditorMeasureName", selected);
    auto* imageBox = new QWidget(selected);
    imageBox->setObjectName(QStringLiteral("wdgEditorMeasureImage"));
    // The margins of 1 on each side leave 242 - 2 = 240 pixels, the size to which showMeasurement
    // scales the picture. Change the two together.
    imageBox->setFixedSize(242, 242);
    auto* imageGrid = new QGridLayout(imageBox);
    imageGrid->setObjectName(QStringLiteral("grlEditorLandmarkImage"));
    imageGrid->setSpacing(0);
    imageGrid->setContentsMargins(1, 1, 1, 1);
    ui.lblImage = new QLabel(imageBox);
    ui.lblImage->setObjectName(QStringLiteral("lblImage"));
    ui.lblImage->setAlignment(Qt::AlignCenter);
    imageGrid->addWidget(ui.lblImage);
    left->addWidget(nameLabel);
    left->addWidget(ui.edtEditorMeasureName);
    left->addSpacing(8);
    left->addWidget(imageBox);
    left->addStretch();
    selectedGrid->addLayout(left, 0, 0);

    auto* right = new QGridLayout;
    right->setObjectName(QStringLiteral("gridLayout_7"));
    right->setHorizontalSpacing(20);
    right->setVerticalSpacing(0);
    QLabel* typeLabel = fieldLabel("lblEditorMeasureShortName", msg("Measure Type"), selected);
    typeLabel->setMaximumWidth(475);
    ui.edtEditorMeasureShortName = editorworkspace::readOnlyField("edtEditorMeasureShortName", selected);
    right->addWidget(typeLabel, 0, 0, 1, 2);
    right->addWidget(ui.edtEditorMeasureShortName, 1, 0, 1, 2);
    // The points, two a row: a label row, then a field row.
    const struct {
        const char* label = nullptr;
        const char* text = nullptr;
        const char* field = nullptr;
        QLineEdit* SForm::*edit = nullptr;
    } points[] = {
        {"lblEditorMeasureA", "A", "edtEditMeasureA", &SForm::edtEditMeasureA},
        {"lblEditorMeasureB", "B", "edtEditMeasureB", &SForm::edtEditMeasureB},
        {"lblEditorMeasureC", "C", "edtEditMeasureC", &SForm::edtEditMeasureC},
        {"lblEditorMeasureD", "D", "edtEditMeasureD", &SForm::edtEditMeasureD},
    };
    // Rows 0 and 1 hold the type, so the points start at 2. The first pass puts a spacer in row 2,
    // the labels A and B in row 3 and their fields in row 4; the second uses rows 5 to 7 for C and
    // D. The loop ends with row at 8, so the description gets its spacer in 8, its label in 9 and
    // its text in 10.
    int row = 2;
    for (int i = 0; i < 4; i += 2) {
        right->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), row, 0);
        for (int column = 0; column < 2; ++column) {
            const auto& point = points[i + column];
            right->addWidget(fieldLabel(point.label, QLatin1String(point.text), selected), row + 1, column);
            // point.edit names a member of SForm, so the new field lands in edtEditMeasureA on the
            // first pass, in edtEditMeasureB on the second, and so on. A further point would need
            // a table entry, a member in SForm and a higher loop bound.
            ui.*point.edit = editorworkspace::readOnlyField(point.field, selected);
            right->addWidget(ui.*point.edit, row + 2, column);
        }
        row += 3;
    }
    right->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), row, 0);
    right->addWidget(fieldLabel("lblEditorMeasureDescription", msg("Description"), selected), row + 1, 0, 1, 2);
    ui.edtEditorMeasureDescription = new QPlainTextEdit(selected);
    ui.edtEditorMeasureDescription->setObjectName(QStringLiteral("edtEditorMeasureDescription"));
    // Read-only stops typing but not setPlainText, so showMeasurement can still fill the field,
    // and textChanged still reaches slotDescriptionChanged.
    ui.edtEditorMeasureDescription->setReadOnly(true);
    ui.edtEditorMeasureDescription->setMinimumHeight(32);
    right->addWidget(ui.edtEditorMeasureDescription, row + 2, 0, 1, 2);
    selectedGrid->addLayout(right, 0, 1);
    propertyGrid->addWidget(selected, 0, 0);
    return property;
}

QLayout* CEditorWorkTabMeasure::buildButtonRow()
{
    SForm& ui = *m_ui;
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(8);
    buttons->setContentsMargins(10, 0, 10, 0);
    ui.btnEditorAnalysisMeasureSave = new QPushButton(msg("Save"), this);
    ui.btnEditorAnalysisMeasureSave->setObjectName(QStringLiteral("btnEditorAnalysisMeasureSave"));
    ui.btnEditorAnalysisMeasureCancel = new QPushButton(msg("Cancel"), this);
    ui.btnEditorAnalysisMeasureCancel->setObjectName(QStringLiteral("btnEditorAnalysisMeasureCancel"));
    ui.btnParameter = new QPushButton(msg("Parameter"), this);
    ui.btnParameter->setObjectName(QStringLiteral("btnParameter"));
    for (QPushButton* button : {ui.btnEditorAnalysisMeasureSave, ui.btnEditorAnalysisMeasureCancel, ui.btnParameter}) {
        button->setMinimumWidth(100);
        button->setFixedHeight(26);
    }
    buttons->addWidget(ui.btnEditorAnalysisMeasureSave);
    buttons->addWidget(ui.btnEditorAnalysisMeasureCancel);
    // The stretch keeps Save and Cancel at the left and pushes Parameter to the right end of the
    // row.
    buttons->addStretch();
    buttons->addWidget(ui.btnParameter);
    return buttons;
}

void CEditorWorkTabMeasure::setupListHeaders()
{
    QTreeWidget* tree = m_ui->trwEditorAnalysisMeasure;
    tree->setColumnCount(1);
    tree->setHeaderLabels({msg("Name")});
    tree->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    // Qt emits customContextMenuRequested only under this policy; without it slotShowContextMenu
    // would not run.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QTableWidget* table = m_ui->tbwEditorAnalysisMeasureAll;
    table->setHorizontalHeaderLabels({msg("Name")});
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    // With at most one row selected, the current item stands for the one measurement that
    // slotClickedListContain moves. Editing is off because an entry's text is the label by which
    // its measurement is looked up.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool CEditorWorkTabMeasure::isCephaloLateral() const
{
    // The comparison ignores case. m_modality is empty until setAnalysisData has run, so the
    // answer before that is false.
    return m_modality.compare(QLatin1String("Cephalo_Lateral"), Qt::CaseInsensitive) == 0;
}

void CEditorWorkTabMeasure::warn(const char* text)
{
    // msg translates the text here, so callers pass the plain message and don't translate it
    // first.
    kalvora::showMessageBox(msg("WARNING"), msg(text), 2, this);
}

// --- data -------------------------------------------------------------------

void CEditorWorkTabMeasure::setAnalysisData(const QString& modality, kalvora::CAnalysisData* analysisData)
{
    m_ui->btnParameter->setEnabled(modality.compare(QLatin1String("Cephalo_Lateral"), Qt::CaseInsensitive) == 0);
    // Modality and data are stored before the combo box changes, because its index signal runs
    // slotChangedAnalysisFilter, which reads both. m_measurement is reset because it was obtained
    // from the former data.
    m_modality = modality;
    m_analysisData = analysisData;
    m_measurement = nullptr;
    QComboBox* combo = m_ui->cmbEditorAnalysis;
    // Clearing a filled box reports index -1, which the filter slot ignores.
    combo->clear();
    combo->insertItem(0, msg("All"));
    if (combo->currentIndex() != 0)
        combo->setCurrentIndex(0);
    // The direct call loads the candidates for index 0 whether or not the box has reported a
    // change of index.
    slotChangedAnalysisFilter(0);
    if (m_analysisData) {
        // The analyses are added with signals blocked, so filling the box can't start the filter
        // again. "All" has to stay at index 0, because the filter slot takes that index to mean no
        // filter.
        const QSignalBlocker blocker(combo);
        for (const kalvora::CAnalysis* analysis : m_analysisData->getAnalysesByModality(modality))
            combo->addItem(analysis->getLabel());
    }
    // The filter slot above redrew the tree while m_groups still held the former groups. Clearing
    // them and redrawing empties the tree, offers the full list of candidates in the table and
    // clears the property page.
    m_groups.clear();
    updateLists();
    fillRaceCombo();
}

// The name and the label are taken over even if the lookup finds no analysis; in that case the
// method returns early and m_groups stays as it was.
void CEditorWorkTabMeasure::setAnalysis(const QString& name, const QString& label)
{
    m_analysisName = name;
    m_ui->lblEditorAnalysisSelected->setText(label);
    const kalvora::CAnalysis* analysis =
        m_analysisData ? m_analysisData->getAnalysisByModalityAndName(m_modality, name) : nullptr;
    if (!analysis)
        return;
    m_groups.clear();
    for (const SEditedMeasurementsGroup& group : analysis->getEditedMeasurementGroups()) {
        // The analysis stores measurement names, but m_groups uses the same struct to hold labels,
        // because the tree and the moves work on the shown text. displayInfos starts out empty
        // here and is filled when a group is renamed.
        SEditedMeasurementsGroup edited {group.name, {}, {}};
        for (const QString& measurement : group.measurementNames)
            edited.measurementNames.append(m_analysisData->getMeasurementLabelByName(measurement));
        m_groups.append(edited);
    }
    updateLists();
    if (m_groups.isEmpty())
        m_ui->btnEditorAnalysisMeasureSpecificEdit->setEnabled(false);
}

// Switches the editing controls together, then lets a selection slot adjust them to the current
// entry. Outside edit mode the slots leave the arrows alone, so they stay off.
void CEditorWorkTabMeasure::setEditMode(bool editable)
{
    m_editable = editable;
    const SForm& ui = *m_ui;
    for (QWidget* widget : std::initializer_list<QWidget*> {ui.btnEditorAnalysisAddGroup, ui.cmbEditorAnalysis,
                                                             ui.btnEditorAnalysisMeasureCancel,
                                                             ui.btnEditorAnalysisMeasureSave, ui.btnEditorListContain,
                                                             ui.btnEditorListDown, ui.btnEditorListRelieve,
                                                             ui.btnEditorListUp})
        widget->setEnabled(editable);
    ui.btnEditorAnalysisMeasureSpecificEdit->setEnabled(!editable);
    // Other modalities are skipped, so their Parameter button stays disabled, as setAnalysisData
    // left it.
    if (isCephaloLateral())
        ui.btnParameter->setEnabled(!editable);
    // Has to follow the loop above, which enables the arrows without regard to the selection; the
    // slot then turns off those the entry can't use, such as Up for the first one. m_listSelected
    // tells which of the two lists was used last.
    if (m_listSelected)
        slotListSelectionChanged(ui.tbwEditorAnalysisMeasureAll->currentItem());
    else
        slotTreeSelectionChanged(ui.trwEditorAnalysisMeasure->currentItem(), 0);
}

// The way back from the labels in m_groups to the names an analysis stores. Without data each
// label yields an empty string, so the groups keep their number of entries. displayInfos is passed
// on unchanged.
QVector<SEditedMeasurementsGroup> CEditorWorkTabMeasure::getEditedMeasurementGroups() const
{
    QVector<SEditedMeasurementsGroup> groups;
    for (const SEditedMeasurementsGroup& group : m_groups) {
        SEditedMeasurementsGroup named {group.name, {}, group.displayInfos};
        for (const QString& label : group.measurementNames)
            named.measurementNames.append(m_analysisData ? m_analysisData->getMeasurementNameByLabel(label) : QString());
        groups.append(named);
    }
    return groups;
}

// Reads the tree rather than m_groups, so it reflects the last updateLists: groups that share a
// name appear once, and empty names are left out.
QStringList CEditorWorkTabMeasure::getGroupNames() const
{
    QStringList names;
    QTreeWidget* tree = m_ui->trwEditorAnalysisMeasure;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QString text = tree->topLevelItem(i)->text(0);
        if (!text.isEmpty())
            names.append(text);
    }
    return names;
}

// Rebuilds both lists from the model, which deletes the old items. Callers therefore copy any text
// or row they need beforehand and must not use an item pointer afterwards.
void CEditorWorkTabMeasure::updateLists()
{
    QTreeWidget* tree = m_ui->trwEditorAnalysisMeasure;
    QTableWidget* table = m_ui->tbwEditorAnalysisMeasureAll;
    QStringList available = m_candidateLabels;
    tree->clear();
    for (const SEditedMeasurementsGroup& group : qAsConst(m_groups)) {
        QTreeWidgetItem* top = nullptr;
        // Groups with the same name share one top-level item; the search stops at the first match.
        for (int i = 0; i < tree->topLevelItemCount() && !top; ++i) {
            if (tree->topLevelItem(i)->text(0) == group.name)
                top = tree->topLevelItem(i);
        }
        if (!top)
            top = new QTreeWidgetItem(tree, QStringList {group.name});
        for (const QString& label : group.measurementNames) {
            new QTreeWidgetItem(top, QStringList {label});
            // A measurement that is in a group isn't offered again. With the candidates X, Y and Z
            // and a group that holds Y, the table shows X and Z. m_candidateLabels itself is not
            // reduced, so Y returns once it leaves the group.
            available.removeOne(label);
        }
    }
    tree->expandAll();
    table->setRowCount(0);
    for (const QString& label : qAsConst(available)) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(label));
    }
    if (tree->topLevelItemCount() == 0) {
        showMeasurement(QString());
        return;
    }
    // The rebuild loses the selection, so the first measurement of the first group becomes
    // current. Callers that want another entry select it after updateLists. An empty first group
    // has no child to select.
    QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
    if (first) {
        tree->setCurrentItem(first);
        first->setSelected(true);
    }
    if (tree->currentItem())
        showMeasurement(tree->currentItem()->text(0));
}

// Decides what the table may offer: index 0 takes the modality's measurements, a higher index
// those of the chosen analysis. Index -1, a box without a choice, is ignored, and a failed lookup
// returns before the old candidates are cleared.
void CEditorWorkTabMeasure::slotChangedAnalysisFilter(int nIndex)
{
    if (!m_analysisData || nIndex < 0)
        return;
    if (nIndex == 0) {
        m_candidateLabels.clear();
        for (const kalvora::CMeasurement* measurement : m_analysisData->getMeasurementsByModality(m_modality))
            m_candidateLabels.append(measurement->getLabel());
        updateLists();
        return;
    }
    const QString text = m_ui->cmbEditorAnalysis->currentText();
    if (text.isEmpty())
        return;
    // The box holds labels, so the label is turned into a name before the analysis can be found.
    const kalvora::CAnalysis* analysis =
        m_analysisData->getAnalysisByModalityAndName(m_modality, m_analysisData->getAnalysisNameByLabel(text));
    if (!analysis)
        return;
    m_candidateLabels.clear();
    for (const SEditedMeasurementsGroup& group : analysis->getEditedMeasurementGroups()) {
        for (const QString& name : group.measurementNames)
            m_candidateLabels.append(m_analysisData->getMeasurementLabelByName(name));
    }
    updateLists();
}

// --- selection --------------------------------------------------------------

int CEditorWorkTabMeasure::indexOfGroupItem(const QString& name) const
{
    QTreeWidget* tree = m_ui->trwEditorAnalysisMeasure;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == name)
            return i;
    }
    return -1;
}

// Counts through the expanded groups as one list. With three measurements in the first group and
// two in the second, the last one has position 4. Returns -1 if the label isn't found in an
// expanded group.
int CEditorWorkTabMeasure::indexOfShownMeasurement(const QString& label) const
{
    QTreeWidget* tree = m_ui->trwEditorAnalysisMeasure;
    int position = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = tree->topLevelItem(i);
        if (!top->isExpanded())
            continue;
        for (int c = 0; c < top->childCount(); ++c, ++position) {
            if (top->child(c)->text(0) == label)
                return position;
        }
    }
    return -1;
}

// Has to skip collapsed groups just as indexOfShownMeasurement does, since
// slotTreeSelectionChanged compares that position with this count.
int CEditorWorkTabMeasure::shownMeasurementCount() const
{
    QTreeWidget* tree = m_ui->trwEditorAnalysisMeasure;
    int count = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->isExpanded())
            count += tree->topLevelItem(i)->childCount();
    }
    return count;
}

void CEditorWorkTabMeasure::slotTreeSelectionChanged()
{
    slotTreeSelectionChanged(m_ui->trwEditorAnalysisMeasure->currentItem(), 0);
}

void CEditorWorkTabMeasure::slotTreeSelectionChanged(QTreeWidgetItem* itemTree, int)
{
    if (!itemTree)
        return;
    // The tree has two levels: an item with a parent is a measurement, one without is a group.
    const bool measurement = itemTree->parent() != nullptr;
    if (measurement)
        showMeasurement(itemTree->text(0));
    if (m_editable) {
        const SForm& ui = *m_ui;
        // Only a selected measurement can be taken out of its group; a group goes through the
        // context menu instead.
        ui.btnEditorListRelieve->setEnabled(itemTree->isSelected() && measurement);
        const int position = measurement ? indexOfShownMeasurement(itemTree->text(0)) : indexOfGroupItem(itemTree->text(0));
        const int count = measurement ? shownMeasurementCount() : ui.trwEditorAnalysisMeasure->topLevelItemCount();
        // Position 0 can't go up. Down stays on there even for a lone measurement, since
        // slotClickedListDown can still hand it to the next group. Elsewhere Down goes off at the
        // end: with 5 entries shown, position 4 equals 5 - 1.
        if (position == 0) {
            ui.btnEditorListUp->setEnabled(false);
            ui.btnEditorListDown->setEnabled(true);
        } else {
            ui.btnEditorListUp->setEnabled(true);
            ui.btnEditorListDown->setEnabled(position != count - 1);
        }
        ui.btnEditorListContain->setEnabled(ui.tbwEditorAnalysisMeasureAll->currentItem() != nullptr);
    }
    if (measurement) {
        if (m_ui->rdoSDTypeSpecific->isChecked())
            m_ui->btnEditorAnalysisMeasureSpecificEdit->setEnabled(true);
    } else {
        m_ui->btnEditorAnalysisMeasureSpecificEdit->setEnabled(false);
        // A group has no properties, so the empty label clears the page and resets m_measurement.
        showMeasurement(QString());
    }
    // setEditMode reads this flag to decide which list's selection it applies again.
    m_listSelected = false;
}

void CEditorWorkTabMeasure::slotListSelectionChanged()
{
    slotListSelectionChanged(m_ui->tbwEditorAnalysisMeasureAll->currentItem());
}

void CEditorWorkTabMeasure::slotListSelectionChanged(QTableWidgetItem* itemList)
{
    // There is no current item when the table is empty, for example after updateLists has moved
    // the last candidate into a group.
    if (!itemList)
        return;
    showMeasurement(itemList->text());
    // Moving an entry into a group also needs a current tree item, because that item names the
    // group that receives it.
    if (m_editable)
        m_ui->btnEditorListContain->setEnabled(m_ui->trwEditorAnalysisMeasure->currentItem() != nullptr);
    m_ui->btnEditorAnalysisMeasureSpecificEdit->setEnabled(false);
    m_listSelected = true;
}

QString CEditorWorkTabMeasure::formulaParamText(const kalvora::SFormulaParam& param) const
{
    // The kind is compared without regard to case. Measurements and landmarks are stored by name
    // and shown by label, a constant is shown as stored (a value of "90" gives "90"), and a
    // calculation gives the same text whatever its value. An unknown kind gives an empty field.
    // m_analysisData must not be null here; showMeasurement checks it before calling.
    const QString kind = param.kind.toLower();
    if (kind == QLatin1String("measurement"))
        return m_analysisData->getMeasurementLabelByName(param.value);
    if (kind == QLatin1String("landmark"))
        return m_analysisData->getLandmarkLabelByName(param.value);
    if (kind == QLatin1String("constant"))
        return param.value;
    if (kind == QLatin1String("calculation"))
        return msg("Patient Age");
    return QString();
}

void CEditorWorkTabMeasure::showMeasurement(const QString& label)
{
    SForm& ui = *m_ui;
    QLineEdit* params[] = {ui.edtEditMeasureA, ui.edtEditMeasureB, ui.edtEditMeasureC, ui.edtEditMeasureD};
    // An empty label is the request to clear the page, used when there are no groups or a group is
    // selected.
    if (label.isEmpty()) {
        ui.edtEditorMeasureName->clear();
        ui.edtEditorMeasureShortName->clear();
        for (QLineEdit* edit : params)
            edit->clear();
        ui.edtEditorMeasureDescription->clear();
        ui.lblImage->clear();
        clearStandardValues();
        m_measurement = nullptr;
        return;
    }
    if (!m_analysisData)
        return;
    m_measurement = m_analysisData->getMeasurementsByModalityAndName(
        m_modality, m_analysisData->getMeasurementNameByLabel(label));
    // An unknown label resets m_measurement but leaves the fields as they are.
    if (!m_measurement)
        return;
    ui.edtEditorMeasureName->setText(m_measurement->getLabel());
    ui.edtEditorMeasureNameData->setText(m_measurement->getLabel());
    ui.edtEditorMeasureShortName->setText(m_measurement->getFormulaName());
    // Cleared first because a formula may have fewer than four parameters: one with two fills A
    // and B, and C and D would otherwise keep the previous measurement's text.
    for (QLineEdit* edit : params)
        edit->clear();
    const QVector<kalvora::SFormulaParam> formula = m_measurement->getFormulaParams();
    // Both bounds matter: there are four fields, and the formula may be shorter or longer. A fifth
    // parameter isn't shown.
    for (int i = 0; i < 4 && i < formula.size(); ++i)
        params[i]->setText(formulaParamText(formula.at(i)));
    ui.edtEditorMeasureDescription->setPlainText(m_measurement->getDescription());
    const QImage image = m_measurement->getDescriptionImage();
    // A measurement without a picture clears the label, so the previous one doesn't stay. Scaling
    // keeps the proportions: 480 by 240 becomes 240 by 120.
    if (image.isNull())
        ui.lblImage->clear();
    else
        ui.lblImage->setPixmap(QPixmap::fromImage(image).scaled(240, 240, Qt::KeepAspectRatio, Qt::FastTransformation));
    // Comes after m_measurement has been set, so the standard data follows the new measurement.
    updateStandardData();
}

void CEditorWorkTabMeasure::slotDescriptionChanged()
{
    editorworkspace::limitDescription(m_ui->edtEditorMeasureDescription, this,
                                      &CEditorWorkTabMeasure::slotDescriptionChanged);
}

// --- groups -----------------------------------------------------------------

void CEditorWorkTabMeasure::slotAddGroup()
{
    CEditorNameDialog dialog(msg("ADD GROUP"), msg("Name"), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Trimming comes before both checks: a name of blanks counts as empty, and " A " counts as a
    // duplicate of "A". The comparison is case-sensitive, so "a" and "A" can exist side by side.
    const QString name = dialog.getText().trimmed();
    if (name.isEmpty()) {
        warn("Please enter the name.");
        return;
    }
    // Names have to be unique because the moves, the renaming and the deletion find a group by its
    // name.
    for (const SEditedMeasurementsGroup& group : qAsConst(m_groups)) {
        if (group.name == name) {
            warn("The group name already exists.");
            return;
        }
    }
    m_groups.append(SEditedMeasurementsGroup {name, {}, {}});
    updateLists();
}

void CEditorWorkTabMeasure::slotRenameGroup()
{
    const QTreeWidgetItem* item = m_ui->trwEditorAnalysisMeasure->currentItem();
    if (!item || item->parent())
        return;
    // Copied before the dialog opens, so the item isn't needed any more once updateLists has
    // deleted it.
    const QString oldName = item->text(0);
    CEditorNameDialog dialog(msg("RENAME GROUP"), msg("Name"), this);
    dialog.setText(oldName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.getText().trimmed();
    if (name.isEmpty()) {
        warn("Please enter the name.");
        return;
    }
    for (const SEditedMeasurementsGroup& group : qAsConst(m_groups)) {
        if (group.name == name) {
            warn("The group name already exists.");
            return;
        }
    }
    const kalvora::CAnalysis* analysis =
        m_analysisData ? m_analysisData->getAnalysisByModalityAndName(m_modality, m_analysisName) : nullptr;
    for (SEditedMeasurementsGroup& group : m_groups) {
        if (group.name != oldName)
            continue;
        // The stored group can be found only by its old name, so its display infos are copied into
        // the edited group before the name changes. After renaming A to B and then B to C, the
        // second pass finds no stored B, unless the analysis has one, and the infos taken from A
        // stay.
        if (analysis) {
            for (const kalvora::SMeasurementsGroup& stored : analysis->getMeasurementGroups()) {
                if (stored.name != oldName)
                    continue;
                for (const kalvora::SMeasurementsGroupItem& entry : stored.measurements)
                    group.displayInfos.append(entry.displayInfo);
            }
        }
        group.name = name;
    }
    updateLists();
}

void CEditorWorkTabMeasure::slotDeleteGroup()
{
    const QTreeWidgetItem* item = m_ui->trwEditorAnalysisMeasure->currentItem();
    if (!item || item->parent())
        return;
    const QString name = item->text(0);
    // Any answer other than Accepted leaves the groups unchanged.
    if (kalvora::showMessageBox(msg("NOTICE"), msg("Do you want to delete group?"), 4, this, true, true)
        != QDialog::Accepted)
        return;
    // Only the group is removed. Its measurements appear in the table again through updateLists,
    // provided the current filter includes them.
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                  [&](const SEditedMeasurementsGroup& group) { return group.name == name; }),
                   m_groups.end());
    updateLists();
}

void CEditorWorkTabMeasure::slotShowContextMenu(const QPoint& point)
{
    // The menu acts on the current item, not on the one at the given point, and opens only for a
    // group in edit mode.
    const QTreeWidgetItem* item = m_ui->trwEditorAnalysisMeasure->currentItem();
    if (!m_editable || !item || item->parent())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.addAction(msg("Rename"), this, &CEditorWorkTabMeasure::slotRenameGroup);
    menu.addAction(msg("Delete"), this, &CEditorWorkTabMeasure::slotDeleteGroup);
    // The position arrives in the coordinates of the tree's viewport, so the viewport has to do
    // the mapping; the tree's own origin would be off by the header. exec blocks, so the local
    // menu outlives the chosen action.
    menu.exec(m_ui->trwEditorAnalysisMeasure->viewport()->mapToGlobal(point));
}

// --- moves ------------------------------------------------------------------

void CEditorWorkTabMeasure::selectTreeItem(const QString& label)
{
    // The search is recursive so that it finds measurements below the groups as well as the groups
    // themselves, and it takes the first match. Making the item current also runs the selection
    // slot, which sets the arrows again. Without a match the selection stays where updateLists put
    // it.
    const QList<QTreeWidgetItem*> found =
        m_ui->trwEditorAnalysisMeasure->findItems(label, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    if (!found.isEmpty())
        m_ui->trwEditorAnalysisMeasure->setCurrentItem(found.first());
}

void CEditorWorkTabMeasure::selectTableItem(const QString& label)
{
    // No match is normal here: the current filter may not include the label, and then the table's
    // selection stays as it is.
    const QList<QTableWidgetItem*> found =
        m_ui->tbwEditorAnalysisMeasureAll->findItems(label, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        m_ui->tbwEditorAnalysisMeasureAll->setCurrentItem(found.first());
}

void CEditorWorkTabMeasure::slotClickedListContain()
{
    QTreeWidgetItem* current = m_ui->trwEditorAnalysisMeasure->currentItem();
    QTableWidget* table = m_ui->tbwEditorAnalysisMeasureAll;
    const QTableWidgetItem* offered = table->currentItem();
    if (!current || !offered)
        return;
    // With a measurement current, its group is the target; with a group current, the group itself.
    // Target, text and row are copied now because updateLists deletes both items.
    const QString target = (current->parent() ? current->parent() : current)->text(0);
    const QString text = offered->text();
    const int row = table->currentRow();
    for (SEditedMeasurementsGroup& group : m_groups) {
        if (group.name != target)
            continue;
        group.measurementNames.append(text);
        updateLists();
        selectTreeItem(text);
        // The entry after the moved one slides into its row, so the same row is selected again. If
        // the last of 5 rows was moved, row 4 equals the new count of 4 and row 3 is taken.
        // Selecting in the table last makes it the list in use, so repeated clicks work through
        // the candidates.
        table->selectRow(row == table->rowCount() ? row - 1 : row);
        return;
    }
}

void CEditorWorkTabMeasure::slotClickedListRelieve()
{
    const QTreeWidgetItem* current = m_ui->trwEditorAnalysisMeasure->currentItem();
    if (!current || !current->parent())
        return;
    const QString text = current->text(0);
    const QString groupName = current->parent()->text(0);
    for (SEditedMeasurementsGroup& group : m_groups) {
        if (group.name != groupName)
            continue;
        const int position = group.measurementNames.indexOf(text);
        if (position < 0)
            continue;
        group.measurementNames.removeAt(position);
        // The label was never removed from the candidates, so updateLists offers it again by
        // itself. Sorting puts the table in order by label, which lasts until the filter loads the
        // candidates anew.
        std::sort(m_candidateLabels.begin(), m_candidateLabels.end());
        const QStringList remaining = group.measurementNames;
        updateLists();
        selectTableItem(text);
        // Selects the entry that took the removed one's place, or the new last one: removing
        // position 2 of 3 leaves 2 entries, and the smaller of 2 and 1 is 1. The tree is selected
        // last, so the next click can remove another.
        if (!remaining.isEmpty())
            selectTreeItem(remaining.at(qMin(position, remaining.size() - 1)));
        return;
    }
}

void CEditorWorkTabMeasure::slotClickedListUp()
{
    const QTreeWidgetItem* current = m_ui->trwEditorAnalysisMeasure->currentItem();
    if (!current)
        return;
    const QString text = current->text(0);
    if (!current->parent()) {
        // The index comes from m_groups rather than from the tree, since it is the model that gets
        // reordered. The first group and an unknown name change nothing.
        int index = -1;
        for (int i = 0; i < m_groups.size() && index < 0; ++i) {
            if (m_groups.at(i).name == text)
                index = i;
        }
        if (index > 0) {
            std::swap(m_groups[index], m_groups[index - 1]);
            updateLists();
        }
    } else {
        const QString groupName = current->parent()->text(0);
        for (int g = 0; g < m_groups.size(); ++g) {
            SEditedMeasurementsGroup& group = m_groups[g];
            if (group.name != groupName)
                continue;
            const int i = group.measurementNames.indexOf(text);
            // Within a group the entry swaps with the one above. The first entry moves to the end
            // of the previous group: with A holding x and y and B holding z, moving z up gives A
            // x, y, z and leaves B empty. The first entry of the first group stays.
            if (i > 0) {
                group.measurementNames.swapItemsAt(i, i - 1);
            } else if (i == 0 && g > 0) {
                m_groups[g - 1].measurementNames.append(text);
                group.measurementNames.removeAt(0);
            }
        }
        updateLists();
    }
    // updateLists has made the first measurement current, so the moved entry is selected again;
    // this also sets the arrows for its new place, and the next click moves the same entry.
    selectTreeItem(text);
}

void CEditorWorkTabMeasure::slotClickedListDown()
{
    const QTreeWidgetItem* current = m_ui->trwEditorAnalysisMeasure->currentItem();
    if (!current)
        return;
    const QString text = current->text(0);
    if (!current->parent()) {
        int index = -1;
        for (int i = 0; i < m_groups.size() && index < 0; ++i) {
            if (m_groups.at(i).name == text)
                index = i;
        }
        if (index >= 0 && index < m_groups.size() - 1) {
            std::swap(m_groups[index], m_groups[index + 1]);
            updateLists();
        }
    } else {
        const QString groupName = current->parent()->text(0);
        // Runs from the last group to the first, so a group that receives the entry has already
        // been passed and the entry moves only one step per click.
        for (int g = m_groups.size() - 1; g >= 0; --g) {
            SEditedMeasurementsGroup& group = m_groups[g];
            if (group.name != groupName)
                continue;
            const int i = group.measurementNames.indexOf(text);
            if (i < 0)
                continue;
            // The mirror image of moving up: the last entry goes to the front of the next group.
            // With A holding x and y and B holding z, moving y down gives A x and B y, z. In the
            // last group it stays.
            if (i < group.measurementNames.size() - 1) {
                group.measurementNames.swapItemsAt(i, i + 1);
            } else if (g < m_groups.size() - 1) {
                m_groups[g + 1].measurementNames.prepend(text);
                group.measurementNames.removeAt(i);
            }
        }
        updateLists();
    }
    selectTreeItem(text);
}

// --- save, cancel, parameters -----------------------------------------------

void CEditorWorkTabMeasure::slotSave()
{
    // Save has two meanings. Outside the editing of specific values the page stores nothing itself
    // and only emits the signal, so whoever is connected does the saving.
    if (!m_specificEdit) {
        emit signalSave();
        return;
    }
    // A refused save has put the server's values back; either way the
    // stored values show again.
    saveSpecificStandardData();
    setSpecificEditMode(false);
    updateStandardData();
}

void CEditorWorkTabMeasure::slotCancel()
{
    if (!m_specificEdit) {
        emit signalCancel();
        return;
    }
    // Cancelling the specific values stays inside the page: signalCancel isn't emitted, nothing is
    // saved, and updateStandardData shows the standard data anew.
    setSpecificEditMode(false);
    updateStandardData();
}

void CEditorWorkTabMeasure::slotChangeParameter(bool)
{
    // The dialog works on the same data object as this page and is modal. Its result isn't used,
    // so accepting and rejecting look the same from here.
    CParameterSettingDialog dialog(m_modality, m_analysisName, m_analysisData, this);
    dialog.exec();
}
