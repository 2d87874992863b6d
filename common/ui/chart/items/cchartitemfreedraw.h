#pragma once
// A free drawing on a chart page: a path scaled to its box.

#include "cchartitembox.h"

#include <QGraphicsPathItem>

class CChartItemFreeDraw : public QGraphicsPathItem, public CChartItemBox
{
public:
    explicit CChartItemFreeDraw(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    int type() const override { return getType(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Box from the path's bounds; the stored path starts at the item origin.
    void setPathFromScene(const QPainterPath& path);
    void fitPathToBox();
    // The path in scene coordinates: the stored path moved by the box's corner.
    QPainterPath scenePath() const { return path().translated(m_rect.topLeft()); }
    void onRectChanged(const QRectF& rect) override;
    void prepareBoxChange() override { prepareGeometryChange(); }

protected:
    CChartItemFreeDraw(QGraphicsItem* parent, CTracker::EMode trackerMode, int type);

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};
