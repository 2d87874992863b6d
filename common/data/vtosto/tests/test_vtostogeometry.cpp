// The treatment-simulation geometry without a view: the two tables' records,
// the overlay set, jaw outline splitting and the hard-tissue movement, on a
// small definition registry of its own.
#include "ctestenvironment.h"
#include "ctaginforeader.h"
#include "ctaginfowriter.h"
#include "ctagmanager.h"
#include "tag/ctaginfo.h"
#include "warpinghistorytag.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "logcapture.h"
#include "vtostofixture.h"

#include <QBuffer>
#include <QtTest>

#include <memory>
#include <type_traits>

using kalvora::CVtoStoMovement;
using kalvora::CVtoStoOverlay;
using kalvora::SVtoStoOutline;
using kalvora::CTagTransform;
using kalvora::CTagWarpingHistory;
using kalvora::CTagWarpingHistoryList;
using namespace vtostotest;

// Lets the type be carried in a QVariant; the declaration has to stand at global scope, outside
// the anonymous namespace below.
Q_DECLARE_METATYPE(QVector<QVector2D>)

namespace {

// Keeps the order of the records, so the tests compare piece lists as sequences; an unnamed record
// contributes an empty string.
QStringList namesOf(const QVector<viewdeck::SOverlayInfo>& records)
{
    QStringList names;
    for (const viewdeck::SOverlayInfo& r : records)
        names << r.strName;
    return names;
}

// A record without points reads as (0, 0) through value(0) instead of asserting, so a missing
// landmark shows up as a wrong position, not as a crash.
QVector2D pointOf(CVtoStoOverlay& set, const QString& name) { return set.findOverlay(name).points.value(0); }

// Positions are floats that may have passed through sine and cosine, hence a tolerance of a
// thousandth of a pixel instead of equality.
bool near(QVector2D a, QVector2D b) { return (a - b).length() < 1e-3f; }

} // namespace

// Each test builds its own overlay set and movement, so no test depends on the positions another
// one left behind. What they share is the definition registry and the settings, which the slots
// below put into the common store for the whole run. Slots ending in _data supply the rows for the
// slot of the same name.
class TestVtoStoGeometry : public QObject
{
    Q_OBJECT

    std::unique_ptr<kalvora::CAnalysisData> m_registry;
    // Held by value and handed to the common store by address, so it has to outlive each test that
    // looks settings up there.
    kalvora::CSettingData m_settings {nullptr};

    // The steps depend on each other: the profile splines are first broken up into landmarks, then
    // the constructed landmarks are completed, and the jaw outlines are built last. If a landmark
    // is missing, the set comes back without outlines and findOutline gives an empty name.
    CVtoStoOverlay builtSet()
    {
        CVtoStoOverlay set;
        // Set before buildOverlays, because the lines that cut the jaw outlines take their length
        // from the image height.
        set.setImageSize(QSize(1000, 1000));
        set.setPixelSpacing(0.1f, 0.1f);
        set.setSimulationOverlays(tracing());
        set.extractProfileLandmarks();
        // More than a check: it also computes and adds constructed landmarks that are still
        // absent, so it has to run before the outlines are built.
        if (set.hasAllLandmarks())
            set.buildOverlays();
        return set;
    }

private slots:
    // The test object owns the registry; the store is only given the raw pointer. Both pointers
    // must be in place before the first overlay set is made, as the analysis definitions come from
    // there.
    void initTestCase()
    {
        m_registry.reset(registry());
        kalvora::CCommonstore::getInstance().setAnalysisData(m_registry.get());
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    // Takes both pointers out while their objects still exist, so the store is not left pointing
    // into a destroyed test object.
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    }

    // ---- records ----

    void recordsFromTheServerForm()
    {
        // Checked at compile time: if the local alias ever became a separate struct, the build
        // would stop here rather than a conversion going wrong at run time.
        static_assert(std::is_same<SVtoStoControlPoint, kpquellarclient::zezedor::SVTOSTOControlPointInfo>::value,
                      "one representation");
        // The first entry leaves out type and part to show their defaults of 0, and "A" comes
        // twice to show that the parser keeps duplicates and their order.
        const SVtoStoControlPoint point = SVtoStoControlPoint::fromJson(parse(
            R"({"controlPointLandmarkName":"UIT","rotateCenterLandmarkName":"UIA",
                "affectedLandmarks":[{"name":"A"},{"name":"B","type":2,"part":1},{"name":"A"}]})"));
        QCOMPARE(point.affectedLandmarks.size(), 3);
        QCOMPARE(point.affectedLandmarks.at(0).type, 0);
        QCOMPARE(point.affectedLandmarks.at(0).part, 0);
        QCOMPARE(point.affectedLandmarks.at(1).part, 1);
        QCOMPARE(point.affectedLandmarks.at(2).name, QStringLiteral("A"));
        // An absent array is read as an empty list, not as an error.
        QVERIFY(SVtoStoControlPoint::fromJson(parse(R"({"controlPointLandmarkName":"X"})")).affectedLandmarks.isEmpty());

        // Two ratios for the same landmark: the first gives x and y and omits userUpdated, the
        // second does the reverse.
        const SVtoStoSetting setting = SVtoStoSetting::fromJson(parse(
            R"({"raceName":"R","className":"Class I","landmarkName":"UIT",
                "softTissueLandmarkMovements":[{"name":"Ls","x":0.5,"y":1},{"name":"Ls","userUpdated":true}]})"));
        QCOMPARE(setting.softTissueLandmarkMovements.size(), 2);
        // A missing userUpdated in the server's form reads as false, while a record constructed in
        // code starts with true, as checked below. Code that fills such a record by hand must
        // therefore set the flag itself if it wants false.
        QVERIFY(!setting.softTissueLandmarkMovements.at(0).userUpdated);
        QVERIFY(setting.softTissueLandmarkMovements.at(1).userUpdated);
        QCOMPARE(setting.softTissueLandmarkMovements.at(0).x, 0.5);
        QVERIFY(SVtoStoSoftTissueMovement().userUpdated);
        QCOMPARE(SVtoStoSoftTissueMovement().x, 0.0);
    }

