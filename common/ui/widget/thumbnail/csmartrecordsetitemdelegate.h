#pragma once
// Paints the image cells of the smart recordset dialogs: frame, picture and
// caption as the thumbnail delegate (no spacing, kinds, marks or invitation),
// and a "Delete" button over a hovered cell whose role 256 text is set.

#include "sthumbnailstyle.h"

#include <QStyledItemDelegate>

class CSmartRecordsetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kDeleteRole = 256;

    explicit CSmartRecordsetItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    SThumbnailStyle m_style;
};
