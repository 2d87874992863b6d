/*
 * Turns the images, analyses and simulations of recordsets into thumbnail items, places them in
 * group widgets inside panes, and runs the menu commands on them. An item carries its record as
 * text in numbered url slots; keyOfItem and the commands rebuild the recordset key and the image
 * from those slots. A thumbnail that is not cached is decoded in the background while a
 * placeholder stands in its item. m_nFilling, raised by each clear, tells a late result from a
 * current one. Commands that change a recordset can rebuild the view through updateRecordsets,
 * which clears first and then loads.
 */
#include "cpatientthumbnail.h"

#include "cfileinformationdialog.h"
#include "cstorequestion.h"
#include "cimageeditdialog.h"
#include "cemailsenddialog.h"
#include "cimageexportdialog.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimagesteps.h"
#include "hub/ccommonstore.h"
#include "imagefiles.h"
#include "imagecounterparts.h"
#include "linkagefile.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "tag/ctaginfo.h"
#include "thumbnail/crecordsethelper.h"
#include "thumbnail/cthumbnailmanager.h"
#include "thumbnailloading.h"
#include "translation.h"
#include "vtosto/crecordsetvtosto.h"

#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QTimer>

using kalvora::CRecordsetImage;
using kalvora::SRecordsetKey;

namespace {

// Marks kept in the items: kTraced goes into slot 3, kSimulation into slot 1 in place of a
// modality. The same constants are used to write and to test them.
const QString kTraced = QStringLiteral("TRACED");
const QString kSimulation = QStringLiteral("VTO/STO");

void logWarning(const QString& text) { Logsink::GetInstance().Log("Patient", Logsink::Warning, text); }

QString isoText(const QDateTime& when) { return when.isValid() ? when.toString(Qt::ISODate) : QString(); }

using kalvora::msg;

// Gives the modalities in the order of the shared view setting. Without settings the list starts
// empty, but it still passes through the compatibility correction.
QList<QString> modalityOrder()
{
    QList<QString> list;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        list = settings->getSharingSettingData()->getView()->getImageModalityBox();
    kalvora::CSharingSettingData::CView::correctImageModalityBoxForCompatibility(list);
    return list;
}

// Gives -1 for a modality that is not in the order. Photo_3D is also looked up as 3D_Photo: with
// the order Cephalo_Lateral, 3D_Photo the first search for it gives -1 and the second gives 1.
int modalityPosition(const QList<QString>& order, const QString& modality)
{
    int index = order.indexOf(modality);
    if (index < 0 && modality == QLatin1String("Photo_3D"))
        index = order.indexOf(QStringLiteral("3D_Photo"));
    return index;
}

} // namespace

CPatientThumbnail::CPatientThumbnail(QWidget* parent)
    : QWidget(parent)
{
    m_pThumbSet = new CThumbSet(this);
    m_pThumbSet->setObjectName(QStringLiteral("thumbSet"));
    m_pThumbSet->setDragDropMode(0);
    connect(this, &CPatientThumbnail::signalSizeUp, this, &CPatientThumbnail::slotSizeUp);
    connect(this, &CPatientThumbnail::signalSizeDn, this, &CPatientThumbnail::slotSizeDn);
    connect(this, &CPatientThumbnail::signalSizeSet, this, &CPatientThumbnail::slotSizeSet);
    connect(m_pThumbSet, &CThumbSet::signalPaneMenuClicked, this, &CPatientThumbnail::slotPaneMenuClicked);
    // The arrivals object is shared, so its signal can also tell of another patient's thumbnails;
    // showArrivedThumbnails compares the chart number for that reason.
    connect(kalvora::CThumbnailArrivals::instance(), &kalvora::CThumbnailArrivals::signalThumbnailsEnded, this,
            &CPatientThumbnail::showArrivedThumbnails);
}

CPatientThumbnail::~CPatientThumbnail()
{
    if (m_pShowTimer)
        m_pShowTimer->stop();
}

void CPatientThumbnail::updatePatientInfo() {}

void CPatientThumbnail::resetPatientInfo() { clearThumbnails(); }

void CPatientThumbnail::updateRecordsets()
{
    clearThumbnails();
    loadThumbnails();
}

void CPatientThumbnail::slotUpdateRecordset() { updateRecordsets(); }

// Raising the count makes each decode begun before this point stale. With the count at 4 when a
// decode starts and 5 after this call, showDecodedThumbnail drops the result instead of putting it
// into the new items.
void CPatientThumbnail::clearThumbnails()
{
    ++m_nFilling;
    m_pThumbSet->clearPanes();
}

// updateRecordsets calls this after the clear; this body adds no items.
void CPatientThumbnail::loadThumbnails() {}

QList<kalvora::CRecordset*> CPatientThumbnail::getSelectedRecordsets() { return {}; }

void CPatientThumbnail::slotRecordsetImageListUpdated(QString, SRecordsetKey) {}
void CPatientThumbnail::slotRecordsetImageUpdated(QString, SRecordsetKey, QString) {}
void CPatientThumbnail::slotVTOSTODataListUpdated(QString, SRecordsetKey) {}

