#pragma once
// The superimposition dialogs' simulation warp: a lateral photo in a 2D view
// warped from the traced soft-tissue profile of its cephalogram to the
// profile a treatment simulation predicts. Used by the comparing dialog (one
// tile per data set) and the morphing dialog (one frame image per data set).

#include "svtostorecords.h"

#include <QSize>
#include <QString>
#include <QVector>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

class CTagInfo;

struct SSimulationWarp
{
    const CTagInfo* tagInfo = nullptr; // the cephalogram's tag (tracing, simulation properties)
    QSize imageSize;                   // the photo's picture size
    double pixelSpacing = 0.0;         // the cephalogram's millimetres per pixel
    QString photoKey;                  // P: the photo's image key in the view
    QString cephalogramKey;            // C: the cephalogram's image key in the view
    QString analysisName;
    QString classification;            // the recordset's skeletal class
    QString simulationName;            // the entry of the tag's simulation properties
    const QVector<SVtoStoControlPoint>* controlPoints = nullptr;
    const QVector<SVtoStoSetting>* settings = nullptr;
    // The morphing dialog's form: movements and target points only when the
    // profile overlay holds at least one overlay.
    bool onlyWithProfile = false;
};

// Sets P's original key points from the unmoved profile and its target key
// points from the profile after the simulation's recorded movements (both
// mapped from C to P). False when no tag is given or the view is null.
bool applySimulationWarp(viewdeck::CView2D* view, const SSimulationWarp& warp);
// The tracing is in C's pixels: the profile overlay takes C's size from the
// view when the view holds C, else imageSize. A simulation without recorded
// movements sets equal original and target key points.

} // namespace kalvora
