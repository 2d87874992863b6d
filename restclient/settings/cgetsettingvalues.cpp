/*
 * Ties the shared setting-values request to its section path; everything else is left to
 * CGetSettingValuesBase.
 */
#include "cgetsettingvalues.h"

namespace kpquellarclient {
namespace settings {

CGetSettingValues::CGetSettingValues(kprestclient::IHttpClient* client)
    : CGetSettingValuesBase(client, QStringLiteral("/api/v1/settings/settingvalues/section/"))
{
}

} // namespace settings
} // namespace kpquellarclient
