/*
 * Lists the guidelines of one modality beside a form, and adds, copies, modifies and deletes them
 * through CAnalysisData. The analysis filter refills the list, and the chosen row reaches
 * showItem, which sets m_pGuideline and fills the form from it. An edit opens with
 * setEditMode(true), and m_bModify tells slotSave whether to change m_pGuideline or to create a
 * guideline. The edit closes in slotSave or slotCancel, which then emit signalFinishEdit. While
 * modifying, m_pBackup keeps the values from before the edit, to tell what changed and to restore
 * them when the store fails.
 */
#include "ceditorworkspaceguideline.h"

#include "canalysisdata.h"
#include "cuifxmessagedialog.h"
#include "editingsupport.h"
#include "editorworkspacesupport.h"
#include "labeltext.h"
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
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

using kalvora::CGuideline;
using kalvora::CLandmark;
using kalvora::SFormulaParam;

namespace {

using kalvora::msg;

// Item data of the two extension boxes, not their positions: fillExtension puts None first
// although its number is 2. Code that needs an entry looks it up with findData or reads
// currentData.
const int kNone = 2;
const int kInfinity = 0;
const int kInputValue = 1;
// Turns typed millimetres into stored inches. It is a rounded factor, so a value that went to the
// form and back would drift slightly; the three-argument readExtension avoids that for untouched
// fields.
const double kInchPerMillimetre = 0.03937;

// The object name is what style sheets and findChild reach the label by, so a changed name can
// break either one without a build error.
QLabel* caption(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(24);
    return label;
}

// Makes a T under the given parent with its object name set. A null parent is allowed for the
// pages that the stacked widget adopts later.
template <typename T>
T* named(const char* name, QWidget* parent)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void fillExtension(QComboBox* combo)
{
    combo->addItem(msg("None"), kNone);
    combo->addItem(msg("Infinity"), kInfinity);
    combo->addItem(QStringLiteral("%1(mm)").arg(msg("Input Value")), kInputValue);
}

// An extension in inches as shown in millimetres, to a tenth.
QString extensionText(float value)
{
    return QString::number(std::round(double(value) * 25.4 * 10) / 10, 'g', 6);
}

// An extension as stored: 0 none, -1 infinite, otherwise inches.
void showExtension(float value, QComboBox* combo, QLineEdit* field)
{
    // The order of the tests matters: 0 and -1 are marks, not lengths, and must be caught before
    // the value is taken as inches. A stored 0.5 falls through to kInputValue and shows as 12.7
    // mm.
    const int entry = value == 0.0f ? kNone : value == -1.0f ? kInfinity : kInputValue;
    combo->setCurrentIndex(combo->findData(entry));
    field->setVisible(entry == kInputValue);
    field->setText(extensionText(value));
}

// Reads the boxes alone, without regard to what was stored. 10 mm becomes 0.3937 inches, and text
// that is no number, such as an empty field, counts as no extension.
float readExtension(const QComboBox* combo, const QLineEdit* field)
{
    const int entry = combo->currentData().toInt();
    if (entry == kNone)
        return 0.0f;
    if (entry == kInfinity)
        return -1.0f;
    bool ok = false;
    const double millimetres = field->text().toDouble(&ok);
    return ok ? float(millimetres * kInchPerMillimetre) : 0.0f;
}

// The stored extension while the form shows it as showExtension put it there,
// else what the form holds.
float readExtension(float stored, const QComboBox* combo, const QLineEdit* field)
{
    // Must sort the stored value exactly as showExtension does, or an untouched box would look
    // changed.
    const int storedEntry = stored == 0.0f ? kNone : stored == -1.0f ? kInfinity : kInputValue;
    const int entry = combo->currentData().toInt();
    // A stored 0.3 inches is 7.62 mm and shows as 7.6. Reading that back would give about 0.2992,
    // so the same text under the same entry returns the stored 0.3 instead. For None and Infinity
    // the hidden text is ignored.
    if (entry == storedEntry && (entry != kInputValue || field->text() == extensionText(stored)))
        return stored;
    return readExtension(combo, field);
}

// The stored arc value while its field shows it unchanged.
float readArcValue(float stored, const QLineEdit* field)
{
    // The text must be formed as in showItem, with six significant digits. A stored 12.345678
    // shows as 12.3457 and comes back as 12.345678 while the text stands; a changed text is
    // parsed, and an empty one gives 0.
    return field->text() == QString::number(double(stored), 'g', 6) ? stored : field->text().toFloat();
}

// Compares what a save from this form can change, plus the user-added mark. The list of analyses
// using the guideline is left out, since it is not edited here and must not make an untouched
// guideline look changed. Pictures compare by content, so a kept picture counts as equal.
bool sameGuideline(const CGuideline& a, const CGuideline& b)
{
    return a.getLabel() == b.getLabel() && a.getDescription() == b.getDescription()
           && a.getDescriptionImage() == b.getDescriptionImage() && a.getType() == b.getType()
           && a.getParams() == b.getParams() && a.getStarting() == b.getStarting() && a.getEnding() == b.getEnding()
           && a.isUserAdded() == b.isUserAdded();
}

// Fills m_pBackup before an edit and writes it back after a failed store. A field that slotSave
// changes has to be copied here too, or a failed store would leave its unsaved value in the shown
// guideline.
void copyGuideline(const CGuideline& from, CGuideline* to)
{
    to->setLabel(from.getLabel());
    to->setDescription(from.getDescription());
    to->setDescriptionImage(from.getDescriptionImage());
    to->setType(from.getType());
    to->setParams(from.getParams());
    to->setStarting(from.getStarting());
    to->setEnding(from.getEnding());
    to->setUserAdded(from.isUserAdded());
    to->setUsingAnalysisList(from.getUsingAnalysisList());
}

// The fields of a guideline the editor changes, merged one by one; its kind
// and the landmarks it joins are one field.
const QVector<editorworkspace::SDefinitionField<CGuideline>>& guidelineFields()
{
    using F = editorworkspace::SDefinitionField<CGuideline>;
    // Nine significant digits tell any two different floats apart, so a small change of an
    // extension is still seen as a change; the six used for display could hide it. The lambdas
    // below capture this helper by value because the static table outlives the call that builds
    // it.
    const auto number = [](float value) { return QString::number(double(value), 'g', 9); };
    static const QVector<F> fields = {
        {QT_TRANSLATE_NOOP("messages", "name"), [](const CGuideline& g) { return g.getLabel(); },
         [](CGuideline& to, const CGuideline& from) { to.setLabel(from.getLabel()); }},
        {QT_TRANSLATE_NOOP("messages", "description"), [](const CGuideline& g) { return g.getDescription(); },
         [](CGuideline& to, const CGuideline& from) { to.setDescription(from.getDescription()); }},
        {QT_TRANSLATE_NOOP("messages", "description picture"),
         [](const CGuideline& g) { return QString::fromLatin1(kalvora::descriptionImageBytes(g.getDescriptionImage()).toBase64()); },
         [](CGuideline& to, const CGuideline& from) { to.setDescriptionImage(from.getDescriptionImage()); }},
        {QT_TRANSLATE_NOOP("messages", "kind and points"),
         [](const CGuideline& g) { return QString::number(g.getType()) + QChar(0x1f) + kalvora::formulaParamsText(g.getParams()); },
         [](CGuideline& to, const CGuideline& from) {
             // Both are set together, because the parameters mean two landmarks for a line but a
             // centre and a radius for an arc. Taking the kind from one record and the points from
             // another would give a guideline that fits neither.
             to.setType(from.getType());
             to.setParams(from.getParams());
         }},
        {QT_TRANSLATE_NOOP("messages", "start"), [number](const CGuideline& g) { return number(g.getStarting()); },
         [](CGuideline& to, const CGuideline& from) { to.setStarting(from.getStarting()); }},
        {QT_TRANSLATE_NOOP("messages", "end"), [number](const CGuideline& g) { return number(g.getEnding()); },
         [](CGuideline& to, const CGuideline& from) { to.setEnding(from.getEnding()); }},
    };
    // The table is built on the first call and shared by later ones, so callers get a reference
    // that stays valid.
    return fields;
}

} // namespace

