/*
 * Mirrors a thumbnail record into the item data roles that the delegate paints from, and builds
 * captions and tool tips with a display spelling of the name.
 */
#include "cthumbnaillistwidgetitem.h"
#include "showntext.h"

#include "datetimetext.h"
#include "spatientdisplayinfo.h"

#include <QDateTime>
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

QString CThumbnailListWidgetItem::makeItemCaption(const QString& text, const QDateTime& when)
{
    const QString shown = displayName(text);
    if (!when.isValid())
        return shown;
    const QString stamp = kalvora::dateTimeToString(when, kalvora::getDateFormat() + QStringLiteral(" hh:mm:ss"));
    return shown + QLatin1Char('\n') + stamp;
}

void CThumbnailListWidgetItem::setThumbnailInfo(const SThumbnailInfo& info)
{
    m_info = info;
    // The raw text is stored because the delegate applies displayName() while painting; only the
    // tool tip is converted here.
    setData(Qt::DisplayRole, info.text);
    setData(Qt::DecorationRole, QPixmap::fromImage(info.image));
    setData(Qt::ToolTipRole, kalvora::plainToolTip(displayName(info.name)));
    // Role 5 equals Qt::WhatsThisRole, so setWhatsThis() would overwrite the kind.
    setData(5, info.id); // the item kind
}
