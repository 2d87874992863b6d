#include "overlays/overlayitem.h"

#include "cursor/overridecursor.h"
#include "overlays/angleoverlayimpl.h"
#include "overlays/figureoverlayimpl.h"
#include "overlays/freedrawoverlayimpl.h"
#include "overlays/incisedsplineoverlayimpl.h"
#include "overlays/landmarkoverlayimpl.h"
#include "overlays/lengthoverlayimpl.h"
#include "overlays/memooverlayimpl.h"
#include "overlays/overlaybackgrounditem.h"
#include "overlays/overlaykinds.h"
#include "overlays/simpletextoverlayimpl.h"
#include "overlays/splinekeypoints.h"
#include "overlays/splineoverlayimpl.h"
#include "shapes/shapesrenderer.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using namespace Overlays;

namespace {

template <class Data, class Painter> std::pair<const QMetaObject*, std::function<OverlayImpl*(const QSharedPointer<Overlay>&)>> entry()
{
    return {&Data::staticMetaObject,
            [](const QSharedPointer<Overlay>& data) -> OverlayImpl* { return new Painter(data.template staticCast<Data>()); }};
}

QVector2D whole(const QPointF& p) { return QVector2D(float(qRound(p.x())), float(qRound(p.y()))); }

// The value texts are laid out as if the picture's longer side were shown at
// this many screen pixels, or as shown where it is smaller: a larger tile or
// a zoom in gives the same layout, relative to the picture.
constexpr double kLayoutSide = 480.0;
// Screen pixels around a landmark's anchor that a text keeps clear of.
constexpr double kMarkRadius = 8.0;
// Rings of candidate places around a text's anchor, and places on each.
constexpr int kRings = 10;
constexpr int kDirections = 16;

// The length of the segment a-b inside r (Liang-Barsky clipping).
double lengthInside(const QPointF& a, const QPointF& b, const QRectF& r)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return 0.0;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return 0.0;
    }
    return (t1 - t0) * std::hypot(dx, dy);
}

double overlapArea(const QRectF& a, const QRectF& b)
{
    const QRectF both = a & b;
    return both.isValid() ? both.width() * both.height() : 0.0;
}

// The segments of the figures drawn below the labels, in host units.
QVector<QLineF> figureSegments(const Shapes::ShapesRenderer* renderer)
{
    QVector<QLineF> out;
    for (const Shapes::Line& line : renderer->lines())
        out << QLineF(line.p1.toPointF(), line.p2.toPointF());
    for (const Shapes::Spline& spline : renderer->splines()) {
        for (int i = 0; i + 1 < spline.points.size(); ++i)
            out << QLineF(spline.points[i].toPointF(), spline.points[i + 1].toPointF());
    }
    for (const Shapes::Arc& arc : renderer->arcs()) {
        constexpr int steps = 24;
        QPointF last;
        for (int i = 0; i <= steps; ++i) {
            const double a = double(arc.startAngle) + (double(arc.endAngle) - double(arc.startAngle)) * i / steps;
            const QPointF p(double(arc.center.x()) + double(arc.radius.x()) * std::sin(a),
                            double(arc.center.y()) + double(arc.radius.y()) * std::cos(a));
            if (i > 0)
                out << QLineF(last, p);
            last = p;
        }
    }
    for (const Shapes::Polygon& polygon : renderer->polygons()) {
        const QVector<QVector2D>& points = polygon.geometry.points;
        for (int i = 0; i < points.size() && points.size() > 1; ++i)
            out << QLineF(points[i].toPointF(), points[(i + 1) % points.size()].toPointF());
    }
    return out;
}

// The title tab shown in the tile's top left corner, a sibling of the tile
// in its frame, if any.
const QQuickItem* titleTabOf(const QQuickItem* tile)
{
    const QQuickItem* frame = tile->parentItem();
    if (!frame)
        return nullptr;
    for (const QQuickItem* item : frame->childItems()) {
        if (item->objectName() == QLatin1String("viewTitle") && item->isVisible() && item->width() > 0)
            return item;
    }
    return nullptr;
}

} // namespace

bool Overlays::isRectOverlapped(const QRectF& a, const QRectF& b)
{
    return a.x() + a.width() - b.x() > 1 && b.x() + b.width() - a.x() > 1 && a.y() + a.height() - b.y() > 1
        && b.y() + b.height() - a.y() > 1;
}

QVector2D Overlays::getRectIntersect(const QRectF& a, const QRectF& b)
{
    if (!isRectOverlapped(a, b))
        return QVector2D();
    const double dx = a.x() < b.x() ? a.x() + a.width() - b.x() : a.x() - b.x() - b.width();
    const double dy = a.y() < b.y() ? a.y() + a.height() - b.y() : a.y() - b.y() - b.height();
    return QVector2D(float(dx), float(dy));
}

OverlayItem::OverlayItem(QQuickItem* parent)
    : QQuickItem(parent)
    , m_renderer(new Shapes::ShapesRenderer(this))
    , m_markRenderer(new Shapes::ShapesRenderer(this))
{
    // The landmark marks lie above the labels and their plates, the other
    // figures below them.
    m_markRenderer->setObjectName(QStringLiteral("overlayMarks"));
    m_markRenderer->setZ(1);
    for (Shapes::ShapesRenderer* renderer : {m_renderer, m_markRenderer}) {
        renderer->setSize(size());
        connect(this, &QQuickItem::widthChanged, renderer, [this, renderer] { renderer->setWidth(width()); });
        connect(this, &QQuickItem::heightChanged, renderer, [this, renderer] { renderer->setHeight(height()); });
    }
    // Another picture size: the labels are kept on it again.
    connect(this, &QQuickItem::widthChanged, this, &OverlayItem::requestLayout);
    connect(this, &QQuickItem::heightChanged, this, &OverlayItem::requestLayout);
    // Another scale (the tile fitted anew): the texts keep their screen size,
    // so they take another room on the picture and are laid apart again.
    connect(this, &QQuickItem::scaleChanged, this, &OverlayItem::requestLayout);
    connect(m_renderer, &Shapes::ShapesRenderer::pixelScaleChanged, this, &OverlayItem::pixelScaleChanged);
    m_labels = new LabelsModel(this);
    for (const auto& e : {entry<SingleLengthOverlay, SingleLengthOverlayImpl>(),
                          entry<MultiLengthOverlay, LengthOverlayImpl>(), entry<AngleOverlay, AngleOverlayImpl>(),
                          entry<SplineOverlay, SplineOverlayImpl>(), entry<EllipseOverlay, EllipseOverlayImpl>(),
                          entry<MemoOverlay, MemoOverlayImpl>(), entry<RectangleOverlay, RectangleOverlayImpl>(),
                          entry<EditableLineOverlay, EditableLineOverlayImpl>(),
                          entry<LandmarkOverlay, LandmarkOverlayImpl>(),
                          entry<SimpleLineOverlay, SimpleLineOverlayImpl>(),
                          entry<SimpleArcOverlay, SimpleArcOverlayImpl>(),
                          entry<FreeDrawOverlay, FreeDrawOverlayImpl>(),
                          entry<SimpleTextOverlay, SimpleTextOverlayImpl>(),
                          entry<TextInfoOverlay, TextInfoOverlayImpl>(),
                          entry<IncisedSplineOverlay, IncisedSplineOverlayImpl>(),
                          entry<PolygonOverlay, PolygonOverlayImpl>()})
        m_factory.insert(e.first, e.second);
    m_cursor = new OverrideCursor(this);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    m_pressTimer.start();
}

