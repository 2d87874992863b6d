/*
 * Runs the page on which the landmarks of one modality are listed, shown and edited. A landmark's
 * kind decides which of three stacked pages shows its inputs: outline members, nothing, or the
 * parameters of a formula. setAnalysisType loads the modality, and showItem moves a stored
 * landmark into the widgets. addItem, copyAddItem and modifyItem turn editing on and set m_bAdd or
 * m_bModify, which slotSave reads to choose between storing a new landmark and changing the one in
 * m_pLandmark. The widgets show labels while parameters are stored by name, so values are
 * translated on the way in and on the way out.
 */
#include "ceditorworkspacelandmark.h"

#include "canalysisdata.h"
#include "cuifxmessagedialog.h"
#include "editingsupport.h"
#include "editorworkspacesupport.h"
#include "labeltext.h"
#include "translation.h"
#include "cimagelabel.h"
#include "widget/clabelwithbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>

using kalvora::CLandmark;
using kalvora::SFormulaParam;

namespace {

using kalvora::msg;

// Kinds run from 0 to 4 and are compared with typeIndex(). 5 lies outside that range, so "All" can
// sit in the filter combo's item data without matching a real kind.
const int kAllKinds = 5;
const int kSoftTissue = 1;
const int kSoftTissueOutline = 3;
const int kConstructed = 4;
// Page numbers of the stacked widget. They must follow the order in which buildForm adds the
// pages: soft tissue, normal, calculate.
const int kSoftPage = 0;
const int kNormalPage = 1;
const int kCalculatePage = 2;
// Indexed by kind. The combos keep the index as item data, so reordering these texts would attach
// them to the wrong landmarks.
const char* const kKindTexts[] = {"HardTissue", "SoftTissue", "SkeletonOutline", "SoftTissueOutline", "Constructed"};

QLabel* caption(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(24);
    return label;
}

// T needs a constructor that takes only a parent. The parent may be null for a widget that is
// added to the stack or to an installed layout later, since that gives it its parent.
template <typename T>
T* named(const QString& name, QWidget* parent)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// Compares what a save can change, plus the bitmask and the user-added flag. The list of analyses
// using the landmark is left out, so a difference there alone does not count as an edit. Pictures
// are compared by content, not by identity.
bool sameLandmark(const CLandmark& a, const CLandmark& b)
{
    return a.getLabel() == b.getLabel() && a.getShortName() == b.getShortName() && a.getBitmask() == b.getBitmask()
           && a.getDescription() == b.getDescription() && a.getDescriptionImage() == b.getDescriptionImage()
           && a.getType() == b.getType() && a.getFormulaName() == b.getFormulaName() && a.getParams() == b.getParams()
           && a.isUserAdded() == b.isUserAdded();
}

// Copies each field sameLandmark compares and also the list of analyses. The internal name from
// getName() is not copied, so the target keeps its own. A field added to sameLandmark belongs here
// too, or restoring from the backup would miss it.
void copyLandmark(const CLandmark& from, CLandmark* to)
{
    to->setLabel(from.getLabel());
    to->setShortName(from.getShortName());
    to->setBitmask(from.getBitmask());
    to->setDescription(from.getDescription());
    to->setDescriptionImage(from.getDescriptionImage());
    to->setType(from.getType());
    to->setFormulaName(from.getFormulaName());
    to->setParams(from.getParams());
    to->setUserAdded(from.isUserAdded());
    to->setUsingAnalysisList(from.getUsingAnalysisList());
}

// The fields of a landmark the editor changes, merged one by one; a
// formula and its parameters are one field.
const QVector<editorworkspace::SDefinitionField<CLandmark>>& landmarkFields()
{
    using F = editorworkspace::SDefinitionField<CLandmark>;
    // Built on the first call and shared afterwards, which works because the lambdas capture
    // nothing. Each entry holds a caption, a function that reduces the field to text, and one that
    // copies the field from one landmark to another. The captions are only marked for translation
    // here, not translated.
    static const QVector<F> fields = {
        {QT_TRANSLATE_NOOP("messages", "name"), [](const CLandmark& l) { return l.getLabel(); },
         [](CLandmark& to, const CLandmark& from) { to.setLabel(from.getLabel()); }},
        {QT_TRANSLATE_NOOP("messages", "short name"), [](const CLandmark& l) { return l.getShortName(); },
         [](CLandmark& to, const CLandmark& from) { to.setShortName(from.getShortName()); }},
        {QT_TRANSLATE_NOOP("messages", "description"), [](const CLandmark& l) { return l.getDescription(); },
         [](CLandmark& to, const CLandmark& from) { to.setDescription(from.getDescription()); }},
        {QT_TRANSLATE_NOOP("messages", "description picture"),
         [](const CLandmark& l) { return QString::fromLatin1(kalvora::descriptionImageBytes(l.getDescriptionImage()).toBase64()); },
         [](CLandmark& to, const CLandmark& from) { to.setDescriptionImage(from.getDescriptionImage()); }},
        {QT_TRANSLATE_NOOP("messages", "type"), [](const CLandmark& l) { return QString::number(l.getType()); },
         [](CLandmark& to, const CLandmark& from) { to.setType(from.getType()); }},
        {QT_TRANSLATE_NOOP("messages", "formula"),
         [](const CLandmark& l) {
             // The control character marks where the formula name ends. Without a separator, "AB"
             // followed by "C" and "A" followed by "BC" would give the same text although the
             // fields differ.
             return l.getFormulaName() + QChar(0x1f) + kalvora::formulaParamsText(l.getParams());
         },
         [](CLandmark& to, const CLandmark& from) {
             // Both parts are copied together, so a merged landmark cannot end up with one side's
             // formula and the other side's parameters.
             to.setFormulaName(from.getFormulaName());
             to.setParams(from.getParams());
         }},
    };
    return fields;
}

} // namespace

