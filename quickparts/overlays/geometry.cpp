/*
 * Holds stateless helpers for overlays: distances for hit tests, points on curves and borders,
 * changes of coordinate frame, and dash and handle drawing. Figure painters use the segment
 * distance to find hits, the elbow point for Shift, and the stipple and handle helpers while
 * painting. Apart from drawHandle, which adds shapes to a renderer, the functions only compute a
 * result.
 */
#include "overlays/geometry.h"

#include "shapes/shapesrenderer.h"

#include <QtMath>

#include <algorithm>

float Overlays::distanceToSegment(const QVector2D& a, const QVector2D& b, const QVector2D& p)
{
    // Equal ends would make the division by the squared length a division by zero.
    if (a == b)
        return (p - a).length();
    const QVector2D d = b - a;
    // The position of the foot of p along the segment, 0 at a and 1 at b. From (0, 0) to (10, 0),
    // the point (15, 0) gives 1.5, is held at b and is 5 away.
    const float t = QVector2D::dotProduct(p - a, d) / d.lengthSquared();
    const QVector2D c = t < 0.0f ? a : (t > 1.0f ? b : a + t * d);
    return (p - c).length();
}

float Overlays::distanceToSplineSpan(const QVector2D& p0, const QVector2D& p1, const QVector2D& p2,
                                     const QVector2D& p3, const QVector2D& q)
{
    // m is the exact middle of the Catmull-Rom span, equal to catmullRomPoint at u = 0.5. q1 and
    // q3 apply the same weights to each half, and the distance is taken to the four chords, so it
    // is approximate.
    const QVector2D m = (-p0 + 9.0f * p1 + 9.0f * p2 - p3) / 16.0f;
    const QVector2D q1 = (-p0 + 9.0f * p1 + 9.0f * m - p2) / 16.0f;
    const QVector2D q3 = (-p1 + 9.0f * m + 9.0f * p2 - p3) / 16.0f;
    return std::min({distanceToSegment(p1, q1, q), distanceToSegment(q1, m, q), distanceToSegment(m, q3, q),
                     distanceToSegment(q3, p2, q)});
}

QVector2D Overlays::catmullRomPoint(const QVector2D& p0, const QVector2D& p1, const QVector2D& p2,
                                    const QVector2D& p3, float u)
{
    // Repeated blending over knots 0, 1, 2 and 3, where the span from p1 to p2 covers t from 1 to
    // 2. So u = 0 returns p1 and u = 1 returns p2.
    const float t = u + 1.0f;
    const QVector2D a1 = (1.0f - t) * p0 + t * p1;
    const QVector2D a2 = (2.0f - t) * p1 + (t - 1.0f) * p2;
    const QVector2D a3 = (3.0f - t) * p2 + (t - 2.0f) * p3;
    const QVector2D b1 = ((2.0f - t) * a1 + t * a2) / 2.0f;
    const QVector2D b2 = ((3.0f - t) * a2 + (t - 1.0f) * a3) / 2.0f;
    return (2.0f - t) * b1 + (t - 1.0f) * b2;
}

QVector2D Overlays::elbowPoint(const QVector2D& anchor, const QVector2D& p)
{
    // The absolute value folds up and down together, so 45 to 135 means mostly vertical. Equal
    // points give angle 0 and return the anchor.
    const float angle = qAbs(qRadiansToDegrees(std::atan2(p.y() - anchor.y(), p.x() - anchor.x())));
    if (angle >= 45.0f && angle <= 135.0f)
        return QVector2D(anchor.x(), p.y());
    return QVector2D(p.x(), anchor.y());
}

QVector2D Overlays::toSegmentFrame(const QVector2D& a, const QVector2D& b, const QVector2D& p)
{
    // The origin is the middle of the segment, x runs towards b and y along the normal. For (0, 0)
    // to (10, 0), the point (7, 3) becomes (2, 3). Equal ends give (0, 0).
    const QVector2D m = (a + b) / 2.0f;
    const QVector2D d = (b - a).normalized();
    const QVector2D n(-d.y(), d.x());
    return QVector2D(QVector2D::dotProduct(d, p - m), QVector2D::dotProduct(n, p - m));
}

