#include "clayoutitemdelegate.h"

#include "clayoutlistwidgetitem.h"
#include "sthumbnailstyle.h"
#include "translation.h"

#include <QPainter>
#include <QPixmap>

// Outside any namespace, as the resource initialiser must be.
static void initLayoutItemResources() { Q_INIT_RESOURCE(layoutitems); }

namespace {

bool markOf(const QModelIndex& index, int role)
{
    const QVariant value = index.data(role);
    if (value.type() == QVariant::Bool)
        return value.toBool();
    return value.canConvert<bool>() && value.toBool();
}

} // namespace

QSize CLayoutItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {136, 118};
}

void CLayoutItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    static const bool resources = (initLayoutItemResources(), true);
    Q_UNUSED(resources)
    const QRect rect = option.rect.adjusted(0, 0, -6, -6);
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;

    QString frame = QStringLiteral(":/images/btn/btn_layout_disable.png");
    int thumbnailRole = CLayoutListWidgetItem::NormalThumbnailRole;
    SThumbnailStyle::EState state = SThumbnailStyle::eNormal;
    if (enabled) {
        if (selected) {
            frame = QStringLiteral(":/images/btn/btn_layout_selected.png");
            thumbnailRole = CLayoutListWidgetItem::FocusedThumbnailRole;
            state = SThumbnailStyle::eSelected;
        } else if (hovered) {
            frame = QStringLiteral(":/images/btn/btn_layout_over.png");
            thumbnailRole = CLayoutListWidgetItem::FocusedThumbnailRole;
            state = SThumbnailStyle::eHovered;
        } else {
            frame = QStringLiteral(":/images/btn/btn_layout_normal.png");
        }
    }

    painter->save();
    painter->drawPixmap(rect.topLeft(), QPixmap(frame));
    const QPixmap thumbnail = index.data(thumbnailRole).value<QPixmap>();
    if (!thumbnail.isNull())
        painter->drawPixmap(rect.topLeft(), thumbnail);
    if (enabled && markOf(index, CLayoutListWidgetItem::DefaultRole))
        painter->drawPixmap(rect.topLeft(), QPixmap(QStringLiteral(":/images/btn/btn_layout_default.png")));
    if (enabled && markOf(index, CLayoutListWidgetItem::FavoriteRole))
        painter->drawPixmap(rect.topLeft(), QPixmap(QStringLiteral(":/images/btn/btn_layout_favorite.png")));

    if (enabled && markOf(index, CLayoutListWidgetItem::CurrentRole)) {
        const SThumbnailStyle style;
        const QRect strip(rect.left(), rect.bottom() + 1 - style.captionHeight, rect.width(), style.captionHeight);
        // An opaque strip: the state's colour seen through made the caption
        // read at 3.3:1 over a light thumbnail.
        painter->fillRect(strip, style.captionBackColor[state]);
        QFont font = painter->font();
        font.setPixelSize(style.captionFontSize);
        font.setBold(style.captionBold);
        font.setItalic(style.captionItalic);
        painter->setFont(font);
        const QString text = painter->fontMetrics().elidedText(kalvora::msg("Current"),
                                                               Qt::ElideRight, int(strip.width() * 0.95));
        painter->setPen(style.captionTextColor[state]);
        painter->drawText(strip.translated(0, -2), Qt::AlignHCenter | Qt::AlignVCenter, text);
    }
    painter->restore();
}