    // ---- overlay set ----

    void overlaySetFromTheEngine()
    {
        CVtoStoOverlay set;
        set.setSimulationOverlays(tracing());
        // Lookup ignores letter case, but the record returned keeps the spelling it was stored
        // with.
        QCOMPARE(set.findOverlay(QStringLiteral("pronasale")).strName, QStringLiteral("Pronasale"));
        // A failed lookup gives a record with an empty name; that is how the callers here detect
        // it.
        QVERIFY(set.findOverlay(QStringLiteral("Nowhere")).strName.isEmpty());
        // The constructed landmark of "Ricketts" comes with the given ones.
        QVERIFY(near(pointOf(set, QStringLiteral("Mid incisor")), QVector2D(310, 500)));
        // Exactly one record more than was passed in: the constructed "Mid incisor". Given
        // landmarks are neither dropped nor doubled.
        QCOMPARE(set.getOverlays().size(), tracing().size() + 1);

        // Updates existing records only. "PRONASALE" matches "Pronasale" and replaces the whole
        // record, spelling included, while "Unknown" has no counterpart and is left out instead of
        // being appended.
        set.applyOverlays({landmark(QStringLiteral("PRONASALE"), {1, 2}), landmark(QStringLiteral("Unknown"), {3, 4})});
        QCOMPARE(set.findOverlay(QStringLiteral("Pronasale")).strName, QStringLiteral("PRONASALE"));
        QCOMPARE(pointOf(set, QStringLiteral("Pronasale")), QVector2D(1, 2));
        QVERIFY(set.findOverlay(QStringLiteral("Unknown")).strName.isEmpty());
    }

