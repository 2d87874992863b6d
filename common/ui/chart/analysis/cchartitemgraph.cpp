#include "cchartitemgraph.h"

#include "cchartpage.h"
#include "hub/ccommonstore.h"
#include "segmentbox.h"
#include "settings/csettingdata.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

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

namespace {

// The farthest a number moves off its tick, in ticks.
constexpr double kReachOfTick = 0.2;
// The steps a number tries, each side of its tick, on its way out of a result's way.
constexpr int kReachSteps = 16;

} // namespace

QVector<CChartItemGraph::SNumberPlace> CChartItemGraph::placeNumbers(const QVector<double>& ticks,
                                                                     const QVector<double>& widths, double width,
                                                                     double blank, double spacing,
                                                                     const FBlocked& blocked)
{
    const int n = int(qMin(ticks.size(), widths.size()));
    const double reach = qMax(0.0, spacing) * kReachOfTick;
    const auto ideal = [&](int i) { return ticks.at(i) - widths.at(i) / 2; };
    const auto lowest = [&](int i) { return qMax(ideal(i) - reach, 0.0); };
    const auto highest = [&](int i) { return qMin(ideal(i) + reach, width - widths.at(i)); };

    // Numbers the graph's edges leave no room for are never shown.
    QVector<int> inside;
    for (int i = 0; i < n; ++i) {
        if (lowest(i) <= highest(i))
            inside << i;
    }
    if (inside.isEmpty())
        return {};
    int middle = inside.first();
    for (int i : qAsConst(inside)) {
        if (qAbs(ticks.at(i) - width / 2) < qAbs(ticks.at(middle) - width / 2))
            middle = i;
    }

    // Whether the numbers stand side by side, each within its reach.
    const auto fits = [&](const QVector<int>& chosen) {
        double after = -std::numeric_limits<double>::infinity();
        for (int i : chosen) {
            const double left = qMax(lowest(i), after);
            if (left > highest(i))
                return false;
            after = left + widths.at(i) + blank;
        }
        return true;
    };
    QVector<int> everySecond;
    for (int i : qAsConst(inside)) {
        if ((i - middle) % 2 == 0)
            everySecond << i;
    }

    // Each number's room: from where the ones before it leave it at the
    // earliest to where the ones after it need it at the latest.
    const auto place = [&](const QVector<int>& chosen) {
        const int m = int(chosen.size());
        QVector<double> earliest(m), latest(m);
        for (int j = 0; j < m; ++j) {
            const int i = chosen.at(j);
            earliest[j] =
                j == 0 ? lowest(i) : qMax(lowest(i), earliest.at(j - 1) + widths.at(chosen.at(j - 1)) + blank);
        }
        for (int j = m - 1; j >= 0; --j) {
            const int i = chosen.at(j);
            latest[j] = j == m - 1 ? highest(i) : qMin(highest(i), latest.at(j + 1) - blank - widths.at(i));
        }
        QVector<SNumberPlace> places;
        double after = -std::numeric_limits<double>::infinity();
        for (int j = 0; j < m; ++j) {
            const int i = chosen.at(j);
            const double from = qMax(earliest.at(j), after);
            const double to = latest.at(j);
            if (from > to)
                continue;
            // Nearest its tick first, then a step at a time either way.
            QVector<double> tries {qBound(from, ideal(i), to)};
            for (int step = 1; step <= kReachSteps; ++step) {
                for (const double sign : {-1.0, 1.0}) {
                    const double left = ideal(i) + sign * reach * step / kReachSteps;
                    if (left >= from && left <= to)
                        tries << left;
                }
            }
            tries << from << to;
            std::stable_sort(tries.begin(), tries.end(),
                             [&](double a, double b) { return qAbs(a - ideal(i)) < qAbs(b - ideal(i)); });
            for (double left : qAsConst(tries)) {
                if (!blocked || !blocked(left, widths.at(i))) {
                    places.append({i, left});
                    after = left + widths.at(i) + blank;
                    break;
                }
            }
        }
        return places;
    };
    const auto shows = [](const QVector<SNumberPlace>& places, int tick) {
        return std::any_of(places.begin(), places.end(), [tick](const SNumberPlace& p) { return p.tick == tick; });
    };
    // Whether the results leave a number on each side of the middle that had one.
    const auto bothSides = [&](const QVector<int>& chosen, const QVector<SNumberPlace>& places) {
        for (const int side : {-1, 1}) {
            const auto on = [side, middle](int i) { return (i - middle) * side > 0; };
            const bool wanted = std::any_of(chosen.begin(), chosen.end(), on);
            const bool kept =
                std::any_of(places.begin(), places.end(), [&on](const SNumberPlace& p) { return on(p.tick); });
            if (wanted && !kept)
                return false;
        }
        return true;
    };
    for (const QVector<int>* candidate : {&inside, &everySecond}) {
        if (!fits(*candidate))
            continue;
        const QVector<SNumberPlace> places = place(*candidate);
        if (bothSides(*candidate, places))
            return places;
    }
    // The ends and the middle: on each side the outermost number with room
    // beside the middle, out of the results' way; one side, or the middle
    // alone, where no pair has room. A middle in a result's way holds no
    // room.
    const bool middleShown = !place({middle}).isEmpty();
    QVector<int> lefts, rights;
    for (int i : qAsConst(inside)) {
        if (i < middle)
            lefts << i;
        else if (i > middle)
            rights.prepend(i);
    }
    lefts << -1;
    rights << -1;
    for (int missing = 0; missing <= 2; ++missing) {
        for (int l : qAsConst(lefts)) {
            for (int r : qAsConst(rights)) {
                if ((l < 0) + (r < 0) != missing)
                    continue;
                QVector<int> chosen;
                if (l >= 0)
                    chosen << l;
                if (middleShown)
                    chosen << middle;
                if (r >= 0)
                    chosen << r;
                if (!fits(chosen))
                    continue;
                const QVector<SNumberPlace> places = place(chosen);
                if ((l < 0 || shows(places, l)) && (r < 0 || shows(places, r)))
                    return places;
            }
        }
    }
    return place({middle});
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

// A scale number where it is drawn: its text and the box of its glyphs.
struct SPlacedNumber
{
    QString text;
    QRectF glyphs;
};

using FLine = std::function<void(const QPointF&, const QPointF&)>;

// How far every line keeps from a number's glyphs: a blank that reads as
// one, on paper too. The axis and the band are cut there; a number keeps as
// far from a result.
constexpr double kClearX = 3.5;
constexpr double kClearY = 3.0;

// One row's numbers on the row's line of print: centred on the axis, each
// near its tick as placeNumbers finds room, out of the results' way.
QVector<SPlacedNumber> rowNumbers(const kalvora::SMeasurementValue& first, const SFrame& frame, int row,
                                  const CDesignMetrics& metrics, const QVector<QLineF>& results)
{
    const QVector<CChartItemGraph::STick> ticks = CChartItemGraph::ticks(first, frame.W);
    QVector<double> xs, widths;
    QStringList texts;
    for (const CChartItemGraph::STick& tick : ticks) {
        texts << QString::number(tick.value);
        xs << tick.x;
        widths << metrics.horizontalAdvance(texts.last());
    }
    const double top = frame.middle(row) - metrics.height() / 2;
    const double height = metrics.height();
    // Only the results that reach this row's line of print.
    QVector<QLineF> near;
    const QRectF line(0, top - kClearY - 1, frame.W, height + 2 * kClearY + 2);
    for (const QLineF& segment : results) {
        if (kalvora::segmentCrossesBox(segment, line))
            near << segment;
    }
    const auto blocked = [&](double left, double width) {
        const QRectF box =
            QRectF(left, top, width, height).adjusted(-kClearX, -kClearY, kClearX, kClearY);
        return std::any_of(near.begin(), near.end(),
                           [&box](const QLineF& segment) { return kalvora::segmentCrossesBox(segment, box); });
    };
    const double blank = metrics.horizontalAdvance(QStringLiteral(" "));
    QVector<SPlacedNumber> out;
    for (const CChartItemGraph::SNumberPlace& place :
         CChartItemGraph::placeNumbers(xs, widths, frame.W, blank, frame.u, blocked))
        out.append({texts.at(place.tick), QRectF(place.left, top, widths.at(place.tick), height)});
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

    // The results first, as the numbers give way to them.
    QVector<QLineF> results[3];
    for (int j = 0; j < 3; ++j)
        drawResult([&results, j](const QPointF& from, const QPointF& to) { results[j] << QLineF(from, to); }, m_rows,
                   frame, j);
    QVector<QLineF> allResults;
    for (const QVector<QLineF>& lines : results)
        allResults += lines;
    QVector<SPlacedNumber> numbers;
    for (int r = 0; r < n; ++r)
        numbers += rowNumbers(m_rows.at(r).value(0), frame, r, metrics, allResults);
    // The axis and the band are cut around the numbers' glyphs. Their ends
    // are flat, so that a cut line ends where it is cut.
    QVector<QRectF> clear;
    for (const SPlacedNumber& number : qAsConst(numbers))
        clear << number.glyphs.adjusted(-kClearX, -kClearY, kClearX, kClearY);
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

    painter->setPen(QPen(QColor(QStringLiteral("#000000"))));
    painter->setFont(numberFont);
    for (const SPlacedNumber& number : qAsConst(numbers)) {
        painter->save();
        painter->translate(number.glyphs.left(), number.glyphs.top() + metrics.ascent());
        painter->scale(drawnScale, drawnScale);
        painter->drawText(QPointF(0, 0), number.text);
        painter->restore();
    }

    // The results above everything, whole.
    const QString colours[3] = {m_underColor, m_meanColor, m_overColor};
    for (int j = 0; j < 3; ++j) {
        painter->setPen(pen(colours[j]));
        for (const QLineF& segment : qAsConst(results[j]))
            painter->drawLine(segment);
    }
    painter->restore();
}
