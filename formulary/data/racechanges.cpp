/*
 * Carries out a dialog's race changes as an ordered list of steps and keeps enough on disk to
 * finish them after a killed run. plan() builds the list, apply() keeps it in the outbox and runs
 * it, and sendKept() reads a kept item back and runs what is left. Both go through runSteps(),
 * which notes the index of each finished step in the kept item. Those indexes point into the
 * stored list, so its order must not change between tries. Race names are compared without regard
 * to case.
 */
#include "racechanges.h"

#include "cblockingrequest.h"
#include "ccreatebase.h"
#include "cdurablefile.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "transfer/coutbox.h"
#include "translation.h"
#include "unsettleddefinitions.h"
#include "zezedor/cpoststandarddatacopybyrace.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace kalvora {

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Matches the name or the label, so a race named arctic with the label Arctic Fox is found by
// ARCTIC and by arctic fox.
bool listHolds(const QVector<SRaceInfo>& list, const QString& name)
{
    for (const SRaceInfo& race : list)
        if (sameText(race.name, name) || sameText(race.label, name))
            return true;
    return false;
}

// Indexed by SRaceStep::EOp, so the order here must follow the enum. The words are also what kept
// items hold: with another spelling, fromJson() would refuse items kept by an earlier run.
const char* const kOps[] = {"add", "copy", "delete"};

// Member names must match those fromJson() reads. The attempt id is stored too, so that an add run
// again after a restart carries the same create identity.
QJsonArray toJson(const QVector<SRaceStep>& steps)
{
    QJsonArray out;
    for (const SRaceStep& step : steps)
        out.append(QJsonObject {{QStringLiteral("op"), QLatin1String(kOps[step.op])},
                                {QStringLiteral("race"), step.race},
                                {QStringLiteral("label"), step.label},
                                {QStringLiteral("source"), step.source},
                                {QStringLiteral("attemptId"), step.attemptId}});
    return out;
}

// The steps of a kept item; false when one cannot be read.
bool fromJson(const QJsonArray& array, QVector<SRaceStep>* steps)
{
    // Steps are appended as they are read, so on false the list still holds those before the
    // unreadable one.
    for (const QJsonValue& value : array) {
        const QJsonObject one = value.toObject();
        SRaceStep step;
        const QString op = one.value(QStringLiteral("op")).toString();
        if (op == QLatin1String(kOps[SRaceStep::eAdd]))
            step.op = SRaceStep::eAdd;
        else if (op == QLatin1String(kOps[SRaceStep::eCopy]))
            step.op = SRaceStep::eCopy;
        else if (op == QLatin1String(kOps[SRaceStep::eDelete]))
            step.op = SRaceStep::eDelete;
        else
            return false;
        step.race = one.value(QStringLiteral("race")).toString();
        step.label = one.value(QStringLiteral("label")).toString();
        step.source = one.value(QStringLiteral("source")).toString();
        step.attemptId = one.value(QStringLiteral("attemptId")).toString();
        if (step.race.isEmpty() || (step.op == SRaceStep::eCopy && step.source.isEmpty()))
            return false;
        steps->append(step);
    }
    return true;
}

QString keptFolder() { return COutbox::folder() + QStringLiteral("/racechanges"); }

