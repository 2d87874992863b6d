#pragma once
// The result graph beside a measurement group's table: one row per
// measurement with a value axis and ticks, the norm band (mean ± one SD) and a
// point per compared result, joined from row to row. Each row's scale numbers
// stand on the row's own line of print, over its axis; a line that would
// strike a number leaves a gap around it.

#include "cchartitembox.h"
#include "smeasurementvalue.h"

#include <QGraphicsPathItem>
#include <QVector>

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

    // A tick of a row's scale: its distance from the graph's left edge and its number.
    struct STick
    {
        double x = 0;
        int value = 0;
    };
    // The ticks of a row whose first result is record, in a graph width wide, left to right.
    static QVector<STick> ticks(const kalvora::SMeasurementValue& record, double width);
    // The left edges of a row's numbers: each centred on its tick, moved only
    // as far as it must to stay within 0 … width and a blank apart from its
    // neighbours, always in the ticks' order; numbers that cannot all fit are
    // set a blank apart, centred on the graph.
    static QVector<double> placeNumbers(const QVector<double>& ticks, const QVector<double>& widths, double width,
                                        double blank);
    const QList<kalvora::SMeasurementValueList>& rows() const { return m_rows; }
    QStringList colours() const { return {m_underColor, m_meanColor, m_overColor}; }

private:
    QList<kalvora::SMeasurementValueList> m_rows;
    QString m_underColor = QStringLiteral("#0000ff");
    QString m_meanColor = QStringLiteral("#008000");
    QString m_overColor = QStringLiteral("#ff0000");
};
