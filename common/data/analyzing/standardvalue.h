#pragma once
// The norm (mean and standard deviation) of a measurement for the current
// patient: race, gender and age index of the recordset, the analysis's own
// entry before entries without an analysis name.

#include "data/recordset/crecordset.h"

#include <QString>

namespace kalvora {

// True when a norm was written to *standardDeviation and *mean.
bool findStandardValue(const QString& measurementName, const QString& modality, const QString& analysisName,
                       float* standardDeviation, float* mean, const CRecordset& recordset);

} // namespace kalvora
