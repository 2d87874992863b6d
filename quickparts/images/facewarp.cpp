/*
 * Keeps a textured triangle mesh in step with an item's properties. The item's setters store the
 * value, raise a dirty flag where one is needed and ask for an update; updatePaintNode then hands
 * the changes to the node during scene graph synchronisation and rebuilds the mesh at most once
 * per call. Before a frame is drawn, preprocess fetches the current texture and attaches or
 * detaches the drawable child node. The material carries texture and factor to the shader. Moving
 * only the current key points rewrites vertex data without a new triangulation.
 */
#include "images/facewarp.h"

#include "images/delaunay.h"

#include <QDebug>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSGDynamicTexture>
#include <QSGTexture>
#include <QSGTextureProvider>

namespace {

// One mesh corner as it lies in the vertex buffer. The field order must match the attribute array
// in attributeSet(), since the scene graph derives each offset by adding up the sizes before it:
// 0, 8 and 16 bytes.
struct Vertex
{
    float originalX = 0.0f, originalY = 0.0f;
    float u = 0.0f, v = 0.0f;
    float currentX = 0.0f, currentY = 0.0f;
};
// Padding or an added field would make the stride disagree with the attributes.
static_assert(sizeof(Vertex) == 24, "three pairs of floats per vertex");

const QSGGeometry::AttributeSet& attributeSet()
{
    // The first number is the shader location, which is an index into attributeNames(), so the
    // array order (memory layout) and the locations differ on purpose: location 1 comes first in
    // memory and is originalKeypoint.
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 2, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, int(sizeof(Vertex)), attributes};
    return set;
}

// Read once per process; empty when the resource cannot be opened.
QByteArray shaderText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Texture coordinates come from the original position, so a vertex keeps its piece of the picture
// wherever its current position goes. With a rectangle at x = 10 of width 200, an original x of 60
// gives u = 0.25.
void writeVertex(Vertex& vertex, const QVector2D& original, const QVector2D& current, const QRectF& rect)
{
    vertex.originalX = original.x();
    vertex.originalY = original.y();
    // An empty rectangle would otherwise cause a division by zero.
    vertex.u = rect.width() != 0 ? float((original.x() - rect.x()) / rect.width()) : 0.0f;
    vertex.v = rect.height() != 0 ? float((original.y() - rect.y()) / rect.height()) : 0.0f;
    vertex.currentX = current.x();
    vertex.currentY = current.y();
}

// The tolerance is relative, so a value moving from exactly 0 to anything else counts as a change.
bool sameRect(const QRectF& a, const QRectF& b)
{
    return qFuzzyCompare(a.x(), b.x()) && qFuzzyCompare(a.y(), b.y()) && qFuzzyCompare(a.width(), b.width())
        && qFuzzyCompare(a.height(), b.height());
}

} // namespace