    void profileLandmarks()
    {
        CVtoStoOverlay set;
        // Placed at (0, 0) on purpose, so that the position taken from the profile can be told
        // from the old one.
        QVector<viewdeck::SOverlayInfo> overlays = {landmark(QStringLiteral("Subnasale"), {0, 0})};
        // Points and texts belong together by index, and the landmark name is the part of the text
        // before the bar. The four texts cover a landmark that exists already, a new one, an empty
        // name and a text without a bar.
        overlays << spline(QStringLiteral("Upper profile"), {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
                           {QStringLiteral("Subnasale|Sn"), QStringLiteral("Pronasale|Pn"), QStringLiteral("|x"),
                            QStringLiteral("no bar")});
        // Two points but one text: the pairing by index would be uncertain, so the whole spline is
        // passed over and not even "Lower lip" is extracted.
        overlays << spline(QStringLiteral("Lower profile"), {{5, 5}, {6, 6}}, {QStringLiteral("Lower lip|LL")});
        set.setOverlays(overlays, QStringLiteral("Plain"));
        set.extractProfileLandmarks();
        // Taken from the first key point, (1, 1). The record at (0, 0) is overwritten, so no
        // second "Subnasale" appears.
        QCOMPARE(pointOf(set, QStringLiteral("Subnasale")), QVector2D(2 - 1, 1)); // replaced in place
        QCOMPARE(set.findOverlay(QStringLiteral("Subnasale")).type, viewdeck::OverlayLandmark);
        QCOMPARE(pointOf(set, QStringLiteral("Pronasale")), QVector2D(2, 2));
        // A text with an empty name still yields a landmark, stored without a name; a text with no
        // bar at all yields none.
        QCOMPARE(namesOf(set.getOverlays()).count(QString()), 1);            // "|x"
        QVERIFY(set.findOverlay(QStringLiteral("no bar")).strName.isEmpty());
        QVERIFY(set.findOverlay(QStringLiteral("Lower lip")).strName.isEmpty()); // 2 points, 1 text
    }

    void allLandmarks()
    {
        // A missing traced landmark stops the check.
        CVtoStoOverlay missing;
        QVector<viewdeck::SOverlayInfo> overlays = tracing();
        // Runs from the end so that removing an entry does not shift the indexes still to be
        // visited.
        for (int i = overlays.size() - 1; i >= 0; --i)
            if (overlays.at(i).strName == QLatin1String("Pogonion"))
                overlays.remove(i);
        missing.setOverlays(overlays, QStringLiteral("Plain"));
        // Remembered to show that a failed check leaves the set as it was, without adding
        // constructed landmarks halfway.
        const int before = missing.getOverlays().size();
        QVERIFY(!missing.hasAllLandmarks());
        QCOMPARE(missing.getOverlays().size(), before);

        // A missing constructed landmark is computed and added.
        CVtoStoOverlay plain;
        // With the analysis "Plain" the constructed landmark is not computed on setting the
        // overlays, which leaves the work to hasAllLandmarks.
        plain.setOverlays(tracing(), QStringLiteral("Plain"));
        QVERIFY(plain.findOverlay(QStringLiteral("Mid incisor")).strName.isEmpty());
        QVERIFY(plain.hasAllLandmarks());
        QVERIFY(near(pointOf(plain, QStringLiteral("Mid incisor")), QVector2D(310, 500)));
    }

    void softTissueOutline()
    {
        // The landmarks are given out of order and the stored profile has one unrelated key point,
        // (9, 9). The result must follow the anatomical order, top to bottom, and drop that old
        // point.
        CVtoStoOverlay set;
        set.setOverlays({landmark(QStringLiteral("Subnasale"), {3, 3}), landmark(QStringLiteral("Glabella"), {1, 1}),
                         landmark(QStringLiteral("Pronasale"), {2, 2}),
                         spline(QStringLiteral("Upper profile"), {{9, 9}})},
                        QStringLiteral("Plain"));
        const viewdeck::SOverlayInfo profile = set.getSoftTissueOutline(QStringLiteral("Upper profile"));
        QCOMPARE(profile.type, viewdeck::OverlaySpline);
        QCOMPARE(profile.points, QVector<QVector2D>({{1, 1}, {2, 2}, {3, 3}}));
        // The texts are rebuilt as name, bar and abbreviation, the same form
        // extractProfileLandmarks reads. Profile landmarks absent from the set are skipped, so
        // three entries are enough.
        QCOMPARE(profile.texts, QVector<QString>({"Glabella|G", "Pronasale|Pn", "Subnasale|Sn"}));
        // The call also writes the result back: the stored spline has grown from one key point to
        // three.
        QCOMPARE(set.findOverlay(QStringLiteral("Upper profile")).points.size(), 3);
        // Without a stored record of that name there is nothing to rebuild, and an empty record
        // comes back.
        QVERIFY(set.getSoftTissueOutline(QStringLiteral("Lower profile")).strName.isEmpty());

        // Must exist before the call below, since it collects what is logged from here on. An
        // unknown profile name is reported in the log, unlike a known profile that simply is not
        // in the set.
        CLogCapture log({QStringLiteral("common")});
        QVERIFY(set.getSoftTissueOutline(QStringLiteral("Side profile")).strName.isEmpty());
        QVERIFY2(log.lines().join('\n').contains(QStringLiteral("kalvora::CVtoStoOverlay::getSoftTissueOutline")),
                 qPrintable(log.lines().join('\n')));
        log.clear();
        // No points: the call logs the failed condition and returns a null rectangle, so a caller
        // has to be ready for an empty result.
        QCOMPARE(CVtoStoOverlay::extractBoundingBox({}), QRectF());
        QVERIFY(log.lines().join('\n').contains(QStringLiteral("vecPoint.count() > 0")));
        // Minimum and maximum are taken per axis: x runs from -1 to 3 and y from 0 to 8, although
        // no single point is a corner.
        QCOMPARE(CVtoStoOverlay::extractBoundingBox({{3, 4}, {-1, 8}, {2, 0}}), QRectF(QPointF(-1, 0), QPointF(3, 8)));
    }

    // ---- jaw outline splitting ----

    void splitting_data()
    {
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QStringList>("firstPart");
        QTest::addColumn<QStringList>("secondPart");
        QTest::addColumn<int>("cutPoints");
        // Two crossings cut an outline into three pieces, numbered from 1 along the outline. The
        // middle piece forms the first part, the two outer ones the second part.
        QTest::newRow("maxilla, two crossings") << "Maxilla" << QStringList {"Maxilla.2.anterior"}
                                                << QStringList {"Maxilla.1.posterior", "Maxilla.3.anterior"} << 2;
        QTest::newRow("symphysis, two crossings") << "Symphysis" << QStringList {"Symphysis.2.anterior"}
                                                  << QStringList {"Symphysis.1.posterior", "Symphysis.3.anterior"} << 2;
        // The third cut point comes on top of the two crossings and does not cut the outline
        // again: there are still three pieces, and the crossings keep indexes 0 and 1.
        QTest::newRow("mandible, its distal molar point added") << "Mandible" << QStringList {"Mandible.2.anterior"}
                                                   << QStringList {"Mandible.1.posterior", "Mandible.3.anterior"} << 3;
    }
    void splitting()
    {
        QFETCH(QString, outline);
        QFETCH(QStringList, firstPart);
        QFETCH(QStringList, secondPart);
        QFETCH(int, cutPoints);
        CVtoStoOverlay set = builtSet();
        const SVtoStoOutline found = set.findOutline(outline);
        QCOMPARE(found.name, outline);
        QCOMPARE(namesOf(found.firstPartPieces), firstPart);
        QCOMPARE(namesOf(found.secondPartPieces), secondPart);
        QCOMPARE(found.firstPartCutPoints.size(), cutPoints);
        // Both parts start with identical cut points. A movement shifts only the first part's
        // copy, so the distance between the two copies later describes the gap.
        QCOMPARE(found.firstPartCutPoints, found.secondPartCutPoints);
        // The middle piece runs from the first crossing to the second.
        const viewdeck::SOverlayInfo middle = found.firstPartPieces.first();
        QCOMPARE(middle.points.first(), found.firstPartCutPoints.at(0));
        QCOMPARE(middle.points.last(), found.firstPartCutPoints.at(1));
        // The pieces join without a gap before any movement: the posterior piece ends at crossing
        // 0, where the middle one begins, and the last piece starts at crossing 1.
        QCOMPARE(found.secondPartPieces.first().points.last(), found.firstPartCutPoints.at(0));
        QCOMPARE(found.secondPartPieces.last().points.first(), found.firstPartCutPoints.at(1));
        QCOMPARE(middle.type, viewdeck::OverlaySpline);
    }

    void splittingEdges()
    {
        // No crossing: one posterior piece in the first part.
        const QList<QPointF> line = {{0, 0}, {10, 0}, {20, 0}};
        // The outline lies on y = 0 and the cut line on y = 5, so they do not meet.
        SVtoStoOutline none = CVtoStoOverlay::splitOutline(QStringLiteral("X"), line, QLineF(0, 5, 20, 5), 0);
        QCOMPARE(namesOf(none.firstPartPieces), QStringList({"X.1.posterior"}));
        QVERIFY(none.secondPartPieces.isEmpty() && none.firstPartCutPoints.isEmpty());
        // The cut line passes straight through (1, 1), so it is the number of points that decides
        // here: a single point gives no pieces at all.
        QVERIFY(CVtoStoOverlay::splitOutline(QStringLiteral("X"), {{1, 1}}, QLineF(0, 0, 9, 9), 0).firstPartPieces.isEmpty());

        // A symphysis whose PM and D-Point coincide: a degenerate cut line, no crossing.
        CVtoStoOverlay set;
        // An odd height, used further down to show how the halves of a cut line are rounded.
        set.setImageSize(QSize(1000, 1001));
        // Two equal points give no direction, so the line stays a point rather than being
        // stretched with a zero-length vector.
        QCOMPARE(set.cutLineThrough({50, 50}, {50, 50}), QLineF(50, 50, 50, 50));
        QVector<viewdeck::SOverlayInfo> overlays = tracing();
        // Moves D-Point so that the line through both landmarks has no length; the outline itself
        // stays as traced.
        for (viewdeck::SOverlayInfo& r : overlays)
            if (r.strName == QLatin1String("D-Point"))
                r.points = {QVector2D(300, 560)};
        set.setOverlays(overlays, QStringLiteral("Plain"));
        set.buildOverlays();
        const SVtoStoOutline symphysis = set.findOutline(QStringLiteral("Symphysis"));
        // A cut that cannot be made is not an error: the outline is still there, whole, as a
        // single piece in the first part.
        QCOMPARE(namesOf(symphysis.firstPartPieces), QStringList({"Symphysis.1.posterior"}));
        QVERIFY(symphysis.firstPartCutPoints.isEmpty());

        // Height 1001: 500 toward the direction point, 501 away.
        const QLineF cut = set.cutLineThrough({0, 0}, {10, 0});
        // Half the height is an integer, 1001 / 2 = 500, and the remainder of 501 goes to the
        // other side. From (0, 0) toward (10, 0) the line thus runs from x = -501 to x = 500; how
        // far apart the two points are does not matter.
        QVERIFY(qAbs(cut.p1().x() + 501) < 1e-6 && qAbs(cut.p2().x() - 500) < 1e-6);

        // Two key points: a straight spline.
        const QList<QPointF> straight = CVtoStoOverlay::sampleSpline({{0, 0}, {100, 50}});
        // The number of samples is left open; what counts is that both ends are reached and that
        // each sample lies on y = x / 2.
        QVERIFY(straight.size() >= 2);
        QCOMPARE(straight.first(), QPointF(0, 0));
        QVERIFY(QLineF(straight.last(), QPointF(100, 50)).length() < 1e-6);
        for (const QPointF& p : straight)
            QVERIFY(qAbs(p.y() - p.x() * 0.5) < 1e-6);

        // The flag selects "anterior" or "posterior", and the number goes in between. The names
        // listed in splitting_data have this form.
        QCOMPARE(CVtoStoOverlay::pieceName(QStringLiteral("Maxilla"), true, 1), QStringLiteral("Maxilla.1.anterior"));
        QCOMPARE(CVtoStoOverlay::pieceName(QStringLiteral("Mandible"), false, 3), QStringLiteral("Mandible.3.posterior"));

        // An outline with fewer than two key points is not built.
        CVtoStoOverlay thin;
        thin.setImageSize(QSize(1000, 1000));
        thin.setOverlays({spline(QStringLiteral("Maxilla"), {{1, 1}})}, QStringLiteral("Plain"));
        thin.buildOverlays();
        // An outline that was not built is reported by an empty name, the same sign as for a
        // failed overlay lookup.
        QVERIFY(thin.findOutline(QStringLiteral("Maxilla")).name.isEmpty());
    }

    // ---- movement ----

    void movement_data()
    {
        // Columns are the control point moved, the offset and angle given to a single
        // applyMovement call, and the landmark to look at with its expected position. In the
        // worked rows a turn by 90 degrees takes a distance (x, y) from the centre to (-y, x).
        QTest::addColumn<QString>("controlPoint");
        QTest::addColumn<QVector2D>("offset");
        QTest::addColumn<float>("angle");
        QTest::addColumn<QString>("landmark");
        QTest::addColumn<QVector2D>("expected");
        // Upper incisor tip (300, 400) about Centre (200, 300); Pogonion (320, 600) about Menton (300, 650).
        QTest::newRow("unknown control point moves nothing") << "Nose" << QVector2D(10, 10) << 30.0f
                                                             << "Upper incisor tip" << QVector2D(300, 400);
        // Only the offset counts: (300, 650) + (10, 0) = (310, 650).
        QTest::newRow("type 1 never rotates") << "Pogonion" << QVector2D(10, 0) << 90.0f << "Menton"
                                              << QVector2D(310, 650);
        // The distance from Menton is (20, -50), which turns into (50, 20), giving (350, 670).
        // Menton counts at (300, 650), where it stood before the call, although the same call
        // moves it to (310, 650).
        QTest::newRow("type 0 never translates") << "Pogonion" << QVector2D(10, 0) << 90.0f << "Pogonion"
                                                 << QVector2D(350, 670);
        // The centre takes the offset, (200, 300) + (5, 5), but the angle has no effect on it.
        QTest::newRow("rotate centre translated, never rotated") << "Upper incisor tip" << QVector2D(5, 5) << 90.0f
                                                                 << "Centre" << QVector2D(205, 305);
        // The tip goes to (305, 405) first. Its distance from the centre at (200, 300), not yet
        // shifted by this call, is (105, 105), which turns into (-105, 105) and gives (95, 405).
        // Turning before translating would end elsewhere.
        QTest::newRow("translated, then turned about the centre as it stands")
            << "Upper incisor tip" << QVector2D(5, 5) << 90.0f << "Upper incisor tip" << QVector2D(95, 405);
        // The soft tissue follows by the ratios that the settings hold for the class and control
        // point, so the offset is scaled before it is added.
        QTest::newRow("ratios of the class") << "Upper incisor tip" << QVector2D(10, -4) << 0.0f << "Pronasale"
                                             << QVector2D(465, 246);
        // With no ratio to scale by, the landmark at (360, 620) takes the offset (10, -4) whole.
        QTest::newRow("no ratio entry: full offset") << "Pogonion" << QVector2D(10, -4) << 0.0f
                                                     << "Soft tissue pogonion" << QVector2D(370, 616);
        // A zero offset must not end the call early. The distance from Menton, (60, -30), turns
        // into (30, 60), giving (330, 710).
        QTest::newRow("zero offset with an angle rotates") << "Pogonion" << QVector2D(0, 0) << 90.0f
                                                           << "Soft tissue pogonion" << QVector2D(330, 710);
    }
    void movement()
    {
        QFETCH(QString, controlPoint);
        QFETCH(QVector2D, offset);
        QFETCH(float, angle);
        QFETCH(QString, landmark);
        QFETCH(QVector2D, expected);
        // Declared before the movement, which is given pointers to both tables, so that they are
        // destroyed after it.
        const QVector<SVtoStoControlPoint> points = controlPoints();
        const QVector<SVtoStoSetting> ratios = settings();
        CVtoStoMovement movement;
        // Modality and class name are set before moving, because the ratios are looked up with
        // them.
        movement.setModality(QStringLiteral("Cephalo_Lateral"));
        movement.setClassName(QStringLiteral("Class I"));
        movement.setControlPoints(&points);
        movement.setSettings(&ratios);
        movement.setOverlay(builtSet());
        CVtoStoOverlay& moved = movement.applyMovement(controlPoint, offset.x(), offset.y(), angle);
        QVERIFY2(near(pointOf(moved, landmark), expected),
                 qPrintable(QStringLiteral("%1,%2").arg(pointOf(moved, landmark).x()).arg(pointOf(moved, landmark).y())));
        // The initial set never moves.
        CVtoStoOverlay fresh = builtSet();
        // Compared with a newly built set instead of a copy taken earlier, so that a copy sharing
        // data with the initial set could not hide a change.
        QCOMPARE(pointOf(movement.getInitialOverlay(), landmark), pointOf(fresh, landmark));
    }

    void movementAddsUpAndMovesParts()
    {
        const QVector<SVtoStoControlPoint> points = controlPoints();
        const QVector<SVtoStoSetting> ratios = settings();
        CVtoStoMovement movement;
        movement.setModality(QStringLiteral("Cephalo_Lateral"));
        movement.setClassName(QStringLiteral("Class I"));
        movement.setControlPoints(&points);
        movement.setSettings(&ratios);
        QCOMPARE(movement.getControlPoints(), &points);
        CVtoStoOverlay set = builtSet();
        // An overlay named in another letter case is found.
        set.findOverlay(QStringLiteral("Upper incisor tip")).strName = QStringLiteral("UPPER INCISOR TIP");
        movement.setOverlay(set);
        // A copy by value, since the moved set is changed in place by the calls that follow.
        const SVtoStoOutline before = movement.getMovedOverlay().findOutline(QStringLiteral("Maxilla"));
        movement.applyMovement(QStringLiteral("Upper incisor tip"), 3, 4, 0);
        // The second call starts from the result of the first: (300, 400) + 2 * (3, 4) = (306,
        // 408). Offsets are increments, not positions relative to the initial set.
        movement.applyMovement(QStringLiteral("Upper incisor tip"), 3, 4, 0);
        CVtoStoOverlay& moved = movement.getMovedOverlay();
        QVERIFY(near(pointOf(moved, QStringLiteral("Upper incisor tip")), QVector2D(306, 408)));
        const SVtoStoOutline after = moved.findOutline(QStringLiteral("Maxilla"));
        // Only the outline's first part moves: its pieces and cut points.
        QVERIFY(near(after.firstPartPieces.first().points.first(), before.firstPartPieces.first().points.first() + QVector2D(6, 8)));
        QCOMPARE(after.secondPartPieces.first().points, before.secondPartPieces.first().points);
        // The two copies of the cut point were equal before, so their difference is the opening of
        // the gap, (6, 8).
        QVERIFY(near(after.firstPartCutPoints.at(0), after.secondPartCutPoints.at(0) + QVector2D(6, 8)));
        QCOMPARE(after.secondPartCutPoints, before.secondPartCutPoints);
    }

    // ---- drag angle and results of the moved tracing ----

    void dragAngle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        QTest::addColumn<QVector2D>("start");
        QTest::addColumn<QVector2D>("current");
        QTest::addColumn<double>("angle");
        // For a landmark that is its own centre, the vertical drag is divided by height / 180 in
        // integers: 1000 / 180 = 5, and 50 / 5 = 10 degrees.
        QTest::newRow("self-centred, 1000 px: 50 px give 10 degrees") << "Menton" << 1000 << QVector2D(0, 100)
                                                                      << QVector2D(0, 150) << 10.0;
        // The sideways 3 pixels are ignored and dragging up gives a negative angle: -5 / 5 = -1.
        QTest::newRow("self-centred, 900 px: 5 px a degree") << "Menton" << 900 << QVector2D(0, 0) << QVector2D(3, -5)
                                                             << -1.0;
        // The integer division holds the divisor at 5 up to 1079 pixels, so 12 / 5 = 2.4; from
        // 1080 on it would be 6.
        QTest::newRow("self-centred, 1079 px: divisor still 5") << "Menton" << 1079 << QVector2D(0, 0)
                                                                << QVector2D(0, 12) << 2.4;
        // 100 / 180 is 0 in integers; the divisor is raised to 1, which avoids a division by zero.
        QTest::newRow("self-centred, below 180 px: divisor 1") << "Menton" << 100 << QVector2D(0, 0)
                                                               << QVector2D(0, 7) << 7.0;
        // Centre (200, 300): from the line to (200, 200) counter-clockwise to the line to (300, 300).
        QTest::newRow("about another landmark") << "Upper incisor tip" << 1000 << QVector2D(300, 300)
                                                << QVector2D(200, 200) << 270.0;
        // The reverse of the drag above. The two results, 270 and 90, add up to a full turn: the
        // angle is given as a positive turn, not as -90 for one direction.
        QTest::newRow("about another landmark, back") << "Upper incisor tip" << 1000 << QVector2D(200, 200)
                                                      << QVector2D(300, 300) << 90.0;
    }
    void dragAngle()
    {
        QFETCH(QString, name);
        QFETCH(int, height);
        QFETCH(QVector2D, start);
        QFETCH(QVector2D, current);
        QFETCH(double, angle);
        // A copy that may be extended: the row appended below makes Menton its own rotation
        // centre, which selects the calculation by image height.
        QVector<SVtoStoControlPoint> points = controlPoints();
        SVtoStoControlPoint self;
        self.controlPointLandmarkName = QStringLiteral("Menton");
        self.rotateCenterLandmarkName = QStringLiteral("Menton");
        points.append(self);
        CVtoStoOverlay set = builtSet();
        // Changes the height after the outlines were cut; this matters only to the drag divisor
        // here, as the outlines are not looked at.
        set.setImageSize(QSize(800, height));
        CVtoStoMovement movement;
        movement.setControlPoints(&points);
        movement.setOverlay(set);
        QCOMPARE(movement.overlay().imageSize(), QSize(800, height));
        QCOMPARE(movement.controlPoints(), &points);
        QVERIFY(qAbs(movement.calcDragAngle(start.x(), start.y(), current.x(), current.y(), name) - angle) < 1e-6);
    }

