#pragma once
#include <QMetaType>

namespace viewdeck {

// A mouse event on a view or its title: QEvent::Type, Qt::MouseButton,
// position (or wheel distances) and keyboard modifiers.
struct SMouseEventData
{
    int eventType = 0;
    int button = 0;
    float x = 0.0f;
    float y = 0.0f;
    int modifiers = 0;
};

} // namespace viewdeck

Q_DECLARE_METATYPE(viewdeck::SMouseEventData)
