#pragma once
// A straight line on a chart page; its tracker holds the two ends.

#include "cchartitemfreedraw.h"

class CChartItemLineDraw : public CChartItemFreeDraw
{
public:
    explicit CChartItemLineDraw(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override;
    QPainterPath shape() const override;

    void setLine(qreal x1, qreal y1, qreal x2, qreal y2);
    int flipState() const { return m_flipState; }
    void onRectChanged(const QRectF& rect) override;

private:
    int m_flipState = 0;
};
