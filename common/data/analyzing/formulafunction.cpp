/*
 * Computes the named formulas of analysis definitions: distances, angles, constructed points,
 * areas and plain arithmetic. registerFormulaFunctions fills a table from name to function, and
 * callFormula looks a name up and runs the entry on the argument vector. A typical formula reports
 * an unexpected argument count, gives an invalid variant when a position it reads is absent, reads
 * its arguments through formulaPoint and formulaNumber, and leaves the geometry to the shared
 * helpers. Those helpers settle vertical and horizontal lines by direct coordinate arithmetic
 * before they turn to slope and intercept. Nothing is kept between calls, so results depend on the
 * arguments alone.
 */
#include "formulafunction.h"

#include "logsink.h"

#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvora {

namespace {

constexpr double kPi = 3.141592653589793;

// Reports a failed argument-count check under the formula's name; the
// formula goes on when it still has the positions it reads.
#define FORMULA_CHECK(func, cond)                                                            \
    do {                                                                                     \
        if (!(cond))                                                                         \
            Logsink::GetInstance().Assert(#cond, nullptr, func, __FILE__, __LINE__,          \
                                          static_cast<const char*>(nullptr));                \
    } while (0)

// Exact comparison on purpose of the division in lineCoefficients: equal x would make its
// denominator zero. Two coinciding points also count as vertical, so code that must tell them
// apart tests samePoint first.
bool isVertical(const QVector2D& l1, const QVector2D& l2)
{
    return l1.x() == l2.x();
}

// A horizontal line has slope 0, so this case has to be ruled out before any code divides by the
// slope.
bool isHorizontal(const QVector2D& l1, const QVector2D& l2)
{
    return l1.y() == l2.y();
}

bool samePoint(const QVector2D& a, const QVector2D& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

// Slope (single precision) and intercept of an oblique line.
void lineCoefficients(const QVector2D& l1, const QVector2D& l2, float* k, double* b)
{
    *k = (l2.y() - l1.y()) / (l2.x() - l1.x());
    *b = double(l1.y()) - double(l1.x()) * double(*k);
}

QVector2D toVector(const QPointF& p)
{
    return QVector2D(float(p.x()), float(p.y()));
}

// Intersection of the extended lines; false when parallel or degenerate.
bool intersectLines(const QLineF& a, const QLineF& b, QPointF* point)
{
    // Bounded and unbounded crossings both count, so the two segments need not touch each other.
    return a.intersects(b, point) != QLineF::NoIntersection;
}

// The index is not checked here; a formula must test the argument count before it reads a
// position.
QVector2D pointAt(const QVector<QVariant>& vecArg, int i)
{
    return formulaPoint(vecArg.at(i));
}

double numberAt(const QVector<QVariant>& vecArg, int i)
{
    return formulaNumber(vecArg.at(i));
}

double triangleArea(const QVector2D& a, const QVector2D& b, const QVector2D& c)
{
    // The shoelace sum is twice the signed area, and its sign depends on the winding of the
    // points, hence the fabs. For (0,0), (4,0), (0,3) the sum is 12 and the area 6.
    const float s = a.x() * b.y() + b.x() * c.y() + a.y() * c.x() - a.y() * b.x() - c.x() * b.y()
                    - a.x() * c.y();
    return std::fabs(s) * 0.5;
}

// Area in image units scaled to physical units at the given scale.
double scaledArea(double area, double scale)
{
    // The scale enters squared because an area grows with the square of a length: an area of 9216
    // gives 625 at scale 1 and 2500 at scale 2.
    const double unit = 25.0 * scale;
    return area / (96.0 * 96.0) * unit * unit;
}

} // namespace

// The key is decoded as Latin-1, just as callFormula decodes the name it looks up; both sides must
// agree or the entry is not found.
void addFormulaFunction(FormulaTable& table, const char* name, FormulaFunction function)
{
    table.insert(QString::fromLatin1(name), function);
}

// Each string is a lookup key that has to match exactly, so renaming one makes definitions with
// the old name yield an invalid variant. Filling the same table twice is harmless, since an insert
// replaces the entry.
void registerFormulaFunctions(FormulaTable& table)
{
    addFormulaFunction(table, "PtToPt", &PtToPt);
    addFormulaFunction(table, "PtToLine", &PtToLine);
    addFormulaFunction(table, "PtToLine2", &PtToLine2);
    addFormulaFunction(table, "PtToPtPerToLine", &PtToPtPerToLine);
    addFormulaFunction(table, "PtToPtParalToLine", &PtToPtParalToLine);
    addFormulaFunction(table, "DifOf2PtPerToLine", &DifOf2PtPerToLine);
    addFormulaFunction(table, "DifOf2PtParalToLine", &DifOf2PtParalToLine);
    addFormulaFunction(table, "AngleABCD", &AngleABCD);
    addFormulaFunction(table, "AngleABCD2", &AngleABCD2);
    addFormulaFunction(table, "AngleABCD3", &AngleABCD3);
    addFormulaFunction(table, "Angle90DegABCD", &Angle90DegABCD);
    addFormulaFunction(table, "AngleABCDMinus90Deg", &AngleABCDMinus90Deg);
    addFormulaFunction(table, "AngleABC", &AngleABC);
    addFormulaFunction(table, "AngleABC2", &AngleABC2);
    addFormulaFunction(table, "Angle90DegMinusABC", &Angle90DegMinusABC);
    addFormulaFunction(table, "SumAB", &SumAB);
    addFormulaFunction(table, "SumABC", &SumABC);
    addFormulaFunction(table, "SubAB", &SubAB);
    addFormulaFunction(table, "DevAByB", &DevAByB);
    addFormulaFunction(table, "PercentAB", &PercentAB);
    addFormulaFunction(table, "CalOfExIndex", &CalOfExIndex);
    addFormulaFunction(table, "PtFor7Deg", &PtFor7Deg);
    addFormulaFunction(table, "PtToLinePer", &PtToLinePer);
    addFormulaFunction(table, "PerLineLmtPt", &PerLineLmtPt);
    addFormulaFunction(table, "InterPt", &InterPt);
    addFormulaFunction(table, "XiPt", &XiPt);
    addFormulaFunction(table, "InterOfAVerLineAndBHorLine", &InterOfAVerLineAndBHorLine);
    addFormulaFunction(table, "VLmtOfLine", &VLmtOfLine);
    addFormulaFunction(table, "HLmtOfLine", &HLmtOfLine);
    addFormulaFunction(table, "MulAByB", &MulAByB);
    addFormulaFunction(table, "AreaABC", &AreaABC);
    addFormulaFunction(table, "AreaABCD", &AreaABCD);
    addFormulaFunction(table, "MidPtAB", &MidPtAB);
    addFormulaFunction(table, "MidPtABC", &MidPtABC);
    addFormulaFunction(table, "MidPtABCD", &MidPtABCD);
    addFormulaFunction(table, "PtToPtHDist", &PtToPtDistPlaceholder);
    addFormulaFunction(table, "PtToPtVDist", &PtToPtDistPlaceholder);
    addFormulaFunction(table, "TPt", &TPt);
    addFormulaFunction(table, "SquareRoot", &SquareRoot);
    addFormulaFunction(table, "AisGreaterThanB", &AisGreaterThanB);
}

QVariant callFormula(const FormulaTable& table, const QByteArray& name, const QVector<QVariant>& vecArg)
{
    const auto it = table.constFind(QString::fromLatin1(name));
    // A name can be registered with a null pointer, and calling through it would crash, so it is
    // treated like an unknown name.
    if (it == table.constEnd() || !it.value())
        return QVariant();
    return it.value()(vecArg);
}

QVector2D formulaPoint(const QVariant& value)
{
    const int id = qMetaTypeId<QVector2D>();
    if (value.userType() == id)
        return value.value<QVector2D>();
    // convert changes the variant in place, so it works on a copy and the caller's argument keeps
    // its type.
    QVariant copy = value;
    if (copy.isValid() && copy.convert(id))
        return copy.value<QVector2D>();
    return QVector2D(0.0f, 0.0f);
}

// Text such as "2.5" converts too. Anything that does not convert reads as 0, which as a scale
// factor turns a length into 0.
double formulaNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

// The tolerance follows the smaller magnitude: 1000 and 1000.0000000001 are equal, since the
// difference times 1e12 is about 100 and stays below 1000. Against 0 the right side is 0, so only
// an exact 0 matches.
bool fuzzyEqualRelative(double a, double b)
{
    return std::fabs(a - b) * 1000000000000.0 <= std::min(std::fabs(a), std::fabs(b));
}

bool fuzzyEqualPoint(const QVector2D& a, const QVector2D& b)
{
    auto same = [](double u, double v) {
        // The relative test would reject every non-zero value against 0, so here an absolute limit
        // applies. For non-zero coordinates the relative limit is finer than the spacing of
        // floats, which makes the comparison practically exact.
        if (u == 0.0 || v == 0.0)
            return std::fabs(u - v) <= 1e-12;
        return fuzzyEqualRelative(u, v);
    };
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

// Direction of the vector in degrees from 0 up to 360, turning from the positive x axis towards
// positive y. The axes are answered first, which also keeps y / x from dividing by zero; the zero
// vector gives 0.
double directionAngle(const QVector2D& v)
{
    const float x = v.x();
    const float y = v.y();
    if (x == 0.0f) {
        if (y > 0.0f)
            return 90.0;
        if (y < 0.0f)
            return 270.0;
        return 0.0;
    }
    if (y == 0.0f)
        return x > 0.0f ? 0.0 : 180.0;
    // The arctangent of the absolute slope gives an angle within the quadrant, and the signs of x
    // and y then place it: (1,1) gives 45, (-1,1) gives 135, (-1,-1) gives 225 and (1,-1) gives
    // 315.
    const float q = y / x;
    // The angle is held in single precision up to this point, so the result carries about seven
    // significant digits even though it is returned as a double.
    const float degrees = float(std::atan(std::fabs(q))) * 180.0f;
    const double t = double(degrees) / kPi;
    if (x > 0.0f && y > 0.0f)
        return t;
    if (x < 0.0f && y > 0.0f)
        return 180.0 - t;
    if (x < 0.0f)
        return 180.0 + t;
    return 360.0 - t;
}

// Unsigned angle between the directions from the vertex to p and to q, from 0 to 180. If two of
// the three points coincide the answer is 0.
double angleAtVertex(const QVector2D& p, const QVector2D& vertex, const QVector2D& q)
{
    if (samePoint(p, vertex) || samePoint(vertex, q) || samePoint(p, q))
        return 0.0;
    const double a1 = directionAngle(p - vertex);
    const double a2 = directionAngle(q - vertex);
    // Two directions can lie on either side of the 0/360 seam: 350 and 10 differ by 340, which
    // folds to 20.
    const double d = std::fabs(a1 - a2);
    return d <= 180.0 ? d : 360.0 - d;
}

// Foot of the perpendicular dropped from c onto the endless line through l1 and l2. The foot may
// lie outside the segment. Coinciding line points define no line and give (0, 0).
QVector2D perpendicularFoot(const QVector2D& l1, const QVector2D& l2, const QVector2D& c)
{
    if (samePoint(l1, l2))
        return QVector2D(0.0f, 0.0f);
    if (isVertical(l1, l2))
        return QVector2D(l1.x(), c.y());
    if (isHorizontal(l1, l2))
        return QVector2D(c.x(), l1.y());
    float k = 0.0f;
    double b = 0.0;
    lineCoefficients(l1, l2, &k, &b);
    // A point exactly on the line is returned as it is, without rounding. For a line through the
    // origin (b of 0) the general formula below runs instead and gives the same point within
    // rounding.
    if (double(c.y()) == double(c.x()) * double(k) + b && b != 0.0)
        return c;
    const double kd = k;
    // Setting the line y = k*x + b equal to the perpendicular through c, with slope -1/k, gives x
    // = (cx/k + cy - b) / (1/k + k). For the line (0,0)-(4,4) and c = (4,0), t is 4, the
    // denominator 2 and the foot (2,2). The early returns above keep 1/k finite.
    const double t = double(c.x()) / kd + double(c.y()) - b;
    const double denominator = 1.0 / kd + kd;
    return QVector2D(float(t / denominator), float(t * kd / denominator + b));
}

// Unsigned distance from c to the endless line. Vertical and horizontal lines need one coordinate
// difference only; an oblique line is measured to the perpendicular foot.
double pointLineDistance(const QVector2D& l1, const QVector2D& l2, const QVector2D& c)
{
    if (isVertical(l1, l2))
        return std::fabs(c.x() - l1.x());
    if (isHorizontal(l1, l2))
        return std::fabs(c.y() - l1.y());
    const QVector2D foot = perpendicularFoot(l1, l2, c);
    const float dx = c.x() - foot.x();
    const float dy = c.y() - foot.y();
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

// The sign tells the side for an oblique line: negative when c lies left of it, that is when the
// foot has the greater x. For the line (0,0)-(4,4), c = (4,0) gives about 2.83 and c = (0,4) about
// -2.83. Vertical and horizontal lines give the plain unsigned distance.
double signedPointLineDistance(const QVector2D& l1, const QVector2D& l2, const QVector2D& c)
{
    if (isVertical(l1, l2) || isHorizontal(l1, l2))
        return pointLineDistance(l1, l2, c);
    const QVector2D foot = perpendicularFoot(l1, l2, c);
    const float dx = c.x() - foot.x();
    const float dy = c.y() - foot.y();
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    float k = 0.0f;
    double b = 0.0;
    lineCoefficients(l1, l2, &k, &b);
    return (double(foot.y()) - b) / double(k) > double(c.x()) ? -d : d;
}

// Part of the distance from p1 to p2 that runs along the line l1-l2, without a sign.
double distanceAlongLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2)
{
    if (samePoint(p1, p2) || samePoint(l1, l2))
        return 0.0;
    if (isVertical(l1, l2))
        return std::fabs(p2.y() - p1.y());
    if (isHorizontal(l1, l2))
        return std::fabs(p2.x() - p1.x());
    float k = 0.0f;
    double b = 0.0;
    lineCoefficients(l1, l2, &k, &b);
    // The second point is 10 to the right of p2 on the perpendicular to l1-l2 through p2, so the
    // distance from p1 to that perpendicular is the part along the line. With slope 1, p1 = (0,0)
    // and p2 = (2,0), it is (12,-10) and the result about 1.41. The step must not be 0, or the two
    // points would coincide.
    const float qx = p2.x() + 10.0f;
    const double qy = double(p2.y()) + double(p2.x()) / k - double(qx) / k;
    return pointLineDistance(p2, QVector2D(qx, float(qy)), p1);
}

// Counterpart of distanceAlongLine: the unsigned part of the distance that runs at right angles to
// the line l1-l2.
double distanceAcrossLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2)
{
    if (samePoint(p1, p2) || samePoint(l1, l2))
        return 0.0;
    if (isVertical(l1, l2))
        return std::fabs(p1.x() - p2.x());
    if (isHorizontal(l1, l2))
        return std::fabs(p1.y() - p2.y());
    float k = 0.0f;
    double b = 0.0;
    lineCoefficients(l1, l2, &k, &b);
    // Here the helper point lies on the parallel to l1-l2 through p2, because the slope k is used
    // instead of -1/k. With slope 1, p1 = (0,0) and p2 = (2,0), it is (12,10) and the result again
    // about 1.41.
    const float qx = p2.x() + 10.0f;
    const double qy = double(p2.y()) - double(p2.x()) * k + double(qx) * k;
    return pointLineDistance(p2, QVector2D(qx, float(qy)), p1);
}

// Signed distance between the feet of p1 and p2 on the line: positive when the foot of p2 has the
// greater x. Swapping p1 and p2 flips the sign, unlike in distanceAlongLine.
double projectedOffsetAlongLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2)
{
    if (samePoint(p1, p2) || samePoint(l1, l2))
        return 0.0;
    const QVector2D f1 = perpendicularFoot(l1, l2, p1);
    const QVector2D f2 = perpendicularFoot(l1, l2, p2);
    const float dx = f2.x() - f1.x();
    const float dy = f2.y() - f1.y();
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    // Along a vertical line the offset is signed by y.
    if (isVertical(l1, l2))
        return f2.y() > f1.y() ? d : -d;
    return f2.x() > f1.x() ? d : -d;
}

