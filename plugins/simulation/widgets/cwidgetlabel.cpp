/*
 * Lets QWidget handle the double click first, then emits doubleClicked().
 */
#include "cwidgetlabel.h"

CWidgetLabel::CWidgetLabel(QWidget* parent)
    : QWidget(parent)
{
}

void CWidgetLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
