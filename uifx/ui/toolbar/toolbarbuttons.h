#pragma once
// Builds a framework tool bar from a fixed table of buttons.

#include "cuifxtoolbar.h"
#include "translation.h"

#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVector>

struct SToolBarButton
{
    int id = 0;
    const char* icon = nullptr;
    const char* tip = nullptr; // translated in "messages"
    bool checkable = false;
    bool autoRelease = false;
};

// One non-exclusive group 0; no button has an image of its own for the unchecked state.
inline CUIFXToolBar* buildToolBar(QWidget* parent, const QString& title, const SToolBarButton* buttons, int count)
{
    QVector<SToolBarItemInfo> items;
    for (int i = 0; i < count; ++i) {
        const SToolBarButton& b = buttons[i];
        items.append({b.id, QLatin1String(b.icon), QString(), kalvora::msg(b.tip), b.checkable,
                      b.autoRelease, 0, QString()});
    }
    auto* bar = new CUIFXToolBar(parent);
    bar->addButtons(items.constData(), items.size(), false);
    bar->setTitle(title);
    return bar;
}

// The editable zoom box of the chart bars: at least 86 px, and as wide as
// "100.0%" needs inside the skin's padding and the drop-down arrow.
inline QComboBox* makeZoomBox(QWidget* parent)
{
    auto* box = new QComboBox(parent); // the tool bar takes it over in insertWidget
    box->setMinimumWidth(86);
    box->setMinimumContentsLength(7);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->setMaxVisibleItems(20);
    box->setEditable(true);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9][0-9]?[0-9]?\\.?[0-9]?%?")), box));
    box->setItemDelegate(new QStyledItemDelegate(box));
    return box;
}
