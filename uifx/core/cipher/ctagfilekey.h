#pragma once
// The key of the imaging family's tag files, from this installation's key file.

#include "ccipherkeystore.h"

namespace kalvora {

inline bool tagFileKey(quint64* key)
{
    return CCipherKeyStore::tagFileKey(key);
}

inline bool storedValueKey(quint64* key)
{
    return CCipherKeyStore::storedValueKey(key);
}

} // namespace kalvora
