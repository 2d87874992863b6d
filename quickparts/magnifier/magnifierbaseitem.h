#pragma once
// Knows where the pointer is over the item, also while other items take the
// mouse events: every item listens to one application-wide filter.

#include "quickparts_global.h"

#include <QPointF>
#include <QQuickItem>

class QUICKPARTS_EXPORT MagnifierBaseItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool containsMouse READ containsMouse NOTIFY containsMouseChanged)
    Q_PROPERTY(QPointF center READ center NOTIFY centerChanged)

public:
    explicit MagnifierBaseItem(QQuickItem* parent = nullptr);

    bool containsMouse() const { return m_containsMouse; }
    // Last pointer position in item coordinates, also outside the item.
    QPointF center() const { return m_center; }

signals:
    void containsMouseChanged();
    void centerChanged();

private slots:
    void onGlobalMouseChanged(QPointF pos);

private:
    bool m_containsMouse = false;
    QPointF m_center;
};
