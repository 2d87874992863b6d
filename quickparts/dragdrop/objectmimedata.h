#pragma once
// Drag payload that carries one live object and owns it until it is taken.
// It sets no MIME formats: drop targets recognise it by its class.

#include "quickparts_global.h"

#include <QMimeData>

namespace DragDrop {

class QUICKPARTS_EXPORT ObjectMimeData : public QMimeData
{
    Q_OBJECT
public:
    ObjectMimeData();
    ~ObjectMimeData() override;

    // Stores the object and deletes the one held before.
    void setObject(QObject* object);
    QObject* object() const { return m_object; }
    bool hasObject() const { return m_object != nullptr; }
    // The caller owns the returned object.
    QObject* takeObject();

private:
    QObject* m_object = nullptr;
};

} // namespace DragDrop
