#include "cimageimportdialog.h"
#include "cdurablefile.h"

#include "ccreatebase.h"
#include "createoutcome.h"

#include "dicomtext.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "boundedpicture.h"
#include "ccontrolitemimagelist.h"
#include "ccontrolitemrecordsetimport.h"
#include "cdicomimage.h"
#include "cemailsenddialog.h"
#include "cfileinformationdialog.h"
#include "cimageexportdialog.h"
#include "cimportimagelistwidget.h"
#include "cimportsaverequests.h"
#include "cmanagerecordsetguide.h"
#include "cpatientsmartrecordset.h"
#include "cimageeditdialog.h"
#include "crecordsetadddialog.h"
#include "crecordsetimagelistwidgetitem.h"
#include "crecordsetlistwidgetitem.h"
#include "ctagbridge.h"
#include "tag/ctagfilemanager.h"
#include "transfer/coutbox.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "data/recordset/crecordsetdata.h"
#include "dicom/dicomimagefile.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "kpdicomfile.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "sthumbnailinfo.h"
#include "sthumbnailstyle.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cdurablegroup.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "userfolders.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <utility>
#include <QFrame>
#include <QGridLayout>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QtConcurrent>

#include <functional>
#include <memory>


using kalvora::CRecordset;
using kalvora::CRecordsetImage;
using kalvora::SRecordsetKey;
using kpquellarclient::x9ds::SImageInfo;

// The 3D model placeholders of a static library.
static void initImageImportResources() { Q_INIT_RESOURCE(imageimport); }

namespace {

kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

using kalvora::msg;

const QStringList& acceptedSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("DCM"), QStringLiteral("PNG"),  QStringLiteral("TIF"),
                                         QStringLiteral("TIFF"), QStringLiteral("JPG"), QStringLiteral("JPEG"),
                                         QStringLiteral("BMP"), QStringLiteral("STL")};
    return suffixes;
}

bool isModelSlot(int index) { return index == kalvora::eImageTypeModel3DUpper || index == kalvora::eImageTypeModel3DLower; }

QString chartNumber()
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    QString chartNo = hub.getPatientData() ? hub.getPatientData()->getPatientInfo().getChartNo() : QString();
    if (chartNo.isEmpty() && hub.getRecordsetData())
        chartNo = hub.getRecordsetData()->getChartNo();
    return chartNo;
}

QString imagesPath(const QString& name) { return kalvora::getImagesFolder() + QLatin1Char('/') + name; }

// The side a slot's preview is decoded to: twice its thumbnail's, for the
// smooth scaling of the upload thumbnail.
constexpr int kPreviewSide = 360;

// An image slot takes a picture or a DICOM image; the preview when the file
// decodes, at preview size: no full-size picture is made or kept, and what a
// viewer could not open (past the bound of its kind) is refused.
QImage decodePreview(const QString& path, bool* dicom)
{
    *dicom = false;
    if (!kalvora::isDicomFileContent(path))
        return kalvora::readPicturePreview(path, kPreviewSide);
    if (const QSharedPointer<kalvora::CDicomImage> image = kalvora::CDicomImage::create(path)) {
        const QImage picture = image->toPreview(kPreviewSide, 0, 0);
        if (!picture.isNull()) {
            *dicom = true;
            return picture;
        }
    }
    return kalvora::readPicturePreview(path, kPreviewSide);
}

// The image's own thumbnail for its upload as JPEG bytes, made from the
// decode of the drop; empty when it cannot be encoded. Runs beside the drop.
QByteArray encodeImportThumbnail(const QImage& picture)
{
    constexpr int kThumbnailSize = 180;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)
        || !picture.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(&buffer, "JPG"))
        return QByteArray();
    return bytes;
}

// The upload thumbnail in the program's temporary folder, once it is made;
// empty when there is none or it cannot be written.
QString writeImportThumbnail(const QString& imagePath, QFuture<QByteArray> made)
{
    made.waitForFinished();
    const QByteArray jpeg = made.resultCount() > 0 ? made.result() : QByteArray();
    if (jpeg.isEmpty())
        return QString();
    QDir().mkpath(kalvora::getTempFolder());
    const QString path =
        kalvora::getTempFolder() + QLatin1Char('/') + QFileInfo(imagePath).completeBaseName() + QStringLiteral("_import_t.jpg");
    QString error;
    if (!kalvora::CDurableFile::writeWhole(path, jpeg, &error)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Failed to save thumbnail: %1: %2").arg(path, error));
        return QString();
    }
    return path;
}

