/*
 * Fills the modality slots of a patient's recordset with local files, server images, dropped data
 * and pasted data. Selecting a recordset row loads its images and the server's image list into
 * m_save.images(), and both the slots and the image list are drawn from that store. Placing,
 * removing or editing an image queues a change in m_save, while markModified notes the recordset
 * it belongs to and enables Save and Restore. Save carries the queue out; Restore drops it and
 * reads the affected lists again. Before the row changes or the dialog closes,
 * confirmUnsavedChanges asks about queued changes, and a refused row change is undone through
 * m_pReselectItem and a short timer.
 */
#include "cimageimportdialog.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "ccontrolitemimagelist.h"
#include "ccontrolitemrecordsetimport.h"
#include "ccreatebase.h"
#include "cdurablefile.h"
#include "cimportslotmenu.h"
#include "cmanagerecordsetguide.h"
#include "cpatientsmartrecordset.h"
#include "createoutcome.h"
#include "crecordsetadddialog.h"
#include "crecordsetimagelistwidgetitem.h"
#include "crecordsetlistwidgetitem.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "data/recordset/crecordsetdata.h"
#include "decodewait.h"
#include "hub/ccommonstore.h"
#include "importcontrols.h"
#include "importdrop.h"
#include "importfiles.h"
#include "logsink.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/coutbox.h"
#include "translation.h"
#include "userfolders.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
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

// The result can be null, so callers test it before use and treat a missing store like one without
// recordsets.
kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

using kalvora::msg;

// These two slots take STL models through importModelFile; image slots go through importLocalFile
// instead. The choice is made from the slot's modality, not from the file.
bool isModelSlot(int index) { return index == kalvora::eImageTypeModel3DUpper || index == kalvora::eImageTypeModel3DLower; }

} // namespace

CImageImportDialog::CImageImportDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    // Resources of a static library are not registered until this call, so it comes before the
    // form and the slots ask for pictures. Q_INIT_RESOURCE cannot be used inside a namespace,
    // which is why the function stands outside the anonymous one.
    initImageImportResources();
    setObjectName(QStringLiteral("CImageImportDialog"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint);
    resize(1000, 693);
    setMinimumSize(1000, 693);
    setSizeGripEnabled(true);
    setModal(true);
    m_form.setupUi(this, getOwner());
    connectControls();
    resetThumbnailSlots();
    // The stored size is applied before the slider's valueChanged is connected further down, so
    // restoring it does not run slotThumbSliderChanged and write the setting back.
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
    // Progress travels in two hops: the save object's signal is passed on as signalUpdateProgress,
    // which the connection above leads to slotUpdateProgress. Restore emits the same dialog
    // signal, so both share one display.
    connect(&m_save, &CImportSave::signalProgress, this, &CImageImportDialog::signalUpdateProgress);
    showMaximized();
    // Ends construction with nothing queued and with Save and Restore disabled, whatever the
    // filling of the lists set off.
    makeClean();
}

CImageImportDialog::~CImageImportDialog() = default;

void CImageImportDialog::connectControls()
{
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        // The rows go in before the list's signals are connected, so this first fill does not
        // reach the selection slots while the constructor is still building the dialog.
        for (const CRecordset& recordset : data->getRecordsets())
            m_form.recordsets->addRecordset(recordset);
        connect(data, &kalvora::CRecordsetData::signalRecordsetImageListUpdated, this,
                &CImageImportDialog::slotRecordsetImageListUpdated);
    }
    using Recordsets = CControlitemRecordsetImport;
    connect(m_form.recordsets, &Recordsets::signalRecordsetAdd, this, &CImageImportDialog::slotRecordsetAdd);
    connect(m_form.recordsets, &Recordsets::signalRecordsetEdit, this, &CImageImportDialog::slotRecordsetEdit);
    connect(m_form.recordsets, &Recordsets::signalRecordsetDelete, this, &CImageImportDialog::slotRecordsetDelete);
    connect(m_form.recordsets, &Recordsets::signalRecordsetSelected, this, &CImageImportDialog::slotRecordsetSelected);
    connect(m_form.recordsets, &Recordsets::signalCurrentItemChanged, this,
            &CImageImportDialog::slotRecordsetCurrentItemChagned);
    connect(m_form.imageList, &CControlitemImageList::signalSmartRecordset, this, &CImageImportDialog::slotSmartRecordset);
    connect(m_form.imageList, &CControlitemImageList::signalRecordsetAdded, this, &CImageImportDialog::slotRecordsetAdded);
    connect(m_form.imageList, &CControlitemImageList::signalDeleteServerImage, this,
            &CImageImportDialog::slotDeleteServerImage);
    connect(m_form.slotList, &CThumbnailWidget::signalItemClicked, this, &CImageImportDialog::slotRecordsetImageClicked);
    connect(m_form.slotList, &CThumbnailWidget::signalDrop, this, &CImageImportDialog::slotDrop);
    connect(m_form.slotList, &CThumbnailWidget::signalContextMenu, this, &CImageImportDialog::slotContextMenu);
}

