// Free-hand strokes, polygons, memos, texts and incised splines: their
// painters driven directly, without a scene; drawn shapes read back from a
// renderer item.
#include "overlays/freedrawoverlayimpl.h"
#include "overlays/incisedsplineoverlayimpl.h"
#include "overlays/label.h"
#include "overlays/memooverlayimpl.h"
#include "overlays/overlayitem.h"
#include "overlays/simpletextoverlayimpl.h"
#include "shapes/shapesrenderer.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Overlays;

namespace {

// The tolerance is an absolute distance, not a ratio, so it also works for points at or near the
// origin. Curve samples are compared this way because the expected values are written with only a
// few decimals.
bool near(QVector2D a, QVector2D b, float tolerance = 1e-3f) { return (a - b).length() < tolerance; }

// Three key points 100 apart on the x axis keep the whole curve on y = 0, so a sample's expected
// place is a single number. The tests below rely on this layout for their sample counts and for a
// cut at x = 50.
QSharedPointer<IncisedSplineOverlay> straightSpline()
{
    auto data = QSharedPointer<IncisedSplineOverlay>::create();
    data->setName(QStringLiteral("jaw"));
    data->setKeypoints({{0, 0}, {100, 0}, {200, 0}});
    return data;
}

// Both ends are included: range(0, 9) holds ten indices. A sample shared by two pieces therefore
// shows up as the last index of one range and the first of the next.
QVector<int> range(int from, int to)
{
    QVector<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

} // namespace

// Each slot builds its own overlay data and painter, so no state passes between tests. The
// painters get the calls a scene would make: startCreation(), then press, move and release, then
// finishCreation(). Label rectangles are set by hand, since nothing here lays out text.
class TestOverlayAnnotations : public QObject
{
    Q_OBJECT
private slots:
    void freeDrawStroke()
    {
        FreeDrawOverlayImpl painter;
        auto data = painter.overlay().staticCast<FreeDrawOverlay>();
        painter.startCreation();
        painter.mousePress({10, 10}, false);
        // The moves go to x = 20, 30, 40, 50 and 60. With the press at 10 that makes six points,
        // so the release at 60 adds none.
        for (int i = 1; i <= 5; ++i)
            painter.mouseMove({10.0f + 10 * i, 10}, {10, 0});
        QVERIFY(!painter.isCreationComplete());
        painter.mouseRelease({60, 10});
        QCOMPARE(data->points().size(), 6);
        QVERIFY(painter.isCreationComplete());
        // Finishing drops the last point. The stroke then runs from x = 10 to x = 50, which is why
        // the drag below ends at 56 and not 66.
        QVERIFY(painter.finishCreation());
        QCOMPARE(data->points().size(), 5);

        // Dragged as a whole: every point moves, one signal per move.
        QCOMPARE(painter.hitTest({30, 19}), int(OverlayImpl::HitBody));
        // The stroke lies on y = 10, so the hit above is 9 units away and this miss is 10. A
        // distance of 10 is already outside.
        QCOMPARE(painter.hitTest({30, 20}), int(OverlayImpl::HitNone));
        QSignalSpy changed(data.data(), &FreeDrawOverlay::pointsChanged);
        painter.mousePress({30, 10}, false);
        painter.mouseMove({33, 14}, {3, 4});
        painter.mouseMove({36, 18}, {3, 4});
        QCOMPARE(changed.count(), 2);
        // Two moves of (3, 4) shift the first point from (10, 10) to (16, 18). Each move applies
        // its own delta, so nothing depends on the place of the press.
        QCOMPARE(data->points().first(), QVector2D(16, 18));
        QCOMPARE(data->points().last(), QVector2D(56, 18));

        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        // Five points give four segments. A stipple period of 0 is what a solid line gets.
        QCOMPARE(renderer.lines().size(), 4);
        QCOMPARE(renderer.lines().first().stipplePeriod, 0.0f);
    }

    // A click without a move is still a valid stroke of one point, and finishing does not drop
    // that point. With no segment it can be neither hit nor drawn, even exactly at its place.
    // Without a press there is no point, and finishing fails.
    void freeDrawSinglePoint()
    {
        FreeDrawOverlayImpl painter;
        painter.startCreation();
        painter.mousePress({10, 10}, false);
        painter.mouseRelease({10, 10});
        QVERIFY(painter.finishCreation());
        QCOMPARE(painter.overlay().staticCast<FreeDrawOverlay>()->points().size(), 1);
        QCOMPARE(painter.hitTest({10, 10}), int(OverlayImpl::HitNone));
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        QVERIFY(renderer.lines().isEmpty());

        FreeDrawOverlayImpl cancelled;
        cancelled.startCreation();
        QVERIFY(!cancelled.finishCreation());
    }

