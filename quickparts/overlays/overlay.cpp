/*
 * Holds the look and flags shared by overlays and signals their changes: layer, enabled and
 * visible stay silent when the value is the same, while setStyle() signals on every call.
 */
#include "overlays/overlay.h"

const Overlays::Overlay::Styles& Overlays::Overlay::defaultStyles()
{
    static const Styles table = [] {
        Styles s;
        const std::pair<QColor, float> rows[4] = {
            {Qt::gray, 1.0f}, {Qt::red, 1.5f}, {Qt::yellow, 3.0f}, {Qt::blue, 3.0f}};
        for (size_t i = 0; i < s.size(); ++i) {
            s[i].lineColor = rows[i].first;
            s[i].fillColor = Qt::lightGray;
            s[i].lineWidth = rows[i].second;
        }
        return s;
    }();
    return table;
}

Overlays::Overlay::Overlay(QObject* parent)
    : QObject(parent)
    , m_style(defaultStyles())
{
}

Overlays::Overlay::~Overlay() = default;

void Overlays::Overlay::setStyle(const Styles& style)
{
    m_style = style;
    emit styleChanged();
}

void Overlays::Overlay::setZ(int z)
{
    if (z == m_z)
        return;
    m_z = z;
    emit zChanged(z);
}

void Overlays::Overlay::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
}

void Overlays::Overlay::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged(visible);
}
