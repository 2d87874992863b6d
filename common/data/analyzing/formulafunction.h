#pragma once
// Named formula functions of analysis definitions. Every formula takes the
// argument vector (points as QVector2D, numbers as double, the image scale
// factor last) and returns one QVariant: a double, a QVector2D, or an invalid
// variant when it has no value. The point (0, 0) stands for "no point".

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector2D>
#include <QVector>

namespace kalvora {

using FormulaFunction = QVariant (*)(const QVector<QVariant>& vecArg);
using FormulaTable = QMap<QString, FormulaFunction>;

// Adds (or replaces) one entry of a formula table.
void addFormulaFunction(FormulaTable& table, const char* name, FormulaFunction function);
// Fills a table with every formula, in registration order.
void registerFormulaFunctions(FormulaTable& table);
// Calls the function registered under the exact name (Latin-1); an unknown
// name gives an invalid variant and leaves the table unchanged.
QVariant callFormula(const FormulaTable& table, const QByteArray& name, const QVector<QVariant>& vecArg);

// Argument readers: a point that does not convert reads as (0, 0), a number as 0.
QVector2D formulaPoint(const QVariant& value);
double formulaNumber(const QVariant& value);

// Geometry shared by the formulas. Relative equality (about 1e-12), apart from
// the program's absolute kalvora::fuzzyEqual.
bool fuzzyEqualRelative(double a, double b);
bool fuzzyEqualPoint(const QVector2D& a, const QVector2D& b);
double directionAngle(const QVector2D& v);
double angleAtVertex(const QVector2D& p, const QVector2D& vertex, const QVector2D& q);
QVector2D perpendicularFoot(const QVector2D& l1, const QVector2D& l2, const QVector2D& c);
double pointLineDistance(const QVector2D& l1, const QVector2D& l2, const QVector2D& c);
double signedPointLineDistance(const QVector2D& l1, const QVector2D& l2, const QVector2D& c);
double distanceAlongLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2);
double distanceAcrossLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2);
double projectedOffsetAlongLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2);
double distanceDifferenceToLine(const QVector2D& p1, const QVector2D& p2, const QVector2D& l1, const QVector2D& l2);

// The formulas, by their names in analysis definitions.
QVariant PtToPt(const QVector<QVariant>& vecArg);
QVariant PtToLine(const QVector<QVariant>& vecArg);
QVariant PtToLine2(const QVector<QVariant>& vecArg);
QVariant PtToPtPerToLine(const QVector<QVariant>& vecArg);
QVariant PtToPtParalToLine(const QVector<QVariant>& vecArg);
QVariant DifOf2PtPerToLine(const QVector<QVariant>& vecArg);
QVariant DifOf2PtParalToLine(const QVector<QVariant>& vecArg);
QVariant AngleABCD(const QVector<QVariant>& vecArg);
QVariant AngleABCD2(const QVector<QVariant>& vecArg);
QVariant AngleABCD3(const QVector<QVariant>& vecArg);
QVariant Angle90DegABCD(const QVector<QVariant>& vecArg);
QVariant AngleABCDMinus90Deg(const QVector<QVariant>& vecArg);
QVariant AngleABC(const QVector<QVariant>& vecArg);
QVariant AngleABC2(const QVector<QVariant>& vecArg);
QVariant Angle90DegMinusABC(const QVector<QVariant>& vecArg);
QVariant SumAB(const QVector<QVariant>& vecArg);
QVariant SumABC(const QVector<QVariant>& vecArg);
QVariant SubAB(const QVector<QVariant>& vecArg);
QVariant DevAByB(const QVector<QVariant>& vecArg);
QVariant PercentAB(const QVector<QVariant>& vecArg);
QVariant CalOfExIndex(const QVector<QVariant>& vecArg);
QVariant PtFor7Deg(const QVector<QVariant>& vecArg);
QVariant PtToLinePer(const QVector<QVariant>& vecArg);
QVariant PerLineLmtPt(const QVector<QVariant>& vecArg);
QVariant InterPt(const QVector<QVariant>& vecArg);
QVariant XiPt(const QVector<QVariant>& vecArg);
QVariant InterOfAVerLineAndBHorLine(const QVector<QVariant>& vecArg);
QVariant VLmtOfLine(const QVector<QVariant>& vecArg);
QVariant HLmtOfLine(const QVector<QVariant>& vecArg);
QVariant MulAByB(const QVector<QVariant>& vecArg);
QVariant AreaABC(const QVector<QVariant>& vecArg);
QVariant AreaABCD(const QVector<QVariant>& vecArg);
QVariant MidPtAB(const QVector<QVariant>& vecArg);
QVariant MidPtABC(const QVector<QVariant>& vecArg);
QVariant MidPtABCD(const QVector<QVariant>& vecArg);
QVariant PtToPtDistPlaceholder(const QVector<QVariant>& vecArg);
QVariant TPt(const QVector<QVariant>& vecArg);
QVariant SquareRoot(const QVector<QVariant>& vecArg);
QVariant AisGreaterThanB(const QVector<QVariant>& vecArg);

} // namespace kalvora
