#pragma once
// Render node of the shape renderer: draws its copies of the item's shape
// lists with four OpenGL programs (dashed lines, fills, instanced arcs,
// Catmull-Rom splines), layer by layer in ascending z. Lives on the render
// thread; needs OpenGL 3.2 or a compatibility context that offers GLSL 150.

#include "quickparts_global.h"
#include "shapes/shapes.h"

#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QSGRenderNode>

namespace Shapes {

class QUICKPARTS_EXPORT ShapesRendererBackend : public QSGRenderNode
{
public:
    // Shader files of one program; an empty geometry path means no geometry stage.
    struct ProgramFiles
    {
        QString vertex;
        QString geometry;
        QString fragment;
    };
    // Line, fill, ellipse and spline programs, in this order.
    using ProgramSet = std::array<ProgramFiles, 4>;
    static ProgramSet defaultPrograms();

    explicit ShapesRendererBackend(const ProgramSet& programs = defaultPrograms());
    ~ShapesRendererBackend() override;

    StateFlags changedStates() const override;
    void render(const RenderState* state) override;

    // Written by the item while the GUI thread is blocked.
    float pixelScale = 1.0f;
    QVector<Line> lines;
    QVector<Rectangle> rectangles;
    QVector<Arc> arcs;
    QVector<Spline> splines;
    QVector<Polygon> polygons;

private:
    QOpenGLBuffer m_lineBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLVertexArrayObject m_lineArray;
    QOpenGLShaderProgram m_lineProgram;
    QOpenGLBuffer m_fillBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLVertexArrayObject m_fillArray;
    QOpenGLShaderProgram m_fillProgram;
    QOpenGLVertexArrayObject m_ellipseArray;
    QOpenGLBuffer m_angleBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_ellipseInstanceBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLShaderProgram m_ellipseProgram;
    QOpenGLBuffer m_splineBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLVertexArrayObject m_splineArray;
    QOpenGLShaderProgram m_splineProgram;
    bool m_lineReady = false;
    bool m_fillReady = false;
    bool m_ellipseReady = false;
    bool m_splineReady = false;
};

} // namespace Shapes