CEditorWorkspaceLandmark::CEditorWorkspaceLandmark(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent)
    : CEditorWorkspaceBase(editMode, analysisData, true, parent)
    , m_ui(new SForm)
{
    // Must come first: it fills the widget pointers in m_ui that the calls and connections below
    // use.
    buildForm();
    setListParts(m_ui->tbwEditorLandmarkList, m_ui->edtEditorLandmarkDescription);
    const SForm& ui = *m_ui;
    setEditMode(false);
    auto* delegate = new QStyledItemDelegate(this);
    for (QComboBox* combo : findChildren<QComboBox*>())
        combo->setItemDelegate(delegate);

    connect(ui.tbwEditorLandmarkList, &QTableWidget::itemSelectionChanged, this,
            &CEditorWorkspaceLandmark::slotListSelectionChanged);
    // In Qt 5 currentIndexChanged exists with an int and with a QString argument, so the overload
    // has to be named.
    connect(ui.cmbEditorLandmarkType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceLandmark::slotChangedLandmarkType);
    connect(ui.cmbEditorLandmarkTypeContent, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceLandmark::slotChangedLandmarkTypeContent);
    connect(ui.btnEditorLandmarkSave, &QPushButton::clicked, this, &CEditorWorkspaceLandmark::slotSave);
    connect(ui.btnEditorLandmarkCancel, &QPushButton::clicked, this, &CEditorWorkspaceLandmark::slotCancel);
    connect(ui.btnLandmarkSoftTissueUp, &QPushButton::clicked, this, &CEditorWorkspaceLandmark::slotClickedSoftListUp);
    connect(ui.btnLandmarkSoftTissueDn, &QPushButton::clicked, this, &CEditorWorkspaceLandmark::slotClickedSoftListDown);
    connect(ui.btnLandmarkSoftTissueAdd, &QPushButton::clicked, this, &CEditorWorkspaceLandmark::slotClickedSoftListAdd);
    connect(ui.btnLandmarkSoftTissueDelete, &QPushButton::clicked, this,
            &CEditorWorkspaceLandmark::slotClickedSoftListDelete);
    connectDescription();
    connect(ui.lstLandmarkSoftTissue, &QListWidget::itemClicked, this,
            &CEditorWorkspaceLandmark::slotSelectedSofttissueLandmark);
    if (m_pAnalysisData)
        connect(m_pAnalysisData, &kalvora::CAnalysisData::signalLandmarksUpdated, this,
                &CEditorWorkspaceLandmark::slotLandmarkUpdated);
}

// Frees only the struct of pointers. The widgets themselves are deleted through Qt's parent chain.
CEditorWorkspaceLandmark::~CEditorWorkspaceLandmark()
{
    delete m_ui;
}

