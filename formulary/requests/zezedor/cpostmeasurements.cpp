#include "cpostmeasurements.h"

namespace kpquellarclient {
namespace zezedor {

CPostMeasurements::CPostMeasurements(kprestclient::IHttpClient* client)
    : CMeasurementWriteBase(client, ePost)
{
    m_debugBody = true;
}

} // namespace zezedor
} // namespace kpquellarclient
