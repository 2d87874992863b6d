/*
 * Draws the shape lists of a scene graph node with raw OpenGL, using four programs: lines, fills,
 * arcs and splines. The constructor builds each program and records its vertex layout in a vertex
 * array object. render() then sorts the shapes by z, packs each layer into float arrays and
 * uploads them just before drawing. A program that fails to build switches off its own kind of
 * drawing, while the others go on. Construction, rendering and destruction all need a current
 * OpenGL context.
 */
#include "shapes/shapesrendererbackend.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <map>

namespace {

// One shader input within an interleaved vertex: size is its number of floats, and divisor is 0
// for a value per vertex or 1 for a value per instance.
struct SAttribute
{
    const char* name = nullptr;
    int offset = 0; // in floats
    int size = 0;
    int divisor = 0;
};

// Builds one program; a failure gives the two warnings and an unusable program.
bool buildProgram(QOpenGLShaderProgram& program, const Shapes::ShapesRendererBackend::ProgramFiles& files)
{
    // The first stage that fails stops the rest, so the log printed below belongs to that stage.
    // The geometry stage is optional.
    bool ok = program.addShaderFromSourceFile(QOpenGLShader::Vertex, files.vertex);
    if (ok && !files.geometry.isEmpty())
        ok = program.addShaderFromSourceFile(QOpenGLShader::Geometry, files.geometry);
    if (ok)
        ok = program.addShaderFromSourceFile(QOpenGLShader::Fragment, files.fragment);
    if (ok)
        ok = program.link();
    if (!ok) {
        qWarning() << "Failed to compile Shader program:";
        qWarning().noquote() << program.log();
    }
    return ok;
}

// Expects the target vertex array object to be bound, since that is what records the pointers and
// divisors. Offsets and stride are given in floats and turned into bytes: the line colour at
// offset 5 with stride 9 becomes byte 20 of 36.
void setAttributes(QOpenGLShaderProgram& program, QOpenGLBuffer& buffer, int strideFloats,
                   std::initializer_list<SAttribute> attributes)
{
    if (!program.isLinked())
        return; // it draws nothing
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    // Each attribute pointer remembers the buffer bound when it is set, so binding comes first.
    buffer.bind();
    for (const SAttribute& a : attributes) {
        const int location = program.attributeLocation(a.name);
        // The linker drops inputs the shader does not use; those have no location and are skipped.
        if (location < 0)
            continue;
        program.enableAttributeArray(location);
        program.setAttributeBuffer(location, GL_FLOAT, int(a.offset * sizeof(float)), a.size,
                                   int(strideFloats * sizeof(float)));
        gl->glVertexAttribDivisor(GLuint(location), GLuint(a.divisor));
    }
}

void upload(QOpenGLBuffer& buffer, const QVector<float>& data)
{
    buffer.bind();
    // Replaces the contents but keeps the buffer object, so the pointers recorded in the vertex
    // arrays stay valid. An upload therefore needs no new attribute setup.
    buffer.allocate(data.constData(), int(data.size() * sizeof(float)));
}

void appendColor(QVector<float>& data, const QColor& c)
{
    data << float(c.redF()) << float(c.greenF()) << float(c.blueF()) << float(c.alphaF());
}

void appendLineVertex(QVector<float>& data, const QVector2D& p, float period, float length, float width,
                      const QColor& color)
{
    // Nine floats with the colour, in the order the constructor declares for the line program. The
    // dash is cut to its period: period 10 with length 14 is stored as 10 and 10.
    data << p.x() << p.y() << period << qMin(period, length) << width;
    appendColor(data, color);
}

// The shapes of one z value. The pointers lead into the node's lists, so they hold only while
// those lists stay unchanged, which is the span of one render().
struct SLayer
{
    QVector<const Shapes::Line*> lines;
    QVector<const Shapes::Rectangle*> rectangles;
    QVector<const Shapes::Arc*> arcs;
    QVector<const Shapes::Spline*> splines;
    QVector<const Shapes::Polygon*> polygons;
};

} // namespace

