#pragma once
// Text of a number for a file: the shortest general-format text that reads
// back as the same value, in the form six significant digits give where they
// suffice (exponent form below 1e-4 and from 1e6 on), so a value written and
// read again never moves.

#include <QString>

namespace kalvora {

QString shortestRealText(float value);
QString shortestRealText(double value);

} // namespace kalvora
