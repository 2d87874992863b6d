/*
 * Keeps the geometry, handles and cursor state with which the mouse moves or resizes one chart
 * item. A hit test names the part under a point as a hit code, and the hover, press, move and
 * release calls carry a drag from its start to its end. Nothing here emits a signal, so the owner
 * passes its events in and reads the position and size back.
 */
#pragma once
// The move-and-resize frame of a chart item: eight handles in box mode, the
// two end handles of a line in line mode. Coordinates are scene units.

#include <QCursor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QGraphicsItem;
class QPainter;

class CTracker
{
public:
    // hitTest and m_hitCode carry these as plain ints. 1 to 4 are edges and 5 to 8 corners, and
    // the values 0 to 9 match the ten slots of m_cursors.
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
        eHitBody = 9
    };
    enum class EMode { eBox, eLine };

    explicit CTracker(EMode mode);
    ~CTracker();
    CTracker(const CTracker&) = delete;
    CTracker& operator=(const CTracker&) = delete;

    void setGeometry(const QPointF& pos, const QSizeF& size);
    QPointF getPos() const { return m_pos; }
    QSizeF getSize() const { return m_size; }
    QRectF boundingRect() const;
    QPainterPath handlesPath() const;

    void setBounds(const QRectF& bounds) { m_bounds = bounds; }
    QRectF bounds() const { return m_bounds; }
    void setMinimumSize(const QSizeF& size) { m_minimumSize = size; }
    void setMode(EMode mode) { m_mode = mode; }
    EMode mode() const { return m_mode; }
    void setFlipped(bool flipped) { m_flipped = flipped; }
    bool isFlipped() const { return m_flipped; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    int hitCode() const { return m_hitCode; }
    bool isPressed() const { return m_pressed; }

    int hitTest(const QPointF& point) const;
    void onHoverMove(const QPointF& point);
    void onMousePress(int button, const QPointF& point);
    bool onMouseMove(int buttons, const QPointF& point);
    void onMouseRelease(int button, const QPointF& point);
    void paintHandles(QPainter* painter, QGraphicsItem* item) const;
    void restoreCursor();

private:
    struct SHandle
    {
        int kind = 0;
        QRectF rect;
    };
    void updateHandles();
    void updateCursor();
    void clampToBounds(qreal& x, qreal& y, qreal& w, qreal& h) const;
    const QRectF& handle(int hitCode) const;

    int m_hitCode = eHitNone;
    SHandle m_handles[8];
    QCursor m_cursors[10];
    QPointF m_pressPoint;
    QPointF m_startPos;
    bool m_pressed = false;
    bool m_enabled = true;
    EMode m_mode = EMode::eBox;
    bool m_flipped = false;
    QPointF m_pos;
    // A negative size is invalid to QSizeF, which sets a tracker without geometry apart from one
    // whose size is zero.
    QSizeF m_size {-1, -1};
    bool m_cursorOverridden = false;
    // Width and height are negative, so this is no valid rectangle until setBounds gives one.
    QRectF m_bounds {0, 0, -1, -1};
    QSizeF m_minimumSize {1, 1};
};
