// The analysis engine on the fixture analysis and on a Steiner tracing,
// checked against plain geometry computed here.
#include "analysistestdata.h"
#include "analysistestlog.h"
#include "ccephanalyzing.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"

#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace kalvora;

namespace {

const QString kModality = QStringLiteral("Cephalo_Lateral");

// Point or direction in physical units. Double precision keeps float rounding of QVector2D out of
// the expected values.
struct D
{
    double x = 0.0;
    double y = 0.0;
};

D operator+(D a, D b) { return {a.x + b.x, a.y + b.y}; }
D operator-(D a, D b) { return {a.x - b.x, a.y - b.y}; }
D operator*(D a, double f) { return {a.x * f, a.y * f}; }
double dot(D a, D b) { return a.x * b.x + a.y * b.y; }
// Signed: the sign tells on which side of a the direction b lies. The angle and distance helpers
// take its absolute value, so their results do not depend on the side.
double cross(D a, D b) { return a.x * b.y - a.y * b.x; }
double norm(D a) { return std::sqrt(dot(a, a)); }
// Divides by the length, so the argument must not be a zero vector; the tests pass differences of
// distinct points.
D unit(D a) { return a * (1.0 / norm(a)); }
D middle(D a, D b) { return (a + b) * 0.5; }
double degrees(double radians) { return radians * 180.0 / M_PI; }
// Angle between two directions, 0 to 180.
double angleBetween(D u, D v) { return degrees(std::atan2(std::fabs(cross(u, v)), dot(u, v))); }
// Both directions start at the vertex; reversing one of them would give 180 degrees minus the
// angle.
double angleAt(D a, D vertex, D c) { return angleBetween(a - vertex, c - vertex); }
// Foot of the perpendicular from c on the line through a and b. The factor is not limited to 0 to
// 1, so the foot may lie beyond the segment. For a = (0, 0), b = (10, 0), c = (3, 4) it is 30 /
// 100 = 0.3, giving (3, 0).
D footOn(D a, D b, D c) { return a + (b - a) * (dot(c - a, b - a) / dot(b - a, b - a)); }
// Parallelogram area over its base: with the same three points 40 / 10 = 4.
double distanceToLine(D a, D b, D c) { return std::fabs(cross(b - a, c - a)) / norm(b - a); }

// The fixture tracing: pixels, and a spacing that differs per axis.
const double kSx = 0.2;
// With unequal spacing, angles and perpendiculars in pixels differ from those in physical units,
// so an engine that skipped the conversion would fail the comparisons.
const double kSy = 0.25;
const QHash<QString, QVector2D> kFixture{
    {QStringLiteral("P1"), QVector2D(100, 100)},
    {QStringLiteral("P2"), QVector2D(300, 200)},
    {QStringLiteral("P3"), QVector2D(150, 300)},
    {QStringLiteral("P4"), QVector2D(400, 400)},
};

// Scales each axis by its own spacing: P2 at (300, 200) pixels becomes (60, 50).
D physical(const QVector2D& p, double sx = kSx, double sy = kSy) { return {p.x() * sx, p.y() * sy}; }
QVector2D pixels(D p, double sx = kSx, double sy = kSy) { return QVector2D(float(p.x / sx), float(p.y / sy)); }

QStringList names(const OverlayInfoList& list)
{
    QStringList result;
    for (const OverlayInfoPtr& record : list)
        result.append(record->strName);
    return result;
}

// Returns the first record of that name, or a null pointer when there is none; tests use the null
// to assert that something is absent.
OverlayInfoPtr find(const OverlayInfoList& list, const QString& name)
{
    for (const OverlayInfoPtr& record : list) {
        if (record->strName == name)
            return record;
    }
    return OverlayInfoPtr();
}

// Checks each axis by itself, inclusive of the tolerance, which is in pixels for the overlay
// points compared here.
bool near(const QVector2D& a, const QVector2D& b, float tolerance = 0.01f)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

QString text(const QVector2D& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// A macro because QVERIFY2 ends the test function it stands in; in a helper it would just leave
// the helper. The arguments appear twice in the expansion, so they must have no side effects.
#define COMPARE_POINT(actual, expected)                                                            \
    QVERIFY2(near((actual), (expected)), qPrintable(text(actual) + QStringLiteral(" != ") + text(expected)))

// A NaN fails here, since its comparison is false. A value missing from a hash reads as 0, so
// tests also check the number of values or contains().
#define COMPARE_NUMBER(actual, expected, tolerance)                                                \
    QVERIFY2(std::fabs(double(actual) - double(expected)) <= (tolerance),                          \
             qPrintable(QStringLiteral("%1 != %2").arg(double(actual), 0, 'g', 12).arg(double(expected), 0, 'g', 12)))

} // namespace

// Each test builds its own engine, while the registry is loaded once and shared. The engine reads
// registry and settings through the hub, which init() installs again before every test and data
// row, so changes to scale or decimals do not carry over. Expected results come from the plain
// geometry above, in physical units, and are turned back to pixels for overlay points. Some tests
// compare record pointers, which tells a kept record from one that was recomputed with equal
// contents.
class TestCephAnalyzing : public QObject
{
    Q_OBJECT

