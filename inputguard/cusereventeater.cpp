#include "cusereventeater.h"

#include <QEvent>
#include <QMetaObject>

#include <utility>

CUserEventEater::CUserEventEater(std::function<bool(QObject*)> takesInput, std::function<void()> windowsChanged)
    : m_takesInput(std::move(takesInput))
    , m_windowsChanged(std::move(windowsChanged))
{
}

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
        return !m_takesInput(watched);
    case QEvent::Show:
    case QEvent::Hide:
        // The cursor follows once the window lists have settled.
        if (watched->isWindowType())
            QMetaObject::invokeMethod(this, m_windowsChanged, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    default:
        // A release still arrives, so a button pressed before blocking is let go.
        return QObject::eventFilter(watched, event);
    }
}
