#pragma once
// One setting value by section and key, read without a bearer token.

#include "cgetsettingvaluesbase.h"

namespace kpquellarclient {
namespace settings {

class CGetSettingValuesNoAuthP2 : public CGetSettingValuesByKeyBase
{
    Q_OBJECT
public:
    explicit CGetSettingValuesNoAuthP2(kprestclient::IHttpClient* client);
    ~CGetSettingValuesNoAuthP2() override;
};

} // namespace settings
} // namespace kpquellarclient