// Difference of the two distances to the line, taking sides into account. For the line y = 0,
// points at heights 5 and 3 give 2, while 5 and -3 give 8.
double distanceDifferenceToLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2)
{
    if (samePoint(p1, p2) || samePoint(l1, l2))
        return 0.0;
    const double d1 = pointLineDistance(l1, l2, p1);
    const double d2 = pointLineDistance(l1, l2, p2);
    // The offset is taken in y, or in x for a vertical line, whose slope would divide by zero. A
    // horizontal line needs no case of its own, since nothing here divides by k.
    auto nonNegativeSide = [&](const QVector2D& p) {
        double offset = 0.0;
        if (isVertical(l1, l2)) {
            offset = double(p.x()) - double(l1.x());
        } else {
            float k = 0.0f;
            double b = 0.0;
            lineCoefficients(l1, l2, &k, &b);
            offset = double(p.y()) - (double(k) * double(p.x()) + b);
        }
        // Truncation drops the fraction first, so an offset between -1 and 0 still counts as the
        // non-negative side.
        return std::trunc(offset) >= 0.0;
    };
    return nonNegativeSide(p1) == nonNegativeSide(p2) ? d1 - d2 : d1 + d2;
}

QVariant PtToPt(const QVector<QVariant>& vecArg)
{
    // A surplus argument is only reported; the formula stops when a position it reads is absent.
    FORMULA_CHECK("PtToPt", vecArg.count() == 3);
    if (vecArg.count() < 3)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const double dy = double(a.y()) - b.y();
    const double dx = double(a.x()) - b.x();
    return QVariant(std::sqrt(dy * dy + dx * dx) * numberAt(vecArg, 2));
}

