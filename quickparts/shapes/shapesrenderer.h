#pragma once
// The item every vector drawing of the module goes through. A client clears
// it and adds the shapes of its current picture; the render node draws them
// layer by layer. pixelScale (1 / the client's zoom) keeps widths and dashes
// constant on screen.

#include "quickparts_global.h"
#include "shapes/shapes.h"

#include <QQuickItem>

namespace Shapes {

class QUICKPARTS_EXPORT ShapesRenderer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(float pixelScale READ pixelScale WRITE setPixelScale NOTIFY pixelScaleChanged)
public:
    explicit ShapesRenderer(QQuickItem* parent = nullptr);
    ~ShapesRenderer() override;

    void addLine(const Line& line);
    // The fill when its alpha is above 0, the outline as four lines just inside.
    void addRectangle(const Rectangle& rectangle);
    void addArc(const Arc& arc);
    void addSpline(const Spline& spline);
    void addPolygon(const Polygon& polygon);
    // Empties every list, keeping its capacity, and schedules a repaint.
    void clear();

    float pixelScale() const { return m_pixelScale; }
    void setPixelScale(float pixelScale);

    // The shapes added since the last clear.
    const QVector<Line>& lines() const { return m_lines; }
    const QVector<Rectangle>& rectangles() const { return m_rectangles; }
    const QVector<Arc>& arcs() const { return m_arcs; }
    const QVector<Spline>& splines() const { return m_splines; }
    const QVector<Polygon>& polygons() const { return m_polygons; }

signals:
    void pixelScaleChanged(float pixelScale);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QVector<Line> m_lines;
    QVector<Rectangle> m_rectangles;
    QVector<Arc> m_arcs;
    QVector<Spline> m_splines;
    QVector<Polygon> m_polygons;
    float m_pixelScale = 1.0f;
};

} // namespace Shapes