CEditorWorkspaceGuideline::CEditorWorkspaceGuideline(int editMode, kalvora::CAnalysisData* analysisData, QWidget* parent)
    : CEditorWorkspaceBase(editMode, analysisData, false, parent)
    , m_ui(new SForm)
{
    // buildForm comes first: setListParts, the validators, setEditMode and the connections all use
    // the widgets it creates.
    buildForm();
    setListParts(m_ui->tbwEditorGuidelineList, m_ui->edtEditorGuidelineDescription);
    const SForm& ui = *m_ui;
    m_pLengthValidator = new QDoubleValidator(0, 1000, 1, this);
    // Without this, scientific notation such as 1e2 would pass as a length. The range is 0 to 1000
    // mm with one decimal, matching the tenth that extensionText shows.
    static_cast<QDoubleValidator*>(m_pLengthValidator)->setNotation(QDoubleValidator::StandardNotation);
    ui.edtEditorStartLine->setValidator(m_pLengthValidator);
    ui.edtEditorEndLine->setValidator(m_pLengthValidator);
    // Accepts whole degrees from 0 to 360 without leading zeros. The alternatives cover 0-9,
    // 10-99, 100-299, 300-359 and 360, so 7, 45 and 359 pass while 045 and 361 do not. It governs
    // typing only; showItem can still put a stored fraction into the field through setText.
    m_pAngleValidator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9]{1}$|^[1-9]{1}[0-9]{1}$|^[1-2]{1}[0-9]{1}[0-9]{1}$|^3[0-5]{1}[0-9]{1}$|^36[0]$")));
    ui.edtEditorGuidearcStart->setValidator(m_pAngleValidator);
    ui.edtEditorGuidearcAngle->setValidator(m_pAngleValidator);
    // Before the connections, so that the form starts locked and none of the slots below run on a
    // half-prepared form. No guideline is shown yet, so the kept picture is null.
    setEditMode(false);

    connect(ui.tbwEditorGuidelineList, &QTableWidget::itemSelectionChanged, this,
            &CEditorWorkspaceGuideline::slotListSelectionChanged);
    connect(ui.cmbEditorAnalysisType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceGuideline::slotChangedAnalysisFilter);
    connect(ui.btnEditorGuidelineSave, &QPushButton::clicked, this, &CEditorWorkspaceGuideline::slotSave);
    connect(ui.btnEditorGuidelineCancel, &QPushButton::clicked, this, &CEditorWorkspaceGuideline::slotCancel);
    connect(ui.cmbEditorGuidelineTypeContent, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceGuideline::slotChangedGuidelineType);
    connect(ui.cmbEditorGuidelineStart, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceGuideline::slotChangedGuidelineStart);
    connect(ui.cmbEditorGuidelineEnd, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CEditorWorkspaceGuideline::slotChangedGuidelineEnd);
    connectDescription();
    // A guideline editor without data can be built; it then has nothing to follow, and
    // setAnalysisType and refreshList return early.
    if (m_pAnalysisData)
        connect(m_pAnalysisData, &kalvora::CAnalysisData::signalGuidelinesUpdated, this,
                &CEditorWorkspaceGuideline::slotGuidelineUpdated);
}

CEditorWorkspaceGuideline::~CEditorWorkspaceGuideline()
{
    // Also a child of this widget. Deleting it here takes it off the parent's child list, so
    // QObject does not delete it a second time.
    delete m_pAngleValidator;
    // Frees only the struct of pointers; the widgets themselves belong to their Qt parents and go
    // with this widget.
    delete m_ui;
}

