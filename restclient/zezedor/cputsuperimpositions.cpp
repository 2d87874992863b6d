/*
 * Fixes the method to PUT; path, fields and body come from the superimposition base.
 */
#include "cputsuperimpositions.h"

namespace kpquellarclient {
namespace zezedor {

CPutSuperimpositions::CPutSuperimpositions(kprestclient::IHttpClient* client)
    : CSuperimpositionWriteBase(client, ePut)
{
}

} // namespace zezedor
} // namespace kpquellarclient
