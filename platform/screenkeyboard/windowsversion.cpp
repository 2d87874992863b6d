/*
 * Answers with the fixed version 10.0, or -1 for a null record.
 */
#include "windowsversion.h"

namespace kalvora {

int queryWindowsVersion(SWindowsVersion* version)
{
    if (!version)
        return -1;
    version->major = 10;
    version->minor = 0;
    return 0;
}

} // namespace kalvora
