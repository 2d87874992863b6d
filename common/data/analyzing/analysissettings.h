#pragma once
// The shared settings the analysis engine reads afresh at each use.

namespace kalvora {

// The image scale setting, an integer percentage (100 without settings).
int analysisImageScale();
// Decimal places of measurement texts (1 without settings).
int analysisPlaceOfDecimal();

} // namespace kalvora
