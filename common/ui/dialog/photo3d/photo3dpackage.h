#pragma once
// The 3D photo package (".3dp"): a zip of the exported mesh, material and
// texture, stored without compression.

#include <QString>
#include <QStringList>

namespace kalvora {
namespace photo3d {

QString baseName();            // "photo3d"
QStringList packageEntryNames(); // "photo3d.obj", "photo3d.mtl", "photo3d1.png"

// Packs the three files of folder into a new zip at path, in that order.
// 0, the zip helper's code when the zip cannot be created, or -1005 when an
// entry cannot be added (the half-written package is removed).
int createPackageFile(const QString& path, const QString& folder);

} // namespace photo3d
} // namespace kalvora
