/*
 * Holds a tracing as named overlay records and derives from them what a simulated jaw movement
 * needs. setOverlays passes the given records through the base class's analysis engine and copies
 * the results into m_overlays, which the other methods read and edit through findOverlay. Soft
 * tissue goes both ways: landmarks are taken out of a profile spline, and the spline is rebuilt
 * from the landmarks. buildOverlays needs the records in place; it samples each jaw spline into
 * straight segments, cuts them at a line and stores two groups of pieces. A failed lookup hands
 * out a shared blank record, so callers test for an empty name.
 */
#include "cvtostooverlay.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "analysis/sformulaparam.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "overlaystyles.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace kalvora {

namespace {

const QString kModality = QStringLiteral("Cephalo_Lateral");
const QString kUpperProfile = QStringLiteral("Upper profile");
const QString kLowerProfile = QStringLiteral("Lower profile");

CAnalysisData* analysisData() { return CCommonstore::getInstance().getAnalysisData(); }

// Each miss in findOverlay yields this one object, reset on every call. A reference kept from one
// miss is blanked by the next, so copy the record if it must outlast another lookup.
viewdeck::SOverlayInfo& emptyRecord()
{
    static viewdeck::SOverlayInfo empty;
    empty = viewdeck::SOverlayInfo(); // nobody's writes survive
    return empty;
}

SVtoStoOutline& emptyOutline()
{
    static SVtoStoOutline empty;
    empty = SVtoStoOutline();
    return empty;
}

// Both indices are inclusive; a start beyond the end gives a piece without points.
viewdeck::SOverlayInfo splinePiece(const QList<QPointF>& polyline, int from, int to)
{
    viewdeck::SOverlayInfo piece;
    piece.type = viewdeck::OverlaySpline;
    piece.style = makeTracingOutlineStyle();
    for (int i = from; i <= to; ++i)
        piece.points.append(QVector2D(polyline.at(i)));
    return piece;
}

} // namespace

CVtoStoOverlay::CVtoStoOverlay()
{
    // Without analysis data the list stays empty, and hasAllLandmarks then returns true because it
    // has nothing to look for.
    if (CAnalysisData* data = analysisData())
        m_simulationLandmarks = data->getLandmarkListBySimulation(QStringLiteral("VTOSTO"));
}

const QVector<QString>& CVtoStoOverlay::upperProfileLandmarkNames()
{
    // The profile spline is rebuilt in this order, so moving a name changes the shape of the
    // curve.
    static const QVector<QString> names = {
        "Glabella", "Point 1", "Soft tissue nasion", "Point 2", "Dorsum of nose", "Pronasale", "Columella point",
        "Subnasale", "Soft tissue A-point", "Labrale superior", "Upper lip", "Stomion superius", "Upper embrasure"};
    return names;
}

const QVector<QString>& CVtoStoOverlay::lowerProfileLandmarkNames()
{
    static const QVector<QString> names = {
        "Lower embrasure", "Stomion inferius", "Lower lip", "Labrale inferius", "Point 3", "Soft tissue B-point",
        "Mentolabial sulcus", "Soft tissue pogonion", "Soft tissue gnathion", "Soft Menton", "Point 4",
        "Cervical point"};
    return names;
}

void CVtoStoOverlay::setImageSize(const QSize& size)
{
    // The integer size is kept beside the engine's floats because the cut lines take their length
    // from the image height.
    m_imageSize = size;
    CCephAnalyzing::setImageSize(float(size.width()), float(size.height()));
}

void CVtoStoOverlay::setPixelSpacing(float x, float y) { CCephAnalyzing::setPixelSpacing(x, y); }

void CVtoStoOverlay::setOverlays(const QVector<viewdeck::SOverlayInfo>& overlays, const QString& analysisName)
{
    // Outlines go with the records they were cut from, so buildOverlays has to run again
    // afterwards. The engine gets its modality and analysis name before setLandmarks. The loop
    // copies its records by value, so a later edit in m_overlays reaches the engine only when
    // setLandmarks is called again.
    m_overlays.clear();
    m_outlines.clear();
    clear();
    setModality(kModality);
    setAnalysisName(analysisName);
    setLandmarks(overlays);
    for (const OverlayInfoPtr& record : landmarkOverlays())
        m_overlays.append(*record);
}

