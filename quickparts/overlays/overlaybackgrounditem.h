#pragma once
// Lies under the image and passes on the pointer events the overlay host
// does not get itself, without touching their accepted flag.

#include "quickparts_global.h"

#include <QQuickItem>

namespace Overlays {

class QUICKPARTS_EXPORT OverlayBackgroundItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit OverlayBackgroundItem(QQuickItem* parent = nullptr);

signals:
    void signalMousePressEvent(QMouseEvent* event);
    void signalMouseMoveEvent(QMouseEvent* event);
    void signalMouseReleaseEvent(QMouseEvent* event);
    void signalHoverMoveEvent(QHoverEvent* event);
    void signalHoverEnterEvent(QHoverEvent* event);
    void signalHoverLeaveEvent(QHoverEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override { emit signalMousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { emit signalMouseMoveEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { emit signalMouseReleaseEvent(event); }
    void hoverMoveEvent(QHoverEvent* event) override { emit signalHoverMoveEvent(event); }
    void hoverEnterEvent(QHoverEvent* event) override { emit signalHoverEnterEvent(event); }
    void hoverLeaveEvent(QHoverEvent* event) override { emit signalHoverLeaveEvent(event); }
};

} // namespace Overlays