    void polygonFillAndHits()
    {
        auto data = QSharedPointer<PolygonOverlay>::create();
        // The long side is the line x + y = 100. The point (20, 20) is inside it, while (80, 80)
        // sums to 160 and is outside.
        data->setOutline({{0, 0}, {100, 0}, {0, 100}});
        PolygonOverlayImpl painter(data);
        QCOMPARE(painter.hitTest({20, 20}), int(OverlayImpl::HitBody));
        // A point exactly on the left edge counts as inside.
        QCOMPARE(painter.hitTest({0, 50}), int(OverlayImpl::HitBody));
        QCOMPARE(painter.hitTest({80, 80}), int(OverlayImpl::HitNone));
        // One unit outside is already a miss: a polygon has no reach around its edge, unlike a
        // stroke.
        QCOMPARE(painter.hitTest({-1, 50}), int(OverlayImpl::HitNone));
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        QCOMPARE(renderer.polygons().size(), 1);
        QCOMPARE(renderer.polygons().first().geometry.indices.size(), 3);

        // The geometry follows the outline before the next paint.
        data->setOutline({{0, 0}, {200, 0}, {200, 200}, {0, 200}});
        // This point was outside the old triangle. The hit test runs before any paint, so the new
        // outline must already be in use here.
        QCOMPARE(painter.hitTest({150, 150}), int(OverlayImpl::HitBody));
        // The renderer collects shapes over several paints. Without the clear, first() would still
        // return the triangle with its 3 indices.
        renderer.clear();
        painter.paint(&renderer);
        QCOMPARE(renderer.polygons().first().geometry.indices.size(), 6);

        // Two points enclose no area. The tested point lies right on the line between them and
        // still misses, and the fill has no indices.
        data->setOutline({{0, 0}, {100, 100}});
        QCOMPARE(painter.hitTest({50, 50}), int(OverlayImpl::HitNone));
        QVERIFY(painter.geometry().indices.isEmpty());
    }

    // A new memo follows the mouse until the first press, which places it and opens its label for
    // typing. A press outside the box then either places it again, while there is no text, or ends
    // the creation.
    void memoLifeCycle()
    {
        MemoOverlayImpl painter;
        auto data = painter.overlay().staticCast<MemoOverlay>();
        Label* label = painter.label();
        QSignalSpy added(&painter, &OverlayImpl::addLabel);
        Shapes::ShapesRenderer renderer;
        renderer.setPixelScale(2.0f);
        painter.startCreation();
        QVERIFY(painter.labels().isEmpty());
        painter.mouseMove({40, 40}, {});
        QCOMPARE(data->anchor(), QVector2D(40, 40));
        painter.mousePress({40, 40}, false);
        // The label is announced by the press and not by startCreation(), after which labels() is
        // still empty.
        QCOMPARE(added.count(), 1);
        QVERIFY(!label->readOnly());
        // Painting comes before the position checks because a box position of (0, 0) is replaced
        // during a paint while the memo is being typed. Here the box lands 60 units right of and
        // below the anchor.
        painter.paint(&renderer);
        QCOMPARE(data->labelPosition(), QVector2D(100, 100));
        QCOMPARE(label->position(), QVector2D(100, 100));
        // The rectangle is centred on the label position: 80 + 20 = 100 and 90 + 10 = 100. The
        // next press at (50, 60) is outside it.
        label->setScreenRect(QRectF(80, 90, 40, 20));

        // No text yet: a click outside places the memo again.
        painter.mousePress({50, 60}, false);
        QCOMPARE(data->anchor(), QVector2D(50, 60));
        // The same offset of 60 on both axes applies again, this time by the press itself, with no
        // paint in between.
        QCOMPARE(data->labelPosition(), QVector2D(110, 120));
        QVERIFY(!painter.isCreationComplete());

        label->setScreenRect(QRectF(90, 110, 40, 20));
        // Two blanks count as text, so the next press outside ends the creation instead of placing
        // the memo again. The label's text reaches the data as it is, untrimmed.
        label->setText(QStringLiteral("  "));
        QCOMPARE(data->text(), QStringLiteral("  "));
        painter.mousePress({10, 10}, false);
        QVERIFY(painter.isCreationComplete());
        // Ending the text centres the memo on its rectangle. The one set above has its centre at
        // (110, 120), so the position stays the same.
        QCOMPARE(data->labelPosition(), QVector2D(110, 120));
        QVERIFY(painter.finishCreation());

        // (0, 0) is moved only while typing.
        data->setLabelPosition({0, 0});
        renderer.clear();
        painter.paint(&renderer);
        QCOMPARE(data->labelPosition(), QVector2D(0, 0));
        data->setLabelPosition({110, 120});
        label->setPosition({110, 120});
    }