namespace Images {

// ---- material -------------------------------------------------------------

FaceWarpMaterial::FaceWarpMaterial() { setFlag(Blending); }

QSGMaterialType* FaceWarpMaterial::type() const
{
    // The address is what identifies the material type to the renderer, so it must be one object
    // shared by all instances.
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader* FaceWarpMaterial::createShader() const { return new FaceWarpShader; }

// The renderer compares materials of the same type() only, which makes the cast valid. Returning 0
// means two nodes may be drawn with the same state, so anything that updateState reads from the
// material has to take part here.
int FaceWarpMaterial::compare(const QSGMaterial* other) const
{
    const auto* that = static_cast<const FaceWarpMaterial*>(other);
    if (m_state.texture != that->m_state.texture)
        return m_state.texture < that->m_state.texture ? -1 : 1;
    if (m_state.warpFactor != that->m_state.warpFactor)
        return m_state.warpFactor < that->m_state.warpFactor ? -1 : 1;
    return 0;
}

FaceWarpShader::~FaceWarpShader() = default;

const char* FaceWarpShader::vertexShader() const
{
    // Static because the returned pointer must stay valid after the call.
    static const QByteArray text = shaderText(QStringLiteral(":/shaders/facewarp.vert"));
    return text.constData();
}

const char* FaceWarpShader::fragmentShader() const
{
    static const QByteArray text = shaderText(QStringLiteral(":/shaders/facewarp.frag"));
    return text.constData();
}

char const* const* FaceWarpShader::attributeNames() const
{
    // The position in this list is the attribute location, and the null entry ends it.
    static const char* const names[] = {"qt_MultiTexCoord0", "originalKeypoint", "currentKeypoint", nullptr};
    return names;
}

void FaceWarpShader::initialize()
{
    m_matrix = program()->uniformLocation("qt_Matrix");
    m_opacity = program()->uniformLocation("qt_Opacity");
    m_warpFactor = program()->uniformLocation("warpFactor");
    // The sampler reads texture unit 0, the unit that updateState binds to.
    program()->setUniformValue("source", 0);
}

// Matrix and opacity are uploaded only when the renderer reports them changed; the texture and the
// factor belong to the material and are set on every call.
void FaceWarpShader::updateState(const RenderState& state, QSGMaterial* newMaterial, QSGMaterial*)
{
    if (state.isMatrixDirty())
        program()->setUniformValue(m_matrix, state.combinedMatrix());
    if (state.isOpacityDirty())
        program()->setUniformValue(m_opacity, state.opacity());
    const FaceWarpState* current = static_cast<FaceWarpMaterial*>(newMaterial)->state();
    if (current->texture) {
        QOpenGLContext::currentContext()->functions()->glActiveTexture(GL_TEXTURE0);
        current->texture->bind();
    }
    program()->setUniformValue(m_warpFactor, float(current->warpFactor));
}

// ---- node -----------------------------------------------------------------

FaceWarpNode::FaceWarpNode(QSGTextureProvider* provider)
    : m_provider(provider)
    , m_material(new FaceWarpMaterial) // the geometry node owns it
    , m_geometry(attributeSet(), 0, 0, QSGGeometry::UnsignedIntType)
{
    // Without this flag the renderer would not call preprocess().
    setFlag(UsePreprocess);
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    // The child is a member of this object, so the tree must not delete it along with its parent.
    m_geometryNode.setFlag(QSGNode::OwnedByParent, false);
    m_geometryNode.setGeometry(&m_geometry);
    m_geometryNode.setMaterial(m_material);
    // The material is on the heap and goes with the geometry node; the geometry is a member and
    // gets no such flag.
    m_geometryNode.setFlag(QSGNode::OwnsMaterial);
    // A direct connection marks the node during the emit itself instead of waiting for an event
    // loop.
    if (m_provider)
        connect(m_provider, &QSGTextureProvider::textureChanged, this, &FaceWarpNode::markMaterialDirty,
                Qt::DirectConnection);
}

FaceWarpNode::~FaceWarpNode()
{
    // The child is attached only while there is a texture, and removeChildNode requires an actual
    // child.
    if (m_geometryNode.parent() == this)
        removeChildNode(&m_geometryNode);
}

void FaceWarpNode::markMaterialDirty()
{
    markDirty(QSGNode::DirtyMaterial);
    m_geometryNode.markDirty(QSGNode::DirtyMaterial);
}

void FaceWarpNode::setRect(const QRectF& rect)
{
    if (sameRect(rect, m_rect))
        return;
    m_rect = rect;
    m_meshDirty = true;
}

void FaceWarpNode::setOriginalKeypoints(const QVector<QVector2D>& points)
{
    if (points == m_originalKeypoints)
        return;
    m_originalKeypoints = points;
    m_meshDirty = true;
}

// With unchanged validity only the current positions are rewritten, as the triangles depend on the
// originals alone. Going from five to six points against five originals makes the pair invalid, so
// the mesh is rebuilt as a plain quad.
void FaceWarpNode::setKeypoints(const QVector<QVector2D>& points)
{
    const bool wasValid = pairValid();
    m_keypoints = points;
    if (pairValid() != wasValid)
        m_meshDirty = true;
    // A pending rebuild will write these positions anyway, and the old buffer may have another
    // size.
    if (!m_meshDirty && pairValid())
        updateCurrentPositions();
}

// The factor is a uniform, so the vertices stay untouched.
void FaceWarpNode::setWarpFactor(double factor)
{
    if (m_material->state()->warpFactor == factor)
        return;
    m_material->state()->warpFactor = factor;
    m_geometryNode.markDirty(QSGNode::DirtyMaterial);
}

// The lists are matched by index, so they are usable only when non-empty and equally long.
bool FaceWarpNode::pairValid() const
{
    return !m_originalKeypoints.isEmpty() && m_originalKeypoints.size() == m_keypoints.size();
}

// Triangulates the original positions and stores both positions per vertex. The corners take
// vertices 0 to 3 and key point k takes 4 + k; with two key points the second is vertex 5 of six.
void FaceWarpNode::rebuildMesh()
{
    const QVector2D corners[4] = {
        QVector2D(float(m_rect.x()), float(m_rect.y())),
        QVector2D(float(m_rect.x() + m_rect.width()), float(m_rect.y())),
        QVector2D(float(m_rect.x()), float(m_rect.y() + m_rect.height())),
        QVector2D(float(m_rect.x() + m_rect.width()), float(m_rect.y() + m_rect.height())),
    };

    std::vector<std::uint32_t> triangles;
    if (pairValid()) {
        // The corners go in first, in the order of the corners array, so that the returned indices
        // fit the vertex buffer without translation.
        std::vector<double> coordinates = {m_rect.x(), m_rect.y(), m_rect.x() + m_rect.width(), m_rect.y(),
                                           m_rect.x(), m_rect.y() + m_rect.height(),
                                           m_rect.x() + m_rect.width(), m_rect.y() + m_rect.height()};
        coordinates.reserve(8 + 2 * std::size_t(m_originalKeypoints.size()));
        for (const QVector2D& point : qAsConst(m_originalKeypoints)) {
            coordinates.push_back(point.x());
            coordinates.push_back(point.y());
        }
        triangles = delaunayTriangles(coordinates);
    }

    if (!triangles.empty()) {
        // Allocating discards the old contents, so every vertex and index is written again. A
        // repeated key point still gets its vertex, though no triangle may refer to it.
        m_geometry.allocate(4 + m_originalKeypoints.size(), int(triangles.size()));
        std::copy(triangles.begin(), triangles.end(), m_geometry.indexDataAsUInt());
        auto* vertices = static_cast<Vertex*>(m_geometry.vertexData());
        // The corners have equal original and current positions and therefore stay in place.
        for (int i = 0; i < 4; ++i)
            writeVertex(vertices[i], corners[i], corners[i], m_rect);
        for (int k = 0; k < m_originalKeypoints.size(); ++k)
            writeVertex(vertices[4 + k], m_originalKeypoints.at(k), m_keypoints.at(k), m_rect);
    } else {
        // No key points, unequal counts, or no triangle (all points on one line).
        m_geometry.allocate(4, 6);
        auto* vertices = static_cast<Vertex*>(m_geometry.vertexData());
        for (int i = 0; i < 4; ++i)
            writeVertex(vertices[i], corners[i], corners[i], m_rect);
        // Two triangles sharing the diagonal from top right (1) to bottom left (2).
        const quint32 quad[6] = {0, 2, 1, 1, 3, 2};
        std::copy(quad, quad + 6, m_geometry.indexDataAsUInt());
    }
    m_geometryNode.markDirty(QSGNode::DirtyGeometry);
    m_meshBuilt = true;
}

void FaceWarpNode::updateCurrentPositions()
{
    // The fallback quad has four vertices: with five key points the count would have to be 9, so
    // the loop is skipped instead of writing past the buffer.
    if (!m_meshBuilt || m_geometry.vertexCount() != 4 + m_keypoints.size())
        return;
    auto* vertices = static_cast<Vertex*>(m_geometry.vertexData());
    for (int k = 0; k < m_keypoints.size(); ++k) {
        vertices[4 + k].currentX = m_keypoints.at(k).x();
        vertices[4 + k].currentY = m_keypoints.at(k).y();
    }
    m_geometryNode.markDirty(QSGNode::DirtyGeometry);
}

// Runs before each frame is rendered. The texture is asked for anew because the provider may
// replace it between frames without a new updatePaintNode call.
void FaceWarpNode::preprocess()
{
    QSGTexture* texture = m_provider ? m_provider->texture() : nullptr;
    if (m_material->state()->texture != texture) {
        m_material->state()->texture = texture;
        m_geometryNode.markDirty(QSGNode::DirtyMaterial);
    }
    // A layer's texture is dynamic and has to be brought up to date before the scene that samples
    // it is drawn.
    if (auto* dynamic = qobject_cast<QSGDynamicTexture*>(texture))
        dynamic->updateTexture();
    // Detaching the child while there is no texture keeps the mesh from being drawn without one.
    const bool attached = m_geometryNode.parent() == this;
    if (texture && !attached)
        appendChildNode(&m_geometryNode);
    else if (!texture && attached)
        removeChildNode(&m_geometryNode);
}

// ---- item -----------------------------------------------------------------

FaceWarp::FaceWarp(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag updatePaintNode would not be called.
    setFlag(ItemHasContents);
    setAntialiasing(false);
}

FaceWarp::~FaceWarp() = default;

void FaceWarp::setSource(QQuickItem* source)
{
    if (m_source == source)
        return;
    m_source = source;
    // The node is tied to one provider, so a new source means a new node, which needs both lists
    // again.
    m_sourceDirty = m_originalsDirty = m_keypointsDirty = true;
    update();
    emit sourceChanged(source);
}

void FaceWarp::setOriginalKeypoints(const QVector<QVector2D>& points)
{
    if (points == m_originalKeypoints)
        return;
    m_originalKeypoints = points;
    m_originalsDirty = true;
    update();
    emit originalKeypointsChanged(points);
}

void FaceWarp::setKeypoints(const QVector<QVector2D>& points)
{
    if (points == m_keypoints)
        return;
    m_keypoints = points;
    m_keypointsDirty = true;
    update();
    emit keypointsChanged(points);
}

void FaceWarp::setWarpFactor(double factor)
{
    if (qFuzzyCompare(factor, m_warpFactor))
        return;
    m_warpFactor = factor;
    emit warpFactorChanged(factor);
    update();
}

// Called while the GUI thread is blocked, which is why the item's members can be read here.
// Returning null after deleting the node makes the next call start with no old node, and so build
// a fresh one.
QSGNode* FaceWarp::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<FaceWarpNode*>(oldNode);
    if (!m_source || !m_source->isTextureProvider()) {
        qDebug() << "source is missing or not a texture provider";
        delete node;
        return nullptr;
    }
    QSGTextureProvider* provider = m_source->textureProvider();
    if (!provider) {
        qDebug() << "check that source has layers.enabled: true";
        delete node;
        return nullptr;
    }
    if (m_sourceDirty || !node) {
        delete node;
        m_sourceDirty = false;
        node = new FaceWarpNode(provider); // the scene graph takes it over
        // A new node has none of the lists yet.
        m_originalsDirty = m_keypointsDirty = true;
    }
    // The rectangle and the originals go in before the key points, so that setKeypoints sees
    // whether a rebuild is already due.
    node->setRect(boundingRect());
    node->setWarpFactor(m_warpFactor);
    if (m_originalsDirty) {
        node->setOriginalKeypoints(m_originalKeypoints);
        m_originalsDirty = false;
    }
    if (m_keypointsDirty) {
        node->setKeypoints(m_keypoints);
        m_keypointsDirty = false;
    }
    // Done last, so that several changes in one pass cost a single triangulation.
    if (node->meshDirty()) {
        node->rebuildMesh();
        node->clearMeshDirty();
    }
    return node;
}

} // namespace Images