int CPatientThumbnail::getSelectedItemCount() const { return m_pThumbSet ? m_pThumbSet->selectedItems().size() : 0; }

// False for an empty selection as well as for a mixed one: at least one generated item must be
// selected and no other kind.
bool CPatientThumbnail::isOnlyUserGeneratedSelected() const
{
    int generated = 0;
    int others = 0;
    m_pThumbSet->countSelectedItems(&generated, &others);
    return generated > 0 && others == 0;
}

// Collects the image records behind the selection for export and e-mail. Items marked as traced,
// simulations and items without a file name are left out, so the result can be empty even when
// something is selected; both callers then return before opening a dialog.
QVector<CRecordsetImage> CPatientThumbnail::selectedImageRecords() const
{
    QVector<CRecordsetImage> images;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    for (CThumbnailListWidgetItem* item : m_pThumbSet->selectedItems()) {
        const SThumbnailInfo r = item->itemData();
        if (r.urlText(0).isEmpty() || r.urlText(3) == kTraced || r.urlText(1) == kSimulation)
            continue;
        const SRecordsetKey key = keyOfItem(r);
        CRecordsetImage image = data ? data->getRecordsetImageByFileName(key, r.urlText(0)) : CRecordsetImage();
        // When the recordset data has no such record, a reduced one is built from the item's
        // slots, so the image still takes part with its file name, modality and import time.
        if (image.getFileName().isEmpty()) {
            image.setFileName(r.urlText(0));
            image.setModality(r.urlText(1));
            image.setImportedDateTime(QDateTime::fromString(r.urlText(2), Qt::ISODate));
        }
        // Set for both cases, since the record built from the slots has no key yet.
        image.setRecordsetKey(key);
        images << image;
    }
    return images;
}

void CPatientThumbnail::exportSelectedImages()
{
    QVector<CRecordsetImage> images = selectedImageRecords();
    if (images.isEmpty())
        return;
    // The dialog copies the local files: an image not fetched yet would be
    // left out. Only the files are fetched; their readers decode them.
    for (CRecordsetImage& image : images)
        image.fetchImage(false);
    CImageExportDialog dialog(images, this);
    dialog.setOwner("Patient");
    kalvora::execExportDialog(&dialog);
}

void CPatientThumbnail::sendSelectedImagesByEmail()
{
    QStringList files;
    for (CRecordsetImage image : selectedImageRecords()) {
        image.fetchImage(false); // the file; the dialog decodes it
        files << image.getLocalFileName();
    }
    if (files.isEmpty())
        return;
    CEmailSendDialog dialog(this);
    dialog.setOwner("Patient");
    dialog.setAttachments(files);
    kalvora::execExportDialog(&dialog);
}

void CPatientThumbnail::showFileInformation()
{
    const QList<CThumbnailListWidgetItem*> selection = m_pThumbSet->selectedItems();
    if (selection.isEmpty())
        return;
    showFileInformationOf(selection.first()->itemData());
}

// Takes the item's data rather than the selection, so the menu can show the item it was opened on.
// An image unknown to the recordset data is logged and no dialog opens.
void CPatientThumbnail::showFileInformationOf(const SThumbnailInfo& r)
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    CRecordsetImage image = data ? data->getRecordsetImageByFileName(keyOfItem(r), r.urlText(0)) : CRecordsetImage();
    if (image.getFileName().isEmpty()) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Failed to get Recordset image from recordset.: %1").arg(r.urlText(0)));
        return;
    }
    image.setRecordsetKey(keyOfItem(r));
    kalvora::CFileInformationDialog dialog(image, this);
    dialog.setOwner("Patient");
    dialog.exec();
}

// The film belonging to a photo is looked up only for the two photo modalities named here. For a
// film itself hasCounterpart stays false, and runImageEdit deals with its photo afterwards.
void CPatientThumbnail::editImage(const SThumbnailInfo& r)
{
    const SRecordsetKey key = keyOfItem(r);
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const CRecordsetImage image = data ? data->getRecordsetImageByFileName(key, r.urlText(0)) : CRecordsetImage();
    if (image.getFileName().isEmpty()) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Failed to get Recordset image from recordset.: %1").arg(r.urlText(0)));
        return;
    }
    const QString modality = image.getModality();
    bool hasCounterpart = false;
    if (modality == QLatin1String("Photo_Lateral") || modality == QLatin1String("Photo_PA"))
        hasCounterpart = !kalvora::filmOfPhoto(modality, key).getFileName().isEmpty();
    runImageEdit(image, hasCounterpart, key);
}

