// The filter shader by pixel probes of a small scene, and the image
// manipulator's zones, keys and cursors.
#include "images/image.h"
#include "images/imagesmodel.h"
#include "quickharness.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {
// imageSize is bound to the picture's source size, so it follows when probe() sets the source. The
// black background matters to the translucent rows, because what they let through adds nothing to
// the probed colour.
const QByteArray kFilterWindow = "import QtQuick 2.9\n"
                                 "import QtQuick.Window 2.2\n"
                                 "import Quickparts 1.0 as Vo\n"
                                 "Window {\n"
                                 "  width: 64; height: 64; color: 'black'\n"
                                 "  Image { id: picture; objectName: 'picture'; visible: false; cache: false }\n"
                                 "  Vo.ImageFilters {\n"
                                 "    objectName: 'filters'\n"
                                 "    source: picture\n"
                                 "    imageSize: Qt.vector2d(picture.sourceSize.width, picture.sourceSize.height)\n"
                                 "  }\n"
                                 "}\n";

// The target spans 150 to 250 on both axes, which puts its centre at (200, 200). The drags start
// from offsets around that point, and the manipulator gets its images through
// imagesModelReference.
const QByteArray kManipulatorWindow = "import QtQuick 2.9\n"
                                      "import QtQuick.Window 2.2\n"
                                      "import Quickparts 1.0 as Vo\n"
                                      "Window {\n"
                                      "  width: 400; height: 400\n"
                                      "  property alias images: imagesModel\n"
                                      "  Vo.ImagesModel { id: imagesModel; objectName: 'images' }\n"
                                      "  Rectangle { id: target; x: 150; y: 150; width: 100; height: 100; color: 'navy' }\n"
                                      "  Vo.ImageManipulator {\n"
                                      "    objectName: 'manipulator'\n"
                                      "    imagesModelReference: imagesModel\n"
                                      "    currentImageItem: target\n"
                                      "  }\n"
                                      "}\n";

// Centre of the target: 150 + 100 / 2. Presses and drags in the tests are offsets from here.
const QPoint kCentre(200, 200);
} // namespace

class TestFilters : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // The colour function is called once per pixel. The name becomes the file name, and callers
    // pass the data tag, so rows with different tags don't overwrite each other's picture.
    QUrl picture(const QString& name, const std::function<QColor(int x, int y)>& colour)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixelColor(x, y, colour(x, y));
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        image.save(path);
        return QUrl::fromLocalFile(path);
    }

    // The probe at (x, 8) of the filtered picture.
    QColor probe(const QUrl& source, const QVariantMap& properties, int x = 8)
    {
        // A new window for each probe, so properties set for one row can't carry over to the next.
        // If the window doesn't load, the result is an invalid colour.
        quicktest::CHarness harness;
        if (!harness.load(kFilterWindow))
            return QColor();
        harness.find<QObject>(QStringLiteral("picture"))->setProperty("source", source);
        QObject* filters = harness.find<QObject>(QStringLiteral("filters"));
        // Properties are set by name before the frame is taken; those not in the map keep their
        // initial values, which is how the rows with an empty map test the defaults.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            filters->setProperty(it.key().toLatin1(), it.value());
        return harness.frame().pixelColor(x, 8);
    }

