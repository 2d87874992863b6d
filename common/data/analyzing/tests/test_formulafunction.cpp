// Every formula of the formula table with its edge values.
#include "analysistestlog.h"
#include "formulafunction.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace kalvora;

namespace {

using Args = QVector<QVariant>;

// A point is stored as QVector2D, so its coordinates are floats. Expected points worked out in
// double, such as the PtFor7Deg row, are cast to float first, and formulas() compares points with
// a tolerance.
QVariant P(float x, float y)
{
    return QVariant(QVector2D(x, y));
}

QVariant N(double v)
{
    return QVariant(v);
}

// The scale factor, appended as a float like the engine does.
QVariant S(float s)
{
    return QVariant(s);
}

// As an expected value, NaN means the formula must return a valid double that is NaN. That differs
// from an invalid QVariant, which means no result at all.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// The rows of formulas_data() drive formulas(), which calls each formula by name through m_table
// and checks three things: the arguments stay unchanged, the assertion text in the log, and the
// type and value of the result. geometry() tests the helper functions directly, and table() tests
// lookup and registration.
class TestFormulaFunction : public QObject
{
    Q_OBJECT

private slots:
    // A failing QVERIFY leaves the function at once, so the table stays empty if the log can't be
    // routed. QtTest then runs none of the test functions, which all need either the log or the
    // table.
    void initTestCase()
    {
        QVERIFY(analyzingtest::routeLog());
        registerFormulaFunctions(m_table);
    }

    // An invalid QVariant under "expected" means the formula must give no result. A non-empty
    // "check" means that assertion must be logged, and an empty one means that no assertion may
    // fail. The two are independent: some rows expect a logged assertion together with a usable
    // value.
    void formulas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Args>("args");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("check"); // expected assertion expression, or empty

        const double r2 = std::sqrt(2.0);
        // The distance from (0, 0) to (3, 4) is 5, and the scale 2 makes it 10.
        QTest::newRow("PtToPt") << "PtToPt" << Args{P(0, 0), P(3, 4), S(2)} << N(10) << "";
        // With four arguments the count check is logged, but the result is still 10, so the
        // surplus 7 has no effect. With one argument, in the next row, the same check is logged
        // and there is no result.
        QTest::newRow("PtToPt extra argument") << "PtToPt" << Args{P(0, 0), P(3, 4), S(2), S(7)} << N(10)
                                               << "vecArg.count() == 3";
        QTest::newRow("PtToPt too few") << "PtToPt" << Args{P(0, 0)} << QVariant() << "vecArg.count() == 3";
        // The line through (0, 1) and (1, 2) is y = x + 1. The point (0, 3) lies 2 above it, so
        // its distance is 2 / sqrt(2) = sqrt(2).
        QTest::newRow("PtToLine") << "PtToLine" << Args{P(0, 1), P(1, 2), P(0, 3), S(1)} << N(r2) << "";
        // PtToLine2 adds a sign for the side. Seen along the direction from the first to the
        // second point, (0, 3) is on the left and gives a negative value; (2, 1) in the next row
        // is on the right, equally far away, and gives a positive one.
        QTest::newRow("PtToLine2 left") << "PtToLine2" << Args{P(0, 1), P(1, 2), P(0, 3), S(1)} << N(-r2) << "";
        QTest::newRow("PtToLine2 right") << "PtToLine2" << Args{P(0, 1), P(1, 2), P(2, 1), S(1)} << N(r2) << "";
        QTest::newRow("PtToLine vertical") << "PtToLine" << Args{P(1, 0), P(1, 5), P(4, 2), S(2)} << N(6) << "";
        QTest::newRow("PtToLine2 vertical") << "PtToLine2" << Args{P(1, 0), P(1, 5), P(-2, 2), S(2)} << N(6) << "";
        // The foot of the perpendicular from (2, 2) is exactly (0, 0). Other formulas return that
        // point when they find nothing, so this row makes sure a real foot there still gives the
        // distance 2 * sqrt(2).
        QTest::newRow("PtToLine foot at origin")
            << "PtToLine" << Args{P(-1, 1), P(1, -1), P(2, 2), S(1)} << N(2 * r2) << "";
        QTest::newRow("PtToLine few") << "PtToLine" << Args{P(0, 1), P(1, 2), P(0, 3)} << QVariant()
                                      << "vecArg.count() == 4";