// Runs one edit from loading the tags to applying the result, and can call itself once more for
// the photo that belongs to an edited film. Nothing is applied unless the dialog is accepted.
void CPatientThumbnail::runImageEdit(CRecordsetImage image, bool hasCounterpart, const SRecordsetKey& key)
{
    image.getX9Tag(false);
    image.getKVATag(key, true);
    CRecordsetImage counterpart;
    if (hasCounterpart) {
        counterpart = kalvora::filmOfPhoto(image.getModality(), key);
        counterpart.getX9Tag(false);
        counterpart.getKVATag(key, true);
    }
    SImageEditResult result {};
    // The dialog gets pointers to these locals, so they are declared before it and outlive it.
    // Without a counterpart it is handed an empty record, not a null pointer.
    CImageEditDialog dialog(&image, &key, &counterpart, &result, this);
    dialog.setOwner("Patient");
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The film names this photo as registered to it: the edit's last step.
    if (hasCounterpart)
        result.strFilmToRegister = kalvora::filmOfPhoto(image.getModality(), key).getFileName();
    kalvora::applyImageEdit(result, image, key, this);
    const QString modality = image.getModality();
    // Editing a film that has a registered photo leads on to editing that photo, with the film as
    // its counterpart. A record with a photo modality fails this test, so the chain ends there:
    // Cephalo_PA, then its photo, then no more.
    if ((modality == QLatin1String("Cephalo_Lateral") || modality == QLatin1String("Cephalo_PA"))
        && !image.getRegisteredFileName().isEmpty()) {
        const CRecordsetImage photo = kalvora::photoOfFilm(modality, key);
        if (!photo.getFileName().isEmpty())
            runImageEdit(photo, true, key);
    }
}

// Empty when no patient data is there.
QString CPatientThumbnail::currentChartNo()
{
    kalvora::CPatientData* patient = kalvora::CCommonstore::getInstance().getPatientData();
    return patient ? patient->getPatientInfo().getChartNo() : QString();
}

// For answers that name the patient they were asked for: one that comes after a change of patient
// fails here and is logged.
bool CPatientThumbnail::checkChartNo(const QString& chartNo) const
{
    if (chartNo == currentChartNo())
        return true;
    Logsink::GetInstance().Log("Patient", Logsink::Info, QStringLiteral("Invalid chartNo of ImageListUpdated signal"));
    return false;
}

void CPatientThumbnail::showArrivedThumbnails(const QString& chartNo, const QStringList& thumbnailFileNames)
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data || chartNo != currentChartNo())
        return;
    // The items stay; an image's own item (not its analysis item) takes its
    // thumbnail once it is decoded.
    QSet<QString> decoding;
    // The search goes through all levels below the set, so it reaches the lists of each group in
    // each pane.
    for (CThumbnailListWidget* list : m_pThumbSet->findChildren<CThumbnailListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
            auto* item = dynamic_cast<CThumbnailListWidgetItem*>(list->item(row));
            if (!item)
                continue;
            const SThumbnailInfo shown = item->itemData();
            const SRecordsetKey key = keyOfItem(shown);
            const QString fileName = shown.urlText(0);
            // The name is made from file name and recordset key together, so both slots must be
            // usable before it can be matched against the arrived names.
            const QString name = CThumbnailManager::getThumbnailFileName(fileName, key);
            if (fileName.isEmpty() || !key.isValid() || !thumbnailFileNames.contains(name))
                continue;
            CRecordsetImage image = data->getRecordsetImageByFileName(key, fileName);
            // An analysis item keeps the file name and key of its image but has another text, so
            // this comparison is what leaves its picture alone.
            if (shown.text != image.getModality())
                continue;
            SThumbnailInfo updated = shown;
            if (!decoding.contains(name)) {
                // False means that no result is to be waited for, so the item takes what the cache
                // holds at once.
                if (!decodeThumbnailForItems(&image, key)) {
                    updated.image = image.cachedThumbnailImage();
                    item->setThumbnailInfo(updated);
                    continue;
                }
                // One decode serves each item of the same name. If two items share it, the first
                // starts the decode, the second only takes the placeholder, and
                // showDecodedThumbnail fills both.
                decoding.insert(name);
            }
            updated.image = kalvora::thumbnailPlaceholder();
            item->setThumbnailInfo(updated);
        }
    }
}

// Asks the image for its thumbnail directly, unlike makeShownImageItem, which takes it from the
// cache or shows a placeholder until the background decode ends.
SThumbnailInfo CPatientThumbnail::makeImageItem(CRecordsetImage image, const SRecordsetKey& key)
{
    SThumbnailInfo info = makeImageItemWithoutThumbnail(image, key);
    info.image = image.getThumbnailImage();
    return info;
}

SThumbnailInfo CPatientThumbnail::makeShownImageItem(CRecordsetImage image, const SRecordsetKey& key)
{
    SThumbnailInfo info = makeImageItemWithoutThumbnail(image, key);
    info.image = decodeThumbnailForItems(&image, key) ? kalvora::thumbnailPlaceholder() : image.cachedThumbnailImage();
    return info;
}

// Returns false at once when the thumbnail is cached; otherwise the answer of the background
// fetch, which the callers read as whether to show a placeholder.
bool CPatientThumbnail::decodeThumbnailForItems(CRecordsetImage* image, const SRecordsetKey& key)
{
    if (!image->cachedThumbnailImage().isNull())
        return false;
    // Count and chart number are copied now and travel with the request, so the result can be
    // compared with the state of the view when it arrives.
    const quint64 filling = m_nFilling;
    const QString chartNo = currentChartNo();
    return kalvora::fetchThumbnailInBackground(image, this, [this, filling, chartNo, key](const CRecordsetImage& decoded) {
        showDecodedThumbnail(filling, chartNo, key, decoded);
    });
}

