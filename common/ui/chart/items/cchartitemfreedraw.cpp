/*
 * Draws a free-hand path on a chart page and keeps it in step with the item's box. A finished
 * scene path comes in through setPathFromScene, which splits it into a box and a path at the item
 * origin; a later change of the box arrives in onRectChanged and rescales the stored path. Mouse
 * and hover events go to the box's tracker first and then, except for moves, to Qt.
 */
#include "cchartitemfreedraw.h"

#include "cchartpage.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

CChartItemFreeDraw::CChartItemFreeDraw(QGraphicsItem* parent)
    : CChartItemFreeDraw(parent, CTracker::EMode::eBox, eTypeFreeDraw)
{
}

CChartItemFreeDraw::CChartItemFreeDraw(QGraphicsItem* parent, CTracker::EMode trackerMode, int type)
    : QGraphicsPathItem(parent)
    , CChartItemBox(this, trackerMode)
{
    setType(type);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    // Without setting data the pen keeps the values it already had. The line style maps to odd
    // widths: 1 gives 1, 2 gives 3, 3 gives 5.
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData()) {
        const auto* annotation = settings->getSharingSettingData()->getTools()->getAnnotation();
        m_borderStyle = Qt::SolidLine;
        // Settings without the annotation line give the thin line, never a negative width.
        m_borderWidth = 2 * qMax(1, annotation->getLineStyle()) - 1;
        m_borderColor = QColor(annotation->getStroke());
        m_borderOpacity = 1.0;
    }
}

QString CChartItemFreeDraw::getTypeName() const
{
    return QStringLiteral("Freedraw Annotation");
}

QRectF CChartItemFreeDraw::boundingRect() const
{
    return QGraphicsPathItem::boundingRect() | getTrackerRect();
}

QPainterPath CChartItemFreeDraw::shape() const
{
    QPainterPath result = path();
    // With the default odd-even rule, areas where the path and the tracker shape overlap would
    // cancel out and stop taking the mouse.
    result.setFillRule(Qt::WindingFill);
    result.addPath(getTrackerShape());
    return result;
}

void CChartItemFreeDraw::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    CChartPage* page = chartPage();
    if (page && page->isRenderingImage() && page->chartType() == 1)
        return;
    painter->save();
    applyPenAndBrush(painter);
    painter->drawPath(path());
    painter->restore();
    // paintFrame runs after the path, so the fill is switched off around it to keep the frame from
    // filling over the drawing. The real opacity must be put back before returning.
    const double fillOpacity = m_fillOpacity;
    m_fillOpacity = 0;
    paintFrame(painter, option, widget);
    m_fillOpacity = fillOpacity;
}

void CChartItemFreeDraw::setPathFromScene(const QPainterPath& scenePath)
{
    const QRectF bounds = scenePath.boundingRect();
    // The path is stored after the box, so it goes in unscaled whatever the box change did to the
    // old one. Bounds with the corner at (30, 40) move the path by (-30, -40).
    setRect(bounds);
    prepareGeometryChange();
    setPath(scenePath.translated(-bounds.topLeft()));
}

// Scales the stored path itself, so each call builds on the last. A 50 x 20 path in a 100 x 10 box
// gets factors 2 and 0.5. An empty box is skipped, since a zero factor would flatten the path for
// good, and a straight vertical or horizontal line keeps factor 1 in its flat direction, avoiding
// a division by zero.
void CChartItemFreeDraw::fitPathToBox()
{
    const QRectF box = m_rect;
    if (box.width() == 0 || box.height() == 0)
        return;
    const QRectF bounds = path().boundingRect();
    const qreal sx = bounds.width() == 0 ? 1 : box.width() / bounds.width();
    const qreal sy = bounds.height() == 0 ? 1 : box.height() / bounds.height();
    QTransform scale;
    scale.scale(sx, sy);
    prepareGeometryChange();
    setPath(scale.map(path()));
}

void CChartItemFreeDraw::onRectChanged(const QRectF&)
{
    fitPathToBox();
    if (CChartPage* page = chartPage())
        page->update();
}

void CChartItemFreeDraw::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverEnter(event);
    QGraphicsPathItem::hoverEnterEvent(event);
}

void CChartItemFreeDraw::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverMove(event);
    QGraphicsPathItem::hoverMoveEvent(event);
}

void CChartItemFreeDraw::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverLeave(event);
    QGraphicsPathItem::hoverLeaveEvent(event);
}

void CChartItemFreeDraw::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    trackerMousePress(event);
    QGraphicsPathItem::mousePressEvent(event);
}

void CChartItemFreeDraw::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Moving and resizing go through the tracker only, never Qt's own dragging.
    trackerMouseMove(event);
}

void CChartItemFreeDraw::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    trackerMouseRelease(event);
    QGraphicsPathItem::mouseReleaseEvent(event);
}

QVariant CChartItemFreeDraw::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // onItemChange sees the value first, and what it returns is what Qt goes on with.
    return QGraphicsPathItem::itemChange(change, onItemChange(change, value));
}
