/*
 * Lets the mouse move and resize a box or a line by handles, in scene coordinates. Hovering
 * chooses the hit code and with it the cursor; a press stores the start; each move then changes
 * the geometry according to the hit code, limits it to the bounds and places the handles anew. The
 * hit code outlives single events and can change during a drag when a line is pulled across
 * itself. The cursor is an application-wide override, so it has to be taken back when the tracker
 * is disabled or destroyed.
 */
#include "ctracker.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QPainter>

namespace {
// Handle entry of each hit code (corners 0-3, edge middles 4-7).
constexpr int kHandleOf[10] = {-1, 4, 6, 5, 7, 0, 1, 2, 3, -1};
} // namespace

CTracker::CTracker(EMode mode)
    : m_mode(mode)
{
    // Placeholders until the first setGeometry places the handles.
    for (int i = 0; i < 8; ++i)
        m_handles[i] = {i < 4 ? 1 : 2, QRectF(0, 0, -1, -1)};
    m_cursors[eHitLeft] = QCursor(Qt::SizeHorCursor);
    m_cursors[eHitRight] = QCursor(Qt::SizeHorCursor);
    m_cursors[eHitTop] = QCursor(Qt::SizeVerCursor);
    m_cursors[eHitBottom] = QCursor(Qt::SizeVerCursor);
    m_cursors[eHitTopLeft] = QCursor(Qt::SizeFDiagCursor);
    m_cursors[eHitBottomRight] = QCursor(Qt::SizeFDiagCursor);
    m_cursors[eHitBottomLeft] = QCursor(Qt::SizeBDiagCursor);
    m_cursors[eHitTopRight] = QCursor(Qt::SizeBDiagCursor);
    m_cursors[eHitBody] = QCursor(Qt::SizeAllCursor);
}

CTracker::~CTracker()
{
    // Without this the override cursor would outlive the tracker.
    restoreCursor();
}

void CTracker::setGeometry(const QPointF& pos, const QSizeF& size)
{
    m_pos = pos;
    m_size = size;
    updateHandles();
}

void CTracker::updateHandles()
{
    const float x = float(m_pos.x());
    const float y = float(m_pos.y());
    const float r = x + float(m_size.width());
    const float b = y + float(m_size.height());
    const float mx = x + (r - x) * 0.5f;
    const float my = y + (b - y) * 0.5f;
    // The order has to match kHandleOf: four corners, then left, right, top and bottom middles.
    // For position (10, 20) and size 100 x 50 the top left handle covers 6 to 14 by 16 to 24, and
    // the right middle one is centred on (110, 45).
    const QPointF centres[8] = {{x, y}, {x, b}, {r, y}, {r, b}, {x, my}, {r, my}, {mx, y}, {mx, b}};
    for (int i = 0; i < 8; ++i)
        m_handles[i].rect = QRectF(centres[i].x() - 4, centres[i].y() - 4, 8, 8);
}

const QRectF& CTracker::handle(int hitCode) const
{
    // Only edge and corner codes are allowed; the table holds -1 at both ends, which is no valid
    // index.
    return m_handles[kHandleOf[hitCode]].rect;
}

QRectF CTracker::boundingRect() const
{
    QRectF rect = m_handles[0].rect;
    for (int i = 1; i < 8; ++i)
        rect = rect.united(m_handles[i].rect);
    // One more pixel on each side leaves room for the outline of the handles.
    return rect.adjusted(-1, -1, 1, 1);
}

QPainterPath CTracker::handlesPath() const
{
    QPainterPath path;
    if (m_mode == EMode::eLine) {
        // A line has handles at its two ends only. Flipped means that it runs from bottom left to
        // top right instead of top left to bottom right.
        if (m_flipped) {
            path.addRect(handle(eHitBottomLeft));
            path.addRect(handle(eHitTopRight));
        } else {
            path.addRect(handle(eHitTopLeft));
            path.addRect(handle(eHitBottomRight));
        }
        return path;
    }
    for (const SHandle& h : m_handles)
        path.addRect(h.rect);
    return path;
}

void CTracker::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restoreCursor();
}

