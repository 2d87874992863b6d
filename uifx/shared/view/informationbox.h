#pragma once
// The look of a view's information box for notices: the environment font,
// white 14-point text on a translucent black box with a black border.

#include "view/cview.h"

namespace kalvora {

void styleInformationBox(viewdeck::CView* view, viewdeck::CView::EInformationPos pos);

} // namespace kalvora
