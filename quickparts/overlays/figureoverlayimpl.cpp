/*
 * Turns pointer events into edits of the overlay data and draws the result for lines, rectangles
 * and ellipses. The base class runs one state machine: creation waits in state 1, a press leads to
 * 2, drags span the shape and the release leads to 3. Later presses pick a handle or the body, and
 * moves pass their deltas on to it. Subclasses supply the handles, the outline test and the shape,
 * and the two box kinds share their corner arithmetic through box and setBox. Points live in the
 * data object, so a drag needs no copying back at its end.
 */
#include "overlays/figureoverlayimpl.h"

#include "overlays/geometry.h"
#include "shapes/shapesrenderer.h"

#include <QGuiApplication>

using namespace Overlays;

namespace {
// Asks for the live keyboard state rather than the one of the last event, so Shift counts from the
// next pointer move.
bool shiftHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
// Zero gives -1. In constrain that does no harm, because a zero difference is then multiplied by a
// length of zero.
float sign(float v) { return v > 0.0f ? 1.0f : -1.0f; }
} // namespace

FigureOverlayImpl::FigureOverlayImpl(QObject* parent)
    : OverlayImpl(parent)
{
}

int FigureOverlayImpl::handleAt(const QVector2D& p) const
{
    // The first match wins, not the nearest: when a small box has several corners within 15 of the
    // pointer, the lowest index is taken.
    const QVector<QVector2D> all = handles();
    for (int i = 0; i < all.size(); ++i)
        if ((all[i] - p).length() < 15.0f)
            return i;
    return -1;
}

int FigureOverlayImpl::hitTest(const QVector2D& p)
{
    // Handles are tried first, as they reach 15 while the outline reaches only 10. An unselected
    // figure reports just its body, yet mousePress looks for a handle in either case.
    if (isSelected() && handleAt(p) >= 0)
        return HitHandle;
    return nearOutline(p) ? HitBody : HitNone;
}

void FigureOverlayImpl::mousePress(const QVector2D& p, bool)
{
    // The creating press only anchors the shape. m_lastPointer is set as well, so a release at the
    // same point does not span again.
    if (isCreating() && m_creationState == 1) {
        place(p);
        m_creationState = 2;
        m_start = p;
        m_lastPointer = p;
        return;
    }
    m_hoveredHandle = -1;
    // Stays -1 when no handle is near, which mouseMove reads as a drag of the whole body.
    m_draggedHandle = handleAt(p);
}

void FigureOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    if (isCreating())
        return;
    // Set whether or not the figure is selected, so paint can show the one handle under the
    // pointer of an unselected figure.
    m_hoveredHandle = handleAt(p);
    setHovered(true);
}

void FigureOverlayImpl::hoverLeave()
{
    m_hoveredHandle = -1;
    setHovered(false);
}

QVector2D FigureOverlayImpl::constrain(const QVector2D&, const QVector2D& p) const { return p; }

void FigureOverlayImpl::mouseMove(const QVector2D& p, const QVector2D& delta)
{
    if (isCreating()) {
        if (m_creationState == 2) {
            // Spans from the fixed start each time instead of adding deltas, so pressing or
            // letting go of Shift during the drag takes effect at the next move.
            span(m_start, shiftHeld() ? constrain(m_start, p) : p);
            // The raw pointer is kept, not the constrained point, because mouseRelease compares it
            // with its own raw position.
            m_lastPointer = p;
        }
        return;
    }
    // Editing works on deltas and does not look at Shift.
    if (m_draggedHandle < 0)
        moveBody(delta);
    else
        moveHandle(m_draggedHandle, delta);
}

void FigureOverlayImpl::mouseRelease(const QVector2D& p)
{
    m_draggedHandle = -1;
    if (isCreating() && m_creationState == 2) {
        // Ends where it was released, whether or not a move came there first.
        if (p != m_lastPointer)
            mouseMove(p, QVector2D());
        // Has to follow the mouseMove call, which spans only while the state is 2.
        m_creationState = 3;
    }
}

void FigureOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const QSharedPointer<Overlay> data = overlay();
    const Overlay::Status s = status();
    const QColor color = strokeColor(s);
    // Also scales the dashes, so a thicker line gets longer ones.
    const float width = data->lineWidth(s);
    // In state 1 no press has placed the points yet, so the shape is held back unless the subclass
    // asks for it.
    if (!(isCreating() && m_creationState == 1) || drawsBeforePress())
        addShape(renderer, color, width, stippleForLineType(data->lineType(s), width));
    if (isCreating())
        return;
    const QVector<QVector2D> all = handles();
    // Handles lie one z above the shape. drawHandle skips those neither selected, hovered nor
    // dragged, so an idle figure shows none.
    for (int i = 0; i < all.size(); ++i)
        drawHandle(renderer, all[i], isSelected(), i == m_hoveredHandle, i == m_draggedHandle, data->alpha(s),
                   data->z() + 1, color, 0);
}

