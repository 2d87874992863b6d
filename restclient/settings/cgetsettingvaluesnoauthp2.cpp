/*
 * Binds the read by section and key to its own route; the bases append the encoded section, then
 * "/key/" and the encoded key.
 */
#include "cgetsettingvaluesnoauthp2.h"

namespace kpquellarclient {
namespace settings {

CGetSettingValuesNoAuthP2::CGetSettingValuesNoAuthP2(kprestclient::IHttpClient* client)
    : CGetSettingValuesByKeyBase(client, QStringLiteral("/api/v1/settings/settingvaluesp2noauth/section/"))
{
}

CGetSettingValuesNoAuthP2::~CGetSettingValuesNoAuthP2() = default;

} // namespace settings
} // namespace kpquellarclient
