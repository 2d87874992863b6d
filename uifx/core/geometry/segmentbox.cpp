/*
 * Clips a segment against boxes in its own parameter, 0 to 1; the outside pieces are what the
 * sorted inside stretches leave uncovered.
 */
#include "segmentbox.h"

#include <QPair>

#include <algorithm>

namespace kalvora {

namespace {

// The stretch [from, to] of the segment's parameter (0 at its first point, 1
// at its second) that lies in the box; false when none does (Liang-Barsky).
bool insideStretch(const QLineF& segment, const QRectF& box, double* from, double* to)
{
    const double dx = segment.dx();
    const double dy = segment.dy();
    // Each edge allows the t with p * t <= q. For (0,0)-(10,0) and a box with x 2 to 4, y -1 to 1,
    // the left edge gives -2 / -10 = 0.2 and the right 4 / 10 = 0.4.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {segment.x1() - box.left(), box.right() - segment.x1(), segment.y1() - box.top(),
                         box.bottom() - segment.y1()};
    double low = 0;
    double high = 1;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is outside it for every t or for none, and p cannot
        // be divided by.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            low = std::max(low, t);
        else
            high = std::min(high, t);
        if (low > high)
            return false;
    }
    *from = low;
    *to = high;
    return true;
}

} // namespace

bool segmentCrossesBox(const QLineF& segment, const QRectF& box)
{
    double from = 0;
    double to = 0;
    return insideStretch(segment, box.normalized(), &from, &to);
}

QVector<QLineF> segmentOutsideBoxes(const QLineF& segment, const QVector<QRectF>& boxes)
{
    QVector<QPair<double, double>> covered;
    for (const QRectF& box : boxes) {
        double from = 0;
        double to = 0;
        if (insideStretch(segment, box.normalized(), &from, &to))
            covered.append({from, to});
    }
    // The sweep below needs the stretches by rising start.
    std::sort(covered.begin(), covered.end());
    QVector<QLineF> pieces;
    double start = 0;
    for (const auto& [from, to] : qAsConst(covered)) {
        if (from > start)
            pieces.append(QLineF(segment.pointAt(start), segment.pointAt(from)));
        // A box may end inside an earlier, longer stretch: after 0.1 to 0.8, one of 0.2 to 0.4
        // must not pull start back.
        start = std::max(start, to);
    }
    if (start < 1)
        pieces.append(QLineF(segment.pointAt(start), segment.p2()));
    return pieces;
}

} // namespace kalvora