// Builds the list column on the left and the details with the picture on the right. Widgets
// created without a parent, such as the stack pages and the image label, get one when they are
// added to the stack or to a layout that is already installed. No signals are connected here; the
// constructor does that afterwards.
void CEditorWorkspaceLandmark::buildForm()
{
    SForm& ui = *m_ui;
    setObjectName(QStringLiteral("CEditorWorkspaceLandmark"));
    setMinimumSize(1000, 680);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(20);

    auto* list = new QVBoxLayout;
    list->addWidget(caption("lblEditorLandmarkType", msg("Landmark Type"), this));
    ui.cmbEditorLandmarkType = named<QComboBox>(QStringLiteral("cmbEditorLandmarkType"), this);
    ui.cmbEditorLandmarkType->setFixedWidth(260);
    {
        // The first item added to an empty combo becomes current and would send
        // currentIndexChanged. The blocker holds back that signal and the one from choosing the
        // start value.
        const QSignalBlocker blocker(ui.cmbEditorLandmarkType);
        ui.cmbEditorLandmarkType->addItem(msg("All"), kAllKinds);
        // The kinds by their text; "HardTissue" stays current.
        for (int kind : {4, 0, 2, 1, 3})
            ui.cmbEditorLandmarkType->addItem(QLatin1String(kKindTexts[kind]), kind);
        // Positions differ from kinds in this combo: after "All" and "Constructed", kind 0 stands
        // at position 2. It is therefore looked up by its data.
        ui.cmbEditorLandmarkType->setCurrentIndex(ui.cmbEditorLandmarkType->findData(0));
    }
    list->addWidget(ui.cmbEditorLandmarkType);
    ui.tbwEditorLandmarkList = named<QTableWidget>(QStringLiteral("tbwEditorLandmarkList"), this);
    QTableWidget* table = ui.tbwEditorLandmarkList;
    table->setFixedWidth(260);
    table->setColumnCount(1);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(msg("Landmark Name")));
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->addWidget(table);
    list->addWidget(makeUnsettledStrip(kalvora::EDefinitionKind::eLandmark));
    grid->addLayout(list, 0, 0, 2, 1);

    auto* form = named<QWidget>(QStringLiteral("wdtEditorLandmark"), this);
    auto* fields = new QGridLayout(form);
    fields->addWidget(caption("lblEditorLandmarkName", msg("Name"), form), 0, 0);
    ui.edtEditorLandmarkName = named<QLineEdit>(QStringLiteral("edtEditorLandmarkName"), form);
    ui.edtEditorLandmarkName->setMaxLength(256);
    fields->addWidget(ui.edtEditorLandmarkName, 1, 0);
    fields->addWidget(caption("lblEditorLandmarkShortName", msg("Short Name"), form), 0, 1);
    ui.edtEditorLandmarkShortName = named<QLineEdit>(QStringLiteral("edtEditorLandmarkShortName"), form);
    ui.edtEditorLandmarkShortName->setMaxLength(16);
    fields->addWidget(ui.edtEditorLandmarkShortName, 1, 1);
    fields->addWidget(caption("lblEditorLandmarkTypeContent", msg("Landmark Type"), form), 2, 0);
    ui.cmbEditorLandmarkTypeContent = named<QComboBox>(QStringLiteral("cmbEditorLandmarkTypeContent"), form);
    {
        const QSignalBlocker blocker(ui.cmbEditorLandmarkTypeContent);
        // Only the four kinds without a formula are added here. A constructed landmark is
        // represented by the name of its formula, which fillFormulaTypes appends with kind 4 as
        // data.
        for (int kind = 0; kind <= 3; ++kind)
            ui.cmbEditorLandmarkTypeContent->addItem(QLatin1String(kKindTexts[kind]), kind);
    }
    fields->addWidget(ui.cmbEditorLandmarkTypeContent, 3, 0);

    ui.stwEditorLandmarkType = named<QStackedWidget>(QStringLiteral("stwEditorLandmarkType"), form);
    auto* soft = named<QWidget>(QStringLiteral("wdgEditorLandmarkSoftTissue"), nullptr);
    auto* softGrid = new QGridLayout(soft);
    softGrid->setContentsMargins(0, 0, 0, 0);
    softGrid->addWidget(caption("lblLandmarkSoftTissue", msg("Landmark"), soft), 0, 0);
    ui.cmbLandmarkList = named<QComboBox>(QStringLiteral("cmbLandmarkList"), soft);
    softGrid->addWidget(ui.cmbLandmarkList, 1, 0);
    ui.btnLandmarkSoftTissueAdd = named<QPushButton>(QStringLiteral("btnLandmarkSoftTissueAdd"), soft);
    ui.btnLandmarkSoftTissueAdd->setText(msg("Add"));
    softGrid->addWidget(ui.btnLandmarkSoftTissueAdd, 1, 1);
    softGrid->addWidget(caption("lblLandmarkSoftTissueList", msg("Landmark List"), soft), 2, 0);
    ui.lstLandmarkSoftTissue = named<QListWidget>(QStringLiteral("lstLandmarkSoftTissue"), soft);
    softGrid->addWidget(ui.lstLandmarkSoftTissue, 3, 0, 3, 1);
    ui.btnLandmarkSoftTissueUp = named<QPushButton>(QStringLiteral("btnLandmarkSoftTissueUp"), soft);
    ui.btnLandmarkSoftTissueDn = named<QPushButton>(QStringLiteral("btnLandmarkSoftTissueDn"), soft);
    ui.btnLandmarkSoftTissueDelete = named<QPushButton>(QStringLiteral("btnLandmarkSoftTissueDelete"), soft);
    ui.btnLandmarkSoftTissueDelete->setText(msg("Delete"));
    softGrid->addWidget(ui.btnLandmarkSoftTissueUp, 3, 1);
    softGrid->addWidget(ui.btnLandmarkSoftTissueDn, 4, 1);
    softGrid->addWidget(ui.btnLandmarkSoftTissueDelete, 5, 1);
    ui.stwEditorLandmarkType->addWidget(soft);
    ui.stwEditorLandmarkType->addWidget(named<QWidget>(QStringLiteral("wdgEditorLandmarkNormal"), nullptr));
    auto* calculate = named<QWidget>(QStringLiteral("wdgEditorLandmarkCalculate"), nullptr);
    auto* calculateGrid = new QGridLayout(calculate);
    calculateGrid->setContentsMargins(0, 0, 0, 0);
    // Eight parameters, A to H, four to a row, each label directly above its combo. For i = 5 the
    // letter is F, the label goes to row 2, column 1 and the combo to row 3, column 1. The order
    // in ui.parameters is the order in which the values are stored.
    for (int i = 0; i < 8; ++i) {
        const QString letter(QChar('A' + i));
        auto* label = caption("", letter, calculate);
        label->setObjectName(QStringLiteral("lblLandmarkCalculate_") + letter);
        calculateGrid->addWidget(label, (i / 4) * 2, i % 4);
        auto* combo = named<QComboBox>(QStringLiteral("cmbLandmarkCalculate_") + letter, calculate);
        // Four in a row beside the picture: narrower than a long name, which the open list shows whole.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(3);
        calculateGrid->addWidget(combo, (i / 4) * 2 + 1, i % 4);
        ui.parameters.append(combo);
    }
    ui.stwEditorLandmarkType->addWidget(calculate);
    ui.stwEditorLandmarkType->setCurrentIndex(kSoftPage);
    fields->addWidget(ui.stwEditorLandmarkType, 4, 0, 1, 2);
    fields->addWidget(caption("lblEditorLandmarkAnalysis", msg("Analysis Used"), form), 5, 0, 1, 2);
    ui.edtEditorLandmarkAnalysis = named<QLineEdit>(QStringLiteral("edtEditorLandmarkAnalysis"), form);
    ui.edtEditorLandmarkAnalysis->setReadOnly(true);
    ui.edtEditorLandmarkAnalysis->setEnabled(false);
    fields->addWidget(ui.edtEditorLandmarkAnalysis, 6, 0, 1, 2);
    fields->addWidget(caption("lblEditorLandmarkDescription", msg("Description"), form), 7, 0, 1, 2);
    ui.edtEditorLandmarkDescription = named<QPlainTextEdit>(QStringLiteral("edtEditorLandmarkDescription"), form);
    fields->addWidget(ui.edtEditorLandmarkDescription, 8, 0, 1, 2);
    auto* imageFrame = named<QWidget>(QStringLiteral("wdgEditorLandmarkImageLayout"), form);
    imageFrame->setFixedSize(242, 242);
    auto* frameGrid = new QGridLayout(imageFrame);
    frameGrid->setContentsMargins(1, 1, 1, 1);
    ui.wdgEditorLandmarkImage = named<QWidget>(QStringLiteral("wdgEditorLandmarkImage"), imageFrame);
    frameGrid->addWidget(ui.wdgEditorLandmarkImage);
    auto* imageGrid = new QGridLayout(ui.wdgEditorLandmarkImage);
    imageGrid->setContentsMargins(0, 0, 0, 0);
    m_pImageLabel = new CLabelWithButton;
    m_pImageLabel->setFixedSize(240, 240);
    m_pImageLabel->setAlignment(Qt::AlignCenter);
    m_pImageLabel->setButtonText(msg("Add"));
    m_pImageLabel->collapseSpacers();
    imageGrid->addWidget(m_pImageLabel);
    fields->addWidget(imageFrame, 0, 2, 9, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ui.btnEditorLandmarkSave = named<QPushButton>(QStringLiteral("btnEditorLandmarkSave"), form);
    ui.btnEditorLandmarkSave->setText(msg("Save"));
    ui.btnEditorLandmarkCancel = named<QPushButton>(QStringLiteral("btnEditorLandmarkCancel"), form);
    ui.btnEditorLandmarkCancel->setText(msg("Cancel"));
    buttons->addWidget(ui.btnEditorLandmarkSave);
    buttons->addWidget(ui.btnEditorLandmarkCancel);
    fields->addLayout(buttons, 9, 0, 1, 3);
    grid->addWidget(form, 0, 1, 2, 1);

    QList<QWidget*> order {ui.cmbEditorLandmarkType,       ui.tbwEditorLandmarkList,   ui.edtEditorLandmarkName,
                           ui.edtEditorLandmarkShortName,  ui.cmbEditorLandmarkTypeContent, ui.cmbLandmarkList,
                           ui.btnLandmarkSoftTissueAdd,    ui.lstLandmarkSoftTissue,   ui.btnLandmarkSoftTissueUp,
                           ui.btnLandmarkSoftTissueDn,     ui.btnLandmarkSoftTissueDelete, ui.edtEditorLandmarkAnalysis,
                           ui.edtEditorLandmarkDescription, ui.btnEditorLandmarkSave,  ui.btnEditorLandmarkCancel};
    for (QComboBox* combo : ui.parameters)
        order << combo;
    // Each call links one pair, so the loop makes a single chain. The parameter combos were
    // appended last and are therefore reached after the Cancel button.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// These three buttons act on the current member of the outline, so they are switched as a group.
// Add is not part of it, as it needs no current member. Up on the first row and Down on the last
// stay enabled; their slots simply return.
void CEditorWorkspaceLandmark::setMemberButtons(bool enabled)
{
    m_ui->btnLandmarkSoftTissueUp->setEnabled(enabled);
    m_ui->btnLandmarkSoftTissueDn->setEnabled(enabled);
    m_ui->btnLandmarkSoftTissueDelete->setEnabled(enabled);
}

// Switches the whole form between showing and editing. The filter and the list are locked while
// editing, so the user cannot pick another landmark under a half-finished change.
void CEditorWorkspaceLandmark::setEditMode(bool on)
{
    setEditState(on, m_pLandmark ? m_pLandmark->getDescriptionImage() : QImage());
    // Turning editing on always means "modify" at first. addItem and copyAddItem must therefore
    // correct m_bModify and m_bAdd after calling this, not before.
    m_bModify = on;
    const SForm& ui = *m_ui;
    ui.btnEditorLandmarkSave->setEnabled(on);
    ui.btnEditorLandmarkCancel->setEnabled(on);
    ui.cmbEditorLandmarkType->setEnabled(!on);
    ui.tbwEditorLandmarkList->setEnabled(!on);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             ui.edtEditorLandmarkName, ui.edtEditorLandmarkShortName, ui.edtEditorLandmarkDescription,
             ui.cmbEditorLandmarkTypeContent, ui.cmbLandmarkList, ui.btnLandmarkSoftTissueAdd, ui.lstLandmarkSoftTissue})
        widget->setEnabled(on);
    for (QComboBox* combo : ui.parameters)
        combo->setEnabled(on);
    // Off in both modes: when editing starts, no member counts as chosen until one is clicked or
    // added.
    setMemberButtons(false);
    ui.edtEditorLandmarkAnalysis->setEnabled(false);
}

