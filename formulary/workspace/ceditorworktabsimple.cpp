/*
 * Lists the landmarks of one analysis in a table and shows the details of the selected row.
 * buildForm creates the widgets and keeps the ones needed later in m_ui. setAnalysisData has to
 * come before setAnalysis, because the landmark names are looked up with the stored modality and
 * registry. The table holds labels, not names, so a selection is turned back from label to name
 * before showLandmark fills the detail fields. The registry is borrowed and not deleted here.
 */
#include "ceditorworktabsimple.h"

#include "canalysisdata.h"
#include "editorworkspacesupport.h"
#include "labeltext.h"
#include "translation.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using kalvora::msg;

} // namespace

CEditorWorkTabSimple::CEditorWorkTabSimple(QWidget* parent)
    : QWidget(parent)
    , m_ui(new SForm)
{
    // The pointers in m_ui are null until buildForm has run, so it must come before the connects.
    buildForm();
    connect(m_ui->tbwEditorAnalysisLandmark, &QTableWidget::itemSelectionChanged, this,
            &CEditorWorkTabSimple::slotListSelectionChanged);
    // textChanged also fires when showLandmark sets the text from code, so a loaded description
    // passes through the length limit although the user cannot type here.
    connect(m_ui->edtEditorLandmarkDescription, &QPlainTextEdit::textChanged, this,
            &CEditorWorkTabSimple::slotDescriptionChanged);
}

CEditorWorkTabSimple::~CEditorWorkTabSimple()
{
    // Frees only the struct of pointers. The widgets it points to are children of this widget, and
    // Qt deletes them with it.
    delete m_ui;
}

