#pragma once
// One checked superimposition data set as the tab and its dialogs pass it on:
// the data set's key, its recordset and simulation entry (empty for the
// recordset's own tracing), and the view keys under which its lateral
// cephalogram and lateral photo are loaded (empty until the tab fills them).

#include "data/recordset/crecordset.h"
#include "vtosto/crecordsetvtosto.h"

#include <QString>
#include <QVector>

struct SSimulationDataItem
{
    QString name;
    kalvora::CRecordset recordset;
    kalvora::CRecordsetVTOSTO vtosto;
    QString imageKey; // the cephalogram's
    QString photoKey; // the lateral photo's
};

// The tab's UI core names the same record so.
using SSimulationDataEntry = SSimulationDataItem;
using SSimulationDataList = QVector<SSimulationDataItem>;
