/*
 * Makes the line edit read-only and ignores key presses, so Qt offers them to the parent widget.
 */
#include "cpopupdateedit.h"

#include <QKeyEvent>
#include <QLineEdit>

CPopupDateEdit::CPopupDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    lineEdit()->setReadOnly(true);
}

void CPopupDateEdit::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}
