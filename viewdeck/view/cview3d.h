#pragma once
// The view object of a 3D tile. Until the 3D view's own operations exist it
// offers the base view's; "Photo_3D" tiles get 2D views meanwhile.

#include "view/cview.h"

namespace viewdeck {

class VIEWDECK_EXPORT CView3D : public CView
{
    Q_OBJECT
public:
    explicit CView3D(CTile* tile);
};

} // namespace viewdeck
