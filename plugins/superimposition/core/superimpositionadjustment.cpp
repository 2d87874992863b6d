#include "superimpositionadjustment.h"

#include "superimpositionstyles.h"
#include "tag/ctaginfo.h"

#include <cmath>

namespace kalvora {

namespace {

const QString kRotate = QStringLiteral("Rotate");
const QString kScale = QStringLiteral("Scale");
const QString kTranslate = QStringLiteral("Translate");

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

} // namespace kalvora
