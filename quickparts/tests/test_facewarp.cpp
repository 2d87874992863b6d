// The face warp by pixel probes of a checkerboard with a red mark, and its
// mesh rules on the render node itself.
#include "images/facewarp.h"
#include "quickharness.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// The picture is invisible, but its enabled layer still makes it a texture provider that the warp
// can read. Window, warp and picture are all 100 by 100, so a picture pixel, an item coordinate
// and a frame pixel share the same numbers. The picture has no source yet; load() sets it.
const QByteArray kWarpWindow = "import QtQuick 2.9\n"
                               "import QtQuick.Window 2.2\n"
                               "import Quickparts 1.0 as Vo\n"
                               "Window {\n"
                               "  width: 100; height: 100; color: 'black'\n"
                               "  Image { id: picture; objectName: 'picture'; visible: false; cache: false\n"
                               "          layer.enabled: true }\n"
                               "  Vo.FaceWarp { objectName: 'warp'; width: 100; height: 100; source: picture }\n"
                               "}\n";

// The red mark sits on the key point's original place, (30, 50).
const QPoint kOriginal(30, 50);
// Forty pixels to the right of kOriginal in the same row, so a factor of 0.5 must put the mark at
// x = 30 + 0.5 * 40 = 50.
const QPoint kCurrent(70, 50);

// QVector2D converts from QPoint only explicitly, so the conversion is done here and the tests can
// write plain integer pairs in braces.
QVector<QVector2D> points(std::initializer_list<QPoint> list)
{
    QVector<QVector2D> out;
    for (const QPoint& p : list)
        out << QVector2D(p);
    return out;
}

// Leaves room for blending at the mark's border. White fails on green and blue, the dark grey (40,
// 40, 40) fails on red, so neither kind of cell can pass as the mark.
bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

// Claims to be a texture provider and then hands out none. That gets it past the check that
// rejects a plain item and on to the second debug message in debugMessagesForUnusableSources().
class NullProviderItem : public QQuickItem
{
public:
    bool isTextureProvider() const override { return true; }
    QSGTextureProvider* textureProvider() const override { return nullptr; }
};
} // namespace

class TestFaceWarp : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QUrl m_picture;

    QImage checkerboard() const
    {
        QImage image(100, 100, QImage::Format_ARGB32);
        // Cells are 10 pixels wide and dark where the two cell numbers add up to an even number:
        // (5, 5) is in cell 0 + 0, dark; (15, 5) is in 1 + 0, white.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                image.setPixelColor(x, y, ((x / 10) + (y / 10)) % 2 ? QColor(Qt::white) : QColor(40, 40, 40));
        // A 6 by 6 square over x 27 to 32 and y 47 to 52, so that a probe exactly on the key point
        // has red around it and not a cell border.
        for (int y = kOriginal.y() - 3; y < kOriginal.y() + 3; ++y)
            for (int x = kOriginal.x() - 3; x < kOriginal.x() + 3; ++x)
                image.setPixelColor(x, y, Qt::red);
        return image;
    }

    // Returns false when the QML doesn't load, so callers wrap it in QVERIFY to stop before
    // looking up items. The source is set afterwards because the file's path is known only at run
    // time.
    bool load(quicktest::CHarness& harness)
    {
        if (!harness.load(kWarpWindow))
            return false;
        harness.find<QObject>(QStringLiteral("picture"))->setProperty("source", m_picture);
        return true;
    }

