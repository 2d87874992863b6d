#include "cpostlandmarks.h"

namespace kpquellarclient {
namespace zezedor {

CPostLandmarks::CPostLandmarks(kprestclient::IHttpClient* client)
    : CLandmarkWriteBase(client, ePost)
{
}

} // namespace zezedor
} // namespace kpquellarclient
