// The spline painter and the host's spline branches without a scene:
// creation by names, hit tests on the curve, drags, skeleton editing,
// named placement and taking back key points.
#include "overlays/geometry.h"
#include "overlays/label.h"
#include "overlays/overlayitem.h"
#include "overlays/splineoverlayimpl.h"
#include "shapes/shapesrenderer.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Overlays;

namespace {

// A new object per call, so tests cannot disturb each other. The key points lie on the x axis 100
// apart, so the y of a test point is simply its distance from the curve.
QSharedPointer<SplineOverlay> straight()
{
    auto data = QSharedPointer<SplineOverlay>::create();
    data->setName(QStringLiteral("S"));
    data->setKeypoints({{0, 0}, {100, 0}, {200, 0}});
    return data;
}

// One creation click as the host gives it: the pointer arrives, then presses.
void click(SplineOverlayImpl& painter, const QVector2D& p, bool doubleClick = false)
{
    // The move puts the free point under the pointer and the press fixes it, so swapping the two
    // would fix it at the place of the click before.
    painter.mouseMove(p, QVector2D());
    painter.mousePress(p, doubleClick);
}

} // namespace

class TestOverlaySpline : public QObject
{
    Q_OBJECT
private slots:
    // With names given, their number decides the end: the third click completes the curve and no
    // double click is needed.
    void creationWithNames()
    {
        SplineOverlayImpl painter(QStringLiteral("Profile"), {"A", "B", "C"});
        // Both signals write into one list, because their order relative to each other is under
        // test. Two separate spies would show the counts but not how they interleave.
        QStringList events;
        connect(&painter, &SplineOverlayImpl::keypointSelected, this,
                [&events](const QString& spline, const QString& name, bool deleted) {
                    events << QStringLiteral("selected %1 %2%3").arg(spline, name, deleted ? QStringLiteral(" deleted") : QString());
                });
        connect(&painter, &SplineOverlayImpl::keypointAdded, this,
                [&events](QVector2D, const QString& name) { events << QStringLiteral("added %1").arg(name); });
        // The connections are made before this call so that the selection of the first name is not
        // missed.
        painter.startCreation();
        click(painter, QVector2D(10, 10));
        click(painter, QVector2D(20, 20));
        QVERIFY(!painter.isCreationComplete());
        click(painter, QVector2D(30, 30));
        QVERIFY(painter.isCreationComplete());
        QVERIFY(painter.finishCreation());
        // The next name is selected before the point just placed is announced, hence "selected B"
        // ahead of "added A". The last click has no next name: it reports C as selected with the
        // deleted flag, and there is no "added C".
        QCOMPARE(events, QStringList({"selected Profile A", "selected Profile B", "added A", "selected Profile C",
                                      "added B", "selected Profile C deleted"}));
        QCOMPARE(painter.overlay().staticCast<SplineOverlay>()->keypoints(),
                 (QVector<QVector2D>{{10, 10}, {20, 20}, {30, 30}}));
    }

    // Without names the number of points is open, so a double click has to end the curve, and it
    // does so once there are enough points.
    void unnamedCreation()
    {
        SplineOverlayImpl painter(QStringLiteral("Free"));
        QSignalSpy added(&painter, &SplineOverlayImpl::keypointAdded);
        painter.startCreation();
        click(painter, QVector2D(10, 10));
        click(painter, QVector2D(20, 20), true); // too few points: an ordinary click
        QVERIFY(!painter.isCreationComplete());
        click(painter, QVector2D(30, 10));
        // The double click that came too early counts as an ordinary one, so three clicks give
        // three signals.
        QCOMPARE(added.count(), 3);
        // The first signal carries (0, 0) although the click was at (10, 10), and an empty name. A
        // listener cannot take the place of the click from it.
        QCOMPARE(added.first().at(0).value<QVector2D>(), QVector2D(0, 0));
        QCOMPARE(added.first().at(1).toString(), QString());
        // Repeats the place of the third click, so the curve ends there and no fourth key point is
        // stored.
        click(painter, QVector2D(30, 10), true);
        QVERIFY(painter.isCreationComplete());
        QVERIFY(painter.finishCreation());
        QCOMPARE(painter.overlay().staticCast<SplineOverlay>()->keypoints().size(), 3);
    }

    // A free curve ended by a double click on its last point, clicked
    // before: that point is kept once. Named key points may lie together.
    void doubleClickOnTheLastPoint()
    {
        SplineOverlayImpl painter(QStringLiteral("Maxilla"));
        painter.startCreation();
        for (const QVector2D& p : {QVector2D(10, 10), QVector2D(40, 5), QVector2D(70, 12)})
            click(painter, p);
        click(painter, QVector2D(71, 12));       // the double click's first press
        click(painter, QVector2D(71, 12), true); // and its second
        QVERIFY(painter.isCreationComplete());
        QVERIFY(painter.finishCreation());
        // The click made first is kept: the curve ends at (70, 12) and the (71, 12) of the double
        // click is dropped.
        QCOMPARE(painter.overlay().staticCast<SplineOverlay>()->keypoints(),
                 (QVector<QVector2D>{{10, 10}, {40, 5}, {70, 12}}));

        SplineOverlayImpl named(QStringLiteral("Lips"), {"Upper embrasure", "Lower embrasure", "Lower lip"});
        named.startCreation();
        // The first two points are one pixel apart, as close as the pair merged above. Here both
        // must stay, since dropping one would shift the remaining points against their names.
        for (const QVector2D& p : {QVector2D(324, 339), QVector2D(324, 340), QVector2D(333, 352)})
            click(named, p);
        QVERIFY(named.finishCreation());
        QCOMPARE(named.overlay().staticCast<SplineOverlay>()->keypoints().size(), 3);
    }