// Order matters. The old pointer is dropped first because it belongs to the previous modality. Row
// 0 is selected last because showItem looks up labels and formula names in the combos, which must
// be filled by then.
void CEditorWorkspaceLandmark::setAnalysisType(const QString& type)
{
    m_pLandmark = nullptr;
    m_strAnalysisType = type;
    refreshList();
    fillParameterCombos();
    fillFormulaTypes();
    selectRow(0);
}

// Offers landmarks of every kind as formula parameters, but collects only those of kind SoftTissue
// as possible members of an outline.
void CEditorWorkspaceLandmark::fillParameterCombos()
{
    if (!m_pAnalysisData)
        return;
    const QList<CLandmark*> landmarks = m_pAnalysisData->getLandmarksByModality(m_strAnalysisType);
    for (QComboBox* combo : m_ui->parameters) {
        combo->clear();
        // "None" must stay at index 0: showItem falls back to it for a missing label, and slotSave
        // treats index 0 or less as not chosen.
        combo->addItem(msg("None"));
        for (const CLandmark* landmark : landmarks)
            combo->addItem(landmark->getLabel());
    }
    m_lstSoftTissueLandmarks.clear();
    for (const CLandmark* landmark : landmarks)
        if (landmark->typeIndex() == kSoftTissue)
            m_lstSoftTissueLandmarks << landmark->getLabel();
}

