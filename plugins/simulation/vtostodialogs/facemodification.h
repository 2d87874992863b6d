#pragma once
// How the simulation moves the surface points of the patient's face model:
// ten named points follow five soft-tissue landmarks of the lateral
// cephalogram, their displacement in millimetres weighted by fixed factors
// and moved onto one axis of the model.

#include <QPointF>
#include <QString>
#include <QVector>

namespace kalvora {

class CVtoStoMovement;

struct SSurfacePointChange
{
    QString landmark;
    QString label; // the face model's surface point
    float factor = 1.0f;
    int sourceAxis = 0; // 0 the cephalogram's x, 1 its y
    int targetAxis = 1; // 1 the model's x, 2 its y, 3 its z
    bool applied = false; // false: no movement on the axis, or no point in either tracing
    float value = 0.0f; // millimetres times the factor
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// (1, 1) turned by −angle degrees about the z axis: the weights of the chin's two changes.
QPointF mandibleRotationFactors(double angleDegrees);
// The ten changes in order, each with its value, from the movement's tracing
// before and after and its pixel spacing; logged at debug level under component.
QVector<SSurfacePointChange> faceModificationChanges(CVtoStoMovement& movement, const char* component);

} // namespace kalvora
