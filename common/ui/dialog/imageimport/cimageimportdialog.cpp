#include "cimageimportdialog.h"
#include "cdurablefile.h"

#include "ccreatebase.h"
#include "createoutcome.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "ccontrolitemimagelist.h"
#include "ccontrolitemrecordsetimport.h"
#include "cimageeditdialog.h"
#include "cimportimagelistwidget.h"
#include "cimportslotmenu.h"
#include "cmanagerecordsetguide.h"
#include "cpatientsmartrecordset.h"
#include "crecordsetadddialog.h"
#include "crecordsetimagelistwidgetitem.h"
#include "crecordsetlistwidgetitem.h"
#include "ctagbridge.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "importfiles.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "sthumbnailinfo.h"
#include "sthumbnailstyle.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/coutbox.h"
#include "translation.h"
#include "userfolders.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <memory>

using kalvora::CRecordset;
using kalvora::CRecordsetImage;
using kalvora::SRecordsetKey;
using kpquellarclient::x9ds::SImageInfo;
using importfiles::chartNumber;
using importfiles::imagesPath;

// The 3D model placeholders of a static library.
static void initImageImportResources() { Q_INIT_RESOURCE(imageimport); }

namespace {

kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

using kalvora::msg;

bool isModelSlot(int index) { return index == kalvora::eImageTypeModel3DUpper || index == kalvora::eImageTypeModel3DLower; }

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
    m_form.setupUi(this, getOwner());
    m_pRecordsetItem = m_form.recordsets;
    m_pImageListItem = m_form.imageList;
    m_pThumbnailWidget = m_form.slotList;
    m_pGuide = m_form.guide;
    connectControls();
    resetThumbnailSlots();
    initThumbnailSize();
    connect(this, &CImageImportDialog::signalAddRecordsetImageComplete, this,
            &CImageImportDialog::slotAddRecordsetImageComplete);
    connect(m_form.save, &QPushButton::clicked, this, &CImageImportDialog::slotRecordsetSave);
    connect(m_form.restore, &QPushButton::clicked, this, &CImageImportDialog::slotRecordsetRestore);
    connect(m_form.size, &QSlider::valueChanged, this, &CImageImportDialog::slotThumbSliderChanged);
    connect(m_form.sizeUp, &QPushButton::clicked, this, &CImageImportDialog::slotThumbSizeUp);
    connect(m_form.sizeDown, &QPushButton::clicked, this, &CImageImportDialog::slotThumbSizeDn);
    reloadRecordsetList();
    connect(this, &CImageImportDialog::signalUpdateProgress, this, &CImageImportDialog::slotUpdateProgress);
    connect(this, &CImageImportDialog::signalFinishProgress, this, &CImageImportDialog::slotFinishProgress);
    connect(this, &CImageImportDialog::signalStartProgress, this, &CImageImportDialog::slotStartProgress);
    connect(&m_save, &CImportSave::signalProgress, this, &CImageImportDialog::signalUpdateProgress);
    showMaximized();
    makeClean();
}

CImageImportDialog::~CImageImportDialog() = default;

