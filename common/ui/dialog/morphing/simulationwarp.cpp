#include "simulationwarp.h"

#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "cvtostorenderer.h"
#include "tag/ctaginfo.h"
#include "tagoverlays.h"
#include "view/cview2d.h"
#include "warpinghistorytag.h"

#include <QSharedPointer>

namespace kalvora {

namespace {

const QString kCephalo = QStringLiteral("Cephalo_Lateral");

// The traced profile of the cephalogram: its tracing, the realigned outlines
// of its simulation and the soft-tissue landmarks its profile splines carry.
CVtoStoOverlay buildProfileOverlay(viewdeck::CView2D* view, const SSimulationWarp& warp)
{
    // The tracing is in the cephalogram's pixels, so the overlay takes its
    // size (the cut lines of the jaw outlines are placed by it).
    QSize size = view->getImages().contains(warp.cephalogramKey) ? view->imageSize(warp.cephalogramKey) : QSize();
    if (!size.isValid() || size.isEmpty())
        size = warp.imageSize;
    const auto spacing = float(warp.pixelSpacing);
    const QSharedPointer<CTagInfo> tag = QSharedPointer<CTagInfo>::create(*warp.tagInfo);
    CVtoStoOverlay profile;
    profile.setImageSize(size);
    profile.setPixelSpacing(spacing, spacing);
    profile.setOverlays(overlaysFromTagInfo(tag, kCephalo), warp.analysisName);
    profile.applyOverlays(outlineOverlays(*tag->getSimulation(), kCephalo));
    profile.extractProfileLandmarks();
    if (warp.onlyWithProfile && profile.hasAllLandmarks())
        profile.buildOverlays();
    return profile;
}

} // namespace

bool applySimulationWarp(viewdeck::CView2D* view, const SSimulationWarp& warp)
{
    if (!view || !warp.tagInfo)
        return false;
    CVtoStoMovement movement;
    movement.setModality(kCephalo);
    movement.setClassName(warp.classification);
    movement.setControlPoints(warp.controlPoints);
    movement.setSettings(warp.settings);
    movement.setOverlay(buildProfileOverlay(view, warp));
    if (warp.onlyWithProfile && movement.getInitialOverlay().getOverlays().isEmpty()) {
        // Nothing traced: no profile to start from, no target to move to.
        view->setWarpOriginalKeypoints({}, warp.photoKey);
        return true;
    }
    // A simulation without recorded movements leaves the profile as traced.
    const CTagWarpingHistoryList record = warp.tagInfo->getSimulation()->getWarpingHistoryList(warp.simulationName);
    for (const SWarpingHistoryItem& row : warpingHistoryRows(record, nullptr))
        applyWarpingHistoryRow(movement, row);
    // The profiles before and after the movements, mapped from the cephalogram
    // into the photo, are its original and target warp key points.
    CVtoStoRenderer(view, &movement).warpLayer(warp.photoKey, warp.cephalogramKey);
    return true;
}

} // namespace kalvora
