/*
 * Turns the window positions that one shared mouse filter reports into item coordinates, and
 * derives a hover flag and a pointer position from them. The filter is created with the first
 * item, and later items connect to that same one.
 */
#include "magnifier/magnifierbaseitem.h"

#include "magnifier/magnifiermousefilter.h"

#include <QCoreApplication>
#include <QThread>

namespace {
MagnifierMouseFilter* sharedFilter(QObject* item)
{
    static MagnifierMouseFilter* filter = nullptr;
    if (!filter) {
        // No parent: it lives as long as the thread of the first item.
        filter = new MagnifierMouseFilter;
        QCoreApplication::instance()->installEventFilter(filter);
        QObject::connect(item->thread(), &QThread::finished, filter, &QObject::deleteLater);
    }
    return filter;
}
} // namespace

MagnifierBaseItem::MagnifierBaseItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    connect(sharedFilter(this), &MagnifierMouseFilter::globalMouseChanged, this,
            &MagnifierBaseItem::onGlobalMouseChanged);
}

void MagnifierBaseItem::onGlobalMouseChanged(QPointF pos)
{
    const QPointF mapped = mapFromScene(pos);
    // All four edges count as inside: with a width of 100, x = 100 still hits.
    const bool inside = mapped.x() >= 0 && mapped.y() >= 0 && mapped.x() <= width() && mapped.y() <= height();
    if (inside != m_containsMouse) {
        m_containsMouse = inside;
        emit containsMouseChanged();
    }
    // The comparison is relative, so against a coordinate of exactly 0 any other value counts as a
    // change.
    if (!qFuzzyCompare(mapped.x(), m_center.x()) || !qFuzzyCompare(mapped.y(), m_center.y())) {
        m_center = mapped;
        emit centerChanged();
    }
}