QFrame* horizontalLine(const char* name)
{
    auto* line = new QFrame;
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

// A scroll area of thumbnails, its grid in *layout.
QScrollArea* thumbnailArea(const char* areaName, const char* contentsName, const char* layoutName, QGridLayout** layout)
{
    auto* area = new QScrollArea;
    area->setObjectName(QLatin1String(areaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* contents = new QWidget;
    contents->setObjectName(QLatin1String(contentsName));
    *layout = new QGridLayout(contents);
    (*layout)->setObjectName(QLatin1String(layoutName));
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(20, 16, 20, 16);
    area->setWidget(contents);
    return area;
}

QSizePolicy verticalStretch()
{
    QSizePolicy stretch(QSizePolicy::Preferred, QSizePolicy::Preferred);
    stretch.setVerticalStretch(1);
    return stretch;
}

} // namespace

CImageImportDialog::CImageImportDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    initImageImportResources();
    setObjectName(QStringLiteral("CImageImportDialog"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint);
    resize(1000, 693);
    setMinimumSize(1000, 693);
    setSizeGripEnabled(true);
    setModal(true);
    setupControls();
    showMaximized();
    makeClean();
}

CImageImportDialog::~CImageImportDialog()
{
    // What a Save kept and could not finish is the outbox's now (the program may be ending).
    for (auto it = m_keptImports.cbegin(); it != m_keptImports.cend(); ++it)
        CRecordsetImage::holdImport(it.key(), false);
    clearPendingChanges();
}

QString CImageImportDialog::makeLocalFileName(const QDateTime& when, const QString& suffix)
{
    return QStringLiteral("%1.%2").arg(QLocale::c().toString(when, QStringLiteral("dd_HHmmss_zzz_zzz")), suffix);
}

// --- form -----------------------------------------------------------------------------

void CImageImportDialog::setupControls()
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* controlPanel = new QWidget;
    controlPanel->setObjectName(QStringLiteral("wdgControlPanel"));
    controlPanel->setFixedWidth(300);
    m_pGrlControlPanel = new QVBoxLayout(controlPanel);
    m_pGrlControlPanel->setObjectName(QStringLiteral("grlControlPanel"));
    m_pGrlControlPanel->setSpacing(0);
    m_pGrlControlPanel->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(controlPanel, 0, 0, 4, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    const int side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    right->setContentsMargins(side, 0, side, style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
    grid->addLayout(right, 0, 1);
    right->addWidget(createThumbnailListView());
    right->addWidget(horizontalLine("lineDialogHorizontal_3"));
    right->addWidget(createSaveRestoreRow());
    right->addWidget(createThumbnailContainer());

    setWindowTitle(msg("MANAGE RECORDSETS"));
    createControlPanel();

    resetThumbnailSlots();
    initThumbnailSize();

    connect(this, &CImageImportDialog::signalAddRecordsetImageComplete, this,
            &CImageImportDialog::slotAddRecordsetImageComplete);
    connect(m_pBtnSave, &QPushButton::clicked, this, &CImageImportDialog::slotRecordsetSave);
    connect(m_pBtnRestore, &QPushButton::clicked, this, &CImageImportDialog::slotRecordsetRestore);
    connect(m_pSldSize, &QSlider::valueChanged, this, &CImageImportDialog::slotThumbSliderChanged);
    connect(m_pBtnSizeUp, &QPushButton::clicked, this, &CImageImportDialog::slotThumbSizeUp);
    connect(m_pBtnSizeDn, &QPushButton::clicked, this, &CImageImportDialog::slotThumbSizeDn);
    reloadRecordsetList();
    connect(this, &CImageImportDialog::signalUpdateProgress, this, &CImageImportDialog::slotUpdateProgress);
    connect(this, &CImageImportDialog::signalFinishProgress, this, &CImageImportDialog::slotFinishProgress);
    connect(this, &CImageImportDialog::signalStartProgress, this, &CImageImportDialog::slotStartProgress);
}

// The image slots' list, above the Save row.
QWidget* CImageImportDialog::createThumbnailListView()
{
    auto* listView = new QWidget;
    listView->setObjectName(QStringLiteral("wdgThumbnailListView"));
    listView->setSizePolicy(verticalStretch());
    auto* listViewLayout = new QVBoxLayout(listView);
    listViewLayout->setSpacing(0);
    listViewLayout->setContentsMargins(0, 0, 0, 0);
    QScrollArea* slotsArea = thumbnailArea("scrollArea", "scrollAreaWidgetContents", "grlThumbnailListView",
                                           &m_pGrlThumbnailListView);
    slotsArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    listViewLayout->addWidget(slotsArea);
    return listView;
}

QWidget* CImageImportDialog::createSaveRestoreRow()
{
    auto* saveRestore = new QWidget;
    saveRestore->setObjectName(QStringLiteral("wdgSaveRestore"));
    auto* saveRestoreLayout = new QHBoxLayout(saveRestore);
    saveRestoreLayout->setSpacing(6);
    saveRestoreLayout->setContentsMargins(20, 9, 9, 9);
    m_pBtnSave = new QPushButton(msg("Save"));
    m_pBtnSave->setObjectName(QStringLiteral("btnRSSave"));
    m_pBtnRestore = new QPushButton(msg("Restore"));
    m_pBtnRestore->setObjectName(QStringLiteral("btnRSRestore"));
    for (QPushButton* button : {m_pBtnSave, m_pBtnRestore}) {
        button->setMinimumWidth(140);
        button->setAutoDefault(false);
        saveRestoreLayout->addWidget(button);
    }
    saveRestoreLayout->addStretch();
    return saveRestore;
}

// The thumbnails of the recordset's images, with the info line and the size slider.
QWidget* CImageImportDialog::createThumbnailContainer()
{
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("wdgThumbnailContainer"));
    container->setSizePolicy(verticalStretch());
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setSpacing(0);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addWidget(horizontalLine("lineDialogHorizontal_1"));
    containerLayout->addWidget(thumbnailArea("scrollArea_2", "wdgThumbnail", "grlThumbnail", &m_pGrlThumbnail));
    containerLayout->addWidget(horizontalLine("lineDialogHorizontal_2"));
    auto* resize = new QWidget;
    resize->setObjectName(QStringLiteral("wdgThumbnailResize"));
    resize->setFixedHeight(40);
    auto* resizeLayout = new QHBoxLayout(resize);
    m_pLblInfo = new QLabel;
    m_pLblInfo->setObjectName(QStringLiteral("lblThumbnailImageInfo"));
    m_pLblInfo->setFixedHeight(24);
    m_pLblInfoText = new QLabel;
    m_pLblInfoText->setObjectName(QStringLiteral("lblThumbnailImageInfoText"));
    resizeLayout->addWidget(m_pLblInfo);
    resizeLayout->addWidget(m_pLblInfoText);
    resizeLayout->addStretch();
    m_pBtnSizeDn = new QPushButton;
    m_pBtnSizeDn->setObjectName(QStringLiteral("btnThumbnailSizeDn"));
    m_pSldSize = new QSlider(Qt::Horizontal);
    m_pSldSize->setObjectName(QStringLiteral("sldThumbnailSize"));
    m_pSldSize->setMaximumWidth(160);
    m_pBtnSizeUp = new QPushButton;
    m_pBtnSizeUp->setObjectName(QStringLiteral("btnThumbnailSizeUp"));
    for (QPushButton* button : {m_pBtnSizeDn, m_pBtnSizeUp}) {
        button->setFixedSize(24, 24);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        const QLatin1String kind(button == m_pBtnSizeDn ? "zoomout" : "zoomin");
        QIcon icon;
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_normal.png").arg(kind));
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_over.png").arg(kind), QSize(), QIcon::Active);
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_pressed.png").arg(kind), QSize(), QIcon::Selected);
        button->setIcon(icon);
        button->setIconSize(QSize(24, 24));
    }
    resizeLayout->addWidget(m_pBtnSizeDn);
    resizeLayout->addWidget(m_pSldSize);
    resizeLayout->addWidget(m_pBtnSizeUp);
    containerLayout->addWidget(resize);
    return container;
}

// The control panel: the recordset list and the image list, and the slots' guide.
void CImageImportDialog::createControlPanel()
{
    auto* panel = new CUIFXControlPanel(this);
    m_pGrlControlPanel->addWidget(panel);
    auto* recordsets = new CUIFXControlPanelitemContainer(msg("RECORDSET"), 1);
    panel->addItem(recordsets);
    m_pRecordsetItem = new CControlitemRecordsetImport;
    m_pRecordsetItem->setOwner(getOwner());
    recordsets->addItem(m_pRecordsetItem);
    createRecordsetContainer();
    createImageListContainer(panel);
    panel->addStretch();

    createThumbnailWidget();
    m_pGuide = new CManageRecordsetGuide;
    m_pGrlThumbnailListView->addWidget(m_pThumbnailWidget, 0, 0, Qt::AlignTop);
    m_pGrlThumbnailListView->addWidget(m_pGuide, 1, 0);
    m_pGuide->hide();
}

void CImageImportDialog::createRecordsetContainer()
{
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        for (const CRecordset& recordset : data->getRecordsets())
            m_pRecordsetItem->addRecordset(recordset);
        connect(data, &kalvora::CRecordsetData::signalRecordsetImageListUpdated, this,
                &CImageImportDialog::slotRecordsetImageListUpdated);
    }
    connect(m_pRecordsetItem, &CControlitemRecordsetImport::signalRecordsetAdd, this,
            &CImageImportDialog::slotRecordsetAdd);
    connect(m_pRecordsetItem, &CControlitemRecordsetImport::signalRecordsetEdit, this,
            &CImageImportDialog::slotRecordsetEdit);
    connect(m_pRecordsetItem, &CControlitemRecordsetImport::signalRecordsetDelete, this,
            &CImageImportDialog::slotRecordsetDelete);
    connect(m_pRecordsetItem, &CControlitemRecordsetImport::signalRecordsetSelected, this,
            &CImageImportDialog::slotRecordsetSelected);
    connect(m_pRecordsetItem, &CControlitemRecordsetImport::signalCurrentItemChanged, this,
            &CImageImportDialog::slotRecordsetCurrentItemChagned);
}

void CImageImportDialog::createImageListContainer(CUIFXControlPanel* panel)
{
    auto* images = new CUIFXControlPanelitemContainer(msg("IMAGE LIST"), 1);
    panel->addItem(images);
    m_pImageListItem = new CControlitemImageList(m_pGrlThumbnail, this);
    m_pImageListItem->setOwner(getOwner());
    images->addItem(m_pImageListItem);
    connect(m_pImageListItem, &CControlitemImageList::signalSmartRecordset, this, &CImageImportDialog::slotSmartRecordset);
    connect(m_pImageListItem, &CControlitemImageList::signalRecordsetAdded, this, &CImageImportDialog::slotRecordsetAdded);
    connect(m_pImageListItem, &CControlitemImageList::signalDeleteServerImage, this,
            &CImageImportDialog::slotDeleteServerImage);
}

void CImageImportDialog::createThumbnailWidget()
{
    m_pThumbnailWidget = new CThumbnailWidget(SThumbnailStyle(), this, new CImportImageListWidget);
    m_pThumbnailWidget->hideTitle();
    m_pThumbnailWidget->setWrapping(true);
    m_pThumbnailWidget->listWidget()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalItemClicked, this,
            &CImageImportDialog::slotRecordsetImageClicked);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalDrop, this, &CImageImportDialog::slotDrop);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalContextMenu, this, &CImageImportDialog::slotContextMenu);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalCurrentItemChanged, this,
            &CImageImportDialog::slotCurrentItemChanged);
}

void CImageImportDialog::setSaveRestoreEnabled(bool enabled)
{
    m_pBtnSave->setEnabled(enabled);
    m_pBtnRestore->setEnabled(enabled);
}

void CImageImportDialog::resetThumbnailSlots()
{
    m_pThumbnailWidget->clear();
    if (m_pGuide) {
        kalvora::CRecordsetData* data = hubRecordsets();
        if (!data || data->getRecordsets().isEmpty()) {
            m_pGuide->show();
            m_pThumbnailWidget->hide();
            return;
        }
        m_pGuide->hide();
        m_pThumbnailWidget->show();
    }
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    QList<QString> box = settings->getSharingSettingData()->getView()->getImageModalityBox();
    kalvora::CSharingSettingData::CView::correctImageModalityBoxForCompatibility(box);
    for (QString modality : box) {
        if (modality == QLatin1String("3D_Photo"))
            modality = QStringLiteral("Photo_3D");
        CRecordsetImage slot;
        slot.setModality(modality);
        slot.setThumbnailImage(CThumbnailManager::getDefaultThumbnail(modality));
        m_pThumbnailWidget->addRecordsetImage(slot);
    }
}

void CImageImportDialog::initThumbnailSize()
{
    m_pSldSize->setRange(0, 6);
    m_pSldSize->setTickInterval(1);
    m_pSldSize->setPageStep(1);
    float ratio = 1.0f;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        ratio = settings->getLocalSettingData()->getPatientThumbnailZoomValue().toFloat();
    applyThumbnailRatio(ratio);
    const QSignalBlocker blocker(m_pSldSize);
    m_pSldSize->setValue(int((ratio * 100.0f - 40.0f) / 20.0f));
}

void CImageImportDialog::applyThumbnailRatio(float ratio)
{
    m_pThumbnailWidget->setThumbnailRatio(ratio);
    if (m_pImageListItem)
        m_pImageListItem->setThumbnailRatio(ratio);
}

void CImageImportDialog::slotThumbSliderChanged(int value)
{
    const float ratio = (float(value) * 20.0f + 40.0f) / 100.0f;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        settings->getLocalSettingData()->setPatientThumbnailZoomValue(QString::number(double(ratio), 'g', 6));
    applyThumbnailRatio(ratio);
}

void CImageImportDialog::slotThumbSizeUp() { m_pSldSize->setValue(m_pSldSize->value() + 1); }

void CImageImportDialog::slotThumbSizeDn() { m_pSldSize->setValue(m_pSldSize->value() - 1); }

void CImageImportDialog::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta > 100)
        slotThumbSizeUp();
    else if (delta < -100)
        slotThumbSizeDn();
}

void CImageImportDialog::closeEvent(QCloseEvent* event)
{
    // The dialog stays while a Save carries its changes out.
    if (!m_pRequests && confirmUnsavedChanges(false))
        event->accept();
    else
        event->ignore();
}

void CImageImportDialog::reject()
{
    if (!m_pRequests && confirmUnsavedChanges(false))
        CUIFXDialogBase::reject();
}

void CImageImportDialog::slotCurrentItemChanged(QListWidgetItem*, QListWidgetItem*) {}

// --- recordsets and lists ---------------------------------------------------------------

CRecordset CImageImportDialog::currentRecordset() const { return m_pRecordsetItem->getCurrentRecordset(); }

bool CImageImportDialog::hasCurrentRecordset() const { return !currentRecordset().getStage().isEmpty(); }

QListWidgetItem* CImageImportDialog::recordsetRowOf(const SRecordsetKey& key) const
{
    auto* list = m_pRecordsetItem->findChild<QListWidget*>(QStringLiteral("lstControlRecordset"));
    for (int row = 0; list && row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (const auto* recordset = dynamic_cast<const CRecordsetListWidgetItem*>(item)) {
            if (recordset->getRecordset().getRecordsetKey() == key)
                return list->item(row);
        }
    }
    return nullptr;
}