        // The step between the two points is (3, 5). Across the vertical line only the 3 counts,
        // and 3 * 2 = 6. Along it, in the next row, only the 5 counts, and 5 * 2 = 10.
        QTest::newRow("PerToLine vertical")
            << "PtToPtPerToLine" << Args{P(1, 2), P(4, 7), P(0, 0), P(0, 10), S(2)} << N(6) << "";
        QTest::newRow("ParalToLine vertical")
            << "PtToPtParalToLine" << Args{P(1, 2), P(4, 7), P(0, 0), P(0, 10), S(2)} << N(10) << "";
        // Both points of the line coincide, so it has no direction. The expected result is a valid
        // 0, not an invalid value.
        QTest::newRow("PerToLine zero line")
            << "PtToPtPerToLine" << Args{P(1, 2), P(4, 7), P(3, 3), P(3, 3), S(2)} << N(0) << "";
        QTest::newRow("ParalToLine zero line")
            << "PtToPtParalToLine" << Args{P(1, 2), P(4, 7), P(3, 3), P(3, 3), S(2)} << N(0) << "";
        QTest::newRow("PerToLine oblique")
            << "PtToPtPerToLine" << Args{P(0, 2), P(0, 0), P(0, 0), P(1, 1), S(1)} << N(r2) << "";
        // The step (0, -2) runs against the line direction (1, 1), with a dot product of -2, yet
        // the expected length is +sqrt(2). This formula carries no sign, unlike
        // DifOf2PtParalToLine below.
        QTest::newRow("ParalToLine oblique")
            << "PtToPtParalToLine" << Args{P(0, 2), P(0, 0), P(0, 0), P(1, 1), S(1)} << N(r2) << "";
        // The two points lie 3 and 2 away from the line through (0, 0) and (4, 3), on opposite
        // sides. The distances therefore add up to 5, and the scale 2 makes it 10. On the same
        // side, in the next row, they give 3 - 2 = 1, and swapping the points turns that into -1.
        QTest::newRow("DifPerToLine opposite")
            << "DifOf2PtPerToLine" << Args{P(-1.8f, 2.4f), P(1.2f, -1.6f), P(0, 0), P(4, 3), S(2)} << N(10) << "";
        QTest::newRow("DifPerToLine same side")
            << "DifOf2PtPerToLine" << Args{P(-1.8f, 2.4f), P(-1.2f, 1.6f), P(0, 0), P(4, 3), S(1)} << N(1) << "";
        QTest::newRow("DifPerToLine swapped")
            << "DifOf2PtPerToLine" << Args{P(-1.2f, 1.6f), P(-1.8f, 2.4f), P(0, 0), P(4, 3), S(1)} << N(-1) << "";
        // Along the x axis the step from the first to the second point is 7 - 2 = 5, times 2 is
        // 10. The y values play no part, and the next row swaps the points to get -10.
        QTest::newRow("DifParalToLine horizontal")
            << "DifOf2PtParalToLine" << Args{P(2, 5), P(7, 1), P(0, 0), P(10, 0), S(2)} << N(10) << "";
        QTest::newRow("DifParalToLine reversed")
            << "DifOf2PtParalToLine" << Args{P(7, 1), P(2, 5), P(0, 0), P(10, 0), S(2)} << N(-10) << "";
        QTest::newRow("DifParalToLine oblique")
            << "DifOf2PtParalToLine" << Args{P(0, 0), P(4, 3), P(0, 0), P(8, 6), S(1)} << N(5) << "";

