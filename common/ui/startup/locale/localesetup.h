#pragma once
// Process locale, gettext bindings and the per-language interface font.
// The locale itself is selected through programlocale.h.

#include "programlocale.h"

#include <QByteArray>
#include <QString>

namespace kalvora {

// Sets the process locale to the table row of `localeCode` and binds `domain`
// to `folder` with UTF-16LE texts.
void initTranslation(const QString& domain, const QString& localeCode, const QString& folder);

// gettext's bindtextdomain, passed straight through.
const char* bindTextDomain(const char* domain, const char* folder);
// gettext's bind_textdomain_codeset with "UTF-16LE".
const char* bindTextDomainUtf16(const char* domain);

// Display name of the table row of the code ("Default" for row 0).
QByteArray languageNameOfLocale(const char* localeCode);

// The family from "<folder>/<code>/<code>_font.ini", else from the "C" file,
// else the default font's family.
QString fontOfLocale(const QString& localeCode, const QString& folder);

// The first installed family listed under [default] font_name (parts
// separated by "$%$"); empty when none.
QString readFontFile(const QString& path);

} // namespace kalvora
