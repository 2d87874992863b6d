#pragma once
// Tag-file helpers of the simulation: the realigned soft-tissue landmarks a
// tag stores, taken from the profile splines shown in a view.

#include "soverlayinfo.h"

#include <QList>
#include <QVariantMap>

namespace kalvora {

class CTagManager
{
public:
    // One map ("Name", "X", "Y", "Spline" false, "Type" "SL") per key point,
    // the upper profile first; empty when a spline's texts and points differ in number.
    static QList<QVariantMap> getTagRealignedLandmarkFromView(const viewdeck::SOverlayInfo& upperProfileOverlay,
                                                              const viewdeck::SOverlayInfo& lowerProfileOverlay);
};

} // namespace kalvora