    // The reach is exclusive as with lengths: less than 10 from the curve is body, less than 15
    // from a key point is a handle. At (114, 0) both apply, and the key point takes precedence.
    void hits()
    {
        SplineOverlayImpl painter(straight());
        QCOMPARE(painter.hitTest(QVector2D(150, 9)), int(OverlayImpl::HitBody));
        QCOMPARE(painter.hitTest(QVector2D(150, 10)), int(OverlayImpl::HitNone));
        QCOMPARE(painter.hitTest(QVector2D(114, 0)), int(OverlayImpl::HitHandle));
        QCOMPARE(painter.keypointAt(QVector2D(114, 0)), 1);
        // Of two key points within reach the nearer one, not the first.
        auto close = QSharedPointer<SplineOverlay>::create();
        close->setKeypoints({{0, 0}, {8, 0}, {9, 0}, {100, 0}});
        SplineOverlayImpl closePainter(close);
        // Key points 0, 1 and 2 are at distances 7, 1 and 2, all within reach. Taking the first
        // match would give 0, and the nearest is 1.
        QCOMPARE(closePainter.keypointAt(QVector2D(7, 0)), 1);
        QCOMPARE(closePainter.keypointAt(QVector2D(10, 0)), 2);
        QCOMPARE(closePainter.keypointAt(QVector2D(2, 0)), 0);
        // Halfway, the curve is (9 x (b + c) - a - d) / 16 for control points a, b, c, d. That
        // gives x = (900 - 100) / 16 = 50 and y = (0 - 100) / 16 = -6.25, so the curve bulges away
        // from the outer points.
        QCOMPARE(SplineOverlayImpl::catmullRomMidpoint({-100, 50}, {0, 0}, {100, 0}, {200, 50}), QVector2D(50, -6.25f));
        // The midpoint lies on the curve the renderer draws.
        QCOMPARE(catmullRomPoint({-100, 50}, {0, 0}, {100, 0}, {200, 50}, 0.5f), QVector2D(50, -6.25f));
    }

    // Two drags that treat labels differently: one key point puts its label at a fixed offset, the
    // whole curve shifts its labels by the delta.
    void drags()
    {
        auto data = straight();
        data->setTexts({"P0|zero", "P1|one", "P2|two"});
        data->setLabelPositions({{0, 20}, {100, 20}, {200, 20}});
        SplineOverlayImpl painter(data);
        QCOMPARE(painter.labels().size(), 3);
        // The label shows the part after the bar, while keypointMoved below passes on the full
        // text "P2|two".
        QCOMPARE(painter.labels()[2]->text(), QStringLiteral("two"));
        QSignalSpy moved(&painter, &SplineOverlayImpl::keypointMoved);
        painter.mousePress(QVector2D(200, 0), false);
        painter.mouseMove(QVector2D(210, 5), QVector2D(10, 5));
        painter.mouseRelease(QVector2D(210, 5));
        QCOMPARE(data->keypoints()[2], QVector2D(210, 5));
        // The label is placed 50 right of and 50 below the key point's new place: (210, 5) gives
        // (260, 55). Moving it by the delta (10, 5) would have given (210, 25).
        QCOMPARE(painter.labels()[2]->position(), QVector2D(260, 55));
        QCOMPARE(data->labelPositions()[2], QVector2D(260, 55));
        // One move and one release give a single signal.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first().at(1).toString(), QStringLiteral("P2|two"));

        QSignalSpy whole(&painter, &SplineOverlayImpl::splineMoved);
        // On the curve, but 50 from the nearest key points and so out of a handle's reach. The
        // press therefore takes the whole curve.
        painter.mousePress(QVector2D(50, 0), false);
        painter.mouseMove(QVector2D(50, 10), QVector2D(0, 10));
        QCOMPARE(data->keypoints()[0], QVector2D(0, 10));
        QCOMPARE(painter.labels()[0]->position(), QVector2D(0, 30));
        // Counted before any release, so the signal comes with the move.
        QCOMPARE(whole.count(), 1);
    }