void CVtoStoOverlay::setSimulationOverlays(const QVector<viewdeck::SOverlayInfo>& overlays)
{
    setOverlays(overlays, QStringLiteral("Ricketts"));
}

void CVtoStoOverlay::applyOverlays(const QVector<viewdeck::SOverlayInfo>& overlays)
{
    for (const viewdeck::SOverlayInfo& given : overlays) {
        viewdeck::SOverlayInfo& stored = findOverlay(given.strName);
        // On a miss the assignment would land in the shared blank record and be lost at the next
        // lookup. On a hit the stored name is replaced too, including its letter case.
        if (!stored.strName.isEmpty())
            stored = given;
    }
}

// The reference points into m_overlays and holds only until that vector grows or is refilled, as
// addComputedLandmark and setOverlays do. Of two records with one name the first wins.
viewdeck::SOverlayInfo& CVtoStoOverlay::findOverlay(const QString& name)
{
    for (viewdeck::SOverlayInfo& record : m_overlays) {
        if (record.strName.compare(name, Qt::CaseInsensitive) == 0)
            return record;
    }
    return emptyRecord();
}

SVtoStoOutline& CVtoStoOverlay::findOutline(const QString& name)
{
    for (SVtoStoOutline& outline : m_outlines) {
        if (outline.name.compare(name, Qt::CaseInsensitive) == 0)
            return outline;
    }
    return emptyOutline();
}

void CVtoStoOverlay::extractProfileLandmarks()
{
    // Copies are taken because the loop appends to m_overlays, which can move its elements.
    const viewdeck::SOverlayInfo profiles[] = {findOverlay(kUpperProfile), findOverlay(kLowerProfile)};
    for (const viewdeck::SOverlayInfo& profile : profiles) {
        // Texts belong to points by index, so a profile with unequal counts is skipped as a whole.
        if (profile.points.size() != profile.texts.size())
            continue;
        for (int i = 0; i < profile.points.size(); ++i) {
            // The form is the one getSoftTissueOutline writes, name and short name around a bar.
            // "Pronasale|" still splits into two parts, the second empty, and is accepted; a text
            // without the bar is not.
            const QStringList parts = profile.texts.at(i).split(QLatin1Char('|'));
            if (parts.size() < 2)
                continue;
            viewdeck::SOverlayInfo landmark;
            landmark.type = viewdeck::OverlayLandmark;
            landmark.strName = parts.first();
            landmark.points = {profile.points.at(i)};
            viewdeck::SOverlayInfo& stored = findOverlay(landmark.strName);
            // Replacing a stored landmark keeps a second run from adding it twice.
            if (!stored.strName.isEmpty())
                stored = landmark;
            else
                m_overlays.append(landmark);
        }
    }
}

bool CVtoStoOverlay::addComputedLandmark(const QString& name)
{
    const QVector2D position = calcPosByMeasurement(kModality, SFormulaParam {QStringLiteral("landmark"), name});
    // A position of exactly (0, 0) counts as not computable.
    if (position.isNull())
        return false;
    // Copying the engine's record lets findOverlay see it from now on. Letter case must match
    // here, unlike in findOverlay.
    for (const OverlayInfoPtr& record : landmarkOverlays()) {
        if (record->strName == name) {
            m_overlays.append(*record);
            break;
        }
    }
    return true;
}

bool CVtoStoOverlay::hasAllLandmarks()
{
    for (const QString& name : qAsConst(m_simulationLandmarks)) {
        // The search ends at the first landmark that is neither stored nor computable. Those
        // computed before it stay in m_overlays although the result is false.
        if (findOverlay(name).strName.isEmpty() && !addComputedLandmark(name))
            return false;
    }
    return true;
}

