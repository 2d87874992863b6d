#pragma once
// The initial edit of an image's tag file applied to a 2D view: flips, the
// rotation of the last "Rotate" transform, and the crop.

#include "tag/ctagitem.h"

#include <QString>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

// Once per image and view unless forced; marks the edit applied also without a crop.
void applyInitialTagToView(viewdeck::CView2D* view, CTagImageInitial imageInitial, const QString& fileName,
                           bool force = false);

} // namespace kalvora