private slots:
    // Runs once before the tests. PNG is lossless, so the frames can be compared with the colours
    // checkerboard() computes. The directory is a member because its destructor deletes the file
    // that m_picture points to.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("checkerboard.png"));
        QVERIFY(checkerboard().save(path));
        m_picture = QUrl::fromLocalFile(path);
    }

    void warpFactorMovesTheKeyPoint_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("notRed");
        // Without the warp the place (70, 50) shows cell 7 + 5 = 12, dark, so the mark can appear
        // there only by being moved.
        QTest::newRow("0 undeformed") << 0.0 << kOriginal << kCurrent;
        QTest::newRow("1 at the current place") << 1.0 << kCurrent << kOriginal;
        QTest::newRow("0.5 halfway") << 0.5 << QPoint(50, 50) << kCurrent;
    }
    void warpFactorMovesTheKeyPoint()
    {
        QFETCH(double, factor);
        QFETCH(QPoint, red);
        QFETCH(QPoint, notRed);
        quicktest::CHarness harness;
        QVERIFY(load(harness));
        auto* warp = harness.find<Images::FaceWarp>(QStringLiteral("warp"));
        warp->setOriginalKeypoints(points({kOriginal}));
        warp->setKeypoints(points({kCurrent}));
        warp->setWarpFactor(factor);
        const QImage frame = harness.frame();
        QVERIFY2(isRed(frame.pixelColor(red)), quicktest::colorText(frame.pixelColor(red)).constData());
        QVERIFY(!isRed(frame.pixelColor(notRed)));
        // The corners never move: the checkerboard's corner cells stay in place.
        QUICK_COMPARE_COLOR(frame.pixelColor(5, 5), QColor(40, 40, 40), 3);
        // Cell 9 + 0 = 9 is odd, so white; the next probe is in cell 9 + 9 = 18, even, so dark.
        QUICK_COMPARE_COLOR(frame.pixelColor(94, 5), QColor(Qt::white), 3);
        QUICK_COMPARE_COLOR(frame.pixelColor(94, 94), QColor(40, 40, 40), 3);
    }

    void noKeyPointsDrawTheCheckerboard()
    {
        quicktest::CHarness harness;
        QVERIFY(load(harness));
        const QImage frame = harness.frame();
        // Drawn by the same function that filled the file, so the expectation follows any change
        // to the pattern. The first four probes are in the middle of cells, away from blended
        // borders.
        const QImage expected = checkerboard();
        for (const QPoint& p : {QPoint(5, 5), QPoint(15, 5), QPoint(55, 45), QPoint(85, 95), kOriginal})
            QUICK_COMPARE_COLOR(frame.pixelColor(p), expected.pixelColor(p), 3);
    }

    void unequalCountsDrawUndeformed()
    {
        quicktest::CHarness harness;
        QVERIFY(load(harness));
        auto* warp = harness.find<Images::FaceWarp>(QStringLiteral("warp"));
        // Five original points against four current ones. The four outer points are the same in
        // both lists, so the mark is what a wrongly applied warp would move.
        warp->setOriginalKeypoints(points({kOriginal, {20, 20}, {80, 20}, {20, 80}, {80, 80}}));
        warp->setKeypoints(points({kCurrent, {20, 20}, {80, 20}, {20, 80}}));
        QImage frame = harness.frame();
        QVERIFY(isRed(frame.pixelColor(kOriginal)));
        QVERIFY(!isRed(frame.pixelColor(kCurrent)));

        // The fifth point makes the counts equal and the warp takes effect. The factor isn't set
        // in this test, so it also relies on the item's initial factor giving the full warp.
        warp->setKeypoints(points({kCurrent, {20, 20}, {80, 20}, {20, 80}, {80, 80}}));
        frame = harness.frame();
        QVERIFY(isRed(frame.pixelColor(kCurrent)));
        QVERIFY(!isRed(frame.pixelColor(kOriginal)));
    }

    void sameListTwiceEmitsOnce()
    {
        Images::FaceWarp warp;
        QSignalSpy originals(&warp, &Images::FaceWarp::originalKeypointsChanged);
        QSignalSpy current(&warp, &Images::FaceWarp::keypointsChanged);
        QSignalSpy factor(&warp, &Images::FaceWarp::warpFactorChanged);
        const QVector<QVector2D> list = points({{1, 2}, {3, 4}});
        // The second pass hands over equal values and must stay silent. The first must emit, so
        // neither the list nor 0.5 may equal an initial value.
        for (int i = 0; i < 2; ++i) {
            warp.setOriginalKeypoints(list);
            warp.setKeypoints(list);
            warp.setWarpFactor(0.5);
        }
        QCOMPARE(originals.count(), 1);
        QCOMPARE(current.count(), 1);
        QCOMPARE(factor.count(), 1);
        // 0.5 + 1e-15 is a different double from 0.5, so an exact comparison would emit again; the
        // setter has to compare with a tolerance.
        warp.setWarpFactor(0.5 + 1e-15);
        QCOMPARE(factor.count(), 1);
    }

    void meshRules()
    {
        Images::FaceWarpNode node(nullptr);
        node.setRect(QRectF(0, 0, 100, 100));
        node.setOriginalKeypoints(points({{30, 50}, {60, 40}}));
        node.setKeypoints(points({{35, 50}, {60, 45}}));
        // The setters only mark the mesh as stale. Building it and clearing the mark are separate
        // calls, made here by hand in the order the later checks depend on.
        QVERIFY(node.meshDirty());
        node.rebuildMesh();
        node.clearMeshDirty();
        // Four corners of the rectangle plus two key points.
        QCOMPARE(node.geometry().vertexCount(), 6);
        // Six points with four on the outline triangulate into 2 * 6 - 2 - 4 = 6 triangles; the
        // check asks for at least four, and then for whole triangles.
        QVERIFY(node.geometry().indexCount() >= 3 * 4);
        QCOMPARE(node.geometry().indexCount() % 3, 0);
        const int indices = node.geometry().indexCount();

        // Only the current points move: vertices are rewritten, nothing is triangulated.
        node.setKeypoints(points({{40, 50}, {60, 45}}));
        QVERIFY(!node.meshDirty());
        // A vertex is six floats: original x and y, texture coordinates, current x and y. Skipping
        // 4 * 6 floats passes the corners and lands on the first key point, whose texture
        // coordinates are 30 / 100 and 50 / 100.
        const float* vertex = static_cast<const float*>(node.geometry().vertexData()) + 4 * 6;
        QCOMPARE(vertex[0], 30.0f); // original
        QCOMPARE(vertex[2], 0.3f);  // texture coordinate
        QCOMPARE(vertex[3], 0.5f);
        QCOMPARE(vertex[4], 40.0f); // current
        QCOMPARE(node.geometry().indexCount(), indices);

        // A new count makes the pair invalid: the plain quad.
        node.setKeypoints(points({{40, 50}}));
        QVERIFY(node.meshDirty());
        node.rebuildMesh();
        node.clearMeshDirty();
        QCOMPARE(node.geometry().vertexCount(), 4);
        QCOMPARE(node.geometry().indexCount(), 6);
        const quint32* quad = node.geometry().indexDataAsUInt();
        // Two triangles sharing the edge from 1 to 2. The outer parentheses are needed because the
        // macro would otherwise split its arguments at the commas inside the braces.
        QCOMPARE((QVector<quint32>{quad[0], quad[1], quad[2], quad[3], quad[4], quad[5]}),
                 (QVector<quint32>{0, 2, 1, 1, 3, 2}));

        // The same rectangle changes nothing; another one rebuilds.
        node.setRect(QRectF(0, 0, 100, 100));
        QVERIFY(!node.meshDirty());
        node.setRect(QRectF(0, 0, 100, 50));
        QVERIFY(node.meshDirty());
    }

    void noTrianglesGiveTheQuad()
    {
        // A zero-sized item with its key points on one line: no triangle.
        Images::FaceWarpNode node(nullptr);
        node.setRect(QRectF(0, 0, 0, 0));
        // The four corners coincide at (0, 0) and the points lie on the same diagonal, so no
        // triangle has an area. The counts match, so the quad here comes from the empty
        // triangulation and not from the rule for unequal counts.
        node.setOriginalKeypoints(points({{1, 1}, {2, 2}}));
        node.setKeypoints(points({{1, 1}, {3, 3}}));
        node.rebuildMesh();
        QCOMPARE(node.geometry().vertexCount(), 4);
        QCOMPARE(node.geometry().indexCount(), 6);
        const float* vertex = static_cast<const float*>(node.geometry().vertexData());
        QCOMPARE(vertex[2], 0.0f); // width 0: texture coordinate 0
    }

    void debugMessagesForUnusableSources()
    {
        quicktest::CHarness harness;
        QVERIFY(load(harness));
        auto* warp = harness.find<Images::FaceWarp>(QStringLiteral("warp"));
        // Declared after the harness and so destroyed before its window. A plain item without a
        // layer is no texture provider.
        QQuickItem plain(harness.window()->contentItem());
        // An expected message must be registered before it is emitted, and the test fails if it
        // never arrives.
        QTest::ignoreMessage(QtDebugMsg, "source is missing or not a texture provider");
        warp->setSource(&plain);
        harness.frame();

        NullProviderItem noProvider;
        noProvider.setParentItem(harness.window()->contentItem());
        QTest::ignoreMessage(QtDebugMsg, "check that source has layers.enabled: true");
        warp->setSource(&noProvider);
        harness.frame();
        // Lets go of noProvider before it is destroyed at the end of the scope. The message is
        // registered after this call, so it has to come from frame() and not from the setter.
        warp->setSource(nullptr);
        QTest::ignoreMessage(QtDebugMsg, "source is missing or not a texture provider");
        harness.frame();
    }
};

KALVORA_TEST_MAIN(TestFaceWarp)
#include "test_facewarp.moc"
