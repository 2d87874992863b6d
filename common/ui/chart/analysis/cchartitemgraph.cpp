#include "cchartitemgraph.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QPair>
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
    QVector<QPair<QPointF, QString>> numbers;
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
        painter->drawLine(QPointF(R.left(), m), QPointF(R.right(), m));
        drawLine(QPoint(int(W * 0.5f), int(t)), QPoint(int(W * 0.5f), int(b)));

        float s = 0;
        int k = 1;
        computeScale(first, u, &s, &k);
        const QFontMetricsF metrics(numberFont);
        const float M = first.mean;
        const float rest = std::fmod(M, float(k));
        // Scale numbers stay inside the graph's box and never touch one
        // another: one that would is left out, its tick stays.
        const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
        double lastRight = -gap;
        for (int i = 0; i < 8; ++i) {
            const int value = int(std::trunc(M - rest - 3 * k + i * k));
            const float x = c - s * rest - 3 * u + float(i) * u;
            if (x <= 0 || x >= W)
                continue;
            painter->drawLine(QPointF(x, m - h * 0.12f), QPointF(x, m + h * 0.12f));
            const QString text = QString::number(value);
            const double width = metrics.horizontalAdvance(text);
            const double left = qBound(0.0, double(x) - width / 2, double(W) - width);
            if (left < lastRight + gap)
                continue;
            // Two pixels below the row's bottom keep the glyphs clear of the tick's end.
            numbers.append({QPointF(left, b + 2), text});
            lastRight = left + width;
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
    // Two pixels around the glyphs' box: a line that near would touch them.
    const double margin = 2.0;
    for (const auto& [at, text] : qAsConst(numbers)) {
        const QRectF box = QRectF(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height())
                               .adjusted(-margin, -margin, margin, margin);
        if (std::none_of(lines.cbegin(), lines.cend(), [&box](const QLineF& line) { return crosses(line, box); }))
            painter->drawText(at, text);
    }
    painter->restore();
}
