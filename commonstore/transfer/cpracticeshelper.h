#pragma once
// Blocking access to the clinic's data on the server: its record, opening
// hours, treatment chairs and appointments. Every server operation waits up to
// the list wait (30000 ms) and returns 0 or -1 (refused, failed, timed out, or
// a reply whose "errorCode" is not 0); outputs are written only on success.
//
// The reads that take `absentOnServer` tell the two kinds of "nothing" apart:
// true only when the server said definitely that it holds none (HTTP 404, or a
// successful reply without a record, hours or chairs), false after a time-out,
// a refused connection, another HTTP error or an error code. Defaults are
// stored only in the first case.

#include "commonstore_global.h"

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

    static int getPractices(kprestclient::CHttpClient* client, SPracticeInfo* practice);
    static int getPractices(kprestclient::CHttpClient* client, SPracticeInfo* practice, bool* absentOnServer);
    static int putPractices(kprestclient::CHttpClient* client, const SPracticeInfo& practice);
    static int getPracticeHours(kprestclient::CHttpClient* client, SPracticeHour* hours, bool* absentOnServer = nullptr);
    static int putPracticeHours(kprestclient::CHttpClient* client, const SPracticeHour& hours);
    static int getPracticeChairs(kprestclient::CHttpClient* client, QVector<SPracticeChair>* chairs,
                                 bool* absentOnServer = nullptr);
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
    static int putSchedule(kprestclient::CHttpClient* client, int oldScheduleId, const SSchedule& schedule);
    static int deleteSchedule(kprestclient::CHttpClient* client, int scheduleId);

    // Stores defaults for a missing record, hours and chairs; the result is
    // that of the chair step, or -1 when the server's answer left open whether
    // anything is there (then nothing more is read or written).
    static int checkPracticesValidity(kprestclient::CHttpClient* client);
    // Monday to Saturday 09:00:00-18:00:00 on an empty list; with save, stored.
    static int makeDefaultPracticeHours(kprestclient::CHttpClient* client, SPracticeHour* hours, bool save);
    // One chair on an empty list, and "Chair Name <n>" for every unnamed chair; with save, stored.
    static int makeDefaultPracticeChairs(kprestclient::CHttpClient* client, QVector<SPracticeChair>* chairs, bool save);

    static SPracticeTime makePracticeTime(int seqNo, const QStringList& days, const QTime& start, const QTime& end);
    // "HH:mm:ss" in the C locale; invalid for a text that does not match.
    static QTime parseTime(const QString& text);
    static QString formatTime(const QTime& time);
};

} // namespace kalvora
