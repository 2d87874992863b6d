#pragma once
// The process locale selected through the language table, shared by the
// programs that translate through gettext.
//
// The language table's Windows locale names do not exist here: a language is
// selected through its POSIX name ("ko_KR.UTF-8", which is also what the
// locale look-ups of the translation helper read back from LC_ALL), and the C
// library's locale falls back to "C.UTF-8" when that locale is not installed.
// gettext then picks the catalogue through LANGUAGE, named after the table's
// locale code, which is the name of the catalogue's folder.

#include <QByteArray>

namespace kalvora {

// Selects the row of the code (row 0, "C", for an empty, unknown, too short or
// too long code) and returns its locale code. A null code changes nothing and
// returns the C library's current locale name.
QByteArray setProgramLocale(const char* localeCode);

// The POSIX locale name the program uses for a table locale code.
QByteArray posixLocaleName(const char* localeCode);

} // namespace kalvora