        QTest::newRow("AngleABCD") << "AngleABCD" << Args{P(1, 0), P(0, 0), P(5, 5), P(5, 6), S(1)} << N(90) << "";
        // Only the directions of the two lines count. C and D lie somewhere else than in the row
        // above, but C to D still points straight up, so the angle stays 90.
        QTest::newRow("AngleABCD elsewhere")
            << "AngleABCD" << Args{P(1, 0), P(0, 0), P(10, -3), P(10, -2), S(1)} << N(90) << "";
        QTest::newRow("AngleABCD C=D") << "AngleABCD" << Args{P(1, 0), P(0, 0), P(5, 5), P(5, 5), S(1)} << N(0) << "";
        // Without the scale the count check is logged, yet the angle is still returned, because an
        // angle doesn't depend on the scale. Compare PtToLine, which gives no result when its
        // scale is left out.
        QTest::newRow("AngleABCD no scale")
            << "AngleABCD" << Args{P(1, 0), P(0, 0), P(5, 5), P(5, 6)} << N(90) << "vecArg.count() > 4";
        // This row and the next use the same points with C and D swapped. The size stays 90 and
        // only the sign changes, so the order of C and D matters to the caller.
        QTest::newRow("AngleABCD2 negated")
            << "AngleABCD2" << Args{P(2, 2), P(0, 0), P(0, 1), P(1, 0), S(1)} << N(-90) << "";
        QTest::newRow("AngleABCD2 kept")
            << "AngleABCD2" << Args{P(2, 2), P(0, 0), P(1, 0), P(0, 1), S(1)} << N(90) << "";
        // From C to D the step is (3, -4), which is 53.13 degrees from the direction A to B. The
        // formula gives the supplement, 126.87, negated here. With C and D swapped, in the next
        // row, the step is 126.87 degrees from A to B, so the supplement 53.13 is expected with a
        // plus sign.
        QTest::newRow("AngleABCD3 negated")
            << "AngleABCD3" << Args{P(0, 0), P(10, 0), P(0, 5), P(3, 1), S(1)}
            << N(-(180.0 - std::atan2(4.0, 3.0) * 180.0 / M_PI)) << "";
        QTest::newRow("AngleABCD3 kept")
            << "AngleABCD3" << Args{P(0, 0), P(10, 0), P(3, 1), P(0, 5), S(1)}
            << N(std::atan2(4.0, 3.0) * 180.0 / M_PI) << "";
        QTest::newRow("Angle90DegABCD")
            << "Angle90DegABCD" << Args{P(1, 0), P(0, 0), P(0, 0), P(1, 1), S(1)} << N(45) << "";
        QTest::newRow("AngleABCDMinus90Deg")
            << "AngleABCDMinus90Deg" << Args{P(1, 0), P(0, 0), P(0, 0), P(1, 1), S(1)} << N(-45) << "";
        QTest::newRow("AngleABC right") << "AngleABC" << Args{P(1, 0), P(0, 0), P(0, 1), S(1)} << N(90) << "";
        // A coincides with the vertex B, so one arm has no direction. The expected value is a
        // valid 0.
        QTest::newRow("AngleABC A=B") << "AngleABC" << Args{P(0, 0), P(0, 0), P(0, 1), S(1)} << N(0) << "";
        QTest::newRow("AngleABC straight") << "AngleABC" << Args{P(0, 0), P(1, 0), P(2, 0), S(1)} << N(180) << "";
        // Seen from B the arms point at 45 and 315 degrees, a difference of 270. The smaller angle
        // is expected, 360 - 270 = 90.
        QTest::newRow("AngleABC reflex side")
            << "AngleABC" << Args{P(1, 1), P(0, 0), P(1, -1), S(1)} << N(90) << "";
        QTest::newRow("Angle90DegMinusABC")
            << "Angle90DegMinusABC" << Args{P(1, 0), P(0, 0), P(0, 1), S(1)} << N(0) << "";
        // The value is the turn at C on the way from A over C to B, not the angle at B. The steps
        // (5, 5) and (-5, 5) point at 45 and 135 degrees, which makes 90. It is positive when C
        // lies right of the line from A to B and negative when it lies left, as in the next two
        // rows.
        QTest::newRow("AngleABC2 right side")
            << "AngleABC2" << Args{P(0, 0), P(0, 10), P(5, 5), S(1)} << N(90) << "";
        QTest::newRow("AngleABC2 left side")
            << "AngleABC2" << Args{P(0, 0), P(0, 10), P(-5, 5), S(1)} << N(-90) << "";
        QTest::newRow("AngleABC2 oblique left")
            << "AngleABC2" << Args{P(0, 0), P(10, 10), P(0, 4), S(1)}
            << N(-(90.0 - std::atan2(6.0, 10.0) * 180.0 / M_PI)) << "";

