#pragma once
// Creates one superimposition definition.

#include "csuperimpositionwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostSuperimpositions : public CSuperimpositionWriteBase
{
    Q_OBJECT
public:
    explicit CPostSuperimpositions(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
