#include "view/cview3d.h"

namespace viewdeck {

CView3D::CView3D(CTile* tile)
    : CView(tile, ViewType3D)
{
}

} // namespace viewdeck