        QTest::newRow("SumAB") << "SumAB" << Args{N(1), N(2), S(1)} << N(3) << "";
        QTest::newRow("SumABC") << "SumABC" << Args{N(1), N(2), N(3), S(1)} << N(6) << "";
        QTest::newRow("SubAB") << "SubAB" << Args{N(5), N(3), S(1)} << N(2) << "";
        QTest::newRow("DevAByB") << "DevAByB" << Args{N(6), N(4), S(1)} << N(1.5) << "";
        // Division by zero isn't intercepted: the result is infinity, a valid double.
        QTest::newRow("DevAByB zero") << "DevAByB" << Args{N(1), N(0), S(1)} << N(kInf) << "";
        QTest::newRow("PercentAB") << "PercentAB" << Args{N(1), N(4), S(1)} << N(25) << "";
        QTest::newRow("CalOfExIndex") << "CalOfExIndex" << Args{N(10), N(120), N(1), N(2), S(1)} << N(5) << "";
        QTest::newRow("MulAByB") << "MulAByB" << Args{N(3), N(4), S(1)} << N(12) << "";
        // Too few arguments give no result here and no failed assertion either, unlike "SquareRoot
        // none", where the count check is logged.
        QTest::newRow("MulAByB too few") << "MulAByB" << Args{N(3)} << QVariant() << "";
        QTest::newRow("SquareRoot") << "SquareRoot" << Args{N(9), S(1)} << N(3) << "";
        QTest::newRow("SquareRoot negative") << "SquareRoot" << Args{N(-1), S(1)} << N(kNaN) << "";
        QTest::newRow("SquareRoot none") << "SquareRoot" << Args{} << QVariant() << "vecArg.count() >= 1";
        // The result is A when A is below B, and otherwise the third number. Equal values count as
        // greater, so 2 and 2 give 5.
        QTest::newRow("AisGreaterThanB less") << "AisGreaterThanB" << Args{N(1), N(2), N(5), S(1)} << N(1) << "";
        QTest::newRow("AisGreaterThanB more") << "AisGreaterThanB" << Args{N(3), N(2), N(5), S(1)} << N(5) << "";
        QTest::newRow("AisGreaterThanB equal") << "AisGreaterThanB" << Args{N(2), N(2), N(5), S(1)} << N(5) << "";
        // A NaN fails every comparison and must come back as NaN. If the test were turned round to
        // A < B with C as the other branch, this row would give 5.
        QTest::newRow("AisGreaterThanB NaN")
            << "AisGreaterThanB" << Args{N(kNaN), N(2), N(5), S(1)} << N(kNaN) << "";
        // A point can't be converted to a number and counts as 0, so the sum is 0 + 2 = 2.
        QTest::newRow("number from a point") << "SumAB" << Args{P(4, 4), N(2), S(1)} << N(2) << "";

