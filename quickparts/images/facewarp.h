/*
 * Splits the work between a GUI-side item and scene graph objects. FaceWarp holds the property
 * values and dirty flags, and passes changes on in updatePaintNode. FaceWarpNode turns them into
 * geometry and looks up the texture in preprocess; its FaceWarpMaterial creates the
 * FaceWarpShader, which reads the material's state when drawing.
 */
#pragma once
// Draws the texture of another item deformed by key points: each key point
// moves from its original towards its current position by warpFactor, and
// the picture between them follows piecewise affinely over a Delaunay
// triangulation of the key points and the item's four corners.

#include "quickparts_global.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSGGeometry>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGNode>
#include <QVector2D>
#include <QVector>

class QSGTexture;
class QSGTextureProvider;

namespace Images {

// What the material passes to the shader; the node changes it through state() and must then mark
// the material dirty.
struct FaceWarpState
{
    // Borrowed from the texture provider and refreshed in FaceWarpNode::preprocess.
    QSGTexture* texture = nullptr;
    double warpFactor = 1.0;
};

// Has blending on, so transparent parts of the texture and item opacity work.
class FaceWarpMaterial : public QSGMaterial
{
public:
    FaceWarpMaterial();
    QSGMaterialType* type() const override;
    QSGMaterialShader* createShader() const override;
    int compare(const QSGMaterial* other) const override;

    FaceWarpState* state() { return &m_state; }
    const FaceWarpState* state() const { return &m_state; }

private:
    FaceWarpState m_state;
};

class FaceWarpShader : public QSGMaterialShader
{
public:
    ~FaceWarpShader() override;
    const char* vertexShader() const override;
    const char* fragmentShader() const override;
    void updateState(const RenderState& state, QSGMaterial* newMaterial, QSGMaterial* oldMaterial) override;
    char const* const* attributeNames() const override;

protected:
    void initialize() override;

private:
    // Uniform locations, looked up once in initialize(); setting a uniform at -1 has no effect.
    int m_matrix = -1;
    int m_opacity = -1;
    int m_warpFactor = -1;
};

// Render-thread side: the mesh and the material, fed by FaceWarp::updatePaintNode.
class QUICKPARTS_EXPORT FaceWarpNode : public QObject, public QSGNode
{
    Q_OBJECT
public:
    explicit FaceWarpNode(QSGTextureProvider* provider);
    ~FaceWarpNode() override;

    void setRect(const QRectF& rect);
    void setOriginalKeypoints(const QVector<QVector2D>& points);
    void setKeypoints(const QVector<QVector2D>& points);
    void setWarpFactor(double factor);
    // Does not clear the dirty mark; the caller does that with clearMeshDirty().
    void rebuildMesh();
    // Touches only the current positions, and does nothing unless the mesh has a vertex for each
    // key point.
    void updateCurrentPositions();
    void preprocess() override;

    bool meshDirty() const { return m_meshDirty; }
    void clearMeshDirty() { m_meshDirty = false; }
    const QSGGeometry& geometry() const { return m_geometry; }

private:
    bool pairValid() const;
    void markMaterialDirty();

    QSGTextureProvider* m_provider = nullptr;
    FaceWarpMaterial* m_material = nullptr; // owned by m_geometryNode
    // Declared before m_geometryNode and so destroyed after it, since that node points here
    // without owning it.
    QSGGeometry m_geometry;
    QSGGeometryNode m_geometryNode;
    QRectF m_rect;
    QVector<QVector2D> m_originalKeypoints;
    QVector<QVector2D> m_keypoints;
    // Set by the first rebuildMesh() and never reset; before that there are no vertices to update.
    bool m_meshBuilt = false;
    // Set when the rectangle, the originals or the validity of the pair changes.
    bool m_meshDirty = false;
};

// The source must be a texture provider, such as an item with a layer enabled; otherwise nothing
// is drawn.
class QUICKPARTS_EXPORT FaceWarp : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVector<QVector2D> originalKeypoints READ originalKeypoints WRITE setOriginalKeypoints NOTIFY originalKeypointsChanged)
    Q_PROPERTY(QVector<QVector2D> keypoints READ keypoints WRITE setKeypoints NOTIFY keypointsChanged)
    Q_PROPERTY(double warpFactor READ warpFactor WRITE setWarpFactor NOTIFY warpFactorChanged)

public:
    explicit FaceWarp(QQuickItem* parent = nullptr);
    ~FaceWarp() override;

    QQuickItem* source() const { return m_source; }
    QVector<QVector2D> originalKeypoints() const { return m_originalKeypoints; }
    QVector<QVector2D> keypoints() const { return m_keypoints; }
    double warpFactor() const { return m_warpFactor; }

public slots:
    void setSource(QQuickItem* source);
    void setOriginalKeypoints(const QVector<QVector2D>& points);
    void setKeypoints(const QVector<QVector2D>& points);
    void setWarpFactor(double factor);

signals:
    void sourceChanged(QQuickItem* source);
    void originalKeypointsChanged(QVector<QVector2D> points);
    void keypointsChanged(QVector<QVector2D> points);
    void warpFactorChanged(double warpFactor);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    // Becomes null when the source item is destroyed, which updatePaintNode treats as no source.
    QPointer<QQuickItem> m_source;
    QVector<QVector2D> m_originalKeypoints;
    QVector<QVector2D> m_keypoints;
    double m_warpFactor = 1.0;
    // The flags stay set until updatePaintNode has a usable provider, so changes made before that
    // are not lost.
    bool m_sourceDirty = false;
    bool m_originalsDirty = false;
    bool m_keypointsDirty = false;
};

} // namespace Images
