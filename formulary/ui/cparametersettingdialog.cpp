/*
 * Lets the user place a measurement's name on a reference picture relative to one or two landmarks
 * and store that placement in the analysis. Selecting a measurement loads its record from
 * m_displayParameters into the form, and changes to type, landmarks or moves refresh the preview.
 * The controls signal one another, so type, landmarks and moves have to be set in that order.
 * Apply writes the placement into the measurement's group entry, checks whether the stored
 * analysis changed meanwhile, and then updates the cache or reloads it.
 */
#include "cparametersettingdialog.h"

#include "boundedpicture.h"
#include "canalysis.h"
#include "canalysisdata.h"
#include "cblockingrequest.h"
#include "cimagelabel.h"
#include "clandmark.h"
#include "cmeasurement.h"
#include "storedsince.h"
#include "transfer/cservercopyguard.h"
#include "cuifxmessagedialog.h"
#include "translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

// Q_INIT_RESOURCE declares an external function, so this wrapper must stay outside the anonymous
// namespace below. It has to run before initForm() reads its picture.
static void initParameterResources()
{
    Q_INIT_RESOURCE(formularyui);
}

using namespace kalvora;

namespace {

// Gives the ratio that updatePreview() hands to displayLabelPoint(). None and one landmark fall to
// 0, as there is no pair of points to divide.
float ratioOfType(int type)
{
    switch (type) {
    case ePlacementMiddle:
        return 0.5f;
    case ePlacementThirdToA:
        return 0.33f;
    case ePlacementThirdToB:
        return 0.67f;
    default:
        return 0.0f;
    }
}

// The item of the measurement in the groups; nullptr when none holds it.
SMeasurementsGroupItem* placementOf(QVector<SMeasurementsGroup>& groups, const QString& name)
{
    // The pointer returned lets the caller overwrite the item in place, and it holds only while
    // that vector is neither resized nor reassigned. Names match regardless of case and the first
    // hit wins.
    for (SMeasurementsGroup& group : groups)
        for (SMeasurementsGroupItem& m : group.measurements)
            if (m.name.compare(name, Qt::CaseInsensitive) == 0)
                return &m;
    return nullptr;
}

} // namespace

// Widgets must exist before initForm() fills them, and connectSignals() comes last so that filling
// the boxes, which moves their index from -1 to 0, does not run the slots. analysisData may be
// null, which leaves the tree empty and the controls disabled; the dialog does not delete it.
CParameterSettingDialog::CParameterSettingDialog(const QString& modality, const QString& analysisName,
                                                 CAnalysisData* analysisData, QWidget* parent)
    : CUIFXDialogBase(parent),
      m_strModality(modality),
      m_strAnalysisName(analysisName),
      m_pAnalysisData(analysisData),
      m_referencePoints(CReferencePoints::defaultPath())
{
    initParameterResources();
    setOwner("Formulary");
    setObjectName(QStringLiteral("CParameterSettingDialog"));
    buildForm();
    initForm();
    loadDisplayParameters();
    connectSignals();
    setFixedSize(840, 654);
}

CParameterSettingDialog::~CParameterSettingDialog()
{
    // Frees only the struct of widget pointers; the widgets have Qt parents and go with the
    // dialog.
    delete m_pForm;
}

