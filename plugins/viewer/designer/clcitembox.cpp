/*
 * Places a box within its scene's grid and converts rectangles to cells of a 12 by 12 division.
 */
#include "clcitembox.h"

#include "clcgrid.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QtMath>

namespace kalvora {

CLCItemBox::CLCItemBox(QGraphicsItem* item)
    : CLCItem(item)
{
}

ICLCGrid* CLCItemBox::getScene() const
{
    return m_item ? dynamic_cast<ICLCGrid*>(m_item->scene()) : nullptr;
}

void CLCItemBox::setBoxRect(const QRectF& rect)
{
    m_boxRect = rect;
    // Only the corner moves, the size stays as given; without a grid scene the rectangle is used
    // unclamped.
    if (ICLCGrid* scene = getScene())
        m_boxRect.moveTopLeft(scene->clampToGrid(rect.topLeft(), rect));
    if (m_item)
        m_item->setPos(m_boxRect.topLeft());
    m_tracker.setGeometry(m_boxRect.topLeft(), m_boxRect.size());
    geometryChanged();
}

QRect CLCItemBox::computeGridRect(const QRectF& box, const QRectF& grid)
{
    if (grid.width() <= 0 || grid.height() <= 0)
        return {};
    auto cells = [](qreal value) { return int(std::round(value * 12)); };
    // With a grid 600 wide at x 10, a box at 160 and 300 wide gives column 3 and 6 columns.
    return QRect(cells((box.x() - grid.x()) / grid.width()), cells((box.y() - grid.y()) / grid.height()),
                 cells(box.width() / grid.width()), cells(box.height() / grid.height()));
}

} // namespace kalvora
