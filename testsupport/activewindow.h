#pragma once
// The window state a test starts from: no window of the application active,
// or another one active.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace ktest {

// With `other`, `stranger` is shown and made the active window; otherwise no
// window is active. False when that state was not reached.
inline bool makeActiveWindow(bool other, QWidget& stranger)
{
    if (other) {
        stranger.show();
        stranger.activateWindow();
        return QTest::qWaitForWindowActive(&stranger);
    }
    QApplication::setActiveWindow(nullptr);
    return !QApplication::activeWindow();
}

} // namespace ktest
