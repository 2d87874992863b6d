/*
 * Fills the timeline view, which sorts a patient's images into one pane per day instead of one per
 * recordset. loadThumbnails() first puts the next scheduled visit on top, then adds the images
 * that are ready and requests the others. datePane() finds or creates the pane of a day and keeps
 * the days in order with m_paneDates, which maps pane titles to dates. A changed image or image
 * list leads to updateRecordsets(), while simulations are added to the existing panes under the
 * day they were created.
 */
#include "cpatientthumbnailtimeline.h"

#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "data/recordset/crecordsetdata.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "spatientdisplayinfo.h"
#include "practice/cpracticeshelper.h"
#include "translation.h"
#include "vtosto/crecordsetvtosto.h"

#include <QGridLayout>
#include <QListWidgetItem>
#include <QScrollArea>
#include <QVBoxLayout>

using kalvora::CRecordsetImage;
using kalvora::SRecordsetKey;

namespace {

// An image without a valid time is filed under today, so it still gets a pane.
QDate dayOrToday(const QDateTime& when) { return when.isValid() ? when.date() : kalvora::currentDate(); }

// Common setup of day and scheduled panes. Their headers cannot be selected, since a day does not
// stand for a recordset.
void makeDayPane(CThumbPane* pane)
{
    pane->setDragDropMode(0);
    pane->setHeaderSelectable(false);
    pane->collapse();
}

} // namespace

// Same structure as the recordset view, but with multiple selection turned off in the pane set.
CPatientThumbnailTimeline::CPatientThumbnailTimeline(QWidget* parent)
    : CPatientThumbnail(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPatientThumbnailTimeline"));
    resize(400, 300);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 16, 6, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* column = new QVBoxLayout(contents);
    column->setObjectName(QStringLiteral("vblLayout"));
    column->setSpacing(0);
    column->setContentsMargins(20, 0, 0, 0);
    scroll->setWidget(contents); // the scroll area takes it over
    grid->addWidget(scroll, 0, 0);

    thumbSet()->setShowHeaders(true);
    thumbSet()->setCollapsible(true);
    thumbSet()->setMultiSelection(false);
    column->addWidget(thumbSet());
    column->addStretch(1);
    column->addItem(new QSpacerItem(0, 0));
}

// The title is also the key for finding a pane and for m_paneDates, so the date format and the
// "Today" suffix are part of that key.
QString CPatientThumbnailTimeline::datePaneTitle(const QDate& date)
{
    QString title = kalvora::dateToString(date, kalvora::getDateFormat());
    if (date == kalvora::currentDate())
        title += QStringLiteral(" (%1)").arg(kalvora::msg("Today"));
    return title;
}

// The dates must go together with the panes; entries left behind would describe panes that no
// longer exist.
void CPatientThumbnailTimeline::clearThumbnails()
{
    CPatientThumbnail::clearThumbnails();
    m_paneDates.clear();
}

// Returns the pane of the day, creating it at its place when missing, or null when the insertion
// fails.
CThumbPane* CPatientThumbnailTimeline::datePane(const QDate& date)
{
    const QString title = datePaneTitle(date);
    const int found = thumbSet()->indexOfPane(title, nullptr);
    if (found >= 0)
        return thumbSet()->getPane(found);
    // Newest day first, by the date itself: titles of a day-month-year format
    // do not sort as dates.
    int index = 0;
    // Stops at the first pane with an older date. With panes for 12 May and 3 May, 7 May passes
    // the first, stops at the second and is inserted at index 1. A pane without an entry in
    // m_paneDates, such as the scheduled one, is passed over and so stays above the days.
    while (index < thumbSet()->paneCount()) {
        const QString other = thumbSet()->getPane(index)->getName();
        if (m_paneDates.contains(other) && m_paneDates.value(other) < date)
            break;
        ++index;
    }
    if (!thumbSet()->insertPaneAt(index, title, nullptr))
        return nullptr;
    m_paneDates.insert(title, date);
    CThumbPane* pane = thumbSet()->getPane(index);
    makeDayPane(pane);
    return pane;
}

