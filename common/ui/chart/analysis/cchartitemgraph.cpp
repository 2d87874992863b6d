#include "cchartitemgraph.h"

#include "cchartpage.h"
#include "hub/ccommonstore.h"
#include "segmentbox.h"
#include "settings/csettingdata.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QVector>

#include <cmath>
#include <functional>

CChartItemGraph::CChartItemGraph(const QList<kalvora::SMeasurementValueList>& rows, QGraphicsItem* parent)
    : QGraphicsPathItem(parent)
    , CChartItemBox(this, CTracker::EMode::eBox)
    , m_rows(rows)
{
    setType(eTypeGraph);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData()) {
        const auto* analysis = settings->getSharingSettingData()->getAnalysis();
        m_underColor = analysis->getChartUnderTextColor();
        m_meanColor = analysis->getChartMeanTextColor();
        m_overColor = analysis->getChartOverTextColor();
    }
}

QRectF CChartItemGraph::boundingRect() const
{
    return mapRectFromScene(m_rect);
}

QPainterPath CChartItemGraph::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void CChartItemGraph::onRectChanged(const QRectF&)
{
    if (scene())
        scene()->update();
}

void CChartItemGraph::computeScale(const kalvora::SMeasurementValue& record, float unit, float* step, int* increment)
{
    int k = 1;
    if (record.isValid()) {
        const float d = record.sd;
        if (std::trunc(d * 0.1f) > 0)
            k = int(std::trunc(d * 0.1f)) * 10;
        else if (std::trunc(std::fmod(d, 10.0f)) > 0)
            k = int(std::trunc(d)) % 10;
        else if (std::trunc(std::fmod(d * 10.0f, 10.0f)) > 0)
            k = int(std::trunc(std::fmod(d * 10.0f, 10.0f)));
        else if (std::trunc(std::fmod(d * 100.0f, 10.0f)) > 0)
            k = int(std::trunc(std::fmod(d * 100.0f, 10.0f)));
    }
    *increment = k;
    *step = unit / float(k);
}

QVector<CChartItemGraph::STick> CChartItemGraph::ticks(const kalvora::SMeasurementValue& record, double width)
{
    const float W = float(width);
    const float u = W * 0.125f;
    const float c = W * 0.5f;
    float s = 0;
    int k = 1;
    computeScale(record, u, &s, &k);
    const float M = record.mean;
    const float rest = std::fmod(M, float(k));
    QVector<STick> out;
    for (int i = 0; i < 8; ++i) {
        const float x = c - s * rest - 3 * u + float(i) * u;
        if (x > 0 && x < W)
            out.append({double(x), int(std::trunc(M - rest - 3 * k + i * k))});
    }
    return out;
}

QVector<double> CChartItemGraph::placeNumbers(const QVector<double>& ticks, const QVector<double>& widths, double width,
                                              double blank)
{
    const int n = int(qMin(ticks.size(), widths.size()));
    QVector<double> lefts(n);
    double needed = 0;
    for (int i = 0; i < n; ++i)
        needed += widths.at(i) + (i > 0 ? blank : 0);
    if (needed > width) {
        // Too narrow for them all: packed, overhanging both edges alike.
        double left = (width - needed) / 2;
        for (int i = 0; i < n; ++i) {
            lefts[i] = left;
            left += widths.at(i) + blank;
        }
        return lefts;
    }
    // Pushed right by the left edge and the number before; then left by the
    // right edge and the number after, which never undoes the first pass.
    for (int i = 0; i < n; ++i)
        lefts[i] = qMax(ticks.at(i) - widths.at(i) / 2, i == 0 ? 0.0 : lefts.at(i - 1) + widths.at(i - 1) + blank);
    for (int i = n - 1; i >= 0; --i)
        lefts[i] = qMin(lefts.at(i), (i == n - 1 ? width : lefts.at(i + 1) - blank) - widths.at(i));
    return lefts;
}

