// Model analysis values: the item table and its keys, measuring line and
// spline overlays, the scale rule and the tooth sums.
#include "cmodelanalyzing.h"
#include "ctestenvironment.h"

#include <QtTest>

#include <cmath>

using namespace kalvora;
using viewdeck::SOverlayInfo;

namespace {

// Only the name, type and points are set; the other fields keep the defaults of SOverlayInfo.
SOverlayInfo overlay(const QString& name, viewdeck::EOverlayType type, QVector<QVector2D> points)
{
    SOverlayInfo o;
    o.strName = name;
    o.type = type;
    o.points = std::move(points);
    return o;
}

// Rows count from 1, so row 1 reads index 0. A row outside the table breaks the precondition of
// at(), which is why itemTable checks the size first.
QString rowKey(int row) { return CModelAnalyzing::modelItems().at(row - 1).key(); }

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// is not a test itself: it fills the table for the slot of the same name, which then runs once per
// row.
class TestModelAnalyzing : public QObject
{
    Q_OBJECT

private slots:
    void itemTable();
    void itemKeys_data();
    void itemKeys();
    void lengthValue();
    void splineValue_data();
    void splineValue();
    void refusedOverlays();
    void scale();
    void toothSums();
    void removeAndClear();
};

void TestModelAnalyzing::itemTable()
{
    const QVector<SModelItem>& items = CModelAnalyzing::modelItems();
    // QCOMPARE leaves the function on failure, so a shorter table stops here before the lookups
    // below index past its end.
    QCOMPARE(items.size(), 30);
    QCOMPARE(rowKey(1), QStringLiteral("Maxillar Left Central Incisor"));
    QCOMPARE(rowKey(12), QStringLiteral("Maxillar Right 1st Molar"));
    QCOMPARE(rowKey(21), QStringLiteral("Mandible Right Canine"));
    QCOMPARE(rowKey(26), QStringLiteral("Mandible Available Space"));
    QCOMPARE(rowKey(27), QStringLiteral("PMBAW"));
    QCOMPARE(rowKey(28), QStringLiteral("Lower Intermolar Width"));
    QCOMPARE(rowKey(30), QStringLiteral("Mandible Available Space 1st Molar"));
    for (int row = 1; row <= 30; ++row) {
        // Rows 25, 26, 29 and 30 expect 11 and the rest expect 0. Row 26 passes the range test and
        // neither exception, giving 11; row 27 is in the range but excluded, giving 0.
        const int expected = (row >= 25 && row != 27 && row != 28) ? 11 : 0;
        QCOMPARE(items.at(row - 1).overlayType, expected);
    }
    // With a null second part the key is the first part alone, with no separator left at the end.
    QCOMPARE(CModelAnalyzing::makeItemKey(QStringLiteral("PMBAW"), QString()), QStringLiteral("PMBAW"));
}

void TestModelAnalyzing::itemKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("item");
    QTest::newRow("row 1") << rowKey(1) << true;
    QTest::newRow("row 27") << rowKey(27) << true;
    QTest::newRow("row 30") << rowKey(30) << true;
    // Key matching is case-sensitive, unlike the jaw names given to the sums in toothSums.
    QTest::newRow("row 1 lower case") << rowKey(1).toLower() << false;
    // The column holds QString, and Qt Test turns a streamed char literal into one, so no explicit
    // conversion is needed.
    QTest::newRow("bare name") << "Central Incisor" << false;
    QTest::newRow("group joined to PMBAW") << "Maxillar PMBAW" << false;
    QTest::newRow("empty") << "" << false;
}

void TestModelAnalyzing::itemKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, item);
    QCOMPARE(CModelAnalyzing::isModelItem(key), item);
    // The overlay overload must agree with the string overload. The overlay carries no points, so
    // the answer depends on its name and not on whether it could be measured.
    QCOMPARE(CModelAnalyzing::isModelItem(overlay(key, viewdeck::OverlaySingleLength, {})), item);
}