QString CImageImportDialog::makeLocalFileName(const QDateTime& when, const QString& suffix)
{
    return importfiles::localFileName(when, suffix);
}

void CImageImportDialog::logDebug(const QString& text) const { Logsink::GetInstance().Log(getOwner(), Logsink::Debug, text); }

void CImageImportDialog::setSaveRestoreEnabled(bool enabled)
{
    m_form.save->setEnabled(enabled);
    m_form.restore->setEnabled(enabled);
}

// Rebuilds the slots empty, one for each modality, and shows the guide instead when there are no
// recordsets. The list is cleared, so item pointers taken from it earlier must not be used after
// this call or after updateThumbnailList, which calls it.
void CImageImportDialog::resetThumbnailSlots()
{
    m_form.slotList->clear();
    kalvora::CRecordsetData* data = hubRecordsets();
    const bool none = !data || data->getRecordsets().isEmpty();
    m_form.guide->setVisible(none);
    m_form.slotList->setVisible(!none);
    for (const QString& modality : none ? QStringList() : importfiles::slotModalities()) {
        // A fresh slot carries only its modality and a default picture. Its empty file name is
        // what marks it as free for slotRecordsetImageClicked and the import methods.
        CRecordsetImage slot;
        slot.setModality(modality);
        slot.setThumbnailImage(CThumbnailManager::getDefaultThumbnail(modality));
        m_form.slotList->addRecordsetImage(slot);
    }
}

void CImageImportDialog::initThumbnailSize()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    // Without settings the ratio falls back to 1.0.
    m_form.initSize(settings ? settings->getLocalSettingData()->getPatientThumbnailZoomValue().toFloat() : 1.0f);
}

// The one place where a size change is stored and applied. The buttons and the wheel only move the
// slider and rely on valueChanged to arrive here; at the end of the range the slider keeps its
// value, no signal follows and nothing is written.
void CImageImportDialog::slotThumbSliderChanged(int value)
{
    const float ratio = SImageImportForm::ratioOfStep(value);
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        settings->getLocalSettingData()->setPatientThumbnailZoomValue(QString::number(double(ratio), 'g', 6));
    m_form.applyRatio(ratio);
}

void CImageImportDialog::slotThumbSizeUp() { m_form.size->setValue(m_form.size->value() + 1); }

void CImageImportDialog::slotThumbSizeDn() { m_form.size->setValue(m_form.size->value() - 1); }

void CImageImportDialog::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    event->accept();
    const int delta = event->angleDelta().y();
    // One ordinary wheel notch reports 120, so it moves the slider one step. Small deltas from
    // fine-grained devices, such as 15, are passed over and not summed, and a fast turn reporting
    // 240 still counts as a single step.
    if (delta > 100 || delta < -100)
        m_form.size->setValue(m_form.size->value() + (delta > 0 ? 1 : -1));
}

// The dialog stays while a Save carries its changes out.
void CImageImportDialog::closeEvent(QCloseEvent* event)
{
    // isRunning is tested first, so no question appears in the middle of a Save. The base handler
    // is not called, so an accepted close does not pass through reject and ask again.
    event->setAccepted(!m_save.isRunning() && confirmUnsavedChanges(false));
}

// Escape reaches a dialog through reject and not through closeEvent, so the same two conditions
// are checked here.
void CImageImportDialog::reject()
{
    if (!m_save.isRunning() && confirmUnsavedChanges(false))
        CUIFXDialogBase::reject();
}

CRecordset CImageImportDialog::currentRecordset() const { return m_form.recordsets->getCurrentRecordset(); }

// A recordset with an empty stage stands for "no row selected"; the import methods use this test
// before they queue a change.
bool CImageImportDialog::hasCurrentRecordset() const { return !currentRecordset().getStage().isEmpty(); }

