// Drag and drop of live objects, driven by drag events sent to the window.
#include "dragdrop/objectdroparea.h"
#include "dragdrop/objectmimedata.h"
#include "layout/layoutmodel.h"
#include "layout/tile.h"
#include "quickharness.h"
#include "testcontrollers.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using DragDrop::ObjectDropArea;
using DragDrop::ObjectMimeData;

namespace {
const QByteArray kAreaWindow = "import QtQuick 2.9\n"
                               "import QtQuick.Window 2.2\n"
                               "import Quickparts 1.0 as Vo\n"
                               "Window {\n"
                               "  width: 200; height: 200\n"
                               "  Vo.ObjectDropArea { objectName: 'area'; anchors.fill: parent }\n"
                               "}\n";

const Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;

bool enter(QWindow* window, QMimeData* data, QPoint at = QPoint(100, 100))
{
    QDragEnterEvent event(at, kActions, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(window, &event);
    return event.isAccepted();
}

bool move(QWindow* window, QMimeData* data, QPoint at = QPoint(110, 100))
{
    QDragMoveEvent event(at, kActions, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(window, &event);
    return event.isAccepted();
}

void drop(QWindow* window, QMimeData* data, QPoint at = QPoint(110, 100))
{
    QDropEvent event(at, kActions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void leave(QWindow* window)
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(window, &event);
}
} // namespace

class TestDragDrop : public QObject
{
    Q_OBJECT
private slots:
    void payloadOwnsItsObject()
    {
        QPointer<QObject> first = new QObject;
        QPointer<QObject> second = new QObject;
        {
            ObjectMimeData data;
            QVERIFY(!data.hasObject());
            data.setObject(first);
            data.setObject(first);
            QVERIFY(!first.isNull());
            data.setObject(second);
            QVERIFY(first.isNull());
            QCOMPARE(data.object(), second.data());
        }
        QVERIFY(second.isNull());
        ObjectMimeData data;
        QObject kept;
        data.setObject(&kept);
        QCOMPARE(data.takeObject(), &kept);
        QVERIFY(!data.hasObject());
        QVERIFY(data.formats().isEmpty());
    }

    void dragEntersOnce()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kAreaWindow));
        auto* area = harness.find<ObjectDropArea>(QStringLiteral("area"));
        QVERIFY(area);
        QSignalSpy contains(area, &ObjectDropArea::containsDragChanged);

        // Not our payload, or one without an object: never entered.
        QMimeData text;
        text.setText(QStringLiteral("x"));
        enter(harness.window(), &text);
        ObjectMimeData empty;
        enter(harness.window(), &empty);
        QCOMPARE(contains.count(), 0);
        leave(harness.window());

        ObjectMimeData data;
        auto* carried = new QObject;
        data.setObject(carried);
        QVERIFY(enter(harness.window(), &data));
        QCOMPARE(contains.count(), 1);
        QVERIFY(area->containsDrag());
        QCOMPARE(area->draggingObj(), carried);
        // The window itself leaves before a new enter; a second enter that
        // reaches the area without a leave changes nothing.
        QDragEnterEvent again(QPoint(5, 5), kActions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &again);
        QCOMPARE(contains.count(), 1);
        leave(harness.window());
        QCOMPARE(contains.count(), 2);
        QVERIFY(!area->draggingObj());
    }

    void refusedMovesMeanNoDrop()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kAreaWindow));
        auto* area = harness.find<ObjectDropArea>(QStringLiteral("area"));
        QPointer<QObject> carried = new QObject;
        auto* data = new ObjectMimeData;
        data->setObject(carried);
        QVERIFY(enter(harness.window(), data));
        QVERIFY(move(harness.window(), data));
        area->setAcceptDragEvent(false);
        QVERIFY(!move(harness.window(), data));
        // The drag machinery sends no drop after a refused move; it ends the
        // drag and destroys the payload, and the object with it.
        leave(harness.window());
        delete data;
        QVERIFY(carried.isNull());
        QVERIFY(!area->hasDroppedObject());
    }

    void dropStoresAtOnceAndSignalsLater()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kAreaWindow));
        auto* area = harness.find<ObjectDropArea>(QStringLiteral("area"));
        QStringList events;
        connect(area, &ObjectDropArea::droppedObjectChanged, this, [&] { events << QStringLiteral("changed"); });
        connect(area, &ObjectDropArea::objectDropped, this, [&] { events << QStringLiteral("dropped"); });

        ObjectMimeData data;
        QPointer<QObject> first = new QObject;
        data.setObject(first);
        QVERIFY(enter(harness.window(), &data));
        QElapsedTimer timer;
        timer.start();
        drop(harness.window(), &data);
        QVERIFY(!area->containsDrag());
        QVERIFY(area->hasDroppedObject());
        QCOMPARE(area->droppedObject(), first.data());
        QCOMPARE(first->parent(), area);
        QVERIFY(!data.hasObject());
        QVERIFY(events.isEmpty());
        QTRY_COMPARE(events, QStringList({"changed", "dropped"}));
        QVERIFY(timer.elapsed() >= 95);

        // A second drop without a take deletes the first object.
        QPointer<QObject> second = new QObject;
        data.setObject(second);
        QVERIFY(enter(harness.window(), &data));
        drop(harness.window(), &data);
        QVERIFY(first.isNull());
        QCOMPARE(area->droppedObject(), second.data());

        // A take works once; both calls announce the change.
        events.clear();
        QCOMPARE(area->takeDroppedObject(), second.data());
        QVERIFY(!area->takeDroppedObject());
        QCOMPARE(events.count(QStringLiteral("changed")), 2);
        delete second.data();
    }

    void payloadWithoutObjectHoldsNothing()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kAreaWindow));
        auto* area = harness.find<ObjectDropArea>(QStringLiteral("area"));
        QSignalSpy dropped(area, &ObjectDropArea::objectDropped);
        ObjectMimeData data;
        QObject elsewhere;
        data.setObject(new QObject);
        QVERIFY(enter(harness.window(), &data));
        delete data.takeObject(); // taken elsewhere during the drag
        drop(harness.window(), &data);
        QVERIFY(!area->containsDrag());
        QVERIFY(!area->hasDroppedObject());
        QTest::qWait(150);
        QCOMPARE(dropped.count(), 0);
    }

    void tileAdoptsADroppedController()
    {
        QObject owner;
        auto* model = new Layout::LayoutModel({new Layout::Tile(0, 1, 0, 1)}, &owner);
        Layout::Tile* tile = model->tiles().first();
        quicktest::CHarness harness;
        QVERIFY(harness.load("import QtQuick 2.9\nimport QtQuick.Window 2.2\nimport Quickparts 1.0 as Vo\n"
                             "Window { width: 200; height: 200; Vo.Layout { layout: _layout } }\n",
                             {{QStringLiteral("_layout"), QVariant::fromValue(model)}}));
        ObjectMimeData data;
        auto* ctrl = new quicktest::CSolidController(QColor(0, 200, 0));
        data.setObject(ctrl);
        QVERIFY(enter(harness.window(), &data));
        QVERIFY(move(harness.window(), &data));
        drop(harness.window(), &data);
        QTRY_COMPARE(tile->controller(), ctrl);
        QCOMPARE(ctrl->parent(), tile);
        QTRY_VERIFY(tile->selected());
        QUICK_COMPARE_COLOR(harness.frame().pixelColor(100, 100), QColor(0, 200, 0), 2);
    }
};

KALVORA_TEST_MAIN_IMPL(TestDragDrop, QGuiApplication)
#include "test_dragdrop.moc"
