/*
 * Turns an event number and a message into one request to the analytics service. The user comes
 * from the account held by the shared store, and the number is translated to its word before
 * sending. The request lives on the heap because it outlasts the call that starts it.
 */
#include "analyticsevents.h"

#include "analytics/cposteventsr2.h"
#include "account/caccountinfo.h"
#include "hub/ccommonstore.h"
#include "chttpclient.h"
#include "logsink.h"


namespace kalvora {

QString analyticsEventTypeName(int eventType)
{
    switch (eventType) {
    case eLogout: return QStringLiteral("LOGOUT");
    case eLogin: return QStringLiteral("LOGIN");
    case eDataExport: return QStringLiteral("DATA EXPORT");
    case eDataDelete: return QStringLiteral("DATA DELETE");
    case eDataTransfer: return QStringLiteral("DATA TRANSFER");
    case eUserAdd: return QStringLiteral("USER ADD");
    case eUserDelete: return QStringLiteral("USER DELETE");
    case eUserModify: return QStringLiteral("USER MODIFY");
    // A value outside 0 to 7, such as 8, ends here, and postAnalyticsEvent still sends its event
    // with an empty type.
    default: return QString();
    }
}

void postAnalyticsEvent(int eventType, const QString& message)
{
    CCommonstore& hub = CCommonstore::getInstance();
    QString user;
    if (CAccountInfo* account = hub.getAccountInfo())
        user = account->getUserID();
    auto* request = new kpquellarclient::analytics::CPostEventsR2(hub.getHttpClient());
    request->eventType = analyticsEventTypeName(eventType);
    request->appName = QStringLiteral("Kalvora");
    // A missing account and an account with an empty ID both leave user empty, so both are
    // reported under this name.
    request->userName = user.isEmpty() ? QStringLiteral("Master Admin") : user;
    request->message = message;
    // No signal is connected yet at this point, so a request that did not start must be deleted by
    // hand.
    if (request->send() != 0) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning, "Failed to post events r2");
        delete request;
        return;
    }
    // Nobody waits for an audit event: the request goes on its own and
    // deletes itself when it finished or its own time-out ended it.
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, request, [](QNetworkReply::NetworkError error) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Info,
                                   QStringLiteral("Failed to post events r2: %1").arg(int(error)));
    });
    // deleteLater postpones the deletion to the event loop, so the request is not destroyed while
    // still emitting.
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, request, &QObject::deleteLater);
}

} // namespace kalvora
