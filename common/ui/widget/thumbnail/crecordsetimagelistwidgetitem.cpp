#include "crecordsetimagelistwidgetitem.h"

#include "cthumbnaillistwidgetitem.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "sthumbnailinfo.h"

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
    if (!acquired.isValid())
        acquired = m_image.getImportedDateTime();

    setData(Qt::DisplayRole, m_image.getModality());
    // An empty slot has no file to fetch a thumbnail of.
    setData(Qt::DecorationRole, fileName.isEmpty() ? QPixmap() : QPixmap::fromImage(m_image.getThumbnailImage()));
    setData(Qt::ToolTipRole, CThumbnailListWidgetItem::makeItemCaption(m_image.getModality(), acquired));
    setData(5, SThumbnailInfo::kRecordsetImageSlot);
    setData(kFileNameRole, fileName);
    setData(kImportedRole, m_image.getImportedDateTime());
    setData(kTracedTimeRole, m_image.getTracedDateTime());
    setData(kTracedRole, static_cast<uint>(m_image.isTraced() ? 1 : 0));
}
