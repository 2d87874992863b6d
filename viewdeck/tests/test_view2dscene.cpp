// The 2D view scene in a layout tile with a real 2D controller: the empty-view
// text, wheel, tools and shortcuts, frames, rubber band, point mapping, the
// manipulator, cursor areas and a decoded DICOM picture.
#include "controller/cviewcontroller2d.h"
#include "dicomfixtures.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "layout/layoutmodel.h"
#include "layout/tile.h"
#include "quickharness.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <limits>

using viewdeck::CViewController2D;

namespace {

// The window is 604 by 404 and the view's border takes 2 pixels on each side, so the client frame
// is 600 by 400. The tests' coordinates rest on these numbers: a new size here moves the grid
// lines' centre and the edges that the cursor test crosses. The name _layout must match the one
// given in SScene::load().
const QByteArray kLayoutWindow = "import QtQuick 2.9\n"
                                 "import QtQuick.Window 2.2\n"
                                 "import Quickparts 1.0 as Vo\n"
                                 "Window {\n"
                                 "  width: 604; height: 404; color: 'black'\n"
                                 "  Vo.Layout { layout: _layout }\n"
                                 "}\n";

// The client frame starts 2 pixels in (the view border).
const QPoint kFrame(2, 2);

QImage solid(int w, int h, const QColor& color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// One tile over the window, its 2D controller, and the harness.
struct SScene
{
    // Handed to the model in load(). Members are destroyed in reverse order, so the harness
    // declared last goes first, and the object that the window's _layout refers to is still there
    // until then.
    QObject owner;
    Layout::LayoutModel* model = nullptr;
    // Null until load() has run, as is the model. Each test therefore calls load() inside QVERIFY
    // before anything else, which leaves the test when the window could not be loaded.
    CViewController2D* controller = nullptr;
    quicktest::CHarness harness;

    // Builds from the inside out: the tile gets its controller before the QML is loaded, so the
    // view finds both when it is created. The tile spans 0 to 1 in both directions, which makes
    // the one view fill the window.
    bool load(const QString& title = QStringLiteral("Lateral"))
    {
        model = new Layout::LayoutModel({new Layout::Tile(0, 1, 0, 1)}, &owner);
        controller = new CViewController2D(viewdeck::SImageFileInfo{title, QString(), QString()});
        model->tiles().first()->setController(controller);
        return harness.load(kLayoutWindow, {{QStringLiteral("_layout"), QVariant::fromValue(model)}});
    }
    QWindow* window() const { return harness.window(); }
    // value(0) gives a null pointer for a name that is not found, where first() on an empty list
    // would assert. Callers can thus check the result with QVERIFY.
    QQuickItem* item(const QString& name) const { return harness.items(name).value(0); }
    // The position is the picture's top left corner in client frame pixels, at scale 1. A picture
    // pixel p then lies at window point kFrame + position + p: with position (100, 50), pixel (30,
    // 40) is at kFrame + (130, 90). A later setScale() works about the picture's centre, so this
    // sum no longer holds after it.
    Images::Image* add(const QImage& bitmap, QPointF position = QPointF(0, 0))
    {
        Images::Image* image = controller->images()->addImage(bitmap);
        image->setPosition(QVector2D(position));
        return image;
    }
};

// The button is the one that changed and the buttons are those held after the event, so a press
// names its button in both, a move passes NoButton with the held one, and a release passes
// NoButton as the held state. sendEvent() delivers before it returns, so a test can check the
// direct results on the next line.
void mouse(QWindow* window, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, window->mapToGlobal(at), button, buttons, modifiers);
    QGuiApplication::sendEvent(window, &event);
}

// A drag with one button from a point along steps, modifiers held throughout.
void drag(QWindow* window, Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
          int steps = 5)
{
    mouse(window, QEvent::MouseButtonPress, from, button, button, modifiers);
    // Multiplying before dividing makes the last step land exactly on the end point. From (300,
    // 200) to (330, 220) in 5 steps the offsets are (6, 4), (12, 8), (18, 12), (24, 16) and (30,
    // 20). Short drags repeat positions through rounding: for an end offset of (2, 1) the first
    // move is still at the press point.
    for (int i = 1; i <= steps; ++i)
        mouse(window, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button, modifiers);
    mouse(window, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

// The pixel delta stays null and the amount goes into the vertical angle delta, in Qt's units of
// an eighth of a degree: 120 is one notch of a common wheel. The sign gives the direction, and as
// with mouse(), the event is handled before the call returns.
void wheel(QWindow* window, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QGuiApplication::sendEvent(window, &event);
}

} // namespace

// Each test builds its own SScene, so pictures, tools and signals do not carry over from one to
// the next. What the tests do share is the settings member and the application's override cursor.
// A slot ending in _data gives the rows for the slot of the same name, which runs once per row.
class TestView2DScene : public QObject
{
    Q_OBJECT
private:
    // Used by the decoding test alone, which lends its address to the common store and takes it
    // back after loading.
    kalvora::CSettingData m_settings {nullptr};

private slots:
    // Qt Test calls this after each test and each data row, also when a check has failed and left
    // the test early. Override cursors are an application-wide stack and one restore pops one
    // entry, hence the loop; an entry left behind would upset the checks for no override cursor in
    // cursorAreas().
    void cleanup()
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void emptyViewText()
    {
        SScene scene;
        QVERIFY(scene.load());
        QQuickItem* text = scene.item(QStringLiteral("emptyViewText"));
        QVERIFY(text);
        // Longer than the 200 ms delay, so a text that was going to appear for the newly created
        // view would be there by now.
        QTest::qWait(300);
        QVERIFY(!text->isVisible()); // created empty: no text

        Images::Image* image = scene.add(solid(50, 50, Qt::blue));
        scene.controller->images()->remove(image);
        // Half of the delay: the removal has started the wait for the text, but it has not run out
        // when the next picture is added.
        QTest::qWait(100);
        QVERIFY(!text->isVisible());
        image = scene.add(solid(50, 50, Qt::blue));
        // By now 400 ms have passed since the removal, so a wait that the new picture had not
        // ended would have shown the text.
        QTest::qWait(300);
        QVERIFY(!text->isVisible()); // a picture came back within the 200 ms

        QElapsedTimer timer;
        // Started before the removal, so the measured time cannot be shorter than the real delay.
        // The limit of 190 instead of 200 leaves room for a coarse Qt timer, which may fire up to
        // 5 percent early, 10 ms here.
        timer.start();
        scene.controller->images()->remove(image);
        QTRY_VERIFY(text->isVisible());
        QVERIFY(timer.elapsed() >= 190);
        QCOMPARE(text->property("text").toString(), QStringLiteral("No Image"));
    }

    // Ctrl with the wheel scales by a factor per step, 1.01 up and 0.99 down, so one step each way
    // ends at 0.9999 and not at 1. Adding Shift turns the zoom off, but the wheel event is still
    // reported to the view's listeners.
    void ctrlWheelZooms()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        QSignalSpy zoomed(scene.controller, &CViewController2D::selectedImageZoomed);
        QSignalSpy wheels(scene.controller, &viewdeck::CViewController::mouseEventOnView);
        wheel(scene.window(), QPoint(300, 200), 120, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(image->scale(), 1.01f));
        QCOMPARE(zoomed.count(), 1);
        // The signal carries the change in scale, about 0.01 for this step, and not the new scale
        // of 1.01. A zoom by hand also turns the automatic fit off.
        QVERIFY(qAbs(zoomed.first().first().toFloat() - 0.01f) < 1e-5);
        QVERIFY(!scene.controller->autoFit());
        wheel(scene.window(), QPoint(300, 200), -120, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(image->scale(), 1.01f * 0.99f));
        wheel(scene.window(), QPoint(300, 200), 120, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(qFuzzyCompare(image->scale(), 1.01f * 0.99f));
        QCOMPARE(zoomed.count(), 2);
        // Three wheel events were reported but two zooms: the one with Ctrl and Shift went to the
        // listeners without touching the picture.
        QCOMPARE(wheels.count(), 3);
        const auto last = wheels.last().first().value<viewdeck::SMouseEventData>();
        QCOMPARE(last.eventType, 31);
        // For a wheel event y holds the wheel's delta, here 120, and not a position;
        // rightDragWithShiftPans() shows that for a click x and y are the global point.
        QCOMPARE(last.y, 120.0f);
        QCOMPARE(last.modifiers, int(Qt::ControlModifier | Qt::ShiftModifier));
    }

    // The rows fit a change of 0.001 in scale per pixel dragged, added to the scale and not
    // multiplied with it: 50 pixels take 1.0 to 1.05.
    void zoomToolKeepsItsRange_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<int>("dx");
        QTest::addColumn<float>("expected");
        QTest::newRow("grows") << 1.0f << 50 << 1.05f;
        // 10 pixels to the left would give 0.015 - 0.01 = 0.005, below the lower limit. The change
        // is refused as a whole: the scale stays at 0.015 and is not moved to the limit of 0.01.
        QTest::newRow("not below 0.01") << 0.015f << -10 << 0.015f;
        // 29.99 + 0.02 would be 30.01, just above the upper limit, and is refused in the same way
        // instead of ending at 30.
        QTest::newRow("not above 30") << 29.99f << 20 << 29.99f;
    }
    void zoomToolKeepsItsRange()
    {
        QFETCH(float, start);
        QFETCH(int, dx);
        QFETCH(float, expected);
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(100, 100, Qt::blue), QPointF(200, 150));
        image->setScale(start);
        scene.controller->setZoomingEnabled(true);
        QSignalSpy zoomed(scene.controller, &CViewController2D::selectedImageZoomed);
        // One step brings the whole distance in a single move. In five steps of 2 pixels the first
        // row at the limit would pass 0.013 and 0.011 before the next one was refused, and the
        // scale would no longer be where it started.
        drag(scene.window(), Qt::LeftButton, QPoint(300, 200), QPoint(300 + dx, 200), Qt::NoModifier, 1);
        QVERIFY2(qAbs(image->scale() - expected) < 1e-4, qPrintable(QString::number(image->scale())));
        // A refused change sends no signal, so the rows whose scale stays the same expect none.
        // The automatic fit goes off in all rows, also where the zoom was refused.
        QCOMPARE(zoomed.count(), qFuzzyCompare(start, expected) ? 0 : 1);
        QVERIFY(!scene.controller->autoFit());
    }

