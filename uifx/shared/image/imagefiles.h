#pragma once
// Loading, saving and copying image files.

#include "imagefile/imagefileloading.h"

#include <QImage>
#include <QString>

namespace kalvora {

// kalvora::loadImageFile (the picture of a file, DICOM images included) is
// the data library's, declared by the include above.
// Writes the image in the format of the path's suffix; the writer's result.
bool saveImage(const QImage& image, const QString& path);
// Puts the image and the file's URL on the clipboard; nothing when the image
// does not load.
void copyImageFileToClipboard(const QString& path);

} // namespace kalvora
