#include "view/cviewvideo.h"

namespace viewdeck {

CViewVideo::CViewVideo(CTile* tile)
    : CView(tile, ViewTypeVideo)
{
}

} // namespace viewdeck
