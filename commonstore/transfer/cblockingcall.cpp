#include "cblockingcall.h"

#include "capibase.h"
#include "logsink.h"

#include <QEventLoop>
#include <QTimer>

namespace kalvora {

int CBlockingCall::execute(kpquellarclient::CApiBase* request, const QString& requestName, int waitMs,
                           const FinishHandler& onFinished, bool* notSent)
{
    if (notSent)
        *notSent = true;
    if (!request)
        return -1;
    QEventLoop loop;
    if (request->send() != 0) {
        delete request;
        return -1;
    }
    if (notSent)
        *notSent = false;

    int networkError = 0;
    int errorCode = 0;
    bool finished = false;
    // The loop is the context: nothing reaches this call's state after it returns.
    QObject::connect(request, &kpquellarclient::CApiBase::signalTimeout, &loop, [&requestName] {
        Logsink::GetInstance().Log("Main", Logsink::Info, requestName + QStringLiteral(" on timeout"));
    });
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, &loop, [&](bool ok) {
        if (finished)
            return;
        finished = true;
        if (ok) {
            networkError = 0;
            errorCode = 0;
        } else {
            networkError = request->getNetworkError();
            errorCode = request->getErrorCode();
        }
        if (onFinished)
            onFinished(ok, networkError, errorCode);
        loop.quit();
    });

    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(waitMs);
    loop.exec();

    int result = 0;
    if (!finished) {
        Logsink::GetInstance().Log("Main", Logsink::Debug, requestName + QStringLiteral(" : Not responding"));
        result = -1;
    } else {
        result = (networkError != 0 || errorCode != 0) ? -1 : 0;
    }

    QObject::disconnect(request, nullptr, &loop, nullptr);
    if (request->isPending())
        delete request; // aborts the reply still running
    else
        request->deleteLater();
    return result;
}

bool CBlockingCall::start(kpquellarclient::CApiBase* request, const QString& requestName, QObject* context,
                          const FinishHandler& onFinished, std::function<void(int result)> done)
{
    if (!request)
        return false;
    if (request->send() != 0) {
        delete request;
        return false;
    }
    QObject::connect(request, &kpquellarclient::CApiBase::signalTimeout, request, [requestName] {
        Logsink::GetInstance().Log("Main", Logsink::Info, requestName + QStringLiteral(" on timeout"));
    });
    // Gone with the context, the request ends too (its reply is aborted).
    QObject::connect(context, &QObject::destroyed, request, [request] { delete request; });
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, context,
                     [request, onFinished, done](bool ok) {
                         QObject::disconnect(request, nullptr, nullptr, nullptr);
                         const int networkError = ok ? 0 : request->getNetworkError();
                         const int errorCode = ok ? 0 : request->getErrorCode();
                         request->deleteLater();
                         if (onFinished)
                             onFinished(ok, networkError, errorCode);
                         if (done)
                             done(ok ? 0 : -1);
                     });
    return true;
}

QString CBlockingCall::failureText(const QString& requestName, int networkError, int errorCode)
{
    return requestName
           + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                 .arg(networkError)
                 .arg(errorCode);
}

void CBlockingCall::logFailure(const QString& requestName, int networkError, int errorCode)
{
    Logsink::GetInstance().Log("Main", Logsink::Info, failureText(requestName, networkError, errorCode));
}

void CBlockingCall::logFailure(const QString& requestName, int networkError, int errorCode, const QString& fileName)
{
    Logsink::GetInstance().Log("Main", Logsink::Info,
                               failureText(requestName, networkError, errorCode)
                                   + QStringLiteral(", File Name (%1)").arg(fileName));
}

} // namespace kalvora
