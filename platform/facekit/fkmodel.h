#pragma once
// The statistical face model ("si.ssm": a template shape and smooth,
// symmetric shape modes), a face's model coordinates (the ".fg" face model
// file), the shape controls ("si.ctl") and the vertex-move falloff ("si.egm").

#include "facekit_global.h"
#include "fkmesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Facekit {

class FACEKIT_EXPORT CStatModel
{
public:
    Positions shape;              // the template
    std::vector<Positions> modes; // displacement per unit coefficient

    // Reads "<base>.ssm"; throws CError.
    void load(const std::string& baseName);
    void save(const std::string& baseName) const;

    // template + sum of coefficient x mode.
    Positions positions(const std::vector<float>& coefficients) const;
};

// One face: shape coefficients, shape control values, vertex offsets in
// millimetres, the texture coordinates of the head mesh's first surface and
// its texture as PNG.
class FACEKIT_EXPORT CFaceCoords
{
public:
    std::vector<float> coefficients;
    std::vector<float> controlValues;
    Positions offsets;
    std::vector<Uv> cornerUvs;
    std::string texturePng;

    bool empty() const { return coefficients.empty(); }
    void save(const std::string& path) const;
    // Throws CError on a file that is not a face model of this kit.
    void load(const std::string& path);
};

struct FACEKIT_EXPORT SFaceGeometry
{
    Positions vertices;
    std::shared_ptr<CTexture> texture; // null when the face has none
};

// Vertex positions (scaled) and the colour texture of a face.
FACEKIT_EXPORT SFaceGeometry generateFace(const CStatModel& model, const CFaceCoords& coords, float scale);

// Symmetric shape controls: unit directions in coefficient space.
class FACEKIT_EXPORT CControls
{
public:
    struct SControl
    {
        std::string name;
        std::vector<float> direction;
    };
    std::vector<SControl> symmetric;

    void load(const std::string& path);
    void save(const std::string& path) const;

    float value(const CFaceCoords& coords, int control) const;
    // Moves the coefficients along the control by the difference to its present value.
    void setValue(CFaceCoords& coords, int control, float value) const;
    // The controls' values of coefficients (their projections).
    std::vector<float> projections(const std::vector<float>& coefficients) const;

private:
    const SControl& at(int control) const;
};

// The vertex-move falloff of one mesh: a vertex moves by the full vector, its
// neighbours within the radius by (1 - (d/r)^2)^2 of it.
class FACEKIT_EXPORT CShapeChange
{
public:
    float radius = 0;
    Positions reference;

    void load(const std::string& path, const CMesh& mesh);
    static void save(const std::string& path, int vertexCount, float radius);

    // Mode 0 is the smooth falloff; others are refused.
    void moveVertex(CFaceCoords& coords, int mode, int vertex, float x, float y, float z) const;
};

} // namespace Facekit
