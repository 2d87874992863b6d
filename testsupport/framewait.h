#pragma once
// Waits for a Qt Quick window's next rendered frame, events running meanwhile.

#include <QEventLoop>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

namespace ktest {

// False when no frame came within `ms`.
inline bool waitForFrame(QQuickWindow* window, int ms = 2000)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    const auto connection = QObject::connect(window, &QQuickWindow::afterRendering, &loop, [&loop] { loop.exit(0); },
                                             Qt::QueuedConnection);
    guard.start(ms);
    const int result = loop.exec();
    QObject::disconnect(connection);
    return result == 0;
}

} // namespace ktest