namespace {

using PointLineLength = double (*)(const QVector2D&, const QVector2D&, const QVector2D&);
using FourPointLength = double (*)(const QVector2D&, const QVector2D&, const QVector2D&, const QVector2D&);

// The length of points A to C, times the scale in the fourth argument.
QVariant scaledLength(const QVector<QVariant>& vecArg, const char* func, PointLineLength length)
{
    // The formula's own name is passed in, so that a report names the formula and not this shared
    // helper.
    FORMULA_CHECK(func, vecArg.count() == 4);
    if (vecArg.count() < 4)
        return QVariant();
    return QVariant(length(pointAt(vecArg, 0), pointAt(vecArg, 1), pointAt(vecArg, 2)) * numberAt(vecArg, 3));
}

// The length of points A to D, times the scale in the fifth argument.
QVariant scaledLength(const QVector<QVariant>& vecArg, const char* func, FourPointLength length)
{
    FORMULA_CHECK(func, vecArg.count() == 5);
    if (vecArg.count() < 5)
        return QVariant();
    return QVariant(length(pointAt(vecArg, 0), pointAt(vecArg, 1), pointAt(vecArg, 2), pointAt(vecArg, 3))
                    * numberAt(vecArg, 4));
}

} // namespace

// The type of the length function selects the scaledLength overload: three points here, so the
// scale is read from the fourth position. The line comes first, then the measured point.
QVariant PtToLine(const QVector<QVariant>& vecArg) { return scaledLength(vecArg, "PtToLine", pointLineDistance); }

