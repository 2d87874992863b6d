#include "clcitembox.h"

#include "clcscene.h"

#include <QGraphicsItem>
#include <QtMath>

namespace kalvora {

CLCItemBox::CLCItemBox(QGraphicsItem* item)
    : CLCItem(item)
{
}

CLCScene* CLCItemBox::getScene() const
{
    return m_item ? qobject_cast<CLCScene*>(m_item->scene()) : nullptr;
}

void CLCItemBox::setBoxRect(const QRectF& rect)
{
    m_boxRect = rect;
    if (CLCScene* scene = getScene())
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
    return QRect(cells((box.x() - grid.x()) / grid.width()), cells((box.y() - grid.y()) / grid.height()),
                 cells(box.width() / grid.width()), cells(box.height() / grid.height()));
}

} // namespace kalvora
