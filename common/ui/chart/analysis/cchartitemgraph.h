#pragma once
// The result graph beside a measurement group's table: one row per
// measurement with a value axis and ticks, the norm band (mean ± one SD) and a
// point per compared result, joined from row to row. Each row's scale numbers
// stand on the row's own line of print, over its axis; the axis and the band
// leave a gap around a number, the results are drawn whole above everything
// and a number gives way to them.

#include "cchartitembox.h"
#include "smeasurementvalue.h"

#include <QGraphicsPathItem>
#include <QVector>

#include <functional>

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
    // A number's place: the index of its tick and its left edge.
    struct SNumberPlace
    {
        int tick = 0;
        double left = 0;
        bool operator==(const SNumberPlace& other) const { return tick == other.tick && left == other.left; }
    };
    // Whether a number of the given width at the given left edge would cover a result.
    using FBlocked = std::function<bool(double left, double width)>;
    // The places of a row's numbers, ticks spacing apart: each within a fifth
    // of spacing of its tick, inside 0 … width and a blank apart from its
    // neighbours, in the ticks' order. Where there is no room for every
    // number, every second is shown (through the one nearest the middle),
    // else the ends and the middle one, else the middle one alone. A number
    // that would cover a result moves aside within its fifth, or is left out;
    // where that leaves a side of the middle bare, fewer are shown: the ends
    // are then the outermost numbers each side with room and out of the way.
    static QVector<SNumberPlace> placeNumbers(const QVector<double>& ticks, const QVector<double>& widths,
                                              double width, double blank, double spacing,
                                              const FBlocked& blocked = {});
    const QList<kalvora::SMeasurementValueList>& rows() const { return m_rows; }
    QStringList colours() const { return {m_underColor, m_meanColor, m_overColor}; }

private:
    QList<kalvora::SMeasurementValueList> m_rows;
    QString m_underColor = QStringLiteral("#0000ff");
    QString m_meanColor = QStringLiteral("#008000");
    QString m_overColor = QStringLiteral("#ff0000");
};