QVariant PtToLine2(const QVector<QVariant>& vecArg)
{
    return scaledLength(vecArg, "PtToLine2", signedPointLineDistance);
}

// The argument order differs from PtToLine: the two measured points come first, then the two
// points of the line, then the scale.
QVariant PtToPtPerToLine(const QVector<QVariant>& vecArg)
{
    return scaledLength(vecArg, "PtToPtPerToLine", distanceAcrossLine);
}

QVariant PtToPtParalToLine(const QVector<QVariant>& vecArg)
{
    return scaledLength(vecArg, "PtToPtParalToLine", distanceAlongLine);
}

QVariant DifOf2PtPerToLine(const QVector<QVariant>& vecArg)
{
    return scaledLength(vecArg, "DifOf2PtPerToLine", distanceDifferenceToLine);
}

QVariant DifOf2PtParalToLine(const QVector<QVariant>& vecArg)
{
    return scaledLength(vecArg, "DifOf2PtParalToLine", projectedOffsetAlongLine);
}

namespace {

// The angle between the direction B to A and the direction C to D.
double angleABCD(const QVector<QVariant>& vecArg)
{
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const QVector2D c = pointAt(vecArg, 2);
    const QVector2D d = pointAt(vecArg, 3);
    // Moving D by B - C makes the segment CD start at B, so the angle can be taken at a common
    // vertex. For A (1,0), B (0,0), C (5,5), D (5,7) the moved point is (0,2) and the angle 90.
    const QVector2D shifted(d.x() - (c.x() - b.x()), d.y() - (c.y() - b.y()));
    return angleAtVertex(a, b, shifted);
}

} // namespace

