#pragma once
// Change tests of the QML-facing setters: floats by Qt's fuzzy comparison
// (factor 100000), doubles by the same with the factor 10^12.

#include <QtGlobal>

namespace Quickparts {
inline bool sameFloat(float a, float b) { return qFuzzyCompare(a, b); }
inline bool sameDouble(double a, double b) { return qFuzzyCompare(a, b); }
} // namespace Quickparts
