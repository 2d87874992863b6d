/*
 * Nests two grids in a bare widget: the outer one lets a panel fill the item without margins, the
 * inner one is returned for the item's own widgets.
 */
#include "itemframe.h"

#include <QGridLayout>
#include <QWidget>

namespace analysisitems {

QGridLayout* buildItemFrame(QWidget* item, const char* objectName, int width, int height, bool fixedWidth)
{
    item->setObjectName(QString::fromLatin1(objectName));
    item->setWindowTitle(QStringLiteral("Form"));
    item->resize(width, height);
    if (fixedWidth) {
        // Equal minimum and maximum widths lock the width, while the height stays free for the
        // layout to settle.
        item->setMinimumSize(width, 0);
        item->setMaximumSize(width, QWIDGETSIZE_MAX);
    }
    auto* gridLayout = new QGridLayout(item);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(item);
    panel->setObjectName(QStringLiteral("wdgControlPanelitem"));
    gridLayout->addWidget(panel, 0, 0);
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(8);
    grid->setContentsMargins(10, 8, 10, 8);
    return grid;
}

} // namespace analysisitems
