// Kept apart from the registry's headers: both declare a dental-age enumerator.
#include "analysistestdata.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

namespace analyzingtest {

namespace {

kalvora::CSettingData& settings()
{
    // Built on first use and kept until the program ends, because the hub holds a plain pointer to
    // it. The setters below change this same object, so they act on an installed hub at once.
    static kalvora::CSettingData data(nullptr);
    return data;
}

} // namespace

void installHub(kalvora::CAnalysisData* registry, int imageScale, int placeOfDecimal)
{
    settings().getSharingSettingData()->getEnvironment()->setImageScale(imageScale);
    settings().getSharingSettingData()->getTools()->setMeasurementPlaceOfDecimal(placeOfDecimal);
    kalvora::CCommonstore::getInstance().setSettingData(&settings());
    // The hub gets the bare pointer; callers keep ownership and clear the hub before they free the
    // registry.
    kalvora::CCommonstore::getInstance().setAnalysisData(registry);
}

void setImageScale(int imageScale)
{
    settings().getSharingSettingData()->getEnvironment()->setImageScale(imageScale);
}

void setDentalAgeSetting(int setting)
{
    settings().getSharingSettingData()->getEnvironment()->setDentalAge(kalvora::EDentalAge(setting));
}

} // namespace analyzingtest
