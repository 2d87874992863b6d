/*
 * Reads and writes the practice's details, hours, chairs and appointments through blocking
 * requests to the server. Each call builds a request, fills its inputs and hands it to run or
 * read, which wait for the end and copy the results out while the request still exists. The read
 * functions keep "the server has none" apart from "could not be read"; the get functions built on
 * them reduce both to -1. That difference matters most to checkPracticesValidity, which writes
 * defaults only where the server said it has none.
 */
#include "cpracticeshelper.h"

#include "transfer/cblockingcall.h"
#include "cwaits.h"
#include "datetimetext.h"
#include "logsink.h"
#include "translation.h"

#include "chttpclient.h"
#include "zezedor/cdeleteschedulesr2.h"
#include "zezedor/cgetpracticechairs.h"
#include "zezedor/cgetpracticechairsp2.h"
#include "zezedor/cgetpracticehours.h"
#include "zezedor/cgetpractices.h"
#include "zezedor/cgetschedulesr3.h"
#include "zezedor/cpostschedulesr3.h"
#include "zezedor/cputpracticechairs.h"
#include "zezedor/cputpracticehours.h"
#include "zezedor/cputpractices.h"
#include "zezedor/cputschedulesr3.h"

#include <QNetworkReply>
#include <QtDebug>

namespace kalvora {

namespace {

using namespace kpquellarclient::zezedor;

void logDebug(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Debug, text); }
void logInfo(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Info, text); }

// One blocking exchange: `onSuccess` copies the results out; a failure is logged.
template <class Request>
int run(Request* request, const QString& name, const char* successText,
        const std::function<void(Request*)>& onSuccess = {})
{
    // The callback is the only place to take results from the request, which is gone once the wait
    // ends. Callers therefore pass a fresh request made with new and do not touch it afterwards.
    return CBlockingCall::execute(request, name, CWaits::list(), [&](bool ok, int net, int code) {
        if (ok) {
            if (onSuccess)
                onSuccess(request);
            logDebug(name + QLatin1String(successText));
        } else {
            CBlockingCall::logFailure(name, net, code);
        }
    });
}

// One blocking read in three states: found and the server's "none" as the
// request tells them; a failure, a time-out and a reply it could not read
// are unreadable (the last logged).
template <class Request, class T>
kprestclient::CReadResult<T> read(Request* request, const QString& name, const char* successText,
                                  const std::function<T(Request*)>& value)
{
    kprestclient::CReadResult<T> result;
    const kpquellarclient::CApiBase* sent = request;
    CBlockingCall::execute(request, name, CWaits::list(), [&](bool ok, int net, int code) {
        // The state comes from the request, not from ok alone: an exchange can succeed and still
        // carry a reply that was not understood. The value is taken only when ok, otherwise it is
        // a default T that callers must not use.
        result = kprestclient::CReadResult<T>(sent->readState(), ok ? value(request) : T());
        if (ok && result.isFound())
            logDebug(name + QLatin1String(successText));
        else if (ok)
            logInfo(name + QStringLiteral(" : the reply could not be read"));
        else
            CBlockingCall::logFailure(name, net, code);
    });
    return result;
}

template <class T>
int found(const kprestclient::CReadResult<T>& result, T* out)
{
    // None and unreadable both end as -1 here, and out keeps what it held. A caller about to write
    // defaults needs the read function instead.
    if (!result.isFound())
        return -1;
    if (out)
        *out = result.value();
    return 0;
}

// Shared by parseTime and formatTime, so text written by one can be read by the other; the default
// hours below are literals in the same form.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

CPracticesHelper::CRead<CPracticesHelper::SPracticeInfo> CPracticesHelper::readPractices(kprestclient::CHttpClient* client)
{
    return read<CGetPractices, SPracticeInfo>(new CGetPractices(client), QStringLiteral("CGetPractices"),
                                              " : Practices has been retrieved.",
                                              [](CGetPractices* r) { return r->practice; });
}

int CPracticesHelper::getPractices(kprestclient::CHttpClient* client, SPracticeInfo* practice)
{
    return found(readPractices(client), practice);
}

int CPracticesHelper::putPractices(kprestclient::CHttpClient* client, const SPracticeInfo& practice)
{
    auto* request = new CPutPractices(client);
    request->practice = practice;
    return run<CPutPractices>(request, QStringLiteral("CPutPractices"), " : Practices set complete.");
}

