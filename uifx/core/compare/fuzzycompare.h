#pragma once
// Tolerant comparison of doubles.

namespace kalvora {

// |a - b| <= 0.000001
bool fuzzyEqual(double a, double b);

} // namespace kalvora
