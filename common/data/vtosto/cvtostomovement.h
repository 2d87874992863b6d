#pragma once
// One hard-tissue movement of a treatment simulation after another: a
// control point dragged by an offset and turned by an angle moves its
// affected landmarks, the soft tissue following by the ratios of the
// patient's skeletal class, and the parts of the split jaw outlines.

#include "cvtostooverlay.h"
#include "svtostorecords.h"

#include <QString>
#include <QVector>

namespace kalvora {

class CVtoStoMovement
{
public:
    CVtoStoMovement() = default;

    // Both the initial and the moved set become this tracing.
    void setOverlay(const CVtoStoOverlay& overlay);
    void setModality(const QString& modality) { m_modality = modality; }
    void setClassName(const QString& className) { m_className = className; }
    // Not owned; read at every movement, so they must outlive this object.
    void setControlPoints(const QVector<SVtoStoControlPoint>* controlPoints) { m_pControlPoints = controlPoints; }
    void setSettings(const QVector<SVtoStoSetting>* settings) { m_pSettings = settings; }
    const QVector<SVtoStoControlPoint>* getControlPoints() const { return m_pControlPoints; }

    CVtoStoOverlay& getInitialOverlay() { return m_initial; }
    CVtoStoOverlay& getMovedOverlay() { return m_moved; }
    // The working (moved) set, its analysis engine and the control points given.
    CVtoStoOverlay& overlay() { return m_moved; }
    CCephAnalyzing& analyzing() { return m_moved; }
    const QVector<SVtoStoControlPoint>* controlPoints() const { return m_pControlPoints; }

    // Recomputes constructed landmarks and measurement values of the working set.
    void analyze();
    // Degrees: vertical drag over (image height / 180) for a control point that
    // turns about itself, else the angle from centre->current to centre->start.
    double calcDragAngle(float startX, float startY, float currentX, float currentY, const QString& name);
    // The working analysis's value of the measurement; 0 when it has none.
    double getMeasurementValue(const QString& name);
    float evaluateMeasurement(const QString& name);
    double getInterincisalAngle();
    double getMd1Inclination();
    double getMd1ToAPog();
    // In (-180, 180]; 0 when a needed landmark is untraced.
    double getMandibleRotation();
    float getCantOfOcclusalPlane();

    // Offsets in image pixels; the angle in degrees from +x toward +y.
    CVtoStoOverlay& applyMovement(const QString& controlPointName, float dx, float dy, float angle);

    SVtoStoControlPoint findControlPoint(const QString& name) const;
    SVtoStoSoftTissueMovement findSoftTissueMovement(const QString& controlPointName, const QString& landmarkName) const;

    static void translatePoints(QVector<QVector2D>& points, float dx, float dy);
    static void rotatePoints(QVector<QVector2D>& points, const QVector2D& centre, float angle);

private:
    void moveHardTissueLandmark(const SVtoStoAffectedLandmark& affected, const SVtoStoControlPoint& controlPoint,
                                float dx, float dy, float angle);
    void moveSoftTissueLandmark(const SVtoStoAffectedLandmark& affected, const SVtoStoControlPoint& controlPoint,
                                float dx, float dy, float angle);
    void moveSkeletonOutline(const SVtoStoAffectedLandmark& affected, const SVtoStoControlPoint& controlPoint,
                             float dx, float dy, float angle);
    // The first point of the rotate-centre landmark now; false when it has none.
    bool rotationCentre(const SVtoStoControlPoint& controlPoint, QVector2D* centre);

    CVtoStoOverlay m_initial;
    CVtoStoOverlay m_moved;
    const QVector<SVtoStoSetting>* m_pSettings = nullptr;
    const QVector<SVtoStoControlPoint>* m_pControlPoints = nullptr;
    QString m_modality;
    QString m_className;
};

} // namespace kalvora