QVariant AngleABCD(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AngleABCD", vecArg.count() > 4);
    if (vecArg.count() < 4)
        return QVariant();
    return QVariant(angleABCD(vecArg));
}

QVariant AngleABCD2(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AngleABCD2", vecArg.count() == 5);
    if (vecArg.count() < 5)
        return QVariant();
    const double theta = angleABCD(vecArg);
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const double s = numberAt(vecArg, 4);
    // The angle turns negative when D has the greater signed distance from line AB than C. For A
    // (0,0), B (4,4), C (2,1), D (5,1) the distances are about 0.71 and 2.83, so the result is
    // -135. A positive factor does not affect the comparison, a negative one reverses it, and 0
    // leaves the angle positive.
    const bool negate = s * signedPointLineDistance(a, b, pointAt(vecArg, 3))
                        > s * signedPointLineDistance(a, b, pointAt(vecArg, 2));
    return QVariant(negate ? -theta : theta);
}

QVariant AngleABCD3(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AngleABCD3", vecArg.count() == 5);
    if (vecArg.count() < 5)
        return QVariant();
    const double theta = angleABCD(vecArg);
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const double s = numberAt(vecArg, 4);
    // Here the distances are unsigned and the operands stand the other way round than in
    // AngleABCD2: with a positive factor the angle is negative when C is farther from line AB than
    // D.
    const bool negate = s * pointLineDistance(a, b, pointAt(vecArg, 2))
                        > s * pointLineDistance(a, b, pointAt(vecArg, 3));
    return QVariant(negate ? -theta : theta);
}

