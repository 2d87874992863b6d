#pragma once
// The race dialog's OK as one save of several steps: the added races, then
// the standard-data copies, then the deletions (a rename is an add, a copy
// and a delete). The save is kept in the editor's outbox before its first
// step, each step noted when done; what a killed program left undone is
// finished at the editor's next start (finishKeptSaves()), each step
// checking the server first: a race it holds counts as added, a race it
// lacks as deleted, and a copy (it replaces the target's standard data) is
// sent again until noted.

#include "crace.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

struct SRaceStep
{
    enum EOp { eAdd, eCopy, eDelete };
    EOp op = eAdd;
    QString race;      // the race added or deleted, or the copy's target
    QString label;     // as the user sees it
    QString source;    // a copy's source race
    QString attemptId; // an add's create identity, the same in every try
};

enum class EStepEnd {
    eDone,
    eFailed,  // the server refused or did not answer
    eSkipped, // a copy between races the server lacks; a deletion of a race whose standard data were not copied
};

class CRaceChanges
{
public:
    // The steps of a dialog's OK, in the order that keeps the server consistent.
    static QVector<SRaceStep> plan(const QVector<SRaceInfo>& added, const QMap<QString, QString>& copies,
                                   const QVector<SRaceInfo>& removed);
    // Runs the steps with `races` (its list not read again), kept as one
    // outbox item until they end, against the races the server held before
    // (`before`). `ended` hears each step's end
    // (an add's create outcome beside it, kpquellarclient::CCreateBase).
    using FEnded = std::function<void(const SRaceStep& step, EStepEnd end, int createOutcome)>;
    static void apply(kprestclient::CHttpClient* client, CRace& races, const QVector<SRaceStep>& steps,
                      const QVector<SRaceInfo>& before, const FEnded& ended);
    // Registers how a kept item of race changes is finished and named.
    static void registerSender();
    // "Race changes: Arctic added, standard data of Polar copied to Arctic, Polar deleted".
    static QString describe(const QVector<SRaceStep>& steps);
};

} // namespace kalvora
