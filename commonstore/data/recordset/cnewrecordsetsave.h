#pragma once
// A new recordset is saved in two steps: the recordset's add, then the
// patient's race as the add dialog shows it. It is one outbox item, kept
// before the first step with the recordset's fields, the add's identity,
// the race and the patient's recordsets as listed before the add, and taken
// once both steps are done; left behind by a program that ended between
// them, the outbox finishes it: the recordset found stored (listed now and
// not before, with its fields) or added with the same identity, once, then
// the race. A save that keeps the patient's race has no race step.

#include "commonstore_global.h"
#include "data/recordset/crecordset.h"
#include "transfer/coutbox.h"

#include <QVector>

namespace kalvora {

class CPatientData;
class CRecordsetData;

class COMMONSTORE_EXPORT CNewRecordsetSave
{
public:
    struct SSave
    {
        QString chartNo;
        CRecordset recordset;
        QString race;      // the patient's race after the save; empty: none
        QString attemptId; // the add's identity (CCreateBase::setAttemptId)
        // The patient's recordsets listed before the add; without them
        // (`beforeKnown` false) a finish relies on the add's own look.
        QVector<SRecordsetKey> before;
        bool beforeKnown = false;
        // False: the patient keeps the race it has.
        bool storesRace = true;
    };
    // Both steps as a dialog takes them, kept from before the add: the
    // add's result (its CCreateBase outcome in *outcome). Once the add is
    // stored the race goes on `patients` (the hub's, shown); a race the
    // server did not take is the outbox's to send.
    static int save(const SSave& save, CRecordsetData* data, CPatientData* patients, int* outcome);
    // The patient's race on the server, on the record the server holds now
    // (a record read earlier may be behind it), and on `shown` (the hub's
    // patient) when it is that patient: the update's result.
    static int storeRace(const QString& chartNo, const QString& race, CPatientData* shown);
    // Kept and held: the outbox leaves a held save to the save under way.
    static bool keep(const SSave& save);
    // The add is settled as stored: a finish only sends the race.
    static void noteStored(const QString& attemptId);
    static void take(const QString& attemptId);
    // The save ended with a step in doubt or refused: kept, the outbox finishes it.
    static void release(const QString& attemptId);
    static bool holds(const QString& attemptId);
    // The outbox's sender of the kind: 0 once the recordset is stored and
    // the patient holds the race.
    static int send(const COutbox::SItem& item);

private:
    CNewRecordsetSave() = delete;
};

} // namespace kalvora