void CEditorWorkspaceGuideline::buildForm()
{
    SForm& ui = *m_ui;
    setObjectName(QStringLiteral("CEditorWorkspaceGuideline"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(6);

    auto* list = new QGridLayout;
    list->addWidget(caption("lblEditorAnalysisType", msg("Analysis"), this), 0, 0);
    ui.cmbEditorAnalysisType = named<QComboBox>("cmbEditorAnalysisType", this);
    ui.cmbEditorAnalysisType->setFixedHeight(26);
    list->addWidget(ui.cmbEditorAnalysisType, 1, 0);
    ui.tbwEditorGuidelineList = named<QTableWidget>("tbwEditorGuidelineList", this);
    QTableWidget* table = ui.tbwEditorGuidelineList;
    table->setColumnCount(1);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(msg("Guideline Name")));
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->addWidget(table, 2, 0);
    // Sets the base's strip pointer as well, so it has to run before setEditMode and refreshList
    // can reach the strip.
    list->addWidget(makeUnsettledStrip(kalvora::EDefinitionKind::eGuideline), 3, 0);
    // The list spans both rows, so it stands beside the fields and the Save and Cancel buttons
    // alike.
    grid->addLayout(list, 0, 0, 2, 1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(20);
    fields->setVerticalSpacing(4);
    fields->addWidget(caption("lblEditorGuidelineName", msg("Name"), this), 0, 0);
    ui.edtEditorGuidelineName = named<QLineEdit>("edtEditorGuidelineName", this);
    ui.edtEditorGuidelineName->setMaxLength(256);
    fields->addWidget(ui.edtEditorGuidelineName, 1, 0);
    fields->addWidget(caption("lblEditorGuidelineTypeContent", msg("Guideline Type"), this), 0, 1);
    ui.cmbEditorGuidelineTypeContent = named<QComboBox>("cmbEditorGuidelineTypeContent", this);
    // The kind travels as item data, which keeps showItem and slotSave independent of the
    // translated text and of the order of the entries.
    ui.cmbEditorGuidelineTypeContent->addItem(msg("Line"), int(CGuideline::eLine));
    ui.cmbEditorGuidelineTypeContent->addItem(msg("Arc"), int(CGuideline::eArc));
    fields->addWidget(ui.cmbEditorGuidelineTypeContent, 1, 1);

    ui.stwAnalysisGuidelineType = named<QStackedWidget>("stwAnalysisGuidelineType", this);
    // Created without a parent because addWidget hands the page to the stacked widget. The line
    // page must be added first: showItem and slotChangedGuidelineType address it as page 0 and the
    // arc as page 1.
    auto* line = named<QWidget>("wdgGuidelineTypeLine", nullptr);
    auto* lineGrid = new QGridLayout(line);
    lineGrid->setContentsMargins(0, 0, 0, 0);
    lineGrid->addWidget(caption("lblEditorGuidelineA", QStringLiteral("A"), line), 0, 0);
    lineGrid->addWidget(caption("lblEditorGuidelineB", QStringLiteral("B"), line), 0, 1);
    ui.cmbEditorGuidelineA = named<QComboBox>("cmbEditorGuidelineA", line);
    ui.cmbEditorGuidelineB = named<QComboBox>("cmbEditorGuidelineB", line);
    lineGrid->addWidget(ui.cmbEditorGuidelineA, 1, 0);
    lineGrid->addWidget(ui.cmbEditorGuidelineB, 1, 1);
    lineGrid->addWidget(caption("lblEditorGuidelineStart", msg("Start Line"), line), 2, 0);
    lineGrid->addWidget(caption("lblEditorGuidelineEnd", msg("End Line"), line), 2, 1);
    ui.cmbEditorGuidelineStart = named<QComboBox>("cmbEditorGuidelineStart", line);
    ui.edtEditorStartLine = named<QLineEdit>("edtEditorStartLine", line);
    ui.cmbEditorGuidelineEnd = named<QComboBox>("cmbEditorGuidelineEnd", line);
    ui.edtEditorEndLine = named<QLineEdit>("edtEditorEndLine", line);
    // Before the first signal connection, so the first entry becoming current here runs no slot.
    fillExtension(ui.cmbEditorGuidelineStart);
    fillExtension(ui.cmbEditorGuidelineEnd);
    lineGrid->addWidget(ui.cmbEditorGuidelineStart, 3, 0);
    lineGrid->addWidget(ui.cmbEditorGuidelineEnd, 3, 1);
    lineGrid->addWidget(ui.edtEditorStartLine, 4, 0);
    lineGrid->addWidget(ui.edtEditorEndLine, 4, 1);
    ui.stwAnalysisGuidelineType->addWidget(line);
    auto* arc = named<QWidget>("wdgGuidelineTypeArc", nullptr);
    auto* arcGrid = new QGridLayout(arc);
    arcGrid->setContentsMargins(0, 0, 0, 0);
    arcGrid->addWidget(caption("lblEditorGuidearcA", msg("Center"), arc), 0, 0);
    arcGrid->addWidget(caption("lblEditorGuidearcB", msg("Radius"), arc), 0, 1);
    ui.cmbEditorGuidearcA = named<QComboBox>("cmbEditorGuidearcA", arc);
    ui.cmbEditorGuidearcB = named<QComboBox>("cmbEditorGuidearcB", arc);
    arcGrid->addWidget(ui.cmbEditorGuidearcA, 1, 0);
    arcGrid->addWidget(ui.cmbEditorGuidearcB, 1, 1);
    arcGrid->addWidget(caption("lblEditorGuidearcStrat", msg("Start Angle"), arc), 2, 0);
    arcGrid->addWidget(caption("lblEditorGuidearcAngle", msg("Arc Angle"), arc), 2, 1);
    ui.edtEditorGuidearcStart = named<QLineEdit>("edtEditorGuidearcStart", arc);
    ui.edtEditorGuidearcAngle = named<QLineEdit>("edtEditorGuidearcAngle", arc);
    arcGrid->addWidget(ui.edtEditorGuidearcStart, 3, 0);
    arcGrid->addWidget(ui.edtEditorGuidearcAngle, 3, 1);
    ui.stwAnalysisGuidelineType->addWidget(arc);
    fields->addWidget(ui.stwAnalysisGuidelineType, 2, 0, 1, 2);

    fields->addWidget(caption("lblEditorGuidelineAnalysis", msg("Analysis Used"), this), 3, 0, 1, 2);
    ui.edtEditorGuidelineAnalysis = named<QLineEdit>("edtEditorGuidelineAnalysis", this);
    ui.edtEditorGuidelineAnalysis->setReadOnly(true);
    ui.edtEditorGuidelineAnalysis->setEnabled(false);
    fields->addWidget(ui.edtEditorGuidelineAnalysis, 4, 0, 1, 2);
    fields->addWidget(caption("lblEditorguidelineDescription", msg("Description"), this), 5, 0, 1, 2);
    ui.edtEditorGuidelineDescription = named<QPlainTextEdit>("edtEditorGuidelineDescription", this);
    fields->addWidget(ui.edtEditorGuidelineDescription, 6, 0, 1, 2);
    grid->addLayout(fields, 0, 1);

    ui.wdgEditorGuidelineImage = named<QWidget>("wdgEditorGuidelineImage", this);
    // One pixel wider on each side than the label, for the margin below. slotSave grabs this whole
    // widget, so a chosen picture is stored with that frame and at this size, not at the size of
    // the picked file.
    ui.wdgEditorGuidelineImage->setFixedSize(242, 242);
    auto* imageGrid = new QGridLayout(ui.wdgEditorGuidelineImage);
    imageGrid->setContentsMargins(1, 1, 1, 1);
    m_pImageLabel = new CLabelWithButton;
    m_pImageLabel->setFixedSize(240, 240);
    m_pImageLabel->setAlignment(Qt::AlignCenter);
    m_pImageLabel->setButtonText(msg("Add"));
    m_pImageLabel->collapseSpacers();
    imageGrid->addWidget(m_pImageLabel);
    grid->addWidget(ui.wdgEditorGuidelineImage, 0, 2, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ui.btnEditorGuidelineSave = named<QPushButton>("btnEditorGuidelineSave", this);
    ui.btnEditorGuidelineSave->setText(msg("Save"));
    ui.btnEditorGuidelineCancel = named<QPushButton>("btnEditorGuidelineCancel", this);
    ui.btnEditorGuidelineCancel->setText(msg("Cancel"));
    buttons->addWidget(ui.btnEditorGuidelineSave);
    buttons->addWidget(ui.btnEditorGuidelineCancel);
    grid->addLayout(buttons, 1, 1, 1, 2);

    auto* delegate = new QStyledItemDelegate(this);
    // Must follow the creation of the last combo box, since findChildren sees only those that
    // exist. It searches nested widgets too and so reaches the boxes on both stacked pages. With a
    // styled delegate the drop-down entries follow style sheet rules.
    for (QComboBox* combo : findChildren<QComboBox*>())
        combo->setItemDelegate(delegate);
    const QList<QWidget*> order {ui.cmbEditorAnalysisType,    ui.tbwEditorGuidelineList,  ui.edtEditorGuidelineName,
                                 ui.cmbEditorGuidelineTypeContent, ui.cmbEditorGuidearcA, ui.cmbEditorGuidearcB,
                                 ui.edtEditorGuidearcStart,  ui.edtEditorGuidearcAngle,  ui.edtEditorGuidelineAnalysis,
                                 ui.edtEditorGuidelineDescription, ui.btnEditorGuidelineSave, ui.btnEditorGuidelineCancel,
                                 ui.cmbEditorGuidelineA,     ui.cmbEditorGuidelineB,     ui.cmbEditorGuidelineStart,
                                 ui.edtEditorStartLine,      ui.cmbEditorGuidelineEnd,   ui.edtEditorEndLine};
    // Each call links one neighbouring pair, so the list order above is the whole Tab chain. The
    // line page's widgets follow the buttons in it.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void CEditorWorkspaceGuideline::setEditMode(bool on)
{
    // Passes the shown guideline's picture, which becomes m_keptImage when an edit starts.
    // m_pGuideline must therefore already be the one to edit; addItem, which has no source, clears
    // the kept picture afterwards.
    setEditState(on, m_pGuideline ? m_pGuideline->getDescriptionImage() : QImage());
    const SForm& ui = *m_ui;
    ui.btnEditorGuidelineSave->setEnabled(on);
    ui.btnEditorGuidelineCancel->setEnabled(on);
    // The filter and the list are locked during an edit, as either could call showItem, which
    // would overwrite the form and move m_pGuideline to another guideline.
    ui.cmbEditorAnalysisType->setEnabled(!on);
    ui.tbwEditorGuidelineList->setEnabled(!on);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             ui.edtEditorGuidelineName, ui.cmbEditorGuidelineTypeContent, ui.cmbEditorGuidelineA, ui.cmbEditorGuidelineB,
             ui.cmbEditorGuidelineStart, ui.edtEditorStartLine, ui.cmbEditorGuidelineEnd, ui.edtEditorEndLine,
             ui.cmbEditorGuidearcA, ui.cmbEditorGuidearcB, ui.edtEditorGuidearcStart, ui.edtEditorGuidearcAngle,
             ui.edtEditorGuidelineDescription})
        widget->setEnabled(on);
    // Stays off in both modes: the analyses using a guideline are shown here, never typed.
    ui.edtEditorGuidelineAnalysis->setEnabled(false);
}

void CEditorWorkspaceGuideline::setAnalysisType(const QString& modality)
{
    const SForm& ui = *m_ui;
    int position = 0;
    // The filter is kept only when the same modality is set again, for instance to reload it. For
    // another modality the remembered analysis has no meaning and the list starts at All.
    const bool same = modality == m_strLastAnalysisType && !m_strAnalysisFilter.isEmpty();
    // Dropped before anything is refilled, since it points to a guideline of the data shown until
    // now.
    m_pGuideline = nullptr;
    m_strAnalysisType = modality;
    if (!m_pAnalysisData)
        return;
    {
        // Clearing and filling move the current index. Unblocked, that would run
        // slotChangedAnalysisFilter with the first analysis added and overwrite
        // m_strAnalysisFilter before findText below reads it.
        const QSignalBlocker blocker(ui.cmbEditorAnalysisType);
        ui.cmbEditorAnalysisType->clear();
        for (const kalvora::CAnalysis* analysis : m_pAnalysisData->getAnalysesByModality(modality))
            ui.cmbEditorAnalysisType->addItem(analysis->getLabel());
        // refreshList takes index 0 as no filter, so this entry has to stay on top.
        ui.cmbEditorAnalysisType->insertItem(0, msg("All"));
        // findText gives -1 when the remembered analysis is gone or has another label now; max
        // turns that into 0, the All entry.
        if (same)
            position = std::max(0, ui.cmbEditorAnalysisType->findText(m_strAnalysisFilter, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // These three boxes offer the same landmarks, without the two outline types. The label is
    // shown and the name is kept as data, so a relabelled landmark still matches the parameters
    // stored by name.
    for (QComboBox* combo : {ui.cmbEditorGuidelineA, ui.cmbEditorGuidelineB, ui.cmbEditorGuidearcA}) {
        combo->clear();
        for (const CLandmark* landmark : m_pAnalysisData->getLandmarksByModality(modality)) {
            if (landmark->getType() == CLandmark::eSkeletonOutline || landmark->getType() == CLandmark::eSoftTissueOutline)
                continue;
            combo->addItem(landmark->getLabel(), landmark->getName());
        }
        // Sorts by the label shown; each name moves along with its item.
        combo->model()->sort(0);
    }
    ui.cmbEditorGuidearcB->clear();
    for (const kalvora::CMeasurement* measurement : m_pAnalysisData->getMeasurementsByModality(modality))
        ui.cmbEditorGuidearcB->addItem(measurement->getLabel(), measurement->getName());
    // Going through -1 makes sure the next line is a change and emits the signal, even when the
    // wanted position was already current. The slot keeps the remembered filter on -1, then
    // refills the list for the real position. This comes after the landmark and measurement boxes
    // are filled, because the slot selects a row and showItem searches those boxes.
    ui.cmbEditorAnalysisType->setCurrentIndex(-1);
    ui.cmbEditorAnalysisType->setCurrentIndex(position);
    selectRow(0);
    m_strLastAnalysisType = modality;
}

// Refills the list under the current filter but selects nothing; callers follow it with selectRow
// or selectLabel to bring form and list together again.
void CEditorWorkspaceGuideline::refreshList()
{
    QTableWidget* table = m_ui->tbwEditorGuidelineList;
    if (!m_pAnalysisData)
        return;
    showUnsettled();
    QStringList labels;
    if (m_ui->cmbEditorAnalysisType->currentIndex() <= 0) {
        for (const CGuideline* guideline : m_pAnalysisData->getGuidelinesByModality(m_strAnalysisType))
            labels << guideline->getLabel();
    } else {
        // The box holds labels while analyses are found by name, hence the detour. When no such
        // analysis is held, the list stays as it was.
        const kalvora::CAnalysis* analysis = m_pAnalysisData->getAnalysisByModalityAndName(
            m_strAnalysisType, m_pAnalysisData->getAnalysisNameByLabel(m_ui->cmbEditorAnalysisType->currentText()));
        if (!analysis)
            return;
        // Keeps the order in which the analysis names its guidelines, turning each name into the
        // label shown.
        for (const QString& name : analysis->getGuidelineNames())
            labels << m_pAnalysisData->getGuidelineLabelByName(name);
    }
    editorworkspace::fillLabels(table, labels);
}

void CEditorWorkspaceGuideline::slotChangedAnalysisFilter(int index)
{
    refreshList();
    // The -1 sent by setAnalysisType is no choice of the user and leaves the remembered filter
    // alone.
    if (index >= 0)
        m_strAnalysisFilter = m_ui->cmbEditorAnalysisType->itemText(index);
    selectRow(0);
}

void CEditorWorkspaceGuideline::showItem(const QString& label)
{
    const SForm& ui = *m_ui;
    // An empty or unknown label ends up in the branch below, which empties the form and clears
    // m_pGuideline. modifyItem, copyAddItem and deleteItem then refuse to start.
    const QString name = m_pAnalysisData ? m_pAnalysisData->getGuidelineNameByLabel(label) : QString();
    CGuideline* guideline = name.isEmpty() || !m_pAnalysisData ? nullptr : m_pAnalysisData->getGuidelineByModalityAndName(m_strAnalysisType, name);
    if (!guideline) {
        m_pGuideline = nullptr;
        for (QLineEdit* edit : {ui.edtEditorGuidelineName, ui.edtEditorGuidelineAnalysis, ui.edtEditorStartLine,
                                ui.edtEditorEndLine, ui.edtEditorGuidearcStart, ui.edtEditorGuidearcAngle})
            edit->clear();
        ui.edtEditorGuidelineDescription->clear();
        m_pImageLabel->clear();
        return;
    }
    m_pGuideline = guideline;
    ui.edtEditorGuidelineName->setText(guideline->getLabel());
    // This may flip the page through slotChangedGuidelineType, but only when the index really
    // changes, so the page is set explicitly further down as well.
    ui.cmbEditorGuidelineTypeContent->setCurrentIndex(ui.cmbEditorGuidelineTypeContent->findData(int(guideline->getType())));
    ui.edtEditorGuidelineAnalysis->setText(QStringList(guideline->getUsingAnalysisList().toList()).join(QLatin1Char(',')));
    ui.edtEditorGuidelineDescription->setPlainText(guideline->getDescription());
    const QImage image = guideline->getDescriptionImage();
    if (image.isNull())
        m_pImageLabel->clear();
    else
        m_pImageLabel->setPixmap(QPixmap::fromImage(image).scaled(m_pImageLabel->size(), Qt::KeepAspectRatio));
    const QVector<SFormulaParam> params = guideline->getParams();
    if (guideline->getType() != CGuideline::eLine) {
        ui.stwAnalysisGuidelineType->setCurrentIndex(1);
        if (!params.isEmpty()) {
            // findData gives -1 for a landmark that the box does not offer. The box is then empty,
            // its data reads as an empty string, and slotSave asks for a choice instead of storing
            // the missing name.
            ui.cmbEditorGuidearcA->setCurrentIndex(ui.cmbEditorGuidearcA->findData(params.at(0).value));
            // value(1) yields an empty parameter when only one is stored, where at(1) would be out
            // of range.
            const SFormulaParam radius = params.value(1);
            QString text;
            if (radius.kind.compare(QLatin1String("measurement"), Qt::CaseInsensitive) == 0)
                text = m_pAnalysisData->getMeasurementLabelByName(radius.value);
            else if (radius.kind.compare(QLatin1String("landmark"), Qt::CaseInsensitive) == 0)
                text = m_pAnalysisData->getLandmarkLabelByName(radius.value);
            // Older data keep the measurement's label itself.
            if (text.isEmpty())
                text = radius.value;
            // Searched by label, unlike the centre, so that older data holding a label are found
            // too. Since slotSave writes the measurement's name, saving such a guideline counts as
            // a change even if the user touched nothing, unless name and label are equal.
            ui.cmbEditorGuidearcB->setCurrentIndex(
                ui.cmbEditorGuidearcB->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
        // The same format as in readArcValue, which compares this very text to see whether the
        // field was touched.
        ui.edtEditorGuidearcStart->setText(QString::number(double(guideline->getStarting()), 'g', 6));
        ui.edtEditorGuidearcAngle->setText(QString::number(double(guideline->getEnding()), 'g', 6));
    } else {
        ui.stwAnalysisGuidelineType->setCurrentIndex(0);
        if (!params.isEmpty()) {
            // As with the centre, a landmark not on offer leaves its box empty and must be chosen
            // again before saving.
            ui.cmbEditorGuidelineA->setCurrentIndex(ui.cmbEditorGuidelineA->findData(params.at(0).value));
            ui.cmbEditorGuidelineB->setCurrentIndex(ui.cmbEditorGuidelineB->findData(params.value(1).value));
        }
        showExtension(guideline->getStarting(), ui.cmbEditorGuidelineStart, ui.edtEditorStartLine);
        showExtension(guideline->getEnding(), ui.cmbEditorGuidelineEnd, ui.edtEditorEndLine);
    }
}

void CEditorWorkspaceGuideline::slotChangedGuidelineType(int index)
{
    m_ui->stwAnalysisGuidelineType->setCurrentIndex(
        m_ui->cmbEditorGuidelineTypeContent->itemData(index).toInt() == int(CGuideline::eArc) ? 1 : 0);
}

void CEditorWorkspaceGuideline::slotChangedGuidelineStart(int index)
{
    // An index of -1 has no data and reads as 0, which is not kInputValue, so the field is hidden.
    m_ui->edtEditorStartLine->setVisible(m_ui->cmbEditorGuidelineStart->itemData(index).toInt() == kInputValue);
}

void CEditorWorkspaceGuideline::slotChangedGuidelineEnd(int index)
{
    m_ui->edtEditorEndLine->setVisible(m_ui->cmbEditorGuidelineEnd->itemData(index).toInt() == kInputValue);
}

void CEditorWorkspaceGuideline::addItem()
{
    const SForm& ui = *m_ui;
    // Before the fields are cleared, because it takes the shown guideline's picture as the one to
    // keep. That is undone below.
    setEditMode(true);
    // A new guideline is used by no analysis yet.
    for (QLineEdit* edit : {ui.edtEditorGuidelineName, ui.edtEditorGuidearcStart, ui.edtEditorGuidearcAngle,
                            ui.edtEditorStartLine, ui.edtEditorEndLine, ui.edtEditorGuidelineAnalysis})
        edit->clear();
    ui.edtEditorGuidelineDescription->clear();
    // Index 0 is Line for the type and None for both extensions. For the landmark and measurement
    // boxes it is the first entry, so a new guideline starts with a choice rather than an empty
    // box.
    for (QComboBox* combo : {ui.cmbEditorGuidelineTypeContent, ui.cmbEditorGuidearcA, ui.cmbEditorGuidearcB,
                             ui.cmbEditorGuidelineA, ui.cmbEditorGuidelineB, ui.cmbEditorGuidelineStart,
                             ui.cmbEditorGuidelineEnd})
        combo->setCurrentIndex(0);
    showDefaultImage();
    // The default picture is only a display: with no picture chosen, slotSave stores this null
    // image and not the placeholder.
    m_keptImage = QImage();
    ui.edtEditorGuidelineName->setFocus();
    m_bModify = false;
}

bool CEditorWorkspaceGuideline::copyAddItem()
{
    if (!m_ui->tbwEditorGuidelineList->currentItem() || !m_pGuideline)
        return false;
    // The form already shows the source, so only the name changes. The source's picture becomes
    // the kept one and goes into the copy unless another is chosen.
    setEditMode(true);
    m_bModify = false;
    m_ui->edtEditorGuidelineName->setText(copyName(m_pGuideline->getLabel()));
    m_ui->edtEditorGuidelineName->setFocus();
    return true;
}

// Returns true only when an edit has begun. The guideline itself stays untouched until slotSave,
// so the backup taken here equals what is held.
bool CEditorWorkspaceGuideline::modifyItem()
{
    if (!m_ui->tbwEditorGuidelineList->currentItem() || !m_pGuideline)
        return false;
    if (!mayChange(m_pGuideline->isUserAdded())) {
        warn("The item provided by the program cannot be modified.");
        // Announces the end of an edit that never began, so that listeners do not go on waiting
        // for one.
        emit signalFinishEdit();
        return false;
    }
    // Taken before the form opens for input. slotSave uses it three ways: to keep untouched
    // numbers exact, to see whether anything changed, and to undo a failed store.
    m_pBackup = std::make_unique<CGuideline>(nullptr);
    copyGuideline(*m_pGuideline, m_pBackup.get());
    setEditMode(true);
    m_ui->edtEditorGuidelineName->setFocus();
    m_bModify = true;
    return true;
}

void CEditorWorkspaceGuideline::deleteItem()
{
    QTableWidget* table = m_ui->tbwEditorGuidelineList;
    if (!table->currentItem() || !m_pGuideline)
        return;
    if (!mayChange(m_pGuideline->isUserAdded())) {
        warn("The item provided by the program cannot be deleted.");
        return;
    }
    // The list held here may be outdated, so the analyses using the guideline are asked for again
    // before deciding. Any result but 0 ends the deletion, as its use is then unknown.
    if (m_pGuideline->loadUsingAnalysisListFromServer() != 0)
        return;
    const int row = table->currentRow();
    // Looks the guideline up again after the request and shows its current list of analyses. If it
    // is no longer held, m_pGuideline is null and there is nothing to delete.
    showItem(table->currentItem()->text());
    if (!m_pGuideline)
        return;
    if (!m_pGuideline->getUsingAnalysisList().isEmpty()) {
        warn("Items in use in Analysis cannot be deleted.");
        return;
    }
    if (kalvora::showMessageBox(msg("Message"), msg("Are you sure you want to delete the selected item ?"), 4, this, true,
                                true)
        != QDialog::Accepted)
        return;
    if (!m_pAnalysisData->removeGuideline(m_pGuideline)) {
        warn("The guideline could not be deleted.");
        return;
    }
    // The pointer must not outlive the removal; selectRow sets it again from the row chosen next.
    m_pGuideline = nullptr;
    refreshList();
    // The next guideline moves up into the freed row. After deleting row 4 of five, four rows
    // remain and row 3 is taken; deleting the only row gives -1.
    selectRow(row < table->rowCount() ? row : row - 1);
}

void CEditorWorkspaceGuideline::slotSave()
{
    const SForm& ui = *m_ui;
    const QString name = ui.edtEditorGuidelineName->text().trimmed();
    if (name.isEmpty()) {
        warn("Please enter the name.");
        return;
    }
    // A text may clash with another guideline's label or with its name. The two can differ, since
    // a rename below sets only the label. Keeping its own label while modifying is no clash.
    if (editorworkspace::refuseNameClash(name, m_pAnalysisData->getGuidelineNameByLabel(name),
                                         m_pAnalysisData->getGuidelineLabelByName(name),
                                         m_bModify && m_pGuideline && name == m_pGuideline->getLabel(), this))
        return;
    const int type = ui.cmbEditorGuidelineTypeContent->currentData().toInt();
    QVector<SFormulaParam> params;
    float starting = 0.0f;
    float ending = 0.0f;
    if (type == int(CGuideline::eArc)) {
        const QString centre = ui.cmbEditorGuidearcA->currentData().toString();
        if (centre.isEmpty()) {
            warn("Please select a value for the Parameter Center.");
            return;
        }
        // The radius by the measurement's name, which its label can change from.
        const QString radius = ui.cmbEditorGuidearcB->currentData().toString();
        if (radius.isEmpty()) {
            warn("Please select a value for the Parameter Radius.");
            return;
        }
        // Order matters: showItem reads the centre from position 0 and the radius from position 1.
        params = {{QStringLiteral("landmark"), centre}, {QStringLiteral("measurement"), radius}};
        // What the user did not change stays as stored.
        const CGuideline* kept = m_bModify && m_pBackup && m_pBackup->getType() == CGuideline::eArc ? m_pBackup.get() : nullptr;
        // Kept values apply only if the guideline was an arc before. For one that was a line the
        // stored numbers are extensions in inches, not angles, so the fields are read afresh. The
        // same holds the other way round below.
        starting = kept ? readArcValue(kept->getStarting(), ui.edtEditorGuidearcStart)
                        : ui.edtEditorGuidearcStart->text().toFloat();
        ending = kept ? readArcValue(kept->getEnding(), ui.edtEditorGuidearcAngle)
                      : ui.edtEditorGuidearcAngle->text().toFloat();
    } else {
        const QString a = ui.cmbEditorGuidelineA->currentData().toString();
        if (a.isEmpty()) {
            warn("Please select a value for the Parameter A.");
            return;
        }
        const QString b = ui.cmbEditorGuidelineB->currentData().toString();
        if (b.isEmpty()) {
            warn("Please select a value for the Parameter B.");
            return;
        }
        // A is stored first and B second, as showItem expects them.
        params = {{QStringLiteral("landmark"), a}, {QStringLiteral("landmark"), b}};
        const CGuideline* kept = m_bModify && m_pBackup && m_pBackup->getType() != CGuideline::eArc ? m_pBackup.get() : nullptr;
        starting = kept ? readExtension(kept->getStarting(), ui.cmbEditorGuidelineStart, ui.edtEditorStartLine)
                        : readExtension(ui.cmbEditorGuidelineStart, ui.edtEditorStartLine);
        ending = kept ? readExtension(kept->getEnding(), ui.cmbEditorGuidelineEnd, ui.edtEditorEndLine)
                      : readExtension(ui.cmbEditorGuidelineEnd, ui.edtEditorEndLine);
    }
    // A picture the user did not choose stays as the definition had it.
    const QImage picture = m_bImageChosen ? ui.wdgEditorGuidelineImage->grab().toImage() : m_keptImage;
    // Read before refreshList refills the list, which can lose the current row.
    const int row = ui.tbwEditorGuidelineList->currentRow();

    if (m_bModify && m_pGuideline) {
        // Writes straight into the held guideline, before the store is known to succeed. From here
        // on each failing path has to bring m_pBackup back.
        m_pGuideline->setLabel(name);
        m_pGuideline->setDescription(ui.edtEditorGuidelineDescription->toPlainText());
        m_pGuideline->setDescriptionImage(picture);
        m_pGuideline->setType(CGuideline::EGuidelineType(type));
        m_pGuideline->setParams(params);
        m_pGuideline->setStarting(starting);
        m_pGuideline->setEnding(ending);
        // Nothing changed: nothing is sent.
        const bool unchanged = m_pBackup && sameGuideline(*m_pGuideline, *m_pBackup);
        const auto store = [this] { return m_pAnalysisData->modifyGuideline(m_pGuideline); };
        CGuideline scratch(nullptr);
        // An unchanged guideline counts as stored without a request. Otherwise the values from
        // before the edit go along, so that the store can work field by field; without them only
        // storeAsking is possible.
        const editorworkspace::EStoreOutcome outcome =
            unchanged   ? editorworkspace::EStoreOutcome::eStored
            : m_pBackup ? editorworkspace::storeMerging(*m_pAnalysisData, *m_pGuideline, *m_pBackup, scratch,
                                                        guidelineFields(), kalvora::CServerCopyGuard::eGuideline,
                                                        this, store)
                        : editorworkspace::storeAsking(*m_pAnalysisData, *m_pGuideline,
                                                       kalvora::CServerCopyGuard::eGuideline, this, store);
        const bool saved = outcome != editorworkspace::EStoreOutcome::eFailed;
        // The edit closes before a warning or a refill, so the list is enabled again when a row is
        // selected below. A failed store closes it too, and the typed values are not kept.
        setEditMode(false);
        emit signalFinishEdit();
        if (!saved) {
            // Nothing unsaved may look saved: the stored values come back.
            if (m_pBackup)
                copyGuideline(*m_pBackup, m_pGuideline);
            warn("The guideline could not be saved.");
        } else {
            refreshList();
        }
        // Only now, as the store and the restoring above both read it.
        m_pBackup.reset();
        // Runs showItem, which refills the form from the guideline as it is now held, whether
        // stored or restored.
        selectRow(row);
        return;
    }
    CGuideline added(m_pAnalysisData->getHttpClient(), m_strAnalysisType, name, name, true);
    if (m_pGuideline)
        copyGuideline(*m_pGuideline, &added);
    added.setLabel(name);
    added.setDescription(ui.edtEditorGuidelineDescription->toPlainText());
    added.setDescriptionImage(picture);
    added.setType(CGuideline::EGuidelineType(type));
    added.setParams(params);
    added.setStarting(starting);
    added.setEnding(ending);
    added.setUserAdded(true);
    // Copying the source brought along the analyses that use it; none of them uses the new
    // guideline.
    added.setUsingAnalysisList({});
    const bool saved = m_pAnalysisData->addGuideline(&added);
    setEditMode(false);
    emit signalFinishEdit();
    if (!saved) {
        editorworkspace::tellAdd(false, kalvora::EDefinitionKind::eGuideline, name, "The guideline could not be added.", this);
        // One whose answer was lost is shown as such.
        showUnsettled();
        // Returns to the guideline that was selected before the add, and its values replace the
        // typed ones.
        selectRow(row);
        return;
    }
    refreshList();
    // Selected by label, because the new guideline's row is not known beforehand. Under an
    // analysis filter it may not be listed; the form then follows the current row.
    selectLabel(name);
    editorworkspace::tellAdd(true, kalvora::EDefinitionKind::eGuideline, name, nullptr, this);
}

void CEditorWorkspaceGuideline::slotCancel()
{
    if (!editorworkspace::confirmDiscard(this))
        return;
    const int row = m_ui->tbwEditorGuidelineList->currentRow();
    // Nothing has to be restored: slotSave alone writes the form into the guideline, so selecting
    // the row again brings back the held values.
    setEditMode(false);
    m_pBackup.reset();
    emit signalFinishEdit();
    refreshList();
    selectRow(row);
}

// Runs when the data announce new guidelines. The current row's label leads to the name, and the
// pointer is fetched again by it, as the earlier one may no longer be held. Without a selected or
// known guideline the list stays as it is.
void CEditorWorkspaceGuideline::slotGuidelineUpdated()
{
    QTableWidgetItem* item = m_ui->tbwEditorGuidelineList->currentItem();
    const QString name = item ? m_pAnalysisData->getGuidelineNameByLabel(item->text()) : QString();
    if (name.isEmpty())
        return;
    m_pGuideline = m_pAnalysisData->getGuidelineByModalityAndName(m_strAnalysisType, name);
    // After the name was read, since refilling the list can change or drop the current item. The
    // row is then found by label, as its position may have moved.
    refreshList();
    if (m_pGuideline)
        selectLabel(m_pGuideline->getLabel());
}

bool CEditorWorkspaceGuideline::isNameTaken(const QString& text) const
{
    // Both are checked because a rename changes only the label. A guideline named "Axis" and
    // relabelled "Plane" still occupies "Axis", so copyName must pass over either text.
    return !m_pAnalysisData->getGuidelineLabelByName(text).isEmpty()
           || !m_pAnalysisData->getGuidelineNameByLabel(text).isEmpty();
}