QVector2D Overlays::fromSegmentFrame(const QVector2D& direction, const QVector2D& offset)
{
    // Turns the offset back but adds no origin, so the caller has to add the midpoint to get a
    // position.
    const QVector2D d = direction.normalized();
    const QVector2D n(-d.y(), d.x());
    return offset.x() * d + offset.y() * n;
}

QVector2D Overlays::rectBorderPoint(const QVector2D& p, const QRectF& r)
{
    // An empty rectangle would lead to division by zero below; a point inside is returned as it
    // is.
    if (r.isEmpty() || r.contains(p.toPointF()))
        return p;
    const float hw = float(r.width() / 2), hh = float(r.height() / 2);
    const QVector2D c(r.center());
    // Scaling by the half sizes makes the rectangle a square, where the larger component tells
    // which side is met. For (0, 0) to (10, 4), the point (15, 4) gives (10, 3).
    const QVector2D n = QVector2D((c.x() - p.x()) / hw, (c.y() - p.y()) / hh).normalized();
    const float m = qMax(qAbs(n.x()), qAbs(n.y()));
    return QVector2D(c.x() - n.x() * hw / m, c.y() - n.y() * hh / m);
}

QVector2D Overlays::clipToPolygon(const QVector2D& p, const QPolygonF& polygon)
{
    if (polygon.isEmpty() || polygon.containsPoint(p.toPointF(), Qt::OddEvenFill))
        return p;
    const QPointF pp = p.toPointF();
    // The shift by (1, 1) gives the line from p to the centre some area, as polygon intersection
    // works on areas.
    const QPolygonF triangle({pp, polygon.boundingRect().center(), pp + QPointF(1, 1)});
    if (polygon.intersects(triangle)) {
        const QPolygonF cut = polygon.intersected(triangle);
        if (!cut.isEmpty())
            return QVector2D(cut.first());
    }
    return p;
}

QVector2D Overlays::rotatePoint(const QVector2D& p, const QVector2D& centre, float degrees)
{
    // Returns p itself, free of rounding from the sine and cosine.
    if (degrees == 0.0f)
        return p;
    const float r = degrees * 0.017453292f;
    const QVector2D v = p - centre;
    return centre + QVector2D(v.x() * std::cos(r) - v.y() * std::sin(r), v.x() * std::sin(r) + v.y() * std::cos(r));
}

std::pair<float, float> Overlays::stippleForLineType(Qt::PenStyle style, float w)
{
    switch (style) {
    case Qt::DashLine:
        // Period first, then length, both in line widths: a width of 2 gives 12 and 8.
        return {6.0f * w, 4.0f * w};
    case Qt::DotLine:
        return {4.0f * w, 2.0f * w};
    // Solid lines and all other styles, dash-dot included, get zeros.
    default:
        return {0.0f, 0.0f};
    }
}

void Overlays::drawHandle(Shapes::ShapesRenderer* renderer, const QVector2D& p, bool selected, bool hovered,
                          bool pressed, float, int z, const QColor& color, int shape)
{
    if (!renderer || !(selected || hovered || pressed))
        return;
    // Multiplied by the pixel scale: at scale 1 the square is 8 wide and the cross 12.
    const float s = 4.0f * renderer->pixelScale();
    if (shape == 1) {
        Shapes::Line line;
        line.color = color;
        line.z = z;
        line.width = 1.0f;
        line.p1 = QVector2D(p.x() - 1.5f * s, p.y());
        line.p2 = QVector2D(p.x() + 1.5f * s, p.y());
        renderer->addLine(line);
        line.p1 = QVector2D(p.x(), p.y() - 1.5f * s);
        line.p2 = QVector2D(p.x(), p.y() + 1.5f * s);
        renderer->addLine(line);
        return;
    }
    Shapes::Rectangle rect;
    rect.lineColor = color;
    rect.fillColor = Qt::transparent;
    rect.p1 = QVector2D(p.x() - s, p.y() - s);
    rect.p2 = QVector2D(p.x() + s, p.y() + s);
    rect.z = z;
    rect.width = 1.0f;
    renderer->addRectangle(rect);
}