OverlayItem::~OverlayItem()
{
    m_selected = nullptr;
    m_hovered = nullptr;
    m_waitingCreation = nullptr;
    m_pressedPlaced = nullptr;
    qDeleteAll(m_overlays);
    m_overlays.clear();
}

void OverlayItem::deleteAll()
{
    select(nullptr);
    changeHover(nullptr, QVector2D());
    m_waitingCreation = nullptr;
    m_pressedPlaced = nullptr;
    m_labels->clear();
    m_textShifts.clear();
    const QVector<OverlayImpl*> painters = m_overlays;
    m_overlays.clear();
    qDeleteAll(painters);
}

void OverlayItem::setOverlays(const QVector<QSharedPointer<Overlay>>& overlays)
{
    deleteAll();
    const bool blocked = blockSignals(true);
    for (const QSharedPointer<Overlay>& data : overlays) {
        if (!data)
            continue;
        const auto creator = m_factory.constFind(data->metaObject());
        if (creator == m_factory.constEnd())
            continue;
        OverlayImpl* painter = (*creator)(data);
        painter->setParent(this);
        painter->setVisible(data->visible());
        addStep(painter);
    }
    blockSignals(blocked);
    emit overlaysChanged();
}

QVector<QSharedPointer<Overlay>> OverlayItem::getOverlays() const
{
    QVector<QSharedPointer<Overlay>> result;
    for (OverlayImpl* painter : m_overlays) {
        if (painter->isCreating())
            continue;
        if (QSharedPointer<Overlay> data = painter->overlay())
            result << data;
    }
    return result;
}

void OverlayItem::addPreviewOverlay(const QSharedPointer<Overlay>& overlay)
{
    if (overlay) {
        const auto creator = m_factory.constFind(overlay->metaObject());
        if (creator != m_factory.constEnd()) {
            OverlayImpl* painter = (*creator)(overlay);
            painter->setParent(this);
            addStep(painter);
        }
    }
    emit overlaysChanged();
}

void OverlayItem::moveToEnd(Overlay* overlay)
{
    for (int i = 0; i < m_overlays.size(); ++i) {
        if (m_overlays[i]->overlay().data() != overlay)
            continue;
        if (i + 1 < m_overlays.size()) {
            m_overlays.append(m_overlays.takeAt(i));
            emit overlaysChanged();
        }
        return;
    }
}

void OverlayItem::clear()
{
    deleteAll();
    emit overlaysChanged();
}

void OverlayItem::addStep(OverlayImpl* painter)
{
    if (m_overlays.contains(painter))
        return;
    m_overlays.append(painter);
    // Before its labels reach the model: their delegates size them at once.
    watchTextLabel(painter);
    for (Label* label : painter->labels())
        m_labels->add(label);
    connect(painter, &OverlayImpl::addLabel, m_labels, &LabelsModel::add);
    connect(painter, &OverlayImpl::removeLabel, m_labels, &LabelsModel::remove);
    connect(painter, &OverlayImpl::visibleChanged, this, &OverlayItem::overlaysChanged);
    if (auto* spline = qobject_cast<SplineOverlayImpl*>(painter)) {
        connect(spline, &SplineOverlayImpl::keypointAdded, this, &OverlayItem::splineKeypointAdded);
        connect(spline, &SplineOverlayImpl::keypointMoved, this, &OverlayItem::splineKeypointMoved);
        connect(spline, &SplineOverlayImpl::keypointSelected, this, &OverlayItem::splineKeypointSelected);
        connect(spline, &SplineOverlayImpl::splineMoved, this, &OverlayItem::splineDragged);
        connect(spline, &SplineOverlayImpl::signalCreationDone, this, &OverlayItem::finishOverlayCreation);
        connect(spline, &SplineOverlayImpl::requestShowContextMenu, this,
                [this](const QString& name, const QString& event, const QPoint& pos) {
                    emit requestShowContextMenu(name, event, mapToGlobal(QPointF(pos)).toPoint());
                });
    }
    if (auto* landmark = qobject_cast<LandmarkOverlayImpl*>(painter)) {
        connect(landmark, &LandmarkOverlayImpl::translated, this, &OverlayItem::landmarkDragged);
        connect(landmark, &LandmarkOverlayImpl::creatingLandmarkMoving, this, &OverlayItem::creatingLandmarkMoving);
    }
    if (auto* memo = qobject_cast<MemoOverlayImpl*>(painter))
        connect(memo, &MemoOverlayImpl::signalRequestRepaint, this, &OverlayItem::repaint);
    repaint();
    // The value texts keep clear of its mark and lines.
    requestLayout();
}

void OverlayItem::watchTextLabel(OverlayImpl* painter)
{
    if (qobject_cast<LengthOverlayImpl*>(painter)) {
        // Put by the painter or sized anew: kept on the picture again.
        const auto watch = [this](Label* label) {
            connect(label, &Label::screenRectChanged, this, [this] {
                if (!m_dispersing)
                    requestLayout();
            });
        };
        for (Label* label : painter->labels())
            watch(label);
        connect(painter, &OverlayImpl::addLabel, this, watch);
        requestLayout();
        return;
    }
    auto* text = qobject_cast<SimpleTextOverlayImpl*>(painter);
    if (!text)
        return;
    // Moves change only the rectangle's corner; a new size asks for a new layout.
    connect(text->label(), &Label::screenRectChanged, this, [this, size = QSizeF()](const QRectF& rect) mutable {
        if (rect.size() == size)
            return;
        size = rect.size();
        requestLayout();
    });
    connect(text, &OverlayImpl::visibleChanged, this, [this] { requestLayout(); });
    // A text changed in place is laid out again when its box changes size
    // (above) or when it becomes empty or not: the layout reads only the boxes.
    connect(text->label(), &Label::textChanged, this,
            [this, empty = text->label()->text().isEmpty()](const QString& now) mutable {
                if (now.isEmpty() == empty)
                    return;
                empty = now.isEmpty();
                requestLayout();
            });
    // A new text is laid out with the others, also when its box is sized in
    // the same call.
    requestLayout();
    // Put elsewhere by its owner: laid out again from there (not while the
    // user drags it).
    connect(text->label(), &Label::positionChanged, this, [this, text] {
        if (!m_dispersing && text != m_selected)
            requestLayout();
    });
}

void OverlayItem::updatePolish()
{
    QQuickItem::updatePolish();
    layOutLabels();
}

void OverlayItem::requestLayout()
{
    m_layoutPending = true;
    polish();
    if (m_layoutQueued)
        return;
    m_layoutQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutQueued = false;
            layOutLabels();
        },
        Qt::QueuedConnection);
}

