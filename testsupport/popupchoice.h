#pragma once
// Chooses a combo box's item as a user does: a click opens the pop-up, a
// click on the item's row chooses it (the box emits "activated"), or, where
// the row does not follow the pointer, the arrow keys and Return do.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QtTest>

namespace ktest {

// False when the box is not shown, the pop-up did not open or the item was not taken.
inline bool chooseInPopup(QComboBox* box, int index)
{
    if (!box || !box->isVisible() || !box->isEnabled() || index < 0 || index >= box->count())
        return false;
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, 5000) || !QTest::qWaitForWindowExposed(view->window(), 5000))
        return false;
    // The pop-up takes no release within a double-click interval of opening.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex item = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    // mouseMove moves the window system's pointer: the pop-up's row follows
    // once that move has come back as an event, and a move to where the
    // pointer already is never comes. Clicked before, the release takes the
    // row the pop-up opened on. The move is then sent as an event, as the
    // press and the release are.
    QTest::mouseMove(view->viewport(), at);
    if (!QTest::qWaitFor([view, item] { return view->currentIndex() == item; }, 1000)) {
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    const bool followed = view->currentIndex() == item;
    if (followed) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        // The row still did not follow: the keys a user would press instead.
        for (int step = 0; step < 2 * box->count() && view->currentIndex().row() != index; ++step)
            QTest::keyClick(view, view->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
    }
    if (!QTest::qWaitFor([view] { return !view->isVisible(); }, 5000)) {
        qWarning("chooseInPopup: the pop-up stayed open on row %d (followed the pointer: %d)",
                 view->currentIndex().row(), int(followed));
        box->hidePopup();
        return false;
    }
    if (box->currentIndex() != index)
        qWarning("chooseInPopup: row %d taken for row %d (followed the pointer: %d)", box->currentIndex(), index,
                 int(followed));
    return box->currentIndex() == index;
}

} // namespace ktest
