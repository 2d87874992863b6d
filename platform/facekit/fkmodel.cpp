/*
 * Holds the statistical face model and what is built on it: faces stored as coefficients, the
 * controls that steer them and local vertex moves. Coefficients weight the model's modes to give
 * vertex positions, and generateFace then adds the face's own offsets, scales the result and
 * decodes its texture. Controls edit a face through its coefficients, while shape changes edit
 * only its offsets, so the two kinds of edit add up. Models and faces are binary files passing
 * through CWriter and CReader; controls and shape changes are text. A shape change has to be
 * loaded with its mesh before vertices can be moved.
 */
#include "fkmodel.h"

#include "fkerror.h"
#include "fktext.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace Facekit {

namespace {

// These marks contain zero bytes, so they are written and compared as exactly 8 bytes and never as
// C strings.
const char kModelMagic[8] = {'F', 'K', 'S', 'S', 'M', '\0', '\0', '\1'};
const char kFaceMagic[8] = {'F', 'K', 'F', 'A', 'C', 'E', '\0', '\1'};

// Little-endian binary writing and reading.
class CWriter
{
public:
    std::string data;

    void magic(const char (&m)[8]) { data.append(m, 8); }
    void u32(uint32_t v)
    {
        // Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void f32(float v)
    {
        uint32_t bits;
        // Copies the bit pattern, so a float comes back from f32 of the reader exactly as it was.
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void floats(const std::vector<float>& values)
    {
        u32(static_cast<uint32_t>(values.size()));
        for (float v : values)
            f32(v);
    }
    void positions(const Positions& values)
    {
        u32(static_cast<uint32_t>(values.size()));
        for (const Vec3& v : values) {
            f32(v.x());
            f32(v.y());
            f32(v.z());
        }
    }
};

// Walks once through a file held in memory. The position never passes the end, because each read
// is checked by need before it moves on.
class CReader
{
public:
    explicit CReader(std::string bytes) : m_data(std::move(bytes)) {}

    void magic(const char (&m)[8], const char* what)
    {
        if (m_data.size() < 8 || std::memcmp(m_data.data(), m, 8) != 0)
            throw CError(std::string("Facekit: not a ") + what);
        // Reading starts behind the mark, so this must be the first call on a reader.
        m_pos = 8;
    }
    uint32_t u32()
    {
        need(4);
        uint32_t v = 0;
        // The step through unsigned char stops sign extension: where char is signed, a byte 0xff
        // would otherwise become 0xffffffff and overwrite the higher bytes.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(m_data[m_pos++])) << (8 * i);
        return v;
    }
    float f32()
    {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // Reads an item count and checks that this many items are still in the file before the caller
    // sizes a vector by it. A count of 1000 positions, at 12 bytes each, needs 12000 bytes left,
    // or it throws.
    uint32_t count(size_t itemBytes)
    {
        const uint32_t n = u32();
        need(static_cast<size_t>(n) * itemBytes);
        return n;
    }
    std::vector<float> floats()
    {
        std::vector<float> values(count(4));
        for (float& v : values)
            v = f32();
        return values;
    }
    Positions positions()
    {
        Positions values(count(12));
        for (Vec3& v : values) {
            const float x = f32();
            const float y = f32();
            const float z = f32();
            v = Vec3(x, y, z);
        }
        return values;
    }
    std::string bytes()
    {
        const uint32_t n = count(1);
        std::string out = m_data.substr(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    void need(size_t n) const
    {
        // Comparing with what is left, rather than adding n to the position, avoids a sum that
        // could wrap; the subtraction cannot go below zero.
        if (m_data.size() - m_pos < n)
            throw CError("Facekit: file truncated");
    }

    std::string m_data;
    size_t m_pos = 0;
};

} // namespace

void CStatModel::load(const std::string& baseName)
{
    CReader in(readFile(baseName + ".ssm"));
    in.magic(kModelMagic, "statistical face model");
    // Read into a local model and moved in last, so an error keeps the model already loaded.
    CStatModel model;
    model.shape = in.positions();
    const uint32_t modeCount = in.u32();
    for (uint32_t m = 0; m < modeCount; ++m) {
        model.modes.push_back(in.positions());
        // positions() runs through shape and modes with one index, so a mode of another length
        // must not get in.
        if (model.modes.back().size() != model.shape.size())
            throw CError("Facekit: statistical face model: mode size");
    }
    *this = std::move(model);
}

void CStatModel::save(const std::string& baseName) const
{
    CWriter out;
    out.magic(kModelMagic);
    out.positions(shape);
    out.u32(static_cast<uint32_t>(modes.size()));
    for (const Positions& mode : modes)
        out.positions(mode);
    writeFile(baseName + ".ssm", out.data);
}

Positions CStatModel::positions(const std::vector<float>& coefficients) const
{
    // One coefficient per mode is required; a shorter list is not filled up with zeros.
    if (coefficients.size() != modes.size())
        throw CError("Facekit: coefficients do not match the statistical face model");
    Positions out = shape;
    for (size_t m = 0; m < modes.size(); ++m) {
        // Each mode is a displacement per vertex. A coordinate of 10 with mode values 0.5 and 3
        // and coefficients 2 and -1 becomes 10 + 1 - 3 = 8.
        for (size_t v = 0; v < out.size(); ++v)
            out[v] += coefficients[m] * modes[m][v];
    }
    return out;
}

void CFaceCoords::save(const std::string& path) const
{
    CWriter out;
    // The fields carry no names, so load must read them in this same order. Empty offsets,
    // coordinates or texture are stored as a count of 0.
    out.magic(kFaceMagic);
    out.floats(coefficients);
    out.floats(controlValues);
    out.positions(offsets);
    out.u32(static_cast<uint32_t>(cornerUvs.size()));
    for (const Uv& uv : cornerUvs) {
        out.f32(uv[0]);
        out.f32(uv[1]);
    }
    out.u32(static_cast<uint32_t>(texturePng.size()));
    out.data += texturePng;
    writeFile(path, out.data);
}

void CFaceCoords::load(const std::string& path)
{
    CReader in(readFile(path));
    in.magic(kFaceMagic, "face model file");
    CFaceCoords coords;
    coords.coefficients = in.floats();
    coords.controlValues = in.floats();
    coords.offsets = in.positions();
    // A texture coordinate pair takes two floats, hence 8 bytes an item.
    coords.cornerUvs.resize(in.count(8));
    for (Uv& uv : coords.cornerUvs) {
        uv[0] = in.f32();
        uv[1] = in.f32();
    }
    coords.texturePng = in.bytes();
    if (coords.coefficients.empty())
        throw CError("Facekit: face model file without coefficients");
    *this = std::move(coords);
}

SFaceGeometry generateFace(const CStatModel& model, const CFaceCoords& coords, float scale)
{
    SFaceGeometry face;
    face.vertices = model.positions(coords.coefficients);
    // Empty offsets mean a face without local changes; otherwise there must be one per vertex.
    if (!coords.offsets.empty()) {
        if (coords.offsets.size() != face.vertices.size())
            throw CError("Facekit: face offsets do not match the statistical face model");
        for (size_t v = 0; v < face.vertices.size(); ++v)
            face.vertices[v] += coords.offsets[v];
    }
    // Scaling comes after the offsets, which are therefore in the model's own units: a coordinate
    // of 10 with offset 1 and scale 0.1 ends at 1.1.
    for (Vec3& v : face.vertices)
        v *= scale;
    // Without PNG data the face has no texture. The coordinates are passed on unchecked against
    // any surface; CMesh::setColourMap compares their number with the triangles.
    if (!coords.texturePng.empty()) {
        auto texture = std::make_shared<CTexture>();
        texture->image = decodePng(coords.texturePng);
        texture->cornerUvs = coords.cornerUvs;
        face.texture = texture;
    }
    return face;
}

void CControls::load(const std::string& path)
{
    std::istringstream in(readFile(path));
    std::string word;
    int version = 0;
    int controls = 0;
    int modes = 0;
    if (!(in >> word >> version) || word != "facekit-ctl" || version != 1)
        throw CError("Facekit: not a controls file: " + path);
    if (!(in >> word >> controls >> modes) || word != "symmetric" || controls < 0 || modes < 1 || modes > 4096)
        throw CError("Facekit: controls file: bad header");
    CControls out;
    for (int c = 0; c < controls; ++c) {
        SControl control;
        if (!(in >> word >> control.name) || word != "control")
            throw CError("Facekit: controls file: bad control");
        // The header's mode count fixes the length of every direction, so all controls in a file
        // have equally many numbers.
        control.direction.resize(static_cast<size_t>(modes));
        for (float& d : control.direction) {
            if (!(in >> d))
                throw CError("Facekit: controls file: bad direction");
        }
        out.symmetric.push_back(control);
    }
    *this = std::move(out);
}

void CControls::save(const std::string& path) const
{
    std::ostringstream out;
    // Nine significant digits are enough to bring a float back unchanged from text.
    out.precision(9);
    // With no controls the mode count is written as 1, since load rejects a header with 0.
    out << "facekit-ctl 1\nsymmetric " << symmetric.size() << ' '
        << (symmetric.empty() ? 1 : symmetric.front().direction.size()) << '\n';
    for (const SControl& control : symmetric) {
        out << "control " << control.name;
        for (float d : control.direction)
            out << ' ' << d;
        out << '\n';
    }
    writeFile(path, out.str());
}

const CControls::SControl& CControls::at(int control) const
{
    if (control < 0 || control >= static_cast<int>(symmetric.size()))
        throw CError("Facekit: no symmetric shape control " + std::to_string(control));
    return symmetric[static_cast<size_t>(control)];
}

// Each value is the dot product of a control's direction and the coefficients, taken over the
// shorter of the two and summed in double to limit rounding.
std::vector<float> CControls::projections(const std::vector<float>& coefficients) const
{
    std::vector<float> values;
    for (const SControl& control : symmetric) {
        double sum = 0;
        for (size_t m = 0; m < control.direction.size() && m < coefficients.size(); ++m)
            sum += static_cast<double>(control.direction[m]) * coefficients[m];
        values.push_back(static_cast<float>(sum));
    }
    return values;
}

float CControls::value(const CFaceCoords& coords, int control) const
{
    // Called for its range check alone, which must come before a negative index is turned into
    // size_t.
    at(control);
    const size_t index = static_cast<size_t>(control);
    // A stored value takes precedence over the projection. The stored list may be shorter than the
    // list of controls, and those beyond its end are computed.
    if (index < coords.controlValues.size())
        return coords.controlValues[index];
    return projections(coords.coefficients)[index];
}

void CControls::setValue(CFaceCoords& coords, int control, float value) const
{
    const SControl& c = at(control);
    if (c.direction.size() != coords.coefficients.size())
        throw CError("Facekit: the controls do not match the face model");
    // The old value must be read before the coefficients change, since it may itself be computed
    // from them.
    const float delta = value - this->value(coords, control);
    // Going from 1 to 3 along the direction 0.6, 0.8 adds 1.2 and 1.6 to the coefficients. As that
    // direction has length 1, its projection rises by the same 2.
    for (size_t m = 0; m < c.direction.size(); ++m)
        coords.coefficients[m] += delta * c.direction[m];
    if (coords.controlValues.size() < symmetric.size()) {
        // Fills in only the missing tail, from the changed coefficients: with three controls and
        // one stored value, entries 1 and 2 are appended and entry 0 is kept. The list is then
        // long enough for the assignment below.
        const std::vector<float> all = projections(coords.coefficients);
        coords.controlValues.insert(coords.controlValues.end(), all.begin() + coords.controlValues.size(), all.end());
    }
    coords.controlValues[static_cast<size_t>(control)] = value;
}

void CShapeChange::load(const std::string& path, const CMesh& mesh)
{
    std::istringstream in(readFile(path));
    std::string word;
    int version = 0;
    size_t vertices = 0;
    float r = 0;
    if (!(in >> word >> version) || word != "facekit-egm" || version != 1)
        throw CError("Facekit: not a shape-change file: " + path);
    // The file holds just a vertex count and a radius; the positions come from the mesh, so the
    // count is the test that both belong together.
    if (!(in >> word >> vertices) || word != "vertices" || vertices != mesh.vertices.size())
        throw CError("Facekit: the shape-change file does not fit the mesh");
    // The radius is a divisor in moveVertex, so zero must be refused; written this way the test
    // refuses NaN as well.
    if (!(in >> word >> r) || word != "radius" || !(r > 0))
        throw CError("Facekit: shape-change file: bad radius");
    radius = r;
    reference = mesh.vertices;
}

void CShapeChange::save(const std::string& path, int vertexCount, float radius)
{
    std::ostringstream out;
    out.precision(9);
    out << "facekit-egm 1\nvertices " << vertexCount << "\nradius " << radius << '\n';
    writeFile(path, out.str());
}

void CShapeChange::moveVertex(CFaceCoords& coords, int mode, int vertex, float x, float y, float z) const
{
    if (mode != 0)
        throw CError("Facekit: unknown vertex move mode " + std::to_string(mode));
    if (vertex < 0 || vertex >= static_cast<int>(reference.size()))
        throw CError("Facekit: no vertex " + std::to_string(vertex));
    // The first move on a face creates zero offsets for all vertices; later moves add to what is
    // there.
    if (coords.offsets.empty())
        coords.offsets.assign(reference.size(), Vec3::Zero());
    if (coords.offsets.size() != reference.size())
        throw CError("Facekit: the face model does not fit the mesh");
    const Vec3 move(x, y, z);
    // Distances are taken between reference positions, not on the face as already moved, so
    // earlier moves do not alter the reach of later ones.
    const Vec3 centre = reference[static_cast<size_t>(vertex)];
    for (size_t v = 0; v < reference.size(); ++v) {
        if (static_cast<int>(v) == vertex) {
            coords.offsets[v] += move;
            continue;
        }
        const float d = (reference[v] - centre).norm() / radius;
        if (d < 1) {
            // The weight falls smoothly from 1 at the vertex to 0 at the radius, leaving no step
            // at the rim. With radius 20 and distance 10, d is 0.5 and w is 0.75 * 0.75 = 0.5625,
            // so a move of 4 shifts that vertex by 2.25.
            const float w = (1 - d * d) * (1 - d * d);
            coords.offsets[v] += w * move;
        }
    }
}

} // namespace Facekit
