/*
 * Masks group and other permission bits from files created later.
 */
#include "useronly.h"

#include <sys/stat.h>

namespace kalvora {

void keepFilesToUser()
{
    ::umask(S_IRWXG | S_IRWXO);
}

} // namespace kalvora
