#pragma once
// Reads one registry value as text (strings as stored, 32-bit numbers as
// unsigned decimal); empty on any failure, which is logged.

#include "cregistrystore.h"

#include <QString>

namespace kalvora {

QString ReadRegistryKey(HKEY root, const QString& subKey, const QString& valueName, bool use32BitView);

} // namespace kalvora