void OverlayItem::layOutLabels()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    disperseValueTexts();
    keepLabelsInside();
}

// A box that reaches over an edge of the picture goes back onto it; one
// larger than the picture is centred on it.
void OverlayItem::keepOnPicture(Label* label) { keepInside(label, QRectF(0, 0, width(), height())); }

void OverlayItem::keepInside(Label* label, const QRectF& room)
{
    const QRectF box = label->screenRect();
    if (!(box.width() > 0 && box.height() > 0) || !(room.width() > 0 && room.height() > 0))
        return;
    const auto shift = [](double low, double high, double from, double to) {
        if (high - low > to - from)
            return (from + to) / 2 - (low + high) / 2;
        if (low < from)
            return from - low;
        return high > to ? to - high : 0.0;
    };
    const QVector2D by(float(shift(box.left(), box.right(), room.left(), room.right())),
                       float(shift(box.top(), box.bottom(), room.top(), room.bottom())));
    if (!by.isNull())
        label->setPosition(label->position() + by);
}

// Length labels go back onto the picture (their painters put them anew from
// the measured points); the patient box may lie beside the picture but stays
// inside the tile, wherever its tag put it. Only what is drawn moves, the
// stored label positions stay.
void OverlayItem::keepLabelsInside()
{
    m_dispersing = true;
    for (OverlayImpl* painter : qAsConst(m_overlays)) {
        if (painter->isCreating())
            continue;
        if (qobject_cast<LengthOverlayImpl*>(painter)) {
            for (Label* label : painter->labels())
                keepOnPicture(label);
        } else if (auto* info = qobject_cast<TextInfoOverlayImpl*>(painter)) {
            // The host lies on its picture's layer, the layer on the tile's frame.
            QQuickItem* layer = parentItem();
            QQuickItem* tile = layer && layer->parentItem() ? layer->parentItem() : layer;
            if (!tile)
                continue;
            Label* box = info->label();
            const QRectF room = mapRectFromItem(tile, QRectF(0, 0, tile->width(), tile->height()));
            keepInside(box, room);
            // Nor under the tile's title tab: below it. The box follows its
            // label's position at once.
            if (const QQuickItem* title = titleTabOf(tile)) {
                const QRectF tab = mapRectFromItem(title, QRectF(0, 0, title->width(), title->height()));
                if (box->screenRect().intersects(tab))
                    keepInside(box, room.adjusted(0, tab.bottom() - room.top(), 0, 0));
            }
        }
    }
    m_dispersing = false;
}

void OverlayItem::disperseValueTexts()
{
    QVector<OverlayImpl*> texts;
    QVector<QVector2D> placed;
    for (OverlayImpl* painter : qAsConst(m_overlays)) {
        auto* text = qobject_cast<SimpleTextOverlayImpl*>(painter);
        if (!text || qobject_cast<TextInfoOverlayImpl*>(text) || !text->isVisible() || text->isCreating()
            || !text->overlay() || text->overlay()->name().isEmpty())
            continue;
        // Each layout starts from where the texts were put, not from the last
        // layout; a text its owner has put anew since starts from there.
        Label* label = text->label();
        const auto shifted = m_textShifts.constFind(label);
        if (shifted != m_textShifts.constEnd() && shifted->left == label->position()) {
            m_dispersing = true;
            label->setPosition(label->position() - shifted->shift);
            m_dispersing = false;
        }
        m_textShifts.remove(label);
        texts << text;
        placed << label->position();
    }
    // In reading order, so that the same texts come out the same way each time.
    QVector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (placed[a].y() != placed[b].y())
            return placed[a].y() < placed[b].y();
        if (placed[a].x() != placed[b].x())
            return placed[a].x() < placed[b].x();
        return texts[a]->overlay()->name() < texts[b]->overlay()->name();
    });
    m_dispersing = true;
    placeValueTexts(texts, placed, order);
    for (int i : qAsConst(order))
        keepOnPicture(texts[i]->labels().first());
    m_dispersing = false;
    for (int i = 0; i < texts.size(); ++i) {
        Label* label = texts[i]->labels().first();
        const QVector2D shift = label->position() - placed[i];
        if (!shift.isNull())
            m_textShifts.insert(label, {shift, label->position()});
    }
}

QVariantList OverlayItem::drawnLines(QQuickItem* renderer) const
{
    QVariantList out;
    if (renderer == m_renderer || renderer == m_markRenderer) {
        for (const QLineF& line : figureSegments(static_cast<Shapes::ShapesRenderer*>(renderer)))
            out << line;
    }
    return out;
}

double OverlayItem::layoutUnit() const
{
    const double s = scale() > 0 ? scale() : 1.0;
    const double side = std::max(width(), height());
    return std::max(1.0 / s, side / kLayoutSide);
}

// Each text, in that order, takes the place around its anchor that keeps its
// box on the picture and off the boxes already placed, its glyphs off the
// landmark marks and, where room allows, its plate off the figures' lines,
// the nearest of equally good ones. Sizes are the texts' screen sizes at the
// layout unit, so that the layout does not follow the tile's size.
void OverlayItem::placeValueTexts(const QVector<OverlayImpl*>& texts, const QVector<QVector2D>& anchors,
                                  const QVector<int>& order)
{
    const double s = scale() > 0 ? scale() : 1.0;
    const double u = layoutUnit();
    const QRectF picture(0, 0, width(), height());
    QVector<QRectF> marks;
    QVector<QRectF> boxes;
    for (OverlayImpl* painter : qAsConst(m_overlays)) {
        if (!painter->isVisible() || painter->isCreating())
            continue;
        if (qobject_cast<LandmarkOverlayImpl*>(painter)) {
            if (auto* data = qobject_cast<LandmarkOverlay*>(painter->overlay().data())) {
                const QPointF at = data->anchor().toPointF();
                const double r = kMarkRadius * u;
                marks << QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r);
            }
        } else if (qobject_cast<LengthOverlayImpl*>(painter) || qobject_cast<AngleOverlayImpl*>(painter)) {
            // Measured labels stay where their painters put them.
            for (Label* label : painter->labels()) {
                const QRectF box = label->screenRect();
                if (!label->visible() || label->text().isEmpty() || box.isEmpty())
                    continue;
                const QSizeF size = box.size() * s * u;
                const QPointF centre = box.center();
                boxes << QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
            }
        }
    }
    const QVector<QLineF> segments = figureSegments(m_renderer);
    for (int i : order) {
        Label* label = texts[i]->labels().first();
        const QRectF box = label->screenRect();
        if (box.isEmpty())
            continue;
        // The box's size and its centre's offset from the label's position,
        // in screen pixels.
        const QSizeF size = box.size() * s;
        const QPointF offset = (box.center() - label->position().toPointF()) * s;
        const QPointF anchor = anchors[i].toPointF();
        const auto boxAt = [&](const QPointF& d) {
            const QPointF centre = anchor + (offset + d) * u;
            return QRectF(centre.x() - size.width() * u / 2, centre.y() - size.height() * u / 2, size.width() * u,
                          size.height() * u);
        };
        // The figures within reach of the farthest place.
        const QSizeF step(size.width() * 0.35, size.height() * 0.6);
        const QRectF reach = boxAt(QPointF()).adjusted(-kRings * step.width() * u, -kRings * step.height() * u,
                                                       kRings * step.width() * u, kRings * step.height() * u);
        QVector<QLineF> near;
        for (const QLineF& line : segments) {
            if (QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1).intersects(reach))
                near << line;
        }
        double best = std::numeric_limits<double>::max();
        QPointF chosen;
        for (int ring = 0; ring <= kRings; ++ring) {
            for (int k = 0; k < (ring == 0 ? 1 : kDirections); ++k) {
                const double angle = 2.0 * M_PI * k / kDirections;
                const QPointF d(std::cos(angle) * ring * step.width(), std::sin(angle) * ring * step.height());
                const QRectF at = boxAt(d);
                const QRectF plate = at.adjusted(4 * u, 5 * u, -4 * u, -5 * u);
                const QRectF glyphs = at.adjusted(8 * u, 7 * u, -8 * u, -7 * u);
                double cost = std::hypot(d.x(), d.y());
                if (!picture.contains(at))
                    cost += 1e7;
                // The boxes keep apart, and so their plates keep a gap.
                for (const QRectF& other : qAsConst(boxes)) {
                    if (at.intersects(other))
                        cost += 1e5 + overlapArea(at, other) / (u * u);
                }
                for (const QRectF& mark : qAsConst(marks)) {
                    if (glyphs.intersects(mark))
                        cost += 2e4;
                    else if (plate.intersects(mark))
                        cost += 2e3;
                }
                if (cost >= best)
                    continue;
                for (const QLineF& line : qAsConst(near))
                    cost += 2.0 * lengthInside(line.p1(), line.p2(), plate) / u;
                if (cost < best) {
                    best = cost;
                    chosen = d;
                }
            }
        }
        label->setPosition(anchors[i] + QVector2D(chosen * u));
        boxes << boxAt(chosen);
    }
}

