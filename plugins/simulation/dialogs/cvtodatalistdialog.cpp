/*
 * Lets the user browse the saved simulation data sets of each recordset, preview them, and add,
 * rename or delete them. Choosing a recordset in the combo box refills the table model, and
 * clicking a row redraws the preview by replaying its stored movements on the lateral photo.
 * Renaming and deleting go to the server first, and the table changes only when that succeeds.
 * Adding is merely requested by a signal, and a separate slot appends the finished record.
 */
#include "cvtodatalistdialog.h"

#include "cuifxmessagedialog.h"
#include "cvtodatanamedialog.h"
#include "cvtodatatablemodel.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "cvtostorenderer.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "tag/ctaginfo.h"
#include "tagoverlays.h"
#include "view/cview2d.h"
#include "controller/cviewtitle.h"
#include "vtostoimagefunctions.h"
#include "warpinghistorytag.h"
#include "widget/cwidget.h"
#include "translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Looked up again at each use instead of being kept in a member; the callers test the result for
// null.
kalvora::CRecordsetData* recordsetData()
{
    return kalvora::CCommonstore::getInstance().getRecordsetData();
}

// The parent widget owns the button, while the row layout only places it.
QPushButton* button(QWidget* parent, QHBoxLayout* row, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(26);
    row->addWidget(b);
    return b;
}

void setPreviewTitle(viewdeck::CView2D* view, const QString& text)
{
    if (viewdeck::CViewTitle* title = view->title()) {
        title->setText(text);
        view->setTitle(title);
    }
}

} // namespace

