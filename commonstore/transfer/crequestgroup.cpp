#include "crequestgroup.h"

#include "capibase.h"
#include "cautoblocker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <limits>

namespace kalvora {

namespace {

bool failedState(CRequestGroup::EState state)
{
    return state == CRequestGroup::eNotSent || state == CRequestGroup::eFailed || state == CRequestGroup::eTimedOut;
}

// The blocker's own time-out: past the wait's, so it ends by itself should the wait never return.
int blockerMs(int waitMs)
{
    constexpr int kMargin = 1000;
    return waitMs > std::numeric_limits<int>::max() - kMargin ? std::numeric_limits<int>::max() : waitMs + kMargin;
}

} // namespace

bool CRequestGroup::SResult::succeeded() const
{
    for (const SOutcome& outcome : outcomes)
        if (!outcome.succeeded())
            return false;
    return true;
}

int CRequestGroup::SResult::count(EState state) const
{
    int n = 0;
    for (const SOutcome& outcome : outcomes)
        n += outcome.state == state ? 1 : 0;
    return n;
}

CRequestGroup::CRequestGroup(QObject* parent)
    : QObject(parent)
{
}

CRequestGroup::~CRequestGroup()
{
    for (SMember& member : m_members)
        if (member.request) {
            QObject::disconnect(member.request, nullptr, this, nullptr);
            delete member.request; // aborts a reply still running
            member.request = nullptr;
        }
}

int CRequestGroup::add(kpquellarclient::CApiBase* request, const QString& name, FinishHandler onFinished)
{
    const int index = addStep(name);
    if (!request || request->send() != 0) {
        delete request;
        end(index, eNotSent, 0, 0);
        return index;
    }
    SMember& member = m_members[size_t(index)];
    member.request = request;
    member.onFinished = std::move(onFinished);
    connect(request, &kpquellarclient::CApiBase::signalFinished, this, [this, index](bool ok) {
        SMember& done = m_members[size_t(index)];
        if (done.outcome.ended() || !done.request)
            return;
        kpquellarclient::CApiBase* finished = done.request;
        QObject::disconnect(finished, nullptr, this, nullptr);
        done.request = nullptr;
        const int networkError = ok ? 0 : finished->getNetworkError();
        const int errorCode = ok ? 0 : finished->getErrorCode();
        finished->deleteLater();
        // The handler may add members: no reference into the list across it.
        const FinishHandler handler = std::move(done.onFinished);
        if (handler)
            handler(ok, networkError, errorCode);
        end(index, ok ? eSucceeded : eFailed, networkError, errorCode);
    });
    return index;
}

int CRequestGroup::addStep(const QString& name)
{
    SMember member;
    member.outcome.name = name;
    m_members.push_back(std::move(member));
    return int(m_members.size()) - 1;
}

void CRequestGroup::finish(int member, bool ok, int networkError, int errorCode)
{
    if (member < 0 || member >= size() || m_members[size_t(member)].request)
        return;
    end(member, ok ? eSucceeded : eFailed, ok ? 0 : networkError, ok ? 0 : errorCode);
}

void CRequestGroup::finishNotSent(int member)
{
    if (member < 0 || member >= size() || m_members[size_t(member)].request)
        return;
    end(member, eNotSent, 0, 0);
}

void CRequestGroup::end(int member, EState state, int networkError, int errorCode)
{
    SMember& one = m_members[size_t(member)];
    if (one.outcome.ended())
        return;
    one.outcome.state = state;
    one.outcome.networkError = networkError;
    one.outcome.errorCode = errorCode;
    one.outcome.order = m_ended++;
    emit signalMemberEnded(member);
}

void CRequestGroup::cut(int member)
{
    SMember& one = m_members[size_t(member)];
    if (one.outcome.ended())
        return;
    if (one.request) {
        QObject::disconnect(one.request, nullptr, this, nullptr);
        delete one.request; // aborts the reply; nothing of it is called back
        one.request = nullptr;
    }
    one.onFinished = nullptr;
    end(member, eTimedOut, 0, 0);
}

QVector<int> CRequestGroup::membersOf(const QVector<int>& members) const
{
    if (!members.isEmpty())
        return members;
    QVector<int> all;
    for (int i = 0; i < size(); ++i)
        all.append(i);
    return all;
}

bool CRequestGroup::holds(EWaitFor mode, const QVector<int>& members) const
{
    bool pending = false;
    for (int index : members) {
        const SOutcome& outcome = m_members[size_t(index)].outcome;
        if (!outcome.ended()) {
            pending = true;
            continue;
        }
        if (mode == eAny || (mode == eFirstFailure && failedState(outcome.state)))
            return true;
    }
    return !pending;
}

CRequestGroup::SResult CRequestGroup::wait(int waitMs, EWaitFor mode, const QVector<int>& members)
{
    const QVector<int> which = membersOf(members);
    for (int index : which)
        if (index < 0 || index >= size())
            return SResult();
    if (!holds(mode, which)) {
        QPointer<CRequestGroup> self(this);
        QEventLoop loop;
        const QMetaObject::Connection ended = connect(this, &CRequestGroup::signalMemberEnded, &loop,
                                                      [this, mode, &which, &loop] {
                                                          if (holds(mode, which))
                                                              loop.quit();
                                                      });
        QTimer deadline;
        deadline.setSingleShot(true);
        // Coarse, as the requests' own time-outs: one as long as the wait,
        // started before it, ends its request first.
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(qMax(0, waitMs));
        // No click or key reaches the program while it waits; the blocker
        // belongs to the GUI thread.
        Inputguard::CAutoBlocker blocker;
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            blocker.begin(blockerMs(waitMs), m_reason);
        loop.exec();
        blocker.end();
        if (!self)
            return SResult();
        disconnect(ended);
        if (!holds(mode, which))
            for (int index : which)
                cut(index);
    }
    return result(which);
}

CRequestGroup::SResult CRequestGroup::result(const QVector<int>& members) const
{
    SResult answer;
    answer.members = membersOf(members);
    for (int index : qAsConst(answer.members))
        answer.outcomes.append(m_members[size_t(index)].outcome);
    return answer;
}

int CRequestGroup::SResult::firstFailure() const
{
    int first = -1;
    for (int i = 0; i < outcomes.size(); ++i)
        if (failedState(outcomes.at(i).state) && (first < 0 || outcomes.at(i).order < outcomes.at(first).order))
            first = i;
    return first < 0 ? -1 : members.at(first);
}

const CRequestGroup::SOutcome& CRequestGroup::outcome(int member) const
{
    static const SOutcome none;
    return member >= 0 && member < size() ? m_members[size_t(member)].outcome : none;
}

bool CRequestGroup::isPending(int member) const { return !outcome(member).ended(); }

} // namespace kalvora
