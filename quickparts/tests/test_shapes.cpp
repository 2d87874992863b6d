// The shape renderer on screen: small scenes drawn by its render node under
// Xvfb and Mesa, checked by pixel probes.
#include "shapes/shapesrenderer.h"
#include "shapes/shapesrendererbackend.h"
#include "ctestenvironment.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include <memory>

namespace {

// Pure channels let the probes compare exact values. lit() looks at red alone, so green and blue
// shapes do not count as lit.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// Counts the nodes the item hands to the scene graph.
class CCountingRenderer : public Shapes::ShapesRenderer
{
public:
    using Shapes::ShapesRenderer::ShapesRenderer;
    // Goes up on each call that returns a node, so a node reused for several frames is counted
    // several times.
    int nodes = 0;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override
    {
        QSGNode* node = Shapes::ShapesRenderer::updatePaintNode(old, data);
        if (node)
            ++nodes;
        return node;
    }
};

// A render node built from other shader files, fed with fixed shapes.
class CProgramItem : public QQuickItem
{
public:
    CProgramItem(QQuickItem* parent, const Shapes::ShapesRendererBackend::ProgramSet& programs)
        : QQuickItem(parent)
        , m_programs(programs)
    {
        // Without this flag the scene graph does not call updatePaintNode, and nothing would be
        // drawn.
        setFlag(ItemHasContents);
    }
    QVector<Shapes::Line> lines;
    QVector<Shapes::Rectangle> rectangles;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override
    {
        // `old` is null on the first call and afterwards the node returned before, so the cast
        // holds: this function alone creates the item's node. The programs are passed at creation
        // and cannot be changed later.
        auto* node = static_cast<Shapes::ShapesRendererBackend*>(old);
        if (!node)
            node = new Shapes::ShapesRendererBackend(m_programs);
        node->lines = lines;
        node->rectangles = rectangles;
        // The scene graph cannot see that the lists were replaced, so the node is marked dirty by
        // hand.
        node->markDirty(QSGNode::DirtyForceUpdate);
        return node;
    }

private:
    Shapes::ShapesRendererBackend::ProgramSet m_programs;
};

// With the default period of 0 the line is solid; dashes need both a period and a length.
Shapes::Line line(QVector2D p1, QVector2D p2, const QColor& color, int z = 0, float width = 4.0f, float period = 0,
                  float length = 0)
{
    Shapes::Line l;
    l.color = color;
    l.p1 = p1;
    l.p2 = p2;
    l.z = z;
    l.width = width;
    l.stipplePeriod = period;
    l.stippleLength = length;
    return l;
}

Shapes::Rectangle fill(QVector2D p1, QVector2D p2, const QColor& color, int z = 0)
{
    Shapes::Rectangle r;
    r.fillColor = color;
    // The transparent outline leaves the fill as the visible part, so probes near an edge do not
    // hit a border.
    r.lineColor = Qt::transparent;
    r.p1 = p1;
    r.p2 = p2;
    r.z = z;
    return r;
}

// Angles are in radians, start at the lowest point and grow through the rightmost. With centre 50
// and radius 30, angle a lies at (50 + 30 sin a, 50 + 30 cos a): pi/2 gives (80, 50) and pi gives
// (50, 20).
Shapes::Arc arc(float start, float end)
{
    Shapes::Arc a;
    a.color = kRed;
    a.width = 4.0f;
    a.center = QVector2D(50, 50);
    a.radius = QVector2D(30, 30);
    a.startAngle = start;
    a.endAngle = end;
    return a;
}

bool lit(const QImage& frame, int x, int y) { return qRed(frame.pixel(x, y)) > 128; }

} // namespace

class TestShapes : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QQuickWindow> m_window;
    // Owned by the window's content item and valid between init() and cleanup() only; each init()
    // sets it anew.
    CCountingRenderer* m_renderer = nullptr;

    QImage frame()
    {
        // Waiting runs the event loop so that pending updates are handled before the window is
        // grabbed. The fixed format then gives the probes plain ARGB values.
        QTest::qWait(20);
        return m_window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    }

    // Pixels of column x that are lit.
    int litRows(const QImage& image, int x)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += lit(image, x, y) ? 1 : 0;
        return count;
    }