// The control points and settings are held as pointers and read again for each preview, so what
// they point to must live as long as the dialog can draw one.
CVTODataListDialog::CVTODataListDialog(const kalvora::CRecordset& recordset,
                                       const QVector<SVtoStoControlPoint>* controlPoints,
                                       const QVector<SVtoStoSetting>* settings, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_recordset(recordset)
    , m_pControlPoints(controlPoints)
    , m_pSettings(settings)
    , m_pModel(new CVtoDataTableModel(this))
{
    buildForm();
}

// Builds the widgets first and connects them last. The combo box is still empty here; it is filled
// when the dialog is first shown.
void CVTODataListDialog::buildForm()
{
    setObjectName(QStringLiteral("CVTODataListDialog"));
    setWindowTitle(kalvora::msg("Edit VTO/STO List"));
    setFixedWidth(714);
    resize(714, 420);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* grid = new QGridLayout(center);
    grid->setContentsMargins(20, 12, 20, 16);
    grid->setHorizontalSpacing(20);
    auto* left = new QVBoxLayout;
    auto* title = new QLabel(kalvora::msg("Recordset List"), center);
    title->setObjectName(QStringLiteral("lblVTORecordsetTitle"));
    left->addWidget(title);
    m_pCmbRecordset = new QComboBox(center);
    m_pCmbRecordset->setObjectName(QStringLiteral("cmbVTORecordset"));
    m_pCmbRecordset->setFixedHeight(26);
    m_pCmbRecordset->setItemDelegate(new QStyledItemDelegate(m_pCmbRecordset));
    left->addWidget(m_pCmbRecordset);
    m_pTable = new QTableView(center);
    m_pTable->setObjectName(QStringLiteral("tbvVTOSTO"));
    m_pTable->setFixedWidth(320);
    m_pTable->setShowGrid(false);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setModel(m_pModel);
    // The header has sections only once the model is set, so the per-column modes must come after
    // setModel(). The name column takes the width left over by the fixed 110 pixels of the date
    // column.
    m_pTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_pTable->horizontalHeader()->resizeSection(1, 110);
    left->addWidget(m_pTable);
    auto* buttons = new QHBoxLayout;
    m_pBtnAdd = button(center, buttons, kalvora::msg("Add"), "btnVTOSTOAdd");
    m_pBtnRename = button(center, buttons, kalvora::msg("Rename"), "btnVTOSTORename");
    m_pBtnDelete = button(center, buttons, kalvora::msg("Delete"), "btnVTOSTODelete");
    left->addLayout(buttons);
    grid->addLayout(left, 0, 0);
    auto* right = new QVBoxLayout;
    auto* previewTitle = new QLabel(kalvora::msg("Preview"), center);
    previewTitle->setObjectName(QStringLiteral("lblVTORecordsetImage"));
    right->addWidget(previewTitle);
    auto* preview = new QWidget(center);
    preview->setObjectName(QStringLiteral("wdgVTOSTOPreview"));
    preview->setFixedHeight(320);
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_pPreview = new viewdeck::CWidget();
    previewLayout->addWidget(m_pPreview); // the layout parents it
    m_pPreviewLayout = new viewdeck::CLayout;
    m_pPreviewLayout->setParent(this);
    // A single tile is enough, since the preview shows one photo at a time. It is placed in the
    // layout before the views are created from that layout.
    m_pPreviewLayout->createLayoutModel({viewdeck::STileInfo {QString(), QRectF(0, 0, 1, 1)}});
    m_pPreview->setLayout(m_pPreviewLayout);
    m_pPreview->createViewsByLayout();
    right->addWidget(preview);
    right->addStretch();
    grid->addLayout(right, 0, 1);
    outer->addWidget(center);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->setObjectName(QStringLiteral("buttonBox"));
    box->setFixedHeight(46);
    box->setCenterButtons(true);
    translateButtonBox(box);
    outer->addWidget(box);
    // Close has the reject role in a QDialogButtonBox, so pressing it arrives as rejected() and
    // not as accepted().
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(m_pCmbRecordset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CVTODataListDialog::slotSelectedRecordsetChanged);
    // Two slots share this name, one taking a model index and one taking a record, so the overload
    // has to be picked explicitly.
    connect(m_pTable, &QTableView::clicked, this,
            QOverload<const QModelIndex&>::of(&CVTODataListDialog::slotVtoDataSelected));
    connect(m_pBtnAdd, &QPushButton::clicked, this, &CVTODataListDialog::slotSaveVtoData);
    connect(m_pBtnRename, &QPushButton::clicked, this, &CVTODataListDialog::slotRenameVtoData);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &CVTODataListDialog::slotDeleteVtoData);
    m_pBtnRename->setEnabled(false);
    m_pBtnDelete->setEnabled(false);
}

// A show event comes again whenever a hidden dialog is reopened. The flag limits the filling to
// the first time, so the chosen recordset is not reset later.
void CVTODataListDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    if (!m_filled) {
        m_filled = true;
        fillRecordsets();
    }
}

void CVTODataListDialog::fillRecordsets()
{
    {
        // Clearing, adding the first item and setting the index can each emit currentIndexChanged,
        // which would reload the table several times over. The blocker ends with this scope, and
        // the slot is then called once by hand.
        const QSignalBlocker blocker(m_pCmbRecordset);
        m_pCmbRecordset->clear();
        int current = 0;
        if (kalvora::CRecordsetData* data = recordsetData()) {
            for (const kalvora::CRecordset& recordset : data->getRecordsets()) {
                // The count before adding is the index the item is about to get: a match on the
                // third recordset gives 2. Without a match the first entry is chosen.
                if (recordset.getRecordsetKey() == m_recordset.getRecordsetKey())
                    current = m_pCmbRecordset->count();
                m_pCmbRecordset->addItem(recordset.toString(1), QVariant::fromValue(recordset));
            }
        }
        m_pCmbRecordset->setCurrentIndex(m_pCmbRecordset->count() > 0 ? current : -1);
    }
    slotSelectedRecordsetChanged();
}

// With nothing chosen, the empty variant converts to a default-constructed recordset rather than
// failing.
kalvora::CRecordset CVTODataListDialog::currentRecordset() const
{
    return m_pCmbRecordset->currentData().value<kalvora::CRecordset>();
}

