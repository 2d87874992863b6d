/*
 * Fills the panes of the recordset view from the recordset data in the common store.
 * loadThumbnails() walks the recordsets, fills those whose images are ready by calling
 * slotRecordsetImageListUpdated() itself and requests the others from the server. The slots
 * refresh one pane at a time: its whole image list, a single image, or its VTO/STO simulations,
 * which are requested again after each image list. Pane and recordset are tied together by the
 * title from recordsetPaneTitle(), not by the key, so lookups have to build it there. A traced
 * image appears as two items, the plain picture and its analysis.
 */
#include "cpatientthumbnailrecordset.h"

#include "cthumbnaillistwidget.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "thumbnail/crecordsethelper.h"
#include "vtosto/crecordsetvtosto.h"

#include <QScrollArea>
#include <QVBoxLayout>

using kalvora::CRecordsetImage;
using kalvora::SRecordsetKey;

// Builds the scroll area in code and places the pane set in it. The expanding spacer below the set
// takes up spare height, so that a few panes stay at the top.
CPatientThumbnailRecordset::CPatientThumbnailRecordset(QWidget* parent)
    : CPatientThumbnail(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPatientThumbnailRecordset"));
    resize(400, 286);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("grlRecordset"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 16, 6, 0);
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("wdgRecordSet"));
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    holder->setMinimumHeight(100);
    auto* grid = new QVBoxLayout(holder);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(holder);
    scroll->setObjectName(QStringLiteral("scrollArea_2"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    auto* column = new QVBoxLayout(contents);
    column->setObjectName(QStringLiteral("vblRecordSet"));
    column->setSpacing(0);
    column->setContentsMargins(20, 0, 0, 0);
    // The layout has to be installed on contents before this call; Qt would not show the widget if
    // the layout came later.
    scroll->setWidget(contents); // the scroll area takes it over
    grid->addWidget(scroll);
    outer->addWidget(holder);

    thumbSet()->setShowHeaders(true);
    thumbSet()->setCollapsible(true);
    column->addWidget(thumbSet());
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Expanding, QSizePolicy::Expanding));
    connect(thumbSet(), &CThumbSet::signalPaneSelectionChanged, this,
            &CPatientThumbnailRecordset::signalThumbRecordsetSelectionChanged);
}

// The text is both the header and the lookup key of a pane. A description "Initial" adds " -
// Initial"; an empty one adds nothing, not even the dash. Changing the description changes the
// key, so a pane made under the old title is no longer found.
QString CPatientThumbnailRecordset::recordsetPaneTitle(const kalvora::CRecordset& recordset)
{
    QString title = recordset.toString(1);
    if (!recordset.getDescription().isEmpty())
        title += QStringLiteral(" - ") + recordset.getDescription();
    return title;
}

// Does nothing while the view is hidden, without patient data or without a chart number.
void CPatientThumbnailRecordset::loadThumbnails()
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    if (!isVisible() || !hub.getPatientData() || currentChartNo().isEmpty())
        return;
    kalvora::CRecordsetData* data = hub.getRecordsetData();
    if (!data) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning, QStringLiteral("Failed to fetch RecordsetData."));
        return;
    }
    for (const kalvora::CRecordset& recordset : data->getRecordsets()) {
        const SRecordsetKey key = recordset.getRecordsetKey();
        // Ready images are shown at once through the same slot that handles a changed list;
        // otherwise the load is started and the pane stays without images for now.
        if (data->readyRecordsetImages(key))
            slotRecordsetImageListUpdated(currentChartNo(), key);
        else
            data->loadRecordsetImagesFromServer(key);
        // Runs for both branches, so a recordset has its header and menu button even before its
        // images arrive. Where the slot has already made the pane, this finds it by the same
        // title.
        const int index = findOrAddPane(recordsetPaneTitle(recordset), false);
        if (CThumbPane* pane = thumbSet()->getPane(index)) {
            pane->setDragDropMode(0);
            pane->setMenuButtonVisible(true);
        }
    }
}

// Finds the selected pane's recordset by comparing titles and returns at most one copy. The list
// is empty when no pane is selected, no data is there or no title matches.
QList<kalvora::CRecordset*> CPatientThumbnailRecordset::getSelectedRecordsets()
{
    QList<kalvora::CRecordset*> list;
    CThumbPane* pane = thumbSet()->selectedPane();
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!pane || !data)
        return list;
    for (const kalvora::CRecordset& recordset : data->getRecordsets()) {
        if (recordsetPaneTitle(recordset) == pane->getName()) {
            list << new kalvora::CRecordset(recordset); // the caller owns it
            break;
        }
    }
    return list;
}