// Loads the row that is now current. It is also called directly after a complete Save and after
// Restore to show the stored state again, so it has to work when the row has not changed.
void CImageImportDialog::slotRecordsetSelected()
{
    logDebug(QStringLiteral("slotRecordsetSelected"));
    // A refused row change is waiting to be undone. Loading now would run makeClean and drop the
    // very changes the user chose to keep.
    if (m_pReselectItem)
        return;
    // A keyboard or programmatic change reports the selection before the
    // current row: ask here, so the changes are not dropped unasked.
    if (m_bModified && currentRecordset().getRecordsetKey() != m_currentKey) {
        // Looked up before the question, because a Save started from it runs this slot again and
        // may change the dialog's state.
        QListWidgetItem* previous = importcontrols::recordsetRow(m_form.recordsets, m_currentKey);
        if (!confirmUnsavedChanges(false)) {
            m_pReselectItem = previous;
            QTimer::singleShot(10, this, &CImageImportDialog::slotRecordsetSelectItemDelayed);
            return;
        }
    }
    // From here on the queued changes are either saved or given up. The queue is emptied before
    // the new images are loaded, so no change of the former recordset is left beside them.
    makeClean();
    resetThumbnailSlots();
    const CRecordset recordset = currentRecordset();
    if (!recordset.getStage().isEmpty()) {
        m_form.slotList->setThumbnailsDisabled(false);
        // The order matters: the recordset's images must be in m_save before updateThumbnailList
        // can draw them, and the server list must be loaded before it is handed to the image list.
        downloadRecordsetImageList(recordset.getRecordsetKey());
        updateThumbnailList(recordset.getRecordsetKey());
        reloadServerImageList();
        handServerImagesToList();
    } else if (!hubRecordsets() || hubRecordsets()->getRecordsets().isEmpty()) {
        m_form.slotList->setThumbnailsDisabled(true);
    }
}

void CImageImportDialog::downloadRecordsetImageList(const SRecordsetKey& key)
{
    logDebug(QStringLiteral("downloadRecordsetImageList"));
    CRecordset recordset = currentRecordset();
    // Only the selected recordset may be loaded. When queued changes of one recordset are dropped
    // after the selection has moved to another, reloadChangedLists passes the old key, and this
    // test keeps the old images from being loaded under the new row.
    if (key != recordset.getRecordsetKey()) {
        logDebug(QStringLiteral("recordset key not match"));
        return;
    }
    kalvora::CThumbnailManager::downloadRecordsetThumbnails(recordset);
    // Replaces the held images with the hub's copy, so images that were only queued vanish from
    // the slots. Without a hub the recordset is shown empty.
    m_save.images().setRecordsetImages(hubRecordsets() ? hubRecordsets()->getRecordsetImages(key)
                                                       : QVector<CRecordsetImage>());
    logDebug(QStringLiteral("Vec of recordset image size: %1")
                                   .arg(m_save.images().recordsetImages().size()));
}

// Draws the slots from the images held in m_save, queued ones included, and does not ask the
// server. The key is not used: what is shown depends on the held images alone.
void CImageImportDialog::updateThumbnailList(const SRecordsetKey&)
{
    logDebug(QStringLiteral("updateThumbnailList"));
    // Nothing is redrawn while the progress display is visible, so Save and Restore have to finish
    // it before they refresh the slots.
    if (!m_form.slotList || (m_form.progress && m_form.progress->isVisible()))
        return;
    resetThumbnailSlots();
    for (CRecordsetImage* image : m_save.images().recordsetImages()) {
        const SImageInfo* server = m_save.images().serverImage(image->getFileName());
        // The pointer leads into the held images, so the server's acquisition time replaces the
        // import time in the held record itself and not just on the screen. An image without a
        // server record, or with an empty time, keeps its own date.
        if (server && !server->dtAcqTime.isEmpty())
            image->setImportedDateTime(QDateTime::fromString(server->dtAcqTime, Qt::ISODate));
        m_form.slotList->updateRecordsetImage(*image);
    }
}

void CImageImportDialog::reloadServerImageList() { m_save.images().loadServerImages(chartNumber()); }

void CImageImportDialog::handServerImagesToList()
{
    if (m_form.imageList)
        m_form.imageList->setServerImageList(m_save.images().serverImages(), m_save.images().unassigned());
}

void CImageImportDialog::slotUpdateServerImageList() { handServerImagesToList(); }