void OverlayItem::removeStep(OverlayImpl* painter)
{
    m_overlays.removeAll(painter);
    for (Label* label : painter->labels())
        m_labels->remove(label);
    if (painter == m_selected)
        select(nullptr);
    if (painter == m_hovered)
        changeHover(nullptr, QVector2D());
    if (painter == m_waitingCreation)
        m_waitingCreation = nullptr;
    if (painter == m_pressedPlaced)
        m_pressedPlaced = nullptr;
    disconnect(painter, nullptr, m_labels, nullptr);
    disconnect(painter, nullptr, this, nullptr);
    for (Label* label : painter->labels()) {
        m_textShifts.remove(label);
        disconnect(label, nullptr, this, nullptr);
    }
}

void OverlayItem::removeOverlay(Overlay* overlay)
{
    for (OverlayImpl* painter : qAsConst(m_overlays)) {
        if (painter->overlay().data() == overlay) {
            removeStep(painter);
            delete painter;
            emit overlaysChanged();
            repaint();
            return;
        }
    }
}

void OverlayItem::removeOverlay(const QString& name)
{
    if (OverlayImpl* painter = byName(name)) {
        removeStep(painter);
        delete painter;
        emit overlaysChanged();
        repaint();
    }
}

void OverlayItem::removeSelectedOverlay()
{
    if (OverlayImpl* painter = m_selected) {
        removeStep(painter);
        delete painter;
        emit overlaysChanged();
        repaint();
    }
}

void OverlayItem::startCreating(OverlayImpl* painter)
{
    m_pressedPlaced = nullptr;
    if (m_waitingCreation) {
        select(m_waitingCreation);
        m_waitingCreation = nullptr;
    }
    if (m_selected && m_selected->isCreating())
        finishOverlayCreation();
    // What the user draws is a new mark with an identity of its own.
    if (const QSharedPointer<Overlay> made = painter->overlay())
        made->setId(QUuid::createUuid().toString(QUuid::WithoutBraces));
    painter->startCreation();
    addStep(painter);
    select(painter);
}

void OverlayItem::addLandmark(const QString& name) { startCreating(new LandmarkOverlayImpl(name, this)); }
void OverlayItem::addSpline(const QString& name) { startCreating(new SplineOverlayImpl(name, this)); }
void OverlayItem::addSpline(const QString& name, const QVector<QString>& keypointNames, bool skeleton)
{
    auto* painter = new SplineOverlayImpl(name, keypointNames, this);
    painter->setSkeletonMode(skeleton);
    startCreating(painter);
}

void OverlayItem::setSplineKeypointPos(const QString& splineName, const QString& keypointName, const QVector2D& position)
{
    if (auto* spline = qobject_cast<SplineOverlayImpl*>(byName(splineName))) {
        spline->setNamedKeypointPosition(keypointName, position);
        repaint();
    }
}

void OverlayItem::setSplineSkeletonType(const QString& name, bool skeleton)
{
    if (auto* spline = qobject_cast<SplineOverlayImpl*>(byName(name)))
        spline->setSkeletonMode(skeleton);
}

void OverlayItem::editCurrentSkeletonPoint(const QString& name, bool add)
{
    auto* spline = qobject_cast<SplineOverlayImpl*>(byName(name));
    if (spline && spline->skeletonMode()) {
        spline->editCurrentSkeletonPoint(add);
        repaint();
    }
}

void OverlayItem::addLength(const QString& name) { startCreating(new SingleLengthOverlayImpl(name, this)); }
void OverlayItem::addMultiLength(const QString& name, const QString& strTotal)
{
    auto* painter = new LengthOverlayImpl(name, this);
    painter->setTranslatedTotal(strTotal);
    startCreating(painter);
}
void OverlayItem::addEllipse() { startCreating(new EllipseOverlayImpl(this)); }
void OverlayItem::addAngle() { startCreating(new AngleOverlayImpl(this)); }
void OverlayItem::addRectangle() { startCreating(new RectangleOverlayImpl(this)); }
void OverlayItem::addLine() { startCreating(new EditableLineOverlayImpl(this)); }
void OverlayItem::addFreeDraw() { startCreating(new FreeDrawOverlayImpl(this)); }
void OverlayItem::addMemo() { startCreating(new MemoOverlayImpl(this)); }

void OverlayItem::finishOverlayCreation()
{
    OverlayImpl* painter = m_selected;
    if (!painter || !painter->isCreating())
        return;
    if (!painter->finishCreation()) {
        removeStep(painter);
        delete painter;
        painter = nullptr;
    }
    select(nullptr);
    if (painter) {
        emit overlaysChanged();
        emit overlayCreated(painter->overlay().data());
    }
}

void OverlayItem::cancelCreatingOverlay()
{
    // A spline under creation takes back its last key point; a finished one
    // that happens to be selected keeps its points.
    auto* spline = qobject_cast<SplineOverlayImpl*>(m_selected);
    if (spline && spline->isCreating()) {
        if (!spline->removeLastKeypoint()) {
            removeStep(spline);
            delete spline;
            emit overlayCreatingCanceled();
        }
        repaint();
        return;
    }
    if (m_selected && m_selected->isCreating()) {
        finishOverlayCreation();
        emit overlayCreatingCanceled();
        m_cursor->restoreOverrideCursor();
        repaint();
    }
}

