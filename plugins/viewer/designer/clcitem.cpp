/*
 * Ties a canvas item to its graphics item through a raw pointer in data slot 0, which the lookup
 * function reads back, and turns the stored colours and opacities into painter state.
 */
#include "clcitem.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPen>

namespace kalvora {

CLCItem::CLCItem(QGraphicsItem* item)
    : m_item(item)
{
    if (m_item) {
        m_item->setAcceptHoverEvents(true);
        static const int registered = qRegisterMetaType<CLCItem*>("CLCItem*");
        Q_UNUSED(registered)
        m_item->setData(0, QVariant::fromValue(this));
    }
}

SChartBoxAttribute CLCItem::boxAttributes() const
{
    SChartBoxAttribute attributes;
    attributes.fillColor = m_fillColor;
    attributes.fillOpacity = m_fillOpacity;
    attributes.lineStyle = m_penStyle;
    attributes.strokeColor = m_penColor;
    attributes.strokeOpacity = m_penOpacity;
    attributes.strokeThickness = m_penWidth;
    return attributes;
}

void CLCItem::setBrushAndPen(QPainter* painter) const
{
    QColor fill = m_fillColor;
    fill.setAlphaF(m_fillOpacity);
    painter->setBrush(fill);
    QColor pen = m_penColor;
    pen.setAlphaF(m_penOpacity);
    painter->setPen(QPen(pen, m_penWidth, static_cast<Qt::PenStyle>(m_penStyle)));
}

void CLCItem::bringToFront()
{
    if (!m_item)
        return;
    // Starting from 0, not the current z, lets an item that overlaps nothing drop back to 0.
    // Overlapped items at 0 and 0.3 give 0.4 in either order.
    qreal z = 0;
    for (QGraphicsItem* other : m_item->collidingItems()) {
        if (other->zValue() >= z)
            z = other->zValue() + 0.1;
    }
    m_item->setZValue(z);
}

CLCItem* canvasItemFromGraphicsItem(QGraphicsItem* item)
{
    if (!item)
        return nullptr;
    const QVariant data = item->data(0);
    // An unset slot holds an invalid variant, which cannot convert, so a graphics item without a
    // canvas item gives null.
    return data.canConvert<CLCItem*>() ? data.value<CLCItem*>() : nullptr;
}

} // namespace kalvora
