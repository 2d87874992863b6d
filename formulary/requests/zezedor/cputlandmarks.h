#pragma once
// Changes a landmark definition.

#include "clandmarkwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPutLandmarks : public CLandmarkWriteBase
{
    Q_OBJECT
public:
    explicit CPutLandmarks(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
