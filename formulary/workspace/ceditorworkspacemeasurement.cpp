/*
 * Shows the measurement definitions of one modality in a list and lets the user add, copy, modify
 * and delete them. setAnalysisType loads the filter and formula lists, refreshList fills the
 * table, and showItem turns a selected label into m_pMeasurement and fills the form from it.
 * addItem, copyAddItem and modifyItem open the form for editing and set m_bModify, by which
 * slotSave decides between storing into m_pMeasurement and creating a new definition. Standard
 * data are edited on the shown measurement itself, so a backup taken at the start has to be put
 * back or dropped when the edit ends, through slotSave or slotCancel.
 */
#include "ceditorworkspacemeasurement.h"

#include "canalysisdata.h"
#include "cuifxmessagedialog.h"
#include "editingsupport.h"
#include "editorworkspacesupport.h"
#include "labeltext.h"
#include "standardvalue.h"
#include "translation.h"
#include "cimagelabel.h"
#include "widget/clabelwithbutton.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QCheckBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using kalvora::CFormula;
using kalvora::CLandmark;
using kalvora::CMeasurement;
using kalvora::SFormulaParam;

namespace {

using kalvora::msg;

// These two mark the special entries of a parameter list as item data. kPatientAge is also what
// readParameter stores as the parameter's value, while for kInputValue it stores the number typed.
const char* const kPatientAge = "patientAge";
const char* const kInputValue = "inputValue";
// Indexed like SForm's parameters: 0 is A, 3 is D. buildForm names the boxes by these letters and
// slotSave quotes one in its message.
const char* const kLetters[] = {"A", "B", "C", "D"};

QLabel* caption(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedHeight(24);
    return label;
}

template <typename T>
T* named(const QString& name, QWidget* parent)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// The fields of a measurement the editor changes, merged one by one; a
// formula and its parameters are one field, and so are the standard data.
const QVector<editorworkspace::SDefinitionField<CMeasurement>>& measurementFields()
{
    using F = editorworkspace::SDefinitionField<CMeasurement>;
    // Each entry holds a name for messages, a text form of the field by which two measurements can
    // be compared, and a setter that copies the field across. A field the editor newly learns to
    // change needs an entry here, or the merge does not know of it. QT_TRANSLATE_NOOP only marks
    // the name for translation and leaves the text as it is.
    static const QVector<F> fields = {
        {QT_TRANSLATE_NOOP("messages", "name"), [](const CMeasurement& m) { return m.getLabel(); },
         [](CMeasurement& to, const CMeasurement& from) { to.setLabel(from.getLabel()); }},
        {QT_TRANSLATE_NOOP("messages", "description"), [](const CMeasurement& m) { return m.getDescription(); },
         [](CMeasurement& to, const CMeasurement& from) { to.setDescription(from.getDescription()); }},
        {QT_TRANSLATE_NOOP("messages", "description picture"),
         [](const CMeasurement& m) { return QString::fromLatin1(kalvora::descriptionImageBytes(m.getDescriptionImage()).toBase64()); },
         [](CMeasurement& to, const CMeasurement& from) { to.setDescriptionImage(from.getDescriptionImage()); }},
        {QT_TRANSLATE_NOOP("messages", "formula"),
         [](const CMeasurement& m) {
             // The separator keeps name and parameters apart: without it, "ab" with "c" and "a"
             // with "bc" would give the same text and pass as equal.
             return m.getFormulaName() + QChar(0x1f) + kalvora::formulaParamsText(m.getFormulaParams());
         },
         [](CMeasurement& to, const CMeasurement& from) {
             // Both halves are copied together, since parameters only make sense with the formula
             // whose inputs they fill.
             to.setFormulaName(from.getFormulaName());
             to.setFormulaParams(from.getFormulaParams());
         }},
        {QT_TRANSLATE_NOOP("messages", "standard data"),
         [](const CMeasurement& m) {
             // One text for the whole set: 0x1f stands between the parts of an entry and 0x1e
             // between entries. The order of the entries counts, so the same entries in another
             // order read as a change.
             QStringList entries;
             for (const kalvora::CStandardData& data : m.getStandardData()) {
                 const auto entry = kalvora::standardDataEntry(data, false);
                 entries << QStringList {entry.analysisName, entry.race, QString::number(entry.dentalAgeType),
                                         QString::number(entry.gender), entry.mean, entry.SD}
                                .join(QChar(0x1f));
             }
             return entries.join(QChar(0x1e));
         },
         [](CMeasurement& to, const CMeasurement& from) { to.setStandardData(from.getStandardData()); }},
    };
    return fields;
}

} // namespace

// The namespace in the call matters: a bare setValueText would find this member again and recurse
// without end.
void CEditorWorkspaceMeasurement::setValueText(QLineEdit* edit, float value)
{
    formulary::setValueText(edit, value);
}

