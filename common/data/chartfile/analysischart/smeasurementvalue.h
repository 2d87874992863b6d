#pragma once
// The value of one measurement in one compared result, as the analysis chart
// passes it around. -999999 marks a number that is not available.

#include <QList>
#include <QString>

namespace kalvora {

constexpr float kNoValue = -999999.0f;

struct SMeasurementValue
{
    QString name;  // empty when the result has no such measurement
    float value = 0;
    float sd = 0;
    float mean = 0;
    bool noNorm = false;       // no standard value applies
    bool insufficient = false; // no value was computed

    // No norm or computation missing and every number present.
    bool isValid() const
    {
        return !noNorm && !insufficient && value != kNoValue && sd != kNoValue && mean != kNoValue;
    }
};

using SMeasurementValueList = QList<SMeasurementValue>;

} // namespace kalvora
