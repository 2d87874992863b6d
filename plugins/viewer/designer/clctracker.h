#pragma once
// The resize frame of a layout canvas tile: eight handles, the handle under
// the mouse with its cursor, and the move and resize arithmetic inside bounds.

#include <QCursor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QGraphicsItem;
class QPainter;

namespace kalvora {

class CLCTracker
{
public:
    enum EHitCode {
        eHitNone = 0,
        eHitLeft = 1,
        eHitTop = 2,
        eHitRight = 3,
        eHitBottom = 4,
        eHitTopLeft = 5,
        eHitBottomLeft = 6,
        eHitTopRight = 7,
        eHitBottomRight = 8,
        eHitInside = 9
    };

    CLCTracker();
    virtual ~CLCTracker();
    CLCTracker(const CLCTracker&) = delete;
    CLCTracker& operator=(const CLCTracker&) = delete;

    int hitTest(const QPointF& point) const;
    int hitCode() const { return m_hitCode; }
    void updateCursor();
    void hover(const QPointF& point);
    void leave();
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void press(Qt::MouseButton button, const QPointF& point);
    // Moves or resizes by the grabbed handle; false when nothing was grabbed.
    bool drag(Qt::MouseButtons buttons, const QPointF& point);

    void setGeometry(const QPointF& position, const QSizeF& size);
    QPointF getPosition() const { return m_position; }
    QSizeF getSize() const { return m_size; }
    void setBounds(const QRectF& bounds) { m_bounds = bounds; }
    QRectF bounds() const { return m_bounds; }
    void clampToBounds();

    QRectF getHandlesRect() const;
    QPainterPath getHandlesShape() const;
    void paintHandles(QPainter* painter, QGraphicsItem* item) const;

private:
    struct SHandle
    {
        int kind = 0; // 1 corner (circle), 2 edge middle (square)
        QRectF rect;
    };
    void placeHandles();
    void restoreCursor();

    int m_hitCode = eHitNone;
    SHandle m_handles[8];
    QCursor m_cursors[10];
    QPointF m_lastPoint;
    bool m_dragging = false;
    bool m_enabled = true;
    QPointF m_position;
    QSizeF m_size {-1, -1};
    bool m_cursorSet = false;
    QRectF m_bounds {0, 0, -1, -1};
};

} // namespace kalvora
