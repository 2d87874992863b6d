#pragma once
// The server requests of one change to the clinic's schedules, all or nothing:
// what the change adds is remembered by the ids the server gave it, so that a
// later refused step can take it back and leave the server as it was.

#include "transfer/coutbox.h"
#include "zezedor/sschedule.h"

#include <QDate>
#include <QJsonObject>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>

class QWidget;

namespace kalvora {
struct ScheduleData;
}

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

    // Removes one day of a series (`onlyCurrent`) or that day and the days
    // after it: the days after are posted as a series of their own, then
    // the original ends the day before (or goes when nothing lies before
    // it), kept as one change. The result of the steps, 0 when all went.
    static int removeOccurrence(const ScheduleData& occurrence, bool onlyCurrent, QWidget* parent,
                                kprestclient::CHttpClient* client = nullptr);

    // Deletes again what this change posted, newest first; true when nothing
    // is left. What cannot be deleted is logged under "Practice".
    bool undo();
    QVector<int> postedIds() const { return m_posted; }

    // A change of several steps (a series split: its new parts posted, then
    // the series shortened or deleted) is one outbox item, kept before its
    // first step with every step's request; each step done is noted in it.
    // A program that ended between the steps leaves it to the outbox, which
    // settles each post (a record equal to it over its days found stored,
    // else sent with its attempt id) and then changes the series: a series already gone counts as
    // changed, an update goes as the field merge putChanged() makes.
    struct SKept
    {
        QString name; // the item's name: the change's own identity (CCreateBase::newAttemptId)
        QString series; // the series, for the user
        QDate day;      // the day the series is split on
        // Each post's attempt id and record, in the order they go.
        QVector<QPair<QString, kpquellarclient::zezedor::SScheduleInfo>> posts;
        enum EEnd { eNoEnd, ePut, eDelete };
        EEnd end = eNoEnd;
        // The series as shown (the update's base; the record deleted) and, for an update, as changed.
        kpquellarclient::zezedor::SScheduleInfo loaded;
        kpquellarclient::zezedor::SScheduleInfo edited;
    };
    // Kept and held by this change until finish(); false when it could not
    // be kept (the steps then go unkept, as before).
    bool keep(const SKept& kept);
    // Whether the last step that failed was a post the server may have
    // stored: nothing is to be undone, the outbox finishes the change.
    bool inDoubt() const { return m_inDoubt; }
    // The change ended with `result`: done or undone, the kept item goes;
    // in doubt, it is left to the outbox. Returns `result`.
    int finish(int result);
    // The outbox's sender of the kind: 0 once every step is done.
    static int sendKept(const COutbox::SItem& item);

private:
    void note(const std::function<void(QJsonObject&)>& change);

    QString m_kept; // the kept item's name, while this change holds it
    bool m_inDoubt = false;
    int m_lastOutcome = 0;
    kprestclient::CHttpClient* m_client = nullptr;
    QVector<int> m_posted;
};

// A series as the user is told of it: its patient, else its description.
QString seriesName(const kpquellarclient::zezedor::SScheduleInfo& schedule);

// Logs under "Practice" at level info.
void logPractice(const QString& text);

} // namespace kalvora
