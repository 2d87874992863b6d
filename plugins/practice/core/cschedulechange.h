#pragma once
// The server requests of one change to the clinic's schedules, all or nothing:
// what the change adds is remembered by the ids the server gave it, so that a
// later refused step can take it back and leave the server as it was.

#include "zezedor/sschedule.h"

#include <QStringList>
#include <QVector>

class QWidget;

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class CScheduleChange
{
public:
    // readCurrent's answer when the server holds no record of that id any
    // more around the days the window showed (removed or moved far).
    static constexpr int kGone = -2;

    // The data hub's HTTP client when none is given.
    explicit CScheduleChange(kprestclient::CHttpClient* client = nullptr);

    // Each returns 0 or -1, as the blocking calls do.
    // `attemptId` names the user's appointment across presses (see CCreateBase::setAttemptId).
    int post(const kpquellarclient::zezedor::SScheduleInfo& schedule, const QString& attemptId = QString());
    // What became of the last post (a CCreateBase::EOutcome).
    int lastOutcome() const { return m_lastOutcome; }
    int put(int oldId, const kpquellarclient::zezedor::SScheduleInfo& schedule);
    // The server's record of `loaded.id` as it holds it now, looked for over
    // the days `loaded` and `edited` cover (and a month either side): 0 with
    // *current, kGone, or -1 when the list could not be read.
    int readCurrent(const kpquellarclient::zezedor::SScheduleInfo& loaded,
                    const kpquellarclient::zezedor::SScheduleInfo& edited,
                    kpquellarclient::zezedor::SScheduleInfo* current);
    // The update of a record a window edits, merged field by field
    // (mergeRecordAsking): only the fields `edited` changed from `loaded` go
    // onto `current` (readCurrent's), and where the other workstation changed
    // the same field to another value the user is asked over `parent`. A
    // timestamp is two fields, its day and its time of day, so that one
    // workstation's move of a series and another's edit of its days both
    // stay. Nothing is sent when the result is what the server holds.
    int putChanged(const kpquellarclient::zezedor::SScheduleInfo& loaded,
                   const kpquellarclient::zezedor::SScheduleInfo& edited,
                   const kpquellarclient::zezedor::SScheduleInfo& current, QWidget* parent);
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