void CImageImportDialog::connectControls()
{
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        for (const CRecordset& recordset : data->getRecordsets())
            m_pRecordsetItem->addRecordset(recordset);
        connect(data, &kalvora::CRecordsetData::signalRecordsetImageListUpdated, this,
                &CImageImportDialog::slotRecordsetImageListUpdated);
    }
    using Recordsets = CControlitemRecordsetImport;
    connect(m_pRecordsetItem, &Recordsets::signalRecordsetAdd, this, &CImageImportDialog::slotRecordsetAdd);
    connect(m_pRecordsetItem, &Recordsets::signalRecordsetEdit, this, &CImageImportDialog::slotRecordsetEdit);
    connect(m_pRecordsetItem, &Recordsets::signalRecordsetDelete, this, &CImageImportDialog::slotRecordsetDelete);
    connect(m_pRecordsetItem, &Recordsets::signalRecordsetSelected, this, &CImageImportDialog::slotRecordsetSelected);
    connect(m_pRecordsetItem, &Recordsets::signalCurrentItemChanged, this,
            &CImageImportDialog::slotRecordsetCurrentItemChagned);
    connect(m_pImageListItem, &CControlitemImageList::signalSmartRecordset, this, &CImageImportDialog::slotSmartRecordset);
    connect(m_pImageListItem, &CControlitemImageList::signalRecordsetAdded, this, &CImageImportDialog::slotRecordsetAdded);
    connect(m_pImageListItem, &CControlitemImageList::signalDeleteServerImage, this,
            &CImageImportDialog::slotDeleteServerImage);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalItemClicked, this, &CImageImportDialog::slotRecordsetImageClicked);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalDrop, this, &CImageImportDialog::slotDrop);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalContextMenu, this, &CImageImportDialog::slotContextMenu);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalCurrentItemChanged, this,
            &CImageImportDialog::slotCurrentItemChanged);
}

QString CImageImportDialog::makeLocalFileName(const QDateTime& when, const QString& suffix)
{
    return importfiles::localFileName(when, suffix);
}

// --- form -----------------------------------------------------------------------------

void CImageImportDialog::setSaveRestoreEnabled(bool enabled)
{
    m_form.save->setEnabled(enabled);
    m_form.restore->setEnabled(enabled);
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
    m_form.size->setRange(0, 6);
    m_form.size->setTickInterval(1);
    m_form.size->setPageStep(1);
    float ratio = 1.0f;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        ratio = settings->getLocalSettingData()->getPatientThumbnailZoomValue().toFloat();
    applyThumbnailRatio(ratio);
    const QSignalBlocker blocker(m_form.size);
    m_form.size->setValue(int((ratio * 100.0f - 40.0f) / 20.0f));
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

void CImageImportDialog::slotThumbSizeUp() { m_form.size->setValue(m_form.size->value() + 1); }

void CImageImportDialog::slotThumbSizeDn() { m_form.size->setValue(m_form.size->value() - 1); }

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
    if (!m_save.isRunning() && confirmUnsavedChanges(false))
        event->accept();
    else
        event->ignore();
}

void CImageImportDialog::reject()
{
    if (!m_save.isRunning() && confirmUnsavedChanges(false))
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
    m_save.images().setRecordsetImages(hubRecordsets() ? hubRecordsets()->getRecordsetImages(key)
                                                       : QVector<CRecordsetImage>());
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Vec of recordset image size: %1")
                                   .arg(m_save.images().recordsetImages().size()));
}

void CImageImportDialog::updateThumbnailList(const SRecordsetKey&)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("updateThumbnailList"));
    if (!m_pThumbnailWidget || (m_pProgressDialog && m_pProgressDialog->isVisible()))
        return;
    resetThumbnailSlots();
    for (CRecordsetImage* image : m_save.images().recordsetImages()) {
        const SImageInfo* server = m_save.images().serverImage(image->getFileName());
        if (server && !server->dtAcqTime.isEmpty())
            image->setImportedDateTime(QDateTime::fromString(server->dtAcqTime, Qt::ISODate));
        m_pThumbnailWidget->updateRecordsetImage(*image);
    }
}

void CImageImportDialog::reloadServerImageList() { m_save.images().loadServerImages(chartNumber()); }

