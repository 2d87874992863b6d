/*
 * Defines the simulation's names twice over, as single constants and as two lists built inside
 * functions. The functions spell the texts out again instead of using the constants, which may not
 * be constructed yet when another file's start-up calls them. A renamed, added or moved entry
 * therefore has to be changed in both places.
 */
#include "simulationkeys.h"

namespace kalvora {

const QString VTO_CP_ANTERIOR_NASAL_SPINE = QStringLiteral("Anterior Nasal Spine");
const QString VTO_CP_A_POINT = QStringLiteral("A-Point");
const QString VTO_CP_B_POINT = QStringLiteral("B-Point");
const QString VTO_CP_MANDIBLE_1_CROWN = QStringLiteral("Mandible 1 crown");
const QString VTO_CP_MAXILLA_1_CROWN = QStringLiteral("Maxilla 1 crown");
const QString VTO_CP_POSTERIOR_NASAL_SPINE = QStringLiteral("Posterior Nasal Spine");
const QString VTO_CP_POGONION = QStringLiteral("Pogonion");

const QString VTO_RESULT_INTERINCISAL_ANGLE = QStringLiteral("Interincisal Angle (dg)");
const QString VTO_RESULT_MD1_INCLINATION = QStringLiteral("Md1 Inclination (dg)");
const QString VTO_RESULT_MD1_TO_A_POG = QStringLiteral("Md1 to A-Pog (mm)");
const QString VTO_RESULT_MD_ROTATION = QStringLiteral("Md Rotation");
const QString VTO_RESULT_CANT_OF_OCCLUSAL_PLANE = QStringLiteral("Cant of Occlusal Plane (dg)");

// Built on first use, so other translation units' start-up may call them.
const QStringList& vtoControlPointNames()
{
    // C++ guarantees that a local static is built once, even if several threads make the first
    // call together.
    static const QStringList names = {QStringLiteral("Anterior Nasal Spine"), QStringLiteral("A-Point"),
                                      QStringLiteral("B-Point"), QStringLiteral("Mandible 1 crown"),
                                      QStringLiteral("Maxilla 1 crown"), QStringLiteral("Posterior Nasal Spine"),
                                      QStringLiteral("Pogonion")};
    return names;
}

const QStringList& vtoResultNames()
{
    // Positions follow the constants above: "Md Rotation" is 3, for example.
    static const QStringList names = {QStringLiteral("Interincisal Angle (dg)"), QStringLiteral("Md1 Inclination (dg)"),
                                      QStringLiteral("Md1 to A-Pog (mm)"), QStringLiteral("Md Rotation"),
                                      QStringLiteral("Cant of Occlusal Plane (dg)")};
    // Returned by reference, so callers share one list and nothing is copied.
    return names;
}

} // namespace kalvora
