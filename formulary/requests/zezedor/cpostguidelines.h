#pragma once
// Creates a guideline definition.

#include "cguidelinewritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPostGuidelines : public CGuidelineWriteBase
{
    Q_OBJECT
public:
    explicit CPostGuidelines(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
