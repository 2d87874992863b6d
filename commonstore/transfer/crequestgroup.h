#pragma once
// Requests on their way together, waited for as one: all of them, the first
// failure or any one, under one deadline. While a wait runs, user input is
// held off by the input blocker and the busy cursor shows, so no click or key
// is handled in the middle of it; code after a wait checks that what it acts
// on still holds. Members are single requests (add) or steps the caller ends
// itself (addStep: an upload and the request that follows it). The group owns
// its requests: one cut by a wait's deadline, or still running when the group
// goes, is aborted and calls back nothing.

#include "commonstore_global.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

namespace kpquellarclient {
class CApiBase;
}

namespace kalvora {

class COMMONSTORE_EXPORT CRequestGroup : public QObject
{
    Q_OBJECT
public:
    enum EWaitFor { eAll, eFirstFailure, eAny };
    enum EState { ePending, eNotSent, eSucceeded, eFailed, eTimedOut };

    // Runs inside a request's finish: ok is its result (no network error,
    // "errorCode" 0); networkError and errorCode are 0 when ok.
    using FinishHandler = std::function<void(bool ok, int networkError, int errorCode)>;

    struct SOutcome
    {
        QString name;
        EState state = ePending;
        int networkError = 0;
        int errorCode = 0;
        int order = -1; // when it ended among the group's members

        bool succeeded() const { return state == eSucceeded; }
        bool ended() const { return state != ePending; }
        // 0 on success, -1 otherwise (not sent, failed, timed out or still running).
        int result() const { return state == eSucceeded ? 0 : -1; }
    };
    // The members a wait was about, in the order they were added.
    struct SResult
    {
        QVector<int> members;
        QVector<SOutcome> outcomes;

        bool succeeded() const;
        int count(EState state) const;
        // The member that failed first (not sent, failed or timed out, in the
        // order they ended), -1 when none did.
        int firstFailure() const;
    };

    explicit CRequestGroup(QObject* parent = nullptr);
    ~CRequestGroup() override;

    // Sends `request` and takes it over: the member's index. A refused send
    // ends the member at once as eNotSent (the request deleted, nothing called).
    int add(kpquellarclient::CApiBase* request, const QString& name, FinishHandler onFinished = {});
    // A member the caller ends with finish(); ePending until then.
    int addStep(const QString& name);
    // Ends a step (once; a later call and one on a request member do nothing).
    void finish(int member, bool ok, int networkError = 0, int errorCode = 0);
    void finishNotSent(int member);

    // Waits until `mode` holds for `members` (every member when empty), at
    // most `waitMs`. Members of the wait still running then are cut: eTimedOut,
    // their requests aborted. Returns at once when nothing is left to wait for.
    SResult wait(int waitMs, EWaitFor mode = eAll, const QVector<int>& members = {});
    // The group's members as they stand.
    SResult result(const QVector<int>& members = {}) const;

    int size() const { return int(m_members.size()); }
    const SOutcome& outcome(int member) const;
    bool isPending(int member) const;

    // The reason the input blocker gives while a wait runs.
    void setReason(const QString& reason) { m_reason = reason; }

signals:
    // A member ended (finished, refused or cut).
    void signalMemberEnded(int member);

private:
    struct SMember
    {
        SOutcome outcome;
        kpquellarclient::CApiBase* request = nullptr;
        FinishHandler onFinished;
    };
    void end(int member, EState state, int networkError, int errorCode);
    void cut(int member);
    bool holds(EWaitFor mode, const QVector<int>& members) const;
    QVector<int> membersOf(const QVector<int>& members) const;

    std::vector<SMember> m_members;
    int m_ended = 0;
    QString m_reason = QStringLiteral("waiting for the server");
};

} // namespace kalvora
