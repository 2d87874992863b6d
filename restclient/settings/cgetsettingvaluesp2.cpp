/*
 * Gives the read by section and key its route; building the path and parsing stay in the bases.
 */
#include "cgetsettingvaluesp2.h"

namespace kpquellarclient {
namespace settings {

CGetSettingValuesP2::CGetSettingValuesP2(kprestclient::IHttpClient* client)
    : CGetSettingValuesByKeyBase(client, QStringLiteral("/api/v1/settings/settingvaluesp2/section/"))
{
}

} // namespace settings
} // namespace kpquellarclient
