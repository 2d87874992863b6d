/*
 * Measures a mesh's bounding box from its raw vertex buffer and derives a centre and a scale from
 * it. frameAll finds the position attribute, walks its vertices with the component readers and
 * stores the results through the notifying setters. SimpleMesh runs it whenever its geometry
 * changes; other subclasses have to call it themselves.
 */
#include "mesh/transformedmesh.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QDebug>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Copies the bytes instead of casting the pointer, because an offset or stride need not align the
// value for its type.
template <typename T>
float component(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return float(value);
}

// Size in bytes, or 0 for a type that readComponent cannot decode; frameAll gives up on 0.
int componentSize(Qt3DRender::QAttribute::VertexBaseType type)
{
    using A = Qt3DRender::QAttribute;
    switch (type) {
    case A::Byte:
    case A::UnsignedByte:
        return 1;
    case A::Short:
    case A::UnsignedShort:
        return 2;
    case A::Int:
    case A::UnsignedInt:
    case A::Float:
        return 4;
    case A::Double:
        return 8;
    default:
        return 0;
    }
}

// Integers are converted at face value, not normalised: an unsigned byte of 255 reads as 255.0.
float readComponent(Qt3DRender::QAttribute::VertexBaseType type, const char* at)
{
    using A = Qt3DRender::QAttribute;
    switch (type) {
    case A::Byte:
        return component<qint8>(at);
    case A::UnsignedByte:
        return component<quint8>(at);
    case A::Short:
        return component<qint16>(at);
    case A::UnsignedShort:
        return component<quint16>(at);
    case A::Int:
        return component<qint32>(at);
    case A::UnsignedInt:
        return component<quint32>(at);
    case A::Float:
        return component<float>(at);
    case A::Double:
        return component<double>(at);
    default:
        return 0.0f;
    }
}

} // namespace

TransformedMesh::TransformedMesh(Qt3DCore::QNode* parent)
    : Qt3DRender::QMesh(parent)
{
}

void TransformedMesh::setCenter(const QVector3D& center)
{
    // Compared exactly, so even a tiny shift is stored and signalled.
    if (center.x() == m_center.x() && center.y() == m_center.y() && center.z() == m_center.z())
        return;
    m_center = center;
    emit centerChanged(center);
}

void TransformedMesh::setScale(double scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    emit scaleChanged(scale);
}

Qt3DRender::QAttribute* TransformedMesh::findAttribute(Qt3DRender::QGeometry* geometry, const QString& name)
{
    if (!geometry)
        return nullptr;
    for (Qt3DRender::QAttribute* attribute : geometry->attributes()) {
        if (attribute->name() == name)
            return attribute;
    }
    return nullptr;
}

void TransformedMesh::frameAll()
{
    Qt3DRender::QGeometry* g = geometry();
    if (!g || g->attributes().isEmpty())
        return;
    Qt3DRender::QAttribute* positions = findAttribute(g, Qt3DRender::QAttribute::defaultPositionAttributeName());
    if (!positions) {
        qWarning() << "Base positions not found!";
        return;
    }
    if (positions->vertexSize() != 3)
        return;
    const auto type = positions->vertexBaseType();
    if (type == Qt3DRender::QAttribute::HalfFloat) {
        qWarning() << "Couldn't frame all. 'HalfFloat' not supported.";
        return;
    }
    const int size = componentSize(type);
    if (size == 0 || !positions->buffer())
        return;
    const QByteArray data = positions->buffer()->data();
    // A stride of 0 means tightly packed vertices: three floats then take 12 bytes.
    const qsizetype stride = positions->byteStride() ? qsizetype(positions->byteStride()) : qsizetype(3 * size);
    float lo[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::infinity()};
    // Starting from inverted infinities lets the first vertex set both bounds.
    float hi[3] = {-lo[0], -lo[1], -lo[2]};
    qsizetype read = 0;
    for (uint i = 0; i < positions->count(); ++i) {
        const qsizetype at = qsizetype(positions->byteOffset()) + qsizetype(i) * stride;
        // A buffer shorter than the attribute claims: frame what is there.
        if (at + 3 * size > data.size())
            break;
        for (int c = 0; c < 3; ++c) {
            const float v = readComponent(type, data.constData() + at + c * size);
            // A NaN component fails both comparisons and leaves the bounds as they were.
            lo[c] = std::min(lo[c], v);
            hi[c] = std::max(hi[c], v);
        }
        ++read;
    }
    // With no vertex read the bounds are still infinite and would give a meaningless centre.
    if (read == 0)
        return;
    // Stored before the height is checked, so a flat mesh gets a new centre while its scale stays
    // as it was.
    setCenter(QVector3D((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2));
    const double height = double(hi[1]) - double(lo[1]);
    // Written as a negation so that a NaN height is turned away too, along with zero, which would
    // divide by zero below.
    if (!(height > 0.0)) {
        qWarning() << "Couldn't frame all. The mesh has no height.";
        return;
    }
    // Only the y extent counts: a mesh from y = -1 to y = 3 has height 4 and gets the scale 0.25.
    setScale(1.0 / height);
}

SimpleMesh::SimpleMesh(Qt3DCore::QNode* parent)
    : TransformedMesh(parent)
{
    connect(this, &Qt3DRender::QGeometryRenderer::geometryChanged, this, [this] { frameAll(); });
}
