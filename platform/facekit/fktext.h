#pragma once
// The kit's process-wide text output and data directory.

#include "facekit_global.h"

#include <ostream>
#include <string>

namespace Facekit {

// Writes one text on a line of its own to the text output (standard output
// unless redirected).
FACEKIT_EXPORT void textOut(const std::string& text);
FACEKIT_EXPORT void textFlush();
// Redirects the text output; null restores the standard output.
FACEKIT_EXPORT void setTextStream(std::ostream* stream);

// Decimal seconds with up to 9 significant digits.
FACEKIT_EXPORT std::string seconds(double value);

FACEKIT_EXPORT void setDataDirectory(const std::string& folder);
FACEKIT_EXPORT std::string dataDirectory();

// Whole file contents; throws CError when it cannot be read.
FACEKIT_EXPORT std::string readFile(const std::string& path);
// Writes the whole file; throws CError when it cannot be written.
FACEKIT_EXPORT void writeFile(const std::string& path, const std::string& data);
FACEKIT_EXPORT bool fileExists(const std::string& path);

} // namespace Facekit