private slots:
    // Windows closed under the pointer leave their cursors on the process-wide stack.
    void cleanup()
    {
        // A restore pops a single cursor, hence the loop. QtTest calls this after each data row,
        // so manipulatorKeysAndCursors() can start by checking that no override cursor is set.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void colourArithmetic_data()
    {
        QTest::addColumn<QColor>("texel");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QColor>("expected");
        const QColor white(255, 255, 255);
        const QColor black(0, 0, 0);
        // Three different channel values, so swapped channels would show up as well as a changed
        // brightness.
        QTest::newRow("as is") << QColor(30, 90, 200) << QVariantMap() << QColor(30, 90, 200);
        QTest::newRow("inverse white") << white << QVariantMap{{"inverse", true}} << black;
        // Not numbered as a formula but as two fixed ends: black rises to half grey while white,
        // in the next row, stays at full.
        QTest::newRow("brightness 0.5, contrast 0.5, black")
            << black << QVariantMap{{"brightness", 0.5}, {"contrast", 0.5}} << QColor(128, 128, 128);
        QTest::newRow("brightness 0.5, contrast 0.5, white")
            << white << QVariantMap{{"brightness", 0.5}, {"contrast", 0.5}} << white;
        QTest::newRow("brightness 0.5 on black") << black << QVariantMap{{"brightness", 0.5}} << QColor(128, 128, 128);
        // Red and green stay at full and blue alone drops, to 239 / 255 = 0.937.
        QTest::newRow("sepia white") << white << QVariantMap{{"sepia", true}} << QColor(255, 255, 239);
        // Qt Quick samples the picture premultiplied, (0.5, 0.5) for a half-transparent
        // white; the output is premultiplied by the texel's alpha again: (0.25, 0.5),
        // a quarter grey over the black window.
        QTest::newRow("alpha 0.5") << QColor(255, 255, 255, 128) << QVariantMap() << QColor(64, 64, 64);
        // Opacity scales the result of the row above once more: 64 * 0.5 = 32.
        QTest::newRow("alpha 0.5, opacity 0.5")
            << QColor(255, 255, 255, 128) << QVariantMap{{"opacity", 0.5}} << QColor(32, 32, 32);
    }
    void colourArithmetic()
    {
        QFETCH(QColor, texel);
        QFETCH(QVariantMap, properties);
        QFETCH(QColor, expected);
        // The whole picture has the one colour, so neither the probe's place nor sampling between
        // texels can affect the result. The tolerance of 2 absorbs rounding such as 127.5 to 128.
        const QColor seen = probe(picture(QTest::currentDataTag(), [&](int, int) { return texel; }), properties);
        QUICK_COMPARE_COLOR(seen, expected, 2);
    }

    // In a uniform picture the neighbours equal the centre, so a sharpening filter has no
    // difference to amplify and 100 must stay 100 at full strength. At the edge the dark side has
    // to get darker; how much is left open, hence -1 in place of a value.
    void sharpening_data()
    {
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<double>("kind");
        QTest::addColumn<double>("sharpening");
        QTest::addColumn<int>("expected"); // -1: darker than the flat 100
        QTest::newRow("unsharp 0, uniform") << true << 1.0 << 0.0 << 100;
        QTest::newRow("unsharp 1, uniform") << true << 1.0 << 1.0 << 100;
        QTest::newRow("cross 1, uniform") << true << 2.0 << 1.0 << 100;
        // Kinds 0 and 3 must leave the picture alone even at full sharpening. They are probed at
        // the edge because a uniform picture would also look unchanged under a working filter.
        QTest::newRow("kind 0 at an edge") << false << 0.0 << 1.0 << 100;
        QTest::newRow("kind 3 at an edge") << false << 3.0 << 1.0 << 100;
        QTest::newRow("unsharp 1 at an edge") << false << 1.0 << 1.0 << -1;
        QTest::newRow("cross 1 at an edge") << false << 2.0 << 1.0 << -1;
    }
    void sharpening()
    {
        QFETCH(bool, uniform);
        QFETCH(double, kind);
        QFETCH(double, sharpening);
        QFETCH(int, expected);
        // Grey 100 with, unless uniform, grey 200 from column 8 on; the probe sits at column 7.
        const QUrl source = picture(QTest::currentDataTag(), [&](int x, int) {
            // Column 7 is the last one with 100, and its right neighbour already has 200, so a
            // filter that reads the direct neighbours sees the step.
            return (uniform || x < 8) ? QColor(100, 100, 100) : QColor(200, 200, 200);
        });
        const QColor seen = probe(source, {{"sharpenKind", kind}, {"sharpening", sharpening}}, 7);
        // Below 95 means a drop of more than 5, clearly beyond the tolerance of 2 that the flat
        // rows allow.
        if (expected < 0)
            QVERIFY2(seen.red() < 95, quicktest::colorText(seen).constData());
        else
            QUICK_COMPARE_COLOR(seen, QColor(expected, expected, expected), 2);
    }

    // Press and target are offsets from kCentre; the third column is the pan that must reach the
    // image, which can be less than the drag.
    void manipulatorZones_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPointF>("moved");
        QTest::addColumn<bool>("rotates");
        // The drag is (10, 10), but only its x part may count: (10, 0).
        QTest::newRow("inner disc near the horizontal axis pans along x")
            << QPoint(20, 3) << QPoint(30, 13) << QPointF(10, 0) << false;
        // The centre is close to both axes; this row fixes that the vertical one wins there, so
        // the same drag gives (0, 10).
        QTest::newRow("the centre pans along y") << QPoint(0, 0) << QPoint(10, 10) << QPointF(0, 10) << false;
        // At (30, 40), 50 pixels from the centre, the drag passes through whole: (35 - 30, 43 -
        // 40) = (5, 3).
        QTest::newRow("inner disc off the axes pans both") << QPoint(30, 40) << QPoint(35, 43) << QPointF(5, 3) << false;
        // About 134 pixels from the centre. The image has to turn and keep its position.
        QTest::newRow("the ring rotates") << QPoint(95, 95) << QPoint(85, 105) << QPointF(0, 0) << true;
    }
    void manipulatorZones()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, to);
        QFETCH(QPointF, moved);
        QFETCH(bool, rotates);
        quicktest::CHarness harness;
        QVERIFY(harness.load(kManipulatorWindow));
        auto* images = harness.find<Images::ImagesModel>(QStringLiteral("images"));
        QObject* manipulator = harness.find<QObject>(QStringLiteral("manipulator"));
        // With its left edge at 50, a handle centred on x = 200 reaches 150 pixels to either side,
        // so the ring press at an offset of (95, 95) still hits it.
        QCOMPARE(manipulator->property("x").toDouble(), 50.0);
        QImage bitmap(10, 10, QImage::Format_ARGB32);
        bitmap.fill(Qt::white);
        // Nothing selects the image explicitly; having been added is enough for the drags below to
        // act on it.
        Images::Image* image = images->addImage(bitmap);
        // The manipulator is held as a plain QObject, so its signals have to be named by string.
        QSignalSpy movedSpy(manipulator, SIGNAL(selectedImageMoved(double, double)));
        QSignalSpy rotatedSpy(manipulator, SIGNAL(selectedImageRotated(double)));

        QTest::mouseMove(harness.window(), kCentre + press);
        QTest::mousePress(harness.window(), Qt::LeftButton, Qt::NoModifier, kCentre + press);
        QTest::mouseMove(harness.window(), kCentre + to);
        QTest::mouseRelease(harness.window(), Qt::LeftButton, Qt::NoModifier, kCentre + to);
        QCOMPARE(image->position().toPointF(), moved);
        if (rotates) {
            QCOMPARE(rotatedSpy.count(), 1);
            // The turn is the difference of the two pointer angles about the centre: atan2(105,
            // 85) is about 51.01 degrees, atan2(95, 95) is 45, so about 6.01. With y pointing
            // down, a positive turn is clockwise on screen.
            const double expected = qRadiansToDegrees(std::atan2(105.0, 85.0) - std::atan2(95.0, 95.0));
            QVERIFY(qAbs(rotatedSpy.first().first().toDouble() - expected) < 1e-3);
            QVERIFY(qAbs(image->rotation() - expected) < 1e-3);
        } else {
            // One mouse move between press and release must give one signal, carrying the pan
            // already reduced to the permitted axis.
            QCOMPARE(movedSpy.count(), 1);
            QCOMPARE(QPointF(movedSpy.first().at(0).toDouble(), movedSpy.first().at(1).toDouble()), moved);
        }
        // Released: the handle is centred on the item again.
        QCOMPARE(manipulator->property("x").toDouble(), 50.0);
    }

    void manipulatorKeysAndCursors()
    {
        quicktest::CHarness harness;
        QVERIFY(harness.load(kManipulatorWindow));
        auto* images = harness.find<Images::ImagesModel>(QStringLiteral("images"));
        QObject* manipulator = harness.find<QObject>(QStringLiteral("manipulator"));
        QImage bitmap(10, 10, QImage::Format_ARGB32);
        bitmap.fill(Qt::white);
        Images::Image* image = images->addImage(bitmap);
        QSignalSpy rotated(manipulator, SIGNAL(selectedImageRotated(double)));

        // The handle starts at x = 50, so (5, 5) is outside it and no cursor may be set yet.
        QTest::mouseMove(harness.window(), QPoint(5, 5));
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::mouseMove(harness.window(), kCentre + QPoint(95, 95));
        QVERIFY(QGuiApplication::overrideCursor());

        // On the ring, then onto the very centre: the angle is not a number.
        QTest::mousePress(harness.window(), Qt::LeftButton, Qt::NoModifier, kCentre + QPoint(95, 95));
        QTest::mouseMove(harness.window(), kCentre);
        QTest::mouseRelease(harness.window(), Qt::LeftButton, Qt::NoModifier, kCentre);
        // A move without a usable angle must not emit. The final check also relies on this: the
        // image's rotation has to be still 0 when the keys are pressed.
        QCOMPARE(rotated.count(), 0);

        for (int i = 0; i < 10; ++i)
            QTest::keyClick(harness.window(), Qt::Key_Right);
        QCOMPARE(rotated.count(), 10);
        // The signal carries the step of 0.1 and not the running total. qAsConst keeps the loop
        // from detaching the spy's list.
        for (const QList<QVariant>& args : qAsConst(rotated))
            QVERIFY(qFuzzyCompare(args.first().toDouble(), 0.1));
        // Ten steps of 0.1 add up to 1.0 on the image; summing in floating point isn't exact,
        // hence the tolerance.
        QVERIFY(qAbs(image->rotation() - 1.0f) < 1e-4);

        // Leaving the handle pops the three cursors it pushed on entry.
        QTest::mouseMove(harness.window(), QPoint(5, 5));
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

KALVORA_TEST_MAIN_IMPL(TestFilters, QGuiApplication)
#include "test_filters.moc"
