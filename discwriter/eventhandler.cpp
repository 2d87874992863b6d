/*
 * Relays the engine's calls as Qt signals, keeping the last status and ending the burn on
 * unsupported media.
 */
#include "eventhandler.h"

#include "discwritertext.h"
#include "qkpmessagebox.h"

#include <QWidget>

EventHandler::EventHandler(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<IMAPI_STATUS*>("IMAPI_STATUS*");
    // The engine's texts live only during its call, and the slots drop them:
    // they are handled on the engine's thread, never queued.
    connect(this, &EventHandler::DiskBurnerMessageA, this, &EventHandler::OnMessageA, Qt::DirectConnection);
    connect(this, &EventHandler::DiskBurnerMessageW, this, &EventHandler::OnMessageW, Qt::DirectConnection);
    // Automatic, unlike the two above: OnError shows a message box, so it must run in this
    // object's thread.
    connect(this, &EventHandler::DiskBurnerError, this, &EventHandler::OnError);
}

void EventHandler::IMAPI_STATUSUpdated(int currentAction, const IMAPI_STATUS* status)
{
    // A null status sends the previous record again. The pointer emitted is non-const, which
    // selects the signal; a const one would call this method again.
    if (status)
        m_lastStatus = *status;
    emit IMAPI_STATUSUpdated(currentAction, &m_lastStatus);
}

void EventHandler::OnMessageA(const char*)
{
}

void EventHandler::OnMessageW(const char16_t*)
{
}

// Other codes are ignored here; this one reports state 1 once KpAlert returns.
void EventHandler::OnError(int errorCode)
{
    if (errorCode != kDiscErrorMediaNotSupported)
        return;
    KpAlert(qobject_cast<QWidget*>(parent()), gettextWide("messages", "Notification", u"Notification"),
            gettextWide("messages", "Current media is unsupported.", u"Current media is unsupported."));
    emit DiskBurningFinished(1);
}
