#pragma once
// Qt 3D meshes that know their bounding-box centre and the scale that gives
// them a height of one scene unit; SimpleMesh frames itself on every load.

#include "quickparts_global.h"

#include <Qt3DRender/QMesh>
#include <QVector3D>

namespace Qt3DRender {
class QAttribute;
class QGeometry;
} // namespace Qt3DRender

class QUICKPARTS_EXPORT TransformedMesh : public Qt3DRender::QMesh
{
    Q_OBJECT
    Q_PROPERTY(QVector3D center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)
public:
    explicit TransformedMesh(Qt3DCore::QNode* parent = nullptr);

    QVector3D center() const { return m_center; }
    double scale() const { return m_scale; }
    void setCenter(const QVector3D& center);
    void setScale(double scale);

    // The first attribute of that name, or none.
    static Qt3DRender::QAttribute* findAttribute(Qt3DRender::QGeometry* geometry, const QString& name);

signals:
    void centerChanged(QVector3D center);
    void scaleChanged(double scale);

protected:
    // Centre and scale from the "vertexPosition" attribute; warns and keeps
    // both when the positions are missing, unreadable or of no height.
    void frameAll();

private:
    QVector3D m_center;
    double m_scale = 0.0;
};

class QUICKPARTS_EXPORT SimpleMesh : public TransformedMesh
{
public:
    explicit SimpleMesh(Qt3DCore::QNode* parent = nullptr);
};
