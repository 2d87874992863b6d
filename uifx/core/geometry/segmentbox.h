#pragma once
// A straight segment against axis-parallel boxes: whether it runs through
// one, and what is left of it outside them (a drawn line that gives way to
// the texts it would strike).

#include <QLineF>
#include <QRectF>
#include <QVector>

namespace kalvora {

// The segment passes through the box or ends in it; its edges count as inside.
bool segmentCrossesBox(const QLineF& segment, const QRectF& box);

// The pieces of the segment outside every box, in order from its first point;
// the whole segment when it meets none.
QVector<QLineF> segmentOutsideBoxes(const QLineF& segment, const QVector<QRectF>& boxes);

} // namespace kalvora
