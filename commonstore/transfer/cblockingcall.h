#pragma once
// Sends one request and waits for it as a request group of one (user input
// held off meanwhile) under a wait of the caller's own. Used by the blocking
// helpers and loaders.

#include "commonstore_global.h"

#include <QString>

#include <functional>

namespace kpquellarclient {
class CApiBase;
}

namespace kalvora {

class CRequestGroup;

class COMMONSTORE_EXPORT CBlockingCall
{
public:
    // Runs in the request's finish: ok is the request's result (no network error,
    // "errorCode" 0); networkError and errorCode are 0 when ok.
    using FinishHandler = std::function<void(bool ok, int networkError, int errorCode)>;

    // Takes the request over. Returns -1 when send() refuses (nothing logged), when
    // the wait of `waitMs` passes without a finish ("<name> : Not responding" at
    // debug) or when the request failed; 0 otherwise. A request time-out logs
    // "<name> on timeout" at info. *notSent tells a refused send from the other failures.
    static int execute(kpquellarclient::CApiBase* request, const QString& requestName, int waitMs,
                       const FinishHandler& onFinished, bool* notSent = nullptr);
    // execute() without the wait, as a member of `group`: `done(result)` runs
    // after `onFinished`, once, when the request finished (never inside this
    // call; its own time-out ends it), not when the group cut or dropped it.
    // The member, or -1 (nothing run, the request deleted) when send()
    // refused it. The group takes the request over.
    static int start(kpquellarclient::CApiBase* request, const QString& requestName, CRequestGroup* group,
                     const FinishHandler& onFinished, std::function<void(int result)> done);

    // "<name> : QNetworkReply::NetworkError (n), Quellar Response Error Code (c)[, File Name (f)]" at info.
    static void logFailure(const QString& requestName, int networkError, int errorCode);
    static void logFailure(const QString& requestName, int networkError, int errorCode, const QString& fileName);
    static QString failureText(const QString& requestName, int networkError, int errorCode);
};

} // namespace kalvora
