// Fill triangulation of a polygon outline: CGAL's constrained Delaunay
// triangulation with the faces inside the outline kept. CGAL (and with it
// Boost) stays in this file and comes before any Qt header, so Qt's keyword
// macros never meet Boost's headers.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "shapes/shapes.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

struct VertexInfo
{
    int index = -1; // outline index; a repeated point keeps its first
};

struct FaceInfo
{
    int nesting = -1;
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using Fb = CGAL::Constrained_triangulation_face_base_2<Kernel, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Crossing constraints would need new points with no outline index: refuse them.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds,
                                                       CGAL::No_constraint_intersection_requiring_constructions_tag>;

// Floods from start over unconstrained edges; constrained edges met on the
// way lead to the next nesting level.
void markFrom(Cdt& cdt, Cdt::Face_handle start, int level, std::deque<Cdt::Edge>& border)
{
    if (start->info().nesting != -1)
        return;
    std::deque<Cdt::Face_handle> queue{start};
    while (!queue.empty()) {
        Cdt::Face_handle face = queue.front();
        queue.pop_front();
        if (face->info().nesting != -1)
            continue;
        face->info().nesting = level;
        for (int i = 0; i < 3; ++i) {
            Cdt::Face_handle next = face->neighbor(i);
            if (next->info().nesting != -1)
                continue;
            if (cdt.is_constrained(Cdt::Edge(face, i)))
                border.emplace_back(face, i);
            else
                queue.push_back(next);
        }
    }
}

void markNesting(Cdt& cdt)
{
    std::deque<Cdt::Edge> border;
    markFrom(cdt, cdt.infinite_face(), 0, border);
    while (!border.empty()) {
        const Cdt::Edge edge = border.front();
        border.pop_front();
        Cdt::Face_handle next = edge.first->neighbor(edge.second);
        if (next->info().nesting == -1)
            markFrom(cdt, next, edge.first->info().nesting + 1, border);
    }
}

} // namespace

Shapes::PolygonGeometry::PolygonGeometry(const QVector<QVector2D>& outline)
    : points(outline)
{
    if (outline.isEmpty())
        return;
    float left = outline.first().x(), right = left, top = outline.first().y(), bottom = top;
    for (const QVector2D& p : outline) {
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    if (outline.size() < 3)
        return;

    // Equal points become one vertex carrying the first index. The vertices go
    // in as one batch, which CGAL sorts spatially: inserted along the outline
    // one by one, each point location would walk the whole triangulation.
    std::vector<int> first(size_t(outline.size()));
    std::vector<int> order(first.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&outline](int a, int b) {
        const QVector2D& p = outline[a];
        const QVector2D& q = outline[b];
        return p.x() < q.x() || (p.x() == q.x() && (p.y() < q.y() || (p.y() == q.y() && a < b)));
    });
    std::vector<std::pair<Kernel::Point_2, VertexInfo>> unique;
    unique.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        if (k > 0 && outline[order[k - 1]] == outline[i]) {
            first[size_t(i)] = first[size_t(order[k - 1])];
            continue;
        }
        first[size_t(i)] = i;
        VertexInfo info;
        info.index = i;
        unique.emplace_back(Kernel::Point_2(outline[i].x(), outline[i].y()), info);
    }

    Cdt cdt;
    cdt.insert(unique.begin(), unique.end());
    std::vector<Cdt::Vertex_handle> handle(first.size());
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
        handle[size_t(v->info().index)] = v;
    try {
        for (size_t i = 0; i < first.size(); ++i) {
            Cdt::Vertex_handle a = handle[size_t(first[i])];
            Cdt::Vertex_handle b = handle[size_t(first[(i + 1) % first.size()])];
            if (a != b)
                cdt.insert_constraint(a, b);
        }
    } catch (const Cdt::Intersection_of_constraints_exception&) {
        return; // a self-crossing outline is drawn as its outline only
    }

    // Points all equal or on one line cover no area (and have no faces to flood).
    if (cdt.dimension() < 2)
        return;
    markNesting(cdt);
    for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
        if (face->info().nesting % 2 != 1)
            continue;
        for (int i = 0; i < 3; ++i)
            indices.append(quint32(face->vertex(i)->info().index));
    }
}
