#pragma once
// Equal millimetres equally long on screen: after the view has fitted each
// image to the tile, every tracing is scaled in proportion to its calibration
// against the earliest data set's, its photo and X-ray by the same ratio.

#include "superimpositionalignment.h"
#include "vtosto/ssimulationdataitem.h"

#include <QString>
#include <QVector2D>
#include <QVector>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

// The image key of the data set with the earliest date (a simulation's
// created date, else its recordset's); the first of equal dates; empty for none.
QString earliestDataSetKey(const QVector<SSimulationDataItem>& dataSets);

// Scales the targets with an image key to the reference's calibration; without
// a reference key the first target with an image key is the reference.
void scaleToCalibration(viewdeck::CView2D* view, const QString& referenceKey,
                        const QVector<SAlignmentTarget>& targets);

// A pan of the selected image (already applied by the view) carries every
// other image of the view along.
void followSelectedPan(viewdeck::CView2D* view, QVector2D delta);
// A zoom step of the selected image (already applied by the view): its photo
// and X-ray follow it, every other tracing is scaled to its calibration.
void followSelectedZoom(viewdeck::CView2D* view, float delta, const QVector<SAlignmentTarget>& targets);

} // namespace kalvora