void CPatientThumbnail::showDecodedThumbnail(quint64 filling, const QString& chartNo, const SRecordsetKey& key,
                                             const CRecordsetImage& image)
{
    if (filling != m_nFilling || chartNo != currentChartNo()) {
        Logsink::GetInstance().Log("Patient", Logsink::Info,
                                   QStringLiteral("The thumbnail of %1 came after its list was left").arg(image.getFileName()));
        return;
    }
    for (CThumbnailListWidget* list : m_pThumbSet->findChildren<CThumbnailListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
            auto* item = dynamic_cast<CThumbnailListWidgetItem*>(list->item(row));
            if (!item)
                continue;
            SThumbnailInfo shown = item->itemData();
            // Only an item that still shows the placeholder is filled, so one that has got its
            // picture by another way keeps it. Key, file name and text must match as well, since
            // the same file name may stand in other recordsets or in an analysis item.
            if (!kalvora::isThumbnailPlaceholder(shown.image) || keyOfItem(shown) != key
                || shown.urlText(0) != image.getFileName() || shown.text != image.getModality())
                continue;
            shown.image = image.cachedThumbnailImage();
            item->setThumbnailInfo(shown);
        }
    }
}

// Writes the slots that the rest of the code relies on: 0 file name, 1 modality, 2 import time, 3
// traced mark, 4 traced time, 5 and 6 date and number of the recordset key. A slot that changes
// its meaning here must change in keyOfItem, the menu commands and the double click too.
SThumbnailInfo CPatientThumbnail::makeImageItemWithoutThumbnail(const CRecordsetImage& image, const SRecordsetKey& key)
{
    SThumbnailInfo info;
    info.text = image.getModality();
    QDateTime when;
    if (kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData())
        when = data->getPatientImageAcqDateTime(image.getFileName());
    // The caption prefers the acquisition time and falls back to the import time; slot 2 holds the
    // import time in either case.
    if (!when.isValid())
        when = image.getImportedDateTime();
    info.name = CThumbnailWidget::makeItemCaption(info.text, when);
    info.setUrlText(0, image.getFileName());
    info.setUrlText(1, image.getModality());
    info.setUrlText(2, isoText(image.getImportedDateTime()));
    info.setUrlText(3, image.isTraced() ? kTraced : QString());
    info.setUrlText(4, isoText(image.getTracedDateTime()));
    info.setUrlText(5, key.createdDate.toString(Qt::ISODate));
    info.setUrlText(6, QString::number(key.number));
    return info;
}

// Starts from the image's item, so file name, modality and recordset key stay the same. Only the
// picture, text, caption and traced mark are replaced, and the new text is what tells the two
// items apart.
SThumbnailInfo CPatientThumbnail::makeAnalysisItem(const SThumbnailInfo& imageItem, const CRecordsetImage& image)
{
    SThumbnailInfo info = imageItem;
    QString text;
    info.image = kalvora::analysisThumbnail(image.getModality(), &text);
    info.text = text;
    info.name = CThumbnailWidget::makeItemCaption(text, image.getTracedDateTime());
    info.setUrlText(3, kTraced);
    return info;
}

// Slot 0 holds the simulation's name here, not a file name, and slot 1 the simulation mark instead
// of a modality. Code that takes slot 0 for a file must test slot 1 first. An entry named Plan1
// gets the text VTO/STO_Plan1.
SThumbnailInfo CPatientThumbnail::makeSimulationItem(const kalvora::CRecordsetVTOSTO& entry, const SRecordsetKey& key)
{
    SThumbnailInfo info;
    info.image = QImage(QStringLiteral(":/images/img/vtosto_thumbnail.png"));
    info.text = QStringLiteral("VTO/STO_") + entry.getName();
    info.name = CThumbnailWidget::makeItemCaption(info.text, entry.getCreatedDateTime());
    info.setUrlText(0, entry.getName());
    info.setUrlText(1, kSimulation);
    info.setUrlText(2, isoText(entry.getCreatedDateTime()));
    info.setUrlText(3, QString());
    info.setUrlText(5, key.createdDate.toString(Qt::ISODate));
    info.setUrlText(6, QString::number(key.number));
    return info;
}

// Captured is tested first, so a captured image stays in its own group even when it is traced.
int CPatientThumbnail::groupOfImage(const CRecordsetImage& image)
{
    if (image.getModality() == QLatin1String("Captured"))
        return eGroupCaptured;
    return image.isTraced() ? eGroupUserGenerated : eGroupImages;
}

// The text takes part because an image and its analysis share one file name; without it one would
// overwrite the other in updateOrInsertItem. Upper and lower case of the file name do not matter.
bool CPatientThumbnail::isSameItem(const SThumbnailInfo& a, const SThumbnailInfo& b)
{
    return a.id == b.id && a.text == b.text && a.urlText(0).compare(b.urlText(0), Qt::CaseInsensitive) == 0;
}

// Reads back what the item builders wrote to slots 5 and 6. Empty or unreadable slots give an
// invalid date and the number 0.
SRecordsetKey CPatientThumbnail::keyOfItem(const SThumbnailInfo& info)
{
    return SRecordsetKey(QDate::fromString(info.urlText(5), Qt::ISODate), info.urlText(6).toInt());
}

