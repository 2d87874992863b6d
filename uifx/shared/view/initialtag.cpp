/*
 * Sets both flips and the rotation on the view first, then crops with an angle read back from the
 * view. The applied mark for the file name is set last and makes later unforced calls return
 * early.
 */
#include "initialtag.h"

#include "view/cview2d.h"

#include <QRect>
#include <QTransform>

#include <cmath>

namespace kalvora {

void applyInitialTagToView(viewdeck::CView2D* view, CTagImageInitial imageInitial, const QString& fileName, bool force)
{
    if (!view)
        return;
    if (!force && view->getInitTagAppliedState(fileName))
        return;
    const bool horizontal = imageInitial.getHorizontal();
    const bool vertical = imageInitial.getVertical();
    view->setFlipHorizontally(horizontal, fileName);
    view->setFlipVertically(vertical, fileName);
    // Stays 0 when no transform is a "Rotate", so an earlier rotation is reset.
    float rotation = 0.0f;
    for (const CTagTransform& transform : imageInitial.getTransforms()) {
        if (transform.getType() == QLatin1String("Rotate"))
            rotation = transform.getAngle();
    }
    view->setRotation(rotation, fileName);

    const QRect crop(int(imageInitial.getX()), int(imageInitial.getY()), int(imageInitial.getWidth()),
                     int(imageInitial.getHeight()));
    if (crop.width() > 0 && crop.height() > 0) {
        const float sx = horizontal ? -1.0f : 1.0f;
        const float sy = vertical ? -1.0f : 1.0f;
        float angle = view->rotation(fileName, false);
        // A single flip reverses the sense of rotation; two flips equal a half turn and keep it.
        if (sx * sy < 0)
            angle = -angle;
        // Brings the angle into 0 up to 360: 450 gives 90, and 270 first gives -90, then 270
        // again.
        angle = std::remainder(angle, 360.0f);
        if (angle < 0)
            angle += 360.0f;
        const float cropAngle = imageInitial.getCropAngle();
        if (cropAngle == 0.0f) {
            QTransform transform;
            transform.rotate(angle);
            // QTransform applies the later call to the points first, so the image is mirrored
            // before it is turned.
            transform.scale(sx, sy);
            view->cropImage(transform, crop, fileName);
            view->resetTransform(fileName);
            view->transformImageToFit(fileName);
        } else {
            view->cropImageAndTransformToFit(angle, sx, sy, crop, cropAngle, fileName);
        }
    }
    view->setInitTagAppliedState(fileName, true);
}

} // namespace kalvora
