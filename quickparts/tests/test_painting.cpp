// Presentation painting: strokes, erasing, blending, the raster following the
// view's size, clears, clones and the None mode.
#include "painting/paintmodel.h"
#include "painting/paintoverlay.h"
#include "quickharness.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using Painting::PaintModel;
using Painting::PaintOverlay;

namespace {
// Two 200x200 halves of one window share `_model`: window x 0 to 199 falls in 'left', 200 to 399
// in 'right'. `_mode` reaches the right view alone, so the left one stays in its default draw mode
// whatever a test passes.
const QByteArray kTwoViews = "import QtQuick 2.9\n"
                             "import QtQuick.Window 2.2\n"
                             "import Quickparts 1.0 as Vo\n"
                             "Window {\n"
                             "  width: 400; height: 200; color: 'black'\n"
                             "  Item { x: 0; width: 200; height: 200; Vo.PaintView { objectName: 'left'; model: _model } }\n"
                             "  Item { x: 200; width: 200; height: 200; Vo.PaintView { objectName: 'right'; model: _model; drawMode: _mode } }\n"
                             "}\n";
} // namespace

// The tests come in two kinds: some drive a PaintOverlay directly with brush calls, others load
// kTwoViews in a window and send mouse events. Locals are destroyed in reverse order, so declaring
// the model first keeps it alive until the overlay or harness that uses it is gone.
class TestPainting : public QObject
{
    Q_OBJECT
private slots:
    void drawEraseAndBlend()
    {
        PaintModel model;
        PaintOverlay overlay;
        overlay.setSize(QSizeF(400, 300));
        overlay.setModel(&model);
        QCOMPARE(model.image().size(), QSize(400, 300));
        QCOMPARE(model.image().pixelColor(0, 0).alpha(), 0);

        // A move without a brush down paints nothing.
        overlay.brushMove(10, 10);
        // Two moves, because a single one would have no earlier point to draw from; a stroke
        // between them would cross the probed x = 100.
        overlay.brushMove(200, 10);
        QCOMPARE(model.image().pixelColor(100, 10).alpha(), 0);

        overlay.setBrushSize(5);
        overlay.setBrushColor(QColor(0, 0, 255));
        overlay.brushDown(10, 50);
        overlay.brushMove(200, 50);
        overlay.brushUp();
        QCOMPARE(model.image().pixelColor(100, 50), QColor(0, 0, 255));

        // A vertical stroke that crosses the opaque blue one at (100, 50) and lies on empty raster
        // elsewhere, so one stroke tests both blending and plain drawing.
        overlay.setBrushColor(QColor(255, 0, 0, 128));
        overlay.brushDown(100, 20);
        overlay.brushMove(100, 80);
        overlay.brushUp();
        const QColor blended = model.image().pixelColor(100, 50);
        QCOMPARE(blended.alpha(), 255);
        // Source-over with alpha 128/255, about 0.502: red becomes 255 * 0.502 = 128 and blue 255
        // * 0.498 = 127, while alpha stays 255 over an opaque base. The tolerance of 2 leaves room
        // for rounding.
        QVERIFY(qAbs(blended.red() - 128) <= 2 && qAbs(blended.blue() - 127) <= 2);
        // Nothing lies beneath y = 30, so the stroke keeps its own colour and alpha exactly.
        QCOMPARE(model.image().pixelColor(100, 30), QColor(255, 0, 0, 128));

        overlay.setDrawMode(PaintOverlay::Erase);
        overlay.brushDown(100, 40);
        overlay.brushMove(100, 60);
        // Erasing takes effect on the move, before any brushUp. It sets alpha to 0 instead of
        // painting a background colour, and leaves the blue stroke intact 50 pixels away.
        QCOMPARE(model.image().pixelColor(100, 50).alpha(), 0);
        QCOMPARE(model.image().pixelColor(150, 50), QColor(0, 0, 255));
    }

