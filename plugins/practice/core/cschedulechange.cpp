#include "cschedulechange.h"

#include "hub/ccommonstore.h"
#include "logsink.h"
#include "merge/recordmerge.h"
#include "practice/cpracticeshelper.h"
#include "scheduledata.h"
#include "transfer/cservercopyguard.h"
#include "translation.h"

#include <functional>

namespace kalvora {

namespace {

using kpquellarclient::zezedor::SScheduleInfo;

using SScheduleField = SRecordField<SScheduleInfo>;

// "yyyy-MM-ddTHH:mm:ss" as its day (part 0) and its time (part 1); a text of
// another shape is one value, held in the day.
QString stampPart(const QString& stamp, int part)
{
    const bool split = stamp.size() > 11 && stamp.at(10) == QLatin1Char('T');
    if (!split)
        return part == 0 ? stamp : QString();
    return part == 0 ? stamp.left(10) : stamp.mid(11);
}

SScheduleField stamp(const char* words, QString SScheduleInfo::*member, int part)
{
    return {words, [member, part](const SScheduleInfo& s) { return stampPart(s.*member, part); },
            [member, part](SScheduleInfo& s, const QString& v) {
                const QString day = part == 0 ? v : stampPart(s.*member, 0);
                const QString time = part == 1 ? v : stampPart(s.*member, 1);
                s.*member = time.isEmpty() ? day : day + QLatin1Char('T') + time;
            }};
}

// The fields of an appointment, merged one by one (see CScheduleChange::putChanged).
const TRecordFields<SScheduleInfo>& scheduleFields()
{
    using S = SScheduleInfo;
    static const TRecordFields<SScheduleInfo> fields = {
        numberField(QT_TRANSLATE_NOOP("messages", "kind"), &S::type),
        stamp(QT_TRANSLATE_NOOP("messages", "date"), &S::startTimestamp, 0),
        stamp(QT_TRANSLATE_NOOP("messages", "start time"), &S::startTimestamp, 1),
        stamp(QT_TRANSLATE_NOOP("messages", "end date"), &S::endTimestamp, 0),
        stamp(QT_TRANSLATE_NOOP("messages", "end time"), &S::endTimestamp, 1),
        textField(QT_TRANSLATE_NOOP("messages", "doctor"), &S::docName),
        textField(QT_TRANSLATE_NOOP("messages", "chart number"), &S::chartNo),
        textField(QT_TRANSLATE_NOOP("messages", "patient's last name"), &S::patLastName),
        textField(QT_TRANSLATE_NOOP("messages", "patient's first name"), &S::patFirstName),
        textField(QT_TRANSLATE_NOOP("messages", "chair"), &S::chairName),
        textField(QT_TRANSLATE_NOOP("messages", "description"), &S::description),
        numberField(QT_TRANSLATE_NOOP("messages", "repetition"), &S::recurrenceType),
        stamp(QT_TRANSLATE_NOOP("messages", "first day of the series"), &S::recurrenceStartTime, 0),
        stamp(QT_TRANSLATE_NOOP("messages", "series start time"), &S::recurrenceStartTime, 1),
        stamp(QT_TRANSLATE_NOOP("messages", "last day of the series"), &S::recurrenceEndTime, 0),
        stamp(QT_TRANSLATE_NOOP("messages", "series end time"), &S::recurrenceEndTime, 1),
    };
    return fields;
}

QDate earliestDay(const SScheduleInfo& s)
{
    QDate day = scheduleTimeFromText(s.startTimestamp).date();
    const QDate first = scheduleTimeFromText(s.recurrenceStartTime).date();
    if (s.recurrenceType != 0 && first.isValid() && (!day.isValid() || first < day))
        day = first;
    return day;
}

QDate latestDay(const SScheduleInfo& s)
{
    QDate day = scheduleTimeFromText(s.endTimestamp).date();
    const QDate last = scheduleTimeFromText(s.recurrenceEndTime).date();
    if (s.recurrenceType != 0 && last.isValid() && (!day.isValid() || last > day))
        day = last;
    return day;
}

} // namespace

CScheduleChange::CScheduleChange(kprestclient::CHttpClient* client)
    : m_client(client ? client : CCommonstore::getInstance().getHttpClient())
{
}

int CScheduleChange::post(const kpquellarclient::zezedor::SScheduleInfo& schedule, const QString& attemptId)
{
    int id = -1;
    const int result = CPracticesHelper::postSchedule(m_client, schedule, &id, &m_lastOutcome, attemptId);
    if (result == 0) {
        if (id > 0) {
            m_posted.append(id);
        } else {
            logPractice(QStringLiteral("A new schedule came back without an id; it cannot be taken back."));
        }
    }
    return result;
}

int CScheduleChange::put(int oldId, const kpquellarclient::zezedor::SScheduleInfo& schedule)
{
    return CPracticesHelper::putSchedule(m_client, oldId, schedule);
}

int CScheduleChange::readCurrent(const SScheduleInfo& loaded, const SScheduleInfo& edited, SScheduleInfo* current)
{
    QDate first = earliestDay(loaded);
    QDate last = latestDay(loaded);
    for (const QDate& day : {earliestDay(edited), latestDay(edited)}) {
        if (day.isValid() && (!first.isValid() || day < first))
            first = day;
        if (day.isValid() && (!last.isValid() || day > last))
            last = day;
    }
    if (!first.isValid() || !last.isValid())
        return -1;
    QVector<SScheduleInfo> held;
    if (CPracticesHelper::getSchedules(m_client, QDateTime(first.addDays(-31), QTime(0, 0)),
                                       QDateTime(last.addDays(31), QTime(23, 59, 59)), &held) != 0) {
        logPractice(QStringLiteral("schedule %1: the server's current record could not be read").arg(loaded.id));
        return -1;
    }
    for (const SScheduleInfo& one : qAsConst(held)) {
        if (one.id == loaded.id) {
            *current = one;
            return 0;
        }
    }
    logPractice(QStringLiteral("schedule %1: the server holds it no more where it was shown").arg(loaded.id));
    return kGone;
}

int CScheduleChange::putChanged(const SScheduleInfo& loaded, const SScheduleInfo& edited, const SScheduleInfo& current,
                                QWidget* parent)
{
    const SRecordMerge<SScheduleInfo> merge =
        mergeRecordAsking(scheduleFields(), loaded, edited, current, CServerCopyGuard::eSchedule, parent);
    if (!merge.changed) {
        logPractice(QStringLiteral("schedule %1: the server holds this change already").arg(current.id));
        return 0;
    }
    return put(current.id, merge.merged);
}

int CScheduleChange::remove(int id)
{
    return CPracticesHelper::deleteSchedule(m_client, id);
}

bool CScheduleChange::undo()
{
    bool clean = true;
    while (!m_posted.isEmpty()) {
        const int id = m_posted.takeLast();
        if (CPracticesHelper::deleteSchedule(m_client, id) != 0) {
            logPractice(QStringLiteral("undo schedule change: schedule %1 could not be deleted and is left on the server")
                            .arg(id));
            clean = false;
        }
    }
    return clean;
}

void logPractice(const QString& text)
{
    Logsink::GetInstance().Log("Practice", Logsink::Info, text);
}

} // namespace kalvora