// Stacks three rows in one grid: the table, a one-pixel line and the details. Widgets that are not
// stored in m_ui can be reached only through their parent or object name.
void CEditorWorkTabSimple::buildForm()
{
    SForm& ui = *m_ui;
    setObjectName(QStringLiteral("CEditorWorkTabSimple"));
    setWindowTitle(QStringLiteral("Form"));
    resize(794, 640);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("wdtEditorTabGuideline"));
    auto* topGrid = new QGridLayout(top);
    topGrid->setObjectName(QStringLiteral("gridLayout_17"));
    topGrid->setContentsMargins(20, 16, 20, 16);
    // Column 1 is the one slotListSelectionChanged reads; a change in column order must be made
    // there and in updateList too.
    ui.tbwEditorAnalysisLandmark = new QTableWidget(0, 2, top);
    ui.tbwEditorAnalysisLandmark->setObjectName(QStringLiteral("tbwEditorAnalysisLandmark"));
    ui.tbwEditorAnalysisLandmark->setShowGrid(false);
    topGrid->addWidget(ui.tbwEditorAnalysisLandmark, 0, 0);
    topGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    grid->addWidget(top, 0, 0);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("lineDialogHorizontal_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    grid->addWidget(line, 1, 0);

    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("wdtEditorLandmarkSelected"));
    // The left column's fixed heights 24 + 26 + 8 + 242 make 300, and the margins 12 + 16 bring
    // that to 328, before any spacing the layout adds.
    detail->setMaximumHeight(328);
    auto* detailGrid = new QGridLayout(detail);
    detailGrid->setObjectName(QStringLiteral("gridLayout_2"));
    detailGrid->setContentsMargins(20, 12, 20, 16);
    // Created without a parent; addLayout below hands it to the grid, which then owns it.
    auto* left = new QVBoxLayout;
    auto* nameLabel = new QLabel(msg("Name"), detail);
    nameLabel->setObjectName(QStringLiteral("lblEditorLandmarkName"));
    nameLabel->setFixedHeight(24);
    nameLabel->setMaximumWidth(242);
    ui.edtEditorLandmarkName = new QLineEdit(detail);
    ui.edtEditorLandmarkName->setObjectName(QStringLiteral("edtEditorLandmarkName"));
    ui.edtEditorLandmarkName->setReadOnly(true);
    ui.edtEditorLandmarkName->setMaxLength(256);
    ui.edtEditorLandmarkName->setMaximumWidth(242);
    ui.edtEditorLandmarkName->setFixedHeight(26);
    auto* imageBox = new QWidget(detail);
    imageBox->setObjectName(QStringLiteral("wdgEditorLandmarkImage"));
    // With the layout's margin of 1 on each side, 242 leaves 240 by 240 for the picture, the size
    // showLandmark scales to. Change the two together.
    imageBox->setFixedSize(242, 242);
    auto* imageLayout = new QGridLayout(imageBox);
    imageLayout->setObjectName(QStringLiteral("grlEditorLandmarkImage"));
    imageLayout->setContentsMargins(1, 1, 1, 1);
    ui.lblImage = new QLabel(imageBox);
    ui.lblImage->setObjectName(QStringLiteral("lblImage"));
    ui.lblImage->setAlignment(Qt::AlignCenter);
    imageLayout->addWidget(ui.lblImage);
    left->addWidget(nameLabel);
    left->addWidget(ui.edtEditorLandmarkName);
    left->addSpacing(8);
    left->addWidget(imageBox);
    left->addStretch();
    detailGrid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("grlEditorWorkSimple"));
    auto* shortLabel = new QLabel(msg("Short Name"), detail);
    shortLabel->setObjectName(QStringLiteral("lblEditorLandmarkShortName"));
    shortLabel->setMaximumWidth(475);
    ui.edtEditorLandmarkShortName = new QLineEdit(detail);
    ui.edtEditorLandmarkShortName->setObjectName(QStringLiteral("edtEditorLandmarkShortName"));
    ui.edtEditorLandmarkShortName->setReadOnly(true);
    ui.edtEditorLandmarkShortName->setMaxLength(256);
    ui.edtEditorLandmarkShortName->setFixedHeight(26);
    auto* typeLabel = new QLabel(msg("Landmark Type"), detail);
    typeLabel->setObjectName(QStringLiteral("lblEditorLandmarkType"));
    ui.cmbEditorLandmarkType = new QComboBox(detail);
    ui.cmbEditorLandmarkType->setObjectName(QStringLiteral("cmbEditorLandmarkType"));
    ui.cmbEditorLandmarkType->setFixedHeight(26);
    auto* descriptionLabel = new QLabel(msg("Description"), detail);
    descriptionLabel->setObjectName(QStringLiteral("lblEditorLandmarkDescription"));
    ui.edtEditorLandmarkDescription = new QPlainTextEdit(detail);
    ui.edtEditorLandmarkDescription->setObjectName(QStringLiteral("edtEditorLandmarkDescription"));
    ui.edtEditorLandmarkDescription->setReadOnly(true);
    ui.edtEditorLandmarkDescription->setFixedHeight(80);
    right->addWidget(shortLabel);
    right->addWidget(ui.edtEditorLandmarkShortName);
    right->addSpacing(6);
    right->addWidget(typeLabel);
    right->addWidget(ui.cmbEditorLandmarkType);
    right->addSpacing(6);
    right->addWidget(descriptionLabel);
    right->addWidget(ui.edtEditorLandmarkDescription);
    right->addStretch();
    detailGrid->addLayout(right, 0, 1);
    grid->addWidget(detail, 2, 0);

    QTableWidget* table = ui.tbwEditorAnalysisLandmark;
    table->setHorizontalHeaderLabels({msg("Type"), msg("Name")});
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->setColumnWidth(0, 50);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The label in a cell is the key for the look-up of the landmark, so an edited cell would no
    // longer lead to its record.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Each entry carries its position as item data: HardTissue 0, SoftTissue 1, up to Constructed
    // 4. showLandmark searches this data for the landmark's typeIndex(), so the order here must
    // follow those numbers.
    int index = 0;
    for (const char* type : {"HardTissue", "SoftTissue", "SkeletonOutline", "SoftTissueOutline", "Constructed"})
        ui.cmbEditorLandmarkType->addItem(QLatin1String(type), index++);
    // The combo box is the delegate's parent, so the delegate is freed with it.
    ui.cmbEditorLandmarkType->setItemDelegate(new QStyledItemDelegate(ui.cmbEditorLandmarkType));
    ui.edtEditorLandmarkDescription->setEnabled(false);
    ui.edtEditorLandmarkName->setEnabled(false);
    ui.edtEditorLandmarkShortName->setEnabled(false);
    // A combo box has no read-only mode, so disabling it is what keeps the user from choosing
    // another type.
    ui.cmbEditorLandmarkType->setEnabled(false);
}

