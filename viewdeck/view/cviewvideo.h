#pragma once
// The view object of a video tile.

#include "view/cview.h"

namespace viewdeck {

class VIEWDECK_EXPORT CViewVideo : public CView
{
    Q_OBJECT
public:
    explicit CViewVideo(CTile* tile);

    // The video on the tile's video controller, then the title.
    void setVideo(QString strVideoFile, QString strTitle);
};

} // namespace viewdeck
