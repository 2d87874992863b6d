/*
 * Saves a picture through the durable file writer, and puts an image file on the clipboard both as
 * pixels and as a file URL.
 */
#include "imagefiles.h"
#include "cdurablefile.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace kalvora {

bool saveImage(const QImage& image, const QString& path)
{
    return CDurableFile::savePicture(image, path);
}

void copyImageFileToClipboard(const QString& path)
{
    const QImage image = loadImageFile(path);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (image.isNull() || !clipboard)
        return;
    auto* data = new QMimeData; // the clipboard takes it over
    data->setImageData(image);
    // A relative path is resolved first, since the URL must name a full path.
    data->setUrls({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    clipboard->setMimeData(data);
}

} // namespace kalvora
