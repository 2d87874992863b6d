#pragma once
// Process locale, gettext bindings and the per-language interface font.
//
// The language table's Windows locale names do not exist here: a language is
// selected through its POSIX name ("ko_KR.UTF-8", which is also what the
// locale look-ups of the translation helper read back from LC_ALL), and the C
// library's locale falls back to "C.UTF-8" when that locale is not installed.
// gettext then picks the catalogue through LANGUAGE, named after the table's
// locale code, which is the name of the catalogue's folder.

#include <QByteArray>
#include <QString>

namespace kalvora {

// Sets the process locale to the table row of `localeCode` and binds `domain`
// to `folder` with UTF-16LE texts.
void initTranslation(const QString& domain, const QString& localeCode, const QString& folder);

// Selects the row of the code (row 0, "C", for an empty, unknown, too short or
// too long code) and returns its locale code. A null code changes nothing and
// returns the C library's current locale name.
QByteArray setProgramLocale(const char* localeCode);

// gettext's bindtextdomain, passed straight through.
const char* bindTextDomain(const char* domain, const char* folder);
// gettext's bind_textdomain_codeset with "UTF-16LE".
const char* bindTextDomainUtf16(const char* domain);

// The POSIX locale name the program uses for a table locale code.
QByteArray posixLocaleName(const char* localeCode);

// Display name of the table row of the code ("Default" for row 0).
QByteArray languageNameOfLocale(const char* localeCode);

// The family from "<folder>/<code>/<code>_font.ini", else from the "C" file,
// else the default font's family.
QString fontOfLocale(const QString& localeCode, const QString& folder);

// The first installed family listed under [default] font_name (parts
// separated by "$%$"); empty when none.
QString readFontFile(const QString& path);

} // namespace kalvora
