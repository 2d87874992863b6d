#include "cchartitemgraph.h"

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

// A scale number and the places it may go, best first.
struct SNumber
{
    QString text;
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
    // bottom of this one.
    QVector<SNumber> numbers;
    QVector<QLineF> lines;
    const auto drawLine = [painter, &lines](const QPointF& from, const QPointF& to) {
        painter->drawLine(from, to);
        lines.append(QLineF(from, to));
    };
    QFont numberFont = painter->font();
    numberFont.setPixelSize(7);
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
        const QFontMetricsF metrics(numberFont);
        const float M = first.mean;
        const float rest = std::fmod(M, float(k));
        // Each tick's number goes where no line runs and no other number
        // is: below the row, just beside that, or above the row's axis.
        const double above = m - h * 0.12 - 2 - metrics.descent();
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
            for (double y : {double(b) + 2, above}) {
                for (double shift : {0.0, -0.5, 0.5}) {
                    const double left = qBound(0.0, double(x) - width / 2 + shift * width, double(W) - width);
                    number.spots.append(QPointF(left, y));
                }
            }
            numbers.append(number);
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
    const QFontMetricsF metrics(numberFont);
    // Two pixels around the glyphs' box: a line that near would touch them;
    // a blank between two numbers.
    const double margin = 2.0;
    const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
    QVector<QRectF> taken;
    for (const SNumber& number : qAsConst(numbers)) {
        for (const QPointF& at : number.spots) {
            const QRectF glyphs(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(number.text), metrics.height());
            const QRectF box = glyphs.adjusted(-margin, -margin, margin, margin);
            const QRectF apart = glyphs.adjusted(-gap, -margin, gap, margin);
            if (glyphs.top() < 0
                || std::any_of(lines.cbegin(), lines.cend(), [&box](const QLineF& line) { return crosses(line, box); })
                || std::any_of(taken.cbegin(), taken.cend(), [&apart](const QRectF& other) { return other.intersects(apart); }))
                continue;
            painter->drawText(at, number.text);
            taken.append(glyphs);
            break;
        }
    }
    painter->restore();
}
