/*
 * Draws a point marker with a text label and lets the pointer place it, drag it whole or drag the
 * label alone. The overlay data holds the anchor and label position, and the label object is a
 * copy for display, kept in step by signals and, during drags, by hand. During creation nothing is
 * shown until the first press; afterwards a press picks the part, and moves act on that part until
 * the release. paint() also gives the label its first place when none is set.
 */
#include "overlays/landmarkoverlayimpl.h"

#include "overlays/geometry.h"
#include "overlays/label.h"
#include "shapes/shapesrenderer.h"

Overlays::LandmarkOverlayImpl::LandmarkOverlayImpl(const QSharedPointer<LandmarkOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
    , m_label(new Label(this))
{
    // The label is filled in by hand first, since the connections below only carry later changes.
    m_label->setPosition(m_data->labelPosition());
    m_label->setText(m_data->text());
    m_label->setBorderWidth(0);
    restyle(status());
    connect(m_data.data(), &LandmarkOverlay::textChanged, m_label, &Label::setText);
    connect(m_data.data(), &LandmarkOverlay::translated, this,
            [this] { m_label->setPosition(m_data->labelPosition()); });
    // Put by its owner: a label position of (0, 0) is put below the anchor
    // when next painted.
    connect(m_data.data(), &LandmarkOverlay::labelPositionChanged, this, [this](const QVector2D& position) {
        if (!m_movingLabel && position != QVector2D(0, 0))
            m_label->setPosition(position);
    });
    connect(m_data.data(), &Overlay::styleChanged, this, [this] { restyle(status()); });
    watchEnabled(m_data.data());
    connect(this, &OverlayImpl::statusChanged, this, &LandmarkOverlayImpl::restyle);
    connect(this, &OverlayImpl::visibleChanged, m_label, &Label::setVisible);
}

// Creates its own data object. The name is set after the delegated constructor has made the
// connections.
Overlays::LandmarkOverlayImpl::LandmarkOverlayImpl(const QString& name, QObject* parent)
    : LandmarkOverlayImpl(QSharedPointer<LandmarkOverlay>::create(), parent)
{
    m_data->setName(name);
    m_label->setBorderWidth(0);
    m_label->setFillColor(QColor(0, 0, 0, 0));
    m_label->setFontSize(m_data->fontSize(Overlay::Normal));
}

void Overlays::LandmarkOverlayImpl::restyle(Overlay::Status s)
{
    m_label->setColor(m_data->lineColor(s));
    m_label->setFontSize(m_data->fontSize(s));
}

// The anchor comes before the label and the label before the line between them, so where they
// overlap the earlier one wins.
int Overlays::LandmarkOverlayImpl::hitTest(const QVector2D& p)
{
    if ((p - m_data->anchor()).length() < 15.0f)
        return HitHandle;
    if (m_label->paddedRect().contains(p.toPointF()))
        return HitLabel;
    if (distanceToSegment(m_data->anchor(), m_data->labelPosition(), p) < 10.0f)
        return HitBody;
    return HitNone;
}

// Its anchor radius is smaller than the one in hitTest(). A press 12 units from the anchor and off
// the label is a handle hit but PartNone here, and mouseMove() still drags the whole landmark for
// it.
int Overlays::LandmarkOverlayImpl::partAt(const QVector2D& p) const
{
    if ((p - m_data->anchor()).length() < 10.0f)
        return PartAnchor;
    if (m_label->paddedRect().contains(p.toPointF()))
        return PartLabel;
    return PartNone;
}

void Overlays::LandmarkOverlayImpl::mousePress(const QVector2D& p, bool)
{
    if (isCreating()) {
        if (!m_placed) {
            // Set before the signal, so a slot that asks labels() already gets the label. Later
            // presses during creation only move the anchor.
            m_placed = true;
            m_label->setText(m_data->text());
            emit addLabel(m_label);
        }
        mouseMove(p, QVector2D());
        return;
    }
    m_mode = Pressed;
    m_part = partAt(p);
    m_labelOnly = m_part == PartLabel;
}

void Overlays::LandmarkOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    if (isCreating())
        return;
    m_mode = Hovering;
    m_part = partAt(p);
    setHovered(true);
}

