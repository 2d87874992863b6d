#pragma once
// The blocking wait of the data objects: send one request and wait for its
// finish in a local event loop under a single-shot timer of the caller's own.

#include "capibase.h"

#include <QEventLoop>
#include <QTimer>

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
// at once when send() refuses it, otherwise handed to deferred deletion.
template <typename Request, typename AfterSend, typename OnFinished>
SServerWait waitForRequest(Request* request, int waitMs, AfterSend afterSend, OnFinished onFinished)
{
    SServerWait wait;
    if (request->send() != 0) {
        delete request;
        return wait;
    }
    wait.sent = true;

    QEventLoop loop;
    const QMetaObject::Connection connection =
        QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, &loop, [&](bool bNoError) {
            wait.finished = true;
            if (bNoError) {
                wait.networkError = 0;
                wait.errorCode = 0;
            } else {
                wait.networkError = request->getNetworkError();
                wait.errorCode = request->getErrorCode();
            }
            onFinished(bNoError, wait.networkError, wait.errorCode);
            loop.quit();
        });
    afterSend();

    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(waitMs);
    if (!wait.finished)
        loop.exec();
    QObject::disconnect(connection);
    request->deleteLater();
    return wait;
}

} // namespace kalvora
