#pragma once
// Changes a measurement definition with its standard data.

#include "cmeasurementwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPutMeasurements : public CMeasurementWriteBase
{
    Q_OBJECT
public:
    explicit CPutMeasurements(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
