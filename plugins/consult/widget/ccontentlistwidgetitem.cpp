/*
 * Packs a content record into the roles of a list item, so that list code can get the whole record
 * back from a plain QListWidgetItem through contentOf.
 */
#include "ccontentlistwidgetitem.h"
#include "showntext.h"

#include "consultfiles.h"

CContentListWidgetItem::CContentListWidgetItem(const consultds::SConsultContent& content, QListWidget* parent,
                                               bool bShowFavorite)
    : QListWidgetItem(parent)
{
    const QImage thumbnail = kalvora::getConsultContentThumbnail(content.strContentFilePath);
    setData(Qt::DisplayRole, content.strContentName);
    setData(Qt::DecorationRole, thumbnail);
    setData(Qt::ToolTipRole, kalvora::plainToolTip(content.strContentName));
    setData(kContentRole, QVariant::fromValue(content));
    // Left unset, the role makes isFavoriteMarked false even for a favourite; the record in
    // kContentRole still holds bFavorite.
    if (bShowFavorite)
        setData(kFavoriteRole, content.bFavorite);
    setData(kThumbnailRole, thumbnail);
}

consultds::SConsultContent CContentListWidgetItem::content() const { return contentOf(this); }

consultds::SConsultContent CContentListWidgetItem::contentOf(const QListWidgetItem* item)
{
    // A null item, or one without a record, gives a default-constructed content.
    return item ? item->data(kContentRole).value<consultds::SConsultContent>() : consultds::SConsultContent();
}
