// Shapes without a scene: fill triangulation, the renderer item's rules, the
// painters' geometry and handle functions, the overlay base, the scale and
// rotation tracker.
#include "overlays/geometry.h"
#include "overlays/overlay.h"
#include "shapes/shapesrenderer.h"
#include "tracking/scalerotationtracker.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtMath>
#include <QtTest>

#include <functional>

namespace {

// Twice the signed area by the shoelace formula, in double.
double shoelace(const QVector<QVector2D>& points)
{
    double sum = 0;
    for (int i = 0; i < points.size(); ++i) {
        const QVector2D& a = points[i];
        // The remainder leads from the last point back to the first, so the closing edge is
        // counted too.
        const QVector2D& b = points[(i + 1) % points.size()];
        sum += double(a.x()) * double(b.y()) - double(b.x()) * double(a.y());
    }
    // The result is the plain area, halved and without sign, whichever way the outline runs. For
    // (0, 0), (4, 0), (0, 3) the sum is 12 and the result 6.
    return qAbs(sum) / 2;
}

// Half the cross product of two sides, without its sign, so the corner order of a fill triangle
// does not matter when areas are added up.
double triangleArea(const QVector2D& a, const QVector2D& b, const QVector2D& c)
{
    return qAbs((double(b.x()) - a.x()) * (double(c.y()) - a.y()) - (double(c.x()) - a.x()) * (double(b.y()) - a.y()))
        / 2;
}

// Gives 2 * tips points, in turn at radius 100 and 40, with the first tip on the x axis. Every
// inner point is a concave corner, which a simple triangle fan from one point can get wrong.
QVector<QVector2D> star(int tips)
{
    QVector<QVector2D> points;
    for (int i = 0; i < 2 * tips; ++i) {
        const double a = M_PI * i / tips;
        const double r = i % 2 ? 40 : 100;
        points << QVector2D(float(r * std::cos(a)), float(r * std::sin(a)));
    }
    return points;
}

using Check = std::function<bool()>;

} // namespace

// Needed to put a std::function into a test data column. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Check)

class TestOverlayGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this first and then runs triangulation() once for each row. The column name
    // and type must match the QFETCH there.
    void triangulation_data()
    {
        QTest::addColumn<QVector<QVector2D>>("outline");
        QTest::newRow("convex hexagon") << QVector<QVector2D>{{0, 0}, {10, -5}, {20, 0}, {20, 10}, {10, 15}, {0, 10}};
        QTest::newRow("star") << star(7);
        // A 15 by 10 rectangle with extra points along its sides. Nine points must still give
        // seven triangles, although several corners are flat.
        QTest::newRow("collinear runs") << QVector<QVector2D>{{0, 0}, {5, 0}, {10, 0}, {15, 0}, {15, 5}, {15, 10},
                                                              {7, 10}, {0, 10}, {0, 5}};
        // Three teeth with two deep gaps. The area is 600 - 2 * 75 = 450, so a fill that bridges a
        // gap comes out too large.
        QTest::newRow("comb") << QVector<QVector2D>{{0, 0}, {30, 0}, {30, 20}, {25, 20}, {25, 5}, {20, 5}, {20, 20},
                                                    {10, 20}, {10, 5}, {5, 5}, {5, 20}, {0, 20}};
        QTest::newRow("triangle") << QVector<QVector2D>{{0, 0}, {4, 0}, {0, 3}};
    }
    void triangulation()
    {
        QFETCH(QVector<QVector2D>, outline);
        const Shapes::PolygonGeometry g(outline);
        // A simple outline of n points splits into n - 2 triangles; the comb's 12 points give 10
        // triangles and 30 indices.
        QCOMPARE(g.indices.size(), 3 * (outline.size() - 2));
        double area = 0;
        for (int i = 0; i < g.indices.size(); i += 3) {
            // The indices are checked before they are used to read the outline below.
            for (int k = 0; k < 3; ++k)
                QVERIFY(int(g.indices[i + k]) < outline.size());
            area += triangleArea(outline[int(g.indices[i])], outline[int(g.indices[i + 1])], outline[int(g.indices[i + 2])]);
        }
        // With the right number of triangles, the sum of their areas shows gaps (too small) and
        // overlaps or spills (too large). The tolerance is a thousandth of the outline's own area.
        QVERIFY(qAbs(area - shoelace(outline)) < 1e-3 * shoelace(outline));
        QCOMPARE(g.points, outline);
    }

    void triangulationEdges()
    {
        // The braces matter: with round brackets this line would declare a function.
        const Shapes::PolygonGeometry empty{QVector<QVector2D>()};
        QVERIFY(empty.indices.isEmpty());
        QVERIFY(empty.bounds.isNull());
        const Shapes::PolygonGeometry two({{0, 0}, {5, 5}});
        QVERIFY(two.indices.isEmpty());
        // Two points have no fill, but the bounds are still worked out.
        QCOMPARE(two.bounds, QRectF(0, 0, 5, 5));
        // A repeated point maps to its first index.
        const Shapes::PolygonGeometry repeated({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}});
        // Five points with one repeated leave four different corners, hence two triangles. Index 2
        // repeats index 1 and must not appear.
        QCOMPARE(repeated.indices.size(), 6);
        QVERIFY(!repeated.indices.contains(2));
        // A bow tie crosses itself: no fill, no crash, the outline kept.
        const Shapes::PolygonGeometry bowTie({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
        // The two halves run in opposite directions, so their signed areas cancel to zero.
        QVERIFY(bowTie.indices.isEmpty());
        QCOMPARE(bowTie.points.size(), 4);
        QCOMPARE(bowTie.bounds, QRectF(0, 0, 10, 10));
        // No area at all: one point four times, or points on one line.
        QVERIFY(Shapes::PolygonGeometry({{3, 3}, {3, 3}, {3, 3}, {3, 3}}).indices.isEmpty());
        // Three different points are not enough for a fill if they lie on one line.
        QVERIFY(Shapes::PolygonGeometry({{0, 0}, {5, 5}, {10, 10}}).indices.isEmpty());
    }

    void rectangleRules()
    {
        Shapes::ShapesRenderer renderer;
        Shapes::Rectangle r;
        r.p1 = QVector2D(10, 20);
        r.p2 = QVector2D(50, 60);
        r.width = 4.0f;
        r.z = 3;
        r.lineColor = Qt::transparent;
        r.fillColor = Qt::transparent;
        renderer.addRectangle(r);
        // With fill and outline both fully transparent, nothing is stored at all.
        QVERIFY(renderer.rectangles().isEmpty());
        QVERIFY(renderer.lines().isEmpty());

        // An alpha of 1 out of 255 can hardly be seen but is not zero, so the fill is kept. The
        // outline is still transparent and adds no lines.
        r.fillColor = QColor(0, 0, 255, 1);
        renderer.addRectangle(r);
        QCOMPARE(renderer.rectangles().size(), 1);
        QVERIFY(renderer.lines().isEmpty());

        renderer.clear();
        // The width is in pixels: 4 pixels at scale 0.5 are 2 units. Each line is moved inwards by
        // half of that, so the left side is at 10 + 1 = 11 and the right one at 50 - 1 = 49.
        renderer.setPixelScale(0.5f);
        r.fillColor = Qt::transparent;
        r.lineColor = Qt::green;
        renderer.addRectangle(r);
        QVERIFY(renderer.rectangles().isEmpty());
        const QVector<Shapes::Line>& lines = renderer.lines();
        QCOMPARE(lines.size(), 4);
        // Left, top, right and bottom, each running the full length of its side. The order and the
        // direction of the lines are part of the check.
        const QVector<QPair<QVector2D, QVector2D>> expected = {
            {{11, 20}, {11, 60}}, {{10, 21}, {50, 21}}, {{49, 60}, {49, 20}}, {{50, 59}, {10, 59}}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(lines[i].p1, expected[i].first);
            QCOMPARE(lines[i].p2, expected[i].second);
            QCOMPARE(lines[i].z, 3);
            QCOMPARE(lines[i].color, QColor(Qt::green));
        }
    }

    void pixelScaleSignal()
    {
        Shapes::ShapesRenderer renderer;
        QSignalSpy changed(&renderer, &Shapes::ShapesRenderer::pixelScaleChanged);
        // The scale starts at 1, so setting it to 1 is no change.
        renderer.setPixelScale(1.0f);
        QCOMPARE(changed.count(), 0);
        renderer.setPixelScale(0.25f);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toFloat(), 0.25f);
    }

    // Each row holds a small function that returns true when its check passes. This lets one test
    // cover many free functions with different arguments, and a failure is found by its row name.
    void functions_data()
    {
        using namespace Overlays;
        QTest::addColumn<Check>("check");
        const auto near = [](const QVector2D& a, const QVector2D& b) { return (a - b).length() < 1e-4f; };
        const QVector2D o(0, 0);
        // The point is past the end B, so the distance is taken to (10, 0): 3 across and 4 down
        // give 5.
        QTest::newRow("segment beyond B") << Check([] { return qFuzzyCompare(distanceToSegment({0, 0}, {10, 0}, {13, 4}), 5.0f); });
        // A segment without length must act as a point; dividing by its squared length would give
        // no usable number.
        QTest::newRow("segment A = B") << Check([] { return qFuzzyCompare(distanceToSegment({1, 1}, {1, 1}, {4, 5}), 5.0f); });
        QTest::newRow("segment inside") << Check([] { return qFuzzyCompare(distanceToSegment({0, 0}, {10, 0}, {4, 3}), 3.0f); });
        const QVector2D p0(-3, 7), p1(0, 0), p2(10, 5), p3(20, -4);
        // The curve runs between the two middle points. The outer two, p0 and p3, shape it without
        // being touched.
        QTest::newRow("catmull-rom at 0") << Check([=] { return near(catmullRomPoint(p0, p1, p2, p3, 0), p1); });
        QTest::newRow("catmull-rom at 1") << Check([=] { return near(catmullRomPoint(p0, p1, p2, p3, 1), p2); });
        // With evenly spaced points on a line the curve becomes linear: 10 + 0.25 * 10 = 12.5.
        QTest::newRow("catmull-rom straight") << Check([=] {
            return near(catmullRomPoint({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.25f), {12.5f, 0});
        });
        // The target is straight below, so the elbow falls on the target itself.
        QTest::newRow("elbow below") << Check([=] { return elbowPoint({5, 5}, {5, 50}) == QVector2D(5, 50); });
        // For a flat direction the elbow goes sideways first, keeping the start's y and taking the
        // target's x.
        QTest::newRow("elbow 30 degrees") << Check([=] {
            return near(elbowPoint(o, {float(std::cos(M_PI / 6)) * 10, 5}), {float(std::cos(M_PI / 6)) * 10, 0});
        });
        // At exactly 45 degrees the vertical leg comes first: the start's x and the target's y.
        QTest::newRow("elbow 45 degrees vertical") << Check([=] { return elbowPoint({2, 3}, {12, 13}) == QVector2D(2, 13); });
        // A point already inside the rectangle comes back unchanged; one outside gives a point on
        // the border.
        QTest::newRow("rect border inside") << Check([] { return rectBorderPoint({5, 5}, QRectF(0, 0, 10, 10)) == QVector2D(5, 5); });
        QTest::newRow("rect border left") << Check([=] { return near(rectBorderPoint({-20, 5}, QRectF(0, 0, 10, 10)), {0, 5}); });
        QTest::newRow("rotate 90") << Check([=] { return near(rotatePoint({1, 0}, o, 90), {0, 1}); });
        QTest::newRow("rotate 0") << Check([=] { return rotatePoint({1, 2}, o, 0) == QVector2D(1, 2); });
        QTest::newRow("segment frame round trip") << Check([=] {
            const QVector2D a(0, 0), b(10, 10), p(3, 9);
            const QVector2D offset = toSegmentFrame(a, b, p);
            // The offset is relative to the middle of the segment, so the caller has to add (a +
            // b) / 2 after converting back.
            return near(fromSegmentFrame(b - a, offset) + (a + b) / 2, p);
        });
        QTest::newRow("dash width 2") << Check([] { return stippleForLineType(Qt::DashLine, 2) == std::make_pair(12.0f, 8.0f); });
        QTest::newRow("dot width 2") << Check([] { return stippleForLineType(Qt::DotLine, 2) == std::make_pair(8.0f, 4.0f); });
        // Dash-dot has no pattern of its own and gives (0, 0), the same as a solid line.
        QTest::newRow("solid") << Check([] { return stippleForLineType(Qt::DashDotLine, 2) == std::make_pair(0.0f, 0.0f); });
        QTest::newRow("clip outside") << Check([=] {
            const QVector2D c = clipToPolygon({-10, 5}, QPolygonF(QRectF(0, 0, 10, 10)));
            // The result may lie exactly on the edge, where rounding decides about inside or
            // outside. The square is therefore made 0.01 larger on each side.
            return QPolygonF(QRectF(-0.01, -0.01, 10.02, 10.02)).containsPoint(c.toPointF(), Qt::OddEvenFill);
        });
        QTest::newRow("clip inside") << Check([] { return clipToPolygon({5, 5}, QPolygonF(QRectF(0, 0, 10, 10))) == QVector2D(5, 5); });
        // The span is the straight part from x = 10 to x = 20, and the point is 3 above its
        // middle. Only an upper limit is checked.
        QTest::newRow("spline span distance") << Check([] {
            return distanceToSplineSpan({0, 0}, {10, 0}, {20, 0}, {30, 0}, {15, 3}) < 3.0001f;
        });
        QTest::newRow("handle without flags") << Check([] {
            Shapes::ShapesRenderer r;
            drawHandle(&r, {5, 5}, false, false, false, 1, 0, Qt::red);
            return r.lines().isEmpty() && r.rectangles().isEmpty();
        });
        QTest::newRow("square handle 8 pixels") << Check([] {
            Shapes::ShapesRenderer r;
            drawHandle(&r, {50, 50}, false, true, false, 1, 6, Qt::red, 0);
            const auto& l = r.lines();
            // The outline lies just inside the 8-pixel square.
            return r.rectangles().isEmpty() && l.size() == 4 && l[0].p1 == QVector2D(46.5f, 46) && l[0].p2 == QVector2D(46.5f, 54)
                && l[1].p2 == QVector2D(54, 46.5f) && l[0].z == 6 && l[0].width == 1.0f;
        });
        QTest::newRow("plus handle 12 pixels") << Check([] {
            Shapes::ShapesRenderer r;
            drawHandle(&r, {50, 50}, true, false, false, 1, 2, Qt::red, 1);
            const auto& l = r.lines();
            // The 12 pixels are split evenly: 50 - 6 = 44 and 50 + 6 = 56, the horizontal line
            // first.
            return l.size() == 2 && l[0].p1 == QVector2D(44, 50) && l[0].p2 == QVector2D(56, 50) && l[1].p1 == QVector2D(50, 44)
                && l[1].p2 == QVector2D(50, 56);
        });
        QTest::newRow("handle follows pixel scale") << Check([] {
            Shapes::ShapesRenderer r;
            r.setPixelScale(0.5f);
            drawHandle(&r, {50, 50}, false, false, true, 1, 2, Qt::red, 1);
            // The size stays the same on the screen: 6 pixels at scale 0.5 are 3 units, so the
            // line starts at 47.
            return r.lines().size() == 2 && r.lines()[0].p1 == QVector2D(47, 50);
        });
    }
    void functions()
    {
        QFETCH(Check, check);
        QVERIFY(check());
    }

    void overlayDefaults()
    {
        Overlays::Overlay overlay;
        QCOMPARE(overlay.z(), 0);
        QVERIFY(overlay.enabled());
        QVERIFY(overlay.visible());
        QVERIFY(overlay.name().isEmpty());
        using S = Overlays::Overlay;
        // One row for each status, with the default line colour and width. Fill colour, line type,
        // alpha and font size are the same for all four and are checked in the loop.
        const QVector<std::tuple<S::Status, QColor, float>> rows = {
            {S::Disabled, Qt::gray, 1.0f}, {S::Normal, Qt::red, 1.5f}, {S::Hover, Qt::yellow, 3.0f}, {S::Selected, Qt::blue, 3.0f}};
        for (const auto& [status, color, width] : rows) {
            QCOMPARE(overlay.lineColor(status), color);
            QCOMPARE(overlay.fillColor(status), QColor(Qt::lightGray));
            QCOMPARE(overlay.lineWidth(status), width);
            QCOMPARE(overlay.lineType(status), Qt::SolidLine);
            QCOMPARE(overlay.alpha(status), 1.0f);
            QCOMPARE(overlay.fontSize(status), 10.0f);
        }
        // A style made on its own has other defaults than any status of an overlay: its width is
        // 2.0, for instance, while Normal has 1.5. Code that builds styles from scratch must set
        // every value it needs.
        const S::StatusStyle plain;
        QCOMPARE(plain.lineColor, QColor(Qt::red));
        QCOMPARE(plain.fillColor, QColor(Qt::gray));
        QCOMPARE(plain.lineWidth, 2.0f);
    }

    void overlaySignals()
    {
        Overlays::Overlay overlay;
        QSignalSpy z(&overlay, &Overlays::Overlay::zChanged);
        QSignalSpy style(&overlay, &Overlays::Overlay::styleChanged);
        QSignalSpy enabled(&overlay, &Overlays::Overlay::enabledChanged);
        QSignalSpy visible(&overlay, &Overlays::Overlay::visibleChanged);
        overlay.setZ(5);
        overlay.setZ(5);
        QCOMPARE(z.count(), 1);
        // Styles are not compared, so setting the same one again still signals. The z value above
        // signals only when it changes.
        overlay.setStyle(overlay.style());
        QCOMPARE(style.count(), 1);
        Overlays::Overlay::Styles changed = overlay.style();
        // Entry 2 is the hover style, as the width read back below shows.
        changed[2].lineWidth = 7.0f;
        overlay.setStyle(changed);
        QCOMPARE(style.count(), 2);
        QCOMPARE(overlay.lineWidth(Overlays::Overlay::Hover), 7.0f);
        overlay.setName(QStringLiteral("S"));
        QCOMPARE(overlay.name(), QStringLiteral("S"));
        // Both flags start as true, so these calls are silent.
        overlay.setEnabled(true);
        overlay.setVisible(true);
        QCOMPARE(enabled.count() + visible.count(), 0);
        overlay.setEnabled(false);
        overlay.setVisible(false);
        QCOMPARE(enabled.count(), 1);
        QCOMPARE(visible.count(), 1);
        // Only the three properties reach QML; the name is none of them.
        QCOMPARE(overlay.metaObject()->indexOfProperty("name"), -1);
        QVERIFY(overlay.metaObject()->indexOfProperty("z") >= 0);
    }

    // The tracker combines all items above it: rotations are added and scales multiplied.
    void trackerSumsAndMultiplies()
    {
        QQuickItem root;
        QQuickItem middle(&root);
        ScaleRotationTracker tracker(&middle);
        root.setRotation(270);
        middle.setRotation(180);
        // 270 + 180 = 450 is kept as it is and not brought back below 360.
        QCOMPARE(tracker.globalRotation(), 450.0f);

        root.setScale(0.5f);
        QSignalSpy scale(&tracker, &ScaleRotationTracker::globalScaleChanged);
        QSignalSpy rotation(&tracker, &ScaleRotationTracker::globalRotationChanged);
        middle.setScale(2.0f);
        // 0.5 * 2 = 1. The spies were made after the root was scaled, so they count one change.
        QCOMPARE(tracker.globalScale(), 1.0f);
        QCOMPARE(scale.count(), 1);
        // The rotation signal comes with a change of scale as well, so it does not prove that the
        // rotation is different.
        QCOMPARE(rotation.count(), 1);

        middle.setScale(0.0f);
        QCOMPARE(tracker.globalScale(), 0.0f);

        // Without a parent the tracker gives the neutral values, scale 1 and rotation 0.
        ScaleRotationTracker alone;
        QCOMPARE(alone.globalScale(), 1.0f);
        QCOMPARE(alone.globalRotation(), 0.0f);
    }

    void trackerFollowsReparenting()
    {
        QQuickItem oldRoot;
        QQuickItem newRoot;
        // Rotated before the move, so the new value can only reach the tracker through the change
        // of parent itself.
        newRoot.setRotation(30);
        QQuickItem parent(&oldRoot);
        ScaleRotationTracker tracker(&parent);
        parent.setParentItem(&newRoot);
        QCOMPARE(tracker.globalRotation(), 30.0f);
        QSignalSpy rotation(&tracker, &ScaleRotationTracker::globalRotationChanged);
        oldRoot.setRotation(90);
        // The old root no longer counts after the move, and turning it must not signal.
        QCOMPARE(rotation.count(), 0);
        newRoot.setRotation(45);
        QCOMPARE(rotation.count(), 1);
        QCOMPARE(tracker.globalRotation(), 45.0f);
        parent.setParentItem(nullptr); // before newRoot goes
    }
};

KALVORA_TEST_MAIN(TestOverlayGeometry)
#include "test_overlaygeometry.moc"
