#pragma once
// The installation's own keys: the one tag files were written with before the
// clinic's key, and the one of stored values.

#include "ccipherkeystore.h"

namespace kalvora {

inline bool tagFileKey(quint64* key)
{
    return CCipherKeyStore::tagFileKey(key);
}

inline bool existingTagFileKey(quint64* key)
{
    return CCipherKeyStore::existingTagFileKey(key);
}

inline bool storedValueKey(quint64* key)
{
    return CCipherKeyStore::storedValueKey(key);
}

} // namespace kalvora
