#pragma once
// The one wait of a single request: sends it and waits for it as a request
// group of one (user input held off meanwhile) under a wait of the caller's
// own. Used by the blocking helpers, loaders and data objects.

#include "commonstore_global.h"

#include <QString>

#include <functional>

namespace kpquellarclient {
class CApiBase;
}

namespace kalvora {

class CRequestGroup;

// What became of one request waited for alone.
struct SServerWait
{
    bool sent = false;     // send() accepted the request
    bool finished = false; // the finish arrived before the wait ran out
    bool succeeded = false; // ... and said success
    int networkError = 0;
    int errorCode = 0;

    bool timedOut() const { return sent && !finished; }
    // 0 only for a finish that said success (no network error, "errorCode" 0):
    // a failed finish without either code is a failure all the same.
    int result() const { return finished && succeeded ? 0 : -1; }
    // For the user's message: the server's own error code where it answered
    // one, otherwise result().
    int shownCode() const { return finished && errorCode != 0 ? errorCode : result(); }
};

class COMMONSTORE_EXPORT CBlockingCall
{
public:
    // Runs in the request's finish: ok is the request's result (no network error,
    // "errorCode" 0); networkError and errorCode are 0 when ok.
    using FinishHandler = std::function<void(bool ok, int networkError, int errorCode)>;

    // Takes the request over and waits at most `waitMs` for its finish.
    // `afterSend()` runs once the request is on its way; `onFinished` runs
    // inside the finish; a finish after the wait ran out is cut off. A request
    // send() refuses is deleted at once (nothing called), one still running
    // when the wait ends is aborted. With a `requestName`, a request time-out
    // logs "<name> on timeout" at info and a wait that ran out "<name> : Not
    // responding" at debug; without one nothing is logged.
    static SServerWait wait(kpquellarclient::CApiBase* request, int waitMs, const std::function<void()>& afterSend,
                            const FinishHandler& onFinished, const QString& requestName = QString());
    // wait() with a name, as a result: -1 when send() refuses (nothing logged), when
    // the wait of `waitMs` passes without a finish or when the request failed; 0
    // otherwise. *notSent tells a refused send from the other failures.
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
