#pragma once
// Changes a guideline definition.

#include "cguidelinewritebase.h"

namespace kpquellarclient {
namespace zezedor {

class CPutGuidelines : public CGuidelineWriteBase
{
    Q_OBJECT
public:
    explicit CPutGuidelines(kprestclient::IHttpClient* client);
};

} // namespace zezedor
} // namespace kpquellarclient