void OverlayItem::select(OverlayImpl* painter)
{
    if (painter == m_selected)
        return;
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = painter;
    if (painter)
        painter->setSelected(true);
    emit selectedOverlayChanged(selectedOverlay());
}

OverlayImpl* OverlayItem::byName(const QString& name) const
{
    for (OverlayImpl* painter : m_overlays) {
        const QSharedPointer<Overlay> data = painter->overlay();
        if (data && data->name() == name)
            return painter;
    }
    return nullptr;
}

void OverlayItem::setAllVisible(bool visible)
{
    for (OverlayImpl* painter : qAsConst(m_overlays))
        painter->setVisible(visible);
    repaint();
}

template <class Painter> void OverlayItem::setKindVisible(bool visible)
{
    for (OverlayImpl* painter : qAsConst(m_overlays))
        if (qobject_cast<Painter*>(painter))
            painter->setVisible(visible);
    repaint();
}

void OverlayItem::setAngleVisible(bool visible) { setKindVisible<AngleOverlayImpl>(visible); }
void OverlayItem::setEllipseVisible(bool visible) { setKindVisible<EllipseOverlayImpl>(visible); }
void OverlayItem::setFreeDrawVisible(bool visible) { setKindVisible<FreeDrawOverlayImpl>(visible); }
void OverlayItem::setIncisedSplineVisible(bool visible) { setKindVisible<IncisedSplineOverlayImpl>(visible); }
void OverlayItem::setLandmarkVisible(bool visible) { setKindVisible<LandmarkOverlayImpl>(visible); }
void OverlayItem::setLengthVisible(bool visible) { setKindVisible<SingleLengthOverlayImpl>(visible); }
void OverlayItem::setLineVisible(bool visible) { setKindVisible<EditableLineOverlayImpl>(visible); }
void OverlayItem::setMemoVisible(bool visible) { setKindVisible<MemoOverlayImpl>(visible); }
void OverlayItem::setMultiLengthVisible(bool visible) { setKindVisible<LengthOverlayImpl>(visible); }
void OverlayItem::setPolygonVisible(bool visible) { setKindVisible<PolygonOverlayImpl>(visible); }
void OverlayItem::setRectangleVisible(bool visible) { setKindVisible<RectangleOverlayImpl>(visible); }
void OverlayItem::setSimpleArcVisible(bool visible) { setKindVisible<SimpleArcOverlayImpl>(visible); }
void OverlayItem::setSimpleLineVisible(bool visible) { setKindVisible<SimpleLineOverlayImpl>(visible); }
void OverlayItem::setSimpleTextVisible(bool visible) { setKindVisible<SimpleTextOverlayImpl>(visible); }
void OverlayItem::setSplineVisible(bool visible) { setKindVisible<SplineOverlayImpl>(visible); }
void OverlayItem::setTextInfoVisible(bool visible) { setKindVisible<TextInfoOverlayImpl>(visible); }

void OverlayItem::setVisible(const QString& name, bool visible)
{
    if (OverlayImpl* painter = byName(name)) {
        painter->setVisible(visible);
        repaint();
    }
}

bool OverlayItem::getVisible(const QString& name) const
{
    const OverlayImpl* painter = byName(name);
    return painter && painter->isVisible();
}

void OverlayItem::setEnabled(const QString& name, bool enabled)
{
    if (OverlayImpl* painter = byName(name))
        painter->overlay()->setEnabled(enabled);
}

void OverlayItem::setSelected(const QString& name, bool selected)
{
    OverlayImpl* painter = byName(name);
    if (!painter || !painter->overlay()->enabled())
        return;
    select(selected ? painter : nullptr);
    repaint();
}

Overlay* OverlayItem::selectedOverlay() const { return m_selected ? m_selected->overlay().data() : nullptr; }

Overlay* OverlayItem::hoveredOverlay() const { return m_hovered ? m_hovered->overlay().data() : nullptr; }

float OverlayItem::pixelScale() const { return m_renderer->pixelScale(); }

void OverlayItem::setPixelScale(float pixelScale)
{
    if (pixelScale == m_renderer->pixelScale())
        return;
    m_renderer->setPixelScale(pixelScale);
    m_markRenderer->setPixelScale(pixelScale);
    repaint();
}

void OverlayItem::repaint()
{
    m_renderer->clear();
    m_markRenderer->clear();
    for (OverlayImpl* painter : qAsConst(m_overlays))
        painter->paint(qobject_cast<LandmarkOverlayImpl*>(painter) ? m_markRenderer : m_renderer);
    m_renderer->update();
    m_markRenderer->update();
}

void OverlayItem::setEraserOverlayEnabled(bool enable)
{
    m_eraserOverlayEnabled = enable;
    if (!enable)
        m_cursor->restoreOverrideCursor();
}

void OverlayItem::resetPatientInfoPos(const QVector2D& position)
{
    for (OverlayImpl* painter : qAsConst(m_overlays)) {
        if (auto* info = qobject_cast<TextInfoOverlayImpl*>(painter)) {
            // The box pads its text by 8 x 7 screen pixels, so many units
            // less as the host is scaled up.
            const QRectF box = info->label()->screenRect();
            const float unit = pixelScale();
            info->resetPosition(position
                                + QVector2D(float(box.width() / 2) - 8.0f * unit, float(box.height() / 2) - 7.0f * unit));
            repaint();
            return;
        }
    }
}

void OverlayItem::setCurrentEditingMemoText(const QString& text)
{
    if (auto* memo = qobject_cast<MemoOverlayImpl*>(m_selected))
        memo->setText(text);
}

void OverlayItem::adjustOverlayLabelPosition(const QVector<QSharedPointer<Overlay>>& overlays)
{
    QVector<OverlayImpl*> painters;
    for (const QSharedPointer<Overlay>& data : overlays) {
        for (OverlayImpl* painter : qAsConst(m_overlays)) {
            if (painter->overlay() == data) {
                painters << painter;
                break;
            }
        }
    }
    disperseOverlapedRect(painters);
}

// The painter's label rectangle with the paddings the delegate draws: they
// are screen pixels, so host units at the host's scale; the name line has
// no bottom padding. A text on a plate takes its plate (4 and 5 pixels inside
// the box) and two pixels around it, so that two plates keep a gap.
QRectF OverlayItem::overlapRect(OverlayImpl* painter) const
{
    const QRectF rect = painter->labelRect();
    const QVector<Label*> own = painter->labels();
    if (!(rect.width() > 0 && rect.height() > 0) || own.size() != 1)
        return rect;
    const Label* label = own.first();
    const double s = scale() > 0 ? scale() : 1.0;
    const bool secondLine = label->nameEnable() && !label->name().isEmpty() && !label->text().isEmpty()
        && label->name() != QLatin1String("PatientInfoOverlay");
    const QRectF box = label->screenRect();
    const QRectF inside = label->backed()
        ? box.adjusted(2 / s, 3 / s, -2 / s, secondLine ? 2 / s : -3 / s)
        : box.adjusted(8 / s, 7 / s, -8 / s, secondLine ? 0.0 : -7 / s);
    return inside.width() > 0 && inside.height() > 0 ? inside : rect;
}