void CImageImportDialog::slotRecordsetSelected()
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("slotRecordsetSelected"));
    if (m_pReselectItem)
        return;
    // A keyboard or programmatic change reports the selection before the
    // current row: ask here, so the changes are not dropped unasked.
    if (m_bModified && currentRecordset().getRecordsetKey() != m_currentKey) {
        QListWidgetItem* previous = recordsetRowOf(m_currentKey);
        if (!confirmUnsavedChanges(false)) {
            m_pReselectItem = previous;
            QTimer::singleShot(10, this, &CImageImportDialog::slotRecordsetSelectItemDelayed);
            return;
        }
    }
    makeClean();
    resetThumbnailSlots();
    const CRecordset recordset = currentRecordset();
    if (!recordset.getStage().isEmpty()) {
        m_pThumbnailWidget->setThumbnailsDisabled(false);
        downloadRecordsetImageList(recordset.getRecordsetKey());
        updateThumbnailList(recordset.getRecordsetKey());
        reloadServerImageList();
        handServerImagesToList();
    } else if (!hubRecordsets() || hubRecordsets()->getRecordsets().isEmpty()) {
        m_pThumbnailWidget->setThumbnailsDisabled(true);
    }
}

void CImageImportDialog::downloadRecordsetImageList(const SRecordsetKey& key)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("downloadRecordsetImageList"));
    CRecordset recordset = currentRecordset();
    if (key != recordset.getRecordsetKey()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("recordset key not match"));
        return;
    }
    kalvora::CThumbnailManager::downloadRecordsetThumbnails(recordset);
    m_vecRecordsetImages = hubRecordsets() ? hubRecordsets()->getRecordsetImages(key) : QVector<CRecordsetImage>();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Vec of recordset image size: %1").arg(m_vecRecordsetImages.size()));
}

void CImageImportDialog::updateThumbnailList(const SRecordsetKey&)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("updateThumbnailList"));
    if (!m_pThumbnailWidget || (m_pProgressDialog && m_pProgressDialog->isVisible()))
        return;
    resetThumbnailSlots();
    for (CRecordsetImage& image : m_vecRecordsetImages) {
        const int server = indexOfServerImage(image.getFileName());
        if (server >= 0 && !m_vecServerImages.at(server).dtAcqTime.isEmpty())
            image.setImportedDateTime(QDateTime::fromString(m_vecServerImages.at(server).dtAcqTime, Qt::ISODate));
        m_pThumbnailWidget->updateRecordsetImage(image);
    }
}

void CImageImportDialog::reloadServerImageList()
{
    const QString chartNo = chartNumber();
    m_vecServerImages.clear();
    m_lstUnassignedImages.clear();
    kalvora::CRecordsetData* data = hubRecordsets();
    // One read of the list serves the dialog, its thumbnails and the hub's
    // list of the patient.
    int listed = -1;
    if (data && data->getChartNo() == chartNo) {
        listed = data->downloadPatientImageList();
        m_vecServerImages = data->getPatientImageList();
    } else {
        listed = kalvora::CFileTransferHelper::getPatientImageList(kalvora::CCommonstore::getInstance().getHttpClient(),
                                                                   chartNo, &m_vecServerImages);
    }
    if (listed == 0)
        CThumbnailManager::downloadThumbnailsOfImages(chartNo, m_vecServerImages);
    if (listed != 0 || !data)
        return;
    const QVector<CRecordset> recordsets = data->getRecordsets();
    for (const SImageInfo& info : qAsConst(m_vecServerImages)) {
        if (m_lstUnassignedImages.contains(info.strImgFileName, Qt::CaseInsensitive))
            continue;
        bool assigned = false;
        for (const CRecordset& recordset : recordsets) {
            if (!data->getRecordsetImageByFileName(recordset.getRecordsetKey(), info.strImgFileName)
                     .getFileName()
                     .isEmpty()) {
                assigned = true;
                break;
            }
        }
        if (!assigned)
            m_lstUnassignedImages.append(info.strImgFileName);
    }
}

void CImageImportDialog::handServerImagesToList()
{
    if (m_pImageListItem)
        m_pImageListItem->setServerImageList(m_vecServerImages, m_lstUnassignedImages);
}

void CImageImportDialog::slotUpdateServerImageList() { handServerImagesToList(); }

void CImageImportDialog::reloadRecordsetList()
{
    m_pRecordsetItem->clearRecordsets();
    m_pReselectItem = nullptr;
    kalvora::CRecordsetData* data = hubRecordsets();
    const QVector<CRecordset> recordsets = data ? data->getRecordsets() : QVector<CRecordset>();
    if (!recordsets.isEmpty()) {
        m_pThumbnailWidget->setThumbnailsDisabled(false);
        for (const CRecordset& recordset : recordsets)
            m_pRecordsetItem->addRecordset(recordset);
        m_pRecordsetItem->selectCurrentRecordset();
    } else {
        m_pThumbnailWidget->setThumbnailsDisabled(true);
        resetThumbnailSlots();
        reloadServerImageList();
        handServerImagesToList();
    }
}

void CImageImportDialog::selectRecordset(const CRecordset& recordset)
{
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return;
    m_pRecordsetItem->clearRecordsets();
    const QVector<CRecordset> recordsets = data->getRecordsets();
    for (int i = 0; i < recordsets.size(); ++i) {
        m_pRecordsetItem->addRecordset(recordsets.at(i));
        if (recordsets.at(i).getRecordsetKey() == recordset.getRecordsetKey())
            data->setSelectedRecordsetIdx(i);
    }
    m_pRecordsetItem->selectCurrentRecordset();
}