viewdeck::SOverlayInfo& CVtoStoOverlay::getSoftTissueOutline(const QString& profileName)
{
    QVector<QString> names;
    if (profileName == kUpperProfile)
        names = upperProfileLandmarkNames();
    else if (profileName == kLowerProfile)
        names = lowerProfileLandmarkNames();
    else
        Logsink::GetInstance().Assert("false", nullptr, "kalvora::CVtoStoOverlay::getSoftTissueOutline", __FILE__,
                                      __LINE__, static_cast<const char*>(nullptr));

    viewdeck::SOverlayInfo& stored = findOverlay(profileName);
    if (stored.strName.isEmpty())
        return stored;

    viewdeck::SOverlayInfo rebuilt;
    rebuilt.type = viewdeck::OverlaySpline;
    rebuilt.strName = profileName;
    rebuilt.style = makeTracingSoftTissueStyle();
    CAnalysisData* data = analysisData();
    for (const QString& name : qAsConst(names)) {
        const viewdeck::SOverlayInfo& landmark = findOverlay(name);
        // An untraced landmark is left out, so the curve joins its neighbours directly.
        if (landmark.points.isEmpty())
            continue;
        rebuilt.points += landmark.points;
        const CLandmark* definition = data ? data->getLandmarkByModalityAndName(kModality, name) : nullptr;
        // One text is added per landmark, so points and texts stay paired while each landmark has
        // a single point; extractProfileLandmarks depends on equal counts.
        rebuilt.texts.append(QStringLiteral("%1|%2").arg(name, definition ? definition->getShortName() : QString()));
    }
    // The lookups above may have handed out the shared empty record; the stored one is still ours.
    viewdeck::SOverlayInfo& target = findOverlay(profileName);
    target = rebuilt;
    return target;
}

