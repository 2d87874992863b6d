/*
 * Keeps the labels of a measured poly-line in step with its points and turns pointer events into
 * edits of those points. A label is held as an offset in the frame of its segment, so after a
 * change updateLabels() can work out place, text and colour anew and write them back to the data
 * object. During creation the last point is a rubber point that follows the pointer, and
 * creationFinished() takes it away. The single length runs the same code on an internal poly-line
 * and mirrors the results into its own data object.
 */
#include "overlays/lengthoverlayimpl.h"

#include "overlays/geometry.h"
#include "overlays/label.h"
#include "shapes/shapesrenderer.h"

#include <QGuiApplication>

#include <cmath>

using namespace Overlays;

namespace {

// The segment frame without the midpoint.
QVector2D toDirectionFrame(const QVector2D& direction, const QVector2D& v)
{
    // The result is (along, across). With direction (0, 10) and v (3, 4), n is (0, 1), a is (-1,
    // 0) and the result is (4, -3). A zero direction gives (0, 0), since a null vector normalizes
    // to null.
    const QVector2D n = direction.normalized();
    const QVector2D a(-n.y(), n.x());
    return QVector2D(QVector2D::dotProduct(n, v), QVector2D::dotProduct(a, v));
}

} // namespace

// Stored label positions are absolute, so they become segment offsets first, and updateLabels()
// then places the labels from these. Where the position list is shorter than the segments, value()
// supplies (0, 0).
LengthOverlayImpl::LengthOverlayImpl(const QSharedPointer<MultiLengthOverlay>& data, QObject* parent)
    : OverlayImpl(parent)
    , m_overlay(data)
{
    const QVector<QVector2D> points = m_overlay->points();
    const QVector<QVector2D> positions = m_overlay->labelPositions();
    for (int i = 0; i + 1 < points.size(); ++i)
        m_segmentLabels << newEntry(toSegmentFrame(points[i], points[i + 1], positions.value(i)));
    // The total hangs on the last point instead of a midpoint, and its offset turns with the last
    // segment.
    if (points.size() > 2) {
        m_resultLabel = QSharedPointer<LabelEntry>::create(
            newEntry(toDirectionFrame(points.last() - points[points.size() - 2],
                                      m_overlay->resultLabelPosition() - points.last())));
    }
    connectCommon();
    updateLabels();
}

LengthOverlayImpl::LengthOverlayImpl(const QString& name, QObject* parent)
    : OverlayImpl(parent)
    , m_overlay(QSharedPointer<MultiLengthOverlay>::create())
{
    m_overlay->setName(name);
    connectCommon();
}

LengthOverlayImpl::~LengthOverlayImpl() = default;

// Because the deleter does nothing, dropping an entry leaves its label alive as a child of the
// painter. Code that retires a label earlier has to delete it by hand, as creationFinished() does.
LengthOverlayImpl::LabelEntry LengthOverlayImpl::newEntry(const QVector2D& offset)
{
    // The painter is the label's parent; the shared pointer only shares it.
    QSharedPointer<Label> label(new Label(this), [](Label*) {});
    // Its plate lies under the figure it labels.
    label->setBacked(true);
    return {label, offset};
}

void LengthOverlayImpl::connectCommon()
{
    watchEnabled(m_overlay.data());
    connect(this, &OverlayImpl::statusChanged, this, &LengthOverlayImpl::updateLabels);
    connect(this, &OverlayImpl::visibleChanged, this, [this](bool visible) {
        for (Label* label : labels())
            label->setVisible(visible);
    });
    connect(m_overlay.data(), &MultiLengthOverlay::millimetersToPixelsChanged, this, &LengthOverlayImpl::updateLabels);
}

// A positive m scales both differences before the length is taken; otherwise the plain distance
// counts. From (0, 0) to (30, 40) with s = 2, m = 0.1 gives 2 * 5 = 10, and m = 0 gives 2 * 50 =
// 100.
float LengthOverlayImpl::measure(const QVector2D& p1, const QVector2D& p2, float m, float s)
{
    if (m > 0.0f) {
        const float dx = m * (p2.x() - p1.x());
        const float dy = m * (p2.y() - p1.y());
        return s * float(std::sqrt(double(dx * dx + dy * dy)));
    }
    return s * (p2 - p1).length();
}

