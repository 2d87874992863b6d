#pragma once
// The stored setting values of one section.

#include "cgetsettingvaluesbase.h"

namespace kpquellarclient {
namespace settings {

class CGetSettingValues : public CGetSettingValuesBase
{
    Q_OBJECT
public:
    explicit CGetSettingValues(kprestclient::IHttpClient* client);
};

} // namespace settings
} // namespace kpquellarclient
