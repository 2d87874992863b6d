/*
 * Turns Qt's drag events into state and signals for the scene. A drag is admitted only on entry,
 * when its payload is an ObjectMimeData that holds an object; move, leave and drop do nothing
 * unless that entry set m_containsDrag. A drop moves the object from the payload into this item
 * and announces it after a delay.
 */
#include "dragdrop/objectdroparea.h"

#include "dragdrop/objectmimedata.h"

#include <QTimer>

namespace DragDrop {

namespace {
// The drop is announced once the source's drag operation has returned.
constexpr int kDropDelayMs = 100;

const ObjectMimeData* payload(const QDropEvent* event)
{
    // Gives null for a drag with any other kind of data.
    return qobject_cast<const ObjectMimeData*>(event->mimeData());
}
} // namespace

ObjectDropArea::ObjectDropArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops, true);
}

void ObjectDropArea::setAcceptDragEvent(bool accept)
{
    if (accept == m_acceptDragEvent)
        return;
    m_acceptDragEvent = accept;
    emit acceptDragEventChanged();
}

QObject* ObjectDropArea::takeDroppedObject()
{
    QObject* object = m_droppedObject;
    // Cleared before the signal, so handlers already see the area as empty.
    m_droppedObject = nullptr;
    emit droppedObjectChanged();
    return object;
}

void ObjectDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    const ObjectMimeData* data = payload(event);
    if (m_containsDrag || !data || !data->hasObject()) {
        event->ignore();
        return;
    }
    m_draggingObject = data->object();
    event->accept();
    m_containsDrag = true;
    emit containsDragChanged();
}

void ObjectDropArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_containsDrag)
        return;
    if (m_acceptDragEvent)
        event->accept();
    else
        event->ignore();
}

void ObjectDropArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (!m_containsDrag)
        return;
    event->accept();
    m_draggingObject = nullptr;
    m_containsDrag = false;
    emit containsDragChanged();
}

void ObjectDropArea::dropEvent(QDropEvent* event)
{
    if (!m_containsDrag)
        return;
    m_containsDrag = false;
    m_draggingObject = nullptr;
    emit containsDragChanged();
    // The payload hands its object over; the drag no longer owns it.
    auto* data = const_cast<ObjectMimeData*>(payload(event));
    if (data && data->hasObject()) {
        QObject* object = data->takeObject();
        // Only an object that nobody took is still held here and gets deleted.
        if (m_droppedObject != object)
            delete m_droppedObject.data();
        m_droppedObject = object;
        object->setParent(this);
        // With this item as context, the call is dropped if the area is destroyed first.
        QTimer::singleShot(kDropDelayMs, this, [this] {
            emit droppedObjectChanged();
            emit objectDropped();
        });
    }
    event->accept();
}

} // namespace DragDrop
