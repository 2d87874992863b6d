#pragma once
// Distances, snapping, curve points, label frames and handles shared by the
// overlay painters. Points are host item units (image pixels).

#include "quickparts_global.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QVector2D>

#include <utility>

namespace Shapes {
class ShapesRenderer;
}

namespace Overlays {

// A press this close to the point before adds no point of its own while a
// curve or length is drawn: the first press of the double click that ends it there.
inline bool atSamePoint(const QVector2D& last, const QVector2D& p) { return (last - p).length() < 3.0f; }

QUICKPARTS_EXPORT float distanceToSegment(const QVector2D& a, const QVector2D& b, const QVector2D& p);
// Approximate: the span as four straight pieces through its subdivision points.
QUICKPARTS_EXPORT float distanceToSplineSpan(const QVector2D& p0, const QVector2D& p1, const QVector2D& p2,
                                             const QVector2D& p3, const QVector2D& q);
// The uniform Catmull-Rom span from p1 (u = 0) to p2 (u = 1).
QUICKPARTS_EXPORT QVector2D catmullRomPoint(const QVector2D& p0, const QVector2D& p1, const QVector2D& p2,
                                            const QVector2D& p3, float u);
// p moved onto the horizontal or the vertical through the anchor (Shift drawing).
QUICKPARTS_EXPORT QVector2D elbowPoint(const QVector2D& anchor, const QVector2D& p);
// p relative to the segment's midpoint, in the segment's own axes.
QUICKPARTS_EXPORT QVector2D toSegmentFrame(const QVector2D& a, const QVector2D& b, const QVector2D& p);
QUICKPARTS_EXPORT QVector2D fromSegmentFrame(const QVector2D& direction, const QVector2D& offset);
// Where the way from r's centre towards p leaves r; p itself when inside.
QUICKPARTS_EXPORT QVector2D rectBorderPoint(const QVector2D& p, const QRectF& r);
QUICKPARTS_EXPORT QVector2D clipToPolygon(const QVector2D& p, const QPolygonF& polygon);
QUICKPARTS_EXPORT QVector2D rotatePoint(const QVector2D& p, const QVector2D& centre, float degrees);
// Stipple period and drawn length of a pen style at line width w.
QUICKPARTS_EXPORT std::pair<float, float> stippleForLineType(Qt::PenStyle style, float w);
// Adds a square (shape 0 and others) or a plus (shape 1) when any flag is set.
QUICKPARTS_EXPORT void drawHandle(Shapes::ShapesRenderer* renderer, const QVector2D& p, bool selected, bool hovered,
                                  bool pressed, float opacity, int z, const QColor& color, int shape = 0);

} // namespace Overlays
