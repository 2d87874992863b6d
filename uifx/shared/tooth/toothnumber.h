#pragma once
// Tooth numbers in the notation the clinic has chosen.

#include <QString>

namespace kalvora {

// The text of an FDI tooth number (11-48 permanent, 51-85 primary): notation 1
// is the Universal numbering (1-32, A-T), any other the FDI number itself; -1
// takes the notation of the shared environment settings (FDI without them).
QString toothNumberText(int tooth, int notation = -1);

} // namespace kalvora