// The unit follows without a space: 12.34 with one decimal place becomes "12.3mm". QString::number
// ignores the locale, so the separator is a point.
QString LengthOverlayImpl::format(float value, int decimalPlaces, bool visibleUnit)
{
    QString text = QString::number(double(value), 'f', decimalPlaces);
    if (visibleUnit)
        text += QStringLiteral("mm");
    return text;
}

void LengthOverlayImpl::setTranslatedTotal(const QString& total)
{
    m_overlay->setTranslatedTotal(total);
    updateLabels();
}

// Needs the offsets in m_segmentLabels to be current, since the positions in the data object are
// output here and get overwritten. With automatic texts off, the stored texts are shown and
// written back unchanged, a missing one as an empty string, while the total label keeps the text
// it has.
void LengthOverlayImpl::updateLabels()
{
    const Overlay::Status s = status();
    const int places = m_overlay->decimalPlaces();
    const bool unit = m_overlay->visibleUnit();
    const bool automatic = m_overlay->labelAutoUpdate();
    const QVector<QVector2D> points = m_overlay->points();
    const QVector<QString> storedTexts = m_overlay->labelTexts();
    QVector<QVector2D> positions;
    QVector<QString> texts;
    float total = 0.0f;
    for (int i = 0; i + 1 < points.size() && i < m_segmentLabels.size(); ++i) {
        const float value = measure(points[i], points[i + 1], m_overlay->millimetersToPixels(), m_overlay->scaleFactor());
        Label* label = m_segmentLabels[i].label.data();
        label->setText(automatic ? format(value, places, unit) : storedTexts.value(i));
        label->setPosition((points[i] + points[i + 1]) / 2 + fromSegmentFrame(points[i + 1] - points[i], m_segmentLabels[i].offset));
        label->setColor(m_overlay->lineColor(s));
        positions << label->position();
        texts << label->text();
        total += value;
    }
    // Written once after the loop, so that listeners get whole lists with one entry per labelled
    // segment.
    m_overlay->setLabelPositions(positions);
    m_overlay->setLabelTexts(texts);
    if (m_resultLabel && points.size() >= 2) {
        Label* label = m_resultLabel->label.data();
        if (automatic)
            label->setText(QStringLiteral("%1: %2").arg(m_overlay->translatedTotal(), format(total, places, unit)));
        label->setPosition(points.last() + fromSegmentFrame(points.last() - points[points.size() - 2], m_resultLabel->offset));
        label->setColor(m_overlay->lineColor(s));
        m_overlay->setResultLabelPosition(label->position());
        m_overlay->setResultLabelText(label->text());
    }
}

// Returns the lowest index among points closer than 15, so of two overlapping points the earlier
// one is taken; -1 means none.
int LengthOverlayImpl::pointNear(const QVector2D& p) const
{
    const QVector<QVector2D> points = m_overlay->points();
    for (int i = 0; i < points.size(); ++i)
        if ((points[i] - p).length() < 15.0f)
            return i;
    return -1;
}

// Points win over labels and labels over lines, the same order in which mousePress() picks its
// drag target. Keep the two alike, or the reported hit and the part that is dragged will differ.
int LengthOverlayImpl::hitTest(const QVector2D& p)
{
    if (pointNear(p) >= 0)
        return HitHandle;
    for (const LabelEntry& e : qAsConst(m_segmentLabels))
        if (e.label->paddedRect().contains(p.toPointF()))
            return HitLabel;
    if (m_resultLabel && m_resultLabel->label->paddedRect().contains(p.toPointF()))
        return HitLabel;
    const QVector<QVector2D> points = m_overlay->points();
    for (int i = 0; i + 1 < points.size(); ++i)
        if (distanceToSegment(points[i], points[i + 1], p) < 10.0f)
            return HitBody;
    return HitNone;
}

// The point at the origin is a seed for the rubber point: the first move or press overwrites it.
void LengthOverlayImpl::creationStarted()
{
    m_segmentLabels.clear();
    m_overlay->setPoints({QVector2D(0, 0)});
    m_creationComplete = false;
}

