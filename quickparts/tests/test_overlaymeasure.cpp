// Lengths, angles, arcs, lines, rectangles and ellipses without a scene:
// measured values against values computed here, hit tolerances, Shift
// constraints (the offscreen platform takes its modifiers from key events),
// drags and the shapes each painter adds.
#include "overlays/angleoverlayimpl.h"
#include "overlays/figureoverlayimpl.h"
#include "overlays/label.h"
#include "overlays/lengthoverlayimpl.h"
#include "overlays/overlayitem.h"
#include "shapes/shapesrenderer.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <cmath>

using namespace Overlays;

namespace {

// The distance must be strictly below the tolerance. Expected places that come from normalised
// vectors or from sines and cosines carry float rounding, so they are compared with this and not
// with QCOMPARE.
bool near(const QVector2D& a, const QVector2D& b, float tolerance = 1e-3f) { return (a - b).length() < tolerance; }

// Gives a label a box of its delegate's kind centred on its position.
void box(Label* label, float w = 60, float h = 30)
{
    // Without a scene no delegate reports a label's size, so a test that presses on a label has to
    // set its box first. A label at (50, 30) with the default size gets x from 20 to 80 and y from
    // 15 to 45.
    label->setScreenRect(QRectF(label->position().x() - w / 2, label->position().y() - h / 2, w, h));
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row and fetches the columns by name.
class TestOverlayMeasure : public QObject
{
    Q_OBJECT
private:
    // Serves as the target for the simulated Shift key. The painters are called directly and get
    // no events from it.
    QWindow m_window;

    // Call it in pairs around the mouseMove under test. The modifier state is shared by the whole
    // application, so a press without its release would constrain the moves of later tests as
    // well.
    void shift(bool down)
    {
        if (down)
            QTest::keyPress(&m_window, Qt::Key_Shift, Qt::ShiftModifier);
        else
            QTest::keyRelease(&m_window, Qt::Key_Shift, Qt::NoModifier);
    }

private slots:
    // Qt Test calls this once before the first test function. The label pointer type is registered
    // so that it can travel in a QVariant, and the window is shown before a key is sent to it.
    void initTestCase()
    {
        qRegisterMetaType<Overlays::Label*>();
        m_window.show();
    }

    // The points set in the test are 50 pixels apart (a 30-40-50 triangle), and the text is 50 x
    // calibration x scale factor. With 0.1 that is 5, and with scale factor 2 it is 10. A
    // calibration of 0 or -1 means none is set: the pixel length is shown unchanged, still with
    // the mm unit.
    void singleLengthText_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<float>("scaleFactor");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("pixels") << 0.0f << 1.0f << 2 << true << "50.00mm";
        QTest::newRow("uncalibrated -1") << -1.0f << 1.0f << 2 << true << "50.00mm";
        QTest::newRow("0.1 mm per pixel") << 0.1f << 1.0f << 2 << true << "5.00mm";
        QTest::newRow("scale factor 2") << 0.1f << 2.0f << 2 << true << "10.00mm";
        QTest::newRow("no decimals") << 0.1f << 1.0f << 0 << true << "5mm";
        QTest::newRow("unit hidden") << 0.1f << 1.0f << 2 << false << "5.00";
    }
    void singleLengthText()
    {
        QFETCH(float, calibration);
        QFETCH(float, scaleFactor);
        QFETCH(int, places);
        QFETCH(bool, unit);
        QFETCH(QString, text);
        // The data object is filled before the painter is built, because the constructor takes
        // over decimal places, scale factor and unit and works out the label text. The same
        // setters called afterwards would not change the text.
        auto data = QSharedPointer<SingleLengthOverlay>::create();
        data->setPoint1(QVector2D(0, 0));
        data->setPoint2(QVector2D(30, 40));
        data->setLabelPosition(QVector2D(20, 10));
        data->setMillimetersToPixels(calibration);
        data->setScaleFactor(scaleFactor);
        data->setDecimalPlaces(places);
        data->setVisibleUnit(unit);
        SingleLengthOverlayImpl painter(data);
        QCOMPARE(painter.labels().size(), 1);
        QCOMPARE(painter.labels().first()->text(), text);
        // The painter also writes the text back to the data object, so both must agree.
        QCOMPARE(data->labelText(), text);
        QCOMPARE(painter.labels().first()->position(), QVector2D(20, 10));
    }

    // Clicks a path of 50 and 60 pixels. At 0.1 mm per pixel the segments read 5 and 6 mm and the
    // total is their sum, 11 mm.
    void multiLengthCreation()
    {
        LengthOverlayImpl painter(QStringLiteral("M"));
        painter.setTranslatedTotal(QStringLiteral("Total"));
        auto data = painter.overlay().staticCast<MultiLengthOverlay>();
        // Set on the overlay after the painter was built, which works because the calibration is
        // followed and not copied once.
        data->setMillimetersToPixels(0.1f);
        painter.startCreation();
        // A move brings the free end of the rubber band to the pointer and the press then fixes it
        // there, so the two calls belong together in this order.
        for (const QVector2D& p : {QVector2D(0, 0), QVector2D(30, 40), QVector2D(30, 100)}) {
            painter.mouseMove(p, QVector2D());
            painter.mousePress(p, false);
        }
        // The number of points is open, so single clicks do not end the creation, however many
        // there are. The double click below does.
        QVERIFY(!painter.isCreationComplete());
        painter.mousePress(QVector2D(30, 100), true);
        QVERIFY(painter.isCreationComplete());
        QVERIFY(painter.finishCreation());
        // The rubber band's free point and the double click leave no extra entry: three clicks
        // give three points.
        QCOMPARE(data->points(), (QVector<QVector2D>{{0, 0}, {30, 40}, {30, 100}}));
        const QVector<Label*> labels = painter.labels();
        // Two segment labels come first, in the order of the segments, and the total is the last
        // one.
        QCOMPARE(labels.size(), 3);
        QCOMPARE(labels[0]->text(), QStringLiteral("5.00mm"));
        QCOMPARE(labels[1]->text(), QStringLiteral("6.00mm"));
        QCOMPARE(labels[2]->text(), QStringLiteral("Total: 11.00mm"));
        // 30 across each segment from its midpoint; the total 30 beyond the last point.
        QVERIFY(near(labels[0]->position(), QVector2D(15, 20) + 30 * QVector2D(-0.8f, 0.6f)));
        // The second segment runs straight along +y from (30, 40) to (30, 100). Its midpoint is
        // (30, 70), and 30 across it, towards -x, gives (0, 70).
        QVERIFY(near(labels[1]->position(), QVector2D(0, 70)));
        // The total continues the direction of the last segment: from (30, 100) another 30 along
        // +y gives (30, 130).
        QVERIFY(near(labels[2]->position(), QVector2D(30, 130)));
        QCOMPARE(data->resultLabelText(), QStringLiteral("Total: 11.00mm"));
    }

    // Ended by a double click on the last point clicked: no segment of no
    // length, no label of its own.
    void multiLengthEndedOnItsLastPoint()
    {
        LengthOverlayImpl painter(QStringLiteral("M"));
        auto data = painter.overlay().staticCast<MultiLengthOverlay>();
        data->setMillimetersToPixels(0.1f);
        painter.startCreation();
        // The fourth point is the first press of the double click. It lands one pixel beside (30,
        // 100), as a hand does, so an exact comparison of points would not recognise it as a
        // repeat.
        for (const QVector2D& p : {QVector2D(0, 0), QVector2D(30, 40), QVector2D(30, 100), QVector2D(31, 100)}) {
            painter.mouseMove(p, QVector2D());
            painter.mousePress(p, false);
        }
        painter.mousePress(QVector2D(31, 100), true);
        QVERIFY(painter.isCreationComplete());
        QVERIFY(painter.finishCreation());
        // The earlier click wins: the list ends with (30, 100), and (31, 100) is dropped.
        QCOMPARE(data->points(), (QVector<QVector2D>{{0, 0}, {30, 40}, {30, 100}}));
        QCOMPARE(painter.labels().size(), 3);
    }

    // Contrasts two ways to end. A multi length without enough points is refused by
    // finishCreation, while a single length is complete with its second press and needs no double
    // click.
    void lengthCreationEndsInvalid()
    {
        LengthOverlayImpl painter(QStringLiteral("M"));
        painter.startCreation();
        painter.mousePress(QVector2D(5, 5), true); // a double click with too few points adds a point
        QVERIFY(!painter.isCreationComplete());
        // Two entries in the list do not make a valid measure: finishCreation still returns false
        // below, so callers have to check its result and not the number of points.
        QCOMPARE(painter.overlay().staticCast<MultiLengthOverlay>()->points().size(), 2);
        QVERIFY(!painter.finishCreation());

        SingleLengthOverlayImpl single(QStringLiteral("L"));
        single.startCreation();
        single.mouseMove(QVector2D(0, 0), QVector2D());
        single.mousePress(QVector2D(0, 0), false);
        QVERIFY(!single.isCreationComplete());
        single.mouseMove(QVector2D(30, 40), QVector2D());
        single.mousePress(QVector2D(30, 40), false);
        QVERIFY(single.isCreationComplete());
        QVERIFY(single.finishCreation());
        auto data = single.overlay().staticCast<SingleLengthOverlay>();
        QCOMPARE(data->name(), QStringLiteral("L"));
        QCOMPARE(data->point1(), QVector2D(0, 0));
        QCOMPARE(data->point2(), QVector2D(30, 40));
        // No calibration was set here, so the pixel length 50 appears as it is, with the default
        // two decimals and unit.
        QCOMPARE(data->labelText(), QStringLiteral("50.00mm"));
        QCOMPARE(single.labels().size(), 1);
    }

    // Both limits are exclusive: an end point is hit within less than 15, the segment within less
    // than 10. The rows sit right at and just inside each limit, so a change from < to <= shows up
    // here.
    void hitTolerances_data()
    {
        QTest::addColumn<QVector2D>("point");
        QTest::addColumn<int>("part");
        QTest::newRow("15 from the end") << QVector2D(-15, 0) << int(OverlayImpl::HitNone);
        QTest::newRow("14.9 from the end") << QVector2D(-14.9f, 0) << int(OverlayImpl::HitHandle);
        QTest::newRow("10 from the segment") << QVector2D(50, 10) << int(OverlayImpl::HitNone);
        QTest::newRow("9.9 from the segment") << QVector2D(50, 9.9f) << int(OverlayImpl::HitBody);
    }
    void hitTolerances()
    {
        QFETCH(QVector2D, point);
        QFETCH(int, part);
        auto data = QSharedPointer<MultiLengthOverlay>::create();
        data->setPoints({{0, 0}, {100, 0}});
        // One label position for the one segment, placed 200 away so that the label cannot answer
        // for the points tested near the line.
        data->setLabelPositions({{50, 200}});
        LengthOverlayImpl painter(data);
        QCOMPARE(painter.hitTest(point), part);
    }

    // Shift keeps the larger of the two offsets from the previous point and sets the other to
    // zero. The 60 degree pointer is about (10, 17.32) and becomes (0, 17.32), and the 30 degree
    // one becomes (17.32, 0). At exactly 45 degrees the offsets are equal and the vertical
    // direction wins.
    void shiftSnapsRubberBand_data()
    {
        QTest::addColumn<QVector2D>("pointer");
        QTest::addColumn<QVector2D>("snapped");
        const float c60 = float(std::cos(M_PI / 3)) * 20, s60 = float(std::sin(M_PI / 3)) * 20;
        QTest::newRow("60 degrees") << QVector2D(c60, s60) << QVector2D(0, s60);
        QTest::newRow("30 degrees") << QVector2D(s60, c60) << QVector2D(s60, 0);
        QTest::newRow("45 degrees") << QVector2D(10, 10) << QVector2D(0, 10);
    }
    void shiftSnapsRubberBand()
    {
        QFETCH(QVector2D, pointer);
        QFETCH(QVector2D, snapped);
        LengthOverlayImpl painter(QStringLiteral("M"));
        painter.startCreation();
        // Fixes the anchor at the origin. The last entry of the list is then the free point that
        // follows the pointer.
        painter.mousePress(QVector2D(0, 0), false);
        shift(true);
        // The modifier is looked up during the move, so the move has to lie between the two shift
        // calls.
        painter.mouseMove(pointer, QVector2D());
        shift(false);
        QVERIFY(near(painter.overlay().staticCast<MultiLengthOverlay>()->points().last(), snapped));
    }

    // First drags the label itself, then an end point of its segment, to show that a place chosen
    // by hand survives a change of the segment.
    void segmentLabelDrag()
    {
        auto data = QSharedPointer<MultiLengthOverlay>::create();
        data->setPoints({{0, 0}, {100, 0}});
        data->setLabelPositions({{50, 30}});
        LengthOverlayImpl painter(data);
        Label* label = painter.labels().first();
        box(label);
        // Inside the label's box, 5 and 2 away from its centre, and 32 from the segment, so the
        // press takes the label and not the line.
        painter.mousePress(QVector2D(55, 32), false);
        painter.mouseMove(QVector2D(70, 50), QVector2D(15, 18));
        // The label's centre goes to the pointer and the grab offset is not kept. Adding the delta
        // (15, 18) to the old place would give (65, 48) instead.
        QCOMPARE(label->position(), QVector2D(70, 50));
        painter.mouseRelease(QVector2D(70, 50));
        // The label keeps its place along and across its segment.
        painter.mousePress(QVector2D(100, 0), false);
        painter.mouseMove(QVector2D(100, 100), QVector2D(0, 100));
        // The label at (70, 50) was 20 along the segment from its midpoint (50, 0) and 50 across
        // it. Moving the end to (100, 100) turns the segment by 45 degrees and puts the midpoint
        // at (50, 50). The same 20 and 50 in the new directions give about (28.8, 99.5). The
        // offsets stay in pixels and do not grow with the segment.
        const QVector2D n = QVector2D(100, 100).normalized();
        const QVector2D a(-n.y(), n.x());
        QVERIFY(near(label->position(), QVector2D(50, 50) + 20 * n + 50 * a));
        QCOMPARE(data->labelPositions().first(), label->position());
    }

    // Tells apart which values a painter copies when it is built, which it follows later, and
    // which flow back from it to the data object. The outcome differs between a painter given a
    // data object and one that creates its own.
    void singleLengthMirroring()
    {
        // Built from a data object: decimal places, scale factor and unit are copied once.
        auto data = QSharedPointer<SingleLengthOverlay>::create();
        // The first point is left at its default, the origin, which makes the length 50.
        data->setPoint2(QVector2D(30, 40));
        data->setLabelPosition(QVector2D(15, 20));
        SingleLengthOverlayImpl painter(data);
        data->setDecimalPlaces(0);
        painter.updateLabels();
        // Had the painter followed the new decimal places, the text would be "50mm", even after
        // this explicit update.
        QCOMPARE(painter.labels().first()->text(), QStringLiteral("50.00mm"));
        // Calibration, style and z follow.
        data->setMillimetersToPixels(0.1f);
        // No updateLabels call is needed: setting the calibration refreshes the text by itself.
        QCOMPARE(painter.labels().first()->text(), QStringLiteral("5.00mm"));
        data->setZ(7);
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        // The new z arrives in the drawn line, so style and z are up to date at the time of
        // painting.
        QCOMPARE(renderer.lines().first().z, 7);
        // Geometry flows from the painter to the single object only.
        painter.mousePress(QVector2D(30, 40), false);
        painter.mouseMove(QVector2D(30, 50), QVector2D(0, 10));
        QCOMPARE(data->point2(), QVector2D(30, 50));
        data->setPoint1(QVector2D(5, 5));
        // The painter still measures from its own (0, 0) to (30, 50), about 58.31 pixels or 5.83
        // mm. From the (5, 5) just set on the data object it would be about 51.48 pixels or 5.15
        // mm.
        QCOMPARE(painter.labels().first()->text(), QStringLiteral("5.83mm"));
        // Label text by hand when automatic update is off.
        data->setLabelAutoUpdate(false);
        data->setLabelText(QStringLiteral("by hand"));
        painter.updateLabels();
        QCOMPARE(painter.labels().first()->text(), QStringLiteral("by hand"));

        // Created interactively: the three values follow.
        SingleLengthOverlayImpl created(QStringLiteral("L"));
        // This overlay belongs to the painter that made it. Values set on it before the creation
        // starts do reach the text, so 50 pixels read "50.0" with one decimal and no unit.
        auto single = created.overlay().staticCast<SingleLengthOverlay>();
        single->setDecimalPlaces(1);
        single->setVisibleUnit(false);
        created.startCreation();
        created.mouseMove(QVector2D(0, 0), QVector2D());
        created.mousePress(QVector2D(0, 0), false);
        created.mouseMove(QVector2D(30, 40), QVector2D());
        created.mousePress(QVector2D(30, 40), false);
        QVERIFY(created.finishCreation());
        QCOMPARE(single->labelText(), QStringLiteral("50.0"));
    }

    // The vertex stays at its default, the origin, so the points are the arm directions. The
    // length of the arms has no influence: 10 and 30 along the same direction give 0. Opposite
    // arms give 180, the largest angle shown here.
    void angleTexts_data()
    {
        QTest::addColumn<QVector2D>("point1");
        QTest::addColumn<QVector2D>("point2");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("right") << QVector2D(10, 0) << QVector2D(0, 10) << 2 << true << QStringLiteral("90.00\u00B0");
        QTest::newRow("45") << QVector2D(10, 0) << QVector2D(10, 10) << 2 << true << QStringLiteral("45.00\u00B0");
        QTest::newRow("plain right") << QVector2D(10, 0) << QVector2D(0, 10) << 0 << false << QStringLiteral("90");
        QTest::newRow("opposite") << QVector2D(10, 0) << QVector2D(-10, 0) << 2 << true << QStringLiteral("180.00\u00B0");
        QTest::newRow("same way") << QVector2D(10, 0) << QVector2D(30, 0) << 2 << true << QStringLiteral("0.00\u00B0");
    }
    void angleTexts()
    {
        QFETCH(QVector2D, point1);
        QFETCH(QVector2D, point2);
        QFETCH(int, places);
        QFETCH(bool, unit);
        QFETCH(QString, text);
        auto data = QSharedPointer<AngleOverlay>::create();
        data->setPoint1(point1);
        data->setPoint2(point2);
        data->setDecimalPlaces(places);
        data->setVisibleUnit(unit);
        AngleOverlayImpl painter(data);
        QCOMPARE(painter.labels().first()->text(), text);
    }

    // The arms point along 0 and 45 degrees. An arc with its ends swapped or measured from the
    // wrong axis could have the right radius and still run round the outside, so its direction is
    // sampled as well.
    void angleArcRunsInside()
    {
        auto data = QSharedPointer<AngleOverlay>::create();
        data->setPoint1(QVector2D(100, 0));
        data->setPoint2(QVector2D(100, 100));
        AngleOverlayImpl painter(data);
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        QCOMPARE(renderer.arcs().size(), 1);
        const Shapes::Arc arc = renderer.arcs().first();
        QCOMPARE(arc.radius, QVector2D(50, 50));
        // Every sample of the arc lies between the arms (0 to 45 degrees from +x).
        for (int k = 0; k <= 10; ++k) {
            // Eleven evenly spaced samples, both ends included. The division is done in float,
            // since k / 10 in integers would be 0 for nearly the whole loop.
            const float a = arc.startAngle + (arc.endAngle - arc.startAngle) * float(k) / 10;
            // The renderer's angle starts at +y: a point at angle a lies at (sin a, cos a).
            // Swapping sine and cosine in atan2 turns that into the usual direction from +x, so an
            // arc angle of 90 degrees becomes 0 and 45 stays 45.
            const double direction = std::atan2(std::cos(a), std::sin(a)) * 180 / M_PI;
            // The margin of 0.01 degrees absorbs rounding at the two ends, which lie on the arms
            // themselves.
            QVERIFY2(direction > -0.01 && direction < 45.01, qPrintable(QString::number(direction)));
        }
    }

    void angleCreationAndDrags()
    {
        AngleOverlayImpl painter;
        auto data = painter.overlay().staticCast<AngleOverlay>();
        painter.startCreation();
        // The click order is arm end, vertex, other arm end, so the second click becomes the
        // centre. The third click completes the angle without a double click.
        for (const QVector2D& p : {QVector2D(100, 0), QVector2D(0, 0), QVector2D(0, 100)}) {
            painter.mouseMove(p, QVector2D());
            painter.mousePress(p, false);
        }
        QVERIFY(painter.isCreationComplete());
        QVERIFY(painter.finishCreation());
        Label* label = painter.labels().first();
        // The label starts 30 from the vertex, on the side facing away from the opening. The arms
        // open towards (1, 1), which puts it at about (-21.2, -21.2).
        QVERIFY(near(label->position(), 30 * QVector2D(-1, -1).normalized()));
        QCOMPARE(data->labelPosition(), label->position());
        QCOMPARE(label->text(), QStringLiteral("90.00\u00B0"));

        const QVector2D before = label->position();
        painter.mousePress(QVector2D(100, 0), false);
        painter.mouseMove(QVector2D(100, 10), QVector2D(0, 10));
        painter.mouseRelease(QVector2D(100, 10));
        // Dragging an arm end changes the angle but leaves the label where it is. Dragging the
        // vertex, below, carries the label along by the same delta.
        QCOMPARE(label->position(), before);
        QCOMPARE(data->point1(), QVector2D(100, 10));
        painter.mousePress(QVector2D(0, 0), false);
        painter.mouseMove(QVector2D(5, 5), QVector2D(5, 5));
        QCOMPARE(label->position(), before + QVector2D(5, 5));
        QCOMPARE(data->pointCenter(), QVector2D(5, 5));

        // Arm ends mirrored about the vertex: the label sits on it.
        AngleOverlayImpl straight;
        straight.startCreation();
        for (const QVector2D& p : {QVector2D(-50, 0), QVector2D(0, 0), QVector2D(50, 0)}) {
            straight.mouseMove(p, QVector2D());
            straight.mousePress(p, false);
        }
        // The two arms cancel each other out, so no direction is left to push the label in. The
        // result must be the vertex and not an undefined position from dividing by a zero length.
        QVERIFY(near(straight.labels().first()->position(), QVector2D(0, 0)));
    }

    // The data object holds degrees and the renderer takes radians, so the painter has to convert:
    // 90 becomes about 1.571 and 360 about 6.283.
    void simpleArcInRadians()
    {
        auto data = QSharedPointer<SimpleArcOverlay>::create();
        data->setStartAngle(90);
        data->setEndAngle(360);
        data->setRadius(QVector2D(10, 20));
        SimpleArcOverlayImpl painter(data);
        // This overlay takes no part in hit tests, so it cannot be grabbed with the pointer.
        QCOMPARE(painter.hitTest(QVector2D(0, 20)), int(OverlayImpl::HitNone));
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        QCOMPARE(renderer.arcs().size(), 1);
        QCOMPARE(renderer.arcs().first().startAngle, 90 * 0.017453292f);
        QCOMPARE(renderer.arcs().first().endAngle, 360 * 0.017453292f);
    }

    // A rectangle becomes a square with the shorter side, and each offset keeps its sign: (30,
    // -10) gives (10, -10) and (-5, 20) gives (-5, 5). A line keeps its longer offset, and a tie
    // at 45 degrees goes to the vertical, as with lengths.
    void shiftConstrainsFigures_data()
    {
        QTest::addColumn<int>("kind"); // 0 rectangle, 1 line
        QTest::addColumn<QVector2D>("pointer");
        QTest::addColumn<QVector2D>("corner");
        QTest::newRow("square wide") << 0 << QVector2D(30, -10) << QVector2D(10, -10);
        QTest::newRow("square tall") << 0 << QVector2D(-5, 20) << QVector2D(-5, 5);
        QTest::newRow("line vertical") << 1 << QVector2D(10, 12) << QVector2D(0, 12);
        QTest::newRow("line horizontal") << 1 << QVector2D(12, 10) << QVector2D(12, 0);
        QTest::newRow("line 45") << 1 << QVector2D(10, 10) << QVector2D(0, 10);
    }
    void shiftConstrainsFigures()
    {
        QFETCH(int, kind);
        QFETCH(QVector2D, pointer);
        QFETCH(QVector2D, corner);
        std::unique_ptr<FigureOverlayImpl> painter;
        if (kind == 0)
            painter = std::make_unique<RectangleOverlayImpl>();
        else
            painter = std::make_unique<EditableLineOverlayImpl>();
        // Both kinds share one gesture: press at the first corner, drag, release. The release
        // completes the figure, unlike lengths and angles, which are placed by clicks.
        painter->startCreation();
        painter->mousePress(QVector2D(0, 0), false);
        shift(true);
        painter->mouseMove(pointer, QVector2D());
        shift(false);
        // Shift is already up here and the raw pointer is passed, yet the constrained corner
        // stays. The place comes from the last move, and the release must not recompute it.
        painter->mouseRelease(pointer);
        QVERIFY(painter->isCreationComplete());
        QVERIFY(painter->finishCreation());
        if (kind == 0)
            QCOMPARE(painter->overlay().staticCast<RectangleOverlay>()->rightBottom(), corner);
        else
            QCOMPARE(painter->overlay().staticCast<EditableLineOverlay>()->point2(), corner);
    }

    // The line is 10 long, less than the reach of a handle, so one press can be near both ends at
    // once.
    void lineHandles()
    {
        auto data = QSharedPointer<EditableLineOverlay>::create();
        data->setPoint1(QVector2D(0, 0));
        data->setPoint2(QVector2D(10, 0));
        EditableLineOverlayImpl painter(data);
        // Unselected: an end point is body, but the press grabs it (the lower index of two).
        QCOMPARE(painter.hitTest(QVector2D(4, 0)), int(OverlayImpl::HitBody));
        painter.mousePress(QVector2D(4, 0), false);
        painter.mouseMove(QVector2D(4, 5), QVector2D(0, 5));
        // The end moves by the delta and does not jump to the pointer, so it lands on (0, 5) and
        // not on (4, 5).
        QCOMPARE(data->point1(), QVector2D(0, 5));
        QCOMPARE(data->point2(), QVector2D(10, 0));
        painter.mouseRelease(QVector2D(4, 5));
        painter.setSelected(true);
        // Selection changes the answer: an end point that counts as body while unselected is
        // reported as a handle now.
        QCOMPARE(painter.hitTest(QVector2D(10, 0)), int(OverlayImpl::HitHandle));
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        // Adding up both lists keeps the check independent of whether the line itself is drawn as
        // a rectangle or as a line.
        QCOMPARE(renderer.rectangles().size() + renderer.lines().size(), 1u + 2 * 4); // line + two square handles
    }

    // The outline is what can be hit and the inside is open, with a reach of 10 on both sides of
    // it. (100, 50) is 50 from the nearest edge of the rectangle and misses, (100, 9) is 9 from
    // the top one and hits.
    void boxHits()
    {
        auto rect = QSharedPointer<RectangleOverlay>::create();
        rect->setLeftTop(QVector2D(0, 0));
        rect->setRightBottom(QVector2D(200, 100));
        RectangleOverlayImpl r(rect);
        QCOMPARE(r.hitTest(QVector2D(100, 50)), int(OverlayImpl::HitNone));
        QCOMPARE(r.hitTest(QVector2D(100, 9)), int(OverlayImpl::HitBody));

        auto ellipse = QSharedPointer<EllipseOverlay>::create();
        ellipse->setCenter(QVector2D(0, 0));
        ellipse->setRadius(QVector2D(100, 50));
        EllipseOverlayImpl e(ellipse);
        QCOMPARE(e.hitTest(QVector2D(0, 0)), int(OverlayImpl::HitNone));
        QCOMPARE(e.hitTest(QVector2D(109, 0)), int(OverlayImpl::HitBody));
        QCOMPARE(e.hitTest(QVector2D(111, 0)), int(OverlayImpl::HitNone));
        // With a horizontal radius of 5 the centre is itself within 10 of the curve, so a narrow
        // ellipse can be grabbed in its middle. The painter picks the new radius up from the data
        // object without being rebuilt.
        ellipse->setRadius(QVector2D(5, 40));
        QCOMPARE(e.hitTest(QVector2D(0, 0)), int(OverlayImpl::HitBody));
    }

    // A corner pulled past the opposite one is not swapped or clamped. Code that reads these
    // objects therefore must not assume that left is less than right or that a radius is positive.
    void cornerDraggedAcross()
    {
        auto rect = QSharedPointer<RectangleOverlay>::create();
        rect->setLeftTop(QVector2D(0, 0));
        rect->setRightBottom(QVector2D(100, 100));
        RectangleOverlayImpl r(rect);
        r.setSelected(true);
        r.mousePress(QVector2D(0, 0), false);
        r.mouseMove(QVector2D(150, 150), QVector2D(150, 150));
        r.mouseRelease(QVector2D(150, 150));
        QCOMPARE(rect->leftTop(), QVector2D(150, 150));
        QCOMPARE(rect->rightBottom(), QVector2D(100, 100));
        // The edge now runs at y = 100 from x = 100 to 150, so the hit test has to cope with
        // corners in reversed order.
        QCOMPARE(r.hitTest(QVector2D(125, 100)), int(OverlayImpl::HitBody));
        QCOMPARE(r.hitTest(QVector2D(150, 150)), int(OverlayImpl::HitHandle));
        Shapes::ShapesRenderer renderer;
        r.paint(&renderer);
        QCOMPARE(renderer.lines().size(), 4 + 4 * 4); // the outline and four handles
        // The outline's first line begins 1.5 beyond the corner at (150, 150), away from the
        // rectangle. With the corners reversed, the overlap still has to point outwards.
        QCOMPARE(renderer.lines().first().p1, QVector2D(151.5f, 150));

        auto ellipse = QSharedPointer<EllipseOverlay>::create();
        ellipse->setRadius(QVector2D(50, 50));
        EllipseOverlayImpl e(ellipse);
        e.setSelected(true);
        // The handles sit on the corners of the surrounding box, here 50 from the centre on both
        // axes and well off the curve itself.
        e.mousePress(QVector2D(-50, -50), false);
        e.mouseMove(QVector2D(100, -50), QVector2D(150, 0));
        // The dragged side is now at x = 100 and the opposite one still at 50. Half of 50 - 100
        // gives a radius of -25 about a centre at x = 75. The hit test below must work with the
        // size of the radius and ignore its sign.
        QCOMPARE(ellipse->radius(), QVector2D(-25, 50));
        QCOMPARE(e.hitTest(QVector2D(75 + 25, 0)), int(OverlayImpl::HitBody));
    }

    // A display line: a point right on it is no hit, and a press with a drag leaves it unchanged.
    void simpleLine()
    {
        auto data = QSharedPointer<SimpleLineOverlay>::create();
        data->setPoint2(QVector2D(100, 0));
        Overlay::Styles styles = data->style();
        // The list is a copy, so it goes back through setStyle. The dash is set in each entry,
        // whichever one the painter uses.
        for (auto& s : styles)
            s.lineType = Qt::DashLine;
        data->setStyle(styles);
        SimpleLineOverlayImpl painter(data);
        QCOMPARE(painter.hitTest(QVector2D(50, 0)), int(OverlayImpl::HitNone));
        painter.mousePress(QVector2D(50, 0), false);
        painter.mouseMove(QVector2D(60, 0), QVector2D(10, 0));
        QCOMPARE(data->point2(), QVector2D(100, 0));
        Shapes::ShapesRenderer renderer;
        painter.paint(&renderer);
        QCOMPARE(renderer.lines().size(), 1);
        // The dash from the style does not reach the drawn line, whose stipple period stays zero.
        QCOMPARE(renderer.lines().first().stipplePeriod, 0.0f);
    }

    void perKindVisibility()
    {
        OverlayItem host;
        auto single = QSharedPointer<SingleLengthOverlay>::create();
        auto multi = QSharedPointer<MultiLengthOverlay>::create();
        host.setOverlays({single, multi});
        // Concerns single lengths and leaves multi lengths visible, though both are lengths.
        host.setLengthVisible(false);
        QVERIFY(!single->visible());
        QVERIFY(multi->visible());
        host.setAllVisible(true);
        host.setMultiLengthVisible(false);
        // The single length reads hidden here too, although setAllVisible(true) came in between.
        // Do not count on these two calls to bring one kind back while hiding the other.
        QVERIFY(!single->visible());
        QVERIFY(!multi->visible());
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included below, after the class, or the test will not link.
KALVORA_TEST_MAIN(TestOverlayMeasure)
#include "test_overlaymeasure.moc"
