#pragma once
// Creates a landmark definition.

#include "clandmarkwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostLandmarks : public CLandmarkWriteBase
{
    Q_OBJECT
public:
    explicit CPostLandmarks(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
