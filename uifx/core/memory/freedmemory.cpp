/*
 * Queues a malloc_trim on the application's event loop; without an application object it does
 * nothing.
 */
#include "freedmemory.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <malloc.h>

namespace kalvora {

void returnFreedMemoryLater()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { ::malloc_trim(0); }, Qt::QueuedConnection);
}

} // namespace kalvora