// Runs the steps not in `done`, noting each one done in the kept item `kept`.
void runSteps(kprestclient::CHttpClient* client, CRace& races, const QVector<SRaceStep>& steps, const QSet<int>& done,
              QVector<SRaceInfo> present, const QString& kept, const CRaceChanges::FEnded& ended)
{
    const QVector<SRaceInfo> before = present;
    // Needed beside `before`: on a later try the server's list may already show a race that this
    // same save added, and such a race still may not serve as a copy's source.
    QSet<QString> added;
    for (const SRaceStep& step : steps)
        if (step.op == SRaceStep::eAdd)
            added.insert(step.race.toLower());
    // Sources whose copy failed or was skipped, in lower case. A rename of Polar to Arctic gives
    // the steps add Arctic, copy Polar to Arctic, delete Polar. If the add fails, Arctic is not in
    // `present`, the copy is skipped, polar lands here, and the deletion is skipped too, so Polar
    // keeps its data.
    QSet<QString> failedSources;
    for (int i = 0; i < steps.size(); ++i) {
        const SRaceStep& step = steps.at(i);
        EStepEnd end = EStepEnd::eDone;
        int outcome = kpquellarclient::CCreateBase::eNotSent;
        // A step noted by an earlier try is neither run nor reported to `ended` again. An add
        // among them still counts as present, so that a copy into that race is not skipped.
        if (done.contains(i)) {
            if (step.op == SRaceStep::eAdd && !listHolds(present, step.race))
                present.append(SRaceInfo {step.race, step.label, true});
            continue;
        }
        switch (step.op) {
        case SRaceStep::eAdd:
            // A race the server holds was added by an earlier try.
            if (!listHolds(present, step.race)) {
                if (races.postRaceToServer(SRaceInfo {step.race, step.label, true}, step.attemptId) == 0) {
                    if (!listHolds(present, step.race))
                        present.append(SRaceInfo {step.race, step.label, true});
                } else {
                    end = EStepEnd::eFailed;
                }
                // Read at once, because the next create run through runDefinitionCreate()
                // overwrites it. For a race already held nothing is sent and the outcome stays
                // eNotSent.
                outcome = lastCreateOutcome();
            }
            break;
        case SRaceStep::eCopy:
            // Only between races the server has, from one it held before
            // (a race added here has no standard data yet).
            if (listHolds(present, step.race) && listHolds(before, step.source)
                && !added.contains(step.source.toLower())) {
                auto* request = new kpquellarclient::zezedor::CPostStandardDataCopyByRace(client);
                request->sourceRaceName = step.source;
                request->targetRaceName = step.race;
                end = runBlockingRequest(QStringLiteral("CPostStandardDataCopyByRace"), request, QString()) == 0
                          ? EStepEnd::eDone
                          : EStepEnd::eFailed;
            } else {
                end = EStepEnd::eSkipped;
            }
            logFormulary(Logsink::Info, (end == EStepEnd::eDone
                                             ? QStringLiteral("Add(copy) standard data from race(%1) to race(%2)")
                                             : QStringLiteral("Failed Add(copy) standard data from race(%1) to race(%2)"))
                                            .arg(step.source, step.race));
            if (end != EStepEnd::eDone)
                failedSources.insert(step.source.toLower());
            break;
        case SRaceStep::eDelete:
            // Kept while its standard data did not reach its copy; a race
            // the server lacks was deleted by an earlier try.
            if (failedSources.contains(step.race.toLower()))
                end = EStepEnd::eSkipped;
            else if (listHolds(present, step.race) && races.deleteRaceFromServer(step.race) != 0)
                end = EStepEnd::eFailed;
            break;
        }
        // Noted only after the step ended: a program killed in between repeats the step, which the
        // checks above allow for, while an early note would lose it. After the first two of three
        // steps the item holds done as [0, 1].
        if (end == EStepEnd::eDone)
            COutbox::noteHeld(COutbox::eRaceChanges, kept, [i](QJsonObject& details) {
                QJsonArray noted = details.value(QStringLiteral("done")).toArray();
                noted.append(i);
                details.insert(QStringLiteral("done"), noted);
            });
        if (ended)
            ended(step, end, outcome);
    }
}

// Finishes one kept item: 0 when every step is done, kUnderWay while a save holds it, -1
// otherwise. Steps noted on the way are left out of the next try.
int sendKept(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    QVector<SRaceStep> steps;
    if (!fromJson(item.details.value(QStringLiteral("steps")).toArray(), &steps)) {
        logFormulary(Logsink::Warning, QStringLiteral("Kept race changes %1 cannot be read").arg(item.name));
        return -1;
    }
    QSet<int> done;
    for (const QJsonValue& value : item.details.value(QStringLiteral("done")).toArray())
        done.insert(value.toInt());
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client)
        return -1;
    // An add whose answer was lost is settled first: stored, the list shows it.
    for (const SUnsettledDefinition& race : unsettledDefinitions(EDefinitionKind::eRace, QString()))
        if (checkUnsettledDefinition(client, race) == kpquellarclient::CCreateBase::eUnchecked)
            return -1;
    // Loaded after the unsettled adds are checked and before the first step, since runSteps()
    // decides by this list which adds and deletions already went through.
    CRace server(client);
    if (server.loadDataFromServer() != 0)
        return -1;
    bool whole = true;
    runSteps(client, server, steps, done, server.getRaceList(), item.name,
             [&whole](const SRaceStep&, EStepEnd end, int) { whole = whole && end == EStepEnd::eDone; });
    if (!whole)
        return -1;
    QFile::remove(item.path);
    return 0;
}

} // namespace