namespace {

// The chart's smallest text on its page's paper.
constexpr double kSmallestPoints = 6.0;

// The numbers' font in its own proportions, as a printer lays it out: a
// screen's metrics at a few pixels are rounded up by a pixel or two, more
// than the room between two rows' ticks holds.
class CDesignMetrics
{
public:
    CDesignMetrics(const QFont& font, double pixels)
        : m_metrics(sized(font, kDesignPixels))
        , m_scale(pixels / kDesignPixels)
    {
    }
    double ascent() const { return m_metrics.ascent() * m_scale; }
    double descent() const { return m_metrics.descent() * m_scale; }
    double height() const { return ascent() + descent(); }
    double horizontalAdvance(const QString& text) const { return m_metrics.horizontalAdvance(text) * m_scale; }

private:
    static constexpr double kDesignPixels = 1000.0;
    static QFont sized(QFont font, double pixels)
    {
        font.setPixelSize(int(pixels));
        return font;
    }
    QFontMetricsF m_metrics;
    double m_scale;
};

// The graph's box cut into rows: width, row height, tick spacing, centre.
struct SFrame
{
    float W = 0;
    float h = 0;
    float u = 0;
    float c = 0;
    float top(int row) const { return float(row) * h; }
    float middle(int row) const { return top(row) + h * 0.5f; }
    float bottom(int row) const { return top(row) + h; }
};

// A scale number where it is drawn: its text, the box of its glyphs and how
// much narrower than the font's they are drawn.
struct SPlacedNumber
{
    QString text;
    QRectF glyphs;
    double squeeze = 1;
};

using FLine = std::function<void(const QPointF&, const QPointF&)>;

// One row's numbers on the row's line of print: centred on the axis,
// each on its tick as placeNumbers finds room.
QVector<SPlacedNumber> rowNumbers(const kalvora::SMeasurementValue& first, const SFrame& frame, int row,
                                  const CDesignMetrics& metrics)
{
    const QVector<CChartItemGraph::STick> ticks = CChartItemGraph::ticks(first, frame.W);
    QVector<double> xs, widths;
    QStringList texts;
    for (const CChartItemGraph::STick& tick : ticks) {
        texts << QString::number(tick.value);
        xs << tick.x;
        widths << metrics.horizontalAdvance(texts.last());
    }
    // A graph too narrow for its numbers side by side draws them narrower,
    // never outside it.
    const double blank = metrics.horizontalAdvance(QStringLiteral(" "));
    double total = 0;
    for (double w : qAsConst(widths))
        total += w;
    const double room = frame.W - blank * double(qMax(0, int(widths.size()) - 1));
    const double squeeze = total > room && room > 0 ? room / total : 1;
    for (double& w : widths)
        w *= squeeze;
    const QVector<double> lefts = CChartItemGraph::placeNumbers(xs, widths, frame.W, blank);
    const double top = frame.middle(row) - metrics.height() / 2;
    QVector<SPlacedNumber> out;
    for (int i = 0; i < lefts.size(); ++i)
        out.append({texts.at(i), QRectF(lefts.at(i), top, widths.at(i), metrics.height()), squeeze});
    return out;
}

// A row's axis, its ticks and the centre line.
void drawScale(const FLine& line, const kalvora::SMeasurementValue& first, const SFrame& frame, int row)
{
    const float m = frame.middle(row);
    line(QPointF(0, m), QPointF(frame.W, m));
    line(QPointF(frame.c, frame.top(row)), QPointF(frame.c, frame.bottom(row)));
    for (const CChartItemGraph::STick& tick : CChartItemGraph::ticks(first, frame.W))
        line(QPointF(tick.x, m - frame.h * 0.12f), QPointF(tick.x, m + frame.h * 0.12f));
}

// The norm band's edges (mean ± one SD) from row to row, closed at the top
// and bottom centre.
void drawBand(const FLine& line, const QList<kalvora::SMeasurementValueList>& rows, const SFrame& frame)
{
    QPointF previousLeft(frame.c, 0), previousRight(frame.c, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const kalvora::SMeasurementValue first = rows.at(r).value(0);
        float s = 0;
        int k = 1;
        CChartItemGraph::computeScale(first, frame.u, &s, &k);
        const float spread = first.isValid() ? first.sd * s : 0;
        const QPointF left(frame.c - spread, frame.middle(r)), right(frame.c + spread, frame.middle(r));
        line(previousLeft, left);
        line(previousRight, right);
        previousLeft = left;
        previousRight = right;
    }
    const QPointF end(frame.c, frame.bottom(int(rows.size()) - 1));
    line(previousLeft, end);
    line(previousRight, end);
}

// Result j's points, joined from row to row (the first from the top centre,
// the last to the bottom centre); a value that was not computed has no point
// and breaks the line.
void drawResult(const FLine& line, const QList<kalvora::SMeasurementValueList>& rows, const SFrame& frame, int j)
{
    QPointF last(frame.c, 0);
    bool joined = true;
    for (int r = 0; r < rows.size(); ++r) {
        const kalvora::SMeasurementValueList& row = rows.at(r);
        if (j >= row.size() || row.at(j).name.isEmpty())
            continue;
        const kalvora::SMeasurementValue& record = row.at(j);
        // Drawn at the mean it would read as normal.
        if (record.insufficient || record.value == kalvora::kNoValue) {
            joined = false;
            continue;
        }
        const kalvora::SMeasurementValue first = row.value(0);
        float s = 0;
        int k = 1;
        CChartItemGraph::computeScale(first, frame.u, &s, &k);
        const float x = qBound(0.0f, record.isValid() ? frame.c + (record.value - record.mean) * s : frame.c, frame.W);
        const QPointF point(x, frame.middle(r));
        if (joined)
            line(last, point);
        else
            line(point - QPointF(1.5, 0), point + QPointF(1.5, 0)); // a point after a gap shows on its own
        if (r == rows.size() - 1)
            line(point, QPointF(frame.c, frame.bottom(r)));
        last = point;
        joined = true;
    }
}

} // namespace