// The sorted flag counts only when a pane is added; a pane already there under this title is
// returned as it is.
int CPatientThumbnail::findOrAddPane(const QString& title, bool sorted)
{
    const int index = m_pThumbSet->indexOfPane(title, nullptr);
    return index >= 0 ? index : m_pThumbSet->addPane(title, sorted);
}

// Returns the pane's widget for this group, or makes and connects one at the first call, so groups
// without items need no widget. Null only when the pane is null.
CThumbnailWidget* CPatientThumbnail::groupWidget(CThumbPane* pane, int key)
{
    if (!pane)
        return nullptr;
    if (CThumbnailWidget* widget = pane->getThumbnailWidget(key))
        return widget;
    // The pane takes the widget over.
    auto* widget = new CThumbnailWidget(SThumbnailStyle(), nullptr, new CThumbnailListWidget(nullptr));
    widget->setTitle(CThumbPane::thumbnailGroupTitle(key));
    pane->setThumbnailWidget(key, widget);
    connect(widget, &CThumbnailWidget::signalContextMenu, this, &CPatientThumbnail::slotThumbWidgetContextMenu);
    connect(widget, &CThumbnailWidget::signalItemPressed, this, &CPatientThumbnail::slotThumbWidgetItemPressed);
    connect(widget, &CThumbnailWidget::signalItemDoubleClicked, this,
            &CPatientThumbnail::slotThumbWidgetItemDoubleClicked);
    // Comes after the widget is in the pane, so that the ratio chosen earlier reaches the new
    // widget too.
    pane->setThumbnailRatio(m_fRatio);
    return widget;
}

CThumbnailWidget* CPatientThumbnail::groupWidgetOfImage(CThumbPane* pane, const CRecordsetImage& image)
{
    return groupWidget(pane, groupOfImage(image));
}

// An item already there is changed in place and keeps its row, so a repeated update neither
// doubles nor moves it.
void CPatientThumbnail::updateOrInsertItem(CThumbnailWidget* widget, const SThumbnailInfo& info)
{
    if (!widget)
        return;
    CThumbnailListWidget* list = widget->listWidget();
    for (int row = 0; row < list->count(); ++row) {
        auto* item = dynamic_cast<CThumbnailListWidgetItem*>(list->item(row));
        if (item && isSameItem(item->itemData(), info)) {
            item->setThumbnailInfo(info);
            return;
        }
    }
    insertItemInModalityOrder(widget, info);
}

void CPatientThumbnail::insertItemInModalityOrder(CThumbnailWidget* widget, const SThumbnailInfo& info)
{
    if (!widget)
        return;
    const QList<QString> order = modalityOrder();
    const QString modality = info.urlText(1);
    const int position = modalityPosition(order, modality);
    // Without a known place in the order the item goes to the end.
    if (modality.isEmpty() || position < 0) {
        widget->addItem(info);
        return;
    }
    CThumbnailListWidget* list = widget->listWidget();
    for (int row = 0; row < list->count(); ++row) {
        auto* item = dynamic_cast<CThumbnailListWidgetItem*>(list->item(row));
        if (!item)
            continue;
        const int other = modalityPosition(order, item->itemData().urlText(1));
        // The first row that is unknown or not before the new item marks the spot. With rows at
        // positions 0, 1 and 3, a new item at 2 goes in before the 3, and a new item at 1 goes in
        // before the 1 already there. Items of unknown modality thus stay behind the known ones.
        if (other < 0 || other >= position) {
            widget->insertItem(row, info);
            return;
        }
    }
    widget->addItem(info);
}

void CPatientThumbnail::arrangeGroups(const QList<int>& keys)
{
    for (int i = 0; i < m_pThumbSet->paneCount(); ++i)
        m_pThumbSet->getPane(i)->orderThumbnailWidgets(keys);
}

// The ratio is kept as well as applied, because groupWidget needs it for widgets made later.
void CPatientThumbnail::slotSizeSet(float fScale)
{
    m_fRatio = fScale;
    m_pThumbSet->setThumbnailRatio(fScale);
}

void CPatientThumbnail::slotSizeUp() { m_pThumbSet->shrinkThumbnails(20); }

void CPatientThumbnail::slotSizeDn() { m_pThumbSet->growThumbnails(20); }

// Hides the filling of the set: updates stop and the panes are folded until the timer ends. Each
// further call while it runs begins the 3000 milliseconds again, so a row of arrivals leads to one
// showing at the end.
void CPatientThumbnail::startShowTimer()
{
    if (!m_pShowTimer) {
        m_pShowTimer = new QTimer(this);
        m_pShowTimer->setSingleShot(true);
        connect(m_pShowTimer, &QTimer::timeout, this, &CPatientThumbnail::slotShowThumbset);
    }
    const bool running = m_pShowTimer->isActive();
    m_pShowTimer->setInterval(3000);
    // Done only for the first call; the later ones just move the end, as setInterval restarts an
    // active timer.
    if (!running) {
        m_pShowTimer->start();
        m_pThumbSet->setUpdatesEnabled(false);
        m_pThumbSet->setPanesExpanded(false);
        setCursor(Qt::WaitCursor);
    }
}

