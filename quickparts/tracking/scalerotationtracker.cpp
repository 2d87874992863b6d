/*
 * Multiplies the scales and adds the rotations from the tracker up to the topmost item, and
 * listens to each item on that path to do so again. A new parent anywhere on the path, or
 * completion of the component, drops the stored connections and rebuilds them for the present
 * path. A change of scale, rotation or a listed transform only recomputes.
 */
#include "tracking/scalerotationtracker.h"

#include <QMetaMethod>
#include <QMetaProperty>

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
        // A Scale or Rotation of its list: any of its values.
        QQmlListProperty<QQuickTransform> list = item->transform();
        const int count = list.count ? list.count(&list) : 0;
        for (int i = 0; i < count; ++i) {
            QQuickTransform* transform = list.at(&list, i);
            if (!transform)
                continue;
            const QMetaObject* meta = transform->metaObject();
            // Starting after QObject's own properties leaves out objectName, which has no effect
            // on the picture.
            for (int p = QObject::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
                const QMetaProperty property = meta->property(p);
                if (property.hasNotifySignal())
                    m_connections << connect(transform, property.notifySignal(), this, recomputeSlot());
            }
        }
    }
}

// The connection to a signal known only at run time needs its slot as a QMetaMethod. The slot is
// found by its text, so renaming recompute() breaks this without a compile error.
QMetaMethod ScaleRotationTracker::recomputeSlot() const
{
    const QMetaObject* meta = &ScaleRotationTracker::staticMetaObject;
    return meta->method(meta->indexOfSlot("recompute()"));
}

void ScaleRotationTracker::disconnectAll()
{
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        disconnect(c);
    m_connections.resize(0);
}

// The ancestors' transform lists are filled after the tracker's parent is set.
void ScaleRotationTracker::componentComplete()
{
    QQuickItem::componentComplete();
    onAncestorChanged(nullptr);
}

void ScaleRotationTracker::onAncestorChanged(QQuickItem*)
{
    disconnectAll();
    connectAncestors();
    recompute();
}

// With scales 0.5 and 2 and rotations 10 and 30 the result is 1 and 40. Angles are not wrapped:
// 200 and 200 give 400.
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
