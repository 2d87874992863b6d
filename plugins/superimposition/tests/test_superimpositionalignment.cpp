// Tracings aligned in a real 2D view under Xvfb: checked with the view's own
// rotation, pos and mapping of points between its images.
#include "superimpositionadjustment.h"
#include "superimpositionalignment.h"
#include "superimpositionfitting.h"
#include "ctestenvironment.h"

#include "layout/clayout.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QLineF>
#include <QMap>
#include <QTransform>
#include <QtTest>

using kalvora::SAlignmentTarget;

namespace {

// The content does not matter to the tests, only the size.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    return image;
}

// The key given here is the one by which the tests later set and read the picture's position,
// rotation and scale.
void addPicture(viewdeck::CView2D* view, const QString& key, const QSize& size)
{
    view->addImage(viewdeck::SImageFileInfo {QStringLiteral("Cephalo_Lateral"), key, QString()},
                   picture(size.width(), size.height()), viewdeck::CView2D::KeepTransform);
}

// The reference's landmarks turned by `degrees` about (200, 150) and shifted.
SAlignmentTarget movedCopy(const SAlignmentTarget& reference, const QString& key, float degrees, QPointF shift)
{
    // QTransform applies the last call to a point first: move the centre to zero, turn, then move
    // back with the shift added. With a shift of (25, -15) the centre (200, 150) ends at (225,
    // 135) whatever the angle.
    QTransform t;
    t.translate(200 + shift.x(), 150 + shift.y());
    t.rotate(degrees);
    t.translate(-200, -150);
    SAlignmentTarget copy {key, QString(), QStringLiteral("background_") + key, true, t.map(reference.origin),
                           t.map(reference.pointA), t.map(reference.pointB)};
    return copy;
}

// The targets hold QPointF, while the view maps float vectors.
QVector2D vec(QPointF p) { return QVector2D(float(p.x()), float(p.y())); }

} // namespace

// Each test that needs a view creates its own widget and pictures, so no position or scale carries
// over from one test to the next.
class TestSuperimpositionAlignment : public QObject
{
    Q_OBJECT

private slots:
    // Results start at 0 and stay below 360, so a full turn gives 0 and -10 gives 350.
    void normalising_data()
    {
        QTest::addColumn<float>("angle");
        QTest::addColumn<float>("normal");
        QTest::newRow("inside") << 10.0f << 10.0f;
        QTest::newRow("370") << 370.0f << 10.0f;
        QTest::newRow("negative") << -10.0f << 350.0f;
        QTest::newRow("half turn") << 540.0f << 180.0f;
        QTest::newRow("full turn") << 360.0f << 0.0f;
        // Two negative turns: adding 360 just once would still leave -360.
        QTest::newRow("-720") << -720.0f << 0.0f;
    }
    void normalising()
    {
        QFETCH(float, angle);
        QFETCH(float, normal);
        QCOMPARE(kalvora::normalizeAngle(angle), normal);
    }