// For when the rest is expected soon: a running wait ends 200 milliseconds from now. With no wait
// running it does nothing, so it cannot start one.
void CPatientThumbnail::shortenShowTimer()
{
    if (m_pShowTimer && m_pShowTimer->isActive())
        m_pShowTimer->setInterval(200);
}

// Undoes what startShowTimer did to the set and the cursor. It may also be called before the
// timeout; stopping the timer then prevents a second run.
void CPatientThumbnail::slotShowThumbset()
{
    m_pThumbSet->setUpdatesEnabled(true);
    m_pThumbSet->setPanesExpanded(true);
    if (m_pShowTimer)
        m_pShowTimer->stop();
    unsetCursor();
}

void CPatientThumbnail::slotThumbWidgetContextMenu(QPoint pt, QListWidgetItem* pItem)
{
    showThumbnailContextMenu(pt, pItem, false);
}

// Builds the menu for one item and returns null when the item is missing, not in a list or not
// selected. The caller runs the menu and deletes it. The actions hold copies of the item's data,
// so they do not depend on the item outliving a reload.
QMenu* CPatientThumbnail::createThumbnailContextMenu(QListWidgetItem* pItem, bool reloadAfterChange)
{
    auto* item = dynamic_cast<CThumbnailListWidgetItem*>(pItem);
    if (!item || !item->listWidget() || !item->isSelected())
        return nullptr;
    const SThumbnailInfo r = item->itemData();
    const QList<CThumbnailListWidgetItem*> selection = m_pThumbSet->selectedItems();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ContextMenu"));
    const QString t = r.urlText(1);
    // The traced mark is tested before the modality, because an analysis item still has its
    // image's modality in slot 1 and would otherwise get the image's entries.
    if (r.urlText(3) == kTraced) {
        // an analysis item: no entry
    } else if (t == kSimulation) {
        connect(menu->addAction(msg("Delete VTO/STO Data")), &QAction::triggered, this,
                [this, r, reloadAfterChange] { deleteSimulation(r, reloadAfterChange); });
    } else if (selection.size() == 1) {
        const bool model3d = t == QLatin1String("Photo_3D") || t == QLatin1String("Model3D_Upper")
                             || t == QLatin1String("Model3D_Lower");
        const bool captured = t == QLatin1String("Captured");
        if (!model3d) {
            connect(menu->addAction(msg("Edit Image")), &QAction::triggered, this, [this, r] { editImage(r); });
            connect(menu->addAction(msg("Copy to Clipboard")), &QAction::triggered, this, [this, r] { copyToClipboard(r); });
        }
        if (!captured)
            connect(menu->addAction(msg("Remove from Recordset")), &QAction::triggered, this,
                    [this, r, reloadAfterChange] { removeFromRecordset(r, reloadAfterChange, false); });
        connect(menu->addAction(msg("Export Image")), &QAction::triggered, this, [this] { exportSelectedImages(); });
        addModelViewerMenu(menu);
        connect(menu->addAction(msg("Send E-mail")), &QAction::triggered, this, [this] { sendSelectedImagesByEmail(); });
        connect(menu->addAction(msg("File Information")), &QAction::triggered, this,
                [this, r] { showFileInformationOf(r); });
        if (captured)
            connect(menu->addAction(msg("Delete Captured Image")), &QAction::triggered, this,
                    [this, r, reloadAfterChange] { removeFromRecordset(r, reloadAfterChange, true); });
    } else {
        connect(menu->addAction(msg("Export Image")), &QAction::triggered, this, [this] { exportSelectedImages(); });
        connect(menu->addAction(msg("Send E-mail")), &QAction::triggered, this, [this] { sendSelectedImagesByEmail(); });
        connect(menu->addAction(msg("Remove from Recordset")), &QAction::triggered, this,
                [this] { removeSelectedFromRecordset(); });
        addModelViewerMenu(menu);
    }
    return menu;
}

void CPatientThumbnail::showThumbnailContextMenu(QPoint pt, QListWidgetItem* item, bool reloadAfterChange)
{
    QMenu* menu = createThumbnailContextMenu(item, reloadAfterChange);
    if (!menu)
        return;
    // exec returns when the menu closes. deleteLater then puts off the deletion to the event loop,
    // so the menu is not destroyed while its own events may still be at work.
    menu->exec(pt);
    menu->deleteLater();
}

// Adds the submenu only when each selected item is an upper or lower 3D model; a single other item
// leaves the menu unchanged.
void CPatientThumbnail::addModelViewerMenu(QMenu* menu)
{
    const QList<CThumbnailListWidgetItem*> selection = m_pThumbSet->selectedItems();
    if (selection.isEmpty())
        return;
    for (CThumbnailListWidgetItem* item : selection) {
        const QString t = item->itemData().urlText(1);
        if (t != QLatin1String("Model3D_Upper") && t != QLatin1String("Model3D_Lower"))
            return;
    }
    QMenu* sub = menu->addMenu(msg("Go to 3rd Party SW"));
    sub->setObjectName(QStringLiteral("ContextMenu"));
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    const QString viewer = settings ? settings->getLocalSettingData()->getScanImageViewer() : QString();
    // With no viewer chosen the entry stays visible but disabled.
    if (viewer.isEmpty() || viewer.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) {
        sub->setEnabled(false);
        return;
    }
    connect(sub->addAction(viewer), &QAction::triggered, this, [this, viewer] { handModelsToViewer(viewer); });
}

