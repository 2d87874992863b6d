// The magnifier glass and viewer by pixel probes over a striped target.
#include "magnifier/magnifierbaseitem.h"
#include "quickharness.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A navy target 400 wide with a red bar 10 to 20 pixels right of (200, 200).
const QByteArray kGlassWindow = "import QtQuick 2.9\n"
                                "import QtQuick.Window 2.2\n"
                                "import Quickparts 1.0 as Vo\n"
                                "Window {\n"
                                "  width: 600; height: 400; color: 'black'\n"
                                "  Rectangle { id: target; width: 400; height: 400; color: 'navy'\n"
                                "    Rectangle { x: 210; width: 10; height: 400; color: 'red' } }\n"
                                "  Vo.MagnifierItem { objectName: 'glass'; width: 400; height: 400; zoomTarget: target }\n"
                                "}\n";

// The same bar at 210 to 220, under a viewer 100 wide that starts in the middle, at (150, 150).
// The drag limits come to 400 - 100 = 300 each way.
const QByteArray kViewerWindow = "import QtQuick 2.9\n"
                                 "import QtQuick.Window 2.2\n"
                                 "import Quickparts 1.0 as Vo\n"
                                 "Window {\n"
                                 "  width: 400; height: 400; color: 'black'\n"
                                 "  Item { anchors.fill: parent\n"
                                 "    Rectangle { id: target; objectName: 'target'; anchors.fill: parent; color: 'navy'\n"
                                 "      Rectangle { x: 210; width: 10; height: 400; color: 'red' } }\n"
                                 "    Vo.MagnifierViewerItem { objectName: 'viewer'; width: 100; zoomTarget: target\n"
                                 "      dragMaxX: parent.width - width; dragMaxY: parent.height - height } }\n"
                                 "}\n";

// Loose limits, because scaling blends the colours at the edges of the bar.
bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
} // namespace

