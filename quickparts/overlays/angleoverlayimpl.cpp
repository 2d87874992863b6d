/*
 * Draws and edits an angle figure of two arms, an arc and a movable label, and draws a plain arc
 * as a second overlay. Geometry lives in the shared data object; the angle class adds the label
 * and the interaction state. While creating, presses fix the first end, the centre and the second
 * end in that order; afterwards hover and press pick a part, moves shift it by a delta, and paint
 * reads the result.
 */
#include "overlays/angleoverlayimpl.h"

#include "overlays/geometry.h"
#include "overlays/label.h"
#include "shapes/shapesrenderer.h"

#include <QGuiApplication>

#include <cmath>

using namespace Overlays;

namespace {
// Asks the system for the keys held now, not for the state at the last delivered event.
bool shiftHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
} // namespace

AngleOverlayImpl::AngleOverlayImpl(const QSharedPointer<AngleOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
    , m_label(new Label(this))
{
    // Its plate lies under the figure it labels.
    m_label->setBacked(true);
    m_label->setPosition(m_data->labelPosition());
    m_label->setColor(m_data->lineColor(status()));
    // The label keeps its own colour, so each status change has to be passed on to it.
    connect(this, &OverlayImpl::statusChanged, m_label,
            [this](Overlay::Status s) { m_label->setColor(m_data->lineColor(s)); });
    watchEnabled(m_data.data());
    connect(this, &OverlayImpl::visibleChanged, m_label, &Label::setVisible);
    updateText();
}

// Starts with fresh data for a figure still to be drawn; the label text is first set when the
// third press fixes the last point.
AngleOverlayImpl::AngleOverlayImpl(QObject* parent)
    : OverlayImpl(parent)
    , m_data(QSharedPointer<AngleOverlay>::create())
    , m_label(new Label(this))
{
    // Its plate lies under the figure it labels.
    m_label->setBacked(true);
    m_label->setPosition(m_data->labelPosition());
    m_label->setColor(m_data->lineColor(status()));
    connect(this, &OverlayImpl::statusChanged, m_label,
            [this](Overlay::Status s) { m_label->setColor(m_data->lineColor(s)); });
    watchEnabled(m_data.data());
    connect(this, &OverlayImpl::visibleChanged, m_label, &Label::setVisible);
}

// Angle between the arms from the dot product of their unit vectors, from 0 to 180, never the
// reflex angle. Ends at (1, 0) and (0, 1) about (0, 0) give a dot product of 0 and so 90. An arm
// of no length normalises to a zero vector and also gives 90.
double AngleOverlayImpl::degrees(const QVector2D& point1, const QVector2D& centre, const QVector2D& point2)
{
    const QVector2D u = (centre - point1).normalized();
    const QVector2D v = (centre - point2).normalized();
    // Arms the same way may round the product above 1.
    const double dot = qBound(-1.0, double(QVector2D::dotProduct(u, v)), 1.0);
    return std::acos(dot) * 57.29577951308232;
}

void AngleOverlayImpl::updateText()
{
    QString text = QString::number(degrees(m_data->point1(), m_data->pointCenter(), m_data->point2()), 'f',
                                   m_data->decimalPlaces());
    if (m_data->visibleUnit())
        text += QChar(0x00B0);
    m_label->setText(text);
}

// Where handles overlap, the first end wins, then the second, then the centre. PartArms is merely
// the fallback when no handle is within 15 units; it does not mean that an arm is near.
int AngleOverlayImpl::handleAt(const QVector2D& p) const
{
    if ((m_data->point1() - p).length() < 15.0f)
        return PartPoint1;
    if ((m_data->point2() - p).length() < 15.0f)
        return PartPoint2;
    if ((m_data->pointCenter() - p).length() < 15.0f)
        return PartCenter;
    return PartArms;
}

int AngleOverlayImpl::hitTest(const QVector2D& p)
{
    if (handleAt(p) != PartArms)
        return HitHandle;
    // The distance to both arms is tested here because handleAt says nothing about it.
    if (distanceToSegment(m_data->point1(), m_data->pointCenter(), p) < 10.0f
        || distanceToSegment(m_data->point2(), m_data->pointCenter(), p) < 10.0f)
        return HitBody;
    if (m_label->paddedRect().contains(p.toPointF()))
        return HitLabel;
    return HitNone;
}

void AngleOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    if (isCreating())
        return;
    m_mode = Hovering;
    m_part = handleAt(p);
    // The label overrides a handle beneath it, here and in mousePress, although hitTest reports
    // the handle first.
    if (m_label->paddedRect().contains(p.toPointF()))
        m_part = PartLabel;
    setHovered(true);
}

void AngleOverlayImpl::hoverLeave()
{
    m_mode = Idle;
    setHovered(false);
}

void AngleOverlayImpl::mousePress(const QVector2D& p, bool)
{
    if (isCreating()) {
        // The point in hand is fixed where it was pressed, hover or not.
        mouseMove(p, QVector2D());
        if (m_creationState < 2) {
            // The move after this step puts the next point at the same spot, so it starts under
            // the pointer and not at an old position.
            ++m_creationState;
        } else if (m_creationState == 2) {
            m_creationState = 3;
            const QVector2D c = m_data->pointCenter();
            // The sum of both vectors from the ends to the centre points out of the angle's
            // opening. Ends at (100, 0) and (0, 100) about (0, 0) give (-100, -100), which puts
            // the label at about (-21, -21). Equal and opposite arms cancel out, and the label
            // then lands on the centre.
            const QVector2D away = (c - m_data->point1()) + (c - m_data->point2());
            const QVector2D place = c + 30.0f * away.normalized();
            m_label->setPosition(place);
            m_data->setLabelPosition(place);
            updateText();
        }
        mouseMove(p, QVector2D());
        return;
    }
    m_mode = Pressed;
    m_part = handleAt(p);
    if (m_label->paddedRect().contains(p.toPointF()))
        m_part = PartLabel;
}

