/*
 * Keeps a table of named jaw measurements, turns drawn overlays into lengths and adds stored tooth
 * widths into sums per jaw. An overlay whose name is in the item table is measured as a straight
 * distance or a smooth spline, scaled, and stored in the values under that name. The sums rebuild
 * the same keys from the jaw and the tooth list, so table and sums must use identical wording. The
 * scale is applied while measuring, so it has to be set before the overlays are read.
 */
#include "cmodelanalyzing.h"

#include <QPainterPath>
#include <QStringList>

#include <cmath>

namespace kalvora {

namespace {

// The sum methods address teeth by their index here: 0 and 1 are the incisors, 2 the canine, 3 and
// 4 the premolars, 5 the molar. Reordering the list would change what each sum covers.
const char* const kTeeth[] = {"Central Incisor", "Lateral Incisor", "Canine",
                              "1st Premolar",    "2nd Premolar",    "1st Molar"};
constexpr int kToothCount = 6;

QVector<SModelItem> buildItems()
{
    QVector<SModelItem> items;
    // Four jaw sides times six teeth give 24 rows, keyed like "Maxillar Left Canine"; the six rows
    // below bring the table to 30. toothSum spells out the same prefixes.
    const char* const jaws[] = {"Maxillar Left", "Maxillar Right", "Mandible Left", "Mandible Right"};
    for (const char* jaw : jaws) {
        for (const char* tooth : kTeeth)
            items.append({QString::fromLatin1(tooth), QString::fromLatin1(jaw), viewdeck::OverlaySingleLength});
    }
    items.append({QStringLiteral("Available Space"), QStringLiteral("Maxillar"), viewdeck::OverlaySpline});
    items.append({QStringLiteral("Available Space"), QStringLiteral("Mandible"), viewdeck::OverlaySpline});
    items.append({QStringLiteral("PMBAW"), QString(), viewdeck::OverlaySingleLength});
    items.append({QStringLiteral("Lower Intermolar Width"), QString(), viewdeck::OverlaySingleLength});
    items.append({QStringLiteral("Available Space 1st Molar"), QStringLiteral("Maxillar"), viewdeck::OverlaySpline});
    items.append({QStringLiteral("Available Space 1st Molar"), QStringLiteral("Mandible"), viewdeck::OverlaySpline});
    return items;
}

// Needs at least one point, since the path starts at the first knot; setValueFromOverlay lets
// through no fewer than two.
float splineLength(const QVector<QVector2D>& points)
{
    QVector<QPointF> knots;
    knots.reserve(points.size());
    for (const QVector2D& p : points)
        knots.append(p.toPointF());
    const QVector<QPointF> controls = CModelAnalyzing::bezierControlPoints(knots);
    QPainterPath path(knots.first());
    // The segment ending at knot i owns controls 2(i - 1) and the one after: with three knots, i =
    // 2 reads controls 2 and 3.
    for (int i = 1; i < knots.size(); ++i)
        path.cubicTo(controls.at(2 * (i - 1)), controls.at(2 * (i - 1) + 1), knots.at(i));
    return float(path.length());
}

} // namespace

QString SModelItem::key() const { return CModelAnalyzing::makeItemKey(name, group); }

CModelAnalyzing::CModelAnalyzing() { modelItems(); }

const QVector<SModelItem>& CModelAnalyzing::modelItems()
{
    static const QVector<SModelItem> items = buildItems();
    return items;
}

QString CModelAnalyzing::makeItemKey(const QString& name, const QString& group)
{
    return group.isEmpty() ? name : group + QLatin1Char(' ') + name;
}

bool CModelAnalyzing::isModelItem(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (const SModelItem& item : modelItems()) {
        if (item.key() == key)
            return true;
    }
    return false;
}

bool CModelAnalyzing::isModelItem(const viewdeck::SOverlayInfo& overlay) { return isModelItem(overlay.strName); }

float CModelAnalyzing::value(const QString& key) const { return values.value(key, -1.0f); }

bool CModelAnalyzing::setValue(const QString& key, float value)
{
    if (!isModelItem(key))
        return false;
    values.insert(key, value);
    return true;
}

bool CModelAnalyzing::setValueFromOverlay(const viewdeck::SOverlayInfo& overlay)
{
    if (!isModelItem(overlay.strName) || overlay.points.size() < 2)
        return false;
    // An unset scale is -1, so the factor becomes 1 and the result stays in pixels. Points (0, 0)
    // and (3, 4) with a scale of 0.5 give 5 * 0.5 = 2.5.
    const float scale = scaleX > 0.0f ? scaleX : 1.0f;
    float measure = 0.0f;
    if (overlay.type == viewdeck::OverlaySingleLength)
        measure = overlay.points.at(0).distanceToPoint(overlay.points.at(1)) * scale;
    else if (overlay.type == viewdeck::OverlaySpline)
        measure = splineLength(overlay.points) * scale;
    else
        return false;
    // NaN compares false with everything, so it needs its own test. A rejected overlay leaves an
    // earlier value in place.
    if (std::isnan(measure) || measure < 0.0f)
        return false;
    values.insert(overlay.strName, measure);
    return true;
}

int CModelAnalyzing::removeValue(const QString& key) { return values.remove(key); }

void CModelAnalyzing::clearValues() { values.clear(); }

// The scale survives, unlike the name and the values.
void CModelAnalyzing::clear()
{
    name.clear();
    values.clear();
}

void CModelAnalyzing::setScale(float x, float y, bool clearWhenChanged)
{
    if (x == scaleX && y == scaleY)
        return;
    scaleX = x;
    scaleY = y;
    // Stored values already contain the old scale and are not converted, so a changed scale makes
    // them outdated.
    if (!name.isEmpty() && clearWhenChanged)
        values.clear();
}

float CModelAnalyzing::toothSum(const QString& jaw, bool bothSides, int firstTooth, int lastTooth) const
{
    // Any jaw text without "Mandible", even an empty one, counts as the upper jaw.
    const QString prefix = jaw.contains(QLatin1String("Mandible"), Qt::CaseInsensitive) ? QStringLiteral("Mandible")
                                                                                        : QStringLiteral("Maxillar");
    float sum = 0.0f;
    for (int tooth = firstTooth; tooth <= lastTooth && tooth < kToothCount; ++tooth) {
        const QString name = QString::fromLatin1(kTeeth[tooth]);
        if (bothSides) {
            // A missing width comes back as -1 and must not reduce the sum, so 8.5 on the left and
            // none on the right add 8.5.
            const float left = value(prefix + QStringLiteral(" Left ") + name);
            if (left > 0.0f)
                sum += left;
        }
        const float right = value(prefix + QStringLiteral(" Right ") + name);
        if (right > 0.0f)
            sum += right;
    }
    return sum;
}

float CModelAnalyzing::sumMolarToMolar(const QString& jaw) const { return toothSum(jaw, true, 0, 5); }
float CModelAnalyzing::sumPremolarToPremolar(const QString& jaw) const { return toothSum(jaw, true, 0, 4); }
float CModelAnalyzing::sumCanineToCanine(const QString& jaw) const { return toothSum(jaw, true, 0, 2); }
float CModelAnalyzing::sumIncisors(const QString& jaw) const { return toothSum(jaw, true, 0, 1); }
float CModelAnalyzing::sumRightCanineToMolar(const QString& jaw) const { return toothSum(jaw, false, 2, 5); }
float CModelAnalyzing::sumRightCanineToPremolar(const QString& jaw) const { return toothSum(jaw, false, 2, 4); }

QVector<QPointF> CModelAnalyzing::bezierControlPoints(const QVector<QPointF>& points)
{
    QVector<QPointF> result;
    const int n = points.size() - 1;
    if (n < 1)
        return result;
    if (n == 1) {
        // A single segment is a straight line with controls at its thirds: from x = 0 to x = 3
        // they are 1 and 2.
        const float fx = (2.0f * float(points[0].x()) + float(points[1].x())) / 3.0f;
        const float fy = (2.0f * float(points[0].y()) + float(points[1].y())) / 3.0f;
        result.append(QPointF(fx, fy));
        result.append(QPointF(2.0f * fx - float(points[0].x()), 2.0f * fy - float(points[0].y())));
        return result;
    }
    // Each axis is solved separately for the first control of every segment. For x knots 0, 3, 6
    // the right-hand side is 6, 15 and the solution 1, 4.
    QVector<float> first[2];
    for (int axis = 0; axis < 2; ++axis) {
        auto at = [&](int i) { return float(axis == 0 ? points[i].x() : points[i].y()); };
        QVector<float> rhs(n);
        rhs[0] = at(0) + 2.0f * at(1);
        for (int i = 1; i < n - 1; ++i)
            rhs[i] = 4.0f * at(i) + 2.0f * at(i + 1);
        rhs[n - 1] = (8.0f * at(n - 1) + at(n)) / 2.0f;
        first[axis] = solveControlPoints(rhs);
    }
    result.reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        const float fx = first[0][i];
        const float fy = first[1][i];
        float gx = 0.0f;
        float gy = 0.0f;
        if (i < n - 1) {
            // Mirroring the next segment's first control about the shared knot keeps the slope
            // continuous there. In the example, 2 * 3 - 4 = 2.
            gx = 2.0f * float(points[i + 1].x()) - first[0][i + 1];
            gy = 2.0f * float(points[i + 1].y()) - first[1][i + 1];
        } else {
            // The last segment has no successor, so its second control is halfway between its
            // first control and the end knot: (6 + 4) / 2 = 5.
            gx = (float(points[n].x()) + fx) / 2.0f;
            gy = (float(points[n].y()) + fy) / 2.0f;
        }
        result.append(QPointF(fx, fy));
        result.append(QPointF(gx, gy));
    }
    return result;
}

// Solves a tridiagonal system with 1 beside the diagonal and 2, 4, ..., 4, 3.5 on it, by forward
// elimination and back substitution. These coefficients belong to the right-hand side built in
// bezierControlPoints, so the two change together.
QVector<float> CModelAnalyzing::solveControlPoints(const QVector<float>& rhs)
{
    const int n = rhs.size();
    QVector<float> x(n);
    if (n == 0)
        return x;
    QVector<float> t(n);
    float b = 2.0f;
    x[0] = rhs[0] / b;
    for (int i = 1; i < n; ++i) {
        t[i] = 1.0f / b;
        b = (i < n - 1 ? 4.0f : 3.5f) - t[i];
        x[i] = (rhs[i] - x[i - 1]) / b;
    }
    // Runs from the second-last unknown down to the first, because each one needs its already
    // final successor.
    for (int i = 1; i < n; ++i)
        x[n - 1 - i] -= t[n - i] * x[n - i];
    return x;
}

} // namespace kalvora
