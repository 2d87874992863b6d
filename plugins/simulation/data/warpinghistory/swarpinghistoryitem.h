#pragma once
// One row of a simulation's warping history, and one simulation data set of a
// recordset.

#include "data/recordset/crecordset.h"
#include "vtosto/crecordsetvtosto.h"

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

// A recordset with one of its simulation entries; an entry without a name
// stands for the plain recordset.
struct SRecordsetVTOSTO
{
    kalvora::CRecordset recordset;
    kalvora::CRecordsetVTOSTO vtosto;
};

Q_DECLARE_METATYPE(SWarpingHistoryItem)
Q_DECLARE_METATYPE(SRecordsetVTOSTO)