    std::unique_ptr<CAnalysisData> m_registry;

    // An engine on the fixture analysis with P1 to P4 placed.
    void prepare(CCephAnalyzing& engine, OverlayInfoList* created = nullptr)
    {
        // Empties an engine that was used before; modality, analysis, size and spacing then have
        // to be set ahead of the landmarks, because placing them triggers the construction.
        engine.clear();
        engine.setModality(kModality);
        engine.setAnalysisName(QStringLiteral("Fixture"));
        engine.setImageSize(1000, 800);
        engine.setPixelSpacing(float(kSx), float(kSy));
        QVector<viewdeck::SOverlayInfo> records;
        for (const QString& name : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                                    QStringLiteral("P4")}) {
            viewdeck::SOverlayInfo info;
            info.type = viewdeck::OverlayLandmark;
            info.strName = name;
            // The label text is given here, so a later test can see that placing P2 again leaves
            // it as "P2".
            info.texts = {name};
            info.points = {kFixture.value(name)};
            records.append(info);
        }
        // The returned list holds what the engine constructed from the four points, not the points
        // themselves.
        const OverlayInfoList list = engine.setLandmarks(records);
        if (created)
            *created = list;
    }

    D fixturePoint(const QString& name) const { return physical(kFixture.value(name)); }

private slots:
    void initTestCase()
    {
        // Has to succeed before the tests run, since several of them read the engine's messages
        // from this file.
        QVERIFY(analyzingtest::routeLog());
        m_registry.reset(analyzingtest::fixtureRegistry());
        // A reply file that could not be read leaves the registry without its entries. These
        // checks stop the run here, before every later comparison would fail.
        QVERIFY(m_registry->getAnalysisByModalityAndName(kModality, QStringLiteral("Fixture")));
        QVERIFY(m_registry->getAnalysisByModalityAndName(kModality, QStringLiteral("Steiner")));
        QCOMPARE(m_registry->getFormulaByName(QStringLiteral("MidPtAB")).getFuncName(), QStringLiteral("MidPtAB"));
    }

    // Restores scale 100 and two decimals, undoing the scale of 200 and the zero decimals that
    // single tests set.
    void init() { analyzingtest::installHub(m_registry.get(), 100, 2); }

    void cleanupTestCase()
    {
        // m_registry is freed with the test object, so the hub must not keep pointing at it.
        CCommonstore::getInstance().setAnalysisData(nullptr);
        CCommonstore::getInstance().setSettingData(nullptr);
    }

