/*
 * Selects PUT for the measurement path and body inherited from CMeasurementWriteBase.
 */
#include "cputmeasurements.h"

namespace kpquellarclient {
namespace zezedor {

CPutMeasurements::CPutMeasurements(kprestclient::IHttpClient* client)
    : CMeasurementWriteBase(client, ePut)
{
}

} // namespace zezedor
} // namespace kpquellarclient