// The position counts: the constructor takes entry 0 for lines, 1 for fills, 2 for arcs and 3 for
// splines.
Shapes::ShapesRendererBackend::ProgramSet Shapes::ShapesRendererBackend::defaultPrograms()
{
    return {{
        {QStringLiteral(":/shaders/lines.vert"), QStringLiteral(":/shaders/lines.geom"), QStringLiteral(":/shaders/stipple.frag")},
        {QStringLiteral(":/shaders/rectangles.vert"), QString(), QStringLiteral(":/shaders/color.frag")},
        {QStringLiteral(":/shaders/ellipses.vert"), QStringLiteral(":/shaders/ellipses.geom"), QStringLiteral(":/shaders/color.frag")},
        {QStringLiteral(":/shaders/splines.vert"), QStringLiteral(":/shaders/splines.geom"), QStringLiteral(":/shaders/color.frag")},
    }};
}

Shapes::ShapesRendererBackend::ShapesRendererBackend(const ProgramSet& programs)
{
    for (QOpenGLBuffer* buffer : {&m_lineBuffer, &m_fillBuffer, &m_angleBuffer, &m_ellipseInstanceBuffer, &m_splineBuffer}) {
        buffer->create();
        buffer->setUsagePattern(QOpenGLBuffer::StreamDraw);
    }

    m_lineReady = buildProgram(m_lineProgram, programs[0]);
    m_lineArray.create();
    m_lineArray.bind();
    setAttributes(m_lineProgram, m_lineBuffer, 9,
                  {{"vertex", 0, 2, 0}, {"stipple", 2, 2, 0}, {"width", 4, 1, 0}, {"color", 5, 4, 0}});
    m_lineArray.release();

    m_fillReady = buildProgram(m_fillProgram, programs[1]);
    m_fillArray.create();
    m_fillArray.bind();
    setAttributes(m_fillProgram, m_fillBuffer, 6, {{"vertex", 0, 2, 0}, {"color", 2, 4, 0}});
    m_fillArray.release();

    m_ellipseReady = buildProgram(m_ellipseProgram, programs[2]);
    m_ellipseArray.create();
    m_ellipseArray.bind();
    // Relative positions along an arc, shared by all arcs. Entry 1 is 0 and entry 98 is 97/97 = 1,
    // the two ends; entries 0 and 99 lie one step outside, at -1/97 and 98/97. A line strip with
    // adjacency uses its outer vertices as neighbours only, so 100 vertices draw 97 segments.
    QVector<float> angles(100);
    for (int i = 0; i < angles.size(); ++i)
        angles[i] = float(i - 1) / 97.0f;
    upload(m_angleBuffer, angles);
    // Two buffers feed this array: the angle advances with each vertex, while the eleven floats of
    // an arc advance with each instance.
    setAttributes(m_ellipseProgram, m_angleBuffer, 1, {{"relAngle", 0, 1, 0}});
    setAttributes(m_ellipseProgram, m_ellipseInstanceBuffer, 11,
                  {{"center", 0, 2, 1}, {"radius", 2, 2, 1}, {"startAngle", 4, 1, 1}, {"endAngle", 5, 1, 1},
                   {"width", 6, 1, 1}, {"color", 7, 4, 1}});
    m_ellipseArray.release();

    m_splineReady = buildProgram(m_splineProgram, programs[3]);
    m_splineArray.create();
    m_splineArray.bind();
    setAttributes(m_splineProgram, m_splineBuffer, 7, {{"vertex", 0, 2, 0}, {"width", 2, 1, 0}, {"color", 3, 4, 0}});
    m_splineArray.release();
}