// Rebuilds the pane from scratch: the old group widgets go, the pane is collapsed while it is
// filled, and it is expanded at the end. Updates for another chart or a hidden view are dropped.
void CPatientThumbnailRecordset::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    if (!isVisible() || !checkChartNo(strChartNo))
        return;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    const QVector<CRecordsetImage> images = data->getRecordsetImages(key);
    const QString title = recordsetPaneTitle(data->getRecordset(key));
    CThumbPane* pane = thumbSet()->getPane(findOrAddPane(title, false));
    if (!pane)
        return;
    pane->clearThumbnailWidgets();
    pane->collapse();
    for (const CRecordsetImage& image : images) {
        SThumbnailInfo item = makeShownImageItem(image, key);
        CThumbnailWidget* widget = groupWidgetOfImage(pane, image);
        // A traced image gives two items. The plain one must be copied from item before item is
        // turned into the analysis; it goes to the group of an untraced image and has url text 3
        // emptied, while the analysis goes to the group of the traced image.
        if (image.isTraced()) {
            CRecordsetImage untraced = image;
            untraced.setTraced(false);
            SThumbnailInfo plain = item;
            plain.setUrlText(3, QString());
            insertItemInModalityOrder(groupWidgetOfImage(pane, untraced), plain);
            item = makeAnalysisItem(item, image);
        }
        insertItemInModalityOrder(widget, item);
    }
    data->loadRecordsetVTOSTODataListFromServer(key);
    // Looks the pane up by title again after the request instead of relying on the earlier
    // pointer.
    if (CThumbPane* again = thumbSet()->getPane(thumbSet()->indexOfPane(title, nullptr)))
        again->expand();
}

// Refreshes the items of one image and leaves the rest of the pane alone. Unlike the list slot, it
// also works while the view is hidden.
void CPatientThumbnailRecordset::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename)
{
    if (!checkChartNo(strChartNo))
        return;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    const CRecordsetImage image = data->getRecordsetImageByFileName(key, strImageFilename);
    // An empty file name means that the recordset has no such image, so there is nothing to show.
    if (image.getFileName().isEmpty())
        return;
    CThumbPane* pane = thumbSet()->getPane(findOrAddPane(recordsetPaneTitle(data->getRecordset(key)), false));
    if (!pane)
        return;
    SThumbnailInfo item = makeShownImageItem(image, key);
    CThumbnailWidget* widget = groupWidgetOfImage(pane, image);
    const QString modality = image.getModality();
    // For these modalities the analysis item has to follow the traced state: tracing adds or
    // updates it beside the plain item, and an image that is not traced loses it.
    if (modality == QLatin1String("Cephalo_Lateral") || modality == QLatin1String("Cephalo_PA")
        || modality == QLatin1String("Cephalo_SMV") || modality == QLatin1String("ModelPhoto")) {
        if (image.isTraced()) {
            CRecordsetImage untraced = image;
            untraced.setTraced(false);
            SThumbnailInfo plain = item;
            plain.setUrlText(3, QString());
            updateOrInsertItem(groupWidgetOfImage(pane, untraced), plain);
            item = makeAnalysisItem(item, image);
        } else {
            // The item to remove is described by the analysis text of the modality and the image's
            // file name, so analyses of other images stay. A group left with no items is removed
            // as well, or its empty widget would remain in the pane.
            SThumbnailInfo analysis;
            QString text;
            kalvora::analysisThumbnail(modality, &text);
            analysis.text = text;
            analysis.setUrlText(0, image.getFileName());
            if (CThumbnailWidget* generated = pane->getThumbnailWidget(eGroupUserGenerated)) {
                generated->removeItem(analysis);
                if (generated->listWidget()->count() == 0)
                    pane->removeThumbnailWidget(eGroupUserGenerated);
            }
        }
    }
    updateOrInsertItem(widget, item);
}

void CPatientThumbnailRecordset::slotVTOSTODataListUpdated(QString, SRecordsetKey key)
{
    if (!isVisible())
        return;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    const QVector<kalvora::CRecordsetVTOSTO> entries = data->getRecordsetVTOSTODataList(key);
    CThumbPane* pane = thumbSet()->getPane(findOrAddPane(recordsetPaneTitle(data->getRecordset(key)), false));
    if (!pane)
        return;
    // The old simulations are taken out first, so that entries no longer in the list disappear.
    // Other items of the group, such as analyses, are kept.
    if (CThumbnailWidget* generated = pane->getThumbnailWidget(eGroupUserGenerated))
        generated->removeItemsByUrlText(QStringLiteral("VTO/STO"));
    // The group is requested inside the loop, so an empty list does not ask for one.
    for (const kalvora::CRecordsetVTOSTO& entry : entries)
        groupWidget(pane, eGroupUserGenerated)->addOrUpdateItem(makeSimulationItem(entry, key));
    arrangeGroups({eGroupImages, eGroupUserGenerated, eGroupCaptured});
}