// The form has to exist before anything else here, as the later steps reach its widgets through
// m_ui. The defaults and the closed edit state are set before the list, filter and parameter
// signals are connected, so these first changes do not run the slots connected below.
CEditorWorkspaceMeasurement::CEditorWorkspaceMeasurement(int editMode, kalvora::CAnalysisData* analysisData,
                                                         QWidget* parent)
    : CEditorWorkspaceBase(editMode, analysisData, true, parent)
    , m_ui(new SForm)
{
    buildForm();
    setListParts(m_ui->tbwEditorMeasureList, m_ui->edtEditorMeasureDescription);
    const SForm& ui = *m_ui;
    ui.rdoEditorHellmanAge->setChecked(true);
    ui.rdoEditorMale->setChecked(true);
    setEditMode(false);
    installStandardValueValidator();
    connectStandardDataArea();
    auto* delegate = new QStyledItemDelegate(this);
    for (QComboBox* combo : findChildren<QComboBox*>())
        combo->setItemDelegate(delegate);
    connect(ui.tbwEditorMeasureList, &QTableWidget::itemSelectionChanged, this,
            &CEditorWorkspaceMeasurement::slotListSelectionChanged);
    connect(ui.cmbEditorAnalysisType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceMeasurement::slotChangedAnalysis);
    connect(ui.cmbEditorMeasureType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceMeasurement::slotChangedMeasureType);
    connect(ui.btnEditorMeasureSave, &QPushButton::clicked, this, &CEditorWorkspaceMeasurement::slotSave);
    connect(ui.btnEditorMeasureCancel, &QPushButton::clicked, this, &CEditorWorkspaceMeasurement::slotCancel);
    connectDescription();
    for (QComboBox* combo : ui.parameters)
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CEditorWorkspaceMeasurement::slotChangedComboBoxIndex);
    // The page can be built without analysis data; setAnalysisType, refreshList and showItem check
    // for that as well.
    if (m_pAnalysisData)
        connect(m_pAnalysisData, &kalvora::CAnalysisData::signalMeasurementsUpdated, this,
                &CEditorWorkspaceMeasurement::slotMeasurementUpdated);
    // Limits a typed parameter to -1000 to 1000 with two decimals, so 12.34 passes and 12.345 does
    // not. Standard notation also keeps out exponents such as 1e2. One validator serves all four
    // parameter boxes and belongs to this widget.
    m_pInputValueValidator = new QDoubleValidator(-1000, 1000, 2, this);
    m_pInputValueValidator->setNotation(QDoubleValidator::StandardNotation);
}

CEditorWorkspaceMeasurement::~CEditorWorkspaceMeasurement()
{
    // Frees only the struct of pointers; the widgets it points to are deleted by Qt through their
    // parent.
    delete m_ui;
}