// Adds a pane for the patient's next visit after today. It stays out of m_paneDates, because it is
// not a day that images are sorted into. If the schedules cannot be read or none fits, no pane is
// added.
void CPatientThumbnailTimeline::addScheduledPane()
{
    QVector<kalvora::CPracticesHelper::SSchedule> schedules;
    const QDate today = kalvora::currentDate();
    if (kalvora::CPracticesHelper::getSchedules(kalvora::CCommonstore::getInstance().getHttpClient(),
                                                QDateTime(today, QTime(0, 0)),
                                                QDateTime(QDate(2999, 12, 31), QTime(0, 0)), &schedules) != 0)
        return;
    const QString chartNo = currentChartNo();
    QDate next;
    for (const auto& schedule : qAsConst(schedules)) {
        const QDate day = QDateTime::fromString(schedule.startTimestamp, Qt::ISODate).date();
        // The list covers more than this patient, hence the chart number check. A visit today does
        // not count: if today is 10 May, an entry for 10 May is skipped and one for 14 May is
        // taken. The first match in list order ends the search.
        if (schedule.chartNo == chartNo && day.isValid() && day > today) {
            next = day;
            break;
        }
    }
    if (!next.isValid())
        return;
    // The second placeholder is filled with nothing, so the result reads as the date followed by
    // the word in brackets.
    const QString title = QStringLiteral("%1 (%2%3)").arg(kalvora::dateToString(next, kalvora::getDateFormat()), QString(),
                                                          kalvora::msg("Scheduled"));
    if (!thumbSet()->insertPaneAt(0, title, nullptr))
        return;
    makeDayPane(thumbSet()->getPane(0));
}

void CPatientThumbnailTimeline::loadThumbnails()
{
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    if (!hub.getPatientData() || currentChartNo().isEmpty())
        return;
    // Comes before the check of the recordset data, so the scheduled pane appears even when that
    // data is missing.
    addScheduledPane();
    kalvora::CRecordsetData* data = hub.getRecordsetData();
    if (!data) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning, QStringLiteral("Failed to fetch RecordsetData."));
        return;
    }
    for (const kalvora::CRecordset& recordset : data->getRecordsets()) {
        const SRecordsetKey key = recordset.getRecordsetKey();
        if (data->readyRecordsetImages(key))
            addRecordsetImages(currentChartNo(), key);
        else
            data->loadRecordsetImagesFromServer(key);
        data->loadRecordsetVTOSTODataListFromServer(key);
    }
}

// Sorts the images of one recordset into the day panes, so a single recordset can spread over
// several days. All early returns come before startShowTimer(), so each start is followed by
// shortenShowTimer() at the end.
void CPatientThumbnailTimeline::addRecordsetImages(const QString& chartNo, const SRecordsetKey& key)
{
    if (!checkChartNo(chartNo))
        return;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    const QVector<CRecordsetImage> images = data->getRecordsetImages(key);
    startShowTimer();
    for (const CRecordsetImage& image : images) {
        SThumbnailInfo item = makeShownImageItem(image, key);
        QDate day = dayOrToday(image.getImportedDateTime());
        CRecordsetImage shown = image;
        // A traced image appears under two dates: imported on 3 May and traced on 10 May, it has
        // its plain item under 3 May and its analysis under 10 May. The plain item must be placed
        // before day and item are overwritten.
        if (image.isTraced()) {
            CRecordsetImage untraced = image;
            untraced.setTraced(false);
            SThumbnailInfo plain = item;
            plain.setUrlText(3, QString());
            updateOrInsertItem(groupWidgetOfImage(datePane(day), untraced), plain);
            day = dayOrToday(image.getTracedDateTime());
            item = makeAnalysisItem(item, image);
            shown = untraced; // the analysis item stands with the image's own group
        }
        updateOrInsertItem(groupWidgetOfImage(datePane(day), shown), item);
    }
    data->loadRecordsetVTOSTODataListFromServer(key);
    shortenShowTimer();
}

// The arguments are ignored and the whole view is updated, since the images of one recordset may
// belong to several days. The slot for a single image does the same.
void CPatientThumbnailTimeline::slotRecordsetImageListUpdated(QString, SRecordsetKey)
{
    updateRecordsets();
}

void CPatientThumbnailTimeline::slotRecordsetImageUpdated(QString, SRecordsetKey, QString)
{
    updateRecordsets();
}

// Files each simulation under its creation day, which may add a pane for a day without images.
// Nothing is done while the view is hidden.
void CPatientThumbnailTimeline::slotVTOSTODataListUpdated(QString, SRecordsetKey key)
{
    if (!isVisible())
        return;
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    for (const kalvora::CRecordsetVTOSTO& entry : data->getRecordsetVTOSTODataList(key)) {
        const QDateTime created = entry.getCreatedDateTime();
        CThumbPane* pane = datePane(created.date());
        if (CThumbnailWidget* widget = groupWidget(pane, eGroupUserGenerated))
            widget->addOrUpdateItem(makeSimulationItem(entry, key));
    }
    arrangeGroups({eGroupImages, eGroupUserGenerated, eGroupCaptured});
}

// The menu applies to one image here: with three items selected, a click on one of them first
// reduces the selection to that item. Without an item under the pointer the selection stays as it
// is.
void CPatientThumbnailTimeline::slotThumbWidgetContextMenu(QPoint pt, QListWidgetItem* pItem)
{
    if (pItem && thumbSet()->selectedItems().size() > 1) {
        thumbSet()->clearSelection();
        pItem->setSelected(true);
    }
    showThumbnailContextMenu(pt, pItem, true);
}