void CImageImportDialog::handServerImagesToList()
{
    if (m_pImageListItem)
        m_pImageListItem->setServerImageList(m_save.images().serverImages(), m_save.images().unassigned());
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
    if (index == kalvora::eImageTypePhoto3D) {
        show3DPhotoNotice();
    } else if (isModelSlot(index)) {
        const QString path = chooseFile(QStringLiteral(" (*.stl)"));
        if (!path.isEmpty())
            importModelFile(path, item);
    } else {
        const QString path = chooseFile(QStringLiteral(" (*.bmp *.png *.jpeg *.jpg *.dcm *.tif *.tiff)"));
        if (!path.isEmpty() && isSupportedImageFile(path))
            importLocalFile(slot, path);
    }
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

QString CImageImportDialog::chooseFile(const QString& patterns)
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    const QString folder =
        kalvora::getFileDialogStartFolder(settings ? settings->getLocalSettingData()->getLastSelectedPath() : QString());
    const QString path = QFileDialog::getOpenFileName(this, msg("Image"), folder, msg("Images") + patterns);
    if (!path.isEmpty() && settings)
        settings->getLocalSettingData()->setLastSelectedPath(QFileInfo(path).absolutePath());
    return path;
}

bool CImageImportDialog::isSupportedImageFile(const QString& path)
{
    if (importfiles::isAcceptedSuffix(path))
        return true;
    showUnsupportedFormat();
    return false;
}

bool CImageImportDialog::importLocalFile(CRecordsetImage slotImage, const QString& path)
{
    // A file that does not decode, or that cannot be copied, is refused
    // before anything changes; the copy's thumbnails go with the recordset shown.
    const importfiles::SLocalImport copied =
        importfiles::copyLocalFile(path, slotImage.getModality(), currentRecordset().getRecordsetKey(), getOwner());
    if (!copied.copied) {
        showUnsupportedFormat();
        return false;
    }
    markModified();
    if (!slotImage.getFileName().isEmpty())
        removeFromCurrentRecordset(slotImage);
    m_save.images().addServerImage(copied.server);
    auto* change = new SImportChange;
    change->kind = EImportChange::eImport;
    change->fileName = copied.localName;
    change->sourceName = QFileInfo(path).fileName();
    change->localName = copied.localName;
    change->image = copied.image;
    change->uploadThumbnail = copied.uploadThumbnail;
    addPendingChange(change);
    updateThumbnailList(m_currentKey);
    handServerImagesToList();
    addImageToCurrentRecordset(copied.image);
    m_save.addDropped(*copied.written);
    emit signalAddRecordsetImageComplete(copied.image);
    return true;
}

