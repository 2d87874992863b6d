#include "tracking/scalerotationtracker.h"

ScaleRotationTracker::ScaleRotationTracker(QQuickItem* parent)
    : QQuickItem(parent)
{
    connectAncestors();
    recompute();
}

ScaleRotationTracker::~ScaleRotationTracker() { disconnectAll(); }

void ScaleRotationTracker::connectAncestors()
{
    for (QQuickItem* item = this; item; item = item->parentItem()) {
        m_connections << connect(item, &QQuickItem::parentChanged, this, &ScaleRotationTracker::onAncestorChanged,
                                 Qt::UniqueConnection);
        m_connections << connect(item, &QQuickItem::scaleChanged, this, &ScaleRotationTracker::recompute,
                                 Qt::UniqueConnection);
        m_connections << connect(item, &QQuickItem::rotationChanged, this, &ScaleRotationTracker::recompute,
                                 Qt::UniqueConnection);
    }
}

void ScaleRotationTracker::disconnectAll()
{
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        disconnect(c);
    m_connections.resize(0);
}

void ScaleRotationTracker::onAncestorChanged(QQuickItem*)
{
    disconnectAll();
    connectAncestors();
    recompute();
}

void ScaleRotationTracker::recompute()
{
    m_globalScale = 1.0f;
    m_globalRotation = 0.0f;
    for (const QQuickItem* item = this; item; item = item->parentItem()) {
        m_globalScale = float(double(m_globalScale) * double(item->scale()));
        m_globalRotation = float(double(m_globalRotation) + double(item->rotation()));
    }
    emit globalScaleChanged(m_globalScale);
    emit globalRotationChanged(m_globalRotation);
}