void AngleOverlayImpl::mouseMove(const QVector2D& p, const QVector2D& delta)
{
    // Creation places points at the absolute position p and ignores delta; later drags do the
    // opposite, so a grabbed part does not jump to the pointer.
    if (isCreating()) {
        switch (m_creationState) {
        case 0:
            m_data->setPoint1(p);
            break;
        case 1:
            // With Shift the point comes from elbowPoint, relative to the point placed before it.
            m_data->setPointCenter(shiftHeld() ? elbowPoint(m_data->point1(), p) : p);
            break;
        case 2:
            m_data->setPoint2(shiftHeld() ? elbowPoint(m_data->pointCenter(), p) : p);
            break;
        default:
            break;
        }
        return;
    }
    if (m_mode != Pressed)
        return;
    // PartArms passes every test below, so dragging an arm moves the whole figure, label included.
    if (m_part == PartArms || m_part == PartPoint1)
        m_data->setPoint1(m_data->point1() + delta);
    if (m_part == PartArms || m_part == PartPoint2)
        m_data->setPoint2(m_data->point2() + delta);
    if (m_part == PartArms || m_part == PartCenter)
        m_data->setPointCenter(m_data->pointCenter() + delta);
    // The label follows the centre but not a single end. Its position is written back to the data,
    // which holds it for the overlay.
    if (m_part == PartArms || m_part == PartLabel || m_part == PartCenter) {
        m_label->setPosition(m_label->position() + delta);
        m_data->setLabelPosition(m_label->position());
    }
    updateText();
}

void AngleOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    const QColor c = strokeColor(s);
    const int z = m_data->z();
    const float width = m_data->lineWidth(s);
    // Uses the Normal size in every status, so the label does not grow or shrink on hover or
    // selection.
    m_label->setFontSize(m_data->fontSize(Overlay::Normal));
    const auto arm = [&](const QVector2D& from) {
        Shapes::Line line;
        line.color = c;
        line.z = z;
        line.width = width;
        line.p1 = from;
        line.p2 = m_data->pointCenter();
        renderer->addLine(line);
    };
    const auto handle = [&](const QVector2D& at, int code) {
        drawHandle(renderer, at, isSelected(), m_mode == Hovering && m_part == code, m_mode == Pressed && m_part == code,
                   m_data->alpha(s), z, c, 0);
    };
    if (isCreating()) {
        handle(m_data->point1(), PartPoint1);
        // Only points already placed or in hand are drawn: one handle at first, an arm from state
        // 1, and the second arm from state 2.
        if (m_creationState != 0) {
            handle(m_data->pointCenter(), PartCenter);
            arm(m_data->point1());
        }
        if (m_creationState >= 2) {
            handle(m_data->point2(), PartPoint2);
            arm(m_data->point2());
        }
        return;
    }
    arm(m_data->point1());
    arm(m_data->point2());
    const QVector2D pc = m_data->pointCenter();
    const QVector2D d1 = m_data->point1() - pc, d2 = m_data->point2() - pc;
    // With x passed before y, the angle is measured from the positive y axis towards positive x,
    // and the same convention serves both arms.
    double a1 = std::atan2(double(d1.x()), double(d1.y()));
    const double a2 = std::atan2(double(d2.x()), double(d2.y()));
    const double turn = 6.283185307179586;
    // Shifts a1 by full turns until it is within half a turn of a2, so the arc spans the smaller
    // angle. For 170 and -170 degrees a1 becomes -190, which leaves a sweep of 20 degrees instead
    // of 340.
    while (a1 - M_PI > a2)
        a1 -= turn;
    while (a2 > a1 + M_PI)
        a1 += turn;
    Shapes::Arc arc;
    arc.color = c;
    arc.width = width;
    arc.center = pc;
    arc.radius = QVector2D(50, 50);
    arc.z = z;
    arc.startAngle = float(a1);
    arc.endAngle = float(a2);
    renderer->addArc(arc);
    Shapes::Line leader;
    leader.color = c;
    leader.z = z;
    leader.width = 1.0f;
    leader.stipplePeriod = 4.0f;
    leader.stippleLength = 2.0f;
    leader.p1 = pc;
    // Ends the leader at the label's border, so it does not run through the text.
    leader.p2 = rectBorderPoint(pc, m_label->screenRect());
    renderer->addLine(leader);
    handle(m_data->point1(), PartPoint1);
    handle(pc, PartCenter);
    handle(m_data->point2(), PartPoint2);
}

SimpleArcOverlayImpl::SimpleArcOverlayImpl(const QSharedPointer<SimpleArcOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
{
    watchEnabled(m_data.data());
}

void SimpleArcOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    Shapes::Arc arc;
    arc.color = strokeColor(s);
    arc.width = m_data->lineWidth(s);
    arc.center = m_data->center();
    arc.radius = m_data->radius();
    arc.z = m_data->z();
    // The data holds degrees and the renderer takes radians: 90 becomes about 1.5708. Unlike the
    // angle figure, the two angles are passed on as given, without choosing the shorter way round.
    arc.startAngle = m_data->startAngle() * 0.017453292f;
    arc.endAngle = m_data->endAngle() * 0.017453292f;
    renderer->addArc(arc);
}
