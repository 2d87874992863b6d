#include "cvtostomovement.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "hub/ccommonstore.h"

#include <QTransform>

#include <functional>

namespace kalvora {

void CVtoStoMovement::setOverlay(const CVtoStoOverlay& overlay)
{
    m_initial = overlay;
    m_moved = overlay;
}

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
    SVtoStoSoftTissueMovement none;
    none.x = 0.0;
    none.y = 0.0;
    return none;
}

CVtoStoOverlay& CVtoStoMovement::applyMovement(const QString& controlPointName, float dx, float dy, float angle)
{
    const SVtoStoControlPoint controlPoint = findControlPoint(controlPointName);
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    for (const SVtoStoAffectedLandmark& affected : controlPoint.affectedLandmarks) {
        // A landmark without a definition has no kind to move by.
        const CLandmark* definition = data ? data->getLandmarkByModalityAndName(m_modality, affected.name) : nullptr;
        if (!definition)
            continue;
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
    if ((affected.type == 1 || affected.type == 2) && (dx != 0.0f || dy != 0.0f))
        translatePoints(m_moved.findOverlay(affected.name).points, dx, dy);
    QVector2D centre;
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
        const SVtoStoSoftTissueMovement ratio = findSoftTissueMovement(controlPoint.controlPointLandmarkName, name);
        float ox = dx;
        float oy = dy;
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
    const bool first = affected.part == 0 || affected.part == 1;
    const bool second = affected.part == 0 || affected.part == 2;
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

void CVtoStoMovement::translatePoints(QVector<QVector2D>& points, float dx, float dy)
{
    for (QVector2D& p : points)
        p = QVector2D(p.x() + dx, p.y() + dy);
}

void CVtoStoMovement::rotatePoints(QVector<QVector2D>& points, const QVector2D& centre, float angle)
{
    QTransform transform;
    transform.translate(double(centre.x()), double(centre.y()));
    transform.rotate(double(angle));
    transform.translate(-double(centre.x()), -double(centre.y()));
    for (QVector2D& p : points)
        p = QVector2D(transform.map(p.toPointF()));
}

} // namespace kalvora