// Keeps the pointer without owning it, so the registry must outlive its use here. The rows are
// dropped because they belong to the previous modality and registry; the list stays empty until
// setAnalysis is called. Null is accepted.
void CEditorWorkTabSimple::setAnalysisData(const QString& modality, kalvora::CAnalysisData* analysisData)
{
    m_modality = modality;
    m_analysisData = analysisData;
    m_ui->tbwEditorAnalysisLandmark->setRowCount(0);
}

// Without a registry the list is filled from an empty vector, which simply clears it.
void CEditorWorkTabSimple::setAnalysis(const QString& name)
{
    updateList(m_analysisData ? m_analysisData->getSimpleLandmarkListByAnalysis(m_modality, name)
                              : QVector<QString>());
}

// Rebuilds the table from nothing on each call, in the order of the names given. Each name is
// replaced by its label for display, and the name itself is not kept in the row.
void CEditorWorkTabSimple::updateList(const QVector<QString>& names)
{
    QTableWidget* table = m_ui->tbwEditorAnalysisLandmark;
    table->setRowCount(0);
    for (const QString& name : names) {
        const int row = table->rowCount();
        table->insertRow(row);
        // The table takes ownership of the items, and setItem needs the row to exist, hence
        // insertRow first.
        table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("HL")));
        table->setItem(row, 1, new QTableWidgetItem(m_analysisData ? m_analysisData->getLandmarkLabelByName(name)
                                                                   : QString()));
    }
}

void CEditorWorkTabSimple::slotListSelectionChanged()
{
    QTableWidget* table = m_ui->tbwEditorAnalysisLandmark;
    // currentRow() is -1 when no cell is current, for instance after the table was emptied; the
    // null item then ends the slot without touching the details.
    const QTableWidgetItem* item = table->currentRow() >= 0 ? table->item(table->currentRow(), 1) : nullptr;
    if (!item || !m_analysisData)
        return;
    showLandmark(m_analysisData->getLandmarkNameByLabel(item->text()));
}

// An empty or unknown name returns early and leaves the fields as they were. The landmark is
// looked up under m_modality, so the same name can lead to another record after the modality
// changes.
void CEditorWorkTabSimple::showLandmark(const QString& name)
{
    if (name.isEmpty() || !m_analysisData)
        return;
    const kalvora::CLandmark* landmark = m_analysisData->getLandmarkByModalityAndName(m_modality, name);
    if (!landmark)
        return;
    SForm& ui = *m_ui;
    ui.edtEditorLandmarkName->setText(landmark->getLabel());
    ui.edtEditorLandmarkShortName->setText(landmark->getShortName());
    // findData gives -1 for a type index that is not among the entries, and setCurrentIndex(-1)
    // then shows no type at all.
    ui.cmbEditorLandmarkType->setCurrentIndex(ui.cmbEditorLandmarkType->findData(landmark->typeIndex()));
    ui.edtEditorLandmarkDescription->setPlainText(landmark->getDescription());
    // The picture is fitted into 240 by 240 with its proportions kept: 480 by 240 becomes 240 by
    // 120, and a small 60 by 120 grows to 120 by 240. A landmark without a picture clears the
    // label, so the previous landmark's picture does not stay.
    const QImage image = landmark->getDescriptionImage();
    if (image.isNull())
        ui.lblImage->clear();
    else
        ui.lblImage->setPixmap(QPixmap::fromImage(image.scaled(240, 240, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

// limitDescription disconnects exactly this slot, shortens the text and connects it again, so the
// shortening does not call the slot a second time. The slot passed must be the one connected in
// the constructor.
void CEditorWorkTabSimple::slotDescriptionChanged()
{
    editorworkspace::limitDescription(m_ui->edtEditorLandmarkDescription, this,
                                      &CEditorWorkTabSimple::slotDescriptionChanged);
}
