#include "cchartitemgraph.h"

#include "cchartpage.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

CChartItemGraph::CChartItemGraph(const QList<kalvora::SMeasurementValueList>& rows, QGraphicsItem* parent)
    : QGraphicsPathItem(parent)
    , CChartItemBox(this, CTracker::eModeBox)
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

// A scale number and the places it may go, best first.
struct SNumber
{
    QString text;
    // Below the row's mean (-1), over it (1) or the mean itself (0).
    int side = 0;
    // Its tick's distance from the centre.
    double offCentre = 0;
    QVector<QPointF> spots;
};

bool crosses(const QLineF& line, const QRectF& box)
{
    if (box.contains(line.p1()) || box.contains(line.p2()))
        return true;
    const QLineF edges[4] = {{box.topLeft(), box.topRight()},
                             {box.topRight(), box.bottomRight()},
                             {box.bottomRight(), box.bottomLeft()},
                             {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& edge : edges) {
        if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

} // namespace

void CChartItemGraph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int n = m_rows.size();
    if (n == 0)
        return;
    painter->save();
    const QRectF R = boundingRect();
    const float W = float(R.width());
    const float H = float(R.height());
    const float h = H / float(n);
    const float u = W * 0.125f;
    const float c = W * 0.5f;
    const QColor colours[3] = {QColor(m_underColor), QColor(m_meanColor), QColor(m_overColor)};
    QPointF previousRight(c, 0), previousLeft(c, 0);
    float lastX[3] = {c, c, c};
    // Whether result j has a point in the previous row to join (row 0 joins the top centre).
    bool joined[3] = {true, true, true};
    float previousMiddle = 0;
    // Scale numbers go on last, only where no line of the graph runs
    // through them: the band and result lines of the next row cross the
    // bottom of this one. One list of numbers a row.
    QVector<QVector<SNumber>> numbers(n);
    QVector<QLineF> lines;
    const auto drawLine = [painter, &lines](const QPointF& from, const QPointF& to) {
        painter->drawLine(from, to);
        lines.append(QLineF(from, to));
    };
    // 7 px, and no less than the chart's smallest text on its page's paper.
    const auto* page = qobject_cast<const CChartPage*>(scene());
    const int dpi = page && page->dpiY() > 0 ? page->dpiY() : 96;
    // A font's pixel size is whole: the numbers are drawn at ten times a
    // whole size and scaled down to theirs.
    const double pixels = qMax(7.0, kSmallestPoints * dpi / 72.0);
    constexpr int kDrawnScale = 10;
    QFont numberFont = painter->font();
    numberFont.setPixelSize(int(std::ceil(pixels * kDrawnScale)));
    const double drawnScale = pixels / numberFont.pixelSize();
    const CDesignMetrics metrics(numberFont, pixels);
    // Beside and above or below the glyphs: a line (half a pixel wide) that
    // near would touch them; a blank between two numbers.
    const double margin = 3.0;
    const double marginY = 2.3;
    const double gap = metrics.horizontalAdvance(QStringLiteral(" "));
    for (int r = 0; r < n; ++r) {
        const float t = float(r) * h;
        const float m = t + h * 0.5f;
        const float b = t + h;
        const kalvora::SMeasurementValueList& row = m_rows.at(r);
        const kalvora::SMeasurementValue first = row.value(0);
        painter->setPen(QPen(QColor(QStringLiteral("#000000"))));
        drawLine(QPointF(R.left(), m), QPointF(R.right(), m));
        drawLine(QPoint(int(W * 0.5f), int(t)), QPoint(int(W * 0.5f), int(b)));

        float s = 0;
        int k = 1;
        computeScale(first, u, &s, &k);
        const float M = first.mean;
        const float rest = std::fmod(M, float(k));
        // Each tick's number goes where no line runs and no other number
        // is: between this row's ticks and the next row's, or between the
        // previous row's and this row's, centred between the ticks; the last
        // row's also just under the graph's box, where the lines that close
        // the band and the results have met at the centre.
        const double centre = (metrics.ascent() - metrics.descent()) / 2;
        QVector<double> heights {double(b) + centre, double(t) + centre};
        if (r == n - 1)
            heights << double(H) + metrics.ascent();
        for (int i = 0; i < 8; ++i) {
            const int value = int(std::trunc(M - rest - 3 * k + i * k));
            const float x = c - s * rest - 3 * u + float(i) * u;
            if (x <= 0 || x >= W)
                continue;
            drawLine(QPointF(x, m - h * 0.12f), QPointF(x, m + h * 0.12f));
            const QString text = QString::number(value);
            const double width = metrics.horizontalAdvance(text);
            SNumber number;
            number.text = text;
            number.side = float(value) < M ? -1 : float(value) > M ? 1 : 0;
            number.offCentre = qAbs(double(x - c));
            // Centred on the tick first, then further aside a pixel at a
            // time, at most so far that the number still reads as the
            // tick's; away from the centre first, where the band and the
            // results leave more room.
            const double outward = x < c ? -1 : 1;
            QVector<double> lefts {x - width / 2};
            for (double aside = 1; aside <= double(u) / 2; aside += 1)
                lefts << x - width / 2 + outward * aside << x - width / 2 - outward * aside;
            for (double y : qAsConst(heights)) {
                for (double left : qAsConst(lefts))
                    number.spots.append(QPointF(qBound(0.0, left, double(W) - width), y));
            }
            numbers[r].append(number);
        }
        painter->setPen(QPen(QColor(QStringLiteral("#000000"))));
        const bool valid = first.isValid();
        const QPointF right(valid ? c + first.sd * s : c, m);
        const QPointF left(valid ? c - first.sd * s : c, m);
        drawLine(previousRight, right);
        drawLine(previousLeft, left);
        if (r == n - 1) {
            drawLine(left, QPointF(c, b));
            drawLine(right, QPointF(c, b));
        }
        previousRight = right;
        previousLeft = left;

        for (int j = 0; j < row.size() && j < 3; ++j) {
            const kalvora::SMeasurementValue& record = row.at(j);
            if (record.name.isEmpty())
                continue;
            // A value that was not computed has no point: drawn at the mean it would read as normal.
            if (record.insufficient || record.value == kalvora::kNoValue) {
                joined[j] = false;
                continue;
            }
            painter->setPen(QPen(colours[j]));
            float x = record.isValid() ? c + (record.value - record.mean) * s : c;
            x = qBound(0.0f, x, W);
            if (joined[j])
                drawLine(r == 0 ? QPointF(c, 0) : QPointF(lastX[j], previousMiddle), QPointF(x, m));
            else
                drawLine(QPointF(x - 1.5, m), QPointF(x + 1.5, m)); // a point after a gap shows on its own
            if (r == n - 1)
                drawLine(QPointF(x, m), QPointF(c, b));
            lastX[j] = x;
            joined[j] = true;
        }
        previousMiddle = m;
    }

    painter->setFont(numberFont);
    painter->setPen(QPen(QColor(QStringLiteral("#000000"))));
    // The first free spot of a number, none when every spot is crossed or taken.
    const auto spotOf = [&](const SNumber& number, const QVector<QRectF>& taken, QRectF* found) {
        for (const QPointF& at : number.spots) {
            const QRectF glyphs(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(number.text), metrics.height());
            const QRectF box = glyphs.adjusted(-margin, -marginY, margin, marginY);
            const QRectF apart = glyphs.adjusted(-gap, -marginY, gap, marginY);
            if (glyphs.top() < 0 || glyphs.bottom() > double(H + h)
                || std::any_of(lines.cbegin(), lines.cend(), [&box](const QLineF& line) { return crosses(line, box); })
                || std::any_of(taken.cbegin(), taken.cend(), [&apart](const QRectF& other) { return other.intersects(apart); }))
                continue;
            *found = glyphs;
            return true;
        }
        return false;
    };
    QVector<QRectF> taken;
    for (const QVector<SNumber>& row : qAsConst(numbers)) {
        // Every tick's number; where one of them finds no free spot, every
        // other tick's, so that no number a row shows is left out; two on
        // each side of the mean first. Where none of these fits whole
        // (results crowd a narrow graph), as many as fit, the outer ticks
        // first.
        QVector<QVector<int>> choices {{}, {}, {}, {}};
        for (int i = 0; i < row.size(); ++i) {
            choices[0].append(i);
            choices[1 + i % 2].append(i);
            choices[3].append(i);
        }
        std::stable_sort(choices[3].begin(), choices[3].end(), [&row](int a, int b) {
            return row.at(a).offCentre > row.at(b).offCentre;
        });
        const auto score = [&row](const QVector<QPair<int, QRectF>>& placed, const QVector<int>& choice) {
            int below = 0, over = 0;
            for (const auto& entry : placed) {
                below += row.at(entry.first).side < 0 ? 1 : 0;
                over += row.at(entry.first).side > 0 ? 1 : 0;
            }
            return std::make_tuple(qMin(2, qMin(below, over)), placed.size() == choice.size(), placed.size());
        };
        std::tuple<int, bool, int> bestScore {-1, false, 0};
        QVector<QPair<int, QRectF>> best;
        for (const QVector<int>& choice : qAsConst(choices)) {
            QVector<QRectF> trial = taken;
            QVector<QPair<int, QRectF>> placed;
            for (int i : choice) {
                QRectF glyphs;
                if (spotOf(row.at(i), trial, &glyphs)) {
                    trial.append(glyphs);
                    placed.append({i, glyphs});
                }
            }
            const auto placedScore = score(placed, choice);
            if (placedScore > bestScore) {
                best = placed;
                bestScore = placedScore;
            }
            // Whole, with two numbers on each side: no later choice does better.
            if (std::get<0>(bestScore) == 2 && std::get<1>(bestScore))
                break;
        }
        for (const auto& [i, glyphs] : qAsConst(best)) {
            painter->save();
            painter->translate(glyphs.left(), glyphs.top() + metrics.ascent());
            painter->scale(drawnScale, drawnScale);
            painter->drawText(QPointF(0, 0), row.at(i).text);
            painter->restore();
            taken.append(glyphs);
        }
    }
    painter->restore();
}
