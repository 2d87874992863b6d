#pragma once
// A tracing's manual adjustment as the cephalogram's image tag keeps it: one
// transform entry named after the data set ("Superimposition" or
// "Superimposition_" + the simulation name) holding a "Rotate", a "Scale"
// and a "Translate" edit, in that order.

#include <QString>

namespace kalvora {

class CTagInfo;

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

} // namespace kalvora
