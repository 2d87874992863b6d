/*
 * Sorts a drop by the first format it matches in a fixed order and unpacks the thumbnail's extra
 * texts by index; null or unmatched data comes back as eNothing with empty fields.
 */
#include "importdrop.h"

#include "sthumbnailinfo.h"

#include <QMimeData>
#include <QUrl>

SImportDrop readImportDrop(const QMimeData* mimeData)
{
    SImportDrop drop;
    if (!mimeData)
        return drop;
    SThumbnailInfo info;
    // The two thumbnail formats are tested before the URLs, so a drag carrying both keeps its
    // image name instead of being read as eFiles.
    if (mimeData->hasFormat(QLatin1String(kThumbListMimeType))) {
        info.readMimeData(QLatin1String(kThumbListMimeType), mimeData);
        // Text 7 decides the kind: when it is empty, paths stays empty and only the name in text 0
        // identifies the image.
        const QString localPath = info.extraText(7);
        drop.kind = localPath.isEmpty() ? SImportDrop::eServerImage : SImportDrop::eLocalFile;
        drop.fileName = info.extraText(0);
        if (!localPath.isEmpty())
            drop.paths << localPath;
    } else if (mimeData->hasFormat(QLatin1String(kImportImageMimeType))) {
        info.readMimeData(QLatin1String(kImportImageMimeType), mimeData);
        drop.kind = SImportDrop::eOtherSlot;
        drop.fileName = info.extraText(0);
        drop.modality = info.extraText(1);
    } else if (mimeData->hasUrls()) {
        drop.kind = SImportDrop::eFiles;
        for (const QUrl& url : mimeData->urls())
            drop.paths << url.toLocalFile();
    }
    return drop;
}