        const double c7 = std::cos(7.0 * M_PI / 180.0);
        const double s7 = std::sin(7.0 * M_PI / 180.0);
        // B is turned by 7 degrees about A and keeps its distance of 10, so the offset from (1, 1)
        // is (10 cos 7, 10 sin 7).
        QTest::newRow("PtFor7Deg") << "PtFor7Deg" << Args{P(1, 1), P(11, 1), S(1)}
                                   << P(float(1 + 10 * c7), float(1 + 10 * s7)) << "";
        QTest::newRow("PtFor7Deg A=B") << "PtFor7Deg" << Args{P(3, 4), P(3, 4), S(1)} << P(3, 4) << "";
        QTest::newRow("PtToLinePer") << "PtToLinePer" << Args{P(0, 1), P(1, 2), P(0, 3), S(1)} << P(1, 2) << "";
        QTest::newRow("PtToLinePer vertical")
            << "PtToLinePer" << Args{P(1, 0), P(1, 5), P(4, 2), S(1)} << P(1, 2) << "";
        QTest::newRow("PtToLinePer horizontal")
            << "PtToLinePer" << Args{P(0, 3), P(5, 3), P(4, 9), S(1)} << P(4, 3) << "";
        // The perpendicular to y = x through C (0, 4) is y = 4 - x. It is followed to the height
        // of D, and at y = 1 it has x = 3.
        QTest::newRow("PerLineLmtPt")
            << "PerLineLmtPt" << Args{P(0, 0), P(10, 10), P(0, 4), P(7, 1), S(1)} << P(3, 1) << "";
        QTest::newRow("PerLineLmtPt C on AB")
            << "PerLineLmtPt" << Args{P(0, 0), P(10, 10), P(3, 3), P(7, 1), S(1)} << P(0, 0) << "";
        QTest::newRow("PerLineLmtPt C.x=D.x")
            << "PerLineLmtPt" << Args{P(0, 0), P(10, 10), P(0, 4), P(0, 1), S(1)} << P(0, 0) << "";
        QTest::newRow("PerLineLmtPt horizontal AB")
            << "PerLineLmtPt" << Args{P(0, 0), P(10, 0), P(4, 6), P(9, 2), S(1)} << P(4, 2) << "";
        QTest::newRow("InterPt") << "InterPt" << Args{P(0, 0), P(1, 1), P(0, 2), P(2, 0), S(1)} << P(1, 1) << "";
        // Parallel lines don't meet. The expected result is the valid point (0, 0), not an invalid
        // QVariant.
        QTest::newRow("InterPt parallel")
            << "InterPt" << Args{P(0, 0), P(1, 0), P(0, 1), P(1, 1), S(1)} << P(0, 0) << "";
        QTest::newRow("XiPt") << "XiPt" << Args{P(0, 0), P(4, 0), P(4, 2), P(0, 2), S(1)} << P(2, 1) << "";
        // The same four corners in another order give the same centre, so the caller needn't sort
        // them.
        QTest::newRow("XiPt shuffled") << "XiPt" << Args{P(4, 2), P(0, 0), P(0, 2), P(4, 0), S(1)} << P(2, 1) << "";
        QTest::newRow("InterOfAVerLineAndBHorLine")
            << "InterOfAVerLineAndBHorLine" << Args{P(3, 4), P(7, 9), S(1)} << P(3, 9) << "";
        // The line y = 2x is taken at the height of the third point: y = 6 gives x = 3. HLmtOfLine
        // below takes it at the x of the third point instead: x = 1 gives y = 2.
        QTest::newRow("VLmtOfLine") << "VLmtOfLine" << Args{P(0, 0), P(2, 4), P(1, 6), S(1)} << P(3, 6) << "";
        QTest::newRow("VLmtOfLine vertical") << "VLmtOfLine" << Args{P(2, 0), P(2, 5), P(9, 3), S(1)} << P(2, 3) << "";
        QTest::newRow("VLmtOfLine horizontal")
            << "VLmtOfLine" << Args{P(0, 2), P(5, 2), P(9, 3), S(1)} << P(0, 0) << "";
        QTest::newRow("HLmtOfLine") << "HLmtOfLine" << Args{P(0, 0), P(2, 4), P(1, 6), S(1)} << P(1, 2) << "";
        QTest::newRow("HLmtOfLine slope 1") << "HLmtOfLine" << Args{P(0, 0), P(1, 1), P(5, 0), S(1)} << P(5, 5) << "";
        QTest::newRow("HLmtOfLine horizontal")
            << "HLmtOfLine" << Args{P(0, 2), P(5, 2), P(9, 3), S(1)} << P(9, 2) << "";
        // With scale 1 each leg of 96 counts as 25, so the area is 25 * 25 / 2 = 312.5. The scale
        // enters squared, which is why scale 2 gives four times as much, 1250.
        QTest::newRow("AreaABC") << "AreaABC" << Args{P(0, 0), P(96, 0), P(0, 96), S(1)} << N(312.5) << "";
        QTest::newRow("AreaABC scale 2") << "AreaABC" << Args{P(0, 0), P(96, 0), P(0, 96), S(2)} << N(1250) << "";
        QTest::newRow("AreaABCD") << "AreaABCD" << Args{P(0, 0), P(96, 0), P(96, 96), P(0, 96), S(1)} << N(625) << "";
        // Joined in this order the corners would cross over. The expected area is still that of
        // the square, 25 * 25 = 625.
        QTest::newRow("AreaABCD crossed order")
            << "AreaABCD" << Args{P(0, 0), P(96, 96), P(96, 0), P(0, 96), S(1)} << N(625) << "";
        QTest::newRow("AreaABCD other order")
            << "AreaABCD" << Args{P(96, 96), P(0, 96), P(96, 0), P(0, 0), S(1)} << N(625) << "";
        QTest::newRow("AreaABCD no scale")
            << "AreaABCD" << Args{P(0, 0), P(96, 0), P(96, 96), P(0, 96)} << QVariant() << "vecArg.count() >= 5";
        QTest::newRow("MidPtAB") << "MidPtAB" << Args{P(0, 0), P(2, 4), S(1)} << P(1, 2) << "";
        QTest::newRow("MidPtABC") << "MidPtABC" << Args{P(0, 0), P(3, 0), P(0, 3), S(1)} << P(1, 1) << "";
        QTest::newRow("MidPtABCD")
            << "MidPtABCD" << Args{P(0, 0), P(96, 0), P(96, 96), P(0, 96), S(1)} << P(48, 48) << "";
        // This formula gives no result even with complete arguments, and logs nothing. table()
        // checks that the V form is the same function.
        QTest::newRow("PtToPtHDist") << "PtToPtHDist" << Args{P(0, 0), P(3, 4), S(1)} << QVariant() << "";
        QTest::newRow("PtToPtVDist") << "PtToPtVDist" << Args{} << QVariant() << "";
        // (2, 5) is halfway between (2, 2), where the first and third lines cross, and (2, 8),
        // straight across on the fourth line. In the next row the fourth line is y = 9, so the
        // middle moves to (2, 5.5).
        QTest::newRow("TPt") << "TPt"
                             << Args{P(0, 0), P(10, 10), P(0, 10), P(10, 0), P(0, 2), P(10, 2), P(0, 8), P(10, 8), S(1)}
                             << P(2, 5) << "";
        QTest::newRow("TPt shortest")
            << "TPt" << Args{P(0, 0), P(10, 10), P(0, 10), P(10, 0), P(0, 2), P(10, 2), P(0, 9), P(20, 9), S(1)}
            << P(2, 5.5f) << "";
        QTest::newRow("TPt parallel") << "TPt"
                                      << Args{P(0, 1), P(1, 1), P(0, 2), P(1, 2), P(0, 3), P(1, 3), P(0, 4), P(1, 4), S(1)}
                                      << P(0, 0) << "";
        // Too few points log the check but still return the point (0, 0), where most formulas
        // return an invalid value.
        QTest::newRow("TPt too few") << "TPt" << Args{P(0, 1), P(1, 1), P(0, 2)} << P(0, 0) << "vecArg.count() >= 8";
    }