// Needs a fixed segment plus the rubber point, hence three points. From A, B, rubber it leaves A,
// B with one label, and the total goes too, as a lone segment has none. Each successful call
// removes a point, so it must run once per creation.
bool LengthOverlayImpl::creationFinished()
{
    QVector<QVector2D> points = m_overlay->points();
    if (points.size() < 3)
        return false;
    points.removeLast();
    if (!m_segmentLabels.isEmpty()) {
        // The signal goes out before the delete, while the pointer is still valid for its
        // receivers.
        emit removeLabel(m_segmentLabels.last().label.data());
        delete m_segmentLabels.takeLast().label.data();
    }
    if (points.size() <= 2 && m_resultLabel) {
        emit removeLabel(m_resultLabel->label.data());
        delete m_resultLabel->label.data();
        m_resultLabel.reset();
    }
    m_overlay->setPoints(points);
    updateLabels();
    return true;
}

void LengthOverlayImpl::mousePress(const QVector2D& p, bool doubleClick)
{
    if (isCreating()) {
        QVector<QVector2D> points = m_overlay->points();
        // The first press of a double click has already fixed the end point, so the second one
        // adds nothing and just marks the line as complete.
        if (doubleClick && points.size() > 2) {
            m_creationComplete = true;
            return;
        }
        // The last entry is the rubber point, so the last fixed point is the one before it. A
        // repeated press there would add a segment of no length.
        if (points.size() >= 2 && atSamePoint(points[points.size() - 2], p))
            return;
        // The rubber point becomes the pressed one, also when no hover move
        // brought it there; a new rubber point follows the pointer from here.
        if (!points.isEmpty())
            points.last() = p;
        points.append(p);
        m_overlay->setPoints(points);
        m_segmentLabels << newEntry(QVector2D(0, 30));
        emit addLabel(m_segmentLabels.last().label.data());
        // The third point opens the second segment, and from then on there is a sum to show. The
        // check for an existing label keeps it from being made twice.
        if (points.size() == 3 && !m_resultLabel) {
            m_resultLabel = QSharedPointer<LabelEntry>::create(newEntry(QVector2D(30, 0)));
            emit addLabel(m_resultLabel->label.data());
        }
        updateLabels();
        return;
    }
    // The whole line is the target unless a point or label is found below. m_targetIndex has a
    // meaning just for points and segment labels.
    m_pointerState = Pressed;
    m_dragTarget = WholeLine;
    const int point = pointNear(p);
    if (point >= 0) {
        m_dragTarget = Point;
        m_targetIndex = point;
        return;
    }
    for (int i = 0; i < m_segmentLabels.size(); ++i) {
        if (m_segmentLabels[i].label->paddedRect().contains(p.toPointF())) {
            m_dragTarget = SegmentLabel;
            m_targetIndex = i;
            return;
        }
    }
    if (m_resultLabel && m_resultLabel->label->paddedRect().contains(p.toPointF()))
        m_dragTarget = ResultLabel;
}

void LengthOverlayImpl::hoverMove(const QVector2D& p, const QVector2D&)
{
    // Reset first, so that a highlight ends when the pointer leaves a point. mouseRelease() also
    // relies on this to end a drag.
    m_pointerState = Idle;
    const int point = pointNear(p);
    if (point >= 0) {
        m_pointerState = HoverPoint;
        m_dragTarget = Point;
        m_targetIndex = point;
    }
    setHovered(true);
}

void LengthOverlayImpl::hoverLeave()
{
    m_pointerState = Idle;
    setHovered(false);
}

void LengthOverlayImpl::mouseMove(const QVector2D& p, const QVector2D& delta)
{
    QVector<QVector2D> points = m_overlay->points();
    if (isCreating()) {
        if (points.isEmpty())
            return;
        points.last() = p;
        // Shift replaces the free position by the one elbowPoint() derives from the last fixed
        // point. The key state is asked for here because the call carries no modifiers.
        if ((QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) && points.size() >= 2)
            points.last() = elbowPoint(points[points.size() - 2], p);
        m_overlay->setPoints(points);
        updateLabels();
        return;
    }
    if (m_pointerState != Pressed)
        return;
    // A point moves by the delta, while labels take their new offset from the pointer position
    // itself. The final branch shifts all points; it also catches a target whose index no longer
    // fits the points.
    if (m_dragTarget == Point && m_targetIndex < points.size()) {
        points[m_targetIndex] += delta;
    } else if (m_dragTarget == SegmentLabel && m_targetIndex + 1 < points.size()) {
        m_segmentLabels[m_targetIndex].offset = toSegmentFrame(points[m_targetIndex], points[m_targetIndex + 1], p);
    } else if (m_dragTarget == ResultLabel && points.size() >= 2 && m_resultLabel) {
        m_resultLabel->offset = toDirectionFrame(points.last() - points[points.size() - 2], p - points.last());
    } else {
        for (QVector2D& point : points)
            point += delta;
    }
    m_overlay->setPoints(points);
    updateLabels();
}

