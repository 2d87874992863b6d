#pragma once
// A tracing's manual adjustment as the cephalogram's image tag keeps it: one
// transform entry named after the data set ("Superimposition" or
// "Superimposition_" + the simulation name) holding a "Rotate", a "Scale"
// and a "Translate" edit, in that order.

#include <QString>
#include <QVector2D>

namespace viewdeck {
class CView2D;
}

namespace kalvora {

class CTagInfo;
struct SAlignmentTarget;

struct SImageAdjustment
{
    float rotation = 0.0f; // degrees
    float scale = 0.0f;    // added to the view scale
    float dx = 0.0f;       // added to the view position
    float dy = 0.0f;
};

// "Superimposition", or "Superimposition_" + the fourth field of the view key.
QString adjustmentGroupName(const QString& imageKey);

// Replaces the entry of the group with the adjustment (its rotation brought
// into [0, 360)); without an adjustment the entry is only removed.
void storeAdjustment(CTagInfo& tag, const QString& group, const SImageAdjustment* adjustment);
// The group's entry; false when the tag has none. A zero value leaves that
// part of the adjustment at 0.
bool readAdjustment(const CTagInfo& tag, const QString& group, SImageAdjustment* adjustment);
// The angle of the last "Rotate" of the tag's initial image edit, 0 without one.
float initialRotation(const CTagInfo& tag);

// The X-ray and photo following one manipulator step of the tracing (the view
// has already applied it to the tracing), the step added to `adjustment`.
void followMove(viewdeck::CView2D* view, const SAlignmentTarget& target, QVector2D delta,
                SImageAdjustment& adjustment);
void followRotation(viewdeck::CView2D* view, const SAlignmentTarget& target, float angle,
                    SImageAdjustment& adjustment);
// The photo grows in proportion to the X-ray.
void followZoom(viewdeck::CView2D* view, const SAlignmentTarget& target, float delta, SImageAdjustment& adjustment);
// Takes the adjustment back from tracing, X-ray and photo; a photo with a crop
// rotation ends parallel to its tracing.
void undoAdjustment(viewdeck::CView2D* view, const SAlignmentTarget& target, const SImageAdjustment& adjustment);

} // namespace kalvora
