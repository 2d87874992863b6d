#pragma once
// One movement of a hard-tissue control point, in cephalogram pixels and degrees.

#include <QMetaType>

struct SControlPointMovement
{
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};

Q_DECLARE_METATYPE(SControlPointMovement)