void LengthOverlayImpl::mouseRelease(const QVector2D& p)
{
    if (!isCreating()) {
        hoverMove(p, QVector2D());
        return;
    }
    // Dragged from its first point: the length ends where the button is let go.
    const QVector<QVector2D> points = m_overlay->points();
    // Two points mean that just the first press has happened. Pressed at (10, 10) and released at
    // (50, 10), the distance 40 passes the limit of 5: mousePress() fixes (50, 10) and appends a
    // new rubber point, which creationFinished() expects to remove. A shorter distance leaves
    // creation going click by click.
    if (points.size() == 2 && (p - points.first()).length() >= kDragToEnd) {
        mousePress(p, false);
        m_creationComplete = true;
    }
}

QVector<Label*> LengthOverlayImpl::labels()
{
    QVector<Label*> result;
    for (const LabelEntry& e : qAsConst(m_segmentLabels))
        result << e.label.data();
    if (m_resultLabel)
        result << m_resultLabel->label.data();
    return result;
}

void LengthOverlayImpl::paint(Shapes::ShapesRenderer* renderer)
{
    if (!isVisible())
        return;
    const Overlay::Status s = status();
    const QColor c = strokeColor(s);
    for (Label* label : labels())
        label->setFontSize(m_overlay->fontSize(Overlay::Normal));
    const QVector<QVector2D> points = m_overlay->points();
    const int z = m_overlay->z();
    const auto leader = [&](const QVector2D& from, const QRectF& box) {
        Shapes::Line line;
        line.color = c;
        line.z = z;
        line.width = 1.0f;
        line.stipplePeriod = 4.0f;
        line.stippleLength = 2.0f;
        line.p1 = from;
        line.p2 = rectBorderPoint(from, box);
        renderer->addLine(line);
    };
    for (int i = 0; i + 1 < points.size(); ++i) {
        Shapes::Line line;
        line.color = c;
        line.z = z;
        line.width = m_overlay->lineWidth(s);
        line.stipplePeriod = 4.0f;
        // During creation half of each period is drawn, which dashes the line; afterwards the
        // length equals the period and leaves no gap.
        line.stippleLength = isCreating() ? 2.0f : 4.0f;
        line.p1 = points[i];
        line.p2 = points[i + 1];
        renderer->addLine(line);
        if (i < m_segmentLabels.size())
            leader((points[i] + points[i + 1]) / 2, m_segmentLabels[i].label->screenRect());
    }
    if (m_resultLabel && !points.isEmpty())
        leader(points.last(), m_resultLabel->label->screenRect());
    if (isCreating())
        return;
    for (int i = 0; i < points.size(); ++i) {
        const bool hovered = m_pointerState == HoverPoint && m_dragTarget == Point && m_targetIndex == i;
        const bool pressed = m_pointerState == Pressed && m_dragTarget == Point && m_targetIndex == i;
        drawHandle(renderer, points[i], isSelected(), hovered, pressed, m_overlay->alpha(s), z + 1, c, 0);
    }
}

// Builds on the constructor for a new line, so the internal poly-line starts empty and is filled
// by copying. The copying comes before connectSingle(), so these setters do not write back into
// data while the copy is half done.
SingleLengthOverlayImpl::SingleLengthOverlayImpl(const QSharedPointer<SingleLengthOverlay>& data, QObject* parent)
    : LengthOverlayImpl(data->name(), parent)
    , m_singleOverlay(data)
{
    m_overlay->setPoints({data->point1(), data->point2()});
    m_overlay->setStyle(data->style());
    m_overlay->setDecimalPlaces(data->decimalPlaces());
    m_overlay->setScaleFactor(data->scaleFactor());
    m_overlay->setVisibleUnit(data->visibleUnit());
    m_overlay->setName(data->name());
    m_overlay->setLabelPositions({data->labelPosition()});
    m_segmentLabels << newEntry(toSegmentFrame(data->point1(), data->point2(), data->labelPosition()));
    m_overlay->setMillimetersToPixels(data->millimetersToPixels());
    connectSingle();
    updateLabels();
    // Texts computed before the connections existed reach the single object too.
    updateSingleLengthOverlay();
}