bool OverlayItem::hasOverlapped(const QVector<OverlayImpl*>& painters) const
{
    for (int i = 0; i < painters.size(); ++i) {
        const QRectF a = overlapRect(painters[i]);
        if (!(a.width() > 0 && a.height() > 0))
            continue;
        for (int j = 0; j < painters.size(); ++j) {
            if (i == j)
                continue;
            const QRectF b = overlapRect(painters[j]);
            if (b.width() > 0 && b.height() > 0 && isRectOverlapped(a, b))
                return true;
        }
    }
    return false;
}

void OverlayItem::disperseOverlapedRect(const QVector<OverlayImpl*>& painters)
{
    if (!hasOverlapped(painters))
        return;
    for (int pass = 0; pass < 5; ++pass) {
        for (int i = 0; i < painters.size(); ++i) {
            const QVector<Label*> own = painters[i]->labels();
            if (own.size() != 1)
                continue;
            Label* label = own.first();
            bool moved = false;
            for (int j = 0; j < i; ++j) {
                const QVector<Label*> other = painters[j]->labels();
                if (other.size() != 1)
                    continue;
                const QVector2D d = getRectIntersect(other.first()->screenRect(), label->screenRect());
                if (d.y() != 0.0f && !moved) {
                    label->setPosition(label->position() + QVector2D(0, d.y()));
                    moved = true;
                } else if (d.x() != 0.0f) {
                    label->setPosition(label->position() + QVector2D(d.x(), 0));
                    moved = false;
                }
            }
        }
        if (!hasOverlapped(painters))
            return;
    }
}

void OverlayItem::itemComponentCompleted()
{
    QQuickItem* frame = parentItem();
    while (frame && frame->objectName() != QLatin1String("view2dClientFrame"))
        frame = frame->parentItem();
    if (!frame)
        return;
    for (QQuickItem* child : frame->childItems()) {
        if (child->objectName() != QLatin1String("imageRenderingItem"))
            continue;
        for (QQuickItem* grandChild : child->childItems()) {
            auto* background = qobject_cast<OverlayBackgroundItem*>(grandChild);
            if (!background)
                continue;
            connect(background, &OverlayBackgroundItem::signalMousePressEvent, this,
                    [this, background](QMouseEvent* e) { slotBgMousePressEvent(background, e); });
            connect(background, &OverlayBackgroundItem::signalMouseMoveEvent, this,
                    [this, background](QMouseEvent* e) { slotBgMouseMoveEvent(background, e); });
            connect(background, &OverlayBackgroundItem::signalMouseReleaseEvent, this,
                    [this, background](QMouseEvent* e) { slotBgMouseReleaseEvent(background, e); });
            connect(background, &OverlayBackgroundItem::signalHoverMoveEvent, this,
                    [this, background](QHoverEvent* e) { slotBgHoverMoveEvent(background, e); });
            connect(background, &OverlayBackgroundItem::signalHoverEnterEvent, this,
                    [this, background](QHoverEvent* e) { slotBgHoverEnterEvent(background, e); });
            connect(background, &OverlayBackgroundItem::signalHoverLeaveEvent, this,
                    [this, background](QHoverEvent* e) { slotBgHoverLeaveEvent(background, e); });
            connect(this, &QQuickItem::enabledChanged, background, [this, background] { background->setEnabled(isEnabled()); });
        }
    }
}

QVector2D OverlayItem::mapped(QQuickItem* source, const QPointF& point) const
{
    return whole(mapFromItem(source, point));
}

void OverlayItem::slotBgMousePressEvent(QQuickItem* source, QMouseEvent* e) { onPress(e, mapped(source, e->localPos())); }
void OverlayItem::slotBgMouseMoveEvent(QQuickItem* source, QMouseEvent* e) { onMove(e, mapped(source, e->localPos())); }
void OverlayItem::slotBgMouseReleaseEvent(QQuickItem* source, QMouseEvent* e) { onRelease(e, mapped(source, e->localPos())); }
void OverlayItem::slotBgHoverMoveEvent(QQuickItem* source, QHoverEvent* e) { onHoverMove(e, mapped(source, e->posF())); }
void OverlayItem::slotBgHoverEnterEvent(QQuickItem*, QHoverEvent* e) { onHoverEnter(e); }
void OverlayItem::slotBgHoverLeaveEvent(QQuickItem*, QHoverEvent* e) { onHoverLeave(e); }

void OverlayItem::mousePressEvent(QMouseEvent* e) { onPress(e, whole(e->localPos())); }
void OverlayItem::mouseMoveEvent(QMouseEvent* e) { onMove(e, whole(e->localPos())); }
void OverlayItem::mouseReleaseEvent(QMouseEvent* e) { onRelease(e, whole(e->localPos())); }
void OverlayItem::hoverEnterEvent(QHoverEvent* e) { onHoverEnter(e); }
void OverlayItem::hoverMoveEvent(QHoverEvent* e) { onHoverMove(e, whole(e->posF())); }
void OverlayItem::hoverLeaveEvent(QHoverEvent* e) { onHoverLeave(e); }

QVector<OverlayItem::SHit> OverlayItem::hitTest(const QVector2D& p) const
{
    QVector<SHit> hits;
    bool landmarkHandle = false;
    for (OverlayImpl* painter : m_overlays) {
        const QSharedPointer<Overlay> data = painter->overlay();
        if ((data && !data->enabled()) || !painter->isVisible())
            continue;
        if (const int part = painter->hitTest(p)) {
            hits.append({painter, part});
            landmarkHandle = landmarkHandle || (part == OverlayImpl::HitHandle && qobject_cast<LandmarkOverlayImpl*>(painter));
        }
    }
    // A value text over a landmark's mark leaves the press to the landmark.
    if (landmarkHandle)
        hits.erase(std::remove_if(hits.begin(), hits.end(),
                                  [](const SHit& hit) {
                                      return qobject_cast<SimpleTextOverlayImpl*>(hit.painter)
                                          && !qobject_cast<TextInfoOverlayImpl*>(hit.painter);
                                  }),
                   hits.end());
    return hits;
}

float OverlayItem::markDistance(OverlayImpl* painter, const QVector2D& p) const
{
    const QSharedPointer<Overlay> data = painter->overlay();
    if (qobject_cast<LandmarkOverlayImpl*>(painter)) {
        if (auto* landmark = qobject_cast<LandmarkOverlay*>(data.data()))
            return (landmark->anchor() - p).length();
    } else if (auto* spline = qobject_cast<SplineOverlay*>(data.data())) {
        const QVector<QVector2D> keypoints = spline->keypoints();
        const int index = splinekeypoints::nearest(keypoints, p);
        if (index >= 0)
            return (keypoints[index] - p).length();
    }
    return -1.0f;
}