    void memoDragsAndEditing()
    {
        auto data = QSharedPointer<MemoOverlay>::create();
        data->setText(QStringLiteral("note"));
        data->setAnchor({50, 50});
        data->setLabelPosition({150, 150});
        MemoOverlayImpl painter(data);
        Label* label = painter.label();
        label->setScreenRect(QRectF(130, 140, 40, 20));
        // A memo painter built from existing data shows its label at once, with no creation steps.
        QCOMPARE(painter.labels().size(), 1);

        QCOMPARE(painter.hitTest({62, 50}), int(OverlayImpl::HitHandle));
        QCOMPARE(painter.hitTest({140, 150}), int(OverlayImpl::HitLabel));
        // The leader runs from (50, 50) to (150, 150). This point is about 2.1 units from it (3
        // divided by the square root of 2) and away from both the anchor and the box.
        QCOMPARE(painter.hitTest({100, 103}), int(OverlayImpl::HitBody));
        // 12 pixels off: a hit, but no part; the whole memo moves.
        painter.mousePress({62, 50}, false);
        painter.mouseMove({72, 50}, {10, 0});
        QCOMPARE(data->anchor(), QVector2D(60, 50));
        QCOMPARE(data->labelPosition(), QVector2D(160, 150));
        painter.mouseRelease({72, 50});

        // The box alone; the leader follows it.
        label->setScreenRect(QRectF(140, 140, 40, 20));
        // The press is inside the rectangle set above, which had to be moved by hand after the
        // first drag to be centred on (160, 150) again.
        painter.mousePress({150, 150}, false);
        painter.mouseMove({150, 170}, {0, 20});
        QCOMPARE(data->anchor(), QVector2D(60, 50));
        QCOMPARE(data->labelPosition(), QVector2D(160, 170));
        label->setScreenRect(QRectF(140, 160, 40, 20));
        Shapes::ShapesRenderer renderer;
        // The handle is expected with the memo selected; its four edges come before the leader in
        // the line list, so last() is the leader.
        painter.setSelected(true);
        painter.paint(&renderer);
        // The anchor's handle (four edges), then the leader into the box.
        QCOMPARE(renderer.lines().size(), 5);
        QVERIFY(near(renderer.lines().last().p1, {60, 50}));
        QVERIFY(QRectF(140, 160, 40, 20).contains(renderer.lines().last().p2.toPointF()));
        QCOMPARE(renderer.polygons().size(), 1);
        // Six indices are two triangles, a filled shape with four corners.
        QCOMPARE(renderer.polygons().first().geometry.indices.size(), 6);

        // Double click reopens the text; the next press stores it and re-centres.
        painter.mousePress({150, 170}, true);
        QVERIFY(painter.isCreating());
        QVERIFY(painter.isEditingAgain());
        QVERIFY(!label->readOnly());
        painter.setText(QStringLiteral("changed"));
        QCOMPARE(data->text(), QStringLiteral("changed"));
        // The centre of this rectangle is (100 + 30, 100 + 15), which gives the (130, 115)
        // expected below for both the data and the label.
        label->setScreenRect(QRectF(100, 100, 60, 30));
        painter.mousePress({0, 0}, false);
        QVERIFY(!painter.isCreating());
        QVERIFY(label->readOnly());
        QCOMPARE(data->labelPosition(), QVector2D(130, 115));
        QCOMPARE(label->position(), QVector2D(130, 115));
    }