private slots:
    // Each test gets a fresh 100x100 window with the renderer filling it, so shape coordinates
    // equal pixel positions. If the window is not exposed, QVERIFY fails here and the test body
    // does not run.
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(Qt::black);
        m_window->resize(100, 100);
        m_renderer = new CCountingRenderer(m_window->contentItem()); // the content item owns it
        m_renderer->setSize(QSizeF(100, 100));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Destroying the window also deletes its content item and the renderer below it.
    void cleanup() { m_window.reset(); }

    void emptyItemMakesNodeThatDrawsNothing()
    {
        const QImage image = frame();
        // An item without shapes still hands over a node; the grid of probes shows that this node
        // leaves the black background untouched.
        QVERIFY(m_renderer->nodes > 0);
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 100; x += 7)
                QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
    }

    void layersInAscendingZ()
    {
        // Listed high layer first; negative z comes before 0.
        m_renderer->clear();
        m_renderer->addRectangle(fill({30, 30}, {70, 70}, kBlue, 0));
        m_renderer->addRectangle(fill({20, 20}, {80, 80}, kGreen, -1));
        // A line covers a fill of its layer whatever the order...
        m_renderer->addRectangle(fill({0, 0}, {20, 20}, kGreen, 4));
        m_renderer->addLine(line({0, 10}, {20, 10}, kRed, 4));
        // ...and a fill of a higher layer covers a lower line.
        m_renderer->addLine(line({80, 90}, {100, 90}, kRed, 2));
        m_renderer->addRectangle(fill({80, 80}, {100, 100}, kGreen, 3));
        const QImage image = frame();
        // (50, 50) lies in both large fills and shows blue, since z 0 is drawn over z -1 although
        // green was added last. (25, 25) is covered by green alone. The line at y = 10 is 4 wide
        // and covers 8 to 12, so (10, 10) is red while (5, 5) still shows the fill.
        QCOMPARE(image.pixel(50, 50), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(25, 25), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(5, 5), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(90, 90), qRgb(0, 255, 0));
    }

    void widthFollowsPixelScale_data()
    {
        QTest::addColumn<float>("pixelScale");
        QTest::addColumn<int>("rows");
        QTest::newRow("scale 1") << 1.0f << 4;
        QTest::newRow("scale 0.5") << 0.5f << 2;
    }
    void widthFollowsPixelScale()
    {
        QFETCH(float, pixelScale);
        QFETCH(int, rows);
        m_renderer->setPixelScale(pixelScale);
        m_renderer->clear();
        // A width of 4 around y = 50 covers 48 to 52, exactly 4 pixel rows. Scale 0.5 halves that
        // to 2.
        m_renderer->addLine(line({10, 50}, {90, 50}, kRed));
        QCOMPARE(litRows(frame(), 50), rows);
    }

    void dashRestartsAtEachSegment()
    {
        m_renderer->clear();
        // Dashes of 5 in a period of 10: x = 2 falls in the first dash, x = 8 in the gap after it.
        m_renderer->addLine(line({0, 30}, {100, 30}, kRed, 0, 4.0f, 10, 5));
        // Starts at x = 57, so x = 59 is 2 pixels into its own pattern and lit; a pattern counted
        // from x = 0 would have a gap there.
        m_renderer->addLine(line({57, 70}, {100, 70}, kRed, 0, 4.0f, 10, 5));
        // A dash longer than its period leaves no gap, so the line must come out solid.
        m_renderer->addLine(line({0, 90}, {100, 90}, kRed, 0, 4.0f, 10, 20));
        const QImage image = frame();
        QVERIFY(lit(image, 2, 30));
        QVERIFY(!lit(image, 8, 30));
        QVERIFY(!lit(image, 59, 30)); // 5.8 periods in: a gap
        QVERIFY(lit(image, 59, 70));  // the second segment starts with a dash
        for (int x = 1; x < 99; ++x)
            QVERIFY2(lit(image, x, 90), qPrintable(QString::number(x)));
    }

    void arcs()
    {
        m_renderer->clear();
        m_renderer->addArc(arc(0.0f, float(2 * M_PI)));
        QImage image = frame();
        // The arc starts and ends at (50, 80); the neighbours at x 49 and 51 show that the seam is
        // closed.
        for (const QPoint& p : {QPoint(50, 80), QPoint(49, 80), QPoint(51, 80), QPoint(80, 50), QPoint(20, 50),
                                QPoint(50, 20)})
            QVERIFY2(lit(image, p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        QVERIFY(!lit(image, 50, 50));

        // From the lowest point through the rightmost to the highest.
        m_renderer->clear();
        m_renderer->addArc(arc(0.0f, float(M_PI)));
        image = frame();
        QVERIFY(lit(image, 80, 50));
        // The point at 135 degrees: 50 + 30 sin = 71.2 and 50 + 30 cos = 28.8. Its mirror (29, 29)
        // lies at 225 degrees, past the end of the half circle, and stays dark.
        QVERIFY(lit(image, 71, 29));
        QVERIFY(!lit(image, 20, 50));
        QVERIFY(!lit(image, 29, 29));
    }

    void splinesAndPolygons()
    {
        Shapes::Spline two;
        two.color = kRed;
        two.width = 4.0f;
        two.points = {{10, 50}, {90, 50}};
        Shapes::Spline one = two;
        // One point gives no curve. If something were drawn at (50, 20), it would add lit rows to
        // column 50 and break the count of 4 below.
        one.points = {{50, 20}};
        Shapes::Polygon pair;
        pair.lineColor = kGreen;
        pair.fillColor = kGreen;
        pair.width = 4.0f;
        // Two corners enclose no area, so neither fill nor outline may appear. Its green is
        // invisible to lit(), hence the separate probe of the green channel along y = 80.
        pair.geometry = Shapes::PolygonGeometry({{10, 80}, {90, 80}});
        m_renderer->clear();
        m_renderer->addSpline(two);
        m_renderer->addSpline(one);
        m_renderer->addPolygon(pair);
        QImage image = frame();
        QCOMPARE(litRows(image, 50), 4);
        for (int x = 0; x < 100; x += 3)
            QCOMPARE(qGreen(image.pixel(x, 80)), 0);

        // A triangle gives its fill and its outline.
        Shapes::Polygon triangle;
        triangle.lineColor = kRed;
        triangle.fillColor = kBlue;
        triangle.width = 4.0f;
        triangle.geometry = Shapes::PolygonGeometry({{10, 10}, {90, 10}, {10, 90}});
        m_renderer->clear();
        m_renderer->addPolygon(triangle);
        image = frame();
        QCOMPARE(image.pixel(30, 30), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(50, 10), qRgb(255, 0, 0));
        // (50, 50) lies on the slanted side x + y = 100 and shows red, so the outline is drawn
        // over the fill. (30, 30) is inside and (80, 80) is beyond that side.
        QCOMPARE(image.pixel(50, 50), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(80, 80), qRgb(0, 0, 0));
    }

    void curvedSplinePassesItsPoints()
    {
        Shapes::Spline s;
        s.color = kRed;
        s.width = 4.0f;
        // The curve must run through the middle point itself, not merely bend towards it, so
        // column 50 is lit at y = 20 and dark further down.
        s.points = {{10, 80}, {50, 20}, {90, 80}};
        m_renderer->clear();
        m_renderer->addSpline(s);
        const QImage image = frame();
        QVERIFY(lit(image, 50, 20));
        QVERIFY(!lit(image, 50, 50)); // a curve, not the chord
        QVERIFY(!lit(image, 50, 80));
    }

    void fillIsPremultipliedLineIsStraight()
    {
        const QColor half(255, 0, 0, 128);
        m_renderer->clear();
        m_renderer->addRectangle(fill({0, 0}, {50, 100}, half));
        m_renderer->addLine(line({60, 50}, {100, 50}, half));
        const QImage image = frame();
        // Over black, the fill's red is scaled by its alpha: 255 * 128 / 255 = 128. The line with
        // the same colour keeps its red at the full 255.
        QVERIFY(qAbs(qRed(image.pixel(25, 50)) - 128) <= 2);
        QCOMPARE(qRed(image.pixel(80, 50)), 255);
    }

    void handOverSharesAndClearKeepsCapacity()
    {
        m_renderer->clear();
        for (int i = 0; i < 50; ++i)
            m_renderer->addLine(line({0, float(i)}, {10, float(i)}, kRed));
        // Drawing a frame hands the list to the node, which is what makes it shared for the next
        // check.
        frame();
        // The node holds the very list: nothing was copied.
        QVERIFY(!m_renderer->lines().isDetached());
        const int capacity = m_renderer->lines().capacity();
        // clear() runs while the node still shares the list. The capacity has to survive that, so
        // that refilling the shapes for each frame does not allocate step by step again.
        m_renderer->clear();
        QCOMPARE(m_renderer->lines().size(), 0);
        QCOMPARE(m_renderer->lines().capacity(), capacity);
        m_renderer->addLine(line({0, 0}, {10, 0}, kRed));
        QCOMPARE(m_renderer->lines().capacity(), capacity);
    }

    void failedProgramWarnsAndOthersDraw()
    {
        QTemporaryDir dir;
        QFile broken(dir.filePath(QStringLiteral("broken.geom")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("#version 150\nthis is no shader;\n");
        broken.close();
        Shapes::ShapesRendererBackend::ProgramSet programs = Shapes::ShapesRendererBackend::defaultPrograms();
        // The first program draws the lines: with its geometry stage broken, the line at y = 80 is
        // missing while the rectangle still appears.
        programs[0].geometry = broken.fileName();

        // Each call swallows one matching warning and fails the test if that warning does not
        // come. They are set up before frame(), where the shaders get compiled; the last pattern
        // takes any text, because the log depends on the driver.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QOpenGLShader::compile")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\*\\*\\*")));
        QTest::ignoreMessage(QtWarningMsg, "Failed to compile Shader program:");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
        // The empty m_renderer stays in the same window but draws nothing, so the probes see this
        // item alone.
        auto* item = new CProgramItem(m_window->contentItem(), programs); // the content item owns it
        item->setSize(QSizeF(100, 100));
        item->lines = {line({0, 80}, {100, 80}, kRed)};
        item->rectangles = {fill({0, 0}, {100, 50}, kGreen)};
        const QImage image = frame();
        QCOMPARE(image.pixel(50, 25), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(50, 80), qRgb(0, 0, 0));
    }
};

KALVORA_TEST_MAIN(TestShapes)
#include "test_shapes.moc"
