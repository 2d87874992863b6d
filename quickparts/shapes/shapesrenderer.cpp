/*
 * Collects shapes in one list per kind and passes them to a render node when the scene graph asks
 * for the next frame. The lists are implicitly shared between item and node, so passing them on
 * copies no shapes. Adding a shape does not schedule a repaint; clear() does, so a client calls
 * clear() first and then adds its picture.
 */
#include "shapes/shapesrenderer.h"

#include "shapes/shapesrendererbackend.h"

namespace {

// A list still shared with the render node is swapped for an empty one of the
// same capacity, so the node's copy is neither copied nor disturbed.
template <class T> void emptyKeepingCapacity(QVector<T>& list)
{
    // On an unshared list resize(0) keeps the allocation, so refilling it needs no new memory.
    if (list.isDetached()) {
        list.resize(0);
        return;
    }
    QVector<T> fresh;
    fresh.reserve(list.capacity());
    list.swap(fresh);
}

template <class T> void handOver(QVector<T>& target, const QVector<T>& source)
{
    // The assignment shares the data; the item's next append to that list detaches it and leaves
    // the node's shapes as they were.
    if (!target.isSharedWith(source))
        target = source;
}

} // namespace

Shapes::ShapesRenderer::ShapesRenderer(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
}

Shapes::ShapesRenderer::~ShapesRenderer() = default;

void Shapes::ShapesRenderer::addLine(const Line& line) { m_lines.append(line); }

void Shapes::ShapesRenderer::addRectangle(const Rectangle& rectangle)
{
    if (rectangle.fillColor.alpha() > 0)
        m_rectangles.append(rectangle);
    if (rectangle.lineColor.alpha() <= 0)
        return;
    // Half the line width in item units: width 4 at pixel scale 0.5 gives h = 1, so the left line
    // of a rectangle from (0, 0) to (10, 6) runs at x = 1. The inset points inwards only if p1 has
    // the smaller coordinates. The scale is read at this moment, so it has to be set before
    // rectangles are added.
    const float h = float(double(m_pixelScale) * (double(rectangle.width) * 0.5));
    const float x1 = rectangle.p1.x(), y1 = rectangle.p1.y();
    const float x2 = rectangle.p2.x(), y2 = rectangle.p2.y();
    const QVector2D ends[4][2] = {
        {{x1 + h, y1}, {x1 + h, y2}},
        {{x1, y1 + h}, {x2, y1 + h}},
        {{x2 - h, y2}, {x2 - h, y1}},
        {{x2, y2 - h}, {x1, y2 - h}},
    };
    for (const auto& end : ends) {
        Line line;
        line.color = rectangle.lineColor;
        line.p1 = end[0];
        line.p2 = end[1];
        line.z = rectangle.z;
        line.width = rectangle.width;
        line.stipplePeriod = rectangle.stipplePeriod;
        line.stippleLength = rectangle.stippleLength;
        m_lines.append(line);
    }
}

void Shapes::ShapesRenderer::addArc(const Arc& arc) { m_arcs.append(arc); }

void Shapes::ShapesRenderer::addSpline(const Spline& spline) { m_splines.append(spline); }

void Shapes::ShapesRenderer::addPolygon(const Polygon& polygon) { m_polygons.append(polygon); }

void Shapes::ShapesRenderer::clear()
{
    emptyKeepingCapacity(m_lines);
    emptyKeepingCapacity(m_rectangles);
    emptyKeepingCapacity(m_arcs);
    emptyKeepingCapacity(m_splines);
    emptyKeepingCapacity(m_polygons);
    update();
}

void Shapes::ShapesRenderer::setPixelScale(float pixelScale)
{
    if (pixelScale == m_pixelScale)
        return;
    m_pixelScale = pixelScale;
    update();
    emit pixelScaleChanged(pixelScale);
}

// Runs while the GUI thread is blocked, so the item's members can be read without a lock.
QSGNode* Shapes::ShapesRenderer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<ShapesRendererBackend*>(oldNode);
    if (!node)
        node = new ShapesRendererBackend(); // the scene graph owns it
    node->pixelScale = m_pixelScale;
    handOver(node->lines, m_lines);
    handOver(node->rectangles, m_rectangles);
    handOver(node->arcs, m_arcs);
    handOver(node->splines, m_splines);
    handOver(node->polygons, m_polygons);
    // The scene graph cannot see changes in the node's own lists, so it has to be told to redraw.
    node->markDirty(QSGNode::DirtyForceUpdate);
    return node;
}