// Single selection allows at most one row here; -1 means that none is selected.
int CVTODataListDialog::selectedRow() const
{
    const QModelIndexList rows = m_pTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The cast also gives null when the selected view is missing or of another type, so callers need
// just one check.
viewdeck::CView2D* CVTODataListDialog::previewView() const
{
    return m_pPreview ? qobject_cast<viewdeck::CView2D*>(m_pPreview->selectedView()) : nullptr;
}

void CVTODataListDialog::clearPreview()
{
    viewdeck::CView2D* view = previewView();
    if (!view) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("No selected view"));
        return;
    }
    setPreviewTitle(view, QString());
    view->deleteOverlays(viewdeck::OverlayAll, QString());
    view->removeAllImage();
}

// Draws the photo as the image to be warped, with the cephalogram as an invisible layer that
// supplies the geometry. The stored history is looked up in the cephalogram's tag by the data
// set's name and replayed from the unmoved profile. The preview is cleared first, so an early
// return before the images are added leaves it empty and not showing the previous data set.
void CVTODataListDialog::showPreview(const SRecordsetVTOSTO& data)
{
    clearPreview();
    kalvora::CRecordsetData* records = recordsetData();
    viewdeck::CView2D* view = previewView();
    if (!records || !view)
        return;
    // The key comes from the record itself and not from the combo box, so the images belong to the
    // data set being shown.
    const kalvora::SRecordsetKey key = data.recordset.getRecordsetKey();
    const QVector<kalvora::CRecordsetImage> cephs =
        records->getRecordsetImagesByModality(key, QStringLiteral("Cephalo_Lateral"));
    const QVector<kalvora::CRecordsetImage> photos =
        records->getRecordsetImagesByModality(key, QStringLiteral("Photo_Lateral"));
    // Both images are required: the profile points are in cephalogram pixels, but the pixels to be
    // warped are the photo's. If there are several of a modality, the first is used.
    if (cephs.isEmpty() || photos.isEmpty())
        return;
    kalvora::CRecordsetImage ceph = cephs.first();
    kalvora::CRecordsetImage photo = photos.first();
    const QImage cephPixels = ceph.getImage(false);
    const QImage photoPixels = photo.getImage(false);
    if (cephPixels.isNull() || photoPixels.isNull())
        return;
    // The server's tags: the simulation tab may have stored the data set a moment ago.
    const QSharedPointer<kalvora::CTagInfo> cephTag = ceph.getKVATag(key, true);
    const QSharedPointer<kalvora::CTagInfo> photoTag = photo.getKVATag(key, true);
    const double cephSpacing = kalvora::getImagePixelSpacing(ceph);
    const double photoSpacing = kalvora::getImagePixelSpacing(photo);
    // These constants stand in for both file name and path, and later calls use them to address
    // each image for calibration, opacity and point mapping. The same constant must therefore be
    // used for an image throughout.
    const QString warpTarget = kalvora::CVtoStoRenderer::kWarpTargetImage;
    const QString foreground = kalvora::CVtoStoRenderer::kForegroundImage;

    viewdeck::SImageFileInfo photoInfo;
    photoInfo.strModality = QStringLiteral("Photo_Lateral");
    photoInfo.strFileName = warpTarget;
    photoInfo.strFilePath = warpTarget;
    view->addImage(photoInfo, photoPixels, viewdeck::CView2D::FitToTile);
    view->setCalValue(float(photoSpacing), warpTarget);
    if (photoTag)
        kalvora::applyImageEdit(view, photoTag->getImageInitial(), warpTarget, false);
    viewdeck::SImageFileInfo cephInfo;
    cephInfo.strModality = QStringLiteral("Cephalo_Lateral");
    cephInfo.strFileName = foreground;
    cephInfo.strFilePath = foreground;
    view->addImage(cephInfo, cephPixels, viewdeck::CView2D::FitToTile);
    view->setCalValue(float(cephSpacing), foreground);
    // Zero opacity hides the cephalogram without removing it, because mapPointsToImage() below
    // still needs it as the source image.
    view->setOpacity(0.0f, foreground);
    if (cephTag)
        kalvora::applyImageEdit(view, cephTag->getImageInitial(), foreground, false);
    setPreviewTitle(view, data.vtosto.getName());
    // The outlines and the history both come from this tag, so without it the unwarped photo and
    // its title are all that is shown.
    if (!cephTag)
        return;

    kalvora::CVtoStoOverlay overlay;
    // The overlays, image size and spacing are all set before the landmarks are extracted, because
    // that call takes no arguments and has only the overlay's own state to work from. Further
    // overlays are built only when the full set of landmarks was found.
    overlay.setSimulationOverlays(kalvora::overlaysFromTagInfo(cephTag, QStringLiteral("Cephalo_Lateral")));
    overlay.applyOverlays(kalvora::outlineOverlays(*cephTag->getSimulation(), QStringLiteral("Cephalo_Lateral")));
    overlay.setImageSize(cephPixels.size());
    overlay.setPixelSpacing(float(cephSpacing), float(cephSpacing));
    overlay.extractProfileLandmarks();
    if (overlay.hasAllLandmarks())
        overlay.buildOverlays();
    // The upper and lower profile are joined into one list, upper points first, and mapped from
    // cephalogram to photo pixels. They are set as the original keypoints before any movement is
    // applied, so they describe the starting shape.
    QVector<QVector2D> profile = overlay.findOverlay(QStringLiteral("Upper profile")).points;
    profile += overlay.findOverlay(QStringLiteral("Lower profile")).points;
    view->setWarpOriginalKeypoints(view->mapPointsToImage(profile, foreground, warpTarget), warpTarget);

    kalvora::CVtoStoMovement movement;
    movement.setModality(QStringLiteral("Cephalo_Lateral"));
    movement.setClassName(data.recordset.getClassification());
    movement.setControlPoints(m_pControlPoints);
    movement.setSettings(m_pSettings);
    // The movement receives the overlay in its unmoved state, and this must come before the loop
    // below, which applies the stored rows on top of it.
    movement.setOverlay(overlay);
    // The stored entries in their order, each applied as the live movement applies it.
    const kalvora::CTagWarpingHistoryList record = cephTag->getSimulation()->getWarpingHistoryList(data.vtosto.getName());
    for (const SWarpingHistoryItem& row : kalvora::warpingHistoryRows(record, nullptr))
        kalvora::applyWarpingHistoryRow(movement, row);
    // The renderer is a temporary that is gone after this statement, so it can point to the local
    // movement object.
    kalvora::CVtoStoRenderer(view, &movement).updateOnWarpingTarget();
}

