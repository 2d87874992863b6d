/*
 * Selects PUT for the guideline path and body inherited from CGuidelineWriteBase.
 */
#include "cputguidelines.h"

namespace kpquellarclient {
namespace zezedor {

CPutGuidelines::CPutGuidelines(kprestclient::IHttpClient* client)
    : CGuidelineWriteBase(client, ePut)
{
}

} // namespace zezedor
} // namespace kpquellarclient
