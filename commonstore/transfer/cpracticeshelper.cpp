/*
 * Reads and writes the clinic's practice record, hours, chairs and schedules on the server, one
 * blocking request at a time. Each call fills in a request object, hands it to run() and returns 0
 * or a failure code; results reach the caller's pointers from inside the wait, because the request
 * does not outlive it. The readers of the practice, hours and chairs also tell a record that is
 * missing from one that could not be read. checkPracticesValidity() rests on that difference: it
 * goes through the three in that order and stores defaults for what is missing, but stops at a
 * read that failed for another reason. Nothing is remembered between calls.
 */
#include "cpracticeshelper.h"

#include "cblockingcall.h"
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

// One blocking exchange: `onSuccess` copies the results out; a failure is
// logged, and `notFound` (when given) learns whether it was the server's 404.
template <class Request>
int run(Request* request, const QString& name, const char* successText, bool* notFound,
        const std::function<void(Request*)>& onSuccess = {})
{
    // Cleared before the send, so that after a success or another kind of failure the caller does
    // not see a stale true.
    if (notFound)
        *notFound = false;
    // The lambda holds references to this call's parameters, which is sound only because execute()
    // blocks until the exchange has ended.
    return CBlockingCall::execute(request, name, CWaits::list(), [&](bool ok, int net, int code) {
        if (ok) {
            if (onSuccess)
                onSuccess(request);
            logDebug(name + QLatin1String(successText));
        } else {
            // Both conditions count: a not-found reply that comes with a nonzero code is an
            // ordinary failure. The start-up check then returns -1 instead of storing defaults.
            if (notFound)
                *notFound = net == QNetworkReply::ContentNotFoundError && code == 0;
            CBlockingCall::logFailure(name, net, code);
        }
    });
}

// Used for both parsing and formatting, so a stored time such as "09:00:00" survives a round trip.
// The literals in makeDefaultPracticeHours() have to keep to the same pattern.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

// For callers that need not know whether the record is missing: a reply without a practice still
// returns 0 here and overwrites *practice with what the reply held.
int CPracticesHelper::getPractices(kprestclient::CHttpClient* client, SPracticeInfo* practice)
{
    return getPractices(client, practice, nullptr);
}

int CPracticesHelper::getPractices(kprestclient::CHttpClient* client, SPracticeInfo* practice, bool* absentOnServer)
{
    bool notFound = false;
    bool found = false;
    const int result = run<CGetPractices>(new CGetPractices(client), QStringLiteral("CGetPractices"),
                                          " : Practices has been retrieved.", &notFound, [&](CGetPractices* r) {
                                              found = r->practiceFound;
                                              if (practice)
                                                  *practice = r->practice;
                                          });
    // Absence shows in two ways: a successful reply without a practice (result 0, found false) and
    // a 404 (result nonzero, notFound true). After a timeout, for example, result is nonzero and
    // notFound false, so the answer is false: unknown is not reported as absent.
    if (absentOnServer)
        *absentOnServer = result == 0 ? !found : notFound;
    return result;
}

int CPracticesHelper::putPractices(kprestclient::CHttpClient* client, const SPracticeInfo& practice)
{
    auto* request = new CPutPractices(client);
    request->practice = practice;
    return run<CPutPractices>(request, QStringLiteral("CPutPractices"), " : Practices set complete.", nullptr);
}

// An empty list of times in a successful reply counts as absent, just as a 404 does. `hours` may
// be null when only that answer is wanted, and is left untouched when the request fails.
int CPracticesHelper::getPracticeHours(kprestclient::CHttpClient* client, SPracticeHour* hours, bool* absentOnServer)
{
    bool notFound = false;
    bool empty = true;
    const int result = run<CGetPracticeHours>(new CGetPracticeHours(client), QStringLiteral("CGetPracticeHours"),
                                              " : Practice hours has been retrieved.", &notFound,
                                              [&](CGetPracticeHours* r) {
                                                  empty = r->practiceTimes.isEmpty();
                                                  if (hours) {
                                                      hours->clockType = r->clockType;
                                                      hours->practiceTimes = r->practiceTimes;
                                                  }
                                              });
    if (absentOnServer)
        *absentOnServer = result == 0 ? empty : notFound;
    return result;
}

int CPracticesHelper::putPracticeHours(kprestclient::CHttpClient* client, const SPracticeHour& hours)
{
    auto* request = new CPutPracticeHours(client);
    request->practiceHour = hours;
    return run<CPutPracticeHours>(request, QStringLiteral("CPutPracticeHours"), " : PracticeHours set complete.", nullptr);
}