// Refills the list of recordsets. With rows present, the images are loaded by
// slotRecordsetSelected once a row is selected.
void CImageImportDialog::reloadRecordsetList()
{
    // A row remembered for reselection must not outlive the refill, since the items may be
    // replaced.
    m_pReselectItem = nullptr;
    const bool any = importcontrols::fillRecordsets(m_form.recordsets);
    m_form.slotList->setThumbnailsDisabled(!any);
    // With no rows there is no selection to load anything, so the empty slots and the server's
    // images are set up here.
    if (!any) {
        resetThumbnailSlots();
        reloadServerImageList();
        handServerImagesToList();
    }
}

void CImageImportDialog::selectRecordset(const CRecordset& recordset)
{
    const SRecordsetKey key = recordset.getRecordsetKey();
    importcontrols::fillRecordsets(m_form.recordsets, &key);
}

// The hub reports a changed image list, but the slots are drawn again from the held images only.
// Reading the hub's list here would overwrite queued changes.
void CImageImportDialog::slotRecordsetImageListUpdated(QString, SRecordsetKey key)
{
    logDebug(QStringLiteral("slotRecordsetImageListUpdated"));
    updateThumbnailList(key);
}

void CImageImportDialog::slotRecordsetAdd()
{
    // Passing true matters because the user may still cancel the next dialog. The same recordset
    // then stays on show, so after a discard its lists must already be back to the stored state.
    if (!confirmUnsavedChanges(true))
        return;
    m_form.recordsets->setEnabled(false);
    CRecordsetAddDialog dialog(0, parentWidget());
    dialog.setOwner(getOwner());
    if (dialog.exec() == QDialog::Accepted) {
        // The hub has to know the new recordset before selectRecordset refills the list and looks
        // for its key.
        if (kalvora::CRecordsetData* data = hubRecordsets())
            data->loadRecordsetsFromServer();
        selectRecordset(dialog.getRecordset());
    }
    m_form.recordsets->setEnabled(true);
}

void CImageImportDialog::slotRecordsetEdit(CRecordset recordset)
{
    if (!confirmUnsavedChanges(true))
        return;
    m_form.recordsets->setEnabled(false);
    m_form.recordsets->editRecordset(recordset);
    m_form.recordsets->setEnabled(true);
}

void CImageImportDialog::slotRecordsetDelete(CRecordset recordset)
{
    m_form.recordsets->setEnabled(false);
    m_form.recordsets->deleteRecordset(recordset);
    // The hub's data is read again before the refill, so that the list is not rebuilt from the
    // state before the deletion.
    importfiles::reloadRecordsetData();
    reloadRecordsetList();
    m_form.recordsets->setEnabled(true);
}

void CImageImportDialog::slotRecordsetAdded() { reloadRecordsetList(); }

// Creates a recordset from a pane of server images, then places the chosen images in its slots.
// The recordset is stored at once, but the placements are queued like any other import and wait
// for Save.
void CImageImportDialog::slotSmartRecordset(CThumbPane* pane)
{
    if (!pane || !confirmUnsavedChanges(true))
        return;
    CThumbSet* panes = m_form.imageList->thumbSet();
    // The pane is looked up again by name in the image list's own set. A negative index means it
    // is not there, and the dialog is then created without a pane.
    const int index = panes->indexOfPane(pane->getName(), nullptr);
    std::unique_ptr<CPatientSmartRecordset> dialog(
        m_form.imageList->createSmartRecordset(index >= 0 ? panes->getPane(index) : nullptr));
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return;
    const CRecordset recordset = dialog->getRecordset();
    // The recordset and the race chosen with it: one kept save.
    int outcome = kpquellarclient::CCreateBase::eNotSent;
    const int result = importfiles::storeSmartRecordset(recordset, dialog->getRace(), getOwner(), &outcome);
    const QString what = msg("The recordset \"%1, %2\"")
                             .arg(recordset.getStage(), recordset.getCreatedDate().toString(Qt::ISODate));
    if (result != 0) {
        // A lost answer says what the check found; in doubt the outbox finishes the save.
        kalvora::tellCreateOutcome(outcome, result, what, this);
        return;
    }
    kalvora::tellCreateOutcome(outcome, result, what, this);
    // The new recordset must be the current one before images are placed, because
    // registerServerImage works on the selected row.
    selectRecordset(recordset);
    QListWidget* list = m_form.slotList->listWidget();
    QStringList notSent;
    for (const CRecordsetImage& image : dialog->getImages()) {
        if (image.getFileName().isEmpty())
            continue;
        CRecordsetImage target;
        // If no slot of this modality is found, the target keeps an empty file name, and
        // registerServerImage then has no former image to remove.
        target.setModality(image.getModality());
        // The slots are searched anew for each image, since every placement redraws the list and
        // replaces its items.
        for (int row = 0; row < list->count(); ++row) {
            if (slotImageOf(list->item(row)).getModality() == image.getModality()) {
                target = slotImageOf(list->item(row));
                break;
            }
        }
        // False suppresses the check that follows a single placement. Texts about tags that were
        // not sent are gathered, so the user sees one message after the loop and not one for each
        // image.
        registerServerImage(image.getFileName(), target, false, &notSent);
    }
    // registerServerImage writes the tagged image back after its own redraw, so a last redraw is
    // needed to show what the tags changed.
    updateThumbnailList(m_currentKey);
    showNotSent(notSent);
}