void CChartItemGraph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int n = m_rows.size();
    if (n == 0)
        return;
    painter->save();
    const QRectF R = boundingRect();
    SFrame frame;
    frame.W = float(R.width());
    frame.h = float(R.height()) / float(n);
    frame.u = frame.W * 0.125f;
    frame.c = frame.W * 0.5f;
    // 7 px, and no less than the chart's smallest text on its page's paper.
    // A font's pixel size is whole: the numbers are drawn at ten times a
    // whole size and scaled down to theirs.
    const auto* page = qobject_cast<const CChartPage*>(scene());
    const int dpi = page && page->dpiY() > 0 ? page->dpiY() : 96;
    const double pixels = qMax(7.0, kSmallestPoints * dpi / 72.0);
    constexpr int kDrawnScale = 10;
    QFont numberFont = painter->font();
    numberFont.setPixelSize(int(std::ceil(pixels * kDrawnScale)));
    const double drawnScale = pixels / numberFont.pixelSize();
    const CDesignMetrics metrics(numberFont, pixels);

    QVector<SPlacedNumber> numbers;
    for (int r = 0; r < n; ++r)
        numbers += rowNumbers(m_rows.at(r).value(0), frame, r, metrics);
    // Lines keep this far from the numbers' glyphs: a blank that reads as
    // one, on paper too. Their ends are flat, so that a cut line ends where
    // it is cut.
    QVector<QRectF> clear;
    for (const SPlacedNumber& number : qAsConst(numbers))
        clear << number.glyphs.adjusted(-3.5, -3.0, 3.5, 3.0);
    const FLine line = [painter, &clear](const QPointF& from, const QPointF& to) {
        for (const QLineF& piece : kalvora::segmentOutsideBoxes(QLineF(from, to), clear))
            painter->drawLine(piece);
    };

    const auto pen = [](const QString& colour) {
        QPen out{QColor(colour)};
        out.setCapStyle(Qt::FlatCap);
        return out;
    };
    painter->setPen(pen(QStringLiteral("#000000")));
    for (int r = 0; r < n; ++r)
        drawScale(line, m_rows.at(r).value(0), frame, r);
    drawBand(line, m_rows, frame);
    const QString colours[3] = {m_underColor, m_meanColor, m_overColor};
    for (int j = 0; j < 3; ++j) {
        painter->setPen(pen(colours[j]));
        drawResult(line, m_rows, frame, j);
    }

    painter->setPen(QPen(QColor(QStringLiteral("#000000"))));
    painter->setFont(numberFont);
    for (const SPlacedNumber& number : qAsConst(numbers)) {
        painter->save();
        painter->translate(number.glyphs.left(), number.glyphs.top() + metrics.ascent());
        painter->scale(drawnScale * number.squeeze, drawnScale);
        painter->drawText(QPointF(0, 0), number.text);
        painter->restore();
    }
    painter->restore();
}
