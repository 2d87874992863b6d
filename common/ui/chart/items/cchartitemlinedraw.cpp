/*
 * Draws a straight line as a two-point path that the tracker stretches by its box. A box alone
 * cannot tell its two diagonals apart, so a flip flag here and in the tracker is kept in step.
 */
#include "cchartitemlinedraw.h"

#include <QPainterPathStroker>

namespace {
// Added to a coordinate that equals its partner, so the box never collapses.
const qreal kTiny = double(1e-13f);
} // namespace

CChartItemLineDraw::CChartItemLineDraw(QGraphicsItem* parent)
    : CChartItemFreeDraw(parent, CTracker::EMode::eLine, eTypeLineDraw)
{
}

QString CChartItemLineDraw::getTypeName() const
{
    return QStringLiteral("Line Annotation");
}

QPainterPath CChartItemLineDraw::shape() const
{
    QPainterPathStroker stroker;
    stroker.setWidth(20);
    stroker.setJoinStyle(Qt::MiterJoin);
    // The line itself has no area to hit, so a band 20 wide, 10 to each side, takes the mouse.
    QPainterPath result = stroker.createStroke(path()).united(path()).simplified();
    result.setFillRule(Qt::WindingFill);
    result.addPath(getTrackerShape());
    return result;
}

void CChartItemLineDraw::setLine(qreal x1, qreal y1, qreal x2, qreal y2)
{
    if (x2 == x1)
        x2 = x1 + kTiny;
    if (y2 == y1)
        y2 = y1 + kTiny;
    QPainterPath line;
    line.moveTo(x1, y1);
    line.lineTo(x2, y2);
    // From (0,0) to (10,10), or back, gives 0; from (0,10) to (10,0) gives 1.
    const bool mainDiagonal = (x1 < x2 && y1 < y2) || (x1 > x2 && y1 > y2);
    m_flipState = mainDiagonal ? 0 : 1;
    m_tracker.setFlipped(m_flipState != 0);
    setPathFromScene(line);
}

void CChartItemLineDraw::onRectChanged(const QRectF& rect)
{
    const int trackerFlip = m_tracker.isFlipped() ? 1 : 0;
    const QPainterPath current = path();
    // The tracker was pulled over to the other diagonal, so the ends swap their y: (0,0)-(10,5)
    // becomes (0,5)-(10,0).
    if (trackerFlip != m_flipState && current.elementCount() == 2) {
        m_flipState = trackerFlip;
        const QPointF p0 = current.elementAt(0);
        const QPointF p1 = current.elementAt(1);
        const qreal y1 = p1.y() == p0.y() ? p0.y() + kTiny : p1.y();
        const qreal x1 = p1.x() == p0.x() ? p0.x() + kTiny : p1.x();
        QPainterPath mirrored;
        mirrored.moveTo(p0.x(), y1);
        mirrored.lineTo(x1, p0.y());
        prepareGeometryChange();
        setPath(mirrored);
    }
    CChartItemFreeDraw::onRectChanged(rect);
}