    void constructedLandmarksAndGuidelines()
    {
        CCephAnalyzing engine;
        // Reading the log empties it, so the text taken after prepare() holds that call's lines
        // alone.
        analyzingtest::takeLog();
        OverlayInfoList created;
        prepare(engine, &created);
        const QString log = analyzingtest::takeLog();

        // Mid is computed on the way to Deep and still returned; landmarks
        // without a point, with cycles or without a usable formula are left out.
        QCOMPARE(names(created), QStringList({"Mid", "Deep", "Foot", "LineP1P2", "LineFlat", "ArcMid", "LineDeep"}));
        const D p1 = fixturePoint("P1"), p2 = fixturePoint("P2"), p3 = fixturePoint("P3"), p4 = fixturePoint("P4");
        // In physical units P1 is (20, 25) and P2 is (60, 50), so Mid is (40, 37.5). With P4 at
        // (80, 100), Deep is (60, 68.75). Back in pixels these are (200, 150) and (300, 275).
        const D mid = middle(p1, p2);
        const D deep = middle(mid, p4);

        const OverlayInfoPtr midRecord = find(created, "Mid");
        QCOMPARE(int(midRecord->type), int(viewdeck::OverlayLandmark));
        QCOMPARE(midRecord->points.size(), 1);
        QVERIFY(midRecord->texts.isEmpty());
        COMPARE_POINT(midRecord->points.first(), pixels(mid));
        COMPARE_POINT(find(created, "Deep")->points.first(), pixels(deep));
        // The factor along P1 to P2 is 1650 / 2225, about 0.742, which puts Foot near (248.3,
        // 174.2) pixels.
        COMPARE_POINT(find(created, "Foot")->points.first(), pixels(footOn(p1, p2, p3)));

        for (const char* absent : {"Never", "NeverChild", "NotAPoint", "NoFormula", "CycA", "CycB"})
            QVERIFY2(!find(engine.landmarkOverlays(), QString::fromLatin1(absent)), absent);
        // Four placed landmarks plus Mid, Deep and Foot.
        QCOMPARE(engine.landmarkOverlays().size(), 7);
        QVERIFY(log.contains("CCephAnalyzing::calculate() : Wrong formula output type (NumberAsPoint) (1)"));
        QVERIFY(log.contains("CCephAnalyzing::calculate() : cannot get the guideline(NoSuchGuideline) information"));

        // Line lengthened by 25 units at its start and by the image diagonal at its end.
        const OverlayInfoPtr line = find(created, "LineP1P2");
        QCOMPARE(int(line->type), int(viewdeck::OverlaySimpleLine));
        const D a = p1 + unit(p1 - p2) * 25.0;
        // The direction is taken from the already moved start, which lies on the same line. The
        // diagonal is 200 by 200 units, about 282.8, because 1000 * 0.2 and 800 * 0.25 are both
        // 200.
        const D b = p2 + unit(p2 - a) * std::sqrt(std::pow(1000 * kSx, 2) + std::pow(800 * kSy, 2));
        QCOMPARE(line->points.size(), 2);
        COMPARE_POINT(line->points[0], pixels(a));
        COMPARE_POINT(line->points[1], pixels(b));

        const OverlayInfoPtr flat = find(created, "LineFlat");
        // LineFlat ends exactly on its landmarks, although an image size is set: lengthening
        // belongs to the single guideline's definition.
        COMPARE_POINT(flat->points[0], kFixture.value("P3"));
        COMPARE_POINT(flat->points[1], kFixture.value("P4"));
        COMPARE_POINT(find(created, "LineDeep")->points[0], pixels(deep));

        const OverlayInfoPtr arc = find(created, "ArcMid");
        QCOMPARE(int(arc->type), int(viewdeck::OverlaySimpleArc));
        QCOMPARE(arc->points.size(), 3);
        COMPARE_POINT(arc->points[0], pixels(mid));
        // 10 physical units on each axis are 50 pixels across and 40 down, again because of the
        // unequal spacing.
        COMPARE_POINT(arc->points[1], QVector2D(float(10 / kSx), float(10 / kSy)));
        COMPARE_POINT(arc->points[2], QVector2D(150, 90));

        // Nothing new the second time.
        QVERIFY(engine.calculate().isEmpty());

        // Once Soft1 is placed, its guideline follows.
        const OverlayInfoList more = engine.setLandmark("Soft1", QVector2D(500, 100));
        QCOMPARE(names(more), QStringList({"LineSoft"}));
    }

    void guidelineLengthening_data()
    {
        // Qt Test pairs this function with guidelineLengthening by the "_data" ending and runs the
        // test once per row.
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("sized");
        QTest::newRow("scale 100") << 100 << true;
        QTest::newRow("scale 200") << 200 << true;
        QTest::newRow("no image size") << 100 << false;
    }

    void guidelineLengthening()
    {
        QFETCH(int, scale);
        QFETCH(bool, sized);
        // Changes the shared setting before the engine computes anything; the engine picks it up
        // when it builds the line.
        analyzingtest::setImageScale(scale);
        CCephAnalyzing engine;
        engine.setModality(kModality);
        engine.setAnalysisName("Fixture");
        if (sized)
            engine.setImageSize(1000, 800);
        engine.setPixelSpacing(float(kSx), float(kSy));
        engine.setLandmark("P1", kFixture.value("P1"));
        // P1 alone cannot give the line, so the list to look at is the one from the second call.
        const OverlayInfoList created = engine.setLandmark("P2", kFixture.value("P2"));
        const OverlayInfoPtr line = find(created, "LineP1P2");
        QVERIFY(line);
        D a = fixturePoint("P1");
        D b = fixturePoint("P2");
        if (sized) {
            // The start grows with the scale, 25 units at 100 and 25 * 200 / 100 = 50 at 200,
            // while the extension at the end is the image diagonal at either scale. Without an
            // image size the line stays between its landmarks.
            a = a + unit(a - b) * (25.0 * scale / 100.0);
            b = b + unit(b - a) * std::sqrt(std::pow(1000 * kSx, 2) + std::pow(800 * kSy, 2));
        }
        COMPARE_POINT(line->points[0], pixels(a));
        COMPARE_POINT(line->points[1], pixels(b));
    }

