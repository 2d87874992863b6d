#pragma once
// The frame of the floating tool dialogs: a fixed width, one 48-pixel
// "wdgDialogToolbar" row whose grid "grlDialogToolbar" it returns for the bar.

#include "translation.h"

#include <QDialog>
#include <QGridLayout>
#include <QWidget>

inline QGridLayout* buildToolDialogFrame(QDialog* dialog, const char* name, int width, const char* title)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setFixedWidth(width);
    dialog->resize(width, 48);
    auto* outer = new QGridLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* area = new QWidget(dialog);
    area->setObjectName(QStringLiteral("wdgDialogToolbar"));
    area->setFixedHeight(48);
    auto* grid = new QGridLayout(area);
    grid->setObjectName(QStringLiteral("grlDialogToolbar"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    dialog->setWindowTitle(kalvora::msg(title));
    return grid;
}
