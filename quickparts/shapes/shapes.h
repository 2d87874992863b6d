#pragma once
// Plain shape records the shape renderer draws. Coordinates are the renderer
// item's local units; widths and dash lengths are unscaled pixels.

#include "quickparts_global.h"

#include <QColor>
#include <QRectF>
#include <QVector2D>
#include <QVector>

namespace Shapes {

// An outline (closed implicitly) with the triangles that cover its interior.
struct QUICKPARTS_EXPORT PolygonGeometry
{
    PolygonGeometry() = default;
    // Triangulates the outline as one ring without holes; fewer than three
    // points, or an outline that crosses itself, give no triangles.
    explicit PolygonGeometry(const QVector<QVector2D>& outline);

    QVector<QVector2D> points;
    QVector<quint32> indices;
    QRectF bounds;
};

struct Line
{
    QColor color;
    QVector2D p1;
    QVector2D p2;
    int z = 0;
    float width = 0.0f;
    float stipplePeriod = 0.0f;
    float stippleLength = 0.0f;
};

struct Rectangle
{
    QColor lineColor;
    QColor fillColor;
    QVector2D p1;
    QVector2D p2;
    int z = 0;
    float width = 0.0f;
    float stipplePeriod = 0.0f;
    float stippleLength = 0.0f;
};

// The point at angle a is center + (radius.x sin a, radius.y cos a): 0 is the
// lowest point, pi/2 the rightmost.
struct Arc
{
    QColor color;
    float width = 0.0f;
    QVector2D center;
    QVector2D radius;
    int z = 0;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
};

struct Spline
{
    QColor color;
    QVector<QVector2D> points;
    int z = 0;
    float width = 0.0f;
};

struct Polygon
{
    QColor lineColor;
    QColor fillColor;
    PolygonGeometry geometry;
    int z = 0;
    float width = 0.0f;
    float stipplePeriod = 0.0f;
    float stippleLength = 0.0f;
};

} // namespace Shapes