QString CImageImportDialog::modelThumbnailPath(int modalityIndex) const
{
    if (!isModelSlot(modalityIndex))
        return QString();
    const QString name = modalityIndex == kalvora::eImageTypeModel3DUpper ? QStringLiteral("img_scan_upper.jpg")
                                                                          : QStringLiteral("img_scan_lower.jpg");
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
    const int result = CImportSave::uploadModel(chartNumber(), index, path, thumbnail, &serverName);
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
    if (m_save.images().recordsetImage(fileName)) {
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
    if (const QSharedPointer<CTagbridge> tag = image.getX9Tag(true)) {
        image.getImage(false);
        importfiles::readSpacingInto(tag.data(), image.getLocalFileName());
        image.uploadX9Tag(SRecordsetKey());
    }
    const SRecordsetKey key = currentRecordset().getRecordsetKey();
    QSharedPointer<kalvora::CTagInfo> tagInfo = image.createKVATag(key);
    if (!tagInfo)
        return false;
    image.setKVATag(key, tagInfo);
    if (CRecordsetImage* held = m_save.images().recordsetImageOfModality(image.getModality()))
        *held = image;
    if (emitComplete)
        emit signalAddRecordsetImageComplete(image);
    return true;
}

bool CImageImportDialog::dropLocalFile(const CRecordsetImage& slotImage, const QString& path)
{
    return isSupportedImageFile(path) && importLocalFile(slotImage, path);
}

bool CImageImportDialog::slotDrop(QListWidgetItem* item, const QMimeData* mimeData) { return dropOnSlot(item, mimeData); }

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
        if (const CRecordsetImage* dragged = m_save.images().recordsetImage(info.extraText(0)))
            removeFromCurrentRecordset(CRecordsetImage(*dragged));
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

int CImageImportDialog::addImageToCurrentRecordset(const CRecordsetImage& image)
{
    if (!hasCurrentRecordset())
        return -1;
    markModified();
    const bool unassignedChanged = m_save.addRegister(image);
    updateThumbnailList(m_currentKey);
    if (unassignedChanged)
        QTimer::singleShot(100, this, &CImageImportDialog::slotUpdateServerImageList);
    return 0;
}

int CImageImportDialog::removeFromCurrentRecordset(const CRecordsetImage& image)
{
    if (!hasCurrentRecordset() || image.getFileName().isEmpty() || !m_save.images().recordsetImage(image.getFileName()))
        return -1;
    markModified();
    const bool unassigned = m_save.addRemove(image, currentRecordset().getRecordsetKey());
    updateThumbnailList(m_currentKey);
    if (unassigned)
        handServerImagesToList();
    return 0;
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
    CImportImages& images = m_save.images();
    const bool photoWithCeph = (index == 0 && images.recordsetImageOfModality(QStringLiteral("Cephalo_Lateral")))
                               || (index == 1 && images.recordsetImageOfModality(QStringLiteral("Cephalo_PA")));
    const bool cephWithPhoto = (index == 11 && images.recordsetImageOfModality(QStringLiteral("Photo_Lateral")))
                               || (index == 12 && images.recordsetImageOfModality(QStringLiteral("Photo_PA")));
    if (!photoWithCeph && !cephWithPhoto)
        return;
    Logsink::GetInstance().Log(
        getOwner(), Logsink::Warning,
        QStringLiteral("Do registration for recordset image %1:%2").arg(index).arg(image.getFileName()));
    const CRecordsetImage edited = photoWithCeph ? image : images.partnerPhotoOf(image.getModality(), m_currentKey);
    if (!edited.getFileName().isEmpty())
        openImageEditor(edited, true);
}

void CImageImportDialog::openImageEditor(CRecordsetImage image, bool registration)
{
    image.getX9Tag(false);
    image.getKVATag(m_currentKey, false);
    CRecordsetImage partner;
    if (registration) {
        partner = m_save.images().partnerCephOf(image.getModality(), m_currentKey);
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
        const CRecordsetImage photo = m_save.images().partnerPhotoOf(modality, m_currentKey);
        if (!photo.getFileName().isEmpty())
            openImageEditor(photo, true);
    }
}

void CImageImportDialog::addEditChange(const CRecordsetImage& image, const SImageEditResult& result)
{
    markModified();
    // The edit's store goes with the change; the Save runs it.
    m_save.addEdit(
        image, m_currentKey,
        [result = SImageEditResult(result)](CRecordsetImage& edited, const SRecordsetKey& key, QStringList* failedSteps) mutable {
            return result.apply(edited, key, failedSteps);
        },
        result.bRegistration);
    updateThumbnailList(m_currentKey);
}

void CImageImportDialog::slotDeleteServerImage(QString fileName)
{
    m_pImageListItem->removeServerImage(fileName);
    deleteServerImage(fileName);
}

void CImageImportDialog::deleteServerImage(const QString& fileName)
{
    SImageInfo record;
    if (!m_save.images().takeServerImage(fileName, &record))
        return;
    if (m_save.images().isUnassigned(fileName)) {
        if (CImportSave::deleteUnassigned(chartNumber(), fileName, getOwner()) != 0) {
            kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The image could not be deleted from the server."), 2,
                                    this);
            m_save.images().putBackServerImage(record);
        } else {
            m_save.images().unassigned().removeAll(fileName);
            m_pImageListItem->removeServerImage(fileName);
        }
    } else {
        markModified();
        if (const CRecordsetImage* held = m_save.images().recordsetImage(fileName))
            removeFromCurrentRecordset(CRecordsetImage(*held));
        m_save.addServerDelete(record);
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

void CImageImportDialog::addPendingChange(SImportChange* change)
{
    if (m_save.addChange(change))
        handServerImagesToList();
}

void CImageImportDialog::makeClean()
{
    m_bModified = false;
    // Dropped by the user: an import a Save kept is not finished later.
    m_save.discard();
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
            reloadChangedLists();
        makeClean();
        return true;
    }
    return false;
}

// The lists the pending changes changed, read again.
void CImageImportDialog::reloadChangedLists()
{
    const CImportSave::SChangedLists changed = m_save.changedLists();
    if (changed.recordset) {
        downloadRecordsetImageList(m_currentKey);
        updateThumbnailList(m_currentKey);
    }
    if (changed.serverList) {
        reloadServerImageList();
        handServerImagesToList();
    }
}

void CImageImportDialog::slotRecordsetSave()
{
    // A call while the Save waits for the server would carry the same changes out twice.
    if (m_save.isRunning())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit signalStartProgress(msg("Saving..."));
    CImportSave::SInput input;
    input.chartNo = chartNumber();
    input.key = m_currentKey;
    input.recordsetChosen = hasCurrentRecordset();
    input.owner = getOwner();
    const CImportSave::SOutcome outcome = m_save.save(input);
    emit signalFinishProgress();
    if (outcome.savedAll) {
        makeClean();
        slotRecordsetSelected();
    } else {
        // What could not be saved stays pending, so Save can try again and Restore drops it.
        setSaveRestoreEnabled(true);
        updateThumbnailList(m_currentKey);
        handServerImagesToList();
    }
    QApplication::restoreOverrideCursor();
    showSaveOutcome(outcome);
}

void CImageImportDialog::showSaveOutcome(const CImportSave::SOutcome& outcome)
{
    // Sent, but what would have waited had the server not taken it could not be kept.
    const QString notKept = outcome.keptAll ? QString() : QStringLiteral("\n\n") + kalvora::COutbox::notKeptMessage();
    if (outcome.savedAll) {
        kalvora::showMessageBox(msg("Information"), msg("Image is saved in recordset.") + notKept, 1, this);
        return;
    }
    QStringList parts;
    if (!outcome.notSaved.isEmpty())
        parts << msg("These images could not be saved:") + QLatin1Char('\n') + outcome.notSaved.join(QLatin1Char('\n'));
    if (!outcome.unsure.isEmpty())
        parts << kalvora::createOutcomeText(kpquellarclient::CCreateBase::eUnchecked, 0,
                                            outcome.unsure.join(QStringLiteral(", ")));
    kalvora::showMessageBox(QStringLiteral("WARNING"), parts.join(QStringLiteral("\n\n")) + notKept, 2, this);
}

void CImageImportDialog::slotRecordsetRestore()
{
    // Not while a Save carries the changes out.
    if (m_save.isRunning())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = m_save.changes().size();
    if (count > 0) {
        emit signalStartProgress(msg("Restoring..."));
        for (int k = 1; k <= count; ++k)
            emit signalUpdateProgress(int(double(k) / double(count) * 100.0));
        emit signalFinishProgress();
        reloadChangedLists();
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

void CImageImportDialog::slotContextMenu(const QPoint& position, QListWidgetItem* item)
{
    CImportSlotMenu::SActions actions;
    // A photograph with a cephalogram of its side is edited as its registration.
    actions.edit = [this](const CRecordsetImage& image) {
        const QString m = image.getModality();
        const bool photo = m == QLatin1String("Photo_Lateral") || m == QLatin1String("Photo_PA");
        openImageEditor(image, photo && !m_save.images().partnerCephOf(m, m_currentKey).getFileName().isEmpty());
    };
    actions.remove = [this](const CRecordsetImage& image) { removeFromCurrentRecordset(image); };
    actions.paste = [this](QListWidgetItem* slot) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr)
            dropOnSlot(slot, data);
    };
    CImportSlotMenu(this, m_pThumbnailWidget->listWidget(), getOwner(), std::move(actions)).exec(position, item);
}