// Rebuilds the table for the recordset in the combo box. The old preview and rows go first, so a
// missing or empty recordset leaves both blank.
void CVTODataListDialog::slotSelectedRecordsetChanged()
{
    clearPreview();
    m_pModel->clearRecordsetVTOSTO();
    const kalvora::CRecordset recordset = currentRecordset();
    // The save request carries only a name and no recordset, so adding is allowed only while the
    // list shows the dialog's own recordset.
    m_pBtnAdd->setEnabled(!recordset.isEmpty() && recordset.getRecordsetKey() == m_recordset.getRecordsetKey());
    // Clearing the model has just reset the selection, so these two buttons go off until a row is
    // clicked.
    m_pBtnRename->setEnabled(selectedRow() >= 0);
    m_pBtnDelete->setEnabled(selectedRow() >= 0);
    kalvora::CRecordsetData* data = recordsetData();
    if (!data || recordset.isEmpty())
        return;
    // Every row stores its recordset beside the entry, so previewing, renaming and deleting can
    // take the server key from the row alone.
    for (const kalvora::CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(recordset.getRecordsetKey())) {
        SRecordsetVTOSTO row;
        row.recordset = recordset;
        row.vtosto = entry;
        m_pModel->addRecordsetVTOSTO(row);
    }
}

