#include "cthumbnaillistwidgetitem.h"

#include <QPixmap>

CThumbnailListWidgetItem::CThumbnailListWidgetItem(const SThumbnailInfo& info)
{
    setThumbnailInfo(info);
}

QString CThumbnailListWidgetItem::displayName(const QString& text)
{
    QString shown = text;
    return shown.replace(QLatin1String("Photo_3D"), QLatin1String("3D_Photo"));
}

void CThumbnailListWidgetItem::setThumbnailInfo(const SThumbnailInfo& info)
{
    m_info = info;
    setData(Qt::DisplayRole, info.text);
    setData(Qt::DecorationRole, QPixmap::fromImage(info.image));
    setData(Qt::ToolTipRole, displayName(info.name));
    setData(5, info.id); // the item kind
}