QVector<QVector2D> BoxOverlayImpl::handles() const
{
    // The index is a bit code that moveHandle decodes: 2 picks x2 over x1, and 1 picks y2 over y1.
    // Reordering this list would make a drag move the wrong corner.
    const QRectF b = box();
    const float x1 = float(b.left()), y1 = float(b.top()), x2 = float(b.right()), y2 = float(b.bottom());
    return {{x1, y1}, {x1, y2}, {x2, y1}, {x2, y2}};
}

QVector2D BoxOverlayImpl::constrain(const QVector2D& s, const QVector2D& p) const
{
    // Shrinks the longer side to the shorter one and keeps its direction. From (0, 0), a pointer
    // at (30, -50) gives (30, -30).
    QVector2D q = p;
    const float dx = p.x() - s.x(), dy = p.y() - s.y();
    if (qAbs(dx) < qAbs(dy))
        q.setY(s.y() + sign(dy) * qAbs(dx));
    else
        q.setX(s.x() + sign(dx) * qAbs(dy));
    return q;
}

void BoxOverlayImpl::moveHandle(int index, const QVector2D& delta)
{
    // Index 2 moves x2 and y1 and leaves x1 and y2 alone. A corner dragged past its opposite keeps
    // its index, because the box is not sorted.
    const QRectF b = box();
    float x1 = float(b.left()), y1 = float(b.top()), x2 = float(b.right()), y2 = float(b.bottom());
    (index & 2 ? x2 : x1) += delta.x();
    (index & 1 ? y2 : y1) += delta.y();
    setBox(x1, y1, x2, y2);
}

void BoxOverlayImpl::moveBody(const QVector2D& delta)
{
    const QRectF b = box();
    setBox(float(b.left()) + delta.x(), float(b.top()) + delta.y(), float(b.right()) + delta.x(),
           float(b.bottom()) + delta.y());
}

// QRectF keeps the corners as given (left/top may exceed right/bottom) as long
// as it is built from a point and a size and never normalised.
static QRectF rawBox(float x1, float y1, float x2, float y2) { return QRectF(x1, y1, x2 - x1, y2 - y1); }

EditableLineOverlayImpl::EditableLineOverlayImpl(const QSharedPointer<EditableLineOverlay>& data, QObject* parent)
    : FigureOverlayImpl(parent)
    , m_data(data)
{
    // Done here and not in the base constructor, which runs before m_data is set and gets only the
    // parent.
    watchEnabled(m_data.data());
}

EditableLineOverlayImpl::EditableLineOverlayImpl(QObject* parent)
    : EditableLineOverlayImpl(QSharedPointer<EditableLineOverlay>::create(), parent)
{
}

bool EditableLineOverlayImpl::nearOutline(const QVector2D& p) const
{
    return distanceToSegment(m_data->point1(), m_data->point2(), p) < 10.0f;
}
void EditableLineOverlayImpl::place(const QVector2D& p)
{
    // A line of zero length; distanceToSegment and the handles cope with equal points.
    m_data->setPoint1(p);
    m_data->setPoint2(p);
}
void EditableLineOverlayImpl::span(const QVector2D& s, const QVector2D& q)
{
    m_data->setPoint1(s);
    m_data->setPoint2(q);
}
// Keeps the line horizontal or vertical: from (0, 0), a pointer at (3, 10) gives (0, 10).
QVector2D EditableLineOverlayImpl::constrain(const QVector2D& s, const QVector2D& p) const { return elbowPoint(s, p); }
void EditableLineOverlayImpl::moveHandle(int index, const QVector2D& delta)
{
    // The index follows the order of handles(): 0 is point1, anything else point2.
    if (index == 0)
        m_data->setPoint1(m_data->point1() + delta);
    else
        m_data->setPoint2(m_data->point2() + delta);
}
void EditableLineOverlayImpl::moveBody(const QVector2D& delta)
{
    m_data->setPoint1(m_data->point1() + delta);
    m_data->setPoint2(m_data->point2() + delta);
}
void EditableLineOverlayImpl::addShape(Shapes::ShapesRenderer* renderer, const QColor& color, float width,
                                       std::pair<float, float> stipple)
{
    Shapes::Line line;
    line.color = color;
    line.p1 = m_data->point1();
    line.p2 = m_data->point2();
    line.z = m_data->z();
    line.width = width;
    line.stipplePeriod = stipple.first;
    line.stippleLength = stipple.second;
    renderer->addLine(line);
}