    void rightDragWithShiftPans()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        QSignalSpy moved(scene.controller, &CViewController2D::selectedImageMoved);
        QSignalSpy clicks(scene.controller, &viewdeck::CViewController::mouseEventOnView);
        drag(scene.window(), Qt::RightButton, QPoint(300, 200), QPoint(330, 220), Qt::ShiftModifier);
        // The drag of (30, 20) is added to the start position (100, 50), one picture pixel per
        // window pixel.
        QCOMPARE(image->position(), QVector2D(130, 70));
        // One signal per move event, each with the step since the last one, (6, 4) here. A
        // listener has to add them up to get the whole way, as the loop below does.
        QCOMPARE(moved.count(), 5);
        QVector2D total;
        for (const auto& args : qAsConst(moved))
            total += args.first().value<QVector2D>();
        QCOMPARE(total, QVector2D(30, 20));
        QVERIFY(!scene.controller->autoFit());
        // A right drag is not reported as a click, so a listener that acts on right clicks does
        // not act at the end of a pan.
        QCOMPARE(clicks.count(), 0);

        // A right click without a drag reports its global position.
        mouse(scene.window(), QEvent::MouseButtonPress, QPoint(310, 210), Qt::RightButton, Qt::RightButton);
        mouse(scene.window(), QEvent::MouseButtonRelease, QPoint(310, 210), Qt::RightButton, Qt::NoButton);
        // The press and release together give one report, not two.
        QCOMPARE(clicks.count(), 1);
        const auto click = clicks.first().first().value<viewdeck::SMouseEventData>();
        QCOMPARE(click.eventType, 2);
        QCOMPARE(click.button, 2);
        const QPoint global = scene.window()->mapToGlobal(QPoint(310, 210));
        QCOMPARE(QPointF(click.x, click.y), QPointF(global));
    }

    // The brightness follows the drag as a share of the renderer's width: the full width is worth
    // 0.5, a quarter of it 0.5 / 4 = 0.125. The value stops at 0.5.
    void rightDragRaisesBrightness()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        QSignalSpy brightness(scene.controller, &CViewController2D::imageBrightnessChanged);
        QQuickItem* renderer = scene.item(QStringLiteral("imageRenderingItem"));
        // Taken from the renderer's own width and not from the window's, since that is what the
        // distance is measured against. At a width of 600 it is 150.
        const int quarter = int(renderer->width() / 4);
        drag(scene.window(), Qt::RightButton, QPoint(100, 200), QPoint(100 + quarter, 200), Qt::NoModifier, 1);
        QVERIFY2(qAbs(image->brightness() - 0.125) < 1e-4, qPrintable(QString::number(image->brightness())));
        QCOMPARE(brightness.count(), 1);
        // The full width would take 0.125 to 0.625, and the limit holds it at 0.5. At a width of
        // 600 the drag ends at x = 700, outside the 604 pixel window, so the moves still count
        // after the pointer has left it.
        drag(scene.window(), Qt::RightButton, QPoint(100, 200), QPoint(100 + 4 * quarter, 200), Qt::NoModifier, 1);
        QCOMPARE(image->brightness(), 0.5);
    }

    // The view's border is at most 2 pixels of its frame colour; a thicker
    // border shows the light grey between it and the client frame.
    void borderPixels_data()
    {
        const QColor border(0x33, 0x33, 0x33);
        const QColor highlighted(0x1f, 0x66, 0x3e);
        const QColor between(0xa5, 0xa8, 0xaa);
        const QColor client(Qt::blue);
        QTest::addColumn<float>("thickness");
        QTest::addColumn<bool>("highlight");
        // Read from the window's edge inwards. borderPixels() uses the same five colours for all
        // four sides.
        QTest::addColumn<QVector<QColor>>("pixels"); // the first five columns of the middle row
        QTest::newRow("1") << 1.0f << false << QVector<QColor>{border, client, client, client, client};
        QTest::newRow("2") << 2.0f << false << QVector<QColor>{border, border, client, client, client};
        QTest::newRow("2 selected") << 2.0f << true << QVector<QColor>{highlighted, highlighted, client, client, client};
        // The frame colour keeps to the outer 2 pixels; columns 2 and 3 are the extra thickness in
        // light grey, and the client frame starts at column 4.
        QTest::newRow("4") << 4.0f << false << QVector<QColor>{border, border, between, between, client};
        QTest::newRow("0") << 0.0f << false << QVector<QColor>{client, client, client, client, client};
    }

    void borderPixels()
    {
        QFETCH(float, thickness);
        QFETCH(bool, highlight);
        QFETCH(QVector<QColor>, pixels);
        SScene scene;
        QVERIFY(scene.load(QString()));
        // The client frame shows this blue where no picture lies, which makes it easy to tell from
        // both border colours.
        scene.controller->setBackgroundColor(Qt::blue);
        scene.controller->setBorderThickness(thickness);
        // The highlight colour follows the tile's selection and not a setting of the controller.
        scene.model->tiles().first()->setSelected(highlight);
        const QImage frame = scene.harness.frame();
        // x is the distance from an edge, used for the left, top, right and bottom side in turn.
        // Pixel 200 along each side is far from the corners, where two borders meet.
        for (int x = 0; x < pixels.size(); ++x) {
            QUICK_COMPARE_COLOR(frame.pixelColor(x, 200), pixels.at(x), 2);
            QUICK_COMPARE_COLOR(frame.pixelColor(200, x), pixels.at(x), 2);
            QUICK_COMPARE_COLOR(frame.pixelColor(frame.width() - 1 - x, 200), pixels.at(x), 2);
            QUICK_COMPARE_COLOR(frame.pixelColor(200, frame.height() - 1 - x), pixels.at(x), 2);
        }
    }

    void selectionFrames()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(100, 100, Qt::blue), QPointF(50, 50));
        // The picture's top left corner in the window, (52, 52). The samples are taken 50 pixels
        // down, at the middle of the left side.
        const QPoint origin = kFrame + QPoint(50, 50);
        QImage frame = scene.harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(origin + QPoint(0, 50)), QColor(128, 128, 128), 2);
        // The plain grey frame lies on the picture's own edge and is over by column 2. The
        // highlighted one below is thicker: it still covers column 4 and is over by column 6.
        QUICK_COMPARE_COLOR(frame.pixelColor(origin + QPoint(2, 50)), QColor(0, 0, 255), 2);
        image->setHighlight(true);
        // The harness returns a still picture, so a new one is needed to see the highlight.
        frame = scene.harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(origin + QPoint(0, 50)), QColor(255, 255, 0), 2);
        QUICK_COMPARE_COLOR(frame.pixelColor(origin + QPoint(4, 50)), QColor(255, 255, 0), 2);
        QUICK_COMPARE_COLOR(frame.pixelColor(origin + QPoint(6, 50)), QColor(0, 0, 255), 2);
    }

    // Mirrored first, then scaled and turned about the centre.
    void mirroredAndTurned()
    {
        SScene scene;
        QVERIFY(scene.load());
        QImage marked(100, 50, QImage::Format_ARGB32);
        marked.fill(Qt::blue);
        // The red marker sits off the centre in both directions. A marker in the middle would look
        // the same in either order of mirroring and turning.
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x)
                marked.setPixelColor(x, y, Qt::red);
        Images::Image* image = scene.add(marked, QPointF(200, 150));
        image->setMirroredVertically(true);
        // The two rotations add up, 60 + 30, which is why the expected transform below turns by
        // 90.
        image->setRotation(60);
        image->setCropRotation(30);
        image->setScale(2.0f);
        const QPointF c(50, 25);
        // QTransform applies the call made last to a point first, so these read from the bottom
        // up: mirror about the centre, then scale, turn and move into place. For (10, 10) the
        // offset from the centre is (-40, -15), mirrored (-40, 15), scaled (-80, 30), turned (-30,
        // -80), and added to the centre at (252, 177) it gives (222, 97).
        QTransform t;
        t.translate(kFrame.x() + 200 + c.x(), kFrame.y() + 150 + c.y());
        t.rotate(90);
        t.scale(2, 2);
        t.translate(-c.x(), -c.y());
        t.translate(c.x(), c.y());
        t.scale(1, -1);
        t.translate(-c.x(), -c.y());
        const QPoint at = t.map(QPointF(10, 10)).toPoint();
        const QImage frame = scene.harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(at), QColor(Qt::red), 2);
        // Turned first and mirrored after, the marker would lie elsewhere.
        QTransform other;
        // With the mirroring applied last, the same point goes from (-40, -15) to (-80, -30), (30,
        // -80) and (30, 80), so to (282, 257). That is still on the picture, so blue there shows
        // the wrong order and not just a point off the picture.
        other.translate(kFrame.x() + 200 + c.x(), kFrame.y() + 150 + c.y());
        other.scale(1, -1);
        other.rotate(90);
        other.scale(2, 2);
        other.translate(-c.x(), -c.y());
        QUICK_COMPARE_COLOR(frame.pixelColor(other.map(QPointF(10, 10)).toPoint()), QColor(Qt::blue), 2);
    }

    void rubberband()
    {
        SScene scene;
        QVERIFY(scene.load());
        scene.add(solid(400, 300, Qt::blue), QPointF(0, 40));
        scene.controller->setRubberbandEnabled(true);
        QSignalSpy region(scene.controller, &CViewController2D::rubberbandRegionSelected);
        // The picture's top left corner. The region is reported in picture pixels, so it has to be
        // counted from here and not from the window's corner.
        const QPoint origin = kFrame + QPoint(0, 40);
        drag(scene.window(), Qt::LeftButton, origin + QPoint(10, 10), origin + QPoint(90, 210));
        // A band 80 wide and 200 high is too small to be reported although one side is longer than
        // the 150 of the band that is accepted below. No signal comes for it, not an empty region.
        QCOMPARE(region.count(), 0);
        drag(scene.window(), Qt::LeftButton, origin + QPoint(20, 30), origin + QPoint(170, 180));
        QCOMPARE(region.count(), 1);
        QCOMPARE(region.first().first().toRect(), QRect(20, 30, 150, 150));
        scene.controller->setRubberbandEnabled(false);
        // Turning the tool off takes the drawn rectangle away, perhaps only after the event loop
        // has run, so the check tries again until it is gone.
        QTRY_COMPARE(scene.harness.items(QStringLiteral("rubberbandRect")).size(), 0);
    }

    void pointMappingAndMappedRegion()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* b = scene.add(solid(100, 100, Qt::red), QPointF(50, 30));
        Images::Image* a = scene.add(solid(200, 200, Qt::blue), QPointF(0, 0));
        // The picture added last becomes the selected one. Tests that add several and need another
        // must select it themselves.
        QCOMPARE(scene.controller->images()->selectedImage(), a);

        QSignalSpy region(scene.controller, &CViewController2D::imageMappedRegionSelected);
        scene.controller->setMappedImage(b);
        // The signal comes during the call, with b's rectangle as it lies on the selected picture:
        // a is at (0, 0) and unscaled, so b's position and size are the answer.
        QCOMPARE(region.count(), 1);
        QCOMPARE(region.first().first().toRect(), QRect(50, 30, 100, 100));

        b->setScale(2.0f);
        QVariantList answer;
        connect(scene.controller, &CViewController2D::pointsMappingFinished, this,
                [&](const QVariant& points) { answer = points.toList(); });
        // Both pictures are set before the points, because giving the points starts the mapping.
        // The answer is there when setMappingPoints() returns.
        scene.controller->setMappingFromImage(a);
        scene.controller->setMappingToImage(b);
        scene.controller->setMappingPoints(QVariantList{QVariant::fromValue(QVector2D(10, 10))});
        QCOMPARE(answer.size(), 1);
        // B's centre (100, 80) holds its pixel (50, 50); a scene pixel is half a B pixel.
        QCOMPARE(answer.first().value<QVector2D>(), QVector2D(50 + (10 - 100) / 2.0f, 50 + (10 - 80) / 2.0f));
    }

    void manipulatorDrivesTheController()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->setManipulatorEnabled(true);
        QSignalSpy moved(scene.controller, &CViewController2D::selectedImageMoved);
        QSignalSpy rotated(scene.controller, &CViewController2D::selectedImageRotated);
        // The middle of the picture: its position (100, 50) plus half its size of 200.
        const QPoint centre = kFrame + QPoint(200, 150);
        // The pointer is brought over the handle before the press, as a real pointer would be.
        QTest::mouseMove(scene.window(), centre + QPoint(20, 3));
        drag(scene.window(), Qt::LeftButton, centre + QPoint(20, 3), centre + QPoint(30, 3), Qt::NoModifier, 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().first().value<QVector2D>(), QVector2D(10, 0));
        QCOMPARE(image->position(), QVector2D(110, 50));
        // The manipulator has moved with the picture by 10 pixels, so its centre is now at (210,
        // 150) in the client frame. Counting from the old centre would press beside the intended
        // place. The point lies at 45 degrees to the lower right, about 134 pixels from the
        // centre.
        const QPoint ringAt = kFrame + QPoint(210, 150) + QPoint(95, 95);
        drag(scene.window(), Qt::LeftButton, ringAt, ringAt + QPoint(-10, 10), Qt::NoModifier, 1);
        QCOMPARE(rotated.count(), 1);
        // From (95, 95) to (85, 105) off the centre the angle grows from 45 to about 51 degrees.
        // With y pointing down this is clockwise, and it is reported as positive.
        QVERIFY(rotated.first().first().toFloat() > 0);
    }

    void cursorAreas()
    {
        SScene scene;
        QVERIFY(scene.load());
        scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->setPointerEnabled(true);
        // Turning the pointer on sets an override cursor at once, the plain arrow, before the
        // mouse has moved. Over the picture the same override changes to the tool's own bitmap.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QTest::mouseMove(scene.window(), QPoint(300, 200));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        scene.controller->setPointerEnabled(false);
        QVERIFY(!QGuiApplication::overrideCursor());

        // The pointer goes to the border before the capture tool is on, so that the next move
        // enters the area anew.
        QTest::mouseMove(scene.window(), QPoint(1, 1));
        scene.controller->setCaptureEnabled(true);
        QTest::mouseMove(scene.window(), QPoint(300, 200));
        QVERIFY(QGuiApplication::overrideCursor());
        QTest::mouseMove(scene.window(), QPoint(-50, -50));
        QTest::mouseMove(scene.window(), QPoint(700, 700));
        // Both points lie outside the 604 by 404 window. Leaving must take back the override that
        // entering set; one left on the stack would keep the tool's cursor over the whole
        // application.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Picture pixels come back in the records, at zoom 1 and after a zoom.
    void landmarkPlacedByAClick()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->images()->setSelectedImage(image);
        // The overlay item for a picture comes some time after the picture, so the tests wait for
        // it before they place or set overlays.
        QTRY_VERIFY(scene.controller->overlayItem(image));
        QSignalSpy created(scene.controller, &CViewController2D::overlayCreated);
        // This only arms the landmark. The record is created by the next click, which gives it its
        // place.
        scene.controller->addLandmark(QStringLiteral("S"), QStringLiteral("S"), viewdeck::LandmarkShapeCross);
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(130, 90));
        QCOMPARE(created.count(), 1);
        viewdeck::SOverlayInfo info = created.first().first().value<viewdeck::SOverlayInfo>();
        QCOMPARE(info.type, viewdeck::OverlayLandmark);
        QCOMPARE(info.strName, QStringLiteral("S"));
        // (130, 90) in the client frame less the picture's position (100, 50).
        QCOMPARE(info.points.first(), QVector2D(30, 40));

        image->setScale(2.0f);
        // Renders once, so that the new scale has reached the scene before the click is mapped
        // through it.
        scene.harness.frame();
        scene.controller->addLandmark(QStringLiteral("N"), QStringLiteral("N"), viewdeck::LandmarkShapeDot);
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(220, 160));
        QCOMPARE(created.count(), 2);
        info = created.last().first().value<viewdeck::SOverlayInfo>();
        // At scale 2 the picture grows about its centre, which stays at (200, 150) in the client
        // frame and holds pixel (100, 100). The click is (20, 10) from there, half as much in
        // picture pixels: (110, 105).
        QCOMPARE(info.points.first(), QVector2D(110, 105));
        QCOMPARE(scene.controller->overlays(image).size(), 2);
    }

    // The spacing on screen is the grid size divided by the millimetres per pixel, times the
    // scale: 10 / 0.1 x 0.5 = 50. A spacing of -1 in a row stands for the controller's default,
    // which the test looks up.
    void gridSpacingFollowsCalibration_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<float>("gridMillimeters");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("spacing");
        QTest::newRow("10 mm at 0.1 mm per pixel, half size") << 0.1f << 10.0f << 0.5f << 50;
        QTest::newRow("uncalibrated") << 0.0f << 10.0f << 1.0f << -1;
        // 0.05 / 0.1 is half a pixel, which becomes 0. The grid then has no lines model, so
        // nothing is drawn.
        QTest::newRow("below one pixel") << 0.1f << 0.05f << 1.0f << 0;
    }
    void gridSpacingFollowsCalibration()
    {
        QFETCH(float, calibration);
        QFETCH(float, gridMillimeters);
        QFETCH(float, scale);
        QFETCH(int, spacing);
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(0, 0));
        scene.controller->images()->setSelectedImage(image);
        scene.controller->setGridLineEnabled(true);
        scene.controller->setGridLineColor(QStringLiteral("#ffffff"));
        // An uncalibrated picture is one for which the calibration was not given, so the row with
        // 0 makes no call.
        if (calibration > 0)
            scene.controller->setMillimetersToPixels(image, calibration);
        scene.controller->setGridSizeInMillimeters(gridMillimeters);
        image->setScale(scale);
        QQuickItem* grid = scene.item(QStringLiteral("gridLinesItem"));
        QVERIFY(grid);
        if (spacing < 0)
            spacing = scene.controller->defaultGridSize();
        // Tried repeatedly, as the spacing has to follow the calibration, the grid size and the
        // scale, which were all set just before.
        QTRY_COMPARE(grid->property("gridSize").toInt(), spacing);
        const QVariant model = grid->property("gridLinesModel");
        QCOMPARE(model.value<QObject*>() != nullptr, spacing > 0);
        if (spacing == 50) {
            // Lines 50 pixels apart from the centre of the 600 x 400 frame, over the grey background.
            QTest::qWait(50);
            const QImage frame = scene.harness.frame();
            // Reads one column near the left edge. The half-size picture covers only 50 to 150
            // across, so this column shows the background and the lines and no picture.
            const auto green = [&](int y) { return qGreen(frame.pixel(kFrame.x() + 1, kFrame.y() + y)); };
            // The centre line is at 200, so the next one up is at 150. That is an edge between two
            // pixel rows, and the line may fall on either, so the brighter of 149 and 150 counts.
            // Row 175 is halfway between two lines and must be free of them.
            QVERIFY2(qMax(green(149), green(150)) > 200, qPrintable(QString::number(qMax(green(149), green(150)))));
            QVERIFY2(green(175) < 190, qPrintable(QString::number(green(175))));
        }
    }

    // The calibration given before the tool is on, or while it waits for
    // the first point (as after calibrating from the Length tool).
    void lengthToolAndCalibration_data()
    {
        QTest::addColumn<bool>("whileWaiting");
        QTest::newRow("before the tool") << false;
        QTest::newRow("while the tool waits") << true;
    }
    void lengthToolAndCalibration()
    {
        QFETCH(bool, whileWaiting);
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        Images::Image* other = scene.add(solid(50, 50, Qt::green), QPointF(400, 50));
        // Needed because the other picture was added later and is the selected one until now.
        scene.controller->images()->setSelectedImage(image);
        QTRY_VERIFY(scene.controller->overlayItem(image) && scene.controller->overlayItem(other));
        // Gives the second picture a measurement of its own, so the test can tell whether
        // calibrating the first one changes texts elsewhere. The lambda is called on the spot and
        // makes the list's single record.
        scene.controller->setOverlays(other, {[] {
            viewdeck::SOverlayInfo r;
            r.points = {QVector2D(0, 0), QVector2D(10, 0)};
            return r;
        }()});
        if (!whileWaiting)
            scene.controller->setMillimetersToPixels(image, 0.1f);
        QSignalSpy created(scene.controller, &CViewController2D::overlayCreated);
        scene.controller->setLengthEnabled(true);
        if (whileWaiting)
            scene.controller->setMillimetersToPixels(image, 0.1f);
        QTest::mouseMove(scene.window(), kFrame + QPoint(110, 60));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(110, 60));
        QTest::mouseMove(scene.window(), kFrame + QPoint(160, 60));
        // The two clicks are at picture pixels (10, 10) and (110, 10), the position (100, 50)
        // taken off. That is a length of exactly 100 pixels, so 10.0 mm at 0.1 mm per pixel.
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(210, 60));
        QTRY_COMPARE(created.count(), 1);
        const viewdeck::SOverlayInfo info = created.first().first().value<viewdeck::SOverlayInfo>();
        QCOMPARE(info.type, viewdeck::OverlaySingleLength);
        QCOMPARE(info.points.size(), 2);
        const float pixels = (info.points[1] - info.points[0]).length();
        QCOMPARE(info.points[0], QVector2D(10, 10));
        QCOMPARE(pixels, 100.0f);
        QCOMPARE(info.texts.value(0), QStringLiteral("10.0mm"));
        const QString otherText = scene.controller->overlays(other).first().texts.value(0);
        scene.controller->setMillimetersToPixels(image, 0.2f);
        // A new calibration rewrites the text of a finished measurement: the 100 pixels are now
        // 20.0 mm. The other picture keeps its text, because the calibration belongs to one
        // picture.
        QCOMPARE(scene.controller->overlays(image).first().texts.value(0), QString::number(pixels * 0.2, 'f', 1) + QStringLiteral("mm"));
        QCOMPARE(scene.controller->overlays(other).first().texts.value(0), otherText);
        scene.controller->setLengthEnabled(false);
    }

    // The picture shown again while the length tool is on (as after an
    // image edit): the tool draws on the new one.
    void lengthToolOnAPictureShownAgain()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* first = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->images()->setSelectedImage(first);
        QTRY_VERIFY(scene.controller->overlayItem(first));
        // The tool stays on while the picture is taken away and a new one is added. It is not
        // turned on again, so it has to move to the new picture by itself.
        scene.controller->setLengthEnabled(true);
        scene.controller->images()->remove(first);
        Images::Image* again = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->images()->setSelectedImage(again);
        // The new picture gets an overlay item of its own. The clicks must wait for it, since the
        // earlier item belonged to the removed picture.
        QTRY_VERIFY(scene.controller->overlayItem(again));
        QSignalSpy created(scene.controller, &CViewController2D::overlayCreated);
        QTest::mouseMove(scene.window(), kFrame + QPoint(110, 60));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(110, 60));
        QTest::mouseMove(scene.window(), kFrame + QPoint(160, 60));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(210, 60));
        QTRY_COMPARE(created.count(), 1);
        // The measurement is stored with the new picture, once.
        QCOMPARE(scene.controller->overlays(again).size(), 1);
        scene.controller->setLengthEnabled(false);
    }

    void hoverAndDragOfALandmark()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->images()->setSelectedImage(image);
        QTRY_VERIFY(scene.controller->overlayItem(image));
        viewdeck::SOverlayInfo r;
        r.type = viewdeck::OverlayLandmark;
        r.strName = QStringLiteral("S");
        r.points = {QVector2D(50, 50)};
        scene.controller->setOverlays(image, {r});
        scene.harness.frame();
        QSignalSpy hovered(scene.controller, &CViewController2D::hoveredOverlayChanged);
        QTest::mouseMove(scene.window(), kFrame + QPoint(140, 90));
        // The second move is exactly on the mark: (150, 100) less the position (100, 50) is its
        // point (50, 50).
        QTest::mouseMove(scene.window(), kFrame + QPoint(150, 100));
        QTRY_VERIFY(!hovered.isEmpty());
        QCOMPARE(hovered.last().first().value<viewdeck::SOverlayInfo>().strName, QStringLiteral("S"));
        QTest::mouseMove(scene.window(), kFrame + QPoint(250, 200));
        // Leaving the mark is reported too, by a record of type -1 that stands for no overlay. A
        // listener has to check for it before using the record.
        QCOMPARE(hovered.last().first().value<viewdeck::SOverlayInfo>().type, viewdeck::EOverlayType(-1));

        QSignalSpy dragged(scene.controller, &CViewController2D::landmarkDragged);
        drag(scene.window(), Qt::LeftButton, kFrame + QPoint(150, 100), kFrame + QPoint(170, 110));
        // A drag reports its steps as it goes, so the number of signals is left open and the last
        // one is read. Besides the name at index 2 it carries the picture's size at index 3, in
        // picture pixels.
        QVERIFY(!dragged.isEmpty());
        QCOMPARE(dragged.last().at(3).toSizeF(), QSizeF(200, 200));
        QCOMPARE(dragged.last().at(2).toString(), QStringLiteral("S"));
    }

    // While the next landmark waits for its click, a press and move on a
    // placed one drags that one and places nothing; a click places the
    // waiting one, on free ground or on a placed mark.
    void pressOnAPlacedLandmarkWhileAnotherWaits()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->images()->setSelectedImage(image);
        QTRY_VERIFY(scene.controller->overlayItem(image));
        viewdeck::SOverlayInfo sella;
        sella.type = viewdeck::OverlayLandmark;
        sella.strName = QStringLiteral("S");
        sella.points = {QVector2D(50, 50)};
        scene.controller->setOverlays(image, {sella});
        scene.harness.frame();
        QSignalSpy created(scene.controller, &CViewController2D::overlayCreated);
        QSignalSpy finished(scene.controller, &CViewController2D::landmarkDraggingFinished);
        scene.controller->addLandmark(QStringLiteral("N"), QStringLiteral("N"), viewdeck::LandmarkShapeCross);

        // The waiting landmark follows the pointer onto S.
        QTest::mouseMove(scene.window(), kFrame + QPoint(140, 90));
        QTest::mouseMove(scene.window(), kFrame + QPoint(150, 100));
        // The press is on S and the pointer then moves by (20, 10), so S goes from (50, 50) to
        // (70, 60). N keeps waiting, and the click further down still places it.
        drag(scene.window(), Qt::LeftButton, kFrame + QPoint(150, 100), kFrame + QPoint(170, 110));
        QCOMPARE(created.count(), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.last().at(2).toString(), QStringLiteral("S"));
        QVector<viewdeck::SOverlayInfo> records = scene.controller->overlays(image);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().strName, QStringLiteral("S"));
        QCOMPARE(records.first().points.value(0), QVector2D(70, 60));

        QTest::mouseMove(scene.window(), kFrame + QPoint(240, 190));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(250, 200));
        QCOMPARE(created.count(), 1);
        const viewdeck::SOverlayInfo placed = created.first().first().value<viewdeck::SOverlayInfo>();
        QCOMPARE(placed.strName, QStringLiteral("N"));
        QCOMPARE(placed.points.value(0), QVector2D(150, 150));
        records = scene.controller->overlays(image);
        QCOMPARE(records.size(), 2);
        // The records are found by name, so the test does not depend on their order.
        for (const viewdeck::SOverlayInfo& record : qAsConst(records)) {
            if (record.strName == QLatin1String("S"))
                QCOMPARE(record.points.value(0), QVector2D(70, 60));
        }

        // Landmarks may lie close together: a click without a move on S's
        // mark places the waiting one there.
        scene.controller->addLandmark(QStringLiteral("Ar"), QStringLiteral("Ar"), viewdeck::LandmarkShapeCross);
        QTest::mouseMove(scene.window(), kFrame + QPoint(160, 100));
        QTest::mouseMove(scene.window(), kFrame + QPoint(166, 106));
        // Picture pixel (66, 56) is under 6 pixels from S at (70, 60), close enough for S's mark
        // to be under the pointer. Without a move the click belongs to the waiting landmark, and
        // the count of finished drags stays at 1.
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(166, 106));
        QCOMPARE(created.count(), 2);
        const viewdeck::SOverlayInfo close = created.last().first().value<viewdeck::SOverlayInfo>();
        QCOMPARE(close.strName, QStringLiteral("Ar"));
        QCOMPARE(close.points.value(0), QVector2D(66, 56));
        QCOMPARE(finished.count(), 1);
        records = scene.controller->overlays(image);
        QCOMPARE(records.size(), 3);
        for (const viewdeck::SOverlayInfo& record : qAsConst(records)) {
            if (record.strName == QLatin1String("S"))
                QCOMPARE(record.points.value(0), QVector2D(70, 60));
        }
    }

    // A press and move on marks lying a few pixels apart (bony landmarks, a
    // profile's key points) drags the one nearest the pointer and nothing
    // else, whichever is selected; the selected one keeps only a press about
    // as near to both. While the next landmark waits a drag places nothing,
    // and a press that moves less than the drag distance places it. Without
    // one waiting or selected, a press on overlapping landmarks leaves them to
    // the landmark chooser, nearest first, which takes the nearest on release.
    void pressOnCloseMarks_data()
    {
        // The row's name in moves is the record expected to move, empty for none, and keypoint is
        // the index of the one point that moves when that record is a profile, -1 otherwise.
        // Points are in picture pixels. The chooser column lists the names expected to be offered,
        // in their order.
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QVector2D>("pressed");
        QTest::addColumn<QVector2D>("move");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("keypoint");
        QTest::addColumn<QStringList>("chooser");
        // About 10.8 pixels long, well beyond the jitter rows below with about 2.2 pixels, so it
        // counts as a drag.
        const QVector2D drag(10, 4);
        const QStringList none;
        // Pog at (60, 72), Gn at (51, 83), 14.2 apart; A at (64, 40), Ar at
        // (73, 46), 10.8 apart; the profile's Pog' at (68, 62), 12.8 from
        // Pog, and B at (72, 66), 5.7 from Pog'.
        for (const bool waiting : {true, false}) {
            const char* when = waiting ? "while a landmark waits" : "with none waiting";
            QTest::addRow("profile point beside a landmark, %s", when)
                << waiting << QString() << QVector2D(68, 62) << drag << QStringLiteral("Lower profile") << 1 << none;
            QTest::addRow("the nearer of two profile points, %s", when)
                << waiting << QString() << QVector2D(72, 66) << drag << QStringLiteral("Lower profile") << 2 << none;
        }
        QTest::newRow("landmark beside a profile point, while a landmark waits")
            << true << QString() << QVector2D(60, 72) << drag << QStringLiteral("Pog") << -1 << none;
        QTest::newRow("landmark beside another, while a landmark waits")
            << true << QString() << QVector2D(51, 83) << drag << QStringLiteral("Gn") << -1 << none;
        QTest::newRow("landmark 14 pixels from the selected one")
            << false << QStringLiteral("Gn") << QVector2D(60, 72) << drag << QStringLiteral("Pog") << -1 << none;
        // (52, 82) is 1.4 pixels from Gn and 12.8 from Pog, so the selected Pog does not keep the
        // press.
        QTest::newRow("landmark 14 pixels from the selected one, pressed a pixel off")
            << false << QStringLiteral("Pog") << QVector2D(52, 82) << drag << QStringLiteral("Gn") << -1 << none;
        QTest::newRow("landmark 11 pixels from the selected one")
            << false << QStringLiteral("A") << QVector2D(73, 46) << drag << QStringLiteral("Ar") << -1 << none;
        // (58, 75) is 3.6 pixels from Pog and 10.6 from Gn.
        QTest::newRow("the selected landmark, pressed nearer to it")
            << false << QStringLiteral("Pog") << QVector2D(58, 75) << drag << QStringLiteral("Pog") << -1 << none;
        // (50, 73) is exactly as far from both: the offsets (10, 1) and (1, 10) both give the
        // square root of 101, about 10.05. In such a tie the selection decides.
        QTest::newRow("the selected landmark, pressed as near to both")
            << false << QStringLiteral("Pog") << QVector2D(50, 73) << drag << QStringLiteral("Pog") << -1 << none;
        // (56, 78) is 7.07 pixels from Gn and 7.21 from Pog. A difference of 0.14 is enough for
        // the nearer one to win over the selection, so whatever counts as equally near must stay
        // below that.
        QTest::newRow("the other landmark, a fraction of a pixel nearer than the selected one")
            << false << QStringLiteral("Pog") << QVector2D(56, 78) << drag << QStringLiteral("Gn") << -1 << none;
        QTest::newRow("profile point beside the selected landmark")
            << false << QStringLiteral("Pog") << QVector2D(68, 62) << drag << QStringLiteral("Lower profile") << 1 << none;
        QTest::newRow("landmark beside the selected profile")
            << false << QStringLiteral("Lower profile") << QVector2D(60, 72) << drag << QStringLiteral("Pog") << -1 << none;
        // Nothing selected: the nearest mark is pressed; only one as near
        // to another asks, with the chooser where the press was.
        QTest::newRow("landmark 14 pixels from another, pressed on the later one")
            << false << QString() << QVector2D(51, 83) << drag << QStringLiteral("Gn") << -1 << none;
        QTest::newRow("landmark 14 pixels from another, pressed nearer the later one")
            << false << QString() << QVector2D(54, 79) << drag << QStringLiteral("Gn") << -1 << none;
        QTest::newRow("landmark 14 pixels from another, pressed on the earlier one")
            << false << QString() << QVector2D(60, 72) << drag << QStringLiteral("Pog") << -1 << none;
        QTest::newRow("landmark 11 pixels from another, pressed a pixel off")
            << false << QString() << QVector2D(72, 46) << drag << QStringLiteral("Ar") << -1 << none;
        // The tie from above with nothing selected. Neither landmark is preferred, so both are
        // offered and nothing moves.
        QTest::newRow("chooser, pressed as near to both")
            << false << QString() << QVector2D(50, 73) << QVector2D() << QString() << -1
            << QStringList {QStringLiteral("Pog"), QStringLiteral("Gn")};
        QTest::newRow("chooser, pressed as near to both and dragged")
            << false << QString() << QVector2D(50, 73) << QVector2D(3, -2) << QString() << -1
            << QStringList {QStringLiteral("Pog"), QStringLiteral("Gn")};
        // The press is 1.4 pixels from Pog and the pointer moves about 2.2 pixels. That is still a
        // click, so PNS is placed and Pog stays where it is.
        QTest::newRow("2 pixels of jitter beside a landmark, while a landmark waits")
            << true << QString() << QVector2D(61, 73) << QVector2D(2, 1) << QString() << -1 << none;
        QTest::newRow("2 pixels of jitter on a profile point, while a landmark waits")
            << true << QString() << QVector2D(68, 62) << QVector2D(-1, 2) << QString() << -1 << none;
    }
    void pressOnCloseMarks()
    {
        QFETCH(bool, waiting);
        QFETCH(QString, selected);
        QFETCH(QVector2D, pressed);
        QFETCH(QVector2D, move);
        QFETCH(QString, moves);
        QFETCH(int, keypoint);
        QFETCH(QStringList, chooser);
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(200, 200, Qt::blue), QPointF(100, 50));
        scene.controller->images()->setSelectedImage(image);
        QTRY_VERIFY(scene.controller->overlayItem(image));
        const auto landmark = [](const char* name, QVector2D at) {
            viewdeck::SOverlayInfo info;
            info.type = viewdeck::OverlayLandmark;
            info.strName = QLatin1String(name);
            info.points = {at};
            return info;
        };
        viewdeck::SOverlayInfo profile;
        profile.type = viewdeck::OverlaySpline;
        profile.strName = QStringLiteral("Lower profile");
        profile.points = {QVector2D(40, 30), QVector2D(68, 62), QVector2D(72, 66), QVector2D(90, 110)};
        profile.texts = {QStringLiteral("A|a"), QStringLiteral("Pog'|p"), QStringLiteral("B|b"), QStringLiteral("C|c")};
        // Kept unchanged as the reference for the comparison after the drag.
        const QVector<viewdeck::SOverlayInfo> before {landmark("Pog", QVector2D(60, 72)), landmark("Gn", QVector2D(51, 83)),
                                                      landmark("A", QVector2D(64, 40)), landmark("Ar", QVector2D(73, 46)),
                                                      profile};
        scene.controller->setOverlays(image, before);
        scene.harness.frame();
        QSignalSpy created(scene.controller, &CViewController2D::overlayCreated);
        QSignalSpy offered(scene.controller, &CViewController2D::landmarksUnderCursor);
        // The selection is made before the landmark is armed, and both before the pointer comes
        // near the marks.
        if (!selected.isEmpty())
            scene.controller->setOverlaySelected(selected, true);
        if (waiting)
            scene.controller->addLandmark(QStringLiteral("PNS"), QStringLiteral("PNS"), viewdeck::LandmarkShapeCross);

        const QPoint at = kFrame + QPoint(100, 50) + pressed.toPoint();
        // Approaches from 4 pixels away, so that the marks see the pointer arrive before the
        // press.
        QTest::mouseMove(scene.window(), at - QPoint(4, 4));
        QTest::mouseMove(scene.window(), at);
        drag(scene.window(), Qt::LeftButton, at, at + move.toPoint());
        // No row expects a placed landmark and a moved mark together: with one waiting, an empty
        // name in moves means that the press placed it.
        const bool placed = waiting && moves.isEmpty();
        QCOMPARE(created.count(), placed ? 1 : 0);
        QVector<viewdeck::SOverlayInfo> records = scene.controller->overlays(image);
        if (placed) {
            const viewdeck::SOverlayInfo pns = created.first().first().value<viewdeck::SOverlayInfo>();
            QCOMPARE(pns.strName, QStringLiteral("PNS"));
            // The landmark lies where the button went down and not where it came up, so the jitter
            // does not shift it.
            QCOMPARE(pns.points.value(0), pressed);
            // Takes the new landmark out again, so that the rest can be compared one by one with
            // the records from before.
            records.erase(std::remove_if(records.begin(), records.end(),
                                         [](const viewdeck::SOverlayInfo& r) { return r.strName == QLatin1String("PNS"); }),
                          records.end());
        }
        QCOMPARE(records.size(), before.size());
        for (const viewdeck::SOverlayInfo& record : records) {
            const auto was = std::find_if(before.begin(), before.end(),
                                          [&](const viewdeck::SOverlayInfo& b) { return b.strName == record.strName; });
            QVERIFY2(was != before.end(), qPrintable(record.strName));
            QCOMPARE(record.points.size(), was->points.size());
            for (int i = 0; i < record.points.size(); ++i) {
                // A landmark moves with its single point. In a profile only the pressed key point
                // may move, so its other points are checked to have stayed. The comparison is
                // exact, with no rounding allowed.
                const bool dragged = record.strName == moves && (record.type == viewdeck::OverlayLandmark || i == keypoint);
                QVERIFY2(record.points.at(i) == was->points.at(i) + (dragged ? move : QVector2D()),
                         qPrintable(QStringLiteral("%1 point %2 at (%3, %4)")
                                        .arg(record.strName)
                                        .arg(i)
                                        .arg(record.points.at(i).x())
                                        .arg(record.points.at(i).y())));
            }
        }
        // A drag also selects what it moved, even if something else was selected before. This is
        // not checked while a landmark waits.
        if (!moves.isEmpty() && !waiting)
            QCOMPARE(scene.controller->getSelectedOverlay().strName, moves);
        if (!chooser.isEmpty()) {
            QCOMPARE(offered.count(), 1);
            QCOMPARE(offered.first().first().toStringList(), chooser);
            // The chooser is offered at the press point in global coordinates, also in the row
            // where the pointer moved on by (3, -2) before the release. The first name offered
            // ends up selected.
            QCOMPARE(offered.first().at(1).toPoint(), scene.window()->mapToGlobal(at));
            QCOMPARE(scene.controller->getSelectedOverlay().strName, chooser.first());
        } else {
            QCOMPARE(offered.count(), 0);
        }

        // What follows concerns the rows where a drag took place while PNS was waiting: the drag
        // must not have used it up.
        if (!waiting || placed)
            return;
        // The waiting landmark is still placed by the next click.
        QTest::mouseMove(scene.window(), kFrame + QPoint(240, 190));
        QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, kFrame + QPoint(250, 200));
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.first().first().value<viewdeck::SOverlayInfo>().strName, QStringLiteral("PNS"));
    }

    // An outline with landmarks a few pixels beside its body, each far from
    // the others and from the outline's key points: with nothing selected,
    // a press-drag on each moves that landmark, exactly, and nothing else.
    void dragBesideAnOutline()
    {
        SScene scene;
        QVERIFY(scene.load());
        Images::Image* image = scene.add(solid(240, 200, Qt::blue), QPointF(40, 40));
        scene.controller->images()->setSelectedImage(image);
        QTRY_VERIFY(scene.controller->overlayItem(image));
        viewdeck::SOverlayInfo outline;
        outline.type = viewdeck::OverlaySpline;
        outline.strName = QStringLiteral("Maxilla outline");
        // The body runs level at y = 100, and the landmarks below lie 5 to 8 pixels above or
        // beneath it.
        outline.points = {QVector2D(20, 100), QVector2D(100, 100), QVector2D(180, 100)};
        outline.texts = {QStringLiteral("A|a"), QStringLiteral("B|b"), QStringLiteral("C|c")};
        QVector<viewdeck::SOverlayInfo> before {outline};
        const QList<QPair<QString, QVector2D>> beside {{QStringLiteral("PNS"), QVector2D(40, 94)},
                                                       {QStringLiteral("ANS"), QVector2D(62, 106)},
                                                       {QStringLiteral("U6R"), QVector2D(80, 92)},
                                                       {QStringLiteral("B"), QVector2D(130, 95)},
                                                       {QStringLiteral("Me"), QVector2D(152, 108)}};
        for (const auto& mark : beside) {
            viewdeck::SOverlayInfo info;
            info.type = viewdeck::OverlayLandmark;
            info.strName = mark.first;
            info.points = {mark.second};
            before << info;
        }
        scene.controller->setOverlays(image, before);
        scene.harness.frame();
        QSignalSpy offered(scene.controller, &CViewController2D::landmarksUnderCursor);
        QSignalSpy many(scene.controller, &CViewController2D::overlaysUnderCursor);
        // Mostly downwards, so each dragged landmark ends well away from the outline and from the
        // places where the next ones are pressed.
        const QVector2D move(8, 40);
        // Holds the point each record should have by now, growing with each drag. All records are
        // compared after each drag, so a landmark that a later drag takes along is noticed as
        // well.
        QMap<QString, QVector2D> expected;
        for (const viewdeck::SOverlayInfo& info : before)
            expected.insert(info.strName, info.points.value(0));
        const QPoint origin = kFrame + QPoint(40, 40);
        for (const auto& mark : beside) {
            // A click on empty ground first: nothing is selected.
            QTest::mouseClick(scene.window(), Qt::LeftButton, Qt::NoModifier, origin + QPoint(200, 180));
            QVERIFY(scene.controller->getSelectedOverlay().strName.isEmpty());
            const QPoint at = origin + mark.second.toPoint();
            QTest::mouseMove(scene.window(), at - QPoint(4, 4));
            QTest::mouseMove(scene.window(), at);
            drag(scene.window(), Qt::LeftButton, at, at + move.toPoint());
            expected[mark.first] += move;
            QCOMPARE(scene.controller->getSelectedOverlay().strName, mark.first);
            for (const viewdeck::SOverlayInfo& record : scene.controller->overlays(image)) {
                QVERIFY2(record.points.value(0) == expected.value(record.strName),
                         qPrintable(QStringLiteral("after %1: %2 at (%3, %4)")
                                        .arg(mark.first, record.strName)
                                        .arg(record.points.value(0).x())
                                        .arg(record.points.value(0).y())));
                // The map holds only the first point of a record, which is all of a landmark but
                // one of the outline's three key points. The outline is therefore compared in full
                // here.
                if (record.strName == outline.strName)
                    QCOMPARE(record.points, outline.points);
            }
        }
        // Over all five drags neither list of overlays under the pointer was offered, so each
        // press was decided without asking.
        QCOMPARE(offered.count(), 0);
        QCOMPARE(many.count(), 0);
    }

    void decodedCephalogram()
    {
        QVERIFY(!dicomtest::fixtureDir().isEmpty());
        // The windowing has to be set and the settings handed to the common store before the file
        // is loaded. A width of 3000 around 2048 spans about 548 to 3548.
        auto* view = m_settings.getSharingSettingData()->getView();
        view->setWindowingType(1);
        view->setWindowingCenter(2048);
        view->setWindowingWidth(3000);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        const QImage decoded = kalvora::loadImageFile(dicomtest::fixture(QStringLiteral("mono12_512.dcm")));
        // Taken back before the first check that could leave the test, so the store does not keep
        // a pointer to this object's member.
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        QCOMPARE(decoded.size(), QSize(512, 512));

        SScene scene;
        QVERIFY(scene.load());
        // The picture is higher than the view and starts 60 pixels above it, so its rows 60 to 459
        // are visible. The sample points below are chosen within them.
        Images::Image* image = scene.add(decoded, QPointF(30, -60));
        const QImage frame = scene.harness.frame();
        for (const QPoint& p : {QPoint(100, 200), QPoint(300, 300), QPoint(450, 100)}) {
            const QPoint at = kFrame + QPoint(30, -60) + p;
            QUICK_COMPARE_COLOR(frame.pixelColor(at), decoded.pixelColor(p), 2);
        }
        // One Ctrl-wheel step scales about the picture's centre: the centre stays,
        // a point p moves to centre + (p - centre) x 1.01.
        wheel(scene.window(), QPoint(300, 200), 120, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(image->scale(), 1.01f));
        const QImage zoomed = scene.harness.frame();
        // The picture's centre in the window, (288, 198). Scaling keeps it in place; the wider
        // tolerance in the comparison allows for the pixels blended at a scale of 1.01.
        const QPointF centre = QPointF(kFrame + QPoint(30, -60)) + QPointF(256, 256);
        QUICK_COMPARE_COLOR(zoomed.pixelColor(centre.toPoint()), decoded.pixelColor(256, 256), 10);
        // The fixture's noise is a texture: find where a patch around picture point p
        // now lies, and compare with centre + (p - centre) x 1.01 (about the top left
        // corner it would lie some 2.5 pixels further out).
        const auto bestOffset = [&](QPoint p, QPointF at) {
            QPoint best;
            qint64 bestCost = std::numeric_limits<qint64>::max();
            for (int dy = -6; dy <= 6; ++dy) {
                for (int dx = -6; dx <= 6; ++dx) {
                    qint64 cost = 0;
                    for (int y = -10; y <= 10; ++y) {
                        for (int x = -10; x <= 10; ++x) {
                            const int diff = qRed(zoomed.pixel(at.toPoint() + QPoint(dx + x, dy + y)))
                                - qRed(decoded.pixel(p + QPoint(x, y)));
                            cost += diff * diff;
                        }
                    }
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = QPoint(dx, dy);
                    }
                }
            }
            return best;
        };
        const QPointF topLeft = QPointF(kFrame + QPoint(30, -60));
        for (const QPoint& p : {QPoint(450, 300), QPoint(60, 120)}) {
            // For p = (450, 300) the offset from the centre is (194, 44), scaled (195.94, 44.44),
            // so the patch is expected near (484, 242) in the window.
            const QPoint found = bestOffset(p, centre + (QPointF(p) - QPointF(256, 256)) * 1.01);
            // One pixel allows for rounding the place to whole pixels and is still well under the
            // 2.56 pixels between the two ways of scaling.
            QVERIFY2(qAbs(found.x()) <= 1 && qAbs(found.y()) <= 1,
                     qPrintable(QStringLiteral("point %1,%2 found %3,%4 off").arg(p.x()).arg(p.y()).arg(found.x()).arg(found.y())));
            // The match tells the two apart.
            const QPoint wrong = bestOffset(p, topLeft + QPointF(p) * 1.01);
            QVERIFY(qAbs(wrong.x()) > 1 || qAbs(wrong.y()) > 1);
        }
    }
};

KALVORA_TEST_MAIN_IMPL(TestView2DScene, QGuiApplication)
#include "test_view2dscene.moc"