QVariant Angle90DegABCD(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("Angle90DegABCD", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    // The angle lies between 0 and 180, so the result runs from 90 down to -90; an obtuse angle
    // gives a negative value.
    return QVariant(90.0 - angleABCD(vecArg));
}

QVariant AngleABCDMinus90Deg(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AngleABCDMinus90Deg", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    // Same size as the Angle90DegABCD result with the opposite sign: an angle of 120 gives 30 here
    // and -30 there.
    return QVariant(angleABCD(vecArg) - 90.0);
}

QVariant AngleABC(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AngleABC", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    // The vertex is the second argument.
    return QVariant(angleAtVertex(pointAt(vecArg, 0), pointAt(vecArg, 1), pointAt(vecArg, 2)));
}

QVariant AngleABC2(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AngleABC2", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const QVector2D c = pointAt(vecArg, 2);
    // The vertex is C, not B: phi is how far the path A-C-B bends away from a straight line. C on
    // the segment between A and B gives 0.
    const double phi = 180.0 - angleAtVertex(a, c, b);
    bool negate = false;
    // The result is negative when C lies left of line AB. For A (0,0), B (0,4), C (-2,2) the angle
    // at C is 90, phi is 90 and the result -90.
    if (isVertical(a, b)) {
        negate = a.x() > c.x();
    } else if (!isHorizontal(a, b)) {
        float k = 0.0f;
        double intercept = 0.0;
        lineCoefficients(a, b, &k, &intercept);
        // Solves the line for its x at the height of C and compares it with C. Horizontal lines
        // are kept out of this branch because k would be 0.
        negate = (double(c.y()) - intercept) / double(k) > double(c.x());
    }
    // A horizontal AB has no point at the height of C: the angle stays positive.
    return QVariant(negate ? -phi : phi);
}

QVariant Angle90DegMinusABC(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("Angle90DegMinusABC", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    return QVariant(90.0 - angleAtVertex(pointAt(vecArg, 0), pointAt(vecArg, 1), pointAt(vecArg, 2)));
}

QVariant SumAB(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("SumAB", vecArg.count() >= 2);
    if (vecArg.count() < 2)
        return QVariant();
    return QVariant(numberAt(vecArg, 0) + numberAt(vecArg, 1));
}

QVariant SumABC(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("SumABC", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    return QVariant(numberAt(vecArg, 0) + numberAt(vecArg, 1) + numberAt(vecArg, 2));
}

QVariant SubAB(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("SubAB", vecArg.count() >= 2);
    if (vecArg.count() < 2)
        return QVariant();
    return QVariant(numberAt(vecArg, 0) - numberAt(vecArg, 1));
}

QVariant DevAByB(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("DevAByB", vecArg.count() >= 2);
    if (vecArg.count() < 2)
        return QVariant();
    // A divisor of 0 gives an infinity or NaN inside a valid variant, not an invalid one, and an
    // argument that does not convert to a number reads as 0.
    return QVariant(numberAt(vecArg, 0) / numberAt(vecArg, 1));
}

QVariant PercentAB(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("PercentAB", vecArg.count() >= 2);
    if (vecArg.count() < 2)
        return QVariant();
    return QVariant(numberAt(vecArg, 0) / numberAt(vecArg, 1) * 100.0);
}

QVariant CalOfExIndex(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("CalOfExIndex", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    const double a = numberAt(vecArg, 0);
    const double b = numberAt(vecArg, 1);
    const double c = numberAt(vecArg, 2);
    const double d = numberAt(vecArg, 3);
    // For the arguments 80, 120, 3 and 2 this is 80 - 2 - 5 = 73.
    return QVariant(a - (130.0 - b) / 5.0 - (c + d));
}

QVariant PtFor7Deg(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("PtFor7Deg", vecArg.count() >= 2);
    if (vecArg.count() < 2)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    // B is turned about A by 7 degrees from positive x towards positive y, and its distance from A
    // is kept. With A (0,0) and B (100,0) the result is about (99.25, 12.19).
    const double radians = 7.0 * kPi / 180.0;
    const double dx = double(b.x()) - a.x();
    const double dy = double(b.y()) - a.y();
    const double x = a.x() + dx * std::cos(radians) - dy * std::sin(radians);
    const double y = a.y() + dx * std::sin(radians) + dy * std::cos(radians);
    return QVariant(QVector2D(float(x), float(y)));
}

QVariant PtToLinePer(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("PtToLinePer", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    return QVariant(perpendicularFoot(pointAt(vecArg, 0), pointAt(vecArg, 1), pointAt(vecArg, 2)));
}

QVariant PerLineLmtPt(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("PerLineLmtPt", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const QVector2D c = pointAt(vecArg, 2);
    const QVector2D d = pointAt(vecArg, 3);
    if (samePoint(a, b))
        return QVariant(QVector2D(0.0f, 0.0f));
    const QVector2D foot = perpendicularFoot(a, b, c);
    const QLineF perpendicular(c.toPointF(), foot.toPointF());
    // Only the direction and height of this line matter, as the crossing is sought on the extended
    // lines. For A (0,0), B (4,4), C (4,0), D (0,1) the foot is (2,2), and the perpendicular meets
    // the height of D at (3,1).
    const QLineF horizontal(d.toPointF(), QPointF(c.x(), d.y()));
    QPointF point;
    if (!intersectLines(perpendicular, horizontal, &point))
        return QVariant(QVector2D(0.0f, 0.0f));
    return QVariant(toVector(point));
}

QVariant InterPt(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("InterPt", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    const QLineF ab(pointAt(vecArg, 0).toPointF(), pointAt(vecArg, 1).toPointF());
    const QLineF cd(pointAt(vecArg, 2).toPointF(), pointAt(vecArg, 3).toPointF());
    QPointF point;
    if (!intersectLines(ab, cd, &point))
        return QVariant(QVector2D(0.0f, 0.0f));
    return QVariant(toVector(point));
}

QVariant XiPt(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("XiPt", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    // Looks for the centre of the box around the four points, which is not their mean as in
    // MidPtABCD: (0,0), (10,0), (0,4), (2,2) give (5,2), while the mean is (3,1.5). The limits
    // start at opposite extremes so that the first point replaces them.
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minY = minX;
    double maxY = maxX;
    for (int i = 0; i < 4; ++i) {
        const QVector2D p = pointAt(vecArg, i);
        minX = std::min(minX, double(p.x()));
        maxX = std::max(maxX, double(p.x()));
        minY = std::min(minY, double(p.y()));
        maxY = std::max(maxY, double(p.y()));
    }
    return QVariant(QVector2D(float((minX + maxX) / 2.0), float((minY + maxY) / 2.0)));
}

QVariant InterOfAVerLineAndBHorLine(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("InterOfAVerLineAndBHorLine", vecArg.count() >= 2);
    if (vecArg.count() < 2)
        return QVariant();
    // The vertical through the first point meets the horizontal through the second one, so one x
    // and one y are enough.
    return QVariant(QVector2D(pointAt(vecArg, 0).x(), pointAt(vecArg, 1).y()));
}

QVariant VLmtOfLine(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("VLmtOfLine", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const QVector2D c = pointAt(vecArg, 2);
    // A horizontal line (or none) has no single point at the height of C.
    if (samePoint(a, b) || isHorizontal(a, b))
        return QVariant(QVector2D(0.0f, 0.0f));
    if (isVertical(a, b))
        return QVariant(QVector2D(a.x(), c.y()));
    float k = 0.0f;
    double intercept = 0.0;
    lineCoefficients(a, b, &k, &intercept);
    // Inverts y = k*x + b at the height of C; k is not 0 because horizontal lines have returned
    // above. For A (0,0), B (2,4), C (9,2) the slope is 2 and the point (1,2).
    return QVariant(QVector2D(float((double(c.y()) - intercept) / double(k)), c.y()));
}

QVariant HLmtOfLine(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("HLmtOfLine", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const QVector2D c = pointAt(vecArg, 2);
    // A vertical line (or none) has no single point at the abscissa of C.
    if (samePoint(a, b) || isVertical(a, b))
        return QVariant(QVector2D(0.0f, 0.0f));
    if (isHorizontal(a, b))
        return QVariant(QVector2D(c.x(), a.y()));
    float k = 0.0f;
    double intercept = 0.0;
    lineCoefficients(a, b, &k, &intercept);
    // Only the x of C is used. For A (0,0), B (2,4) and C (3,9) the point is (3,6).
    return QVariant(QVector2D(c.x(), float(double(k) * double(c.x()) + intercept)));
}

QVariant MulAByB(const QVector<QVariant>& vecArg)
{
    if (vecArg.count() < 2)
        return QVariant();
    return QVariant(numberAt(vecArg, 0) * numberAt(vecArg, 1));
}

QVariant AreaABC(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AreaABC", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    const double area = triangleArea(pointAt(vecArg, 0), pointAt(vecArg, 1), pointAt(vecArg, 2));
    return QVariant(scaledArea(area, numberAt(vecArg, 3)));
}

QVariant AreaABCD(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AreaABCD", vecArg.count() >= 5);
    if (vecArg.count() < 5)
        return QVariant();
    QVector<QVector2D> p;
    for (int i = 0; i < 4; ++i)
        p.append(pointAt(vecArg, i));
    // Sorting from right to left, and downwards at equal x, makes the area independent of the
    // order in which the four points are passed.
    std::stable_sort(p.begin(), p.end(), [](const QVector2D& u, const QVector2D& v) {
        if (u.x() != v.x())
            return u.x() > v.x();
        return u.y() > v.y();
    });
    QVector<QVector2D> polygon = p;
    // In sorted order the points can zigzag, and the outline would cross itself; swapping the last
    // two undoes that. The rectangle (0,0), (4,0), (4,3), (0,3) sorts to (4,3), (4,0), (0,3),
    // (0,0). Unswapped, its shoelace sum would be 0; swapped it is -24, which gives the area 12.
    if ((p[1].y() > p[0].y() && p[1].y() > p[2].y() && p[3].y() > p[2].y())
        || (p[1].y() < p[0].y() && p[1].y() < p[2].y() && p[3].y() < p[2].y())) {
        polygon = { p[0], p[1], p[3], p[2] };
    }
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const QVector2D& q = polygon[i];
        // The modulo pairs the last corner with the first one, which closes the outline.
        const QVector2D& next = polygon[(i + 1) % 4];
        sum += q.x() * next.y() - next.x() * q.y();
    }
    const double area = std::fabs(sum) * 0.5;
    return QVariant(scaledArea(area, numberAt(vecArg, 4)));
}

QVariant MidPtAB(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("MidPtAB", vecArg.count() >= 2);
    if (vecArg.count() < 2)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    return QVariant(QVector2D((a.x() + b.x()) * 0.5f, (a.y() + b.y()) * 0.5f));
}

QVariant MidPtABC(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("MidPtABC", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const QVector2D c = pointAt(vecArg, 2);
    return QVariant(QVector2D((a.x() + b.x() + c.x()) / 3.0f, (a.y() + b.y() + c.y()) / 3.0f));
}

QVariant MidPtABCD(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("MidPtABCD", vecArg.count() >= 4);
    if (vecArg.count() < 4)
        return QVariant();
    const QVector2D a = pointAt(vecArg, 0);
    const QVector2D b = pointAt(vecArg, 1);
    const QVector2D c = pointAt(vecArg, 2);
    const QVector2D d = pointAt(vecArg, 3);
    return QVariant(QVector2D((a.x() + b.x() + c.x() + d.x()) * 0.25f,
                              (a.y() + b.y() + c.y() + d.y()) * 0.25f));
}

QVariant PtToPtDistPlaceholder(const QVector<QVariant>&)
{
    return QVariant();
}

// Looks for the shortest vertical span between a crossing of two lines and the other lines, and
// returns its midpoint. For the three sides of the triangle (0,10), (8,10), (2,16) the spans
// measure 8, 24 and 6, so the result is (2,13).
QVariant TPt(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("TPt", vecArg.count() >= 8);
    const int n = vecArg.count();
    QVector<QLineF> lines;
    // Consecutive arguments form one line each, and a last argument without a partner is ignored.
    // After a report of too few arguments the search goes on with the lines that are there.
    for (int i = 0; i < n - 1; i += 2)
        lines.append(QLineF(pointAt(vecArg, i).toPointF(), pointAt(vecArg, i + 1).toPointF()));

    QVector<QPointF> crossings;
    for (int i = 0; i < lines.size(); ++i) {
        for (int j = i + 1; j < lines.size(); ++j) {
            QPointF point;
            if (intersectLines(lines[i], lines[j], &point))
                crossings.append(point);
        }
    }

    bool found = false;
    double shortest = 0.0;
    QVector2D result(0.0f, 0.0f);
    for (const QPointF& p : crossings) {
        const QLineF vertical(p, QPointF(p.x(), 0.0));
        const QVector2D pv = toVector(p);
        QVector<QPointF> hits;
        for (const QLineF& line : lines) {
            QPointF hit;
            // The lines that make the crossing meet the vertical in the crossing itself; without
            // the filter they would count as hits at distance 0.
            if (intersectLines(vertical, line, &hit) && !fuzzyEqualPoint(toVector(hit), pv))
                hits.append(hit);
        }
        if (hits.isEmpty())
            continue;
        // Both limits start at the crossing, so it belongs to the span even when the hits all lie
        // on one side.
        double minY = p.y();
        double maxY = p.y();
        for (const QPointF& hit : hits) {
            minY = std::min(minY, hit.y());
            maxY = std::max(maxY, hit.y());
        }
        QPointF from;
        QPointF to;
        if (fuzzyEqualRelative(p.y(), minY)) {
            from = p;
            to = QPointF(p.x(), maxY);
        } else if (fuzzyEqualRelative(p.y(), maxY)) {
            from = QPointF(p.x(), minY);
            to = p;
        } else {
            // Hits lie both above and below, so the crossing is not an end of the span and gives
            // no candidate.
            continue;
        }
        const QVector2D f = toVector(from);
        const QVector2D t = toVector(to);
        const double length = (t - f).length();
        // The strict comparison keeps the earlier crossing when two spans are equally long.
        if (!found || length < shortest) {
            found = true;
            shortest = length;
            result = QVector2D((f.x() + t.x()) * 0.5f, (f.y() + t.y()) * 0.5f);
        }
    }
    // Without a candidate this is still (0, 0) in a valid variant.
    return QVariant(result);
}

QVariant SquareRoot(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("SquareRoot", vecArg.count() >= 1);
    if (vecArg.count() < 1)
        return QVariant();
    // A negative number gives NaN inside a valid variant.
    return QVariant(std::sqrt(numberAt(vecArg, 0)));
}

QVariant AisGreaterThanB(const QVector<QVariant>& vecArg)
{
    FORMULA_CHECK("AisGreaterThanB", vecArg.count() >= 3);
    if (vecArg.count() < 3)
        return QVariant();
    const double a = numberAt(vecArg, 0);
    const double b = numberAt(vecArg, 1);
    // Gives A while it is below B, otherwise the third argument: 2, 5, 9 gives 2, and 5, 5, 9
    // gives 9. NaN needs its own tests, since a comparison with it is false and would select the
    // third argument.
    if (a < b || std::isnan(a) || std::isnan(b))
        return QVariant(a);
    return QVariant(numberAt(vecArg, 2));
}

} // namespace kalvora