    void texts()
    {
        auto plain = QSharedPointer<SimpleTextOverlay>::create();
        plain->setName(QStringLiteral("Ruler"));
        plain->setText(QStringLiteral("10 mm"));
        plain->setNameEnable(true);
        plain->setLabelPosition({40, 40});
        SimpleTextOverlayImpl text(plain);
        QCOMPARE(text.label()->name(), QStringLiteral("Ruler"));
        QVERIFY(text.label()->nameEnable());
        QVERIFY(!text.label()->bold());
        text.label()->setScreenRect(QRectF(20, 30, 40, 20));
        // This point is outside the trimmed rectangle checked next, which starts at (28, 37). Hits
        // therefore go by more than the text area alone.
        QCOMPARE(text.hitTest({25, 35}), int(OverlayImpl::HitLabel));
        // The text area is the screen rectangle less 8 units left and right and 7 above and below:
        // 40 - 16 = 24 and 20 - 14 = 6.
        QCOMPARE(text.labelRect(), QRectF(28, 37, 24, 6));
        // The press is outside the label, and the move still shifts the text by its delta.
        text.mousePress({0, 0}, false);
        text.mouseMove({5, 5}, {5, 5});
        QCOMPARE(plain->labelPosition(), QVector2D(45, 45));

        auto info = QSharedPointer<TextInfoOverlay>::create();
        info->setText(QStringLiteral("Patient"));
        info->setTextStyle(1);
        info->setTextStyleColor(Qt::blue);
        TextInfoOverlayImpl infoPainter(info);
        QVERIFY(infoPainter.label()->bold());
        QCOMPARE(infoPainter.label()->textStyle(), 1);
        // The text style is taken when the painter is built; a later change does not reach the
        // label. A later change of the text does.
        info->setTextStyle(2);
        QCOMPARE(infoPainter.label()->textStyle(), 1);
        info->setText(QStringLiteral("Other"));
        QCOMPARE(infoPainter.label()->text(), QStringLiteral("Other"));
    }

    void patientInfoToCorner()
    {
        OverlayItem host;
        QSignalSpy noop(&host, &OverlayItem::overlaysChanged);
        // With no overlays in the host the call changes nothing and sends no signal.
        host.resetPatientInfoPos({1, 1});
        QCOMPARE(noop.count(), 0);
        auto info = QSharedPointer<TextInfoOverlay>::create();
        info->setName(QStringLiteral("PatientInfoOverlay"));
        host.setOverlays({info});
        Label* label = host.labels()->labels().first();
        // The size has to be known before the reset, because the label position is the centre
        // while the asked point is a corner.
        label->setScreenRect(QRectF(0, 0, 116, 44));
        host.resetPatientInfoPos({-500, -360});
        // The text rectangle's top left is at the asked point.
        label->setScreenRect(QRectF(label->position().x() - 58, label->position().y() - 22, 116, 44));
        QCOMPARE(label->paddedRect().topLeft(), QPointF(-500, -360));
        // The data and the label must agree, or the overlay would hold another place than the one
        // shown.
        QCOMPARE(info->labelPosition(), label->position());
    }

    void memoPresetThroughHost()
    {
        OverlayItem host;
        QSignalSpy menu(&host, &OverlayItem::requestShowContextMenu);
        // Without a memo the request is ignored. After addMemo() the same request sends the signal
        // once, naming the menu and the method to call.
        host.requestShowMemoPreset(5, 5);
        QCOMPARE(menu.count(), 0);
        host.addMemo();
        host.requestShowMemoPreset(5.7f, 6.2f);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu.first().at(0).toString(), QStringLiteral("memo"));
        QCOMPARE(menu.first().at(1).toString(), QStringLiteral("requestMemoPreset"));
        // The text goes to the memo being edited, which is also the host's selected overlay.
        host.setCurrentEditingMemoText(QStringLiteral("Class II"));
        QCOMPARE(qobject_cast<MemoOverlay*>(host.selectedOverlay())->text(), QStringLiteral("Class II"));
    }

