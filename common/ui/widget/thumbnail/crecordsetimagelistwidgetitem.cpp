/*
 * Copies a recordset image into the item's data roles and keeps its thumbnail up to date.
 * setRecordsetImage fills the roles and calls showThumbnail, which shows either the finished
 * picture or a placeholder until a background decode reports back. The counter behind m_shown ties
 * each decode to the image it was started for, so a late result cannot replace a newer picture.
 */
#include "crecordsetimagelistwidgetitem.h"
#include "showntext.h"

#include "cthumbnaillistwidgetitem.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "sthumbnailinfo.h"
#include "thumbnailloading.h"

#include <QCoreApplication>

#include <QPixmap>

CRecordsetImageListWidgetItem::CRecordsetImageListWidgetItem(const kalvora::CRecordsetImage& image)
{
    setRecordsetImage(image);
}

void CRecordsetImageListWidgetItem::setRecordsetImage(const kalvora::CRecordsetImage& image)
{
    m_image = image;
    const QString fileName = m_image.getFileName();
    QDateTime acquired;
    if (kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData())
        acquired = data->getPatientImageAcqDateTime(fileName);
    // The import time stands in when there is no recordset data or it has no valid acquisition
    // time for the file.
    if (!acquired.isValid())
        acquired = m_image.getImportedDateTime();

    setData(Qt::DisplayRole, m_image.getModality());
    showThumbnail();
    setData(Qt::ToolTipRole, kalvora::plainToolTip(CThumbnailListWidgetItem::makeItemCaption(m_image.getModality(), acquired)));
    // Role 5 is the item kind role of CThumbnailListWidget.
    setData(5, SThumbnailInfo::kRecordsetImageSlot);
    setData(kFileNameRole, fileName);
    setData(kImportedRole, m_image.getImportedDateTime());
    setData(kTracedTimeRole, m_image.getTracedDateTime());
    setData(kTracedRole, static_cast<uint>(m_image.isTraced() ? 1 : 0));
}

void CRecordsetImageListWidgetItem::showThumbnail()
{
    // Raised before the check for an empty slot, so that clearing a slot outdates a running decode
    // too. If image A got serial 1 and image B raises the counter to 2, the callback for A finds 2
    // and returns.
    const quint64 serial = ++*m_shown;
    setData(kLoadingRole, false);
    // An empty slot has no file to fetch a thumbnail of.
    if (m_image.getFileName().isEmpty()) {
        setData(Qt::DecorationRole, QPixmap());
        return;
    }
    // Only a weak pointer goes into the callback: it expires with the item, and the callback tests
    // it before it touches this.
    const std::weak_ptr<quint64> shown = m_shown;
    const bool decoding = kalvora::fetchThumbnailInBackground(
        &m_image, QCoreApplication::instance(), [this, shown, serial](const kalvora::CRecordsetImage& decoded) {
            const std::shared_ptr<quint64> alive = shown.lock();
            if (!alive || *alive != serial)
                return;
            // Keeps the decoded copy, so that getRecordsetImage() hands out the image with its
            // thumbnail.
            m_image = decoded;
            setData(kLoadingRole, false);
            setData(Qt::DecorationRole, QPixmap::fromImage(m_image.cachedThumbnailImage()));
        });
    setData(kLoadingRole, decoding);
    setData(Qt::DecorationRole,
            QPixmap::fromImage(decoding ? kalvora::thumbnailPlaceholder() : m_image.cachedThumbnailImage()));
}