int CTracker::hitTest(const QPointF& point) const
{
    if (m_mode == EMode::eLine) {
        // The right end is tested first, so it wins when a very short line makes both handles
        // overlap.
        const int order[2] = {m_flipped ? eHitTopRight : eHitBottomRight, m_flipped ? eHitBottomLeft : eHitTopLeft};
        for (int code : order) {
            if (handle(code).contains(point))
                return code;
        }
        // A miss counts as the body, so this method does not return eHitNone.
        return eHitBody;
    }
    int result = eHitBody;
    for (int code : {eHitBottom, eHitTop, eHitRight, eHitLeft}) {
        if (handle(code).contains(point)) {
            result = code;
            break;
        }
    }
    // Corners override an edge found above, and among overlapping corners the last match wins. In
    // a 10 x 10 box at the origin, the point (0, 3) lies in both the left and the top left handle
    // and gives top left.
    for (int code : {eHitTopLeft, eHitBottomLeft, eHitTopRight, eHitBottomRight}) {
        if (handle(code).contains(point))
            result = code;
    }
    return result;
}

void CTracker::updateCursor()
{
    if (m_hitCode == eHitNone)
        return;
    // Taking back the previous cursor first keeps the override stack from growing with every mouse
    // move.
    restoreCursor();
    QApplication::setOverrideCursor(m_cursors[m_hitCode]);
    m_cursorOverridden = true;
}

void CTracker::restoreCursor()
{
    // A tracker that has set no cursor leaves the overrides of others alone.
    if (!m_cursorOverridden || !QApplication::overrideCursor())
        return;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_cursorOverridden = false;
}

void CTracker::onHoverMove(const QPointF& point)
{
    if (!m_enabled)
        return;
    // The code found here stays in force for the drag that follows.
    m_hitCode = hitTest(point);
    updateCursor();
}

void CTracker::onMousePress(int button, const QPointF& point)
{
    if (button != Qt::LeftButton || !m_enabled)
        return;
    m_pressed = true;
    m_pressPoint = point;
    // A body move is measured from this position and the press point together.
    m_startPos = m_pos;
}

void CTracker::onMouseRelease(int button, const QPointF&)
{
    if (button == Qt::LeftButton && m_enabled)
        m_pressed = false;
}

// Returns true when the geometry was set, even if to the same values. Resizing works from the
// current rectangle and the pointer, while moving the body also needs a press recorded by
// onMousePress.
bool CTracker::onMouseMove(int buttons, const QPointF& point)
{
    if (!m_enabled || !(buttons & Qt::LeftButton))
        return false;
    // Covers a drag that begins before any hover has chosen a code.
    if (m_hitCode == eHitNone)
        m_hitCode = hitTest(point);
    qreal x = m_pos.x(), y = m_pos.y(), w = m_size.width(), h = m_size.height();
    const qreal px = point.x(), py = point.y();
    const qreal mw = m_minimumSize.width(), mh = m_minimumSize.height();
    const bool box = m_mode == EMode::eBox;
    switch (m_hitCode) {
    case eHitBody:
        if (!m_pressed)
            return false;
        // Offset from the press rather than from the last move, so the grabbed spot stays under
        // the pointer after the bounds held the item back. Pressed at (30, 40) with the start at
        // (10, 20), a pointer at (50, 45) gives (30, 25).
        x = px - (m_pressPoint.x() - m_startPos.x());
        y = py - (m_pressPoint.y() - m_startPos.y());
        break;
    case eHitLeft: {
        // The right edge stays fixed. With it at 110 and a minimum width of 20, a pointer at 105
        // gives x = 90 and width 20.
        const qreal r = x + w;
        x = px;
        if (r - x < mw)
            x = r - mw;
        w = r - x;
        break;
    }
    case eHitRight:
        w = qMax(mw, px - x);
        break;
    case eHitTop: {
        const qreal b = y + h;
        y = py;
        if (b - y < mh)
            y = b - mh;
        h = b - y;
        break;
    }
    case eHitBottom:
        h = qMax(mh, py - y);
        break;
    case eHitTopLeft: {
        const qreal r = x + w, b = y + h;
        x = px;
        y = py;
        // Only a box has a minimum size at its corners. A line may get a negative width or height
        // here, which is resolved after the switch.
        if (box) {
            if (r - x < mw)
                x = r - mw;
            if (b - y < mh)
                y = b - mh;
        }
        w = r - x;
        h = b - y;
        break;
    }
    case eHitBottomLeft: {
        const qreal r = x + w;
        x = px;
        h = py - y;
        if (box) {
            if (r - x < mw)
                x = r - mw;
            h = qMax(mh, h);
        }
        w = r - x;
        break;
    }
    case eHitTopRight: {
        const qreal b = y + h;
        y = py;
        w = px - x;
        if (box) {
            if (b - y < mh)
                y = b - mh;
            w = qMax(mw, w);
        }
        h = b - y;
        break;
    }
    case eHitBottomRight:
        w = px - x;
        h = py - y;
        if (box) {
            w = qMax(mw, w);
            h = qMax(mh, h);
        }
        break;
    default:
        return false;
    }

    if (w < 0 || h < 0) {
        // A corner crossed the opposite side: the pointer now holds another corner.
        const bool both = w < 0 && h < 0;
        const bool widthOnly = w < 0 && !both;
        switch (m_hitCode) {
        case eHitTopLeft:
            // Example: the top left end of a line whose other end is (110, 70) is dragged to (130,
            // 30). The width is -20 and the height 40, so the pointer now holds the top right
            // corner and the line becomes flipped.
            m_hitCode = both ? eHitBottomRight : widthOnly ? eHitTopRight : eHitBottomLeft;
            break;
        case eHitBottomLeft:
            m_hitCode = both ? eHitTopRight : widthOnly ? eHitBottomRight : eHitTopLeft;
            break;
        case eHitTopRight:
            m_hitCode = both ? eHitBottomLeft : widthOnly ? eHitTopLeft : eHitBottomRight;
            break;
        case eHitBottomRight:
            m_hitCode = both ? eHitTopLeft : widthOnly ? eHitBottomLeft : eHitTopRight;
            break;
        case eHitLeft:
            m_hitCode = eHitRight;
            break;
        case eHitRight:
            m_hitCode = eHitLeft;
            break;
        case eHitTop:
            m_hitCode = eHitBottom;
            break;
        case eHitBottom:
            m_hitCode = eHitTop;
            break;
        default:
            break;
        }
        // Crossing both sides turns the line by half a circle, which leaves its diagonal the same.
        if (!both)
            m_flipped = !m_flipped;
        const QRectF normal = QRectF(x, y, w, h).normalized();
        x = normal.x();
        y = normal.y();
        w = normal.width();
        h = normal.height();
    }
    // Comes after normalizing, because the limits assume that x and y are the top left corner.
    clampToBounds(x, y, w, h);
    setGeometry(QPointF(x, y), QSizeF(w, h));
    // The hit code may have changed above, and the cursor has to follow it.
    updateCursor();
    return true;
}