    // The second tracing is the first turned by 10 degrees and shifted, the
    // first an incomplete data set: the reference is the second target.
    void alignment_data()
    {
        QTest::addColumn<float>("referenceRotation");
        QTest::addColumn<float>("turn");
        QTest::addColumn<float>("expected");
        // The expected angle is the reference's rotation minus the turn of the copy, brought into
        // one turn: 0 + 10 = 10, then 350 + 20 = 370, which gives 10, and 30 - 10 = 20.
        QTest::newRow("plus 10") << 0.0f << -10.0f << 10.0f;
        QTest::newRow("350 and 20") << 350.0f << -20.0f << 10.0f;
        QTest::newRow("minus 10") << 30.0f << 10.0f << 20.0f;
    }
    void alignment()
    {
        QFETCH(float, referenceRotation);
        QFETCH(float, turn);
        QFETCH(float, expected);
        viewdeck::CWidget widget;
        widget.resize(800, 600);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        QVERIFY(view);
        // Each tracing has its X-ray under the same key with "background_" in front. The photo
        // belongs to the moved tracing alone.
        for (const char* key : {"skipped", "background_skipped", "ref", "background_ref", "moved", "background_moved",
                                "photo"})
            addPicture(view, QString::fromLatin1(key), QSize(400, 300));
        // The reference gets a rotation and position of its own, so the test can tell an alignment
        // relative to it from one that starts at zero, and can see that it stays put.
        view->setRotation(referenceRotation, QStringLiteral("ref"));
        view->setPos(QVector2D(12, -7), QStringLiteral("ref"));
        // A value that no alignment in the table produces, so any change to the skipped tracing
        // would show.
        view->setRotation(77.0f, QStringLiteral("skipped"));

        const SAlignmentTarget reference {QStringLiteral("ref"), QString(), QStringLiteral("background_ref"), true,
                                          QPointF(180, 120), QPointF(90, 60), QPointF(310, 100)};
        SAlignmentTarget moved = movedCopy(reference, QStringLiteral("moved"), turn, QPointF(25, -15));
        moved.photoKey = QStringLiteral("photo");
        // Keeps the reference's valid points, so that only the complete flag can be what rules it
        // out.
        SAlignmentTarget skipped = reference;
        skipped.imageKey = QStringLiteral("skipped");
        skipped.backgroundKey = QStringLiteral("background_skipped");
        skipped.complete = false;
        // The photo is later checked by how far it moved, which needs its starting position.
        const QVector2D photoBefore = view->pos(QStringLiteral("photo"));

        // The result is the index of the target used as reference: 0 is incomplete, so the first
        // complete one is 1.
        QCOMPARE(kalvora::alignTracings(view, {skipped, reference, moved}), 1);

        // Incomplete targets are left as they are, and the reference itself does not move either.
        QCOMPARE(view->rotation(QStringLiteral("skipped")), 77.0f);
        QCOMPARE(view->rotation(QStringLiteral("ref")), referenceRotation);
        QCOMPARE(view->pos(QStringLiteral("ref")), QVector2D(12, -7));
        QVERIFY2(qAbs(view->rotation(QStringLiteral("moved")) - expected) < 1e-3f,
                 qPrintable(QString::number(view->rotation(QStringLiteral("moved")))));
        // X-ray and photo take over the tracing's final rotation.
        QCOMPARE(view->rotation(QStringLiteral("background_moved")), view->rotation(QStringLiteral("moved")));
        QCOMPARE(view->rotation(QStringLiteral("photo")), view->rotation(QStringLiteral("moved")));
        // The reference origin, mapped into the moved tracing, lands on its origin.
        const QVector<QVector2D> mapped = view->mapPointsToImage({vec(reference.origin)}, QStringLiteral("ref"),
                                                                 QStringLiteral("moved"));
        QCOMPARE(mapped.size(), 1);
        // Half a pixel of the image is allowed for rounding in the mapping.
        QVERIFY2((mapped.first() - vec(moved.origin)).length() < 0.5f,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                .arg(mapped.first().x())
                                .arg(mapped.first().y())
                                .arg(moved.origin.x())
                                .arg(moved.origin.y())));
        // The line A-B runs the same way on screen: mapped back it keeps its direction.
        const QVector<QVector2D> line = view->mapPointsToImage({vec(reference.pointA), vec(reference.pointB)},
                                                               QStringLiteral("ref"), QStringLiteral("moved"));
        QCOMPARE(line.size(), 2);
        const QLineF onMoved(line.at(0).toPointF(), line.at(1).toPointF());
        // angleTo() gives values from 0 to 360, so a deviation of -0.02 degrees comes out as
        // 359.98. The second comparison accepts that side.
        QVERIFY(qAbs(onMoved.angleTo(QLineF(moved.pointA, moved.pointB))) < 0.05
                || qAbs(onMoved.angleTo(QLineF(moved.pointA, moved.pointB)) - 360.0) < 0.05);
        // Photo and X-ray move with the tracing.
        const QVector2D shift = view->pos(QStringLiteral("moved"));
        // The X-ray must end at the tracing's own position, whereas the photo is compared by the
        // distance it travelled.
        QCOMPARE(view->pos(QStringLiteral("background_moved")), shift);
        QCOMPARE(view->pos(QStringLiteral("photo")) - photoBefore, shift);
    }

    // Calibrations 0.1 and 0.11: the second tracing at 1.1 times the
    // earliest one's scale, its photo and X-ray by the same ratio.
    void calibrationScale()
    {
        viewdeck::CWidget widget;
        widget.resize(800, 600);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        for (const char* key : {"early", "background_early", "late", "background_late", "photo", "nocal"})
            addPicture(view, QString::fromLatin1(key), QSize(400, 300));
        // The ratio 0.11 / 0.1 = 1.1 is what the later tracing's scale must follow. The zero set
        // below stands for an image without calibration, which keeps its scale.
        view->setCalValue(0.1f, QStringLiteral("early"));
        view->setCalValue(0.11f, QStringLiteral("late"));
        view->setCalValue(0.0f, QStringLiteral("nocal"));
        view->setScale(0.8f, QStringLiteral("early"));
        // Deliberately not the matching scale: going from 0.5 to 0.88 is a factor of 1.76, which
        // the photo at 1.0 has to follow.
        view->setScale(0.5f, QStringLiteral("late"));
        view->setScale(0.5f, QStringLiteral("background_late"));
        view->setScale(1.0f, QStringLiteral("photo"));

        SSimulationDataItem first;
        first.recordset.setRecordsetKey(kalvora::SRecordsetKey(QDate(2024, 2, 1), 1));
        first.imageKey = QStringLiteral("early");
        SSimulationDataItem second;
        second.recordset.setRecordsetKey(kalvora::SRecordsetKey(QDate(2025, 2, 1), 1));
        second.imageKey = QStringLiteral("late");
        // The plan shares the 2025 visit but has its own date, 5 January 2024, which lies before
        // the first visit of 1 February 2024. It is expected to win as the earliest, so the plan's
        // date counts rather than that of its visit.
        SSimulationDataItem plan = second;
        plan.vtosto = kalvora::CRecordsetVTOSTO(QStringLiteral("Plan"), QDateTime(QDate(2024, 1, 5), QTime(9, 0)),
                                                QDateTime());
        plan.imageKey = QStringLiteral("plan");
        // The later visit is listed first, so the answer cannot simply be the first element.
        QCOMPARE(kalvora::earliestDataSetKey({second, first}), QStringLiteral("early"));
        QCOMPARE(kalvora::earliestDataSetKey({second, first, plan}), QStringLiteral("plan"));
        // No data sets give an empty key.
        QVERIFY(kalvora::earliestDataSetKey({}).isEmpty());

        // The reference stands last, so its place in the list must not matter. The second entry
        // has no image, and the third names an X-ray that was not added to the view; neither may
        // disturb the others. The points stay empty because scaling does not need them.
        const QVector<SAlignmentTarget> targets = {
            {QStringLiteral("late"), QStringLiteral("photo"), QStringLiteral("background_late"), true, {}, {}, {}},
            {QString(), QString(), QStringLiteral("background_"), false, {}, {}, {}},
            {QStringLiteral("nocal"), QString(), QStringLiteral("background_nocal"), true, {}, {}, {}},
            {QStringLiteral("early"), QString(), QStringLiteral("background_early"), true, {}, {}, {}}};
        // This scale was not set by the test, so it is read first to compare with later.
        const float nocalScale = view->scale(QStringLiteral("nocal"));
        kalvora::scaleToCalibration(view, QStringLiteral("early"), targets);
        // 0.8 x 0.11 / 0.1 = 0.88, and the X-ray gets the same.
        QVERIFY(qAbs(view->scale(QStringLiteral("late")) - 0.88f) < 1e-5f);
        QVERIFY(qAbs(view->scale(QStringLiteral("background_late")) - 0.88f) < 1e-5f);
        // 1.0 x 0.88 / 0.5 = 1.76: the photo keeps its ratio to the tracing.
        QVERIFY(qAbs(view->scale(QStringLiteral("photo")) - 1.76f) < 1e-5f);
        QCOMPARE(view->scale(QStringLiteral("early")), 0.8f);
        QCOMPARE(view->scale(QStringLiteral("nocal")), nocalScale);

        // A pan of the selected image carries the others; a zoom step scales
        // the others to its calibration and its own X-ray with it.
        view->setSelectedImage(QStringLiteral("early"));
        const QVector2D latePos = view->pos(QStringLiteral("late"));
        const QVector2D earlyPos = view->pos(QStringLiteral("early"));
        // Only the other images are shifted. The selected one is expected to stay, since the view
        // moves that one itself during a pan.
        kalvora::followSelectedPan(view, QVector2D(5, 5));
        QCOMPARE(view->pos(QStringLiteral("late")), latePos + QVector2D(5, 5));
        QCOMPARE(view->pos(QStringLiteral("early")), earlyPos);
        // Set apart from the tracing's scale, so that adding the step and multiplying by a ratio
        // give different results.
        view->setScale(1.0f, QStringLiteral("background_early"));
        view->setScale(0.9f, QStringLiteral("early")); // the view's own step of 0.1
        // The selected image is already at its new scale when the call is made; the step is passed
        // along with it.
        kalvora::followSelectedZoom(view, 0.1f, targets);
        // 0.9 x 1.1 = 0.99 for the later tracing. Its photo grows from 1.76 by 0.99 / 0.88 to
        // 1.98.
        QVERIFY(qAbs(view->scale(QStringLiteral("late")) - 0.99f) < 1e-5f);
        QVERIFY(qAbs(view->scale(QStringLiteral("photo")) - 1.98f) < 1e-5f);
        // The step is added, 1.0 + 0.1 = 1.1; the ratio 0.9 / 0.8 would have given 1.125.
        QVERIFY(qAbs(view->scale(QStringLiteral("background_early")) - 1.1f) < 1e-5f);
    }

    // X-ray and photo follow each manipulator step; the reset takes it all back.
    void manualSteps()
    {
        viewdeck::CWidget widget;
        widget.resize(800, 600);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        for (const char* key : {"ceph", "background_ceph", "photo"})
            addPicture(view, QString::fromLatin1(key), QSize(400, 300));
        // Tracing and X-ray share one scale and the photo has twice that, which the zoom step
        // below relies on.
        view->setScale(0.5f, QStringLiteral("ceph"));
        view->setScale(0.5f, QStringLiteral("background_ceph"));
        view->setScale(1.0f, QStringLiteral("photo"));
        const SAlignmentTarget target {QStringLiteral("ceph"), QStringLiteral("photo"),
                                       QStringLiteral("background_ceph"), true, {}, {}, {}};
        // What each image looked like before the steps, to compare with after the undo.
        struct SState { QVector2D pos; float rotation = 0.0f; float scale = 0.0f; };
        QMap<QString, SState> before;
        for (const QString& key : view->getImages())
            before.insert(key, {view->pos(key), view->rotation(key), view->scale(key)});

        // Starts at zero and is passed to each step, which adds its own amount. The undo needs
        // nothing but these sums.
        kalvora::SImageAdjustment adjustment;
        for (int i = 0; i < 2; ++i) {
            // The view moves the tracing itself; the step follows.
            view->setPos(view->pos(QStringLiteral("ceph")) + QVector2D(10, -5), QStringLiteral("ceph"));
            kalvora::followMove(view, target, QVector2D(10, -5), adjustment);
        }
        // Two steps of (10, -5) add up to (20, -10), and both followers have moved by the same
        // amount.
        QCOMPARE(adjustment.dx, 20.0f);
        QCOMPARE(adjustment.dy, -10.0f);
        QCOMPARE(view->pos(QStringLiteral("background_ceph")), before.value("background_ceph").pos + QVector2D(20, -10));
        QCOMPARE(view->pos(QStringLiteral("photo")), before.value("photo").pos + QVector2D(20, -10));
        // 30 + 340 = 370: the images show 10 degrees, while the adjustment keeps the plain sum.
        for (float angle : {30.0f, 340.0f}) {
            view->setRotation(kalvora::normalizeAngle(view->rotation(QStringLiteral("ceph")) + angle),
                              QStringLiteral("ceph"));
            kalvora::followRotation(view, target, angle, adjustment);
        }
        QCOMPARE(adjustment.rotation, 370.0f);
        QVERIFY(qAbs(view->rotation(QStringLiteral("background_ceph")) - 10.0f) < 1e-3f);
        QVERIFY(qAbs(view->rotation(QStringLiteral("photo")) - 10.0f) < 1e-3f);
        // The photo at twice the X-ray's scale grows twice as fast.
        view->setScale(view->scale(QStringLiteral("ceph")) + 0.1f, QStringLiteral("ceph"));
        kalvora::followZoom(view, target, 0.1f, adjustment);
        // The step is scaled by the photo's ratio to the tracing: 1.0 + 0.1 x 1.0 / 0.5 = 1.2. The
        // X-ray takes the step as it is, 0.5 + 0.1 = 0.6.
        QVERIFY(qAbs(view->scale(QStringLiteral("photo")) - 1.2f) < 1e-5f);
        QVERIFY(qAbs(view->scale(QStringLiteral("background_ceph")) - 0.6f) < 1e-5f);

        // Unlike the follow calls, this moves the tracing as well. Taking 370 from the shown 10
        // degrees gives -360, which is 0 again once normalised.
        kalvora::undoAdjustment(view, target, adjustment);
        for (const QString& key : view->getImages()) {
            QVERIFY2((view->pos(key) - before.value(key).pos).length() < 1e-3f, qPrintable(key));
            QVERIFY2(qAbs(view->rotation(key) - before.value(key).rotation) < 1e-3f, qPrintable(key));
            QVERIFY2(qAbs(view->scale(key) - before.value(key).scale) < 1e-5f
                         || key == QLatin1String("photo"), qPrintable(key));
        }
    }

    // A target left at its defaults is not complete, so there is no reference to align to.
    void nothingComplete()
    {
        SAlignmentTarget target;
        // The result is -1 instead of an index, and a null view is accepted here.
        QCOMPARE(kalvora::alignTracings(nullptr, {target}), -1);
        viewdeck::CWidget widget;
        widget.resize(400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        // The same answer with a real view and more than one target.
        QCOMPARE(kalvora::alignTracings(view, {target, target}), -1);
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionAlignment)
#include "test_superimpositionalignment.moc"