    void mandibleRotation_data()
    {
        QTest::addColumn<bool>("traced");
        QTest::addColumn<QVector2D>("moved");
        QTest::addColumn<double>("rotation");
        // The chin moves 10 pixels at a distance of 100 from DC-point, so the expected turn is
        // atan(10 / 100), about 5.71 degrees. It counts as positive downward, since y grows toward
        // the bottom of the image.
        const double small = qRadiansToDegrees(std::atan(0.1));
        QTest::newRow("chin up") << true << QVector2D(100, -10) << -small;
        QTest::newRow("chin down") << true << QVector2D(100, 10) << small;
        QTest::newRow("not moved") << true << QVector2D(100, 0) << 0.0;
        // Without DC-point there is no line to compare, and the result is 0 even though the chin
        // has moved.
        QTest::newRow("DC-point untraced") << false << QVector2D(100, 10) << 0.0;
    }
    void mandibleRotation()
    {
        QFETCH(bool, traced);
        QFETCH(QVector2D, moved);
        QFETCH(double, rotation);
        CVtoStoMovement movement;
        movement.setOverlay(builtSet());
        // Both sets need the two landmarks, because the rotation is the change of the line between
        // them from the initial to the moved set.
        for (CVtoStoOverlay* set : {&movement.getInitialOverlay(), &movement.getMovedOverlay()}) {
            set->getOverlays().append(landmark(QStringLiteral("Constructed Gnathion"), {100, 0}));
            if (traced)
                set->getOverlays().append(landmark(QStringLiteral("DC-point"), {0, 0}));
        }
        movement.getMovedOverlay().findOverlay(QStringLiteral("Constructed Gnathion")).points = {moved};
        QVERIFY(qAbs(movement.getMandibleRotation() - rotation) < 1e-4);
    }

