// Layout model, tiles and controllers: focus, controller replacement, edges,
// drops, the desaturated disabled view and tile prints.
#include "layout/layoutmodel.h"
#include "layout/tile.h"
#include "layout/viewcontroller.h"
#include "quickharness.h"
#include "rendering/itemrenderer.h"
#include "testcontrollers.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using Layout::LayoutModel;
using Layout::Tile;
using Layout::ViewController;

namespace {
// The scene looks up _layout while it loads, so the name must be given to load() along with the
// source. At 400 by 200, two tiles of half the width measure 200 by 200 each.
const QByteArray kLayoutWindow = "import QtQuick 2.9\n"
                                 "import QtQuick.Window 2.2\n"
                                 "import Quickparts 1.0 as Vo\n"
                                 "Window {\n"
                                 "  width: 400; height: 200\n"
                                 "  Vo.Layout { layout: _layout }\n"
                                 "}\n";
} // namespace

// The tests climb from bare models and tiles, which need no window, to a rendered layout and to
// prints. A tile owns its controller and passes its selected and hovered state on to it; the model
// watches its tiles and reports the focused tile and that tile's controller as two separate
// signals.
class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void modelRows()
    {
        // A tile's arguments are its vertical span and then its horizontal one, as fractions of
        // the layout. The model becomes the parent of the tiles, so they are made with a bare new.
        LayoutModel model({new Tile(0, 1, 0, 0.3f), new Tile(0, 1, 0.3f, 0.6f), new Tile(0, 1, 0.6f, 1)});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.roleNames().value(256), QByteArray("layout"));
        QCOMPARE(model.data(model.index(1), 256).value<Tile*>(), model.tiles().at(1));
        QCOMPARE(model.tiles().at(1)->parent(), &model);
        QVERIFY(!model.data(model.index(1), 257).isValid());
        QVERIFY(!model.data(model.index(3), 256).isValid());
        // Lookups by string need the fully qualified names; an unregistered name would give 0, the
        // unknown type.
        QCOMPARE(QMetaType::type("Layout::Tile*"), qMetaTypeId<Tile*>());
        QCOMPARE(QMetaType::type("Layout::ViewController*"), qMetaTypeId<ViewController*>());
    }

    void fuzzyEdges()
    {
        Tile tile(0, 1, 0.3f, 1);
        QSignalSpy left(&tile, &Tile::leftNormChanged);
        // The difference is about three parts in a million of 0.3 and falls within the float
        // tolerance, so no signal is sent; 0.31 lies well beyond it.
        tile.setLeftNorm(0.300001f);
        QCOMPARE(left.count(), 0);
        tile.setLeftNorm(0.31f);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.first().first().toFloat(), 0.31f);
    }

    void focusSequence()
    {
        // Only a gets a controller at first, so focusing b must report a null view.
        LayoutModel model({new Tile(0, 1, 0, 0.5f), new Tile(0, 1, 0.5f, 1)});
        Tile* a = model.tiles().at(0);
        Tile* b = model.tiles().at(1);
        a->setController(new quicktest::CSolidController(Qt::red));
        QSignalSpy tiles(&model, &LayoutModel::focusedTileChanged);
        QSignalSpy views(&model, &LayoutModel::focusedViewChanged);
        a->setSelected(true);
        // Selecting b while a is still selected moves the focus straight over, without a null tile
        // in between: two selections, two signals.
        b->setSelected(true);
        QCOMPARE(tiles.count(), 2);
        QCOMPARE(tiles.at(0).first().value<Tile*>(), a);
        QCOMPARE(tiles.at(1).first().value<Tile*>(), b);
        QCOMPARE(views.at(0).first().value<ViewController*>(), a->controller());
        QVERIFY(!views.at(1).first().value<ViewController*>());
        // The focus has already left a, so deselecting it must not clear the focus on b.
        a->setSelected(false);
        QCOMPARE(tiles.count(), 2);
        QCOMPARE(model.focusedTile(), b);

        // A controller replaced in the focused tile is a new focused view.
        auto* installed = new quicktest::CSolidController(Qt::blue);
        b->setController(installed);
        QCOMPARE(views.count(), 3);
        QCOMPARE(views.last().first().value<ViewController*>(), installed);
        QCOMPARE(model.focusedView(), installed);
        // The former focused tile no longer reports.
        a->setController(new quicktest::CSolidController(Qt::green));
        QCOMPARE(views.count(), 3);

        // Deselecting the tile that has the focus leaves none. The four view signals so far are
        // a's controller, null, the installed one and null again.
        b->setSelected(false);
        QVERIFY(!model.focusedTile());
        QCOMPARE(views.count(), 4);
        QVERIFY(!views.last().first().value<ViewController*>());
    }

    // Pins down the sequence that listeners of a controller change rely on: the old controller
    // loses its state, is announced while still alive, and the new one is in place before it
    // receives the tile's state.
    void replacementOrder()
    {
        Tile tile(0, 1, 0, 1);
        QPointer<ViewController> old = new quicktest::CSolidController(Qt::red);
        tile.setController(old);
        QCOMPARE(old->parent(), &tile);
        tile.setSelected(true);
        tile.setHovered(true);
        // The tile is both selected and hovered; selected outranks hovered in the status.
        QCOMPARE(old->status(), ViewController::Selected);

        auto* next = new quicktest::CSolidController(Qt::blue);
        QStringList events;
        connect(old, &ViewController::statusChanged, this, [&] { events << QStringLiteral("old %1").arg(old->status()); });
        connect(next, &ViewController::statusChanged, this, [&] { events << QStringLiteral("new %1").arg(next->status()); });
        // A QCOMPARE that fails in here leaves just the lambda, but still marks the test as
        // failed.
        connect(&tile, &Tile::controllerToBeChanged, this, [&](ViewController* c) {
            QCOMPARE(c, old.data());
            events << QStringLiteral("to be changed");
        });
        connect(&tile, &Tile::controllerChanged, this, [&](ViewController* c) {
            QCOMPARE(c, next);
            // When controllerChanged arrives, the tile already names the new scene, so a listener
            // can load it at once.
            QCOMPARE(tile.qmlFile(), next->qmlFile());
            events << QStringLiteral("changed");
        });
        tile.setController(next);
        // The old controller first loses its selection, which leaves hovered (2), then the hover,
        // which leaves 1. The new one is selected first (3); the hover that follows signals again
        // although the status stays 3. Hovering first would have shown a 2.
        QCOMPARE(events, QStringList({"old 2", "old 1", "to be changed", "changed", "new 3", "new 3"}));
        // The old controller is destroyed before setController() returns, so pointers to it must
        // be dropped by then.
        QVERIFY(old.isNull());
        QCOMPARE(next->status(), ViewController::Selected);
        QVERIFY(next->hovered());
    }

    void takenDuringTheSignalIsKept()
    {
        Tile tile(0, 1, 0, 1);
        QPointer<ViewController> old = new quicktest::CSolidController(Qt::red);
        tile.setController(old);
        // A listener may take the old controller out of the tile during this signal. The tile then
        // no longer owns it and must not delete it, which leaves the deletion to the test.
        connect(&tile, &Tile::controllerToBeChanged, this, [&tile] { QVERIFY(tile.takeController()); });
        tile.setController(new quicktest::CSolidController(Qt::blue));
        QVERIFY(!old.isNull());
        delete old.data();
        // Setting the same controller again does nothing.
        QSignalSpy changed(&tile, &Tile::controllerChanged);
        // Treated as a replacement, this call would delete the very controller it installs.
        tile.setController(tile.controller());
        QCOMPARE(changed.count(), 0);
    }

    void dropsAndClear()
    {
        LayoutModel model({new Tile(0, 1, 0, 1)});
        Tile* tile = model.tiles().first();
        auto* ctrl = new quicktest::CSolidController(Qt::red);
        // A drop hands the object to the tile: a controller is installed, and anything else is
        // deleted without disturbing the current one.
        tile->objectDropped(ctrl);
        QCOMPARE(tile->controller(), ctrl);
        QPointer<QObject> plain = new QObject;
        tile->objectDropped(plain);
        QVERIFY(plain.isNull());
        QCOMPARE(tile->controller(), ctrl);
        QVERIFY(tile->acceptsViewController(ctrl));

        QPointer<ViewController> gone = ctrl;
        QSignalSpy changed(tile, &Tile::controllerChanged);
        // Clearing the model deletes the controllers but keeps the tiles, which is why the tile
        // can still be asked afterwards. It reports one change and names no scene.
        model.clear();
        QVERIFY(gone.isNull());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tile->qmlFile(), QString());
    }

    void controllerStatus()
    {
        ViewController ctrl(QStringLiteral("qrc:/x.qml"));
        QCOMPARE(ctrl.status(), ViewController::Normal);
        QSignalSpy status(&ctrl, &ViewController::statusChanged);
        ctrl.setEnabled(false);
        // Repeating the same value sends no second signal.
        ctrl.setEnabled(false);
        QCOMPARE(status.count(), 1);
        QCOMPARE(ctrl.status(), ViewController::Disabled);
        QScopedPointer<ViewController> copy(ctrl.clone(nullptr));
        QCOMPARE(copy->qmlFile(), ctrl.qmlFile());
        // Cloning carries over the scene file but not the disabled state.
        QVERIFY(copy->enabled());
    }

    // The owner is declared before the harness and so outlives it; the window is gone by the time
    // the model is deleted.
    void disabledViewIsGrey()
    {
        QObject owner;
        auto* model = new LayoutModel({new Tile(0, 1, 0, 0.5f), new Tile(0, 1, 0.5f, 1)}, &owner);
        auto* ctrl = new quicktest::CSolidController(QColor(220, 30, 30));
        model->tiles().at(0)->setController(ctrl);
        quicktest::CHarness harness;
        QVERIFY(harness.load(kLayoutWindow, {{QStringLiteral("_layout"), QVariant::fromValue(model)}}));
        // Tile sizes come from the loaded scene and may need the event loop to settle, hence the
        // waiting comparison.
        QTRY_COMPARE(model->tiles().at(0)->width(), 200.0);
        QCOMPARE(model->tiles().at(0)->height(), 200.0);
        QImage frame = harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(100, 100), QColor(220, 30, 30), 2);
        // The empty tile shows its grey background.
        QUICK_COMPARE_COLOR(frame.pixelColor(300, 20), QColor(QStringLiteral("gray")), 2);
        ctrl->setEnabled(false);
        frame = harness.frame();
        const QColor grey = frame.pixelColor(100, 100);
        // Grey means that the three channels agree, here within 2 steps to allow for rounding.
        QVERIFY2(qAbs(grey.red() - grey.green()) <= 2 && qAbs(grey.green() - grey.blue()) <= 2,
                 quicktest::colorText(grey).constData());
        // The bounds rule out an almost black or almost white result, which would pass the channel
        // check too.
        QVERIFY(grey.red() > 40 && grey.red() < 200);
        ctrl->setEnabled(true);
        QUICK_COMPARE_COLOR(harness.frame().pixelColor(100, 100), QColor(220, 30, 30), 2);
    }

    void print()
    {
        Tile tile(0, 1, 0, 1);
        // The size is cut to whole pixels before scaling: 300 by 200 at factor 2 gives 600 by 400.
        // Scaling 300.7 first would give 601.
        tile.setWidth(300.7);
        tile.setHeight(200.2);
        // Without a controller there is no scene to draw, and print() returns a null image.
        QVERIFY(tile.print(2).isNull());
        tile.setController(new quicktest::CSolidController(QColor(0, 128, 255)));
        const QImage image = tile.print(2);
        QCOMPARE(image.size(), QSize(600, 400));
        // The last pixel has the controller's colour only if the scene is stretched over the whole
        // image.
        QUICK_COMPARE_COLOR(image.pixelColor(599, 399), QColor(0, 128, 255), 2);
    }

    void printsOneAfterAnother()
    {
        // Prints reuse one renderer; each shows only its own scene and leaves none behind.
        Tile red(0, 1, 0, 1);
        red.setWidth(40);
        red.setHeight(30);
        red.setController(new quicktest::CSolidController(QColor(220, 30, 30)));
        Tile blue(0, 1, 0, 1);
        blue.setWidth(50);
        blue.setHeight(20);
        blue.setController(new quicktest::CSolidController(QColor(30, 30, 220)));
        const QImage first = red.print(1);
        // The renderer stays after a print, but it no longer holds the scene.
        QVERIFY(ItemRenderer::shared() && !ItemRenderer::shared()->rootItem());
        const QImage other = blue.print(2);
        const QImage again = red.print(1);
        QCOMPARE(first.size(), QSize(40, 30));
        QCOMPARE(other.size(), QSize(100, 40));
        QUICK_COMPARE_COLOR(first.pixelColor(39, 29), QColor(220, 30, 30), 2);
        QUICK_COMPARE_COLOR(other.pixelColor(0, 0), QColor(30, 30, 220), 2);
        QUICK_COMPARE_COLOR(other.pixelColor(99, 39), QColor(30, 30, 220), 2);
        // A print of another size, scale and colour came in between; equality in every pixel shows
        // that nothing of it was carried over.
        QCOMPARE(again, first);
    }

    void printPreparesTheClone()
    {
        Tile tile(0, 1, 0, 1);
        tile.setWidth(20);
        tile.setHeight(20);
        tile.setController(new quicktest::CSolidController(Qt::green));
        ViewController* prepared = nullptr;
        QString scene;
        // The callback receives a clone of the controller before its scene is loaded, so changes
        // made there take effect from the first frame and the tile's own controller stays as it
        // is.
        const QImage image = tile.print(1, [&](ViewController* clone) {
            prepared = clone;
            scene = ItemRenderer::shared()->rootItem() ? QStringLiteral("loaded") : QStringLiteral("none");
        });
        QCOMPARE(image.size(), QSize(20, 20));
        // The pointer is compared but not followed, since nothing here keeps the clone alive after
        // print().
        QVERIFY(prepared && prepared != tile.controller());
        QCOMPARE(scene, QStringLiteral("none"));
    }

    void printOfAFailingScene_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("missing") << "qrc:/testscenes/missing.qml";
        // Nothing listens there: the load never finishes by itself.
        QTest::newRow("pending") << "http://127.0.0.1:9/scene.qml";
    }
    // print() blocks its caller, so it has to give up by itself: a scene that fails and one that
    // stays pending both end in a null image within five seconds.
    void printOfAFailingScene()
    {
        QFETCH(QString, scene);
        Tile tile(0, 1, 0, 1);
        tile.setWidth(100);
        tile.setHeight(100);
        tile.setController(new quicktest::CSolidController(Qt::red, nullptr, scene));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(tile.print(1).isNull());
        QVERIFY(timer.elapsed() < 5000);
    }
};

KALVORA_TEST_MAIN_IMPL(TestLayout, QGuiApplication)
#include "test_layout.moc"