    void formulas()
    {
        QFETCH(QString, name);
        QFETCH(Args, args);
        QFETCH(QVariant, expected);
        QFETCH(QString, check);

        // Whatever was logged before is taken and dropped, so the text read after the call belongs
        // to this row alone.
        analyzingtest::takeLog();
        // Formulas must not change the caller's arguments. QVector shares its data until one copy
        // is written to, so this copy costs little and still shows a change.
        const Args before = args;
        const QVariant result = callFormula(m_table, name.toLatin1(), args);
        QCOMPARE(args, before);
        const QString log = analyzingtest::takeLog();

        if (check.isEmpty()) {
            QVERIFY2(!log.contains(QStringLiteral("Assertion Failed")), qPrintable(log));
        } else {
            QVERIFY2(log.contains(QStringLiteral("Expression: '%1'").arg(check)), qPrintable(log));
            // The newline after the name matters: without it, "PtToLine" would also be found in a
            // message from PtToLine2.
            QVERIFY2(log.contains(QStringLiteral("Function: %1\n").arg(name)), qPrintable(log));
            QVERIFY(log.contains(QStringLiteral("formulafunction.cpp")));
        }

        if (!expected.isValid()) {
            QVERIFY2(!result.isValid(), qPrintable(result.toString()));
        } else if (expected.userType() == qMetaTypeId<QVector2D>()) {
            // The type is checked before the value, because value<QVector2D>() gives (0, 0) for a
            // variant it can't convert, and several rows expect exactly that point.
            QCOMPARE(result.userType(), qMetaTypeId<QVector2D>());
            const QVector2D got = result.value<QVector2D>();
            const QVector2D want = expected.value<QVector2D>();
            QVERIFY2(qAbs(got.x() - want.x()) <= 1e-4f && qAbs(got.y() - want.y()) <= 1e-4f,
                     qPrintable(QStringLiteral("(%1, %2)").arg(got.x()).arg(got.y())));
        } else {
            QCOMPARE(result.userType(), int(QMetaType::Double));
            const double got = result.toDouble();
            const double want = expected.toDouble();
            // NaN and infinity need branches of their own. NaN isn't equal to itself, and the
            // difference of two infinities is NaN, so the tolerance test below would fail for
            // both.
            if (std::isnan(want))
                QVERIFY(std::isnan(got));
            else if (std::isinf(want))
                QCOMPARE(got, want);
            else
                QVERIFY2(qAbs(got - want) <= 1e-5 * qMax(1.0, qAbs(want)), qPrintable(QString::number(got, 'g', 12)));
        }
    }