// Works as a pair with slotRecordsetSelected, as either can be called first. Whichever asks leaves
// the queue empty or m_pReselectItem set, and the other then sees that and does not ask a second
// time.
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
        // The list is still in the middle of its own change here, so the old row is put back from
        // a timer after this handler has returned.
        QTimer::singleShot(10, this, &CImageImportDialog::slotRecordsetSelectItemDelayed);
    }
}

void CImageImportDialog::slotRecordsetSelectItemDelayed()
{
    if (!m_pReselectItem)
        return;
    // m_pReselectItem stays set during the call so that the selection slots it triggers return
    // early. Clearing it first would make them load the row again and drop the queued changes.
    m_form.recordsets->selectItem(m_pReselectItem);
    m_pReselectItem = nullptr;
}

// Returns a copy, which stays valid when a redraw destroys the item. A null item or one of another
// type gives an empty image with no modality and no file name.
CRecordsetImage CImageImportDialog::slotImageOf(const QListWidgetItem* item)
{
    const auto* slot = dynamic_cast<const CRecordsetImageListWidgetItem*>(item);
    return slot ? slot->getRecordsetImage() : CRecordsetImage();
}

void CImageImportDialog::slotRecordsetImageClicked(QListWidgetItem* item)
{
    // Only a free slot opens the file dialog; clicking a filled one just selects it.
    if (!item || !slotImageOf(item).getFileName().isEmpty())
        return;
    m_form.slotList->listWidget()->clearSelection();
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

// Returns an empty path when the user cancels, and only a real choice updates the remembered
// folder. The patterns follow the translated word, giving a filter such as "Images (*.stl)".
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

// Needed even after the file dialog, because a name can be typed there and dropped files pass no
// filter. It shows the message itself, so callers only have to stop.
bool CImageImportDialog::isSupportedImageFile(const QString& path)
{
    if (importfiles::isAcceptedSuffix(path))
        return true;
    showUnsupportedFormat();
    return false;
}

// Returns true once the image is queued. The file is copied and given to m_save here; nothing is
// registered until Save.
bool CImageImportDialog::importLocalFile(CRecordsetImage slotImage, const QString& path)
{
    // A file that does not decode, or that cannot be copied, is refused
    // before anything changes; the copy's thumbnails go with the recordset shown.
    const importfiles::SLocalImport copied = importfiles::copyLocalFile(
        path, slotImage.getModality(), currentRecordset().getRecordsetKey(), getOwner(),
        [this, &path](const std::function<QImage()>& decode, bool* cancelled) {
            return kalvora::decodeWithCancel(this, QFileInfo(path).fileName(), decode, cancelled);
        });
    // A cancelled decode ends without a message, while a file that could not be read or copied is
    // reported as unsupported.
    if (copied.cancelled)
        return false;
    if (!copied.copied) {
        showUnsupportedFormat();
        return false;
    }
    markModified();
    // The slot's former image goes first, because a slot holds one image per modality.
    if (!slotImage.getFileName().isEmpty())
        removeFromCurrentRecordset(slotImage);
    // The copied file is queued before its registration. The redraw between them already finds the
    // new file, and the registration that follows refers to an image m_save knows.
    m_save.addImport(copied, QFileInfo(path).fileName());
    updateThumbnailList(m_currentKey);
    handServerImagesToList();
    addImageToCurrentRecordset(copied.image);
    // Starts the check of the placed image through slotAddRecordsetImageComplete, after the image
    // is in the held list.
    emit signalAddRecordsetImageComplete(copied.image);
    return true;
}

// Unlike an image file, a model gets its server name here, before Save; only its place in the
// recordset is queued.
bool CImageImportDialog::importModelFile(const QString& path, QListWidgetItem* slotItem)
{
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        settings->getLocalSettingData()->setLastSelectedPath(QFileInfo(path).absolutePath());
    // Copied before anything changes: removing the former model redraws the slots, and slotItem
    // must not be used after that.
    const CRecordsetImage slot = slotImageOf(slotItem);
    const QString serverName =
        importcontrols::uploadModel(this, getOwner(), kalvora::imageTypeFromString(slot.getModality()), path);
    // No server name means the upload did not go through, so the slot keeps the model it had.
    if (serverName.isEmpty())
        return false;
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

// Queues an image that is already on the server for the slot's modality, replacing the slot's
// occupant. notSent must point to a list, since any text about tags still waiting is appended to
// it for the caller to show.
bool CImageImportDialog::registerServerImage(const QString& fileName, CRecordsetImage slotImage, bool emitComplete,
                                             QStringList* notSent)
{
    if (fileName.isEmpty() || !hasCurrentRecordset())
        return false;
    CRecordsetImage image;
    image.setModality(slotImage.getModality());
    image.setFileName(fileName);
    image.setImportedDateTime(QDateTime::currentDateTime());
    // A file may appear only once in a recordset. A move between slots therefore has to remove the
    // image before it calls this method.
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
    // addImageToCurrentRecordset appended a copy; the tags go to it as well.
    QString waiting;
    const bool tagged = importfiles::tagPlacedServerImage(image, currentRecordset().getRecordsetKey(), &waiting);
    if (!waiting.isEmpty())
        notSent->append(waiting);
    if (!tagged)
        return false;
    // Finds the appended copy by modality, which relies on the former occupant having been removed
    // above; with two images of one modality the tags could land on the wrong one.
    if (CRecordsetImage* held = m_save.images().recordsetImageOfModality(image.getModality()))
        *held = image;
    if (emitComplete)
        emit signalAddRecordsetImageComplete(image);
    return true;
}

void CImageImportDialog::showNotSent(const QStringList& notSent)
{
    if (!notSent.isEmpty())
        kalvora::showMessageBox(QStringLiteral("WARNING"), notSent.join(QStringLiteral("\n\n")), 2, this);
}

bool CImageImportDialog::dropLocalFile(const CRecordsetImage& slotImage, const QString& path)
{
    return isSupportedImageFile(path) && importLocalFile(slotImage, path);
}

bool CImageImportDialog::slotDrop(QListWidgetItem* item, const QMimeData* mimeData) { return dropOnSlot(item, mimeData); }

// Shared by drag and drop and by pasting from the slot menu. The kind of data decides the way in:
// files are imported, and server images are registered by name.
bool CImageImportDialog::dropOnSlot(QListWidgetItem* item, const QMimeData* mimeData)
{
    if (!item || !mimeData)
        return false;
    const CRecordsetImage target = slotImageOf(item);
    const int index = kalvora::imageTypeFromString(target.getModality());
    const SImportDrop drop = readImportDrop(mimeData);
    bool result = false;
    QString logged;
    QStringList notSent;
    switch (drop.kind) {
    case SImportDrop::eLocalFile:
        result = isModelSlot(index) ? importModelFile(drop.paths.first(), item) : dropLocalFile(target, drop.paths.first());
        logged = QStringLiteral("accept drop localfile(%1): result(%2)").arg(drop.paths.first(), QString::number(result));
        break;
    case SImportDrop::eServerImage:
        // The list keeps its panes while the drop is registered.
        m_form.imageList->setServerListUpdatesEnabled(false);
        // The target's former image may return to the unassigned list during this call and refresh
        // the image list, which is where the drag came from. Updates are therefore held back until
        // the registration is done.
        result = registerServerImage(drop.fileName, target, true, &notSent);
        m_form.imageList->setServerListUpdatesEnabled(true);
        logged = QStringLiteral("accept drop serverfile(%1): result(%2)").arg(drop.fileName, QString::number(result));
        break;
    case SImportDrop::eOtherSlot:
        if (kalvora::showMessageBox(QStringLiteral("NOTICE"), msg("Change the modality?"), 4, this, true, true) != 1) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Info, QStringLiteral("User cancelled change modality."));
            return false;
        }
        // Removal comes first because registerServerImage refuses a file already in the recordset.
        // The image is copied since the pointer leads into the held list that the removal changes.
        if (const CRecordsetImage* dragged = m_save.images().recordsetImage(drop.fileName))
            removeFromCurrentRecordset(CRecordsetImage(*dragged));
        result = registerServerImage(drop.fileName, target, true, &notSent);
        logged = QStringLiteral("Change Modality %1 to %2 : result(%3)")
                     .arg(drop.modality, target.getModality(), QString::number(result));
        break;
    case SImportDrop::eFiles:
        if (index == kalvora::eImageTypePhoto3D) {
            show3DPhotoNotice();
            return false;
        }
        // Two files dropped on a model slot end here without a message; two files dropped on an
        // image slot pass this test and are refused with a log entry below.
        if (drop.paths.isEmpty() || (isModelSlot(index) && drop.paths.size() != 1))
            return false;
        if (isModelSlot(index)) {
            result = importModelFile(drop.paths.first(), item);
            logged = QStringLiteral("accept drop from others(%1 files) to stl: result(%2)").arg(1).arg(result);
        } else if (drop.paths.size() > 1) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("No support to import multiple files into image modality"));
            return false;
        } else {
            result = dropLocalFile(target, drop.paths.first());
            logged = QStringLiteral("accept drop from others(%1): result(%2)").arg(drop.paths.first(), QString::number(result));
        }
        break;
    case SImportDrop::eNothing:
        return false;
    }
    logDebug(logged);
    showNotSent(notSent);
    return result;
}

