/*
 * Runs a memo through placing, typing and later editing, and draws its anchor, leader and turned
 * text box. A press sets the anchor and opens the box for typing; making the label read-only ends
 * the typing, and onReadOnlyChanged() then moves the state to Done. Text is tied both ways between
 * label and data object, whereas the position is held in both and has to be changed in both
 * together. The state counts for pointer handling just while isCreating() holds; otherwise m_mode
 * and m_part steer a drag.
 */
#include "overlays/memooverlayimpl.h"

#include "overlays/geometry.h"
#include "overlays/label.h"
#include "shapes/shapesrenderer.h"

#include <QTransform>

using namespace Overlays;

MemoOverlayImpl::MemoOverlayImpl(const QSharedPointer<MemoOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_data(data)
    , m_label(new Label(this))
{
    connect(m_data.data(), &MemoOverlay::textChanged, m_label, &Label::setText);
    connect(m_label, &Label::textChanged, m_data.data(), &MemoOverlay::setText);
    connect(m_label, &Label::readOnlyChanged, this, &MemoOverlayImpl::onReadOnlyChanged);
    // Leader and frame are computed from the label's rectangle, so they have to be painted again
    // when it changes.
    connect(m_label, &Label::screenRectChanged, this, &MemoOverlayImpl::signalRequestRepaint);
    m_label->setText(m_data->text());
    m_label->setPosition(m_data->labelPosition());
    m_label->setBorderWidth(1);
    m_label->setEditable(true);
    watchEnabled(m_data.data());
    connect(this, &OverlayImpl::visibleChanged, m_label, &Label::setVisible);
    connect(this, &OverlayImpl::statusChanged, this, &MemoOverlayImpl::restyle);
    connect(m_data.data(), &Overlay::styleChanged, this, [this] { restyle(status()); });
    restyle(status());
}

MemoOverlayImpl::MemoOverlayImpl(QObject* parent)
    : MemoOverlayImpl(QSharedPointer<MemoOverlay>::create(), parent)
{
}

// Covers the label alone; paint() reads the style of leader, frame and anchor from the data object
// each time.
void MemoOverlayImpl::restyle(Overlay::Status s)
{
    m_label->setColor(m_data->lineColor(s));
    m_label->setFillColor(m_data->fillColor(s));
    m_label->setFontSize(m_data->fontSize(s));
}

// QTransform applies the last call first: the centre goes to the origin, the box is turned, then
// it is moved back. A 40 by 20 box around (100, 50) turned by 90 degrees becomes 20 by 40 around
// the same centre.
QPolygonF MemoOverlayImpl::box() const
{
    const QRectF r = m_label->screenRect();
    const QPointF c = r.center();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(qreal(m_label->rotation()));
    turn.translate(-c.x(), -c.y());
    return turn.map(QPolygonF(r));
}

int MemoOverlayImpl::hitTest(const QVector2D& p)
{
    if ((p - m_data->anchor()).length() < 15.0f)
        return HitHandle;
    if (box().containsPoint(p.toPointF(), Qt::OddEvenFill))
        return HitLabel;
    if (distanceToSegment(m_data->anchor(), m_data->labelPosition(), p) < 10.0f)
        return HitBody;
    return HitNone;
}

int MemoOverlayImpl::partAt(const QVector2D& p) const
{
    if ((p - m_data->anchor()).length() < 10.0f)
        return PartAnchor;
    if (box().containsPoint(p.toPointF(), Qt::OddEvenFill))
        return PartBox;
    return PartNone;
}

// Data and label shift by the same delta, which keeps the leader test in hitTest() and the drawn
// box together.
void MemoOverlayImpl::moveBox(const QVector2D& delta)
{
    m_data->setLabelPosition(m_data->labelPosition() + delta);
    m_label->setPosition(m_label->position() + delta);
}

void MemoOverlayImpl::mousePress(const QVector2D& p, bool doubleClick)
{
    if (isCreating()) {
        switch (m_state) {
        case Placing:
            // Placed where pressed, also without a move before it (a tap).
            m_data->setAnchor(p);
            m_label->setReadOnly(false);
            emit addLabel(m_label);
            m_state = Typing;
            break;
        case Typing:
            if (!box().containsPoint(p.toPointF(), Qt::OddEvenFill)) {
                // With text present, read-only ends the typing through onReadOnlyChanged(). A
                // press inside the box changes nothing.
                if (!m_label->text().isEmpty()) {
                    m_label->setReadOnly(true);
                } else {
                    // Placed again: the empty box keeps its place beside the anchor.
                    const QVector2D offset = p - m_data->anchor();
                    m_data->setAnchor(p);
                    moveBox(offset);
                }
            }
            break;
        case Editing:
            finishCreation();
            break;
        default:
            break;
        }
        mouseMove(p, QVector2D());
        return;
    }
    if (doubleClick) {
        m_label->setReadOnly(false);
        startCreation();
        // Set after startCreation(), because creationStarted() puts the state back to Placing,
        // where the next press would move the anchor.
        m_state = Editing;
        return;
    }
    m_mode = Pressed;
    m_part = partAt(p);
}

void MemoOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    if (isCreating())
        return;
    m_mode = Hovering;
    m_part = partAt(p);
    setHovered(true);
}