void TestModelAnalyzing::lengthValue()
{
    // A 3-4-5 triangle: the offset (30, 40) has length 50, so the expected values need no
    // rounding.
    const SOverlayInfo canine = overlay(rowKey(21), viewdeck::OverlaySingleLength, {QVector2D(0, 0), QVector2D(30, 40)});
    CModelAnalyzing analysis;
    // The scale starts at -1, meaning none set. The measurement that follows must then come out in
    // plain point units, 50 and not -50.
    QCOMPARE(analysis.scaleX, -1.0f);
    QVERIFY(analysis.setValueFromOverlay(canine));
    QCOMPARE(analysis.value(rowKey(21)), 50.0f);
    analysis.setScale(0.1f, 0.1f, false);
    // The scale is applied while measuring, so the overlay is measured again: (30, 40) times 0.1
    // is (3, 4), length 5. The new value replaces the 50 under the same key.
    QVERIFY(analysis.setValueFromOverlay(canine));
    QCOMPARE(analysis.value(rowKey(21)), 5.0f);
}

void TestModelAnalyzing::splineValue_data()
{
    QTest::addColumn<QVector<QVector2D>>("points");
    QTest::addColumn<double>("length");
    // All rows use evenly spaced points on a straight line, where the spline length equals the
    // distance between the end points. The slanted row has four steps of (3, 4), each 5 long,
    // giving 20.
    QTest::newRow("two points") << QVector<QVector2D>{QVector2D(0, 0), QVector2D(30, 40)} << 50.0;
    QTest::newRow("three evenly spaced") << QVector<QVector2D>{QVector2D(0, 0), QVector2D(5, 0), QVector2D(10, 0)}
                                         << 10.0;
    QTest::newRow("five evenly spaced, slanted")
        << QVector<QVector2D>{QVector2D(0, 0), QVector2D(3, 4), QVector2D(6, 8), QVector2D(9, 12), QVector2D(12, 16)}
        << 20.0;
}

void TestModelAnalyzing::splineValue()
{
    QFETCH(QVector<QVector2D>, points);
    QFETCH(double, length);
    CModelAnalyzing analysis;
    QVERIFY(analysis.setValueFromOverlay(overlay(rowKey(25), viewdeck::OverlaySpline, points)));
    // The tolerance is absolute. A value that was never stored reads as -1 and would fail here as
    // well.
    QVERIFY(std::fabs(analysis.value(rowKey(25)) - length) < 1e-3);
}

void TestModelAnalyzing::refusedOverlays()
{
    CModelAnalyzing analysis;
    const QVector<QVector2D> two{QVector2D(0, 0), QVector2D(3, 4)};
    // A tooth name alone is no key; the full key of row 21, for example, is "Mandible Right
    // Canine".
    QVERIFY(!analysis.setValueFromOverlay(overlay(QStringLiteral("Canine"), viewdeck::OverlaySingleLength, two)));
    // Key and points are both acceptable here, so only the overlay type can cause the refusal.
    QVERIFY(!analysis.setValueFromOverlay(overlay(rowKey(3), viewdeck::OverlayAngle, two)));
    QVERIFY(!analysis.setValueFromOverlay(overlay(rowKey(3), viewdeck::OverlaySingleLength, {QVector2D(1, 1)})));
    QVERIFY(!analysis.setValueFromOverlay(overlay(rowKey(25), viewdeck::OverlaySpline, {})));
    QVERIFY(!analysis.setValueFromOverlay(
        overlay(rowKey(3), viewdeck::OverlaySingleLength, {QVector2D(0, 0), QVector2D(NAN, 1)})));
    // All the refusals above ran on the same object, so this shows that none of them left a
    // partial entry behind.
    QVERIFY(analysis.values.isEmpty());
    QVERIFY(!analysis.setValue(QStringLiteral("Canine"), 3.0f));
    // Zero is a legitimate value and is stored; a missing entry reads as -1 instead.
    QVERIFY(analysis.setValue(rowKey(3), 0.0f));
    QCOMPARE(analysis.value(rowKey(3)), 0.0f);
}

