#pragma once
// Builds a framework tool bar from a fixed table of buttons.

#include "cuifxtoolbar.h"
#include "translation.h"

#include <QVector>

struct SToolBarButton
{
    int id;
    const char* icon;
    const char* tip; // translated in "messages"
    bool checkable;
    bool autoRelease;
};

// One non-exclusive group 0; no button has an image of its own for the unchecked state.
inline CUIFXToolBar* buildToolBar(QWidget* parent, const QString& title, const SToolBarButton* buttons, int count)
{
    QVector<SToolBarItemInfo> items;
    for (int i = 0; i < count; ++i) {
        const SToolBarButton& b = buttons[i];
        items.append({b.id, QLatin1String(b.icon), QString(), kalvora::translate("messages", b.tip), b.checkable,
                      b.autoRelease, 0, QString()});
    }
    auto* bar = new CUIFXToolBar(parent);
    bar->addButtons(items.constData(), items.size(), false);
    bar->setTitle(title);
    return bar;
}
