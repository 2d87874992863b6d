#pragma once
// A mesh whose geometry carries a second position attribute,
// "morphPosition", copied from a target mesh of the same vertex count.

#include "mesh/transformedmesh.h"

#include <QMetaObject>
#include <QUrl>

class QUICKPARTS_EXPORT MorphMesh : public TransformedMesh
{
    Q_OBJECT
    Q_PROPERTY(QUrl morphSource READ morphSource WRITE setMorphSource NOTIFY morphSourceChanged)
public:
    explicit MorphMesh(Qt3DCore::QNode* parent = nullptr);

    QUrl morphSource() const { return m_morphSource; }
    void setMorphSource(const QUrl& source);
    // The inner mesh that loads the morph source, or none.
    Qt3DRender::QMesh* morphTarget() const { return m_target; }

signals:
    void morphSourceChanged(QUrl morphSource);

public slots:
    void anyGeometryChanged();

private:
    void connectGeometry();
    void disconnectGeometry();

    QUrl m_morphSource;
    Qt3DRender::QMesh* m_target = nullptr;
    QMetaObject::Connection m_baseConnection;
    QMetaObject::Connection m_targetConnection;
};
