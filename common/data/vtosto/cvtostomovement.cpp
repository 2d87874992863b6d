/*
 * Moves the landmarks, profiles and outlines of an overlay as a control point is shifted or
 * turned. m_initial keeps the state given to setOverlay, while applyMovement changes m_moved, so
 * successive movements add up until the overlay is set again. applyMovement picks one of three
 * movers by the landmark's kind, and these share the rotation centre and the point helpers. It
 * does not recompute measurements: analyze is a separate call, to be made after the movement.
 */
#include "cvtostomovement.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "analysis/sformulaparam.h"
#include "hub/ccommonstore.h"

#include <QLineF>
#include <QTransform>

#include <algorithm>
#include <functional>

namespace kalvora {

void CVtoStoMovement::setOverlay(const CVtoStoOverlay& overlay)
{
    m_initial = overlay;
    m_moved = overlay;
}

// The first match wins; a missing list or an unknown name gives a default-made control point.
SVtoStoControlPoint CVtoStoMovement::findControlPoint(const QString& name) const
{
    if (m_pControlPoints) {
        for (const SVtoStoControlPoint& controlPoint : *m_pControlPoints) {
            if (controlPoint.controlPointLandmarkName == name)
                return controlPoint;
        }
    }
    return SVtoStoControlPoint();
}

// A setting counts only when both its class and its control point match, and the search goes on to
// later settings if the landmark is not in the first one.
SVtoStoSoftTissueMovement CVtoStoMovement::findSoftTissueMovement(const QString& controlPointName,
                                                                  const QString& landmarkName) const
{
    if (m_pSettings) {
        for (const SVtoStoSetting& setting : *m_pSettings) {
            if (setting.className != m_className || setting.landmarkName != controlPointName)
                continue;
            for (const SVtoStoSoftTissueMovement& movement : setting.softTissueLandmarkMovements) {
                if (movement.name == landmarkName)
                    return movement;
            }
        }
    }
    // Callers recognise "not found" by the empty name, not by the zeros, which could also be a
    // real ratio.
    SVtoStoSoftTissueMovement none;
    none.x = 0.0;
    none.y = 0.0;
    return none;
}

// Returns m_moved itself, not a copy, so the result changes with the next movement.
CVtoStoOverlay& CVtoStoMovement::applyMovement(const QString& controlPointName, float dx, float dy, float angle)
{
    const SVtoStoControlPoint controlPoint = findControlPoint(controlPointName);
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    for (const SVtoStoAffectedLandmark& affected : controlPoint.affectedLandmarks) {
        // A landmark without a definition has no kind to move by.
        const CLandmark* definition = data ? data->getLandmarkByModalityAndName(m_modality, affected.name) : nullptr;
        if (!definition)
            continue;
        // The definition's type selects the mover, and types not listed leave the landmark where
        // it is. This is a different number from affected.type, which says whether to shift or
        // turn.
        switch (int(definition->getType())) {
        case 1:
        case 16:
            moveHardTissueLandmark(affected, controlPoint, dx, dy, angle);
            break;
        case 2:
            moveSoftTissueLandmark(affected, controlPoint, dx, dy, angle);
            break;
        case 4:
            moveSkeletonOutline(affected, controlPoint, dx, dy, angle);
            break;
        default:
            break;
        }
    }
    return m_moved;
}

// The centre is read from m_moved, at its present place. If it was shifted earlier in the same
// applyMovement, later landmarks turn about the new place, so the order of the affected landmarks
// matters. On false, *centre is left untouched.
bool CVtoStoMovement::rotationCentre(const SVtoStoControlPoint& controlPoint, QVector2D* centre)
{
    const viewdeck::SOverlayInfo& record = m_moved.findOverlay(controlPoint.rotateCenterLandmarkName);
    // A centre without a point cannot turn anything.
    if (record.strName.isEmpty() || record.points.isEmpty())
        return false;
    *centre = record.points.first();
    return true;
}

void CVtoStoMovement::moveHardTissueLandmark(const SVtoStoAffectedLandmark& affected,
                                             const SVtoStoControlPoint& controlPoint, float dx, float dy, float angle)
{
    if (m_moved.findOverlay(affected.name).strName.isEmpty())
        return;
    // For affected.type, 1 means shift, 0 means turn and 2 means both, with the shift first.
    if ((affected.type == 1 || affected.type == 2) && (dx != 0.0f || dy != 0.0f))
        translatePoints(m_moved.findOverlay(affected.name).points, dx, dy);
    QVector2D centre;
    // The centre landmark is not turned about itself.
    if ((affected.type == 0 || affected.type == 2) && angle != 0.0f
        && controlPoint.rotateCenterLandmarkName != affected.name && rotationCentre(controlPoint, &centre))
        rotatePoints(m_moved.findOverlay(affected.name).points, centre, angle);
}

void CVtoStoMovement::moveSoftTissueLandmark(const SVtoStoAffectedLandmark& affected,
                                             const SVtoStoControlPoint& controlPoint, float dx, float dy, float angle)
{
    const QString name = m_moved.findOverlay(affected.name).strName;
    if (name.isEmpty())
        return;
    if ((affected.type == 1 || affected.type == 2) && (dx != 0.0f || dy != 0.0f)) {
        // The ratio scales each axis by itself: with x 0.5 and y 0.25, a movement of (4, 8) shifts
        // the soft tissue by (2, 2).
        const SVtoStoSoftTissueMovement ratio = findSoftTissueMovement(controlPoint.controlPointLandmarkName, name);
        float ox = dx;
        float oy = dy;
        // Without a ratio the landmark follows the control point by the full distance.
        if (!ratio.name.isEmpty()) {
            ox = float(double(dx) * ratio.x);
            oy = float(double(dy) * ratio.y);
        }
        translatePoints(m_moved.findOverlay(affected.name).points, ox, oy);
    }
    QVector2D centre;
    if ((affected.type == 0 || affected.type == 2) && angle != 0.0f && rotationCentre(controlPoint, &centre))
        rotatePoints(m_moved.findOverlay(affected.name).points, centre, angle);
}

void CVtoStoMovement::moveSkeletonOutline(const SVtoStoAffectedLandmark& affected,
                                          const SVtoStoControlPoint& controlPoint, float dx, float dy, float angle)
{
    SVtoStoOutline& outline = m_moved.findOutline(affected.name);
    if (outline.name.isEmpty())
        return;
    // Part 0 moves both parts, 1 the first and 2 the second. Any other value moves nothing.
    const bool first = affected.part == 0 || affected.part == 1;
    const bool second = affected.part == 0 || affected.part == 2;
    // The cut points go through the same change as the pieces of their part, which keeps the cut
    // edge joined to them.
    auto eachPart = [&](const std::function<void(QVector<QVector2D>&)>& change) {
        if (first) {
            for (viewdeck::SOverlayInfo& piece : outline.firstPartPieces)
                change(piece.points);
            change(outline.firstPartCutPoints);
        }
        if (second) {
            for (viewdeck::SOverlayInfo& piece : outline.secondPartPieces)
                change(piece.points);
            change(outline.secondPartCutPoints);
        }
    };
    if ((affected.type == 1 || affected.type == 2) && (dx != 0.0f || dy != 0.0f))
        eachPart([dx, dy](QVector<QVector2D>& points) { translatePoints(points, dx, dy); });
    QVector2D centre;
    if ((affected.type == 0 || affected.type == 2) && angle != 0.0f && rotationCentre(controlPoint, &centre))
        eachPart([&centre, angle](QVector<QVector2D>& points) { rotatePoints(points, centre, angle); });
}

void CVtoStoMovement::analyze()
{
    // The engine's landmark table follows the moved records first.
    m_moved.setLandmarks(m_moved.getOverlays());
    // The qualified name calls the base class's analyze directly, even where a derived class
    // overrides it.
    m_moved.CCephAnalyzing::analyze();
}

// Gives degrees in the sense rotatePoints takes them, positive for clockwise on an image whose y
// runs down.
double CVtoStoMovement::calcDragAngle(float startX, float startY, float currentX, float currentY, const QString& name)
{
    const SVtoStoControlPoint controlPoint = findControlPoint(name);
    // A control point that is its own centre has no arm to measure, so the vertical drag sets the
    // angle. At a height of 1800 the divisor is 10, and 50 pixels down give 5 degrees.
    if (controlPoint.rotateCenterLandmarkName == name) {
        // Below 180 px the integer divisor would be 0: one pixel is one degree then.
        const int divisor = std::max(1, m_moved.imageSize().height() / 180);
        return (double(currentY) - double(startY)) / double(divisor);
    }
    const viewdeck::SOverlayInfo& centre = m_moved.findOverlay(controlPoint.rotateCenterLandmarkName);
    if (centre.strName.isEmpty() || centre.points.isEmpty())
        return 0.0;
    const QPointF o = centre.points.first().toPointF();
    const QLineF toCurrent(o, QPointF(double(currentX), double(currentY)));
    const QLineF toStart(o, QPointF(double(startX), double(startY)));
    // Measured from the current arm back to the start, since QLineF counts anticlockwise. With the
    // centre at (0, 0), a drag from (10, 0) to (0, 10) gives 90; the opposite drag gives 270, as
    // angleTo does not return negative values.
    return toCurrent.angleTo(toStart);
}

// An unknown name gives 0.0, which cannot be told from a measured zero.
double CVtoStoMovement::getMeasurementValue(const QString& name)
{
    return m_moved.measurementValues().value(name, 0.0);
}

// Unlike getMeasurementValue, this asks the engine for the parameter instead of looking in the
// table of measured values.
float CVtoStoMovement::evaluateMeasurement(const QString& name)
{
    return m_moved.paramValue(QStringLiteral("Cephalo_Lateral"), SFormulaParam {QStringLiteral("measurement"), name});
}

double CVtoStoMovement::getInterincisalAngle() { return getMeasurementValue(QStringLiteral("Interincisal Angle (dg)")); }

double CVtoStoMovement::getMd1Inclination() { return getMeasurementValue(QStringLiteral("Md1 Inclination (dg)")); }

double CVtoStoMovement::getMd1ToAPog() { return getMeasurementValue(QStringLiteral("Md1 to A-Pog (mm)")); }

float CVtoStoMovement::getCantOfOcclusalPlane() { return evaluateMeasurement(QStringLiteral("Cant of Occlusal Plane (dg)")); }

// Compares the first point of the same landmark before and after the movement, both seen from the
// centre's initial place. A missing point gives 0.0.
double CVtoStoMovement::getMandibleRotation()
{
    const viewdeck::SOverlayInfo a = m_initial.findOverlay(QStringLiteral("Constructed Gnathion"));
    const viewdeck::SOverlayInfo d = m_initial.findOverlay(QStringLiteral("DC-point"));
    const viewdeck::SOverlayInfo moved = m_moved.findOverlay(QStringLiteral("Constructed Gnathion"));
    if (a.points.isEmpty() || d.points.isEmpty() || moved.points.isEmpty())
        return 0.0;
    const QPointF centre(double(d.points.first().x()), double(d.points.first().y()));
    const QLineF before(centre, QPointF(double(a.points.first().x()), double(a.points.first().y())));
    const QLineF after(centre, QPointF(double(moved.points.first().x()), double(moved.points.first().y())));
    const double angle = before.angleTo(after);
    // Folds 0 to 360 into a signed angle, positive for clockwise: a turn of 10 degrees clockwise
    // arrives as 350 and gives 10, one anticlockwise arrives as 10 and gives -10.
    return angle > 180.0 ? 360.0 - angle : -angle;
}

void CVtoStoMovement::translatePoints(QVector<QVector2D>& points, float dx, float dy)
{
    for (QVector2D& p : points)
        p = QVector2D(p.x() + dx, p.y() + dy);
}

void CVtoStoMovement::rotatePoints(QVector<QVector2D>& points, const QVector2D& centre, float angle)
{
    // QTransform applies the last call first: the centre goes to the origin, the point is turned,
    // then all is moved back. About (10, 10), an angle of 90 takes (20, 10) to (10, 20).
    QTransform transform;
    transform.translate(double(centre.x()), double(centre.y()));
    transform.rotate(double(angle));
    transform.translate(-double(centre.x()), -double(centre.y()));
    for (QVector2D& p : points)
        p = QVector2D(transform.map(p.toPointF()));
}

} // namespace kalvora
