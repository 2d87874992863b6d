#pragma once
// Names only the main program defines. The shared groups (setting and tag
// file names, system-file types, mail scopes) come from uifxcore's keynames.

#include <QStringList>

namespace kalvora {

// The user-interface languages, in this order.
extern const QStringList SUPPORTED_LOCALES;

} // namespace kalvora
