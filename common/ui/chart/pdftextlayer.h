#pragma once
// The text layer of a PDF that Qt's writer made: what a reader finds and copies.

#include <QString>

class QPrinter;

namespace kalvora {

// Qt's writer names each glyph in its ToUnicode maps after the lowest code
// point the font gives that glyph. CJK fonts give a Kangxi radical (U+2F2D)
// or a supplement radical (U+2ED1) the glyph of its ideograph (山, 長), so
// names read as radicals. Puts each such code back to the ideograph the
// font's own character map gives the same glyph, in place. False when
// the file cannot be read or written; true also when nothing needed mending.
bool mendPdfTextLayer(const QString& path);
// The same for a printer that wrote a PDF file; true for any other printer.
bool mendPdfTextLayer(const QPrinter& printer);

} // namespace kalvora