RectangleOverlayImpl::RectangleOverlayImpl(const QSharedPointer<RectangleOverlay>& data, QObject* parent)
    : BoxOverlayImpl(parent)
    , m_data(data)
{
    watchEnabled(m_data.data());
}
RectangleOverlayImpl::RectangleOverlayImpl(QObject* parent)
    : RectangleOverlayImpl(QSharedPointer<RectangleOverlay>::create(), parent)
{
}
QRectF RectangleOverlayImpl::box() const
{
    return rawBox(m_data->leftTop().x(), m_data->leftTop().y(), m_data->rightBottom().x(), m_data->rightBottom().y());
}
void RectangleOverlayImpl::setBox(float x1, float y1, float x2, float y2)
{
    m_data->setLeftTop(QVector2D(x1, y1));
    m_data->setRightBottom(QVector2D(x2, y2));
}
bool RectangleOverlayImpl::nearOutline(const QVector2D& p) const
{
    const QVector2D a = m_data->leftTop(), c = m_data->rightBottom();
    // Listed around the outline, so each neighbouring pair, with the last joined to the first, is
    // one side. The inside is not a hit: in a box of 100 by 50 the middle is 25 from the nearest
    // side.
    const QVector2D corners[4] = {a, {c.x(), a.y()}, c, {a.x(), c.y()}};
    for (int i = 0; i < 4; ++i)
        if (distanceToSegment(corners[i], corners[(i + 1) % 4], p) < 10.0f)
            return true;
    return false;
}
void RectangleOverlayImpl::addShape(Shapes::ShapesRenderer* renderer, const QColor& color, float width,
                                    std::pair<float, float> stipple)
{
    Shapes::Rectangle r;
    r.lineColor = color;
    r.fillColor = QColor(0, 0, 0, 0);
    r.p1 = m_data->leftTop();
    r.p2 = m_data->rightBottom();
    r.z = m_data->z();
    r.width = width;
    r.stipplePeriod = stipple.first;
    r.stippleLength = stipple.second;
    renderer->addRectangle(r);
}

EllipseOverlayImpl::EllipseOverlayImpl(const QSharedPointer<EllipseOverlay>& data, QObject* parent)
    : BoxOverlayImpl(parent)
    , m_data(data)
{
    watchEnabled(m_data.data());
}
EllipseOverlayImpl::EllipseOverlayImpl(QObject* parent)
    : EllipseOverlayImpl(QSharedPointer<EllipseOverlay>::create(), parent)
{
}
QRectF EllipseOverlayImpl::box() const
{
    // The radius may be negative after a corner has crossed over. Centre 5 with radius -5 gives x1
    // = 10 and x2 = 0, the very values setBox was given.
    const QVector2D c = m_data->center(), r = m_data->radius();
    return rawBox(c.x() - r.x(), c.y() - r.y(), c.x() + r.x(), c.y() + r.y());
}
void EllipseOverlayImpl::setBox(float x1, float y1, float x2, float y2)
{
    m_data->setCenter(QVector2D((x1 + x2) / 2, (y1 + y2) / 2));
    m_data->setRadius(QVector2D((x2 - x1) / 2, (y2 - y1) / 2));
}
bool EllipseOverlayImpl::nearOutline(const QVector2D& p) const
{
    // Signs are dropped for the test, and the floor of 1 lets a flat or just placed ellipse be
    // tested with usable radii.
    const float a = qMax(qAbs(m_data->radius().x()), 1.0f);
    const float b = qMax(qAbs(m_data->radius().y()), 1.0f);
    const QVector2D d = p - m_data->center();
    const auto inside = [&d](float ra, float rb) { return (d.x() / ra) * (d.x() / ra) + (d.y() / rb) * (d.y() / rb) < 1.0f; };
    // The hit zone is a ring between two ellipses, 10 larger and 10 smaller in each radius. With
    // radii 50 and 30, a point 45 to the right of the centre hits, as it lies outside 40 but
    // inside 60.
    if (!inside(a + 10.0f, b + 10.0f))
        return false;
    // No inner ellipse fits here, so the whole inside counts as a hit.
    if (a < 10.0f || b < 10.0f)
        return true;
    return !inside(a - 10.0f, b - 10.0f);
}
// The stipple argument is left unnamed and unused, so the ellipse is drawn solid for every line
// type.
void EllipseOverlayImpl::addShape(Shapes::ShapesRenderer* renderer, const QColor& color, float width,
                                  std::pair<float, float>)
{
    Shapes::Arc arc;
    arc.color = color;
    arc.width = width;
    arc.center = m_data->center();
    arc.radius = m_data->radius();
    arc.z = m_data->z();
    arc.startAngle = 0.0f;
    arc.endAngle = 6.2831855f;
    renderer->addArc(arc);
}

SimpleLineOverlayImpl::SimpleLineOverlayImpl(const QSharedPointer<SimpleLineOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
{
    watchEnabled(m_data.data());
}

void SimpleLineOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    Shapes::Line line;
    line.color = strokeColor(s);
    line.p1 = m_data->point1();
    line.p2 = m_data->point2();
    line.z = m_data->z();
    line.width = m_data->lineWidth(s);
    renderer->addLine(line);
}
