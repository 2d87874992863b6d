#pragma once
// Audit events: one call reports what a user did with clinical data to the
// web server's analytics service.

#include <QString>

namespace kalvora {

enum EAnalyticsEventType : int {
    eLogout = 0,
    eLogin = 1,
    eDataExport = 2,
    eDataDelete = 3,
    eDataTransfer = 4,
    eUserAdd = 5,
    eUserDelete = 6,
    eUserModify = 7
};

// The event word ("DATA EXPORT", ...), empty for other values.
QString analyticsEventTypeName(int eventType);

// Sends one event and returns at once: nobody waits for its answer, and
// failures are only logged.
void postAnalyticsEvent(int eventType, const QString& message);

} // namespace kalvora
