#pragma once
// What the consultation tab does with a content file, told by its suffix.

#include <QImage>
#include <QString>

namespace kalvora {

// 1 video, 3 DICOM or picture, 4 any other file; case is ignored.
int getConsultFileKind(const QString& suffix);
// The content's downloaded thumbnail, else the built-in picture of its kind.
QImage getConsultContentThumbnail(const QString& contentFilePath);

} // namespace kalvora
