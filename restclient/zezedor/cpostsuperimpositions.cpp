#include "cpostsuperimpositions.h"

namespace kpquellarclient {
namespace zezedor {

CPostSuperimpositions::CPostSuperimpositions(kprestclient::IHttpClient* client)
    : CSuperimpositionWriteBase(client, ePost)
{
}

} // namespace zezedor
} // namespace kpquellarclient
