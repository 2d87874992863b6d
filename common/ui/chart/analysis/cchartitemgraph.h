#pragma once
// The result graph beside a measurement group's table: one row per
// measurement with a value axis and ticks, the norm band (mean ± one SD) and a
// point per compared result, joined from row to row.

#include "cchartitembox.h"
#include "smeasurementvalue.h"

#include <QGraphicsPathItem>

class CChartItemGraph : public QGraphicsPathItem, public CChartItemBox
{
public:
    explicit CChartItemGraph(const QList<kalvora::SMeasurementValueList>& rows, QGraphicsItem* parent = nullptr);

    QString getTypeName() const override { return QStringLiteral("Analysis Result Chart"); }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    int type() const override { return getType(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void onRectChanged(const QRectF& rect) override;
    void prepareBoxChange() override { prepareGeometryChange(); }

    // The tick increment and pixels per value unit of one row; unit is an eighth of the width.
    static void computeScale(const kalvora::SMeasurementValue& record, float unit, float* step, int* increment);
    const QList<kalvora::SMeasurementValueList>& rows() const { return m_rows; }
    QStringList colours() const { return {m_underColor, m_meanColor, m_overColor}; }

private:
    QList<kalvora::SMeasurementValueList> m_rows;
    QString m_underColor = QStringLiteral("#0000ff");
    QString m_meanColor = QStringLiteral("#008000");
    QString m_overColor = QStringLiteral("#ff0000");
};