void CEditorWorkspaceLandmark::fillFormulaTypes()
{
    if (!m_pAnalysisData)
        return;
    QComboBox* combo = m_ui->cmbEditorLandmarkTypeContent;
    // Keeps an added entry from becoming current with a signal, which would run
    // slotChangedLandmarkTypeContent and switch the page.
    const QSignalBlocker blocker(combo);
    for (const kalvora::CFormula& formula : m_pAnalysisData->getFormulas()) {
        // Formulas with an output type other than 0 are not offered for landmarks.
        if (int(formula.getOutputType()) != 0)
            continue;
        // The combo is not cleared between modalities, so this runs again over entries it already
        // added. The exact, case-sensitive search prevents duplicates.
        if (combo->findText(formula.getName(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            combo->addItem(formula.getName(), kConstructed);
    }
}

// Rebuilds the rows from the analysis data, applying the kind filter. It does not restore a
// selection, so callers follow it with selectRow or selectLabel.
void CEditorWorkspaceLandmark::refreshList()
{
    QTableWidget* table = m_ui->tbwEditorLandmarkList;
    if (!m_pAnalysisData)
        return;
    showUnsettled();
    const int filter = m_ui->cmbEditorLandmarkType->currentData().toInt();
    const QList<CLandmark*> landmarks = m_pAnalysisData->getLandmarksByModality(m_strAnalysisType);
    // Removing the rows would otherwise report a selection change for each rebuild and act on a
    // half-filled table.
    const QSignalBlocker blocker(table);
    table->setRowCount(0);
    // Tests the modality, not the filter. When landmarks exist but none pass the filter, the table
    // is empty and the page stays as it was.
    if (landmarks.isEmpty()) {
        m_ui->stwEditorLandmarkType->setCurrentIndex(kNormalPage);
        return;
    }
    for (const CLandmark* landmark : landmarks) {
        if (filter != kAllKinds && landmark->typeIndex() != filter)
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(landmark->getLabel()));
    }
}

void CEditorWorkspaceLandmark::slotChangedLandmarkType(int)
{
    refreshList();
    selectRow(0);
}

// Loads one landmark into the widgets. The list knows only the label, so the label is first turned
// into the internal name, and that name together with the modality finds the landmark.
void CEditorWorkspaceLandmark::showItem(const QString& label)
{
    const SForm& ui = *m_ui;
    const QString name = m_pAnalysisData ? m_pAnalysisData->getLandmarkNameByLabel(label) : QString();
    // An unknown label clears the text fields, the picture and the outline members, and drops the
    // pointer, so that copyAddItem, modifyItem and deleteItem return early. The type combo and its
    // page keep their state.
    if (!m_pAnalysisData || name.isEmpty()) {
        m_pLandmark = nullptr;
        for (QLineEdit* edit : {ui.edtEditorLandmarkName, ui.edtEditorLandmarkShortName, ui.edtEditorLandmarkAnalysis})
            edit->clear();
        ui.edtEditorLandmarkDescription->clear();
        m_pImageLabel->clear();
        m_lstOutlineLandmarks.clear();
        return;
    }
    CLandmark* landmark = m_pAnalysisData->getLandmarkByModalityAndName(m_strAnalysisType, name);
    if (!landmark)
        return;
    m_pLandmark = landmark;
    ui.edtEditorLandmarkName->setText(landmark->getLabel());
    ui.edtEditorLandmarkShortName->setText(landmark->getShortName());
    const int kind = landmark->typeIndex();
    // If the index changes, this runs slotChangedLandmarkTypeContent at once, before the members
    // or parameters of this landmark are loaded. The branches below then put in the right values.
    ui.cmbEditorLandmarkTypeContent->setCurrentIndex(ui.cmbEditorLandmarkTypeContent->findData(kind));
    const QVector<SFormulaParam> params = landmark->getParams();
    if (kind == kConstructed) {
        // All formulas carry the same data, kind 4, so findData above stops at the first of them.
        // The stored formula name picks the actual one.
        if (!landmark->getFormulaName().isEmpty())
            ui.cmbEditorLandmarkTypeContent->setCurrentIndex(ui.cmbEditorLandmarkTypeContent->findText(
                landmark->getFormulaName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        ui.stwEditorLandmarkType->setCurrentIndex(kCalculatePage);
        // Back to "None" first, so that combos beyond this landmark's parameters do not keep
        // values from the one shown before.
        for (QComboBox* combo : ui.parameters)
            combo->setCurrentIndex(0);
        for (int i = 0; i < params.size() && i < 8; ++i) {
            const int index = ui.parameters.at(i)->findText(m_pAnalysisData->getLandmarkLabelByName(params.at(i).value),
                                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
            // findText gives -1 when the label is not in the combo. That becomes 0, "None", which
            // slotSave refuses as long as the combo is enabled.
            ui.parameters.at(i)->setCurrentIndex(std::max(0, index));
        }
    } else if (kind == kSoftTissueOutline) {
        ui.stwEditorLandmarkType->setCurrentIndex(kSoftPage);
        // The type combo's slot may just have filled the list with the members of the previous
        // landmark, so they are replaced and the lists are built again. The order of the
        // parameters is the order of the outline.
        m_lstOutlineLandmarks.clear();
        for (const SFormulaParam& param : params)
            m_lstOutlineLandmarks << m_pAnalysisData->getLandmarkLabelByName(param.value);
        refreshSoftTissueLists();
    } else {
        ui.stwEditorLandmarkType->setCurrentIndex(kNormalPage);
    }
    ui.edtEditorLandmarkAnalysis->setText(QStringList(landmark->getUsingAnalysisList().toList()).join(QLatin1Char(',')));
    ui.edtEditorLandmarkDescription->setPlainText(landmark->getDescription());
    const QImage image = landmark->getDescriptionImage();
    if (image.isNull())
        m_pImageLabel->clear();
    else
        m_pImageLabel->setPixmap(
            QPixmap::fromImage(image).scaled(m_pImageLabel->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

// Shows the page for the chosen kind and, for a formula, opens as many parameter combos as it has
// inputs. copyAddItem and modifyItem also call it directly, since turning editing on enables all
// eight combos without a change of the type.
void CEditorWorkspaceLandmark::slotChangedLandmarkTypeContent(int)
{
    const SForm& ui = *m_ui;
    const int kind = ui.cmbEditorLandmarkTypeContent->currentData().toInt();
    if (kind == kSoftTissueOutline) {
        ui.stwEditorLandmarkType->setCurrentIndex(kSoftPage);
        refreshSoftTissueLists();
        setMemberButtons(!ui.lstLandmarkSoftTissue->selectedItems().isEmpty());
    } else if (kind == kConstructed) {
        ui.stwEditorLandmarkType->setCurrentIndex(kCalculatePage);
        const QString formula = ui.cmbEditorLandmarkTypeContent->currentText();
        if (formula.isEmpty()) {
            for (QComboBox* combo : ui.parameters)
                combo->setEnabled(false);
            return;
        }
        const int inputs = m_pAnalysisData ? m_pAnalysisData->getFormulaByName(formula).getInputNum() : 0;
        // Outside editing nothing is enabled here, so merely showing a constructed landmark leaves
        // its parameters locked.
        if (m_bAdd || m_bModify)
            for (QComboBox* combo : ui.parameters)
                combo->setEnabled(true);
        // A is never disabled here.
        for (int i = 7; i >= 1; --i) {
            // With 3 inputs, positions 7 down to 3 (H to D) are reset and disabled, while A, B and
            // C stay open. slotSave skips disabled combos, so this state decides how many
            // parameters are stored.
            if (inputs < i + 1) {
                ui.parameters.at(i)->setCurrentIndex(0);
                ui.parameters.at(i)->setEnabled(false);
            }
        }
    } else {
        ui.stwEditorLandmarkType->setCurrentIndex(kNormalPage);
    }
}

// Rebuilds both widgets from m_lstOutlineLandmarks, which is the master copy. Row n of the list is
// entry n of the master, and the Up and Down slots depend on that. Labels already used are left
// out of the combo, so a member cannot be added twice from it. Clearing the list loses the current
// row, so callers set it again.
void CEditorWorkspaceLandmark::refreshSoftTissueLists()
{
    const SForm& ui = *m_ui;
    ui.lstLandmarkSoftTissue->clear();
    ui.lstLandmarkSoftTissue->addItems(m_lstOutlineLandmarks);
    ui.cmbLandmarkList->clear();
    for (const QString& label : qAsConst(m_lstSoftTissueLandmarks))
        if (!m_lstOutlineLandmarks.contains(label))
            ui.cmbLandmarkList->addItem(label);
}

void CEditorWorkspaceLandmark::slotClickedSoftListAdd()
{
    const QString text = m_ui->cmbLandmarkList->currentText();
    if (text.isEmpty())
        return;
    m_lstOutlineLandmarks << text;
    refreshSoftTissueLists();
    QListWidget* members = m_ui->lstLandmarkSoftTissue;
    // The new member is the last row. Setting the current row from code does not send itemClicked,
    // so the slot that enables the member buttons is called by hand.
    members->setCurrentRow(members->count() - 1);
    slotSelectedSofttissueLandmark(members->currentItem());
}

void CEditorWorkspaceLandmark::slotClickedSoftListDelete()
{
    QListWidget* members = m_ui->lstLandmarkSoftTissue;
    QListWidgetItem* current = members->currentItem();
    if (!current || current->text().isEmpty())
        return;
    // The row and the text must be read before the refresh, which clears the widget and deletes
    // the item behind current.
    const int row = members->currentRow();
    m_lstOutlineLandmarks.removeOne(current->text());
    refreshSoftTissueLists();
    // The selection stays at the same row, or moves to the new last one. With three members,
    // deleting row 2 leaves two, and min(2, 1) selects row 1; deleting row 0 selects the former
    // row 1.
    if (members->count() > 0)
        members->setCurrentRow(std::min(row, members->count() - 1));
    else
        setMemberButtons(false);
}

// Swaps in the master list and then redraws, so the order on screen and the order saved agree. Row
// -1 (nothing current) and row 0 have nowhere to go. The selection follows the moved member, so
// repeated clicks keep moving it.
void CEditorWorkspaceLandmark::slotClickedSoftListUp()
{
    QListWidget* members = m_ui->lstLandmarkSoftTissue;
    const int row = members->currentRow();
    if (row <= 0)
        return;
    m_lstOutlineLandmarks.swapItemsAt(row, row - 1);
    refreshSoftTissueLists();
    members->setCurrentRow(row - 1);
}

void CEditorWorkspaceLandmark::slotClickedSoftListDown()
{
    QListWidget* members = m_ui->lstLandmarkSoftTissue;
    // With three members the last row is 2, and 2 >= 3 - 1 ends the move. An empty list gives -1
    // and ends it too.
    const int row = members->currentRow();
    if (row < 0 || row >= members->count() - 1)
        return;
    m_lstOutlineLandmarks.swapItemsAt(row, row + 1);
    refreshSoftTissueLists();
    members->setCurrentRow(row + 1);
}

void CEditorWorkspaceLandmark::slotSelectedSofttissueLandmark(QListWidgetItem*)
{
    setMemberButtons(true);
}

// Starts a new landmark from an emptied form. m_pLandmark still points at the landmark shown
// before; nothing is stored until slotSave.
void CEditorWorkspaceLandmark::addItem()
{
    const SForm& ui = *m_ui;
    setEditMode(true);
    // Emptied before the type combo is reset, so that a later switch to an outline starts with no
    // members.
    m_lstOutlineLandmarks.clear();
    for (QLineEdit* edit : {ui.edtEditorLandmarkName, ui.edtEditorLandmarkShortName})
        edit->clear();
    ui.edtEditorLandmarkDescription->clear();
    ui.cmbEditorLandmarkTypeContent->setCurrentIndex(0);
    for (QComboBox* combo : ui.parameters)
        combo->setCurrentIndex(0);
    ui.cmbLandmarkList->setCurrentIndex(0);
    showDefaultImage();
    // slotSave falls back on m_keptImage when no picture was chosen. Without this a new landmark
    // could be stored with a picture kept from another one.
    m_keptImage = QImage();
    ui.edtEditorLandmarkName->setFocus();
    // Corrects the flags that setEditMode(true) has set, otherwise slotSave would overwrite the
    // landmark in m_pLandmark.
    m_bModify = false;
    m_bAdd = true;
}

// Starts a new landmark from the values already in the form, changing only the name. Returns
// false, with editing still off, when no landmark is selected.
bool CEditorWorkspaceLandmark::copyAddItem()
{
    if (!m_ui->tbwEditorLandmarkList->currentItem() || !m_pLandmark)
        return false;
    setEditMode(true);
    m_bModify = false;
    m_bAdd = true;
    m_ui->edtEditorLandmarkName->setText(copyName(m_pLandmark->getLabel()));
    m_ui->edtEditorLandmarkName->setFocus();
    // The type did not change, so the combo sends no signal. The direct call locks the parameters
    // the formula does not use, which setEditMode has just enabled.
    slotChangedLandmarkTypeContent(m_ui->cmbEditorLandmarkTypeContent->currentIndex());
    return true;
}

bool CEditorWorkspaceLandmark::modifyItem()
{
    if (!m_ui->tbwEditorLandmarkList->currentItem() || !m_pLandmark)
        return false;
    if (!mayChange(m_pLandmark->isUserAdded())) {
        warn("The provided item cannot be modified.");
        emit signalFinishEdit();
        return false;
    }
    // slotSave writes into the live landmark, so the stored values are set aside first. They serve
    // to detect an unchanged save, as the base for merging, and to put back after a failed one.
    m_pBackup = std::make_unique<CLandmark>(nullptr);
    copyLandmark(*m_pLandmark, m_pBackup.get());
    setEditMode(true);
    m_ui->edtEditorLandmarkName->setFocus();
    m_bModify = true;
    slotChangedLandmarkTypeContent(m_ui->cmbEditorLandmarkTypeContent->currentIndex());
    return true;
}

// Goes through the reasons to refuse, from use in an outline to use in a measurement or guideline,
// and asks the user only when none applies.
void CEditorWorkspaceLandmark::deleteItem()
{
    QTableWidget* table = m_ui->tbwEditorLandmarkList;
    if (!table->currentItem() || !m_pLandmark)
        return;
    // Parameters refer to landmarks by internal name, so the searches for uses below need the name
    // and not the label.
    const QString name = m_pLandmark->getName();
    // Only landmarks of this kind are offered as outline members, so the search through the
    // outlines is skipped for the others.
    if (m_pLandmark->typeIndex() == kSoftTissue) {
        for (const CLandmark* outline : m_pAnalysisData->getLandmarksByModality(m_strAnalysisType)) {
            if (outline->typeIndex() != kSoftTissueOutline)
                continue;
            for (const SFormulaParam& param : outline->getParams()) {
                if (param.value == name) {
                    warn("Items in use in SoftTissueOutline cannot be deleted.");
                    return;
                }
            }
        }
    }
    if (!mayChange(m_pLandmark->isUserAdded())) {
        warn("The item provided by the program cannot be deleted.");
        return;
    }
    if (!m_pLandmark->getUsingAnalysisList().isEmpty()) {
        warn("Unable to delete a item in use.");
        return;
    }
    if (m_pAnalysisData->isLandmarkInUse(name)) {
        warn("Items in use in Measurement or Guideline cannot be deleted.");
        return;
    }
    if (kalvora::showMessageBox(msg("Message"), msg("Are you sure you want to delete the selected item ?"), 4, this, true,
                                true)
        != QDialog::Accepted)
        return;
    // Read before the delete, because m_pLandmark is not used again once that has succeeded.
    const int row = table->currentRow();
    const bool soft = m_pLandmark->typeIndex() == kSoftTissue;
    const QString label = m_pLandmark->getLabel();
    if (!m_pAnalysisData->deleteLandmark(m_pLandmark)) {
        warn("The landmark could not be deleted.");
        return;
    }
    m_pLandmark = nullptr;
    if (soft) {
        m_lstOutlineLandmarks.removeAll(label);
        m_lstSoftTissueLandmarks.removeAll(label);
    }
    refreshList();
    // Selects the row that moved up into the gap, or the new last one. Deleting row 4 of five
    // leaves four rows, so row 3 is selected; deleting row 1 selects row 1 again.
    selectRow(row < table->rowCount() ? row : row - 1);
}

// Checks the input first, then either changes m_pLandmark or adds a new landmark. A refused check
// returns before anything is written and leaves the form in editing, so the user can correct the
// entry.
void CEditorWorkspaceLandmark::slotSave()
{
    const SForm& ui = *m_ui;
    const QString name = ui.edtEditorLandmarkName->text().trimmed();
    if (name.isEmpty()) {
        warn("Please enter the name.");
        return;
    }
    const int kind = ui.cmbEditorLandmarkTypeContent->currentData().toInt();
    if (kind == kSoftTissueOutline && ui.lstLandmarkSoftTissue->count() == 0) {
        warn("There are no landmarks that constitute the soft tissue outline.");
        return;
    }
    // The text may clash with another landmark's label or with its internal name, so both lookups
    // are passed on. The last condition marks the case where a modified landmark keeps its own
    // label.
    if (editorworkspace::refuseNameClash(name, m_pAnalysisData->getLandmarkNameByLabel(name),
                                         m_pAnalysisData->getLandmarkLabelByName(name),
                                         m_bModify && m_pLandmark && name == m_pLandmark->getLabel(), this))
        return;
    // Both stay empty for kinds without inputs, so turning a constructed landmark into HardTissue
    // also removes its formula and parameters.
    QString formula;
    QVector<SFormulaParam> params;
    if (kind == kConstructed) {
        formula = ui.cmbEditorLandmarkTypeContent->currentText();
        for (QComboBox* combo : ui.parameters) {
            // A disabled combo is one the formula has no input for. Only the enabled ones must be
            // chosen, and they are stored in order from A.
            if (!combo->isEnabled())
                continue;
            if (combo->currentIndex() <= 0) {
                warn("Please select all necessary items to add or modify landmarks.");
                return;
            }
            params.append({QStringLiteral("landmark"), m_pAnalysisData->getLandmarkNameByLabel(combo->currentText())});
        }
    } else if (kind == kSoftTissueOutline) {
        for (const QString& label : qAsConst(m_lstOutlineLandmarks))
            params.append({QStringLiteral("landmark"), m_pAnalysisData->getLandmarkNameByLabel(label)});
    }
    // A picture the user did not choose stays as the definition had it.
    const QImage picture = m_bImageChosen ? ui.wdgEditorLandmarkImage->grab().toImage() : m_keptImage;
    // Noted here because refreshList rebuilds the table, after which the row has to be selected
    // again.
    const int row = ui.tbwEditorLandmarkList->currentRow();
    // Writes the form values shared by both ways of saving. The label is set by the callers, and
    // the user-added flag is set to true, which the modify branch undoes.
    const auto fill = [&](CLandmark* landmark) {
        landmark->setShortName(ui.edtEditorLandmarkShortName->text());
        landmark->setDescription(ui.edtEditorLandmarkDescription->toPlainText());
        landmark->setDescriptionImage(picture);
        landmark->setType(CLandmark::typeFromIndex(kind));
        landmark->setFormulaName(formula);
        landmark->setParams(params);
        landmark->setUserAdded(true);
    };

    if (m_bModify && m_pLandmark) {
        // fill() marks the landmark as user-added. The earlier flag is put back so that changing a
        // supplied landmark does not turn it into one of the user's own, which mayChange would
        // then judge differently.
        const bool userAdded = m_pLandmark->isUserAdded();
        m_pLandmark->setLabel(name);
        fill(m_pLandmark);
        m_pLandmark->setUserAdded(userAdded);
        // Nothing changed: nothing is sent.
        const bool unchanged = m_pBackup && sameLandmark(*m_pLandmark, *m_pBackup);
        const auto store = [this] { return m_pAnalysisData->updateLandmark(m_pLandmark); };
        CLandmark scratch(nullptr);
        // Three cases: an unchanged landmark counts as stored without a request, one with a backup
        // is stored with its fields merged against that backup, and one without a backup goes
        // through storeAsking.
        const editorworkspace::EStoreOutcome outcome =
            unchanged   ? editorworkspace::EStoreOutcome::eStored
            : m_pBackup ? editorworkspace::storeMerging(*m_pAnalysisData, *m_pLandmark, *m_pBackup, scratch,
                                                        landmarkFields(), kalvora::CServerCopyGuard::eLandmark, this,
                                                        store)
                        : editorworkspace::storeAsking(*m_pAnalysisData, *m_pLandmark,
                                                       kalvora::CServerCopyGuard::eLandmark, this, store);
        // Every outcome other than eFailed counts as saved. Only a failure brings the backup
        // values back and shows the warning.
        const bool saved = outcome != editorworkspace::EStoreOutcome::eFailed;
        m_bAdd = false;
        setEditMode(false);
        emit signalFinishEdit();
        if (!saved) {
            // Nothing unsaved may look saved: the stored values come back.
            if (m_pBackup)
                copyLandmark(*m_pBackup, m_pLandmark);
            warn("The landmark could not be saved.");
        } else {
            refreshList();
        }
        // Dropped only after the restore above has had its chance to use it, and before the next
        // edit takes its own backup.
        m_pBackup.reset();
        selectRow(row);
        return;
    }
    CLandmark added(m_pAnalysisData->getHttpClient(), m_strAnalysisType, name, name, true);
    // Brings over what the form does not show, such as the bitmask. The label and the form values
    // are overwritten right after, and the internal name given to the constructor stays, as
    // copyLandmark leaves it alone.
    if (m_pLandmark)
        copyLandmark(*m_pLandmark, &added);
    added.setLabel(name);
    fill(&added);
    // The copied list describes where the source landmark is used. Left in place, it would make
    // deleteItem refuse the new landmark as being in use.
    added.setUsingAnalysisList({});
    const bool saved = m_pAnalysisData->addLandmark(&added);
    m_bAdd = false;
    setEditMode(false);
    emit signalFinishEdit();
    if (!saved) {
        editorworkspace::tellAdd(false, kalvora::EDefinitionKind::eLandmark, name, "The landmark could not be added.", this);
        // One whose answer was lost is shown as such.
        showUnsettled();
        selectRow(row);
        return;
    }
    refreshList();
    // Selected by label, since the position of the new landmark in the rebuilt list is not known
    // here.
    selectLabel(name);
    editorworkspace::tellAdd(true, kalvora::EDefinitionKind::eLandmark, name, nullptr, this);
    if (kind == kSoftTissue) {
        m_lstSoftTissueLandmarks << name;
        m_lstOutlineLandmarks << name;
    }
}

// Leaves editing without storing. If the user does not confirm, the form stays as it is.
void CEditorWorkspaceLandmark::slotCancel()
{
    if (!editorworkspace::confirmDiscard(this))
        return;
    const int row = m_ui->tbwEditorLandmarkList->currentRow();
    m_bAdd = false;
    setEditMode(false);
    // Nothing has to be restored: until slotSave runs, the edits live in the widgets and not in
    // the landmark. Selecting the row again after the refresh shows the stored values.
    m_pBackup.reset();
    emit signalFinishEdit();
    refreshList();
    selectRow(row);
}

// Brings the page up to date after the landmarks have changed in the analysis data. The pointer is
// looked up again by name, so the old one is not relied on.
void CEditorWorkspaceLandmark::slotLandmarkUpdated()
{
    QTableWidgetItem* item = m_ui->tbwEditorLandmarkList->currentItem();
    // Taken before refreshList, which deletes the table item along with its row.
    const QString name = item ? m_pAnalysisData->getLandmarkNameByLabel(item->text()) : QString();
    if (name.isEmpty())
        return;
    m_pLandmark = m_pAnalysisData->getLandmarkByModalityAndName(m_strAnalysisType, name);
    refreshList();
    // Selected by label, because the update may have moved the landmark to another row.
    if (m_pLandmark)
        selectLabel(m_pLandmark->getLabel());
}

// A text counts as taken if it is any landmark's label or internal name, the same two lookups
// slotSave uses for a clash. m_pAnalysisData must be set.
bool CEditorWorkspaceLandmark::isNameTaken(const QString& text) const
{
    return !m_pAnalysisData->getLandmarkLabelByName(text).isEmpty()
           || !m_pAnalysisData->getLandmarkNameByLabel(text).isEmpty();
}