    void measurements()
    {
        CCephAnalyzing engine;
        prepare(engine);
        // Drops the lines written while preparing, so the text checked below comes from analyze().
        analyzingtest::takeLog();
        engine.analyze();
        const QString log = analyzingtest::takeLog();

        const D p1 = fixturePoint("P1"), p2 = fixturePoint("P2"), p3 = fixturePoint("P3"), p4 = fixturePoint("P4");
        const D deep = middle(middle(p1, p2), p4);
        // About 71.8 degrees at P2; the length below is the root of 2225, about 47.17.
        const double angP = angleAt(p1, p2, p3);
        const double lenP = norm(p2 - p1);
        const QHash<QString, double> values = engine.measurementValues();
        // The four are AngP, LenP, Sum and DeepLen; the size check rules out further values the
        // loop below does not name.
        QCOMPARE(values.size(), 4);
        COMPARE_NUMBER(values.value("AngP"), angP, 1e-3);
        COMPARE_NUMBER(values.value("LenP"), lenP, 1e-4);
        COMPARE_NUMBER(values.value("Sum"), angP + lenP, 1e-3);
        COMPARE_NUMBER(values.value("DeepLen"), norm(deep - p3), 1e-4);
        // Missing arguments, unplaced landmarks and cycles give no value, not 0.
        for (const char* none : {"Unavailable", "NoArgs", "NeverLen", "CycM1", "CycM2"})
            QVERIFY2(!values.contains(QString::fromLatin1(none)), none);
        QVERIFY(!engine.evaluateMeasurement(kModality, "NoArgs").isValid());
        QVERIFY(!engine.evaluateMeasurement(kModality, "CycM1").isValid());
        // Availability is true even for a measurement in a cycle, while its evaluation gives
        // nothing. A true answer therefore does not promise a value.
        QVERIFY(engine.isParamAvailable(kModality, "measurement", "CycM1"));
        // The entry without a definition is logged and later entries still count.
        QVERIFY(log.contains("CCephAnalyzing::analyze() : cannot get the measurement(NoSuchMeasurement) information"));

        const OverlayInfoList texts = engine.measurementOverlays();
        // One fewer than the values: Sum is computed but gets no text, as checked at the end.
        QCOMPARE(texts.size(), 3);
        const OverlayInfoPtr angText = find(texts, "AngP");
        QCOMPARE(int(angText->type), int(viewdeck::OverlaySimpleText));
        // The angle's text carries flag 1 and the length's text flag 0, so the flag separates the
        // two kinds.
        QCOMPARE(angText->flag, 1);
        QCOMPARE(angText->texts, QVector<QString>({QString::number(values.value("AngP"), 'f', 2)}));
        // Anchored at the middle of P1 and P2, (200, 150), and shifted by a fixed offset in
        // pixels.
        COMPARE_POINT(angText->points.value(0), QVector2D(200 + 25.4f, 150 - 10.16f));
        const OverlayInfoPtr lenText = find(texts, "LenP");
        QCOMPARE(lenText->flag, 0);
        QCOMPARE(lenText->texts.value(0), QString::number(lenP, 'f', 2));
        COMPARE_POINT(lenText->points.value(0), kFixture.value("P3"));
        // A text can be anchored at a constructed landmark as well as at a placed one.
        COMPARE_POINT(find(texts, "DeepLen")->points.value(0), pixels(deep));
        QVERIFY(!find(texts, "Sum"));
    }