Shapes::ShapesRendererBackend::~ShapesRendererBackend()
{
    m_lineArray.destroy();
    m_fillArray.destroy();
    m_ellipseArray.destroy();
    m_splineArray.destroy();
    for (QOpenGLBuffer* buffer : {&m_lineBuffer, &m_fillBuffer, &m_angleBuffer, &m_ellipseInstanceBuffer, &m_splineBuffer})
        buffer->destroy();
    m_lineProgram.removeAllShaders();
    m_fillProgram.removeAllShaders();
    m_ellipseProgram.removeAllShaders();
    m_splineProgram.removeAllShaders();
}

// Names the states render() may alter for clipping, so that the scene graph sets them up again
// afterwards.
QSGRenderNode::StateFlags Shapes::ShapesRendererBackend::changedStates() const
{
    return StencilState | ScissorState;
}

void Shapes::ShapesRendererBackend::render(const RenderState* state)
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    // A clip list means that an item above clips this node. The tests it relies on have to be on,
    // or shapes would show outside that item.
    if (clipList()) {
        if (state->scissorEnabled())
            gl->glEnable(GL_SCISSOR_TEST);
        if (state->stencilEnabled())
            gl->glEnable(GL_STENCIL_TEST);
    }
    // The draws below bind their own vertex arrays, so the binding found here is put back at the
    // end for whatever the scene graph draws next.
    GLint savedArray = 0;
    gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &savedArray);

    // Read from right to left: item coordinates go through the node's matrix first, then through
    // the projection.
    const QMatrix4x4 mvp = *state->projectionMatrix() * *matrix();
    if (m_fillReady) {
        m_fillProgram.bind();
        m_fillProgram.setUniformValue("mvp", mvp);
    }
    // Uniform values stay with their program, so setting them once before the loop serves every
    // layer. Fills have no width and get no pixelScale.
    for (auto [ready, program] : {std::pair<bool, QOpenGLShaderProgram*>{m_lineReady, &m_lineProgram},
                                  {m_splineReady, &m_splineProgram},
                                  {m_ellipseReady, &m_ellipseProgram}}) {
        if (!ready)
            continue;
        program->bind();
        program->setUniformValue("mvp", mvp);
        program->setUniformValue("pixelScale", pixelScale);
    }

    // The map runs through z in ascending order, so higher layers cover lower ones. Within a layer
    // the kinds have a fixed order, whatever order they were added in: fills, arcs, lines with
    // polygon outlines, then splines. Shapes of the same kind keep the order of their list.
    std::map<int, SLayer> layers;
    // qAsConst matters: the list may be shared with the item, and a loop over a non-const list
    // would detach it and copy all shapes.
    for (const Line& l : qAsConst(lines))
        layers[l.z].lines << &l;
    for (const Rectangle& r : qAsConst(rectangles))
        layers[r.z].rectangles << &r;
    for (const Arc& a : qAsConst(arcs))
        layers[a.z].arcs << &a;
    for (const Spline& s : qAsConst(splines))
        layers[s.z].splines << &s;
    for (const Polygon& p : qAsConst(polygons))
        layers[p.z].polygons << &p;

    // Reused for every upload; resize(0) keeps its memory from one layer to the next.
    QVector<float> data;
    for (const auto& entry : layers) {
        const SLayer& layer = entry.second;
        if (m_fillReady && (!layer.rectangles.isEmpty() || !layer.polygons.isEmpty())) {
            data.resize(0);
            const auto vertex = [&data](float x, float y, const QColor& c) {
                data << x << y;
                appendColor(data, c);
            };
            for (const Rectangle* r : layer.rectangles) {
                const float x1 = r->p1.x(), y1 = r->p1.y(), x2 = r->p2.x(), y2 = r->p2.y();
                // Two triangles that share the diagonal from (x1, y1) to (x2, y2).
                vertex(x1, y1, r->fillColor);
                vertex(x1, y2, r->fillColor);
                vertex(x2, y2, r->fillColor);
                vertex(x2, y2, r->fillColor);
                vertex(x2, y1, r->fillColor);
                vertex(x1, y1, r->fillColor);
            }
            for (const Polygon* p : layer.polygons) {
                const QVector<QVector2D>& points = p->geometry.points;
                for (quint32 index : p->geometry.indices) {
                    if (int(index) < points.size())
                        vertex(points[int(index)].x(), points[int(index)].y(), p->fillColor);
                }
            }
            upload(m_fillBuffer, data);
            m_fillProgram.bind();
            m_fillArray.bind();
            // Six floats make a vertex, so one rectangle has 36 floats and draws 6 vertices.
            // Polygons without triangles add nothing here.
            gl->glDrawArrays(GL_TRIANGLES, 0, data.size() / 6);
        }
        if (m_ellipseReady && !layer.arcs.isEmpty()) {
            data.resize(0);
            for (const Arc* a : layer.arcs) {
                // The order has to match the instance attributes declared in the constructor,
                // eleven floats with the colour.
                data << a->center.x() << a->center.y() << a->radius.x() << a->radius.y() << a->startAngle << a->endAngle
                     << a->width;
                appendColor(data, a->color);
            }
            upload(m_ellipseInstanceBuffer, data);
            m_ellipseProgram.bind();
            m_ellipseArray.bind();
            // One instance per arc; the vertex count of 100 has to equal the size of the angle
            // buffer.
            gl->glDrawArraysInstanced(GL_LINE_STRIP_ADJACENCY, 0, 100, layer.arcs.size());
        }
        if (m_lineReady && (!layer.lines.isEmpty() || !layer.polygons.isEmpty())) {
            data.resize(0);
            for (const Line* l : layer.lines) {
                appendLineVertex(data, l->p1, l->stipplePeriod, l->stippleLength, l->width, l->color);
                appendLineVertex(data, l->p2, l->stipplePeriod, l->stippleLength, l->width, l->color);
            }
            // The outline comes from the points, not the triangles, so a polygon that could not be
            // triangulated still gets its outline.
            for (const Polygon* p : layer.polygons) {
                const QVector<QVector2D>& points = p->geometry.points;
                if (points.size() < 3)
                    continue;
                for (int i = 0; i < points.size(); ++i) {
                    appendLineVertex(data, points[i], p->stipplePeriod, p->stippleLength, p->width, p->lineColor);
                    // The modulo joins the last point to the first. A triangle gives 3 edges, thus
                    // 6 vertices or 54 floats, and 54 / 9 = 6 are drawn.
                    appendLineVertex(data, points[(i + 1) % points.size()], p->stipplePeriod, p->stippleLength,
                                     p->width, p->lineColor);
                }
            }
            upload(m_lineBuffer, data);
            m_lineProgram.bind();
            m_lineArray.bind();
            gl->glDrawArrays(GL_LINES, 0, data.size() / 9);
        }
        if (m_splineReady && !layer.splines.isEmpty()) {
            m_splineProgram.bind();
            m_splineArray.bind();
            // Each spline needs its own upload and draw call, because a single strip would connect
            // one spline to the next.
            for (const Spline* s : layer.splines) {
                if (s->points.size() < 2)
                    continue;
                data.resize(0);
                const auto vertex = [&data, s](const QVector2D& p) {
                    data << p.x() << p.y() << s->width;
                    appendColor(data, s->color);
                };
                // The end points go in twice, to serve as the neighbours that a strip with
                // adjacency expects at both ends. Three points become 5 vertices and draw 2
                // segments; without the repeats the first and last segment would be missing.
                vertex(s->points.first());
                for (const QVector2D& p : s->points)
                    vertex(p);
                vertex(s->points.last());
                upload(m_splineBuffer, data);
                gl->glDrawArrays(GL_LINE_STRIP_ADJACENCY, 0, s->points.size() + 2);
            }
        }
    }
    gl->glBindVertexArray(GLuint(savedArray));
}