int CImageImportDialog::indexOfServerImage(const QString& fileName) const
{
    for (int i = 0; i < m_vecServerImages.size(); ++i)
        if (m_vecServerImages.at(i).strImgFileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int CImageImportDialog::indexOfRecordsetImage(const QString& fileName) const
{
    for (int i = 0; i < m_vecRecordsetImages.size(); ++i)
        if (m_vecRecordsetImages.at(i).getFileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int CImageImportDialog::indexOfModality(const QString& modality) const
{
    for (int i = 0; i < m_vecRecordsetImages.size(); ++i)
        if (m_vecRecordsetImages.at(i).getModality().compare(modality, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CImageImportDialog::slotRecordsetImageListUpdated(QString, SRecordsetKey key)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("slotRecordsetImageListUpdated"));
    updateThumbnailList(key);
}

void CImageImportDialog::slotRecordsetAdd()
{
    if (!confirmUnsavedChanges(true))
        return;
    m_pRecordsetItem->setEnabled(false);
    CRecordsetAddDialog dialog(0, parentWidget());
    dialog.setOwner(getOwner());
    if (dialog.exec() == QDialog::Accepted) {
        if (kalvora::CRecordsetData* data = hubRecordsets())
            data->loadRecordsetsFromServer();
        selectRecordset(dialog.getRecordset());
    }
    m_pRecordsetItem->setEnabled(true);
}

void CImageImportDialog::slotRecordsetEdit(CRecordset recordset)
{
    if (!confirmUnsavedChanges(true))
        return;
    m_pRecordsetItem->setEnabled(false);
    m_pRecordsetItem->editRecordset(recordset);
    m_pRecordsetItem->setEnabled(true);
}

void CImageImportDialog::slotRecordsetDelete(CRecordset recordset)
{
    m_pRecordsetItem->setEnabled(false);
    m_pRecordsetItem->deleteRecordset(recordset);
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        for (const CRecordset& each : data->getRecordsets()) {
            data->loadRecordsetImagesFromServer(each.getRecordsetKey());
            data->loadRecordsetVTOSTODataListFromServer(each.getRecordsetKey());
        }
    }
    reloadRecordsetList();
    m_pRecordsetItem->setEnabled(true);
}

void CImageImportDialog::slotRecordsetAdded() { reloadRecordsetList(); }

void CImageImportDialog::slotSmartRecordset(CThumbPane* pane)
{
    if (!pane || !confirmUnsavedChanges(true))
        return;
    CThumbSet* panes = m_pImageListItem->thumbSet();
    const int index = panes->indexOfPane(pane->getName(), nullptr);
    std::unique_ptr<CPatientSmartRecordset> dialog(
        m_pImageListItem->createSmartRecordset(index >= 0 ? panes->getPane(index) : nullptr));
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return;
    kalvora::CRecordsetData* data = hubRecordsets();
    const CRecordset recordset = dialog->getRecordset();
    const int result = data ? data->addRecordsetToServer(recordset) : -1;
    if (result != 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Failed to add the smart recordset: %1").arg(result));
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The recordset could not be added."), 2, this);
        return;
    }
    data->loadRecordsetsFromServer();
    selectRecordset(recordset);
    for (const CRecordsetImage& image : dialog->getImages()) {
        if (image.getFileName().isEmpty())
            continue;
        CRecordsetImage target;
        target.setModality(image.getModality());
        for (int row = 0; row < m_pThumbnailWidget->listWidget()->count(); ++row) {
            const CRecordsetImage slot = slotImageOf(m_pThumbnailWidget->listWidget()->item(row));
            if (slot.getModality() == image.getModality()) {
                target = slot;
                break;
            }
        }
        registerServerImage(image.getFileName(), target, false);
    }
    updateThumbnailList(m_currentKey);
    kalvora::CPatientData* patients = kalvora::CCommonstore::getInstance().getPatientData();
    const QString race = dialog->getRace();
    if (patients && race.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) {
        kalvora::CPatientInfo patient = patients->getPatientInfo();
        patient.setRace(race);
        patients->setPatientInfo(patient);
        if (patients->updatePatientOnServer(patient.getChartNo(), patient) != 0)
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("Failed to store the race of patient %1").arg(patient.getChartNo()));
    }
}

void CImageImportDialog::slotRecordsetCurrentItemChagned(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (m_pReselectItem)
        return; // already refused; the old row comes back
    if (!m_bModified || !current)
        return;
    const auto* row = dynamic_cast<const CRecordsetListWidgetItem*>(current);
    if (row && row->getRecordset().getRecordsetKey() == m_currentKey)
        return;
    if (!confirmUnsavedChanges(false)) {
        m_pReselectItem = previous;
        QTimer::singleShot(10, this, &CImageImportDialog::slotRecordsetSelectItemDelayed);
    }
}

void CImageImportDialog::slotRecordsetSelectItemDelayed()
{
    if (!m_pReselectItem)
        return;
    m_pRecordsetItem->selectItem(m_pReselectItem);
    m_pReselectItem = nullptr;
}

// --- adding and removing ---------------------------------------------------------------

CRecordsetImage CImageImportDialog::slotImageOf(const QListWidgetItem* item)
{
    const auto* slot = dynamic_cast<const CRecordsetImageListWidgetItem*>(item);
    return slot ? slot->getRecordsetImage() : CRecordsetImage();
}

void CImageImportDialog::slotRecordsetImageClicked(QListWidgetItem* item)
{
    if (!item || !slotImageOf(item).getFileName().isEmpty())
        return;
    m_pThumbnailWidget->listWidget()->clearSelection();
    slotChooseFile(item);
}

void CImageImportDialog::slotChooseFile(QListWidgetItem* item)
{
    const CRecordsetImage slot = slotImageOf(item);
    const int index = kalvora::imageTypeFromString(slot.getModality());
    if (index == kalvora::eImageTypePhoto3D)
        show3DPhotoNotice();
    else if (isModelSlot(index))
        chooseModelFile(item);
    else
        chooseImageFile(slot);
}

void CImageImportDialog::show3DPhotoNotice()
{
    kalvora::showMessageBox(
        msg("Information"),
        msg("3D Photo cannot be imported. Please use 'Create 3D Photo' to create a 3D Photo."), 1, this);
}

void CImageImportDialog::showUnsupportedFormat()
{
    kalvora::showMessageBox(QStringLiteral("WARNING"), msg("This file format is not supported."), 2, this);
}

void CImageImportDialog::chooseImageFile(const CRecordsetImage& slotImage)
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    const QString folder =
        kalvora::getFileDialogStartFolder(settings ? settings->getLocalSettingData()->getLastSelectedPath() : QString());
    const QString path = QFileDialog::getOpenFileName(
        this, msg("Image"), folder, msg("Images") + QStringLiteral(" (*.bmp *.png *.jpeg *.jpg *.dcm *.tif *.tiff)"));
    if (path.isEmpty())
        return;
    if (settings)
        settings->getLocalSettingData()->setLastSelectedPath(QFileInfo(path).absolutePath());
    if (isSupportedImageFile(path))
        importLocalFile(slotImage, path);
}

void CImageImportDialog::chooseModelFile(QListWidgetItem* slotItem)
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    const QString folder =
        kalvora::getFileDialogStartFolder(settings ? settings->getLocalSettingData()->getLastSelectedPath() : QString());
    const QString path =
        QFileDialog::getOpenFileName(this, msg("Image"), folder, msg("Images") + QStringLiteral(" (*.stl)"));
    if (path.isEmpty())
        return;
    if (settings)
        settings->getLocalSettingData()->setLastSelectedPath(QFileInfo(path).absolutePath());
    importModelFile(path, slotItem);
}

bool CImageImportDialog::isSupportedImageFile(const QString& path)
{
    if (acceptedSuffixes().contains(QFileInfo(path).suffix().toUpper()))
        return true;
    showUnsupportedFormat();
    return false;
}

bool CImageImportDialog::importLocalFile(CRecordsetImage slotImage, const QString& path)
{
    // A file that does not decode, or that cannot be copied, is refused
    // before anything changes.
    bool dicom = false;
    QImage preview = kalvora::decodeAwayFromUiThread([&path, &dicom]() { return decodePreview(path, &dicom); });
    if (preview.isNull()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Not a picture or DICOM image: %1").arg(path));
        showUnsupportedFormat();
        return false;
    }
    QDir().mkpath(kalvora::getImagesFolder());
    QDateTime now = QDateTime::currentDateTime();
    QString newName = makeLocalFileName(now, QFileInfo(path).suffix());
    while (QFileInfo::exists(imagesPath(newName))) { // two imports in one millisecond
        QThread::msleep(1);
        now = QDateTime::currentDateTime();
        newName = makeLocalFileName(now, QFileInfo(path).suffix());
    }
    const QString copy = imagesPath(newName);
    // No sync for each file: the Save makes them durable at once.
    kalvora::CDurableGroup dropped;
    const kalvora::CDurableGroup::CScope droppedScope(&dropped);
    if (!dropped.copy(path, copy)) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Failed to copy %1 to %2").arg(path, copy));
        QFile::remove(copy);
        showUnsupportedFormat();
        return false;
    }

    markModified();
    if (!slotImage.getFileName().isEmpty())
        removeFromCurrentRecordset(slotImage);

    const int index = kalvora::imageTypeFromString(slotImage.getModality());
    SImageInfo server;
    server.strImgFileName = newName;
    kalvora::CFileTransferHelper::getPhotoTypeName(index, &server.modality, &server.strAcqMode);
    server.dtAcqTime = now.toString(Qt::ISODate);
    if (dicom)
        server.dtAcqTime = kalvora::readDicomDateTime(copy).toString(Qt::ISODateWithMs);

    const QImage thumbnail = preview.scaled(180, 180, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Save sends this one; the worker holds the full decode until it is made.
    const QFuture<QByteArray> uploadThumbnail = QtConcurrent::run(encodeImportThumbnail, preview);
    preview = QImage();
    const QString plainThumbnail = imagesPath(CThumbnailManager::getThumbnailFileName(newName, SRecordsetKey()));
    const QString keyedThumbnail = imagesPath(CThumbnailManager::getThumbnailFileName(newName, m_currentKey));
    if (!kalvora::CDurableFile::savePicture(thumbnail, plainThumbnail))
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Failed to save thumbnail: %1").arg(plainThumbnail));
    else if (keyedThumbnail != plainThumbnail) {
        dropped.copy(plainThumbnail, keyedThumbnail);
    }
    m_vecServerImages.append(server);

    CRecordsetImage image;
    image.setModality(slotImage.getModality());
    image.setFileName(newName);
    image.setRecordsetKey(m_currentKey);
    image.setImportedDateTime(now);
    image.setThumbnailImage(thumbnail);
    if (QSharedPointer<CTagbridge> tag = image.createX9Tag()) {
        QSizeF spacing;
        if (kalvora::readPixelSpacing(copy, &spacing)) {
            if (spacing.width() > 0 && spacing.height() > 0) {
                tag->setPixelSpacing(qMakePair(spacing.width(), spacing.height()));
                tag->setCalibarationSate(DICOMTag);
            }
        } else {
            tag->setCalibrated(false);
            tag->setCalibarationSate(None);
        }
    }
    image.createEmptyKVATag(m_currentKey);

    auto* change = new SPendingImageChange;
    change->kind = eImport;
    change->fileName = newName;
    change->sourceName = QFileInfo(path).fileName();
    change->localName = newName;
    change->image = image;
    change->uploadThumbnail = uploadThumbnail;
    addPendingChange(change);
    updateThumbnailList(m_currentKey);
    handServerImagesToList();
    if (hasCurrentRecordset())
        addRegisterChange(image);
    if (!m_pDroppedFiles)
        m_pDroppedFiles = std::make_unique<kalvora::CDurableGroup>();
    m_pDroppedFiles->merge(dropped);
    emit signalAddRecordsetImageComplete(image);
    return true;
}

QString CImageImportDialog::modelThumbnailPath(int modalityIndex) const
{
    QString name;
    if (modalityIndex == kalvora::eImageTypeModel3DUpper)
        name = QStringLiteral("img_scan_upper.jpg");
    else if (modalityIndex == kalvora::eImageTypeModel3DLower)
        name = QStringLiteral("img_scan_lower.jpg");
    else
        return QString();
    const QString path = imagesPath(name);
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(kalvora::getImagesFolder());
        if (!kalvora::CDurableFile::savePicture(QImage(QStringLiteral(":/images/img/") + name), path, "jpg"))
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("Failed to save thumbnail: %1").arg(path));
    }
    return path;
}

bool CImageImportDialog::importModelFile(const QString& path, QListWidgetItem* slotItem)
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (settings)
        settings->getLocalSettingData()->setLastSelectedPath(QFileInfo(path).absolutePath());
    const CRecordsetImage slot = slotImageOf(slotItem);
    const int index = kalvora::imageTypeFromString(slot.getModality());
    const QString thumbnail = modelThumbnailPath(index);
    if (thumbnail.isEmpty())
        return false;
    QString serverName;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = kalvora::CFileTransferHelper::uploadImageFileToServer(
        kalvora::CCommonstore::getInstance().getHttpClient(), chartNumber(), index, QString(), path, &serverName,
        QString(), thumbnail);
    QApplication::restoreOverrideCursor();
    if (result != 0 || serverName.isEmpty()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Failed to upload 3D photo file"));
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The 3D model could not be uploaded."), 2, this);
        return false;
    }
    if (!slot.getFileName().isEmpty())
        removeFromCurrentRecordset(slot);
    CRecordsetImage image;
    image.setModality(slot.getModality());
    image.setFileName(serverName);
    image.setImportedDateTime(QDateTime::currentDateTime());
    if (addImageToCurrentRecordset(image) != 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Failed to register image to recordset: %1").arg(serverName));
        return false;
    }
    return true;
}

bool CImageImportDialog::registerServerImage(const QString& fileName, CRecordsetImage slotImage, bool emitComplete)
{
    if (fileName.isEmpty() || !hasCurrentRecordset())
        return false;
    CRecordsetImage image;
    image.setModality(slotImage.getModality());
    image.setFileName(fileName);
    image.setImportedDateTime(QDateTime::currentDateTime());
    if (indexOfRecordsetImage(fileName) >= 0) {
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The same image already exists in the recordset."), 2,
                                this);
        return false;
    }
    if (!slotImage.getFileName().isEmpty())
        removeFromCurrentRecordset(slotImage);
    if (addImageToCurrentRecordset(image) == -1) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Failed to register image to recordset: %1").arg(fileName));
        return false;
    }
    // addImageToCurrentRecordset appended a copy; the tags below go to it as well.
    if (QSharedPointer<CTagbridge> tag = image.getX9Tag(true)) {
        image.getImage(false);
        QSizeF spacing;
        if (kalvora::readPixelSpacing(image.getLocalFileName(), &spacing)) {
            if (spacing.width() > 0 && spacing.height() > 0) {
                tag->setPixelSpacing(qMakePair(spacing.width(), spacing.height()));
                tag->setCalibarationSate(DICOMTag);
            }
        } else {
            tag->setCalibrated(false);
            tag->setCalibarationSate(None);
        }
        image.uploadX9Tag(SRecordsetKey());
    }
    if (!createKVATagForImage(image))
        return false;
    for (CRecordsetImage& each : m_vecRecordsetImages) {
        if (each.getModality().compare(image.getModality(), Qt::CaseInsensitive) == 0) {
            each = image;
            break;
        }
    }
    if (emitComplete)
        emit signalAddRecordsetImageComplete(image);
    return true;
}

