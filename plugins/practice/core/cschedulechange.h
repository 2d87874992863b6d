#pragma once
// The server requests of one change to the clinic's schedules, all or nothing:
// what the change adds is remembered by the ids the server gave it, so that a
// later refused step can take it back and leave the server as it was.

#include "zezedor/sschedule.h"

#include <QVector>

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class CScheduleChange
{
public:
    // The data hub's HTTP client when none is given.
    explicit CScheduleChange(kprestclient::CHttpClient* client = nullptr);

    // Each returns 0 or -1, as the blocking calls do.
    // `attemptId` names the user's appointment across presses (see CCreateBase::setAttemptId).
    int post(const kpquellarclient::zezedor::SScheduleInfo& schedule, const QString& attemptId = QString());
    // What became of the last post (a CCreateBase::EOutcome).
    int lastOutcome() const { return m_lastOutcome; }
    int put(int oldId, const kpquellarclient::zezedor::SScheduleInfo& schedule);
    int remove(int id);

    // Deletes again what this change posted, newest first; true when nothing
    // is left. What cannot be deleted is logged under "Practice".
    bool undo();
    QVector<int> postedIds() const { return m_posted; }

private:
    int m_lastOutcome = 0;
    kprestclient::CHttpClient* m_client = nullptr;
    QVector<int> m_posted;
};

// Logs under "Practice" at level info.
void logPractice(const QString& text);

} // namespace kalvora
