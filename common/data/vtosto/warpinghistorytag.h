#pragma once
// A simulation's warping history as the named record of the lateral
// cephalogram's tag: one control-point entry per movement with exactly one
// transform. A row that both moves and turns is stored as its translation
// followed by its rotation, the order in which a movement applies them, so
// that replaying the stored entries one by one gives the saved positions.

#include "cvtostomovement.h"
#include "swarpinghistoryitem.h"
#include "tag/ctagitem.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

namespace kalvora {

// Applies one history row the way it is stored: a row that both moves and
// turns is its translation, then its rotation. Every caller (live movement,
// replay, morpher) goes through here, so all of them agree.
void applyWarpingHistoryRow(CVtoStoMovement& movement, const SWarpingHistoryItem& row);

// "Name", "Created" (ISO date) and the entries of rows 1..; row 0 ("Primitive") is not stored.
CTagWarpingHistoryList makeWarpingHistoryRecord(const QString& name, const QDate& created,
                                               const QVector<SWarpingHistoryItem>& rows);
// One row per entry that has a transform, decided by its first transform:
// "Translate" kind 1, "Rotate" kind 2, anything else kind 0 with zeros.
QVector<SWarpingHistoryItem> warpingHistoryRows(const CTagWarpingHistoryList& record,
                                                const std::function<QString(const QString&)>& label);
// Replaces the first record of the same name, else appends.
void putWarpingHistoryRecord(CTagSimulation& simulation, const CTagWarpingHistoryList& record);
// False when no record has the old name.
bool renameWarpingHistoryRecord(CTagSimulation& simulation, const QString& oldName, const QString& newName);
bool removeWarpingHistoryRecord(CTagSimulation& simulation, const QString& name);

} // namespace kalvora
