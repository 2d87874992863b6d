#pragma once
// A window beside the one under test, clicked through the window system as a
// user's click comes: whether a wait handled the click shows in its count.

#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace ktest {

class COtherWindow
{
public:
    COtherWindow()
        : m_button(new QPushButton(QStringLiteral("Other"), &m_window)) // the window owns it
    {
        QObject::connect(m_button, &QPushButton::clicked, &m_window, [this] { ++m_clicks; });
        m_window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&m_window); }
    void click() { QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {}, m_button->geometry().center()); }
    int clicks() const { return m_clicks; }

private:
    QWidget m_window;
    QPushButton* m_button;
    int m_clicks = 0;
};

} // namespace ktest
