#pragma once
// The frame every control-panel item shares: an outer
// grid "gridLayout" holding the widget the skin styles, whose grid
// "gridLayout_2" holds the item's own widgets.

#include <QGridLayout>
#include <QWidget>

// The outer grid and the panel widget with its inner grid, whose grid it returns.
inline QGridLayout* buildItemPanel(QWidget* item, const QString& panelName = QStringLiteral("wdgControlPanelitem"))
{
    auto* outer = new QGridLayout(item);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(item);
    panel->setObjectName(panelName);
    outer->addWidget(panel, 0, 0);
    auto* inner = new QGridLayout(panel);
    inner->setObjectName(QStringLiteral("gridLayout_2"));
    inner->setSpacing(8);
    inner->setContentsMargins(10, 8, 10, 8);
    return inner;
}

inline QGridLayout* buildItemFrame(QWidget* item, const QString& itemName, const QString& panelName, int width,
                                   int height)
{
    item->setObjectName(itemName);
    item->resize(width, height);
    item->setMinimumSize(282, 0);
    item->setMaximumSize(282, 16777215);
    return buildItemPanel(item, panelName);
}
