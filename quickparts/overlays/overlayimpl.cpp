/*
 * Reduces the selected and hovered flags, with the data object's enabled flag, to one status.
 * Setters ignore an unchanged value and store a new one before emitting, so listeners read the new
 * state. Creation runs from startCreation to finishCreation, each handing over to a hook of the
 * kind.
 */
#include "overlays/overlayimpl.h"

#include "overlays/label.h"

Overlays::OverlayImpl::OverlayImpl(QObject* parent)
    : QObject(parent)
{
}

Overlays::OverlayImpl::~OverlayImpl() = default;

Overlays::Overlay::Status Overlays::OverlayImpl::status() const
{
    const QSharedPointer<Overlay> data = const_cast<OverlayImpl*>(this)->overlay();
    // Without a data object the overlay counts as enabled.
    if (data && !data->enabled())
        return Overlay::Disabled;
    if (m_selected)
        return Overlay::Selected;
    if (m_hovered)
        return Overlay::Hover;
    return Overlay::Normal;
}

void Overlays::OverlayImpl::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    // May repeat the old status: hovering a selected overlay emits Selected again.
    emit statusChanged(status());
}

void Overlays::OverlayImpl::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit statusChanged(status());
}

void Overlays::OverlayImpl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (const QSharedPointer<Overlay> data = overlay())
        data->setVisible(visible);
    emit visibleChanged(visible);
}

void Overlays::OverlayImpl::startCreation()
{
    if (m_creating)
        return;
    m_creating = true;
    creationStarted();
}

bool Overlays::OverlayImpl::finishCreation()
{
    if (!m_creating)
        return false;
    // Cleared first, so the kind's hook already sees isCreating() false.
    m_creating = false;
    return creationFinished();
}

QRectF Overlays::OverlayImpl::labelRect() { return QRectF(); }

QSharedPointer<Overlays::Overlay> Overlays::OverlayImpl::overlay() { return {}; }

void Overlays::OverlayImpl::watchEnabled(Overlay* data)
{
    connect(data, &Overlay::enabledChanged, this, [this] { emit statusChanged(status()); });
}

QColor Overlays::OverlayImpl::strokeColor(Overlay::Status s)
{
    const QSharedPointer<Overlay> data = overlay();
    if (!data)
        return QColor();
    QColor c = data->lineColor(s);
    // The cast truncates: alpha 255 at a factor of 0.5 gives 127.
    c.setAlpha(int(float(c.alpha()) * data->alpha(s)));
    return c;
}
