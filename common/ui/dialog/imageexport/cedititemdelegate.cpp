/*
 * Lays the list's name editor over the text part of the item, as the widget's style computes it;
 * setTop moves just the upper edge, so the editor grows two pixels taller.
 */
#include "cedititemdelegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

CEditItemDelegate::~CEditItemDelegate() = default;

void CEditItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    text.setTop(text.top() - 2);
    editor->setGeometry(text);
}
