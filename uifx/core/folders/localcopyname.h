#pragma once
// The local name of a copy of a server file. A server name that is a bare
// file name is its own local name; a name with folder parts or a drive is
// reduced to its last part, marked with a short hash of the whole server
// name, so that two server names that end alike never share one local file.

#include <QString>

namespace kalvora {

// "IMG_1.jpg" -> "IMG_1.jpg"; "a/IMG_1.jpg" -> "IMG_1~3f2a9c1e.jpg" (the
// same for the same server name, another for "b/IMG_1.jpg"). Empty for a name
// with no file part ("", "a/", "..", "x/.").
QString localCopyName(const QString& serverName);

} // namespace kalvora
