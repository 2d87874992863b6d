#pragma once
// Creates a measurement definition with its standard data.

#include "cmeasurementwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostMeasurements : public CMeasurementWriteBase
{
    Q_OBJECT
public:
    explicit CPostMeasurements(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
