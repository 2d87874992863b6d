#pragma once
// The setting values of one section, read without a bearer token.

#include "cgetsettingvaluesbase.h"

namespace kpquellarclient {
namespace settings {

class CGetSettingValuesNoAuth : public CGetSettingValuesBase
{
    Q_OBJECT
public:
    explicit CGetSettingValuesNoAuth(kprestclient::IHttpClient* client);
    ~CGetSettingValuesNoAuth() override;
};

} // namespace settings
} // namespace kpquellarclient
