// CGAL comes before any Qt header (Boost meets no keyword macros).
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include "images/delaunay.h"

#include <utility>

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;
} // namespace

// Each point goes into the triangulation paired with its position in the input, because CGAL
// reorders points while inserting; reading that number back from the corners gives indices the
// caller can use.
std::vector<std::uint32_t> Images::delaunayTriangles(const std::vector<double>& coordinates)
{
    std::vector<std::pair<Kernel::Point_2, std::uint32_t>> points;
    points.reserve(coordinates.size() / 2);
    // A trailing unpaired value is dropped: five numbers give points 0 and 1.
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2)
        points.emplace_back(Kernel::Point_2(coordinates[i], coordinates[i + 1]), std::uint32_t(i / 2));

    // A repeated point keeps one vertex; the other index stays unused.
    Delaunay triangulation(points.begin(), points.end());
    std::vector<std::uint32_t> triangles;
    // Below dimension 2 there are no finite faces to read.
    if (triangulation.dimension() < 2)
        return triangles;
    // Sized exactly: a square's corners plus its centre give four triangles, so twelve indices.
    triangles.reserve(triangulation.number_of_faces() * 3);
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end(); ++face)
        for (int corner = 0; corner < 3; ++corner)
            triangles.push_back(face->vertex(corner)->info());
    return triangles;
}