    void measurementsWithoutDefinitions()
    {
        CVtoStoMovement movement;
        movement.setOverlay(builtSet());
        movement.analyze();
        // The registry of this test does not define these measurements, so after analyze each
        // getter falls back to zero instead of failing.
        QCOMPARE(movement.getMeasurementValue(QStringLiteral("Interincisal Angle (dg)")), 0.0);
        QCOMPARE(movement.getInterincisalAngle(), 0.0);
        QCOMPARE(movement.getMd1Inclination(), 0.0);
        QCOMPARE(movement.getMd1ToAPog(), 0.0);
        // Compared with a float because this getter returns one; QCOMPARE does not accept two
        // different types.
        QCOMPARE(movement.getCantOfOcclusalPlane(), 0.0f);
        // Compares addresses: analyzing() must be the same object as overlay() seen through its
        // base class, not a copy whose results could drift apart.
        QCOMPARE(&movement.analyzing(), static_cast<kalvora::CCephAnalyzing*>(&movement.overlay()));
        static_assert(std::is_same<SVTOSTOControlPoint, SVtoStoControlPoint>::value, "one record");
        static_assert(std::is_same<SAffectedLandmark, SVtoStoAffectedLandmark>::value, "one record");
        static_assert(std::is_same<SVTOSTOSetting, SVtoStoSetting>::value, "one record");
        static_assert(std::is_same<SSoftTissueMovement, SVtoStoSoftTissueMovement>::value, "one record");
    }

