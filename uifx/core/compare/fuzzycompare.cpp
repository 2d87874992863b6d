/*
 * Equality of doubles within one fixed tolerance, whatever their size; NaN equals nothing.
 */
#include "fuzzycompare.h"

#include <cmath>

namespace kalvora {

bool fuzzyEqual(double a, double b)
{
    return std::fabs(a - b) <= 0.000001;
}

} // namespace kalvora
