#pragma once
// Blocking access to the clinic's data on the server: its record, opening
// hours, treatment chairs and appointments. Every server operation waits up to
// the list wait (30000 ms) and returns 0 or -1 (refused, failed, timed out, or
// a reply whose "errorCode" is not 0); outputs are written only on success.
//
// The reads of the record, hours and chairs answer in three states
// (found, the server's "none", could not be read); the get… forms give 0
// only for found. A default is made and stored only on the server's "none":
// the functions that store one take its word (kprestclient::CServerNone).

#include "commonstore_global.h"
#include "creadresult.h"

#include "zezedor/spracticehour.h"
#include "zezedor/spracticeinfo.h"
#include "zezedor/sschedule.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class COMMONSTORE_EXPORT CPracticesHelper : public QObject
{
    Q_OBJECT
public:
    using SPracticeInfo = kpquellarclient::zezedor::SPracticeInfo;
    using SPracticeHour = kpquellarclient::zezedor::SPracticeHour;
    using SPracticeTime = kpquellarclient::zezedor::SPracticeTime;
    using SPracticeChair = kpquellarclient::zezedor::SPracticeChair;
    using SSchedule = kpquellarclient::zezedor::SSchedule;

    template <class T>
    using CRead = kprestclient::CReadResult<T>;
    using CServerNone = kprestclient::CServerNone;

    static CRead<SPracticeInfo> readPractices(kprestclient::CHttpClient* client);
    static CRead<SPracticeHour> readPracticeHours(kprestclient::CHttpClient* client);
    static CRead<QVector<SPracticeChair>> readPracticeChairs(kprestclient::CHttpClient* client);
    // The reads as 0 when found, -1 otherwise (the output then stays as it was).
    static int getPractices(kprestclient::CHttpClient* client, SPracticeInfo* practice);
    static int getPracticeHours(kprestclient::CHttpClient* client, SPracticeHour* hours);
    static int getPracticeChairs(kprestclient::CHttpClient* client, QVector<SPracticeChair>* chairs);
    static int putPractices(kprestclient::CHttpClient* client, const SPracticeInfo& practice);
    static int putPracticeHours(kprestclient::CHttpClient* client, const SPracticeHour& hours);
    static int putPracticeChairs(kprestclient::CHttpClient* client, const QVector<SPracticeChair>& chairs);
    // The chairs without an appointment between start and end.
    static int getEmptyPracticeChairs(kprestclient::CHttpClient* client, const QDateTime& start, const QDateTime& end,
                                      QStringList* chairNames);
    // The appointments between start and end, in the server's order.
    static int getSchedules(kprestclient::CHttpClient* client, const QDateTime& start, const QDateTime& end,
                            QVector<SSchedule>* schedules);
    // `newId`, when given, gets the id the server gave the new schedule;
    // `outcome` what became of the create (a CCreateBase::EOutcome).
    // `attemptId` names the user's appointment across presses (see
    // CCreateBase::setAttemptId): an earlier press found stored with other
    // fields (eFoundEarlier) gets this press's by an update.
    static int postSchedule(kprestclient::CHttpClient* client, const SSchedule& schedule, int* newId = nullptr,
                            int* outcome = nullptr, const QString& attemptId = QString());
    // The appointments on `first` to `last` whose create's answer was lost
    // and that no lookup settled yet: they may be stored, as they were sent.
    static QVector<SSchedule> unsettledSchedules(const QDate& first, const QDate& last);
    // Settles the unsettled creates of that appointment's day and patient,
    // sending none (a user's "check again"): `outcome` as postSchedule's.
    static int checkUnsettledSchedule(kprestclient::CHttpClient* client, const SSchedule& schedule, int* outcome);
    static int putSchedule(kprestclient::CHttpClient* client, int oldScheduleId, const SSchedule& schedule);
    static int deleteSchedule(kprestclient::CHttpClient* client, int scheduleId);

    // Stores defaults for the record, hours and chairs the server says it
    // holds none of; what it holds is left as it is. The result is that of
    // the chair step, or -1 when a read could not be read (then nothing more
    // is read or written, and `unreadable`, when given, is set).
    static int checkPracticesValidity(kprestclient::CHttpClient* client, bool* unreadable = nullptr);
    // The defaults, stored on the server's word that it holds none; the
    // record stored goes to the output (when given). 0 when stored.
    // The practice record as its constructor makes it.
    static int makeDefaultPractice(kprestclient::CHttpClient* client, const CServerNone& none);
    // Monday to Saturday 09:00:00-18:00:00, the 12-hour clock.
    static int makeDefaultPracticeHours(kprestclient::CHttpClient* client, const CServerNone& none,
                                        SPracticeHour* hours = nullptr);
    // One chair, "Chair Name 1".
    static int makeDefaultPracticeChairs(kprestclient::CHttpClient* client, const CServerNone& none,
                                         QVector<SPracticeChair>* chairs = nullptr);

    static SPracticeTime makePracticeTime(int seqNo, const QStringList& days, const QTime& start, const QTime& end);
    // "HH:mm:ss" in the C locale; invalid for a text that does not match.
    static QTime parseTime(const QString& text);
    static QString formatTime(const QTime& time);
};

} // namespace kalvora
