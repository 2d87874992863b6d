/*
 * Sends one request as a member of a CRequestGroup and turns its finish into a result. wait()
 * blocks on a group of its own, and execute() reduces what that yields to 0 or -1. start() instead
 * adds the request to the caller's group and returns, leaving the result to a callback.
 */
#include "cblockingcall.h"

#include "capibase.h"
#include "crequestgroup.h"
#include "logsink.h"

namespace kalvora {

namespace {

void logTimeouts(kpquellarclient::CApiBase* request, const QString& requestName, QObject* context)
{
    // The group is the connection's context, so the logging ends when the group is destroyed.
    QObject::connect(request, &kpquellarclient::CApiBase::signalTimeout, context, [requestName] {
        Logsink::GetInstance().Log("Main", Logsink::Info, requestName + QStringLiteral(" on timeout"));
    });
}

} // namespace

SServerWait CBlockingCall::wait(kpquellarclient::CApiBase* request, int waitMs, const std::function<void()>& afterSend,
                                const FinishHandler& onFinished, const QString& requestName)
{
    // Declared before the group and so destroyed after it: the finish handler writes into it by
    // reference.
    SServerWait outcome;
    if (!request)
        return outcome;
    CRequestGroup group;
    if (!requestName.isEmpty())
        logTimeouts(request, requestName, &group);
    const int member = group.add(request, requestName, [&outcome, &onFinished](bool ok, int networkError, int errorCode) {
        outcome.finished = true;
        outcome.succeeded = ok;
        outcome.networkError = networkError;
        outcome.errorCode = errorCode;
        if (onFinished)
            onFinished(ok, networkError, errorCode);
    });
    // A refused send leaves `sent` false, so timedOut() stays false while result() is -1.
    if (group.outcome(member).state == CRequestGroup::eNotSent)
        return outcome;
    outcome.sent = true;
    if (afterSend)
        afterSend();
    // The group has a single member, so its outcome is the one at index 0.
    const CRequestGroup::EState state = group.wait(waitMs).outcomes.value(0).state;
    if (state == CRequestGroup::eTimedOut && !requestName.isEmpty())
        Logsink::GetInstance().Log("Main", Logsink::Debug, requestName + QStringLiteral(" : Not responding"));
    return outcome;
}

int CBlockingCall::execute(kpquellarclient::CApiBase* request, const QString& requestName, int waitMs,
                           const FinishHandler& onFinished, bool* notSent)
{
    const SServerWait result = wait(request, waitMs, {}, onFinished, requestName);
    // A null request counts as not sent too, since wait() then returns its defaults.
    if (notSent)
        *notSent = !result.sent;
    return result.result();
}

int CBlockingCall::start(kpquellarclient::CApiBase* request, const QString& requestName, CRequestGroup* group,
                         const FinishHandler& onFinished, std::function<void(int result)> done)
{
    if (!request)
        return -1;
    if (!group) {
        // The request is taken over even without a group, so the caller has nothing to delete
        // after -1.
        delete request;
        return -1;
    }
    logTimeouts(request, requestName, group);
    // The handlers are captured by value because the finish comes after this call has returned.
    const int member = group->add(request, requestName, [onFinished, done](bool ok, int networkError, int errorCode) {
        if (onFinished)
            onFinished(ok, networkError, errorCode);
        // Runs last, so it can rely on whatever `onFinished` has stored.
        if (done)
            done(ok ? 0 : -1);
    });
    return group->outcome(member).state == CRequestGroup::eNotSent ? -1 : member;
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
