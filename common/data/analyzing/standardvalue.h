#pragma once
// The patient's standard (norm) value of one measurement: the standard data
// entry of the patient's race, gender and age index, an entry of the chosen
// analysis before one that names no analysis.

#include "data/recordset/crecordset.h"

#include <QString>

namespace kalvora {

// True when a standard value was written into `sd` and `mean`. The patient is
// the hub's current patient; the age index follows the shared dental age
// setting (chronological age at the recordset's date, or the recordset's
// Hellman stage).
bool findStandardValue(const QString& name, const QString& modality, const QString& analysis, float* sd,
                       float* mean, const CRecordset& recordset);

} // namespace kalvora
