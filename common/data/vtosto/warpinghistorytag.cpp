/*
 * Turns history rows into movements and into stored tag entries, and reads the entries back into
 * rows. Replaying and storing split a row in the same way, so a change to one of them needs the
 * same change in the other. The record functions find a record in the simulation tag by its name
 * and work on the first match.
 */
#include "warpinghistorytag.h"

namespace kalvora {

namespace {

CTagWarpingHistory entry(const QString& controlPoint, const CTagTransform& transform)
{
    CTagWarpingHistory history;
    history.setControlPoint(controlPoint);
    history.addTransform(transform);
    return history;
}

CTagTransform translation(float x, float y)
{
    CTagTransform transform;
    transform.setType(QStringLiteral("Translate"));
    transform.setX(x);
    transform.setY(y);
    return transform;
}

CTagTransform rotation(float angle)
{
    CTagTransform transform;
    transform.setType(QStringLiteral("Rotate"));
    transform.setAngle(angle);
    return transform;
}

} // namespace

// Kind 1 uses only the shift and kind 2 the shift, if there is one, and then the angle. Rows of
// another kind, such as the starting row, move nothing.
void applyWarpingHistoryRow(CVtoStoMovement& movement, const SWarpingHistoryItem& row)
{
    if (row.kind == 1) {
        movement.applyMovement(row.name, row.x, row.y, 0.0f);
    } else if (row.kind == 2) {
        if (row.x != 0.0f || row.y != 0.0f)
            movement.applyMovement(row.name, row.x, row.y, 0.0f);
        movement.applyMovement(row.name, 0.0f, 0.0f, row.angle);
    }
}

CTagWarpingHistoryList makeWarpingHistoryRecord(const QString& name, const QDate& created,
                                               const QVector<SWarpingHistoryItem>& rows)
{
    CTagWarpingHistoryList record;
    record.setName(name);
    record.setCreated(created.toString(Qt::ISODate));
    for (const SWarpingHistoryItem& row : rows) {
        if (row.kind == 1) {
            record.addWarpingHistory(entry(row.name, translation(row.x, row.y)));
        } else if (row.kind == 2) {
            // A pure turn stores no empty translation. A row of kind 2 with x 3, y 0 and angle 5
            // becomes two entries, and warpingHistoryRows() later gives two rows for it: kind 1
            // with x 3, then kind 2 with angle 5.
            if (row.x != 0.0f || row.y != 0.0f)
                record.addWarpingHistory(entry(row.name, translation(row.x, row.y)));
            record.addWarpingHistory(entry(row.name, rotation(row.angle)));
        }
    }
    return record;
}

QVector<SWarpingHistoryItem> warpingHistoryRows(const CTagWarpingHistoryList& record,
                                                const std::function<QString(const QString&)>& label)
{
    QVector<SWarpingHistoryItem> rows;
    for (const CTagWarpingHistory& history : record.getWarpingHistories()) {
        const QVector<CTagTransform> transforms = history.getTransforms();
        if (transforms.isEmpty())
            continue;
        SWarpingHistoryItem row;
        row.name = history.getControlPoint();
        // Without a label function the control point's own name serves as the label.
        row.label = label ? label(row.name) : row.name;
        const CTagTransform& first = transforms.first();
        if (first.getType() == QLatin1String("Rotate")) {
            row.kind = 2;
            row.angle = first.getAngle();
        } else if (first.getType() == QLatin1String("Translate")) {
            row.kind = 1;
            row.x = first.getX();
            row.y = first.getY();
        }
        rows.append(row);
    }
    return rows;
}

void putWarpingHistoryRecord(CTagSimulation& simulation, const CTagWarpingHistoryList& record)
{
    // The vector is a copy, so the changed record reaches the simulation only through
    // setWarpingHistoryLists().
    QVector<CTagWarpingHistoryList> records = simulation.getWarpingHistoryLists();
    for (CTagWarpingHistoryList& stored : records) {
        if (stored.getName() == record.getName()) {
            stored = record;
            simulation.setWarpingHistoryLists(records);
            return;
        }
    }
    simulation.addWarpingHistoryList(record);
}

bool renameWarpingHistoryRecord(CTagSimulation& simulation, const QString& oldName, const QString& newName)
{
    QVector<CTagWarpingHistoryList> records = simulation.getWarpingHistoryLists();
    for (CTagWarpingHistoryList& stored : records) {
        if (stored.getName() == oldName) {
            stored.setName(newName);
            simulation.setWarpingHistoryLists(records);
            return true;
        }
    }
    return false;
}

bool removeWarpingHistoryRecord(CTagSimulation& simulation, const QString& name)
{
    for (const CTagWarpingHistoryList& stored : simulation.getWarpingHistoryLists()) {
        if (stored.getName() == name) {
            // Returning straight after the removal means the loop does not go on over a list that
            // has just changed.
            simulation.removeWarpingHistoryList(name);
            return true;
        }
    }
    return false;
}

} // namespace kalvora
