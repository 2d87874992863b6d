#pragma once
// Image helpers of the simulation tabs: the stored image edit of a tag on a
// view image, the pixel spacing of a recordset image and its picture.

#include "data/recordset/crecordsetimage.h"
#include "tag/ctagitem.h"

#include <QImage>
#include <QString>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

// mm per pixel of an image without calibration.
constexpr double kUncalibratedPixelSpacing = 0.0818136;

// Flips, rotation and crop of the edit, once per image unless forced.
void applyImageEdit(viewdeck::CView2D* view, const CTagImageInitial& edit, const QString& imageName, bool force);
// The calibrated horizontal spacing of the imaging tag, else kUncalibratedPixelSpacing.
double getImagePixelSpacing(CRecordsetImage image);
QImage getRecordsetImagePixmap(CRecordsetImage image);

} // namespace kalvora
