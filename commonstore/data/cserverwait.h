#pragma once
// The blocking wait of the data objects: send one request and wait for its
// finish as a request group of one under a wait of the caller's own.

#include "capibase.h"
#include "transfer/crequestgroup.h"

namespace kalvora {

struct SServerWait
{
    bool sent = false;     // send() accepted the request
    bool finished = false; // the finish arrived before the wait ran out
    int networkError = 0;
    int errorCode = 0;

    bool timedOut() const { return sent && !finished; }
    // 0 only for a finish without network error and with "errorCode" 0.
    int result() const { return finished && networkError == 0 && errorCode == 0 ? 0 : -1; }
    // For the user's message: the server's own error code where it answered
    // one, otherwise result().
    int shownCode() const { return finished && errorCode != 0 ? errorCode : result(); }
};

// `afterSend()` runs once the request is on its way. `onFinished(ok, networkError,
// errorCode)` runs inside the finish; networkError and errorCode are 0 when ok.
// A finish that comes after the wait ran out is cut off. The request is deleted
// at once when send() refuses it, otherwise handed to deferred deletion (a
// request still running then is aborted).
template <typename Request, typename AfterSend, typename OnFinished>
SServerWait waitForRequest(Request* request, int waitMs, AfterSend afterSend, OnFinished onFinished)
{
    SServerWait wait;
    CRequestGroup group;
    const int member = group.add(request, QString(), [&](bool bNoError, int networkError, int errorCode) {
        wait.finished = true;
        wait.networkError = networkError;
        wait.errorCode = errorCode;
        onFinished(bNoError, networkError, errorCode);
    });
    if (group.outcome(member).state == CRequestGroup::eNotSent)
        return wait;
    wait.sent = true;
    afterSend();
    group.wait(waitMs);
    return wait;
}

} // namespace kalvora
