#pragma once
// Delaunay triangulation of a point set, kept free of Qt so CGAL's headers
// stay in their own file.

#include <cstdint>
#include <vector>

namespace Images {

// Triangles of the points x0, y0, x1, y1, …, three point indices each; empty
// when there are none (fewer than three points, all on one line).
std::vector<std::uint32_t> delaunayTriangles(const std::vector<double>& coordinates);

} // namespace Images
