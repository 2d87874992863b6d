/*
 * Reads and writes the mesh as a text file of words and numbers, and exports it as Wavefront OBJ
 * with a material file and PNG images. Loading checks vertex indices and the triangle of each
 * surface point, and the later lookups and the export build on those indices. New vertex positions
 * and colour maps are accepted only when their sizes fit the loaded topology. The text format
 * holds no colour maps, so they have to be set after loading and before the OBJ export.
 */
#include "fkmesh.h"

#include "fkerror.h"
#include "fktext.h"

#include <cstdio>
#include <sstream>

namespace Facekit {

namespace {

const char kMagic[] = "facekit-tri";

// Extraction skips spaces and line breaks alike, so the order of the words matters and the
// division into lines does not.
void expect(std::istream& in, const char* word)
{
    std::string token;
    if (!(in >> token) || token != word)
        throw CError(std::string("Facekit: mesh file: expected ") + word);
}

// With std::string as T this reads one word up to the next white space, so surface names and point
// labels must be single words.
template <class T>
T number(std::istream& in)
{
    T value {};
    if (!(in >> value))
        throw CError("Facekit: mesh file: bad number");
    return value;
}

// Rounds to six decimals: 0.1234567 becomes 0.123457, so saving and loading can change the last
// digits of a position or weight.
std::string fixed(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

// "<folder>/<base>" of a path ending in ".obj" (or of the whole path).
std::string withoutObjExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts only after the last slash: "out/face.obj" has its slash at 3 and its dot at 8
    // and gives "out/face", while "v1.2/face" is kept whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot);
    return path;
}

std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void CMesh::load(const std::string& path)
{
    std::istringstream in(readFile(path));
    expect(in, kMagic);
    if (number<int>(in) != 1)
        throw CError("Facekit: mesh file: unknown version");
    // Filled apart from this object and moved in at the end, so a file that fails half-way leaves
    // the present mesh as it was.
    CMesh mesh;
    expect(in, "vertices");
    const int vertexCount = number<int>(in);
    if (vertexCount < 0)
        throw CError("Facekit: mesh file: bad vertex count");
    for (int i = 0; i < vertexCount; ++i) {
        const float x = number<float>(in);
        const float y = number<float>(in);
        const float z = number<float>(in);
        mesh.vertices.emplace_back(x, y, z);
    }
    // File indices count from 0. With 100 vertices 99 is the last one accepted, and 100 throws
    // here rather than reading past the positions later.
    const auto vertexIndex = [&](std::istream& s) {
        const int v = number<int>(s);
        if (v < 0 || v >= vertexCount)
            throw CError("Facekit: mesh file: vertex out of range");
        return v;
    };
    expect(in, "surfaces");
    const int surfaceCount = number<int>(in);
    for (int s = 0; s < surfaceCount; ++s) {
        SSurface surface;
        expect(in, "surface");
        surface.name = number<std::string>(in);
        expect(in, "triangles");
        const int triangles = number<int>(in);
        expect(in, "quads");
        const int quads = number<int>(in);
        expect(in, "points");
        const int points = number<int>(in);
        if (triangles < 0 || quads < 0 || points < 0)
            throw CError("Facekit: mesh file: bad counts");
        // The elements of a braced list are evaluated left to right, so the corners keep the order
        // they have in the file.
        for (int t = 0; t < triangles; ++t)
            surface.triangles.push_back({vertexIndex(in), vertexIndex(in), vertexIndex(in)});
        for (int q = 0; q < quads; ++q)
            surface.quads.push_back({vertexIndex(in), vertexIndex(in), vertexIndex(in), vertexIndex(in)});
        for (int p = 0; p < points; ++p) {
            SSurfacePoint point;
            point.triangle = number<int>(in);
            // The index counts within this surface's own triangles, not over the whole mesh;
            // pointPosition looks it up the same way.
            if (point.triangle < 0 || point.triangle >= triangles)
                throw CError("Facekit: mesh file: surface point off its surface");
            for (float& w : point.weights)
                w = number<float>(in);
            point.label = number<std::string>(in);
            surface.points.push_back(point);
        }
        mesh.surfaces.push_back(std::move(surface));
    }
    *this = std::move(mesh);
}

void CMesh::save(const std::string& path) const
{
    std::ostringstream out;
    out << kMagic << " 1\nvertices " << vertices.size() << "\n";
    for (const Vec3& v : vertices)
        out << fixed(v.x()) << ' ' << fixed(v.y()) << ' ' << fixed(v.z()) << '\n';
    out << "surfaces " << surfaces.size() << "\n";
    for (const SSurface& surface : surfaces) {
        out << "surface " << surface.name << " triangles " << surface.triangles.size() << " quads "
            << surface.quads.size() << " points " << surface.points.size() << "\n";
        for (const auto& t : surface.triangles)
            out << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
        for (const auto& q : surface.quads)
            out << q[0] << ' ' << q[1] << ' ' << q[2] << ' ' << q[3] << '\n';
        for (const SSurfacePoint& p : surface.points)
            out << p.triangle << ' ' << fixed(p.weights[0]) << ' ' << fixed(p.weights[1]) << ' '
                << fixed(p.weights[2]) << ' ' << p.label << '\n';
    }
    writeFile(path, out.str());
}

void CMesh::setVertices(const Positions& positions)
{
    // Triangles and quads refer to vertices by index, so only a list of the same length, in the
    // same order, can replace the positions.
    if (positions.size() != vertices.size())
        throw CError("Facekit: vertex count does not match the mesh");
    vertices = positions;
}

void CMesh::setColourMap(int surface, std::shared_ptr<const CTexture> texture)
{
    if (surface < 0 || surface >= static_cast<int>(surfaces.size()))
        throw CError("Facekit: the mesh has no such surface");
    SSurface& target = surfaces[static_cast<size_t>(surface)];
    // Coordinates belong to triangle corners, not to vertices: a surface of 10 triangles needs 30.
    // A null texture passes and clears the map, and a map without coordinates is accepted too.
    if (texture && !texture->cornerUvs.empty() && texture->cornerUvs.size() != target.triangles.size() * 3)
        throw CError("Facekit: the colour map does not fit the surface");
    target.colourMap = std::move(texture);
}

Vec3 CMesh::pointPosition(const SSurface& surface, const SSurfacePoint& point, const Positions& positions)
{
    // The weights blend the three corners, so 0.5, 0.5, 0 gives the middle of the first edge.
    // Taking the positions as an argument lets the same point be followed on a deformed face; at()
    // throws if they are too few.
    const auto& t = surface.triangles.at(static_cast<size_t>(point.triangle));
    return point.weights[0] * positions.at(t[0]) + point.weights[1] * positions.at(t[1])
         + point.weights[2] * positions.at(t[2]);
}

const SSurfacePoint* CMesh::findPoint(const std::string& label, const SSurface** surface) const
{
    for (const SSurface& candidate : surfaces) {
        for (const SSurfacePoint& point : candidate.points) {
            if (point.label == label) {
                // Both results point into this mesh and last only while its surfaces and their
                // points are not changed. Without a match the caller's surface pointer is left
                // untouched.
                if (surface)
                    *surface = &candidate;
                return &point;
            }
        }
    }
    return nullptr;
}

void CMesh::writeObj(const std::string& objPath, const std::string& imageFormat) const
{
    if (imageFormat != "png")
        throw CError("Facekit: unsupported image format " + imageFormat);
    const std::string base = withoutObjExtension(objPath);
    const std::string mtlPath = base + ".mtl";

    std::ostringstream obj;
    std::ostringstream mtl;
    obj << "# facekit mesh\nmtllib " << fileName(mtlPath) << "\n";
    for (const Vec3& v : vertices)
        obj << "v " << fixed(v.x()) << ' ' << fixed(v.y()) << ' ' << fixed(v.z()) << '\n';
    // OBJ numbers texture coordinates from 1 through the whole file, not per surface. After a
    // first surface with 2 triangles, hence 6 coordinates, the base is 7, and corner 1 of triangle
    // 1 in the next textured surface is 7 + 3 + 1 = 11.
    size_t uvBase = 1;
    for (size_t s = 0; s < surfaces.size(); ++s) {
        const SSurface& surface = surfaces[s];
        const bool textured = surface.colourMap && !surface.colourMap->image.empty();
        // An image without coordinates still gets its PNG and its map_Kd line, but the faces are
        // then written with vertex numbers alone.
        const bool withUvs = textured && !surface.colourMap->cornerUvs.empty();
        if (withUvs) {
            for (const Uv& uv : surface.colourMap->cornerUvs)
                obj << "vt " << fixed(uv[0]) << ' ' << fixed(uv[1]) << '\n';
        }
        obj << "g " << surface.name << "\nusemtl " << surface.name << '\n';
        for (size_t t = 0; t < surface.triangles.size(); ++t) {
            obj << 'f';
            for (int c = 0; c < 3; ++c) {
                // OBJ vertices count from 1, the mesh's from 0.
                obj << ' ' << surface.triangles[t][c] + 1;
                if (withUvs)
                    obj << '/' << uvBase + t * 3 + c;
            }
            obj << '\n';
        }
        // The colour map has coordinates for triangle corners only, so quads are written without
        // any.
        for (const auto& q : surface.quads)
            obj << "f " << q[0] + 1 << ' ' << q[1] + 1 << ' ' << q[2] + 1 << ' ' << q[3] + 1 << '\n';
        if (withUvs)
            uvBase += surface.colourMap->cornerUvs.size();

        mtl << "newmtl " << surface.name << "\nKa 1 1 1\nKd 1 1 1\nKs 0 0 0\nillum 1\n";
        if (textured) {
            // For "head.obj" the second surface's image is "head2.png". The number follows the
            // surface's place, so surfaces without an image leave gaps.
            const std::string image = base + std::to_string(s + 1) + "." + imageFormat;
            writeFile(image, encodePng(surface.colourMap->image));
            mtl << "map_Kd " << fileName(image) << '\n';
        }
        mtl << '\n';
    }
    writeFile(mtlPath, mtl.str());
    writeFile(objPath, obj.str());
}

} // namespace Facekit