SingleLengthOverlayImpl::SingleLengthOverlayImpl(const QString& name, QObject* parent)
    : LengthOverlayImpl(name, parent)
    , m_singleOverlay(QSharedPointer<SingleLengthOverlay>::create())
{
    m_singleOverlay->setName(name);
    connectSingle();
    connect(m_singleOverlay.data(), &SingleLengthOverlay::decimalPlacesChanged, this, &SingleLengthOverlayImpl::updateDecimalPlaces);
    connect(m_singleOverlay.data(), &SingleLengthOverlay::scaleFactorChanged, this, &SingleLengthOverlayImpl::updateScaleFactor);
    connect(m_singleOverlay.data(), &SingleLengthOverlay::visibleUnitChanged, this, &SingleLengthOverlayImpl::updateVisibleUnit);
}

// Points, label position and label text flow from the internal line to the single object; layer,
// style, scale and text settings flow the other way. The label text travels in both directions, so
// at least one of its two setters has to stay quiet on an unchanged value, or they would call each
// other without end.
void SingleLengthOverlayImpl::connectSingle()
{
    MultiLengthOverlay* internal = m_overlay.data();
    SingleLengthOverlay* single = m_singleOverlay.data();
    connect(internal, &MultiLengthOverlay::pointsChanged, this, &SingleLengthOverlayImpl::updateSingleLengthOverlay);
    connect(internal, &MultiLengthOverlay::labelPositionsChanged, this, &SingleLengthOverlayImpl::updateSingleLengthOverlay);
    connect(internal, &MultiLengthOverlay::labelTextsChanged, this, &SingleLengthOverlayImpl::updateSingleLengthOverlay);
    connect(single, &Overlay::zChanged, internal, &Overlay::setZ);
    connect(single, &Overlay::styleChanged, this, [this] {
        // The label colours come from the internal style, so it is copied before updateLabels()
        // reads it.
        m_overlay->setStyle(m_singleOverlay->style());
        updateLabels();
    });
    connect(single, &SingleLengthOverlay::millimetersToPixelsChanged, internal, &MultiLengthOverlay::setMillimetersToPixels);
    connect(single, &SingleLengthOverlay::labelAutoUpdateChanged, internal, &MultiLengthOverlay::setLabelAutoUpdate);
    connect(single, &SingleLengthOverlay::labelTextChanged, internal,
            [internal](const QString& text) { internal->setLabelTexts({text}); });
    // The data object the host sees is the single one: its enabled flag sets the status.
    watchEnabled(single);
}

// During creation the internal line can have one point and no label yet; the checks then leave the
// old values in place. A third point, the rubber one, is not passed on.
void SingleLengthOverlayImpl::updateSingleLengthOverlay()
{
    const QVector<QVector2D> points = m_overlay->points();
    if (!points.isEmpty())
        m_singleOverlay->setPoint1(points[0]);
    if (points.size() >= 2)
        m_singleOverlay->setPoint2(points[1]);
    if (!m_overlay->labelPositions().isEmpty())
        m_singleOverlay->setLabelPosition(m_overlay->labelPositions().first());
    if (!m_overlay->labelTexts().isEmpty())
        m_singleOverlay->setLabelText(m_overlay->labelTexts().first());
}

// The three slots ignore the signal's argument and read the value from the single object, which
// must hold it before it signals.
void SingleLengthOverlayImpl::updateDecimalPlaces(int) { m_overlay->setDecimalPlaces(m_singleOverlay->decimalPlaces()); }
void SingleLengthOverlayImpl::updateScaleFactor(float) { m_overlay->setScaleFactor(m_singleOverlay->scaleFactor()); }
void SingleLengthOverlayImpl::updateVisibleUnit(bool) { m_overlay->setVisibleUnit(m_singleOverlay->visibleUnit()); }