    void textAnchorsAndEmptyAnalysis()
    {
        CCephAnalyzing engine;
        prepare(engine);
        // LenP needs only P1 and P2; its text anchor P3 is gone, so it sits at the origin.
        engine.removeLandmark("P3");
        engine.analyze();
        QVERIFY(engine.measurementValues().contains("LenP"));
        COMPARE_POINT(find(engine.measurementOverlays(), "LenP")->points[0], QVector2D(0, 0));
        QVERIFY(!engine.measurementValues().contains("AngP"));

        // The number of decimals is read when analyze() builds the texts, so the same engine
        // follows the change on its next run: 47.17 becomes "47".
        analyzingtest::installHub(m_registry.get(), 100, 0);
        engine.analyze();
        QCOMPARE(find(engine.measurementOverlays(), "LenP")->texts.value(0),
                 QString::number(engine.measurementValues().value("LenP"), 'f', 0));

        // With no analysis name set, the lookup fails and is logged with empty brackets; the
        // engine ends up with no values and no texts.
        CCephAnalyzing unnamed;
        unnamed.setModality(kModality);
        analyzingtest::takeLog();
        unnamed.analyze();
        QVERIFY(analyzingtest::takeLog().contains("CCephAnalyzing::analyze() : cannot get the analysis() information"));
        QVERIFY(unnamed.measurementValues().isEmpty());
        QVERIFY(unnamed.measurementOverlays().isEmpty());
    }

    void removalOrder()
    {
        CCephAnalyzing engine;
        prepare(engine);
        engine.analyze();
        // Held across the removal to compare pointers below; the shared pointer keeps the record
        // alive after the engine has dropped it.
        const OverlayInfoPtr mid = find(engine.landmarkOverlays(), "Mid");

        // The list gives everything that went with P1, but not P1 itself: landmarks first, then
        // guidelines, then texts. Deep comes before Mid, the landmark it is built on. Sum has no
        // text and so no record here, although its value goes too.
        const OverlayInfoList removed = engine.removeLandmark("P1");
        QCOMPARE(names(removed), QStringList({"Deep", "Mid", "Foot", "LineP1P2", "ArcMid", "LineDeep", "AngP", "LenP",
                                              "DeepLen"}));
        QVector<int> types;
        for (const OverlayInfoPtr& record : removed)
            types.append(int(record->type));
        // Read beside the names above, 8 is a landmark, 9 a line, 10 an arc and 13 a measurement
        // text.
        QCOMPARE(types, QVector<int>({8, 8, 8, 9, 10, 9, 13, 13, 13}));
        QVERIFY(removed.at(1) == mid); // the same record the engine handed out
        const QHash<QString, double> values = engine.measurementValues();
        QVERIFY(values.isEmpty());
        // P2, P3 and P4 remain, as they do not depend on another landmark.
        QCOMPARE(names(engine.landmarkOverlays()).size(), 3);
        QVERIFY(find(engine.landmarkOverlays(), "P1").isNull());
        QVERIFY(engine.measurementOverlays().isEmpty());

        // P4 only reaches Deep, one guideline and one measurement.
        CCephAnalyzing other;
        prepare(other);
        other.analyze();
        QCOMPARE(names(other.removeLandmark("P4")), QStringList({"Deep", "LineFlat", "LineDeep", "DeepLen"}));
        // AngP, LenP and Sum do not use P4 and keep their values.
        QCOMPARE(other.measurementValues().size(), 3);
    }