// The target has one red bar on navy, so where red turns up in a frame gives away the
// magnification. Each test loads its scene into a new harness, finds the items by object name,
// moves the mouse or sets a property, and then probes pixels of a rendered frame.
class TestMagnifier : public QObject
{
    Q_OBJECT
private slots:
    void glassShowsAThirdThreeTimesEnlarged()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kGlassWindow));
        auto* glass = harness.find<MagnifierBaseItem>(QStringLiteral("glass"));
        auto* effect = harness.find<QQuickItem>(QStringLiteral("magnifierGlass"));
        // The effect stays hidden until the mouse has entered.
        QVERIFY(!effect->isVisible());
        QTest::mouseMove(harness.window(), QPoint(200, 200));
        QVERIFY(glass->containsMouse());
        QCOMPARE(glass->center(), QPointF(200, 200));
        QCOMPARE(effect->width(), 300.0);
        const QImage frame = harness.frame();
        // Source 210..220 shows at 230..260; at 205 the glass shows source 201.7, navy.
        QVERIFY(isRed(frame.pixelColor(245, 200)));
        // The bar itself lies at 215, but the glass covers it and shows source 205 there, which is
        // navy.
        QVERIFY(!isRed(frame.pixelColor(215, 200)));
        QUICK_COMPARE_COLOR(frame.pixelColor(205, 200), QColor("navy"), 3);
        // The white rim at 147 to 150 pixels from the centre, the target beyond it.
        QUICK_COMPARE_COLOR(frame.pixelColor(200 + 148, 200), QColor(Qt::white), 3);
        QUICK_COMPARE_COLOR(frame.pixelColor(200, 200 - 149), QColor(Qt::white), 3);
        // 120 pixels both ways is about 170 from the centre: still inside the 300 pixel square,
        // yet outside the circle of radius 150, so the target shows as it is.
        QUICK_COMPARE_COLOR(frame.pixelColor(200 + 120, 200 + 120), QColor("navy"), 3);
    }

    void rightEdgeIsInside()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kGlassWindow));
        auto* glass = harness.find<MagnifierBaseItem>(QStringLiteral("glass"));
        auto* effect = harness.find<QQuickItem>(QStringLiteral("magnifierGlass"));
        QSignalSpy centre(glass, &MagnifierBaseItem::centerChanged);
        // The glass is 400 wide, and x = 400 still counts as inside, where a half-open range would
        // end at 399.
        QTest::mouseMove(harness.window(), QPoint(400, 100));
        QVERIFY(glass->containsMouse());
        QVERIFY(effect->isVisible());
        QTest::mouseMove(harness.window(), QPoint(450, 120));
        QVERIFY(!glass->containsMouse());
        QVERIFY(!effect->isVisible());
        // The centre follows the mouse outside too, even though the glass is hidden there.
        QCOMPARE(glass->center(), QPointF(450, 120));
        QCOMPARE(centre.count(), 2);
        QTest::mouseMove(harness.window(), QPoint(450, 120));
        // The same position again is no change and sends no signal.
        QCOMPARE(centre.count(), 2);
    }

    void viewerAtRatioOneIsUnmagnified()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kViewerWindow));
        auto* viewer = harness.find<QQuickItem>(QStringLiteral("viewer"));
        viewer->setProperty("zoomRatio", 1.0);
        // A viewer 100 pixels wide at (150, 150) has its centre at (200, 200), the point that
        // stays fixed when the ratio changes.
        QCOMPARE(viewer->position(), QPointF(150, 150));
        QImage frame = harness.frame();
        // At ratio 1 the bar shows exactly where it is, with navy on either side of it.
        QVERIFY(isRed(frame.pixelColor(215, 200)));
        QUICK_COMPARE_COLOR(frame.pixelColor(205, 200), QColor("navy"), 3);
        QUICK_COMPARE_COLOR(frame.pixelColor(225, 200), QColor("navy"), 3);

        // Twice: source 210..220 shows at 220..240.
        viewer->setProperty("zoomRatio", 2.0);
        frame = harness.frame();
        QVERIFY(isRed(frame.pixelColor(230, 200)));
        // At ratio 2 this pixel shows source 200 + 15 / 2 = 207.5, left of the bar.
        QVERIFY(!isRed(frame.pixelColor(215, 200)));
    }

    void enhancementStretchesChannels_data()
    {
        QTest::addColumn<QColor>("target");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("0.1 and below become 0") << QColor(20, 20, 20) << QColor(0, 0, 0);
        // The rows lie on one line, (c - 0.1) / 0.6: for 128 that is (0.502 - 0.1) / 0.6 = 0.67,
        // or 171 of 255.
        QTest::newRow("half") << QColor(128, 128, 128) << QColor(171, 171, 171);
        QTest::newRow("1.0 becomes 1.5, shown full") << QColor(255, 255, 255) << QColor(255, 255, 255);
    }
    void enhancementStretchesChannels()
    {
        QFETCH(QColor, target);
        QFETCH(QColor, shown);
        quicktest::CHarness harness;
        QVERIFY(harness.load(kViewerWindow));
        harness.find<QQuickItem>(QStringLiteral("target"))->setProperty("color", target);
        harness.find<QQuickItem>(QStringLiteral("viewer"))->setProperty("enhancement", true);
        // The probe lies inside the viewer and left of its centre, so magnification can't bring
        // the bar at 210 under it.
        QUICK_COMPARE_COLOR(harness.frame().pixelColor(170, 170), shown, 3);
    }

    void viewerDragsWithinItsLimits()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kViewerWindow));
        auto* viewer = harness.find<QQuickItem>(QStringLiteral("viewer"));
        // The item is held as a plain QQuickItem, which has no such signal in C++, so it is
        // connected by name at run time.
        QSignalSpy moved(viewer, SIGNAL(itemMoved()));
        QTest::mousePress(harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QTest::mouseMove(harness.window(), QPoint(220, 210));
        // Following the mouse by 300 pixels would put the viewer at 450; it stops at the limit of
        // 300 on both axes, although the mouse has left the window.
        QTest::mouseMove(harness.window(), QPoint(500, 500));
        QTest::mouseRelease(harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 500));
        QVERIFY(moved.count() >= 2);
        QCOMPARE(viewer->position(), QPointF(300, 300));
    }
};

KALVORA_TEST_MAIN(TestMagnifier)
#include "test_magnifier.moc"
