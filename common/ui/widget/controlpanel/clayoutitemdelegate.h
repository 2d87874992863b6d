#pragma once
// Paints a layout list item as a thumbnail tile: frame by state, thumbnail,
// default and favourite marks, and the "Current" caption.

#include <QStyledItemDelegate>

class CLayoutItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
