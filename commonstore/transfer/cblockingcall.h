#pragma once
// Sends one request and waits for it in a local event loop under a single-shot
// timer of the caller's own. Used by the blocking helpers and loaders.

#include "commonstore_global.h"

#include <QString>

#include <functional>

class QObject;

namespace kpquellarclient {
class CApiBase;
}

namespace kalvora {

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
    // execute() without the wait: `done(result)` runs after `onFinished`, once,
    // when the request finished (never inside this call; its own time-out
    // ends it) and not after `context` is gone. False, nothing run, when send()
    // refused it. Takes the request over.
    static bool start(kpquellarclient::CApiBase* request, const QString& requestName, QObject* context,
                      const FinishHandler& onFinished, std::function<void(int result)> done);

    // "<name> : QNetworkReply::NetworkError (n), Quellar Response Error Code (c)[, File Name (f)]" at info.
    static void logFailure(const QString& requestName, int networkError, int errorCode);
    static void logFailure(const QString& requestName, int networkError, int errorCode, const QString& fileName);
    static QString failureText(const QString& requestName, int networkError, int errorCode);
};

} // namespace kalvora
