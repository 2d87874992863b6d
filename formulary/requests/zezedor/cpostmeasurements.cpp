#include "cpostmeasurements.h"

namespace kpquellarclient {
namespace zezedor {

CPostMeasurements::CPostMeasurements(kprestclient::IHttpClient* client)
    : CMeasurementWriteBase(client, ePost)
{
}

} // namespace zezedor
} // namespace kpquellarclient
