#pragma once
// Small form helpers of the simulation's control-panel items.

#include <QPushButton>
#include <QVBoxLayout>

namespace simulationform {

// The item's column: spacing 8, margins 10, 8, 10, 8.
inline QVBoxLayout* column(QWidget* item)
{
    auto* layout = new QVBoxLayout(item);
    layout->setSpacing(8);
    layout->setContentsMargins(10, 8, 10, 8);
    return layout;
}

inline QPushButton* button(QWidget* item, QVBoxLayout* layout, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, item);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(26);
    layout->addWidget(b);
    return b;
}

} // namespace simulationform
