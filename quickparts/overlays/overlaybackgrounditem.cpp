/*
 * Turns on hover and left and right buttons, which QQuickItem ignores by default.
 */
#include "overlays/overlaybackgrounditem.h"

Overlays::OverlayBackgroundItem::OverlayBackgroundItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}
