#pragma once
// Drawing attributes and the grid cells of one item of the layout canvas, and
// the way back from a graphics item to it.

#include "chartattributes.h"

#include <QColor>
#include <QRect>

class QGraphicsItem;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

namespace kalvora {

class CLCItem
{
public:
    explicit CLCItem(QGraphicsItem* item);
    virtual ~CLCItem() = default;
    CLCItem(const CLCItem&) = delete;
    CLCItem& operator=(const CLCItem&) = delete;

    SChartBoxAttribute boxAttributes() const;
    QGraphicsItem* graphicsItem() const { return m_item; }
    // Column, row, columns, rows.
    QRect cellRect() const { return m_cellRect; }
    void setCellRect(const QRect& cells) { m_cellRect = cells; }

    virtual bool isEmpty() const { return true; }
    virtual QString label() const { return QString(); }
    virtual bool drawsFrame() const { return false; }

    // Fill at its opacity, pen at its opacity, width and style.
    void setBrushAndPen(QPainter* painter) const;
    // Above every item it overlaps, by 0.1.
    void bringToFront();

protected:
    QColor m_fillColor {QStringLiteral("#ffffff")};
    double m_fillOpacity = 0.0;
    int m_penStyle = 1;
    QColor m_penColor {QStringLiteral("#000000")};
    double m_penOpacity = 1.0;
    double m_penWidth = 1.0;
    QGraphicsItem* m_item;
    QRect m_cellRect;
};

// The canvas item of a graphics item (its data slot 0); null otherwise.
CLCItem* canvasItemFromGraphicsItem(QGraphicsItem* item);

} // namespace kalvora

Q_DECLARE_METATYPE(kalvora::CLCItem*)