QRectF CVtoStoOverlay::extractBoundingBox(const QVector<QVector2D>& vecPoint)
{
    if (!(vecPoint.count() > 0)) {
        Logsink::GetInstance().Assert("vecPoint.count() > 0", nullptr, "kalvora::CVtoStoOverlay::extractBoundingBox",
                                      __FILE__, __LINE__, static_cast<const char*>(nullptr));
        return QRectF();
    }
    // Starting at the first point instead of zero keeps the image origin from stretching the box.
    float minX = vecPoint.first().x(), maxX = minX;
    float minY = vecPoint.first().y(), maxY = minY;
    for (const QVector2D& p : vecPoint) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

// ---- jaw outline splitting ----

void CVtoStoOverlay::buildOverlays()
{
    // Run this once after setOverlays, which empties m_outlines. The builders append, and
    // findOutline returns the first of two outlines with the same name.
    buildMaxillaOutline();
    buildSymphysisOutline();
    buildMandibleOutline();
}

const viewdeck::SOverlayInfo* CVtoStoOverlay::outlineOverlay(const QString& name)
{
    const viewdeck::SOverlayInfo& record = findOverlay(name);
    // Fewer than two key points give no spline.
    if (record.strName.isEmpty() || record.points.size() < 2)
        return nullptr;
    return &record;
}

void CVtoStoOverlay::buildMaxillaOutline()
{
    const viewdeck::SOverlayInfo* maxilla = outlineOverlay(QStringLiteral("Maxilla"));
    if (!maxilla)
        return;
    const QVector<QVector2D> keyPoints = maxilla->points;
    SVtoStoOutline outline =
        splitOutline(QStringLiteral("Maxilla"), sampleSpline(keyPoints), verticalCutLine(keyPoints), 0);
    // This happens only when the sampled line has fewer than two points. Otherwise the last cut
    // piece and the tail go to opposite parts, and an uncut line goes whole to the first part, so
    // the first part is never empty.
    if (outline.firstPartPieces.isEmpty())
        return;
    outline.name = QStringLiteral("Maxilla");
    m_outlines.append(outline);
}

void CVtoStoOverlay::buildSymphysisOutline()
{
    const viewdeck::SOverlayInfo* symphysis = outlineOverlay(QStringLiteral("Symphysis"));
    // PM and D-Point are copied because two misses would share the one blank record.
    const viewdeck::SOverlayInfo pm = findOverlay(QStringLiteral("PM"));
    const viewdeck::SOverlayInfo d = findOverlay(QStringLiteral("D-Point"));
    if (!symphysis || pm.points.isEmpty() || d.points.isEmpty())
        return;
    const QVector<QVector2D> keyPoints = symphysis->points;
    // The cut passes through PM toward D-Point. Kind 1 sorts by y: a piece that reaches the cut
    // while y is falling goes to the first part.
    SVtoStoOutline outline = splitOutline(QStringLiteral("Symphysis"), sampleSpline(keyPoints),
                                          cutLineThrough(pm.points.first(), d.points.first()), 1);
    if (outline.firstPartPieces.isEmpty())
        return;
    outline.name = QStringLiteral("Symphysis");
    m_outlines.append(outline);
}

void CVtoStoOverlay::buildMandibleOutline()
{
    const viewdeck::SOverlayInfo distal = findOverlay(QStringLiteral("Mandible 6 distal"));
    const viewdeck::SOverlayInfo root = findOverlay(QStringLiteral("Mandible 6 root"));
    const viewdeck::SOverlayInfo* mandible = outlineOverlay(QStringLiteral("Mandible"));
    if (!mandible || distal.points.isEmpty() || root.points.isEmpty())
        return;
    const QVector<QVector2D> keyPoints = mandible->points;
    SVtoStoOutline outline = splitOutline(QStringLiteral("Mandible"), sampleSpline(keyPoints),
                                          cutLineThrough(distal.points.first(), root.points.first()), 0);
    if (outline.firstPartPieces.isEmpty())
        return;
    outline.name = QStringLiteral("Mandible");
    // The distal point follows the crossings in both lists. One crossing then makes two entries,
    // the count CVtoStoRenderer::drawOutline needs for its hidden polygon; two crossings make
    // three, and no polygon is drawn.
    outline.firstPartCutPoints.append(distal.points.first());
    outline.secondPartCutPoints.append(distal.points.first());
    m_outlines.append(outline);
}

QLineF CVtoStoOverlay::verticalCutLine(const QVector<QVector2D>& keyPoints) const
{
    const QRectF box = extractBoundingBox(keyPoints);
    // Half an image height is added beyond each side of the box, so that the cut clears a curve
    // bulging past its key points. With height 1000 and a box of x 200 to 400 and y 300 to 380,
    // the line stands at x 300 from y -200 to 880.
    const int half = m_imageSize.height() / 2;
    const float x = float((box.left() + box.right()) * 0.5);
    return QLineF(QPointF(x, box.top() - half), QPointF(x, box.bottom() + half));
}

QLineF CVtoStoOverlay::cutLineThrough(const QVector2D& centre, const QVector2D& direction) const
{
    const int height = m_imageSize.height();
    const int half = height / 2;
    // The line is first run half the height from the centre toward the direction point, then the
    // full height back through the centre. With height 1000, centre (100, 100) and direction (100,
    // 200), the result runs from (100, -400) to (100, 600). Coinciding points leave a line of zero
    // length, which crosses nothing.
    QLineF toward(centre.toPointF(), direction.toPointF());
    toward.setLength(half);
    QLineF back(toward.p2(), centre.toPointF());
    back.setLength(height);
    return QLineF(back.p2(), back.p1());
}

QVector<QPointF> CVtoStoOverlay::splineControlPoints(const QVector<QVector2D>& keyPoints)
{
    QVector<QPointF> result;
    // n counts the segments between key points; the result holds two control points for each, the
    // first at 2i and the second at 2i + 1.
    const int n = keyPoints.size() - 1;
    if (n < 1)
        return result;
    auto k = [&keyPoints](int i) { return QPointF(keyPoints.at(i).toPointF()); };
    if (n == 1) {
        // For a single segment the control points sit at its thirds, which makes the curve a
        // straight line.
        const QPointF first = (2.0 * k(0) + k(1)) / 3.0;
        return {first, 2.0 * first - k(0)};
    }
    QVector<QPointF> rhs(n);
    rhs[0] = k(0) + 2.0 * k(1);
    for (int i = 1; i < n - 1; ++i)
        rhs[i] = 4.0 * k(i) + 2.0 * k(i + 1);
    rhs[n - 1] = (8.0 * k(n - 1) + k(n)) / 2.0;

    // Forward elimination and back substitution for a tridiagonal system with diagonal 2, 4, ...,
    // 4, 3.5 and ones beside it; x and y are solved separately. For key values 0, 3, 6 the right
    // side is 6, 15 and the solution 1, 4.
    auto solve = [n](const QVector<double>& r) {
        QVector<double> x(n), t(n);
        double b = 2.0;
        x[0] = r[0] / b;
        t[0] = 0.0;
        for (int i = 1; i < n; ++i) {
            t[i] = 1.0 / b;
            b = (i < n - 1 ? 4.0 : 3.5) - t[i];
            x[i] = (r[i] - x[i - 1]) / b;
        }
        for (int i = n - 1; i >= 1; --i)
            x[i - 1] -= t[i] * x[i];
        return x;
    };
    QVector<double> rx(n), ry(n);
    for (int i = 0; i < n; ++i) {
        rx[i] = rhs[i].x();
        ry[i] = rhs[i].y();
    }
    const QVector<double> fx = solve(rx);
    const QVector<double> fy = solve(ry);
    for (int i = 0; i < n; ++i) {
        const QPointF first(fx[i], fy[i]);
        // Mirroring the next segment's first control point at the shared key point keeps the
        // tangent continuous there. For key values 0, 3, 6 the second points become 2 and 5.
        const QPointF second = i < n - 1 ? 2.0 * k(i + 1) - QPointF(fx[i + 1], fy[i + 1]) : (k(n) + first) / 2.0;
        result << first << second;
    }
    return result;
}

QList<QPointF> CVtoStoOverlay::sampleSpline(const QVector<QVector2D>& keyPoints)
{
    const QVector<QPointF> control = splineControlPoints(keyPoints);
    if (control.isEmpty())
        return QList<QPointF>();
    QPainterPath path(keyPoints.first().toPointF());
    for (int i = 0; i + 1 < keyPoints.size(); ++i)
        path.cubicTo(control.at(2 * i), control.at(2 * i + 1), keyPoints.at(i + 1).toPointF());
    // Flattening turns the curves into short straight segments, which splitOutline can test one by
    // one against the cut line.
    QList<QPointF> points = path.toFillPolygon(QTransform()).toList();
    if (!points.isEmpty())
        points.removeLast(); // the closing point the conversion adds
    return points;
}

QString CVtoStoOverlay::pieceName(const QString& name, bool anterior, int count)
{
    return QStringLiteral("%1.%2.%3")
        .arg(name)
        .arg(count)
        .arg(anterior ? QStringLiteral("anterior") : QStringLiteral("posterior"));
}

// Walks along the line and closes a piece at each crossing. With kind 0, a vertical cut at x 5 and
// a line going from x 0 to 10 and back, the two outer pieces at x below 5 go to the second part
// and the middle one to the first.
SVtoStoOutline CVtoStoOverlay::splitOutline(const QString& name, const QList<QPointF>& polyline, const QLineF& cutLine,
                                            int kind)
{
    SVtoStoOutline outline;
    if (polyline.size() < 2)
        return outline;
    const viewdeck::SOverlayStyleInfo style = makeTracingOutlineStyle();
    QVector<QVector2D> crossings;
    bool lastFlag = false;
    int start = 0;
    const int last = polyline.size() - 1;
    for (int i = 0; i < last; ++i) {
        const QLineF segment(polyline.at(i), polyline.at(i + 1));
        QPointF hit;
        // A meeting point beyond the end of the segment or of the cut line does not count.
        if (segment.intersects(cutLine, &hit) != QLineF::BoundedIntersection)
            continue;
        const QVector2D x(hit);
        crossings.append(x);
        const int count = crossings.size();
        viewdeck::SOverlayInfo piece = splinePiece(polyline, start, i);
        piece.style = style;
        if (count == 1) {
            piece.points.append(x);
        } else if (count == 2) {
            // The middle piece gets both crossings as its ends, so that neighbouring pieces meet
            // exactly on the cut.
            piece.points.prepend(crossings.first());
            piece.points.append(x);
        }
        const QPointF& a = polyline.at(i);
        const QPointF& b = polyline.at(i + 1);
        // The direction of the crossing tells which side the finished piece came from: with kind
        // 0, falling x means that it lay on the side of larger x.
        bool flag = true;
        if (kind == 0)
            flag = a.x() > b.x();
        else if (kind == 1)
            flag = a.y() > b.y();
        else if (kind == 2)
            flag = a.x() > b.x() || a.y() > b.y();
        piece.strName = pieceName(name, flag, count);
        (flag ? outline.firstPartPieces : outline.secondPartPieces).append(piece);
        // Both parts record the same crossing; the copies separate once one part is moved.
        outline.firstPartCutPoints.append(x);
        outline.secondPartCutPoints.append(x);
        lastFlag = flag;
        start = i + 1;
    }
    viewdeck::SOverlayInfo tail = splinePiece(polyline, start, last);
    if (!crossings.isEmpty())
        tail.points.prepend(crossings.last());
    tail.strName = pieceName(name, !crossings.isEmpty() && lastFlag, crossings.size() + 1);
    // After the last crossing the line is on the other side of the cut, so the tail goes to the
    // part opposite the last piece.
    const bool toSecond = !crossings.isEmpty() && lastFlag;
    (toSecond ? outline.secondPartPieces : outline.firstPartPieces).append(tail);
    return outline;
}

} // namespace kalvora
