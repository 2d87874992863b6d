#pragma once
// The one way the editor's data objects run a server operation: start one
// request, wait in a local event loop for its end or the guard, log under
// "Formulary" and give 0 or -1.

#include "capibase.h"
#include "transfer/cblockingcall.h"
#include "cwaits.h"
#include "logsink.h"

#include <QString>

namespace kalvora {

inline void logFormulary(Logsink::Level level, const QString& line)
{
    Logsink::GetInstance().Log("Formulary", level, line);
}

// `completionText` follows the operation name on success (nothing is logged
// when it is empty); `completionStep` runs inside the finish, on success only.
// A request that cannot be started gives -1 and no log line. Both handlers are
// cut off when the wait ends.
template <typename Request, typename Step>
int runBlockingRequest(const QString& operationName, Request* request, const QString& completionText,
                       bool logTimeout, Step completionStep)
{
    QMetaObject::Connection timeoutConnection;
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(),
        [&] {
            if (!logTimeout)
                return;
            timeoutConnection = QObject::connect(request, &kpquellarclient::CApiBase::signalTimeout,
                                                 [name = operationName] {
                                                     logFormulary(Logsink::Info, name + QStringLiteral(" on timeout"));
                                                 });
        },
        [&](bool ok, int networkError, int errorCode) {
            if (ok) {
                completionStep();
                if (!completionText.isEmpty())
                    logFormulary(Logsink::Debug, operationName + completionText);
            } else {
                logFormulary(Logsink::Info,
                             operationName
                                 + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                                       .arg(networkError)
                                       .arg(errorCode));
            }
        });
    QObject::disconnect(timeoutConnection);
    if (!wait.sent)
        return -1;
    if (wait.timedOut()) {
        logFormulary(Logsink::Info, operationName + QStringLiteral(" : Not responding"));
        return -1;
    }
    logFormulary(Logsink::Debug, operationName + QStringLiteral(" : Finished processing"));
    return wait.result();
}

template <typename Request>
int runBlockingRequest(const QString& operationName, Request* request, const QString& completionText,
                       bool logTimeout = true)
{
    return runBlockingRequest(operationName, request, completionText, logTimeout, [] {});
}

} // namespace kalvora
