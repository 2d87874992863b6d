/*
 * Carries out changes to schedules on the server that take several requests, so that a half-done
 * change can be taken back or finished later. A change is written to the outbox with keep(), its
 * new parts are sent with post(), the old series is then shortened or deleted, and finish() closes
 * the outbox entry. sendKept() replays such an entry from its JSON alone, skipping the parts
 * already marked done. One table of fields serves both the merge with the server's record and the
 * search for an equal one.
 */
#include "cschedulechange.h"

#include "hub/ccommonstore.h"
#include "logsink.h"
#include "merge/recordmerge.h"
#include "practice/cpracticeshelper.h"
#include "recurrence.h"
#include "scheduledata.h"
#include "transfer/cservercopyguard.h"
#include "ccreatebase.h"
#include "translation.h"

#include <QJsonArray>

#include <functional>

namespace kalvora {

namespace {

using kpquellarclient::zezedor::SScheduleInfo;

using SScheduleField = SRecordField<SScheduleInfo>;

// "yyyy-MM-ddTHH:mm:ss" as its day (part 0) and its time (part 1); a text of
// another shape is one value, held in the day.
QString stampPart(const QString& stamp, int part)
{
    // Needs the T at position 10 and at least one character after it. A stamp ending in T09:30:00
    // gives its first ten characters as the day and 09:30:00 as the time.
    const bool split = stamp.size() > 11 && stamp.at(10) == QLatin1Char('T');
    if (!split)
        return part == 0 ? stamp : QString();
    return part == 0 ? stamp.left(10) : stamp.mid(11);
}

// Makes one half of a timestamp a merge field of its own, so a day changed here and a time changed
// elsewhere can both survive.
SScheduleField stamp(const char* words, QString SScheduleInfo::*member, int part)
{
    return {words, [member, part](const SScheduleInfo& s) { return stampPart(s.*member, part); },
            [member, part](SScheduleInfo& s, const QString& v) {
                // Writes one half and takes the other from the record as it stands. Setting the
                // time 10:00:00 on a stamp with 09:00:00 keeps its day; an empty time leaves the
                // bare day without a T.
                const QString day = part == 0 ? v : stampPart(s.*member, 0);
                const QString time = part == 1 ? v : stampPart(s.*member, 1);
                s.*member = time.isEmpty() ? day : day + QLatin1Char('T') + time;
            }};
}

// The fields of an appointment, merged one by one (see CScheduleChange::putChanged).
const TRecordFields<SScheduleInfo>& scheduleFields()
{
    using S = SScheduleInfo;
    // The kind has to stay first, since findEqual() skips index 0. The words are only marked for
    // translation here, not yet translated.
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

// The series' first day counts only for a repeating schedule and only if it is earlier or the
// start has no valid day. With neither readable the result is an invalid date, which callers must
// check.
QDate earliestDay(const SScheduleInfo& s)
{
    QDate day = scheduleTimeFromText(s.startTimestamp).date();
    const QDate first = scheduleTimeFromText(s.recurrenceStartTime).date();
    if (s.recurrenceType != 0 && first.isValid() && (!day.isValid() || first < day))
        day = first;
    return day;
}

// The counterpart for the end: the later of the schedule's own last day and that of its series.
QDate latestDay(const SScheduleInfo& s)
{
    QDate day = scheduleTimeFromText(s.endTimestamp).date();
    const QDate last = scheduleTimeFromText(s.recurrenceEndTime).date();
    if (s.recurrenceType != 0 && last.isValid() && (!day.isValid() || last > day))
        day = last;
    return day;
}

// What a kept change is, for the user.
QString describeKept(const COutbox::SItem& item)
{
    const QString series = item.details.value(QStringLiteral("series")).toString();
    const QString day = item.details.value(QStringLiteral("day")).toString();
    // Both values go in with one arg() call, so a "%2" within a patient's name is not taken for a
    // placeholder.
    if (item.details.value(QStringLiteral("end")).toInt() == CScheduleChange::SKept::eNoEnd)
        return msg("New series %1 and its appointment on %2").arg(series, day);
    return msg("Change of the series %1 on %2").arg(series, day);
}

// The outbox finishes the changes a program did not live to end through this.
[[maybe_unused]] const bool kSendsScheduleChanges =
    COutbox::setSender(COutbox::eScheduleChange, {&CScheduleChange::sendKept, &describeKept, {}, {}, {}});

// Whether the server holds a record equal to `part` in every field but its
// kind (which the list sends as a text) over the days it covers: 1 found,
// 0 not, -1 unread. A split's part starts on the series' own first day, so
// the create's own look (that day only) cannot see one its answer was lost of.
int findEqual(kprestclient::CHttpClient* client, const SScheduleInfo& part)
{
    // Whole days, with 31 more at either side. A part from day 40 to day 50 is looked for from day
    // 9 to day 81. Missing dates count as unread, not as absent, so the caller does not post on a
    // guess.
    const QDate first = earliestDay(part);
    const QDate last = latestDay(part);
    QVector<SScheduleInfo> held;
    if (!first.isValid() || !last.isValid()
        || CPracticesHelper::getSchedules(client, QDateTime(first.addDays(-31), QTime(0, 0)),
                                          QDateTime(last.addDays(31), QTime(23, 59, 59)), &held)
               != 0)
        return -1;
    for (const SScheduleInfo& one : qAsConst(held)) {
        // The first field is the kind.
        bool same = true;
        for (int i = 1; i < int(scheduleFields().size()); ++i)
            same = same && scheduleFields()[i].get(one) == scheduleFields()[i].get(part);
        if (same)
            return 1;
    }
    return 0;
}

} // namespace

CScheduleChange::CScheduleChange(kprestclient::CHttpClient* client)
    : m_client(client ? client : CCommonstore::getInstance().getHttpClient())
{
}

// Sends one new part and remembers its id for undo(). The attemptId must be the one given to
// keep(), since that is how the kept part is found and marked done.
int CScheduleChange::post(const kpquellarclient::zezedor::SScheduleInfo& schedule, const QString& attemptId)
{
    int id = -1;
    const int result = CPracticesHelper::postSchedule(m_client, schedule, &id, &m_lastOutcome, attemptId);
    // In doubt means that the request failed without settling whether the server stored the part.
    // removeOccurrence() then takes nothing back.
    m_inDoubt = result != 0 && kpquellarclient::CCreateBase::inDoubt(m_lastOutcome);
    if (result == 0)
        note([&](QJsonObject& details) {
            QJsonArray posts = details.value(QStringLiteral("posts")).toArray();
            for (int i = 0; i < posts.size(); ++i) {
                QJsonObject post = posts.at(i).toObject();
                if (post.value(QStringLiteral("attemptId")).toString() != attemptId)
                    continue;
                // at() returned a copy, so the changed object has to be put back into the array
                // and the array into the details.
                post.insert(QStringLiteral("done"), true);
                posts.replace(i, post);
            }
            details.insert(QStringLiteral("posts"), posts);
        });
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

// Finds the server's present version of the loaded record by its id. Returns 0 with *current
// filled, -1 when nothing could be read and kGone when the list came but the record was not in it.
int CScheduleChange::readCurrent(const SScheduleInfo& loaded, const SScheduleInfo& edited, SScheduleInfo* current)
{
    QDate first = earliestDay(loaded);
    QDate last = latestDay(loaded);
    // The edited days can only widen the range, so the record is found whether the server still
    // has it at the old place or already at the new one.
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

// Merges the user's edits, the difference between loaded and edited, into the server's current
// record and sends the result. When the merge changes nothing, this succeeds without a request.
int CScheduleChange::putChanged(const SScheduleInfo& loaded, const SScheduleInfo& edited, const SScheduleInfo& current,
                                QWidget* parent)
{
    const SRecordMerge<SScheduleInfo> merge =
        mergeRecordAsking(scheduleFields(), loaded, edited, current, CServerCopyGuard::eSchedule, parent);
    if (!merge.changed) {
        logPractice(QStringLiteral("schedule %1: the server holds this change already").arg(current.id));
        return 0;
    }
    // Clears the doubt of an earlier post, so that a failure from here on lets removeOccurrence()
    // take the posted part back.
    m_inDoubt = false;
    return put(current.id, merge.merged);
}

int CScheduleChange::remove(int id)
{
    m_inDoubt = false;
    return CPracticesHelper::deleteSchedule(m_client, id);
}

// Writes the whole change to the outbox before its first request. It needs a name and at least one
// part; when it returns false, m_kept is not set by it.
bool CScheduleChange::keep(const SKept& kept)
{
    if (kept.name.isEmpty() || kept.posts.isEmpty())
        return false;
    QJsonArray posts;
    for (const auto& post : kept.posts)
        posts.append(QJsonObject {{QStringLiteral("attemptId"), post.first}, {QStringLiteral("schedule"), post.second.toJson()}});
    COutbox::SItem item;
    item.kind = COutbox::eScheduleChange;
    item.name = kept.name;
    // The mark holds the whole change: it is the item's file.
    item.path = COutbox::markPath(COutbox::eScheduleChange, kept.name);
    // "series id" stands apart from the two records because their JSON leaves it out. The parts
    // carry no "done" yet; post() or sendKept() adds it.
    item.details = QJsonObject {{QStringLiteral("series"), kept.series},
                                {QStringLiteral("day"), kept.day.toString(Qt::ISODate)},
                                {QStringLiteral("posts"), posts},
                                {QStringLiteral("end"), int(kept.end)},
                                {QStringLiteral("series id"), kept.loaded.id},
                                {QStringLiteral("loaded"), kept.loaded.toJson()},
                                {QStringLiteral("edited"), kept.edited.toJson()}};
    if (!COutbox::keepHeld(item))
        return false;
    m_kept = kept.name;
    return true;
}

void CScheduleChange::note(const std::function<void(QJsonObject&)>& change)
{
    // Without a kept change this does nothing, so post() can call it in either case.
    if (!m_kept.isEmpty())
        COutbox::noteHeld(COutbox::eScheduleChange, m_kept, change);
}

// Closes the kept change and passes the result through, so a caller can return it directly.
// Success and plain refusal take the entry; a failure in doubt releases it instead, because the
// part may be stored and its identity is still needed to settle that.
int CScheduleChange::finish(int result)
{
    if (m_kept.isEmpty())
        return result;
    if (result != 0 && m_inDoubt)
        COutbox::releaseHeld(COutbox::eScheduleChange, m_kept);
    else
        COutbox::takeHeld(COutbox::eScheduleChange, m_kept);
    // Forgotten in both cases, so a second finish() has no effect.
    m_kept.clear();
    return result;
}

// Completes a kept change from its details: first the parts not yet done, then the end of the old
// series. An error return stops at that step, and the marks written so far let the next run go on
// from there.
int CScheduleChange::sendKept(const COutbox::SItem& item)
{
    // A save still at work on this entry must not have its parts sent a second time.
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client)
        return -1;
    auto noted = [&](const std::function<void(QJsonObject&)>& change) {
        COutbox::noteHeld(COutbox::eScheduleChange, item.name, change);
    };
    QJsonArray posts = item.details.value(QStringLiteral("posts")).toArray();
    for (int i = 0; i < posts.size(); ++i) {
        QJsonObject post = posts.at(i).toObject();
        if (post.value(QStringLiteral("done")).toBool())
            continue;
        const QString attemptId = post.value(QStringLiteral("attemptId")).toString();
        const SScheduleInfo part = SScheduleInfo::fromJson(post.value(QStringLiteral("schedule")).toObject());
        // Looks before posting, since the part may have been stored though its answer never came.
        // An unreadable list stops here rather than risk a duplicate.
        const int found = findEqual(client, part);
        if (found < 0)
            return -1;
        // Starts as found, so the log below is right when no post is made; postSchedule() reports
        // its own outcome over it.
        int outcome = kpquellarclient::CCreateBase::eFoundFirst;
        if (found > 0) {
            // Stored: the create left unsettled is settled, nothing sent.
            CPracticesHelper::checkUnsettledSchedule(client, part, nullptr);
        } else if (const int result = CPracticesHelper::postSchedule(client, part, nullptr, &outcome, attemptId)) {
            // The post of the same identity settles one whose answer was lost first.
            return result;
        }
        logPractice(QStringLiteral("schedule change %1: part %2 %3 after a restart")
                        .arg(item.name, attemptId,
                             outcome == kpquellarclient::CCreateBase::eCreated ? QStringLiteral("added")
                                                                                : QStringLiteral("found stored")));
        post.insert(QStringLiteral("done"), true);
        posts.replace(i, post);
        // Written after each part: if the program stops after the first of two, the next run
        // starts at the second.
        noted([&](QJsonObject& details) { details.insert(QStringLiteral("posts"), posts); });
    }
    const int end = item.details.value(QStringLiteral("end")).toInt();
    // A new series has no old one to shorten or delete, so its posts were the whole change.
    if (end == SKept::eNoEnd)
        return 0;
    // A record's JSON holds no id: the series' is kept beside it.
    SScheduleInfo loaded = SScheduleInfo::fromJson(item.details.value(QStringLiteral("loaded")).toObject());
    SScheduleInfo edited = SScheduleInfo::fromJson(item.details.value(QStringLiteral("edited")).toObject());
    // A missing id becomes -1 and is refused below, before it could be used to change or delete a
    // record.
    loaded.id = edited.id = item.details.value(QStringLiteral("series id")).toInt(-1);
    if (loaded.id < 0)
        return -1;
    CScheduleChange change(client);
    SScheduleInfo current;
    // A put searches the edited days as well, since the record may have been moved there already;
    // a delete needs just the loaded ones.
    const int read = change.readCurrent(loaded, end == SKept::ePut ? edited : loaded, &current);
    if (read == kGone) {
        // Gone from the server: nothing is left to change.
        logPractice(QStringLiteral("schedule change %1: series %2 is gone already").arg(item.name).arg(loaded.id));
        return 0;
    }
    if (read != 0)
        return read;
    if (end == SKept::eDelete)
        return change.remove(loaded.id);
    // The user's changes onto the server's record, field by field; where
    // another workstation changed the same field, the user's save stands.
    const SRecordMerge<SScheduleInfo> merge = mergeRecord(scheduleFields(), loaded, edited, current);
    // If the change had reached the server before the stop, the merge finds nothing to do and the
    // entry ends with 0.
    return merge.changed ? change.put(current.id, merge.merged) : 0;
}

// Deletes the posted parts, the newest first. An id leaves the list before its request, so one
// that fails is logged and not tried again, and the others are still deleted.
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

// Deletes one occurrence, or that one and those after it. The series can start at or end with the
// chosen day, so either side may be empty.
int CScheduleChange::removeOccurrence(const ScheduleData& occurrence, bool onlyCurrent, QWidget* parent,
                                      kprestclient::CHttpClient* client)
{
    // The record of the series as the server holds it: its own pattern, not
    // the chosen occurrence's date, for every part split off it.
    const kpquellarclient::zezedor::SScheduleInfo series = occurrence.toSeriesInfo();
    const QDate day = occurrence.start.date();
    // Counts the occurrences strictly before and after the day. For a weekly series of four with
    // the third chosen, two lie before and one after: the original is shortened and a new series
    // takes the last.
    const bool earlier = countRecurrence(occurrence.recurrenceStart.date(), day.addDays(-1), occurrence) > 0;
    const bool later = countRecurrence(day.addDays(1), occurrence.recurrenceEnd.date(), occurrence) > 0;
    CScheduleChange change(client);
    // The parts are made from the series as the server holds it now: what
    // another workstation changed since it was shown here stays.
    kpquellarclient::zezedor::SScheduleInfo current;
    // Any result but 0, kGone included, skips the steps below and is returned, so nothing is sent
    // without a current record.
    int result = change.readCurrent(series, series, &current);
    // Keeps the occurrences before the chosen one: the series ends the day
    // before it, or goes when nothing lies before it.
    auto keepEarlier = [&] {
        if (!earlier)
            return change.remove(series.id);
        kpquellarclient::zezedor::SScheduleInfo shortened = series;
        shortened.recurrenceEndTime = scheduleTimeText(occurrence.start.addDays(-1));
        return change.putChanged(series, shortened, current, parent);
    };
    if (onlyCurrent) {
        logPractice(QStringLiteral("delete recurrence schedule case - only current(%1). recurrence(%4-%5")
                        .arg(scheduleTimeText(occurrence.start), scheduleTimeText(occurrence.recurrenceStart),
                             scheduleTimeText(occurrence.recurrenceEnd)));
        // What follows first, then the original shortened; a refused second
        // step takes the first back, so the server holds what it held. Both
        // are kept as one change, finished after a restart.
        if (result == 0 && later) {
            // A copy of the server's record, given id -1 because it is to become a new series. It
            // runs from the day after the removed occurrence to the series' old end.
            kpquellarclient::zezedor::SScheduleInfo rest = current;
            rest.id = -1;
            rest.recurrenceStartTime = scheduleTimeText(occurrence.start.addDays(1));
            CScheduleChange::SKept kept;
            kept.name = kpquellarclient::CCreateBase::newAttemptId();
            kept.series = seriesName(series);
            kept.day = day;
            kept.posts.append({kept.name + QStringLiteral("/rest"), rest});
            // Must say the same as keepEarlier(), as sendKept() follows this instead after a
            // restart.
            kept.end = earlier ? CScheduleChange::SKept::ePut : CScheduleChange::SKept::eDelete;
            kept.loaded = series;
            kept.edited = series;
            kept.edited.recurrenceEndTime = scheduleTimeText(occurrence.start.addDays(-1));
            // Kept before the post, so that a stop between the two requests leaves a record of
            // what is still to do.
            change.keep(kept);
            result = change.post(rest, kept.posts.first().first);
        }
        if (result == 0)
            result = keepEarlier();
        // With a refusal the new part is removed again, or the later occurrences would exist
        // twice. In doubt it stays, and the kept entry settles it.
        if (result != 0 && !change.inDoubt())
            change.undo();
        change.finish(result);
    } else if (result == 0) {
        // The later occurrences go as well, so no new part is needed and the single request needs
        // no outbox entry.
        result = keepEarlier();
    }
    return result;
}

// A name for the user: the patient, else the description, else the id. Trimming makes two empty
// name parts count as no patient.
QString seriesName(const SScheduleInfo& schedule)
{
    const QString patient = (schedule.patFirstName + QLatin1Char(' ') + schedule.patLastName).trimmed();
    if (!patient.isEmpty())
        return patient;
    return schedule.description.isEmpty() ? QString::number(schedule.id) : schedule.description;
}

void logPractice(const QString& text)
{
    Logsink::GetInstance().Log("Practice", Logsink::Info, text);
}

} // namespace kalvora