QVector<OverlayItem::SHit> OverlayItem::nearestFirst(QVector<SHit> hits, const QVector2D& p) const
{
    const auto key = [this, &p](const SHit& hit) {
        const float distance = markDistance(hit.painter, p);
        return distance < 0.0f ? std::numeric_limits<float>::max() : distance;
    };
    std::stable_sort(hits.begin(), hits.end(), [&key](const SHit& a, const SHit& b) { return key(a) < key(b); });
    return hits;
}

// Which overlay a left press at p means, by the hits and the selection S.
// A mark is a landmark's cross or a curve's key point, hit on its handle;
// "as near" is within kPressTie of the nearest other mark.
//
//   hits                     | selection                      | the press goes to
//   -------------------------+--------------------------------+--------------------------
//   any                      | a landmark waiting for a click | the nearest placed mark, else S
//   any                      | another overlay being drawn    | S
//   none                     | any                            | nothing
//   one                      | any                            | that overlay
//   several, no other mark   | S hit                          | S
//   several                  | S hit, its mark as near        | S
//   several                  | S hit, another mark nearer     | the nearest mark
//   several                  | S hit off its mark, a mark hit | that mark (nearest first)
//   several, no mark hit     | S hit (a label, a line)        | S
//   several, nearest a curve | S not hit, or none             | that curve's key point
//   several, a nearest mark  | S not hit, or none             | that mark (a curve's body is no mark)
//   several, marks as near   | S not hit, or none             | the chooser, nearest first
//   several, < 2 landmarks   | S not hit, or none             | the landmark, else the first but a value text
OverlayItem::SPressTarget OverlayItem::pressTarget(const QVector<SHit>& hits, const QVector2D& p) const
{
    // Only a tie: the same distance but for the float's rounding.
    constexpr float kPressTie = 1e-3f;
    const auto isCurve = [](OverlayImpl* painter) {
        return qobject_cast<SplineOverlayImpl*>(painter) || qobject_cast<IncisedSplineOverlayImpl*>(painter);
    };
    OverlayImpl* nearest = nullptr;
    float best = 0.0f;
    bool selectedHit = false;
    float selectedMark = -1.0f;
    QVector<float> marks;
    for (const SHit& hit : hits) {
        const bool selected = hit.painter == m_selected;
        selectedHit = selectedHit || selected;
        if (hit.part != OverlayImpl::HitHandle || hit.painter->isCreating())
            continue;
        const float distance = markDistance(hit.painter, p);
        if (distance < 0.0f)
            continue;
        if (selected) {
            selectedMark = distance;
        } else {
            marks.append(distance);
            if (!nearest || distance < best) {
                nearest = hit.painter;
                best = distance;
            }
        }
    }
    // Marks other than the selection's as near as the nearest.
    const auto asNear = std::count_if(marks.cbegin(), marks.cend(), [best](float d) { return d < best + kPressTie; });

    SPressTarget target;
    if (m_selected && m_selected->isCreating()) {
        target.painter = nearest && qobject_cast<LandmarkOverlayImpl*>(m_selected) ? nearest : m_selected;
    } else if (hits.size() == 1) {
        target.painter = hits.first().painter;
    } else if (hits.size() > 1 && selectedHit) {
        bool nearer = false;
        // A mark under the press beats the selection's label or line.
        if (nearest)
            nearer = selectedMark < 0.0f || best + kPressTie < selectedMark;
        target.painter = nearer ? nearest : m_selected;
    } else if (hits.size() > 1) {
        // The nearest mark is pressed; only marks as near need the chooser,
        // which offers landmarks only: a curve's key point is taken at once.
        // Without two landmarks under the press there is nothing to choose:
        // the landmark, else the first overlay that is no value text (a
        // length or angle under a value's text) takes it.
        const auto landmarks = std::count_if(hits.cbegin(), hits.cend(), [](const SHit& hit) {
            return qobject_cast<LandmarkOverlayImpl*>(hit.painter) != nullptr;
        });
        if (nearest && (isCurve(nearest) || asNear == 1)) {
            target.painter = nearest;
        } else if (landmarks >= 2) {
            target.chooser = nearestFirst(hits, p);
        } else {
            const auto taken = std::find_if(hits.cbegin(), hits.cend(), [landmarks](const SHit& hit) {
                return landmarks ? qobject_cast<LandmarkOverlayImpl*>(hit.painter) != nullptr
                                 : !qobject_cast<SimpleTextOverlayImpl*>(hit.painter);
            });
            target.painter = taken != hits.cend() ? taken->painter : hits.first().painter;
        }
    }
    return target;
}

bool OverlayItem::pastDragDistance(const QVector2D& p) const
{
    const QPointF moved = mapToScene(p.toPointF()) - mapToScene(m_pressPos.toPointF());
    return moved.manhattanLength() >= QGuiApplication::styleHints()->startDragDistance();
}

void OverlayItem::onPress(QMouseEvent* event, const QVector2D& p)
{
    const qint64 elapsed = m_pressTimer.restart();
    // Where it was pressed, whether or not a move came there first.
    m_lastPos = p;
    const bool doubleClick = elapsed < 500 && (m_pressPos - p).length() < 20.0f;
    m_pressPos = p;
    event->setAccepted(false);
    const QVector<SHit> hits = hitTest(p);
    m_pressedPlaced = nullptr;
    m_pressChooser = false;

    if (event->buttons() & Qt::RightButton) {
        if (event->modifiers() == Qt::ShiftModifier)
            return;
        if (m_selected && m_selected->isCreating()) {
            cancelCreatingOverlay();
            event->accept();
        } else if (m_selected && !hits.isEmpty()) {
            if (m_selected->hitTest(p) != OverlayImpl::HitNone) {
                if (auto* landmark = qobject_cast<LandmarkOverlayImpl*>(m_selected)) {
                    if (m_landmarkRotateCursorEnable)
                        m_cursor->setOverrideCursor(OverrideCursor::RotatingCursor);
                    landmark->setDragButton(Qt::RightButton);
                    landmark->mousePress(p, doubleClick);
                } else if (auto* spline = qobject_cast<SplineOverlayImpl*>(m_selected)) {
                    if (spline->skeletonMode())
                        spline->requestSkeletonContextMenu(p.toPointF(), spline->hitTest(p));
                }
            }
            event->accept();
        }
        return;
    }

    if (m_selected && m_selected->isCreating()) {
        // On a placed mark (a landmark, a curve's key point) the next event
        // decides: a move drags the nearest one, a release places the new
        // landmark here.
        OverlayImpl* target = pressTarget(hits, p).painter;
        m_pressedPlaced = target != m_selected ? target : nullptr;
        m_pressDoubleClick = doubleClick;
        if (!m_pressedPlaced)
            m_selected->mousePress(p, doubleClick);
        event->accept();
        repaint();
        return;
    }
    const SPressTarget target = pressTarget(hits, p);
    if (target.painter) {
        select(target.painter);
        target.painter->mousePress(p, doubleClick);
        event->accept();
    } else {
        select(nullptr);
        if (!target.chooser.isEmpty()) {
            m_pressChooser = true;
            QStringList names;
            for (const SHit& hit : target.chooser)
                names << hit.painter->overlay()->name();
            emit overlaysUnderCursor(names);
            event->accept();
        }
    }
    m_lastPos = p;
    repaint();
}