// Returns 0 when the registration is queued and -1 when no recordset is selected.
int CImageImportDialog::addImageToCurrentRecordset(const CRecordsetImage& image)
{
    if (!hasCurrentRecordset())
        return -1;
    markModified();
    const bool unassignedChanged = m_save.addRegister(image);
    updateThumbnailList(m_currentKey);
    // True means an unassigned server image has now found a place. The image list is refreshed 100
    // ms later, so that a drop coming from one of its panes can end before the panes are rebuilt.
    if (unassignedChanged)
        QTimer::singleShot(100, this, &CImageImportDialog::slotUpdateServerImageList);
    return 0;
}

// Returns -1 and queues nothing if no recordset is selected, the name is empty or the image is not
// in the recordset. Otherwise the removal is queued and the slot is shown empty at once.
int CImageImportDialog::removeFromCurrentRecordset(const CRecordsetImage& image)
{
    if (!hasCurrentRecordset() || image.getFileName().isEmpty() || !m_save.images().recordsetImage(image.getFileName()))
        return -1;
    markModified();
    const bool unassigned = m_save.addRemove(image, currentRecordset().getRecordsetKey());
    updateThumbnailList(m_currentKey);
    // An image no longer used by any recordset belongs in the unassigned list again, so the image
    // list is handed the new state.
    if (unassigned)
        handServerImagesToList();
    return 0;
}

