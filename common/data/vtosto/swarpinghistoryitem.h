#pragma once
// One row of a simulation's warping history: the control point moved and by
// how much. Row 0 is the untouched state "Primitive" (kind 0); kind 1 is a
// translation, kind 2 a rotation that may carry a translation too.

#include <QMetaType>
#include <QString>

struct SWarpingHistoryItem
{
    enum EKind { ePrimitive = 0, eTranslation = 1, eRotation = 2 };

    QString name;  // control-point landmark; "Primitive" in the first row
    QString label; // shown in the "Landmark" column
    int kind = ePrimitive;
    float x = 0.0f; // pixels of the lateral cephalogram
    float y = 0.0f;
    float angle = 0.0f; // degrees
};
Q_DECLARE_METATYPE(SWarpingHistoryItem)
