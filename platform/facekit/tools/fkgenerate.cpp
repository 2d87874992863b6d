// Writes the kit's data folder: the procedural head mesh with its labelled
// points, the statistical model, the vertex-move falloff, the fitting data and
// the shape controls. Usage: fkgenerate <data folder>
#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "fktext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <sys/stat.h>

using namespace Facekit;

namespace {

const int kRows = 61;
const int kColumns = 61;
// About 100 degrees, so the mesh reaches a little past the sides of the head, where cos(phi) and
// with it z turn negative.
const double kMaxAngle = 1.75; // radians either side of the face's front
const double kHalfHeight = 105;

double gauss(double v, double centre, double sigma)
{
    const double d = (v - centre) / sigma;
    return std::exp(-0.5 * d * d);
}

double smoothstep(double from, double to, double v)
{
    const double t = std::clamp((v - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Half width and depth of the head at the height t (-1 forehead top, 1 below the chin).
double halfWidth(double t)
{
    // Only the lower half gets the second factor, which narrows the jaw: the half width is 74 at t
    // = 0, about 64 at t = -1 and about 46 at t = 1.
    return 74 * std::sqrt(1 - 0.25 * t * t) * (1 - 0.28 * std::max(t, 0.0) * std::max(t, 0.0));
}

double depth(double t)
{
    return 88 * (1 - 0.18 * t * t);
}

// The head's surface at the parameters (t, phi).
Vec3 surface(double t, double phi)
{
    const double x = kHalfHeight * t;
    const double y = halfWidth(t) * std::sin(phi);
    const double ay = std::fabs(y);
    double z = depth(t) * std::cos(phi);
    const double front = std::max(0.0, std::cos(phi)); // features only on the front
    // The ridge rises from x = -40 to its full 24 at x = 14 and is gone by x = 28. Both branches
    // give 24 at 14, so the tip has no step.
    const double noseHeight = x <= 14 ? 24 * smoothstep(-40, 14, x) : 24 * (1 - smoothstep(14, 28, x));
    const double noseWidth = 7 + 0.12 * (x + 40);
    double feature = noseHeight * gauss(y, 0, noseWidth);
    // Using ay puts the same hollow on both sides, at y = 32 and y = -32, and keeps the head
    // mirror-symmetric.
    feature -= 7 * gauss(x, -28, 11) * gauss(ay, 32, 13);
    feature += 3 * gauss(x, -50, 8);
    feature += 7 * gauss(x, 45, 9) * gauss(y, 0, 22);
    feature += 6 * gauss(x, 80, 12) * gauss(y, 0, 20);
    z += front * feature;
    return Vec3(float(x), float(y), float(z));
}

int vertexIndex(int row, int column)
{
    return row * kColumns + column;
}

// Symmetric shape modes: smooth fields, y odd and x, z even in y.
Positions mode(const Positions& shape, int m)
{
    Positions out;
    for (const Vec3& p : shape) {
        const double x = p.x();
        const double y = p.y();
        const double ay = std::fabs(y);
        // A smooth sign of y: it is 0 on the midline and about 0.76 at y = 10. Sideways shifts
        // thus mirror each other without tearing or creasing the middle of the face.
        const double side = std::tanh(y / 10);
        Vec3 d = Vec3::Zero();
        switch (m) {
        case 0: // chin forward
            d = Vec3(0, 0, float(8 * gauss(x, 84, 11) * gauss(y, 0, 30)));
            break;
        case 1: // jaw width
            d = Vec3(0, float(6 * side * gauss(x, 55, 22) * smoothstep(10, 50, ay)), 0);
            break;
        case 2: // eye spacing
            d = Vec3(0, float(4 * side * gauss(x, -28, 14) * gauss(ay, 32, 16)), 0);
            break;
        case 3: // nose length
            d = Vec3(float(5 * gauss(x, 18, 16) * gauss(y, 0, 20)), 0, 0);
            break;
        case 4: // nose projection
            d = Vec3(0, 0, float(7 * gauss(x, 8, 18) * gauss(y, 0, 12)));
            break;
        case 5: // mouth width and lips
            d = Vec3(0, float(4 * side * gauss(x, 45, 12) * gauss(ay, 27, 12)),
                     float(3 * gauss(x, 45, 12) * gauss(y, 0, 18)));
            break;
        case 6: // lower face length
            d = Vec3(float(8 * smoothstep(15, 95, x)), 0, 0);
            break;
        default:
            break;
        }
        out.push_back(d);
    }
    return out;
}

// Must agree with the cases in mode(), where a higher number yields a field of zeros, and with the
// length of every control direction in main.
const int kModeCount = 7;

struct SLabel
{
    int slot = 0;
    double x = 0.0;
    double y = 0.0;
};

// Where each named point sits, seen from the front (x down, y to the patient's left).
const SLabel kLabels[] = {
    {eBrowCentre, -50, 0}, {eBrowLeft, -52, 35}, {eBrowRight, -52, -35},
    {eEyeLeftInner, -28, 16}, {eEyeLeftOuter, -26, 48}, {eEyeRightInner, -28, -16},
    {eEyeRightOuter, -26, -48}, {eCheekboneLeft, -5, 68}, {eCheekboneRight, -5, -68},
    {eNareLeft, 22, 17}, {eNareRight, 22, -17}, {eNoseBase, 25, 0}, {eNoseTip, 14, 0},
    {eMouthLeft, 45, 27}, {eMouthRight, 45, -27}, {eChin, 75, 0}, {eThroatTop, 98, 0},
    {eEyeLeftCentre, -28, 32}, {eEyeRightCentre, -28, -32}, {eEyeLidUpperLeft, -34, 32},
    {eEyeLidUpperRight, -34, -32}, {eEyeLidLowerLeft, -22, 32}, {eEyeLidLowerRight, -22, -32},
    {eJawOuterLeft, 55, 55}, {eJawOuterRight, 55, -55}, {eChinLower, 92, 0}, {eNoseBridge, -10, 0},
    {eSellion, -36, 0}, {eLipTipLower, 52, 0}, {eLipTipUpper, 38, 0}, {eLipChinConcavity, 64, 0},
};

// Inverts surface() for x and y to find the grid cell and triangle under a label. The mouth's left
// corner (45, 27) gives fr = 42.857 and fc = 36.939, so cell 42 * 60 + 36 = 2556; the fractions
// add up to more than 1, which selects triangle 5113 with weights of about 0.143, 0.061 and 0.796.
SSurfacePoint labelPoint(const SLabel& label)
{
    const double t = label.x / kHalfHeight;
    // The label's y must lie within the half width at its height, otherwise asin yields NaN.
    const double phi = std::asin(label.y / halfWidth(t));
    const double rowStep = 2.0 / (kRows - 1);
    const double columnStep = 2 * kMaxAngle / (kColumns - 1);
    const double fr = (t + 1) / rowStep;
    const double fc = (phi + kMaxAngle) / columnStep;
    // The limit keeps a label on the last row in the last cell, with a fraction of 1, instead of
    // in a cell that does not exist.
    const int row = std::min(kRows - 2, int(fr));
    const int column = std::min(kColumns - 2, int(fc));
    const double ft = fr - row;
    const double fp = fc - column;
    // Relies on main adding two triangles per cell, row by row, and on their corner order, which
    // the weights below follow.
    const int cell = row * (kColumns - 1) + column;
    SSurfacePoint point;
    point.label = fiducialName(label.slot);
    if (ft + fp <= 1) {
        point.triangle = 2 * cell;
        point.weights = {float(1 - ft - fp), float(ft), float(fp)};
    } else {
        point.triangle = 2 * cell + 1;
        point.weights = {float(1 - ft), float(1 - fp), float(ft + fp - 1)};
    }
    return point;
}

void makeFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0755);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fkgenerate <data folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    try {
        // mkdir creates one level only, so the root comes before its subfolders. A folder that
        // already exists is accepted, as the result is not looked at.
        makeFolder(root);
        makeFolder(root + "/photofit");
        makeFolder(root + "/main");

        CMesh mesh;
        // Row by row, column by column: vertexIndex() depends on this sequence.
        for (int r = 0; r < kRows; ++r) {
            const double t = -1 + 2.0 * r / (kRows - 1);
            for (int c = 0; c < kColumns; ++c)
                mesh.vertices.push_back(surface(t, -kMaxAngle + 2 * kMaxAngle * c / (kColumns - 1)));
        }
        SSurface skin;
        skin.name = "skin";
        for (int r = 0; r + 1 < kRows; ++r) {
            for (int c = 0; c + 1 < kColumns; ++c) {
                // Corners (t, phi): 00, 10, 01 and 01, 10, 11, facing out of the face.
                skin.triangles.push_back({vertexIndex(r, c), vertexIndex(r + 1, c), vertexIndex(r, c + 1)});
                skin.triangles.push_back({vertexIndex(r, c + 1), vertexIndex(r + 1, c), vertexIndex(r + 1, c + 1)});
            }
        }
        for (const SLabel& label : kLabels)
            skin.points.push_back(labelPoint(label));
        // The surface is copied into the mesh, so its triangles and points have to be complete by
        // now.
        mesh.surfaces.push_back(skin);
        mesh.save(root + "/photofit/si.tri");

        CStatModel model;
        // The template shares the mesh's vertex order, so triangles, modes and the falloff's
        // vertex count of 61 * 61 = 3721 all refer to the same vertices.
        model.shape = mesh.vertices;
        for (int m = 0; m < kModeCount; ++m)
            model.modes.push_back(mode(model.shape, m));
        model.save(root + "/photofit/si");

        CShapeChange::save(root + "/photofit/si.egm", int(mesh.vertices.size()), 25.0f);

        // The mesh and model names here have to match the files saved above.
        writeFile(root + "/photofit/si.fit",
                  "facekit-fit 1\n"
                  "mesh si.tri\n"
                  "model si\n"
                  "regularisation 0.00001\n"
                  "threshold 0.25\n"
                  "coefficientlimit 5\n"
                  "steps -1 40 0 30 1 20 2 12\n");

        CControls controls;
        const auto control = [&](const char* name, std::vector<float> direction) {
            double norm = 0;
            for (float v : direction)
                norm += double(v) * v;
            // Scales the direction to unit length, as a control's value is a projection onto it:
            // {1, ..., 0.3} becomes about {0.958, ..., 0.287}. At least one entry must be
            // non-zero, or this divides by zero.
            for (float& v : direction)
                v = float(v / std::sqrt(norm));
            controls.symmetric.push_back({name, direction});
        };
        control("chin_forward", {1, 0, 0, 0, 0, 0, 0.3f});
        control("jaw_width", {0, 1, 0, 0, 0, 0, 0});
        control("nose_size", {0, 0, 0, 0.6f, 1, 0, 0});
        control("mouth_width", {0, 0, 0, 0, 0, 1, 0});
        control("face_length", {0.2f, 0, 0, 0, 0, 0, 1});
        controls.save(root + "/main/si.ctl");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fkgenerate: %s\n", error.what());
        return 1;
    }
    return 0;
}
