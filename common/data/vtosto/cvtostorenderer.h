#pragma once
// Draws the result of a hard-tissue movement into a 2D view: the split jaw
// outlines with the gaps a movement opens, the rebuilt soft-tissue profiles,
// the tooth figures, the control points, optionally the analysis guidelines
// and the warp key points of the photo. Overlays the view already shows get
// new key points, so repeated updates move the drawing instead of adding to it.

#include "soverlayinfo.h"

#include <QString>
#include <QVector>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

class CVtoStoMovement;
class CVtoStoOverlay;

class CVtoStoRenderer
{
public:
    static const QString kForegroundImage; // "LAYER_CEPHALO_FOREGROUND"
    static const QString kWarpTargetImage; // "LAYER_WAPPING_TARGET"
    static const QString kOriginalPhotoImage; // "LAYER_ORIGINAL_PHOTO"
    static const QString kBackgroundImage; // "LAYER_CEPHALO_BACKGROUND"

    CVtoStoRenderer(viewdeck::CView2D* view, CVtoStoMovement* movement);

    void update(bool warp, bool analysisLines);

    // The simulated tracing, mapped onto the photograph, as the overlays of "LAYER_ORIGINAL_PHOTO".
    void updateOnOriginalImage();
    // The simulated tracing on the view, and "LAYER_WAPPING_TARGET" warped along the moved profile.
    void updateOnWarpingTarget();
    // Warp key points of `targetLayer` from the original to the working profiles, mapped from `sourceLayer`.
    void warpLayer(const QString& targetLayer, const QString& sourceLayer);
    void setControlPointsEnabled(bool enabled);
    // The "Ricketts" guidelines of the working set as tracing-guideline splines.
    void addGuidelineSplines();
    void drawPolygon(viewdeck::SOverlayInfo record);
    void drawSpline(viewdeck::SOverlayInfo record);

    // 1: draw calls collect their records instead of touching the view.
    void setCollectFlag(int flag) { m_collect = flag; }
    int collectFlag() const { return m_collect; }
    const QVector<viewdeck::SOverlayInfo>& collected() const { return m_collected; }

private:
    void draw(viewdeck::SOverlayInfo record, bool polygon);
    void drawOutline(CVtoStoOverlay& set, const QString& name);
    void drawProfiles(CVtoStoOverlay& set);
    void drawToothFigures(CVtoStoOverlay& set);
    void drawControlPoints(CVtoStoOverlay& set);
    void drawAnalysisLines(CVtoStoOverlay& set);
    void setWarpPoints(CVtoStoOverlay& initial, CVtoStoOverlay& moved, const QString& target, const QString& source);

    int m_collect = 0;
    viewdeck::CView2D* m_pView = nullptr;
    CVtoStoMovement* m_pMovement = nullptr;
    QVector<viewdeck::SOverlayInfo> m_collected;
};

// The name the chart window uses for the same view update.
using CVtoStoViewUpdater = CVtoStoRenderer;

} // namespace kalvora
