#pragma once
// The treatment simulation's own names: the control points of the movement
// panel and the result values it shows after a movement. Compared exactly;
// all but "Md Rotation" equal the shared landmark and measurement names.

#include <QString>
#include <QStringList>

namespace kalvora {

// Control points, in the panel's order.
extern const QString VTO_CP_ANTERIOR_NASAL_SPINE;
extern const QString VTO_CP_A_POINT;
extern const QString VTO_CP_B_POINT;
extern const QString VTO_CP_MANDIBLE_1_CROWN;
extern const QString VTO_CP_MAXILLA_1_CROWN;
extern const QString VTO_CP_POSTERIOR_NASAL_SPINE;
extern const QString VTO_CP_POGONION;

// Result values, in the panel's order.
extern const QString VTO_RESULT_INTERINCISAL_ANGLE;
extern const QString VTO_RESULT_MD1_INCLINATION;
extern const QString VTO_RESULT_MD1_TO_A_POG;
extern const QString VTO_RESULT_MD_ROTATION;
extern const QString VTO_RESULT_CANT_OF_OCCLUSAL_PLANE;

// The two groups as lists, in declaration order.
const QStringList& vtoControlPointNames();
const QStringList& vtoResultNames();

} // namespace kalvora
