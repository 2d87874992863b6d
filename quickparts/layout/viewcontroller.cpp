/*
 * Keeps three flags and derives one status from them, where Disabled wins over Selected and
 * Selected over Hover. Each setter emits its own signal and then statusChanged, even if the status
 * stays the same, as when a selected view becomes hovered. The C++ setters for selected and
 * hovered are private and are called by Tile as a friend.
 */
#include "layout/viewcontroller.h"

namespace Layout {

ViewController::ViewController(const QString& qmlFile, QObject* parent)
    : QObject(parent)
    , m_qmlFile(qmlFile)
{
}

// Carries over the QML file alone; the flags of the copy start at their defaults.
ViewController* ViewController::clone(QObject* parent) const { return new ViewController(m_qmlFile, parent); }

void ViewController::setup(QQuickItem*) {}

ViewController::Status ViewController::status() const
{
    if (!m_enabled)
        return Disabled;
    if (m_selected)
        return Selected;
    return m_hovered ? Hover : Normal;
}

void ViewController::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
    emit statusChanged();
}

void ViewController::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectedChanged(selected);
    emit statusChanged();
}

void ViewController::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged(hovered);
    emit statusChanged();
}

} // namespace Layout
