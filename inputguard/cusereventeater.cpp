#include "cusereventeater.h"

#include "ccoreblocker.h"

#include <QEvent>
#include <QMetaObject>

CUserEventEater::~CUserEventEater() = default;

bool CUserEventEater::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // A box opened during the wait is answered; the rest stays held.
        return !Inputguard::CCoreBlocker::instance().takesInput(watched);
    case QEvent::Show:
    case QEvent::Hide:
        // The cursor follows once the window lists have settled.
        if (watched->isWindowType())
            QMetaObject::invokeMethod(
                &Inputguard::CCoreBlocker::instance(), [] { Inputguard::CCoreBlocker::instance().windowsChanged(); },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    default:
        // A release still arrives, so a button pressed before blocking is let go.
        return QObject::eventFilter(watched, event);
    }
}