    // Exact values the formulas rely on.
    void geometry()
    {
        QCOMPARE(directionAngle(QVector2D(-1, 0)), 180.0);
        // Angles run counter-clockwise from the positive x axis, from 0 up to 360, so straight
        // down is 270 and not -90. A vector without length gives 0.
        QCOMPARE(directionAngle(QVector2D(0, -1)), 270.0);
        QCOMPARE(directionAngle(QVector2D(0, 0)), 0.0);
        QCOMPARE(directionAngle(QVector2D(1, -1)), 360.0 - directionAngle(QVector2D(1, 1)));
        QVERIFY(qAbs(directionAngle(QVector2D(-1, 1)) - 135.0) < 1e-5);
        QVERIFY(fuzzyEqualRelative(1.0, 1.0 + 1e-13));
        // The tolerance grows with the compared values, so near 0 it shrinks to almost nothing and
        // even 1e-20 counts as different.
        QVERIFY(!fuzzyEqualRelative(0.0, 1e-20));
        QVERIFY(fuzzyEqualPoint(QVector2D(0, 1), QVector2D(0, 1)));
    }

    void table()
    {
        QCOMPARE(m_table.size(), 40);
        // Both names must lead to the same function, so a change to one of the two entries shows
        // up here.
        QVERIFY(m_table.value(QStringLiteral("PtToPtHDist")) == m_table.value(QStringLiteral("PtToPtVDist")));
        QVERIFY(m_table.contains(QStringLiteral("AisGreaterThanB")));

        // Names match exactly; unknown names call nothing and add nothing.
        const Args args{P(0, 0), P(3, 4), S(1)};
        QVERIFY(!callFormula(m_table, "pttopt", args).isValid());
        QVERIFY(!callFormula(m_table, "NoSuchFormula", args).isValid());
        QCOMPARE(m_table.size(), 40);

        // A name already present gets the new function.
        FormulaTable table = m_table;
        // The change is made on a copy, because m_table is shared by the other test functions.
        // Replacing keeps the size at 40, and the product 2 * 3 = 6 shows that the new function is
        // the one called.
        addFormulaFunction(table, "PtToPt", &MulAByB);
        QCOMPARE(table.size(), 40);
        QCOMPARE(callFormula(table, "PtToPt", Args{N(2), N(3), S(1)}).toDouble(), 6.0);
    }

private:
    FormulaTable m_table;
};

KALVORA_TEST_GUILESS_MAIN(TestFormulaFunction)
#include "test_formulafunction.moc"