    void editingInvalidatesDependants()
    {
        CCephAnalyzing engine;
        prepare(engine);
        engine.analyze();
        // Kept to show later that a landmark not reached by a move keeps the very same record.
        const OverlayInfoPtr foot = find(engine.landmarkOverlays(), "Foot");

        // Unknown name: nothing happens.
        QVERIFY(engine.moveLandmark("Nowhere", QVector2D(1, 1)).isEmpty());
        QCOMPARE(engine.landmarkOverlays().size(), 7);

        // Moving P4 recomputes Deep but leaves Mid and Foot alone.
        const QVector2D newP4(600, 500);
        // P4 becomes (120, 125) in physical units, so Deep moves to (80, 81.25), or (400, 325) in
        // pixels.
        const OverlayInfoList moved = engine.moveLandmark("P4", newP4);
        QCOMPARE(names(moved), QStringList({"Deep", "LineFlat", "LineDeep"}));
        const D mid = middle(fixturePoint("P1"), fixturePoint("P2"));
        COMPARE_POINT(find(moved, "Deep")->points[0], pixels(middle(mid, physical(newP4))));
        QVERIFY(find(engine.landmarkOverlays(), "Foot") == foot);
        // A move drops the dependent values at once, and they stay away until the next analyze().
        // Values that do not depend on the landmark remain readable.
        QVERIFY(!engine.measurementValues().contains("DeepLen"));
        QVERIFY(engine.measurementValues().contains("AngP"));

        // Moving P1 reaches Deep through Mid.
        const QVector2D newP1(50, 20);
        const OverlayInfoList movedP1 = engine.moveLandmark("P1", newP1);
        // P1 is now (10, 5), so Mid is (35, 27.5), or (175, 110) in pixels. Deep is then computed
        // from this Mid and from P4 as moved before.
        const D newMid = middle(physical(newP1), fixturePoint("P2"));
        COMPARE_POINT(find(movedP1, "Mid")->points[0], pixels(newMid));
        COMPARE_POINT(find(movedP1, "Deep")->points[0], pixels(middle(newMid, physical(newP4))));
        QVERIFY(find(movedP1, "Foot"));

        // Setting a placed landmark again works like moving it.
        const QVector2D newP2(320, 260);
        const OverlayInfoList reset = engine.setLandmark("P2", newP2);
        // Built on the moved P1, since the edits in this test add up: P2 at (64, 65) gives Mid at
        // (37, 35).
        const D resetMid = middle(physical(newP1), physical(newP2));
        COMPARE_POINT(find(reset, "Mid")->points[0], pixels(resetMid));
        COMPARE_POINT(find(reset, "Deep")->points[0], pixels(middle(resetMid, physical(newP4))));
        COMPARE_POINT(find(engine.landmarkOverlays(), "P2")->points[0], newP2);
        QCOMPARE(find(engine.landmarkOverlays(), "P2")->texts, QVector<QString>({"P2"}));
        // Needed before reading LenP, because placing P2 again discarded its value.
        engine.analyze();
        COMPARE_NUMBER(engine.measurementValues().value("LenP"), norm(physical(newP2) - physical(newP1)), 1e-4);

        // The dependency queries themselves.
        QCOMPARE(engine.getDependentLandmarks("P4"), QStringList({"Deep", "NeverChild"}));
        // The answer follows the definitions and not what was computed, so it also names landmarks
        // that never get a point and those in a cycle.
        QCOMPARE(engine.getDependentLandmarks("P1"), QStringList({"Deep", "Mid", "Foot", "Never", "NeverChild",
                                                                  "NotAPoint", "NoFormula", "CycA", "CycB"}));
        // Sum is listed although it takes other measurements as input, so the query follows
        // measurement references too.
        QCOMPARE(engine.getDependentMeasurements("P2"),
                 QStringList({"AngP", "LenP", "Sum", "DeepLen", "NeverLen"}));
        QCOMPARE(engine.getDependentGuidelines("P3"), QStringList({"LineFlat", "LineDeep"}));
    }

    void settingsChanges()
    {
        CCephAnalyzing engine;
        prepare(engine);
        // Soft1 gives the measurement "Unavailable" its missing input, which is why five values
        // are expected here and not four.
        engine.setLandmark("Soft1", QVector2D(500, 100));
        engine.analyze();
        const OverlayInfoPtr mid = find(engine.landmarkOverlays(), "Mid");

        // Same spacing: nothing changes.
        engine.setPixelSpacing(float(kSx), float(kSy));
        // The same record as before, so setting an equal spacing did not recompute anything.
        QVERIFY(find(engine.landmarkOverlays(), "Mid") == mid);
        QCOMPARE(engine.measurementValues().size(), 5);

        // New spacing: placed landmarks stay, everything computed is redone.
        engine.setPixelSpacing(0.1f, 0.1f);
        // Constructed landmarks are redone within this call, whereas values and texts stay empty
        // until analyze() runs again.
        QVERIFY(engine.measurementValues().isEmpty());
        QVERIFY(engine.measurementOverlays().isEmpty());
        const OverlayInfoList landmarks = engine.landmarkOverlays();
        QVERIFY(find(landmarks, "Soft1"));
        QVERIFY(find(landmarks, "Mid") && find(landmarks, "Mid") != mid);
        // The middle of two points has the same pixel position at any spacing. Thus the changed
        // pointer shows the recomputation, and the point shows that it came out right.
        COMPARE_POINT(find(landmarks, "Mid")->points[0], QVector2D(200, 150));
        engine.analyze();
        // P1 and P2 are 200 by 100 pixels apart, 20 by 10 units at 0.1, so LenP is about 22.36.
        COMPARE_NUMBER(engine.measurementValues().value("LenP"), std::hypot(20.0, 10.0), 1e-4);
        QVERIFY(engine.measurementValues().contains("Unavailable"));

        // Same modality keeps the tables; another one empties them and the analysis name.
        engine.setModality(kModality);
        // Setting the modality again is harmless, but a different one discards all landmarks, so
        // it must be chosen before any are placed.
        QCOMPARE(engine.landmarkOverlays().size(), landmarks.size());
        engine.setModality("Photo_Lateral");
        QVERIFY(engine.landmarkOverlays().isEmpty());
        QVERIFY(engine.measurementValues().isEmpty());
        QVERIFY(engine.getAnalysisName().isEmpty());
    }

