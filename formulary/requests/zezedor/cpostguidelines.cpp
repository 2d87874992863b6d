#include "cpostguidelines.h"

namespace kpquellarclient {
namespace zezedor {

CPostGuidelines::CPostGuidelines(kprestclient::IHttpClient* client)
    : CGuidelineWriteBase(client, ePost)
{
}

} // namespace zezedor
} // namespace kpquellarclient
