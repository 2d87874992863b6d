/*
 * Reads two analysis settings through the common store on each call and falls back to 100 and 1
 * only when the store returns no settings object.
 */
#include "analysissettings.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

namespace kalvora {

int analysisImageScale()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return 100;
    return settings->getSharingSettingData()->getEnvironment()->getImageScale();
}

int analysisPlaceOfDecimal()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return 1;
    return settings->getSharingSettingData()->getTools()->getMeasurementPlaceOfDecimal();
}

} // namespace kalvora