    void onDemandConstruction()
    {
        CCephAnalyzing engine;
        engine.setModality(kModality);
        engine.setPixelSpacing(float(kSx), float(kSy));
        // No analysis: every constructed landmark of the modality whose inputs are placed.
        analyzingtest::takeLog();
        const OverlayInfoList created = engine.setLandmark("P1", kFixture.value("P1"));
        // One placed point is not enough for any constructed landmark, and without an analysis
        // there are no guidelines to draw.
        QVERIFY(created.isEmpty());
        QVERIFY(analyzingtest::takeLog().contains("CCephAnalyzing::calculate() : cannot get the analysis() information"));
        engine.setLandmark("P2", kFixture.value("P2"));
        engine.setLandmark("P4", kFixture.value("P4"));
        // The result is in physical units, unlike the overlay points, so it is compared without a
        // conversion: (60, 68.75).
        const QVector2D deep = engine.calcConstructedLandmark(kModality, "Deep");
        const D expected = middle(middle(fixturePoint("P1"), fixturePoint("P2")), fixturePoint("P4"));
        COMPARE_NUMBER(deep.x(), expected.x, 1e-4);
        COMPARE_NUMBER(deep.y(), expected.y, 1e-4);
        QVERIFY(find(engine.landmarkOverlays(), "Mid"));
        // Failure is reported as (0, 0), which a caller cannot tell from a landmark that really
        // lies at the origin.
        QCOMPARE(engine.calcConstructedLandmark(kModality, "Never"), QVector2D(0, 0));
        QCOMPARE(engine.calcConstructedLandmark(kModality, "CycA"), QVector2D(0, 0));
        QVERIFY(!engine.calcPosByCalculation(kModality, "height").isValid());
    }

    void patientAgeComesFromTheCurrentPatient()
    {
        CCephAnalyzing engine;
        kalvora::CPatientData patients(nullptr);
        kalvora::CCommonstore::getInstance().setPatientData(&patients);
        // The patient data is installed but holds no patient yet, and the result is an invalid
        // variant, not an age of 0.
        QVERIFY(!engine.calcPosByCalculation(kModality, "patientAge").isValid()); // age unknown
        kalvora::CPatientInfo patient;
        patient.setChartNo(QStringLiteral("C-1"));
        patient.setAge(14);
        patients.setPatientInfo(patient);
        // The keyword is matched without regard to case, and the age comes from the patient set
        // after the engine was created.
        QCOMPARE(engine.calcPosByCalculation(kModality, "PATIENTAGE"), QVariant(14));
        // The patient data is local to this function, so the hub has to drop it before the
        // function returns.
        kalvora::CCommonstore::getInstance().setPatientData(nullptr);
        QVERIFY(!engine.calcPosByCalculation(kModality, "patientAge").isValid());
    }

