/*
 * Hands a stored edit on to the view and reads spacing and picture from a recordset image; the
 * spacing falls back to the constant when the tag is null or not calibrated.
 */
#include "vtostoimagefunctions.h"

#include "ctagbridge.h"
#include "initialtag.h"

namespace kalvora {

void applyImageEdit(viewdeck::CView2D* view, const CTagImageInitial& edit, const QString& imageName, bool force)
{
    applyInitialTagToView(view, edit, imageName, force);
}

double getImagePixelSpacing(CRecordsetImage image)
{
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (tag && tag->isCalibrated())
        return tag->getPixelSpacing().first;
    return kUncalibratedPixelSpacing;
}

QImage getRecordsetImagePixmap(CRecordsetImage image) { return image.getImage(false); }

} // namespace kalvora