// Gathers the selected models into a linkage file and starts the configured program with it. Only
// the one viewer name tested first is served, in any case of letters; for others it returns false
// and starts nothing.
bool CPatientThumbnail::handModelsToViewer(const QString& viewer)
{
    if (viewer.compare(QLatin1String("Trueset"), Qt::CaseInsensitive) != 0)
        return false;
    QString upper, lower, classification, imported;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    for (CThumbnailListWidgetItem* item : m_pThumbSet->selectedItems()) {
        const SThumbnailInfo r = item->itemData();
        if (r.urlText(0).isEmpty())
            continue;
        CRecordsetImage image;
        image.setFileName(r.urlText(0));
        image.fetchImage(false); // the file, for the viewer program
        if (r.urlText(1) == QLatin1String("Model3D_Upper"))
            upper = image.getLocalFileName();
        else if (r.urlText(1) == QLatin1String("Model3D_Lower"))
            lower = image.getLocalFileName();
        const SRecordsetKey key = keyOfItem(r);
        if (!data)
            continue;
        // Classification and import time come from the first selected item that yields one; later
        // items only fill what is still empty. If two upper models are selected, however, the
        // later one replaces the earlier path.
        if (classification.isEmpty())
            classification = data->getRecordset(key).getClassification();
        if (imported.isEmpty()) {
            for (const CRecordsetImage& each : data->getRecordsetImages(key)) {
                if (each.getFileName().compare(r.urlText(0), Qt::CaseInsensitive) == 0) {
                    imported = each.getImportedDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    break;
                }
            }
        }
    }
    const QString linkage = kalvora::writeModelLinkageFile(upper, lower, classification, imported);
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    const QString program = settings ? settings->getLocalSettingData()->getScanImageViewerPath() : QString();
    // Both the linkage file and the program must exist before a start is tried. This way out is
    // only logged, while a start that fails also shows a message.
    if (linkage.isEmpty() || !QFileInfo::exists(linkage) || program.isEmpty() || !QFileInfo(program).isFile()) {
        Logsink::GetInstance().Log("Patient", Logsink::Info,
                                   QStringLiteral("The model viewer was not started: %1").arg(program));
        return false;
    }
    // A program path and one argument, never a shell string.
    if (!QProcess::startDetached(program, {linkage}, QFileInfo(program).absolutePath())) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Failed to start the model viewer: %1").arg(program));
        kalvora::showMessageBox(msg("WARNING"), msg("The program could not be started."), 2, this);
        return false;
    }
    return true;
}

// Analysis and simulation items are not handled together with others. When a selection of several
// holds one, it shrinks to the item just pressed; with two images and a simulation selected, only
// the pressed one stays.
void CPatientThumbnail::slotThumbWidgetItemPressed(QListWidgetItem* pItem)
{
    if (!pItem)
        return;
    const QList<CThumbnailListWidgetItem*> selection = m_pThumbSet->selectedItems();
    if (selection.size() <= 1)
        return;
    for (CThumbnailListWidgetItem* item : selection) {
        const SThumbnailInfo info = item->itemData();
        if (info.urlText(3) == kTraced || info.urlText(1) == kSimulation) {
            m_pThumbSet->clearSelection();
            pItem->setSelected(true);
            return;
        }
    }
}

void CPatientThumbnail::slotThumbWidgetItemDoubleClicked(QListWidgetItem* pItem)
{
    auto* item = dynamic_cast<CThumbnailListWidgetItem*>(pItem);
    if (!item)
        return;
    if (QListWidget* list = item->listWidget())
        list->clearSelection();
    const SThumbnailInfo r = item->itemData();
    const SRecordsetKey key = keyOfItem(r);
    CRecordsetImage image;
    image.setFileName(r.urlText(0));
    image.setModality(r.urlText(1));
    // The slots hold ISO text in whole seconds, so milliseconds of the original time are not
    // restored.
    image.setImportedDateTime(QDateTime::fromString(r.urlText(2), Qt::ISODate));
    image.setTraced(r.urlText(3) == kTraced);
    image.setTracedDateTime(QDateTime::fromString(r.urlText(4), Qt::ISODate));
    // The registered file name has no slot of its own, so it is fetched from the recordset data;
    // without that data it stays unset.
    if (kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData())
        image.setRegisteredFileName(data->getRecordsetImageByFileName(key, r.urlText(0)).getRegisteredFileName());
    emit signalOpenViewerTabImage(key, image);
}

void CPatientThumbnail::slotPaneMenuClicked(CThumbPane* pPane, QPoint pt)
{
    if (!pPane)
        return;
    // The two entries do not say which pane they were opened on, so the pane is selected before
    // the menu appears. One that is already selected is left as it is.
    if (!pPane->isHeaderSelected())
        m_pThumbSet->selectPane(pPane, true);
    QMenu menu(this);
    connect(menu.addAction(msg("Edit Recordset") + QStringLiteral("   ")), &QAction::triggered, this,
            &CPatientThumbnail::signalEditRecordset);
    connect(menu.addAction(msg("Delete Recordset") + QStringLiteral("   ")), &QAction::triggered, this,
            &CPatientThumbnail::signalDeleteRecordset);
    menu.exec(pt);
}