void OverlayItem::onMove(QMouseEvent* event, const QVector2D& p)
{
    if (OverlayImpl* placed = m_pressedPlaced) {
        // A press a pixel or two beside the mark still places the waiting landmark.
        if (event->buttons() != Qt::LeftButton || !pastDragDistance(p))
            return;
        // The waiting landmark is selected again on release.
        m_pressedPlaced = nullptr;
        m_waitingCreation = m_selected;
        select(placed);
        placed->mousePress(m_pressPos, m_pressDoubleClick);
        m_lastPos = m_pressPos;
    }
    const QVector2D delta = p - m_lastPos;
    m_lastPos = p;
    if (m_selected && event->buttons() == Qt::LeftButton)
        m_selected->mouseMove(p, delta);
    if (m_selected && event->buttons() == Qt::RightButton && qobject_cast<LandmarkOverlayImpl*>(m_selected))
        m_selected->mouseMove(p, delta);
    if (m_selected && m_selected->isCreating() && m_selected->isCreationComplete())
        finishOverlayCreation();
    repaint();
}

void OverlayItem::onRelease(QMouseEvent* event, const QVector2D& p)
{
    if (m_pressedPlaced) {
        m_pressedPlaced = nullptr;
        if (m_selected && m_selected->isCreating())
            m_selected->mousePress(m_pressPos, m_pressDoubleClick);
    }
    if (m_selected)
        m_selected->mouseRelease(p);
    if (m_selected && m_selected->isCreating() && m_selected->isCreationComplete())
        finishOverlayCreation();
    const float moved = (m_pressPos - m_lastPos).length();
    if (m_selected && event->button() == Qt::RightButton && moved < 1.0f)
        emit requestOverlayContextMenu(selectedOverlay(), QVector2D(event->globalPos()));
    if (auto* landmark = qobject_cast<LandmarkOverlayImpl*>(m_selected)) {
        const QString name = landmark->overlay()->name();
        if (!landmark->labelOnlyDrag()) {
            if (moved >= 1.0f)
                emit landmarkDraggingFinished(landmark->dragButton(), p, name);
            else
                emit landmarkDraggedNotChangePos(landmark->dragButton(), p, name);
        }
        if (landmark->overlay()->enabled())
            m_cursor->restoreOverrideCursor();
        landmark->setDragButton(Qt::LeftButton);
        landmark->setLabelOnlyDrag(false);
    }
    if (OverlayImpl* waiting = m_waitingCreation) {
        m_waitingCreation = nullptr;
        if (waiting->isCreating()) {
            select(waiting);
            repaint();
            return;
        }
    }
    // The chooser of a press that met marks as near: where the press was,
    // the nearest to it taken and listed first.
    const QVector<SHit> hits = m_pressChooser ? hitTest(m_pressPos) : QVector<SHit>();
    m_pressChooser = false;
    if (!m_selected && hits.size() > 1) {
        QStringList names;
        OverlayImpl* first = nullptr;
        for (const SHit& hit : nearestFirst(hits, m_pressPos)) {
            if (!qobject_cast<LandmarkOverlayImpl*>(hit.painter))
                continue;
            names << hit.painter->overlay()->name();
            if (!first)
                first = hit.painter;
        }
        if (first)
            select(first);
        if (names.size() > 1)
            emit landmarksUnderCursor(names, mapToGlobal(m_pressPos.toPointF()).toPoint());
    }
    repaint();
}

void OverlayItem::onHoverMove(QHoverEvent*, const QVector2D& p)
{
    const QVector2D delta = p - m_lastPos;
    m_lastPos = p;
    if (m_selected && m_selected->isCreating()) {
        m_selected->mouseMove(p, delta);
        if (m_selected->isCreationComplete())
            finishOverlayCreation();
        repaint();
        return;
    }
    // The overlay a press here would take.
    OverlayImpl* candidate = pressTarget(hitTest(p), p).painter;
    for (OverlayImpl* painter : qAsConst(m_overlays)) {
        if (painter == candidate)
            painter->hoverMove(p, delta);
        else
            painter->hoverLeave();
    }
    changeHover(candidate, QVector2D(mapToGlobal(p.toPointF())));
    repaint();
}

void OverlayItem::changeHover(OverlayImpl* painter, const QVector2D& globalPos)
{
    if (painter == m_hovered)
        return;
    if (!m_eraserOverlayEnabled) {
        // Memo painters keep their own cursors.
        const auto movable = [](OverlayImpl* p) {
            return p && p->overlay() && p->overlay()->enabled() && !qobject_cast<MemoOverlayImpl*>(p);
        };
        if (movable(m_hovered))
            m_cursor->restoreOverrideCursor();
        if (movable(painter))
            m_cursor->setOverrideCursor(OverrideCursor::MoveAxisCursor);
    }
    m_hovered = painter;
    m_hoverGlobalPos = globalPos;
    emit hoveredOverlayChanged(hoveredOverlay(), m_hoverGlobalPos);
}

void OverlayItem::onHoverEnter(QHoverEvent*)
{
    if (m_eraserOverlayEnabled) {
        m_cursor->setOverrideCursorCheckCurrent(OverrideCursor::EraserCursor);
        return;
    }
    if (!m_selected || !m_selected->isCreating())
        return;
    OverrideCursor::CursorShape shape = OverrideCursor::ArrowCursor;
    if (qobject_cast<AngleOverlayImpl*>(m_selected))
        shape = OverrideCursor::AngleToolCursor;
    else if (qobject_cast<LengthOverlayImpl*>(m_selected))
        shape = OverrideCursor::LengthToolCursor;
    else if (qobject_cast<FreeDrawOverlayImpl*>(m_selected))
        shape = OverrideCursor::FreedrawToolCursor;
    else if (auto* memo = qobject_cast<MemoOverlayImpl*>(m_selected)) {
        // Typing into a memo again keeps the current cursor.
        if (memo->isEditingAgain())
            return;
        shape = OverrideCursor::MemoToolCursor;
    } else if (qobject_cast<FigureOverlayImpl*>(m_selected))
        shape = OverrideCursor::FigureCursor;
    m_cursor->setOverrideCursorCheckCurrent(shape);
}

void OverlayItem::onHoverLeave(QHoverEvent*)
{
    for (OverrideCursor::CursorShape shape :
         {OverrideCursor::EraserCursor, OverrideCursor::AngleToolCursor, OverrideCursor::LengthToolCursor,
          OverrideCursor::FreedrawToolCursor, OverrideCursor::FigureCursor, OverrideCursor::MemoToolCursor,
          OverrideCursor::ArrowCursor, OverrideCursor::MoveAxisCursor}) {
        if (m_cursor->restoreOverrideCursor(shape))
            break;
    }
    m_hovered = nullptr;
}

void OverlayItem::requestShowMemoPreset(float x, float y)
{
    if (!qobject_cast<MemoOverlayImpl*>(m_selected))
        return;
    emit requestShowContextMenu(QStringLiteral("memo"), QStringLiteral("requestMemoPreset"),
                                mapToGlobal(QPointF(int(x), int(y))).toPoint());
}