// Lays out three columns: the list over the full height, the fields, and the picture, with the
// standard data and the buttons below the last two. Fills SForm as it goes, and must run before
// any other method uses m_ui.
void CEditorWorkspaceMeasurement::buildForm()
{
    SForm& ui = *m_ui;
    setObjectName(QStringLiteral("CEditorWorkspaceMeasurement"));
    setMinimumSize(1000, 680);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(20);
    auto* list = new QVBoxLayout;
    // The caption named lblEditorMeasureType belongs to the analysis filter; the one above the
    // formula list is lblEditorMeasureTypeContent.
    list->addWidget(caption(QStringLiteral("lblEditorMeasureType"), msg("Analysis"), this));
    ui.cmbEditorAnalysisType = named<QComboBox>(QStringLiteral("cmbEditorAnalysisType"), this);
    list->addWidget(ui.cmbEditorAnalysisType);
    ui.tbwEditorMeasureList = named<QTableWidget>(QStringLiteral("tbwEditorMeasureList"), this);
    QTableWidget* table = ui.tbwEditorMeasureList;
    table->setColumnCount(1);
    table->setColumnWidth(0, 260);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(msg("Measurement Name")));
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->addWidget(table);
    list->addWidget(makeUnsettledStrip(kalvora::EDefinitionKind::eMeasurement));
    // The list shows its whole column however the other columns press.
    table->setMinimumWidth(260 + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width());
    grid->addLayout(list, 0, 0, 3, 1);

    auto* fields = new QGridLayout;
    fields->addWidget(caption(QStringLiteral("lblEditorMeasureName"), msg("Name"), this), 0, 0, 1, 2);
    ui.edtEditorMeasureName = named<QLineEdit>(QStringLiteral("edtEditorMeasureName"), this);
    ui.edtEditorMeasureName->setMaxLength(256);
    fields->addWidget(ui.edtEditorMeasureName, 1, 0, 1, 2);
    fields->addWidget(caption(QStringLiteral("lblEditorMeasureTypeContent"), msg("Measure Type"), this), 0, 2, 1, 2);
    ui.cmbEditorMeasureType = named<QComboBox>(QStringLiteral("cmbEditorMeasureType"), this);
    fields->addWidget(ui.cmbEditorMeasureType, 1, 2, 1, 2);
    // Creates the boxes in the order A to D, so that position i in ui.parameters is the formula's
    // input i + 1. updateParameterFields, showItem and slotSave index them up to 3 without
    // checking the size.
    for (int i = 0; i < 4; ++i) {
        const QString letter = QLatin1String(kLetters[i]);
        fields->addWidget(caption(QStringLiteral("lblEditorMeasure") + letter, letter, this), 2, i);
        auto* combo = named<QComboBox>(QStringLiteral("cmbEditorMeasure") + letter, this);
        fields->addWidget(combo, 3, i);
        ui.parameters.append(combo);
    }
    fields->addWidget(caption(QStringLiteral("lblEditorMeasureAnalysis"), msg("Analysis Used"), this), 4, 0, 1, 4);
    ui.edtEditorMeasureAnalysis = named<QLineEdit>(QStringLiteral("edtEditorMeasureAnalysis"), this);
    ui.edtEditorMeasureAnalysis->setReadOnly(true);
    ui.edtEditorMeasureAnalysis->setEnabled(false);
    fields->addWidget(ui.edtEditorMeasureAnalysis, 5, 0, 1, 4);
    fields->addWidget(caption(QStringLiteral("lblEditorMeasureDescription"), msg("Description"), this), 6, 0, 1, 4);
    ui.edtEditorMeasureDescription = named<QPlainTextEdit>(QStringLiteral("edtEditorMeasureDescription"), this);
    fields->addWidget(ui.edtEditorMeasureDescription, 7, 0, 1, 4);
    grid->addLayout(fields, 0, 1);
    // Below the fields and the picture: its row of choices needs both widths.
    grid->addWidget(buildStandardDataArea(), 1, 1, 1, 2);

    auto* imageFrame = named<QWidget>(QStringLiteral("wdgEditorMeasureImageLayout"), this);
    // 242 is the 240 pixel picture label plus the frame's margin of 1 on either side.
    imageFrame->setFixedWidth(242);
    imageFrame->setMinimumHeight(242);
    auto* frameGrid = new QGridLayout(imageFrame);
    frameGrid->setContentsMargins(1, 1, 1, 1);
    ui.wdgEditorMeasureImage = named<QWidget>(QStringLiteral("wdgEditorMeasureImage"), imageFrame);
    frameGrid->addWidget(ui.wdgEditorMeasureImage);
    auto* imageGrid = new QGridLayout(ui.wdgEditorMeasureImage);
    imageGrid->setObjectName(QStringLiteral("grlMesurementImage"));
    imageGrid->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; the layout gives it one when it is added below.
    m_pImageLabel = new CLabelWithButton;
    m_pImageLabel->setFixedSize(240, 240);
    m_pImageLabel->setAlignment(Qt::AlignCenter);
    m_pImageLabel->setButtonText(msg("Add"));
    m_pImageLabel->collapseSpacers();
    imageGrid->addWidget(m_pImageLabel);
    grid->addWidget(imageFrame, 0, 2, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ui.btnEditorMeasureSave = named<QPushButton>(QStringLiteral("btnEditorMeasureSave"), this);
    ui.btnEditorMeasureSave->setText(msg("Save"));
    ui.btnEditorMeasureCancel = named<QPushButton>(QStringLiteral("btnEditorMeasureCancel"), this);
    ui.btnEditorMeasureCancel->setText(msg("Cancel"));
    buttons->addWidget(ui.btnEditorMeasureSave);
    buttons->addWidget(ui.btnEditorMeasureCancel);
    grid->addLayout(buttons, 2, 1, 1, 2);

    // The order in which Tab walks the form. A new input field has to be put in here too, or it
    // keeps the place that its creation gave it.
    QList<QWidget*> order {ui.cmbEditorAnalysisType, ui.tbwEditorMeasureList, ui.edtEditorMeasureName,
                           ui.cmbEditorMeasureType};
    for (QComboBox* combo : ui.parameters)
        order << combo;
    order << ui.edtEditorMeasureAnalysis << ui.edtEditorMeasureDescription << ui.btnEditorMeasureSave
          << ui.btnEditorMeasureCancel;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// Opens or closes the form for editing. The list and the filter are locked while an edit runs, so
// the user cannot move to another row and swap m_pMeasurement under the open form. With no
// measurement shown, setEditState gets a null picture.
void CEditorWorkspaceMeasurement::setEditMode(bool on)
{
    setEditState(on, m_pMeasurement ? m_pMeasurement->getDescriptionImage() : QImage());
    const SForm& ui = *m_ui;
    ui.btnEditorMeasureSave->setEnabled(on);
    ui.btnEditorMeasureCancel->setEnabled(on);
    ui.cmbEditorAnalysisType->setEnabled(!on);
    ui.tbwEditorMeasureList->setEnabled(!on);
    ui.edtEditorMeasureName->setEnabled(on);
    ui.edtEditorMeasureDescription->setEnabled(on);
    ui.cmbEditorMeasureType->setEnabled(on);
    // Has to follow the line that enables or disables the formula list, because
    // updateParameterFields reads that state to decide whether the parameter boxes may open at
    // all.
    updateParameterFields();
    for (QLineEdit* edit : valueFields())
        edit->setEnabled(on);
    ui.chkApplyAllMean->setEnabled(on);
    ui.chkApplyAllSD->setEnabled(on);
    // Closing an edit clears both boxes, so that an "apply to all" chosen once does not carry over
    // into the next edit.
    if (!on) {
        ui.chkApplyAllMean->setChecked(false);
        ui.chkApplyAllSD->setChecked(false);
    }
    ui.edtEditorMeasureAnalysis->setEnabled(false);
}

// Switches the page to a modality and rebuilds its lists. Entering the same modality again keeps
// the analysis filter last chosen; another modality starts with "All" at position 0.
void CEditorWorkspaceMeasurement::setAnalysisType(const QString& modality)
{
    const SForm& ui = *m_ui;
    int position = 0;
    const bool same = modality == m_strLastAnalysisType && !m_strAnalysisFilter.isEmpty();
    // Dropped before the check for data, so that no measurement of the previous modality stays
    // current even when the method returns early.
    m_pMeasurement = nullptr;
    m_strAnalysisType = modality;
    if (!m_pAnalysisData)
        return;
    {
        // Filling the box moves its current index several times; blocked signals keep
        // slotChangedAnalysis from refreshing the list for each of them and from overwriting
        // m_strAnalysisFilter before it is looked up.
        const QSignalBlocker blocker(ui.cmbEditorAnalysisType);
        ui.cmbEditorAnalysisType->clear();
        for (const kalvora::CAnalysis* analysis : m_pAnalysisData->getAnalysesByModality(modality))
            ui.cmbEditorAnalysisType->addItem(analysis->getLabel(), analysis->getName());
        // "All" goes in last but at the top, and carries no item data. refreshList recognises it
        // by index 0, so nothing may be inserted above it.
        ui.cmbEditorAnalysisType->insertItem(0, msg("All"));
        if (same)
            position = ui.cmbEditorAnalysisType->findText(m_strAnalysisFilter, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    m_vecFormulas = m_pAnalysisData->getFormulas();
    {
        const QSignalBlocker blocker(ui.cmbEditorMeasureType);
        // The box is not cleared between modalities, so findText is what keeps a formula from
        // being listed twice on the next call. Formulas with an output type other than 1 are left
        // out.
        for (const CFormula& formula : qAsConst(m_vecFormulas)) {
            if (int(formula.getOutputType()) != 1)
                continue;
            if (ui.cmbEditorMeasureType->findText(formula.getName(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                ui.cmbEditorMeasureType->addItem(formula.getName(), int(formula.getInputType()));
        }
        ui.cmbEditorMeasureType->model()->sort(0);
    }
    ui.rdoEditorHellmanAge->setChecked(true);
    ui.rdoEditorMale->setChecked(true);
    fillRaceList();
    showStandardData();
    // Qt reports only a real change of index. Going to -1 first makes the next line a change even
    // if the box already stood there, so slotChangedAnalysis runs and fills the table. The step to
    // -1 leaves the filter text alone, as the slot stores it only for index 0 and above.
    ui.cmbEditorAnalysisType->setCurrentIndex(-1);
    ui.cmbEditorAnalysisType->setCurrentIndex(position);
    selectRow(0);
    m_bEditing = false;
    m_bStandardDataBackup = false;
    m_strLastAnalysisType = modality;
    applyStandardDataDefaults();
}

// Refills the table with the labels of the modality's measurements that pass the filter. No row is
// selected afterwards and m_pMeasurement is not touched, so callers follow up with selectRow,
// selectLabel or showItem.
void CEditorWorkspaceMeasurement::refreshList()
{
    const SForm& ui = *m_ui;
    if (!m_pAnalysisData)
        return;
    showUnsettled();
    // An empty text means that no filter is chosen, as during the step to index -1 in
    // setAnalysisType; the table then stays as it was.
    if (ui.cmbEditorAnalysisType->currentText().isEmpty())
        return;
    const bool all = ui.cmbEditorAnalysisType->currentIndex() == 0;
    // The filter shows analysis labels; the measurements list analysis names.
    const QString filter = ui.cmbEditorAnalysisType->currentData().toString();
    QTableWidget* table = ui.tbwEditorMeasureList;
    // Emptying the table deletes its items and would report a lost selection; the blocker keeps
    // that from reaching slotListSelectionChanged halfway through the refill. A QTableWidgetItem
    // pointer held from before is dead after the next line.
    const QSignalBlocker blocker(table);
    table->setRowCount(0);
    for (const CMeasurement* measurement : m_pAnalysisData->getMeasurementsByModality(m_strAnalysisType)) {
        if (!all && !measurement->getUsingAnalysisList().contains(filter))
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(measurement->getLabel()));
    }
}

void CEditorWorkspaceMeasurement::slotChangedAnalysis(int index)
{
    refreshList();
    if (index >= 0)
        m_strAnalysisFilter = m_ui->cmbEditorAnalysisType->itemText(index);
    selectRow(0);
}

// Makes the measurement with this label the current one and fills the form from it. The table
// shows labels while the data are looked up by name, hence the two steps. An empty or unknown
// label clears the form and leaves no current measurement, which is what slotCancel uses when no
// row was selected.
void CEditorWorkspaceMeasurement::showItem(const QString& label)
{
    const SForm& ui = *m_ui;
    const QString name = m_pAnalysisData ? m_pAnalysisData->getMeasurementNameByLabel(label) : QString();
    if (!m_pAnalysisData || name.isEmpty()) {
        m_pMeasurement = nullptr;
        ui.edtEditorMeasureName->clear();
        ui.edtEditorMeasureDescription->clear();
        ui.edtEditorMeasureAnalysis->clear();
        m_pImageLabel->clear();
        for (QLineEdit* edit : valueFields())
            edit->clear();
        fillParameterLists(ui.cmbEditorMeasureType->currentText());
        return;
    }
    m_pMeasurement = m_pAnalysisData->getMeasurementsByModalityAndName(m_strAnalysisType, name);
    if (!m_pMeasurement)
        return;
    ui.edtEditorMeasureName->setText(m_pMeasurement->getLabel());
    {
        // With its signals blocked the box does not run slotChangedMeasureType, so the parameter
        // lists are filled by hand below.
        const QSignalBlocker blocker(ui.cmbEditorMeasureType);
        ui.cmbEditorMeasureType->setCurrentIndex(
            ui.cmbEditorMeasureType->findText(m_pMeasurement->getFormulaName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // Takes the formula's name from the measurement, not from the box: a formula that is not
    // offered there gives index -1 and an empty text, yet its inputs can still be listed. It must
    // come before selectParameter, since filling a list drops its selection.
    fillParameterLists(m_pMeasurement->getFormulaName());
    updateParameterFields();
    const QVector<SFormulaParam> params = m_pMeasurement->getFormulaParams();
    const CFormula formula = m_pAnalysisData->getFormulaByName(m_pMeasurement->getFormulaName());
    // Parameters are shown only if their number fits the formula: with two stored for a formula of
    // three inputs, all boxes stay empty and none is filled from the wrong position.
    if (params.size() == formula.getInputNum())
        for (int i = 0; i < params.size() && i < 4; ++i)
            selectParameter(params.at(i), ui.parameters.at(i));
    ui.edtEditorMeasureDescription->setPlainText(m_pMeasurement->getDescription());
    const QImage image = m_pMeasurement->getDescriptionImage();
    if (image.isNull())
        m_pImageLabel->clear();
    else
        m_pImageLabel->setPixmap(QPixmap::fromImage(image).scaled(m_pImageLabel->size(), Qt::KeepAspectRatio));
    ui.edtEditorMeasureAnalysis->setText(QStringList(m_pMeasurement->getUsingAnalysisList().toList()).join(QLatin1Char(',')));
    showStandardData();
}

// Refills the four boxes with what the formula can take and leaves each without a selection. Input
// type 0 offers landmarks without the two outline types, 1 offers measurements, and for an unknown
// formula the lists stay empty. The label is shown, the name is kept as item data.
void CEditorWorkspaceMeasurement::fillParameterLists(const QString& formulaName)
{
    if (!m_pAnalysisData)
        return;
    const CFormula formula = m_pAnalysisData->getFormulaByName(formulaName);
    const bool known = !formula.getName().isEmpty();
    const int inputType = known ? int(formula.getInputType()) : -1;
    for (QComboBox* combo : m_ui->parameters) {
        // slotChangedComboBoxIndex does not run while signals are blocked, so a box left editable
        // by "Input Value" has to be reset here.
        const QSignalBlocker blocker(combo);
        combo->setEditable(false);
        combo->clear();
        if (inputType == 0) {
            for (const CLandmark* landmark : m_pAnalysisData->getLandmarksByModality(m_strAnalysisType)) {
                if (landmark->getType() == CLandmark::eSkeletonOutline || landmark->getType() == CLandmark::eSoftTissueOutline)
                    continue;
                combo->addItem(landmark->getLabel(), landmark->getName());
            }
        } else if (inputType == 1) {
            for (const CMeasurement* measurement : m_pAnalysisData->getMeasurementsByModality(m_strAnalysisType))
                combo->addItem(measurement->getLabel(), measurement->getName());
        }
        combo->model()->sort(0);
        // Added after the sort, so these two stay at the end of the list instead of falling in
        // among the measurements.
        if (inputType == 1) {
            combo->addItem(msg("Patient Age"), QLatin1String(kPatientAge));
            combo->addItem(msg("Input Value"), QLatin1String(kInputValue));
        }
        // An empty box selects the first item it is given. Without this step an input nobody chose
        // would look chosen and would pass readParameter.
        combo->setCurrentIndex(-1);
    }
}

// Opens as many parameter boxes as the chosen formula has inputs and empties the rest. It goes by
// the enabled state of the formula list, so outside an edit all four are closed with their
// selections kept.
void CEditorWorkspaceMeasurement::updateParameterFields()
{
    const SForm& ui = *m_ui;
    if (!ui.cmbEditorMeasureType->isEnabled()) {
        for (QComboBox* combo : ui.parameters)
            combo->setEnabled(false);
        return;
    }
    const CFormula formula =
        m_pAnalysisData ? m_pAnalysisData->getFormulaByName(ui.cmbEditorMeasureType->currentText()) : CFormula();
    for (QComboBox* combo : ui.parameters)
        combo->setEnabled(true);
    // For a formula with two inputs, 2 < 4 closes D and 2 < 3 closes C, while 2 < 2 is false and B
    // stays open. The loop ends at 1, so A stays open whatever the formula.
    for (int i = 3; i >= 1; --i) {
        if (formula.getInputNum() < i + 1) {
            ui.parameters.at(i)->setCurrentIndex(-1);
            ui.parameters.at(i)->setEnabled(false);
        }
    }
}

// A new formula drops every chosen input, even one the new formula could take too. The second
// update sets the boxes to the new formula after their lists were refilled.
void CEditorWorkspaceMeasurement::slotChangedMeasureType(int index)
{
    updateParameterFields();
    fillParameterLists(m_ui->cmbEditorMeasureType->itemText(index));
    updateParameterFields();
}

// Turns a box into a number field when "Input Value" is chosen and back into a plain list for any
// other entry. Index -1 has no item data and so counts as another entry. The box is found through
// sender(), so a direct call does nothing.
void CEditorWorkspaceMeasurement::slotChangedComboBoxIndex(int index)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!combo)
        return;
    if (combo->itemData(index).toString() == QLatin1String(kInputValue)) {
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("0"));
        combo->setValidator(m_pInputValueValidator);
    } else if (combo->isEditable()) {
        combo->setEditable(false);
    }
}

// Shows a stored parameter in its box, the reverse of readParameter: "calculation" picks the
// patient's age, "constant" the typed number, and any other kind is looked up by name. A name no
// longer in the list gives index -1 and leaves the box empty.
void CEditorWorkspaceMeasurement::selectParameter(const SFormulaParam& parameter, QComboBox* list)
{
    const QString kind = parameter.kind.toLower();
    if (kind == QLatin1String("calculation")) {
        list->setCurrentIndex(list->findData(QLatin1String(kPatientAge)));
    } else if (kind == QLatin1String("constant")) {
        list->setCurrentIndex(list->findData(QLatin1String(kInputValue)));
        // Selecting the entry may already have run slotChangedComboBoxIndex, which writes "0" into
        // the box. The stored number therefore has to be set last, or it would be lost.
        list->setEditable(true);
        list->setValidator(m_pInputValueValidator);
        list->setEditText(parameter.value);
    } else {
        list->setCurrentIndex(list->findData(parameter.value));
    }
}

// Appends the box's choice to params and tells whether the box is in order. A closed empty box is
// fine and adds nothing; an open empty one is an error. A closed box that still shows a choice is
// read like an open one, which keeps the parameters of a measurement whose formula may not be
// edited.
bool CEditorWorkspaceMeasurement::readParameter(QComboBox* list, const QString& kind,
                                                QVector<SFormulaParam>* params) const
{
    const QString text = list->currentText();
    const bool valid = !list->isEnabled() || !text.isEmpty();
    if (text.isEmpty())
        return valid;
    const QString data = list->currentData().toString();
    if (data == QLatin1String(kPatientAge)) {
        params->append({QStringLiteral("calculation"), QLatin1String(kPatientAge)});
    } else if (data == QLatin1String(kInputValue)) {
        params->append({QStringLiteral("constant"), text});
    } else {
        // The landmark or measurement is stored by its name, held as item data. Text without such
        // data does not name a list entry, so the box is reported as invalid.
        params->append({kind, data});
        return valid && !data.isEmpty();
    }
    return valid;
}

// Opens an empty form for a new measurement. Nothing is created until slotSave; until then
// m_pMeasurement is still the one that was shown before.
void CEditorWorkspaceMeasurement::addItem()
{
    const SForm& ui = *m_ui;
    m_nEditAction = 1;
    setEditMode(true);
    ui.edtEditorMeasureName->clear();
    ui.edtEditorMeasureDescription->clear();
    ui.edtEditorMeasureAnalysis->clear();
    ui.cmbEditorMeasureType->setCurrentIndex(0);
    // Called by hand because the formula box may already stand at index 0, in which case it
    // reports no change and slotChangedMeasureType does not run.
    fillParameterLists(ui.cmbEditorMeasureType->currentText());
    updateParameterFields();
    for (QLineEdit* edit : valueFields())
        edit->clear();
    // The shown measurement's standard data serve as the new one's working
    // set; its own come back after the save or Cancel.
    if (m_pMeasurement) {
        // The backup must come before the data are emptied, as it is what putStandardDataBackup
        // later restores.
        takeStandardDataBackup();
        m_pMeasurement->setStandardData({});
    }
    showDefaultImage();
    // slotSave falls back on this picture when the user chose none. The default image on the form
    // is thus only shown, not stored with the new measurement.
    m_keptImage = QImage();
    ui.edtEditorMeasureName->setFocus();
    applyStandardDataDefaults();
    m_bModify = false;
}

// Starts an add from the shown measurement: the form keeps its values and only the name changes to
// a copy's. Returns false if nothing is selected. As m_bModify is false, slotSave creates a new
// definition and takes the standard data over from m_pMeasurement.
bool CEditorWorkspaceMeasurement::copyAddItem()
{
    m_nEditAction = 2;
    if (!m_ui->tbwEditorMeasureList->currentItem() || !m_pMeasurement)
        return false;
    setEditMode(true);
    m_bModify = false;
    m_ui->edtEditorMeasureName->setText(copyName(m_pMeasurement->getLabel()));
    m_ui->edtEditorMeasureName->setFocus();
    return true;
}

// Opens the shown measurement for change, or returns false if nothing is selected. Both backups
// are taken before the form opens: slotSave compares against them, merges from them and goes back
// to them if storing fails.
bool CEditorWorkspaceMeasurement::modifyItem()
{
    m_nEditAction = 4;
    if (!m_ui->tbwEditorMeasureList->currentItem() || !m_pMeasurement)
        return false;
    m_definitionBackup = {m_pMeasurement->getLabel(), m_pMeasurement->getDescription(),
                          m_pMeasurement->getDescriptionImage(), m_pMeasurement->getFormulaName(),
                          m_pMeasurement->getFormulaParams()};
    takeStandardDataBackup();
    setEditMode(true);
    const SForm& ui = *m_ui;
    // Has to follow setEditMode, which has just enabled these fields. The closed boxes keep their
    // selections.
    if (!m_pMeasurement->isUserAdded()) {
        // The program's measurements change in their picture only here.
        ui.edtEditorMeasureName->setEnabled(false);
        ui.edtEditorMeasureDescription->setEnabled(false);
        ui.cmbEditorMeasureType->setEnabled(false);
        for (QComboBox* combo : ui.parameters)
            combo->setEnabled(false);
    }
    ui.edtEditorMeasureName->setFocus();
    m_bModify = true;
    return true;
}

// Deletes the selected measurement after checking that it may be changed, that no analysis uses it
// and that the user agrees. The use is asked from the server first, as the list held here may be
// out of date; if that fails, nothing is deleted.
void CEditorWorkspaceMeasurement::deleteItem()
{
    QTableWidget* table = m_ui->tbwEditorMeasureList;
    if (!table->currentItem() || !m_pMeasurement)
        return;
    if (!mayChange(m_pMeasurement->isUserAdded())) {
        warn("The provided item cannot be deleted.");
        return;
    }
    if (m_pMeasurement->loadUsingAnalysisListFromServer() != 0)
        return;
    const int row = table->currentRow();
    // Shows the analyses just loaded and looks m_pMeasurement up again, which may leave it null;
    // hence the renewed test below.
    showItem(table->currentItem()->text());
    if (!m_pMeasurement || !m_pMeasurement->getUsingAnalysisList().isEmpty()) {
        warn("Unable to delete a item in use.");
        return;
    }
    if (kalvora::showMessageBox(msg("Message"), msg("Do you want to delete ?"), 4, this, true, true) != QDialog::Accepted)
        return;
    if (!m_pAnalysisData->deleteMeasurement(m_pMeasurement)) {
        warn("The measurement could not be deleted.");
        return;
    }
    // The deleted measurement must not stay current while the list is refilled.
    m_pMeasurement = nullptr;
    refreshList();
    // Selects the row that moved up, or the one before if the last was deleted: with five rows,
    // deleting row 4 leaves four, 4 < 4 is false and row 3 is taken. Deleting the only row gives
    // -1.
    selectRow(row < table->rowCount() ? row : row - 1);
}

// Checks the form, then either stores into m_pMeasurement or adds a new measurement. A refused
// check returns with the edit still open and nothing written. A chosen picture is stored as the
// form renders it, not in the size of its source.
void CEditorWorkspaceMeasurement::slotSave()
{
    const SForm& ui = *m_ui;
    const QString name = ui.edtEditorMeasureName->text().trimmed();
    if (name.isEmpty()) {
        warn("Please enter the name.");
        return;
    }
    // The name is checked against names and labels alike. The last condition lets a modify keep
    // its own label, which would otherwise clash with itself.
    if (editorworkspace::refuseNameClash(name, m_pAnalysisData->getMeasurementNameByLabel(name),
                                         m_pAnalysisData->getMeasurementLabelByName(name),
                                         m_bModify && m_pMeasurement && name == m_pMeasurement->getLabel(), this))
        return;
    const QString formulaName = ui.cmbEditorMeasureType->currentText();
    const CFormula formula = m_pAnalysisData->getFormulaByName(formulaName);
    const int inputType = formula.getName().isEmpty() ? -1 : int(formula.getInputType());
    const QString kind = inputType == 0 ? QStringLiteral("landmark")
                                        : inputType == 1 ? QStringLiteral("measurement") : QString();
    QVector<SFormulaParam> params;
    int invalid = -1;
    // Reads all four boxes even after a failure, so invalid ends as the last one that failed: if B
    // and D are empty, it is 3 and the message names D.
    for (int i = 0; i < 4; ++i)
        if (!readParameter(ui.parameters.at(i), kind, &params))
            invalid = i;
    // A missing parameter does not stop a modify of a measurement that is not user-added: its
    // boxes are closed, so the user could not fill them in.
    if (invalid >= 0 && (!m_bModify || !m_pMeasurement || m_pMeasurement->isUserAdded())) {
        kalvora::showMessageBox(msg("WARNING"), msg("Please select the Parameter %1.").arg(QLatin1String(kLetters[invalid])),
                                2, this);
        return;
    }
    // A picture the user did not choose stays as the definition had it.
    const QImage picture = m_bImageChosen ? ui.wdgEditorMeasureImage->grab().toImage() : m_keptImage;
    const int row = ui.tbwEditorMeasureList->currentRow();
    // The key the form shows now is the one its values are filed under.
    m_strRace = ui.cmbEditorRace->currentData().toString();
    m_nAgeType = ui.rdoEditorChrolonologic->isChecked() ? 0 : 1;
    m_nGender = ui.rdoEditorMale->isChecked() ? 0 : 1;
    m_strStandardAnalysis = standardDataAnalysis(m_strRace, m_nAgeType, m_nGender);

    if (m_bModify && m_pMeasurement) {
        // Must come before isUnchanged, which compares the measurement's own standard data with
        // the backup and would otherwise miss values still standing in the fields.
        fileShownValuesInto(m_pMeasurement);
        if (isUnchanged(name, formulaName, params, picture)) {
            // Nothing to store: the edit ends as a save would.
            m_bStandardDataBackup = false;
            m_vecStandardDataBackup.clear();
            m_nEditAction = 0;
            setEditMode(false);
            emit signalFinishEdit();
            selectRow(row);
            return;
        }
        // The counterpart of the fields closed in modifyItem: a measurement that is not user-added
        // keeps its name, description and formula.
        if (m_pMeasurement->isUserAdded()) {
            m_pMeasurement->setLabel(name);
            m_pMeasurement->setDescription(ui.edtEditorMeasureDescription->toPlainText());
            m_pMeasurement->setFormulaName(formulaName);
            m_pMeasurement->setFormulaParams(params);
        }
        m_pMeasurement->setDescriptionImage(picture);
        // The measurement as this edit opened it, for the merge onto another workstation's.
        CMeasurement loaded(nullptr);
        // Rebuilt from the backups because m_pMeasurement already carries the new values at this
        // point.
        loaded.setLabel(m_definitionBackup.label);
        loaded.setDescription(m_definitionBackup.description);
        loaded.setDescriptionImage(m_definitionBackup.image);
        loaded.setFormulaName(m_definitionBackup.formulaName);
        loaded.setFormulaParams(m_definitionBackup.params);
        // Without a backup the current data are used on both sides, so this field shows no
        // difference between the opened and the edited state.
        loaded.setStandardData(m_bStandardDataBackup ? m_vecStandardDataBackup : m_pMeasurement->getStandardData());
        CMeasurement scratch(nullptr);
        const editorworkspace::EStoreOutcome outcome = editorworkspace::storeMerging(
            *m_pAnalysisData, *m_pMeasurement, loaded, scratch, measurementFields(),
            kalvora::CServerCopyGuard::eMeasurement, this,
            [this] { return m_pAnalysisData->updateMeasurement(m_pMeasurement); });
        // Any outcome other than eFailed counts as stored.
        const bool saved = outcome != editorworkspace::EStoreOutcome::eFailed;
        m_nEditAction = 0;
        setEditMode(false);
        emit signalFinishEdit();
        if (!saved) {
            // Nothing unsaved may look saved: the stored definition comes back.
            m_pMeasurement->setLabel(m_definitionBackup.label);
            m_pMeasurement->setDescription(m_definitionBackup.description);
            m_pMeasurement->setDescriptionImage(m_definitionBackup.image);
            m_pMeasurement->setFormulaName(m_definitionBackup.formulaName);
            m_pMeasurement->setFormulaParams(m_definitionBackup.params);
            // Restores the standard data that were changed in place; the setters above cover the
            // remaining fields.
            putStandardDataBackup();
            warn("The measurement could not be saved.");
        } else {
            // The working data are now the stored ones, so the backup is given up rather than put
            // back. The list is refilled because the label may have changed.
            m_bStandardDataBackup = false;
            refreshList();
        }
        selectRow(row);
        return;
    }
    CMeasurement added(m_pAnalysisData->getHttpClient(), m_strAnalysisType, name, name, true);
    // The form has no short name: a new measurement is short-named by its name.
    added.setShortName(name);
    // For a plain add this is the working set that addItem emptied, for a copy the data of the
    // source. It has to come before fileShownValuesInto, or it would replace the values just read
    // from the form.
    if (m_pMeasurement)
        added.setStandardData(m_pMeasurement->getStandardData());
    fileShownValuesInto(&added);
    added.setDescription(ui.edtEditorMeasureDescription->toPlainText());
    added.setDescriptionImage(picture);
    added.setFormulaName(formulaName);
    added.setFormulaParams(params);
    added.setUsingAnalysisList({});
    // The measurement passed here is a local one: its address is valid only until this method
    // returns.
    const bool saved = m_pAnalysisData->addMeasurement(&added);
    // The shown measurement gets its own data back whether or not the add succeeded, and only
    // after the new one has taken over the working set.
    putStandardDataBackup();
    m_nEditAction = 0;
    setEditMode(false);
    emit signalFinishEdit();
    if (!saved) {
        editorworkspace::tellAdd(false, kalvora::EDefinitionKind::eMeasurement, name, "The measurement could not be added.", this);
        // One whose answer was lost is shown as such.
        showUnsettled();
        selectRow(row);
        return;
    }
    refreshList();
    // Selects by label, as the position of the new measurement in the refilled list is not known
    // here.
    selectLabel(name);
    editorworkspace::tellAdd(true, kalvora::EDefinitionKind::eMeasurement, name, nullptr, this);
}

// The modify's form against the definition as it was when the modify began.
bool CEditorWorkspaceMeasurement::isUnchanged(const QString& name, const QString& formulaName,
                                              const QVector<SFormulaParam>& params, const QImage& picture) const
{
    // Name, description and formula are compared only for a user-added measurement; for others
    // slotSave does not write them, so a difference there changes nothing.
    if (m_pMeasurement->isUserAdded()
        && (name != m_definitionBackup.label
            || m_ui->edtEditorMeasureDescription->toPlainText() != m_definitionBackup.description
            || formulaName != m_definitionBackup.formulaName || params != m_definitionBackup.params))
        return false;
    // Compares the image contents. A picture the user did not choose comes from m_keptImage.
    if (picture != m_definitionBackup.image)
        return false;
    const QVector<kalvora::CStandardData> working = m_pMeasurement->getStandardData();
    // Without a backup there is nothing to compare with, so the edit counts as changed and is
    // stored. Entries are then compared by position, and a different order counts as a change too.
    if (!m_bStandardDataBackup || working.size() != m_vecStandardDataBackup.size())
        return false;
    for (int i = 0; i < working.size(); ++i)
        if (!formulary::sameStandardData(working.at(i), m_vecStandardDataBackup.at(i)))
            return false;
    return true;
}

// Ends the edit without storing, once the user confirms. slotSave is what writes name,
// description, formula and picture into the measurement, so the standard data, which are edited in
// place, are what has to be put back.
void CEditorWorkspaceMeasurement::slotCancel()
{
    if (!editorworkspace::confirmDiscard(this))
        return;
    // Noted before refreshList, which deletes the table's items and with them the selection.
    const bool hadRow = m_ui->tbwEditorMeasureList->currentItem() != nullptr;
    const int row = m_ui->tbwEditorMeasureList->currentRow();
    putStandardDataBackup();
    setEditMode(false);
    emit signalFinishEdit();
    refreshList();
    if (hadRow)
        selectRow(row);
    else
        showItem(QString());
    m_nEditAction = 0;
}

// Follows a change of the measurements in the analysis data. The pointer is looked up again even
// during an edit, since the object it pointed to may have been replaced. Without a selected row
// there is nothing to follow.
void CEditorWorkspaceMeasurement::slotMeasurementUpdated()
{
    QTableWidgetItem* item = m_ui->tbwEditorMeasureList->currentItem();
    if (!item)
        return;
    const QString name = m_pAnalysisData->getMeasurementNameByLabel(item->text());
    m_pMeasurement = m_pAnalysisData->getMeasurementsByModalityAndName(m_strAnalysisType, name);
    // A running edit keeps its form; the list follows when it ends.
    if (m_bEditing)
        return;
    // The label was read from the item further up because this refill deletes it. The row is then
    // found again by label, as rows may have moved.
    refreshList();
    if (m_pMeasurement)
        selectLabel(m_pMeasurement->getLabel());
}

// A new measurement uses the entered text as both name and label, so a text is taken if either
// already exists.
bool CEditorWorkspaceMeasurement::isNameTaken(const QString& text) const
{
    return !m_pAnalysisData->getMeasurementLabelByName(text).isEmpty()
           || !m_pAnalysisData->getMeasurementNameByLabel(text).isEmpty();
}
