// The override cursors: the table, out-of-range shapes, and the pushes and
// pops of the process-wide stack.
#include "ctestenvironment.h"
#include "cursor/overridecursor.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QtTest>

using Shape = OverrideCursor::CursorShape;

namespace {
int depth()
{
    // Pops everything and counts; the tests push again where they need to.
    int n = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++n;
    }
    return n;
}
} // namespace

class TestCursor : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { depth(); }

    void table()
    {
        const QMetaEnum shapes = QMetaEnum::fromType<Shape>();
        QCOMPARE(shapes.keyCount(), 19);
        QCOMPARE(shapes.value(18), 18);
        QCOMPARE(QByteArray(shapes.key(18)), QByteArray("MoveLineVertiCussor"));
        const QPoint hotSpots[] = {{16, 16}, {2, 1}, {16, 16}, {13, 12}, {2, 1}, {2, 1}, {3, 28}, {2, 1}, {2, 1},
                                   {3, 3}, {5, 25}, {2, 1}, {2, 1}, {16, 16}, {16, 16}, {2, 1}, {16, 16}, {16, 16}};
        OverrideCursor cursors;
        QCOMPARE(cursors.cursor(OverrideCursor::ArrowCursor).shape(), Qt::ArrowCursor);
        for (int i = 1; i < 19; ++i) {
            const QCursor c = cursors.cursor(Shape(i));
            QCOMPARE(c.shape(), Qt::BitmapCursor);
            QCOMPARE(c.pixmap().size(), QSize(32, 32));
            QCOMPARE(c.hotSpot(), hotSpots[i - 1]);
            for (int j = 1; j < i; ++j)
                QVERIFY(!(c == cursors.cursor(Shape(j))));
        }
    }

    void outOfRangeDoesNothing()
    {
        OverrideCursor cursors;
        cursors.setOverrideCursor(Shape(19));
        cursors.setOverrideCursor(Shape(-1));
        cursors.setOverrideCursorCheckCurrent(Shape(19));
        QVERIFY(!QGuiApplication::overrideCursor());
        cursors.setOverrideCursor(OverrideCursor::PanToolCursor);
        cursors.changeOverrideCursor(Shape(19));
        QVERIFY(*QGuiApplication::overrideCursor() == cursors.cursor(OverrideCursor::PanToolCursor));
        QVERIFY(!cursors.restoreOverrideCursor(Shape(19)));
        QCOMPARE(depth(), 1);
    }

    void pushesAndPops()
    {
        OverrideCursor cursors;
        QVERIFY(!cursors.restoreOverrideCursor(OverrideCursor::ZoomToolCursor));
        cursors.setOverrideCursorCheckCurrent(OverrideCursor::PanToolCursor);
        cursors.setOverrideCursorCheckCurrent(OverrideCursor::PanToolCursor);
        QVERIFY(!cursors.restoreOverrideCursor(OverrideCursor::ZoomToolCursor));
        QVERIFY(cursors.restoreOverrideCursor(OverrideCursor::PanToolCursor));
        QVERIFY(!QGuiApplication::overrideCursor());

        cursors.setOverrideCursor(OverrideCursor::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        cursors.setOverrideCursor(OverrideCursor::ArrowCursor);
        cursors.changeOverrideCursor(OverrideCursor::EraserCursor);
        QVERIFY(*QGuiApplication::overrideCursor() == cursors.cursor(OverrideCursor::EraserCursor));
        cursors.restoreOverrideCursor();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QCOMPARE(depth(), 1);
    }
};

KALVORA_TEST_MAIN_IMPL(TestCursor, QGuiApplication)
#include "test_cursor.moc"