bool CImageImportDialog::dropLocalFile(const CRecordsetImage& slotImage, const QString& path)
{
    if (!isSupportedImageFile(path))
        return false;
    return importLocalFile(slotImage, path);
}

bool CImageImportDialog::slotDrop(QListWidgetItem* item, const QMimeData* mimeData)
{
    return dropOnSlot(item, mimeData);
}

bool CImageImportDialog::dropOnSlot(QListWidgetItem* item, const QMimeData* mimeData)
{
    if (!item || !mimeData)
        return false;
    const CRecordsetImage target = slotImageOf(item);
    const int index = kalvora::imageTypeFromString(target.getModality());
    Logsink& log = Logsink::GetInstance();
    if (mimeData->hasFormat(QLatin1String(kThumbListMimeType))) {
        SThumbnailInfo info;
        info.readMimeData(QLatin1String(kThumbListMimeType), mimeData);
        const QString localPath = info.extraText(7);
        bool result = false;
        if (!localPath.isEmpty()) {
            result = isModelSlot(index) ? importModelFile(localPath, item) : dropLocalFile(target, localPath);
            log.Log(getOwner(), Logsink::Debug,
                    QStringLiteral("accept drop localfile(%1): result(%2)").arg(localPath, QString::number(result)));
        } else {
            // The list keeps its panes while the drop is registered.
            m_pImageListItem->setServerListUpdatesEnabled(false);
            result = registerServerImage(info.extraText(0), target, true);
            m_pImageListItem->setServerListUpdatesEnabled(true);
            log.Log(getOwner(), Logsink::Debug,
                    QStringLiteral("accept drop serverfile(%1): result(%2)").arg(info.extraText(0), QString::number(result)));
        }
        return result;
    }
    if (mimeData->hasFormat(QLatin1String(kImportImageMimeType))) {
        if (kalvora::showMessageBox(QStringLiteral("NOTICE"), msg("Change the modality?"), 4, this, true, true) != 1) {
            log.Log(getOwner(), Logsink::Info, QStringLiteral("User cancelled change modality."));
            return false;
        }
        SThumbnailInfo info;
        info.readMimeData(QLatin1String(kImportImageMimeType), mimeData);
        const int dragged = indexOfRecordsetImage(info.extraText(0));
        if (dragged >= 0)
            removeFromCurrentRecordset(m_vecRecordsetImages.at(dragged));
        const bool result = registerServerImage(info.extraText(0), target, true);
        log.Log(getOwner(), Logsink::Debug,
                QStringLiteral("Change Modality %1 to %2 : result(%3)")
                    .arg(info.extraText(1), target.getModality(), QString::number(result)));
        return result;
    }
    if (mimeData->hasUrls()) {
        const QList<QUrl> urls = mimeData->urls();
        if (index == kalvora::eImageTypePhoto3D) {
            show3DPhotoNotice();
            return false;
        }
        if (urls.isEmpty())
            return false;
        if (isModelSlot(index)) {
            if (urls.size() != 1)
                return false;
            const bool result = importModelFile(urls.first().toLocalFile(), item);
            log.Log(getOwner(), Logsink::Debug,
                    QStringLiteral("accept drop from others(%1 files) to stl: result(%2)").arg(urls.size()).arg(result));
            return result;
        }
        if (urls.size() > 1) {
            log.Log(getOwner(), Logsink::Warning,
                    QStringLiteral("No support to import multiple files into image modality"));
            return false;
        }
        const QString path = urls.first().toLocalFile();
        const bool result = dropLocalFile(target, path);
        log.Log(getOwner(), Logsink::Debug,
                QStringLiteral("accept drop from others(%1): result(%2)").arg(path, QString::number(result)));
        return result;
    }
    return false;
}

void CImageImportDialog::addRegisterChange(const CRecordsetImage& image)
{
    markModified();
    auto* change = new SPendingImageChange;
    change->kind = eRegister;
    change->fileName = image.getFileName();
    addPendingChange(change);
    m_vecRecordsetImages.append(image);
    updateThumbnailList(m_currentKey);
    for (int i = 0; i < m_lstUnassignedImages.size(); ++i) {
        if (m_lstUnassignedImages.at(i).compare(image.getFileName(), Qt::CaseInsensitive) == 0) {
            m_lstUnassignedImages.removeAt(i);
            QTimer::singleShot(100, this, &CImageImportDialog::slotUpdateServerImageList);
            break;
        }
    }
}

int CImageImportDialog::addImageToCurrentRecordset(const CRecordsetImage& image)
{
    if (!hasCurrentRecordset())
        return -1;
    addRegisterChange(image);
    return 0;
}

int CImageImportDialog::removeFromCurrentRecordset(const CRecordsetImage& image)
{
    if (!hasCurrentRecordset() || image.getFileName().isEmpty() || indexOfRecordsetImage(image.getFileName()) < 0)
        return -1;
    addRemoveChange(image);
    return 0;
}

void CImageImportDialog::addRemoveChange(const CRecordsetImage& image)
{
    markModified();
    auto* change = new SPendingImageChange;
    change->kind = eRemove;
    change->fileName = image.getFileName();
    change->image = image;
    const int held = indexOfRecordsetImage(image.getFileName());
    if (held >= 0)
        change->image = m_vecRecordsetImages.takeAt(held);
    addPendingChange(change);
    updateThumbnailList(m_currentKey);
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return;
    const SRecordsetKey current = currentRecordset().getRecordsetKey();
    for (const CRecordset& other : data->getRecordsets()) {
        if (other.getRecordsetKey() == current)
            continue;
        if (!data->getRecordsetImageByFileName(other.getRecordsetKey(), image.getFileName()).getFileName().isEmpty())
            return;
    }
    m_lstUnassignedImages.append(image.getFileName());
    handServerImagesToList();
}

void CImageImportDialog::slotAddRecordsetImageComplete(CRecordsetImage image)
{
    checkCalibration(image);
    checkRegistration(image);
}

void CImageImportDialog::checkCalibration(const CRecordsetImage& image)
{
    const int index = kalvora::imageTypeFromString(image.getModality());
    if (index < 11 || index > 16)
        return;
    CRecordsetImage copy = image;
    const QSharedPointer<CTagbridge> tag = copy.getX9Tag(false);
    // Calibrated, or carrying the file's own pixel spacing: nothing to ask.
    if (tag && (tag->isCalibrated() || tag->getCalibrationState() == DICOMTag))
        return;
    Logsink::GetInstance().Log(
        getOwner(), Logsink::Warning,
        QStringLiteral("Do calibration for recordset image %1:%2").arg(index).arg(image.getFileName()));
    openImageEditor(image, false);
}

void CImageImportDialog::checkRegistration(const CRecordsetImage& image)
{
    const int index = kalvora::imageTypeFromString(image.getModality());
    const bool photoWithCeph = (index == 0 && indexOfModality(QStringLiteral("Cephalo_Lateral")) >= 0)
                               || (index == 1 && indexOfModality(QStringLiteral("Cephalo_PA")) >= 0);
    const bool cephWithPhoto = (index == 11 && indexOfModality(QStringLiteral("Photo_Lateral")) >= 0)
                               || (index == 12 && indexOfModality(QStringLiteral("Photo_PA")) >= 0);
    if (!photoWithCeph && !cephWithPhoto)
        return;
    Logsink::GetInstance().Log(
        getOwner(), Logsink::Warning,
        QStringLiteral("Do registration for recordset image %1:%2").arg(index).arg(image.getFileName()));
    if (photoWithCeph) {
        openImageEditor(image, true);
    } else {
        const CRecordsetImage photo = partnerPhotoOf(image.getModality());
        if (!photo.getFileName().isEmpty())
            openImageEditor(photo, true);
    }
}

void CImageImportDialog::openImageEditor(CRecordsetImage image, bool registration)
{
    image.getX9Tag(false);
    image.getKVATag(m_currentKey, false);
    CRecordsetImage partner;
    if (registration) {
        partner = partnerCephOf(image.getModality());
        partner.getX9Tag(false);
        partner.getKVATag(m_currentKey, false);
    }
    SImageEditResult result {};
    CImageEditDialog dialog(&image, &m_currentKey, &partner, &result, this);
    dialog.setOwner(getOwner());
    if (dialog.exec() != QDialog::Accepted)
        return;
    addEditChange(image, result);
    const QString modality = image.getModality();
    if ((modality == QLatin1String("Cephalo_Lateral") || modality == QLatin1String("Cephalo_PA"))
        && !image.getRegisteredFileName().isEmpty()) {
        const CRecordsetImage photo = partnerPhotoOf(modality);
        if (!photo.getFileName().isEmpty())
            openImageEditor(photo, true);
    }
}

void CImageImportDialog::addEditChange(const CRecordsetImage& image, const SImageEditResult& result)
{
    markModified();
    const int held = indexOfRecordsetImage(image.getFileName());
    if (held >= 0) {
        CRecordsetImage& entry = m_vecRecordsetImages[held];
        CRecordsetImage edited = image;
        entry.setThumbnailImage(edited.getThumbnailImage());
        entry.setX9Tag(edited.getX9Tag(false));
        entry.setKVATag(m_currentKey, edited.getKVATag(m_currentKey, false));
    }
    if (result.bRegistration) {
        const CRecordsetImage partner = partnerCephOf(image.getModality());
        const int at = indexOfRecordsetImage(partner.getFileName());
        if (!partner.getFileName().isEmpty() && at >= 0)
            m_vecRecordsetImages[at].setRegisteredFileName(image.getFileName());
    }
    for (int i = m_lstPendingChanges.size() - 1; i >= 0; --i) {
        SPendingImageChange* change = m_lstPendingChanges.at(i);
        if (change->kind == eEdit && change->fileName == image.getFileName())
            delete m_lstPendingChanges.takeAt(i);
    }
    auto* change = new SPendingImageChange;
    change->kind = eEdit;
    change->fileName = image.getFileName();
    change->image = image;
    change->editResult = result;
    addPendingChange(change);
    updateThumbnailList(m_currentKey);
}

