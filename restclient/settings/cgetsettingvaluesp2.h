#pragma once
// One stored setting value by section and key.

#include "cgetsettingvaluesbase.h"

namespace kpquellarclient {
namespace settings {

class CGetSettingValuesP2 : public CGetSettingValuesByKeyBase
{
    Q_OBJECT
public:
    explicit CGetSettingValuesP2(kprestclient::IHttpClient* client);
};

} // namespace settings
} // namespace kpquellarclient