    // ---- realigned soft-tissue landmarks ----

    void realignedLandmarks_data()
    {
        QTest::addColumn<QVector<QString>>("upperTexts");
        QTest::addColumn<QVector<QString>>("lowerTexts");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("warnings");
        // The name ends at the first bar, so "Lower lip|LL|3" gives "Lower lip". A text without a
        // bar is taken whole, whereas extractProfileLandmarks passes such a text over.
        QTest::newRow("upper three first, then lower two")
            << QVector<QString> {"Glabella|G", "Pronasale", "|x"} << QVector<QString> {"Lower lip|LL|3", "B"}
            << QStringList {"Glabella", "Pronasale", "", "Lower lip", "B"} << 0;
        // Two texts for three points. A mismatch in either profile rejects the whole call: the
        // intact lower profile is not returned either, and there is one warning.
        QTest::newRow("upper texts missing one") << QVector<QString> {"Glabella", "Pronasale"}
                                                 << QVector<QString> {"Lower lip", "B"} << QStringList() << 1;
        QTest::newRow("lower texts missing one") << QVector<QString> {"Glabella", "Pronasale", "S"}
                                                 << QVector<QString> {"Lower lip"} << QStringList() << 1;
        // No points and no texts agree in number, so this is a valid call with an empty result and
        // no warning.
        QTest::newRow("two empty overlays") << QVector<QString>() << QVector<QString>() << QStringList() << 0;
    }
    void realignedLandmarks()
    {
        QFETCH(QVector<QString>, upperTexts);
        QFETCH(QVector<QString>, lowerTexts);
        QFETCH(QStringList, names);
        QFETCH(int, warnings);
        // Only the row with no texts at all gets no points; in the other rows the upper profile
        // has three points and the lower one two.
        const bool empty = upperTexts.isEmpty() && lowerTexts.isEmpty();
        const QVector<QVector2D> upperPoints =
            empty ? QVector<QVector2D>() : QVector<QVector2D> {{1, 2}, {3, 4}, {5, 6}};
        const QVector<QVector2D> lowerPoints = empty ? QVector<QVector2D>() : QVector<QVector2D> {{7, 8}, {9, 10}};
        CLogCapture log({QStringLiteral("CommonModule")});
        const QList<QVariantMap> list = kalvora::CTagManager::getTagRealignedLandmarkFromView(
            spline(QStringLiteral("Upper profile"), upperPoints, upperTexts),
            spline(QStringLiteral("Lower profile"), lowerPoints, lowerTexts));
        int found = 0;
        // Only the end of the line is compared, so a prefix added by the logging does not matter.
        for (const QString& line : log.lines())
            found += line.endsWith(QStringLiteral("getTagRealignedLandmarkFromView() Failed: Invalid arguments")) ? 1 : 0;
        QCOMPARE(found, warnings);
        QStringList got;
        for (const QVariantMap& map : list) {
            got << map.value(QStringLiteral("Name")).toString();
            // QVariantMap keeps its keys sorted, which is why they can be compared as an
            // alphabetical list. It also shows that there are no further keys.
            QCOMPARE(QStringList(map.keys()), QStringList({"Name", "Spline", "Type", "X", "Y"}));
            QCOMPARE(map.value(QStringLiteral("Spline")), QVariant(false));
            QCOMPARE(map.value(QStringLiteral("Type")).toString(), QStringLiteral("SL"));
        }
        QCOMPARE(got, names);
        if (!list.isEmpty()) {
            // Index 3 is the first landmark of the lower profile, after three upper ones, so its
            // position is the first lower point, (7, 8).
            QCOMPARE(list.at(3).value(QStringLiteral("X")).toFloat(), 7.0f);
            QCOMPARE(list.at(3).value(QStringLiteral("Y")).toFloat(), 8.0f);
        }
    }

