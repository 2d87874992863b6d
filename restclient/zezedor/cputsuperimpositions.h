#pragma once
// Replaces the stored superimposition definition of the same name.

#include "csuperimpositionwritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPutSuperimpositions : public CSuperimpositionWriteBase
{
    Q_OBJECT
public:
    explicit CPutSuperimpositions(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
