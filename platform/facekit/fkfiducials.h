#pragma once
// The 31 named facial points (fiducial slots), the assignment of a
// photograph's marked points to them, their XML point list and the face box.

#include "facekit_global.h"

#include <array>
#include <string>
#include <vector>

namespace Facekit {

enum EFiducial {
    eBrowCentre, eBrowLeft, eBrowRight, eEyeLeftInner, eEyeLeftOuter, eEyeRightInner, eEyeRightOuter,
    eCheekboneLeft, eCheekboneRight, eNareLeft, eNareRight, eNoseBase, eNoseTip, eMouthLeft, eMouthRight,
    eChin, eThroatTop, eEyeLeftCentre, eEyeRightCentre, eEyeLidUpperLeft, eEyeLidUpperRight,
    eEyeLidLowerLeft, eEyeLidLowerRight, eJawOuterLeft, eJawOuterRight, eChinLower, eNoseBridge,
    eSellion, eLipTipLower, eLipTipUpper, eLipChinConcavity,
    eFiducialCount
};

FACEKIT_EXPORT const char* fiducialName(int slot);

struct FACEKIT_EXPORT SPoint
{
    int x = 0;
    int y = 0;
};

struct FACEKIT_EXPORT SSlot
{
    SPoint point;
    bool present = false;
};

using Slots = std::array<SSlot, eFiducialCount>;

// Places 11 (frontal), 9 (profile), 6 or 5 points by their positions in the
// photograph (y downwards, image left the patient's right), whatever their
// order; any other count assigns nothing.
FACEKIT_EXPORT Slots assignPoints(const std::vector<SPoint>& points);

// The present slots, in slot order.
FACEKIT_EXPORT std::vector<SPoint> presentPoints(const Slots& slots);

// Writes the present slots' points in slot order as the XML point list.
FACEKIT_EXPORT void savePointList(const std::string& path, const Slots& slots);

// Height of the face box in pixels: 1.5 x the vertical extent of the points,
// truncated. Throws CError when no slot is present.
FACEKIT_EXPORT int faceBoxHeight(const Slots& slots);

// The slots a frontal (11 points) and a profile (9 points) fit uses, in slot
// order; the profile's eye is EYE_RIGHT_OUTER or EYE_LEFT_OUTER by its facing.
FACEKIT_EXPORT const std::vector<int>& frontalSlots();
FACEKIT_EXPORT std::vector<int> profileSlots(bool facingImageRight);

} // namespace Facekit
