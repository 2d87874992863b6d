#pragma once
// A chart item with a box in page (scene) coordinates and the tracker through
// which the user moves and resizes it.

#include "cchartitem.h"
#include "ctracker.h"

#include <QRectF>
#include <QSizeF>

class CChartItemBox : public CChartItem
{
public:
    explicit CChartItemBox(QGraphicsItem* item, CTracker::EMode trackerMode = CTracker::EMode::eBox);

    QRectF getTrackerRect() const override;
    QPainterPath getTrackerShape() const override;
    void paintFrame(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void trackerMousePress(QGraphicsSceneMouseEvent* event) override;
    void trackerMouseRelease(QGraphicsSceneMouseEvent* event) override;
    void trackerMouseMove(QGraphicsSceneMouseEvent* event) override;
    void trackerHoverMove(QGraphicsSceneHoverEvent* event) override;
    void trackerHoverEnter(QGraphicsSceneHoverEvent* event) override;
    void trackerHoverLeave(QGraphicsSceneHoverEvent* event) override;
    QVariant onItemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value) override;
    virtual QRectF getContentRect();
    virtual void onRectChanged(const QRectF& rect);
    // The graphics side announces a change of its bounding rectangle (Qt's
    // prepareGeometryChange is the graphics item's own).
    virtual void prepareBoxChange() {}

    void setRect(QRectF rect);
    QRectF getRect() const { return m_rect; }
    QPointF snapPoint(const QPointF& point) const;
    void setMinimumSize(const QSizeF& size) { m_minimumSize = size; }
    CTracker& tracker() { return m_tracker; }
    const CTracker& tracker() const { return m_tracker; }

protected:
    bool m_firstShow = true;
    bool m_measuring = false;
    CTracker m_tracker;
    QRectF m_rect;
    QSizeF m_minimumSize {1, 1};
};
