/*
 * Emits a move only when its receiver is a Qt Quick window, so deliveries to items add no reports.
 */
#include "magnifier/magnifiermousefilter.h"

#include <QMouseEvent>
#include <QQuickWindow>

bool MagnifierMouseFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && qobject_cast<QQuickWindow*>(watched))
        emit globalMouseChanged(static_cast<QMouseEvent*>(event)->localPos());
    return false;
}