    // ---- the warping history in the tag ----

    // A combined row is stored as its translation, then its rotation; the
    // record written to a tag file and read back replays to the positions
    // of the live movement. Records in the other order are still read.
    void warpingHistoryRecord()
    {
        QVector<SVtoStoControlPoint> points = controlPoints();
        QVector<SVtoStoSetting> ratios = settings();
        auto row = [](const char* name, int kind, float x, float y, float angle) {
            SWarpingHistoryItem item;
            item.name = QString::fromLatin1(name);
            item.kind = kind;
            item.x = x;
            item.y = y;
            item.angle = angle;
            return item;
        };
        // The third row is the combined one: it turns by 5 degrees and carries an offset of (2,
        // 0). The last is a rotation with no offset.
        const QVector<SWarpingHistoryItem> rows = {row("Primitive", 0, 0, 0, 0), row("Upper incisor tip", 1, 3, 4, 0),
                                                   row("Upper incisor tip", 2, 2, 0, 5), row("Pogonion", 2, 0, 0, -7)};
        const CTagWarpingHistoryList record =
            kalvora::makeWarpingHistoryRecord(QStringLiteral("Plan B"), QDate(2024, 5, 6), rows);
        QCOMPARE(record.getName(), QStringLiteral("Plan B"));
        QCOMPARE(record.getCreated(), QStringLiteral("2024-05-06"));
        QStringList stored;
        for (const CTagWarpingHistory& entry : record.getWarpingHistories()) {
            // One transform per entry, so a combined row takes two entries and the order of the
            // entries is the order in which they are applied.
            QCOMPARE(entry.getTransforms().size(), 1);
            const CTagTransform t = entry.getTransforms().first();
            stored << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(entry.getControlPoint(), t.getType())
                          .arg(double(t.getX()))
                          .arg(double(t.getY()))
                          .arg(double(t.getAngle()));
        }
        // "Primitive" is not stored and the combined row becomes two entries, so four rows again
        // give four. The last row has a zero offset and gets no empty translation.
        QCOMPARE(stored, QStringList({"Upper incisor tip Translate 3 4 0", "Upper incisor tip Translate 2 0 0",
                                      "Upper incisor tip Rotate 0 0 5", "Pogonion Rotate 0 0 -7"}));

        // Through a tag file and back.
        kalvora::CTagInfo tag;
        kalvora::putWarpingHistoryRecord(*tag.getSimulation(), record);
        QBuffer file;
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(kalvora::CTagWriter(&tag).write(&file));
        // Back to the start: writing has left the position at the end of the buffer, where there
        // would be nothing to read.
        file.seek(0);
        kalvora::CTagInfo reread;
        QVERIFY(kalvora::CTagReader(&reread).read(&file));
        // The callback supplies the label for a control point. Cutting the name to three letters
        // makes it visible that the label comes from there and not from the name.
        const QVector<SWarpingHistoryItem> replayed = kalvora::warpingHistoryRows(
            reread.getSimulation()->getWarpingHistoryList(QStringLiteral("Plan B")),
            [](const QString& name) { return name.left(3); });
        // One row per stored entry; the "Primitive" row is not brought back, so a caller that
        // shows the list has to add it.
        QCOMPARE(replayed.size(), 4);
        QCOMPARE(replayed.at(2).label, QStringLiteral("Upp"));

        CVtoStoMovement live;
        live.setModality(QStringLiteral("Cephalo_Lateral"));
        live.setClassName(QStringLiteral("Class I"));
        live.setControlPoints(&points);
        live.setSettings(&ratios);
        live.setOverlay(builtSet());
        // Copied before any row is applied, so both movements start from the same untouched
        // tracing and use the same tables.
        CVtoStoMovement reloaded = live;
        for (const SWarpingHistoryItem& item : rows)
            kalvora::applyWarpingHistoryRow(live, item);
        // Here the combined row arrives as two rows and "Primitive" is absent, yet the positions
        // must agree with the live ones.
        for (const SWarpingHistoryItem& item : replayed)
            kalvora::applyWarpingHistoryRow(reloaded, item);
        for (const QString& name : {QStringLiteral("Upper incisor tip"), QStringLiteral("Centre"),
                                    QStringLiteral("Pronasale"), QStringLiteral("Pogonion"), QStringLiteral("Menton")})
            QVERIFY2(near(pointOf(live.getMovedOverlay(), name), pointOf(reloaded.getMovedOverlay(), name)),
                     qPrintable(name));
        // Guards the comparison above, which would also hold if neither movement had moved
        // anything.
        QVERIFY(!near(pointOf(live.getMovedOverlay(), QStringLiteral("Upper incisor tip")),
                      pointOf(live.getInitialOverlay(), QStringLiteral("Upper incisor tip"))));

        // The older order, rotation before translation, reads as it stands; an unknown type is a zero row.
        CTagWarpingHistoryList old;
        old.setName(QStringLiteral("Old"));
        CTagWarpingHistory turn;
        turn.setControlPoint(QStringLiteral("Pogonion"));
        CTagTransform r;
        r.setType(QStringLiteral("Rotate"));
        r.setAngle(4.0f);
        turn.addTransform(r);
        CTagWarpingHistory move;
        move.setControlPoint(QStringLiteral("Pogonion"));
        CTagTransform t;
        t.setType(QStringLiteral("Translate"));
        t.setX(1.0f);
        t.setY(2.0f);
        move.addTransform(t);
        CTagWarpingHistory odd;
        odd.setControlPoint(QStringLiteral("Pogonion"));
        CTagTransform scale;
        scale.setType(QStringLiteral("Scale"));
        scale.setX(9.0f);
        odd.addTransform(scale);
        old.addWarpingHistory(turn);
        old.addWarpingHistory(move);
        old.addWarpingHistory(odd);
        // Without a label callback the rows are still built. Entries become rows in their stored
        // order and are not sorted into translation before rotation.
        const QVector<SWarpingHistoryItem> oldRows = kalvora::warpingHistoryRows(old, nullptr);
        QCOMPARE(oldRows.size(), 3);
        QCOMPARE(oldRows.at(0).kind, 2);
        QCOMPARE(oldRows.at(0).angle, 4.0f);
        QCOMPARE(oldRows.at(1).kind, 1);
        QCOMPARE(oldRows.at(1).y, 2.0f);
        QCOMPARE(oldRows.at(2).kind, 0);
        // The x of 9 is dropped together with the unknown type, so applying such a row cannot
        // shift anything by accident.
        QCOMPARE(oldRows.at(2).x, 0.0f);

        // One record per name: saving again replaces, renaming and removing find it by name.
        CTagWarpingHistoryList again = kalvora::makeWarpingHistoryRecord(QStringLiteral("Plan B"), QDate(2024, 6, 1), {});
        kalvora::putWarpingHistoryRecord(*tag.getSimulation(), old);
        // Has the same name as the record saved first, so it replaces that one in its place: two
        // records remain, and the first now carries the new date although it has no rows.
        kalvora::putWarpingHistoryRecord(*tag.getSimulation(), again);
        QCOMPARE(tag.getSimulation()->getWarpingHistoryLists().size(), 2);
        QCOMPARE(tag.getSimulation()->getWarpingHistoryLists().first().getCreated(), QStringLiteral("2024-06-01"));
        QVERIFY(kalvora::renameWarpingHistoryRecord(*tag.getSimulation(), QStringLiteral("Old"), QStringLiteral("New")));
        // The name was changed by the call before, so it is no longer found and the result is
        // false.
        QVERIFY(!kalvora::renameWarpingHistoryRecord(*tag.getSimulation(), QStringLiteral("Old"), QStringLiteral("X")));
        // Renaming leaves the record at its position in the list.
        QCOMPARE(tag.getSimulation()->getWarpingHistoryLists().at(1).getName(), QStringLiteral("New"));
        QVERIFY(kalvora::removeWarpingHistoryRecord(*tag.getSimulation(), QStringLiteral("Plan B")));
        // Removing a name that is not there changes nothing and is reported by false.
        QVERIFY(!kalvora::removeWarpingHistoryRecord(*tag.getSimulation(), QStringLiteral("Plan B")));
        QCOMPARE(tag.getSimulation()->getWarpingHistoryLists().size(), 1);
    }

    void rotationAndTranslationHelpers()
    {
        QVector<QVector2D> points = {{2, 0}};
        // Works in place and takes degrees. A positive angle turns the x axis toward the y axis:
        // (2, 0) about (1, 0) becomes (1, 1), which looks clockwise where y points down.
        CVtoStoMovement::rotatePoints(points, {1, 0}, 90.0f);
        QVERIFY(near(points.first(), QVector2D(1, 1)));
        // Continues from the rotated point: (1, 1) + (0.5, -1) = (1.5, 0).
        CVtoStoMovement::translatePoints(points, 0.5f, -1.0f);
        QVERIFY(near(points.first(), QVector2D(1.5f, 0)));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestVtoStoGeometry)
#include "test_vtostogeometry.moc"