void MemoOverlayImpl::hoverLeave()
{
    m_mode = Idle;
    setHovered(false);
}

void MemoOverlayImpl::mouseMove(const QVector2D& p, const QVector2D& delta)
{
    if (isCreating() && m_state == Placing) {
        m_data->setAnchor(p);
        return;
    }
    if (m_mode != Pressed)
        return;
    // Dragging the box leaves the anchor behind; a drag by the anchor or the leader moves both.
    if (m_part != PartBox)
        m_data->setAnchor(m_data->anchor() + delta);
    moveBox(delta);
}

void MemoOverlayImpl::onReadOnlyChanged(bool readOnly)
{
    if (!readOnly || (m_state != Typing && m_state != Editing))
        return;
    // While typing QML detaches the box from the position; bring them together.
    const QRectF r = m_label->screenRect();
    // The label position stands for the centre of the box: a rectangle at (20, 30) sized 100 by 40
    // gives (70, 50).
    const QVector2D centre(float(r.x() + r.width() / 2), float(r.y() + r.height() / 2));
    m_data->setLabelPosition(centre);
    m_label->setPosition(centre);
    m_state = Done;
}

bool MemoOverlayImpl::creationFinished()
{
    // Making the label read-only lets onReadOnlyChanged() set Done before the state is tested
    // below. A memo without text still counts as not finished.
    if ((m_state == Typing || m_state == Editing) && !m_label->readOnly())
        m_label->setReadOnly(true);
    return m_state == Done && !m_label->text().isEmpty();
}

QVector<Label*> MemoOverlayImpl::labels()
{
    if (isCreating() && m_state == Placing)
        return {};
    return {m_label};
}

// Goes through the label, whose textChanged signal carries the text on to the data object.
void MemoOverlayImpl::setText(const QString& text) { m_label->setText(text); }

void MemoOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    const float ps = renderer->pixelScale();
    // A label position of exactly (0, 0) counts as not yet chosen. The box then opens 30 scaled
    // units right of and below the anchor: from (200, 100) at pixel scale 2 it goes to (260, 160).
    // This waits for painting because the scale comes from the renderer.
    if (m_state == Typing && m_data->labelPosition() == QVector2D(0, 0)) {
        const QVector2D opened = m_data->anchor() + QVector2D(30.0f * ps, 30.0f * ps);
        m_data->setLabelPosition(opened);
        m_label->setPosition(opened);
    }
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    const QColor color = strokeColor(s);
    const float width = m_data->lineWidth(s);
    const std::pair<float, float> stipple = stippleForLineType(m_data->lineType(s), width);
    const int z = m_data->z();
    const QVector2D a = m_data->anchor();
    drawHandle(renderer, a, isSelected(), m_part == PartAnchor && m_mode == Hovering,
               m_part == PartAnchor && m_mode == Pressed, m_data->alpha(s), z + 1, color, 0);
    const QPolygonF polygon = box();
    if (!(isCreating() && m_state == Placing)) {
        Shapes::Line leader;
        leader.color = color;
        leader.p1 = a;
        leader.p2 = clipToPolygon(a, polygon);
        leader.z = z;
        leader.width = width;
        leader.stipplePeriod = stipple.first;
        leader.stippleLength = stipple.second;
        renderer->addLine(leader);
    }
    QVector<QVector2D> corners;
    // A polygon made from a rectangle repeats its first corner as a fifth point, so just four are
    // taken.
    for (int i = 0; i < 4 && i < polygon.size(); ++i)
        corners << QVector2D(polygon[i]);
    Shapes::Polygon shape;
    shape.lineColor = color;
    shape.fillColor = m_data->fillColor(s);
    shape.geometry = Shapes::PolygonGeometry(corners);
    shape.z = z;
    shape.width = width;
    shape.stipplePeriod = stipple.first;
    shape.stippleLength = stipple.second;
    renderer->addPolygon(shape);
}
