#pragma once
// Invisible item that reports the product of the scale and the sum of the
// rotation of itself and every ancestor item (their scale and rotation
// properties only, not their transform lists). Labels turn by
// -globalRotation to stay upright. Both are reported anew when a transform in
// an ancestor's list changes (a mirror), so that what reads them is evaluated
// again.

#include "quickparts_global.h"

#include <QQuickItem>

class QUICKPARTS_EXPORT ScaleRotationTracker : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(float globalScale READ globalScale NOTIFY globalScaleChanged)
    Q_PROPERTY(float globalRotation READ globalRotation NOTIFY globalRotationChanged)
public:
    explicit ScaleRotationTracker(QQuickItem* parent = nullptr);
    ~ScaleRotationTracker() override;

    float globalScale() const { return m_globalScale; }
    float globalRotation() const { return m_globalRotation; }

protected:
    void componentComplete() override;

signals:
    void globalScaleChanged(float globalScale);
    void globalRotationChanged(float globalRotation);

private slots:
    void onAncestorChanged(QQuickItem* newParent);
    void recompute();

private:
    void connectAncestors();
    void disconnectAll();
    QMetaMethod recomputeSlot() const;

    float m_globalScale = 1.0f;
    float m_globalRotation = 0.0f;
    QVector<QMetaObject::Connection> m_connections;
};
