/*
 * Runs the canvas that the tiles sit on: it derives the grid from the view size, adds tiles, and
 * offers snapping and clamping against that grid. A new view size recomputes the grid first and
 * then re-places each tile from its cells. Press, move and release events reach the tiles only in
 * edit mode.
 */
#include "clcscene.h"

#include "clclayout.h"
#include "clcmanager.h"

#include <QPainter>
#include <QWidget>
#include <QtMath>

namespace kalvora {

CLCScene::CLCScene(QObject* view, QWidget* owner, const QSize& viewSize)
    : QGraphicsScene(view)
    , m_owner(owner)
    , m_pManager(new CLCManager(view))
{
    setViewSize(viewSize);
}

void CLCScene::setViewSize(const QSize& size)
{
    const int width = size.width() - 2;
    const int height = size.height() - 2;
    // Integer halves keep the top-left on whole units: a view 1202 wide gives -600 to 600, one
    // 1201 wide gives -599 to 600. The tiles read the bounds back from the scene, so these members
    // are set before the loop.
    m_gridRect = QRectF(-(width / 2), -(height / 2), width, height);
    m_boundsRect = m_gridRect;
    m_cellSize = QSizeF(width / 12.0, height / 12.0);
    setSceneRect(m_gridRect);
    for (CLCLayout* tile : tiles())
        tile->fitToGrid(m_gridRect);
    update();
}

QList<CLCLayout*> CLCScene::tiles() const
{
    QList<CLCLayout*> list;
    for (QGraphicsItem* item : items()) {
        // The type check is what makes the static_cast valid.
        if (item->type() == CLCLayout::Type)
            list.append(static_cast<CLCLayout*>(item));
    }
    return list;
}

void CLCScene::addView(const SLayoutViewItem& entry)
{
    auto* tile = new CLCLayout(m_owner);
    tile->setViewEntry(entry, m_gridRect);
    tile->setModality(entry.getModality());
    addItem(tile); // the scene owns it
    clearSelection();
}

QPointF CLCScene::snapToGrid(const QPointF& point) const
{
    // A view no more than 2 units wide or high has no usable cell size to divide by.
    if (m_cellSize.width() <= 0 || m_cellSize.height() <= 0)
        return point;
    // Counts cells from the scene origin: with cells 100 wide, x 149 goes to 100 and 150 to 200.
    return QPointF(std::round(point.x() / m_cellSize.width()) * m_cellSize.width(),
                   std::round(point.y() / m_cellSize.height()) * m_cellSize.height());
}

QPointF CLCScene::clampToGrid(const QPointF& topLeft, const QRectF& rect) const
{
    qreal x = topLeft.x();
    qreal y = topLeft.y();
    if (x < m_gridRect.left())
        x = m_gridRect.left();
    if (y < m_gridRect.top())
        y = m_gridRect.top();
    // Shifts the box without shrinking it: with the right edge at 600, a box 300 wide at x 400
    // goes to 300.
    if (x + rect.width() > m_gridRect.right())
        x = m_gridRect.right() - rect.width();
    if (y + rect.height() > m_gridRect.bottom())
        y = m_gridRect.bottom() - rect.height();
    return QPointF(x, y);
}

void CLCScene::applyBoxAttributes(const SChartBoxAttribute& attributes)
{
    m_pManager->setBoxAttributes(attributes);
}

void CLCScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_editMode)
        QGraphicsScene::mousePressEvent(event);
}

void CLCScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_editMode)
        QGraphicsScene::mouseMoveEvent(event);
}

void CLCScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_editMode)
        QGraphicsScene::mouseReleaseEvent(event);
}

void CLCScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(m_gridRect, QColor(QStringLiteral("#A5A8AA")));
    painter->setPen(QPen(Qt::white, 1));
    // Thirteen lines each way, as both outer edges are drawn.
    for (int i = 0; i <= 12; ++i) {
        const qreal y = m_gridRect.top() + m_gridRect.height() * i / 12;
        painter->drawLine(QPointF(m_gridRect.left(), y), QPointF(m_gridRect.right(), y));
        const qreal x = m_gridRect.left() + m_gridRect.width() * i / 12;
        painter->drawLine(QPointF(x, m_gridRect.top()), QPointF(x, m_gridRect.bottom()));
    }
    QGraphicsScene::drawBackground(painter, rect);
}

} // namespace kalvora
