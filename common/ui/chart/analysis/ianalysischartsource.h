#pragma once
// What the analysis chart maker draws from: the analysis and its results, the
// titles of the result columns and the analysed image. The analysis chart
// manager implements it; the maker knows no manager of that kind.

#include "smeasurementvalue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kalvora {
class CModelAnalyzing;

class IAnalysisChartSource
{
public:
    virtual ~IAnalysisChartSource() = default;

    virtual QString modality() const = 0;
    virtual QString analysisName() const = 0;
    virtual QStringList resultTitles() const = 0;
    virtual QString recordsetImageFileName() const = 0;
    virtual CModelAnalyzing* modelAnalysis() const = 0;
    // Appends the measurement's value in each of the first three results (an
    // empty one where a result lacks it); false when none has it.
    virtual bool getMeasurementValues(const QString& name, QList<SMeasurementValue>& out) const = 0;
};

} // namespace kalvora
