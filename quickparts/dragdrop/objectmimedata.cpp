/*
 * Holds one object and deletes it on replacement or destruction, unless takeObject() has cleared
 * the pointer and passed ownership to the caller.
 */
#include "dragdrop/objectmimedata.h"

namespace DragDrop {

ObjectMimeData::ObjectMimeData() = default;

ObjectMimeData::~ObjectMimeData() { delete m_object; }

void ObjectMimeData::setObject(QObject* object)
{
    if (object == m_object)
        return;
    QObject* previous = m_object;
    m_object = object;
    delete previous;
}

QObject* ObjectMimeData::takeObject()
{
    QObject* object = m_object;
    m_object = nullptr;
    return object;
}

} // namespace DragDrop
