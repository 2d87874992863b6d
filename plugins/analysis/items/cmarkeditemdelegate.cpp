/*
 * Draws a list row as plain text whose colour depends on a mark kept in the model, under a role
 * number that each subclass hands to the shared base.
 */
#include "cmarkeditemdelegate.h"

#include <QPainter>
#include <QTextOption>

CMarkedItemDelegate::CMarkedItemDelegate(int markRole, QObject* parent)
    : QItemDelegate(parent)
    , m_markRole(markRole)
{
}

void CMarkedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QString text = index.data(Qt::DisplayRole).toString();
    // A row without the mark reads as 0 and stays black. The branches below replace this pen, so a
    // selected or hovered row does not show its mark.
    painter->setPen(QColor(index.data(m_markRole).toInt() != 0 ? "#6b9974" : "#000000"));
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QColor("#003320"));
        painter->fillRect(option.rect, QColor("#bee8d3"));
    } else if (option.state & QStyle::State_MouseOver) {
        painter->setPen(QColor("#004d31"));
        painter->fillRect(option.rect, QColor("#a8e0b7"));
    }
    painter->drawText(QRectF(option.rect), text, QTextOption());
    painter->restore();
}

CLandmarkItemDelegate::CLandmarkItemDelegate(QObject* parent)
    : CMarkedItemDelegate(258, parent)
{
}

CMeasurementItemDelegate::CMeasurementItemDelegate(QObject* parent)
    : CMarkedItemDelegate(257, parent)
{
}
