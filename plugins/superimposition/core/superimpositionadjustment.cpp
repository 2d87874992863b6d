/*
 * Carries the manual rotation, zoom and shift of one tracing between the image tag and the 2D
 * view. The follow functions take one step that the view has already applied to the tracing,
 * repeat it on the X-ray and the photo and add it to the running SImageAdjustment, which they do
 * even without a view. storeAdjustment writes such a sum into the tag under a group name,
 * readAdjustment finds it by the same name, and undoAdjustment subtracts it from the images again.
 */
#include "superimpositionadjustment.h"

#include "superimpositionalignment.h"
#include "superimpositionstyles.h"
#include "tag/ctaginfo.h"
#include "view/cview2d.h"

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

const QString kRotate = QStringLiteral("Rotate");
const QString kScale = QStringLiteral("Scale");
const QString kTranslate = QStringLiteral("Translate");

// fmod keeps the sign of its input, so a negative rest needs one more turn: 750 becomes 30, while
// -30 stays -30 and then becomes 330.
float wholeTurnsRemoved(float angle)
{
    float r = std::fmod(angle, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    return r;
}

} // namespace

QString adjustmentGroupName(const QString& imageKey)
{
    const QString simulation = getImageKeySimulationName(imageKey);
    return simulation.isEmpty() ? QStringLiteral("Superimposition") : QStringLiteral("Superimposition_") + simulation;
}

void storeAdjustment(CTagInfo& tag, const QString& group, const SImageAdjustment* adjustment)
{
    // The old entry goes first, so storing twice leaves one entry for the group; readAdjustment
    // stops at the first match and could otherwise return outdated values.
    tag.removeLayoutTransform(group);
    if (!adjustment)
        return;
    CTagLayout entry;
    entry.setName(group);
    CTagTransform rotate;
    rotate.setType(kRotate);
    rotate.setAngle(adjustment->rotation != 0.0f ? wholeTurnsRemoved(adjustment->rotation) : 0.0f);
    entry.addTransform(rotate);
    CTagTransform scale;
    scale.setType(kScale);
    scale.setXScale(adjustment->scale);
    scale.setYScale(adjustment->scale);
    entry.addTransform(scale);
    CTagTransform translate;
    translate.setType(kTranslate);
    translate.setX(adjustment->dx);
    translate.setY(adjustment->dy);
    entry.addTransform(translate);
    tag.addLayoutTransform(entry);
}

bool readAdjustment(const CTagInfo& tag, const QString& group, SImageAdjustment* adjustment)
{
    for (const CTagLayout& entry : tag.getLayoutTransforms()) {
        if (entry.getName() != group)
            continue;
        // Filled separately and copied out at the end, so a missing group leaves the caller's
        // adjustment as it was; with a null pointer the call merely tests for the entry.
        SImageAdjustment read;
        for (const CTagTransform& edit : entry.getTransforms()) {
            if (edit.getType() == kRotate) {
                if (edit.getAngle() != 0.0f)
                    read.rotation = wholeTurnsRemoved(edit.getAngle());
            } else if (edit.getType() == kScale) {
                if (edit.getXScale() != 0.0f)
                    read.scale = edit.getXScale();
            } else if (edit.getX() != 0.0f || edit.getY() != 0.0f) {
                read.dx = edit.getX();
                read.dy = edit.getY();
            }
        }
        if (adjustment)
            *adjustment = read;
        return true;
    }
    return false;
}

float initialRotation(const CTagInfo& tag)
{
    float angle = 0.0f;
    for (const CTagTransform& edit : tag.getImageInitial().getTransforms()) {
        if (edit.getType() == kRotate)
            angle = edit.getAngle();
    }
    return angle;
}

void followMove(viewdeck::CView2D* view, const SAlignmentTarget& target, QVector2D delta,
                SImageAdjustment& adjustment)
{
    adjustment.dx += delta.x();
    adjustment.dy += delta.y();
    if (!view)
        return;
    view->setPos(view->pos(target.backgroundKey) + delta, target.backgroundKey);
    if (!target.photoKey.isEmpty())
        view->setPos(view->pos(target.photoKey) + delta, target.photoKey);
}

void followRotation(viewdeck::CView2D* view, const SAlignmentTarget& target, float angle,
                    SImageAdjustment& adjustment)
{
    adjustment.rotation += angle;
    if (!view)
        return;
    // The X-ray takes over the tracing's angle instead of adding the step, so rounding cannot
    // drive the two apart. The photo adds the step and so keeps its own offset to the tracing.
    view->setRotation(normalizeAngle(view->rotation(target.imageKey, false)), target.backgroundKey);
    if (!target.photoKey.isEmpty())
        view->setRotation(normalizeAngle(view->rotation(target.photoKey, false) + angle), target.photoKey);
}

void followZoom(viewdeck::CView2D* view, const SAlignmentTarget& target, float delta, SImageAdjustment& adjustment)
{
    adjustment.scale += delta;
    if (!view)
        return;
    // The photo goes first, because its step needs the X-ray's scale from before the zoom. With
    // X-ray 0.4, photo 0.8 and delta 0.1 the photo becomes 0.8 + 0.8 * 0.1 / 0.4 = 1.0 and the
    // X-ray 0.5, both 1.25 times larger. An X-ray scale of 0 leaves the photo alone.
    if (!target.photoKey.isEmpty()) {
        const float background = view->scale(target.backgroundKey);
        if (background != 0.0f)
            view->setScale(view->scale(target.photoKey) + view->scale(target.photoKey) * delta / background,
                           target.photoKey);
    }
    view->setScale(view->scale(target.backgroundKey) + delta, target.backgroundKey);
}

void undoAdjustment(viewdeck::CView2D* view, const SAlignmentTarget& target, const SImageAdjustment& adjustment)
{
    if (!view)
        return;
    const QVector2D shift(adjustment.dx, adjustment.dy);
    for (const QString& key : {target.imageKey, target.backgroundKey}) {
        view->setPos(view->pos(key) - shift, key);
        view->setRotation(normalizeAngle(view->rotation(key, false) - adjustment.rotation), key);
        view->setScale(view->scale(key) - adjustment.scale, key);
    }
    if (target.photoKey.isEmpty())
        return;
    const QString& photo = target.photoKey;
    view->setPos(view->pos(photo) - shift, photo);
    const float crop = view->rotation(photo, true) - view->rotation(photo, false);
    const float turned = normalizeAngle(view->rotation(photo, false) - adjustment.rotation);
    view->setRotation(turned, photo);
    if (crop != 0.0f) {
        // The loop above has already turned the tracing back, so final angles are compared here,
        // in whole degrees. If they agree the crop comes off: tracing and photo both at 10 with a
        // crop of 5 put the photo at 5. If they differ, the photo stays at its turned-back angle.
        const float a = std::round(view->rotation(target.imageKey, false));
        const float b = std::round(turned);
        if (std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b)))
            view->setRotation(normalizeAngle(turned - crop), photo);
    }
    view->setScale(view->scale(photo) - adjustment.scale, photo);
}

} // namespace kalvora