void TestModelAnalyzing::scale()
{
    CModelAnalyzing analysis;
    // Values are emptied only when three things hold together: the third argument is true, the
    // analysis has a name, and the scale really changes. The steps below break one condition at a
    // time.
    analysis.setValue(rowKey(1), 4.0f);
    analysis.setScale(0.1f, 0.1f, true);
    QCOMPARE(analysis.value(rowKey(1)), 4.0f);   // no name: nothing emptied

    analysis.name = QStringLiteral("Bolton");
    // With false as third argument the new scale is taken over but the values stay, even though
    // the analysis now has a name.
    analysis.setScale(0.2f, 0.2f, false);
    QCOMPARE(analysis.value(rowKey(1)), 4.0f);
    QCOMPARE(analysis.scaleX, 0.2f);
    analysis.setScale(0.1f, 0.1f, true);
    QVERIFY(analysis.values.isEmpty());
    // The previous step emptied the values, so one is stored again to show what the next call
    // keeps.
    analysis.setValue(rowKey(1), 6.0f);
    analysis.setScale(0.1f, 0.1f, true);   // same scale
    QCOMPARE(analysis.value(rowKey(1)), 6.0f);
    analysis.setScale(0.1f, 0.3f, true);   // y alone differs
    QVERIFY(analysis.values.isEmpty());
}

void TestModelAnalyzing::toothSums()
{
    CModelAnalyzing analysis;
    // Rows 3 and 9 are the left and right upper canines, as each jaw lists six left teeth and then
    // six right ones. Canine to canine gives 7 + 8 = 15, while the right side alone gives 8.
    analysis.setValue(rowKey(3), 7.0f);
    analysis.setValue(rowKey(9), 8.0f);
    QCOMPARE(analysis.sumCanineToCanine(QStringLiteral("Maxillar")), 15.0f);
    QCOMPARE(analysis.sumRightCanineToPremolar(QStringLiteral("upper")), 8.0f);
    // No lower tooth has a value yet. The sum is 0, so missing entries do not add their -1 and
    // upper teeth do not leak in.
    QCOMPARE(analysis.sumMolarToMolar(QStringLiteral("Mandible")), 0.0f);

    for (int row = 13; row <= 24; ++row)
        analysis.setValue(rowKey(row), float(row - 12));   // left 1..6, right 7..12
    analysis.setValue(rowKey(14), -3.0f);                 // negatives add nothing
    // The full sum of 1 to 12 is 78. Row 14 held 2 and now holds -3, so 76 remains and not 73. The
    // word "right" does not narrow the sum to one side, and case does not matter.
    QCOMPARE(analysis.sumMolarToMolar(QStringLiteral("mandible right")), 78.0f - 2.0f);
    // The molars, rows 18 and 24 with 6 and 12, are left out as well as the negative row 14.
    QCOMPARE(analysis.sumPremolarToPremolar(QStringLiteral("MANDIBLE")), 1.0f + 3 + 4 + 5 + 7 + 8 + 9 + 10 + 11);
    QCOMPARE(analysis.sumIncisors(QStringLiteral("Mandible")), 1.0f + 7 + 8);
    QCOMPARE(analysis.sumRightCanineToMolar(QStringLiteral("Mandible")), 9.0f + 10 + 11 + 12);
    // This differs from the sum above only by the right first molar, row 24, which holds 12.
    QCOMPARE(analysis.sumRightCanineToPremolar(QStringLiteral("Mandible")), 9.0f + 10 + 11);
}

void TestModelAnalyzing::removeAndClear()
{
    CModelAnalyzing analysis;
    analysis.name = QStringLiteral("Bolton");
    analysis.setValue(rowKey(27), 30.0f);
    // The return value is the number of entries removed, so a second removal of the same key gives
    // 0 and is not an error.
    QCOMPARE(analysis.removeValue(rowKey(27)), 1);
    QCOMPARE(analysis.value(rowKey(27)), -1.0f);
    QCOMPARE(analysis.removeValue(rowKey(27)), 0);
    // Row 27 is already gone, so a new value is stored to give clear() something to empty besides
    // the name.
    analysis.setValue(rowKey(28), 30.0f);
    analysis.clear();
    QVERIFY(analysis.name.isEmpty());
    QVERIFY(analysis.values.isEmpty());
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
KALVORA_TEST_GUILESS_MAIN(TestModelAnalyzing)
#include "test_cmodelanalyzing.moc"
