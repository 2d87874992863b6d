#pragma once
// The measurement values of an analysis chart as a CSV file: the patient
// block, then per measurement group its name, a header and one row per
// measurement with mean, standard deviation and the compared results' values.

#include "smeasurementvalue.h"

#include <QStringList>

namespace kalvora {

class CAnalysis;

// UTF-8 with a byte order mark, "\n" line ends; a field holding a comma, a
// double quote or a line break is quoted (RFC 4180). Written through a save
// file: false, and nothing under the name, when writing failed.
bool writeAnalysisChartCSV(const QString& fileName, const QString& dentalAge,
                           const QList<SMeasurementValueList>& valueLists, const QStringList& titles,
                           const CAnalysis* analysis, bool anonymize);

// One CSV field: as it is, or quoted with inner quotes doubled when it needs it.
QString csvField(const QString& text);

} // namespace kalvora