void CImageImportDialog::slotAddRecordsetImageComplete(CRecordsetImage image) { imageEdits().checkPlaced(image); }

// Makes a short-lived editor that reads the held images and the key through pointers. It does not
// queue results itself: they come back through the callback to addEditChange, so edits are marked
// and drawn like other changes.
CImportImageEdits CImageImportDialog::imageEdits()
{
    return CImportImageEdits(this, getOwner(), &m_save.images(), &m_currentKey,
                             [this](const CRecordsetImage& image, const SImageEditResult& result) {
                                 addEditChange(image, result);
                             });
}

void CImageImportDialog::addEditChange(const CRecordsetImage& image, const SImageEditResult& result)
{
    markModified();
    // The edit's store goes with the change; the Save keeps and runs it.
    m_save.addEdit(image, m_currentKey, std::make_shared<CImportEditOf<SImageEditResult>>(result), result.bRegistration);
    updateThumbnailList(m_currentKey);
}

void CImageImportDialog::slotDeleteServerImage(QString fileName)
{
    m_form.imageList->removeServerImage(fileName);
    deleteServerImage(fileName);
}

// An unassigned image is deleted from the server at once, without waiting for Save. One that
// belongs to a recordset is only queued for deletion, so Restore can still bring it back.
void CImageImportDialog::deleteServerImage(const QString& fileName)
{
    SImageInfo record;
    if (!m_save.images().takeServerImage(fileName, &record))
        return;
    if (m_save.images().isUnassigned(fileName)) {
        if (m_save.deleteUnassigned(chartNumber(), record, getOwner()) != 0)
            kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The image could not be deleted from the server."), 2,
                                    this);
        else
            m_form.imageList->removeServerImage(fileName);
    } else {
        markModified();
        // The registration is removed before the deletion is queued, so the recordset does not go
        // on naming a file that Save is about to delete. The copy is needed because the removal
        // changes the list the pointer leads into.
        if (const CRecordsetImage* held = m_save.images().recordsetImage(fileName))
            removeFromCurrentRecordset(CRecordsetImage(*held));
        m_save.addServerDelete(record);
    }
    updateThumbnailList(m_currentKey);
    handServerImagesToList();
}