    void steiner()
    {
        const analyzingtest::STracing tracing = analyzingtest::loadTracing("tracing_steiner.json");
        // loadTracing returns an empty set for a file it cannot read; this check catches that
        // before the geometry is compared.
        QCOMPARE(tracing.landmarks.size(), 11);
        CCephAnalyzing engine;
        engine.setModality(kModality);
        engine.setAnalysisName("Steiner");
        engine.setImageSize(tracing.width, tracing.height);
        engine.setPixelSpacing(tracing.spacingX, tracing.spacingY);
        OverlayInfoList created;
        // QHash iterates in no fixed order, so the landmarks arrive in any order. What each call
        // constructs is collected, and the names are sorted before they are compared.
        for (auto it = tracing.landmarks.constBegin(); it != tracing.landmarks.constEnd(); ++it)
            created += engine.setLandmark(it.key(), it.value());
        engine.analyze();

        // Looks up a landmark and converts it with the tracing's own spacing, not the fixture's;
        // an unknown name would give the origin.
        auto at = [&](const char* name) {
            return physical(tracing.landmarks.value(QString::fromLatin1(name)), tracing.spacingX, tracing.spacingY);
        };
        const D s = at("S"), n = at("N"), a = at("A"), b = at("B"), pog = at("Pog"), me = at("Me"), go = at("Go");
        const D uit = at("UIT"), uia = at("UIA"), lit = at("LIT"), lia = at("LIA");
        // Gn is not in the tracing; the analysis constructs it halfway between Pog and Me.
        const D gn = middle(pog, me);

        QStringList made = names(created);
        made.sort();
        QCOMPARE(made, QStringList({"Gn", "GoGn", "SN"}));
        COMPARE_POINT(find(created, "Gn")->points[0], pixels(gn, tracing.spacingX, tracing.spacingY));
        COMPARE_POINT(find(created, "SN")->points[0], tracing.landmarks.value("S"));
        COMPARE_POINT(find(created, "GoGn")->points[1], pixels(gn, tracing.spacingX, tracing.spacingY));

        const double sna = angleAt(s, n, a);
        const double snb = angleAt(s, n, b);
        // ANB is the signed difference of the two angles, so it can be negative. The other angles
        // lie between 0 and 180 and depend on which way each direction points: swapping the ends
        // of one line would give 180 minus the value.
        const QHash<QString, double> expected{
            {"SNA", sna},
            {"SNB", snb},
            {"ANB", sna - snb},
            {"SN-GoGn", angleBetween(s - n, go - gn)},
            {"U1-NA", angleBetween(a - n, uit - uia)},
            {"U1-NA mm", distanceToLine(n, a, uit)},
            {"L1-NB", angleBetween(b - n, lia - lit)},
            {"L1-NB mm", distanceToLine(n, b, lit)},
        };
        const QHash<QString, double> values = engine.measurementValues();
        // Equal sizes together with the contains() check in the loop mean that exactly these eight
        // measurements got a value.
        QCOMPARE(values.size(), expected.size());
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            QVERIFY2(values.contains(it.key()), qPrintable(it.key()));
            COMPARE_NUMBER(values.value(it.key()), it.value(), 2e-3);
        }
        // Plausible Steiner values for this tracing.
        QVERIFY(sna > 75 && sna < 85 && snb > 75 && snb < 85);

        const OverlayInfoList texts = engine.measurementOverlays();
        QCOMPARE(texts.size(), 8);
        const OverlayInfoPtr snaText = find(texts, "SNA");
        // The offset is added in pixels, straight to the traced position of N.
        COMPARE_POINT(snaText->points[0], tracing.landmarks.value("N") + QVector2D(12.7f, 12.7f));
        QCOMPARE(snaText->texts.value(0), QString::number(values.value("SNA"), 'f', 2));
        COMPARE_POINT(find(texts, "ANB")->points[0], (tracing.landmarks.value("A") + tracing.landmarks.value("B")) / 2);
        // One of the two anchors is the constructed Gn, so it has to be converted back to pixels
        // before the middle is taken.
        COMPARE_POINT(find(texts, "SN-GoGn")->points[0],
                      (tracing.landmarks.value("Go") + pixels(gn, tracing.spacingX, tracing.spacingY)) / 2);
        COMPARE_POINT(find(texts, "U1-NA mm")->points[0], tracing.landmarks.value("UIT") + QVector2D(0, 8 * 2.54f));

        // Moving Me changes only what depends on it, Gn included.
        QCOMPARE(engine.getDependentMeasurements("Me"), QStringList({"SN-GoGn"}));
        // The move returns the redone landmark and its guideline; SN does not use Me and is not
        // listed.
        QCOMPARE(names(engine.moveLandmark("Me", QVector2D(1100, 1900))), QStringList({"Gn", "GoGn"}));
        QVERIFY(!engine.measurementValues().contains("SN-GoGn"));
        engine.analyze();
        // Pog keeps its place, so Gn moves half as far as Me does.
        const D movedGn = middle(pog, physical(QVector2D(1100, 1900), tracing.spacingX, tracing.spacingY));
        COMPARE_NUMBER(engine.measurementValues().value("SN-GoGn"), angleBetween(s - n, go - movedGn), 2e-3);
        // SNA uses S, N and A alone, so moving Me must leave it unchanged after the new analysis.
        COMPARE_NUMBER(engine.measurementValues().value("SNA"), sna, 2e-3);
    }
};

// Supplies main for the test. The class is declared in this source file, so the generated moc code
// has to be included after it.
KALVORA_TEST_GUILESS_MAIN(TestCephAnalyzing)
#include "test_ccephanalyzing.moc"