// Appends the record as the last row without reloading the list, so the current selection and
// preview stay as they are.
void CVTODataListDialog::slotVtoDataSaved(const SRecordsetVTOSTO& data)
{
    m_pModel->addRecordsetVTOSTO(data);
}

void CVTODataListDialog::slotVtoDataSelected(const SRecordsetVTOSTO& data)
{
    // Must be set before the refresh, which compares the combo box's recordset with this one to
    // decide whether Add is enabled.
    m_recordset = data.recordset;
    slotSelectedRecordsetChanged();
}

void CVTODataListDialog::slotVtoDataSelected(const QModelIndex& index)
{
    // The refill switches these buttons off, and a click on a row is what switches them on again.
    m_pBtnRename->setEnabled(true);
    m_pBtnDelete->setEnabled(true);
    if (index.isValid())
        showPreview(m_pModel->getRecordsetVTOSTO(index.row()));
}

// Asks for a name and passes it on in a signal. No row is added here; that happens when
// slotVtoDataSaved() is called with the finished record.
void CVTODataListDialog::slotSaveVtoData()
{
    CVTODataNameDialog dialog(currentRecordset(), false, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Logsink::GetInstance().Log(getOwner(), Logsink::Info, QStringLiteral("VTO/STO saved."));
    emit signalVtoDataSaveRequest(dialog.getName());
}

void CVTODataListDialog::slotRenameVtoData()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The old record is kept as a copy because the server call needs it to find the entry, and the
    // signal still reports it after the row has been overwritten.
    const SRecordsetVTOSTO oldData = m_pModel->getRecordsetVTOSTO(row);
    CVTODataNameDialog dialog(oldData.recordset, true, this);
    dialog.setName(oldData.vtosto.getName());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Starting from a copy changes the name alone, so the recordset and the creation date carry
    // over.
    SRecordsetVTOSTO newData = oldData;
    newData.vtosto.setName(dialog.getName());
    kalvora::CRecordsetData* data = recordsetData();
    // Zero means success, and a missing data object counts as failure. In either failing case the
    // method returns before touching the model, so the table keeps the old name.
    if (!data || data->updateRecordsetVTOSTODataOnServer(oldData.recordset.getRecordsetKey(), oldData.vtosto,
                                                         newData.vtosto) != 0) {
        kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg("Failed to rename the VTO/STO data."), 2, this);
        return;
    }
    m_pModel->updateRecordsetVTOSTO(row, newData);
    emit signalVtoDataUpdated(oldData, newData);
}

void CVTODataListDialog::slotDeleteVtoData()
{
    const int answer = kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg("Are you sure you want to delete it?"), 2, this,
                                               true, true);
    if (answer != QDialog::Accepted)
        return;
    // The row is read after the question has been answered, and with nothing selected the method
    // ends without a message.
    const int row = selectedRow();
    if (row < 0)
        return;
    // Copied before the deletion, since the row no longer exists when the signal reports what was
    // removed.
    const SRecordsetVTOSTO removed = m_pModel->getRecordsetVTOSTO(row);
    kalvora::CRecordsetData* data = recordsetData();
    // The server entry is found by recordset key and name, not by row number. On failure the row
    // stays in the table.
    if (!data || data->removeRecordsetVTOSTODataByNameFromServer(removed.recordset.getRecordsetKey(),
                                                                 removed.vtosto.getName()) != 0) {
        kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg("Failed to delete the VTO/STO data."), 2, this);
        return;
    }
    m_pModel->deleteRecordsetVTOSTO(row);
    emit signalVtoDataRemoved(removed);
    // Reloads the list and clears the preview, which would otherwise go on showing the deleted
    // data set. It also disables Rename and Delete, as no row is selected any more.
    slotSelectedRecordsetChanged();
}