// Has to be called before a change is queued. It fixes m_currentKey, which tells Save where the
// changes belong even when the list has meanwhile moved to another row.
void CImageImportDialog::markModified()
{
    m_bModified = true;
    m_currentKey = currentRecordset().getRecordsetKey();
    setSaveRestoreEnabled(true);
}

// Empties the queue but leaves the slots and lists as drawn. Callers that stay on the same
// recordset must reload them, and any list they need from changedLists has to be read first.
void CImageImportDialog::makeClean()
{
    m_bModified = false;
    // Dropped by the user: an import a Save kept is not finished later.
    m_save.discard();
    setSaveRestoreEnabled(false);
}

// Returns true if the caller may go on: nothing was queued, everything was saved, or the changes
// were dropped. Pass true when the same recordset stays on show afterwards; row changes and
// closing pass false, as the lists are then loaded anew or no longer needed.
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
    // The wait cursor is a stacked override, so each path must reach the matching restore. It is
    // restored before the result message, which would otherwise appear under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit signalStartProgress(msg("Saving..."));
    CImportSave::SInput input;
    input.chartNo = chartNumber();
    // The key noted by markModified is used, not that of the selected row: when the question came
    // from a row change, the selection may already be on another recordset.
    input.key = m_currentKey;
    input.recordsetChosen = hasCurrentRecordset();
    input.owner = getOwner();
    const CImportSave::SOutcome outcome = m_save.save(input);
    // Finished before the lists are refreshed, since updateThumbnailList returns without drawing
    // while the progress is visible.
    emit signalFinishProgress();
    if (outcome.savedAll) {
        // Clean first: slotRecordsetSelected asks about changes while m_bModified is set, and
        // after a row change that would put the question again for work already saved.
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
    // Images that failed and images whose result is uncertain are told apart, as separate
    // paragraphs of one message. Either part is left out when its list is empty.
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
        // Comes after the progress is finished, so the slots can be drawn, and before makeClean,
        // which empties the queue that names the changed lists.
        reloadChangedLists();
    }
    makeClean();
    slotRecordsetSelected();
    QApplication::restoreOverrideCursor();
}

void CImageImportDialog::slotStartProgress(QString title) { m_form.startProgress(this, title); }

void CImageImportDialog::slotUpdateProgress(int percent) { m_form.showProgress(percent); }

void CImageImportDialog::slotFinishProgress() { m_form.finishProgress(); }

void CImageImportDialog::slotContextMenu(const QPoint& position, QListWidgetItem* item)
{
    CImportSlotMenu::SActions actions;
    // A photograph with a cephalogram of its side is edited as its registration.
    actions.edit = [this](const CRecordsetImage& image) {
        const QString m = image.getModality();
        const bool photo = m == QLatin1String("Photo_Lateral") || m == QLatin1String("Photo_PA");
        // For example, a "Photo_Lateral" image is edited as a registration only if a partner
        // cephalogram with a file name is found; without one it gets the ordinary edit.
        imageEdits().edit(image, photo && !m_save.images().partnerCephOf(m, m_currentKey).getFileName().isEmpty());
    };
    actions.remove = [this](const CRecordsetImage& image) { removeFromCurrentRecordset(image); };
    actions.paste = [this](QListWidgetItem* slot) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        // Clipboard contents take the same path as a drop, so pasting follows the same rules for
        // modality, file type and number of files.
        if (const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr)
            dropOnSlot(slot, data);
    };
    CImportSlotMenu(this, m_form.slotList->listWidget(), getOwner(), std::move(actions)).exec(position, item);
}
