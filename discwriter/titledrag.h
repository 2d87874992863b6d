/*
 * The point grabbed on press stays under the pointer: each move shifts the window by the pointer's
 * distance from it, until release.
 */
#pragma once
// Moves a frameless window while the left button drags its title bar.

#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

class CTitleDrag
{
public:
    void press(const QWidget* titleBar, const QMouseEvent* event)
    {
        // The position must be in the coordinates of the bar's parent, as geometry() is.
        if (event->button() == Qt::LeftButton && titleBar->geometry().contains(event->pos())) {
            m_dragging = true;
            m_grab = event->pos();
        }
    }
    void move(QWidget* window, const QMouseEvent* event) const
    {
        // Grabbed at (40, 10) with the pointer now at (45, 12), the window shifts by (5, 2). That
        // puts the pointer back at (40, 10) within it, so m_grab needs no update.
        if (m_dragging && (event->buttons() & Qt::LeftButton))
            window->move(window->frameGeometry().topLeft() + event->pos() - m_grab);
    }
    void release() { m_dragging = false; }

private:
    bool m_dragging = false;
    QPoint m_grab;
};
