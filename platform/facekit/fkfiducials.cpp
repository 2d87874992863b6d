/*
 * Sorts a photograph's marked points into named facial slots purely by their positions, then
 * offers the filled slots as a compact list, an XML file or a box height. assignPoints repeatedly
 * takes an extreme point out of a list of unused indexes, so the order of its steps decides which
 * name a point gets. The compact lists run in slot order, and frontalSlots and profileSlots list
 * their slots in that same order, so that point i of a list belongs to slot i. The photo fitter
 * relies on that match.
 */
#include "fkfiducials.h"

#include "fkerror.h"
#include "fktext.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace Facekit {

namespace {

// The texts stand in the order of EFiducial and are looked up by its values, so a new slot needs
// its name at the same place. The fitter also uses them as the labels to search for in the mesh.
const char* const kNames[eFiducialCount] = {
    "BROW_CENTRE", "BROW_LEFT", "BROW_RIGHT", "EYE_LEFT_INNER", "EYE_LEFT_OUTER", "EYE_RIGHT_INNER",
    "EYE_RIGHT_OUTER", "CHEEKBONE_LEFT", "CHEEKBONE_RIGHT", "NARE_LEFT", "NARE_RIGHT", "NOSE_BASE",
    "NOSE_TIP", "MOUTH_LEFT", "MOUTH_RIGHT", "CHIN", "THROAT_TOP", "EYE_LEFT_CENTRE", "EYE_RIGHT_CENTRE",
    "EYE_LID_UPPER_LEFT", "EYE_LID_UPPER_RIGHT", "EYE_LID_LOWER_LEFT", "EYE_LID_LOWER_RIGHT",
    "JAW_OUTER_LEFT", "JAW_OUTER_RIGHT", "CHIN_LOWER", "NOSE_BRIDGE", "SELLION", "LIP_TIP_LOWER",
    "LIP_TIP_UPPER", "LIP_CHIN_CONCAVITY",
};

using Indices = std::vector<size_t>;

// Removes and returns the index of the point that `better` ranks first.
template <class Better>
size_t takeBest(Indices& rest, const std::vector<SPoint>& points, Better better)
{
    // The list must not be empty, because its first index is read before any comparison.
    auto best = rest.begin();
    for (auto it = rest.begin(); it != rest.end(); ++it) {
        if (better(points[*it], points[*best]))
            best = it;
    }
    // The index is copied out first, since erase invalidates the iterator.
    const size_t index = *best;
    rest.erase(best);
    return index;
}

// Equal x values are decided by height, so the choice does not depend on the order the points were
// clicked in: of (10, 5) and (10, 9) the first one wins.
bool leftOf(const SPoint& a, const SPoint& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

bool rightOf(const SPoint& a, const SPoint& b)
{
    return a.x > b.x || (a.x == b.x && a.y < b.y);
}

bool above(const SPoint& a, const SPoint& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

bool below(const SPoint& a, const SPoint& b)
{
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

void place(Slots& slots, int slot, const SPoint& point)
{
    slots[slot].point = point;
    slots[slot].present = true;
}

// A pair at one height: image left is the patient's right.
void placePair(Slots& slots, Indices& rest, const std::vector<SPoint>& points, int rightSlot, int leftSlot)
{
    // The two highest unused points form the pair, so everything above them must have been taken
    // before. With (120, 80) and (60, 85) the first is the higher, but the second is further left
    // and goes to the right slot.
    const size_t first = takeBest(rest, points, above);
    const size_t second = takeBest(rest, points, above);
    const bool firstIsRight = leftOf(points[first], points[second]);
    place(slots, rightSlot, points[firstIsRight ? first : second]);
    place(slots, leftSlot, points[firstIsRight ? second : first]);
}

} // namespace

// Any number outside the slots gives an empty text, never null.
const char* fiducialName(int slot)
{
    return slot >= 0 && slot < eFiducialCount ? kNames[slot] : "";
}

Slots assignPoints(const std::vector<SPoint>& points)
{
    // The braces leave every slot absent at (0, 0), which is also the result for an unsupported
    // count.
    Slots slots {};
    Indices rest(points.size());
    std::iota(rest.begin(), rest.end(), size_t(0));

    switch (points.size()) {
    case 11:
        // The outermost points are the cheekbones; only once they are gone do the next outermost
        // become the jaw. The lowest remaining point is then the chin, which leaves exactly the
        // six points the next case expects.
        place(slots, eCheekboneRight, points[takeBest(rest, points, leftOf)]);
        place(slots, eCheekboneLeft, points[takeBest(rest, points, rightOf)]);
        place(slots, eJawOuterRight, points[takeBest(rest, points, leftOf)]);
        place(slots, eJawOuterLeft, points[takeBest(rest, points, rightOf)]);
        place(slots, eChinLower, points[takeBest(rest, points, below)]);
        [[fallthrough]];
    case 6:
        placePair(slots, rest, points, eEyeRightCentre, eEyeLeftCentre);
        placePair(slots, rest, points, eNareRight, eNareLeft);
        placePair(slots, rest, points, eMouthRight, eMouthLeft);
        break;
    case 5:
        // With the eyes taken, the nose tip is the highest of the three points left, and the mouth
        // pair remains.
        placePair(slots, rest, points, eEyeRightCentre, eEyeLeftCentre);
        place(slots, eNoseTip, points[takeBest(rest, points, above)]);
        placePair(slots, rest, points, eMouthRight, eMouthLeft);
        break;
    case 9: {
        // From top to bottom the nine points follow the order array below, which puts the nose tip
        // at index 3.
        std::sort(rest.begin(), rest.end(), [&](size_t a, size_t b) { return above(points[a], points[b]); });
        // The nose tip sticks out furthest in the direction the face looks.
        const SPoint tip = points[rest[3]];
        double meanX = 0;
        for (const SPoint& p : points)
            meanX += p.x;
        meanX /= points.size();
        // A face looking towards image right shows the patient's right side. With a tip at x = 300
        // and a mean of 250, the eye is the right one.
        const int eye = tip.x > meanX ? eEyeRightOuter : eEyeLeftOuter;
        const int order[9] = {eSellion, eye, eNoseBridge, eNoseTip, eNoseBase,
                              eLipTipUpper, eLipTipLower, eChin, eChinLower};
        for (int i = 0; i < 9; ++i)
            place(slots, order[i], points[rest[i]]);
        break;
    }
    default:
        break;
    }
    return slots;
}

// Absent slots leave no gap, so a point's index here is its rank among the present slots, not its
// slot number.
std::vector<SPoint> presentPoints(const Slots& slots)
{
    std::vector<SPoint> points;
    for (const SSlot& slot : slots) {
        if (slot.present)
            points.push_back(slot.point);
    }
    return points;
}

void savePointList(const std::string& path, const Slots& slots)
{
    const std::vector<SPoint> points = presentPoints(slots);
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
           "<!DOCTYPE boost_serialization>\n"
           "<boost_serialization signature=\"serialization::archive\" version=\"17\">\n"
           "<val class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
        << "\t<count>" << points.size() << "</count>\n"
        << "\t<item_version>0</item_version>\n";
    for (size_t i = 0; i < points.size(); ++i) {
        // In this archive format only the first item carries the class attributes; the later ones
        // are plain item tags.
        xml << "\t<item" << (i == 0 ? " class_id=\"1\" tracking_level=\"0\" version=\"0\"" : "") << ">\n"
            << "\t\t<column>" << points[i].x << "</column>\n"
            << "\t\t<row>" << points[i].y << "</row>\n"
            << "\t</item>\n";
    }
    xml << "</val>\n</boost_serialization>\n\n";
    writeFile(path, xml.str());
}

int faceBoxHeight(const Slots& slots)
{
    const std::vector<SPoint> points = presentPoints(slots);
    if (points.empty())
        throw CError("Facekit: no fiducial points to estimate the face box");
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const SPoint& a, const SPoint& b) { return a.y < b.y; });
    // Points between y = 100 and y = 301 give 1.5 x 201 = 301.5, cut to 301. A single point gives
    // 0.
    return static_cast<int>(1.5 * (high->y - low->y));
}

const std::vector<int>& frontalSlots()
{
    // The order is that of EFiducial. CPhotoFitter::setPhotos reads the eye centres at positions 6
    // and 7, so a change here has to be made there too.
    static const std::vector<int> slots = {eCheekboneLeft, eCheekboneRight, eNareLeft, eNareRight,
                                           eMouthLeft, eMouthRight, eEyeLeftCentre, eEyeRightCentre,
                                           eJawOuterLeft, eJawOuterRight, eChinLower};
    return slots;
}

std::vector<int> profileSlots(bool facingImageRight)
{
    // Both eye slots come before eNoseBase in EFiducial, so the list is in slot order for either
    // facing. setPhotos counts on the nose tip at 2, the chin at 3 and the sellion at 6.
    return {facingImageRight ? eEyeRightOuter : eEyeLeftOuter, eNoseBase, eNoseTip, eChin, eChinLower,
            eNoseBridge, eSellion, eLipTipLower, eLipTipUpper};
}

} // namespace Facekit