CRecordsetImage CImageImportDialog::partnerPhotoOf(const QString& modality)
{
    QString partner;
    if (modality == QLatin1String("Cephalo_Lateral"))
        partner = QStringLiteral("Photo_Lateral");
    else if (modality == QLatin1String("Cephalo_PA"))
        partner = QStringLiteral("Photo_PA");
    const int index = partner.isEmpty() ? -1 : indexOfModality(partner);
    if (index < 0)
        return CRecordsetImage();
    CRecordsetImage image = m_vecRecordsetImages.at(index);
    image.getKVATag(m_currentKey, false);
    return image;
}

CRecordsetImage CImageImportDialog::partnerCephOf(const QString& modality)
{
    QString partner;
    if (modality == QLatin1String("Photo_Lateral"))
        partner = QStringLiteral("Cephalo_Lateral");
    else if (modality == QLatin1String("Photo_PA"))
        partner = QStringLiteral("Cephalo_PA");
    const int index = partner.isEmpty() ? -1 : indexOfModality(partner);
    if (index < 0)
        return CRecordsetImage();
    CRecordsetImage image = m_vecRecordsetImages.at(index);
    image.getKVATag(m_currentKey, false);
    return image;
}

bool CImageImportDialog::createKVATagForImage(CRecordsetImage& image)
{
    const SRecordsetKey key = currentRecordset().getRecordsetKey();
    QSharedPointer<kalvora::CTagInfo> tagInfo = image.createKVATag(key);
    if (!tagInfo)
        return false;
    image.setKVATag(key, tagInfo);
    return true;
}

void CImageImportDialog::slotDeleteServerImage(QString fileName)
{
    m_pImageListItem->removeServerImage(fileName);
    deleteServerImage(fileName);
}

void CImageImportDialog::deleteServerImage(const QString& fileName)
{
    const int index = indexOfServerImage(fileName);
    if (index < 0)
        return;
    const SImageInfo record = m_vecServerImages.takeAt(index);
    if (m_lstUnassignedImages.contains(fileName, Qt::CaseInsensitive)) {
        const int result = kalvora::CFileTransferHelper::deleteImageFromServer(
            kalvora::CCommonstore::getInstance().getHttpClient(), chartNumber(), fileName);
        if (result != 0) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("Failed to delete server image: %1, %2").arg(fileName).arg(result));
            kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The image could not be deleted from the server."), 2,
                                    this);
            m_vecServerImages.insert(index, record);
        } else {
            m_lstUnassignedImages.removeAll(fileName);
            m_pImageListItem->removeServerImage(fileName);
        }
    } else {
        markModified();
        const int held = indexOfRecordsetImage(fileName);
        if (held >= 0)
            removeFromCurrentRecordset(m_vecRecordsetImages.at(held));
        auto* change = new SPendingImageChange;
        change->kind = eDeleteServerImage;
        change->fileName = fileName;
        change->serverImage = record;
        addPendingChange(change);
    }
    updateThumbnailList(m_currentKey);
    handServerImagesToList();
}

// --- pending changes ------------------------------------------------------------------

void CImageImportDialog::markModified()
{
    m_bModified = true;
    m_currentKey = currentRecordset().getRecordsetKey();
    setSaveRestoreEnabled(true);
}

void CImageImportDialog::addPendingChange(SPendingImageChange* change)
{
    if (change->kind == eImport) {
        QString superseded;
        for (const SPendingImageChange* pending : qAsConst(m_lstPendingChanges)) {
            if (pending->kind != eImport || pending->image.getModality() != change->image.getModality())
                continue;
            superseded = pending->fileName;
            const int server = indexOfServerImage(superseded);
            if (server >= 0)
                m_vecServerImages.removeAt(server);
            handServerImagesToList();
        }
        if (!superseded.isEmpty()) {
            for (SPendingImageChange* pending : qAsConst(m_lstPendingChanges))
                if (pending->fileName == superseded)
                    pending->kind = eNone;
        }
    }
    if (change->fileName.isEmpty()) {
        delete change;
        return;
    }
    m_lstPendingChanges.append(change);
}

void CImageImportDialog::clearPendingChanges()
{
    qDeleteAll(m_lstPendingChanges);
    m_lstPendingChanges.clear();
}

void CImageImportDialog::makeClean()
{
    m_bModified = false;
    // Dropped by the user: an import a Save kept is not finished later.
    for (auto it = m_keptImports.cbegin(); it != m_keptImports.cend(); ++it)
        CRecordsetImage::takeImport(it.key());
    m_keptImports.clear();
    clearPendingChanges();
    setSaveRestoreEnabled(false);
}

bool CImageImportDialog::confirmUnsavedChanges(bool reloadOnDiscard)
{
    if (!m_bModified)
        return true;
    const kalvora::MessageButtons buttons = {{msg("Yes"), QDialogButtonBox::YesRole},
                                             {msg("No"), QDialogButtonBox::ActionRole},
                                             {msg("Cancel"), QDialogButtonBox::RejectRole}};
    const int answer = kalvora::showMessageBoxEx(
        msg("Message"), msg("Unsaved images are in the recordset.\nDo you want to save the image?"), 2, buttons, this);
    if (answer == 1) {
        slotRecordsetSave();
        // Changes that could not be saved are still pending: stay.
        return !m_bModified;
    }
    if (answer == 3) {
        if (reloadOnDiscard)
            reloadAfterDiscard();
        makeClean();
        return true;
    }
    return false;
}

void CImageImportDialog::reloadAfterDiscard()
{
    bool recordsetChanged = false;
    bool serverListChanged = false;
    for (int i = m_lstPendingChanges.size() - 1; i >= 0; --i) {
        const int kind = m_lstPendingChanges.at(i)->kind;
        if (kind == eImport || kind == eDeleteServerImage)
            serverListChanged = true;
        else if (kind == eRegister || kind == eRemove || kind == eEdit)
            recordsetChanged = true;
    }
    if (recordsetChanged) {
        downloadRecordsetImageList(m_currentKey);
        updateThumbnailList(m_currentKey);
    }
    if (serverListChanged) {
        reloadServerImageList();
        handServerImagesToList();
    }
}

int CImageImportDialog::updateImageOnServer(const CRecordsetImage& image)
{
    if (!hasCurrentRecordset() || indexOfRecordsetImage(image.getFileName()) < 0 || !hubRecordsets())
        return -1;
    return hubRecordsets()->updateRecordsetImageOnServer(m_currentKey, image, true);
}