CPracticesHelper::CRead<CPracticesHelper::SPracticeHour>
CPracticesHelper::readPracticeHours(kprestclient::CHttpClient* client)
{
    return read<CGetPracticeHours, SPracticeHour>(new CGetPracticeHours(client), QStringLiteral("CGetPracticeHours"),
                                                  " : Practice hours has been retrieved.", [](CGetPracticeHours* r) {
                                                      // Clock type and times are separate fields of the
                                                      // request, so they are gathered into one value
                                                      // before it goes away.
                                                      SPracticeHour hours;
                                                      hours.clockType = r->clockType;
                                                      hours.practiceTimes = r->practiceTimes;
                                                      return hours;
                                                  });
}

int CPracticesHelper::getPracticeHours(kprestclient::CHttpClient* client, SPracticeHour* hours)
{
    return found(readPracticeHours(client), hours);
}

int CPracticesHelper::putPracticeHours(kprestclient::CHttpClient* client, const SPracticeHour& hours)
{
    auto* request = new CPutPracticeHours(client);
    request->practiceHour = hours;
    return run<CPutPracticeHours>(request, QStringLiteral("CPutPracticeHours"), " : PracticeHours set complete.");
}

CPracticesHelper::CRead<QVector<CPracticesHelper::SPracticeChair>>
CPracticesHelper::readPracticeChairs(kprestclient::CHttpClient* client)
{
    return read<CGetPracticeChairs, QVector<SPracticeChair>>(new CGetPracticeChairs(client),
                                                             QStringLiteral("CGetPracticeChair"),
                                                             " : Practice chairs has been retrieved.",
                                                             [](CGetPracticeChairs* r) { return r->chairs; });
}

int CPracticesHelper::getPracticeChairs(kprestclient::CHttpClient* client, QVector<SPracticeChair>* chairs)
{
    return found(readPracticeChairs(client), chairs);
}

int CPracticesHelper::putPracticeChairs(kprestclient::CHttpClient* client, const QVector<SPracticeChair>& chairs)
{
    auto* request = new CPutPracticeChairs(client);
    request->chairs = chairs;
    return run<CPutPracticeChairs>(request, QStringLiteral("CPutPracticeChairs"), " : PracticeChair set complete.");
}

int CPracticesHelper::getEmptyPracticeChairs(kprestclient::CHttpClient* client, const QDateTime& start,
                                             const QDateTime& end, QStringList* chairNames)
{
    auto* request = new CGetPracticeChairsP2(client);
    // ISO text without fractions of a second; for a local QDateTime it also carries no UTC offset.
    request->startTimestamp = start.toString(Qt::ISODate);
    request->endTimestamp = end.toString(Qt::ISODate);
    return run<CGetPracticeChairsP2>(request, QStringLiteral("CGetPracticeChairsP2"),
                                     " : Practice empty chairs has been retrieved.",
                                     [&](CGetPracticeChairsP2* r) {
                                         // Reached only on success, so after a failure the
                                         // caller's list still holds its old names.
                                         if (chairNames)
                                             *chairNames = r->chairNames;
                                         qDebug() << "Empty chair length" << r->chairNames.size();
                                     });
}

int CPracticesHelper::getSchedules(kprestclient::CHttpClient* client, const QDateTime& start, const QDateTime& end,
                                   QVector<SSchedule>* schedules)
{
    auto* request = new CGetSchedulesR3(client);
    request->startTimestamp = start.toString(Qt::ISODate);
    request->endTimestamp = end.toString(Qt::ISODate);
    return run<CGetSchedulesR3>(request, QStringLiteral("CGetSchedulesR3"), " : has been retrieved.",
                                [&](CGetSchedulesR3* r) {
                                    if (schedules)
                                        *schedules = r->schedules;
                                });
}