void CParameterSettingDialog::buildForm()
{
    m_pForm = new SForm;
    SForm& f = *m_pForm;
    auto* grid = new QGridLayout(this);

    f.wdgImage = new QWidget(this);
    f.wdgImage->setObjectName(QStringLiteral("wdgImage"));
    auto* imageLayout = new QVBoxLayout(f.wdgImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    f.lblImage = new CImageLabel(f.wdgImage);
    f.lblImage->setObjectName(QStringLiteral("lblImage"));
    // Marks use label pixels straight from the reference points, while the picture is stretched to
    // this size. Another size would shift the picture under the marks.
    f.lblImage->setFixedSize(400, 600);
    imageLayout->addWidget(f.lblImage);
    grid->addWidget(f.wdgImage, 0, 0, 2, 1);

    auto* side = new QVBoxLayout;
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    f.lblAnalysis = label("lblAnalysis");
    side->addWidget(f.lblAnalysis);
    f.trdMeasurement = new QTreeWidget(this);
    f.trdMeasurement->setObjectName(QStringLiteral("trdMeasurement"));
    f.trdMeasurement->setContextMenuPolicy(Qt::CustomContextMenu);
    side->addWidget(f.trdMeasurement, 1);
    f.lblLanmarkList = label("lblLanmarkList");
    side->addWidget(f.lblLanmarkList);
    f.lblUseLandmark = label("lblUseLandmark");
    f.lblUseLandmark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.lblUseLandmark->setWordWrap(true);
    f.lblUseLandmark->setMinimumHeight(40);
    side->addWidget(f.lblUseLandmark);
    f.lblParameterTitle = label("lblParameterTitle");
    side->addWidget(f.lblParameterTitle);

    auto* params = new QGridLayout;
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto spin = [this](const char* name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(-200, 200);
        return s;
    };
    f.lblParameterType = label("lblParameterType");
    f.cmbType = combo("cmbType");
    f.lblParameterLandmarkA = label("lblParameterLandmarkA");
    f.cmbLandmarkA = combo("cmbLandmarkA");
    f.lblParameterLandmarkB = label("lblParameterLandmarkB");
    f.cmbLandmarkB = combo("cmbLandmarkB");
    f.lblParameterMoveX = label("lblParameterMoveX");
    f.spbX = spin("spbX");
    f.lblParameterMoveY = label("lblParameterMoveY");
    f.spbY = spin("spbY");
    params->addWidget(f.lblParameterType, 0, 0);
    params->addWidget(f.cmbType, 0, 1);
    params->addWidget(f.lblParameterLandmarkA, 1, 0);
    params->addWidget(f.cmbLandmarkA, 1, 1);
    params->addWidget(f.lblParameterLandmarkB, 2, 0);
    params->addWidget(f.cmbLandmarkB, 2, 1);
    params->addWidget(f.lblParameterMoveX, 3, 0);
    params->addWidget(f.spbX, 3, 1);
    params->addWidget(f.lblParameterMoveY, 4, 0);
    params->addWidget(f.spbY, 4, 1);
    params->setColumnStretch(1, 1);
    side->addLayout(params);
    f.chkShowMeasurementName = new QCheckBox(this);
    f.chkShowMeasurementName->setObjectName(QStringLiteral("chkShowMeasurementName"));
    side->addWidget(f.chkShowMeasurementName);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    f.btnApply = new QPushButton(this);
    f.btnApply->setObjectName(QStringLiteral("btnApply"));
    applyRow->addWidget(f.btnApply);
    side->addLayout(applyRow);
    grid->addLayout(side, 0, 1);

    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(f.buttonBox, 1, 1, Qt::AlignBottom | Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}

void CParameterSettingDialog::initForm()
{
    SForm& f = *m_pForm;
    setWindowTitle(msg("Parameter Setting"));
    f.btnApply->setText(msg("Apply"));
    translateButtonBox(f.buttonBox);
    f.lblLanmarkList->setText(msg("Landmark List"));
    f.lblParameterTitle->setText(msg("Display Reference"));
    f.lblParameterType->setText(msg("Type"));
    f.lblParameterLandmarkA->setText(msg("Landmark A"));
    f.lblParameterLandmarkB->setText(msg("Landmark B"));
    f.lblParameterMoveX->setText(msg("Move X"));
    f.lblParameterMoveY->setText(msg("Move Y"));
    f.chkShowMeasurementName->setText(msg("With measurement name"));

    if (m_strModality.compare(QLatin1String("cephalo_lateral"), Qt::CaseInsensitive) == 0
        || m_strModality.compare(QLatin1String("cephalo_pa"), Qt::CaseInsensitive) == 0)
        f.lblImage->setImage(kalvora::resourcePicture(QStringLiteral(":/images/img/img_parameter_lateral.png")));

    f.lblAnalysis->setText(m_strAnalysisName);

    f.trdMeasurement->setColumnCount(1);
    f.trdMeasurement->setHeaderLabels({msg("Name")});
    f.trdMeasurement->header()->setDefaultAlignment(Qt::AlignCenter);
    CAnalysis* analysis = m_pAnalysisData ? m_pAnalysisData->getAnalysisByModalityAndName(m_strModality, m_strAnalysisName)
                                          : nullptr;
    if (analysis) {
        // Groups become top-level items and measurements their children.
        // slotChangedTreeSelection() relies on this and treats an item without a parent as not
        // editable.
        for (const auto& group : analysis->getEditedMeasurementGroups()) {
            auto* top = new QTreeWidgetItem(f.trdMeasurement, {group.name});
            for (const QString& name : group.measurementNames)
                new QTreeWidgetItem(top, {name});
        }
        f.trdMeasurement->expandAll();
    }

    // The type is read from the item data, not the position. None still has to stay first, because
    // slotClickedApply() returns to it with index 0.
    f.cmbType->addItem(msg("None"), ePlacementNone);
    f.cmbType->addItem(msg("1 Landmark"), ePlacementOneLandmark);
    f.cmbType->addItem(msg("Middle Point of A, B"), ePlacementMiddle);
    f.cmbType->addItem(msg("1/3 Position to A Point"), ePlacementThirdToA);
    f.cmbType->addItem(msg("1/3 Position to B Point"), ePlacementThirdToB);

    f.cmbLandmarkA->addItem(msg("None"), QString());
    f.cmbLandmarkB->addItem(msg("None"), QString());
    if (analysis) {
        QVector<QString> names = m_pAnalysisData->getSimpleLandmarkListByAnalysis(m_strModality, m_strAnalysisName);
        names += m_pAnalysisData->getLandmarkListByAnalysis(m_strModality, m_strAnalysisName, 1);
        names += m_pAnalysisData->getLandmarkListByAnalysis(m_strModality, m_strAnalysisName, 4);
        // Each entry shows the label and carries the name as data; a name with no landmark object
        // shows itself. m_landmarkNames keeps the same order, from which refillOther() rebuilds a
        // box and showLandmark() finds a position.
        for (const QString& name : names) {
            CLandmark* landmark = m_pAnalysisData->getLandmarkByModalityAndName(m_strModality, name);
            const QString text = landmark ? landmark->getLabel() : name;
            f.cmbLandmarkA->addItem(text, name);
            f.cmbLandmarkB->addItem(text, name);
            m_landmarkNames.append(name);
        }
    }

    m_pDelegate = new QStyledItemDelegate(this);
    for (QComboBox* box : {f.cmbType, f.cmbLandmarkA, f.cmbLandmarkB})
        box->setItemDelegate(m_pDelegate);
    // Selecting a measurement enables them again. Such an item exists only when an analysis was
    // found, so the code behind these controls uses m_pAnalysisData without a null check.
    for (QWidget* w : std::initializer_list<QWidget*>{f.chkShowMeasurementName, f.cmbType, f.cmbLandmarkA,
                                                      f.cmbLandmarkB, f.spbX, f.spbY, f.btnApply})
        w->setEnabled(false);
}

// Rebuilds the cache of placements from the analysis, keyed by measurement name. It runs again
// when an apply was not stored, so the cache follows what the analysis holds and not the form.
void CParameterSettingDialog::loadDisplayParameters()
{
    m_displayParameters.clear();
    CAnalysis* analysis = m_pAnalysisData ? m_pAnalysisData->getAnalysisByModalityAndName(m_strModality, m_strAnalysisName)
                                          : nullptr;
    if (!analysis)
        return;
    for (const auto& group : analysis->getMeasurementGroupEntries()) {
        for (const auto& entry : group.measurements)
            m_displayParameters.insert(entry.name, SDisplayParameters::fromJson(entry.displayInfo));
    }
}

// From here on, setting a box or spin box in code fires the slots just like user input, but only
// if the value changes. slotChangedTreeSelection() has to allow for both cases.
void CParameterSettingDialog::connectSignals()
{
    SForm& f = *m_pForm;
    connect(f.trdMeasurement, &QTreeWidget::itemSelectionChanged, this,
            QOverload<>::of(&CParameterSettingDialog::slotChangedTreeSelection));
    connect(f.cmbType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CParameterSettingDialog::slotChangedType);
    connect(f.cmbLandmarkA, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotChangedLandmarkA(m_pForm->cmbLandmarkA->itemText(index)); });
    connect(f.cmbLandmarkB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotChangedLandmarkB(m_pForm->cmbLandmarkB->itemText(index)); });
    connect(f.spbX, QOverload<int>::of(&QSpinBox::valueChanged), this, &CParameterSettingDialog::slotChangedMoveX);
    connect(f.spbY, QOverload<int>::of(&QSpinBox::valueChanged), this, &CParameterSettingDialog::slotChangedMoveY);
    connect(f.btnApply, &QPushButton::clicked, this, &CParameterSettingDialog::slotClickedApply);
    connect(f.buttonBox, &QDialogButtonBox::clicked, this, &CParameterSettingDialog::slotClickedButtonBox);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CParameterSettingDialog::slotChangedTreeSelection()
{
    slotChangedTreeSelection(m_pForm->trdMeasurement->currentItem(), 0);
}

void CParameterSettingDialog::slotChangedTreeSelection(QTreeWidgetItem* pItem, int nColumn)
{
    SForm& f = *m_pForm;
    if (!pItem || !pItem->parent()) {
        for (QWidget* w : std::initializer_list<QWidget*>{f.chkShowMeasurementName, f.cmbType, f.cmbLandmarkA,
                                                          f.cmbLandmarkB, f.spbX, f.spbY, f.btnApply})
            w->setEnabled(false);
        f.lblUseLandmark->clear();
        f.lblImage->clearMarks();
        f.lblImage->update();
        return;
    }
    f.btnApply->setEnabled(true);
    f.cmbType->setEnabled(true);
    // Called by hand because setCurrentIndex() below emits nothing when the type stays the same,
    // and a group selected before may have left the controls disabled. With None it also clears
    // the checkbox, so it comes before that is restored.
    slotChangedType(f.cmbType->currentIndex());

    const QString measurementName = pItem->text(nColumn);
    QStringList used;
    if (CMeasurement* measurement = m_pAnalysisData->getMeasurementsByModalityAndName(m_strModality, measurementName)) {
        for (const SFormulaParam& param : measurement->getFormulaParams()) {
            QString text;
            if (param.kind == QLatin1String("landmark"))
                text = m_pAnalysisData->getLandmarkLabelByName(param.value);
            else if (param.kind == QLatin1String("measurement"))
                text = m_pAnalysisData->getMeasurementLabelByName(param.value);
            if (!text.isEmpty())
                used.append(text);
        }
    }
    f.lblUseLandmark->setText(used.join(QStringLiteral(", ")));

    SDisplayParameters record = m_displayParameters.value(measurementName);
    f.chkShowMeasurementName->setChecked(record.display == 1);
    if (record.landmarks.isEmpty()) {
        f.cmbType->setCurrentIndex(f.cmbType->findData(ePlacementNone));
        f.cmbLandmarkA->setCurrentIndex(0);
        f.cmbLandmarkB->setCurrentIndex(0);
        f.spbX->setValue(0);
        f.spbY->setValue(0);
    } else {
        // placement() receives the type now in the box, which is why slotClickedApply() puts the
        // box on None before showing a stored record again.
        const int type = record.placement(f.cmbType->currentData().toInt());
        f.cmbType->setCurrentIndex(f.cmbType->findData(type));
        // Each landmark change runs refillOther(), which rebuilds the opposite box, so B is looked
        // up only after A has been set.
        if (record.landmarks.size() == 1) {
            showLandmark(f.cmbLandmarkA, record.landmarks.at(0));
        } else if (record.landmarks.size() == 2) {
            showLandmark(f.cmbLandmarkA, record.landmarks.at(0));
            showLandmark(f.cmbLandmarkB, record.landmarks.at(1));
        }
        // Must follow the landmarks: refillOther() zeroes both moves on a landmark change, so a
        // stored move of 15 set earlier could end as 0.
        f.spbX->setValue(record.moveX());
        f.spbY->setValue(record.moveY());
    }
    // The preview takes twice the form's moves, as in currentFormParameters(): a move of 15
    // becomes an offset of 30. Ratio and landmark count still come from the record.
    record.offsetX = 2 * f.spbX->value();
    record.offsetY = 2 * f.spbY->value();
    updatePreview(record);
}

// Selects a landmark by name even when the box does not offer it, for instance because the
// opposite box holds the same name or the analysis does not list it.
void CParameterSettingDialog::showLandmark(QComboBox* box, const QString& name)
{
    QString label;
    if (box->findData(name) < 0) {
        CLandmark* landmark = m_pAnalysisData->getLandmarkByModalityAndName(m_strModality, name);
        label = landmark ? landmark->getLabel() : m_pAnalysisData->getLandmarkLabelByName(name);
        if (label.isEmpty())
            label = name;
        // Position of the name among the offered ones, past "None".
        const int at = m_landmarkNames.indexOf(name);
        // For the third known name, at is 2 and the entry goes to index 3, after None and two
        // names. An index past the end is capped to the item count, and a name not in the list is
        // appended.
        box->insertItem(at < 0 ? box->count() : qMin(at + 1, box->count()), label, name);
    } else {
        label = box->itemText(box->findData(name));
    }
    box->setCurrentIndex(box->findText(label));
}

// Opens the controls the type needs and puts unused landmark boxes back to None.
// slotClickedApply() checks only enabled boxes, so the enabling done here decides which landmarks
// are required.
void CParameterSettingDialog::slotChangedType(int nIndex)
{
    SForm& f = *m_pForm;
    switch (f.cmbType->itemData(nIndex).toInt()) {
    case ePlacementNone:
        f.chkShowMeasurementName->setChecked(false);
        f.chkShowMeasurementName->setEnabled(false);
        f.cmbLandmarkA->setEnabled(false);
        f.cmbLandmarkB->setEnabled(false);
        f.spbX->setEnabled(false);
        f.spbY->setEnabled(false);
        f.cmbLandmarkA->setCurrentIndex(0);
        f.cmbLandmarkB->setCurrentIndex(0);
        break;
    case ePlacementOneLandmark:
        f.chkShowMeasurementName->setEnabled(true);
        f.cmbLandmarkA->setEnabled(true);
        f.spbX->setEnabled(true);
        f.spbY->setEnabled(true);
        f.cmbLandmarkB->setEnabled(false);
        // If B held a landmark, this runs refillOther(), which puts that name back into A's list
        // and zeroes both moves.
        f.cmbLandmarkB->setCurrentIndex(0);
        break;
    default:
        f.chkShowMeasurementName->setEnabled(true);
        f.cmbLandmarkA->setEnabled(true);
        f.cmbLandmarkB->setEnabled(true);
        f.spbX->setEnabled(true);
        f.spbY->setEnabled(true);
        break;
    }
    updatePreviewFromForm();
}

// Keeps one landmark from being offered in both boxes by rebuilding the opposite box without the
// one just chosen. The moves start from 0 again, as they were set for the previous landmark.
void CParameterSettingDialog::refillOther(QComboBox* chosen, QComboBox* other)
{
    m_pForm->spbX->setValue(0);
    m_pForm->spbY->setValue(0);
    {
        // Without the blocker, refilling would fire the opposite box's slot, which would rebuild
        // the chosen box in turn. Since the blocked box reports nothing, the preview is refreshed
        // explicitly after this scope.
        const QSignalBlocker blocker(other);
        const QString remembered = other->currentText();
        const QString chosenName = chosen->currentData().toString();
        other->clear();
        other->addItem(msg("None"), QString());
        for (const QString& name : m_landmarkNames) {
            if (!chosenName.isEmpty() && name == chosenName)
                continue;
            CLandmark* landmark = m_pAnalysisData->getLandmarkByModalityAndName(m_strModality, name);
            other->addItem(landmark ? landmark->getLabel() : name, name);
        }
        // With names P, Q, R and Q just chosen, the list is None, P, R. A remembered R is found at
        // 2; a remembered Q gives -1, which qMax turns into 0, None.
        other->setCurrentIndex(qMax(0, other->findText(remembered)));
    }
    updatePreviewFromForm();
}

void CParameterSettingDialog::slotChangedLandmarkA(const QString&)
{
    refillOther(m_pForm->cmbLandmarkA, m_pForm->cmbLandmarkB);
}

void CParameterSettingDialog::slotChangedLandmarkB(const QString&)
{
    refillOther(m_pForm->cmbLandmarkB, m_pForm->cmbLandmarkA);
}

void CParameterSettingDialog::slotChangedMoveX(int)
{
    updatePreviewFromForm();
}

void CParameterSettingDialog::slotChangedMoveY(int)
{
    updatePreviewFromForm();
}

// Turns the form into a record whose landmarks are the texts shown in the boxes, not the names
// held as their data. A box on None adds nothing to the list.
SDisplayParameters CParameterSettingDialog::currentFormParameters() const
{
    const SForm& f = *m_pForm;
    SDisplayParameters record;
    const int type = f.cmbType->currentData().toInt();
    if (type == ePlacementOneLandmark) {
        if (f.cmbLandmarkA->currentIndex() > 0)
            record.landmarks << f.cmbLandmarkA->currentText();
    } else if (type != ePlacementNone) {
        if (f.cmbLandmarkA->currentIndex() > 0)
            record.landmarks << f.cmbLandmarkA->currentText();
        if (f.cmbLandmarkB->currentIndex() > 0)
            record.landmarks << f.cmbLandmarkB->currentText();
    }
    record.ratio = ratioOfType(type);
    record.offsetX = 2 * f.spbX->value();
    record.offsetY = 2 * f.spbY->value();
    record.display = f.chkShowMeasurementName->isChecked() ? 1 : 0;
    return record;
}

// Takes only the landmark count, ratio and offsets from the record. The points are looked up by
// the labels in the boxes, so these must already show the record's landmarks.
void CParameterSettingDialog::updatePreview(const SDisplayParameters& record)
{
    SForm& f = *m_pForm;
    if (record.landmarks.isEmpty()) {
        f.lblImage->clearMarks();
        f.lblImage->update();
        return;
    }
    // The marks carry the labels shown in the boxes.
    QVector<CImageLabel::SMark> marks;
    const QString labelA = f.cmbLandmarkA->currentText();
    const QPoint a = m_referencePoints.lateralPoint(labelA);
    marks.append({0, labelA, a.x(), a.y()});
    QPoint b;
    if (record.landmarks.size() >= 2) {
        const QString labelB = f.cmbLandmarkB->currentText();
        b = m_referencePoints.lateralPoint(labelB);
        marks.append({1, labelB, b.x(), b.y()});
    }
    const QPoint at = displayLabelPoint(a, b, record.landmarks.size(), record.ratio, int(record.offsetX),
                                        int(record.offsetY));
    QTreeWidgetItem* item = f.trdMeasurement->currentItem();
    marks.append({2, item ? item->text(0) : QString(), at.x(), at.y()});
    f.lblImage->setMarks(marks);
    f.lblImage->update();
}

// Prepares the new entry on a copy, then writes it, merges it into another workstation's copy,
// keeps that copy, or fails. The cache is edited directly only after updateAnalysis() succeeded;
// the other outcomes reload it from the analysis.
void CParameterSettingDialog::slotClickedApply(bool)
{
    SForm& f = *m_pForm;
    logFormulary(Logsink::Info, QStringLiteral("Apply parameter setting."));
    // Only enabled boxes are required: None passes both checks, one landmark needs A, and the
    // two-landmark types need both.
    if (f.cmbLandmarkA->isEnabled() && f.cmbLandmarkA->currentIndex() <= 0) {
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("Landmark A cannot be 'None'."), 2, this);
        return;
    }
    if (f.cmbLandmarkB->isEnabled() && f.cmbLandmarkB->currentIndex() <= 0) {
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("Landmark B cannot be 'None'."), 2, this);
        return;
    }
    QTreeWidgetItem* item = f.trdMeasurement->currentItem();
    CAnalysis* analysis = m_pAnalysisData->getAnalysisByModalityAndName(m_strModality, m_strAnalysisName);
    if (!item || !analysis)
        return;
    const QString measurementName = item->text(0);
    // stored keeps the state before the edit, for the comparison with another copy and for undoing
    // a failed store. entry points into entries, so entries must not be resized while entry is in
    // use.
    const QVector<SMeasurementsGroup> stored = analysis->getMeasurementGroupEntries();
    QVector<SMeasurementsGroup> entries = stored;
    SMeasurementsGroupItem* entry = nullptr;
    for (auto& group : entries) {
        for (auto& m : group.measurements) {
            if (m.name.compare(measurementName, Qt::CaseInsensitive) == 0) {
                entry = &m;
                break;
            }
        }
        if (entry)
            break;
    }
    if (!entry)
        return;

    const int type = f.cmbType->currentData().toInt();
    const QString nameA = f.cmbLandmarkA->currentData().toString();
    const QString nameB = f.cmbLandmarkB->currentData().toString();
    entry->displayInfo = SDisplayParameters::toJson(type, nameA, nameB, f.spbX->value(), f.spbY->value(),
                                                    f.chkShowMeasurementName->isChecked());
    // readDisplayInfo() fills these fields from the JSON just built; they are cleared first so
    // that nothing of the old placement carries over.
    entry->landmarks.clear();
    entry->ratio = entry->offsetX = entry->offsetY = 0.0f;
    entry->display = 0;
    entry->readDisplayInfo(entry->displayInfo);
    const QJsonObject mine = entry->displayInfo;
    // The server's analysis as held here, put back when the store fails.
    QVector<SMeasurementsGroup> held = stored;
    // replace says whether updateAnalysis() may run. kept means the other copy's setting stays:
    // nothing is written and no failure message appears.
    bool replace = true;
    bool kept = false;
    switch (kalvora::storedSinceRead(*analysis)) {
    case kalvora::EStoredSince::eOtherCopy: {
        // Another workstation stored the analysis since: only this
        // measurement's placement goes onto its record, asking only where it
        // changed that placement too.
        if (!m_pAnalysisData->keepStored(analysis)) {
            replace = false;
            break;
        }
        // The analysis now holds the other workstation's entries, so these are what a failed store
        // has to restore.
        held = analysis->getMeasurementGroupEntries();
        QVector<SMeasurementsGroup> theirs = held;
        SMeasurementsGroupItem* their = placementOf(theirs, measurementName);
        QVector<SMeasurementsGroup> before = stored;
        const SMeasurementsGroupItem* was = placementOf(before, measurementName);
        // Nothing to write if the measurement is gone from that copy or already has exactly this
        // placement.
        if (!their || their->displayInfo == mine) {
            kept = true;
            break;
        }
        // Say the placement was A when read and is B in the form. If the other copy still has A, B
        // goes in without a question; if it has C, the user is asked, and a refusal keeps C.
        if (was && their->displayInfo != was->displayInfo
            && !kalvora::CServerCopyGuard::askReplace(this, kalvora::CServerCopyGuard::eAnalysis, analysis->getLabel())) {
            kept = true;
            break;
        }
        *their = *entry;
        analysis->setMeasurementGroupEntries(theirs);
        break;
    }
    case kalvora::EStoredSince::eUnread:
        replace = false;
        break;
    case kalvora::EStoredSince::eAsRead:
        analysis->setMeasurementGroupEntries(entries);
        break;
    }
    if (kept) {
        // The server holds the other workstation's setting: it is shown.
        loadDisplayParameters();
        // Without this the type just tried in the form would go into placement() when the stored
        // record is shown.
        f.cmbType->setCurrentIndex(0);
        slotChangedTreeSelection(item, 0);
        return;
    }
    if (!replace || !m_pAnalysisData->updateAnalysis(analysis, true)) {
        logFormulary(Logsink::Info, QStringLiteral("Failed to save analysis in parameter dialog"));
        // Nothing unsaved may look saved: back to what the server holds.
        analysis->setMeasurementGroupEntries(held);
        loadDisplayParameters();
        kalvora::showMessageBox(QStringLiteral("WARNING"),
                                msg("The parameter setting could not be saved. The stored setting is shown again."),
                                2, this);
        // Shown as on opening the dialog: decoding starts from "None".
        f.cmbType->setCurrentIndex(0);
        slotChangedTreeSelection(item, 0);
        return;
    }
    // Brings the cache in line without reloading. None removes the record, since a missing one
    // shows as None on the next selection.
    if (type == ePlacementNone) {
        m_displayParameters.remove(measurementName);
    } else {
        SDisplayParameters record;
        // Names are cached here, not labels as in currentFormParameters(), because showLandmark()
        // searches the boxes by name.
        record.landmarks << nameA;
        if (type != ePlacementOneLandmark)
            record.landmarks << nameB;
        record.ratio = ratioOfType(type);
        record.offsetX = 3 * f.spbX->value();
        record.offsetY = 3 * f.spbY->value();
        record.display = f.chkShowMeasurementName->isChecked() ? 1 : 0;
        m_displayParameters.insert(measurementName, record);
    }
}

void CParameterSettingDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    if (m_pForm->buttonBox->buttonRole(pButton) == QDialogButtonBox::RejectRole)
        accept();
}
