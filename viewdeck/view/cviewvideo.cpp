/*
 * Passes a video tile's file to its controller and the caption to its title.
 */
#include "view/cviewvideo.h"

#include "controller/cviewcontrollervideo.h"
#include "controller/cviewtitle.h"
#include "view/ctile.h"

namespace viewdeck {

CViewVideo::CViewVideo(CTile* tile)
    : CView(tile, ViewTypeVideo)
{
}

void CViewVideo::setVideo(QString strVideoFile, QString strTitle)
{
    // Without a video controller only the title is set.
    if (auto* c = qobject_cast<CViewControllerVideo*>(controller()))
        c->setVideoFile(strVideoFile);
    if (title())
        title()->setText(strTitle);
}

} // namespace viewdeck
