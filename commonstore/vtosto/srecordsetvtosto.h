#pragma once
// One simulation data set: a recordset with one of its simulation entries. An
// entry without a name stands for the recordset's own tracing.

#include "data/recordset/crecordset.h"
#include "vtosto/crecordsetvtosto.h"

#include <QMetaType>

struct SRecordsetVTOSTO
{
    kalvora::CRecordset recordset;
    kalvora::CRecordsetVTOSTO vtosto;

    SRecordsetVTOSTO() = default;
    SRecordsetVTOSTO(const kalvora::CRecordset& set, const kalvora::CRecordsetVTOSTO& entry)
        : recordset(set)
        , vtosto(entry)
    {
    }
};

Q_DECLARE_METATYPE(SRecordsetVTOSTO)
