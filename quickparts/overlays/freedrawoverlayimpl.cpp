/*
 * Implements a free-hand stroke, which gathers points while the button is held, and a filled
 * polygon, which is hit anywhere inside. The stroke keeps its points only in the data object: each
 * handler reads the list, changes it and sets it back. The polygon works from a cached geometry
 * that outlineChanged refreshes, so its hit test and painting use the same outline.
 */
#include "overlays/freedrawoverlayimpl.h"

#include "overlays/geometry.h"
#include "shapes/shapesrenderer.h"

using namespace Overlays;

FreeDrawOverlayImpl::FreeDrawOverlayImpl(const QSharedPointer<FreeDrawOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
{
    watchEnabled(m_data.data());
}

FreeDrawOverlayImpl::FreeDrawOverlayImpl(QObject* parent)
    : FreeDrawOverlayImpl(QSharedPointer<FreeDrawOverlay>::create(), parent)
{
}

int FreeDrawOverlayImpl::hitTest(const QVector2D& p)
{
    // Tests every piece between neighbours, so a stroke of fewer than two points cannot be hit.
    const QVector<QVector2D> points = m_data->points();
    for (int i = 0; i + 1 < points.size(); ++i)
        if (distanceToSegment(points[i], points[i + 1], p) < 10.0f)
            return HitBody;
    return HitNone;
}

void FreeDrawOverlayImpl::mousePress(const QVector2D& p, bool)
{
    if (isCreating()) {
        // Only the first press starts a stroke; later ones during creation leave the points alone.
        if (m_stroke == NotStarted) {
            m_stroke = Drawing;
            m_data->setPoints({p});
        }
        return;
    }
    m_pressed = true;
}

void FreeDrawOverlayImpl::hoverMove(const QVector2D&, const QVector2D&)
{
    if (isCreating())
        return;
    // A hover also ends a drag, so later moves shift nothing until the next press.
    m_pressed = false;
    setHovered(true);
}

void FreeDrawOverlayImpl::hoverLeave()
{
    m_pressed = false;
    setHovered(false);
}

void FreeDrawOverlayImpl::mouseMove(const QVector2D& p, const QVector2D& delta)
{
    QVector<QVector2D> points = m_data->points();
    if (isCreating()) {
        if (m_stroke == Drawing) {
            // The whole list is set again for each point, and points are not thinned out or
            // compared with the last one.
            points.append(p);
            m_data->setPoints(points);
        }
        return;
    }
    if (!m_pressed)
        return;
    // Every point gets the same delta, which keeps the shape of the stroke.
    for (QVector2D& point : points)
        point += delta;
    m_data->setPoints(points);
}

void FreeDrawOverlayImpl::mouseRelease(const QVector2D& p)
{
    if (m_stroke == Drawing) {
        m_stroke = Finished;
        m_complete = true;
    }
    // Clears m_pressed after an edit; during creation hoverMove returns at once.
    hoverMove(p, QVector2D());
}

bool FreeDrawOverlayImpl::creationFinished()
{
    QVector<QVector2D> points = m_data->points();
    // Asking changes the data: each call drops the last point while more than two remain, so 5
    // points become 4 but 2 stay 2.
    if (points.size() > 2) {
        points.removeLast();
        m_data->setPoints(points);
    }
    return m_stroke == Finished;
}

void FreeDrawOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    Shapes::Line line;
    line.color = strokeColor(s);
    line.z = m_data->z();
    line.width = m_data->lineWidth(s);
    const QVector<QVector2D> points = m_data->points();
    // One line for each neighbouring pair, so 5 points give 4 lines and a single point draws
    // nothing.
    for (int i = 0; i + 1 < points.size(); ++i) {
        line.p1 = points[i];
        line.p2 = points[i + 1];
        renderer->addLine(line);
    }
}

PolygonOverlayImpl::PolygonOverlayImpl(const QSharedPointer<PolygonOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
    , m_geometry(data->outline())
{
    watchEnabled(m_data.data());
    // Without this the cached geometry would keep the outline it had at construction.
    connect(m_data.data(), &PolygonOverlay::outlineChanged, this, &PolygonOverlayImpl::onOutlineChanged);
}

void PolygonOverlayImpl::onOutlineChanged(const QVector<QVector2D>& outline)
{
    m_geometry = Shapes::PolygonGeometry(outline);
}

int PolygonOverlayImpl::hitTest(const QVector2D& p)
{
    const QVector<QVector2D>& v = m_geometry.points;
    // Fewer than three points enclose nothing, and the bounds check spares the loop for points
    // well outside.
    if (v.size() <= 2 || !m_geometry.bounds.contains(p.toPointF()))
        return HitNone;
    // Even-odd rule over the closed outline.
    bool inside = false;
    // j trails i and starts at the last point, so the closing side is included.
    for (int i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // The sides must differ in y before the division, so horizontal ones never divide by zero.
        // In a 10 by 10 square at the origin, (5, 5) crosses only the side x = 10 and is inside.
        if ((p.y() < v[i].y()) != (p.y() < v[j].y())
            && p.x() < (p.y() - v[i].y()) * (v[j].x() - v[i].x()) / (v[j].y() - v[i].y()) + v[i].x())
            inside = !inside;
    }
    return inside ? HitBody : HitNone;
}

void PolygonOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    Shapes::Polygon polygon;
    polygon.lineColor = strokeColor(s);
    QColor fill = m_data->fillColor(s);
    // The overlay's alpha multiplies the fill's own: 200 at 0.5 becomes 100, with fractions cut
    // off.
    fill.setAlpha(int(float(fill.alpha()) * m_data->alpha(s)));
    polygon.fillColor = fill;
    polygon.geometry = m_geometry;
    polygon.z = m_data->z();
    polygon.width = m_data->lineWidth(s);
    renderer->addPolygon(polygon);
}
