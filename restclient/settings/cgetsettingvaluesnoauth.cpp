/*
 * Binds the read of a whole section to its own route; the base appends the encoded section and
 * parses the reply.
 */
#include "cgetsettingvaluesnoauth.h"

namespace kpquellarclient {
namespace settings {

CGetSettingValuesNoAuth::CGetSettingValuesNoAuth(kprestclient::IHttpClient* client)
    : CGetSettingValuesBase(client, QStringLiteral("/api/v1/settings/settingvaluesnoauth/section/"))
{
}

CGetSettingValuesNoAuth::~CGetSettingValuesNoAuth() = default;

} // namespace settings
} // namespace kpquellarclient