int CPracticesHelper::postSchedule(kprestclient::CHttpClient* client, const SSchedule& schedule, int* newId,
                                   int* outcome, const QString& attemptId)
{
    auto* request = new CPostSchedulesR3(client);
    request->schedule = schedule;
    request->setAttemptId(attemptId);
    // Starts as not sent, so a request that never signals its finish reports that and not a stale
    // outcome.
    int made = CPostSchedulesR3::eNotSent;
    // The request is gone once the wait ends; its finish comes within it.
    QObject::connect(request, &CPostSchedulesR3::signalFinished, request,
                     [request, &made](bool) { made = request->outcome(); });
    int id = -1;
    const int result = run<CPostSchedulesR3>(request, QStringLiteral("CPostSchedulesR3"), " : complete.",
                                             [&](CPostSchedulesR3* r) { id = r->id; });
    // Set on failure too, since the caller may need to know how far the create got.
    if (outcome)
        *outcome = made;
    // Filled before the follow-up edit below, so newId names the stored appointment even when that
    // edit fails and its code is returned.
    if (newId && result == 0)
        *newId = id;
    // Example: a press with 09:00 is stored as id 42 but its answer is lost. The user changes it
    // to 10:00 and presses again with the same attemptId; the outcome is eFoundEarlier with id 42,
    // and putSchedule moves that appointment to 10:00 instead of leaving the old time.
    if (result != 0 || made != CPostSchedulesR3::eFoundEarlier)
        return result;
    // Stored by an earlier press with what it held then: the edit goes to that appointment.
    logInfo(QStringLiteral("CPostSchedulesR3 : an earlier press was stored (id %1); this press's fields go to it").arg(id));
    return putSchedule(client, id, schedule);
}

// Works from the creates recorded on this side and asks the server nothing, hence no client
// parameter.
QVector<SSchedule> CPracticesHelper::unsettledSchedules(const QDate& first, const QDate& last)
{
    QVector<SSchedule> schedules;
    for (const auto& create :
         CPostSchedulesR3::unsettledOf(CPostSchedulesR3::ePost, QStringLiteral("/api/v1/zezedor/schedulesr3"), QString())) {
        const SSchedule sent = SSchedule::fromJson(create.content.value(QStringLiteral("schedule")).toObject());
        // Only the date part, the first ten characters, is compared, so both ends count as whole
        // days: a start at 23:30 on the last day is included. A start that is no date drops the
        // entry.
        const QDate day = QDate::fromString(sent.startTimestamp.left(10), Qt::ISODate);
        if (day.isValid() && day >= first && day <= last)
            schedules << sent;
    }
    return schedules;
}

int CPracticesHelper::checkUnsettledSchedule(kprestclient::CHttpClient* client, const SSchedule& schedule, int* outcome)
{
    auto* request = new CPostSchedulesR3(client);
    request->schedule = schedule;
    // No press stands behind a check, so it gets an identity made here and not one from the
    // caller.
    request->setAttemptId(CPostSchedulesR3::newAttemptId());
    request->setCheckOnly(true);
    int made = CPostSchedulesR3::eNotSent;
    QObject::connect(request, &CPostSchedulesR3::signalFinished, request,
                     [request, &made](bool) { made = request->outcome(); });
    // The result tells whether the exchange worked, the outcome what it found. Unlike
    // postSchedule, no edit follows, whatever the outcome.
    const int result = run<CPostSchedulesR3>(request, QStringLiteral("CPostSchedulesR3"), " : checked.",
                                             [](CPostSchedulesR3*) {});
    if (outcome)
        *outcome = made;
    return result;
}

// The old id picks the stored appointment and the new schedule supplies its values. postSchedule
// also ends here when it finds an earlier press.
int CPracticesHelper::putSchedule(kprestclient::CHttpClient* client, int oldScheduleId, const SSchedule& schedule)
{
    auto* request = new CPutSchedulesR3(client);
    request->oldScheduleId = oldScheduleId;
    request->newSchedule = schedule;
    return run<CPutSchedulesR3>(request, QStringLiteral("CPutSchedulesR3"), " : complete.");
}

int CPracticesHelper::deleteSchedule(kprestclient::CHttpClient* client, int scheduleId)
{
    auto* request = new CDeleteSchedulesR2(client);
    request->scheduleId = scheduleId;
    return run<CDeleteSchedulesR2>(request, QStringLiteral("CDeleteSchedulesR2"), " : complete.");
}