bool CImageImportDialog::carryOut(SPendingImageChange* change, const QString& chartNo, QStringList* failedNames)
{
    Logsink& log = Logsink::GetInstance();
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    // A change of an image whose earlier change failed waits with it: the
    // server would be told of a name it does not hold.
    if (change->kind != eNone && change->kind != eDeleteServerImage
        && failedNames->contains(change->fileName, Qt::CaseInsensitive))
        return false;
    switch (change->kind) {
    case eRegister: {
        const int index = indexOfRecordsetImage(change->fileName);
        if (index < 0)
            return true;
        CRecordsetImage& image = m_vecRecordsetImages[index];
        if (!image.isRegisteredImageToServer(m_currentKey) && image.addToRecordset(m_currentKey) != 0) {
            log.Log(getOwner(), Logsink::Warning,
                    QStringLiteral("Failed to register image to recordset: %1").arg(change->fileName));
            failedNames->append(change->fileName);
            // Its answer lost and not found since: the row may be on the server.
            for (const auto& unsettled : kpquellarclient::CCreateBase::unsettledOf(
                     kpquellarclient::CApiBase::ePost, QStringLiteral("/api/v1/zezedor/recordsetimages"), QString()))
                if (unsettled.content.value(QStringLiteral("fileName")).toString().compare(change->fileName,
                                                                                         Qt::CaseInsensitive)
                        == 0
                    && unsettled.content.value(QStringLiteral("seqNo")).toInt() == m_currentKey.number)
                    m_maybeStored.append(change->fileName);
            return false;
        }
        // Sent and finished before the image's next change or at the end of the Save.
        CImportSaveRequests::SSideSend* sent = m_pRequests->addSideSend(change, image.getFileName(), false);
        const kalvora::CDurableGroup::CScope sideFiles(m_pRequests->sideFiles());
        image.prepareKVATagAndThumbnailSend(&sent->sends);
        return true;
    }
    case eRemove: {
        if (change->fileName.isEmpty())
            return true;
        CRecordsetImage partner = partnerCephOf(change->image.getModality());
        if (!partner.getFileName().isEmpty()) {
            partner.setRegisteredFileName(QString());
            if (updateImageOnServer(partner) != 0) {
                log.Log(getOwner(), Logsink::Warning,
                        QStringLiteral("Failed to clear the registered image of %1").arg(partner.getFileName()));
                failedNames->append(change->fileName);
                return false;
            }
            const int index = indexOfRecordsetImage(partner.getFileName());
            if (index >= 0)
                m_vecRecordsetImages[index].setRegisteredFileName(QString());
        }
        CRecordsetImage image = change->image;
        if (image.removeFromRecordset(m_currentKey) != 0) {
            log.Log(getOwner(), Logsink::Warning,
                    QStringLiteral("Failed to remove image from recordset: %1").arg(change->fileName));
            failedNames->append(change->fileName);
            return false;
        }
        return true;
    }
    case eImport: {
        const QString localName = change->fileName;
        // The upload went out when the Save began, with the image's own
        // thumbnail (the server's image lists show it); its acquisition mode is set.
        const CImportSaveRequests::SUpload* upload = m_pRequests ? m_pRequests->waitForUpload(change) : nullptr;
        int result = upload ? upload->result : -1;
        const QString serverName = upload && result == 0 ? upload->serverName : QString();
        const QString thumbnail = upload ? upload->thumbnail : QString();
        if (!thumbnail.isEmpty()) {
            // Kept in the image cache under the server's thumbnail name.
            bool kept = false;
            if (result == 0 && !serverName.isEmpty()) {
                const QString cached = imagesPath(CThumbnailManager::getThumbnailFileNameFromImage(serverName));
                QFile::remove(cached);
                kept = QFile::rename(thumbnail, cached);
            }
            if (!kept)
                QFile::remove(thumbnail);
        }
        if (result != 0 || serverName.isEmpty()) {
            log.Log(getOwner(), Logsink::Warning, QStringLiteral("Failed to upload image file: %1").arg(localName));
            failedNames->append(localName);
            // Found by its copy and time on the next Save or after a restart.
            // Its answer lost and the server not to be asked: the next Save asks first.
            if (result == kpquellarclient::CCreateBase::kMayBeStored)
                m_maybeStored.append(localName);
            return false;
        }
        // The server's name goes with the import's item: a restart does not look for it again.
        CRecordsetImage::keepImportUploaded(change->localName, serverName);
        if (m_keptImports.contains(change->localName))
            m_keptImports.insert(change->localName, serverName);
        const int index = indexOfRecordsetImage(localName);
        if (index >= 0) {
            m_vecRecordsetImages[index].setFileName(serverName);
            CImportSaveRequests::SSideSend* sent = m_pRequests->addSideSend(change, serverName, true);
            const kalvora::CDurableGroup::CScope sideFiles(m_pRequests->sideFiles());
            m_vecRecordsetImages[index].prepareX9TagSend(&sent->sends);
        }
        change->image.setFileName(serverName);
        for (SPendingImageChange* pending : qAsConst(m_lstPendingChanges))
            if (pending->fileName.compare(localName, Qt::CaseInsensitive) == 0)
                pending->fileName = serverName;
        const int server = indexOfServerImage(localName);
        if (server >= 0)
            m_vecServerImages[server].strImgFileName = serverName;
        return true;
    }
    case eDeleteServerImage: {
        if (kalvora::CRecordsetData* data = hubRecordsets()) {
            for (const CRecordset& recordset : data->getRecordsets()) {
                CRecordsetImage held = data->getRecordsetImageByFileName(recordset.getRecordsetKey(), change->fileName);
                if (!held.getFileName().isEmpty())
                    held.removeFromRecordset(recordset.getRecordsetKey());
            }
        }
        const int result = kalvora::CFileTransferHelper::deleteImageFromServer(client, chartNo, change->fileName);
        if (result != 0) {
            log.Log(getOwner(), Logsink::Warning,
                    QStringLiteral("Failed to delete server image: %1, %2").arg(change->fileName, QString::number(result)));
            return false;
        }
        return true;
    }
    case eEdit: {
        const int held = indexOfRecordsetImage(change->fileName);
        if (held < 0)
            return true;
        CRecordsetImage& image = m_vecRecordsetImages[held];
        QStringList failedSteps;
        if (!change->editResult.apply(image, m_currentKey, &failedSteps)) {
            log.Log(getOwner(), Logsink::Warning,
                    QStringLiteral("Failed to save the edit of %1: %2").arg(change->fileName, failedSteps.join(", ")));
            return false;
        }
        if (change->editResult.bRegistration) {
            const CRecordsetImage partner = partnerCephOf(image.getModality());
            const int at = indexOfRecordsetImage(partner.getFileName());
            if (!partner.getFileName().isEmpty() && at >= 0) {
                m_vecRecordsetImages[at].setRegisteredFileName(image.getFileName());
                if (updateImageOnServer(m_vecRecordsetImages.at(at)) != 0)
                    return false;
            }
        }
        return true;
    }
    default:
        return true;
    }
}

void CImageImportDialog::finishSideSendsBefore(const SPendingImageChange* change, QStringList* failedNames,
                                               QList<const SPendingImageChange*>* failed)
{
    // All of them at the end; else those of the change's image, but for its
    // imaging tag, which its registration need not wait for.
    const auto which = [change](const CImportSaveRequests::SSideSend& entry) {
        return !change
               || (entry.fileName.compare(change->fileName, Qt::CaseInsensitive) == 0
                   && !(entry.imagingTag && change->kind == eRegister));
    };
    const auto send = [this](CImportSaveRequests::SSideSend& entry) {
        const int index = indexOfRecordsetImage(entry.fileName);
        if (index < 0)
            return;
        CRecordsetImage& image = m_vecRecordsetImages[index];
        if (entry.imagingTag)
            image.sendPreparedX9Tag(&entry.sends, m_pRequests->group());
        else
            image.sendPreparedKVATagAndThumbnail(&entry.sends, m_pRequests->group());
    };
    m_pRequests->finishSideSends(which, send, [this, failedNames, failed](CImportSaveRequests::SSideSend& entry) {
        const int index = indexOfRecordsetImage(entry.fileName);
        if (index < 0)
            return;
        CRecordsetImage& image = m_vecRecordsetImages[index];
        Logsink& log = Logsink::GetInstance();
        if (entry.imagingTag) {
            if (!image.finishX9TagSend(m_currentKey, entry.sends))
                log.Log(getOwner(), Logsink::Warning,
                        QStringLiteral("Failed to upload the imaging tag of %1").arg(entry.fileName));
            return;
        }
        bool tagged = false;
        bool thumbnail = false;
        image.finishKVATagAndThumbnailSend(true, entry.sends, &tagged, &thumbnail);
        if (!tagged || !thumbnail) {
            log.Log(getOwner(), Logsink::Warning,
                    QStringLiteral("Failed to upload the tag info or thumbnail of %1").arg(entry.fileName));
            failedNames->append(entry.fileName);
            failed->append(entry.change);
        }
    });
}

void CImageImportDialog::keepImport(const SPendingImageChange* change, kalvora::CDurableGroup* group)
{
    // The slot it is placed into, when this Save registers it there.
    bool placed = false;
    for (const SPendingImageChange* pending : qAsConst(m_lstPendingChanges))
        placed = placed
                 || (pending->kind == eRegister && pending->fileName.compare(change->fileName, Qt::CaseInsensitive) == 0);
    // Its imaging tag as the drop made it (spacing, calibration), beside the copy.
    const int index = indexOfRecordsetImage(change->fileName);
    const QSharedPointer<CTagbridge> tag = index >= 0 ? m_vecRecordsetImages[index].getX9Tag(false)
                                                      : QSharedPointer<CTagbridge>();
    if (tag)
        kalvora::CTagFileManager::writeX9TagFile(tag, CRecordsetImage::getX9TagFileName(change->localName), group);
    CRecordsetImage::SImportKeep import;
    import.localName = change->localName;
    import.chartNo = chartNumber();
    import.modality = change->image.getModality();
    import.imageKind = kalvora::imageTypeFromString(change->image.getModality());
    import.acqTime = change->image.getImportedDateTime().toString(Qt::ISODateWithMs);
    import.imported = change->image.getImportedDateTime();
    if (placed)
        import.key = m_currentKey;
    import.sourceName = change->sourceName;
    CRecordsetImage::holdImport(change->localName, true);
    m_keptImports.insert(change->localName, change->fileName);
    if (!CRecordsetImage::keepImport(import, group))
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Import %1 not kept before its upload").arg(change->localName));
}

