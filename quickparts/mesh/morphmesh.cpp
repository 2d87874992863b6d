/*
 * Copies the vertex positions of a second, inner mesh into this mesh's geometry as an extra
 * attribute. Setting the source creates the inner mesh and listens to both meshes; whichever
 * geometry arrives last finds the other one ready and does the merge. Each merge replaces the
 * earlier copy and then frames the mesh again.
 */
#include "mesh/morphmesh.h"

#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QGeometry>

#include <QDebug>

namespace {
const QString kMorphPosition = QStringLiteral("morphPosition");
}

MorphMesh::MorphMesh(Qt3DCore::QNode* parent)
    : TransformedMesh(parent)
{
}

void MorphMesh::setMorphSource(const QUrl& source)
{
    if (source == m_morphSource)
        return;
    m_morphSource = source;
    emit morphSourceChanged(source);
    // The old links go first, since connectGeometry would otherwise add a second one to the base
    // mesh.
    disconnectGeometry();
    delete m_target;
    m_target = new Qt3DRender::QMesh(this);
    m_target->setSource(source);
    connectGeometry();
}

// First called from setMorphSource, so a mesh without a morph source does not react to its own
// geometry.
void MorphMesh::connectGeometry()
{
    m_baseConnection = connect(this, &Qt3DRender::QGeometryRenderer::geometryChanged, this, &MorphMesh::anyGeometryChanged);
    if (m_target)
        m_targetConnection = connect(m_target, &Qt3DRender::QGeometryRenderer::geometryChanged, this, &MorphMesh::anyGeometryChanged);
}

void MorphMesh::disconnectGeometry()
{
    disconnect(m_baseConnection);
    disconnect(m_targetConnection);
}

void MorphMesh::anyGeometryChanged()
{
    Qt3DRender::QGeometry* base = geometry();
    Qt3DRender::QGeometry* target = m_target ? m_target->geometry() : nullptr;
    // The meshes load independently; until both have attributes there is nothing to pair, and the
    // later signal tries again.
    if (!base || !target || base->attributes().isEmpty() || target->attributes().isEmpty())
        return;
    const QString position = Qt3DRender::QAttribute::defaultPositionAttributeName();
    Qt3DRender::QAttribute* basePositions = findAttribute(base, position);
    if (!basePositions) {
        qWarning() << "Base positions not found!";
        return;
    }
    Qt3DRender::QAttribute* targetPositions = findAttribute(target, position);
    if (!targetPositions) {
        qWarning() << "Morph target positions not found!";
        return;
    }
    // Vertices are paired by index, so differing counts cannot be matched.
    if (basePositions->count() != targetPositions->count()) {
        qWarning() << "Base and morph target vertex count are not the same!";
        return;
    }
    const QVector<Qt3DRender::QAttribute*> attributes = base->attributes();
    for (int i = attributes.size() - 1; i >= 0; --i) {
        if (attributes.at(i)->name() == kMorphPosition) {
            // removeAttribute only detaches, so the old copy is deleted here. Left in place, it
            // would share its name with the new one.
            base->removeAttribute(attributes.at(i));
            delete attributes.at(i);
        }
    }
    auto* buffer = new Qt3DRender::QBuffer();
    // The whole buffer is taken over, which is why the target's offset and stride stay valid for
    // the copy even when its data is interleaved.
    if (targetPositions->buffer())
        buffer->setData(targetPositions->buffer()->data());
    auto* copy = new Qt3DRender::QAttribute(buffer, kMorphPosition, targetPositions->vertexBaseType(),
                                            targetPositions->vertexSize(), targetPositions->count(),
                                            targetPositions->byteOffset(), targetPositions->byteStride());
    copy->setAttributeType(Qt3DRender::QAttribute::VertexAttribute);
    // The links are cut during the change, so a geometry signal set off by it cannot re-enter this
    // slot.
    disconnectGeometry();
    base->addAttribute(copy);
    connectGeometry();
    frameAll();
}
