#pragma once
// Drop area for drags of an ObjectMimeData: the scene decides whether moves
// are accepted, and a dropped object is kept (as a child) until taken.

#include "quickparts_global.h"

#include <QPointer>
#include <QQuickItem>

namespace DragDrop {

class QUICKPARTS_EXPORT ObjectDropArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool containsDrag READ containsDrag NOTIFY containsDragChanged)
    Q_PROPERTY(QObject* droppedObject READ droppedObject NOTIFY droppedObjectChanged)
    Q_PROPERTY(bool hasDroppedObject READ hasDroppedObject NOTIFY droppedObjectChanged)
    Q_PROPERTY(bool acceptDragEvent READ acceptDragEvent WRITE setAcceptDragEvent NOTIFY acceptDragEventChanged)

public:
    explicit ObjectDropArea(QQuickItem* parent = nullptr);

    bool containsDrag() const { return m_containsDrag; }
    QObject* droppedObject() const { return m_droppedObject; }
    bool hasDroppedObject() const { return m_droppedObject != nullptr; }
    bool acceptDragEvent() const { return m_acceptDragEvent; }
    void setAcceptDragEvent(bool accept);

    Q_INVOKABLE QObject* draggingObj() const { return m_draggingObject; }
    // The object stays a child of the area until the taker re-parents it.
    Q_INVOKABLE QObject* takeDroppedObject();

signals:
    void containsDragChanged();
    void droppedObjectChanged();
    void acceptDragEventChanged();
    void objectDropped();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<QObject> m_droppedObject;
    QPointer<QObject> m_draggingObject; // not owned
    bool m_containsDrag = false;
    bool m_acceptDragEvent = true;
};

} // namespace DragDrop