void CTracker::clampToBounds(qreal& x, qreal& y, qreal& w, qreal& h) const
{
    // Bounds without a positive width and height mean no limit.
    if (!m_bounds.isValid())
        return;
    const bool moving = m_hitCode == eHitBody;
    // A move keeps the size and shifts the item, a resize cuts off what sticks out. With the left
    // bound at 0, x = -5 and width 50 become 0 and 50 when moving, 0 and 45 when resizing.
    if (x < m_bounds.left()) {
        if (!moving)
            w -= m_bounds.left() - x;
        x = m_bounds.left();
    }
    if (y < m_bounds.top()) {
        if (!moving)
            h -= m_bounds.top() - y;
        y = m_bounds.top();
    }
    const qreal right = m_bounds.left() + m_bounds.width();
    const qreal bottom = m_bounds.top() + m_bounds.height();
    // Tested after the left side, so for a moved item wider than the bounds the right edge is the
    // one that fits.
    if (x + w > right) {
        if (moving)
            x = right - w;
        else
            w = right - x;
    }
    if (y + h > bottom) {
        if (moving)
            y = bottom - h;
        else
            h = bottom - y;
    }
}

void CTracker::paintHandles(QPainter* painter, QGraphicsItem* item) const
{
    if (!m_enabled || !painter || !item)
        return;
    QPainterPath path;
    // Handles are kept in scene coordinates, but the painter works in those of the item.
    auto addCircle = [&](const QRectF& sceneRect) { path.addEllipse(item->mapRectFromScene(sceneRect)); };
    auto addSquare = [&](const QRectF& sceneRect) { path.addRect(item->mapRectFromScene(sceneRect)); };
    if (m_mode == EMode::eLine) {
        if (m_flipped) {
            addCircle(handle(eHitBottomLeft));
            addCircle(handle(eHitTopRight));
        } else {
            addCircle(handle(eHitTopLeft));
            addCircle(handle(eHitBottomRight));
        }
    } else {
        // Corners are drawn round and edge middles square; the ends of a line are corners too.
        for (int i = 0; i < 4; ++i)
            addCircle(m_handles[i].rect);
        for (int i = 4; i < 8; ++i)
            addSquare(m_handles[i].rect);
    }
    QPen pen = painter->pen();
    // Keeps the corners of the squares sharp; colour and width stay those of the caller's pen.
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->drawPath(path);
}