    void incisedSamplesAndCut()
    {
        auto data = straightSpline();
        IncisedSplineOverlayImpl painter(data);
        // This is a reference to the painter's own samples, so s shows every later change without
        // being fetched again.
        const QVector<QVector2D>& s = painter.samples();
        // Each of the two spans gives 16 samples, and the last key point closes the row: 2 * 16 +
        // 1 = 33.
        QCOMPARE(s.size(), 33);
        // These are Catmull-Rom values with the first key point used twice: x = 50t + 100t² - 50t³
        // with t in steps of 1/16. At t = 0.5 this is 25 + 25 - 6.25 = 43.75, so samples are not
        // evenly spaced.
        const float firstSpan[] = {0, 3.5034f, 7.7148f, 12.561f, 17.9688f, 23.8647f, 30.1758f, 36.8286f, 43.75f, 50.8667f};
        for (int i = 0; i < 10; ++i)
            QVERIFY2(near(s[i], {firstSpan[i], 0}), qPrintable(QString::number(i)));
        QCOMPARE(s[16], QVector2D(100, 0));
        QCOMPARE(s[32], QVector2D(200, 0));

        // The cut crosses the curve at x = 50, between sample 8 (43.75) and sample 9 (50.8667).
        // The crossing becomes the new sample 9 and belongs to both pieces.
        data->setCutpoints({{50, -10}, {50, 10}});
        QCOMPARE(s.size(), 34);
        QVERIFY(near(s[9], {50, 0}));
        QCOMPARE(painter.sampleGroups().value(0), range(0, 9));
        QCOMPARE(painter.sampleGroups().value(1), range(9, 33));
        QCOMPARE(data->keypointsInGrp(0), QVector<int>{0});
        QCOMPARE(data->keypointsInGrp(1), (QVector<int>{1, 2}));

        // Piece 1 moves with its cut edges.
        data->translateGroup(1, {0, 20});
        QCOMPARE(s[33], QVector2D(200, 20));
        QCOMPARE(s[0], QVector2D(0, 0));
        // The second pair is the cut line moved by (0, 20) and listed backwards: (50, 10) becomes
        // (50, 30), then (50, -10) becomes (50, 10).
        QCOMPARE(painter.cutEdges(), (QVector<QVector2D>{{50, -10}, {50, 10}, {50, 30}, {50, 10}}));
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        // Piece 0 has 10 samples and so 9 segments, piece 1 has 25 and so 24. The last four lines
        // belong to the cut edges.
        QCOMPARE(renderer.lines().size(), 9 + 24 + 4);

        // Out-of-range groups change nothing.
        const QVector<QVector2D> before = s;
        // The copy named before is needed for the comparison, since s itself would follow any
        // change.
        data->translateGroup(5, {1, 1});
        data->rotateGroup(-1, {0, 0}, 30);
        QCOMPARE(s, before);

        // The same cut again: nothing; a key point drag resamples.
        QSignalSpy cut(data.data(), &IncisedSplineOverlay::cutpointsChanged);
        data->setCutpoints({{50, -10}, {50, 10}});
        QCOMPARE(cut.count(), 0);
        // Key point 1 is at (100, 20) after its piece was moved. Dragging it rebuilds the curve
        // without the sample added at the cut, so the count returns to 33.
        painter.mousePress({100, 20}, false);
        painter.mouseMove({100, 30}, {0, 10});
        QCOMPARE(s.size(), 33);
        QCOMPARE(s[16], QVector2D(100, 30));
    }

    void incisedAlternates()
    {
        auto data = QSharedPointer<IncisedSplineOverlay>::create();
        // The key points form an arch with two legs, and the cut at y = 37 crosses both. That
        // leaves three stretches but only two groups: the two outer ones share group 0 and the
        // middle one is group 1.
        data->setKeypoints({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
        IncisedSplineOverlayImpl painter(data);
        data->setCutpoints({{-50, 37}, {150, 37}});
        const QVector<QVector<int>> groups = painter.sampleGroups();
        QCOMPARE(groups.size(), 2);
        const int n = painter.samples().size();
        QCOMPARE(groups[0].first(), 0);
        QCOMPARE(groups[0].last(), n - 1);
        // Neither end of the curve may be in the middle group. The key points follow the same
        // split: 0 and 3 at y = 0, 1 and 2 at y = 100.
        QVERIFY(!groups[1].contains(0) && !groups[1].contains(n - 1));
        QCOMPARE(data->keypointsInGrp(0), (QVector<int>{0, 3}));
        QCOMPARE(data->keypointsInGrp(1), (QVector<int>{1, 2}));
    }

    void incisedBuiltAfterTheCut()
    {
        auto data = straightSpline();
        IncisedSplineOverlayImpl first(data);
        data->setCutpoints({{50, -10}, {50, 10}});
        const QVector<QVector<int>> groups = data->keypointsInGrp();
        // A second painter (a capture) draws the pieces and leaves the groups be.
        IncisedSplineOverlayImpl copy(data);
        // The first painter saw the cut happen, while this one finds it already in the data. Both
        // must arrive at the same pieces.
        QCOMPARE(copy.sampleGroups(), first.sampleGroups());
        QCOMPARE(data->keypointsInGrp(), groups);
        Shapes::ShapesRenderer renderer;
        copy.paint(&renderer);
        QCOMPARE(renderer.lines().size(), 9 + 24 + 4);

        // Pieces that no longer match the groups: the whole curve.
        data->setKeypointsInGrp({{0, 1}, {2}});
        // The cut at x = 50 separates key point 0 from 1 and 2, but the stored groups now say
        // otherwise. The painter falls back to all 33 samples in one run, which is 32 lines and no
        // cut edges.
        IncisedSplineOverlayImpl stale(data);
        renderer.clear();
        stale.paint(&renderer);
        QCOMPARE(renderer.lines().size(), 32);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is declared in a .cpp file.
KALVORA_TEST_MAIN(TestOverlayAnnotations)
#include "test_overlayannotations.moc"