    // Only a raster with strokes is drawn; the layer's visibility follows it.
    void strokesDecideWhetherTheLayerDraws()
    {
        PaintModel model;
        PaintOverlay overlay;
        overlay.setSize(QSizeF(100, 100));
        overlay.setModel(&model);
        QVERIFY(!model.hasStrokes());
        // The spy starts after setModel, so the counts below cover brush, resize and clear calls
        // alone.
        QSignalSpy strokes(&model, &PaintModel::strokesChanged);
        overlay.setDrawMode(PaintOverlay::Erase);
        overlay.brushDown(10, 10);
        overlay.brushMove(50, 10);
        // An erasing stroke over an empty raster must not mark it as drawn on.
        QVERIFY(!model.hasStrokes());
        // The mode changes while the brush is still down; the next move paints without a new
        // brushDown.
        overlay.setDrawMode(PaintOverlay::Draw);
        overlay.brushMove(50, 50);
        QVERIFY(model.hasStrokes());
        QCOMPARE(strokes.count(), 1);
        overlay.setSize(QSizeF(200, 200)); // the stretched raster keeps them
        QVERIFY(model.hasStrokes());
        QObject parent;
        QVERIFY(model.clone(&parent)->hasStrokes());
        model.clear();
        QVERIFY(!model.hasStrokes());
        // One signal came from the first painted stroke and one from clear(); the resize in
        // between added none, because the state stayed true.
        QCOMPARE(strokes.count(), 2);
        QImage marked(20, 20, QImage::Format_ARGB32);
        marked.fill(Qt::transparent);
        model.setImage(marked);
        QVERIFY(!model.hasStrokes());
        // setImage judges by the pixels. Alpha 1 in the bottom right corner is the faintest mark
        // in the last place a scan reaches, and it still counts as a stroke.
        marked.setPixelColor(19, 19, QColor(0, 0, 0, 1));
        model.setImage(marked);
        QVERIFY(model.hasStrokes());
    }

    void setters()
    {
        PaintOverlay overlay;
        QCOMPARE(overlay.drawMode(), PaintOverlay::Draw);
        QCOMPARE(overlay.brushSize(), 3.0);
        QCOMPARE(overlay.brushColor(), QColor(255, 0, 0, 255));
        QSignalSpy size(&overlay, &PaintOverlay::brushSizeChanged);
        // The new size differs from 3.0 by 1e-13, which the setter treats as unchanged, so no
        // signal goes out; the step to 3.5 does emit one.
        overlay.setBrushSize(3.0000000000001);
        QCOMPARE(size.count(), 0);
        overlay.setBrushSize(3.5);
        QCOMPARE(size.count(), 1);
    }

    void rasterFollowsTheView()
    {
        PaintModel model;
        PaintOverlay overlay;
        overlay.setSize(QSizeF(400, 300));
        overlay.setModel(&model);
        overlay.setBrushSize(3);
        overlay.brushDown(40, 30);
        overlay.brushMove(41, 30);
        QCOMPARE(model.image().pixelColor(40, 30), QColor(255, 0, 0));
        overlay.setSize(QSizeF(800, 600));
        QCOMPARE(model.image().size(), QSize(800, 600));
        // Doubling the view from 400x300 to 800x600 scales the raster by 2, so the mark at (40,
        // 30) moves to about (80, 60). The old position is empty, which shows that the pixels were
        // stretched and not just kept in the top left corner.
        QCOMPARE(model.image().pixelColor(81, 60), QColor(255, 0, 0));
        QCOMPARE(model.image().pixelColor(40, 30).alpha(), 0);
        // A width of 0 is raised to one pixel, so the raster never becomes a null image here, and
        // the height keeps its 600.
        overlay.setWidth(0);
        QCOMPARE(model.image().size(), QSize(1, 600));
    }