// Walks through practice, hours and chairs in turn, filling in each that the server lacks. The
// return value is that of the chairs step: 0 when chairs exist, else the result of writing the
// default one. Failures to write the default practice or hours show in the log only.
int CPracticesHelper::checkPracticesValidity(kprestclient::CHttpClient* client, bool* unreadable)
{
    // Cleared first, so that a -1 from a failed chairs write can be told from a -1 for an
    // unreadable read.
    if (unreadable)
        *unreadable = false;
    const auto finish = [](int result) {
        logInfo(QStringLiteral("Practice : checkPracticesValidity return(%1)").arg(result));
        return result;
    };
    // A read that could not be read ends the check: nothing is written.
    const auto unread = [&] {
        if (unreadable)
            *unreadable = true;
        return finish(-1);
    };

    const CRead<SPracticeInfo> practice = readPractices(client);
    if (practice.isUnreadable())
        return unread();
    // Acting only on the server's own "none" is what protects existing data: after a time-out,
    // writing defaults could overwrite a practice that is there.
    practice.ifNone([&](const CServerNone& none) {
        logInfo(QStringLiteral("Practice : get Practice info failed - Init Practice Info"));
        makeDefaultPractice(client, none);
    });

    const CRead<SPracticeHour> hours = readPracticeHours(client);
    // Stopping here does not undo a default practice written in the step before; the next check
    // reads that one as found.
    if (hours.isUnreadable())
        return unread();
    hours.ifNone([&](const CServerNone& none) {
        logInfo(QStringLiteral("Practice : get Practice hours failed - Init Practice Info and make default practice hour"));
        makeDefaultPracticeHours(client, none);
    });

    const CRead<QVector<SPracticeChair>> chairs = readPracticeChairs(client);
    if (chairs.isUnreadable())
        return unread();
    // Chairs the server holds are its own, named or not.
    int result = 0;
    chairs.ifNone([&](const CServerNone& none) {
        logInfo(QStringLiteral("Practice : get Practice charis failed - Make default practice chairs"));
        result = makeDefaultPracticeChairs(client, none);
    });
    return finish(result);
}

// The unused CServerNone argument is a token that ifNone hands out. It ties writing defaults to an
// answer of "none", so keep it in the signature.
int CPracticesHelper::makeDefaultPractice(kprestclient::CHttpClient* client, const CServerNone& /*none*/)
{
    return putPractices(client, SPracticeInfo());
}

int CPracticesHelper::makeDefaultPracticeHours(kprestclient::CHttpClient* client, const CServerNone& /*none*/,
                                               SPracticeHour* hours)
{
    // Sunday sits at index 0, so the loop from 1 to 6 gives Monday to Saturday: i = 1 makes entry
    // 1, "Mo", 09:00:00 to 18:00:00. Sunday gets no entry.
    static const QStringList days = {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                                     QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    SPracticeHour made;
    made.clockType = 0;
    for (int i = 1; i <= 6; ++i)
        made.practiceTimes.append({i, days.at(i), QStringLiteral("09:00:00"), QStringLiteral("18:00:00")});
    const int result = putPracticeHours(client, made);
    // The caller sees the made hours only once the server took them, so its copy never runs ahead
    // of the server's.
    if (result == 0 && hours)
        *hours = made;
    return result;
}

int CPracticesHelper::makeDefaultPracticeChairs(kprestclient::CHttpClient* client, const CServerNone& /*none*/,
                                                QVector<SPracticeChair>* chairs)
{
    // One chair with number 1; the name is translated first and the " 1" added after, so the
    // number is not part of the text to translate.
    const QVector<SPracticeChair> made {{1, msg("Chair Name") + QStringLiteral(" 1")}};
    const int result = putPracticeChairs(client, made);
    if (result == 0 && chairs)
        *chairs = made;
    return result;
}

// Days sharing the same hours go into one entry: "Mo" and "We" from 09:00 to 18:00 become "Mo|We",
// "09:00:00", "18:00:00". An empty list gives an empty day text.
CPracticesHelper::SPracticeTime CPracticesHelper::makePracticeTime(int seqNo, const QStringList& days,
                                                                   const QTime& start, const QTime& end)
{
    return {seqNo, days.join(QLatin1Char('|')), formatTime(start), formatTime(end)};
}

QTime CPracticesHelper::parseTime(const QString& text)
{
    return timeFromString(text, kTimeFormat);
}

QString CPracticesHelper::formatTime(const QTime& time)
{
    return timeToString(time, kTimeFormat);
}

} // namespace kalvora
