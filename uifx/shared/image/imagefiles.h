#pragma once
// Loading, saving and copying image files.

#include <QImage>
#include <QString>

namespace kalvora {

// The picture of a file (format from its content); null when it does not
// load. Files with the suffix "dcm" (any case) are DICOM images, which this
// build does not load yet: they give a null image.
QImage loadImageFile(const QString& path);
// Writes the image in the format of the path's suffix; the writer's result.
bool saveImage(const QImage& image, const QString& path);
// Puts the image and the file's URL on the clipboard; nothing when the image
// does not load.
void copyImageFileToClipboard(const QString& path);

} // namespace kalvora