// True only for the answer 1; each other result of the message box counts as a refusal, and the
// callers then remove nothing.
bool CPatientThumbnail::confirmRemoval()
{
    return kalvora::showMessageBox(msg("WARNING"), msg("Are you sure you want to delete it?"), 2, this, true, true) == 1;
}

namespace {

// The server's own code where it refused the image's removal.
int removalCode(int result)
{
    // Only the general -1 is replaced: with 7 as the stored code, -1 becomes 7 while a result of 3
    // stays 3. It must be read before another removal is tried, since the data keeps the last
    // code.
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    return result == -1 && data ? data->getLastRemovalErrorCode() : result;
}

} // namespace

void CPatientThumbnail::reportRefusal(const QString& name, int result)
{
    kalvora::showMessageBox(msg("WARNING"),
                            QStringLiteral("%1\n%2\n(error code: %3)")
                                .arg(msg("The server did not remove the item."), name, QString::number(result)),
                            2, this);
}

void CPatientThumbnail::copyToClipboard(const SThumbnailInfo& info)
{
    // An item without a file name leaves the clipboard as it was.
    if (info.urlText(0).isEmpty())
        return;
    CRecordsetImage image;
    image.setFileName(info.urlText(0));
    const QString path = image.getLocalFileName();
    image.fetchImage(false); // the file; the clipboard's copy decodes it
    kalvora::copyImageFileToClipboard(path);
}

void CPatientThumbnail::removeFromRecordset(const SThumbnailInfo& info, bool reloadAfterChange, bool captured)
{
    const bool confirmed = confirmRemoval();
    // Stays -1 when the user declines, so a declined removal does not look like a success in the
    // test at the end.
    int result = -1;
    if (confirmed) {
        CRecordsetImage image;
        image.setFileName(info.urlText(0));
        result = image.removeFromRecordset(keyOfItem(info));
        if (result != 0) {
            result = removalCode(result);
            logWarning(QStringLiteral("Failed to remove thumbnail from recordset. %1 : %2").arg(info.urlText(0), QString::number(result)));
            reportRefusal(info.urlText(0), result);
        }
    }
    // When a reload is asked for, an ordinary image leads to one even after a refusal or a
    // declined question, but a captured image only after it was really removed.
    if (reloadAfterChange && (!captured || (confirmed && result == 0)))
        updateRecordsets();
}

void CPatientThumbnail::removeSelectedFromRecordset()
{
    if (!confirmRemoval())
        return;
    // The data is copied out of the items first, so the removals below do not depend on the items
    // or the selection staying as they were.
    QList<SThumbnailInfo> records;
    for (CThumbnailListWidgetItem* item : m_pThumbSet->selectedItems())
        records << item->itemData();
    QStringList refused;
    int lastResult = 0;
    for (const SThumbnailInfo& info : qAsConst(records)) {
        CRecordsetImage image;
        image.setFileName(info.urlText(0));
        const int result = image.removeFromRecordset(keyOfItem(info));
        if (result != 0) {
            logWarning(QStringLiteral("Failed to remove thumbnail from recordset. %1 : %2").arg(info.urlText(0), QString::number(result)));
            refused << info.urlText(0);
            // Read inside the loop, before the next removal can replace the stored code. If
            // several images are refused, one message names them all and gives the code of the
            // last.
            lastResult = removalCode(result);
        }
    }
    if (!refused.isEmpty())
        reportRefusal(refused.join(QStringLiteral(", ")), lastResult);
}

void CPatientThumbnail::deleteSimulation(const SThumbnailInfo& info, bool reloadAfterChange)
{
    if (confirmRemoval()) {
        const QString name = info.urlText(0);
        const SRecordsetKey key = keyOfItem(info);
        kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
        // The row, then the simulation's history in the lateral image's tag: one kept deletion.
        QString film;
        const QVector<CRecordsetImage> films =
            data ? data->getRecordsetImagesByModality(key, QStringLiteral("Cephalo_Lateral")) : QVector<CRecordsetImage>();
        // film stays empty when the recordset has no lateral image; otherwise the first one is
        // used.
        if (!films.isEmpty())
            film = films.first().getFileName();
        // Without recordset data the result is -1, so the user gets the same report as for a
        // refusal. The function passed in is called to store a changed tag and has this widget as
        // the parent for its questions.
        const int result =
            data ? kalvora::CRecordsetImageSteps::removeSimulation(
                       data, key, name, film,
                       [this](CRecordsetImage& image) { return kalvora::storeTagAsking(image, true, this); })
                 : -1;
        if (result != 0) {
            logWarning(QStringLiteral("Failed to remove VTOSTO data from recordset. %1 : %2").arg(name).arg(result));
            reportRefusal(name, result);
        }
    }
    // Reloads after a declined question too; only the caller's flag decides.
    if (reloadAfterChange)
        updateRecordsets();
}
