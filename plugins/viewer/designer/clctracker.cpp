/*
 * Does the arithmetic for moving and resizing a box by eight handles, and shows a matching cursor.
 * Hovering picks the hit code, a press records the starting point, and dragging changes position
 * and size by that code within the bounds. A plain drag leaves the handles where they were, so
 * setGeometry must follow to put them on the new box. Box, handles and points share scene
 * coordinates; only painting maps them to an item.
 */
#include "clctracker.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QPainter>

namespace kalvora {

namespace {

// Handle order: top-left, bottom-left, top-right, bottom-right, then
// middle-left, middle-right, top-middle, bottom-middle.
enum EHandle { hTopLeft, hBottomLeft, hTopRight, hBottomRight, hLeft, hRight, hTop, hBottom };

constexpr qreal kHandle = 8.0;

} // namespace

CLCTracker::CLCTracker()
{
    // The table is indexed by hit code; entry 0 stays unused, as updateCursor returns early for
    // it.
    m_cursors[eHitLeft] = m_cursors[eHitRight] = QCursor(Qt::SizeHorCursor);
    m_cursors[eHitTop] = m_cursors[eHitBottom] = QCursor(Qt::SizeVerCursor);
    m_cursors[eHitTopLeft] = m_cursors[eHitBottomRight] = QCursor(Qt::SizeFDiagCursor);
    m_cursors[eHitBottomLeft] = m_cursors[eHitTopRight] = QCursor(Qt::SizeBDiagCursor);
    m_cursors[eHitInside] = QCursor(Qt::SizeAllCursor);
    placeHandles();
}

CLCTracker::~CLCTracker()
{
    restoreCursor();
}

void CLCTracker::placeHandles()
{
    const qreal left = m_position.x();
    const qreal top = m_position.y();
    const qreal right = left + m_size.width();
    const qreal bottom = top + m_size.height();
    const qreal midX = (left + right) / 2;
    const qreal midY = (top + bottom) / 2;
    const QPointF centres[8] = {{left, top},  {left, bottom}, {right, top}, {right, bottom},
                                {left, midY}, {right, midY},  {midX, top},  {midX, bottom}};
    for (int i = 0; i < 8; ++i) {
        m_handles[i].kind = i < 4 ? 1 : 2;
        // Each handle is centred on the border, so 4 units of it reach outside the box.
        m_handles[i].rect = QRectF(centres[i].x() - kHandle / 2, centres[i].y() - kHandle / 2, kHandle, kHandle);
    }
}

int CLCTracker::hitTest(const QPointF& point) const
{
    // A point on no handle counts as inside, with no check against the box itself.
    int code = eHitInside;
    if (m_handles[hBottom].rect.contains(point))
        code = eHitBottom;
    else if (m_handles[hTop].rect.contains(point))
        code = eHitTop;
    else if (m_handles[hRight].rect.contains(point))
        code = eHitRight;
    else if (m_handles[hLeft].rect.contains(point))
        code = eHitLeft;
    // The last corner that holds the point wins.
    const struct { int handle = 0; int code = 0; } corners[] = {
        {hTopLeft, eHitTopLeft}, {hBottomLeft, eHitBottomLeft}, {hTopRight, eHitTopRight}, {hBottomRight, eHitBottomRight}};
    // Corners are tested after the edges and so beat them. On a 6 x 6 box at the origin, (3, 3)
    // lies in all four corner squares and gives bottom-right, so a tiny tile can still be pulled
    // open.
    for (const auto& corner : corners) {
        if (m_handles[corner.handle].rect.contains(point))
            code = corner.code;
    }
    return code;
}

void CLCTracker::restoreCursor()
{
    // Override cursors form an application-wide stack; the flag pairs each restore with one set by
    // this tracker.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void CLCTracker::updateCursor()
{
    if (m_hitCode == eHitNone)
        return;
    restoreCursor();
    QApplication::setOverrideCursor(m_cursors[m_hitCode]);
    m_cursorSet = true;
}

void CLCTracker::hover(const QPointF& point)
{
    if (!m_enabled)
        return;
    m_hitCode = hitTest(point);
    updateCursor();
}

void CLCTracker::leave()
{
    if (m_enabled)
        restoreCursor();
}

void CLCTracker::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restoreCursor();
}

void CLCTracker::press(Qt::MouseButton button, const QPointF& point)
{
    if (button != Qt::LeftButton || !m_enabled)
        return;
    m_dragging = true;
    m_lastPoint = point;
}

bool CLCTracker::drag(Qt::MouseButtons buttons, const QPointF& point)
{
    // Relies on the code from the last hover; neither press nor this method tests the point
    // against the handles again.
    if (!m_enabled || !(buttons & Qt::LeftButton) || m_hitCode == eHitNone)
        return false;
    qreal x = m_position.x();
    qreal y = m_position.y();
    qreal w = m_size.width();
    qreal h = m_size.height();
    const qreal right = x + w;
    const qreal bottom = y + h;
    // Moves by the step since the last point. If no press or drag came before, the first call only
    // records the point, so the box does not jump.
    if (m_hitCode == eHitInside) {
        if (m_dragging) {
            x += point.x() - m_lastPoint.x();
            y += point.y() - m_lastPoint.y();
        }
        m_dragging = true;
        m_lastPoint = point;
    }
    // A left handle keeps the right edge still: a box from 0 to 200 whose left handle goes to 50
    // gets x 50 and width 150. Corner codes appear in both switches, so they change both axes.
    switch (m_hitCode) {
    case eHitLeft: case eHitTopLeft: case eHitBottomLeft:
        x = point.x();
        w = right - point.x();
        break;
    case eHitRight: case eHitTopRight: case eHitBottomRight:
        w = point.x() - x;
        break;
    default:
        break;
    }
    switch (m_hitCode) {
    case eHitTop: case eHitTopLeft: case eHitTopRight:
        y = point.y();
        h = bottom - point.y();
        break;
    case eHitBottom: case eHitBottomLeft: case eHitBottomRight:
        h = point.y() - y;
        break;
    default:
        break;
    }
    if (w >= 0 && h >= 0) {
        m_position = QPointF(x, y);
        m_size = QSizeF(w, h);
        clampToBounds();
        return true;
    }
    // Turned over: the opposite handle is now the one held.
    switch (m_hitCode) {
    case eHitLeft: m_hitCode = eHitRight; break;
    case eHitRight: m_hitCode = eHitLeft; break;
    case eHitTop: m_hitCode = eHitBottom; break;
    case eHitBottom: m_hitCode = eHitTop; break;
    default:
        if (m_hitCode < eHitNone || m_hitCode > eHitBottomRight)
            break;
        // The tables are indexed by hit code, and only entries 5 to 8, the corners, are reached.
        // Turned over both ways, top-left becomes bottom-right; turned over sideways it becomes
        // top-right, and vertically bottom-left.
        if (w < 0 && h < 0) {
            static const int opposite[] = {0, 0, 0, 0, 0, eHitBottomRight, eHitTopRight, eHitBottomLeft, eHitTopLeft};
            m_hitCode = opposite[m_hitCode];
        } else if (w < 0) {
            static const int mirrored[] = {0, 0, 0, 0, 0, eHitTopRight, eHitBottomRight, eHitTopLeft, eHitBottomLeft};
            m_hitCode = mirrored[m_hitCode];
        } else {
            static const int flipped[] = {0, 0, 0, 0, 0, eHitBottomLeft, eHitTopLeft, eHitBottomRight, eHitTopRight};
            m_hitCode = flipped[m_hitCode];
        }
        break;
    }
    // Dragging the left handle of a box from 0 to 200 on to 250 gives x 250 and width -50, which
    // becomes x 200 and width 50, now held on the right.
    const QRectF normal = QRectF(x, y, w, h).normalized();
    m_position = normal.topLeft();
    m_size = normal.size();
    placeHandles();
    updateCursor();
    clampToBounds();
    return true;
}

void CLCTracker::setGeometry(const QPointF& position, const QSizeF& size)
{
    m_position = position;
    m_size = size;
    placeHandles();
}

void CLCTracker::clampToBounds()
{
    qreal x = m_position.x();
    qreal y = m_position.y();
    qreal w = m_size.width();
    qreal h = m_size.height();
    if (x < m_bounds.left())
        x = m_bounds.left();
    if (y < m_bounds.top())
        y = m_bounds.top();
    // Shifts the box back before shrinking it. With bounds from -600 to 600, width 300 at x 500
    // moves to 300; width 1500 would start at -900, so it is cut to 1200 at -600.
    if (x + w > m_bounds.right()) {
        x = m_bounds.right() - w;
        if (x < m_bounds.left()) {
            x = m_bounds.left();
            w = m_bounds.width();
        }
    }
    if (y + h > m_bounds.bottom()) {
        y = m_bounds.bottom() - h;
        if (y < m_bounds.top()) {
            y = m_bounds.top();
            h = m_bounds.height();
        }
    }
    m_position = QPointF(x, y);
    m_size = QSizeF(w, h);
}

QRectF CLCTracker::getHandlesRect() const
{
    QRectF united = m_handles[0].rect;
    for (const SHandle& handle : m_handles)
        united = united.united(handle.rect);
    return united;
}

QPainterPath CLCTracker::getHandlesShape() const
{
    QPainterPath path;
    for (const SHandle& handle : m_handles)
        path.addRect(handle.rect);
    return path;
}

void CLCTracker::paintHandles(QPainter* painter, QGraphicsItem* item) const
{
    if (!m_enabled || !painter || !item)
        return;
    QPainterPath path;
    for (const SHandle& handle : m_handles) {
        // The handles are in scene coordinates, but the painter works in the item's.
        const QRectF rect = item->mapRectFromScene(handle.rect);
        if (handle.kind == 1)
            path.addEllipse(rect);
        else
            path.addRect(rect);
    }
    painter->drawPath(path);
}

} // namespace kalvora
