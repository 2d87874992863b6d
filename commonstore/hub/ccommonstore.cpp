/*
 * Creates the one CCommonstore at its first use and returns that same object on each call.
 */
#include "ccommonstore.h"

namespace kalvora {

CCommonstore& CCommonstore::getInstance()
{
    static CCommonstore instance;
    return instance;
}

} // namespace kalvora
