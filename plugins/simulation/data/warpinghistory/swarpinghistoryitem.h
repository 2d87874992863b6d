#pragma once
// One row of a simulation's warping history (the simulation data set record
// comes with it).

#include "data/recordset/crecordset.h"
#include "vtosto/crecordsetvtosto.h"
#include "vtosto/srecordsetvtosto.h"

#include <QMetaType>
#include <QString>

struct SWarpingHistoryItem
{
    enum EKind { ePrimitive = 0, eTranslation = 1, eRotation = 2 };

    QString name;  // control-point landmark; "Primitive" in the first row
    QString label; // shown in the "Landmark" column
    int kind = ePrimitive;
    float x = 0.0f; // cephalogram pixels
    float y = 0.0f;
    float angle = 0.0f; // degrees
};

Q_DECLARE_METATYPE(SWarpingHistoryItem)
