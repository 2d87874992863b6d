#pragma once
// The head mesh ("si.tri"): vertex positions in millimetres (x towards the
// chin, y towards the patient's left, z out of the face), surfaces of
// triangles and quads, and labelled surface points; and its Wavefront OBJ
// writer.

#include "facekit_global.h"
#include "fkimage.h"

#include <Eigen/Core>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Facekit {

using Vec3 = Eigen::Vector3f;
using Positions = std::vector<Vec3>;
using Uv = std::array<float, 2>;

// A colour map: the image and the texture coordinates of every triangle
// corner of the surface it belongs to (three a triangle, in triangle order).
struct FACEKIT_EXPORT CTexture
{
    CImage image;
    std::vector<Uv> cornerUvs;
};

// A point on a triangle: three corner weights and a label.
struct FACEKIT_EXPORT SSurfacePoint
{
    int triangle = 0;
    std::array<float, 3> weights {};
    std::string label;
};

struct FACEKIT_EXPORT SSurface
{
    std::string name;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::array<int, 4>> quads;
    std::vector<SSurfacePoint> points;
    std::shared_ptr<const CTexture> colourMap;
};

class FACEKIT_EXPORT CMesh
{
public:
    Positions vertices;
    std::vector<SSurface> surfaces;

    // Throws CError on a file that is not a valid mesh.
    void load(const std::string& path);
    void save(const std::string& path) const;

    void setVertices(const Positions& positions);
    void setColourMap(int surface, std::shared_ptr<const CTexture> texture);

    // Where a labelled point of the surface lies on the given vertex positions.
    static Vec3 pointPosition(const SSurface& surface, const SSurfacePoint& point, const Positions& positions);
    // The first point with the label, surfaces and their points in order; null when none.
    const SSurfacePoint* findPoint(const std::string& label, const SSurface** surface = nullptr) const;

    // Writes "<base>.obj", "<base>.mtl" and, for every surface with a colour
    // map, "<base><surface number from 1>.<imageFormat>" beside it.
    void writeObj(const std::string& objPath, const std::string& imageFormat) const;
};

} // namespace Facekit