void CImageImportDialog::slotRecordsetSave()
{
    // A call while the Save waits for the server would carry the same changes out twice.
    if (m_pRequests)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit signalStartProgress(msg("Saving..."));
    m_maybeStored.clear();
    const QString chartNo = chartNumber();
    QStringList failedNames;
    QList<SPendingImageChange*> kept;
    const int count = m_lstPendingChanges.size();
    // The patient's image list and the imported times of the registered
    // images are read once after all the changes, below.
    kalvora::CRecordsetData* data = hubRecordsets();
    const SRecordsetKey key = m_currentKey;
    if (data) {
        data->holdPatientImageList();
        data->holdImportedTimes(key);
    }
    // The Save's local files are made durable as groups, each before its
    // first send: the imports' copies and thumbnails before the uploads, and
    // what the server's answers let it write (tags, outbox marks) before the
    // side sends, which go out together after the changes.
    kalvora::CDurableGroup durable;
    if (m_pDroppedFiles)
        durable.merge(*m_pDroppedFiles);
    const int failedKeepsBefore = kalvora::COutbox::failedKeeps();
    for (const SPendingImageChange* change : qAsConst(m_lstPendingChanges))
        if (change->kind == eImport) {
            durable.add(imagesPath(change->fileName));
            keepImport(change, &durable);
        }
    // Not durable here, nothing of the Save is sent: every change stays pending.
    const bool durableFirst = durable.commit();
    if (durableFirst)
        m_pDroppedFiles.reset();
    const kalvora::CDurableGroup::CScope durableScope(&durable);
    CImportSaveRequests requests(kalvora::CCommonstore::getInstance().getHttpClient(), chartNo);
    for (const SPendingImageChange* change : qAsConst(m_lstPendingChanges))
        if (durableFirst && change->kind == eImport) {
            const QString path = imagesPath(change->fileName);
            const QFuture<QByteArray> thumbnail = change->uploadThumbnail;
            // The import's time is the image's identity on the server, on this Save and the next.
            requests.addUpload(change, path, kalvora::imageTypeFromString(change->image.getModality()),
                               change->image.getImportedDateTime().toString(Qt::ISODateWithMs),
                               [path, thumbnail] { return writeImportThumbnail(path, thumbnail); });
        }
    m_pRequests = &requests;
    requests.startUploads();
    QList<const SPendingImageChange*> failed;
    for (int i = 0; i < count; ++i) {
        SPendingImageChange* change = m_lstPendingChanges.at(i);
        finishSideSendsBefore(change, &failedNames, &failed);
        // The waits let timers run: a session that ended or a patient that is
        // no longer current meanwhile takes no more changes; they stay pending.
        if (!durableFirst || chartNumber() != chartNo || !kalvora::CCommonstore::getInstance().getHttpClient()
            || !carryOut(change, chartNo, &failedNames))
            failed.append(change);
        emit signalUpdateProgress(int(double(i + 1) / double(count) * 100.0));
    }
    finishSideSendsBefore(nullptr, &failedNames, &failed);
    requests.waitForUploads();
    m_pRequests = nullptr;
    // What the end of the Save wrote (the marks of what waits) is kept as well.
    durable.commit();
    // An import whose steps are done, or handed to their own outbox items,
    // leaves the outbox; one with a step that failed stays with its change.
    for (auto it = m_keptImports.begin(); it != m_keptImports.end();) {
        bool done = true;
        for (const SPendingImageChange* other : qAsConst(failed))
            done = done && other->fileName.compare(it.value(), Qt::CaseInsensitive) != 0
                   && other->fileName.compare(it.key(), Qt::CaseInsensitive) != 0;
        if (!done) {
            ++it;
            continue;
        }
        CRecordsetImage::takeImport(it.key());
        it = m_keptImports.erase(it);
    }
    const bool keptAll = kalvora::COutbox::failedKeeps() == failedKeepsBefore;
    Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                               QStringLiteral("Save made its files durable in %1 group commits%2")
                                   .arg(durable.syncCount())
                                   .arg(durable.failed() ? QStringLiteral(", one failed") : QString()));
    // An imported image is named as the user's own file, not by its local
    // copy or the server's name: by either, its import's file.
    QHash<QString, QString> sourceNames;
    for (const SPendingImageChange* change : qAsConst(m_lstPendingChanges))
        if (change->kind == eImport && !change->sourceName.isEmpty()) {
            sourceNames.insert(change->fileName.toLower(), change->sourceName);
            sourceNames.insert(change->image.getFileName().toLower(), change->sourceName);
        }
    for (SPendingImageChange* change : qAsConst(m_lstPendingChanges))
        if (failed.contains(change))
            kept.append(change);
    // Saved whole, the dialog reads the list again itself (slotRecordsetSelected).
    if (data) {
        data->releaseImportedTimes(key);
        data->releasePatientImageList(!kept.isEmpty());
    }
    for (SPendingImageChange* change : qAsConst(m_lstPendingChanges))
        if (!kept.contains(change))
            delete change;
    m_lstPendingChanges = kept;
    emit signalFinishProgress();
    if (kept.isEmpty()) {
        makeClean();
        slotRecordsetSelected();
        QApplication::restoreOverrideCursor();
        // Sent, but what would have waited had the server not taken it could not be kept.
        QString saved = msg("Image is saved in recordset.");
        if (!keptAll)
            saved += QStringLiteral("\n\n") + kalvora::COutbox::notKeptMessage();
        kalvora::showMessageBox(msg("Information"), saved, 1, this);
        return;
    }
    // What could not be saved stays pending, so Save can try again and Restore drops it.
    setSaveRestoreEnabled(true);
    updateThumbnailList(m_currentKey);
    handServerImagesToList();
    QApplication::restoreOverrideCursor();
    // An image that may have been stored is never named as one that could not be.
    QStringList unsure;
    for (const QString& local : std::exchange(m_maybeStored, {})) {
        const QString name = sourceNames.value(local.toLower(), local);
        if (!unsure.contains(name, Qt::CaseInsensitive))
            unsure << name;
    }
    QStringList names;
    for (const SPendingImageChange* change : qAsConst(kept)) {
        const QString name = sourceNames.value(change->fileName.toLower(), change->fileName);
        if (!names.contains(name, Qt::CaseInsensitive) && !unsure.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    QStringList parts;
    if (!names.isEmpty())
        parts << msg("These images could not be saved:") + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    if (!unsure.isEmpty())
        parts << kalvora::createOutcomeText(kpquellarclient::CCreateBase::eUnchecked, 0, unsure.join(QStringLiteral(", ")));
    QString text = parts.join(QStringLiteral("\n\n"));
    if (!keptAll)
        text += QStringLiteral("\n\n") + kalvora::COutbox::notKeptMessage();
    kalvora::showMessageBox(QStringLiteral("WARNING"), text, 2, this);
}

void CImageImportDialog::slotRecordsetRestore()
{
    // Not while a Save carries the changes out.
    if (m_pRequests)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_lstPendingChanges.isEmpty()) {
        emit signalStartProgress(msg("Restoring..."));
        bool recordsetChanged = false;
        bool serverListChanged = false;
        const int count = m_lstPendingChanges.size();
        for (int k = 1; k <= count; ++k) {
            const int kind = m_lstPendingChanges.at(count - k)->kind;
            if (kind == eImport || kind == eDeleteServerImage)
                serverListChanged = true;
            else if (kind == eRegister || kind == eRemove || kind == eEdit)
                recordsetChanged = true;
            emit signalUpdateProgress(int(double(k) / double(count) * 100.0));
        }
        emit signalFinishProgress();
        if (recordsetChanged) {
            downloadRecordsetImageList(m_currentKey);
            updateThumbnailList(m_currentKey);
        }
        if (serverListChanged) {
            reloadServerImageList();
            handServerImagesToList();
        }
    }
    makeClean();
    slotRecordsetSelected();
    QApplication::restoreOverrideCursor();
}

void CImageImportDialog::slotStartProgress(QString title)
{
    if (!m_pProgressDialog)
        m_pProgressDialog = new CUIProgressDialog(this); // the dialog owns it
    m_pProgressDialog->setWindowTitle(title);
    m_pProgressDialog->setMinimum(0);
    m_pProgressDialog->setMaximum(100);
    m_pProgressDialog->setText(QString());
    m_pProgressDialog->setEscapeCancels(false);
    m_pProgressDialog->setValue(0);
    m_pProgressDialog->show();
}

void CImageImportDialog::slotUpdateProgress(int percent)
{
    if (!m_pProgressDialog)
        return;
    m_pProgressDialog->setText(QStringLiteral("%1 (%2%)").arg(msg("Job progress")).arg(percent));
    m_pProgressDialog->setValue(percent);
}

void CImageImportDialog::slotFinishProgress()
{
    if (m_pProgressDialog)
        m_pProgressDialog->close();
}


// The slots' context menu --------------------------------------------------

void CImageImportDialog::slotContextMenu(const QPoint& position, QListWidgetItem* item)
{
    if (!item)
        return;
    QListWidget* list = m_pThumbnailWidget->listWidget();
    QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.size() > 1) {
        for (QListWidgetItem* other : qAsConst(selected)) {
            if (other != item && slotImageOf(other).getFileName().isEmpty()) {
                list->setCurrentItem(item);
                break;
            }
        }
    }
    const int selectedCount = selected.size();
    const CRecordsetImage image = slotImageOf(item);

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    auto add = [this, &menu](const char* text, std::function<void()> action) {
        QAction* entry = menu.addAction(kalvora::msg(text));
        entry->setShortcut(QKeySequence());
        connect(entry, &QAction::triggered, this, [this, text, action] {
            Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QString::fromUtf8(text));
            action();
        });
        return entry;
    };
    if (!image.getFileName().isEmpty()) {
        const QString modality = image.getModality();
        const bool model = modality == QLatin1String("Photo_3D") || modality == QLatin1String("Model3D_Upper")
                           || modality == QLatin1String("Model3D_Lower");
        if (selectedCount >= 2) {
            add("Export Image", [this] { exportImages(); });
            add("Send E-mail", [this] { sendEmail(); });
        } else {
            // A photograph with a cephalogram of its side is edited as its registration.
            if (!model)
                add("Edit Image", [this, image] {
                    const QString m = image.getModality();
                    const bool photo = m == QLatin1String("Photo_Lateral") || m == QLatin1String("Photo_PA");
                    openImageEditor(image, photo && !partnerCephOf(m).getFileName().isEmpty());
                });
            add("Remove from Recordset", [this, image] { confirmRemove(image); });
            add("Export Image", [this] { exportImages(); });
            if (!model)
                add("Copy to Clipboard", [this, image] { copyToClipboard(image); });
            add("Send E-mail", [this] { sendEmail(); });
            add("File Information", [this, image] { showFileInformation(image); });
        }
    } else {
        list->clearSelection();
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        if (!clipboard || !clipboard->ownsClipboard() || !data || !data->hasImage() || !data->hasUrls())
            return;
        add("Paste", [this, item] { pasteOnSlot(item); });
    }
    menu.exec(position);
}

void CImageImportDialog::confirmRemove(const CRecordsetImage& image)
{
    if (kalvora::showMessageBox(kalvora::msg("WARNING"),
                                kalvora::msg("Are you sure you want to delete it?"), 2, this, true,
                                true)
        == QDialog::Accepted)
        removeFromCurrentRecordset(image);
}

QVector<CRecordsetImage> CImageImportDialog::selectedRecordsetImages()
{
    QVector<CRecordsetImage> images;
    for (QListWidgetItem* item : m_pThumbnailWidget->listWidget()->selectedItems()) {
        CRecordsetImage image = slotImageOf(item);
        if (image.getFileName().isEmpty())
            continue;
        image.getImage(false); // fetches the file; the picture is not kept
        images.append(image);
    }
    return images;
}

void CImageImportDialog::exportImages()
{
    const QVector<CRecordsetImage> images = selectedRecordsetImages();
    if (images.isEmpty())
        return;
    CImageExportDialog dialog(images, this);
    dialog.setOwner(getOwner());
    kalvora::execExportDialog(&dialog);
}

void CImageImportDialog::sendEmail()
{
    const QVector<CRecordsetImage> images = selectedRecordsetImages();
    if (images.isEmpty())
        return;
    QStringList files;
    for (const CRecordsetImage& image : images)
        files << image.getLocalFileName();
    CEmailSendDialog dialog(this);
    dialog.setOwner(getOwner());
    dialog.setAttachments(files);
    kalvora::execExportDialog(&dialog);
}

void CImageImportDialog::copyToClipboard(CRecordsetImage image)
{
    image.getImage(false);
    const QString path = image.getLocalFileName();
    const QImage picture = kalvora::loadImageFile(path);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (picture.isNull() || !clipboard)
        return;
    auto* data = new QMimeData; // the clipboard takes it over
    data->setImageData(picture);
    data->setUrls({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    clipboard->setMimeData(data);
}

void CImageImportDialog::showFileInformation(const CRecordsetImage& image)
{
    kalvora::CFileInformationDialog dialog(image, this);
    dialog.setOwner(getOwner());
    dialog.exec();
}

void CImageImportDialog::pasteOnSlot(QListWidgetItem* item)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr)
        dropOnSlot(item, data);
}
