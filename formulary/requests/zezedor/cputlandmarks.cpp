/*
 * Selects PUT for the landmark path and body inherited from CLandmarkWriteBase.
 */
#include "cputlandmarks.h"

namespace kpquellarclient {
namespace zezedor {

CPutLandmarks::CPutLandmarks(kprestclient::IHttpClient* client)
    : CLandmarkWriteBase(client, ePut)
{
}

} // namespace zezedor
} // namespace kpquellarclient
