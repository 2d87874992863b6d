/*
 * Passes the tab's two questions about a content file on to CConsultDtMan and CThumbnailManager,
 * keeping no state itself.
 */
#include "consultfiles.h"

#include "cconsultdtman.h"
#include "thumbnail/cthumbnailmanager.h"

namespace kalvora {

int getConsultFileKind(const QString& suffix) { return CConsultDtMan::getContentType(suffix); }

QImage getConsultContentThumbnail(const QString& contentFilePath)
{
    return CThumbnailManager::getContentThumbnail(contentFilePath);
}

} // namespace kalvora
