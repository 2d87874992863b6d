// The off-screen item renderer: frame buffer and window sizes, failed loads.
#include "quickharness.h"
#include "rendering/itemrenderer.h"
#include "testcontrollers.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class TestRenderer : public QObject
{
    Q_OBJECT
private slots:
    // Rendering without a scene gives a null image, which callers can test for, and does not
    // crash.
    void renderBeforeInitIsNull()
    {
        ItemRenderer renderer;
        QVERIFY(!renderer.rootItem());
        QVERIFY(renderer.render(QSize(10, 10), 1).isNull());
    }

    void sizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("frameBuffer");
        QTest::addColumn<QSize>("window");
        QTest::newRow("100x50 at 2.5") << QSize(100, 50) << 2.5 << QSize(250, 125) << QSize(250, 125);
        // The sizes that do not come out whole tell the two roundings apart: 101 * 1.5 = 151.5 and
        // 51 * 1.5 = 76.5, so the frame buffer rounds up to 152x77 and the window down to 151x76.
        // The row above divides evenly and gives 250x125 for both.
        QTest::newRow("101x51 at 1.5") << QSize(101, 51) << 1.5 << QSize(152, 77) << QSize(151, 76);
    }
    void sizes()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(QSize, frameBuffer);
        QFETCH(QSize, window);
        // Declared before the renderer, so the controller outlives the scene that refers to it.
        quicktest::CSolidController controller(QColor(10, 200, 30));
        ItemRenderer renderer;
        QSignalSpy changed(&renderer, &ItemRenderer::itemChanged);
        renderer.init(controller.qmlFile(), &controller);
        // The count is read with no event loop in between: init() loads the scene and emits
        // itemChanged before it returns.
        QCOMPARE(changed.count(), 1);
        QVERIFY(renderer.rootItem());
        // The scene took the controller from its context.
        QCOMPARE(renderer.rootItem()->property("viewController").value<QObject*>(), &controller);
        const QImage image = renderer.render(size, scale);
        QCOMPARE(image.size(), frameBuffer);
        QCOMPARE(renderer.rootItem()->window()->size(), window);
        QUICK_COMPARE_COLOR(image.pixelColor(image.width() / 2, image.height() / 2), QColor(10, 200, 30), 2);
    }

    void missingFile()
    {
        quicktest::CSolidController controller(Qt::red, nullptr, QStringLiteral("qrc:/testscenes/missing.qml"));
        ItemRenderer renderer;
        QSignalSpy changed(&renderer, &ItemRenderer::itemChanged);
        renderer.init(controller.qmlFile(), &controller);
        // A failed load still announces a change once; listeners have to check rootItem() for null
        // themselves.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!renderer.rootItem());
        QVERIFY(renderer.render(QSize(10, 10), 1).isNull());
    }

    void clearDeletesTheSceneAtOnce()
    {
        quicktest::CSolidController red(Qt::red);
        quicktest::CSolidController blue(Qt::blue);
        ItemRenderer renderer;
        // clear() must also work on a renderer that has had no init().
        renderer.clear();
        renderer.init(red.qmlFile(), &red);
        QPointer<QQuickItem> first = renderer.rootItem();
        QVERIFY(!renderer.render(QSize(8, 8), 1).isNull());
        renderer.clear();
        QVERIFY(!renderer.rootItem());
        // The QPointer turns null when the item is destroyed. No event loop has run since clear(),
        // so a deferred deletion would fail here.
        QVERIFY(first.isNull());
        QVERIFY(renderer.render(QSize(8, 8), 1).isNull());
        // The same renderer draws the next scene.
        renderer.init(blue.qmlFile(), &blue);
        const QImage image = renderer.render(QSize(8, 8), 1);
        QUICK_COMPARE_COLOR(image.pixelColor(4, 4), QColor(Qt::blue), 2);
    }

    void secondInitReplacesTheScene()
    {
        quicktest::CSolidController controller(Qt::red);
        ItemRenderer renderer;
        renderer.init(controller.qmlFile(), &controller);
        QPointer<QQuickItem> first = renderer.rootItem();
        renderer.init(controller.qmlFile(), &controller);
        QVERIFY(renderer.rootItem() && renderer.rootItem() != first);
        // Unlike clear(), a second init() may delete the old scene later, so this check keeps the
        // event loop running until it is gone.
        QTRY_VERIFY(first.isNull());
    }
};

KALVORA_TEST_MAIN_IMPL(TestRenderer, QGuiApplication)
#include "test_renderer.moc"