    void cloneKeepsOldStrokes()
    {
        PaintModel model;
        PaintOverlay overlay;
        overlay.setSize(QSizeF(100, 100));
        overlay.setModel(&model);
        overlay.brushDown(10, 10);
        overlay.brushMove(50, 10);
        QObject parent;
        // The copy needs pixels of its own: clearing the source below must leave them alone.
        // `parent` owns the copy and deletes it at the end of the test.
        PaintModel* copy = model.clone(&parent);
        QCOMPARE(copy->parent(), &parent);
        QSignalSpy cleared(&model, &PaintModel::modelCleared);
        // Clearing through the overlay reaches the model, which empties the raster and emits
        // modelCleared once.
        overlay.clear();
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(model.image().pixelColor(30, 10).alpha(), 0);
        QCOMPARE(copy->image().pixelColor(30, 10), QColor(255, 0, 0));
    }

    void clearRepaintsEveryView()
    {
        PaintModel model;
        quicktest::CHarness harness;
        QVERIFY(harness.load(kTwoViews, {{QStringLiteral("_model"), QVariant::fromValue(&model)},
                                         {QStringLiteral("_mode"), int(PaintOverlay::Draw)}}));
        QQuickItem* leftLayer = harness.items(QStringLiteral("left")).value(0)->findChild<QQuickItem*>(QStringLiteral("paintOverlay"));
        // With no strokes yet, the layer starts hidden; the first stroke has to show it.
        QVERIFY(leftLayer && !leftLayer->isVisible());
        // Both views show one raster; strokes drawn through the left one.
        QTest::mousePress(harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
        // The drag runs from x = 20 to 180, inside the left view, and passes the probed x = 100.
        for (int x = 30; x <= 180; x += 10)
            QTest::mouseMove(harness.window(), QPoint(x, 100));
        QTest::mouseRelease(harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(180, 100));
        // Strokes repaint the view they were drawn in; the other one shows them on its next paint.
        QQuickItem* right = harness.items(QStringLiteral("right")).value(0);
        QVERIFY(right);
        QVERIFY(QMetaObject::invokeMethod(right->findChild<QQuickItem*>(QStringLiteral("paintOverlay")), "update"));
        QImage frame = harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(100, 100), QColor(255, 0, 0), 2);
        // Window x 300 is x 100 inside the right view, the same raster pixel as the probe before
        // it.
        QUICK_COMPARE_COLOR(frame.pixelColor(300, 100), QColor(255, 0, 0), 2);
        QVERIFY(leftLayer->isVisible());
        model.clear();
        // Visibility drops inside clear(), before another frame is drawn.
        QVERIFY(!leftLayer->isVisible());
        // No update is requested by hand this time: clear() itself must make both views repaint,
        // so that the black window shows through again.
        frame = harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(100, 100), QColor(0, 0, 0), 2);
        QUICK_COMPARE_COLOR(frame.pixelColor(300, 100), QColor(0, 0, 0), 2);
    }

    void noneReactsToNothing()
    {
        PaintModel model;
        quicktest::CHarness harness;
        QVERIFY(harness.load(kTwoViews, {{QStringLiteral("_model"), QVariant::fromValue(&model)},
                                         {QStringLiteral("_mode"), int(PaintOverlay::None)}}));
        // x 220 to 380 lies in the right view, the one in None mode. In its own coordinates that
        // is 20 to 180 at y = 100, the raster row probed below.
        QTest::mousePress(harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(220, 100));
        for (int x = 230; x <= 380; x += 10)
            QTest::mouseMove(harness.window(), QPoint(x, 100));
        QTest::mouseRelease(harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(380, 100));
        const QImage raster = model.image();
        for (int x = 0; x < raster.width(); x += 7)
            QCOMPARE(raster.pixelColor(x, 100).alpha(), 0);
    }
};

// TestPainting has Q_OBJECT but is defined in a .cpp, so its .moc has to be included after the
// class.
KALVORA_TEST_MAIN_IMPL(TestPainting, QGuiApplication)
#include "test_painting.moc"
