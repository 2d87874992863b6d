// Overlay data objects, the landmark painter's hit tests and drags, and the
// label model, without a scene.
#include "overlays/label.h"
#include "overlays/landmarkoverlayimpl.h"
#include "overlays/overlayitem.h"
#include "overlays/overlaykinds.h"
#include "shapes/shapesrenderer.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Overlays;

// The tests start with the data objects alone, watching which setters signal and when, and then
// put the landmark painter, the host and the label model on top. Each slot makes its own objects
// and connects its spies before the calls it counts.
class TestOverlayData : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other tests. The spies on addLabel record a Label pointer as an
    // argument, which needs the type to be known to Qt's meta-type system under this name.
    void initTestCase() { qRegisterMetaType<Overlays::Label*>(); }

    void notificationRules()
    {
        SingleLengthOverlay length;
        QSignalSpy places(&length, &SingleLengthOverlay::decimalPlacesChanged);
        length.setDecimalPlaces(2);
        QCOMPARE(places.count(), 1);
        QSignalSpy factor(&length, &SingleLengthOverlay::millimetersToPixelsChanged);
        QCOMPARE(length.millimetersToPixels(), 0.0f);
        length.setMillimetersToPixels(0.100000001f);
        QCOMPARE(factor.count(), 1);
        // Both literals round to the same float, so this is no change and sends no signal.
        length.setMillimetersToPixels(0.1f);
        QCOMPARE(factor.count(), 1);
        QSignalSpy point(&length, &SingleLengthOverlay::point1Changed);
        // A point starts at (0, 0); setting that value again is silent.
        length.setPoint1(QVector2D(0, 0));
        QCOMPARE(point.count(), 0);
        length.setPoint1(QVector2D(0, 1));
        QCOMPARE(point.count(), 1);

        AngleOverlay angle;
        const int before = angle.metaObject()->methodCount();
        angle.setDecimalPlaces(2);
        angle.setVisibleUnit(false);
        QCOMPARE(angle.decimalPlaces(), 2);
        QCOMPARE(angle.metaObject()->methodCount(), before);
        // An angle stores its decimal places but has no such signal, unlike the length above. Code
        // that shows an angle cannot connect to this change.
        QCOMPARE(angle.metaObject()->indexOfSignal("decimalPlacesChanged(int)"), -1);

        MultiLengthOverlay multi;
        QCOMPARE(multi.millimetersToPixels(), 0.0f);
    }

    void landmarkTranslateAndRotate()
    {
        LandmarkOverlay landmark;
        landmark.setAnchor(QVector2D(10, 0));
        landmark.setLabelPosition(QVector2D(10, 15));
        QSignalSpy anchor(&landmark, &LandmarkOverlay::anchorChanged);
        QSignalSpy label(&landmark, &LandmarkOverlay::labelPositionChanged);
        QSignalSpy translated(&landmark, &LandmarkOverlay::translated);
        QSignalSpy rotated(&landmark, &LandmarkOverlay::rotated);
        // A zero move is dropped before it can signal.
        landmark.translate(QVector2D(0, 0));
        QCOMPARE(translated.count(), 0);
        landmark.translate(QVector2D(3, 4));
        QCOMPARE(landmark.anchor(), QVector2D(13, 4));
        QCOMPARE(landmark.labelPosition(), QVector2D(13, 19));
        QCOMPARE(translated.count(), 1);
        // A move sends only translated, once for the anchor and label together. A listener on
        // anchorChanged or labelPositionChanged alone misses it.
        QCOMPARE(anchor.count() + label.count(), 0);

        landmark.setAnchor(QVector2D(10, 0));
        // Drops whatever setAnchor() sent, so that the count below is about rotate() alone.
        anchor.clear();
        landmark.rotate(QVector2D(0, 0), 90);
        // A positive angle turns the x axis towards the y axis: (10, 0) becomes (0, 10). The
        // tolerance allows for rounding in the sine and cosine.
        QVERIFY((landmark.anchor() - QVector2D(0, 10)).length() < 1e-4f);
        // Only the anchor turns; the label keeps the place it had after the move.
        QCOMPARE(landmark.labelPosition(), QVector2D(13, 19));
        QCOMPARE(rotated.count(), 1);
        QCOMPARE(anchor.count(), 0);
    }

    // The size signal carries the new count and whether the list became shorter: 5 to 4 gives (4,
    // true), and 4 to 5 gives (5, false).
    void splineSizeSignal()
    {
        SplineOverlay spline;
        spline.setKeypoints(QVector<QVector2D>(5));
        QSignalSpy changed(&spline, &SplineOverlay::keypointsChanged);
        QSignalSpy size(&spline, &SplineOverlay::keypointsSizeChanged);
        spline.setKeypoints(QVector<QVector2D>(4));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(size.count(), 1);
        QCOMPARE(size.last().at(0).toInt(), 4);
        QCOMPARE(size.last().at(1).toBool(), true);
        spline.setKeypoints(QVector<QVector2D>(5));
        QCOMPARE(size.last().at(0).toInt(), 5);
        QCOMPARE(size.last().at(1).toBool(), false);
        // The same count with other values sends keypointsChanged only. This makes three changes
        // but two size signals in all.
        spline.setKeypoints(QVector<QVector2D>(5, QVector2D(1, 1)));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(size.count(), 2);
    }

    void cutPointsAndGroups()
    {
        IncisedSplineOverlay spline;
        spline.setKeypoints({{0, 0}, {10, 0}, {20, 0}});
        QSignalSpy cut(&spline, &IncisedSplineOverlay::cutpointsChanged);
        QSignalSpy moved(&spline, &IncisedSplineOverlay::groupTranslated);
        spline.setKeypointsInGrp({{0, 1}});
        spline.translateGroup(0, QVector2D(1, 1)); // never incised
        QCOMPARE(moved.count(), 0);
        QCOMPARE(spline.keypoints().first(), QVector2D(0, 0));

        // A cut needs exactly two points. One point here, and three further down, are ignored
        // without a signal.
        spline.setCutpoints({{5, 5}});
        QCOMPARE(cut.count(), 0);
        spline.setCutpoints({{5, 5}, {6, 6}});
        QCOMPARE(cut.count(), 1);
        QVERIFY(spline.isIncised());
        // A new cut clears the groups stored before it, since they describe other pieces. The
        // caller has to set them again, as is done below.
        QVERIFY(spline.keypointsInGrp().isEmpty());
        spline.setCutpoints({{5, 5}, {6, 6}});
        spline.setCutpoints({{5, 5}, {6, 6}, {7, 7}});
        QCOMPARE(cut.count(), 1);

        // Index 7 is beyond the three key points on purpose, which makes group 1 invalid as a
        // whole.
        spline.setKeypointsInGrp({{0, 1}, {2, 7}});
        spline.translateGroup(0, QVector2D(1, 2));
        // Key point 1 goes from (10, 0) to (11, 2).
        QCOMPARE(spline.keypoints()[1], QVector2D(11, 2));
        QCOMPARE(moved.count(), 1);
        // Group numbers and indices beyond the data are ignored.
        const QVector<QVector2D> before = spline.keypoints();
        QSignalSpy rotated(&spline, &IncisedSplineOverlay::groupRotated);
        // Groups -1 and 2 do not exist. Group 1 does, but because of its bad index even its valid
        // key point 2 stays where it is.
        for (int group : {-1, 1, 2}) {
            spline.translateGroup(group, QVector2D(1, 1));
            spline.rotateGroup(group, QVector2D(), 90);
        }
        QCOMPARE(spline.keypoints(), before);
        // The one signal counted is the earlier valid move of group 0.
        QCOMPARE(moved.count() + rotated.count(), 1);
        QVERIFY(spline.keypointsInGrp(5).isEmpty());
        QVERIFY(spline.keypointsInGrp(-1).isEmpty());
    }

    void hostMakesPaintersOnlyForKnownKinds()
    {
        OverlayItem host;
        host.setOverlays({QSharedPointer<Overlay>(new LineOverlay), QSharedPointer<Overlay>(new LandmarkOverlay)});
        // The line overlay has no painter in the host, so it is left out of the list instead of
        // being kept undrawn.
        QCOMPARE(host.getOverlays().size(), 1);
        QVERIFY(qobject_cast<LandmarkOverlay*>(host.getOverlays().first().data()));
    }

    void landmarkHits()
    {
        auto data = QSharedPointer<LandmarkOverlay>::create();
        data->setAnchor(QVector2D(100, 100));
        data->setLabelPosition(QVector2D(100, 200));
        LandmarkOverlayImpl painter(data);
        // The anchor is hit from 12 units away, further than the leader reaches: 9 units beside it
        // is a hit and 10 is not.
        QCOMPARE(painter.hitTest(QVector2D(112, 100)), int(OverlayImpl::HitHandle));
        QCOMPARE(painter.hitTest(QVector2D(109, 150)), int(OverlayImpl::HitBody));
        QCOMPARE(painter.hitTest(QVector2D(110, 150)), int(OverlayImpl::HitNone));
        // The label can be hit only once it has a rectangle; here it covers x from 80 to 120 and y
        // from 190 to 214.
        painter.labels().first()->setScreenRect(QRectF(80, 190, 40, 24));
        // This point is just 5 units beside the line from the anchor to the label position, yet
        // the label is reported and not the leader.
        QCOMPARE(painter.hitTest(QVector2D(105, 200)), int(OverlayImpl::HitLabel));

        // 12 pixels off hits, but drags the whole landmark.
        QSignalSpy translated(&painter, &LandmarkOverlayImpl::translated);
        painter.mousePress(QVector2D(112, 100), false);
        QVERIFY(!painter.labelOnlyDrag());
        painter.mouseMove(QVector2D(122, 100), QVector2D(10, 0));
        QCOMPARE(data->anchor(), QVector2D(110, 100));
        QCOMPARE(data->labelPosition(), QVector2D(110, 200));
        QCOMPARE(translated.count(), 1);

        // The label alone.
        painter.mouseRelease(QVector2D(122, 100));
        // The rectangle follows the drag by hand, so that the next press at (110, 200) falls on
        // the label.
        painter.labels().first()->setScreenRect(QRectF(90, 190, 40, 24));
        painter.mousePress(QVector2D(110, 200), false);
        QVERIFY(painter.labelOnlyDrag());
        painter.mouseMove(QVector2D(110, 210), QVector2D(0, 10));
        QCOMPARE(data->anchor(), QVector2D(110, 100));
        QCOMPARE(data->labelPosition(), QVector2D(110, 210));
        QCOMPARE(painter.labels().first()->position(), QVector2D(110, 210));
        // Moving the label alone does not count as moving the landmark, so the count stays at one.
        QCOMPARE(translated.count(), 1);
    }

    void landmarkStatusAndMarkers()
    {
        auto data = QSharedPointer<LandmarkOverlay>::create();
        data->setAnchor(QVector2D(50, 50));
        data->setLabelPosition(QVector2D(50, 70));
        LandmarkOverlayImpl painter(data);
        painter.setSelected(true);
        painter.setHovered(true);
        // Selected wins over hovered, and disabled wins over both further down.
        QCOMPARE(painter.status(), Overlay::Selected);
        QVector<Overlay::Status> statuses;
        connect(&painter, &OverlayImpl::statusChanged, this, [&statuses](Overlay::Status s) { statuses << s; });
        data->setEnabled(false);
        QCOMPARE(painter.status(), Overlay::Disabled);
        // One change of the enabled flag gives one status signal, and the label takes the line
        // colour of the new status with it.
        QCOMPARE(statuses, QVector<Overlay::Status>{Overlay::Disabled});
        QCOMPARE(painter.labels().first()->color(), data->lineColor(Overlay::Disabled));

        Shapes::ShapesRenderer renderer;
        renderer.setPixelScale(0.5f);
        painter.paint(&renderer);
        QCOMPARE(renderer.lines().size(), 2);
        // The marker reaches 6 pixels to each side, which is 3 units at a pixel scale of 0.5: 50 -
        // 3 = 47.
        QCOMPARE(renderer.lines()[0].p1, QVector2D(47, 50)); // 12 screen pixels at zoom 2
        renderer.clear();
        // A shape value the painter has no drawing for leaves the renderer empty, so no clear() is
        // needed before the dot.
        data->setShape(LandmarkOverlay::Shape(3));
        painter.paint(&renderer);
        QVERIFY(renderer.lines().isEmpty() && renderer.arcs().isEmpty());
        data->setShape(LandmarkOverlay::Dot);
        painter.paint(&renderer);
        QCOMPARE(renderer.arcs().size(), 1);
        // A radius of 1.5 units is 3 pixels at this scale.
        QCOMPARE(renderer.arcs()[0].radius, QVector2D(1.5f, 1.5f));
    }

    void creation()
    {
        LandmarkOverlayImpl painter(QStringLiteral("Sella"));
        QCOMPARE(painter.overlay()->name(), QStringLiteral("Sella"));
        // Finishing fails while nothing has been placed.
        QVERIFY(!painter.finishCreation());
        painter.startCreation();
        QVERIFY(painter.labels().isEmpty());
        QSignalSpy added(&painter, &OverlayImpl::addLabel);
        QSignalSpy moving(&painter, &LandmarkOverlayImpl::creatingLandmarkMoving);
        painter.mouseMove(QVector2D(5, 6), QVector2D());
        QCOMPARE(moving.count(), 1);
        QVERIFY(!painter.isCreationComplete());
        // One press completes a landmark, with no release needed. The anchor is the pressed point
        // (7, 8), not the last mouse move (5, 6).
        painter.mousePress(QVector2D(7, 8), false);
        QCOMPARE(added.count(), 1);
        QVERIFY(painter.isCreationComplete());
        QVERIFY(painter.finishCreation());
        QCOMPARE(painter.overlay().staticCast<LandmarkOverlay>()->anchor(), QVector2D(7, 8));
    }

    void labelsModel()
    {
        LabelsModel model;
        Label a, b;
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.add(&a);
        // Adding a label twice keeps one row, and removing one that is not in the model sends no
        // rowsRemoved.
        model.add(&a);
        QCOMPARE(model.rowCount(), 1);
        model.remove(&b);
        QCOMPARE(removed.count(), 0);
        model.add(&b);
        // Role 256 is Qt::UserRole, the first number free for a model's own roles. Other roles and
        // rows outside the list give an invalid QVariant.
        QCOMPARE(model.data(model.index(1), 256).value<Label*>(), &b);
        QVERIFY(!model.data(model.index(1), 257).isValid());
        QVERIFY(!model.data(model.index(-1), 256).isValid());
        QCOMPARE(model.roleNames().value(256), QByteArray("label"));
        model.remove(&a);
        QCOMPARE(model.rowCount(), 1);
    }

    void overlapRules()
    {
        // The rectangles share a 1 by 1 corner, which does not count as overlap. At 8.9 the shared
        // part is 1.1 by 1.1 and does.
        QVERIFY(!isRectOverlapped(QRectF(0, 0, 10, 10), QRectF(9, 9, 10, 10)));
        QVERIFY(isRectOverlapped(QRectF(0, 0, 10, 10), QRectF(8.9, 8.9, 10, 10)));
        // The result is the size of the shared part: 10 - 5 = 5 wide and 10 - 6 = 4 high.
        // Rectangles that are apart give zero, not a negative size.
        QCOMPARE(getRectIntersect(QRectF(0, 0, 10, 10), QRectF(5, 6, 10, 10)), QVector2D(5, 4));
        QCOMPARE(getRectIntersect(QRectF(0, 0, 10, 10), QRectF(20, 20, 10, 10)), QVector2D());
    }
};

KALVORA_TEST_MAIN(TestOverlayData)
#include "test_overlaydata.moc"