    // An edit takes two steps: the menu request remembers the place, then editCurrentSkeletonPoint
    // adds (true) or deletes (false) there. The kind of hit decides which action the menu offers.
    void skeletonEditing()
    {
        auto data = straight();
        SplineOverlayImpl painter(data);
        QSignalSpy menu(&painter, &SplineOverlayImpl::requestShowContextMenu);
        painter.requestSkeletonContextMenu(QPointF(150, 4), OverlayImpl::HitBody);
        QCOMPARE(menu.count(), 0); // not in skeleton mode
        painter.setSkeletonMode(true);
        painter.requestSkeletonContextMenu(QPointF(150.4, 4.6), OverlayImpl::HitBody);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.last().at(1).toString(), QStringLiteral("addSplinePoint"));
        // The place is rounded to whole pixels, (150.4, 4.6) to (150, 5), and the inserted key
        // point gets these rounded values.
        QCOMPARE(menu.last().at(2).toPoint(), QPoint(150, 5));
        painter.editCurrentSkeletonPoint(true);
        // The new point goes in between its neighbours along the curve. Appended at the end, it
        // would make the curve run back on itself.
        QCOMPARE(data->keypoints(), (QVector<QVector2D>{{0, 0}, {100, 0}, {150, 5}, {200, 0}}));
        painter.requestSkeletonContextMenu(QPointF(100, 3), OverlayImpl::HitHandle);
        QCOMPARE(menu.last().at(1).toString(), QStringLiteral("deleteSplinePoint"));
        painter.editCurrentSkeletonPoint(false);
        // The request at (100, 3) found the key point at (100, 0) within reach, and that one is
        // removed.
        QCOMPARE(data->keypoints(), (QVector<QVector2D>{{0, 0}, {150, 5}, {200, 0}}));
    }

    void namedPlacement()
    {
        auto data = straight();
        data->setTexts({"A", "B", "C"});
        OverlayItem host;
        host.setOverlays({data});
        // The host finds the curve by its name and the key point by its text, so B is the second
        // entry. An unknown text such as X below changes nothing.
        host.setSplineKeypointPos(QStringLiteral("S"), QStringLiteral("B"), QVector2D(100, 50));
        QCOMPARE(data->keypoints(), (QVector<QVector2D>{{0, 0}, {100, 50}, {200, 0}}));
        host.setSplineKeypointPos(QStringLiteral("S"), QStringLiteral("X"), QVector2D(9, 9));
        QCOMPARE(data->keypoints(), (QVector<QVector2D>{{0, 0}, {100, 50}, {200, 0}}));
        host.setSplineSkeletonType(QStringLiteral("S"), true);
        // Without a menu request before it there is no remembered place, so the call must leave
        // the three key points alone.
        host.editCurrentSkeletonPoint(QStringLiteral("S"), true); // no context point yet
        QCOMPARE(data->keypoints().size(), 3);
    }

    // While a spline is being created, cancelling works step by step: it takes back one point at a
    // time and gives up the spline when no placed point is left to take back.
    void hostTakesBackPoints()
    {
        OverlayItem host;
        QSignalSpy canceled(&host, &OverlayItem::overlayCreatingCanceled);
        host.addSpline(QStringLiteral("S"));
        auto* data = qobject_cast<SplineOverlay*>(host.selectedOverlay());
        // Stops the test here if the cast gave null, before the pointer is used.
        QVERIFY(data);
        data->setKeypoints({{1, 1}, {2, 2}, {3, 3}}); // two placed and the rubber-band point
        host.cancelCreatingOverlay();
        // The list gets one shorter. What is left is one placed point and a free end again, so a
        // second call takes back that placed point and the third one cancels.
        QCOMPARE(data->keypoints(), (QVector<QVector2D>{{1, 1}, {2, 2}}));
        host.cancelCreatingOverlay();
        QCOMPARE(canceled.count(), 0);
        host.cancelCreatingOverlay();
        QCOMPARE(canceled.count(), 1);
        // The cancelled spline is no longer selected. The raw pointer from above does not keep it
        // alive and is not used from here on.
        QVERIFY(!host.selectedOverlay());

        // A finished spline that is selected keeps its key points.
        auto finished = straight();
        host.setOverlays({finished});
        host.setSelected(QStringLiteral("S"), true);
        // No creation is running, so the call must not touch the selected curve, and the count of
        // cancelled creations stays at 1.
        host.cancelCreatingOverlay();
        QCOMPARE(finished->keypoints().size(), 3);
        QCOMPARE(canceled.count(), 1);
        host.setSplineVisible(false);
        QVERIFY(!finished->visible());
    }

    void paintsCurveAndHandles()
    {
        SplineOverlayImpl painter(straight());
        painter.setSelected(true);
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        QCOMPARE(renderer.splines().size(), 1);
        QCOMPARE(renderer.splines().first().points.size(), 3);
        // Selection adds a handle of four lines to each of the three key points. The curve goes
        // into the renderer's list of splines, so these twelve lines are handles alone.
        QCOMPARE(renderer.lines().size(), 3 * 4);
        QCOMPARE(renderer.lines().first().color, QColor(0, 234, 255));
    }
};

// As the test class lives in this source file, its moc output has to be included after it.
KALVORA_TEST_MAIN(TestOverlaySpline)
#include "test_overlayspline.moc"