QVector<SRaceStep> CRaceChanges::plan(const QVector<SRaceInfo>& added, const QMap<QString, QString>& copies,
                                      const QVector<SRaceInfo>& removed)
{
    QVector<SRaceStep> steps;
    // The create identity is made here, once, so that apply() can store it before the add is first
    // sent.
    for (const SRaceInfo& race : added)
        steps.append({SRaceStep::eAdd, race.name, race.label, QString(),
                      kpquellarclient::CCreateBase::newAttemptId()});
    // In key order, as the dialog lists them.
    for (auto it = copies.constBegin(); it != copies.constEnd(); ++it)
        steps.append({SRaceStep::eCopy, it.value(), it.value(), it.key(), QString()});
    // Deletions come last, as a copy needs its source race still on the server.
    for (const SRaceInfo& race : removed)
        steps.append({SRaceStep::eDelete, race.name, race.label, QString(), QString()});
    return steps;
}

void CRaceChanges::apply(kprestclient::CHttpClient* client, CRace& races, const QVector<SRaceStep>& steps,
                         const QVector<SRaceInfo>& before, const FEnded& ended)
{
    if (steps.isEmpty())
        return;
    registerSender();
    // Kept with its steps, also as a file beside its mark.
    COutbox::SItem item;
    item.kind = COutbox::eRaceChanges;
    item.name = kpquellarclient::CCreateBase::newAttemptId();
    item.path = keptFolder() + QLatin1Char('/') + item.name + QStringLiteral(".steps");
    item.details = QJsonObject {{QStringLiteral("steps"), toJson(steps)}, {QStringLiteral("done"), QJsonArray()}};
    CDurableFile file(item.path);
    // The folder must exist before the file is opened, and the chain stops at its first failure. A
    // save that cannot be kept only logs a warning; its steps run all the same.
    const bool written = QDir().mkpath(keptFolder()) && file.open(QIODevice::WriteOnly)
                         && file.write(QJsonDocument(item.details).toJson()) >= 0 && file.commit();
    if (!written)
        file.cancelWriting();
    if (!written || !COutbox::keepHeld(item))
        logFormulary(Logsink::Warning, QStringLiteral("The race changes could not be kept: %1").arg(describe(steps)));
    // Nothing is done yet, hence the empty set. The call returns after the last step, so the item
    // is taken out below whatever the end of each step was.
    runSteps(client, races, steps, {}, before, item.name, ended);
    // The save ended; the user is told of every step that did not go through.
    COutbox::takeHeld(COutbox::eRaceChanges, item.name);
    QFile::remove(item.path);
}

void CRaceChanges::registerSender()
{
    // A function-local static is initialised once, so further calls register nothing again.
    static const bool registered = COutbox::setSender(
        COutbox::eRaceChanges, COutbox::SSender {&sendKept, [](const COutbox::SItem& item) {
                                                     QVector<SRaceStep> steps;
                                                     // The result is not looked at: an item that cannot
                                                     // be read whole is named by the steps before the
                                                     // unreadable one.
                                                     fromJson(item.details.value(QStringLiteral("steps")).toArray(), &steps);
                                                     return describe(steps);
                                                 },
                                                 {}, {}, {}});
    Q_UNUSED(registered)
}

QString CRaceChanges::describe(const QVector<SRaceStep>& steps)
{
    QStringList parts;
    for (const SRaceStep& step : steps) {
        switch (step.op) {
        case SRaceStep::eAdd: parts << msg("%1 added").arg(step.label); break;
        case SRaceStep::eCopy: parts << msg("standard data of %1 copied to %2").arg(step.source, step.race); break;
        case SRaceStep::eDelete: parts << msg("%1 deleted").arg(step.label); break;
        }
    }
    return msg("Race changes: %1").arg(parts.join(QStringLiteral(", ")));
}

} // namespace kalvora
