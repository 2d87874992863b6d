/*
 * Copies the shared measurement settings to a 2D view, and separately puts the current patient's
 * text into a list of overlays.
 */
#include "measurementdisplay.h"

#include "hub/ccommonstore.h"
#include "patient/spatientdisplayinfo.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "view/cview2d.h"

namespace kalvora {

void applyMeasurementDisplaySettings(viewdeck::CView2D* view)
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    const CSharingSettingData* sharing = settings ? settings->getSharingSettingData() : nullptr;
    if (!view || !sharing)
        return;
    view->setDecimalPlaces(sharing->getTools()->getMeasurementPlaceOfDecimal());
    // The setting is a percentage and the view takes a factor: 100 gives 1.0 and 50 gives 0.5.
    view->setScaleFactor(static_cast<float>(sharing->getEnvironment()->getImageScale()) * 0.01f);
    view->setVisibleUnit(sharing->getTools()->isShowMeasurementUnit());
}

void updatePatientInfoOverlayText(QVector<viewdeck::SOverlayInfo>& overlays)
{
    for (viewdeck::SOverlayInfo& overlay : overlays) {
        // A box with several texts, or with one empty text, is passed over and the search goes on
        // behind it.
        if (overlay.type == viewdeck::OverlayTextInfo && overlay.strName == QLatin1String("PatientInfoOverlay")
            && overlay.texts.size() == 1 && !overlay.texts.first().isEmpty()) {
            overlay.texts = {getPatientInfoText(false, false)};
            // Ends the search, so a second matching box keeps its text.
            return;
        }
    }
}

} // namespace kalvora