int CPracticesHelper::getPracticeChairs(kprestclient::CHttpClient* client, QVector<SPracticeChair>* chairs,
                                        bool* absentOnServer)
{
    bool notFound = false;
    bool empty = true;
    const int result = run<CGetPracticeChairs>(new CGetPracticeChairs(client), QStringLiteral("CGetPracticeChair"),
                                               " : Practice chairs has been retrieved.", &notFound,
                                               [&](CGetPracticeChairs* r) {
                                                   // Noted apart from the copy below, so that absence
                                                   // is known even when the caller passes no `chairs`.
                                                   empty = r->chairs.isEmpty();
                                                   if (chairs)
                                                       *chairs = r->chairs;
                                               });
    if (absentOnServer)
        *absentOnServer = result == 0 ? empty : notFound;
    return result;
}

int CPracticesHelper::putPracticeChairs(kprestclient::CHttpClient* client, const QVector<SPracticeChair>& chairs)
{
    auto* request = new CPutPracticeChairs(client);
    request->chairs = chairs;
    return run<CPutPracticeChairs>(request, QStringLiteral("CPutPracticeChairs"), " : PracticeChair set complete.",
                                   nullptr);
}

// Asks for the names of the chairs that are free between the two times; *chairNames is replaced on
// success and left alone on failure.
int CPracticesHelper::getEmptyPracticeChairs(kprestclient::CHttpClient* client, const QDateTime& start,
                                             const QDateTime& end, QStringList* chairNames)
{
    auto* request = new CGetPracticeChairsP2(client);
    // Qt::ISODate drops milliseconds and, for a QDateTime in local time, writes no offset: 9
    // o'clock on 1 February 2024 goes out as "2024-02-01T09:00:00". The same value in UTC would
    // end in "Z", so the time spec of what the caller passes changes the text sent.
    request->startTimestamp = start.toString(Qt::ISODate);
    request->endTimestamp = end.toString(Qt::ISODate);
    return run<CGetPracticeChairsP2>(request, QStringLiteral("CGetPracticeChairsP2"),
                                     " : Practice empty chairs has been retrieved.", nullptr,
                                     [&](CGetPracticeChairsP2* r) {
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
    return run<CGetSchedulesR3>(request, QStringLiteral("CGetSchedulesR3"), " : has been retrieved.", nullptr,
                                [&](CGetSchedulesR3* r) {
                                    if (schedules)
                                        *schedules = r->schedules;
                                });
}

// Posts a new appointment under `attemptId`. When the request reports that an earlier try was
// already stored, a putSchedule() follows, so one call can make two exchanges and the result is
// then that of the second.
int CPracticesHelper::postSchedule(kprestclient::CHttpClient* client, const SSchedule& schedule, int* newId,
                                   int* outcome, const QString& attemptId)
{
    auto* request = new CPostSchedulesR3(client);
    request->schedule = schedule;
    request->setAttemptId(attemptId);
    // Stays eNotSent if signalFinished never comes. The outcome is taken from the signal and not
    // from run()'s success callback, which is skipped on failure, so the caller learns it for a
    // failed post too.
    int made = CPostSchedulesR3::eNotSent;
    // The request is gone once the wait ends; its finish comes within it.
    QObject::connect(request, &CPostSchedulesR3::signalFinished, request,
                     [request, &made](bool) { made = request->outcome(); });
    int id = -1;
    const int result = run<CPostSchedulesR3>(request, QStringLiteral("CPostSchedulesR3"), " : complete.", nullptr,
                                             [&](CPostSchedulesR3* r) { id = r->id; });
    // Written on failure as well, unlike *newId, which keeps the caller's value unless the post
    // succeeded.
    if (outcome)
        *outcome = made;
    if (newId && result == 0)
        *newId = id;
    // By now *newId is set. If the earlier post was stored as id 42 and the put below fails, the
    // caller gets the put's failure code together with eFoundEarlier and 42, and so still knows
    // which appointment exists.
    if (result != 0 || made != CPostSchedulesR3::eFoundEarlier)
        return result;
    // Stored by an earlier press with what it held then: the edit goes to that appointment.
    logInfo(QStringLiteral("CPostSchedulesR3 : an earlier press was stored (id %1); this press's fields go to it").arg(id));
    return putSchedule(client, id, schedule);
}

int CPracticesHelper::putSchedule(kprestclient::CHttpClient* client, int oldScheduleId, const SSchedule& schedule)
{
    auto* request = new CPutSchedulesR3(client);
    request->oldScheduleId = oldScheduleId;
    request->newSchedule = schedule;
    return run<CPutSchedulesR3>(request, QStringLiteral("CPutSchedulesR3"), " : complete.", nullptr);
}

int CPracticesHelper::deleteSchedule(kprestclient::CHttpClient* client, int scheduleId)
{
    auto* request = new CDeleteSchedulesR2(client);
    request->scheduleId = scheduleId;
    return run<CDeleteSchedulesR2>(request, QStringLiteral("CDeleteSchedulesR2"), " : complete.", nullptr);
}

// Returns -1 when one of the three reads failed without the record being absent; otherwise the
// result of the chairs step, which is 0 when the chairs were already in order.
int CPracticesHelper::checkPracticesValidity(kprestclient::CHttpClient* client)
{
    const auto finish = [](int result) {
        logInfo(QStringLiteral("Practice : checkPracticesValidity return(%1)").arg(result));
        return result;
    };
    // Shared by the three reads; each getter sets it on success and on failure, so no value
    // carries over from the step before.
    bool absent = false;

    SPracticeInfo practice;
    // Entered both for a failed request and for a successful one without a practice. The inner
    // test then separates them: a lost connection leaves `absent` false and ends the check before
    // anything is written over data the server may still hold.
    if (getPractices(client, &practice, &absent) != 0 || absent) {
        if (!absent)
            return finish(-1);
        logInfo(QStringLiteral("Practice : get Practice info failed - Init Practice Info"));
        // After a 404 `practice` is still default-constructed, and that is what gets stored.
        putPractices(client, practice);
    }

    SPracticeHour hours;
    if (getPracticeHours(client, &hours, &absent) != 0 || absent) {
        if (!absent)
            return finish(-1);
        logInfo(QStringLiteral("Practice : get Practice hours failed - Init Practice Info and make default practice hour"));
        putPractices(client, practice);
        // makeDefaultPracticeHours() fills in its defaults only when the list is empty.
        hours.practiceTimes.clear();
        makeDefaultPracticeHours(client, &hours, true);
    }

    QVector<SPracticeChair> chairs;
    int result = getPracticeChairs(client, &chairs, &absent);
    if (result != 0 && !absent)
        return finish(-1);
    // Past the test above, a nonzero result can only mean absent. A first chair without a name
    // leads here too, with the chairs read from the server still in the list.
    if (result != 0 || chairs.isEmpty() || chairs.first().name.isEmpty()) {
        logInfo(QStringLiteral("Practice : get Practice charis failed - Make default practice chairs"));
        result = makeDefaultPracticeChairs(client, &chairs, true);
    }
    return finish(result);
}

// Fills in the default week only when no times are present; existing ones are kept and, with
// `save`, stored as they are. Without `save` no request is made and `client` is not used.
int CPracticesHelper::makeDefaultPracticeHours(kprestclient::CHttpClient* client, SPracticeHour* hours, bool save)
{
    if (!hours)
        return -1;
    static const QStringList days = {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                                     QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    if (hours->practiceTimes.isEmpty()) {
        hours->clockType = 0;
        // Starts at 1, so "Su" at index 0 gets no entry. The index doubles as the sequence number:
        // i = 1 gives {1, "Mo", "09:00:00", "18:00:00"} and i = 6 gives Saturday's.
        for (int i = 1; i <= 6; ++i)
            hours->practiceTimes.append({i, days.at(i), QStringLiteral("09:00:00"), QStringLiteral("18:00:00")});
    }
    return save ? putPracticeHours(client, *hours) : 0;
}

int CPracticesHelper::makeDefaultPracticeChairs(kprestclient::CHttpClient* client, QVector<SPracticeChair>* chairs,
                                                bool save)
{
    if (!chairs)
        return -1;
    const QString chairName = translate("messages", "Chair Name");
    // The new chair is added without a name, so the loop below names it like any other: sequence
    // number 1 becomes the translated "Chair Name" followed by " 1".
    if (chairs->isEmpty())
        chairs->append({1, QString()});
    // Chairs that have a name keep it, so a list read from the server loses nothing the user
    // entered.
    for (SPracticeChair& chair : *chairs) {
        if (chair.name.isEmpty())
            chair.name = chairName + QLatin1Char(' ') + QString::number(chair.seqNo);
    }
    return save ? putPracticeChairs(client, *chairs) : 0;
}

CPracticesHelper::SPracticeTime CPracticesHelper::makePracticeTime(int seqNo, const QStringList& days,
                                                                   const QTime& start, const QTime& end)
{
    // The days share one entry, joined by a bar: {"Mo", "We"} becomes "Mo|We". The values are
    // matched to the struct's fields by position, so reordering those fields would silently swap
    // start and end.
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
