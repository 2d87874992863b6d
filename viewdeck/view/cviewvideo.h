#pragma once
// The view object of a video tile. Until the video view's own operations
// exist it offers the base view's; no layout makes one yet.

#include "view/cview.h"

namespace viewdeck {

class VIEWDECK_EXPORT CViewVideo : public CView
{
    Q_OBJECT
public:
    explicit CViewVideo(CTile* tile);
};

} // namespace viewdeck
