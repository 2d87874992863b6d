#pragma once
// Chooses a combo box's item as a user does: a click opens the pop-up, a
// click on the item's row chooses it (the box emits "activated").

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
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
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (!QTest::qWaitFor([view] { return !view->isVisible(); }, 5000)) {
        box->hidePopup();
        return false;
    }
    return box->currentIndex() == index;
}

} // namespace ktest
