/*
 * Overlays several tracings by turning and then shifting the view's images, with the first
 * complete target as the fixed point. A later target's angle is set on its tracing, photo and
 * X-ray before the shift is worked out, because the shift is measured between two points turned by
 * that same angle. Scales are read but not set, so a scale changed afterwards would spoil the
 * overlay.
 */
#include "superimpositionalignment.h"

#include "view/cview2d.h"

#include <QLineF>
#include <QVector2D>

#include <cmath>

namespace kalvora {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

} // namespace

float normalizeAngle(float angle)
{
    // The remainder lies in [-180, 180]: 270 gives -90 and ends as 270, and 540 gives -180 and
    // ends as 180.
    float r = std::remainder(angle, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    // A remainder of -0 or one that rounds up to 360 stays inside [0, 360).
    return r >= 360.0f ? 0.0f : r;
}

int alignTracings(viewdeck::CView2D* view, const QVector<SAlignmentTarget>& targets)
{
    if (!view)
        return -1;
    int reference = -1;
    QString referenceKey;
    QPointF referenceOrigin;
    float referenceRotation = 0.0f;
    float referenceAngle = 0.0f;
    for (int i = 0; i < targets.size(); ++i) {
        const SAlignmentTarget& target = targets.at(i);
        if (!target.complete)
            continue;
        const float angle = float(QLineF(target.pointA, target.pointB).angle());
        if (reference < 0) {
            reference = i;
            referenceKey = target.imageKey;
            referenceOrigin = target.origin;
            referenceRotation = view->rotation(target.imageKey, false);
            referenceAngle = angle;
            continue;
        }
        const float s = view->scale(target.imageKey);
        // QLineF angles run counter-clockwise and the view's turn clockwise. A line at 40 against
        // a reference at 30 that is turned by 5 gives 40 - 30 + 5 = 15, and both lines then appear
        // at 25.
        const float theta = normalizeAngle(angle - referenceAngle + referenceRotation);
        view->setRotation(theta, target.imageKey);
        if (!target.photoKey.isEmpty()) {
            // The photo's crop rotation, read before anything changes, so that
            // photo and tracing end up parallel.
            const float crop = view->rotation(target.photoKey, true) - view->rotation(target.photoKey, false);
            view->setRotation(theta, target.photoKey);
            if (crop != 0.0f)
                view->setRotation(normalizeAngle(theta - crop), target.photoKey);
        }
        view->setRotation(theta, target.backgroundKey);

        const QVector<QVector2D> mapped = view->mapPointsToImage(
            {QVector2D(float(referenceOrigin.x()), float(referenceOrigin.y()))}, referenceKey, target.imageKey);
        // A target whose point cannot be mapped keeps its new angle but is not shifted.
        if (mapped.isEmpty())
            continue;
        const QSize size = view->imageSize(target.imageKey);
        const float cx = float(size.width() / 2);
        const float cy = float(size.height() / 2);
        const float t = theta * kRadiansPerDegree;
        const float c = std::cos(t);
        const float sn = std::sin(t);
        auto turned = [cx, cy, c, sn](float x, float y) {
            return QVector2D(cx + (x - cx) * c - (y - cy) * sn, cy + (x - cx) * sn + (y - cy) * c);
        };
        const QVector2D m = mapped.first();
        // Both points are in this tracing's pixels. Turning them about the image centre gives
        // their places on screen, and the scale turns the pixel distance into a view distance.
        const QVector2D d = (turned(m.x(), m.y()) - turned(float(target.origin.x()), float(target.origin.y()))) * s;
        view->setPos(view->pos(target.imageKey) + d, target.imageKey);
        if (!target.photoKey.isEmpty())
            view->setPos(view->pos(target.photoKey) + d, target.photoKey);
        view->setPos(view->pos(target.backgroundKey) + d, target.backgroundKey);
    }
    return reference;
}

} // namespace kalvora