void Overlays::LandmarkOverlayImpl::hoverLeave()
{
    m_mode = Idle;
    setHovered(false);
}

void Overlays::LandmarkOverlayImpl::mouseMove(const QVector2D& p, const QVector2D& delta)
{
    if (isCreating()) {
        // During creation the anchor jumps to the pointer and delta is not used; a drag after
        // creation adds delta instead, so the grabbed point keeps its distance from the pointer.
        m_data->setAnchor(p);
        emit creatingLandmarkMoving(m_data->anchor(), m_data->name());
        return;
    }
    if (m_mode != Pressed)
        return;
    // Everything except the label carries the anchor along. The label position moves in both
    // cases, so a drag of the label alone changes its offset from the anchor.
    if (m_part != PartLabel) {
        m_data->setAnchor(m_data->anchor() + delta);
        emit translated(m_dragButton, m_data->anchor(), m_data->name());
    }
    // Keeps the labelPositionChanged handler away from m_label, which gets its delta below.
    // Otherwise a signalled move of 5 from 100 would be set to 105 and then pushed on to 110.
    m_movingLabel = true;
    m_data->setLabelPosition(m_data->labelPosition() + delta);
    m_movingLabel = false;
    m_label->setPosition(m_label->position() + delta);
}

void Overlays::LandmarkOverlayImpl::mouseRelease(const QVector2D& p)
{
    // Letting go of the anchor ends in Idle without a new hover; any other release goes on as a
    // hover at p.
    if (m_mode == Pressed && m_part == PartAnchor) {
        m_mode = Idle;
        m_part = PartNone;
        return;
    }
    hoverMove(p, QVector2D());
}

QVector<Overlays::Label*> Overlays::LandmarkOverlayImpl::labels()
{
    if (isCreating() && !m_placed)
        return {};
    return {m_label};
}

QRectF Overlays::LandmarkOverlayImpl::labelRect()
{
    if (isCreating() && !m_placed)
        return QRectF();
    return m_label->paddedRect();
}

void Overlays::LandmarkOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    const QColor color = strokeColor(s);
    if (isCreating() && !m_placed)
        return;
    const float ps = renderer->pixelScale();
    const QVector2D a = m_data->anchor();
    // (0, 0) stands for a position not yet set, so a label cannot be kept exactly there. With ps =
    // 2 and the anchor at (100, 100) it is put at (100, 130), and later paints leave it alone.
    if (m_data->labelPosition() == QVector2D(0, 0)) {
        const QVector2D below = a + QVector2D(0, 15.0f * ps);
        m_data->setLabelPosition(below);
        m_label->setPosition(below);
    }
    const int shape = int(m_data->shape());
    if (shape == LandmarkOverlay::Cross || shape == LandmarkOverlay::CrossCircle) {
        // Half of a 12 pixel arm, scaled by ps so that the cross follows the renderer's pixel
        // scale.
        const float half = 12.0f * ps * 0.5f;
        Shapes::Line line;
        line.color = color;
        line.z = m_data->z();
        line.width = m_data->lineWidth(s);
        line.p1 = QVector2D(a.x() - half, a.y());
        line.p2 = QVector2D(a.x() + half, a.y());
        renderer->addLine(line);
        line.p1 = QVector2D(a.x(), a.y() - half);
        line.p2 = QVector2D(a.x(), a.y() + half);
        renderer->addLine(line);
    }
    Shapes::Arc arc;
    arc.color = color;
    arc.z = m_data->z();
    arc.startAngle = 0.0f;
    // From 0 to two pi, a full circle.
    arc.endAngle = 6.2831855f;
    if (shape == LandmarkOverlay::CrossCircle) {
        arc.width = m_data->lineWidth(s);
        // The centre lies one radius below the anchor, so the circle passes through it: with ps =
        // 1 and the anchor at (50, 50), the centre is (50, 70) and the top (50, 50).
        arc.center = QVector2D(a.x(), a.y() + 20.0f * ps);
        arc.radius = QVector2D(20.0f * ps, 20.0f * ps);
        renderer->addArc(arc);
    } else if (shape == LandmarkOverlay::Dot) {
        arc.width = 1.0f;
        arc.center = a;
        arc.radius = QVector2D(3.0f * ps, 3.0f * ps);
        renderer->addArc(arc);
    }
}
