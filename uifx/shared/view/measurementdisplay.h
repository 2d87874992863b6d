#pragma once
// What every tab does the same way to a 2D view's measurements and to the
// patient line of an image's overlays.

#include "soverlayinfo.h"

#include <QVector>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

// Decimal places, image scale (percent) and unit display from the shared
// settings; nothing without a view or settings.
void applyMeasurementDisplaySettings(viewdeck::CView2D* view);

// The first "PatientInfoOverlay" text box with exactly one non-empty text gets
// the current patient's line; every other overlay stays as it is.
void updatePatientInfoOverlayText(QVector<viewdeck::SOverlayInfo>& overlays);

} // namespace kalvora
