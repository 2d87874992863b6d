#pragma once
// Item delegate of the export list: the name editor sits on the item's text.

#include <QStyledItemDelegate>

class CEditItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~CEditItemDelegate() override;

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
