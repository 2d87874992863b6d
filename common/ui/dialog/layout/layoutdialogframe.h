#pragma once
// The frame of the layout dialogs: a fixed 414-pixel width, the outer grid
// with "wdgDialogCenter" and its grid "gridLayout_3" holding the dialog's own
// grid (margins 20, 12, 20, 16), and the button box below.

#include <QDialog>
#include <QGridLayout>
#include <QWidget>

struct SLayoutDialogFrame
{
    QGridLayout* outer = nullptr;
    QWidget* center = nullptr;
    QGridLayout* grid = nullptr;
};

inline SLayoutDialogFrame buildLayoutDialogFrame(QDialog* dialog, const char* name, int height, const char* gridName)
{
    SLayoutDialogFrame frame;
    dialog->setObjectName(QLatin1String(name));
    dialog->resize(414, height);
    dialog->setFixedWidth(414);
    frame.outer = new QGridLayout(dialog);
    frame.outer->setSpacing(0);
    frame.outer->setContentsMargins(6, 6, 6, 0);
    frame.center = new QWidget(dialog);
    frame.center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* centerGrid = new QGridLayout(frame.center);
    centerGrid->setObjectName(QStringLiteral("gridLayout_3"));
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(0, 0, 0, 0);
    frame.grid = new QGridLayout();
    frame.grid->setObjectName(QLatin1String(gridName));
    frame.grid->setSpacing(0);
    frame.grid->setContentsMargins(20, 12, 20, 16);
    centerGrid->addLayout(frame.grid, 0, 0); // the centre's grid takes it over
    frame.outer->addWidget(frame.center, 0, 0);
    return frame;
}
