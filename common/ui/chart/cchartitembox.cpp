/*
 * Keeps a chart item's box, in scene coordinates, in step between m_rect, the graphics item's
 * position and the tracker. setRect writes to these in one call, and a drag leads back to it:
 * trackerMouseMove feeds the tracker and hands the tracker's new geometry to setRect. Mouse and
 * hover input is dropped unless isEditable(). The tracker gets its limits later, when onItemChange
 * sees the item first shown on a page. paintFrame draws the frame and the handles in the item's
 * own coordinates.
 */
#include "cchartitembox.h"

#include "cchartpage.h"
#include "ichartcontext.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

CChartItemBox::CChartItemBox(QGraphicsItem* item, CTracker::EMode trackerMode)
    : CChartItem(item)
    , m_tracker(trackerMode)
    , m_rect(item ? item->boundingRect() : QRectF())
{
}

QRectF CChartItemBox::getTrackerRect() const
{
    if (m_measuring || !m_item)
        return QRectF(0, 0, 0, 0);
    return m_item->mapRectFromScene(m_tracker.boundingRect());
}

QPainterPath CChartItemBox::getTrackerShape() const
{
    return m_item ? m_item->mapFromScene(m_tracker.handlesPath()) : QPainterPath();
}

QRectF CChartItemBox::getContentRect()
{
    // While this flag is set getTrackerRect() returns an empty rectangle, so a boundingRect() that
    // joins in the tracker's area yields the content alone. It must be cleared again before
    // returning, or the tracker area would stay empty.
    m_measuring = true;
    const QRectF rect = m_item ? m_item->boundingRect() : QRectF();
    m_measuring = false;
    return rect;
}

void CChartItemBox::onRectChanged(const QRectF&)
{
}

void CChartItemBox::setRect(QRectF rect)
{
    // A line of 100 x 0 becomes 100 x 1e-13: too thin to see, yet QRectF::isValid() holds, as that
    // needs both sides above zero.
    if (chartPage() && m_type == eTypeLineDraw) {
        // A horizontal or vertical line keeps a valid box.
        if (rect.height() == 0)
            rect.setHeight(double(1e-13f));
        if (rect.width() == 0)
            rect.setWidth(double(1e-13f));
    }
    m_rect = rect;
    if (m_item) {
        prepareBoxChange();
        m_item->setPos(rect.topLeft());
    }
    m_tracker.setGeometry(rect.topLeft(), rect.size());
    // The hook runs last of the geometry steps, so an override finds m_rect, the item's position
    // and the tracker already updated.
    onRectChanged(rect);
    notifyModified();
}

QPointF CChartItemBox::snapPoint(const QPointF& point) const
{
    CChartPage* page = chartPage();
    return page ? page->snapToGrid(point) : point;
}

void CChartItemBox::trackerMousePress(QGraphicsSceneMouseEvent* event)
{
    if (isEditable())
        m_tracker.onMousePress(event->button(), event->scenePos());
}

void CChartItemBox::trackerMouseRelease(QGraphicsSceneMouseEvent* event)
{
    if (isEditable())
        m_tracker.onMouseRelease(event->button(), event->scenePos());
}

void CChartItemBox::trackerMouseMove(QGraphicsSceneMouseEvent* event)
{
    if (!isEditable())
        return;
    QPointF point = event->scenePos();
    // Only a drag with the left button snaps to the grid; other moves pass the raw scene position.
    if (event->buttons() & Qt::LeftButton)
        point = snapPoint(point);
    if (m_tracker.onMouseMove(int(event->buttons()), point))
        setRect(QRectF(m_tracker.getPos(), m_tracker.getSize()));
}

void CChartItemBox::trackerHoverMove(QGraphicsSceneHoverEvent* event)
{
    if (!isEditable())
        return;
    CChartPage* page = chartPage();
    if (page && page->mode() == IChartContext::EMode::eNone)
        m_tracker.onHoverMove(event->scenePos());
}

void CChartItemBox::trackerHoverEnter(QGraphicsSceneHoverEvent*)
{
    if (isEditable() && m_item)
        m_item->update();
}

void CChartItemBox::trackerHoverLeave(QGraphicsSceneHoverEvent*)
{
    if (!isEditable())
        return;
    m_tracker.restoreCursor();
    if (m_item)
        m_item->update();
}

QVariant CChartItemBox::onItemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value)
{
    const QVariant result = CChartItem::onItemChange(change, value);
    // First shown on a page: made visible there, or added there while visible.
    const bool shown = (change == QGraphicsItem::ItemVisibleChange && value.toBool())
        || (change == QGraphicsItem::ItemSceneHasChanged && m_item && m_item->isVisible());
    // Runs once per item. setMinimumSize() only stores its value, so a size set after this point
    // does not reach the tracker from here.
    if (shown && m_firstShow && chartPage()) {
        m_firstShow = false;
        m_tracker.setBounds(chartPage()->pageRect());
        m_tracker.setMinimumSize(m_minimumSize);
    }
    return result;
}

void CChartItemBox::paintFrame(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (!painter || !m_item)
        return;
    painter->save();
    const QRectF frame = m_item->mapRectFromScene(m_rect);
    QColor highlight;
    const bool selected = option && (option->state & QStyle::State_Selected);
    if (selected)
        highlight = QColor(QStringLiteral("#00b383"));
    else if (option && (option->state & QStyle::State_MouseOver))
        highlight = QColor(QStringLiteral("#66ccb1"));
    CChartPage* page = chartPage();
    const bool rendering = page && page->isRendering();
    applyPenAndBrush(painter);
    // Highlight colours are for the screen only: rendering, a missing page or a chart type other
    // than 0 leaves the item's own pen in place. Selection wins over hovering.
    const bool highlighted = highlight.isValid() && !rendering && page && page->chartType() == 0;
    if (highlighted) {
        QPen pen(highlight);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
    }
    if (m_type != eTypeLineDraw && (hasFrame() || highlighted))
        painter->drawRect(frame);
    if (selected && !rendering) {
        const QColor colour(QStringLiteral("#00b383"));
        painter->setBrush(QBrush(colour, Qt::SolidPattern));
        painter->setPen(QPen(colour));
        m_tracker.paintHandles(painter, m_item);
    }
    painter->restore();
}
